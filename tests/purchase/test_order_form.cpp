// The purchase order from the main window's 采购订单 entry (purchase orders
// on): the picker's one-step rounding beside the receipt's two steps, save,
// audit and voiding in the order's tabs, the header edit of a pending order;
// the whole-order and line imports into a receipt through the receipt's
// 导入订单, the receipt's posting counting onto the order, its cancel taking
// it off again, and the order's cancel refused while goods were received.
#include "base/clock.h"
#include "books/doc_cart.h"
#include "books/doc_kinds.h"
#include "books/login_state.h"
#include "engine/un_check.h"
#include "purchase/orders.h"
#include "ui/doc_form/order_query_tab.h"
#include "purchase/orders.h"
#include "purchase/receipts.h"
#include "purchase/tf_cgd.h"
#include "purchase/tf_cgd_add.h"
#include "purchase/tf_cgd_sele.h"
#include "purchase/tf_cgjh.h"
#include "ui/kept_form.h"
#include "purchase/tf_cgjh_importdd.h"
#include "shell/tf_main_form.h"
#include "tests/purchase/receipt_fixture.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/report_support.h"
#include "tests/support/scripted_prompter.h"
#include "ui/data_grid.h"
#include "ui/doc_form/entry_bar.h"
#include "ui/doc_form/header_fields.h"
#include "ui/doc_form/partner_panel.h"
#include "ui/doc_form/pending_tab.h"
#include "ui/form_registry.h"
#include "ui/keyed_combo.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTextEdit>

namespace {
// Fixture for the order form tests: SetUp pins the clock and system parameters and copies the
// order report templates, signIn opens the main window as admin, and auditedOrder builds an
// audited order straight through porder without any form.
class OrderFormTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // Provisional numbers take their date from this fixed time, so the first order number is
        // CD24063010001 and the first receipt number is CJ24063010001.
        setFixedNow(QDateTime(QDate(2024, 6, 30), QTime(10, 0, 0)));
        // One update sets every parameter the tests rely on; cs_shdj=0 makes a save leave the
        // order pending, which the first test's 未审核 prompt needs, and the import test later
        // switches it to 1.
        execSql("update jxc_xtcs set cs_xsws=2, cs_jews=2, cs_zjews=0, cs_shdj=0, cs_cgje=0, cs_xsjgts=1, cs_cs007=1, "
                "cs_cs016=0, cs_djzddy=0, cs_cs011=0, cs_sprk=0, cs_fzdw=0, cs_hs=1, cs_jhzk=1, cs_cgdj=2, cs_djrq=0, "
                "cs_bcqdy=0, cs_xjyh=0, cs_kc=0, cs_tax=0, cs_posrq=0");
        addReceiptGoodsAndSupplier();
        // The order report templates are copied into the test directory's report folder before any
        // form opens; QFile::copy leaves a file that already exists in place.
        QDir().mkpath(dir() + "report");
        for (const char *t : {"cgd.fr3", "cgd2.fr3"})
            QFile::copy(QStringLiteral(HV_TEST_DATA "/../../dist/report/") + QLatin1String(t), dir() + "report/" + QLatin1String(t));
    }
    void TearDown() override
    {
        // The main window is reset first, then the global order form is deleted and nulled so the
        // next test builds a new one, and the kept receipt form is dropped; an empty QDateTime
        // goes back to the real clock before the base teardown.
        main.reset();
        delete F_Cgd;
        F_Cgd = nullptr;
        dropKeptForm<TF_Cgjh>();
        setFixedNow(QDateTime());
        ShellTest::TearDown();
    }
    // Every test calls this first; the login expectation is registered before FormShow raises the
    // dialog, and loadSysParams then reads the parameters written in SetUp.
    void signIn()
    {
        main = std::make_unique<TF_MainForm>();
        dialogs.expect("F_Login", [](QDialog *d) {
            ui::select(d, "comAdmin", "admin");
            ui::click(d, "btnOK");
        });
        main->FormShow();
        loadSysParams();
    }
    // The first warehouse and user by id, so saved headers point at rows that exist.
    QString ck() const { return queryScalar("select ck_sn from jxc_ckxx order by id limit 1"); }
    QString staff() const { return queryScalar("select u_sn from jxc_user order by id limit 1"); }
    // An audited order of supplier 100002: P1 × 3 at 10 and P2 × 2 at 5.
    QString auditedOrder()
    {
        // Lines go in under the provisional number first; saveOrder returns the number it actually
        // stored under, and checkDj audits that header by the id it writes back.
        const QString date = QStringLiteral("2024-06-30");
        const QString no = porder::provisionalNo(date);
        // Each tuple is goods, price and quantity; jh_je and jh_zje take dj*sl (30 for P1, 10 for
        // P2), and batch OB later turns up as t_ph on an imported receipt line.
        for (const auto &[g, dj, sl] : {std::tuple{P1, 10.0, 3.0}, std::tuple{P2, 5.0, 2.0}})
            execSql("insert into jxc_cgsp (gl_djh,g_sn,a_name,jh_dj,jh_sl,jh_je,jh_zje,jh_tax,jh_taxdj,jh_taxje,jh_zsl,jh_dzl,"
                    "dw_name,t_ph) values (?,?,'admin',?,?,?,?,0,?,0,?,1,'台','OB')",
                    {no, g, dj, sl, dj * sl, dj * sl, dj, sl});
        porder::OrderHeader h;
        h.docNo = no;
        h.date = date;
        h.ghsSn = "100002";
        h.ghsName = "甲医疗器械";
        h.ckSn = ck();
        h.ckName = "x";
        h.uSn = staff();
        h.uName = "x";
        // 40 is the line total, 30 + 10.
        h.payable = h.paid = 40;
        h.note = "订单备注";
        qint64 id = 0;
        const QString saved = porder::saveOrder(h, &id);
        EXPECT_EQ(porder::checkDj(id, saved), "");
        return saved;
    }
    // Reads a single value as a number, so amounts compare with EXPECT_DOUBLE_EQ rather than as
    // text.
    double num(const QString &sql, const Params &p = {}) { return queryScalar(sql, p).toDouble(); }
    std::unique_ptr<TF_MainForm> main;
};
} // namespace

