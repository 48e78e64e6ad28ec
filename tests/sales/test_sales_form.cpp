// The sales form from the main window's 商品销售 entry: a customer of level
// 1002, a line through the picker and the editor re-priced by the
// price-level picker, a grid edit, save with audit, settlement 1 and print
// on save; the postings, stock, receivable and the printed document; the
// check-out captions from 复核出库.
#include "tests/sales/sales_fixture.h"
#include "base/text_safe.h"
#include "printing/report.h"
#include "sales/tf_spxs.h"
#include "sales/tf_spxs_add.h"
#include "ui/doc_form/goods_picker.h"
#include "shell/tf_main_form.h"
#include "ui/data_grid.h"
#include "ui/doc_form/entry_bar.h"
#include "ui/doc_form/partner_panel.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/report_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {
class SalesFormTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        setFixedNow(QDateTime(QDate(2024, 6, 30), QTime(10, 0, 0)));
        execSql("update jxc_xtcs set cs_xsws=2, cs_jews=2, cs_zjews=0, cs_shdj=1, cs_xsje=1, cs_xsjgts=0, cs_cs008=0, "
                "cs_cs017=0, cs_spck=0, cs_fzdw=0, cs_possk=0, cs_hs=1, cs_jhzk=1, cs_zdzk=0, cs_tax=0, cs_kc=0, cs_xsdj=0, "
                "cs_cs013=1, cs_cs001=0, cs_djzddy=1, cs_cs010=0, cs_djrq=0, cs_xjyh=0, cs_bcqdy=0, cs_xgdj=1, cs_lsj=0");
        addSalesGoods();
        execSql("update jxc_goods set g_sj3=16.5 where g_sn=?", {S1});
        salesStock(S1, 10, 10);
        salesStock(S2, 5, 4);
        salesStock(S3, 30, 60);
        execSql("update jxc_goods set g_iszp=1 where g_sn=?", {S3}); // a gift product
        // Their batch rows (no batch number; the wheelchair's batch W1).
        execSql("insert into jxc_tkc (g_sn,ck_sn,t_ph,t_yxq,t_scrq,t_mjph,t_sl) values (?,?,'','','','',10),(?,?,'','','','',5),"
                "(?,?,'W1','2026-05','2024-01-02','',30)",
                {S1, WH, S2, WH, S3, WH});
        QDir().mkpath(dir() + "report");
        for (const char *t : {"spxs.fr3", "spxs2.fr3", "spxs4.fr3"})
            QFile::copy(QStringLiteral(HV_TEST_DATA "/../../dist/report/") + QLatin1String(t), dir() + "report/" + QLatin1String(t));
    }
    void TearDown() override
    {
        main.reset();
        delete F_Spxs;
        F_Spxs = nullptr;
        setFixedNow(QDateTime());
        ShellTest::TearDown();
    }
    void signIn()
    {
        main = std::make_unique<TF_MainForm>();
        dialogs.expect("F_Login", [](QDialog *d) {
            ui::select(d, "comAdmin", "admin");
            ui::click(d, "btnOK");
        });
        main->FormShow();
    }
    void inSales(const QString &entry, const std::function<void(TF_Spxs *)> &steps)
    {
        dialogs.expect("F_Spxs", [steps](QDialog *d) {
            steps(static_cast<TF_Spxs *>(d));
            if (d->isVisible()) ui::render(d);
        });
        main->entryClick(entry);
    }
    std::unique_ptr<TF_MainForm> main;
};
} // namespace

