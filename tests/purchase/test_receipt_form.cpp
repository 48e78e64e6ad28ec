// The receipt form from the main window's entry: header, supplier panel,
// picker and cart, barcode, a grid edit, save pending, continuous print,
// audit on the pending tab, the query tab's three views and preview, the
// stored document as PDF; the close question of two operators on one
// number; cancelling all audits with one refused; the kit receipt; the
// picker's second tab listing the goods of the class chosen in its tree;
// a pending receipt's photos taken, renumbered, removed and viewed.
#include "base/clock.h"
#include "base/text_safe.h"
#include "books/login_state.h"
#include "engine/post_docs.h"
#include "printing/report.h"
#include "purchase/receipts.h"
#include "purchase/tf_cgjh.h"
#include "ui/kept_form.h"
#include "purchase/tf_cgjh_add.h"
#include "masterdata/camera.h"
#include "masterdata/class_tree.h"
#include "masterdata/photos.h"
#include "ui/doc_form/tf_spxs_clsele.h"
#include "shell/tf_main_form.h"
#include "ui/data_grid.h"
#include "ui/doc_form/entry_bar.h"
#include "ui/doc_form/header_fields.h"
#include "ui/doc_form/partner_panel.h"
#include "ui/keyed_combo.h"
#include "ui/form_registry.h"
#include "tests/purchase/receipt_fixture.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/report_support.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QDoubleSpinBox>
#include <QRadioButton>
#include <QTabWidget>
#include <QRegularExpression>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QApplication>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <limits>

namespace {
class ReceiptFormTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        setFixedNow(QDateTime(QDate(2024, 6, 30), QTime(10, 0, 0)));
        execSql("update jxc_xtcs set cs_xsws=2, cs_jews=2, cs_zjews=0, cs_shdj=0, cs_cgje=0, cs_xsjgts=1, cs_cs007=0, "
                "cs_cs016=0, cs_cs011=0, cs_sprk=0, cs_fzdw=0, cs_possk=0, cs_hs=1, cs_jhzk=1, cs_cgdj=2, cs_djrq=0, "
                "cs_bcqdy=0, cs_xjyh=0, cs_kc=0");
        addReceiptGoodsAndSupplier();
        QDir().mkpath(dir() + "report");
        for (const char *t : {"cgjh.fr3", "cgjh2.fr3", "cgjhdsh.fr3", "cgjhdjb.fr3", "cgjhhzb.fr3", "cgjhmxb.fr3"})
            QFile::copy(QStringLiteral(HV_TEST_DATA "/../../dist/report/") + QLatin1String(t), dir() + "report/" + QLatin1String(t));
    }
    void TearDown() override
    {
        main.reset();
        dropKeptForm<TF_Cgjh>(); // kept per book: the next test opens a fresh one
        setFixedNow(QDateTime());
        ShellTest::TearDown();
    }
    TF_MainForm &signIn(const QString &name = "admin")
    {
        main = std::make_unique<TF_MainForm>();
        dialogs.expect("F_Login", [name](QDialog *d) {
            ui::select(d, "comAdmin", name);
            ui::click(d, "btnOK");
        });
        main->FormShow();
        return *main;
    }
    // Opens the receipt from the menu entry and runs the steps in it.
    void inReceipt(const std::function<void(TF_Cgjh *)> &steps)
    {
        dialogs.expect("F_Cgjh", [steps](QDialog *d) {
            steps(static_cast<TF_Cgjh *>(d));
            if (d->isVisible()) ui::render(d);
        });
        main->entryClick("btn_Menu1_Btn1");
    }
    static void editCell(DataGrid *g, int viewRow, const char *field, const QString &value)
    {
        g->setCellValue(viewRow, QLatin1String(field), value);
        QCoreApplication::processEvents();
    }
    std::unique_ptr<TF_MainForm> main;
};
} // namespace

