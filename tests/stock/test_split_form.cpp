// The split and bundle form from the main window's entry: a split of two
// units of a batch through the chooser, one result through the line dialog
// (batch and shelf life) and one by a quick pick, preview, printed, saved
// and audited at once, cancelled from the query tab; the split quantity
// rescaling the results; a bundle of components from two warehouses, saved
// pending, re-dated and audited on the pending tab.
#include "base/clock.h"
#include "books/login_state.h"
#include "engine/post_docs.h"
#include "engine/un_check.h"
#include "shell/tf_main_form.h"
#include "stock/tf_cfkb.h"
#include "stock/tf_cfkb_add.h"
#include "stock/tf_cfkb_add2.h"
#include "stock/tf_cfkb_sele.h"
#include "stock/tf_cfkb_sele2.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/report_support.h"
#include "tests/support/workstation.h"
#include "books/line_owner.h"
#include "books/doc_kinds.h"
#include "stock/split_docs.h"
#include "ui/data_grid.h"
#include "ui/doc_form/pending_tab.h"
#include "ui/doc_form/query_tab.h"
#include "ui/keyed_combo.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

namespace {
// SRC is the product split or bundled, with coefficient 2. R1 and R2 are the result and component
// products.
const QString SRC = QStringLiteral("20010001"), R1 = QStringLiteral("20010002"), R2 = QStringLiteral("20010003");
// W2 is inserted in SetUp. W1 is the warehouse the receipts and the form use by default in these
// tests.
const QString W1 = QStringLiteral("100001"), W2 = QStringLiteral("100002");

class SplitFormTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // The pinned date is why the numbers read CF240630… and KB240630… and why the entry dates
        // are predictable.
        setFixedNow(QDateTime(QDate(2024, 6, 30), QTime(10, 0, 0)));
        // cs_shdj=1 gives the save-and-audit-at-once path of the first test. The bundle test sets
        // it to 0 to save pending instead.
        execSql("update jxc_xtcs set cs_xsws=2, cs_jews=2, cs_zjews=0, cs_shdj=1, cs_bcqdy=0, cs_kc=0, cs_posrq=1, cs_tmzdsc=1");
        execSql("insert into jxc_ckxx (ck_sn,ck_name,ck_default) values ('100002','二号仓库',0)");
        // Only SRC has a g_clxs, 2, which becomes the split coefficient and the default result
        // quantity. The g_bzq values 24 and 12 drive the expiry dates the line dialogs derive.
        const struct { QString sn; const char *name; double clxs; int bzq; } goods[] = {
            {SRC, "血糖仪套装", 2, 24}, {R1, "血糖仪", 0, 24}, {R2, "试纸", 0, 12}};
        for (const auto &g : goods)
            execSql("insert into jxc_goods (g_sn,g_name,g_jm,dw_name,gg_name,g_kc,g_pjjj,g_jj,g_sj,g_zhxs,g_jy,gc_sn,g_bzq,g_clxs,"
                    "g_cgpl) values (?,?,'','台','标准',0,0,0,0,1,0,'1000',?,?,0)",
                    {g.sn, QString::fromUtf8(g.name), g.bzq, g.clxs});
        // After auditing, W1 holds SRC 10 at 30 in batch B1 and R2 5 at 20 without batch, and W2
        // holds R1 4 at 10 in batch C1. Most expected stock, cost and amount values below trace
        // back to these.
        receipt("CJ24060110001", W1, {{SRC, 10, 30, "B1"}, {R2, 5, 20, ""}});
        receipt("CJ24060110002", W2, {{R1, 4, 10, "C1"}});
        // The print and preview steps load these report templates from the working directory's
        // report folder, so they are copied in first.
        QDir().mkpath(dir() + "report");
        for (const char *t : {"cfd.fr3", "kbd.fr3", "cfddsh.fr3", "cfdcx.fr3", "kbddsh.fr3", "kbdcx.fr3"})
            QFile::copy(QStringLiteral(HV_TEST_DATA "/../../dist/report/") + QLatin1String(t), dir() + "report/" + QLatin1String(t));
    }
    void TearDown() override
    {
        main.reset();
        // The split form held in F_Cfkb is freed after the main window, and the pointer is cleared
        // so it no longer points at the freed form.
        delete F_Cfkb;
        F_Cfkb = nullptr;
        setFixedNow(QDateTime());
        ShellTest::TearDown();
    }
    // One receipt line: product, quantity, unit price and batch number.
    struct In {
        QString g;
        double sl, dj;
        QString ph;
    };
    void receipt(const QString &djh, const QString &ck, const std::vector<In> &lines)
    {
        execSql("insert into jxc_jhd (gl_djh,ghs_sn,ck_sn,j_jhrq,j_yfje,j_sfje,u_sn,a_name,j_status,j_jsfs,j_kmmc) values "
                "(?,'100001',?,'2024-06-01 09:00',0,0,'100001','admin',0,1,'现金')",
                {djh, ck});
        // Amounts are quantity × price (10 × 30 = 300 for SRC), the received quantity equals the
        // quantity, and every line expires 2026-01.
        for (const In &l : lines)
            execSql("insert into jxc_jhsp (gl_djh,g_sn,jh_sl,jh_zsl,jh_dj,jh_je,jh_zje,jh_tax,jh_taxje,jh_dzl,jh_rksl,a_name,t_ph,"
                    "t_yxq,t_scrq) values (?,?,?,?,?,?,?,0,0,1,?,'admin',?,'2026-01','')",
                    {djh, l.g, l.sl, l.sl, l.dj, l.sl * l.dj, l.sl * l.dj, l.sl, l.ph});
        // Auditing posts the receipt, and that is what puts the stock in place for the later steps
        // to read.
        ASSERT_EQ(auditCj(djh), "");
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
    // The steps run inside the dialog handler. If the form is still open afterwards it is rendered
    // and rejected so the entry click returns. Steps that closed it themselves skip both.
    void inForm(const std::function<void(TF_Cfkb *)> &steps)
    {
        dialogs.expect("F_Cfkb", [steps](QDialog *d) {
            steps(static_cast<TF_Cfkb *>(d));
            if (d->isVisible()) ui::render(d);
            if (d->isVisible()) d->reject();
        });
        main->entryClick("btn_Menu3_Btn2");
    }
    // The source's batch taken through the chooser.
    void chooseSource(TF_Cfkb *f)
    {
        ui::click(f, "btnGoodsSele");
        // Only SRC's batch B1 in W1 is offered, so F5 takes that single row and the chooser panel
        // hides.
        ASSERT_TRUE(f->split.RzPanel_Goods->isVisible());
        ASSERT_EQ(f->split.goodsGrid->rowCount(), 1);
        ui::key(f, Qt::Key_F5);
        EXPECT_FALSE(f->split.RzPanel_Goods->isVisible());
    }
    // Both results taken by quick picks (F2, then the picker's F5).
    void quickPickResults(TF_Cfkb *f)
    {
        // Queued before the F2 that opens the picker. Each autoSelect adds the located product to
        // the cart without a line dialog.
        dialogs.expect("F_Cfkb_Add", [](QDialog *d) {
            auto *p = static_cast<TF_Cfkb_Add *>(d);
            for (const QString &g : {R1, R2}) {
                ASSERT_TRUE(p->qGoods.locate("g_sn", g));
                p->autoSelect();
            }
            ui::key(p, Qt::Key_F5);
        });
        ui::key(f, Qt::Key_F2);
    }
    QString rows(const QString &sql, const Params &p = {}) { return rowsText(openSelect(sql, p)); }
    // One string of non-zero stock rows, non-zero batch rows, every product's stock and average,
    // and the jxc_kcjs rows, joined by "/", so a single comparison shows the book unchanged.
    QString book()
    {
        return rows("select g_sn,ck_sn,kc_sl,kc_cbj from jxc_kcsp where g_sn<>'00000000' and kc_sl<>0 order by g_sn,ck_sn") + "/" +
               rows("select g_sn,ck_sn,t_ph,t_sl from jxc_tkc where t_sl<>0 order by g_sn,ck_sn,t_ph") + "/" +
               rows("select g_sn,g_kc,g_pjjj from jxc_goods order by g_sn") + "/" + rows("select * from jxc_kcjs order by id");
    }
    std::unique_ptr<TF_MainForm> main;
};
} // namespace

