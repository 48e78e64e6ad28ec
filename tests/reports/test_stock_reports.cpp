// 进销存汇总 and 进销存明细 from the statistics group on a small book: P1
// with opening stock in two warehouses and every kind of movement in June
// 2024, P2 only before June, P3 only after it. Every figure is computed by
// hand from the postings below.
#include "books/ledger_reports.h"
#include "books/login_state.h"
#include "books/rights.h"
#include "engine/post_docs.h"
#include "reports/tf_jxchz.h"
#include "reports/tf_jxcmx.h"
#include "ui/query_form/query_args.h"
#include "tests/reports/reports_fixture.h"
#include "tests/support/report_support.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QStringList kSummary = {"g_sn", "gl_kc", "gl_kczje", "rksl", "rkzje", "cksl", "ckzje", "glkc", "glkczje"};
const QStringList kMoves = {"ck_name", "dnote", "rksl", "rkje", "cksl", "ckje", "gl_kc", "gl_kczje"};

class StockReportsTest : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        execSql("update jxc_goods set gc_sn='1000'");
        // Before June: P1 10 at 10 in the main warehouse, 5 at 10 in the
        // second; P2 opened with 2 (and 0 in the second warehouse), then 3 at 5.
        receipt("CJ24051010001", "2024-05-10 09:00:00", W1, P1, 10, 100);
        receipt("CJ24051110001", "2024-05-11 09:00:00", W2, P1, 5, 50);
        stockRow("qc", "QC24010110001", "2024-01-01 00:00:00", P2, W1, 2, 10, 5);
        stockRow("qc", "QC24010110001", "2024-01-01 00:00:00", P2, W2, 0, 0, 0);
        receipt("CJ24051510001", "2024-05-15 09:00:00", W1, P2, 3, 15);
        // June: a receipt of 10 at 12 (average 11), a sale of 4 at 20 at
        // cost 44, a return of 1 at cost 11, a transfer of 2, a stocktake
        // loss of 1, a damage, an overflow and a requisition at the same
        // time, the last receipt at 23:59:30 of the 30th.
        receipt("CJ24060210001", "2024-06-02 10:00:00", W1, P1, 10, 120);
        addSale({"XS24060310001", "2024-06-03 10:00:00", W1, {}, 80, 80}, {{P1, 4, 4, 20, 80, -1, {}, {}, 44}});
        ASSERT_EQ(auditXs(QStringLiteral("XS24060310001")), QString());
        addSalesReturn({"XT24060410001", "2024-06-04 10:00:00", W1, {}, 20, 20}, {{P1, 1, 1, 20, 20, -1, {}, {}, 11}});
        ASSERT_EQ(auditXt(QStringLiteral("XT24060410001")), QString());
        stockRow("db", "DB24060510001", "2024-06-05 10:00:00", P1, W1, -2, -22, 11);
        stockRow("db", "DB24060510001", "2024-06-05 10:00:00", P1, W2, 2, 22, 11);
        stockRow("pd", "PD24060610001", "2024-06-06 10:00:00", P1, W2, -1, -10, 10);
        stockRow("bs", "BS24060710001", "2024-06-07 10:00:00", P1, W1, -1, -11, 11);
        stockRow("by", "BY24062010001", "2024-06-20 10:00:00", P1, W2, 1, 10, 10);
        stockRow("ly", "LY24062010001", "2024-06-20 10:00:00", P1, W2, 1, 10, 10, 10);
        receipt("CJ24063010001", "2024-06-30 23:59:30", W1, P1, 1, 11);
        receipt("CJ24070210001", "2024-07-02 09:00:00", W1, P3, 1, 10);
        afterSignIn = [] { sysParams.summaryDifference = true; };
    }
    void TearDown() override
    {
        delete F_Jxchz;
        F_Jxchz = nullptr;
        delete F_Jxcmx;
        F_Jxcmx = nullptr;
        ReportsTest::TearDown();
    }
    void receipt(const char *djh, const char *date, const QString &ck, const QString &g, double sl, double zje)
    {
        addReceipt({djh, date, ck, {}, zje, zje}, {{g, sl, sl, zje / sl, zje}});
        ASSERT_EQ(auditCj(QLatin1String(djh)), QString());
    }
};

