// The rules of the transfer and damage/overflow forms without a window: the
// save's refusals, refit and audit on save, transfer prices by cs_dbdj, the
// quick-add cart row and the transfer's barcode entry.
#include "tests/support/posting_fixture.h"
#include "tests/support/scripted_prompter.h"
#include "base/refusal.h"
#include "books/data_module.h"
#include "books/doc_kinds.h"
#include "books/login_state.h"
#include "engine/post_docs.h"
#include "stock/stock_docs.h"
#include "books/doc_rules.h"
#include "engine/post_stock_docs.h"
#include "engine/stock_repair.h"

using namespace stockdocs;

namespace {

class StockDocRulesTest : public PostingTest {
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        adminSn = "100001";
        roleSn = kAdminRole;
        csKc = "0";
        csShdj = "0";
        csDbdj = "0";
        csFzdw = "1";
        csPossk = "0";
        // P1 costs 100 in W1 (batches B2 expiring first, then B1), P3 costs 5; a box of 10 of P3 sells at 80.
        addReceipt({"CJ24030110001", "2024-03-01 09:00", W1, {}, 1150, 1150},
                   {{P1, 5, 5, 100, 500, -1, "B1", "2026-01-01"}, {P1, 5, 5, 100, 500, -1, "B2", "2025-06-01"},
                    {P3, 30, 30, 5, 150}});
        ASSERT_EQ(auditCj("CJ24030110001"), "");
        execSql("update jxc_goods set g_sptm='6901',g_jj=4,g_sj=9 where g_sn=?", {P3});
        execSql("insert into jxc_goodsdw (g_sn,dw_name,g_zhxs,g_sptm,g_jj,g_sj) values (?,'箱',10,'6902',38,80)", {P3});
    }
    void TearDown() override
    {
        EXPECT_EQ(ask.pending(), 0);
        resetLoginState();
        PostingTest::TearDown();
    }
    ScriptedPrompter ask;
    const DocKind &db = *docKind("DB");
    const DocKind &bs = *docKind("BS");

    Head head(const QString &djh)
    {
        return {djh, "2024-06-30", W1, "主仓库", W2, "二号仓库", STAFF, "默认员工", "备注'"};
    }
    void line(const QString &djh, const QString &g, double sl, const QString &op = "admin")
    {
        execSql("insert into jxc_dbsp (gl_djh,g_sn,db_sl,db_zsl,db_dj,db_sj,db_zje,a_name,idck,gl_djh2) values (?,?,?,?,5,0,?,?,0,'')",
                {djh, g, sl, sl, 5 * sl, op});
    }
};

TEST_F(StockDocRulesTest, SaveRefusalsInTheirOrder)
{
    struct Case {
        int lines;
        Head h;
        const char *want;
    };
    Head ok = head("DB24063010001");
    Head noUser = ok, noOut = ok, noIn = ok, same = ok;
    noUser.uName = "";
    noOut.ckName = "";
    noIn.ckInName = "";
    same.ckInName = "主仓库";
    const Case cases[] = {{0, ok, "没有调拨商品，不能保存！"}, {1, noUser, "请选择经办人！"},
                          {1, noOut, "请选择调出仓库！"},      {1, noIn, "请选择调入仓库！"},
                          {1, same, "调出仓库与调入仓库不能相同！"}, {1, ok, ""}};
    for (const Case &c : cases) EXPECT_EQ(transferRefusal(c.h, c.lines), QString::fromUtf8(c.want));
    EXPECT_EQ(damageRefusal(nullptr, ok, 1), "请选择单据类型！");
    EXPECT_EQ(damageRefusal(&bs, ok, 0), "请选择商品！");
}

