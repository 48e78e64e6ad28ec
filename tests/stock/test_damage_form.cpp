// The damage and overflow form from the main window's entry: no kind at
// opening, a damage of 100 through picker and editor (the batch's stock
// shown, its texts carried) saved and audited at once with its expense row,
// an overflow with a typed price and batch whose expiry follows the shelf
// life, kind and warehouse locked while lines exist; the cancels give the
// book back.
#include "base/clock.h"
#include "base/prompter.h"
#include "books/login_state.h"
#include "engine/post_docs.h"
#include "engine/un_check.h"
#include "shell/tf_main_form.h"
#include "stock/tf_bsby.h"
#include "stock/tf_bsby_add.h"
#include "stock/tf_bsby_sele.h"
#include "ui/data_grid.h"
#include "ui/keyed_combo.h"
#include "ui/doc_form/entry_bar.h"
#include "ui/doc_form/pending_tab.h"
#include "ui/doc_form/query_tab.h"
#include "tests/shell/shell_fixture.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>

namespace {
const QString P = QStringLiteral("10010001");

class DamageFormTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // The clock is fixed at 2024-06-30 10:00, so every document number expected below carries
        // the 240630 date part, and the overflow's expiry is worked from fixed dates.
        setFixedNow(QDateTime(QDate(2024, 6, 30), QTime(10, 0, 0)));
        // The second test sets cs_shdj back to 0 and then gets the pending-save message instead of
        // the saved-and-audited one expected in the first test.
        execSql("update jxc_xtcs set cs_xsws=2, cs_jews=2, cs_zjews=0, cs_shdj=1, cs_fzdw=0, cs_bcqdy=0, cs_kc=0, cs_posrq=1");
        // The product starts with g_kc 0 and g_bzq 24. The overflow case works its expiry from
        // that 24.
        execSql("insert into jxc_goods (g_sn,g_name,g_jm,dw_name,gg_name,g_kc,g_pjjj,g_jj,g_sj,g_zhxs,g_jy,gc_sn,g_bzq) "
                "values (?,'血压计','XYJ','台','标准',0,0,4,9,1,0,'1000',24)",
                {P});
        // A purchase of 10 at 10 in batch B1 with expiry 2026-01. Once audited, it is the only
        // stock the damage picker can offer.
        execSql("insert into jxc_jhd (gl_djh,ghs_sn,ck_sn,j_jhrq,j_yfje,j_sfje,u_sn,a_name,j_status,j_jsfs,j_kmmc) values "
                "('CJ24060110001','100001','100001','2024-06-01 09:00',100,100,'100001','admin',0,1,'现金')");
        execSql("insert into jxc_jhsp (gl_djh,g_sn,jh_sl,jh_zsl,jh_dj,jh_je,jh_zje,jh_tax,jh_taxje,jh_dzl,jh_rksl,a_name,t_ph,"
                "t_yxq,t_scrq) values ('CJ24060110001',?,10,10,10,100,100,0,0,1,10,'admin','B1','2026-01','')",
                {P});
        // An empty result from auditCj means the audit passed. From here warehouse 100001 and
        // batch B1 each hold 10.
        EXPECT_EQ(auditCj("CJ24060110001"), "");
    }
    void TearDown() override
    {
        // The main window is released and the global F_Bsby deleted and nulled, so the next test
        // cannot reach a form left over from this one.
        main.reset();
        delete F_Bsby;
        F_Bsby = nullptr;
        setFixedNow(QDateTime());
        ShellTest::TearDown();
    }
    // A new main window each time. The login expectation must be registered before FormShow,
    // because FormShow opens the login dialog.
    void signIn()
    {
        main = std::make_unique<TF_MainForm>();
        dialogs.expect("F_Login", [](QDialog *d) {
            ui::select(d, "comAdmin", "admin");
            ui::click(d, "btnOK");
        });
        main->FormShow();
    }
    // Joins the selected rows into one string, so whole tables can be compared exactly.
    QString rows(const QString &sql) { return rowsText(openSelect(sql)); }
    // Picks the one product of the warehouse through picker and editor.
    void pick(TF_Bsby *f, const std::function<void(TF_Bsby_Sele *)> &edit)
    {
        // The expectations are nested in the order the dialogs open. F2 on the form opens the
        // picker, which must list exactly one row. btnSele opens the editor, where the caller's
        // callback fills fields before OK. After that the cart must hold one row, and F5 confirms
        // the picker.
        dialogs.expect("F_Bsby_Add", [this, edit](QDialog *d) {
            auto *p = static_cast<TF_Bsby_Add *>(d);
            ASSERT_EQ(p->cxGridView->rowCount(), 1);
            dialogs.expect("F_Bsby_Sele", [edit](QDialog *e) {
                edit(static_cast<TF_Bsby_Sele *>(e));
                ui::render(e);
                ui::click(e, "btnOK");
            });
            ui::click(p, "btnSele");
            ASSERT_EQ(p->qCart.recordCount(), 1);
            ui::render(p);
            ui::key(p, Qt::Key_F5);
        });
        ui::key(f, Qt::Key_F2);
    }
    std::unique_ptr<TF_MainForm> main;
};
} // namespace