TEST_F(OrderFormTest, OrderEnteredRoundedOnceSavedAuditedVoidedFromTheMenu)
{
    signIn();
    dialogs.expect("F_Cgd", [this](QDialog *d) {
        auto *f = static_cast<TF_Cgd *>(d);
        EXPECT_EQ(f->windowTitle(), "采购进货");
        // First provisional order number for the fixed date.
        EXPECT_EQ(f->jsn->text(), "CD24063010001");
        f->partner->setPartner("100002", "甲医疗器械");
        dialogs.expect("F_Cgd_Add", [](QDialog *d) {
            auto *p = static_cast<TF_Cgd_Add *>(d);
            ASSERT_GT(p->qGoods.recordCount(), 0);
            ASSERT_TRUE(p->qGoods.locate("g_sn", P1));
            // Adds the located goods P1 to the cart, giving the one cart row whose id the edits
            // below use.
            p->autoSelect();
            ASSERT_EQ(p->qCart.recordCount(), 1);
            EXPECT_FALSE(p->cxGrid1View->column("t_ph")->visible); // no batch columns in the cart
            const qint64 id = p->qCart.integer("id");
            // 1.005 × 3 rounded once: 3.02 (the receipt's two steps give 3.03).
            EXPECT_EQ(p->cartChange(id, "dj", "1.005"), "");
            EXPECT_EQ(p->cartChange(id, "sl", "3"), "");
            EXPECT_DOUBLE_EQ(queryScalar("select ts_je from jxc_tempspxf2 where id=?", {id}).toDouble(), 3.02);
            // A non-numeric quantity returns a message and leaves the stored quantity at 3, as the
            // next check shows.
            EXPECT_NE(p->cartChange(id, "sl", "abc"), ""); // refused, nothing written
            EXPECT_DOUBLE_EQ(queryScalar("select ts_sl from jxc_tempspxf2 where id=?", {id}).toDouble(), 3);
            ui::render(p);
            // F5 confirms the cart, and its row becomes the order line counted after F2 returns.
            ui::key(p, Qt::Key_F5);
        });
        ui::key(f, Qt::Key_F2);
        ASSERT_EQ(f->qJhsp.recordCount(), 1);
        EXPECT_DOUBLE_EQ(f->qJhsp.num("jh_je"), 3.02);
        // An in-grid quantity of 0 stores 1; the total follows at once.
        EXPECT_EQ(porder::setChange(f->qJhsp.integer("id"), "sl", "0", {f->docNo()}), "");
        EXPECT_DOUBLE_EQ(num("select jh_sl from jxc_cgsp where gl_djh='CD24063010001'"), 1);
        // The editor with the supplier's quotation in front.
        execSql("insert into jxc_ghsbj (g_sn,gb_bj,ghs_sn,gb_bjrq,u_sn,gb_note) values (?,8.5,'100002','2024-06-01',?,'')",
                {P1, staff()});
        dialogs.expect("F_Cgd_Sele", [](QDialog *d) {
            auto *e = static_cast<TF_Cgd_Sele *>(d);
            ui::render(e);
            EXPECT_EQ(e->cxPage->currentWidget(), e->quotesTab);
            e->takeQuotation();
            e->tsl->setText("4");
            // setText does not emit textEdited, so the signal is raised by hand for the editor to
            // recompute; 8.5 × 4 gives the 34 checked after the dialog closes.
            emit e->tsl->textEdited("4");
            ui::click(e, "btnOK");
        });
        f->btnModiClick();
        EXPECT_DOUBLE_EQ(f->qJhsp.num("jh_dj"), 8.5);
        EXPECT_DOUBLE_EQ(f->qJhsp.num("jh_zje"), 34);
        // The entry's preview: the form's supplier, handler and amounts.
        {
            // The recording output collects previews and their name=value variables while it is in
            // scope; 34 appears both as xxyf and in capital form as yf.
            RecordingReportOutput out;
            f->printEntry(true);
            ASSERT_EQ(out.previewed.size(), 1);
            const QStringList vars = out.variables.value(0);
            EXPECT_TRUE(vars.contains("ghsBh=100002")) << vars.join(' ').toStdString();
            EXPECT_TRUE(vars.contains("xxyf=34")) << vars.join(' ').toStdString();
            EXPECT_TRUE(vars.contains("yf=叁拾肆元整")) << vars.join(' ').toStdString();
        }
        // Saved pending.
        boxes.expect("单据保存后处于“未审核”状态", Msg::Answer::Yes);
        ui::key(f, Qt::Key_F5);
        // After the save the entry tab moves to the next number and clears its lines.
        EXPECT_EQ(f->jsn->text(), "CD24063010002");
        EXPECT_EQ(f->qJhsp.recordCount(), 0);
        // The pending tab: audited there.
        f->showTab(1);
        ASSERT_EQ(f->pendingTab->qShdj.recordCount(), 1);
        ui::render(f);
        boxes.expect("您的操作将审核当前选中的单据", Msg::Answer::Yes);
        // Auditing from the pending tab takes the order off that list.
        f->pendingTab->checkSelected();
        EXPECT_EQ(f->pendingTab->qShdj.recordCount(), 0);
        // The query: voided, hidden unless void orders are asked for, restored.
        f->showTab(2);
        DocOrderQueryTab *q = f->queryTab;
        ASSERT_EQ(q->qCgd.recordCount(), 1);
        // dsl carries the ordered quantity, 4 after the edit in the editor.
        EXPECT_DOUBLE_EQ(q->qCgsp.num("dsl"), 4);
        ui::render(f);
        boxes.expect("单据作废后不能继续导入到采购进货", Msg::Answer::Yes);
        // Voiding hides the order from the query until chkQk asks for void orders; a second toggle
        // restores it.
        q->toggleVoid();
        EXPECT_EQ(q->qCgd.recordCount(), 0);
        q->chkQk->click();
        ASSERT_EQ(q->qCgd.recordCount(), 1);
        boxes.expect("您的操作将取消该单据的作废状态", Msg::Answer::Yes);
        q->toggleVoid();
        // The cancel refuses in the lines view, then goes through (nothing received).
        q->showView(true);
        EXPECT_EQ(q->qCgsp2.recordCount(), 1);
        boxes.expect("取消审核操作只能在“单据表”进行。", Msg::Answer::Ok);
        // In the lines view the cancel is refused with a notice, so the view is switched back to
        // the document table before the cancel that goes through.
        q->unCheckSelected();
        q->showView(false);
        boxes.expect("您的操作将取消审核当前的单据", Msg::Answer::Yes);
        q->unCheckSelected();
        EXPECT_EQ(q->qCgd.recordCount(), 0);
        ui::key(f, Qt::Key_Escape);
    });
    main->entryClick("btn_Menu1_Btn7");
    EXPECT_EQ(queryScalar("select j_status from jxc_cgd where gl_djh='CD24063010001'"), "0");
    // The save wrote a log line that begins with the order number.
    EXPECT_FALSE(queryScalar("select 1 from jxc_log where log_note like '增加未审核采购订单CD24063010001%'").isEmpty());
    // The receipt's picker rounds in two steps.
    const qint64 row = cart::add(P1, 1, false, QString());
    EXPECT_EQ(cart::setChange(row, "dj", "1.005", cart::Rounding::TwoStep), "");
    EXPECT_EQ(cart::setChange(row, "sl", "3", cart::Rounding::TwoStep), "");
    EXPECT_DOUBLE_EQ(num("select ts_je from jxc_tempspxf2 where id=?", {row}), 3.03);
}