TEST_F(StockDocRulesTest, SavePendingRefitsTheNumberAndAuditOnSaveKeepsARefusedDocumentPending)
{
    // Another operator's lines hold the provisional number: the save moves mine.
    line("DB24063010001", P3, 2);
    line("DB24063010001", P3, 1, "clerk");
    const Saved s = save(db, head("DB24063010001"), "10:05", ask);
    EXPECT_EQ(s.djh, "DB24063010002");
    EXPECT_FALSE(s.audited);
    EXPECT_EQ(rowsText(openSelect("select gl_djh,ck_out,ck_in,db_dbrq,db_status,db_note,a_name from jxc_kcdbd")),
              "DB24063010002|100001|100002|2024-06-30 10:05|0|备注‘|admin");
    EXPECT_EQ(text("select log_note from jxc_log order by id desc limit 1"), "增加未审核库存调拨单DB24063010002，共1种商品");

    // Audit on save with a shortage and cs_kc off: saved, pending, the refusal to show.
    csShdj = "1";
    line("DB24063010003", P3, 40);
    const Saved t = save(db, head("DB24063010003"), "10:06", ask);
    EXPECT_FALSE(t.audited);
    EXPECT_EQ(t.notice, "该单据中至少一种商品库存不足，\r\n\r\n“10010003”：不能出库！");
    EXPECT_EQ(num("select db_status from jxc_kcdbd where gl_djh='DB24063010003'"), 0);
    // Enough stock: posted at once.
    line("DB24063010004", P3, 3);
    const Saved u = save(db, head("DB24063010004"), "10:07", ask);
    EXPECT_TRUE(u.audited) << u.notice.toStdString();
    EXPECT_EQ(num("select count(*) from jxc_goodslist where gl_djh='DB24063010004'"), 2);

    // Impossible numbers are refused before anything is written.
    execSql("insert into jxc_dbsp (gl_djh,g_sn,db_sl,db_zsl,db_dj,a_name) values ('DB24063010005',?,1e17,1,5,'admin')", {P3});
    const QString before = snapshot();
    try {
        save(db, head("DB24063010005"), "10:08", ask);
        ADD_FAILURE() << "saved";
    } catch (const Refusal &r) {
        EXPECT_TRUE(r.text().contains("不是有效的数值")) << r.text().toStdString();
    }
    EXPECT_EQ(snapshot(), before);
}

TEST_F(StockDocRulesTest, TransferPricesAndTheQuickAddRow)
{
    // Cost × factor, or with cs_dbdj "2" the unit's preset purchase price.
    EXPECT_EQ(transferPrice(P3, "", W1, "2024-06-30"), 5);
    EXPECT_EQ(transferPrice(P3, "箱", W1, "2024-06-30"), 50);
    csDbdj = "2";
    EXPECT_EQ(transferPrice(P3, "", W1, "2024-06-30"), 4);
    EXPECT_EQ(transferPrice(P3, "箱", W1, "2024-06-30"), 38);
    // The quick add prices as the editor does (preset with "2"), batch expiring first.
    addTransferCartRow(P1, W1, "2024-06-30", 3);
    EXPECT_EQ(rowsText(openSelect("select g_sn,ts_sl,ts_zsl,t_ph,t_yxq from jxc_tempspxf2")), P1 + "|3|3|B2|2025-06-01");
    EXPECT_EQ(earliestBatch(P2, W1).ph, "");
}