TEST_F(DamageFormTest, DamageAndOverflowFromTheMenuEntry)
{
    signIn();
    // Snapshot of stock rows, batches and the product's g_kc. It is compared once both documents
    // have been audited and then un-checked again.
    const QString before = rows("select g_sn,ck_sn,kc_sl from jxc_kcsp where g_sn<>'00000000' order by id") + "/" +
                           rows("select t_ph,t_yxq,t_sl from jxc_tkc order by id") + "/" +
                           rows("select g_kc from jxc_goods where g_sn='10010001'");
    dialogs.expect("F_Bsby", [&](QDialog *d) {
        auto *f = static_cast<TF_Bsby *>(d);
        EXPECT_EQ(f->windowTitle(), "商品报损/报溢");
        // No kind is chosen at opening, so F2 gives only the prompt and no picker opens.
        EXPECT_EQ(f->comDjlx->currentIndex(), -1);
        boxes.expect("请选择单据类型！");
        ui::key(f, Qt::Key_F2);
        f->comDjlx->setCurrentIndex(0);
        // Choosing damage gives the day's first BS number.
        EXPECT_EQ(f->jsn->text(), "BS24063010001");
        pick(f, [](TF_Bsby_Sele *e) {
            EXPECT_EQ(e->tph->text(), "B1");
            // The editor shows batch B1's stock of 10. The cost field is hidden for a damage line;
            // the line price comes out as the purchase price, 10.
            EXPECT_EQ(e->gkc->text(), "10");
            EXPECT_FALSE(e->tcbj->isVisible());
            ui::setText(e, "tsl", "10");
        });
        ASSERT_EQ(f->qBsby.recordCount(), 1);
        // Kind and warehouse lock as soon as the form holds a line.
        EXPECT_FALSE(f->comDjlx->isEnabled());
        EXPECT_FALSE(f->comCk->isEnabled());
        // The line is already in jxc_bssp before saving, with the batch and expiry carried from
        // B1: 10 × 10 = 100.
        EXPECT_EQ(rows("select bs_sl,bs_dj,bs_zje,t_ph,t_yxq from jxc_bssp"), "10|10|100|B1|2026-01");
        boxes.expect("单据保存后将直接审核", Msg::Answer::Yes);
        // Saving with the question answered Yes audits at once, clears the lines and moves on to
        // the day's next damage number.
        ui::key(f, Qt::Key_F5);
        EXPECT_EQ(f->qBsby.recordCount(), 0);
        EXPECT_EQ(f->jsn->text(), "BS24063010002");

        // Overflow: typed price and batch, expiry from the production date and 24 months, a day less.
        f->comDjlx->setCurrentIndex(1);
        // Switching kind restarts numbering under the BY prefix.
        EXPECT_EQ(f->jsn->text(), "BY24063010001");
        pick(f, [](TF_Bsby_Sele *e) {
            ui::setText(e, "tsl", "2");
            ui::setText(e, "tcbj", "7");
            ui::setText(e, "tph", "N1");
            e->tdate1->setDate(QDate(2024, 3, 10));
            // Production 2024-03-10 plus the 24-month shelf life gives 2026-03-10; a day less
            // gives 2026-03-09.
            EXPECT_EQ(e->tyxq->date(), QDate(2026, 3, 9));
        });
        // The typed price is kept: 2 × 7 = 14.
        EXPECT_EQ(rows("select by_sl,by_dj,by_zje,t_ph,t_scrq,t_yxq from jxc_bysp"), "2|7|14|N1|2024-03-10|2026-03-09");
        boxes.expect("单据保存后将直接审核", Msg::Answer::Yes);
        ui::key(f, Qt::Key_F5);
        // The kind stays on overflow after the save, and the number moves on.
        EXPECT_EQ(f->comDjlx->currentIndex(), 1);
        EXPECT_EQ(f->jsn->text(), "BY24063010002");
        ui::render(f);
        ui::key(f, Qt::Key_Escape);
    });
    main->entryClick("btn_Menu3_Btn3");
    // Each audited document leaves one row: the damage as an expense of -100 (10 × 10), the
    // overflow as income of 14.
    EXPECT_EQ(rows("select fy_lx,fy_je,fy_note from jxc_yyfy order by id"),
              "费用|-100|报损单BS24063010001成本差额\n收入|14|报溢单BY24063010001成本差额");
    // g_kc goes 10 from the purchase, less 10 damaged, plus 2 overflowed, giving 2.
    EXPECT_EQ(queryScalar("select g_kc from jxc_goods where g_sn=?", {P}), "2");
    // FixedAnswer answers Yes to the un-check's questions. Both audits are reversed and their
    // expense rows go with them.
    FixedAnswer yes(true);
    EXPECT_EQ(unCheckBy("BY24063010001", yes), UnCheckResult::Cancelled);
    EXPECT_EQ(unCheckBs("BS24063010001", yes), UnCheckResult::Cancelled);
    EXPECT_EQ(queryScalar("select count(*) from jxc_yyfy"), "0");
    // The batch query drops batches at zero, so only batches still holding stock are compared with
    // the snapshot.
    EXPECT_EQ(rows("select g_sn,ck_sn,kc_sl from jxc_kcsp where g_sn<>'00000000' order by id") + "/" +
                  rows("select t_ph,t_yxq,t_sl from jxc_tkc where t_sl<>0 order by id") + "/" +
                  rows("select g_kc from jxc_goods where g_sn='10010001'"),
              before);
}