TEST_F(OrderFormTest, PendingOrderHeaderEditMovesEveryLineToTheNewDatesNumber)
{
    signIn();
    const QString date = QStringLiteral("2024-06-30");
    const QString no = porder::provisionalNo(date);
    // Two lines from two operators under one provisional number, and a header stored at 09:15, let
    // the checks tell a kept time from a rewritten one.
    execSql("insert into jxc_cgsp (gl_djh,g_sn,a_name,jh_dj,jh_sl,jh_zje) values (?,?,'admin',10,1,10),(?,?,'other',5,1,5)",
            {no, P1, no, P2});
    execSql("insert into jxc_cgd (gl_djh,ghs_sn,ck_sn,j_jhrq,j_yfje,j_sfje,u_sn,a_name,j_status,j_qk,j_jsfs) "
            "values (?,'100002',?,'2024-06-30 09:15',15,15,?,'admin',0,0,0)",
            {no, ck(), staff()});
    dialogs.expect("F_Cgd", [&](QDialog *d) {
        auto *f = static_cast<TF_Cgd *>(d);
        const QString entryNo = f->jsn->text();
        f->showTab(1);
        ASSERT_EQ(f->pendingTab->qShdj.recordCount(), 1);
        // Only the note: number and stored time stay.
        dialogs.expect("F_Cgd_Modi", [](QDialog *d) {
            ui::render(d);
            // A 250-character note is stored as 200 characters.
            ui::find<QTextEdit>(d, "tnote")->setPlainText(QString(250, QChar(u'注')));
            ui::key(d, Qt::Key_F5);
        });
        ui::click(f->pendingTab, "btn_Date");
        // A note-only edit leaves both number and stored time as they were.
        EXPECT_EQ(queryScalar("select j_jhrq from jxc_cgd where gl_djh=?", {no}), "2024-06-30 09:15");
        EXPECT_EQ(queryScalar("select length(j_note) from jxc_cgd where gl_djh=?", {no}), "200");
        // A new date: a number of that day, every operator's line follows.
        dialogs.expect("F_Cgd_Modi", [](QDialog *d) {
            // Changing the date renumbers the order in the dialog at once, to the first number of
            // 28 June.
            ui::find<QDateEdit>(d, "dateCg")->setDate(QDate(2024, 6, 28));
            EXPECT_EQ(ui::text(d, "gldjh"), "CD24062810001");
            ui::key(d, Qt::Key_F5);
        });
        ui::click(f->pendingTab, "btn_Date");
        // The header edit renumbers the pending order, not the number waiting on the entry tab.
        EXPECT_EQ(f->jsn->text(), entryNo); // the entry tab keeps its number
        ui::render(f);
        ui::key(f, Qt::Key_Escape);
    });
    main->entryClick("btn_Menu1_Btn7");
    EXPECT_EQ(queryScalar("select count(*) from jxc_cgsp where gl_djh='CD24062810001'"), "2");
    // Both operators' lines moved to the new number, and the new time uses the fixed clock's
    // 10:00.
    EXPECT_EQ(queryScalar("select j_jhrq from jxc_cgd where gl_djh='CD24062810001'"), "2024-06-28 10:00");
}

