// The requisition and department return forms from their menu entries: a
// box scanned by its unit barcode with the editor opening after the scan
// plus a picker line with its batch, saved and audited at once, cancelled
// from the documents view with every figure back; a purchase receipt handed
// over whole; a requisition returned whole from the outstanding tab, edited
// down, audited and cancelled, the requisition's cancel refused meanwhile,
// the rest written off. Then the rules beside the forms: save refusals, the
// header edit and the picker's limits.
#include "base/clock.h"
#include "base/prompter.h"
#include "base/refusal.h"
#include "books/doc_cart.h"
#include "books/login_state.h"
#include "books/doc_kinds.h"
#include "engine/post_docs.h"
#include "engine/post_stock_docs.h"
#include "engine/audit.h"
#include "engine/un_check.h"
#include "production/dept_docs.h"
#include "production/dept_form.h"
#include "production/tf_bmly.h"
#include "production/tf_bmly_add.h"
#include "production/tf_bmly_sele.h"
#include "production/tf_bmth.h"
#include "production/tf_bmth_add.h"
#include "production/tf_bmth_sele.h"
#include "shell/tf_main_form.h"
#include "ui/data_grid.h"
#include "ui/doc_form/entry_bar.h"
#include "ui/doc_form/pending_tab.h"
#include "ui/doc_form/query_tab.h"
#include "ui/form_registry.h"
#include "ui/keyed_combo.h"
#include "printing/report.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/report_support.h"
#include "tests/support/scripted_prompter.h"

#include <QAction>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QTableView>
#include <functional>

namespace {
const QString BOX = QStringLiteral("10010003"); // 轮椅, a box of 10
const QString P2 = QStringLiteral("10010002");  // 体温计

class DeptFormTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // The fixed clock puts 240630 into every new document number (LY24063010001) and makes a
        // save's or a move's time read 10:00, as the header-edit test later shows with "2024-03-08
        // 10:00".
        setFixedNow(QDateTime(QDate(2024, 6, 30), QTime(10, 0, 0)));
        // cs_kc=0 starts every test with a book that refuses stock going below zero; the tests
        // that need batch B1 to go negative switch it on through csKc or cs_kc. cs_shdj=1 is what
        // makes each save ask "单据保存后将直接审核".
        execSql("update jxc_xtcs set cs_xsws=2, cs_jews=2, cs_zjews=0, cs_shdj=1, cs_fzdw=1, cs_bcqdy=0, cs_kc=0, cs_hcj=0, "
                "cs_tmzdsc=0");
        // A second department beside the default 100001 (默认部门), so a document's department can be
        // seen to come from its source rather than from the default.
        execSql("insert into jxc_dept (de_sn,de_name) values ('100002','维修部')");
        // Both goods start with no stock and a factor of 1 for their base unit; all their stock
        // comes from the receipt audited below.
        for (const auto &g : {std::pair{BOX, QStringLiteral("轮椅")}, std::pair{P2, QStringLiteral("体温计")}})
            execSql("insert into jxc_goods (g_sn,g_name,g_jm,dw_name,gg_name,g_kc,g_pjjj,g_jj,g_sj,g_zhxs,g_jy,gc_sn,g_sptm) "
                    "values (?,?,'X','台','标准',0,0,4,9,1,0,'1000',?)",
                    {g.first, g.second, g.first == BOX ? "6903" : "6902"});
        // The box unit holds 10 base units and has its own barcode 6913. Its prices 38/80 are not
        // what a requisition uses: a box is charged at cost, 5 a unit × 10 = 50.
        execSql("insert into jxc_goodsdw (g_sn,dw_name,g_zhxs,g_sptm,g_jj,g_sj) values (?,'箱',10,'6913',38,80)", {BOX});
        // 100 boxes' worth at 5: 60 in batch B1 (earliest), 40 in B2; 20 of P2 in C1.
        execSql("insert into jxc_jhd (gl_djh,ghs_sn,ck_sn,j_jhrq,j_yfje,j_sfje,u_sn,a_name,j_status,j_jsfs,j_kmmc,j_note) values "
                "('CJ24060110001','100001','100001','2024-06-01 09:00',600,600,'100001','admin',0,1,'现金','到货')");
        // The three receipt lines give 60 and 40 of BOX and 20 of P2, each at 5. Each amount is sl
        // × 5: 60 × 5 = 300, 40 × 5 = 200 and 20 × 5 = 100.
        const struct { QString g; double sl; const char *ph, *yxq; } lines[] = {
            {BOX, 60, "B1", "2025-01"}, {BOX, 40, "B2", "2026-01"}, {P2, 20, "C1", "2025-06"}};
        for (const auto &l : lines)
            execSql("insert into jxc_jhsp (gl_djh,g_sn,jh_sl,jh_zsl,jh_dj,jh_je,jh_zje,jh_tax,jh_taxje,jh_dzl,jh_rksl,a_name,"
                    "t_ph,t_yxq,t_scrq,jh_bz,dw_name) values ('CJ24060110001',?,?,?,5,?,?,0,0,1,?,'admin',?,?,'','行备注','台')",
                    {l.g, l.sl, l.sl, l.sl * 5, l.sl * 5, l.sl, l.ph, l.yxq});
        // auditCj answers an empty string on success. Afterwards the warehouse holds 100 of BOX
        // (B1 60, B2 40) and 20 of P2 (C1).
        EXPECT_EQ(auditCj("CJ24060110001"), "");
    }
    // The main form goes first. Then the global form pointers are deleted and nulled, so that the
    // next test starts without a form left over from this one, and the clock is freed.
    void TearDown() override
    {
        main.reset();
        delete F_Bmly;
        F_Bmly = nullptr;
        delete F_Bmth;
        F_Bmth = nullptr;
        setFixedNow(QDateTime());
        ShellTest::TearDown();
    }
    // The login dialog is registered before FormShow because FormShow opens it. The script picks
    // admin and confirms.
    void signIn()
    {
        main = std::make_unique<TF_MainForm>();
        dialogs.expect("F_Login", [](QDialog *d) {
            ui::select(d, "comAdmin", "admin");
            ui::click(d, "btnOK");
        });
        main->FormShow();
    }
    QString rows(const QString &sql, const Params &p = {}) { return rowsText(openSelect(sql, p)); }
    // Stock, batches and product totals: what a posting and its cancel must leave equal.
    QString figures()
    {
        // Rows for the placeholder code 00000000 and rows with zero stock or batch are left out. A
        // cancel that restores everything therefore compares equal, even when it leaves an emptied
        // row behind.
        return rows("select g_sn,ck_sn,kc_sl from jxc_kcsp where g_sn<>'00000000' and kc_sl<>0 order by g_sn,ck_sn") + "/" +
               rows("select g_sn,t_ph,t_sl from jxc_tkc where t_sl<>0 order by g_sn,t_ph") + "/" +
               rows("select g_sn,g_kc from jxc_goods order by g_sn") + "/" + rows("select count(*) from jxc_yyfy") + "/" +
               rows("select count(*) from jxc_goodslist where gl_flag in ('ly','lt')");
    }
    // An audited requisition of 10 boxes from batch B1 at 50 a box; its line.
    // B1 holds 6 boxes: the book lets that batch go below zero for it.
    qint64 requisition(const QString &ly = "LY24062010001")
    {
        // csKc is saved and switched on only for this audit: 10 boxes are 100 units taken from B1,
        // which holds 60, so B1 ends at −40 while the warehouse ends at 0.
        const QString kc = csKc;
        csKc = QStringLiteral("1");
        // One line of 10 boxes (100 base units, factor 10) at 50 a box, 500 in all. t_ph carries
        // the line's note text, and the batch the forms read is in t_ph2.
        execSql("insert into jxc_bmlysp (gl_djh,g_sn,ly_sl,ly_zsl,g_zhxs,ly_dj,ly_zje,dw_name,g_sptm,a_name,ly_flag,t_ph,t_ph2,"
                "t_yxq,idck,gl_djh2) values (?,?,10,100,10,50,500,'箱','6913','admin',1,'领用备注','B1','2025-01',0,'')",
                {ly, BOX});
        // The header is inserted after its line, so lastInsertId on the next line returns the
        // header's id, which auditLy needs.
        execSql("insert into jxc_bmlyd (gl_djh,ck_sn,de_sn,ly_rq,ly_zje,ly_status,ly_checker,ly_chkrq,u_sn,ly_note,ly_flag,a_name) "
                "values (?,'100001','100002','2024-06-20 09:00',500,0,'','','100001','',1,'admin')",
                {ly});
        const qint64 id = db().lastInsertId();
        FixedAnswer yes(true);
        // A FixedAnswer of yes accepts any question the audit asks.
        EXPECT_TRUE(auditLy(id, ly, yes).posted());
        csKc = kc;
        // The line is looked up by document number, which relies on the requisition having this
        // single line.
        return qint64(queryScalar("select id from jxc_bmlysp where gl_djh=?", {ly}).toLongLong());
    }
    std::unique_ptr<TF_MainForm> main;
};
} // namespace

