// Audits of transfers, damage and overflow documents: the ledger rows, stock,
// batches and cost differences they write, the stock question before
// anything is written, refusals and failures that change nothing, and the
// built cancels that give the book back.
#include "tests/support/posting_fixture.h"
#include "tests/support/scripted_prompter.h"
#include "base/sql_conn.h"
#include "books/data_module.h"
#include "books/login_state.h"
#include "engine/post_docs.h"
#include "engine/post_stock_docs.h"
#include "engine/stock_rows.h"
#include "engine/un_check.h"

#include <functional>

namespace {

// Fixture for posting transfer, damage and overflow documents. SetUp audits two receipts so every
// test starts from known stock. A failing ASSERT there ends SetUp, and gtest then skips the test
// body.
class StockDocTest : public PostingTest {
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        adminSn = "100001";
        roleSn = kAdminRole;
        // "0" makes a stock shortage refuse the audit instead of asking. Tests that want the
        // question set csKc to "1" themselves.
        csKc = "0";
        // Stock of every product in the first warehouse, P1 in batch B1; P2 also in the second.
        addReceipt({"CJ24030110001", "2024-03-01 09:00", W1, {}, 1250, 1250},
                   {{P1, 10, 10, 100, 1000, -1, "B1", "2026-01-01"}, {P2, 20, 20, 5, 100}, {P3, 30, 30, 5, 150}});
        ASSERT_EQ(auditCj("CJ24030110001"), "");
        addReceipt({"CJ24030110002", "2024-03-01 10:00", W2, {}, 100, 100}, {{P2, 20, 20, 5, 100}});
        ASSERT_EQ(auditCj("CJ24030110002"), "");
    }
    // Every answer queued with ask.expect must have been used by the end of the test, so a
    // question the code never asked fails here. The login globals changed in SetUp are reset
    // before the base fixture tears down.
    void TearDown() override
    {
        EXPECT_EQ(ask.pending(), 0);
        resetLoginState();
        PostingTest::TearDown();
    }

    // One prompter shared by every audit the fixture runs. Answers queued with expect are handed
    // out in order, and each question asked is recorded.
    ScriptedPrompter ask;