TEST_F(ReceiptFormTest, EndToEndFromTheMenuEntry)
{
    RecordingReportOutput out;
    signIn();
    inReceipt([this, &out](TF_Cgjh *f) {
        EXPECT_EQ(f->windowTitle(), "采购进货");
        EXPECT_EQ(f->jsn->text(), NO1);
        EXPECT_EQ(f->partner->box->text(), "普通供货商");
        // The supplier from the panel.
        ui::click(f, "btnSeleGhs");
        ASSERT_TRUE(f->partner->list.locate("ghs_sn", "100002"));
        ui::key(f, Qt::Key_F5);
        EXPECT_FALSE(f->partner->panel->isVisible());
        EXPECT_EQ(f->partner->box->text(), "甲医疗器械");
        // Two products through the picker: both selected, F8, the quantity
        // of one cart line, F5.
        dialogs.expect("F_Cgjh_Add", [](QDialog *d) {
            auto *p = static_cast<TF_Cgjh_Add *>(d);
            EXPECT_EQ(p->cxGridView->rowCount(), 3);
            ui::setText(p, "tkey", "体温");
            EXPECT_EQ(p->cxGridView->rowCount(), 1);
            ui::setText(p, "tkey", "");
            p->cxGridView->selectRows({0, 1});
            ui::key(p, Qt::Key_F8);
            ASSERT_EQ(p->qCart.recordCount(), 2);
            EXPECT_EQ(p->cxGrid1View->cellText(0, "g_name"), "体温计"); // newest first
            editCell(p->cxGrid1View, 0, "ts_sl", "3");
            ui::render(p);
            ui::key(p, Qt::Key_F5);
        });
        ui::key(f, Qt::Key_F2);
        EXPECT_EQ(f->qJhsp.recordCount(), 2);
        EXPECT_TRUE(f->entry->btnModi->isVisible());
        // The third by barcode, then its price in the grid.
        f->entry->tSptm->setText("6903");
        QTest::keyClick(f->entry->tSptm, Qt::Key_Return);
        EXPECT_EQ(f->entry->tSptm->text(), "");
        ASSERT_EQ(f->qJhsp.recordCount(), 3);
        editCell(f->entryGrid(), 2, "jh_dj", "90");
        EXPECT_EQ(f->entryGrid()->cellText(2, "jh_zje").remove(QRegularExpression("[^0-9.]")), "90.00");
        EXPECT_EQ(f->header->tyfje->text(), "115.00");
        EXPECT_EQ(f->header->tsfje->text(), "115.00");
        // Save pending: a new empty document follows.
        boxes.expect("单据保存后处于“未审核”状态", Msg::Answer::Yes);
        ui::key(f, Qt::Key_F5);
        EXPECT_EQ(f->jsn->text(), "CJ24063010002");
        EXPECT_EQ(f->qJhsp.recordCount(), 0);
        EXPECT_TRUE(f->btnOK->isEnabled());
        // Pending tab: listed with its lines, printed, audited.
        f->showTab(1);
        ASSERT_EQ(f->pendingTab->qShdj.recordCount(), 1);
        EXPECT_EQ(f->pendingTab->qShsp.recordCount(), 3);
        EXPECT_EQ(f->pendingTab->qShdj.text("ghs_name"), "甲医疗器械");
        boxes.expect("您的操作将打印当前查询中的所有单据", Msg::Answer::Yes);
        ui::click(f, "btn_Lxdy");
        EXPECT_EQ(out.printed.size(), 1);
        boxes.expect("您的操作将审核当前选中的单据", Msg::Answer::Yes);
        f->pendingTab->checkSelected();
        EXPECT_EQ(f->pendingTab->qShdj.recordCount(), 0);
        // Query tab: the three views show it; the document previews.
        f->showTab(2);
        ASSERT_EQ(f->queryTab->qGhsDJ.recordCount(), 1);
        EXPECT_EQ(f->queryTab->qGhsDJ.text("djh"), NO1);
        EXPECT_EQ(f->queryTab->qJhsp2.recordCount(), 3);
        ui::click(f, "btn_Chakan3");
        EXPECT_EQ(out.previewed.size(), 1);
        f->queryTab->showView(receipt::QueryView::Summary);
        EXPECT_EQ(f->queryTab->qGoodsHZ.recordCount(), 3);
        f->queryTab->showView(receipt::QueryView::Lines);
        EXPECT_EQ(f->queryTab->qGoodsList.recordCount(), 3);
        EXPECT_EQ(f->queryTab->lKey3->text(), "商品名称或编码：");
        ui::click(f, "btn_Prin3");
        EXPECT_EQ(out.previewed.size(), 2);
        // With the style choice on, printing asks for the style first.
        sysParams.chooseReceiptStyle = true;
        const QString style = cgjhFr3;
        dialogs.expect("F_PrinSele", [](QDialog *d) {
            EXPECT_TRUE(ui::find<QAbstractButton>(d, "rPrin1")->isChecked());
            EXPECT_FALSE(ui::find<QAbstractButton>(d, "rPrin3")->isVisible()); // a sales style only
            ui::click(d, "rPrin2");
            ui::click(d, "btnOK");
        });
        ui::click(f, "btn_Chakan3");
        EXPECT_EQ(out.previewed.size(), 3);
        EXPECT_EQ(cgjhFr3, "cgjh2.fr3");
        sysParams.chooseReceiptStyle = false;
        cgjhFr3 = style;
        ui::key(f, Qt::Key_Escape);
    });
    EXPECT_EQ(rowsText(openSelect("select g_sn,kc_sl from jxc_kcsp where ck_sn='100001' and g_sn<>'00000000' order by g_sn")),
              "10010001|1\n10010002|3\n10010003|1");
    EXPECT_EQ(queryScalar("select count(*) from jxc_goodslist where gl_djh=? and gl_flag='cj'", {NO1}), "3");

    if (pdfToTextAvailable()) {
        Report rep;
        ASSERT_TRUE(keptForm<TF_Cgjh>().preparePrint(rep, NO1, "2"));
        const QString pdf = dir() + "cj.pdf";
        rep.exportPdf(pdf);
        const QString t = pdfText(pdf);
        for (const QString &part : {NO1, QStringLiteral("甲医疗器械"), QStringLiteral("血压计"), QStringLiteral("轮椅"),
                                    moneyToChinese("115.00")})
            EXPECT_TRUE(t.contains(part)) << part.toStdString();
    }
}

TEST_F(ReceiptFormTest, TwoOperatorsAndTheCloseQuestion)
{
    // Another operator's unsaved line under the same provisional number.
    execSql("insert into jxc_jhsp (gl_djh,g_sn,a_name,jh_dj,jh_sl,jh_zje,jh_dzl) values (?,'10010002','op2',5,1,5,1)", {NO1});
    signIn();
    inReceipt([this](TF_Cgjh *f) {
        EXPECT_EQ(f->jsn->text(), "CJ24063010002"); // the number is held by the other's lines
        EXPECT_EQ(f->qJhsp.recordCount(), 0); // not mine
        f->entry->tSptm->setText("6901");
        QTest::keyClick(f->entry->tSptm, Qt::Key_Return);
        EXPECT_EQ(f->jsn->text(), "CJ24063010002"); // still clear of the other's lines
        EXPECT_EQ(f->qJhsp.recordCount(), 1);
        // Cancel stays; a refused save (no handler) closes with the lines kept.
        boxes.expect("当前单据还未保存，是否保存？", Msg::Answer::Cancel);
        ui::key(f, Qt::Key_Escape);
        EXPECT_TRUE(f->isVisible());
        f->header->comUser->setCurrentIndex(-1);
        boxes.expect("当前单据还未保存，是否保存？", Msg::Answer::Yes);
        boxes.expect(receipt::kSaveNoHandler);
        ui::key(f, Qt::Key_Escape);
        EXPECT_FALSE(f->isVisible());
    });
    EXPECT_EQ(queryScalar("select count(*) from jxc_jhsp where gl_djh='CJ24063010002' and a_name='admin'"), "1");
    // Opened again: my lines come back under their number once it is mine
    // alone; No deletes only them.
    execSql("delete from jxc_jhsp where a_name='op2'");
    execSql("update jxc_jhsp set gl_djh=?", {NO1});
    execSql("insert into jxc_jhsp (gl_djh,g_sn,a_name,jh_dj,jh_sl,jh_zje,jh_dzl) values ('CJ24063010009','10010002','op2',5,1,5,1)");
    inReceipt([this](TF_Cgjh *f) {
        EXPECT_EQ(f->qJhsp.recordCount(), 1);
        EXPECT_TRUE(f->entry->btnDel->isVisible());
        // A future date asks; No restores date and number.
        boxes.expect("大于计算机的当前日期：2024-06-30", Msg::Answer::No);
        f->dateEdit->setDate(QDate(2024, 7, 2));
        EXPECT_EQ(f->docDate(), "2024-06-30");
        EXPECT_EQ(f->jsn->text(), NO1);
        boxes.expect("当前单据还未保存，是否保存？", Msg::Answer::No);
        ui::key(f, Qt::Key_Escape);
    });
    EXPECT_EQ(rowsText(openSelect("select gl_djh,a_name from jxc_jhsp")), "CJ24063010009|op2");
}