TEST_F(SplitFormTest, SplitFromTheMenuEntrySavedAuditedPrintedAndCancelled)
{
    // Records pages sent to print and preview instead of producing them, so the test can read
    // their text.
    RecordingReportOutput out;
    // A zero month row for 2024-06 in W1. The audit adds the split to it (2|5) and the
    // cancellation takes it back, which the final book comparison checks.
    execSql("insert into jxc_kcjs (js_rq,ck_sn,js_sl,js_zje) values ('2024-06',?,0,0)", {W1});
    signIn();
    const QString before = book();
    inForm([&](TF_Cfkb *f) {
        EXPECT_EQ(f->windowTitle(), "商品拆分捆绑");
        EXPECT_EQ(f->split.gldjh->text(), "CF24063010001");
        // F2 before any source is chosen is refused with a message and opens no picker.
        boxes.expect("请选择被拆分商品！");
        ui::key(f, Qt::Key_F2);
        chooseSource(f);
        EXPECT_EQ(f->split.tsp->text(), SRC);
        EXPECT_EQ(f->split.tkc->text(), "10");
        EXPECT_EQ(f->split.tcbj->text(), "30");
        EXPECT_EQ(f->split.tphShown->text(), "B1");
        ui::setText(f, "tslcf", "2");
        // 2 to split × cost 30 = 60.
        EXPECT_EQ(f->split.tzje->text(), "60");

        dialogs.expect("F_Cfkb_Add", [this](QDialog *d) {
            auto *p = static_cast<TF_Cfkb_Add *>(d);
            // Every enabled product but the source.
            EXPECT_EQ(p->qGoods.recordCount(), 2);
            ASSERT_TRUE(p->qGoods.locate("g_sn", R1));
            dialogs.expect("F_Cfkb_Sele", [this](QDialog *e) {
                auto *s = static_cast<TF_Cfkb_Sele *>(e);
                // The source's coefficient and its average ÷ the coefficient.
                EXPECT_EQ(s->tsl->text(), "2");
                // 30 ÷ 2 = 15.
                EXPECT_EQ(s->tgpjjj->text(), "15");
                // A zero quantity is refused, and the dialog stays open for the corrected values.
                ui::setText(s, "tsl", "0");
                boxes.expect("数量不能为0或负数，重新输入！");
                ui::click(s, "btnOK");
                ui::setText(s, "tsl", "2");
                ui::setText(s, "tgpjjj", "12.5");
                ui::setText(s, "tph", "N-1/2");
                s->tdate1->setDate(QDate(2024, 3, 15));
                // 2024-03-15 plus R1's 24 months is shown as 2026-03-14.
                EXPECT_EQ(s->tyxq->date(), QDate(2026, 3, 14));
                ui::render(s);
                ui::click(s, "btnOK");
            });
            ui::click(p, "btnSele");
            // A quick pick: the cost in the split's warehouse, the coefficient as quantity.
            ASSERT_TRUE(p->qGoods.locate("g_sn", R2));
            // R2's cost of 20 in W1 and the coefficient 2 give a line of 40.
            p->autoSelect();
            ASSERT_EQ(p->qCart.recordCount(), 2);
            ui::render(p);
            ui::key(p, Qt::Key_F5);
        });
        ui::key(f, Qt::Key_F2);
        ASSERT_EQ(f->qCfsp.recordCount(), 2);
        // R1 at 2 × 12.5 = 25 with the entered batch and dates; R2 at 2 × 20 = 40 with no batch
        // fields.
        EXPECT_EQ(rows("select g_sn,cf_sl,cf_dj,cf_zje,ck_sn,t_ph,t_scrq,t_yxq from jxc_cfsp order by id"),
                  R1 + "|2|12.5|25|100001|N-1/2|2024-03-15|2026-03-14\n" + R2 + "|2|20|40|100001|||");

        dialogs.expect("F_PrintChoice", [](QDialog *d) { ui::click(d, "btnOK"); });
        // The print choice dialog is answered OK, and exactly one page is recorded.
        f->printEntry(f->split, false);
        ASSERT_EQ(out.printed.size(), 1u);
        // The source in its block, the results below it.
        const QString page = out.printed[0].text();
        for (const char *t : {"商品拆分单", "被拆分商品", "血糖仪套装", "拆分结果", "试纸", "N-1/2"})
            EXPECT_TRUE(page.contains(QString::fromUtf8(t))) << t << "\n" << page.toStdString();
        // The entry's values print as they stand.
        EXPECT_FALSE(page.contains("'血糖仪套装'")) << page.toStdString();

        ui::click(f, "btnNextCf2");
        ASSERT_TRUE(f->split.step3->isVisible());
        // SRC goes out 2 worth 60, from 10 to 8. R1 comes in 2 worth 25, from 0 to 2. R2 comes in
        // 2 worth 40, from 5 to 7. Results worth 65 against 60 out leave the difference of 5 seen
        // after the audit.
        const QString preview = SRC + "|2|60|||10|8\n" + R1 + "|||2|25|0|2\n" + R2 + "|||2|40|5|7";
        EXPECT_EQ(rows("select g_sn,tmp_cksl,tmp_ckje,tmp_rksl,tmp_rkje,tmp_currkc,tmp_kc from jxc_cfsptmp order by id"), preview);
        // Another workstation of the operator working out its own split leaves this preview alone.
        Workstation other(adminName);
        // Filling a preview for another header under a different workstation mark must not touch
        // the rows kept under this workstation's mark.
        other.run([&] {
            splitdocs::Head h;
            h.djh = "CF24063010009";
            h.gSn = SRC;
            h.sl = 1;
            h.cbj = 30;
            splitdocs::fillPreview(*docKind("CF"), h, 10);
        });
        EXPECT_EQ(rows("select g_sn,tmp_cksl,tmp_ckje,tmp_rksl,tmp_rkje,tmp_currkc,tmp_kc from jxc_cfsptmp where "
                       "a_owner=? order by id",
                       {workstationMark()}),
                  preview);
        // Once the preview step is shown, the warehouse can no longer be changed.
        EXPECT_FALSE(f->split.comCk->isEnabled());
        // With cs_shdj=1 the save prompt announces immediate audit. Answering Yes saves, moves the
        // number on to …10002 and returns the wizard to its second step.
        boxes.expect("单据保存后将直接审核", Msg::Answer::Yes);
        ui::key(f, Qt::Key_F5);
        EXPECT_EQ(f->split.gldjh->text(), "CF24063010002");
        EXPECT_TRUE(f->split.step2->isVisible());
    });
    const QString n = "CF24063010001";
    // The source goes out as −2 worth −60, and each result comes in as +2 at its own amount.
    EXPECT_EQ(rows("select g_sn,gl_sl,gl_zje from jxc_goodslist where gl_djh=? order by id", {n}),
              SRC + "|-2|-60\n" + R1 + "|2|25\n" + R2 + "|2|40");
    // Batch B1 drops from 10 to 8, and R1's new batch N-1/2 holds 2 in W1.
    EXPECT_EQ(rows("select g_sn,ck_sn,t_ph,t_sl from jxc_tkc where t_ph in ('B1','N-1/2') order by g_sn"),
              SRC + "|100001|B1|8\n" + R1 + "|100001|N-1/2|2");
    // The 65 − 60 = 5 cost difference is booked with a note naming the document, and the month row
    // takes 2 and 5.
    EXPECT_EQ(rows("select fy_je,fy_note from jxc_yyfy"), "5|拆分单" + n + "成本差额");
    EXPECT_EQ(rows("select js_sl,js_zje from jxc_kcjs"), "2|5");

    // Cancelled from the query tab: the book as before, the month row included.
    inForm([&](TF_Cfkb *f) {
        // Tab 4 holds the split query, tab 2 the pending splits, tab 1 the bundle entry and tab 3
        // the pending bundles.
        f->cxPage->setCurrentIndex(4);
        ASSERT_EQ(f->queryCf->qGhsDJ.recordCount(), 1);
        // The documents show the source product, its cost, quantity and amount, and are found by it.
        const Dataset &d = f->queryCf->qGhsDJ;
        EXPECT_EQ(d.text("g_sn") + "|" + d.text("g_name") + "|" + d.text("hcbj") + "|" + d.text("hsl") + "|" + d.text("hzje"),
                  SRC + "|血糖仪套装|30|2|60");
        EXPECT_TRUE(f->queryCf->cxGrid1View->column("g_name"));
        // A result product's name finds nothing, while a prefix of the source's name finds the
        // document, so the search matches the source product only.
        f->queryCf->tKey3->setText("试纸");
        f->queryCf->search();
        EXPECT_EQ(d.recordCount(), 0);
        f->queryCf->tKey3->setText("血糖仪套");
        f->queryCf->search();
        ASSERT_EQ(d.recordCount(), 1);
        // The query list prints as 拆分查询 with the product.
        f->queryCf->printView();
        ASSERT_EQ(out.previewed.size(), 1u);
        EXPECT_TRUE(out.previewed[0].text().contains("血糖仪套装")) << out.previewed[0].text().toStdString();
        // Every confirmation during the un-audit is answered Yes, then the fixture goes back to
        // expected answers.
        boxes.answerAllYes(true);
        f->queryCf->unCheckSelected();
        boxes.answerAllYes(false);
        // The un-audited document leaves the query list and appears once among the pending splits.
        EXPECT_EQ(f->queryCf->qGhsDJ.recordCount(), 0);
        f->cxPage->setCurrentIndex(2);
        EXPECT_EQ(f->pendingCf->qShdj.recordCount(), 1);
        f->pendingCf->printList();
        ASSERT_EQ(out.previewed.size(), 2u);
        EXPECT_TRUE(out.previewed[1].text().contains("CF24063010001")) << out.previewed[1].text().toStdString();
        // The lower panels follow the form's height: 245 up to 650, then half of (height − 260); grids 36 less.
        f->resize(1100, 600);
        // At 600, below 650, the panel is 245 and the grid 245 − 36 = 209. At 900 the panel is
        // (900 − 260) ÷ 2 = 320 and the grid 284, on the bundle query as well.
        EXPECT_EQ(f->pendingCf->cxGrid3View->height(), 209);
        f->resize(1100, 900);
        EXPECT_EQ(f->pendingCf->cxGrid3View->height(), 284);
        EXPECT_EQ(f->queryKb->cxGrid11View->height(), 284);
        ui::render(f);
    });
    // Un-auditing restores stock, batches, averages and the month row, and removes the
    // cost-difference row.
    EXPECT_EQ(book(), before);
    EXPECT_EQ(rows("select count(*) from jxc_yyfy"), "0");
}

