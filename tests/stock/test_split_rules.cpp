// The split and bundle rules below the form: proposed expiries, the result
// line's proposal from the source's coefficient, the quick picks' quantity
// and shortage rule, and the line writes that refuse what cannot be stored.
#include "tests/support/posting_fixture.h"
#include "books/login_state.h"
#include "engine/post_docs.h"
#include "books/doc_rules.h"
#include "stock/split_docs.h"

using namespace splitdocs;

namespace {

class SplitRulesTest : public PostingTest {};

TEST_F(SplitRulesTest, ProposedExpiriesAndResultProposals)
{
    const struct { QDate from; int months; const char *posrq; const char *want; } expiries[] = {
        {QDate(2024, 3, 15), 24, "0", "2026-03"},
        {QDate(2024, 3, 15), 24, "1", "2026-03-14"},
        {QDate(2024, 1, 31), 1, "1", "2024-02-28"},
        {QDate(2024, 1, 31), 1, "0", "2024-02"},
    };
    for (const auto &e : expiries) {
        csPosrq = QLatin1String(e.posrq);
        EXPECT_EQ(proposedExpiry(e.from, e.months), QLatin1String(e.want)) << e.from.toString().toStdString() << e.posrq;
    }
    csPosrq = QStringLiteral("0");
    EXPECT_FALSE(storedExpiry("0000-00").isValid());
    EXPECT_EQ(storedExpiry("2026-03"), QDate(2026, 3, 1));

    // Coefficient 4 of a source at 20: quantity 4 at 5; coefficient 0: quantity 0 at the product's own price.
    execSql("update jxc_goods set g_pjjj=20 where g_sn=?", {P1});
    execSql("update jxc_goods set g_pjjj=7,g_scjj=8,g_jj=9 where g_sn=?", {P2});
    const struct { double coefficient; const char *cgdj; double sl, dj; } proposals[] = {
        {4, "0", 4, 5}, {0, "0", 0, 7}, {0, "1", 0, 8}, {0, "2", 0, 9}};
    for (const auto &p : proposals) {
        csCgdj = QLatin1String(p.cgdj);
        const Proposal r = resultProposal(P1, p.coefficient, P2);
        EXPECT_EQ(r.sl, p.sl);
        EXPECT_EQ(r.dj, p.dj);
    }
}

TEST_F(SplitRulesTest, QuickPicksAndLineWrites)
{
    addReceipt({"CJ24030110001", "2024-03-01 09:00", W1, {}, 60, 60},
               {{P2, 0.5, 0.5, 10, 5, -1, "H", "2026-01"}, {P3, 3, 3, 10, 30, -1, "", "2027-01"}});
    ASSERT_EQ(auditCj("CJ24030110001"), "");
    // Less than one in the warehouse or in its batch: nothing added.
    EXPECT_EQ(addComponentCartRow(P2, W1, "2024-06-30", "", 0.5), "被捆绑商品的数量不不足，不能添加！");
    EXPECT_EQ(num("select count(*) from jxc_tempspxf"), 0);
    // A batch without number carries no dates.
    EXPECT_EQ(addComponentCartRow(P3, W1, "2024-06-30", "", 3), "");
    EXPECT_EQ(text("select ts_sl||'|'||ghs_sn||'|'||ifnull(t_yxq,'') from jxc_tempspxf"), "1|" + W1 + "|");
    // A result's quick pick: coefficient 0 counts as 1.
    const qint64 id = addResultCartRow(P1, W2, "2024-06-30", 0);
    EXPECT_EQ(num("select ts_sl from jxc_tempspxf where id=?", {id}), 1);

    splitdocs::Line l;
    l.gSn = P1;
    l.ckSn = W1;
    l.dj = 2;
    l.sl = 0;
    EXPECT_EQ(writeLine(splitKind(), LineMode::CartModi, id, l), "数量不能为0或负数，重新输入！");
    l.sl = 1e300 * 1e300;
    EXPECT_FALSE(writeLine(splitKind(), LineMode::CartModi, id, l).isEmpty());
    // Batch texts are kept as typed; an empty batch number empties the rest.
    l.sl = 3;
    l.ph = "A-1/2";
    l.mjph = "M'1-2";
    l.yxq = "2026-01";
    EXPECT_EQ(writeLine(splitKind(), LineMode::CartModi, id, l), "");
    EXPECT_EQ(text("select ts_sl||'|'||ts_zje||'|'||t_ph||'|'||t_yxq||'|'||t_mjph||'|'||ghs_sn from jxc_tempspxf where id=?", {id}),
              "3|6|A-1/2|2026-01|M'1-2|" + W1);
    l.ph = " ";
    EXPECT_EQ(writeLine(splitKind(), LineMode::CartModi, id, l), "");
    EXPECT_EQ(text("select t_ph||t_yxq||t_mjph from jxc_tempspxf where id=?", {id}), "");
}

// What the form shows and saves is what the posting writes, with totals
// rounded to 2 places: the split preview's source of 1.5 at 17.753 leaves
// at 26.63, and a bundle of 3 made of 10.00 of parts, its unit cost shown
// as 3.33, comes in at 10.00 without a cost difference.
TEST_F(SplitRulesTest, TheShownAndSavedCostsAreThePostings)
{
    setParam("cs_zjews", "1");
    setParam("cs_jews", "2");
    setParam("cs_xsws", "4");
    Head split{"CF24063010001", "2024-06-30", W1, STAFF, P1, "血压计", 17.753, 1.5};
    fillPreview(splitKind(), split, 10);
    EXPECT_EQ(text("select tmp_ckje from jxc_cfsptmp where g_sn=?", {P1}), "26.63");
    // and the pending list shows a saved one's amount so
    addSplitDoc("CF24063010002", {P1, W1, 1.5, 17.753, 0}, {{P2, W1, 1, 26.63, 26.63}}, "admin", "2024-06-30 09:00");
    Params params;
    const QString pending = docs::pendingSql(splitKind(), {}, params);
    EXPECT_EQ(text("select hzje from (" + pending + ")", params), "26.63");

    setParam("cs_xsws", "2");
    adminSn = "100001";
    roleSn = kAdminRole;
    csShdj = "1";
    addReceipt({"CJ24063010001", "2024-06-30 09:00", W1, {}, 50, 50}, {{P2, 5, 5, 10, 50}});
    ASSERT_EQ(auditCj("CJ24063010001"), "");
    execSql("insert into jxc_kbsp (gl_djh,g_sn,kb_dj,kb_sl,kb_zje,ck_sn,a_name,t_ph,t_scrq,t_yxq,t_mjph,gl_djh2) "
            "values ('KB24063010001',?,10,1,10,?,'admin','','','','','')",
            {P2, W1});
    // 3 made of 10.00 of parts, the unit cost shown at the price places
    const Head bundle{"KB24063010001", "2024-06-30", W1, STAFF, P3, "轮椅", 3.33, 3};
    fillPreview(bundleKind(), bundle, 0);
    EXPECT_EQ(text("select tmp_rkje from jxc_cfsptmp where g_sn=?", {P3}), "10") << "the preview shows what the posting writes";
    const Saved s = save(bundleKind(), bundle, "10:00");
    ASSERT_TRUE(s.audited) << s.notice.toStdString();
    EXPECT_EQ(text("select gl_zje from jxc_goodslist where gl_djh=? and g_sn=?", {s.djh, P3}), "10");
    EXPECT_EQ(num("select count(*) from jxc_yyfy where gl_djh=?", {s.djh}), 0);
    resetLoginState();
}

} // namespace
