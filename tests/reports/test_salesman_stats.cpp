// 业务员销售统计 from the statistics group on a small book: 张三 (5 % of the
// money received) and 李四 (10 % of the profit) sell P1 and P2 in June
// 2024; 张三 takes one P1 back; a sale of 张三 whose audit was cancelled.
#include "books/login_state.h"
#include "engine/post_docs.h"
#include "engine/un_check.h"
#include "reports/tf_ywyxstj.h"
#include "tests/reports/reports_fixture.h"
#include "tests/support/report_support.h"
#include "tests/support/scripted_prompter.h"
#include "ui/keyed_combo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>

namespace {

const QString ZHANG = QStringLiteral("100002");
const QString LI = QStringLiteral("100003");
const QString HOSPITAL = QStringLiteral("100002");

class SalesmanStatsTest : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        execSql("insert into jxc_user (u_sn,u_name,u_jm,u_xs,u_jy,u_tcfs,u_tc,u_zdlr) values (?,'张三','ZS',1,0,0,5,0)", {ZHANG});
        execSql("insert into jxc_user (u_sn,u_name,u_jm,u_xs,u_jy,u_tcfs,u_tc,u_zdlr) values (?,'李四','LS',1,0,1,10,0)", {LI});
        execSql("insert into jxc_khxx (kh_sn,kh_name,kh_jm,kh_forbid,kt_sn,ck_sn) values (?,'华康医院','HKYY',0,'1000','-1')",
                {HOSPITAL});
        addReceipt({"CJ24060110001", "2024-06-01 09:00:00", W1, {}, 200, 200}, {{P1, 10, 10, 10, 100}, {P2, 20, 20, 5, 100}});
        ASSERT_EQ(auditCj(QStringLiteral("CJ24060110001")), QString());
        sale("XS24060310001", "2024-06-03 10:00:00", ZHANG, CUS, {{P1, 2, 2, 20, 40, -1, {}, {}, 20}}, 40);
        sale("XS24060510001", "2024-06-05 10:00:00", LI, HOSPITAL,
             {{P1, 1, 1, 25, 25, -1, {}, {}, 10}, {P2, 2, 2, 8, 16, -1, {}, {}, 10}}, 41);
        addSalesReturn({"XT24060610001", "2024-06-06 10:00:00", W1, CUS, -20, -20}, {{P1, 1, 1, 20, 20, -1, {}, {}, 10}});
        execSql("update jxc_xsthd set u_sn=? where gl_djh='XT24060610001'", {ZHANG});
        ASSERT_EQ(auditXt(QStringLiteral("XT24060610001")), QString());
        // Audited, then cancelled: it leaves every list.
        sale("XS24060710001", "2024-06-07 10:00:00", ZHANG, CUS, {{P2, 1, 1, 8, 8, -1, {}, {}, 5}}, 8);
        signIn(QStringLiteral("100001"), QStringLiteral("admin"), QStringLiteral("100001"));
        ScriptedPrompter yes;
        yes.answerAllYes(true);
        ASSERT_EQ(unCheckDoc(QStringLiteral("XS24060710001"), yes), UnCheckResult::Cancelled);
    }
    void TearDown() override
    {
        delete F_Ywyxstj;
        F_Ywyxstj = nullptr;
        ReportsTest::TearDown();
    }
    void sale(const char *djh, const char *date, const QString &salesman, const QString &customer, const std::vector<Line> &lines,
              double amount)
    {
        addSale({djh, date, W1, customer, amount, amount}, lines);
        execSql("update jxc_lsxsd set u_sn=? where gl_djh=?", {salesman, QLatin1String(djh)});
        ASSERT_EQ(auditXs(QLatin1String(djh)), QString());
    }
    void open(const std::function<void(TF_Ywyxstj *)> &steps)
    {
        fromEntry(4, "btn_Menu4_Btn7", "F_Ywyxstj", [&](QDialog *d) { steps(static_cast<TF_Ywyxstj *>(d)); });
    }
};