TEST_F(StockReportsTest, SummaryFromTheStatisticsGroup)
{
    fromEntry(4, "btn_Menu4_Btn2", "F_Jxchz", [&](QDialog *d) {
        auto *f = static_cast<TF_Jxchz *>(d);
        DataGrid *grid = f->page(0).grid;
        // At cost: opening 15/150; in: receipt 10/120, return 1/11, transfer
        // 2/22, stocktake -1/-10, overflow 1/10, 23:59:30 receipt 1/11; out:
        // sale 4/44, transfer 2/22, damage 1/11, requisition 1/10; closing
        // 15/165 + 6/62 (the later of the two rows of the 20th); no difference.
        EXPECT_TRUE(f->chkCbj->isChecked());
        EXPECT_EQ(shown(grid, kSummary + QStringList{"cesl", "ceje"}),
                  QStringLiteral("10010001 15 150 14 164 8 87 21 227 0 0\n10010002 5 25 0 0 0 0 5 25 0 0"));
        EXPECT_TRUE(grid->column(QStringLiteral("ceje"))->visible);
        EXPECT_TRUE(f->btn_Jgtb->isVisible());
        // The price view: the return and the sale at their amounts.
        ui::click(d, "chkCbj");
        EXPECT_EQ(shown(grid, kSummary), QStringLiteral("10010001 15 150 14 173 8 123 21 227\n10010002 5 25 0 0 0 0 5 25"));
        EXPECT_FALSE(grid->column(QStringLiteral("ceje"))->visible);
        EXPECT_FALSE(f->btn_Jgtb->isVisible());
        // 统计本期: P2 did not move in June.
        ui::click(d, "chkBq");
        EXPECT_EQ(shown(grid, {"g_sn"}), QStringLiteral("10010001"));
        ui::click(d, "chkBq");
        // The exact search.
        ui::setText(d, "tkey", P2);
        ui::check(d, "chkJq", true);
        ui::key(d, Qt::Key_F2);
        EXPECT_EQ(shown(grid, {"g_sn"}), P2);
    });
}

TEST_F(StockReportsTest, SummaryHidesAmountsFromOperatorsWithoutCosts)
{
    afterSignIn = [] { showJj = false; };
    fromEntry(4, "btn_Menu4_Btn2", "F_Jxchz", [&](QDialog *d) {
        auto *f = static_cast<TF_Jxchz *>(d);
        DataGrid *grid = f->page(0).grid;
        EXPECT_FALSE(f->chkCbj->isVisible());
        EXPECT_FALSE(f->btn_Prin->isEnabled());
        for (const char *c : {"gl_kczje", "rkzje", "glkczje"}) EXPECT_FALSE(grid->column(QLatin1String(c))->visible) << c;
        EXPECT_TRUE(grid->column(QStringLiteral("ckzje"))->visible);
        EXPECT_EQ(shown(grid, {"g_sn", "ckzje"}), QStringLiteral("10010001 123\n10010002 0"));
    });
}

TEST_F(StockReportsTest, DetailListsEveryRowOnItsSide)
{
    fromEntry(4, "btn_Menu4_Btn1", "F_Jxcmx", [&](QDialog *d) {
        auto *f = static_cast<TF_Jxcmx *>(d);
        DataGrid *grid = f->page(0).grid;
        ui::setText(d, "tkey", P1);
        ui::check(d, "chkJq", true);
        ui::key(d, Qt::Key_F2);
        EXPECT_EQ(shown(grid, kMoves), QStringLiteral("主仓库 采购入库单 10 120 0 0 20 220\n"
                                                      "主仓库 商品销售单 0 0 4 44 16 176\n"
                                                      "主仓库 销售退货单 1 11 0 0 17 187\n"
                                                      "主仓库 库存调拨出库 0 0 2 22 15 165\n"
                                                      "主仓库 商品报损 0 0 1 11 14 154\n"
                                                      "主仓库 采购入库单 1 11 0 0 15 165\n"
                                                      "二号仓库 库存调拨入库 2 22 0 0 7 72\n"
                                                      "二号仓库 库存盘点单 -1 -10 0 0 6 62\n"
                                                      "二号仓库 商品报溢 1 10 0 0 7 72\n"
                                                      "二号仓库 部门领用单 0 0 1 10 6 62"));
        // The opening entries of every date; those of quantity 0 can go.
        ui::setText(d, "tkey", QString());
        ui::click(d, "chkQcjz");
        EXPECT_TRUE(f->chkZero->isVisible());
        EXPECT_EQ(shown(grid, {"ck_name", "dnote", "rksl"}), QStringLiteral("主仓库 期初数 2\n二号仓库 期初数 0"));
        ui::click(d, "chkZero");
        EXPECT_EQ(shown(grid, {"ck_name", "dnote", "rksl"}), QStringLiteral("主仓库 期初数 2"));
        ui::click(d, "chkQcjz");
        EXPECT_FALSE(f->chkZero->isVisible());
    });
}