TEST_F(DeptFormTest, RequisitionByScanAndPickerSavedAuditedAndCancelled)
{
    signIn();
    // Taken after signing in, so the requisition's save and its cancel are measured against the
    // stock the receipt left.
    const QString before = figures();
    dialogs.expect("F_Bmly", [&](QDialog *d) {
        auto *f = static_cast<TF_Bmly *>(d);
        EXPECT_EQ(f->windowTitle(), "部门领用");
        EXPECT_EQ(f->tBmmc->text(), "默认部门");
        // No requisition exists yet for 2024-06-30, so the form proposes that day's first number.
        EXPECT_EQ(f->docNo(), "LY24063010001");
        // A box by its unit barcode, the editor opening after the scan.
        f->entry->btnPanelModi->setChecked(true);
        dialogs.expect("F_Bmly_Sele", [](QDialog *e) {
            auto *s = static_cast<TF_Bmly_Sele *>(e);
            // The editor proposes 1 box and the batch B1, the earliest to expire (2025-01 against
            // B2's 2026-01).
            EXPECT_EQ(s->tsl->text(), "1");
            EXPECT_EQ(s->tph2->text(), "B1");
            ui::setText(e, "tsl", "3");
            ui::click(e, "btnOK");
        });
        // The scanned text carries words after a full-width comma. The lookup still finds the box
        // by 6913, so the line is in boxes rather than base units.
        f->entry->tSptm->setText("6913，轮椅一箱");
        QTest::keyClick(f->entry->tSptm, Qt::Key_Return);
        // 3 boxes = 30 base units, charged at 50 a box (cost 5 × factor 10), giving 150.
        EXPECT_EQ(rows("select ly_sl,ly_zsl,g_zhxs,ly_dj,ly_zje,dw_name,t_ph2 from jxc_bmlysp"), "3|30|10|50|150|箱|B1");
        // Once the document has a line, its warehouse can no longer be changed.
        EXPECT_FALSE(f->comCk->isEnabled());
        f->entry->btnPanelModi->setChecked(false);
        // A picker line with its batch.
        dialogs.expect("F_Bmly_Add", [this](QDialog *d) {
            auto *p = static_cast<TF_Bmly_Add *>(d);
            // The picker lists both goods, since both have stock.
            ASSERT_EQ(p->cxGridView->rowCount(), 2);
            ASSERT_TRUE(p->qGoods.locate("g_sn", P2));
            dialogs.expect("F_Bmly_Sele", [](QDialog *e) {
                // P2 has only batch C1, so the editor proposes it.
                EXPECT_EQ(static_cast<TF_Bmly_Sele *>(e)->tph2->text(), "C1");
                ui::setText(e, "tsl", "2");
                ui::click(e, "btnOK");
            });
            // The picker's button runs the line editor before the cart row appears, hence the
            // nested dialog expectation.
            ui::click(p, "btnSele");
            ASSERT_EQ(p->qCart.recordCount(), 1);
            ui::render(p);
            // F5 hands the cart over to the requisition form and closes the picker.
            ui::key(p, Qt::Key_F5);
        });
        ui::key(f, Qt::Key_F2);
        ASSERT_EQ(f->qBmlysp.recordCount(), 2);
        // 150 for the 3 boxes plus 2 × 5 for P2 gives 160.
        EXPECT_EQ(f->tsfje->text().toDouble(), 160);
        // With cs_shdj=1 the save asks whether to audit at once. Yes saves and posts in one step.
        boxes.expect("单据保存后将直接审核", Msg::Answer::Yes);
        ui::key(f, Qt::Key_F5);
        EXPECT_EQ(f->qBmlysp.recordCount(), 0);
        // After saving, the form clears and proposes the day's next number.
        EXPECT_EQ(f->docNo(), "LY24063010002");
        ui::render(f);
        ui::key(f, Qt::Key_Escape);
    });
    main->entryClick("btn_Menu2_Btn5");
    const QString n = "LY24063010001";
    // Status 1 means audited. The department stays 100001 because the form's default department
    // was never changed.
    EXPECT_EQ(rows("select ly_status,ly_flag,ly_zje,de_sn from jxc_bmlyd where gl_djh=?", {n}), "1|1|160|100001");
    EXPECT_EQ(rows("select g_sn,gl_sl,gl_dj,gl_zje,t_ph,ghs_name from jxc_goodslist where gl_djh=? order by id", {n}),
              BOX + "|30|5|150|B1|默认部门\n" + P2 + "|2|5|10|C1|默认部门");
    // 100 − 30 = 70 in the warehouse and in the product total. B1 drops from 60 to 30, because
    // both scanned boxes came from it.
    EXPECT_EQ(rows("select kc_sl from jxc_kcsp where g_sn=? and ck_sn='100001'", {BOX}), "70");
    EXPECT_EQ(rows("select t_sl from jxc_tkc where g_sn=? and t_ph='B1'", {BOX}), "30");
    EXPECT_EQ(rows("select g_kc from jxc_goods where g_sn=?", {BOX}), "70");
    // The whole document total becomes a negative expense entry, with a note naming the document.
    EXPECT_EQ(rows("select fy_lx,fy_je,fy_note from jxc_yyfy where gl_djh=?", {n}), "费用|-160|领用单" + n + "成本支出");

    // Cancelled from the documents view: every figure back.
    dialogs.expect("F_Bmly", [&](QDialog *d) {
        auto *f = static_cast<TF_Bmly *>(d);
        // The comprehensive tab over "所有时间" (to 9999-12-31) lists both lines.
        f->showTab(3);
        f->tdate41->setDate(QDate(2000, 1, 1));
        f->tdate42->setDate(QDate(9999, 12, 31));
        ui::click(f, "btnSearch4");
        EXPECT_EQ(f->qBmlycx2.recordCount(), 2);
        f->showTab(2);
        // The query tab holds the one audited requisition, so the cancel acts on it alone.
        ASSERT_EQ(f->queryTab->qGhsDJ.recordCount(), 1);
        // Answering yes to every box covers the cancel's confirmations. It is switched back off so
        // that later unexpected questions are not silently accepted.
        boxes.answerAllYes(true);
        f->queryTab->unCheckSelected();
        boxes.answerAllYes(false);
        ui::render(f);
        // The comprehensive tab lists audited lines only: none now.
        f->showTab(3);
        EXPECT_EQ(f->qBmlycx2.recordCount(), 0);
        f->reject();
    });
    main->entryClick("btn_Menu2_Btn5");
    // Stock, batches, product totals, expense rows and ledger lines all match the state before the
    // requisition.
    EXPECT_EQ(figures(), before);
}

