// Two pending receipts saved under one number at two workstations (the case
// the number repair exists for): what one operator does to his own pending
// receipt changes nothing of the other's.
#include "engine/post_docs.h"
#include "purchase/receipts.h"
#include "tests/purchase/receipt_fixture.h"

using namespace receipt;

namespace {

class PendingPairTest : public ReceiptTest {
protected:
    // admin's receipt of 10.00 and op2's of 1,000.00, both pending under NO1.
    void SetUp() override
    {
        ReceiptTest::SetUp();
        mine = line(NO1, P1, 10, 1);
        theirs = line(NO1, P3, 100, 10, "op2");
        mineHeader = header("admin", 10);
        theirHeader = header("op2", 1000);
    }
    qint64 header(const char *op, double amount)
    {
        execSql("insert into jxc_jhd (gl_djh,ghs_sn,ck_sn,j_jhrq,j_yfje,j_sfje,u_sn,a_name,j_status,j_jsfs,j_kmmc,j_yhje,j_hkje,ht_sn) "
                "values (?,'100001','100001','2024-06-30 10:00',?,?,'100001',?,0,0,'现金',0,0,'')",
                {NO1, amount, amount, QString::fromLatin1(op)});
        return db().lastInsertId();
    }
    QString of(qint64 headerId)
    {
        return rowsText(openSelect("select h.a_name,h.j_yfje,group_concat(l.g_sn) from jxc_jhd h left join jxc_jhsp l "
                                   "on l.gl_djh=h.gl_djh where h.id=? group by h.id",
                                   {headerId}));
    }
    qint64 mine = 0, theirs = 0, mineHeader = 0, theirHeader = 0;
};

} // namespace

// Deleting the second operator's receipt deleted the first header under the
// number and every line of it, which were the first operator's.
TEST_F(PendingPairTest, DeletingOnesOwnReceiptLeavesTheOthers)
{
    EXPECT_EQ(deletePending(theirHeader), "");
    EXPECT_EQ(of(mineHeader), "admin|10|10010001");
    EXPECT_EQ(of(theirHeader), "");
    EXPECT_EQ(text("select count(*) from jxc_jhsp where a_name='op2'"), "0");
    EXPECT_EQ(text("select log_note from jxc_log order by id desc limit 1").left(8), "删除采购进货单：");
}

// Editing a line of one pending receipt wrote the total of both into both,
// and the audit posted it (10.00 of goods, 1,010.00 payable).
TEST_F(PendingPairTest, EditingALineKeepsEachReceiptsOwnTotal)
{
    EXPECT_EQ(setChange(mine, "sl", "2", {NO1, true}), "");
    updatePendingTotals(mineHeader);
    EXPECT_EQ(of(mineHeader), "admin|20|10010001");
    EXPECT_EQ(text("select j_yfje from jxc_jhd where id=?", {theirHeader}), "1000");
    EXPECT_EQ(checkDj(mineHeader, NO1), "");
    EXPECT_EQ(text("select j_status||'/'||j_yfje from jxc_jhd where id=?", {mineHeader}), "1/20");

    // A line deleted from the other's receipt: its own total only.
    const QString moved = text("select gl_djh from jxc_jhd where id=?", {theirHeader});
    line(moved, P2, 5, 1, "op2");
    EXPECT_EQ(deletePendingLine(theirHeader, theirs), "");
    EXPECT_EQ(of(theirHeader), "op2|5|10010002");
}