    // Saves an unaudited transfer: a jxc_kcdbd header with status 0 and no checker, and one
    // jxc_dbsp row per line with sl in packs and zsl in base units. operatorName goes into a_name
    // on the header and on every line.
    qint64 transfer(const QString &djh, const QString &date, const QString &from, const QString &to,
                    const std::vector<Line> &lines, const QString &operatorName = "admin")
    {
        execSql("insert into jxc_kcdbd (gl_djh,ck_out,ck_in,db_dbrq,db_status,db_checker,db_chkrq,u_sn,db_note,a_name) "
                "values (?,?,?,?,0,'','',?,'调拨备注',?)",
                {djh, from, to, date, STAFF, operatorName});
        // The header's id is read before any line is inserted, because after the loop lastInsertId
        // would give the last line's row.
        const qint64 id = db().lastInsertId();
        for (const Line &l : lines)
            execSql("insert into jxc_dbsp (gl_djh,g_sn,db_sl,db_zsl,db_dj,db_sj,db_zje,dw_name,a_name,t_ph,t_yxq,t_scrq,"
                    "t_mjph,idck,gl_djh2) values (?,?,?,?,?,0,?,'箱',?,?,?,'','',0,'')",
                    {djh, l.gSn, l.sl, l.zsl, l.dj, l.zje, operatorName, l.ph, l.yxq});
        return id;
    }
    // A damage ("BS") or overflow ("BY") document: quantities in base units.
    qint64 damage(const QString &djh, const QString &date, const QString &ck, const std::vector<Line> &lines,
                  const QString &operatorName = "admin")
    {
        // The prefix picks both tables and the column stem. "BS…" writes jxc_bsd/jxc_bssp with
        // bs_bsrq; any other number writes jxc_byd/jxc_bysp with by_byrq. Lines have no zsl
        // column, so l.zsl is ignored.
        const bool bs = djh.startsWith("BS");
        const QString p = bs ? "bs" : "by";
        execSql(QStringLiteral("insert into %1 (gl_djh,ck_sn,%2_%3,%2_status,%2_checker,%2_chkrq,u_sn,%2_note,a_name) "
                               "values (?,?,?,0,'','',?,'备注',?)")
                    .arg(bs ? "jxc_bsd" : "jxc_byd", p, bs ? "bsrq" : "byrq"),
                {djh, ck, date, STAFF, operatorName});
        const qint64 id = db().lastInsertId();
        for (const Line &l : lines)
            execSql(QStringLiteral("insert into %1 (gl_djh,g_sn,%2_sl,%2_dj,%2_zje,%2_note,idck,gl_djh2,a_name,t_ph,t_yxq,"
                                   "t_scrq,t_mjph) values (?,?,?,?,?,'行备注',0,'',?,?,?,'','')")
                        .arg(bs ? "jxc_bssp" : "jxc_bysp", p),
                    {djh, l.gSn, l.sl, l.dj, l.zje, operatorName, l.ph, l.yxq});
        return id;
    }
    // Dispatches on the number's prefix: DB to auditDb, BS to auditBs, and anything else to
    // auditBy. All three use the fixture's prompter.
    AuditOutcome auditOf(const QString &djh, qint64 id)
    {
        if (djh.startsWith("DB")) return auditDb(id, djh, ask);
        if (djh.startsWith("BS")) return auditBs(id, djh, ask);
        return auditBy(id, djh, ask);
    }
    // Hands PostingTest::book the column jxc_bysp.idck, which an overflow audit rewrites to each
    // line's own id (checked in the damage/overflow test).
    QString book() { return PostingTest::book({"jxc_bysp.idck"}); }
    QString lastLog() { return text("select log_note from jxc_log order by id desc limit 1"); }
    // A warehouse without a stock row reads as 0 here; the transfer test relies on this before the
    // row exists.
    double kc(const QString &g, const QString &ck) { return num("select kc_sl from jxc_kcsp where g_sn=? and ck_sn=?", {g, ck}); }
    double batch(const QString &g, const QString &ck, const QString &ph)
    {
        // Sums every batch row matching the batch number, whatever its expiry or other texts. The
        // ifnull lets "" select rows whose t_ph is null.
        return num("select sum(t_sl) from jxc_tkc where g_sn=? and ck_sn=? and ifnull(t_ph,'')=?", {g, ck, ph});
    }
};

// Cancels run with confirm off, and no test queues an answer for a confirmation.
const UnCheckOptions quiet{.confirm = false};