TEST_F(DamageFormTest, PendingDocumentsOfBothKindsAndTheQueryByKind)
{
    // Saves now stay pending, which fills the pending tab below.
    execSql("update jxc_xtcs set cs_shdj=0");
    signIn();
    dialogs.expect("F_Bsby", [&](QDialog *d) {
        auto *f = static_cast<TF_Bsby *>(d);
        // One document of each kind, each with a single unit, saved with the unaudited-status
        // question answered Yes.
        for (int kind : {0, 1}) {
            f->comDjlx->setCurrentIndex(kind);
            pick(f, [](TF_Bsby_Sele *e) { ui::setText(e, "tsl", "1"); });
            boxes.expect("单据保存后处于“未审核”状态", Msg::Answer::Yes);
            ui::key(f, Qt::Key_F5);
        }
        // One list of both kinds, by number; each row's lines and audit go to its own kind.
        f->showTab(1);
        // Both kinds share one pending list ordered by number, each row labelled with its kind.
        Dataset &list = f->pendingTab->qShdj;
        ASSERT_EQ(list.recordCount(), 2);
        EXPECT_EQ(list.textAt(0, "gl_djh") + list.textAt(0, "djlx") + list.textAt(1, "gl_djh") + list.textAt(1, "djlx"),
                  "BS24063010001商品报损BY24063010001商品报溢");
        // Selecting the overflow row loads that document's line and date into the tab.
        list.setCurrentRow(1);
        EXPECT_EQ(f->pendingTab->qShsp.text("bs_sl"), "1");
        EXPECT_EQ(f->pendingTab->current().date, "2024-06-30");
        // Every audit question is answered Yes. Each checkSelected audits the current row and
        // drops it from the list: first the overflow (by_status 1), then the remaining damage.
        boxes.answerAllYes(true);
        f->pendingTab->checkSelected();
        EXPECT_EQ(queryScalar("select by_status from jxc_byd"), "1");
        ASSERT_EQ(list.recordCount(), 1);
        f->pendingTab->checkSelected();
        boxes.answerAllYes(false);
        EXPECT_EQ(list.recordCount(), 0);
        ui::render(f);
        f->showTab(2);
        // The query tab searches by kind. The damage query finds its one document, and switching
        // comType to the second kind fills the overflow query with the other.
        f->queryBs->search();
        EXPECT_EQ(f->queryBs->qGhsDJ.recordCount(), 1);
        f->comType->setCurrentIndex(1);
        EXPECT_EQ(f->queryBy->qGhsDJ.recordCount(), 1);
        ui::render(f);
        f->reject();
    });
    main->entryClick("btn_Menu3_Btn3");
    // Each audited document writes one jxc_goodslist row flagged with its kind, giving 2.
    EXPECT_EQ(queryScalar("select count(*) from jxc_goodslist where gl_flag in ('bs','by')"), "2");
}