TEST_F(StockDocRulesTest, BarcodeEntry)
{
    // Not found (a quote in the code is only a character); cut before the full-width comma.
    EXPECT_EQ(scanTransfer("DB24063010001", "2024-06-30", W1, "69'01", false, ask).message,
              "当前仓库中没有找到与该条码匹配的商品，请检查！");
    EXPECT_EQ(scanCode(" 6901，轮椅 "), "6901");
    ScanResult r = scanTransfer("DB24063010001", "2024-06-30", W1, "6901，轮椅", false, ask);
    EXPECT_TRUE(r.clearBox);
    EXPECT_EQ(rowsText(openSelect("select g_sn,db_sl,db_zsl,db_dj,dw_name,g_sptm from jxc_dbsp")), P3 + "|1|1|5|台|6901");
    // An auxiliary unit's code adds one of that unit at cost × factor.
    r = scanTransfer("DB24063010001", "2024-06-30", W1, "6902", false, ask);
    EXPECT_EQ(rowsText(openSelect("select db_sl,db_zsl,db_dj,dw_name from jxc_dbsp where id=?", {r.lineId})), "1|10|50|箱");
    // A repeat scan makes a new line, or with cs_possk raises the line by one.
    csPossk = "1";
    r = scanTransfer("DB24063010001", "2024-06-30", W1, "6902", false, ask);
    EXPECT_EQ(rowsText(openSelect("select db_sl,db_zsl,db_zje from jxc_dbsp where id=?", {r.lineId})), "2|20|100");
    EXPECT_EQ(num("select count(*) from jxc_dbsp"), 2);
    // No repeats: refused, the box cleared.
    r = scanTransfer("DB24063010001", "2024-06-30", W1, "6901", true, ask);
    EXPECT_EQ(r.message, "该商品已添加，不能重复添加，\r\n\r\n可以修改已添加商品的数量！");
    EXPECT_TRUE(r.clearBox);
    // Short stock: refused with cs_kc off, asked with it on (No adds nothing).
    execSql("update jxc_kcsp set kc_sl=5 where g_sn=? and ck_sn=?", {P3, W1});
    r = scanTransfer("DB24063010001", "2024-06-30", W1, "6902", false, ask);
    EXPECT_EQ(r.message, "库存数量小于出库数量，不能出库！");
    csKc = "1";
    ask.expect("继续调拨??", false);
    r = scanTransfer("DB24063010001", "2024-06-30", W1, "6902", false, ask);
    EXPECT_EQ(r.lineId, 0);
    EXPECT_EQ(num("select sum(db_sl) from jxc_dbsp"), 3);
}

TEST_F(StockDocRulesTest, DamageOverTheBatchsStockIsRefusedOrAskedByCsKc)
{
    const struct { const char *kc; double qty; int ask; const char *want; } cases[] = {
        {"0", 5, -1, ""}, {"0", 5.01, -1, "库存数量小于报损数量，不能报损！"}, {"1", 6, 1, ""}, {"1", 6, 0, "-"}};
    for (const auto &c : cases) {
        csKc = QLatin1String(c.kc);
        if (c.ask >= 0) ask.expect("报损后将产生负库存，继续报损吗?", c.ask == 1);
        EXPECT_EQ(damageBatchRefusal(c.qty, 5, ask), QString::fromUtf8(c.want)) << c.kc << " " << c.qty;
    }
    // A figure added up (0.30000000000000004) is compared as a line keeps it.
    csKc = "0";
    EXPECT_EQ(damageBatchRefusal(0.1 + 0.2, 0.3, ask), "");
}

TEST_F(StockDocRulesTest, BatchTextsAreKeptAsTakenSoThePostingsMoveThatBatch)
{
    // A batch number with marks a cleaned text would change.
    addReceipt({"CJ24030210001", "2024-03-02 09:00", W1, {}, 100, 100}, {{P3, 10, 10, 5, 50, -1, "A-1/2", "2026-01-01"}});
    ASSERT_EQ(auditCj("CJ24030210001"), "");
    csShdj = "1";
    line("DB24063010001", P3, 1);
    TransferLine t;
    t.gSn = P3;
    t.sl = 2;
    t.dj = 5;
    t.ph = "A-1/2";
    t.yxq = "2026-01-01";
    t.entryNo = "DB24063010001";
    ASSERT_EQ(writeTransferLine(TransferLineMode::Line, num("select id from jxc_dbsp"), t), "");
    execSql("insert into jxc_bssp (gl_djh,g_sn,bs_sl,bs_dj,bs_zje,a_name) values ('BS24063010001',?,1,5,5,'admin')", {P3});
    DamageLine d;
    d.gSn = P3;
    d.sl = 3;
    d.dj = 5;
    d.ph = "A-1/2";
    d.yxq = "2026-01-01";
    d.entryNo = "BS24063010001";
    ASSERT_EQ(writeDamageLine(bs, DamageLineMode::Line, num("select id from jxc_bssp"), d), "");
    EXPECT_EQ(text("select t_ph from jxc_dbsp") + text("select t_ph from jxc_bssp"), "A-1/2A-1/2");
    ASSERT_TRUE(save(db, head("DB24063010001"), "09:00", ask).audited);
    ASSERT_TRUE(save(bs, head("BS24063010001"), "09:01", ask).audited);
    // The source batch gave 2 and 3, the receiving warehouse holds the same batch; no stray batch rows.
    EXPECT_EQ(text("select group_concat(b,' ') from (select ck_sn||':'||t_ph||':'||t_sl as b from jxc_tkc where g_sn=? and "
                   "t_ph<>'' order by id)",
                   {P3}),
              W1 + ":A-1/2:5 " + W2 + ":A-1/2:2");
}

