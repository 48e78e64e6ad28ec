// The transfer form from the main window's entry: a line of 2 boxes of 10
// at 50 a box through picker and editor, the print to the recorder through
// the scripted print choice, saved and audited at once (in-row 20 / 5 / 100,
// out-row -20 / -100, a stock row for the receiving warehouse, the batch
// moved, the product total untouched), the cancel giving every figure back;
// a barcode scan, the equal-warehouse refusals and the close question.
#include "base/clock.h"
#include "books/login_state.h"
#include "engine/post_docs.h"
#include "shell/tf_main_form.h"
#include "stock/tf_kcdb.h"
#include "stock/tf_kcdb_add.h"
#include "stock/tf_kcdb_sele.h"
#include "ui/data_grid.h"
#include "base/prompter.h"
#include "engine/un_check.h"
#include "ui/keyed_combo.h"
#include "ui/doc_form/pending_tab.h"
#include "ui/doc_form/query_tab.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/report_support.h"

#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

namespace {
// Product code used by every insert and query in these tests.
const QString P = QStringLiteral("10010003");

// Each test starts on 30 units of the product in warehouse 100001 at cost 5, batch B1, posted by
// an audited receipt, with a second warehouse 100002 to receive.
class TransferFormTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // With the clock fixed at 2024-06-30 the first transfer number of the day is DB + 240630 +
        // 10001, as checked in the end-to-end test.
        setFixedNow(QDateTime(QDate(2024, 6, 30), QTime(10, 0, 0)));
        // cs_shdj is 0 here; the end-to-end test switches the in-memory csShdj to "1" later
        // instead of changing this row.
        execSql("update jxc_xtcs set cs_xsws=2, cs_jews=2, cs_zjews=0, cs_shdj=0, cs_fzdw=1, cs_possk=0, cs_dbdj=0, "
                "cs_bcqdy=0, cs_kc=0, cs_cgdj=0, cs_cs011=0");
        // Not the default warehouse, so the form offers it as the receiving one.
        execSql("insert into jxc_ckxx (ck_sn,ck_name,ck_default) values ('100002','二号仓库',0)");
        execSql("insert into jxc_goods (g_sn,g_name,g_jm,dw_name,gg_name,g_kc,g_pjjj,g_jj,g_sj,g_zhxs,g_jy,gc_sn,g_sptm) "
                "values (?,'轮椅','LY','台','标准',0,0,4,9,1,0,'1000','6903')",
                {P});
        // The box unit holds 10 base units and carries barcode 6913, which the scan tests use.
        execSql("insert into jxc_goodsdw (g_sn,dw_name,g_zhxs,g_sptm,g_jj,g_sj) values (?,'箱',10,'6913',38,80)", {P});
        // 30 in the first warehouse at 5, batch B1.
        execSql("insert into jxc_jhd (gl_djh,ghs_sn,ck_sn,j_jhrq,j_yfje,j_sfje,u_sn,a_name,j_status,j_jsfs,j_kmmc) values "
                "('CJ24060110001','100001','100001','2024-06-01 09:00',150,150,'100001','admin',0,1,'现金')");
        execSql("insert into jxc_jhsp (gl_djh,g_sn,jh_sl,jh_zsl,jh_dj,jh_je,jh_zje,jh_tax,jh_taxje,jh_dzl,jh_rksl,a_name,t_ph,"
                "t_yxq) values ('CJ24060110001',?,30,30,5,150,150,0,0,1,30,'admin','B1','2026-01-01')",
                {P});
        // The receipt must post, or warehouse 100001 has no stock or batch to transfer from.
        EXPECT_EQ(auditCj("CJ24060110001"), "");
        // The transfer report templates are copied into the test folder so the print finds them
        // there.
        QDir().mkpath(dir() + "report");
        for (const char *t : {"kcdbd.fr3", "kcdbd2.fr3"})
            QFile::copy(QStringLiteral(HV_TEST_DATA "/../../dist/report/") + QLatin1String(t), dir() + "report/" + QLatin1String(t));
    }
    void TearDown() override
    {
        // The main window goes first, then the transfer form pointer is deleted and cleared so no
        // later test sees a stale form.
        main.reset();
        delete F_Kcdb;
        F_Kcdb = nullptr;
        // An invalid QDateTime removes the fixed clock.
        setFixedNow(QDateTime());
        ShellTest::TearDown();
    }
    void signIn()
    {
        main = std::make_unique<TF_MainForm>();
        // FormShow raises the login dialog; it is answered by signing in as admin.
        dialogs.expect("F_Login", [](QDialog *d) {
            ui::select(d, "comAdmin", "admin");
            ui::click(d, "btnOK");
        });
        main->FormShow();
    }
    // The F_Kcdb expectation is registered before the menu click that opens the form. After the
    // steps, a form still open is rendered and closed with Escape, since an answer must leave its
    // dialog closed.
    void inTransfer(const std::function<void(TF_Kcdb *)> &steps)
    {
        dialogs.expect("F_Kcdb", [steps](QDialog *d) {
            steps(static_cast<TF_Kcdb *>(d));
            if (d->isVisible()) ui::render(d);
            if (d->isVisible()) ui::key(d, Qt::Key_Escape);
        });
        main->entryClick("btn_Menu3_Btn1");
    }
    QString rows(const QString &sql) { return rowsText(openSelect(sql)); }
    std::unique_ptr<TF_MainForm> main;
};
} // namespace