// A transfer from W1 to W2 of P3, which W2 never held, and of one unit of P1 from batch B1. The
// test then audits it, tries a second audit, and cancels it.
TEST_F(StockDocTest, TransferWritesInRowsThenOutRowsAndMovesStockAndBatches)
{
    const QString n = "DB24040110001";
    // P3's line is 2 packs, which is 20 base units, at 50 each for 100 in all. The ledger
    // therefore carries 20 at 5.
    const qint64 id = transfer(n, "2024-04-01 09:00", W1, W2,
                               {{P3, 2, 20, 50, 100}, {P1, 1, 1, 100, 100, -1, "B1", "2026-01-01"}});
    // A transfer only moves stock between warehouses, so the product's total g_kc must come out
    // unchanged.
    const double gkc = num("select g_kc from jxc_goods where g_sn=?", {P3});
    ASSERT_EQ(kc(P3, W2), 0);
    // kc reads 0 even without a row, so the absence of the row itself is checked by code.
    ASSERT_TRUE(text("select g_sn from jxc_kcsp where g_sn=? and ck_sn=?", {P3, W2}).isEmpty());

    const AuditOutcome a = auditDb(id, n, ask);
    ASSERT_TRUE(a.posted()) << a.refusal.toStdString();

    const ResultSet rows = openSelect("select g_sn,ck_sn,gl_sl,gl_dj,gl_zje,gl_je,ghs_name,gl_sysl,t_ph from jxc_goodslist "
                                      "where gl_djh=? order by id", {n});
    // Each of the two lines writes one in-row and one out-row.
    ASSERT_EQ(rows.rowCount(), 4);
    // In-rows first, in line order, then the out-rows.
    const struct { QString g, ck; double sl, dj, zje; const char *ghs; QString ph; } want[] = {
        {P3, W2, 20, 5, 100, "调拨入库", ""}, {P1, W2, 1, 100, 100, "调拨入库", "B1"},
        {P3, W1, -20, 5, -100, "调拨出库", ""}, {P1, W1, -1, 100, -100, "调拨出库", "B1"}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows.text(i, 0), want[i].g);
        EXPECT_EQ(rows.text(i, 1), want[i].ck);
        EXPECT_DOUBLE_EQ(rows.num(i, 2), want[i].sl);
        EXPECT_DOUBLE_EQ(rows.num(i, 3), want[i].dj);
        EXPECT_DOUBLE_EQ(rows.num(i, 4), want[i].zje);
        EXPECT_DOUBLE_EQ(rows.num(i, 5), want[i].zje);
        EXPECT_EQ(rows.text(i, 6), QString::fromUtf8(want[i].ghs));
        EXPECT_EQ(rows.text(i, 8), want[i].ph);
    }
    EXPECT_DOUBLE_EQ(rows.num(0, 7), 2); // the line's own quantity
    // The receiving warehouse got a stock row at the row's price.
    EXPECT_EQ(kc(P3, W2), 20);
    EXPECT_EQ(num("select kc_cbj from jxc_kcsp where g_sn=? and ck_sn=?", {P3, W2}), 5);
    // W1 held 30 of P3 and gave 20.
    EXPECT_EQ(kc(P3, W1), 10);
    EXPECT_EQ(batch(P1, W1, "B1"), 9);
    EXPECT_EQ(batch(P1, W2, "B1"), 1);
    EXPECT_EQ(num("select g_kc from jxc_goods where g_sn=?", {P3}), gkc);
    EXPECT_EQ(num("select db_status from jxc_kcdbd where id=?", {id}), 1);
    EXPECT_EQ(lastLog(), "增加已审核库存调拨单" + n + "，共2种商品");
    // Audited: left alone.
    const QString posted = book();
    // A repeated audit is refused and writes nothing.
    EXPECT_EQ(auditDb(id, n, ask).refusal, "单据" + n + "已审核，不能重复审核！");
    EXPECT_EQ(book(), posted);

    ASSERT_EQ(unCheckDb(n, ask, quiet), UnCheckResult::Cancelled);
    // Every figure back (the stock row the audit created stays, empty).
    EXPECT_EQ(kc(P3, W2), 0);
    EXPECT_EQ(kc(P3, W1), 30);
    EXPECT_EQ(num("select db_status from jxc_kcdbd where id=?", {id}), 0);
    // The cancel deletes the document's ledger rows as well as restoring stock and batches.
    EXPECT_EQ(num("select count(*) from jxc_goodslist where gl_djh=?", {n}), 0);
    EXPECT_EQ(batch(P1, W1, "B1"), 10);
    EXPECT_EQ(batch(P1, W2, "B1"), 0);
}