TEST_F(DeptFormTest, ReceiptHandedOverWholeComesWithPurchasePrices)
{
    signIn();
    dialogs.expect("F_Bmly", [&](QDialog *d) {
        auto *f = static_cast<TF_Bmly *>(d);
        // Opened with a receipt number, the form takes that receipt's note and warehouse.
        EXPECT_EQ(f->tnote->text(), "到货");
        EXPECT_EQ(f->comCk->currentText(), "主仓库");
        // One requisition line is made per receipt line and batch, at the receipt's unit price of
        // 5. gl_djh2 points back to the receipt, and t_ph carries the receipt line's note.
        EXPECT_EQ(rows("select g_sn,ly_sl,ly_dj,ly_zje,t_ph,t_ph2,gl_djh2 from jxc_bmlysp order by id"),
                  BOX + "|60|5|300|行备注|B1|CJ24060110001\n" + BOX + "|40|5|200|行备注|B2|CJ24060110001\n" + P2 +
                      "|20|5|100|行备注|C1|CJ24060110001");
        EXPECT_EQ(f->tBmmc->text(), "默认部门");
        ui::render(f);
        // Closing unsaved asks whether to save. No discards the copied lines, as the count below
        // confirms.
        boxes.expect("当前单据还未保存，是否保存？", Msg::Answer::No);
        f->reject();
    });
    openForm("TF_Bmly", main.get(), QStringLiteral("CJ24060110001"));
    EXPECT_EQ(queryScalar("select count(*) from jxc_bmlysp"), "0");
    // An unknown receipt copies nothing and says so.
    dialogs.expect("F_Bmly", [&](QDialog *d) {
        EXPECT_EQ(static_cast<TF_Bmly *>(d)->qBmlysp.recordCount(), 0);
        static_cast<TF_Bmly *>(d)->reject();
    });
    // For an unknown receipt number the message is expected and the form still opens, with no
    // lines.
    boxes.expect("没有找到采购进货单CJ99");
    openForm("TF_Bmly", main.get(), QStringLiteral("CJ99"));
}

