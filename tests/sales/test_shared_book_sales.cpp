// Two workstations on one book, step by step: A reads and asks, B writes, A
// answers. A sale's audit and the header editor's re-post check the stock
// again inside their write; what B took is never sold twice.
#include "tests/sales/sales_fixture.h"
#include "engine/header_edit.h"
#include "sales/sales_docs.h"
#include "tests/support/outside_tx_prompter.h"
#include "tests/support/workstation.h"

#include <gtest/gtest.h>

namespace {

const QString W2 = QStringLiteral("100002");

class SharedBookSales : public SalesTest {
protected:
    void SetUp() override
    {
        SalesTest::SetUp();
        execSql("insert into jxc_ckxx (ck_sn,ck_name,ck_asn) values (?,'二号库','')", {W2});
    }
    // A pending sale of `qty` of `gSn` at 8 from warehouse `ck`; its header row.
    qint64 pendingSale(const QString &no, const QString &gSn, double qty, int settle, double paid, const QString &ck = WH)
    {
        line(no, gSn, 8, qty);
        sale::SaleHeader h = saleHeader(no, KH, 8 * qty, paid, settle);
        h.ckSn = ck;
        qint64 id = 0;
        EXPECT_EQ(sale::saveSale(h, &id), no);
        return id;
    }
    double stockOf(const QString &gSn, const QString &ck = WH)
    {
        return num("select kc_sl from jxc_kcsp where g_sn=? and ck_sn=?", {gSn, ck});
    }
    QString shortOf(const QString &gSn) { return QStringLiteral("该单据中至少一种商品库存不足，\r\n\r\n“%1”：不能销售！").arg(gSn); }
};

// A's audit passes the stock test and stops at its prepayment question; B
// audits a sale of the same 5 units; A answers Yes: refused, never -5.
TEST_F(SharedBookSales, TheLastUnitsAreNotSoldTwiceWhileOneAuditAsks)
{
    params({{"cs_cs001", "1"}});
    const QString noA = QStringLiteral("XS24063010001"), noB = QStringLiteral("XS24063010002");
    const qint64 a = pendingSale(noA, S2, 5, 1, 0); // on account, no prepayment: the question
    const qint64 b = pendingSale(noB, S2, 5, 0, 40);
    ASSERT_EQ(stockOf(S2), 5);
    Workstation other;
    OutsideTxPrompter ask;
    ask.expect(QStringLiteral("不足以支付本单的金额"), true).meanwhile([&] {
        ScriptedPrompter none;
        EXPECT_EQ(other.run([&] { return sale::checkDj(b, noB, none); }), QString());
    });
    EXPECT_EQ(sale::checkDj(a, noA, ask), shortOf(S2));
    EXPECT_EQ(ask.pending(), 0);
    EXPECT_EQ(stockOf(S2), 0);
    EXPECT_EQ(text("select group_concat(ls_status||'/'||ls_checker,',') from (select * from jxc_lsxsd order by gl_djh)"),
              QStringLiteral("0/,1/other"));
    EXPECT_EQ(text("select count(*) from jxc_goodslist where gl_djh=?", {noA}), QStringLiteral("0"));
}

// The header editor moves an audited sale to another warehouse: checked
// there before its question; B sells those units meanwhile; the re-post in
// the editor's transaction refuses and the sale stays where it was.
TEST_F(SharedBookSales, TheHeaderEditorsRepostChecksTheNewWarehouseAgain)
{
    const QString no = QStringLiteral("XS24063010001"), noB = QStringLiteral("XS24063010002");
    const qint64 a = pendingSale(no, S1, 3, 0, 24);
    ScriptedPrompter none;
    ASSERT_EQ(sale::checkDj(a, no, none), QString());
    execSql("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_cbj,kc_zsl,kc_xssl,kc_zcb) values (?,?,3,10,3,0,30)", {S1, W2});
    const qint64 b = pendingSale(noB, S1, 3, 0, 24, W2);
    const hedit::Header open = hedit::load(no);
    hedit::Header e = open;
    e.storedDate = open.date();
    e.ckSn = W2;
    Workstation other;
    OutsideTxPrompter ask;
    ask.expect(QStringLiteral("确认吗？"), true).meanwhile([&] {
        ScriptedPrompter none;
        EXPECT_EQ(other.run([&] { return sale::checkDj(b, noB, none); }), QString());
    });
    EXPECT_EQ(refusalOf([&] { hedit::save(open, e, ask); }), shortOf(S1));
    EXPECT_EQ(stockOf(S1), 7);
    EXPECT_EQ(stockOf(S1, W2), 0);
    EXPECT_EQ(text("select ck_sn||'/'||ls_status from jxc_lsxsd where id=?", {a}), WH + "/1");
    EXPECT_EQ(text("select count(*) from jxc_goodslist where gl_djh=? and ck_sn=?", {no, WH}), QStringLiteral("1"));
}

} // namespace