TEST_F(OrderFormTest, WholeOrderImportedIntoAReceiptCountsBackOntoTheOrder)
{
    signIn();
    const QString order = auditedOrder();
    const QString ckSn = ck();
    // Another operator holds the receipt's provisional number.
    execSql("insert into jxc_jhsp (gl_djh,g_sn,a_name,jh_dj,jh_sl,jh_zje) values ('CJ24063010001',?,'other',1,1,1)", {P3});
    execSql("update jxc_xtcs set cs_shdj=1");
    loadSysParams();
    dialogs.expect("F_Cgjh", [&](QDialog *d) {
        auto *f = static_cast<TF_Cgjh *>(d);
        EXPECT_TRUE(f->btnCgdImport->isVisible());
        dialogs.expect("F_Cgjh_ImportDD", [&](QDialog *d) {
            auto *i = static_cast<TF_Cgjh_ImportDD *>(d);
            ASSERT_EQ(i->qCgd3.recordCount(), 1);
            EXPECT_EQ(i->qCgsp3.recordCount(), 2);
            ui::render(i);
            // The whole-order import fills supplier, source number tsn2, note and payable 40.00
            // from the order header.
            ui::click(i, "btn_OK3");
        });
        ui::click(f, "btnCgdImport");
        EXPECT_EQ(f->jsn->text(), "CJ24063010002");
        ASSERT_EQ(f->qJhsp.recordCount(), 2);
        EXPECT_EQ(f->partner->box->text(), "甲医疗器械");
        EXPECT_EQ(f->header->tsn2->text(), order);
        EXPECT_EQ(f->header->tnote->text(), "订单备注");
        EXPECT_EQ(f->header->tyfje->text(), "40.00");
        EXPECT_EQ(f->qJhsp.text("gl_djh2"), order);
        EXPECT_EQ(f->qJhsp.text("t_ph"), "OB");
        EXPECT_EQ(f->qJhsp.text("t_ysjl"), "验收合格");
        // id3 on the receipt line holds the order line's id2, linking the two for the counting
        // back.
        EXPECT_EQ(f->qJhsp.text("id3"), queryScalar("select id2 from jxc_cgsp where gl_djh=? and g_sn=?", {order, P1}));
        // Importing the whole order again replaces the lines.
        dialogs.expect("F_Cgjh_ImportDD", [](QDialog *d) { ui::click(d, "btn_OK3"); });
        ui::click(f, "btnCgdImport");
        EXPECT_EQ(f->qJhsp.recordCount(), 2);
        boxes.expect("单据保存后将直接审核", Msg::Answer::Yes);
        ui::key(f, Qt::Key_F5);
        ui::render(f);
        ui::key(f, Qt::Key_Escape);
    });
    main->entryClick("btn_Menu1_BtnA");
    const QString cj = "CJ24063010002";
    EXPECT_EQ(queryScalar("select j_status from jxc_jhd where gl_djh=?", {cj}), "1");
    EXPECT_EQ(queryScalar("select count(*) from jxc_jhsp where gl_djh='CJ24063010001' and a_name='other'"), "1");
    // Posting the receipt counts the 3 received onto P1's order line and sets its jh_qxsl flag.
    EXPECT_DOUBLE_EQ(num("select jh_rksl from jxc_cgsp where gl_djh=? and g_sn=?", {order, P1}), 3);
    EXPECT_TRUE(isTrue(queryScalar("select jh_qxsl from jxc_cgsp where gl_djh=? and g_sn=?", {order, P1})));
    // Received against: not cancelled, and no longer offered for import.
    EXPECT_EQ(porder::unCheck(order), porder::kReceivedAgainst);
    Params ps;
    EXPECT_EQ(openSelect(porder::importOrdersSql("2024-06-01", "2024-06-30", "-1", "", false, ps), ps).rowCount(), 0);
    // The receipt's cancel takes the quantities off again; the order then cancels.
    ScriptedPrompter yes;
    yes.answerAllYes(true);
    EXPECT_EQ(unCheckCj(cj, yes), UnCheckResult::Cancelled);
    EXPECT_DOUBLE_EQ(num("select jh_rksl from jxc_cgsp where gl_djh=? and g_sn=?", {order, P1}), 0);
    EXPECT_FALSE(isTrue(queryScalar("select jh_qxsl from jxc_cgsp where gl_djh=? and g_sn=?", {order, P1})));
    EXPECT_EQ(porder::unCheck(order), "");
    EXPECT_EQ(queryScalar("select j_status from jxc_cgd where gl_djh=?", {order}), "0");
    (void)ckSn;
}