// A line no column carries is refused by the save, naming the line, before
// anything is written; its infinite amount shows as such, not as 0.
TEST_F(ReceiptFormTest, SaveRefusesAnImpossibleQuantityNamingTheLine)
{
    const char *insertLine = "insert into jxc_jhsp (gl_djh,g_sn,a_name,jh_dj,jh_sl,jh_zsl,jh_rksl,jh_je,jh_zje,jh_tax,jh_taxdj,"
                             "jh_taxje,jh_dzl,dw_name) values (?,?,'admin',10,?,?,?,?,?,0,10,0,1,'台')";
    const double inf = std::numeric_limits<double>::infinity();
    execSql(insertLine, {NO1, "10010001", 1, 1, 1, 10, 10});
    execSql(insertLine, {NO1, "10010002", 1e17 + 1, 1e17 + 1, 1e17 + 1, inf, inf});
    signIn();
    inReceipt([this](TF_Cgjh *f) {
        ASSERT_EQ(f->qJhsp.recordCount(), 2);
        EXPECT_EQ(f->entryGrid()->cellText(1, "jh_zje"), "Inf");
        EXPECT_EQ(f->header->tyfje->text(), "Inf");
        const int logs = queryScalar("select count(*) from jxc_log").toInt();
        boxes.expect("第2行的数量“1e+17”不是有效的数值（绝对值须小于90万亿），不能保存！");
        ui::key(f, Qt::Key_F5);
        EXPECT_EQ(boxes.pending(), 0);
        EXPECT_EQ(queryScalar("select count(*) from jxc_jhd"), "0");
        EXPECT_EQ(queryScalar("select count(*) from jxc_log").toInt(), logs);
        EXPECT_EQ(rowsText(openSelect("select gl_djh,g_sn from jxc_jhsp order by id")), NO1 + "|10010001\n" + NO1 + "|10010002");
        ui::render(f);
        boxes.expect("当前单据还未保存，是否保存？", Msg::Answer::No);
        ui::key(f, Qt::Key_Escape);
    });
    EXPECT_EQ(queryScalar("select count(*) from jxc_goodslist"), "0");
}

// Two operators saved pending receipts under one number. Auditing from the
// pending tab posts the operator's own receipt: when the other saved first,
// his keeps the number and the audit names the number the own receipt now
// has; audited there, only the own unit is in stock. When the own was saved
// first, it is posted and the other's moves on, pending.
TEST_F(ReceiptFormTest, AuditFromThePendingTabPostsTheOperatorsOwnReceipt)
{
    const auto save = [](const QString &no, const char *op, const char *when, double qty) {
        execSql("insert into jxc_jhd (gl_djh,ghs_sn,ck_sn,j_jhrq,j_yfje,j_sfje,u_sn,a_name,j_status,j_jsfs,j_kmmc,j_yhje,j_hkje) "
                "values (?,'100001','100001',?,0,0,'100001',?,0,1,'现金',0,0)",
                {no, QString::fromLatin1(when), op});
        execSql("insert into jxc_jhsp (gl_djh,g_sn,a_name,jh_dj,jh_sl,jh_zsl,jh_rksl,jh_je,jh_zje,jh_tax,jh_taxdj,jh_taxje,"
                "jh_dzl,dw_name) values (?,'10010001',?,0,?,?,?,0,0,0,0,0,1,'台')",
                {no, op, qty, qty, qty});
    };
    const QString other = "CJ24062910001", mine = "CJ24062910002";
    save(NO1, "opB", "2024-06-30 09:00", 1000);
    save(NO1, "admin", "2024-06-30 09:30", 1);
    save(other, "admin", "2024-06-29 09:00", 2);
    save(other, "opB", "2024-06-29 09:30", 500);
    signIn();
    inReceipt([this, &other, &mine](TF_Cgjh *f) {
        f->showTab(1);
        ASSERT_EQ(f->pendingTab->qShdj.recordCount(), 4);
        // The other operator saved first: refused with the own receipt's new number.
        ASSERT_TRUE(f->pendingTab->qShdj.locate("id", 2));
        boxes.expect("您的操作将审核当前选中的单据", Msg::Answer::Yes);
        boxes.expect("单据号" + NO1 + "已被其他操作员的单据使用，您的单据已改为CJ24063010002，请核对后按新单号审核！");
        f->pendingTab->checkSelected();
        EXPECT_EQ(queryScalar("select count(*) from jxc_goodslist"), "0");
        ASSERT_TRUE(f->pendingTab->qShdj.locate("gl_djh", "CJ24063010002"));
        EXPECT_EQ(f->pendingTab->qShdj.text("a_name"), "admin");
        boxes.expect("您的操作将审核当前选中的单据", Msg::Answer::Yes);
        f->pendingTab->checkSelected();
        EXPECT_EQ(queryScalar("select kc_sl from jxc_kcsp where g_sn='10010001' and ck_sn='100001'"), "1");
        // The own receipt saved first: posted; the other's moves to a free number.
        ASSERT_TRUE(f->pendingTab->qShdj.locate("id", 3));
        boxes.expect("您的操作将审核当前选中的单据", Msg::Answer::Yes);
        f->pendingTab->checkSelected();
        EXPECT_EQ(queryScalar("select kc_sl from jxc_kcsp where g_sn='10010001' and ck_sn='100001'"), "3");
        EXPECT_EQ(rowsText(openSelect("select gl_djh,a_name,j_status from jxc_jhd order by id")),
                  NO1 + "|opB|0\nCJ24063010002|admin|1\n" + other + "|admin|1\n" + mine + "|opB|0");
        EXPECT_EQ(f->pendingTab->qShdj.recordCount(), 2);
        ui::render(f);
        ui::key(f, Qt::Key_Escape);
    });
}