TEST_F(SalesFormTest, EndToEndFromTheMenuEntry)
{
    const QString NO = QStringLiteral("XS24063010001");
    signIn();
    RecordingReportOutput out;
    inSales("btn_Menu2_Btn1", [&](TF_Spxs *f) {
        EXPECT_EQ(f->windowTitle(), QStringLiteral("商品销售"));
        EXPECT_EQ(f->jsn->text(), NO);
        // The customer of level 1002 from the panel.
        ui::click(f, "btnSeleGhs");
        ASSERT_TRUE(f->partner->list.locate("kh_sn", KH2));
        ui::key(f, Qt::Key_F5);
        EXPECT_EQ(f->tkh->text(), QStringLiteral("乙医院"));
        // One product through the picker and its editor, re-priced by level 3.
        dialogs.expect("F_Spxs_Add", [this](QDialog *d) {
            auto *p = static_cast<TF_Spxs_Add *>(d);
            ASSERT_TRUE(p->openGoods().locate("g_sn", S1));
            dialogs.expect("F_Spxs_Sele", [this](QDialog *e) {
                EXPECT_EQ(ui::text(e, "tgsj"), QStringLiteral("18"));
                dialogs.expect("F_Price", [](QDialog *pr) { ui::click(pr, "btnSpsj3"); });
                ui::click(e, "btnSpsj");
                EXPECT_EQ(ui::text(e, "tgsj"), QStringLiteral("16.5"));
                ui::setText(e, "tsl", QStringLiteral("2"));
                ui::click(e, "btnOK");
            });
            ui::key(p, Qt::Key_F8);
            EXPECT_EQ(p->qCart.recordCount(), 1);
            ui::render(p);
            ui::key(p, Qt::Key_F5);
        });
        ui::key(f, Qt::Key_F2);
        ASSERT_EQ(f->qLsxssp.recordCount(), 1);
        EXPECT_EQ(f->tyfje->text().remove(QLatin1Char(',')), QStringLiteral("33.00"));
        // A second line by barcode, its quantity in the grid.
        f->tSptm->setText(QStringLiteral("6902"));
        f->entry->scan();
        ASSERT_EQ(f->qLsxssp.recordCount(), 2);
        f->cxGridView->setCellValue(1, QStringLiteral("ls_sl"), QStringLiteral("3"));
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(f->tyfje->text().remove(QLatin1Char(',')), QStringLiteral("57.00"));
        // A gift: the wheelchair through the gift picker and its editor.
        dialogs.expect("F_Spxs_Add2", [this](QDialog *d) {
            auto *p = static_cast<QDialog *>(d);
            auto *picker = static_cast<DocGoodsPicker *>(p);
            ASSERT_EQ(picker->openGoods().recordCount(), 1);
            dialogs.expect("F_Spxs_Sele2", [](QDialog *e) {
                EXPECT_EQ(ui::text(e, "tph"), QStringLiteral("W1"));
                ui::setText(e, "tsl", QStringLiteral("1"));
                ui::click(e, "btnOK");
            });
            ui::key(p, Qt::Key_F8);
            ui::render(p);
            ui::key(p, Qt::Key_F5);
        });
        ui::click(f, "btnZpAdd");
        ASSERT_EQ(f->qLsxssp.recordCount(), 3);
        EXPECT_EQ(f->cxGridView->cellText(2, "g_name"), QStringLiteral("轮椅(赠品)"));
        EXPECT_EQ(f->tyfje->text().remove(QLatin1Char(',')), QStringLiteral("57.00"));
        // Settlement 1, nothing received; save with audit and print.
        ui::select(f, "comJsfs", QStringLiteral("余款记入应收帐"));
        ui::setText(f, "tssje", QStringLiteral("0"));
        boxes.expect("单据保存后将直接审核", Msg::Answer::Yes);
        ui::key(f, Qt::Key_F5);
        EXPECT_EQ(f->jsn->text(), QStringLiteral("XS24063010002"));
        EXPECT_EQ(f->qLsxssp.recordCount(), 0);
        ui::key(f, Qt::Key_Escape);
    });
    EXPECT_EQ(out.printed.size(), 1);
    EXPECT_EQ(queryScalar("select ls_status||'/'||kh_sn||'/'||ls_yfje||'/'||ls_jsfs from jxc_lsxsd where gl_djh=?", {NO}),
              QStringLiteral("1/100002/57/1"));
    EXPECT_EQ(queryScalar("select count(*) from jxc_goodslist where gl_djh=? and gl_flag='xs'", {NO}), QStringLiteral("3"));
    // The gift left stock at price 0 with its cost.
    EXPECT_EQ(queryScalar("select ls_dj||'/'||ls_zje||'/'||ls_zcb||'/'||t_zp||'/'||t_ph from jxc_lsxssp where gl_djh=? and g_sn=?", {NO, S3}),
              QStringLiteral("0/0/60/(赠品)/W1"));
    EXPECT_EQ(queryScalar("select t_sl from jxc_tkc where g_sn=? and t_ph='W1'", {S3}).toDouble(), 29);
    EXPECT_EQ(rowsText(openSelect("select g_sn,kc_sl from jxc_kcsp where ck_sn=? and g_sn in (?,?) order by g_sn", {WH, S1, S2})),
              QStringLiteral("10010001|8\n10010002|2"));
    EXPECT_EQ(queryScalar("select k_ljje from jxc_ysyfk where k_type='kh' and k_ghskh=? order by id desc limit 1", {KH2}).toDouble(), 57);
    // The style picker before a print with cs_cs010, never in a continuous print.
    csCs010 = QStringLiteral("1");
    dialogs.expect("F_PrinSele", [](QDialog *d) { ui::click(d, "btnOK"); });
    F_Spxs->previewStored(NO);
    EXPECT_EQ(out.previewed.size(), 1);
    F_Spxs->printStored({NO});
    EXPECT_EQ(out.printed.size(), 2);
    csCs010 = QStringLiteral("0");
    if (pdfToTextAvailable()) {
        Report rep;
        ASSERT_TRUE(F_Spxs->preparePrint(rep, NO, "2"));
        const QString pdf = dir() + "xs.pdf";
        rep.exportPdf(pdf);
        const QString t = pdfText(pdf);
        for (const QString &part : {NO, QStringLiteral("乙医院"), QStringLiteral("血压计"), QStringLiteral("体温计"),
                                    QStringLiteral("(赠品)"), QStringLiteral("W1"), moneyToChinese("57.00")})
            EXPECT_TRUE(t.contains(pdfGlyphText(part))) << part.toStdString();
    }
}

TEST_F(SalesFormTest, CheckOutCaptions)
{
    execSql("update jxc_xtcs set cs_cs008=1");
    signIn();
    inSales("btn_Menu2_BtnC", [](TF_Spxs *f) {
        EXPECT_EQ(f->windowTitle(), QStringLiteral("复核出库"));
        EXPECT_EQ(f->Label1->text(), QStringLiteral("复核出库"));
        ui::key(f, Qt::Key_Escape);
    });
}
