// Two clerks on one book, step by step: a batch the allocation proposed to
// a pending sale (barcode box, quick add) is taken again at the audit from
// the stock as it is then, and so at the re-audit of a cancelled sale; with
// negative stock refused nothing is refused while another batch holds the
// goods, with it allowed no batch goes below zero while another holds them.
#include "tests/sales/sales_fixture.h"
#include "books/doc_cart.h"
#include "books/doc_kinds.h"
#include "engine/un_check.h"
#include "sales/sales_docs.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/workstation.h"

#include <gtest/gtest.h>

namespace {

class SalesBatches : public SalesTest {
protected:
    void SetUp() override
    {
        SalesTest::SetUp();
        execSql("delete from jxc_tkc where g_sn=?", {S1});
        batch(S1, "A0", "2025-01", 1);
        batch(S1, "A1", "2026-01", 5);
        execSql("update jxc_kcsp set kc_sl=6,kc_zsl=6,kc_zcb=60 where g_sn=?", {S1});
    }
    QString batches() { return text("select group_concat(t_ph||'='||t_sl,' ') from (select * from jxc_tkc where g_sn=? order by t_ph)", {S1}); }
    QString lineBatches(const QString &no)
    {
        return text("select group_concat(t_ph||'='||ls_sl,' ') from (select * from jxc_lsxssp where gl_djh=? order by t_ph)", {no});
    }
    // One unit of S1 on the operator's new sale by the road; the sale saved
    // pending. Its header id; `no` the number it is saved under.
    qint64 pendingSale(const char *road, QString &no)
    {
        if (QLatin1String(road) == QLatin1String("barcode")) {
            ScriptedPrompter none;
            const sale::ScanResult r = sale::scanBarcode({no, "2024-06-30", WH, KH, "管理员"}, "6901", none);
            EXPECT_EQ(r.message, "");
            no = r.docNo;
        } else {
            sale::addCartRow({S1, WH, KH, "2024-06-30", "管理员", 1, 1, no});
            no = cart::copyTo(*docKind("XS"), no, "2024-06-30", true, false, true);
        }
        qint64 id = 0;
        no = sale::saveSale(saleHeader(no, KH, 20, 20), &id);
        return id;
    }
};

// A repeated scan adds to the line it proposed before, never to a line whose
// batch the user picked by hand: that line keeps its quantity and its batch.
TEST_F(SalesBatches, ARepeatedScanLeavesAHandPickedLineOfTheSameBatch)
{
    params({{"cs_possk", "1"}});
    sale::NewLine picked;
    picked.gSn = S1;
    picked.unit = text("select dw_name from jxc_goods where g_sn=?", {S1});
    picked.barcode = "6901";
    picked.price = 20;
    picked.ph = "A1";
    picked.yxq = "2026-01";
    picked.scrq = "2023-01-01";
    picked.mjph = "M1";
    QString no = sale::insertLines("XS24063010001", "2024-06-30", {picked}, "管理员");
    ScriptedPrompter none;
    // A0's one unit, then A1's, then A1's again onto the proposed line.
    for (int i = 0; i < 3; ++i) {
        const sale::ScanResult r = sale::scanBarcode({no, "2024-06-30", WH, KH, "管理员"}, "6901", none);
        ASSERT_EQ(r.message, "");
        no = r.docNo;
    }
    EXPECT_EQ(text("select group_concat(t_ph||'='||ls_sl||'/'||ifnull(t_phfp,0),' ') from (select * from jxc_lsxssp "
                   "where gl_djh=? order by id)",
                   {no}),
              "A1=1/0 A0=1/1 A1=2/1");
}

// A0 holds 1, A1 5. Both clerks' pending sales are proposed A0; the other
// clerk's is audited first; this one's audit takes A1.
TEST_F(SalesBatches, APendingSalesProposedBatchIsTakenAgainAtTheAudit)
{
    for (const char *road : {"barcode", "quick add"})
        for (const char *kc : {"0", "1"}) {
            SCOPED_TRACE(std::string(road) + " cs_kc " + kc);
            params({{"cs_kc", kc}});
            execSql("update jxc_tkc set t_sl=case t_ph when 'A0' then 1 else 5 end where g_sn=?", {S1});
            execSql("update jxc_kcsp set kc_sl=6,kc_zsl=6 where g_sn=?", {S1});
            QString mine = QStringLiteral("XS24063010001");
            const qint64 a = pendingSale(road, mine);
            ASSERT_EQ(lineBatches(mine), "A0=1");
            EXPECT_EQ(text("select group_concat(t_phfp) from jxc_lsxssp where gl_djh=?", {mine}), "1"); // proposed
            Workstation other;
            other.run([&] {
                QString no = QStringLiteral("XS24063010002");
                const qint64 b = pendingSale(road, no);
                ScriptedPrompter yes;
                yes.answerAllYes(true);
                EXPECT_EQ(sale::checkDj(b, no, yes), "");
            });
            ASSERT_EQ(batches(), "A0=0 A1=5");
            ScriptedPrompter ask;
            EXPECT_EQ(sale::checkDj(a, mine, ask), "");
            EXPECT_EQ(ask.pending(), 0);
            EXPECT_EQ(lineBatches(mine), "A1=1");
            EXPECT_EQ(batches(), "A0=0 A1=4");
            execSql("delete from jxc_lsxssp");
            execSql("delete from jxc_lsxsd");
        }
}

// A sale of A0's last unit is cancelled; the other clerk sells that unit;
// the sale audited again takes A1.
TEST_F(SalesBatches, ACancelledSaleAuditedAgainTakesWhatIsStoredThen)
{
    for (const char *kc : {"0", "1"}) {
        SCOPED_TRACE(kc);
        params({{"cs_kc", kc}});
        execSql("update jxc_tkc set t_sl=case t_ph when 'A0' then 1 else 5 end where g_sn=?", {S1});
        execSql("update jxc_kcsp set kc_sl=6,kc_zsl=6 where g_sn=?", {S1});
        ScriptedPrompter yes;
        yes.answerAllYes(true);
        QString mine = QStringLiteral("XS24063010001");
        const qint64 a = pendingSale("barcode", mine);
        ASSERT_EQ(sale::checkDj(a, mine, yes), "");
        ASSERT_EQ(batches(), "A0=0 A1=5");
        ASSERT_EQ(unCheckXs(mine, yes, UnCheckOptions{.confirm = false}), UnCheckResult::Cancelled);
        ASSERT_EQ(batches(), "A0=1 A1=5");
        Workstation other;
        other.run([&] {
            QString no = QStringLiteral("XS24063010002");
            const qint64 b = pendingSale("barcode", no);
            ScriptedPrompter y;
            y.answerAllYes(true);
            EXPECT_EQ(sale::checkDj(b, no, y), "");
        });
        ASSERT_EQ(batches(), "A0=0 A1=5");
        EXPECT_EQ(sale::checkDj(sale::pendingHeaderId(mine), mine, yes), "");
        EXPECT_EQ(lineBatches(mine), "A1=1");
        EXPECT_EQ(batches(), "A0=0 A1=4");
        execSql("delete from jxc_lsxssp");
        execSql("delete from jxc_lsxsd");
    }
}

} // namespace