TEST_F(DeptFormTest, WholeReturnFromTheOutstandingTabThenWriteOff)
{
    const qint64 lyLine = requisition();
    // 4 of the 10 boxes count as already returned, leaving 6 outstanding.
    execSql("update jxc_bmlysp set ly_hhsl=4 where id=?", {lyLine});
    // B1 stays below zero after the return, so its cancel needs a book that allows it.
    execSql("update jxc_xtcs set cs_kc=1");
    signIn();
    const QString before = figures();
    dialogs.expect("F_Bmth", [&](QDialog *d) {
        auto *f = static_cast<TF_Bmth *>(d);
        f->showTab(3);
        ASSERT_EQ(f->qBmlycx1.recordCount(), 1);
        // dtsl is the outstanding rest: 10 − 4 = 6.
        EXPECT_EQ(f->qBmlycx1.num("dtsl"), 6);
        // The whole-return button copies the outstanding rest into a new return, moves to the
        // entry tab, and takes the requisition's department.
        ui::click(f, "btn_Zdrk4");
        EXPECT_EQ(f->currentTab(), 0);
        EXPECT_EQ(f->tBmmc->text(), "维修部");
        // The return line has flag −1 and holds the 6 boxes (60 units) at the requisition's 50.
        // id2 links it to the requisition line it returns.
        EXPECT_EQ(rows("select ly_sl,ly_zsl,ly_dj,ly_zje,id2,t_ph2 from jxc_bmlysp where ly_flag=-1"),
                  "6|60|50|300|" + QString::number(lyLine) + "|B1");
        // Down to 3; more than is out is refused.
        dialogs.expect("F_Bmth_Sele", [](QDialog *e) {
            // 7 exceeds the 6 outstanding and is refused, with the dialog left open; 3 is
            // accepted.
            ui::setText(e, "tsl", "7");
            ui::click(e, "btnOK");
            ui::setText(e, "tsl", "3");
            ui::click(e, "btnOK");
        });
        boxes.expect("退回数量不能大于剩余数量！");
        ui::click(f, "btnModi");
        boxes.expect("单据保存后将直接审核", Msg::Answer::Yes);
        ui::key(f, Qt::Key_F5);
        EXPECT_EQ(f->qBmlysp.recordCount(), 0);
        ui::render(f);
        f->reject();
    });
    main->entryClick("btn_Menu2_Btn2");
    const QString n = "LT24063010001";
    // 3 boxes × 50 = 150, stored negative on a return.
    EXPECT_EQ(rows("select ly_status,ly_zje from jxc_bmlyd where gl_djh=?", {n}), "1|-150");
    EXPECT_EQ(rows("select gl_sl,gl_dj,gl_zje from jxc_goodslist where gl_djh=?", {n}), "-30|5|-150");
    // The requisition left 0 in the warehouse; 30 units back gives 30.
    EXPECT_EQ(rows("select kc_sl from jxc_kcsp where g_sn=? and ck_sn='100001'", {BOX}), "30");
    // B1 was at −40 after the requisition; +30 leaves −10, which is why cs_kc was switched on
    // above.
    EXPECT_EQ(rows("select t_sl from jxc_tkc where g_sn=? and t_ph='B1'", {BOX}), "-10");
    // The returned count grows from 4 to 7.
    EXPECT_EQ(rows("select ly_hhsl from jxc_bmlysp where id=?", {lyLine}), "7");
    // A return books the amount back as income, the opposite of the requisition's expense.
    EXPECT_EQ(rows("select fy_lx,fy_je from jxc_yyfy where gl_djh=?", {n}), "收入|150");
    // The requisition keeps its audit while the return stands; the return's cancel gives all back.
    FixedAnswer yes(true);
    // The requisition cannot be cancelled while a return against it stands.
    EXPECT_FALSE(refusalOf([&] { unCheckLy("LY24062010001", yes); }).isEmpty());
    dialogs.expect("F_Bmth", [&](QDialog *d) {
        auto *f = static_cast<TF_Bmth *>(d);
        f->showTab(2);
        ASSERT_EQ(f->queryTab->qGhsDJ.recordCount(), 1);
        boxes.answerAllYes(true);
        // Cancelling the return puts the returned count back to 4, so the line reappears as
        // outstanding below.
        f->queryTab->unCheckSelected();
        boxes.answerAllYes(false);
        // The write-off closes the line, stock untouched.
        f->showTab(3);
        ASSERT_EQ(f->qBmlycx1.recordCount(), 1);
        boxes.expect("将当前单据未退回的商品作为消耗品处理", Msg::Answer::Yes);
        // The write-off books the 6 outstanding boxes as consumed, not returned.
        ui::click(f, "btn_Qxck");
        EXPECT_EQ(f->qBmlycx1.recordCount(), 0);
        ui::render(f);
        f->reject();
    });
    main->entryClick("btn_Menu2_Btn2");
    // 4 returned + 6 written off = 10, so the line is closed.
    EXPECT_EQ(rows("select ly_hhsl,ly_qxsl from jxc_bmlysp where id=?", {lyLine}), "4|6");
    // Neither the return's cancel nor the write-off leaves stock changed from the state after the
    // requisition.
    EXPECT_EQ(figures(), before);
}

TEST_F(DeptFormTest, QueryViewsCountBaseUnitsPendingSearchTakesNumberOrNoteAndTheDocumentPrintsToPdf)
{
    requisition(); // 10 boxes of 10 for 维修部
    QDir().mkpath(dir() + "report");
    const QString dist = QStringLiteral(HV_TEST_DATA "/../../dist/report/");
    // The print templates are copied into the test's own report folder, where printing looks for
    // them.
    for (const QString &t : QDir(dist).entryList({"bmly*.fr3"})) QFile::copy(dist + t, dir() + "report/" + t);
    // Two pending requisitions, told apart by their notes. The audited one from requisition() is
    // not pending.
    for (const auto &p : {std::pair{"LY24062810001", "急用"}, std::pair{"LY24062810002", "常规"}}) {
        execSql("insert into jxc_bmlyd (gl_djh,ck_sn,de_sn,ly_rq,ly_zje,ly_status,u_sn,ly_note,ly_flag,a_name) "
                "values (?,'100001','100002','2024-06-28 09:00',9,0,'100001',?,1,'admin')",
                {p.first, p.second});
        execSql("insert into jxc_bmlysp (gl_djh,g_sn,ly_sl,ly_zsl,g_zhxs,ly_dj,ly_zje,ly_flag,a_name) values (?,?,1,1,1,9,9,1,'admin')",
                {p.first, P2});
    }
    signIn();
    RecordingReportOutput out;
    dialogs.expect("F_Bmly", [&](QDialog *d) {
        auto *f = static_cast<TF_Bmly *>(d);
        // Pending: the key found in the number or in the note.
        f->showTab(1);
        EXPECT_EQ(f->pendingTab->qShdj.recordCount(), 2);
        // "急用" matches the first document's note. "10002" matches only the second number's tail.
        for (const auto &[key, no] : {std::pair{"急用", "LY24062810001"}, std::pair{"10002", "LY24062810002"}}) {
            f->pendingTab->tchkKey->setText(key);
            f->pendingTab->search();
            ASSERT_EQ(f->pendingTab->qShdj.recordCount(), 1) << key;
            EXPECT_EQ(f->pendingTab->qShdj.text("gl_djh"), no);
        }
        // Query: the summary and the departments count base units (10 boxes: 100).
        f->showTab(2);
        DocQueryTab *q = f->queryTab;
        EXPECT_EQ(q->qGhsDJ.recordCount(), 1);
        q->showView(docs::QueryView::Summary);
        ASSERT_EQ(q->qGoodsHZ.recordCount(), 1);
        // Quantities are summed in base units: 10 boxes count as 100.
        EXPECT_EQ(q->qGoodsHZ.num("sl"), 100);
        // This button switches the query to the per-department view.
        ui::click(q, "btnView4");
        EXPECT_EQ(q->view(), docs::QueryView::Partners);
        ASSERT_EQ(q->qPartners.recordCount(), 1);
        EXPECT_EQ(q->qPartners.text("de_name") + "|" + q->qPartners.text("sl") + "|" + q->qPartners.text("zje"), "维修部|100|500");
        // The typed text filters the department view: "维修" finds one department, and "财务" finds
        // none.
        for (const auto &[typed, count] : {std::pair{"-1", 1}, std::pair{"维修", 1}, std::pair{"财务", 0}}) {
            q->tGhsname3->setText(typed);
            q->search();
            EXPECT_EQ(q->qPartners.recordCount(), count) << typed;
        }
        q->tGhsname3->clear();
        q->search();
        // In the department view a batch cancel is refused with this message.
        boxes.expect("批量取消只能在单据表进行！");
        q->unCheckSelected();
        // The printout goes to the recording output rather than a printer; its text must name the
        // department.
        ui::click(q, "btn_Prin3");
        ASSERT_EQ(out.previewed.size(), 1);
        EXPECT_TRUE(out.previewed.back().text().contains("维修部"));
        ui::render(f);
        f->reject();
    });
    main->entryClick("btn_Menu2_Btn5");

    // The PDF check runs only where a PDF-to-text tool is present.
    if (pdfToTextAvailable()) {
        Report rep;
        ASSERT_TRUE(F_Bmly->preparePrint(rep, "LY24062010001", "2"));
        const QString pdf = dir() + "ly.pdf";
        rep.exportPdf(pdf);
        const QString t = pdfText(pdf);
        for (const QString &part : {QStringLiteral("LY24062010001"), QStringLiteral("维修部"), QStringLiteral("轮椅")})
            EXPECT_TRUE(t.contains(part)) << part.toStdString();
    }
}