TEST_F(ReceiptFormTest, CancelAllReportsTheCountsWithOneRefused)
{
    signIn();
    // Three audited receipts; the second one's goods were sold meanwhile.
    for (int i = 1; i <= 3; ++i) {
        const QString no = QStringLiteral("CJ2406301000%1").arg(i);
        execSql("insert into jxc_jhd (gl_djh,ghs_sn,ck_sn,j_jhrq,j_yfje,j_sfje,u_sn,a_name,j_status,j_jsfs,j_kmmc,j_yhje,j_hkje) "
                "values (?,'100001','100001','2024-06-30 09:00',10,10,'100001','admin',0,1,'现金',0,0)",
                {no});
        execSql("insert into jxc_jhsp (gl_djh,g_sn,a_name,jh_dj,jh_sl,jh_zsl,jh_rksl,jh_je,jh_zje,jh_tax,jh_taxdj,jh_taxje,jh_dzl,dw_name) "
                "values (?,?,'admin',10,1,1,1,10,10,0,10,0,1,'台')",
                {no, QStringLiteral("1001000%1").arg(i)});
        const qint64 id = queryScalar("select id from jxc_jhd where gl_djh=?", {no}).toLongLong();
        ASSERT_EQ(receipt::checkDj(id, no), "");
    }
    execSql("update jxc_kcsp set kc_sl=0 where g_sn='10010002'");
    execSql("update jxc_goods set g_kc=0 where g_sn='10010002'");
    inReceipt([this](TF_Cgjh *f) {
        f->showTab(2);
        ASSERT_EQ(f->queryTab->qGhsDJ.recordCount(), 3);
        boxes.answerAllYes(true);
        f->queryTab->unCheckAll();
        boxes.answerAllYes(false);
        EXPECT_TRUE(boxes.sawText("取消审核完成，共 3 个单据，\r\n\r\n取消审核 2 个单据，"));
        EXPECT_EQ(f->queryTab->qGhsDJ.recordCount(), 1);
        ui::key(f, Qt::Key_Escape);
    });
}

TEST_F(ReceiptFormTest, KitReceiptAddsTheComponentsOfTheChosenKits)
{
    // A kit of two components, 2 and 3 per kit; another operator's line on
    // the provisional number.
    execSql("insert into jxc_goods (g_sn,g_name,g_jm,dw_name,g_kc,g_jj,g_cgpl,g_jy,gc_sn) "
            "values ('10010009','急救包','JJB','套',0,0,0,0,'1000')");
    execSql("insert into jxc_plxx (g_sn,pl_gsn,pl_sl) values ('10010009','10010002',3),('10010009','10010001',2)");
    execSql("insert into jxc_jhsp (gl_djh,g_sn,a_name,jh_dj,jh_sl,jh_zje,jh_dzl) values (?,'10010003','op2',1,1,1,1)", {NO1});
    signIn();
    inReceipt([this](TF_Cgjh *f) {
        EXPECT_FALSE(f->btnImportCl->isVisible());
        // Cancelled: nothing happens.
        dialogs.expect("F_Spxs_Clsele", [](QDialog *d) { ui::key(d, Qt::Key_Escape); });
        f->btnImportClClick();
        EXPECT_EQ(f->qJhsp.recordCount(), 0);
        EXPECT_EQ(f->jsn->text(), "CJ24063010002"); // NO1 is held by the other operator's line
        EXPECT_EQ(f->header->tnote->text(), "");

        TF_Spxs_Clsele *chooser = &f->kitChooser();
        dialogs.expect("F_Spxs_Clsele", [chooser](QDialog *d) {
            EXPECT_EQ(d, chooser); // kept
            EXPECT_EQ(d->windowTitle(), "商品套料选择");
            auto *c = static_cast<TF_Spxs_Clsele *>(d);
            ASSERT_EQ(c->qKits.recordCount(), 1);
            EXPECT_EQ(c->qKits.text("g_name"), "急救包");
            EXPECT_EQ(c->gridParts->cellText(0, "g_name"), "体温计"); // bill order
            EXPECT_EQ(c->gridParts->cellText(1, "g_name"), "血压计");
            EXPECT_FALSE(c->gridKits->column("g_jj")->visible); // no purchase prices for "spxs"
            c->tsl->setValue(4);
            ui::render(d);
            ui::key(d, Qt::Key_F5);
        });
        f->btnImportClClick();
        EXPECT_EQ(f->jsn->text(), "CJ24063010002"); // moved off the other operator's number
        EXPECT_EQ(f->qJhsp.recordCount(), 2);
        EXPECT_EQ(f->header->tnote->text(), "急救包：【数量：4】  配料入库。");
        EXPECT_EQ(f->header->tyfje->text(), "140.00");
        EXPECT_TRUE(f->entry->btnModi->isVisible());
        EXPECT_TRUE(f->entry->btnDel->isVisible());
        boxes.expect("当前单据还未保存，是否保存？", Msg::Answer::No);
        EXPECT_EQ(rowsText(openSelect("select g_sn,jh_dj,jh_sl,jh_zje,jh_je,jh_taxdj,jh_rksl,jh_zsl,dw_name,jh_dzl,t_jhrq,t_ccbg,"
                                      "t_zlzk,t_ysjl,t_ysrq from jxc_jhsp where a_name='admin' order by id")),
                  "10010002|5|12|60|60|5|12|12|台|1|2024-06-30|有出厂报告|良好|验收合格|2024-06-30\n"
                  "10010001|10|8|80|80|10|8|8|台|1|2024-06-30|有出厂报告|良好|验收合格|2024-06-30");
        EXPECT_EQ(queryScalar("select count(*) from jxc_jhsp where a_name='admin' and t_ysr=? and gl_djh='CJ24063010002'",
                              {f->header->comUser->currentText()}),
                  "2");
        ui::key(f, Qt::Key_Escape);
    });
    EXPECT_EQ(rowsText(openSelect("select gl_djh,a_name from jxc_jhsp")), NO1 + "|op2");
}