TEST_F(SplitFormTest, SplitQuantityRescalesEveryResultAndRefusalsBeforeThePreview)
{
    signIn();
    inForm([&](TF_Cfkb *f) {
        boxes.expect("被拆分商品不存在，请选择被拆分商品！");
        // Going on with no source chosen is refused.
        f->next(f->split);
        // A warehouse without the chosen batch clears the choice.
        chooseSource(f);
        // W2 holds no batch of SRC, so switching to it clears the shown product and the chosen
        // key.
        f->split.comCk->selectKey(W2);
        EXPECT_TRUE(f->split.tsp->text().isEmpty());
        EXPECT_TRUE(f->split.chosen.isEmpty());
        f->split.comCk->selectKey(W1);
        chooseSource(f);
        quickPickResults(f);
        // The stored quantity of 7 is overwritten: each result becomes 3 × coefficient 2 = 6,
        // giving 60 and 120 at unit costs 10 and 20.
        execSql("update jxc_cfsp set cf_sl=7");
        ui::setText(f, "tslcf", "3");
        EXPECT_EQ(rows("select cf_sl,cf_zje from jxc_cfsp order by id"), "6|60\n6|120");
        // 11 exceeds the 10 in stock and 0 is not above 0. Both are refused, and the wizard stays
        // on its second step.
        ui::setText(f, "tslcf", "11");
        boxes.expect("拆分数量不允许大于库存数量！");
        ui::click(f, "btnNextCf2");
        ui::setText(f, "tslcf", "0");
        boxes.expect("拆分数量必须大于0！");
        ui::click(f, "btnNextCf2");
        EXPECT_TRUE(f->split.step2->isVisible());
    });
}