TEST_F(SalesmanStatsTest, DocumentsWithTheirLinesAndTheFilterDialog)
{
    open([&](TF_Ywyxstj *f) {
        EXPECT_EQ(f->windowTitle(), QStringLiteral("业务员销售统计"));
        EXPECT_EQ(f->comUser->currentText(), QStringLiteral("所有员工"));
        EXPECT_FALSE(f->tkey->isVisible());
        EXPECT_FALSE(f->tabs()->tabBar()->isVisible()); // the two tab bars choose the views
        // Newest first; the cancelled sale is gone.
        EXPECT_EQ(shown(f->cxGrid1, {"djh", "fktype", "dsort", "uname", "khname", "yfje", "yhje"}),
                  QStringLiteral("XT24060610001 退货支出 2 张三 普通客户 -20 0\n"
                                 "XS24060510001 销售付款 1 李四 华康医院 41 0\n"
                                 "XS24060310001 销售付款 1 张三 普通客户 40 0"));
        EXPECT_EQ(f->lblDj->text(), QStringLiteral("XT24060610001  张三  普通客户"));
        f->Q_Xstj.setCurrentRow(1);
        EXPECT_EQ(shown(f->cxGrid11, {"g_sn", "sl", "zje", "zcb"}), P1 + QStringLiteral(" 1 25 10\n") + P2 + QStringLiteral(" 2 16 10"));

        // The filter dialog: returns only; then left with Esc, which changes nothing.
        dialogs.expect("F_Ywyxstj_Cx", [](QDialog *d) {
            EXPECT_EQ(ui::text(d, "comCk"), QStringLiteral("所有仓库"));
            ui::select(d, "comDj", QStringLiteral("退货单"));
            ui::key(d, Qt::Key_F5);
        });
        ui::click(f, "btn_Search1");
        EXPECT_EQ(shown(f->cxGrid1, {"djh"}), QStringLiteral("XT24060610001"));
        dialogs.expect("F_Ywyxstj_Cx", [](QDialog *d) {
            ui::select(d, "comDj", QStringLiteral("销售单"));
            ui::key(d, Qt::Key_Escape);
        });
        ui::click(f, "btn_Search1");
        EXPECT_EQ(shown(f->cxGrid1, {"djh"}), QStringLiteral("XT24060610001"));
        // A customer picked from the panel, sales only.
        dialogs.expect("F_Ywyxstj_Cx", [](QDialog *d) {
            ui::setText(d, "tKh", QStringLiteral("HKYY"));
            EXPECT_TRUE(ui::isShown(d, "RzPanel_Kh"));
            ui::click(d, "btnKhOK");
            EXPECT_EQ(ui::text(d, "tKh"), QStringLiteral("华康医院"));
            ui::select(d, "comDj", QStringLiteral("销售单"));
            ui::click(d, "btnOK");
        });
        ui::click(f, "btn_Search1");
        EXPECT_EQ(shown(f->cxGrid1, {"djh"}), QStringLiteral("XS24060510001"));
        // The goods summary takes no customer: every sale of the period.
        f->cxPage2->setCurrentIndex(TF_Ywyxstj::GoodsSummary);
        EXPECT_EQ(shown(f->cxGrid2, {"g_sn", "u_name", "sl", "zje", "lr"}),
                  P1 + QStringLiteral(" 张三 1 20 10\n") + P1 + QStringLiteral(" 李四 1 25 15\n") + P2 +
                      QStringLiteral(" 李四 2 16 6"));
        // The lines of the current product, every salesman's.
        EXPECT_EQ(f->lblSp->text(), QStringLiteral("血压计"));
        EXPECT_EQ(shown(f->cxGrid21, {"gl_djh", "gl_sl"}), QStringLiteral("XS24060310001 2\nXS24060510001 1\nXT24060610001 -1"));
        // The detail: the customer's sales, then every row with a search on the code.
        f->cxPage2->setCurrentIndex(TF_Ywyxstj::GoodsDetail);
        EXPECT_TRUE(f->tkey->isVisible());
        EXPECT_EQ(shown(f->cxGrid3, {"gl_djh", "g_sn", "lrl"}),
                  QStringLiteral("XS24060510001 ") + P1 + QStringLiteral(" 60\nXS24060510001 ") + P2 + QStringLiteral(" 37.5"));
    });
    // The customer is forgotten on the next opening, the type is kept.
    open([&](TF_Ywyxstj *f) {
        EXPECT_EQ(shown(f->cxGrid1, {"djh"}), QStringLiteral("XS24060510001\nXS24060310001"));
        f->cxPage2->setCurrentIndex(TF_Ywyxstj::GoodsDetail);
        ui::setText(f, "tkey", P2);
        ui::key(f, Qt::Key_F2);
        EXPECT_EQ(shown(f->cxGrid3, {"gl_djh", "g_sn"}), QStringLiteral("XS24060510001 ") + P2);
    });
}