TEST_F(ReceiptFormTest, PickerSecondTabListsTheGoodsOfTheSelectedClass)
{
    // 默认类别 (1000) with the sub-class 体温类 (10001); 血压类 (1001) beside it.
    execSql("insert into jxc_goodsclass (gc_name,gc_pid,gc_cid,gc_sn,gc_jm,gc_key) values "
            "('血压类',1,2,'1001','XYL',3),('体温类',2,3,'10001','TWL',4)");
    execSql("update jxc_goods set gc_sn='1001' where g_sn='10010001'");
    execSql("update jxc_goods set gc_sn='10001' where g_sn='10010002'");
    signIn();
    inReceipt([this](TF_Cgjh *f) {
        dialogs.expect("F_Cgjh_Add", [this](QDialog *d) {
            auto *p = static_cast<TF_Cgjh_Add *>(d);
            EXPECT_EQ(p->cxPage->tabText(1), "商品列表");
            // The root is not listed; the first class without sub-classes is selected.
            EXPECT_EQ(p->DBTreeView->topLevelItemCount(), 2);
            EXPECT_EQ(p->DBTreeView->topLevelItem(0)->text(0), "默认类别");
            EXPECT_EQ(p->DBTreeView->currentItem()->text(0), "体温类");
            EXPECT_EQ(p->cxGridView->rowCount(), 3);
            p->cxPage->setCurrentIndex(1);
            ASSERT_EQ(p->cxGridGoods2View->rowCount(), 1);
            EXPECT_EQ(p->cxGridGoods2View->cellText(0, "g_name"), "体温计");
            // A click on another class lists its goods.
            p->DBTreeView->selectName("默认类别");
            ASSERT_EQ(p->cxGridGoods2View->rowCount(), 1);
            EXPECT_EQ(p->cxGridGoods2View->cellText(0, "g_name"), "轮椅");
            p->DBTreeView->selectName("血压类");
            ASSERT_EQ(p->cxGridGoods2View->rowCount(), 1);
            EXPECT_EQ(p->cxGridGoods2View->cellText(0, "g_name"), "血压计");
            // The search works on this tab's rows; the warehouse box keeps the class.
            ui::setText(p, "tkey", "轮椅");
            EXPECT_EQ(p->cxGridGoods2View->rowCount(), 0);
            ui::setText(p, "tkey", "");
            EXPECT_EQ(p->cxGridGoods2View->rowCount(), 1);
            ui::click(p, "chkCk");
            EXPECT_EQ(p->qGoods2.recordCount(), 0); // no stock row in the warehouse
            ui::click(p, "chkCk");
            ASSERT_EQ(p->cxGridGoods2View->rowCount(), 1);
            // One product: through the line editor.
            p->cxGridGoods2View->selectRows({0});
            dialogs.expect("F_Cgjh_Sele", [](QDialog *e) { ui::key(e, Qt::Key_F5); });
            ui::key(p, Qt::Key_F8);
            ASSERT_EQ(p->qCart.recordCount(), 1);
            EXPECT_EQ(p->qCart.text("g_sn"), "10010001");
            ui::render(p);
            ui::key(p, Qt::Key_F5);
        });
        ui::key(f, Qt::Key_F2);
        ASSERT_EQ(f->qJhsp.recordCount(), 1);
        EXPECT_EQ(f->qJhsp.text("g_sn"), "10010001");
        // Opened again: the first tab shows.
        dialogs.expect("F_Cgjh_Add", [](QDialog *d) {
            EXPECT_EQ(static_cast<TF_Cgjh_Add *>(d)->cxPage->currentIndex(), 0);
            ui::key(d, Qt::Key_Escape);
        });
        ui::key(f, Qt::Key_F2);
        boxes.expect("当前单据还未保存，是否保存？", Msg::Answer::No);
        ui::key(f, Qt::Key_Escape);
    });
}

// The query tab's summary lists the ledger rows of its selected product
// beneath it and previews that product's receipt (it used to preview from
// the line view's rows left behind); the supplier panel finds a supplier by
// part of its telephone number as it is typed, the query tab's supplier
// picker sets its supplier and searches; amounts take numbers only; exports
// get the extension of the workbook offered.
TEST_F(ReceiptFormTest, SummaryDetailSupplierSearchAndExports)
{
    RecordingReportOutput out;
    execSql("update jxc_ghsxx set ghs_tele='0571-88886666' where ghs_sn='100002'");
    for (const auto &[gSn, qty] : {std::pair{QStringLiteral("10010001"), 1.0}, std::pair{QStringLiteral("10010002"), 2.0}}) {
        receipt::NewLine l;
        l.gSn = gSn;
        l.qty = qty;
        l.unit = "台";
        l.price = 10;
        receipt::ReceiptHeader h;
        h.date = "2024-06-30";
        h.docNo = receipt::insertLines(receipt::provisionalNo(h.date), h.date, {l}, "默认员工");
        h.ghsSn = "100002";
        h.ghsName = "甲医疗器械";
        h.ckSn = h.uSn = "100001";
        h.ckName = "主仓库";
        h.uName = "默认员工";
        h.payable = h.paid = 10 * qty;
        qint64 id = 0;
        const QString no = receipt::saveReceipt(h, &id);
        ASSERT_EQ(receipt::checkDj(id, no), "");
    }
    signIn();
    inReceipt([this, &out](TF_Cgjh *f) {
        f->partner->box->selectAll();
        QTest::keyClicks(f->partner->box, "8888");
        EXPECT_TRUE(f->partner->panel->isVisible());
        ASSERT_EQ(f->partner->list.recordCount(), 1);
        ui::key(f, Qt::Key_F5);
        EXPECT_EQ(f->partner->box->text(), "甲医疗器械");

        f->showTab(2);
        ui::click(f, "btnGhsSele"); // the supplier picker of the query tab
        ASSERT_TRUE(f->partner->list.locate("ghs_sn", "100002"));
        ui::key(f, Qt::Key_F5);
        EXPECT_FALSE(f->partner->filterPanel->isVisible());
        EXPECT_EQ(f->queryTab->tGhsname3->text(), "甲医疗器械");
        EXPECT_EQ(f->queryTab->qGhsDJ.recordCount(), 2);
        f->queryTab->showView(receipt::QueryView::Lines);
        ASSERT_EQ(f->queryTab->qGoodsList.recordCount(), 2);
        EXPECT_EQ(f->queryTab->qGoodsList.text("gl_djh"), NO1);
        f->queryTab->showView(receipt::QueryView::Summary);
        ASSERT_EQ(f->queryTab->qGoodsHZ.recordCount(), 2);
        const int p2 = f->queryTab->qGoodsHZ.textAt(0, "g_sn") == "10010002" ? 0 : 1; // the operator picks it
        f->queryTab->cxGrid21View->view()->setCurrentIndex(f->queryTab->cxGrid21View->view()->model()->index(f->queryTab->cxGrid21View->viewRowOf(p2), 0));
        EXPECT_EQ(f->queryTab->gname->text(), "体温计");
        ASSERT_EQ(f->queryTab->cxGrid22View->rowCount(), 1);
        EXPECT_EQ(f->queryTab->qGoodsList.text("gl_djh"), "CJ24063010002");
        ui::click(f, "btn_Chakan3");
        ASSERT_EQ(out.previewed.size(), 1);
        EXPECT_EQ(rowsText(dataModule()->Q_GoodsPrin.result()).contains("10010002"), true) << rowsText(dataModule()->Q_GoodsPrin.result()).toStdString();
        EXPECT_FALSE(rowsText(dataModule()->Q_GoodsPrin.result()).contains("10010001"));
        dataModule()->Q_GoodsPrin.close();

        dialogs.expectFile(dir() + "summary");
        ui::click(f, "btn_Export3");
        EXPECT_TRUE(QFile::exists(dir() + "summary.xlsx"));
        f->showTab(0);
        f->entry->tSptm->setText("6901");
        QTest::keyClick(f->entry->tSptm, Qt::Key_Return);
        f->header->tsfje->clear();
        QTest::keyClicks(f->header->tsfje, "-9o.5"); // a paid amount takes digits and one point only
        EXPECT_EQ(f->header->tsfje->text(), "9.5");
        dialogs.expectFile(dir() + "lines.xlsx");
        for (QAction *a : f->entry->btnImport->menu()->actions())
            if (a->text() == "导出采购进货单到Excel(&X)") a->trigger();
        // The .xls-only export writes the name given as .xls.
        EXPECT_TRUE(QFile::exists(dir() + "lines.xls"));
        EXPECT_FALSE(QFile::exists(dir() + "lines.xlsx.xls"));
        ui::render(f);
        boxes.expect("当前单据还未保存，是否保存？", Msg::Answer::No);
        ui::key(f, Qt::Key_Escape);
    });
}