TEST_F(OrderFormTest, OrderLinesChosenInTheDetailAreAddedAndVoidOrdersAreNotOffered)
{
    signIn();
    const QString order = auditedOrder();
    // P1 fully received leaves only P2's line open, hence one row.
    execSql("update jxc_cgsp set jh_rksl=3 where gl_djh=? and g_sn=?", {order, P1}); // P1 fully received
    // The target's receipt number, date and a name that the copied lines store as t_ysr.
    const porder::ImportTarget t{"CJ24063010001", "2024-06-30", "张三"};
    Params ps;
    const ResultSet open = openSelect(porder::importDetailSql("2024-06-01", "2024-06-30", "-1", "", false, ps), ps);
    ASSERT_EQ(open.rowCount(), 1);
    // Chosen lines are added (twice when chosen twice); the remaining
    // quantity, or the ordered one when asked for.
    const qint64 p2 = open.value(0, "id").toLongLong();
    const qint64 p1 = queryScalar("select id from jxc_cgsp where gl_djh=? and g_sn=?", {order, P1}).toLongLong();
    // Both ids are passed, but P1 has nothing remaining, so one line is added.
    EXPECT_EQ(porder::importOrderLines(t, {p2, p1}, false), "CJ24063010001");
    EXPECT_EQ(queryScalar("select count(*) from jxc_jhsp where gl_djh='CJ24063010001'"), "1"); // P1 had nothing left
    // The true flag copies the ordered quantity, 3, even though all of it was received.
    EXPECT_EQ(porder::importOrderLines(t, {p1}, true), "CJ24063010001");
    EXPECT_DOUBLE_EQ(num("select jh_sl from jxc_jhsp where gl_djh='CJ24063010001' and g_sn=?", {P1}), 3);
    EXPECT_EQ(queryScalar("select t_ysr from jxc_jhsp where gl_djh='CJ24063010001' and g_sn=?", {P1}), "张三");
    // With goods received separately the copied lines carry nothing received.
    execSql("update jxc_xtcs set cs_sprk=1");
    loadSysParams();
    EXPECT_EQ(porder::importOrderLines(t, {p2}, false), "CJ24063010001");
    EXPECT_DOUBLE_EQ(num("select jh_rksl from jxc_jhsp where gl_djh='CJ24063010001' and g_sn=? order by id desc limit 1", {P2}), 0);
    // A void order is listed only with the finished ones.
    porder::setVoid(order, true);
    EXPECT_EQ(openSelect(porder::importOrdersSql("2024-06-01", "2024-06-30", "-1", "", false, ps), ps).rowCount(), 0);
    EXPECT_EQ(openSelect(porder::importDetailSql("2024-06-01", "2024-06-30", "-1", "", false, ps), ps).rowCount(), 0);
    // A void order is listed only when finished orders are asked for.
    EXPECT_EQ(openSelect(porder::importOrdersSql("2024-06-01", "2024-06-30", "-1", "", true, ps), ps).rowCount(), 1);
    // The dialog's detail view from the receipt: nothing open, nothing chosen.
    porder::setVoid(order, false);
    dialogs.expect("F_Cgjh", [&](QDialog *d) {
        auto *f = static_cast<TF_Cgjh *>(d);
        dialogs.expect("F_Cgjh_ImportDD", [&](QDialog *d) {
            auto *i = static_cast<TF_Cgjh_ImportDD *>(d);
            // The detail view shows the one open line; selecting row 0 imports lines only, so the
            // source number field stays empty.
            i->showView(true);
            ASSERT_EQ(i->qZjjh.recordCount(), 1);
            i->cxGrid21View->selectRows({0});
            ui::render(i);
            ui::click(i, "btn_OK3");
        });
        ui::click(f, "btnCgdImport");
        EXPECT_EQ(f->partner->box->text(), "甲医疗器械");
        EXPECT_TRUE(f->header->tsn2->text().isEmpty()); // lines only: the source number stays
        ui::render(f);
        // Answering No to the unsaved prompt closes without saving.
        boxes.expect("当前单据还未保存", Msg::Answer::No);
        ui::key(f, Qt::Key_Escape);
    });
    main->entryClick("btn_Menu1_BtnA");
}