// Damages one P1 from W1's batch B1, worth 100, and overflows 4 of P2 in W2 at 5, worth 20. Each
// posts a cost difference to jxc_yyfy: an expense of -100 with flag 1 for the damage and an income
// of 20 with flag 2 for the overflow.
TEST_F(StockDocTest, DamageAndOverflowPostTheirCostDifferenceAndCancelBack)
{
    const qint64 bs = damage("BS24040110001", "2024-04-01 09:00", W1, {{P1, 1, 1, 100, 100, -1, "B1", "2026-01-01"}});
    const qint64 by = damage("BY24040210001", "2024-04-02 09:00", W2, {{P2, 4, 4, 5, 20}});
    const QString before = book();
    // P1's total before the damage; it must fall by exactly the one unit damaged.
    const double p1 = num("select g_kc from jxc_goods where g_sn=?", {P1});

    ASSERT_TRUE(auditBs(bs, "BS24040110001", ask).posted());
    EXPECT_EQ(lastLog(), "增加已审核商品报损单BS24040110001，共1种商品");
    ASSERT_TRUE(auditBy(by, "BY24040210001", ask).posted());
    EXPECT_EQ(num("select gl_sl from jxc_goodslist where gl_djh='BS24040110001'"), -1);
    EXPECT_EQ(num("select gl_zje from jxc_goodslist where gl_djh='BS24040110001'"), -100);
    EXPECT_EQ(text("select gl_bz||'/'||gl_note||'/'||ghs_name from jxc_goodslist where gl_djh='BS24040110001'"),
              "行备注/备注/商品报损");
    EXPECT_EQ(num("select g_kc from jxc_goods where g_sn=?", {P1}), p1 - 1);
    EXPECT_EQ(batch(P1, W1, "B1"), 9);
    EXPECT_EQ(text("select fy_lx||'/'||fy_sc||'/'||fy_je||'/'||fy_flag||'/'||fy_note||'/'||fy_kmmc||'/'||fy_chk||'/'||de_sn "
                   "from jxc_yyfy where gl_djh='BS24040110001'"),
              "费用/费用/-100/1/报损单BS24040110001成本差额/现金/1/100001");
    EXPECT_EQ(text("select fy_lx||'/'||fy_je||'/'||fy_flag from jxc_yyfy where gl_djh='BY24040210001'"), "收入/20/2");
    // The overflow's lines became their own source lines, carried into the ledger.
    EXPECT_EQ(num("select count(*) from jxc_bysp where idck=id and gl_djh='BY24040210001'"), 1);
    EXPECT_EQ(num("select count(*) from jxc_goodslist a,jxc_bysp b where a.gl_djh=b.gl_djh and a.idck=b.id"), 1);
    // W2 held 20 of P2 and the overflow added 4.
    EXPECT_EQ(kc(P2, W2), 24);

    // The overflow is cancelled first, then the damage, and the whole book must equal the one
    // taken before either audit.
    ASSERT_EQ(unCheckBy("BY24040210001", ask, quiet), UnCheckResult::Cancelled);
    ASSERT_EQ(unCheckBs("BS24040110001", ask, quiet), UnCheckResult::Cancelled);
    // Every figure back, the expense and income rows gone.
    EXPECT_EQ(bookDiff(book(), before), "");
}

// An overflow of a product no warehouse holds creates its stock row at the line's price: 21 / 3 =
// 7. It also creates the batch N1 and raises g_kc from 0 to 3.
TEST_F(StockDocTest, OverflowOfAProductWithoutStockRowAndADocumentWorthNothing)
{
    execSql("insert into jxc_goods (g_sn,g_name,g_jm,dw_name,g_kc,g_pjjj,g_zhxs) values ('10010009','新品','XP','个',0,0,1)");
    const qint64 by = damage("BY24040110001", "2024-04-01 09:00", W2, {{"10010009", 3, 3, 7, 21, -1, "N1", "2027-05"}});
    ASSERT_TRUE(auditBy(by, "BY24040110001", ask).posted());
    EXPECT_EQ(kc("10010009", W2), 3);
    EXPECT_EQ(num("select kc_cbj from jxc_kcsp where g_sn='10010009' and ck_sn=?", {W2}), 7);
    EXPECT_EQ(batch("10010009", W2, "N1"), 3);
    EXPECT_EQ(num("select g_kc from jxc_goods where g_sn='10010009'"), 3);

    // A damage at price 0 has no cost difference, so it writes no jxc_yyfy row but still its
    // ledger row.
    const qint64 bs = damage("BS24040210001", "2024-04-02 09:00", W1, {{P2, 2, 2, 0, 0}});
    ASSERT_TRUE(auditBs(bs, "BS24040210001", ask).posted());
    EXPECT_EQ(num("select count(*) from jxc_yyfy where gl_djh='BS24040210001'"), 0);
    EXPECT_EQ(num("select count(*) from jxc_goodslist where gl_djh='BS24040210001'"), 1);
}