// A line edited, or lines added, from the pending tab to a receipt another
// workstation deleted or audited meanwhile are refused, not written into it;
// the cart goes and the list shows what is pending now. Enter on the goods list adds the
// selected goods. A clerk without the entry right cannot bring up the
// barcode panel from the grid's menu to scan lines in.
TEST_F(ReceiptFormTest, PendingLinesOfAReceiptAuditedMeanwhileAndTheBarcodeRight)
{
    receipt::NewLine l;
    l.gSn = "10010001";
    l.unit = "台";
    l.price = 10;
    receipt::ReceiptHeader h;
    h.date = "2024-06-30";
    h.docNo = receipt::insertLines(NO1, h.date, {l}, "默认员工");
    h.ghsSn = h.ckSn = h.uSn = "100001";
    h.ghsName = "普通供货商";
    h.ckName = "主仓库";
    h.uName = "默认员工";
    h.payable = h.paid = 10;
    qint64 header = 0;
    receipt::saveReceipt(h, &header);
    signIn();
    inReceipt([this, header](TF_Cgjh *f) {
        f->showTab(1);
        ASSERT_EQ(f->pendingTab->qShdj.recordCount(), 1);
        // The line editor on a line of a receipt deleted meanwhile writes nothing.
        dialogs.expect("F_Cgjh_Sele", [this](QDialog *e) {
            execSql("create temp table kept as select * from jxc_jhd");
            execSql("delete from jxc_jhd"); // at another workstation
            boxes.expect("该单据已被删除，不能修改！");
            ui::setText(e, "tsl", "7");
            ui::render(e);
            ui::key(e, Qt::Key_F5);
        });
        ui::click(f, "btnTab2Modi");
        EXPECT_EQ(f->pendingTab->qShdj.recordCount(), 0);
        EXPECT_EQ(queryScalar("select jh_sl from jxc_jhsp where gl_djh=?", {NO1}), "1");
        execSql("insert into jxc_jhd select * from kept");
        f->pendingTab->search();
        ASSERT_EQ(f->pendingTab->qShdj.recordCount(), 1);
        dialogs.expect("F_Cgjh_Add", [this, header](QDialog *d) {
            auto *p = static_cast<TF_Cgjh_Add *>(d);
            p->cxGridView->selectRows({1, 2});
            p->cxGridView->view()->setFocus();
            ui::key(p, Qt::Key_Return);
            ASSERT_EQ(p->qCart.recordCount(), 2);
            ASSERT_EQ(receipt::checkDj(header, NO1), ""); // at another workstation
            boxes.expect("该单据已被审核，不能修改！");
            ui::key(p, Qt::Key_F5);
        });
        ui::click(f, "btnAdd");
        EXPECT_EQ(f->pendingTab->qShdj.recordCount(), 0);
        ui::render(f);
        ui::key(f, Qt::Key_Escape);
    });
    EXPECT_EQ(queryScalar("select count(*) from jxc_jhsp where gl_djh=?", {NO1}), "1");
    EXPECT_EQ(queryScalar("select count(*) from jxc_tempspxf2"), "0");

    execSql("insert into jxc_role (r_sn,r_name,cggl) values ('100002','审核',?)", {QStringLiteral("0") + QString(59, '1')});
    execSql("insert into jxc_admin (a_sn,a_name,r_sn,a_jyt) values ('100002','clerk','100002',0)");
    main.reset();
    dropKeptForm<TF_Cgjh>();
    signIn("clerk");
    inReceipt([](TF_Cgjh *f) {
        EXPECT_FALSE(f->entry->RzPanel_Tm->isVisible());
        emit f->entryGrid()->popupAboutToShow();
        EXPECT_FALSE(f->entry->btnRTm->isEnabled());
        f->entry->btnRTm->trigger();
        EXPECT_FALSE(f->entry->RzPanel_Tm->isVisible());
        f->entry->tSptm->setText("6901");
        f->entry->scan();
        EXPECT_EQ(f->qJhsp.recordCount(), 0);
        ui::key(f, Qt::Key_Escape);
    });
    EXPECT_EQ(queryScalar("select count(*) from jxc_jhsp where a_name='clerk'"), "0");
}

// F5 pressed while a quantity typed in the grid is still in its cell saves
// that quantity (it used to save the one before, dropping what was typed).
TEST_F(ReceiptFormTest, SaveWithACellStillBeingEditedSavesWhatWasTyped)
{
    signIn();
    inReceipt([this](TF_Cgjh *f) {
        f->entry->tSptm->setText("6901");
        QTest::keyClick(f->entry->tSptm, Qt::Key_Return);
        ASSERT_EQ(f->qJhsp.recordCount(), 1);
        QTableView *v = f->entryGrid()->view();
        int col = 0;
        while (col < v->model()->columnCount() && v->model()->headerData(col, Qt::Horizontal).toString() != "数量") ++col;
        v->setFocus();
        v->setCurrentIndex(v->model()->index(0, col));
        v->edit(v->model()->index(0, col));
        QApplication::processEvents();
        ASSERT_NE(QApplication::focusWidget(), v);
        QTest::keyClicks(QApplication::focusWidget(), "5");
        boxes.expect("单据保存后处于“未审核”状态", Msg::Answer::Yes);
        ui::key(f, Qt::Key_F5);
        EXPECT_EQ(f->jsn->text(), "CJ24063010002");
        ui::render(f);
        ui::key(f, Qt::Key_Escape);
    });
    EXPECT_EQ(rowsText(openSelect("select h.j_yfje,l.jh_sl,l.jh_zje from jxc_jhd h join jxc_jhsp l on l.gl_djh=h.gl_djh")), "50|5|50");
}