// With B1 at 6 and B2 at 4 a damage line of B1 may take 6 and no more in
// every mode of the editor (the warehouse's 10 in all is not its cap).
TEST_F(DamageFormTest, EditorCapsALineAtItsBatchInEveryMode)
{
    signIn();
    // B1 drops to 6 and B2 is added with 4. The warehouse holds 10 in all, but a B1 line may take
    // only 6.
    execSql("update jxc_tkc set t_sl=6 where t_ph='B1'");
    execSql("insert into jxc_tkc (g_sn,ck_sn,t_ph,t_yxq,t_scrq,t_mjph,t_sl) values (?,'100001','B2','2026-02','','',4)", {P});
    // A cart row taking 1 of B1; its id is what the CartModi mode edits.
    execSql("insert into jxc_tempspxf (g_sn,ts_dj,ts_sl,ts_zje,ts_dzl,ts_note,a_name,gl_djh2,idck,t_ph,t_yxq,t_scrq,t_mjph) "
            "values (?,10,1,10,1,'','admin','',0,'B1','2026-01','','')",
            {P});
    const qint64 cartRow = db().lastInsertId();
    // Header of a pending damage document from the day before.
    execSql("insert into jxc_bsd (gl_djh,ck_sn,bs_bsrq,bs_status,a_name,u_sn) values ('BS24062910001','100001','2024-06-29 10:00',0,"
            "'admin','100001')");
    // Two B1 lines, one under the form's current number and one under the pending document. The
    // second insert's id is pendingLine, and the line before it is taken as pendingLine - 1.
    for (const char *no : {"BS24063010001", "BS24062910001"})
        execSql("insert into jxc_bssp (gl_djh,g_sn,bs_sl,bs_dj,bs_zje,bs_note,a_name,t_ph,t_yxq,t_scrq,t_mjph,idck,gl_djh2) "
                "values (?,?,1,10,10,'','admin','B1','2026-01','','',0,'')",
                {QString::fromLatin1(no), P});
    const qint64 pendingLine = db().lastInsertId(), line = pendingLine - 1;
    // Each mode pairs a row id with the query that reads back the quantity the editor wrote.
    const struct {
        stockdocs::DamageLineMode mode;
        qint64 row;
        const char *sql;
    } modes[] = {
        {stockdocs::DamageLineMode::CartModi, cartRow, "select ts_sl from jxc_tempspxf where id=?"},
        {stockdocs::DamageLineMode::Line, line, "select bs_sl from jxc_bssp where id=?"},
        {stockdocs::DamageLineMode::PendingLine, pendingLine, "select bs_sl from jxc_bssp where id=?"},
    };
    for (const auto &m : modes) {
        SCOPED_TRACE(int(m.mode));
        // The editor is opened directly, without the form, for warehouse 100001 and number
        // BS24063010001.
        TF_Bsby_Sele dlg({&stockdocs::damageKind(false), m.mode, m.row, P, "100001", "BS24063010001"});
        dialogs.expect("F_Bsby_Sele", [this](QDialog *e) {
            // The stock shown is the batch's, which the quantity is held to.
            EXPECT_EQ(static_cast<TF_Bsby_Sele *>(e)->gkc->text(), "6");
            // 7 is more than the batch's 6: refused with the message, and the dialog stays open. 6
            // is then accepted and written to that mode's row.
            ui::setText(e, "tsl", "7");
            boxes.expect("库存数量小于报损数量，不能报损！", Msg::Answer::Ok);
            ui::click(e, "btnOK");
            ASSERT_TRUE(e->isVisible());
            ui::setText(e, "tsl", "6");
            ui::click(e, "btnOK");
        });
        dlg.showModal();
        EXPECT_EQ(queryScalar(m.sql, {m.row}), "6");
    }
}

// The damage and overflow form has no barcode entry: the lines grid's popup
// offers no barcode panel, and neither its command nor a code typed in the
// hidden box adds a line.
TEST_F(DamageFormTest, NoBarcodePanelOnEitherKind)
{
    // A barcode is set, so a scan of 6901 would find the product if the form took barcodes.
    execSql("update jxc_goods set g_sptm='6901' where g_sn=?", {P});
    signIn();
    dialogs.expect("F_Bsby", [&](QDialog *d) {
        auto *f = static_cast<TF_Bsby *>(d);
        for (int kind : {0, 1}) {
            SCOPED_TRACE(kind);
            f->comDjlx->setCurrentIndex(kind);
            // The popup is built on this signal, so it is emitted before the menu's actions are
            // inspected.
            emit f->cxGridView->popupAboutToShow();
            EXPECT_FALSE(f->cxGridView->popupMenu()->actions().contains(f->entry->btnRTm));
            // Triggering the command directly still leaves the barcode panel hidden.
            f->entry->btnRTm->trigger();
            ui::render(f);
            EXPECT_FALSE(f->entry->RzPanel_Tm->isVisible());
            f->entry->tSptm->setText("6901");
            // A code that matches the product, scanned through the hidden box, adds no line.
            f->entry->scan();
            EXPECT_EQ(f->qBsby.recordCount(), 0);
        }
        ui::key(f, Qt::Key_Escape);
    });
    main->entryClick("btn_Menu3_Btn3");
    // The two counts are joined as text, so "00" means both line tables are empty.
    EXPECT_EQ(queryScalar("select count(*) from jxc_bssp") + queryScalar("select count(*) from jxc_bysp"), "00");
}