// Both documents exceed W1's stock: the transfer takes 40 base units of P3 against 30, and the
// damage takes 25 of P2 against 20. The question or refusal comes before any write, so a refusal
// or a No leaves the snapshot as it was.
TEST_F(StockDocTest, StockQuestionBeforeAnythingIsWritten)
{
    const qint64 db = transfer("DB24040110001", "2024-04-01 09:00", W1, W2, {{P3, 4, 40, 50, 200}});
    const qint64 bs = damage("BS24040110001", "2024-04-01 09:00", W1, {{P2, 25, 25, 5, 125}});
    const QString before = snapshot();
    // cs_kc off: refused with the kind's verb.
    EXPECT_EQ(auditDb(db, "DB24040110001", ask).refusal, "该单据中至少一种商品库存不足，\r\n\r\n“10010003”：不能出库！");
    EXPECT_EQ(auditBs(bs, "BS24040110001", ask).refusal, "该单据中至少一种商品库存不足，\r\n\r\n“10010002”：不能报损！");
    EXPECT_EQ(snapshot(), before);
    // cs_kc on: asked; No declines, Yes posts below zero.
    csKc = "1";
    // With csKc on, a No answer marks the outcome declined with no refusal text and writes
    // nothing.
    ask.expect("出库将会出现负库存", false);
    const AuditOutcome no = auditDb(db, "DB24040110001", ask);
    EXPECT_TRUE(no.declined);
    EXPECT_TRUE(no.refusal.isEmpty());
    EXPECT_FALSE(no.posted());
    EXPECT_EQ(snapshot(), before);
    ask.expect("报损将会出现负库存", true);
    EXPECT_TRUE(auditBs(bs, "BS24040110001", ask).posted());
    // The damage answered Yes posts below zero: 20 - 25 = -5.
    EXPECT_EQ(kc(P2, W1), -5);
}

// Each case saves a valid document, then removes one record it refers to. The audit must refuse
// with a text containing the given fragment and change nothing.
TEST_F(StockDocTest, MissingRecordsAreRefusedAndOnlyTheIdentifiedDocumentPosts)
{
    // A line whose product is gone, a header whose handler or warehouse is gone.
    struct Case {
        const char *djh;
        const char *breakIt;
        const char *refusal;
    };
    const Case cases[] = {
        {"DB24040110001", "update jxc_dbsp set g_sn='99999999' where gl_djh='DB24040110001'", "在商品资料中已不存在"},
        {"DB24040110002", "update jxc_kcdbd set ck_in='999999' where gl_djh='DB24040110002'", "经办人或仓库资料已不存在"},
        {"BS24040110001", "update jxc_bsd set u_sn='999999' where gl_djh='BS24040110001'", "经办人或仓库资料已不存在"},
        {"BY24040110001", "update jxc_bysp set g_sn='99999999' where gl_djh='BY24040110001'", "在商品资料中已不存在"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.djh);
        const QString n = c.djh;
        // "DB" numbers build a transfer; any other number builds a damage or overflow, chosen by
        // damage() from the prefix.
        const qint64 id = n.startsWith("DB") ? transfer(n, "2024-04-01 09:00", W1, W2, {{P2, 1, 1, 5, 5}})
                                             : damage(n, "2024-04-01 09:00", W1, {{P2, 1, 1, 5, 5}});
        execSql(c.breakIt);
        const QString before = snapshot();
        const AuditOutcome a = auditOf(n, id);
        EXPECT_TRUE(a.refusal.contains(QString::fromUtf8(c.refusal))) << a.refusal.toStdString();
        EXPECT_EQ(snapshot(), before);
    }

    // Two operators saved a damage document under one number: only the audited one's lines post.
    const QString n = "BS24040210001";
    const qint64 mine = damage(n, "2024-04-02 09:00", W1, {{P2, 1, 1, 5, 5}});
    damage(n, "2024-04-02 09:30", W1, {{P3, 2, 2, 50, 100}}, "clerk");
    ASSERT_TRUE(auditBs(mine, n, ask).posted());
    EXPECT_EQ(text("select group_concat(g_sn) from jxc_goodslist where gl_djh=?", {n}), P2);
    const QString moved = text("select gl_djh from jxc_bsd where a_name='clerk'");
    EXPECT_NE(moved, n);
    EXPECT_EQ(text("select gl_djh from jxc_bssp where a_name='clerk'"), moved);
    EXPECT_EQ(num("select bs_status from jxc_bsd where a_name='clerk'"), 0);
    // The clerk's form still shows the old number: refused with the new one.
    const qint64 clerk = num("select id from jxc_bsd where a_name='clerk'");
    // Auditing the clerk's document under the number it no longer has is refused, naming both the
    // old and the new number.
    EXPECT_EQ(auditBs(clerk, n, ask).refusal, kRenumbered.arg(n, moved));
}