TEST_F(TransferFormTest, EndToEndFromTheMenuEntry)
{
    RecordingReportOutput out;
    signIn();
    // Snapshot of stock rows, batch rows and product totals, compared with the figures after the
    // cancel.
    const QString before = rows("select g_sn,ck_sn,kc_sl,kc_cbj from jxc_kcsp where g_sn<>'00000000' order by id") + "/" +
                           rows("select g_sn,ck_sn,t_ph,t_sl from jxc_tkc order by id") + "/" +
                           rows("select g_kc,g_pjjj from jxc_goods where g_sn='10010003'");
    inTransfer([&](TF_Kcdb *f) {
        EXPECT_EQ(f->windowTitle(), "库存调拨");
        EXPECT_EQ(f->jsn->text(), "DB24063010001");
        EXPECT_EQ(f->comCk->currentText(), "主仓库");
        EXPECT_EQ(f->comCk2->currentText(), "二号仓库");
        // Expectations are nested: F2 opens the picker, and the picker's btnSele opens the line
        // editor, each registered just before the step that shows it.
        dialogs.expect("F_Kcdb_Add", [this](QDialog *d) {
            auto *p = static_cast<TF_Kcdb_Add *>(d);
            ASSERT_EQ(p->cxGridView->rowCount(), 1);
            dialogs.expect("F_Kcdb_Sele", [this](QDialog *e) {
                auto *s = static_cast<TF_Kcdb_Sele *>(e);
                EXPECT_EQ(s->tph->text(), "B1");
                EXPECT_EQ(s->gkc->text(), "30");
                ui::select(s, "comDw", "箱");
                // A box at 50 is 10 base units times the cost of 5 from the receipt.
                EXPECT_EQ(s->tgpjjj->text(), "50");
                ui::setText(s, "tsl", "0");
                // A quantity of 0 is refused with this box and the editor stays open for the
                // corrected entry.
                boxes.expect("数量不能为0或负数，重新输入！");
                ui::click(s, "btnOK");
                ui::setText(s, "tsl", "2");
                ui::render(s);
                // 2 boxes give 20 base units and 2 × 50 = 100, as the line row shows.
                ui::click(s, "btnOK");
            });
            ui::click(p, "btnSele");
            ASSERT_EQ(p->qCart.recordCount(), 1);
            ui::render(p);
            // F5 in the picker moves the cart line into the form.
            ui::key(p, Qt::Key_F5);
        });
        ui::key(f, Qt::Key_F2);
        ASSERT_EQ(f->qDbsp.recordCount(), 1);
        // Once a line exists the sending warehouse can no longer be changed.
        EXPECT_FALSE(f->comCk->isEnabled());
        EXPECT_EQ(rows("select db_sl,db_zsl,db_dj,db_zje,dw_name,t_ph from jxc_dbsp"), "2|20|50|100|箱|B1");
        // Printed through the print choice; the form is not started anew by it.
        dialogs.expect("F_PrintChoice", [](QDialog *d) { ui::click(d, "btnOK"); });
        f->printEntry(false);
        EXPECT_EQ(out.printed.size(), 1u);
        EXPECT_EQ(f->qDbsp.recordCount(), 1);
        EXPECT_EQ(f->skipActivate, "0") << "nothing of the print holds over to the next activation";
        // Saved and audited at once.
        csShdj = "1";
        // With csShdj at "1" the save asks this question and, answered Yes, audits at once; the
        // form then shows the next number and no lines.
        boxes.expect("单据保存后将直接审核", Msg::Answer::Yes);
        ui::key(f, Qt::Key_F5);
        EXPECT_EQ(f->jsn->text(), "DB24063010002");
        EXPECT_EQ(f->qDbsp.recordCount(), 0);
    });
    const QString n = "DB24063010001";
    // The posted rows carry the cost of 5, not the transfer price of 50: the in-row adds 20 × 5 =
    // 100 to 100002, the out-row takes 20 and 100 from 100001.
    EXPECT_EQ(rows("select ck_sn,gl_sl,gl_dj,gl_zje,gl_je,t_ph from jxc_goodslist where gl_djh='" + n + "' order by id"),
              "100002|20|5|100|100|B1\n100001|-20|5|-100|-100|B1");
    EXPECT_EQ(rows("select kc_sl,kc_cbj from jxc_kcsp where g_sn='10010003' and ck_sn='100002'"), "20|5");
    // Batch B1 is split: 30 − 20 = 10 stays in 100001 and 20 moves to 100002.
    EXPECT_EQ(rows("select ck_sn,t_sl from jxc_tkc where g_sn='10010003' and t_ph='B1' order by ck_sn"), "100001|10\n100002|20");
    // A transfer between warehouses leaves the product total at 30.
    EXPECT_EQ(queryScalar("select g_kc from jxc_goods where g_sn='10010003'"), "30");

    // Cancelled, every figure comes back.
    FixedAnswer yes(true);
    EXPECT_EQ(unCheckDb(n, yes), UnCheckResult::Cancelled);
    EXPECT_EQ(queryScalar("select count(*) from jxc_goodslist where gl_djh=?", {n}), "0");
    // Rows at zero are filtered out so that any row emptied by the cancel matches the snapshot
    // taken before the transfer.
    EXPECT_EQ(rows("select g_sn,ck_sn,kc_sl,kc_cbj from jxc_kcsp where g_sn<>'00000000' and kc_sl<>0 order by id") + "/" +
                  rows("select g_sn,ck_sn,t_ph,t_sl from jxc_tkc where t_sl<>0 order by id") + "/" +
                  rows("select g_kc,g_pjjj from jxc_goods where g_sn='10010003'"),
              before);
}

