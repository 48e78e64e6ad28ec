// The sales form from the main window's 商品销售 entry: a customer of level
// 1002, a line through the picker and the editor re-priced by the
// price-level picker, a grid edit, save with audit, settlement 1 and print
// on save; the postings, stock, receivable and the printed document; the
// check-out captions from 复核出库. The sales return from its menu entry,
// and the whole return of a sale handed over from the sales query.
#include "tests/sales/sales_fixture.h"
#include "base/text_safe.h"
#include "printing/report.h"
#include "sales/tf_spxs.h"
#include "sales/tf_spxs_add.h"
#include "sales/sales_docs.h"
#include "sales/tf_xsdjcx.h"
#include "sales/tf_xsth.h"
#include "engine/balances.h"
#include "tests/support/scripted_prompter.h"
#include "ui/doc_form/pending_tab.h"
#include "ui/doc_form/query_tab.h"
#include "ui/doc_form/goods_picker.h"
#include "shell/tf_main_form.h"
#include "ui/data_grid.h"
#include "ui/doc_form/entry_bar.h"
#include "ui/doc_form/partner_panel.h"
#include "ui/doc_form/header_fields.h"
#include "ui/keyed_combo.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/report_support.h"

#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {
// The fixture fixes the clock at 2024-06-30, pins the parameter row, stocks three products and
// copies the sales report templates. signIn builds the main window through the login dialog, and
// inSales queues the sales form's steps before clicking an entry that opens it modally.
class SalesFormTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // The dates used below and the XS240630 numbers match this fixed day. The later-date test
        // needs it as its "current date".
        setFixedNow(QDateTime(QDate(2024, 6, 30), QTime(10, 0, 0)));
        // Every parameter the tests read is pinned, so each test starts from the same settings and
        // overrides single columns. cs_shdj=1 is why saves ask to audit, and cs_djzddy=1 is why a
        // save prints.
        execSql("update jxc_xtcs set cs_xsws=2, cs_jews=2, cs_zjews=0, cs_shdj=1, cs_xsje=1, cs_xsjgts=0, cs_cs008=0, "
                "cs_cs017=0, cs_spck=0, cs_fzdw=0, cs_possk=0, cs_hs=1, cs_jhzk=1, cs_zdzk=0, cs_tax=0, cs_kc=0, cs_xsdj=0, "
                "cs_cs013=1, cs_cs001=0, cs_djzddy=1, cs_cs010=0, cs_djrq=0, cs_xjyh=0, cs_bcqdy=0, cs_xgdj=1, cs_lsj=0");
        addSalesGoods();
        execSql("update jxc_goods set g_sj3=16.5 where g_sn=?", {S1});
        salesStock(S1, 10, 10);
        // S2 starts with 5 in kc_sl. Selling 3 leaves the 2 the end-to-end test expects.
        salesStock(S2, 5, 4);
        salesStock(S3, 30, 60);
        // Only this product is marked as a gift here, and the gift picker in the end-to-end test
        // expects exactly one product.
        execSql("update jxc_goods set g_iszp=1 where g_sn=?", {S3}); // a gift product
        // The wheelchair's stock is all in its batch W1.
        execSql("delete from jxc_tkc where g_sn=?", {S3});
        // All 30 of the wheelchair's units sit in batch W1, so the gift editor proposes W1 and one
        // unit sold leaves 29.
        execSql("insert into jxc_tkc (g_sn,ck_sn,t_ph,t_yxq,t_scrq,t_mjph,t_sl) values (?,?,'W1','2026-05','2024-01-02','',30)",
                {S3, WH});
        QDir().mkpath(dir() + "report");
        // The print, the preview and the PDF check load these templates from the report folder.
        for (const char *t : {"spxs.fr3", "spxs2.fr3", "spxs4.fr3"})
            QFile::copy(QStringLiteral(HV_TEST_DATA "/../../dist/report/") + QLatin1String(t), dir() + "report/" + QLatin1String(t));
    }
    void TearDown() override
    {
        // The main window goes first, then the global forms the entries left behind are deleted
        // and nulled so that no later test finds them. The fixed clock is reset with an empty
        // QDateTime.
        main.reset();
        delete F_Spxs;
        F_Spxs = nullptr;
        delete F_Xsth;
        F_Xsth = nullptr;
        setFixedNow(QDateTime());
        ShellTest::TearDown();
    }
    void signIn()
    {
        main = std::make_unique<TF_MainForm>();
        // The login dialog is opened modally by FormShow, so its answer must be queued first.
        dialogs.expect("F_Login", [](QDialog *d) {
            ui::select(d, "comAdmin", "admin");
            ui::click(d, "btnOK");
        });
        main->FormShow();
    }
    void inSales(const QString &entry, const std::function<void(TF_Spxs *)> &steps)
    {
        // The steps run while the form is modal. A form still open after them is rendered before
        // the handler returns.
        dialogs.expect("F_Spxs", [steps](QDialog *d) {
            steps(static_cast<TF_Spxs *>(d));
            if (d->isVisible()) ui::render(d);
        });
        main->entryClick(entry);
    }
    // An audited sale to the second customer.
    void auditedSale(const QString &no, const QVector<sale::NewLine> &lines, double payable, double paid, int settle)
    {
        sale::insertLines(no, "2024-06-30", lines, QStringLiteral("管理员"));
        qint64 id = 0;
        sale::saveSale(saleHeader(no, KH2, payable, paid, settle), &id);
        ScriptedPrompter yes;
        yes.answerAllYes(true);
        // An ASSERT in this void helper only leaves the helper. The calling test goes on unless it
        // checks for failure itself.
        ASSERT_EQ(sale::checkDj(id, no, yes), QString());
    }
    static sale::NewLine saleLine(const QString &gSn, double qty, double price, double cost, const char *ph = "", const char *yxq = "")
    {
        sale::NewLine l;
        l.gSn = gSn;
        // Every line built here uses the unit 台.
        l.unit = QStringLiteral("台");
        l.qty = qty;
        l.price = price;
        l.cost = cost;
        l.ph = QString::fromLatin1(ph);
        l.yxq = QString::fromLatin1(yxq);
        return l;
    }
    std::unique_ptr<TF_MainForm> main;
};
} // namespace

