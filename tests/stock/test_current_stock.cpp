// The current stock window from the main window's "当前库存" on a small book
// (two warehouses, four products, one with batches in both, a stock row never
// moved, the pseudo-product): every figure computed by hand here.
#include "base/clock.h"
#include "base/workbook/workbook_writer.h"
#include "base/workbook/workbook.h"
#include "books/data_module.h"
#include "books/login_state.h"
#include "books/rights.h"
#include "shell/tf_main_form.h"
#include "stock/tf_kccx.h"
#include "ui/data_grid.h"
#include "ui/keyed_combo.h"
#include "tests/support/main_window.h"
#include "tests/support/report_support.h"
#include "tests/support/test_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

namespace {
class CurrentStockTest : public AdminDbTest {
protected:
    void SetUp() override
    {
        AdminDbTest::SetUp();
        setFixedNow(QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
        csXsws = 2;
        execSql("insert into jxc_ckxx (ck_sn,ck_name,ck_default,ck_asn) values ('100002','二号仓库',0,'200001')");
        execSql("insert into jxc_ghsxx (ghs_sn,ghs_name,ghs_jm,ghs_forbid) values ('G01','康达供应','KDGY',0)");
        execSql("insert into jxc_goods (g_sn,g_name,g_jm,g_pjjj,g_zdkc,g_sj,g_scjj,g_zhxs,g_jy,gc_sn,ghs_sn,dw_name) values "
                "('1001','体温计','TWJ',7,5,15,9,1,0,'1000','G01','支'),"
                "('1002','血压计','XYJ',50,3,100,40,1,0,'1000','',  '台'),"
                "('1003','血糖仪','XTY',20,2,60,18,1,0,'1000','',  '台'),"
                "('1004','听诊器','TZQ',30,0,45,25,1,0,'1000','',  '个')");
        // A: 10 at 80 here and 4 at 36 there; B: book stock 0; C: a negative
        // value; D: a stock row never moved.
        execSql("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_zsl,kc_xssl,kc_cbj,kc_zcb) values "
                "('1001','100001',10,10,2,8,80),('1001','100002',4,4,0,9,36),"
                "('1002','100001',2,0,1,0,0),('1003','100001',2,2,0,-12,-24),('1004','100002',0,0,0,0,0),"
                "('00000000','100001',0,0,0,0,0)");
        execSql("insert into jxc_goodslist (g_sn,ck_sn,ck_name,gl_kdrq,gl_kc,gl_pjjj,gl_kczje) values "
                "('1001','100001','主仓库','2026-03-10 09:00:00',5,8,40),"
                "('1001','100001','主仓库','2026-03-14 23:59:00',6,8,48),"
                "('1001','100001','主仓库','2026-03-14 23:59:30',7,8,56),"
                "('1001','100001','主仓库','2026-03-15 09:00:00',10,8,80),"
                "('1002','100001','主仓库','2026-03-13 08:00:00',1,50,50),"
                "('1002','100001','主仓库','2026-03-13 08:00:00',2,50,100),"
                "('1001','100002','二号仓库','2026-03-01 08:00:00',4,9,36)");
        execSql("insert into jxc_tkc (g_sn,ck_sn,t_ph,t_yxq,t_sl) values ('1001','100001','P1','2027-01-01',10),"
                "('1001','100001','P2','2026-12-01',0),('1001','100002','P3','2026-12-01',0),('1002','100001','',NULL,2)");
    }
    void TearDown() override
    {
        delete F_Kccx;
        F_Kccx = nullptr;
        setFixedNow(QDateTime());
        AdminDbTest::TearDown();
    }
    // From the main window's first menu page, signed in as admin.
    void fromEntry(const std::function<void(TF_Kccx *)> &steps)
    {
        execSql("update jxc_xtcs set cs_xsws=2");
        TF_MainForm main;
        signInToMain(main, dialogs);
        ui::click(&main, "menu1_btn");
        dialogs.expect("F_Kccx", [steps](QDialog *d) {
            d->grab();
            steps(static_cast<TF_Kccx *>(d));
            d->grab();
            ui::key(d, Qt::Key_Escape);
        });
        ui::click(&main, "img_Menu1_Cangku");
        EXPECT_EQ(dialogs.pending(), 0);
    }
    static QStringList column(Dataset &ds, const char *field)
    {
        QStringList out;
        for (int r = 0; r < ds.recordCount(); ++r) out << ds.textAt(r, field);
        return out;
    }
};
} // namespace

TEST_F(CurrentStockTest, StockPerProductSearchColoursHistoryBatchesPrintAndExport)
{
    QDir().mkpath(dir() + "report");
    ASSERT_TRUE(QFile::copy(QStringLiteral(HV_TEST_DATA "/../../dist/report/kccx.fr3"), dir() + "report/kccx.fr3"));
    RecordingReportOutput out;
    fromEntry([&](TF_Kccx *f) {
        Dataset &q = f->Q_Kccx1;
        // every warehouse: sums per product, the pseudo-product never
        EXPECT_EQ(ui::text(f, "comCk1"), "所有仓库");
        ASSERT_EQ(column(q, "g_sn"), QStringList({"1001", "1002", "1003", "1004"}));
        EXPECT_DOUBLE_EQ(q.numAt(0, "kcsl"), 14);
        EXPECT_DOUBLE_EQ(q.numAt(0, "cbjj"), 8.29); // 116 / 14 on the book stock
        EXPECT_DOUBLE_EQ(q.numAt(0, "kczje"), 116);
        EXPECT_DOUBLE_EQ(q.numAt(0, "xszje"), 210);
        EXPECT_DOUBLE_EQ(q.numAt(1, "cbjj"), 50); // book stock 0: the product's own average
        EXPECT_DOUBLE_EQ(q.numAt(2, "cbjj"), 12); // a negative value: still a positive cost
        EXPECT_EQ(f->cxGrid1->footerText("g_sn"), "合计：");
        EXPECT_EQ(f->cxGrid1->footerValue("kcsl"), 18);
        EXPECT_EQ(f->cxGrid1->footerValue("g_name"), 4);
        // the low-stock colour: below the minimum, not at it
        f->cxGrid1->grab();
        EXPECT_TRUE(f->cxGrid1->view()->model()->index(1, 1).data(Qt::ForegroundRole).isValid()); // 2 < 3
        EXPECT_FALSE(f->cxGrid1->view()->model()->index(2, 1).data(Qt::ForegroundRole).isValid()); // 2 = 2

        // one warehouse: its own row and cost, no fallback
        ui::select(f, "comCk1", "二号仓库");
        ASSERT_EQ(column(q, "g_sn"), QStringList({"1001", "1004"}));
        EXPECT_DOUBLE_EQ(q.numAt(0, "cbjj"), 9);
        ui::check(f, "chkZero", true); // zero stock hidden at once
        EXPECT_EQ(column(q, "g_sn"), QStringList({"1001"}));
        ui::check(f, "chkZero", false);

        // the search dialog's supplier and "<" hold for its one query
        dialogs.expect("F_Kccx_Cx", [](QDialog *d) {
            ui::select(d, "comCk", "所有仓库");
            QLineEdit *ghs = ui::find<QLineEdit>(d, "tGhs");
            QTest::keyClicks(ghs, "KD");
            auto *panel = ui::find<QWidget>(d, "Panel1");
            EXPECT_TRUE(panel->isVisible());
            ui::click(d, "btnGhsOK");
            EXPECT_EQ(ghs->text(), "康达供应");
            ui::select(d, "comKc", "<");
            ui::setText(d, "tkc", "15");
            ui::key(d, Qt::Key_F5);
        });
        ui::click(f, "btn_Cz");
        EXPECT_EQ(ui::text(f, "comCk1"), "所有仓库");
        EXPECT_EQ(column(q, "g_sn"), QStringList({"1001"}));
        ui::key(f, Qt::Key_F2);
        EXPECT_EQ(q.recordCount(), 4);

        // print: our own template with the rows shown and the warehouse
        ui::click(f, "btn_Prin");
        ASSERT_EQ(out.previewed.size(), 1);
        EXPECT_TRUE(out.variables.last().contains("ckName=所有仓库"));
        // .xls export read back
        dialogs.expectFile(dir() + "stock");
        ui::click(f, "btn_Export");
        const auto book = Workbook::openWorkbook(dir() + "stock.xls");
        const Workbook::SheetData sheet = book->readSheet(0);
        ASSERT_GE(sheet.rows.size(), 5);
        EXPECT_EQ(sheet.rows[0][0].toString(), "商品编号");
        EXPECT_EQ(sheet.rows[1][0].toString(), "1001");

        // history at 14 March: 23:59:30 counts; of two rows at one time the later id
        f->tabs()->setCurrentIndex(1);
        f->tdate->setDate(QDate(2026, 3, 14));
        ui::key(f, Qt::Key_F2);
        Dataset &h = f->Q_Kccx2;
        ASSERT_EQ(column(h, "g_sn"), QStringList({"1001", "1002"}));
        EXPECT_DOUBLE_EQ(h.numAt(0, "gl_kc"), 7);
        EXPECT_DOUBLE_EQ(h.numAt(1, "gl_kc"), 2);
        EXPECT_EQ(f->cxGrid2->footerText("g_sn"), "记录数：2");

        // batches: zero ones hidden, then deleted in both warehouses
        f->tabs()->setCurrentIndex(2);
        EXPECT_EQ(f->Q_Tkc.recordCount(), 2);
        ui::check(f, "chkZero3", true);
        EXPECT_EQ(f->Q_Tkc.recordCount(), 4);
        boxes.expect("您的操作将删除数量等于零的信息", Msg::Answer::Yes);
        ui::click(f, "btnDele0");
        EXPECT_EQ(f->Q_Tkc.recordCount(), 2);
        EXPECT_EQ(queryScalar("select count(*) from jxc_tkc"), "2");
    });
}

TEST_F(CurrentStockTest, RightsHideColumnsAndABoundOperatorSumsHisWarehouses)
{
    showJj = false;
    showSj = false;
    signIn("200001", "li", "100002");
    execSql("update jxc_xtcs set cs_cgyh=1");
    csCgyh = "1";
    TF_Kccx f;
    dialogs.expect("F_Kccx", [&](QDialog *) {
        EXPECT_FALSE(f.cxGrid1->column("cbjj")->visible);
        EXPECT_FALSE(f.cxGrid1->column("xszje")->visible);
        EXPECT_TRUE(f.cxGrid1->column("xssl")->visible);
        EXPECT_FALSE(f.btn_Prin->isEnabled());
        // "所有仓库" sums only his warehouse
        EXPECT_EQ(ui::text(&f, "comCk1"), "所有仓库");
        ASSERT_EQ(column(f.Q_Kccx1, "g_sn"), QStringList({"1001", "1004"}));
        EXPECT_DOUBLE_EQ(f.Q_Kccx1.numAt(0, "kcsl"), 4);
        QStringList exported;
        for (const auto &c : f.cxGrid1->exportGrid().columns) exported << c.caption;
        EXPECT_FALSE(exported.contains("平均成本"));
        // his history and batch lists offer only his warehouse
        EXPECT_EQ(f.comCk2->count(), 1);
        EXPECT_EQ(f.comCk3->count(), 1);
        ui::key(&f, Qt::Key_Escape);
    });
    f.showModal();
}