TEST_F(StockReportsTest, DetailOpenedForOneProductFromTheCurrentStock)
{
    signIn(QStringLiteral("100001"), QStringLiteral("admin"), QStringLiteral("100001"));
    dialogs.expect("F_Jxcmx", [](QDialog *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("商品库存明细表(血压计)"));
        EXPECT_EQ(ui::text(d, "tkey"), P1);
        EXPECT_EQ(static_cast<TF_Jxcmx *>(d)->Q_Jxcmx.recordCount(), 10);
        ui::key(d, Qt::Key_Escape);
    });
    openForm(QStringLiteral("TF_Jxcmx"), nullptr, QVariant::fromValue(ProductArg{P1, QStringLiteral("血压计")}));
}

TEST_F(StockReportsTest, DetailPreviewsAndCancelsTheDocumentOfARow)
{
    copyTemplates({"spxs.fr3", "bsby.fr3"});
    RecordingReportOutput out;
    fromEntry(4, "btn_Menu4_Btn1", "F_Jxcmx", [&](QDialog *d) {
        auto *f = static_cast<TF_Jxcmx *>(d);
        ui::setText(d, "tkey", P1);
        ui::check(d, "chkJq", true);
        ui::key(d, Qt::Key_F2);
        ASSERT_TRUE(f->Q_Jxcmx.locate(QStringLiteral("gl_djh"), QStringLiteral("XS24060310001")));
        ui::click(d, "btnChakan2");
        ASSERT_EQ(out.previewed.size(), 1);
        EXPECT_TRUE(out.previewed[0].text().contains(QStringLiteral("XS24060310001")));
        // A damage previews with its own template; a double click does the same.
        ASSERT_TRUE(f->Q_Jxcmx.locate(QStringLiteral("gl_djh"), QStringLiteral("BS24060710001")));
        emit f->page(0).grid->rowDoubleClicked(f->Q_Jxcmx.currentRow());
        EXPECT_EQ(out.previewed.size(), 2);

        // Cancelling the sale: declined, then refused for want of the right,
        // then done: its rows leave the list and the summary.
        ASSERT_TRUE(f->Q_Jxcmx.locate(QStringLiteral("gl_djh"), QStringLiteral("XS24060310001")));
        boxes.expect(QStringLiteral("XS24060310001，确认吗？"), Msg::Answer::No);
        ui::click(d, "btn_UnChk");
        EXPECT_EQ(f->Q_Jxcmx.recordCount(), 10);
        const QString rights = text("select xsgl from jxc_role where r_sn='100001'");
        execSql("update jxc_role set xsgl=? where r_sn='100001'", {rights.left(2) + QLatin1Char('0') + rights.mid(3)});
        rightsChanged();
        boxes.expect(QStringLiteral("您没有取消审核商品销售单的权限！"));
        ui::click(d, "btn_UnChk");
        EXPECT_EQ(f->Q_Jxcmx.recordCount(), 10);
        execSql("update jxc_role set xsgl=? where r_sn='100001'", {rights});
        rightsChanged();
        boxes.expect(QStringLiteral("XS24060310001，确认吗？"), Msg::Answer::Yes);
        ui::click(d, "btn_UnChk");
        EXPECT_EQ(f->Q_Jxcmx.recordCount(), 9);
        EXPECT_FALSE(f->Q_Jxcmx.locate(QStringLiteral("gl_djh"), QStringLiteral("XS24060310001")));
    });
    StockSummaryQuery q;
    q.from = QStringLiteral("2024-06-01");
    q.until = QStringLiteral("2024-07-01");
    q.key = P1;
    const BoundSql b = stockSummarySql(q);
    const ResultSet rs = openSelect(b.sql, b.params);
    ASSERT_EQ(rs.rowCount(), 1);
    EXPECT_EQ(rs.text(0, "cksl"), QStringLiteral("4"));
    EXPECT_EQ(rs.text(0, "glkc"), QStringLiteral("25"));
}

TEST_F(StockReportsTest, DetailDoubleClickHonoursTheDisabledPreview)
{
    copyTemplates({"spxs.fr3", "spxs2.fr3"});
    RecordingReportOutput out;
    afterSignIn = [] { showSj = false; };
    fromEntry(4, "btn_Menu4_Btn1", "F_Jxcmx", [&](QDialog *d) {
        auto *f = static_cast<TF_Jxcmx *>(d);
        EXPECT_FALSE(f->btnChakan2->isEnabled());
        ASSERT_TRUE(f->Q_Jxcmx.locate(QStringLiteral("gl_djh"), QStringLiteral("XS24060310001")));
        emit f->page(0).grid->rowDoubleClicked(f->Q_Jxcmx.currentRow());
        EXPECT_TRUE(out.previewed.isEmpty());
    });
}

} // namespace