// ---------------------------------------------------------------- rules

TEST_F(DeptFormTest, SaveRefusalsInTheirOrder)
{
    // Every header field is filled in. Each case below blanks only what its refusal is about.
    const deptdocs::Head full{"LY24063010001", "2024-06-30", "100001", "主仓库", "100001", "默认部门", "100001", "默认员工", ""};
    struct Case {
        int lines;
        void (*blank)(deptdocs::Head &);
        const char *refusal;
    };
    const Case cases[] = {
        {0, [](deptdocs::Head &) {}, "单据中没有业务发生，不能保存！"},
        {1, [](deptdocs::Head &h) { h.uName.clear(); }, "请选择经办人！"},
        {1, [](deptdocs::Head &h) { h.ckName.clear(); }, "请选择仓库！"},
        {1, [](deptdocs::Head &h) { h.deSn.clear(); h.deName.clear(); }, "请选择领用部门！"},
        {1, [](deptdocs::Head &) {}, ""},
    };
    for (const Case &c : cases) {
        deptdocs::Head h = full;
        c.blank(h);
        EXPECT_EQ(deptdocs::saveRefusal(h, c.lines), QString::fromUtf8(c.refusal));
    }
}

TEST_F(DeptFormTest, ShortageAtSaveIsRefusedOrAskedAndNothingIsWritten)
{
    // 11 boxes = 110 base units, against the warehouse's 100.
    execSql("insert into jxc_bmlysp (gl_djh,g_sn,ly_sl,ly_zsl,g_zhxs,ly_dj,ly_zje,a_name,ly_flag) "
            "values ('LY24063010001',?,11,110,10,50,550,'admin',1)",
            {BOX});
    const deptdocs::Head h{"LY24063010001", "2024-06-30", "100001", "主仓库", "100001", "默认部门", "100001", "默认员工", ""};
    ScriptedPrompter ask;
    adminName = "admin";
    csKc = "0";
    // With the book refusing negative stock, the save is refused and the message names the short
    // product.
    EXPECT_EQ(refusalOf([&] { deptdocs::save(deptdocs::requisitionKind(), h, "10:00", ask); }),
              "该单据中至少一种商品库存不足，\r\n\r\n“" + BOX + "”：不能领用！");
    csKc = "1";
    ask.expect("领用将会出现负库存，是否继续？", false);
    // With negative stock allowed, the save asks first. No leaves declined set and writes no
    // header.
    EXPECT_TRUE(deptdocs::save(deptdocs::requisitionKind(), h, "10:00", ask).declined);
    EXPECT_EQ(queryScalar("select count(*) from jxc_bmlyd"), "0");
    // On: saved pending with the log line.
    csShdj = "0";
    ask.expect("领用将会出现负库存，是否继续？", true);
    const deptdocs::Saved s = deptdocs::save(deptdocs::requisitionKind(), h, "10:00", ask);
    // The stored date joins the header's date with the time passed to save.
    EXPECT_EQ(rows("select gl_djh,ly_status,ly_flag,ly_zje,ly_rq from jxc_bmlyd"), "LY24063010001|0|1|550|2024-06-30 10:00");
    EXPECT_EQ(queryScalar("select log_note from jxc_log order by id desc limit 1"), "增加未审核部门领用单LY24063010001，共1种商品");
    // Every scripted answer has been used, so no question was asked beyond these.
    EXPECT_EQ(ask.pending(), 0);
}