TEST_F(OrderFormTest, ScannedCodeIsCutAtAFullWidthCommaAndDuplicatesRefusedWhenAsked)
{
    signIn();
    dialogs.expect("F_Cgd", [this](QDialog *d) {
        auto *f = static_cast<TF_Cgd *>(d);
        // Only the part before the first full-width comma is used as the barcode, which finds P1
        // at price 10.
        f->entry->tSptm->setText(QStringLiteral("6901，B7，2026-01"));
        f->entry->scan();
        ASSERT_EQ(f->qJhsp.recordCount(), 1);
        EXPECT_EQ(f->qJhsp.text("g_sn"), P1);
        EXPECT_EQ(f->qJhsp.text("g_sptm"), "6901");
        EXPECT_EQ(f->tyfje->text(), "10.00");
        // With btnPanelAdd checked, scanning goods already on the order is refused with a notice
        // and adds nothing.
        f->entry->btnPanelAdd->setChecked(true);
        f->entry->tSptm->setText(QStringLiteral("6901"));
        boxes.expect("该商品已添加，不能重复添加", Msg::Answer::Ok);
        f->entry->scan();
        EXPECT_EQ(f->qJhsp.recordCount(), 1);
        ui::render(f);
        boxes.expect("当前单据还未保存", Msg::Answer::No);
        ui::key(f, Qt::Key_Escape);
    });
    main->entryClick("btn_Menu1_Btn7");
    // No order line was stored, since the form closed without saving.
    EXPECT_EQ(queryScalar("select count(*) from jxc_cgsp"), "0");
}