TEST_F(SplitFormTest, BundleFromTwoWarehousesSavedPendingAndAuditedThere)
{
    // cs_shdj=0 makes the save leave the bundle pending instead of auditing it.
    execSql("update jxc_xtcs set cs_shdj=0");
    signIn();
    inForm([&](TF_Cfkb *f) {
        f->cxPage->setCurrentIndex(1);
        EXPECT_EQ(f->bundle.gldjh->text(), "KB24063010001");
        ui::click(f, "btnSpeedKb1");
        ASSERT_TRUE(f->qGoods4.locate("g_sn", SRC));
        ui::key(f, Qt::Key_F5);
        EXPECT_EQ(f->bundle.tsp->text(), SRC);
        // The quick source pick also takes SRC's batch B1.
        EXPECT_EQ(f->bundle.tph->text(), "B1");
        dialogs.expect("F_Cfkb_Add2", [this](QDialog *d) {
            auto *p = static_cast<TF_Cfkb_Add2 *>(d);
            // The first warehouse: its products with a stock row, the bundle product left out.
            EXPECT_EQ(p->qGoods.recordCount(), 1);
            ASSERT_TRUE(p->qGoods.locate("g_sn", R2));
            dialogs.expect("F_Cfkb_Sele2", [this](QDialog *e) {
                auto *s = static_cast<TF_Cfkb_Sele2 *>(e);
                // R2 has 5 in W1, so 5.01 is refused. 5 at the entered cost 4 gives 20.
                EXPECT_EQ(s->labels->gkc->text(), "5");
                ui::setText(s, "tsl", "5.01");
                boxes.expect("被捆绑商品的数量不能大于库存数量！");
                ui::click(s, "btnOK");
                ui::setText(s, "tsl", "5");
                ui::setText(s, "tgpjjj", "4");
                ui::render(s);
                ui::click(s, "btnOK");
            });
            ui::click(p, "btnSele");
            // In W2 the quick pick takes R1 at quantity 1, cost 10 and batch C1.
            p->comCk->selectKey(W2);
            ASSERT_TRUE(p->qGoods.locate("g_sn", R1));
            p->autoSelect();
            ASSERT_EQ(p->qCart.recordCount(), 2);
            // A cart row edited after the list moved back to the first warehouse reads its own warehouse's stock.
            p->comCk->selectKey(W1);
            ASSERT_TRUE(p->qCart.locate("g_sn", R1));
            dialogs.expect("F_Cfkb_Sele2", [](QDialog *e) {
                // The cart row's stock shows R1's 4 in W2, its own warehouse, although the list is
                // back on W1. Rejecting leaves the row unchanged.
                EXPECT_EQ(static_cast<TF_Cfkb_Sele2 *>(e)->labels->gkc->text(), "4");
                e->reject();
            });
            ui::key(p, Qt::Key_F9);
            ui::render(p);
            ui::key(p, Qt::Key_F5);
        });
        ui::click(f, "btnAddKb");
        EXPECT_EQ(rows("select g_sn,ck_sn,kb_sl,kb_zje,t_ph from jxc_kbsp order by id"),
                  R2 + "|100001|5|20|\n" + R1 + "|100002|1|10|C1");
        EXPECT_EQ(f->bundle.tzje->text(), "30");
        // Components 20 + 10 = 30 bundled into a quantity of 1 give a cost of 30.
        EXPECT_EQ(f->bundle.tcbj->text(), "30");
        ui::click(f, "btnNextKb2");
        // The pending-save prompt is answered Yes, so the bundle is saved unaudited.
        boxes.expect("单据保存后处于“未审核”状态", Msg::Answer::Yes);
        ui::key(f, Qt::Key_F5);

        f->cxPage->setCurrentIndex(3);
        ASSERT_EQ(f->pendingKb->qShdj.recordCount(), 1);
        // The list shows the bundle product and finds the document by it.
        EXPECT_EQ(f->pendingKb->qShdj.text("g_name") + "|" + f->pendingKb->qShdj.text("hsl"), "血糖仪套装|1");
        f->pendingKb->tchkKey->setText("试纸");
        f->pendingKb->search();
        EXPECT_EQ(f->pendingKb->qShdj.recordCount(), 0);
        f->pendingKb->tchkKey->setText("血糖仪套");
        f->pendingKb->search();
        ASSERT_EQ(f->pendingKb->qShdj.recordCount(), 1);
        boxes.answerAllYes(true);
        // Auditing from the pending tab removes the document from the pending list and posts it.
        f->pendingKb->checkSelected();
        boxes.answerAllYes(false);
        EXPECT_EQ(f->pendingKb->qShdj.recordCount(), 0);
        ui::render(f);
    });
    // The bundle product comes in as +1 worth 30 in W1, and each component goes out from its own
    // warehouse.
    EXPECT_EQ(rows("select g_sn,ck_sn,gl_sl,gl_zje from jxc_goodslist where gl_djh='KB24063010001' order by id"),
              SRC + "|100001|1|30\n" + R2 + "|100001|-5|-20\n" + R1 + "|100002|-1|-10");
    // Components and bundle are both worth 30, so no cost-difference row is written.
    EXPECT_EQ(rows("select count(*) from jxc_yyfy"), "0");
    FixedAnswer yes(true);
    // The audited bundle cannot be un-audited here, even with every question answered Yes.
    EXPECT_EQ(unCheckKb("KB24063010001", yes), UnCheckResult::Cancelled);
}