TEST_F(TransferFormTest, BarcodeAndSaveRefusals)
{
    signIn();
    inTransfer([&](TF_Kcdb *f) {
        // The scanned text carries a full-width comma and a description after 6913, the box
        // barcode; the result is still one box of 10 at 50 and a cleared field.
        f->tSptm->setText("6913，轮椅一箱");
        QTest::keyClick(f->tSptm, Qt::Key_Return);
        EXPECT_EQ(f->tSptm->text(), "");
        EXPECT_EQ(rows("select db_sl,db_zsl,db_dj,dw_name from jxc_dbsp"), "1|10|50|箱");
        // Equal warehouses: neither saved nor printed.
        f->comCk2->setCurrentIndex(0);
        boxes.expect("调出仓库与调入仓库不能相同！");
        ui::key(f, Qt::Key_F5);
        boxes.expect("调出仓库与调入仓库不能相同！");
        // Printing is refused with the same message as saving.
        f->printEntry(true);
        // Closing with the line: No discards it.
        boxes.expect("当前单据还未保存，是否保存？", Msg::Answer::No);
    });
    EXPECT_EQ(queryScalar("select count(*) from jxc_dbsp"), "0");
}

// The operator is moved at another workstation to a role without the
// audit right while his pending tab shows 审核全部 enabled: the audit tests
// the right as it runs and posts nothing.
TEST_F(TransferFormTest, TheAuditTestsItsRightAsItRuns)
{
    // Both roles have rights 1 and 2 under kcgl; only 100002 also has 3, and the operator starts
    // in 100002.
    addRole("100002", {{"kcgl", {1, 2, 3}}});
    addRole("100003", {{"kcgl", {1, 2}}});
    addOperator("100002", "op", "100002", "");
    main = std::make_unique<TF_MainForm>();
    dialogs.expect("F_Login", [](QDialog *d) {
        ui::select(d, "comAdmin", "op");
        ui::click(d, "btnOK");
    });
    main->FormShow();
    inTransfer([&](TF_Kcdb *f) {
        f->tSptm->setText("6913");
        QTest::keyClick(f->tSptm, Qt::Key_Return);
        // The operator has no immediate audit, so the save leaves the transfer unaudited and
        // pending.
        boxes.expect("单据保存后处于“未审核”状态", Msg::Answer::Yes);
        ui::key(f, Qt::Key_F5);
        f->showTab(1);
        ASSERT_EQ(f->pendingTab->qShdj.recordCount(), 1);
        ASSERT_TRUE(ui::find<QPushButton>(f->pendingTab, "btn_Check")->isEnabled());
        // A second connection to the same database file changes the operator's role while the form
        // still shows the audit button enabled.
        Connection other(QStringLiteral("other workstation"));
        other.open(db().path(), false);
        other.exec("update jxc_admin set r_sn='100003' where a_sn='100002'");
        boxes.expect("您没有审核库存调拨单的权限！");
        ui::click(f->pendingTab, "btn_Check");
        // The refused audit also disables the button.
        EXPECT_FALSE(ui::find<QPushButton>(f->pendingTab, "btn_Check")->isEnabled());
    });
    EXPECT_EQ(queryScalar("select db_status from jxc_kcdbd"), "0");
    EXPECT_EQ(queryScalar("select count(*) from jxc_goodslist where gl_djh like 'DB%'"), "0");
}