// A damage line is costed by the one rule the postings and the repairs
// use: 0.3 of 9.99 with totals not rounded is 2.997 (not 3.00 at the
// amount places), and a cost repair of the posted book changes nothing.
TEST_F(StockDocRulesTest, ADamageLineIsCostedAsTheRepairCostsItSoARepairChangesNothing)
{
    addReceipt({"CJ24030210001", "2024-03-02 09:00", W1, {}, 99.9, 99.9}, {{P2, 10, 10, 9.99, 99.9}});
    ASSERT_EQ(auditCj("CJ24030210001"), "");
    execSql("insert into jxc_bssp (gl_djh,g_sn,bs_sl,bs_dj,bs_zje,a_name) values ('BS24063010001',?,1,9.99,9.99,'admin')", {P2});
    DamageLine d;
    d.gSn = P2;
    d.sl = 0.3;
    d.dj = 9.99;
    d.entryNo = "BS24063010001";
    ASSERT_EQ(writeDamageLine(bs, DamageLineMode::Line, num("select id from jxc_bssp"), d), "");
    EXPECT_EQ(text("select bs_zje from jxc_bssp"), "2.997");
    csShdj = "1";
    ASSERT_TRUE(save(bs, head("BS24063010001"), "09:00", ask).audited);
    const auto figures = [&] {
        return rowsText(openSelect("select id,gl_zje,gl_cbj,gl_zcb,gl_pjjj,gl_kczje from jxc_goodslist where g_sn=? order by id", {P2})) +
               rowsText(openSelect("select kc_sl,kc_cbj,kc_zcb from jxc_kcsp where g_sn=? order by ck_sn", {P2})) +
               text("select g_pjjj from jxc_goods where g_sn=?", {P2});
    };
    const QString before = figures();
    EXPECT_TRUE(repairCostDifferences({{P2, 5}}, {W1}, "2024-03-01", true, false).completed());
    EXPECT_EQ(figures(), before);
}

TEST_F(StockDocRulesTest, AdvancedQueryNarrowsEveryViewAndTheDamageSummaryLeavesOutStocktakeLosses)
{
    csShdj = "1";
    const auto post = [&](const QString &djh, const QString &in, const QString &note, const DocKind &k) {
        Head h = head(djh);
        h.ckIn = in;
        h.note = note;
        if (k.prefix == QLatin1String("DB"))
            line(djh, P3, 1);
        else
            execSql("insert into jxc_bssp (gl_djh,g_sn,bs_sl,bs_dj,bs_zje,a_name) values (?,?,1,5,5,'admin')", {djh, P3});
        EXPECT_TRUE(save(k, h, "09:00", ask).audited);
    };
    execSql("insert into jxc_ckxx (ck_sn,ck_name,ck_default) values ('100003','三号仓库',0)");
    execSql("update jxc_goods set gc_sn=(select min(gc_sn) from jxc_goodsclass)");
    post("DB24063010001", W2, "", db);
    post("DB24063010002", "100003", "", db);
    post("BS24063010001", "", "盘点库存报损", bs);
    post("BS24063010002", "", "", bs);
    docs::DocFilter f;
    f.from = "2024-06-01";
    f.toExclusive = "2024-07-01";
    Params ps;
    EXPECT_EQ(openSelect(docs::querySql(db, docs::QueryView::Documents, f, ps), ps).rowCount(), 2);
    f.ckIn = "100003";
    {
        const ResultSet rs = openSelect(docs::querySql(db, docs::QueryView::Documents, f, ps), ps);
        EXPECT_EQ(rowsText(rs).section('|', 0, 0), "DB24063010002");
        // the documents list names the receiving warehouse beside the source
        EXPECT_EQ(rs.value(0, "drck").toString(), "三号仓库");
    }
    EXPECT_EQ(openSelect(docs::querySql(db, docs::QueryView::Lines, f, ps), ps).rowCount(), 2);
    f.ckIn.clear();
    f.uSn = "999999";
    EXPECT_EQ(openSelect(docs::querySql(db, docs::QueryView::Lines, f, ps), ps).rowCount(), 0);
    f.uSn.clear();
    f.summaryNoteNot = "盘点库存报损";
    EXPECT_EQ(rowsText(openSelect(docs::querySql(bs, docs::QueryView::Summary, f, ps), ps)).section('|', 8, 8), "-1");
    EXPECT_EQ(openSelect(docs::querySql(bs, docs::QueryView::Documents, f, ps), ps).rowCount(), 2);
}

} // namespace