// Two windows of one operator on one book: a wizard left with its own
// unsaved lines (split and bundle) takes them back when it starts again,
// with the source or bundle product, warehouse, quantity and batch they
// were chosen for; the other window's lines under the first number stay
// as they were.
TEST_F(SplitFormTest, AWizardStartedAgainTakesBackItsOwnLinesAndTheirHeader)
{
    signIn();
    Workstation other(adminName);
    // The other workstation takes the first provisional number, adds a line under its own owner
    // and keeps a header for R1 in W2. This window must not take any of it.
    const QString theirs = other.run([&] {
        const DocKind &cf = *docKind("CF");
        const QString no = docs::provisionalNo(cf, "2024-06-30");
        execSql("insert into jxc_cfsp (gl_djh,g_sn,cf_sl,cf_dj,cf_zje,ck_sn,a_name,a_owner) values (?,?,1,1,1,?,?,?)",
                {no, R2, W2, adminName, lineOwner()});
        splitdocs::Head h;
        h.djh = no;
        h.gSn = R1;
        h.ckSn = W2;
        h.sl = 1;
        splitdocs::keepHead(cf, h);
        return no;
    });
    // At this point jxc_cfsp holds only the other workstation's rows.
    const QString otherRows = rows("select * from jxc_cfsp");
    inForm([&](TF_Cfkb *f) {
        EXPECT_NE(f->split.gldjh->text(), theirs);
        EXPECT_TRUE(f->split.tsp->text().isEmpty()) << "another window's choice is not this one's";
        chooseSource(f);
        quickPickResults(f);
        // 3 to split gives the two quick-picked results 6 each, as the later query shows.
        ui::setText(f, "tslcf", "3");
        f->cxPage->setCurrentIndex(1);
        ui::click(f, "btnSpeedKb1");
        ASSERT_TRUE(f->qGoods4.locate("g_sn", SRC));
        ui::key(f, Qt::Key_F5);
        dialogs.expect("F_Cfkb_Add2", [this](QDialog *d) {
            auto *p = static_cast<TF_Cfkb_Add2 *>(d);
            ASSERT_TRUE(p->qGoods.locate("g_sn", R2));
            p->autoSelect();
            ui::key(p, Qt::Key_F5);
        });
        ui::click(f, "btnAddKb");
        ui::setText(f, "tslkb", "2");
        ui::setText(f, "tph", "K-7");
        // The signal is emitted directly so the batch counts as entered before the dates are set.
        f->bundle.tph->editingFinished();
        f->bundle.tdate1->setDate(QDate(2024, 5, 1));
        // 2024-05-01 plus SRC's 24 months is shown as 2026-04-30.
        EXPECT_EQ(f->bundle.tyxq->date(), QDate(2026, 4, 30));
    });
    const QString mine = rows("select gl_djh,g_sn,cf_sl from jxc_cfsp where a_owner=? order by id", {workstationMark()});
    // This window's lines carry the next number, …10002, because the first one belongs to the
    // other workstation.
    ASSERT_EQ(mine, "CF24063010002|" + R1 + "|6\nCF24063010002|" + R2 + "|6");
    // The window stopped with its lines; it starts again.
    inForm([&](TF_Cfkb *f) {
        const TF_Cfkb::Entry &s = f->split;
        EXPECT_EQ(s.gldjh->text(), "CF24063010002");
        EXPECT_EQ(s.lines->recordCount(), 2);
        EXPECT_EQ(s.chosen, SRC);
        // The header comes back whole: source, name, quantity 3, warehouse W1, batch B1, stock 10
        // and cost 30.
        EXPECT_EQ(s.tsp->text() + "|" + s.tname->text() + "|" + s.tsl->text() + "|" + s.comCk->currentKey() + "|" +
                      s.tphShown->text() + "|" + s.tkc->text() + "|" + s.tcbj->text(),
                  SRC + "|血糖仪套装|3|" + W1 + "|B1|10|30");
        EXPECT_EQ(s.coefficient, 2);
        const TF_Cfkb::Entry &b = f->bundle;
        EXPECT_EQ(b.gldjh->text(), "KB24063010001");
        EXPECT_EQ(b.lines->recordCount(), 1);
        EXPECT_EQ(b.chosen + "|" + b.tsl->text() + "|" + b.tph->text(), SRC + "|2|K-7");
        EXPECT_EQ(b.tdate1->date(), QDate(2024, 5, 1));
        EXPECT_EQ(b.tyxq->date(), QDate(2026, 4, 30));
        // The restored bundle keeps its batch, production date and expiry, with the expiry box
        // left unchecked.
        EXPECT_FALSE(b.chkYxq->isChecked());
        // The split goes on from where it stopped.
        ui::click(f, "btnNextCf2");
        EXPECT_TRUE(s.step3->isVisible());
    });
    // Rows of any other owner, or of none, are exactly as they were before this window ran.
    EXPECT_EQ(rows("select * from jxc_cfsp where a_owner is null or a_owner<>?", {workstationMark()}), otherRows);
    EXPECT_EQ(other.run([] { return docs::provisionalNo(*docKind("CF"), "2024-06-30"); }), theirs);
    EXPECT_EQ(other.run([&] { return splitdocs::keptHead(*docKind("CF"), theirs)->gSn; }), R1);
}