// With the print-style choice on, printing the receipt first asks for the
// style; the click sets the template the preview loads, and the choice stays
// for the next print.
TEST_F(ReceiptFormTest, PrintStyleChoiceSetsTheTemplate)
{
    RecordingReportOutput out;
    execSql("update jxc_xtcs set cs_cs011=1");
    signIn();
    inReceipt([this, &out](TF_Cgjh *f) {
        f->entry->tSptm->setText("6901");
        QTest::keyClick(f->entry->tSptm, Qt::Key_Return);
        ASSERT_EQ(f->qJhsp.recordCount(), 1);
        dialogs.expect("F_PrinSele", [](QDialog *d) {
            EXPECT_FALSE(ui::isShown(d, "rPrin3"));
            ui::click(d, "rPrin2");
            ui::click(d, "btnOK");
        });
        f->printEntry(true);
        EXPECT_EQ(cgjhFr3, "cgjh2.fr3");
        ASSERT_EQ(out.previewed.size(), 1);
        dialogs.expect("F_PrinSele", [](QDialog *d) {
            EXPECT_TRUE(ui::find<QRadioButton>(d, "rPrin2")->isChecked());
            ui::click(d, "rPrin1");
            ui::click(d, "btnOK");
        });
        f->printEntry(true);
        EXPECT_EQ(cgjhFr3, "cgjh.fr3");
        EXPECT_EQ(out.previewed.size(), 2);
        ui::render(f);
        boxes.expect("当前单据还未保存，是否保存？", Msg::Answer::No);
        ui::key(f, Qt::Key_Escape);
    });
}

// The entry tab's supplier is the form's own: choosing a supplier in the
// pending tab's picker, viewing a pending receipt of another supplier and
// adding lines to it leave it as chosen, and the save writes it.
TEST_F(ReceiptFormTest, PendingPickerAndViewLeaveTheEntrySupplier)
{
    RecordingReportOutput out;
    receipt::NewLine l;
    l.gSn = "10010001";
    l.unit = "台";
    l.price = 10;
    receipt::ReceiptHeader h;
    h.date = "2024-06-30";
    h.docNo = receipt::insertLines(NO1, h.date, {l}, "默认员工");
    h.ghsSn = "100002";
    h.ghsName = "甲医疗器械";
    h.ckSn = h.uSn = "100001";
    h.ckName = "主仓库";
    h.uName = "默认员工";
    h.payable = h.paid = 10;
    receipt::saveReceipt(h);
    signIn();
    inReceipt([this, &out](TF_Cgjh *f) {
        EXPECT_EQ(f->partner->code(), "100001");
        f->showTab(1);
        ui::click(f, "btnSearchGhs");
        ASSERT_TRUE(f->partner->list.locate("ghs_sn", "100002"));
        ui::key(f, Qt::Key_F5);
        EXPECT_EQ(f->pendingTab->tGhsName->text(), "甲医疗器械");
        ASSERT_EQ(f->pendingTab->qShdj.recordCount(), 1);
        ui::click(f, "btn_ChaKan");
        EXPECT_EQ(out.previewed.size(), 1);
        dialogs.expect("F_Cgjh_Add", [](QDialog *d) { ui::key(d, Qt::Key_Escape); });
        ui::click(f, "btnAdd");
        f->showTab(0);
        EXPECT_EQ(f->partner->box->text(), "普通供货商");
        EXPECT_EQ(f->partner->code(), "100001");
        f->entry->tSptm->setText("6901");
        QTest::keyClick(f->entry->tSptm, Qt::Key_Return);
        boxes.expect("单据保存后处于“未审核”状态", Msg::Answer::Yes);
        ui::key(f, Qt::Key_F5);
        ui::render(f);
        ui::key(f, Qt::Key_Escape);
    });
    EXPECT_EQ(queryScalar("select ghs_sn from jxc_jhd where gl_djh='CJ24063010002'"), "100001");
}

// 整单退货 and 整单领用 hand the receipt on to another form: while that form
// is not part of the program the button stays disabled instead of closing
// the receipt for nothing.
TEST_F(ReceiptFormTest, WholeHandOffsAreDisabledWhileTheirFormIsMissing)
{
    struct Case {
        const char *button, *form;
    };
    const Case cases[] = {{"btn_Zdth", "TF_Cgth"}, {"btn_Zdly", "TF_Bmly"}};
    signIn();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.button);
        const bool had = formRegistered(QLatin1String(c.form));
        inReceipt([&c, had](TF_Cgjh *f) {
            EXPECT_EQ(f->findChild<QAbstractButton *>(QLatin1String(c.button))->isEnabled(), had);
            ui::key(f, Qt::Key_Escape);
        });
        if (had) continue;
        registerForm(QLatin1String(c.form), [](QWidget *, const QVariant &) { return QVariant(); });
        inReceipt([&c](TF_Cgjh *f) {
            EXPECT_TRUE(f->findChild<QAbstractButton *>(QLatin1String(c.button))->isEnabled());
            ui::key(f, Qt::Key_Escape);
        });
    }
}

// A number typed wrong in the line editor is refused in the system's words,
// naming the box, and nothing is written.
TEST_F(ReceiptFormTest, LineEditorRefusesATextThatIsNoNumberInItsOwnWords)
{
    receipt::NewLine l;
    l.gSn = "10010001";
    l.unit = "台";
    l.price = 10;
    receipt::ReceiptHeader h;
    h.date = "2024-06-30";
    h.docNo = receipt::insertLines(NO1, h.date, {l}, "默认员工");
    h.ghsSn = h.ckSn = h.uSn = "100001";
    h.ghsName = "普通供货商";
    h.ckName = "主仓库";
    h.uName = "默认员工";
    h.payable = h.paid = 10;
    receipt::saveReceipt(h);
    signIn();
    inReceipt([this](TF_Cgjh *f) {
        f->showTab(1);
        ASSERT_EQ(f->pendingTab->qShdj.recordCount(), 1);
        dialogs.expect("F_Cgjh_Sele", [this](QDialog *e) {
            const struct {
                const char *box, *typed, *said;
            } cases[] = {{"tsl", "1e", "数量“1e”不是有效的数值，请重新输入！"},
                         {"ttax", "1.2.3", "税率“1.2.3”不是有效的数值，请重新输入！"}};
            for (const auto &c : cases) {
                boxes.expect(QString::fromUtf8(c.said));
                e->findChild<QLineEdit *>(QLatin1String(c.box))->setText(QLatin1String(c.typed));
                ui::key(e, Qt::Key_F5);
                ui::setText(e, c.box, "1");
            }
            ui::render(e);
            ui::key(e, Qt::Key_Escape);
        });
        ui::click(f, "btnTab2Modi");
        ui::key(f, Qt::Key_Escape);
    });
    EXPECT_EQ(queryScalar("select jh_sl||'|'||jh_tax from jxc_jhsp where gl_djh=?", {NO1}), "1|0");
}

