// The stock-ledger writer: a typed row lands as given (unset values NULL), a
// posting's select is written in its order and a column the ledger lacks is
// refused; the order-progress credit and its reversal are each other's undo.
#include "tests/support/posting_fixture.h"
#include "books/data_module.h"
#include "engine/stock_ledger.h"

#include <stdexcept>

TEST_F(PostingTest, TypedLedgerRowLandsAsGivenAndUnsetValuesStayNull)
{
    StockLedgerRow r;
    r.flag = "by";
    r.djh = "BY24063010001";
    r.kdrq = "2024-06-30 10:00";
    r.gSn = P1;
    r.ckSn = W1;
    r.sl = 3;
    r.dj = 12.5;
    r.je = 37.5;
    r.id2 = 7;
    r.ph = QStringLiteral("B1");
    r.fdmc = QStringLiteral(""); // empty, not NULL
    StockLedgerWriter w;
    const qint64 id = w.insert(r);
    r.sl = -1;
    r.ph.clear();
    const qint64 id2 = w.insert(r); // the statement is reused; nothing of the first row stays bound
    EXPECT_EQ(id2, id + 1);
    EXPECT_EQ(text("select gl_flag||'|'||gl_djh||'|'||g_sn||'|'||ck_sn||'|'||gl_sl||'|'||gl_dj||'|'||gl_je||'|'||id2||'|'||"
                   "t_ph||'|'||gl_fdmc from jxc_goodslist where id=?",
                   {id}),
              "by|BY24063010001|" + P1 + "|" + W1 + "|3|12.5|37.5|7|B1|");
    EXPECT_EQ(num("select count(*) from jxc_goodslist where id=? and gl_zcb is null and idck is null and gl_note is null "
                  "and gl_fdmc is not null",
                  {id}),
              1);
    EXPECT_EQ(text("select gl_sl||'|'||ifnull(t_ph,'NULL') from jxc_goodslist where id=?", {id2}), "-1|NULL");
}

TEST_F(PostingTest, LedgerSelectIsWrittenInOrderAndUnknownColumnsAreRefused)
{
    execSql("insert into jxc_bssp (gl_djh,g_sn,bs_sl) values ('BS1',?,2),('BS1',?,5)", {P2, P1});
    writeStockLedgerRows("select 'bs' as gl_flag,? as gl_djh,l.g_sn,-l.bs_sl as gl_sl,l.t_ph from jxc_bssp l "
                         "where l.gl_djh=? order by l.id",
                         {"BS1", "BS1"});
    EXPECT_EQ(text("select group_concat(g_sn||':'||gl_sl,' ') from (select * from jxc_goodslist where gl_djh='BS1' "
                   "order by id)"),
              P2 + ":-2 " + P1 + ":-5");
    EXPECT_THROW(writeStockLedgerRows("select 'bs' as gl_flag,l.bs_sl from jxc_bssp l where l.gl_djh=?", {"BS1"}),
                 std::logic_error);
    EXPECT_EQ(num("select count(*) from jxc_goodslist where gl_djh='BS1'"), 2);
}

TEST_F(PostingTest, OrderProgressCreditAndReversalUndoEachOther)
{
    // Two order lines; the receipt takes 4 of the first (of 10, 7 already in)
    // and 3 of the second (of 3): both are done.
    execSql("insert into jxc_cgsp (gl_djh,g_sn,jh_sl,jh_rksl,jh_qxsl) values ('CD1',?,10,7,0),('CD1',?,3,0,0)", {P1, P2});
    execSql("update jxc_cgsp set id2=id");
    const QString first = text("select min(id) from jxc_cgsp"), second = text("select max(id) from jxc_cgsp");
    execSql("insert into jxc_jhsp (gl_djh,g_sn,jh_sl,id3) values ('CJ1',?,4,?),('CJ1',?,3,?)", {P1, first, P2, second});
    const QString before = text("select group_concat(jh_rksl||'/'||jh_qxsl,' ') from jxc_cgsp");

    Transaction tx(db());
    creditOrderProgress(kPurchaseOrderProgress, "CJ1");
    EXPECT_EQ(text("select group_concat(jh_rksl||'/'||jh_qxsl,' ') from jxc_cgsp"), "11/1 3/1");
    reverseOrderProgress(kPurchaseOrderProgress, "CJ1");
    tx.commit();
    // Both were done only because of this receipt: open again, as before.
    EXPECT_EQ(text("select group_concat(jh_rksl||'/'||jh_qxsl,' ') from jxc_cgsp"), before);
}

// Deliveries of 0.7, 0.1, 0.1 and 0.1 fill an order of 1, and taking the
// last three back leaves exactly 0.7, compared and stored as quantities are.
TEST_F(PostingTest, OrderProgressAddsUpAtTheQuantityDecimals)
{
    execSql("insert into jxc_cgsp (gl_djh,g_sn,jh_sl,jh_rksl,jh_qxsl) values ('CD1',?,1,0,0)", {P1});
    execSql("update jxc_cgsp set id2=id");
    const QString line = text("select id from jxc_cgsp");
    const char *receipts[] = {"CJ1", "CJ2", "CJ3", "CJ4"};
    const double parts[] = {0.7, 0.1, 0.1, 0.1};
    for (int i = 0; i < 4; ++i)
        execSql("insert into jxc_jhsp (gl_djh,g_sn,jh_sl,id3) values (?,?,?,?)", {receipts[i], P1, parts[i], line});
    Transaction tx(db());
    for (const char *r : receipts) creditOrderProgress(kPurchaseOrderProgress, r);
    EXPECT_EQ(text("select jh_rksl=1 and jh_qxsl=1 from jxc_cgsp"), "1");
    for (int i = 1; i < 4; ++i) reverseOrderProgress(kPurchaseOrderProgress, receipts[i]);
    EXPECT_EQ(text("select jh_rksl=0.7 and jh_qxsl=0 from jxc_cgsp"), "1");
    tx.commit();
}