TEST_F(DeptFormTest, HeaderEditRenumbersMovesAndRefuses)
{
    // The posted requisition gives warehouse 100001 a B1 row. Warehouse 100002, added next, has no
    // stock at all.
    const qint64 lyLine = requisition("LY24062010001");
    Q_UNUSED(lyLine);
    execSql("insert into jxc_ckxx (ck_sn,ck_name,ck_default) values ('100002','二号仓库',0)");
    // A pending return of 2024-03-05 and a pending requisition.
    execSql("insert into jxc_bmlyd (gl_djh,ck_sn,de_sn,ly_rq,ly_zje,ly_status,u_sn,ly_note,ly_flag,a_name) values "
            "('LT24030510001','100001','100002','2024-03-05 08:00',-50,0,'100001','旧',-1,'admin'),"
            "('LY24063010001','100001','100002','2024-06-30 08:00',50,0,'100001','',1,'admin')");
    // Both pending documents carry a line from batch B1, which warehouse 100002 lacks.
    execSql("insert into jxc_bmlysp (gl_djh,g_sn,ly_sl,ly_zsl,g_zhxs,ly_dj,ly_zje,a_name,ly_flag,t_ph2) values "
            "('LT24030510001',?,1,10,10,50,50,'admin',-1,'B1'),('LY24063010001',?,1,10,10,50,50,'other',1,'B1')",
            {BOX, BOX});
    ScriptedPrompter ask;
    using E = deptdocs::HeaderEdit;
    // The date unchanged: number and time kept, the rest changed.
    EXPECT_EQ(deptdocs::saveHeaderEdit(E{"LT24030510001", "LT24030510001", "2024-03-05", false, "100001", "100001", "100001", "新"},
                                       ask),
              "LT24030510001");
    EXPECT_EQ(rows("select ly_rq,de_sn,ly_note from jxc_bmlyd where gl_djh='LT24030510001'"), "2024-03-05 08:00|100001|新");
    // Moved to 8 March: the day's number, the time of the change, every line with it.
    EXPECT_EQ(deptdocs::saveHeaderEdit(E{"LT24030510001", "LT24030810001", "2024-03-08", true, "100001", "100002", "100001", ""},
                                       ask),
              "LT24030810001");
    EXPECT_EQ(rows("select ly_rq from jxc_bmlyd where gl_djh='LT24030810001'"), "2024-03-08 10:00");
    EXPECT_EQ(queryScalar("select count(*) from jxc_bmlysp where gl_djh='LT24030810001'"), "1");
    // A requisition to a warehouse without its batch or stock; an empty key.
    const QString before = rows("select * from jxc_bmlyd order by id") + rows("select * from jxc_bmlysp order by id");
    // A move to warehouse 100002 is refused because that warehouse has no batch B1 of the product.
    EXPECT_EQ(refusalOf([&] {
                  deptdocs::saveHeaderEdit(E{"LY24063010001", "", "2024-06-30", false, "100002", "100002", "100001", ""}, ask);
              }),
              "当前仓库中不存在商品“" + BOX + "”的批号“B1”，不能更换仓库！");
    EXPECT_EQ(refusalOf([&] {
                  deptdocs::saveHeaderEdit(E{"LY24063010001", "", "2024-06-30", false, "100001", "100002", "", ""}, ask);
              }),
              "请选择经办人！");
    // Without a batch the check falls back to the warehouse's stock. Warehouse 100002 holds none,
    // and negative stock is off.
    execSql("update jxc_bmlysp set t_ph2='' where gl_djh='LY24063010001'");
    csKc = "0";
    EXPECT_EQ(refusalOf([&] {
                  deptdocs::saveHeaderEdit(E{"LY24063010001", "", "2024-06-30", false, "100002", "100002", "100001", ""}, ask);
              }),
              "该单据中至少一种商品库存不足，\r\n\r\n“" + BOX + "”：不能领用！");
    // The batch is put back only so the snapshot can be compared.
    execSql("update jxc_bmlysp set t_ph2='B1' where gl_djh='LY24063010001'");
    EXPECT_EQ(rows("select * from jxc_bmlyd order by id") + rows("select * from jxc_bmlysp order by id"), before);
    EXPECT_EQ(ask.pending(), 0);
}

TEST_F(DeptFormTest, ReturnLinesStayWithinWhatIsOut)
{
    const qint64 lyLine = requisition();
    execSql("update jxc_bmlysp set ly_hhsl=4 where id=?", {lyLine});
    // Two cart rows of the same rest: the second finds nothing left.
    EXPECT_NE(deptdocs::addReturnCartRow(lyLine, "100001", "2024-06-30"), 0);
    EXPECT_EQ(deptdocs::addReturnCartRow(lyLine, "100001", "2024-06-30"), 0);
    // The cart row keeps 6 boxes (60 units) at 50. ghs_sn holds the requisition line's id, and
    // t_zp its document number.
    EXPECT_EQ(rows("select ts_sl,ts_dj,ts_zsl,ghs_sn,t_zp,t_ph from jxc_tempspxf2"),
              "6|50|60|" + QString::number(lyLine) + "|LY24062010001|B1");
    deptdocs::ReturnLine l{lyLine, 1, 50, {}};
    // With the cart already holding all 6, adding 1 more is refused.
    EXPECT_EQ(deptdocs::writeReturnLine(deptdocs::LineMode::CartAdd, 0, {}, l), "退回数量不能大于剩余数量！");
    // A return already holding 2 of it: the cart of 6 passes the rest.
    execSql("insert into jxc_bmlysp (gl_djh,g_sn,ly_sl,id2,a_name,ly_flag) values ('LT24063010001',?,2,?,'admin',-1)",
            {BOX, lyLine});
    // 2 already on this return plus the cart's 6 make 8, more than the 6 outstanding. A return
    // without such lines passes.
    EXPECT_EQ(deptdocs::returnCartRefusal("LT24063010001"), "商品“" + BOX + "”的退回数量不能大于剩余数量！");
    EXPECT_EQ(deptdocs::returnCartRefusal("LT24063010002"), "");
}