TEST_F(TransferFormTest, PendingTabRedatesAndAuditsAndTheQueryTabCancels)
{
    signIn();
    inTransfer([&](TF_Kcdb *f) {
        f->tSptm->setText("6913");
        QTest::keyClick(f->tSptm, Qt::Key_Return);
        boxes.expect("单据保存后处于“未审核”状态", Msg::Answer::Yes);
        ui::key(f, Qt::Key_F5);
        f->showTab(1);
        ASSERT_EQ(f->pendingTab->qShdj.recordCount(), 1);
        // Re-dated to the day before: a number of that day.
        dialogs.expect("F_ModiDate", [](QDialog *d) {
            ui::find<QDateEdit>(d, "dateCg")->setDate(QDate(2024, 6, 29));
            ui::render(d);
            ui::click(d, "btnSave");
        });
        ui::click(f->pendingTab, "btn_Date");
        EXPECT_EQ(f->pendingTab->currentNo(), "DB24062910001");
        boxes.answerAllYes(true);
        f->pendingTab->checkSelected();
        boxes.answerAllYes(false);
        EXPECT_EQ(f->pendingTab->qShdj.recordCount(), 0);
        ui::render(f);
        // The query tab: the advanced query narrows by the receiving warehouse.
        f->showTab(2);
        // The query range starts on June 1 so the transfer dated June 29 is found.
        f->queryTab->tdate1->setDate(QDate(2024, 6, 1));
        f->queryTab->search();
        ASSERT_EQ(f->queryTab->qGhsDJ.recordCount(), 1);
        dialogs.expect("F_Kcdb_Cx", [](QDialog *d) {
            // The receiving warehouse is 二号仓库, so asking for 主仓库 finds nothing; the next query
            // with the dialog unchanged brings the transfer back.
            ui::select(d, "comCk2", "主仓库");
            ui::click(d, "btnOK");
        });
        ui::click(f->queryTab, "btn_Gjcx");
        EXPECT_EQ(f->queryTab->qGhsDJ.recordCount(), 0);
        dialogs.expect("F_Kcdb_Cx", [](QDialog *d) { ui::click(d, "btnOK"); });
        ui::click(f->queryTab, "btn_Gjcx");
        ASSERT_EQ(f->queryTab->qGhsDJ.recordCount(), 1);
        ui::render(f);
        boxes.answerAllYes(true);
        f->queryTab->unCheckSelected();
        boxes.answerAllYes(false);
        // reject closes the form here, so the Escape in inTransfer is skipped.
        f->reject();
    });
    EXPECT_EQ(queryScalar("select count(*) from jxc_goodslist where gl_djh='DB24062910001'"), "0");
    EXPECT_EQ(queryScalar("select db_status from jxc_kcdbd where gl_djh='DB24062910001'"), "0");
    // After the cancel, warehouse 100001 is back at its 30 from the receipt.
    EXPECT_EQ(rows("select kc_sl from jxc_kcsp where g_sn='10010003' and ck_sn='100001'"), "30");
}