TEST_F(SalesmanStatsTest, RenamedSalesmanAndRights)
{
    execSql("update jxc_user set u_name='张三丰' where u_sn=?", {ZHANG});
    afterSignIn = [] { showJj = false; };
    open([&](TF_Ywyxstj *f) {
        // The documents join the staff list: the new name.
        ui::select(f, "comUser", QStringLiteral("张三丰"));
        ui::key(f, Qt::Key_F2);
        EXPECT_EQ(shown(f->cxGrid1, {"djh", "uname"}), QStringLiteral("XT24060610001 张三丰\nXS24060310001 张三丰"));
        // The ledger keeps the name it was posted under.
        f->cxPage2->setCurrentIndex(TF_Ywyxstj::GoodsSummary);
        EXPECT_EQ(f->Q_Xstj2.recordCount(), 0);
        EXPECT_FALSE(f->btn_Prin->isEnabled());
        EXPECT_FALSE(f->cxGrid2->column(QStringLiteral("lr"))->visible);
        EXPECT_TRUE(f->cxGrid2->column(QStringLiteral("zje"))->visible);
        EXPECT_FALSE(f->cxGrid21->column(QStringLiteral("gl_cbj"))->visible);
        // Without the tax setting no tax columns.
        EXPECT_FALSE(f->cxGrid3->column(QStringLiteral("gl_taxje"))->visible);
    });
}

TEST_F(SalesmanStatsTest, TaxColumnsNeedTheSalesPriceRight)
{
    afterSignIn = [] {
        csHs = QStringLiteral("1");
        showSj = false;
    };
    open([&](TF_Ywyxstj *f) {
        for (const char *c : {"gl_tax", "gl_taxdj", "gl_je", "gl_taxje"}) EXPECT_FALSE(f->cxGrid3->column(QLatin1String(c))->visible) << c;
        EXPECT_FALSE(f->cxGrid11->column(QStringLiteral("taxje"))->visible);
    });
    afterSignIn = [] { csHs = QStringLiteral("1"); };
    open([&](TF_Ywyxstj *f) {
        EXPECT_TRUE(f->cxGrid3->column(QStringLiteral("gl_taxje"))->visible);
        EXPECT_TRUE(f->cxGrid11->column(QStringLiteral("taxje"))->visible);
    });
}

TEST_F(SalesmanStatsTest, PreviewPrintAndExport)
{
    copyTemplates({"spxs.fr3", "xsth.fr3", "ywyxsdjb.fr3", "ywyxstc.fr3"});
    RecordingReportOutput out;
    open([&](TF_Ywyxstj *f) {
        // The current document, and a double click on it.
        f->Q_Xstj.setCurrentRow(2);
        ui::click(f, "btn_ChaKan");
        ASSERT_EQ(out.previewed.size(), 1);
        EXPECT_TRUE(out.previewed[0].text().contains(QStringLiteral("XS24060310001")));
        f->Q_Xstj.setCurrentRow(0);
        emit f->cxGrid1->rowDoubleClicked(0);
        ASSERT_EQ(out.previewed.size(), 2);
        EXPECT_TRUE(out.previewed[1].text().contains(QStringLiteral("XT24060610001")));
        // The list sorted by salesman, with its title.
        ui::click(f, "btn_Prin");
        ASSERT_EQ(out.previewed.size(), 3);
        EXPECT_TRUE(out.previewed[2].text().contains(QStringLiteral("所有员工销售明细单据表")));
        EXPECT_EQ(f->cxGrid1->cellText(0, QStringLiteral("uname")), QStringLiteral("张三"));
        const QString file = dir() + "docs.xlsx";
        dialogs.expectFile(file);
        ui::click(f, "btn_Export");
        EXPECT_TRUE(QFile::exists(file));

        // Nothing to preview, print or export on an empty list.
        ui::select(f, "comUser", QStringLiteral("默认员工"));
        ui::key(f, Qt::Key_F2);
        EXPECT_EQ(f->Q_Xstj.recordCount(), 0);
        EXPECT_EQ(f->lblDj->text(), QString());
        for (const char *b : {"btn_ChaKan", "btn_Prin", "btn_Export"}) ui::click(f, QLatin1String(b));
        EXPECT_EQ(out.previewed.size(), 3);

        // The commission summary prints through its own template.
        f->cxPage->setCurrentIndex(1);
        ui::click(f, "btn_Prin2");
        EXPECT_EQ(out.previewed.size(), 4);
    });
}