// A stored line of batch B2 (40 of the warehouse's 100) in every mode of
// the editor: the stock shown is the batch's, and it is what the quantity
// is held to.
TEST_F(DeptFormTest, RequisitionEditorShowsAndKeepsToTheLinesBatch)
{
    signIn();
    execSql("insert into jxc_tempspxf2 (g_sn,ts_dj,ts_sl,ts_zje,ts_dzl,ts_zsl,a_name,ts_note,dw_name,gl_djh2,idck,t_ph,t_yxq,"
            "t_scrq,t_mjph) values (?,5,1,5,1,1,'admin','','台','',0,'B2','2026-01','','')",
            {BOX});
    // The cart row's id, used for the cart-edit mode.
    const qint64 cartRow = db().lastInsertId();
    execSql("insert into jxc_bmlyd (gl_djh,ck_sn,de_sn,ly_rq,ly_zje,ly_status,u_sn,ly_flag,a_name) "
            "values ('LY24063010009','100001','100002','2024-06-30 09:00',5,0,'100001',1,'admin')");
    execSql("insert into jxc_bmlysp (gl_djh,g_sn,ly_sl,ly_zsl,g_zhxs,ly_dj,ly_zje,dw_name,a_name,ly_flag,t_ph,t_ph2,t_yxq,t_scrq,"
            "t_mjph,idck,gl_djh2) values ('LY24063010009',?,1,1,1,5,5,'台','admin',1,'','B2','2026-01','','',0,'')",
            {BOX});
    // The pending line's id, used for the stored-line mode.
    const qint64 pendingLine = db().lastInsertId();
    const struct {
        deptdocs::LineMode mode;
        qint64 row;
        const char *sql;
    } modes[] = {
        {deptdocs::LineMode::CartModi, cartRow, "select ts_sl from jxc_tempspxf2 where id=?"},
        {deptdocs::LineMode::PendingLine, pendingLine, "select ly_sl from jxc_bmlysp where id=?"},
    };
    for (const auto &m : modes) {
        SCOPED_TRACE(int(m.mode));
        TF_Bmly_Sele dlg({m.mode, m.row, BOX, "100001", "2024-06-30"});
        dialogs.expect("F_Bmly_Sele", [this](QDialog *e) {
            // The stock shown is B2's 40, not the warehouse's 100.
            EXPECT_EQ(static_cast<TF_Bmly_Sele *>(e)->gkc->text(), "40");
            ui::setText(e, "tsl", "41");
            // 41 is over the batch's stock: the message is answered and the dialog must stay open.
            boxes.expect("领用数量不能大于库存数量，重新输入！", Msg::Answer::Ok);
            ui::click(e, "btnOK");
            ASSERT_TRUE(e->isVisible());
            ui::setText(e, "tsl", "40");
            ui::click(e, "btnOK");
        });
        dlg.showModal();
        // The accepted 40 is written to the row being edited, in the cart or on the document.
        EXPECT_EQ(queryScalar(m.sql, {m.row}), "40");
    }
}

// The return picker adds a requisition line by each of its ways: the
// button "加入所选商品", F8 and Enter on the list, each through the return
// line dialog; the three lines go into the return, which saves and audits
// with each line's batch back in stock.
TEST_F(DeptFormTest, ReturnPickerAddsByButtonF8AndEnter)
{
    // An audited requisition inserted directly, so it has moved no stock: the batches still hold
    // 60, 40 and 20.
    execSql("insert into jxc_bmlyd (gl_djh,ck_sn,de_sn,ly_rq,ly_zje,ly_status,ly_checker,ly_chkrq,u_sn,ly_note,ly_flag,a_name) "
            "values ('LY24062010001','100001','100001','2024-06-20 09:00',0,1,'admin','2024-06-20','100001','',1,'admin')");
    // Each line took its batch as the stock row keeps it.
    const struct { QString g; const char *ph, *yxq; } out[] = {{BOX, "B1", "2025-01"}, {BOX, "B2", "2026-01"}, {P2, "C1", "2025-06"}};
    for (const auto &o : out)
        execSql("insert into jxc_bmlysp (gl_djh,g_sn,ly_sl,ly_zsl,g_zhxs,ly_dj,ly_zje,dw_name,a_name,ly_flag,t_ph,t_ph2,t_yxq,idck,"
                "gl_djh2,ly_hhsl,ly_qxsl) values ('LY24062010001',?,2,2,1,5,10,'台','admin',1,'',?,?,0,'',0,0)",
                {o.g, o.ph, o.yxq});
    // Each line points to itself through id2, which the return lines use to reach their source
    // line.
    execSql("update jxc_bmlysp set id2=id");
    signIn();
    dialogs.expect("F_Bmth", [&](QDialog *d) {
        auto *f = static_cast<TF_Bmth *>(d);
        dialogs.expect("F_Bmth_Add", [this](QDialog *d) {
            auto *p = static_cast<TF_Bmth_Add *>(d);
            ASSERT_EQ(p->qGoods.recordCount(), 3);
            const std::function<void()> ways[] = {
                [p] { ui::click(p, "btnSele"); },
                [p] { ui::key(p, Qt::Key_F8); },
                [p] {
                    p->cxGridView->view()->setFocus();
                    ui::key(p, Qt::Key_Return);
                },
            };
            for (int i = 0; i < 3; ++i) {
                SCOPED_TRACE(i);
                // The grid selection and the dataset's current record are moved together, so each
                // way adds row i.
                p->cxGridView->selectRows({i});
                p->qGoods.moveTo(i);
                dialogs.expect("F_Bmth_Sele", [](QDialog *e) { ui::click(e, "btnOK"); });
                ways[i]();
                EXPECT_EQ(p->qCart.recordCount(), i + 1);
            }
            ui::key(p, Qt::Key_F5);
        });
        ui::key(f, Qt::Key_F2);
        ASSERT_EQ(f->qBmlysp.recordCount(), 3);
        boxes.expect("单据保存后将直接审核", Msg::Answer::Yes);
        ui::key(f, Qt::Key_F5);
        EXPECT_EQ(f->qBmlysp.recordCount(), 0);
        ui::render(f);
        f->reject();
    });
    main->entryClick("btn_Menu2_Btn2");
    EXPECT_EQ(rows("select ly_status from jxc_bmlyd where gl_djh='LT24063010001'"), "1");
    // Each returned line comes back as −2 of its own batch.
    EXPECT_EQ(rows("select g_sn,t_ph,gl_sl from jxc_goodslist where gl_djh='LT24063010001' order by t_ph"),
              BOX + "|B1|-2\n" + BOX + "|B2|-2\n" + P2 + "|C1|-2");
    // Each batch gains its 2: 60 + 2, 40 + 2 and 20 + 2.
    EXPECT_EQ(rows("select t_ph,t_sl from jxc_tkc where t_ph in ('B1','B2','C1') order by t_ph"), "B1|62\nB2|42\nC1|22");
    // Each requisition line now counts 2 returned.
    EXPECT_EQ(rows("select ly_hhsl from jxc_bmlysp where gl_djh='LY24062010001' order by id"), "2\n2\n2");
}