// For each kind a trigger makes one write of the audit fail. The audit must throw SqlError and
// leave the snapshot exactly as before, so no earlier write of the audit survives.
TEST_F(StockDocTest, AFailureHalfWayLeavesTheBookAsItWas)
{
    struct Case {
        const char *djh;
        const char *when; // the write that fails
    };
    const Case cases[] = {{"DB24040110001", "before insert on jxc_log"},
                          {"BS24040110001", "before insert on jxc_yyfy"},
                          {"BY24040110001", "before update on jxc_tkc"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.djh);
        const QString n = c.djh;
        const qint64 id = n.startsWith("DB") ? transfer(n, "2024-04-01 09:00", W1, W2, {{P2, 1, 1, 5, 5}})
                                             : damage(n, "2024-04-01 09:00", W1, {{P2, 1, 1, 5, 5}});
        // raise(abort) makes the statement that fires the trigger fail with the message 'boom'.
        execSql(QStringLiteral("create trigger boom %1 begin select raise(abort,'boom'); end").arg(c.when));
        const QString before = snapshot();
        EXPECT_THROW(auditOf(n, id), SqlError);
        // The trigger is dropped before the next case, whose create uses the same name and would
        // otherwise fail.
        execSql("drop trigger boom");
        EXPECT_EQ(snapshot(), before);
    }
}