TEST_F(OrderFormTest, LinesImportedUnderANumberAnotherOperatorHoldsTakeTheOperatorsEarlierLinesAlong)
{
    signIn();
    const QString order = auditedOrder();
    execSql("insert into jxc_jhsp (gl_djh,g_sn,a_name,jh_dj,jh_sl,jh_zje) values ('CJ24063010001',?,'other',1,1,1),"
            "('CJ24063010001',?,'admin',1,1,1)",
            {P3, P3});
    const qint64 p1 = queryScalar("select id from jxc_cgsp where gl_djh=? and g_sn=?", {order, P1}).toLongLong();
    // The receipt number is held by another operator, so the import moves to CJ24063010002 and
    // takes admin's earlier P3 line along, giving two admin lines there.
    const QString no = porder::importOrderLines({"CJ24063010001", "2024-06-30", "张三"}, {p1}, false);
    EXPECT_EQ(no, "CJ24063010002");
    EXPECT_EQ(queryScalar("select count(*) from jxc_jhsp where gl_djh=? and a_name='admin'", {no}), "2");
    EXPECT_EQ(queryScalar("select count(*) from jxc_jhsp where gl_djh='CJ24063010001'"), "1"); // the other's line stays
}

TEST_F(OrderFormTest, PendingTabsSupplierPickerLeavesTheEntrySupplier)
{
    signIn();
    dialogs.expect("F_Cgd", [](QDialog *d) {
        auto *f = static_cast<TF_Cgd *>(d);
        f->partner->setPartner("100002", "甲医疗器械");
        f->showTab(1);
        // The pending tab's picker uses the entry's partner list, yet confirming it fills only the
        // tab's supplier name; the entry keeps code 100002 and its name.
        f->pendingTab->partnerButton()->click();
        ASSERT_TRUE(f->partner->list.locate("ghs_sn", "100001"));
        ui::key(f, Qt::Key_F5);
        EXPECT_EQ(f->pendingTab->tGhsName->text(), "普通供货商");
        EXPECT_EQ(f->partner->code(), "100002");
        EXPECT_EQ(f->tghs->text(), "甲医疗器械");
        ui::render(f);
        ui::key(f, Qt::Key_Escape);
    });
    main->entryClick("btn_Menu1_Btn7");
}