namespace {

// The transfer and damage summaries sum the lines of the audited documents:
// a transfer's ledger in- and out-rows cancel out, a damage row is negative.
TEST_F(StockDocRulesTest, SummariesSumTheLinesOfAuditedDocumentsPerProductAndUnit)
{
    csShdj = "1";
    const auto transfer = [&](const QString &djh, double sl, const QString &unit, bool audit) {
        csShdj = audit ? "1" : "0";
        line(djh, P3, sl);
        execSql("update jxc_dbsp set dw_name=?,db_zsl=db_sl*? where gl_djh=?", {unit, unit == "箱" ? 10 : 1, djh});
        EXPECT_EQ(save(db, head(djh), "09:00", ask).audited, audit);
    };
    transfer("DB24063010001", 2, "个", true);
    transfer("DB24063010002", 1, "箱", true);
    transfer("DB24063010003", 3, "个", true);
    transfer("DB24063010004", 4, "个", false); // pending: not summed
    const auto damage = [&](const QString &djh, const QString &note, double sl) {
        csShdj = "1";
        Head h = head(djh);
        h.note = note;
        execSql("insert into jxc_bssp (gl_djh,g_sn,bs_sl,bs_dj,bs_zje,a_name) values (?,?,?,5,?,'admin')", {djh, P3, sl, 5 * sl});
        EXPECT_TRUE(save(bs, h, "09:00", ask).audited);
    };
    damage("BS24063010001", "盘点库存报损", 2);
    damage("BS24063010002", "", 1);

    docs::DocFilter f;
    f.from = "2024-06-01";
    f.toExclusive = "2024-07-01";
    f.summaryOfLines = true;
    Params ps;
    const auto summary = [&](const DocKind &k) {
        const ResultSet rs = openSelect(docs::querySql(k, docs::QueryView::Summary, f, ps), ps);
        QStringList out;
        for (int r = 0; r < rs.rowCount(); ++r)
            out << rs.text(r, "g_sn") + '/' + rs.text(r, "dw_name") + '/' + QString::number(rs.num(r, "sl")) + '/' +
                       QString::number(rs.num(r, "zje"));
        return out.join(' ');
    };
    EXPECT_EQ(summary(db), QString("%1/个/5/25 %1/箱/1/5").arg(P3));
    // The stocktake loss is left out of the damage summary, not of its detail.
    f.summaryNoteNot = "盘点库存报损";
    EXPECT_EQ(summary(bs), QString("%1/%2/1/5").arg(P3, queryScalar("select dw_name from jxc_goods where g_sn=?", {P3})));
    const ResultSet detail = openSelect(docs::productLinesSql(bs, P3, f, ps), ps);
    ASSERT_EQ(detail.rowCount(), 2);
    EXPECT_EQ(detail.text(0, "gl_djh"), "BS24063010002");
    EXPECT_EQ(detail.num(1, "gl_sl"), 2);
    EXPECT_EQ(openSelect(docs::productLinesSql(db, P3, f, ps), ps).rowCount(), 3);
    // The key narrows by number, product or line note; the receiving warehouse by the advanced query.
    f.key = "DB24063010002";
    EXPECT_EQ(summary(db), QString("%1/箱/1/5").arg(P3));
    f.key.clear();
    f.ckIn = "nowhere";
    EXPECT_EQ(summary(db), "");
}

} // namespace