// Cancels give back the figures that stood before the document: the rows
// before it keep their value (negative stock sold at no cost stays at no
// cost), a warehouse the cancel empties keeps no cost, and a receipt's cancel
// puts back the product's average rather than averaging the stock again.
// Where negative stock is refused, a cancel that would leave it is refused
// and changes nothing.
TEST_F(StockDocTest, CancelsGiveBackTheFiguresThatStood)
{
    const QString day = "2024-04-02";
    // Answers Yes to every question, so the set-up's sales and transfers into negative stock post
    // while csKc is "1".
    FixedAnswer yes(true);
    int n = 0;
    // Each case gets a fresh product, codes 10010021, 10010022, …, so earlier cases leave none of
    // its figures behind.
    const auto product = [&] {
        const QString g = QString::number(10010020 + ++n);
        execSql("insert into jxc_goods (g_sn,g_name,g_kc,g_pjjj,g_cgpl,g_xspl,g_zhxs,g_jj) values (?,'新品',0,0,0,0,1,0)", {g});
        return g;
    };
    const auto receive = [&](const QString &djh, const QString &ck, const QString &g, double q, double price) {
        addReceipt({djh, day, ck, {}, q * price, q * price}, {{g, q, q, price, q * price}});
        ASSERT_EQ(auditCj(djh), "");
    };
    const auto sell = [&](const QString &djh, const QString &ck, const QString &g, double q) {
        // Each sale is priced at 20, and its last field is the quantity times the cost price in
        // that warehouse on that day.
        addSale({djh, day, ck, {}, q * 20, q * 20}, {{g, q, q, 20, q * 20, -1, {}, {}, q * costPrice(g, ck, day)}});
        ASSERT_EQ(auditXs(djh), "");
    };
    const auto move = [&](const QString &djh, const QString &g, double q) {
        const qint64 id = transfer(djh, day, W1, W2, {{g, q, q, 0, 0}});
        ASSERT_TRUE(auditDb(id, djh, yes).posted());
    };
    // Stock rows ("kc_sl/kc_cbj/kc_zcb", none as zeros), ledgers and the product's average and total.
    const auto figures = [&](const QString &g) {
        QStringList out;
        // SQLite's total() gives 0.0 when no row matches, so a missing stock row reads
        // "0.0/0.0/0.0" as in the expected strings, and its ledger reads empty.
        for (const QString &ck : {W1, W2})
            out << text("select total(kc_sl)||'/'||total(kc_cbj)||'/'||total(kc_zcb) from jxc_kcsp where g_sn=? and ck_sn=?",
                        {g, ck})
                << ledger(g, ck).join(' ');
        out << text("select g_pjjj||'/'||g_kc from jxc_goods where g_sn=?", {g});
        return out.join(" | ");
    };
    struct Case {
        const char *what;
        std::function<void(const QString &g)> before, document;
        std::function<UnCheckResult()> cancel;
        const char *stood;     // the figures before the document, as a check of the set-up
        // True where the cancel would leave negative stock. With csKc "0" it must then be refused
        // and change nothing before it is run with csKc "1".
        bool refusedWithoutNegative;
    };
    const Case cases[] = {
        {"receipt after selling 2.4 from nothing",
         [&](const QString &g) { sell("XS24040210001", W1, g, 2.4); },
         [&](const QString &g) { receive("CJ24040210001", W1, g, 6, 11); },
         [&] { return unCheckCj("CJ24040210001", yes, quiet); },
         "-2.4/0.0/0.0 | -2.4/0/0 | 0.0/0.0/0.0 |  | 0/-2.4", true},
        {"transfer into a warehouse at -6",
         [&](const QString &g) { sell("XS24040210002", W2, g, 6); receive("CJ24040210002", W1, g, 5, 7); },
         [&](const QString &g) { move("DB24040210001", g, 5); },
         [&] { return unCheckDb("DB24040210001", yes, quiet); },
         "5.0/7.0/35.0 | 5/7/35 | -6.0/0.0/0.0 | -6/0/0 | 7/-1", true},
        {"transfer into a warehouse that held none",
         [&](const QString &g) { receive("CJ24040210003", W1, g, 10, 10); },
         [&](const QString &g) { move("DB24040210002", g, 4); },
         [&] { return unCheckDb("DB24040210002", yes, quiet); },
         "10.0/10.0/100.0 | 10/10/100 | 0.0/0.0/0.0 |  | 10/10", false},
        {"receipt after a sale left the average behind the stock",
         [&](const QString &g) {
             // W1 holds 10 worth 90, and W2 holds 10 worth 106.6, of which 8 are sold, leaving 2
             // worth 21.32. The product's average stays 196.6 / 20 = 9.83 while its 12 units are
             // worth 111.32. The cancel must put 9.83 back, not 111.32 / 12.
             receive("CJ24040210004", W1, g, 10, 9);
             receive("CJ24040210005", W2, g, 10, 10.66);
             sell("XS24040210003", W2, g, 8);
         },
         [&](const QString &g) { receive("CJ24040210006", W1, g, 5, 12); },
         [&] { return unCheckCj("CJ24040210006", yes, quiet); },
         "10.0/9.0/90.0 | 10/9/90 | 2.0/10.66/21.32 | 10/10.66/106.6 2/10.66/21.32 | 9.83/12", false},
        // The later receipt kept the average the earlier one left: once that
        // is cancelled, the later one's cancel averages the stock again.
        {"two receipts cancelled the earlier first",
         [&](const QString &g) { receive("CJ24040210007", W1, g, 10, 10); },
         [&](const QString &g) {
             // The stock first averages (100 + 60) / 15 and then (160 + 80) / 20 = 12. Cancelling
             // both must still end at 10 units at 10.
             receive("CJ24040210008", W1, g, 5, 12);
             receive("CJ24040210009", W1, g, 5, 16);
         },
         [&] {
             // The earlier receipt is cancelled inside the cancel step, and only the later
             // cancel's result is returned for the loop to check.
             EXPECT_EQ(unCheckCj("CJ24040210008", yes, quiet), UnCheckResult::Cancelled);
             return unCheckCj("CJ24040210009", yes, quiet);
         },
         "10.0/10.0/100.0 | 10/10/100 | 0.0/0.0/0.0 |  | 10/10", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The set-up runs with csKc "1" because several cases sell or move goods into negative
        // stock.
        csKc = "1";
        const QString g = product();
        c.before(g);
        const QString stood = figures(g);
        EXPECT_EQ(stood, QString::fromUtf8(c.stood));
        c.document(g);
        ASSERT_NE(figures(g), stood);
        if (c.refusedWithoutNegative) {
            csKc = "0";
            const QString posted = snapshot();
            // The refused cancel must leave the snapshot as the audit left it. Afterwards csKc
            // returns to "1" for the cancel that succeeds.
            EXPECT_NE(refusalOf([&] { c.cancel(); }), "");
            EXPECT_EQ(snapshot(), posted);
            csKc = "1";
        }
        EXPECT_EQ(c.cancel(), UnCheckResult::Cancelled);
        // After the cancel every figure, including empty stock rows and the product's average,
        // must equal what stood before the document.
        EXPECT_EQ(figures(g), stood);
    }
}

} // namespace