// The requisition left 10 boxes at 50 a box; a receipt at 8 a unit then
// makes the cost now 80 a box. Every box back, by the picker's quick add or
// by the whole return, comes back at 50: the department nets 0 and the
// warehouse holds 100 at 8 plus 100 at 5. The cancel gives back the book.
TEST_F(DeptFormTest, ReturnComesBackAtTheCostItsRequisitionLineLeftAtOnBothRoads)
{
    // The requisition takes all 100 units at cost 5, leaving the warehouse empty.
    const qint64 lyLine = requisition();
    execSql("insert into jxc_jhd (gl_djh,ghs_sn,ck_sn,j_jhrq,j_yfje,j_sfje,u_sn,a_name,j_status,j_jsfs,j_kmmc,j_note) values "
            "('CJ24062510001','100001','100001','2024-06-25 09:00',800,800,'100001','admin',0,1,'现金','')");
    execSql("insert into jxc_jhsp (gl_djh,g_sn,jh_sl,jh_zsl,jh_dj,jh_je,jh_zje,jh_tax,jh_taxje,jh_dzl,jh_rksl,a_name,t_ph,t_yxq,"
            "t_scrq,dw_name) values ('CJ24062510001',?,100,100,8,800,800,0,0,1,100,'admin','B3','2027-01','','台')",
            {BOX});
    ASSERT_EQ(auditCj("CJ24062510001"), "");
    // The new receipt alone sets the cost: 100 units at 8, 800 in total.
    ASSERT_EQ(rows("select kc_sl,kc_cbj,kc_zcb from jxc_kcsp where g_sn=? and ck_sn='100001'", {BOX}), "100|8|800");
    adminName = "admin";
    roleSn = kAdminRole;
    csKc = QStringLiteral("1"); // B1 stays below zero after each road's return is cancelled
    csShdj = QStringLiteral("1"); // the return audits as it is saved
    // Costs are part of the snapshot, so the cancel must give back the cost figures too.
    const QString before = figures() + rows("select kc_cbj,kc_zcb from jxc_kcsp where g_sn=?", {BOX});
    const deptdocs::Head h{"LT24063010001", "2024-06-30", "100001", "主仓库", "100002", "维修部", "100001", "默认员工", ""};
    struct Road {
        const char *what;
        std::function<void()> lines;
    };
    const Road roads[] = {
        {"picker",
         [&] {
             ASSERT_NE(deptdocs::addReturnCartRow(lyLine, "100001", "2024-06-30"), 0);
             // The cart is copied into the return under the header's number and date.
             cart::copyTo(deptdocs::returnKind(), h.djh, h.date, true, false, false);
         }},
        {"whole return", [&] { deptdocs::copyWholeRequisition("LY24062010001", h.djh, h.date, true); }},
    };
    // The requisition line's factor as stored, or lost (0, none): the
    // return takes it from the line's base quantity over its quantity.
    for (const char *stored : {"10", "0", "null"})
    for (const Road &r : roads) {
        SCOPED_TRACE(std::string(r.what) + ", factor stored " + stored);
        execSql(QStringLiteral("update jxc_bmlysp set g_zhxs=%1 where id=?").arg(QLatin1String(stored)), {lyLine});
        r.lines();
        // Both roads give 10 boxes at 50, 500 in total, with 100 base units, whatever factor was
        // stored.
        EXPECT_EQ(rows("select ly_sl,ly_dj,ly_zje,ly_zsl from jxc_bmlysp where gl_djh=?", {h.djh}), "10|50|500|100");
        ScriptedPrompter ask;
        const deptdocs::Saved s = deptdocs::save(deptdocs::returnKind(), h, "10:00", ask);
        ASSERT_TRUE(s.audited) << s.notice.toStdString();
        // The ledger returns 100 units at the requisition's 5, not at the current 8.
        EXPECT_EQ(rows("select gl_sl,gl_dj,gl_zje from jxc_goodslist where gl_djh=?", {s.djh}), "-100|5|-500");
        // 100 at 8 plus 100 at 5 make 1300 over 200 units, an average cost of 6.5.
        EXPECT_EQ(rows("select kc_sl,kc_cbj,kc_zcb from jxc_kcsp where g_sn=? and ck_sn='100001'", {BOX}), "200|6.5|1300");
        // The department's −500 expense and +500 income net to 0.
        EXPECT_EQ(rows("select sum(fy_je) from jxc_yyfy where de_sn='100002'"), "0");
        FixedAnswer yes(true);
        // The cancel runs without its confirmation, and the return must come out cancelled.
        ASSERT_EQ(unCheckDoc(s.djh, yes, UnCheckOptions{.confirm = false}), UnCheckResult::Cancelled);
        // The return's rows are deleted so the next pass can reuse the same number LT24063010001.
        execSql("delete from jxc_bmlysp where gl_djh=?", {s.djh});
        execSql("delete from jxc_bmlyd where gl_djh=?", {s.djh});
        EXPECT_EQ(figures() + rows("select kc_cbj,kc_zcb from jxc_kcsp where g_sn=?", {BOX}), before);
    }
}

// A requisition names its quantity 领用数量 and its scan box 条码：, and
// both department kinds say "更改" for the header editor; a second audit of
// an audited requisition leaves it as it is, without a word, as production
// does.
TEST_F(DeptFormTest, RequisitionWordsAndASilentSecondAudit)
{
    signIn();
    requisition();
    const QString ly = "LY24062010001";
    const qint64 headerId = queryScalar("select id from jxc_bmlyd where gl_djh=?", {ly}).toLongLong();
    const QString posted = figures();
    FixedAnswer yes(true);
    // Auditing an already audited requisition comes back declined, and nothing is posted again.
    EXPECT_TRUE(auditDoc(headerId, ly, yes).declined);
    EXPECT_EQ(figures(), posted);

    const struct { const char *entry, *form; } forms[] = {{"btn_Menu2_Btn5", "F_Bmly"}, {"btn_Menu2_Btn2", "F_Bmth"}};
    for (const auto &e : forms) {
        SCOPED_TRACE(e.form);
        dialogs.expect(e.form, [&](QDialog *d) {
            // Both forms share the DeptDocForm base, so one check serves both kinds.
            auto *f = dynamic_cast<DeptDocForm *>(d);
            ASSERT_TRUE(f);
            EXPECT_EQ(ui::text(f->pendingTab, "btn_Date"), "更改");
            // Only the requisition kind is checked for its quantity caption and its scan label.
            if (QLatin1String(f->kind().prefix) == QLatin1String("LY")) {
                EXPECT_EQ(ui::find<DataGrid>(f, "cxGridView")->column("ly_sl")->caption, "领用数量");
                EXPECT_EQ(ui::text(f->entry->RzPanel_Tm, "lTm"), "条码：");
            }
            f->reject();
        });
        main->entryClick(e.entry);
    }
}