namespace {
class NoCamera : public CameraBackend {
public:
    bool hasDevice() override { return false; }
    QWidget *start(QWidget *) override { return nullptr; }
    void capture(std::function<void(const QImage &)>, std::function<void()> failed) override { failed(); }
};

void popup(DataGrid *grid, const QString &caption)
{
    for (QAction *a : grid->popupMenu()->actions())
        if (a->text() == caption) {
            ASSERT_TRUE(a->isEnabled()) << caption.toStdString();
            a->trigger();
            return;
        }
    FAIL() << "no popup item " << caption.toStdString();
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

// A pending receipt's photos are taken from the pending list under its
// number, follow the number when the date edit renumbers it, go when the
// document goes (by its popup or with its last line), and show from the
// query's documents table once it is audited.
TEST_F(ReceiptFormTest, PhotosOfAReceiptFollowItsNumberAndGoWithIt)
{
    setCameraFactory([] { return std::unique_ptr<CameraBackend>(new NoCamera); });
    const auto save = [](const QString &no, const char *when) {
        execSql("insert into jxc_jhd (gl_djh,ghs_sn,ck_sn,j_jhrq,j_yfje,j_sfje,u_sn,a_name,j_status,j_jsfs,j_kmmc,j_yhje,j_hkje) "
                "values (?,'100001','100001',?,10,10,'100001','admin',0,1,'现金',0,0)",
                {no, QString::fromLatin1(when)});
        execSql("insert into jxc_jhsp (gl_djh,g_sn,a_name,jh_dj,jh_sl,jh_zsl,jh_rksl,jh_je,jh_zje,jh_tax,jh_taxdj,jh_taxje,"
                "jh_dzl,dw_name) values (?,'10010001','admin',10,1,1,1,10,10,0,10,0,1,'台')",
                {no});
    };
    const QString a = "CJ24062910001", b = "CJ24062910002", c = "CJ24062910003", moved = "CJ24060110001";
    save(a, "2024-06-29 09:00");
    save(b, "2024-06-29 09:10");
    save(c, "2024-06-29 09:20");
    QImage img(16, 12, QImage::Format_RGB32);
    img.fill(Qt::green);
    ASSERT_TRUE(img.save(dir() + "shot.jpg", "JPEG"));
    const QByteArray jpeg = fileBytes(dir() + "shot.jpg");
    const auto put = [](const QString &name) {
        QFile f(picturePath(name));
        ASSERT_TRUE(QDir().mkpath(pictureDir(true)) && f.open(QIODevice::WriteOnly));
        f.write("photo");
    };
    signIn();
    inReceipt([&](TF_Cgjh *f) {
        f->showTab(1);
        ASSERT_TRUE(f->pendingTab->qShdj.locate("gl_djh", a));
        dialogs.expect("F_Cgjh_Pic", [this](QDialog *p) {
            EXPECT_FALSE(ui::find<QPushButton>(p, "btnGet")->isEnabled()); // no camera
            dialogs.expectFile(dir() + "shot.jpg");
            ui::click(p, "btnLl");
            ui::click(p, "btnSave");
            ui::key(p, Qt::Key_Escape);
        });
        popup(f->pendingTab->cxGrid2View, "单据拍照(&P)");
        EXPECT_EQ(fileBytes(picturePath(a + "_1.jpg")), jpeg);

        // The date edit renumbers it: the photo moves to the new number.
        ASSERT_TRUE(f->pendingTab->qShdj.locate("gl_djh", a));
        dialogs.expect("F_ModiDateJh", [](QDialog *d) {
            ui::find<QDateEdit>(d, "dateCg")->setDate(QDate(2024, 6, 1));
            ui::key(d, Qt::Key_F5);
        });
        popup(f->pendingTab->cxGrid2View, "更改日期(&Z)");
        EXPECT_EQ(queryScalar("select count(*) from jxc_jhd where gl_djh=?", {moved}), "1");
        EXPECT_FALSE(QFile::exists(picturePath(a + "_1.jpg")));
        EXPECT_EQ(fileBytes(picturePath(moved + "_1.jpg")), jpeg);

        // Deleted by the popup, and through its only line: the photos go.
        put(b + "_2.jpg");
        put(c + "_3.jpg");
        f->pendingTab->search();
        ASSERT_TRUE(f->pendingTab->qShdj.locate("gl_djh", b));
        boxes.expect("您确定要删除“待审核”单据吗！", Msg::Answer::Yes);
        popup(f->pendingTab->cxGrid2View, "删除单据(&Y)");
        EXPECT_FALSE(QFile::exists(picturePath(b + "_2.jpg")));
        ASSERT_TRUE(f->pendingTab->qShdj.locate("gl_djh", c));
        f->pendingTab->showLines();
        boxes.expect("您确定要删除当前选中的商品吗！", Msg::Answer::Yes);
        f->pendingTab->deleteLine();
        EXPECT_EQ(queryScalar("select count(*) from jxc_jhd where gl_djh=?", {c}), "0");
        EXPECT_FALSE(QFile::exists(picturePath(c + "_3.jpg")));
        EXPECT_EQ(fileBytes(picturePath(moved + "_1.jpg")), jpeg);

        // Audited, its photos show from the query's documents table.
        ASSERT_TRUE(f->pendingTab->qShdj.locate("gl_djh", moved));
        boxes.expect("您的操作将审核当前选中的单据", Msg::Answer::Yes);
        f->pendingTab->checkSelected();
        f->showTab(2);
        ui::find<QDateEdit>(f, "tdate1")->setDate(QDate(2024, 6, 1));
        f->queryTab->search();
        ASSERT_TRUE(f->queryTab->qGhsDJ.locate("djh", moved));
        dialogs.expect("F_Cgjh_PicView", [](QDialog *v) {
            EXPECT_FALSE(ui::find<QLabel>(v, "Image_Pic1")->pixmap().isNull());
            EXPECT_TRUE(ui::find<QLabel>(v, "Image_Pic2")->pixmap().isNull());
            ui::key(v, Qt::Key_Escape);
        });
        popup(f->queryTab->cxGrid1View, "查看照片(&P)");
        ui::key(f, Qt::Key_Escape);
    });
    setCameraFactory(nullptr);
}