TEST_F(SalesFormTest, EndToEndFromTheMenuEntry)
{
    // This is the first number of the fixed day. The form shows it on opening and moves to 10002
    // after the save.
    const QString NO = QStringLiteral("XS24063010001");
    signIn();
    RecordingReportOutput out;
    inSales("btn_Menu2_Btn1", [&](TF_Spxs *f) {
        EXPECT_EQ(f->windowTitle(), QStringLiteral("商品销售"));
        EXPECT_EQ(f->jsn->text(), NO);
        // The customer of level 1002 from the panel.
        ui::click(f, "btnSeleGhs");
        // Locating the customer in the panel's list and pressing F5 takes it, and tkh then shows
        // its name.
        ASSERT_TRUE(f->partner->list.locate("kh_sn", KH2));
        ui::key(f, Qt::Key_F5);
        EXPECT_EQ(f->tkh->text(), QStringLiteral("乙医院"));
        // One product through the picker and its editor, re-priced by level 3.
        dialogs.expect("F_Spxs_Add", [this](QDialog *d) {
            auto *p = static_cast<TF_Spxs_Add *>(d);
            ASSERT_TRUE(p->openGoods().locate("g_sn", S1));
            dialogs.expect("F_Spxs_Sele", [this](QDialog *e) {
                // The editor opens at the customer's level price of 18. The F_Price answer is
                // queued before btnSpsj so the click can use it.
                EXPECT_EQ(ui::text(e, "tgsj"), QStringLiteral("18"));
                dialogs.expect("F_Price", [](QDialog *pr) { ui::click(pr, "btnSpsj3"); });
                ui::click(e, "btnSpsj");
                EXPECT_EQ(ui::text(e, "tgsj"), QStringLiteral("16.5"));
                ui::setText(e, "tsl", QStringLiteral("2"));
                ui::click(e, "btnOK");
            });
            // F8 opens the editor for the located product. Its OK leaves one row in the picker's
            // cart, and F5 hands the cart to the form.
            ui::key(p, Qt::Key_F8);
            EXPECT_EQ(p->qCart.recordCount(), 1);
            ui::render(p);
            ui::key(p, Qt::Key_F5);
        });
        ui::key(f, Qt::Key_F2);
        ASSERT_EQ(f->qLsxssp.recordCount(), 1);
        // 2 × 16.5 = 33.00. The thousands separator is removed before comparing.
        EXPECT_EQ(f->tyfje->text().remove(QLatin1Char(',')), QStringLiteral("33.00"));
        // A second line by barcode, its quantity in the grid.
        f->tSptm->setText(QStringLiteral("6902"));
        f->entry->scan();
        ASSERT_EQ(f->qLsxssp.recordCount(), 2);
        // The barcode line arrives at quantity 1. Setting 3 raises the total from 33 to 57, so
        // that line is priced (57 − 33) / 3 = 8.
        f->cxGridView->setCellValue(1, QStringLiteral("ls_sl"), QStringLiteral("3"));
        QCoreApplication::processEvents();
        // The events are drained twice so the grid edit has reached the total before it is read.
        QCoreApplication::processEvents();
        EXPECT_EQ(f->tyfje->text().remove(QLatin1Char(',')), QStringLiteral("57.00"));
        // A gift: the wheelchair through the gift picker and its editor.
        dialogs.expect("F_Spxs_Add2", [this](QDialog *d) {
            auto *p = static_cast<QDialog *>(d);
            auto *picker = static_cast<DocGoodsPicker *>(p);
            // The gift picker lists one product, the wheelchair marked as a gift in SetUp.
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
        // A gift line shows the product name with the (赠品) suffix.
        EXPECT_EQ(f->cxGridView->cellText(2, "g_name"), QStringLiteral("轮椅(赠品)"));
        // A gift line opens the gift editor.
        ASSERT_TRUE(f->qLsxssp.locate("g_sn", S3));
        dialogs.expect("F_Spxs_Sele2", [](QDialog *e) { ui::key(e, Qt::Key_Escape); });
        // On a gift line btnModi opens the gift editor, F_Spxs_Sele2. Closing it with Esc leaves
        // the total at 57.
        ui::click(f, "btnModi");
        EXPECT_EQ(f->tyfje->text().remove(QLatin1Char(',')), QStringLiteral("57.00"));
        // Settlement 1, nothing received; save with audit and print.
        ui::select(f, "comJsfs", QStringLiteral("余款记入应收帐"));
        ui::setText(f, "tssje", QStringLiteral("0"));
        // The question appears because cs_shdj=1. Answering yes saves and audits in one step.
        boxes.expect("单据保存后将直接审核", Msg::Answer::Yes);
        ui::key(f, Qt::Key_F5);
        EXPECT_EQ(f->jsn->text(), QStringLiteral("XS24063010002"));
        EXPECT_EQ(f->qLsxssp.recordCount(), 0);
        ui::key(f, Qt::Key_Escape);
    });
    // Exactly one print, the one on save that cs_djzddy=1 asks for.
    EXPECT_EQ(out.printed.size(), 1);
    // Status 1 means audited. The other fields are the second customer, payable 57 and settlement
    // 1.
    EXPECT_EQ(queryScalar("select ls_status||'/'||kh_sn||'/'||ls_yfje||'/'||ls_jsfs from jxc_lsxsd where gl_djh=?", {NO}),
              QStringLiteral("1/100002/57/1"));
    // One posting for each of the three lines, the gift included.
    EXPECT_EQ(queryScalar("select count(*) from jxc_goodslist where gl_djh=? and gl_flag='xs'", {NO}), QStringLiteral("3"));
    // The gift left stock at price 0 with its cost.
    EXPECT_EQ(queryScalar("select ls_dj||'/'||ls_zje||'/'||ls_zcb||'/'||t_zp||'/'||t_ph from jxc_lsxssp where gl_djh=? and g_sn=?", {NO, S3}),
              QStringLiteral("0/0/60/(赠品)/W1"));
    // W1 held 30, and the gift took one unit.
    EXPECT_EQ(queryScalar("select t_sl from jxc_tkc where g_sn=? and t_ph='W1'", {S3}).toDouble(), 29);
    // S1 went from 10 to 8 after 2 sold, and S2 from 5 to 2 after 3 sold.
    EXPECT_EQ(rowsText(openSelect("select g_sn,kc_sl from jxc_kcsp where ck_sn=? and g_sn in (?,?) order by g_sn", {WH, S1, S2})),
              QStringLiteral("10010001|8\n10010002|2"));
    // The customer's latest receivable row carries the whole 57, since nothing was received.
    EXPECT_EQ(queryScalar("select k_ljje from jxc_ysyfk where k_type='kh' and k_ghskh=? order by id desc limit 1", {KH2}).toDouble(), 57);
    // The style picker before a print with cs_cs010, never in a continuous print.
    sysParams.chooseSaleStyle = true;
    dialogs.expect("F_PrinSele", [](QDialog *d) { ui::click(d, "btnOK"); });
    // The preview shows the style picker once, and its OK is taken.
    F_Spxs->previewStored(NO);
    EXPECT_EQ(out.previewed.size(), 1);
    // No picker is queued for this call, and the print count rises to 2.
    F_Spxs->printStored({NO});
    EXPECT_EQ(out.printed.size(), 2);
    sysParams.chooseSaleStyle = false;
    // The printed text is checked only where a PDF-to-text tool is available.
    if (pdfToTextAvailable()) {
        Report rep;
        ASSERT_TRUE(F_Spxs->preparePrint(rep, NO, "2"));
        const QString pdf = dir() + "xs.pdf";
        rep.exportPdf(pdf);
        const QString t = pdfText(pdf);
        // The amount in words of 57.00 has to appear along with the number, the customer, the
        // goods, the gift mark and its batch.
        for (const QString &part : {NO, QStringLiteral("乙医院"), QStringLiteral("血压计"), QStringLiteral("体温计"),
                                    QStringLiteral("(赠品)"), QStringLiteral("W1"), moneyToChinese("57.00")})
            EXPECT_TRUE(t.contains(part)) << part.toStdString();
    }
}

// The entry tab's print states what the stored document prints: the amount
// in words is the lines' sum (not the unpaid rest), paid in full or not.
TEST_F(SalesFormTest, TheEntryPrintCarriesTheStoredPrintsFigures)
{
    signIn();
    inSales("btn_Menu2_Btn1", [&](TF_Spxs *f) {
        const QString no = f->docNo();
        // 5 × 1728.3 = 8641.5, the payable set on each pass.
        sale::insertLines(no, "2024-06-30", {saleLine(S1, 5, 1728.3, 10)}, QStringLiteral("管理员"));
        f->header->comJsfs->setCurrentIndex(1); // the rest receivable: the save keeps the lines as they are
        // One pass is paid in full and one only in part. The amount in words must not change
        // between them.
        for (const double paid : {8641.5, 3877.57}) {
            SCOPED_TRACE(paid);
            f->header->setPayable(8641.5);
            f->header->setPaid(paid);
            Report entry;
            ASSERT_TRUE(f->preparePrint(entry, no, "1"));
            // yf and yf2 both give the words of the payable 8641.50, not the unpaid rest.
            EXPECT_EQ(entry.variable("yf2"), moneyToChinese("8641.50"));
            EXPECT_EQ(entry.variable("yf"), moneyToChinese("8641.50"));
            EXPECT_EQ(entry.variable("sf"), moneyToChinese(QString::number(paid, 'f', 2)));

            // Saved as it stands (pending), the stored print gives the same.
            qint64 id = 0;
            // The header is built from the form's own fields, so the stored print draws on the
            // same customer, warehouse, handler and account.
            sale::SaleHeader h = saleHeader(no, f->partner->code(), 8641.5, paid, f->header->settleIndex());
            h.ckSn = f->header->warehouseSn();
            h.uSn = f->header->handlerSn();
            h.account = f->header->account();
            // saveSale returns the number saved under, which must be the form's number.
            ASSERT_EQ(sale::saveSale(h, &id), no);
            Report stored;
            ASSERT_TRUE(f->preparePrint(stored, no, "2"));
            for (const char *v : {"yf", "sf", "yf2", "xxyf", "xxsf", "khName", "khLxr", "khTele", "khAddress", "khNote", "khqk",
                                  "ljqkje", "ckName", "uName", "Kmmc", "aName", "checker", "chkrq", "comName"})
                EXPECT_EQ(entry.variable(v), stored.variable(v)) << v;
            // The header is deleted after each pass, so the next pass saves afresh under the same
            // number. The lines stay until after the loop.
            execSql("delete from jxc_lsxsd where id=?", {id});
        }
        execSql("delete from jxc_lsxssp where gl_djh=?", {no});
        ui::key(f, Qt::Key_Escape);
    });
}

TEST_F(SalesFormTest, CheckOutCaptions)
{
    // cs_cs008=1 is set before signing in, so the main window opens the form from this entry with
    // these captions.
    execSql("update jxc_xtcs set cs_cs008=1");
    signIn();
    inSales("btn_Menu2_BtnC", [](TF_Spxs *f) {
        EXPECT_EQ(f->windowTitle(), QStringLiteral("复核出库"));
        EXPECT_EQ(f->Label1->text(), QStringLiteral("复核出库"));
        ui::key(f, Qt::Key_Escape);
    });
}

// A later date refused at the question leaves the fresh sale as it was:
// its date back in the box and the number drawn for it.
TEST_F(SalesFormTest, RefusedLaterDateKeepsTheEntryDate)
{
    signIn();
    inSales("btn_Menu2_Btn1", [this](TF_Spxs *f) {
        const QString no = f->jsn->text();
        // The question is answered no, so the later date must not stick.
        boxes.expect("大于计算机的当前日期", Msg::Answer::No);
        // 5 July is later than the fixed 30 June, which raises the question.
        f->dateEdit->setDate(QDate(2024, 7, 5));
        EXPECT_EQ(boxes.pending(), 0);
        EXPECT_EQ(f->dateEdit->date(), QDate(2024, 6, 30));
        EXPECT_EQ(f->jsn->text(), no);
        ui::key(f, Qt::Key_Escape);
    });
}

TEST_F(SalesFormTest, ReturnFromTheMenuSavedAuditedAndCancelled)
{
    // An audited sale of 2 of S1 (batch B1) to the second customer.
    execSql("update jxc_xtcs set cs_xt=1, cs_djzddy=0");
    signIn();
    execSql("delete from jxc_tkc where g_sn=?", {S1});
    // S1's stock is all in B1 with 10 units, so the sale takes 2 from B1 and leaves 8.
    execSql("insert into jxc_tkc (g_sn,ck_sn,t_ph,t_yxq,t_scrq,t_mjph,t_sl) values (?,?,'B1','2026-05','2024-01-02','M1',10)", {S1, WH});
    const QString XS = QStringLiteral("XS24063010001");
    sale::NewLine l = saleLine(S1, 2, 20, 10, "B1", "2026-05");
    l.scrq = QStringLiteral("2024-01-02");
    l.mjph = QStringLiteral("M1");
    // 2 × 20 = 40, nothing paid, settlement 1, so the whole 40 goes to the customer's receivable.
    auditedSale(XS, {l}, 40, 0, 1);
    // The receivable is kept as text, so the cancel at the end must restore it exactly.
    const QString receivable = getYsyfkLjje(KH2, "kh");
    EXPECT_EQ(receivable.toDouble(), 40);
    const QString XT = QStringLiteral("XT24063010001");
    // The handler is queued before the return entry is clicked at the end of the test.
    dialogs.expect("F_Xsth", [&](QDialog *d) {
        auto *f = static_cast<TF_Xsth *>(d);
        EXPECT_EQ(f->jsn->text(), XT);
        ui::click(f, "btnSeleGhs");
        ASSERT_TRUE(f->partner->list.locate("kh_sn", KH2));
        ui::key(f, Qt::Key_F5);
        // With cs_xt only the goods sold to the customer from the warehouse.
        dialogs.expect("F_Xsth_Add", [this](QDialog *p) {
            auto *picker = static_cast<DocGoodsPicker *>(p);
            ASSERT_EQ(picker->openGoods().recordCount(), 1);
            EXPECT_EQ(picker->openGoods().text("g_sn"), S1);
            dialogs.expect("F_Xsth_Sele", [](QDialog *e) {
                EXPECT_EQ(ui::text(e, "tph"), QStringLiteral("B1"));
                // The return editor also prices at the customer's level of 18.
                EXPECT_EQ(ui::text(e, "tgsj"), QStringLiteral("18"));
                ui::setText(e, "tsl", QStringLiteral("2"));
                ui::click(e, "btnOK");
            });
            ui::key(p, Qt::Key_F8);
            ui::render(p);
            ui::key(p, Qt::Key_F5);
        });
        ui::key(f, Qt::Key_F2);
        ASSERT_EQ(f->qXsth.recordCount(), 1);
        // 2 × 18 = 36.00.
        EXPECT_EQ(f->tyfje->text().remove(QLatin1Char(',')), QStringLiteral("36.00"));
        boxes.expect("单据保存后将直接审核", Msg::Answer::Yes);
        ui::key(f, Qt::Key_F5);
        EXPECT_EQ(f->jsn->text(), QStringLiteral("XT24063010002"));
        ui::render(f);
        // The return is audited with a negative payable, −36, nothing paid and settlement 1.
        EXPECT_EQ(queryScalar("select th_status||'/'||th_yfje||'/'||th_sfje||'/'||th_jsfs from jxc_xsthd where gl_djh=?", {XT}),
                  QStringLiteral("1/-36/0/1"));
        // B1 goes from 8 back to 10, and the warehouse stock from 8 back to 10.
        EXPECT_EQ(queryScalar("select t_sl from jxc_tkc where g_sn=? and t_ph='B1'", {S1}).toDouble(), 10);
        EXPECT_EQ(queryScalar("select kc_sl from jxc_kcsp where g_sn=? and ck_sn=?", {S1, WH}).toDouble(), 10);
        EXPECT_EQ(queryScalar("select count(*) from jxc_goodslist where gl_djh=? and gl_flag='xt'", {XT}), QStringLiteral("1"));
        // The batch as it is stored: the goods go back into it.
        EXPECT_EQ(queryScalar("select t_ph||'/'||t_yxq||'/'||t_scrq||'/'||t_mjph from jxc_xsthsp where gl_djh=?", {XT}),
                  QStringLiteral("B1/2026-05/2024-01-02/M1"));
        // The receivable of 40 is reduced by the return's 36, leaving 4.
        EXPECT_EQ(getYsyfkLjje(KH2, "kh").toDouble(), 4);
        // Cancelled from the query tab: every figure back.
        f->showTab(2);
        ASSERT_EQ(f->queryTab->qGhsDJ.recordCount(), 1);
        boxes.expect("您的操作将取消当前选中的已审核单据：" + XT, Msg::Answer::Yes);
        ui::click(f->queryTab, "btn_UnChk");
        // The cancelled return leaves the list of audited returns.
        EXPECT_EQ(f->queryTab->qGhsDJ.recordCount(), 0);
        ui::render(f);
        ui::key(f, Qt::Key_Escape);
    });
    main->entryClick("btn_Menu2_Btn4");
    EXPECT_EQ(queryScalar("select th_status from jxc_xsthd where gl_djh=?", {XT}), QStringLiteral("0"));
    // Cancelling takes the 2 units out of B1 again, back to the sale's 8.
    EXPECT_EQ(queryScalar("select t_sl from jxc_tkc where g_sn=? and t_ph='B1'", {S1}).toDouble(), 8);
    EXPECT_EQ(queryScalar("select kc_sl from jxc_kcsp where g_sn=? and ck_sn=?", {S1, WH}).toDouble(), 8);
    EXPECT_EQ(getYsyfkLjje(KH2, "kh"), receivable);
}

TEST_F(SalesFormTest, WholeReturnFromTheSalesQueryThroughTheMainWindow)
{
    execSql("update jxc_xtcs set cs_djzddy=0");
    signIn();
    // An audited sale with a batch line and a gift line.
    const QString XS = QStringLiteral("XS24063010001");
    // A gift line priced 0 with cost 60 from batch W1.
    sale::NewLine g = saleLine(S3, 1, 0, 60, "W1", "2026-05");
    g.scrq = QStringLiteral("2024-01-02");
    g.gift = true;
    // Payable 40 paid 40 under settlement 0. The gift adds nothing to the payable.
    auditedSale(XS, {saleLine(S1, 2, 20, 10), g}, 40, 40, 0);
    const QString XT = QStringLiteral("XT24063010001");
    inSales("btn_Menu2_Btn1", [&](TF_Spxs *f) {
        f->showTab(2);
        ASSERT_TRUE(f->queryTab->qGhsDJ.locate("djh", XS));
        // The main window opens the return with the sale's lines.
        dialogs.expect("F_Xsth", [&](QDialog *d) {
            auto *r = static_cast<TF_Xsth *>(d);
            EXPECT_EQ(r->jsn->text(), XT);
            EXPECT_EQ(r->tkh->text(), QStringLiteral("乙医院"));
            // The customer comes from the sale and cannot be changed.
            EXPECT_FALSE(r->tkh->isEnabled());
            ASSERT_EQ(r->qXsth.recordCount(), 2);
            // The S1 line has an empty batch because it was sold without one. Both lines point
            // back to the sale through gl_djh2.
            EXPECT_EQ(rowsText(openSelect("select g_sn,th_sl,t_ph,gl_djh2 from jxc_xsthsp where gl_djh=? order by id", {XT})),
                      S1 + "|2||" + XS + "\n" + S3 + "|1|W1|" + XS);
            // F7 with lines entered.
            boxes.expect("请先保存本次的退货单据！");
            // F7 is refused while lines are entered.
            ui::key(r, Qt::Key_F7);
            execSql("update jxc_xtcs set cs_shdj=0");
            // With cs_shdj=0 reloaded, the save below leaves the return pending instead of
            // auditing it.
            loadSysParams();
            boxes.expect("单据保存后处于“未审核”状态", Msg::Answer::Yes);
            ui::key(r, Qt::Key_F5);
            // Even a pending return marks the sale as returned, under the return's number.
            EXPECT_EQ(queryScalar("select ls_th||'/'||ls_fdmc from jxc_lsxsd where gl_djh=?", {XS}), "1/" + XT);
            // The pending return deleted: the sale may be returned again.
            r->showTab(1);
            ASSERT_EQ(r->pendingTab->qShdj.recordCount(), 1);
            // The return's payable is the negative of the sale's 40.
            EXPECT_DOUBLE_EQ(r->pendingTab->qShdj.num("th_yfje"), -40);
            // The pending list prints with its own template.
            QFile::copy(QStringLiteral(HV_TEST_DATA "/../../dist/report/xsthdsh.fr3"), dir() + "report/xsthdsh.fr3");
            RecordingReportOutput out;
            r->pendingTab->printList();
            EXPECT_EQ(out.previewed.size(), 1);
            ui::render(r);
            boxes.expect("您确定要删除“待审核”单据吗！", Msg::Answer::Yes);
            ui::click(r->pendingTab, "btn_Dele");
            // Deleting the pending return clears the mark from the sale.
            EXPECT_EQ(queryScalar("select ls_th||'/'||ls_fdmc from jxc_lsxsd where gl_djh=?", {XS}), QStringLiteral("0/"));
            ui::key(r, Qt::Key_Escape);
        });
        // The whole-return button opens the return form queued above.
        ui::click(f->queryTab, "btn_Zdth");
    });
    // No return header is left after the pending one was deleted.
    EXPECT_EQ(queryScalar("select count(*) from jxc_xsthd"), QStringLiteral("0"));
}

TEST_F(SalesFormTest, WholeReturnThroughTheSalesQueryFromTheReturnEntry)
{
    // An audited sale of 2 of S1 from batch B1 to the second customer.
    execSql("update jxc_xtcs set cs_djzddy=0");
    signIn();
    execSql("delete from jxc_tkc where g_sn=?", {S1});
    execSql("insert into jxc_tkc (g_sn,ck_sn,t_ph,t_yxq,t_scrq,t_mjph,t_sl) values (?,?,'B1','2026-05','2024-01-02','M1',10)", {S1, WH});
    const QString XS = QStringLiteral("XS24063010001");
    sale::NewLine l = saleLine(S1, 2, 20, 10, "B1", "2026-05");
    l.scrq = QStringLiteral("2024-01-02");
    l.mjph = QStringLiteral("M1");
    auditedSale(XS, {l}, 40, 0, 1);
    ASSERT_EQ(queryScalar("select t_sl from jxc_tkc where g_sn=? and t_ph='B1'", {S1}).toDouble(), 8);
    const QString XT = QStringLiteral("XT24063010001");
    dialogs.expect("F_Xsth", [&](QDialog *d) {
        auto *f = static_cast<TF_Xsth *>(d);
        // The whole-return button is hidden on the return form opened from its own entry, where F7
        // opens the query instead.
        EXPECT_FALSE(f->btnZdth->isVisible());
        // F7 opens the query; its 整单退货 brings the sale's lines and batches.
        dialogs.expect("F_Xsdjcx", [&](QDialog *q) {
            EXPECT_EQ(q->windowTitle(), QStringLiteral("销售退货查询"));
            auto *j = static_cast<TF_Xsdjcx *>(q);
            ASSERT_TRUE(j->query->qGhsDJ.locate("djh", XS));
            ui::render(q);
            // The button fills the return with the sale's lines and batches, and the query closes.
            ui::click(q, "btn_Zdth");
        });
        ui::key(f, Qt::Key_F7);
        EXPECT_EQ(f->jsn->text(), XT);
        EXPECT_EQ(f->tkh->text(), QStringLiteral("乙医院"));
        ASSERT_EQ(f->qXsth.recordCount(), 1);
        EXPECT_EQ(queryScalar("select t_ph||'/'||t_yxq||'/'||t_scrq||'/'||t_mjph||'/'||gl_djh2 from jxc_xsthsp where gl_djh=?", {XT}),
                  "B1/2026-05/2024-01-02/M1/" + XS);
        boxes.expect("请先保存本次的退货单据！");
        // A second F7 with lines entered is refused.
        ui::key(f, Qt::Key_F7);
        boxes.expect("单据保存后将直接审核", Msg::Answer::Yes);
        // This save audits because the fixture keeps cs_shdj=1.
        ui::key(f, Qt::Key_F5);
        // Saved and audited: the goods back into their batch, the sale marked.
        EXPECT_EQ(queryScalar("select th_status from jxc_xsthd where gl_djh=?", {XT}), QStringLiteral("1"));
        // B1 goes from 8 back to 10.
        EXPECT_EQ(queryScalar("select t_sl from jxc_tkc where g_sn=? and t_ph='B1'", {S1}).toDouble(), 10);
        EXPECT_EQ(queryScalar("select ls_th||'/'||ls_fdmc from jxc_lsxsd where gl_djh=?", {XS}), "1/" + XT);
        // A second whole return of the sale is refused.
        dialogs.expect("F_Xsdjcx", [&](QDialog *q) {
            auto *j = static_cast<TF_Xsdjcx *>(q);
            ASSERT_TRUE(j->query->qGhsDJ.locate("djh", XS));
            boxes.expect(sale::kReturnedWhole);
            // The sale already carries a whole return, so the button draws the kReturnedWhole
            // refusal. reject then closes the query.
            ui::click(q, "btn_Zdth");
            q->reject();
        });
        ui::key(f, Qt::Key_F7);
        // The refused return leaves the form without lines.
        EXPECT_EQ(f->qXsth.recordCount(), 0);
        ui::render(f);
        ui::key(f, Qt::Key_Escape);
    });
    main->entryClick("btn_Menu2_Btn4");
    // The audited return is the only return header.
    EXPECT_EQ(queryScalar("select count(*) from jxc_xsthd"), QStringLiteral("1"));
}