TEST_F(SalesmanStatsTest, CommissionPage)
{
    open([&](TF_Ywyxstj *f) {
        f->cxPage->setCurrentIndex(1);
        EXPECT_TRUE(f->rBg->isChecked());
        EXPECT_EQ(f->comUser1->currentText(), QStringLiteral("所有员工"));
        // 张三: 40 received less 20 refunded at 5 %; 李四: (25-10) + (8-5) x 2 at 10 %.
        EXPECT_EQ(shown(f->cxGrid4, {"hz_txt1", "hz_flag", "hz_kczje", "hz_rkzje", "hz_ckzje"}),
                  QStringLiteral("张三 1001 20 0 1\n李四 2001 0 21 2.1"));
        EXPECT_DOUBLE_EQ(f->cxGrid4->footerValue(QStringLiteral("hz_ckzje")), 3.1);
        // The detail agrees line for line.
        ui::click(f, "rLr");
        EXPECT_EQ(f->currentPageIndex(), TF_Ywyxstj::CommissionDetail);
        EXPECT_DOUBLE_EQ(f->cxGrid41->footerValue(QStringLiteral("tcje")), 3.1);
        // One kind, one salesman; F2 computes the shown view.
        ui::select(f, "comTcfs", QStringLiteral("业务员按毛利提成"));
        ui::key(f, Qt::Key_F2);
        EXPECT_EQ(shown(f->cxGrid41, {"u_name", "gl_djh"}), QStringLiteral("李四 XS24060510001\n李四 XS24060510001"));
        EXPECT_DOUBLE_EQ(f->cxGrid41->footerValue(QStringLiteral("gl_lr")), 21);
        EXPECT_DOUBLE_EQ(f->cxGrid41->footerValue(QStringLiteral("tcje")), 2.1);
        ui::select(f, "comUser1", QStringLiteral("张三"));
        ui::key(f, Qt::Key_F2);
        EXPECT_EQ(f->Q_Ckjth1.recordCount(), 0);
        // "查看单据" goes to the document list of the first page.
        ui::click(f, "btn_ChaKan2");
        EXPECT_EQ(f->cxPage->currentIndex(), 0);
        EXPECT_EQ(f->currentPageIndex(), TF_Ywyxstj::Documents);
        EXPECT_EQ(f->Q_Xstj.recordCount(), 3);
        // Back on the commission page: all salesmen, the summary.
        f->cxPage->setCurrentIndex(1);
        EXPECT_EQ(f->currentPageIndex(), TF_Ywyxstj::CommissionSummary);
        EXPECT_EQ(f->comUser1->currentText(), QStringLiteral("所有员工"));
    });
}

TEST_F(SalesmanStatsTest, OpenedForOneSalesman)
{
    signIn(QStringLiteral("100001"), QStringLiteral("admin"), QStringLiteral("100001"));
    dialogs.expect("F_Ywyxstj", [](QDialog *d) {
        auto *f = static_cast<TF_Ywyxstj *>(d);
        EXPECT_EQ(f->comUser->currentText(), QStringLiteral("李四"));
        EXPECT_EQ(shown(f->cxGrid1, {"djh"}), QStringLiteral("XS24060510001"));
        ui::key(d, Qt::Key_Escape);
    });
    openForm(QStringLiteral("TF_Ywyxstj"), nullptr, QStringLiteral("李四"));
    // An unknown name leaves every salesman.
    dialogs.expect("F_Ywyxstj", [](QDialog *d) {
        EXPECT_EQ(static_cast<TF_Ywyxstj *>(d)->comUser->currentText(), QStringLiteral("所有员工"));
        ui::key(d, Qt::Key_Escape);
    });
    openForm(QStringLiteral("TF_Ywyxstj"), nullptr, QStringLiteral("王五"));
}

} // namespace
