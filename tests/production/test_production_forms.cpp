// The production receipt and return forms from their menu entries: a
// receipt of a product new to the warehouse through the line dialog, two
// more by a bulk add and one by barcode, saved with the audit, printed; a
// second receipt saved pending, re-dated on the pending tab and audited
// there; the query views; both cancelled with the book as before. A return
// of what receipts brought in, saved pending, refused short of stock, then
// asked and posted, shown negative and cancelled. Then the postings and
// the rules beside the forms.
#include "base/clock.h"
#include "base/prompter.h"
#include "base/refusal.h"
#include "books/doc_kinds.h"
#include "books/login_state.h"
#include "books/prices.h"
#include "engine/post_production.h"
#include "engine/audit.h"
#include "engine/un_check.h"
#include "printing/report.h"
#include "production/dept_docs.h"
#include "production/production_query.h"
#include "production/tf_scrk.h"
#include "production/tf_scrk_add.h"
#include "production/tf_scrk_sele.h"
#include "shell/tf_main_form.h"
#include "ui/data_grid.h"
#include "ui/doc_form/batch_page.h"
#include "ui/doc_form/entry_bar.h"
#include "ui/doc_form/pending_tab.h"
#include "ui/doc_form/query_tab.h"
#include "ui/form_registry.h"
#include "ui/keyed_combo.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/main_window.h"
#include "tests/support/report_support.h"
#include "tests/support/scripted_prompter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

namespace {
const QString P1 = QStringLiteral("10010001"); // 轮椅, shelf life 24 months
const QString P2 = QStringLiteral("10010002"); // 体温计, stocked in 二号仓库
const QString P3 = QStringLiteral("10010003"); // 血压计

class ProductionFormTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        setFixedNow(QDateTime(QDate(2024, 6, 30), QTime(10, 0, 0)));
        // Known parameter values. cs_cgdj=2 makes a new line's price come from g_jj, which is why
        // P1 enters at 40, P2 at 5 and P3 at 10; the price test covers the other settings.
        execSql("update jxc_xtcs set cs_xsws=2, cs_jews=2, cs_zjews=0, cs_shdj=1, cs_fzdw=0, cs_bcqdy=0, cs_kc=0, cs_hcj=0, "
                "cs_tmzdsc=0, cs_cgdj=2, cs_posrq=0, cs_possk=0, cs_cs016=0, cs_djrq=0");
        // Department 100002 is the one stored() writes into every header; forms saved here carry
        // 100001.
        execSql("insert into jxc_dept (de_sn,de_name) values ('100002','生产一部')");
        execSql("insert into jxc_ckxx (ck_sn,ck_name,ck_default) values ('100002','二号仓库',0)");
        // jj, scjj and pjjj go into g_jj, g_scjj and g_pjjj. bzq is the shelf life in months that
        // the line dialog adds to a production date: 24 for P1 takes 2024-01-31 to 2026-01-31.
        const struct { QString g; const char *name, *code; double jj, scjj, pjjj; int bzq; } goods[] = {
            {P1, "轮椅", "6901", 40, 38, 36, 24}, {P2, "体温计", "6902", 5, 4, 3, 0}, {P3, "血压计", "6903", 10, 9, 8, 0}};
        for (const auto &g : goods)
            execSql("insert into jxc_goods (g_sn,g_name,g_jm,dw_name,gg_name,g_kc,g_pjjj,g_jj,g_scjj,g_sj,g_zhxs,g_jy,gc_sn,"
                    "g_sptm,g_bzq,g_cgpl) values (?,?,'X','台','标准',0,?,?,?,99,1,0,'1000',?,?,0)",
                    {g.g, QString::fromUtf8(g.name), g.pjjj, g.jj, g.scjj, QString::fromLatin1(g.code), g.bzq});
        // Ten of P2 at 3 in the second warehouse: the average weighs them.
        execSql("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_zsl,kc_cbj,kc_xssl) values (?,'100002',10,10,3,0)", {P2});
        // g_kc is kept equal to the stock row, so the product-wide quantity starts at 10 for P2
        // and 0 for the others.
        execSql("update jxc_goods set g_kc=10 where g_sn=?", {P2});
        // Copies the report definitions into the test directory, so the print of the first receipt
        // can load them.
        QDir().mkpath(dir() + "report");
        for (const char *t : {"scrkd.fr3", "scrkdsh.fr3", "sctkdjb.fr3"})
            QFile::copy(QStringLiteral(HV_TEST_DATA "/../../dist/report/") + QLatin1String(t), dir() + "report/" + QLatin1String(t));
    }
    void TearDown() override
    {
        main.reset();
        // Both global forms are freed and nulled, so each test opens fresh ones.
        delete F_Scrk;
        F_Scrk = nullptr;
        delete F_Sctk;
        F_Sctk = nullptr;
        setFixedNow(QDateTime());
        ShellTest::TearDown();
    }
    void signIn()
    {
        main = std::make_unique<TF_MainForm>();
        signInToMain(*main, dialogs);
    }
    QString rows(const QString &sql, const Params &p = {}) { return rowsText(openSelect(sql, p)); }
    // The rules without the main window: the administrator with the book's parameters.
    void signInRules()
    {
        ::signIn("100001", "admin", "100001");
        loadSysParams();
    }
    // What a posting and its cancel must leave equal (stock and batch rows
    // that went back to 0 stay, as the log does).
    QString figures()
    {
        // Joins four parts with '/': nonzero stock rows per warehouse, nonzero batch rows, every
        // product's g_kc, and the count of ledger rows flagged sc or st.
        return rows("select g_sn,ck_sn,kc_sl from jxc_kcsp where g_sn<>'00000000' and kc_sl<>0 order by g_sn,ck_sn") + "/" +
               rows("select g_sn,ck_sn,t_ph,t_sl from jxc_tkc where t_sl<>0 order by g_sn,ck_sn,t_ph") + "/" +
               rows("select g_sn,g_kc from jxc_goods order by g_sn") + "/" +
               rows("select count(*) from jxc_goodslist where gl_flag in ('sc','st')");
    }
    // A stored document of `kind` with lines {product, quantity, price, batch, expiry}; its header id.
    struct L {
        QString g;
        double sl, dj;
        QString ph, yxq;
    };
    // Writes the lines first and the header last, so lastInsertId is the header's id. A number
    // starting with ST sets every line's flag to -1 and makes the header totals negative.
    qint64 stored(const QString &no, const QString &ck, const QList<L> &lines, const QString &operatorName = "admin")
    {
        const bool ret = no.startsWith("ST");
        double total = 0;
        for (const L &l : lines) {
            execSql("insert into jxc_scrksp (gl_djh,g_sn,sc_sl,sc_dj,sc_zje,sc_flag,a_name,sc_bz,t_ph,t_yxq,t_scrq,t_mjph,idck) "
                    "values (?,?,?,?,?,?,?,'',?,?,'','',0)",
                    {no, l.g, l.sl, l.dj, l.sl * l.dj, ret ? -1 : 1, operatorName, l.ph, l.yxq});
            // Amounts are quantity times price with no rounding, e.g. 0.5 × 30 = 15.
            total += l.sl * l.dj;
        }
        // The header date comes from the number: SC24062010001 gives "2024-06-20 09:00". Status 0
        // and an empty checker leave the header unaudited.
        execSql("insert into jxc_scrkd (gl_djh,ghs_sn,ck_sn,de_sn,u_sn,a_name,sc_flag,sc_rq,sc_note,sc_yfje,sc_sfje,sc_status,"
                "sc_checker,sc_chkrq) values (?,'',?,'100002','100001',?,?,?,'',?,?,0,'','')",
                {no, ck, operatorName, ret ? -1 : 1, "20" + no.mid(2, 2) + "-" + no.mid(4, 2) + "-" + no.mid(6, 2) + " 09:00",
                 ret ? -total : total, ret ? -total : total});
        return db().lastInsertId();
    }
    std::unique_ptr<TF_MainForm> main;
};
} // namespace

TEST_F(ProductionFormTest, ReceiptsEnteredAuditedQueriedAndCancelled)
{
    // Handlers are the purchasing staff.
    execSql("insert into jxc_user (u_sn,u_name,u_cg,u_xs,u_kc,u_jy) values ('100002','库管员',0,0,1,0)");
    signIn();
    // Snapshot to compare against once both receipts have been audited and then cancelled at the
    // end.
    const QString before = figures();
    dialogs.expect("F_Scrk", [&](QDialog *d) {
        auto *f = static_cast<TF_Scrk *>(d);
        EXPECT_EQ(f->windowTitle(), "生产入库");
        // The user inserted above has u_cg 0 and is not offered as handler, neither in the form
        // nor in the re-date dialog.
        EXPECT_EQ(f->comUser->findText("库管员"), -1);
        EXPECT_NE(f->comUser->findText("默认员工"), -1);
        EXPECT_EQ(f->docNo(), "SC24063010001");
        // The import button's state follows whether the import form is registered.
        EXPECT_EQ(f->btnInOut->isEnabled(), formRegistered("TF_Scrk_Import"));
        dialogs.expect("F_Scrk_Add", [this](QDialog *d) {
            auto *p = static_cast<TF_Scrk_Add *>(d);
            EXPECT_EQ(p->windowTitle(), "添加商品");
            // All three products are offered even though only P2 has stock, since a receipt adds
            // stock.
            ASSERT_EQ(p->cxGridView->rowCount(), 3);
            // An empty cart confirms nothing.
            ui::key(p, Qt::Key_F5);
            EXPECT_TRUE(p->isVisible());
            // With P1 current, btnSele opens the line dialog for it; with rows selected in the
            // grid, the second click adds them with no dialog.
            ASSERT_TRUE(p->qGoods.locate("g_sn", P1));
            dialogs.expect("F_Scrk_Sele", [](QDialog *e) {
                auto *s = static_cast<TF_Scrk_Sele *>(e);
                EXPECT_EQ(s->windowTitle(), "生产入库商品设置");
                // 40 is P1's g_jj, chosen by cs_cgdj=2.
                EXPECT_EQ(s->tgpjjj->text().toDouble(), 40);
                // A quote in the batch number is kept as typed; the ledger shows B'1.
                ui::setText(e, "tph", "B'1");
                s->tdate1->setDate(QDate(2024, 1, 31));
                // The production date plus P1's 24 months of shelf life, shown to the month only
                // while cs_posrq is 0.
                EXPECT_EQ(s->tyxq->date(), QDate(2026, 1, 31));
                EXPECT_EQ(s->tyxq->displayFormat(), "yyyy-MM");
                // Figures no line can hold are refused where typed.
                ui::setText(e, "tsl", "1e300");
                ui::click(e, "btnOK");
                ui::setText(e, "tsl", "0");
                ui::click(e, "btnOK");
                ui::setText(e, "tsl", "2");
                ui::setText(e, "tgpjjj", "1e15");
                ui::click(e, "btnOK");
                EXPECT_TRUE(e->isVisible());
                ui::setText(e, "tgpjjj", "40");
                ui::click(e, "btnOK");
            });
            boxes.expect("数量“1e300”不是有效的数值（绝对值须小于90万亿），请重新输入！");
            boxes.expect("数量不能为0或负数，重新输入！");
            boxes.expect("“1e15”不是有效的数值（绝对值须小于90万亿），请重新输入！");
            ui::click(p, "btnSele");
            p->cxGridView->selectRows({1, 2});
            ui::click(p, "btnSele");
            ASSERT_EQ(p->qCart.recordCount(), 3);
            ui::render(p);
            // F5 confirms the cart of three lines into the form.
            ui::key(p, Qt::Key_F5);
        });
        // F2 opens the add dialog the handler above is waiting for.
        ui::key(f, Qt::Key_F2);
        // The barcode followed by a full-width comma and a name adds P2 as a fourth line, separate
        // from the first P2 line, as the ledger shows.
        f->entry->tSptm->setText("6902，体温计");
        QTest::keyClick(f->entry->tSptm, Qt::Key_Return);
        ASSERT_EQ(f->qBmlysp.recordCount(), 4);
        // 100 = 2 × 40 + 1 × 5 + 1 × 10 + 1 × 5.
        EXPECT_EQ(f->tsfje->text().toDouble(), 100);
        // The receipt leaves the warehouse changeable with lines present, where the return form
        // locks it.
        EXPECT_TRUE(f->comCk->isEnabled());
        boxes.expect("单据保存后将直接审核", Msg::Answer::Yes);
        ui::key(f, Qt::Key_F5);
        // Saving with the audit moves the form on to the next number.
        EXPECT_EQ(f->docNo(), "SC24063010002");
        // The second one stays pending.
        csShdj = "0";
        execSql("update jxc_xtcs set cs_shdj=0");
        // One scan of 6903 makes a one-line second receipt, which is saved unaudited.
        f->entry->tSptm->setText("6903");
        QTest::keyClick(f->entry->tSptm, Qt::Key_Return);
        boxes.expect("处于“未审核”状态的入库单", Msg::Answer::Yes);
        ui::key(f, Qt::Key_F5);
        ui::render(f);
        ui::key(f, Qt::Key_Escape);
    });
    main->entryClick("btn_Menu1_Btn5");
    const QString n1 = "SC24063010001";
    // Audited (status 1) with department 100001 and an empty ghs_sn on the header, while the
    // ledger lines carry 100001 and the department's name in ghs_sn and ghs_name.
    EXPECT_EQ(rows("select sc_status,sc_flag,sc_yfje,sc_sfje,de_sn,ghs_sn from jxc_scrkd where gl_djh=?", {n1}), "1|1|100|100|100001|");
    EXPECT_EQ(rows("select g_sn,gl_sl,gl_dj,gl_zje,t_ph,t_yxq,t_scrq,ghs_sn,ghs_name from jxc_goodslist where gl_djh=? order by id",
                   {n1}),
              P1 + "|2|40|80|B'1|2026-01|2024-01-31|100001|默认部门\n" + P2 + "|1|5|5||||100001|默认部门\n" + P3 +
                  "|1|10|10||||100001|默认部门\n" + P2 + "|1|5|5||||100001|默认部门");
    // A first stock row at the line price; the average over both warehouses.
    EXPECT_EQ(rows("select g_sn,kc_sl,kc_cbj from jxc_kcsp where ck_sn='100001' and g_sn<>'00000000' order by g_sn"),
              P1 + "|2|40\n" + P2 + "|2|5\n" + P3 + "|1|10");
    // P2's average: (10 × 3 + 2 × 5) / 12 = 40 / 12, stored as 3.33.
    EXPECT_EQ(rows("select g_sn,g_kc,g_pjjj from jxc_goods where g_sn<>'00000000' order by g_sn"), P1 + "|2|40\n" + P2 + "|12|3.33\n" + P3 + "|1|10");
    // P2's two lines share one batch row with an empty batch: 1 + 1 = 2.
    EXPECT_EQ(rows("select g_sn,t_ph,t_sl from jxc_tkc where ck_sn='100001' order by g_sn"), P1 + "|B'1|2\n" + P2 + "||2\n" + P3 + "||1");
    // One log entry names the receipt and counts its four lines.
    EXPECT_EQ(queryScalar("select log_note from jxc_log where log_note like '增加生产加入库商品%'"), "增加生产加入库商品" + n1 + "，共4种商品");
    // The PDF check runs only where a text extractor is available; otherwise only the database
    // figures are checked.
    if (pdfToTextAvailable()) {
        Report rep;
        ASSERT_TRUE(F_Scrk->preparePrint(rep, n1, "2"));
        rep.exportPdf(dir() + "sc.pdf");
        const QString t = pdfText(dir() + "sc.pdf");
        for (const QString &part : {n1, QStringLiteral("轮椅"), QStringLiteral("默认部门")})
            EXPECT_TRUE(t.contains(part)) << part.toStdString();
    }

    // The pending one re-dated through the header dialog, then audited; the query views; both cancelled.
    dialogs.expect("F_Scrk", [&](QDialog *d) {
        auto *f = static_cast<TF_Scrk *>(d);
        f->showTab(1);
        // Only the second receipt is pending.
        ASSERT_EQ(f->pendingTab->qShdj.recordCount(), 1);
        EXPECT_TRUE(f->pendingTab->btn_Date->isEnabled());
        dialogs.expect("F_ModiDateLy", [](QDialog *e) {
            EXPECT_EQ(ui::find<QComboBox>(e, "comUser")->findText("库管员"), -1);
            // The pending SC24063010002, re-dated to 29 June, takes a number of that day:
            // SC24062910001.
            ui::find<QDateEdit>(e, "dateCg")->setDate(QDate(2024, 6, 29));
            ui::click(e, "btnSave");
        });
        ui::click(f->pendingTab, "btn_Date");
        ASSERT_EQ(f->pendingTab->qShdj.recordCount(), 1);
        EXPECT_EQ(f->pendingTab->currentNo(), "SC24062910001");
        // Every confirmation from here until answerAllYes(false) is answered yes.
        boxes.answerAllYes(true);
        f->pendingTab->checkSelected();
        EXPECT_EQ(f->pendingTab->qShdj.recordCount(), 0);
        f->showTab(2);
        EXPECT_EQ(f->queryTab->qGhsDJ.recordCount(), 2);
        // The first row's 5 is the four-line receipt's quantity, 2 + 1 + 1 + 1, since the other
        // receipt holds 1.
        EXPECT_EQ(f->queryTab->qGhsDJ.textAt(0, "zsl"), "5");
        EXPECT_EQ(f->queryTab->cxGrid1View->visibleFields().mid(0, 3), (QStringList{"djh", "rq", "zsl"}));
        EXPECT_EQ(f->queryTab->cxGrid1View->column("zsl")->caption, "生产数量");
        f->queryTab->showView(docs::QueryView::Summary);
        // Three products across both receipts.
        EXPECT_EQ(f->queryTab->qGoodsHZ.recordCount(), 3);
        EXPECT_EQ(f->queryTab->cxGrid21View->visibleFields().first(), "de_name");
        f->queryTab->showView(docs::QueryView::Lines);
        // Five ledger lines: four from the first receipt and one from the second.
        EXPECT_EQ(f->queryTab->qGoodsList.recordCount(), 5);
        // Cancels only from the documents view.
        boxes.expect("批量取消只能在单据表进行！\r\n\r\n（如需取消审核某个单据，请按右键！）");
        f->queryTab->unCheckSelected();
        f->queryTab->showView(docs::QueryView::Documents);
        // One call for each audited receipt; after both, the documents view is empty.
        f->queryTab->unCheckSelected();
        f->queryTab->unCheckSelected();
        boxes.answerAllYes(false);
        EXPECT_EQ(f->queryTab->qGhsDJ.recordCount(), 0);
        ui::render(f);
        f->reject();
    });
    main->entryClick("btn_Menu1_Btn5");
    // Both headers remain, back at status 0 with no checker, one of them under the re-dated
    // number.
    EXPECT_EQ(rows("select gl_djh,sc_status,sc_checker from jxc_scrkd order by gl_djh"), "SC24062910001|0|\n" + n1 + "|0|");
    // Cancelling both audits gives every figure back, the ledger count included.
    EXPECT_EQ(figures(), before);
}

TEST_F(ProductionFormTest, ReturnOfReceivedGoodsRefusedShortThenAskedAndCancelled)
{
    // Received into the main warehouse: P1 in three batches (the first
    // holds less than 1: a quick add takes its half and the next batch's),
    // P2 without batch; P3 only into the second
    // warehouse, and by a pending receipt.
    signInRules();
    // P1 in batches of 0.5, 3 and 5 at 30, and P2 4 without a batch, all into 100001.
    const qint64 sc = stored("SC24062010001", "100001",
                             {{P1, 0.5, 30, "A0", "2024-12"}, {P1, 3, 30, "A1", "2025-01"}, {P1, 5, 30, "A2", "2026-01"},
                              {P2, 4, 5, "", ""}});
    ASSERT_TRUE(auditSc(sc, "SC24062010001").posted());
    // P3 is audited into the second warehouse only.
    ASSERT_TRUE(auditSc(stored("SC24062010002", "100002", {{P3, 2, 10, "", ""}}), "SC24062010002").posted());
    // Into the main warehouse but never audited, so it adds no stock there.
    stored("SC24062010003", "100001", {{P3, 2, 10, "", ""}});
    signIn();
    const QString before = figures();
    dialogs.expect("F_Sctk", [&](QDialog *d) {
        auto *f = static_cast<TF_Scrk *>(d);
        EXPECT_EQ(f->windowTitle(), "生产退库");
        // Returns number from ST.
        EXPECT_EQ(f->docNo(), "ST24063010001");
        // The return form has no import button.
        EXPECT_EQ(f->btnInOut, nullptr);
        // No right-click menu on the return's lines.
        EXPECT_EQ(f->cxGridView->view()->contextMenuPolicy(), Qt::NoContextMenu);
        dialogs.expect("F_Scrk_Add", [this](QDialog *d) {
            auto *p = static_cast<TF_Scrk_Add *>(d);
            // Only P1 and P2 have stock in 100001; P3's receipt there is pending, so P3 is not
            // offered.
            ASSERT_EQ(p->cxGridView->rowCount(), 2);
            EXPECT_EQ(p->qGoods.textAt(0, "g_sn"), P1);
            // 8.5 = 0.5 + 3 + 5 over P1's three batches.
            EXPECT_EQ(p->qGoods.textAt(0, "kc_sl").toDouble(), 8.5);
            p->cxGridView->selectRows({0, 1});
            // A quick add takes 1 of each. P1's lines are priced at 40 from g_jj, not at the 30
            // they were received at, and P2 at 5.
            ui::click(p, "btnSele");
            EXPECT_EQ(rows("select g_sn,ts_sl,ts_dj,t_ph,t_yxq from jxc_tempspxf2 order by id"),
                      P1 + "|0.5|40|A0|2024-12\n" + P1 + "|0.5|40|A1|2025-01\n" + P2 + "|1|5||");
            ui::key(p, Qt::Key_F5);
        });
        ui::key(f, Qt::Key_F2);
        ASSERT_EQ(f->qBmlysp.recordCount(), 3);
        // The warehouse is locked while the return has lines and freed again once it is saved.
        EXPECT_FALSE(f->comCk->isEnabled());
        // P2 raised past its stock of 4 with the line dialog.
        ASSERT_TRUE(f->qBmlysp.locate("g_sn", P2));
        dialogs.expect("F_Scrk_Sele", [](QDialog *e) {
            auto *s = static_cast<TF_Scrk_Sele *>(e);
            EXPECT_EQ(s->windowTitle(), "生产退库商品设置");
            // The return's line dialog offers batches.
            ASSERT_NE(s->batches, nullptr);
            // 6 exceeds P2's stock of 4; the dialog accepts it, and the shortfall is dealt with
            // only at the audit.
            ui::setText(e, "tsl", "6");
            ui::click(e, "btnOK");
        });
        ui::click(f, "btnModi");
        // A double click opens the dialog once.
        dialogs.expect("F_Scrk_Sele", [](QDialog *e) { ui::click(e, "btnCancel"); });
        emit f->cxGridView->rowDoubleClicked(0);
        // No second dialog is left waiting after the double click.
        EXPECT_EQ(dialogs.pending(), 0);
        csShdj = "0";
        execSql("update jxc_xtcs set cs_shdj=0");
        boxes.expect("处于“未审核”状态的退库单", Msg::Answer::Yes);
        ui::key(f, Qt::Key_F5);
        EXPECT_TRUE(f->comCk->isEnabled());
        ui::render(f);
        f->reject();
    });
    main->entryClick("btn_Menu1_Btn4");
    const QString n = "ST24063010001";
    // −70 = −(0.5 × 40 + 0.5 × 40 + 6 × 5), saved pending with flag −1.
    EXPECT_EQ(rows("select sc_status,sc_flag,sc_yfje,sc_sfje from jxc_scrkd where gl_djh=?", {n}), "0|-1|-70|-70");
    EXPECT_EQ(rows("select g_sn,sc_sl,sc_flag,t_ph from jxc_scrksp where gl_djh=? order by id", {n}),
              P1 + "|0.5|-1|A0\n" + P1 + "|0.5|-1|A1\n" + P2 + "|6|-1|");

    dialogs.expect("F_Sctk", [&](QDialog *d) {
        auto *f = static_cast<TF_Scrk *>(d);
        f->showTab(1);
        ASSERT_EQ(f->pendingTab->qShdj.recordCount(), 1);
        // Short with negative stock not allowed: refused, still pending.
        csKc = "0";
        boxes.expect("您的操作将审核当前选中的单据", Msg::Answer::Yes);
        boxes.expect("“" + P2 + "”：不能退货！");
        f->pendingTab->checkSelected();
        EXPECT_EQ(f->pendingTab->qShdj.recordCount(), 1);
        // With csKc 1 the audit only asks, and a yes posts the return.
        csKc = "1";
        boxes.expect("您的操作将审核当前选中的单据", Msg::Answer::Yes);
        boxes.expect("退货将会出现负库存，是否继续？", Msg::Answer::Yes);
        f->pendingTab->checkSelected();
        EXPECT_EQ(f->pendingTab->qShdj.recordCount(), 0);
        f->showTab(2);
        ASSERT_EQ(f->queryTab->qGhsDJ.recordCount(), 1);
        // −7 = −(0.5 + 0.5 + 6).
        EXPECT_EQ(f->queryTab->qGhsDJ.textAt(0, "zsl"), "-7");
        // The return's grids carry their own captions.
        for (const auto &[g, field, caption] : {std::tuple{f->queryTab->cxGrid1View, "zsl", "返工数量"},
                                                 std::tuple{f->queryTab->cxGrid1View, "rq", "返工日期"},
                                                 std::tuple{f->queryTab->cxGrid21View, "sl", "返工数量"},
                                                 std::tuple{f->queryTab->cxGrid35View, "ghs_name", "退回部门"},
                                                 std::tuple{f->pendingTab->cxGrid2View, "sc_yfje", "退库成本"}})
            EXPECT_EQ(g->column(field)->caption, QString::fromUtf8(caption)) << field;
        f->queryTab->showView(docs::QueryView::Lines);
        EXPECT_EQ(f->queryTab->qGoodsList.recordCount(), 3);
        EXPECT_LT(f->queryTab->qGoodsList.textAt(0, "gl_sl").toDouble(), 0);
        ui::render(f);
        f->reject();
    });
    main->entryClick("btn_Menu1_Btn4");
    EXPECT_EQ(rows("select g_sn,gl_sl,gl_zje,t_ph from jxc_goodslist where gl_djh=? order by id", {n}),
              P1 + "|-0.5|-20|A0\n" + P1 + "|-0.5|-20|A1\n" + P2 + "|-6|-30|");
    // 4 received minus 6 returned.
    EXPECT_EQ(rows("select kc_sl from jxc_kcsp where ck_sn='100001' and g_sn=?", {P2}), "-2");
    // A0 had 0.5 and gave up 0.5; A1 had 3 and gave up 0.5.
    EXPECT_EQ(rows("select t_ph||'='||t_sl from jxc_tkc where ck_sn='100001' and g_sn=? and t_ph in ('A0','A1') order by t_ph", {P1}),
              "A0=0\nA1=2.5");
    EXPECT_EQ(queryScalar("select log_note from jxc_log where log_note like '增加生产退库单%'"), "增加生产退库单" + n + "，共3种商品");
    // The receipt's goods left stock: its cancel is refused.
    csKc = "0";
    ScriptedPrompter ask;
    EXPECT_FALSE(refusalOf([&] { unCheckSc("SC24062010001", ask); }).isEmpty());
    ask.expect("", true);
    // Cancelling the return puts its 0.5, 0.5 and 6 back.
    EXPECT_EQ(unCheckSt(n, ask), UnCheckResult::Cancelled);
    // The state after the audited receipts is restored; the refused receipt cancel changed
    // nothing.
    EXPECT_EQ(figures(), before);
    // The return is back to pending with no checker.
    EXPECT_EQ(rows("select sc_status,sc_checker from jxc_scrkd where gl_djh=?", {n}), "0|");
}

// ---------------------------------------------------------------- postings and rules

TEST_F(ProductionFormTest, PostThenCancelGivesTheBookBack)
{
    signInRules();
    // csKc 1 lets the return post although neither P1 nor P2 has stock in 100001 when it runs.
    csKc = "1";
    const QString before = figures();
    for (const QString &no : {QStringLiteral("SC24062010001"), QStringLiteral("ST24062010001")}) {
        // Each document is compared with the state just before it was stored; its header and lines
        // stay, only the figures must match.
        const QString was = figures();
        const qint64 id = stored(no, "100001", {{P1, 2, 30, "K1", "2025-05"}, {P2, 1, 5, "", ""}});
        FixedAnswer yes(true);
        // Receipts post without asking, while returns take a prompter for their stock question.
        const AuditOutcome a = no.startsWith("SC") ? auditSc(id, no) : auditSt(id, no, yes);
        ASSERT_TRUE(a.posted()) << a.refusal.toStdString();
        // A second audit leaves it as it is, silently.
        const QString posted = figures();
        EXPECT_TRUE(auditDoc(id, no, yes).declined);
        EXPECT_EQ(figures(), posted);
        EXPECT_EQ(unCheckDoc(no, yes, {}), UnCheckResult::Cancelled);
        EXPECT_EQ(figures(), was) << no.toStdString();
    }
    EXPECT_EQ(figures(), before);
}

TEST_F(ProductionFormTest, PostingRefusalsChangeNothing)
{
    signInRules();
    FixedAnswer yes(true);
    // A handler, a warehouse, a product gone: refused with nothing written.
    const struct { const char *fix; const char *refusal; } cases[] = {
        {"update jxc_scrkd set u_sn='999999'", "的经办人、仓库或部门资料已不存在，不能审核！"},
        {"update jxc_scrkd set ck_sn='999999'", "的经办人、仓库或部门资料已不存在，不能审核！"},
        {"update jxc_scrksp set g_sn='99999999'", "在商品资料中已不存在"},
    };
    // Each case starts from empty tables and a fresh pending receipt, then breaks one reference
    // after storing it.
    for (const auto &c : cases) {
        execSql("delete from jxc_scrkd");
        execSql("delete from jxc_scrksp");
        const qint64 id = stored("SC24062010001", "100001", {{P1, 2, 30, "", ""}});
        execSql(QString::fromUtf8(c.fix));
        // The snapshot is taken after the break, so only the audit's own effect is compared.
        const QString was = figures();
        const AuditOutcome a = auditSc(id, "SC24062010001");
        EXPECT_TRUE(a.refusal.contains(QString::fromUtf8(c.refusal))) << a.refusal.toStdString();
        EXPECT_EQ(figures(), was);
    }
    // Two pending headers of one number: only the caller's posts.
    execSql("delete from jxc_scrkd");
    execSql("delete from jxc_scrksp");
    // Two pending headers share one number under different operators, and the audit takes only the
    // caller's lines.
    const qint64 mine = stored("SC24062010001", "100001", {{P2, 1, 5, "", ""}});
    stored("SC24062010001", "100001", {{P1, 1, 30, "", ""}}, "other");
    const AuditOutcome a = auditSc(mine, "SC24062010001");
    ASSERT_TRUE(a.posted()) << a.refusal.toStdString();
    EXPECT_EQ(rows("select g_sn from jxc_goodslist where gl_djh='SC24062010001'"), P2);
    // The other operator's header stays pending.
    EXPECT_EQ(rows("select count(*) from jxc_scrkd where sc_status=0 and a_name='other'"), "1");
}

TEST_F(ProductionFormTest, QueryViewsCountQuantitiesAndSumPerProductAndDepartment)
{
    signInRules();
    csKc = "1";
    FixedAnswer yes(true);
    // Two receipts of P1 by two departments, one return of P1 by the first.
    const qint64 a = stored("SC24062010001", "100001", {{P1, 2, 30, "", ""}, {P2, 1, 5, "", ""}});
    const qint64 b = stored("SC24062010002", "100001", {{P1, 3, 30, "", ""}});
    // b is moved to department 100001, while a and c keep the 100002 that stored() writes.
    execSql("update jxc_scrkd set de_sn='100001' where id=?", {b});
    const qint64 c = stored("ST24062010001", "100001", {{P1, 1, 30, "", ""}});
    ASSERT_TRUE(auditSc(a, "SC24062010001").posted());
    ASSERT_TRUE(auditSc(b, "SC24062010002").posted());
    ASSERT_TRUE(auditSt(c, "ST24062010001", yes).posted());
    // A pending receipt counts nowhere.
    stored("SC24062010003", "100001", {{P1, 9, 30, "", ""}});
    docs::DocFilter f;
    f.from = "2024-06-01";
    // June only: from 1 June up to, but not including, 1 July.
    f.toExclusive = "2024-07-01";
    const auto documents = [&](const DocKind &k) {
        Params ps;
        const ResultSet r = openSelect(prodquery::documentsSql(k, f, ps), ps);
        QStringList out;
        for (int i = 0; i < r.rowCount(); ++i) out << r.text(i, "djh") + "|" + r.text(i, "zsl") + "|" + r.text(i, "sfje");
        return out.join('\n');
    };
    // SC24062010002: 3 × 30 = 90. SC24062010001: quantity 2 + 1 = 3 and amount 2 × 30 + 1 × 5 =
    // 65.
    EXPECT_EQ(documents(deptdocs::productionKind()), "SC24062010002|3|90\nSC24062010001|3|65");
    EXPECT_EQ(documents(deptdocs::productionReturnKind()), "ST24062010001|-1|-30");
    const auto summary = [&](const DocKind &k) {
        Params ps;
        const ResultSet r = openSelect(prodquery::summarySql(k, f, ps), ps);
        QStringList out;
        for (int i = 0; i < r.rowCount(); ++i)
            out << r.text(i, "de_sn") + "|" + r.text(i, "g_sn") + "|" + r.text(i, "sl") + "|" + r.text(i, "zje");
        return out.join('\n');
    };
    // Grouped by department and product: 100001 holds b's P1, and 100002 holds a's P1 and P2. The
    // return appears only under its own kind.
    EXPECT_EQ(summary(deptdocs::productionKind()), "100001|" + P1 + "|3|90\n100002|" + P1 + "|2|60\n100002|" + P2 + "|1|5");
    EXPECT_EQ(summary(deptdocs::productionReturnKind()), "100002|" + P1 + "|-1|-30");
    // Narrowed by department and key.
    f.partner = "默认";
    EXPECT_EQ(summary(deptdocs::productionKind()), "100001|" + P1 + "|3|90");
    f.partner.clear();
    f.key = P2;
    EXPECT_EQ(summary(deptdocs::productionKind()), "100002|" + P2 + "|1|5");
    f.key.clear();
    // A summary row's detail: its department's ledger rows, each with its own cost.
    Params ps;
    // The detail for P1 in 100002 is a's single line, with amount 2 × 30.
    EXPECT_EQ(rowsText(openSelect("select gl_djh,gl_sl,gl_zje from (" +
                                      prodquery::summaryLinesSql(deptdocs::productionKind(), P1, "100002", f, ps) + ")",
                                  ps)),
              "SC24062010001|2|60");
    Params all;
    // With "-1" as the department the detail has 2 rows, a's and b's P1 lines.
    EXPECT_EQ(openSelect(prodquery::summaryLinesSql(deptdocs::productionKind(), P1, "-1", f, all), all).rowCount(), 2);
}

TEST_F(ProductionFormTest, PriceByParameterAndSaveRules)
{
    signInRules();
    // The purchase price column by cs_cgdj, to the amount decimals.
    execSql("update jxc_goods set g_pjjj=1.005, g_scjj=2.344, g_jj=3.5 where g_sn=?", {P1});
    // cs_cgdj 0 reads g_pjjj, with 1.005 rounded to 1.01; 1 reads g_scjj, 2.344 to 2.34; 2 reads
    // g_jj, 3.5 unchanged.
    const struct { const char *cgdj; double price; } prices[] = {{"0", 1.01}, {"1", 2.34}, {"2", 3.5}};
    for (const auto &p : prices) {
        csCgdj = QString::fromLatin1(p.cgdj);
        execSql("delete from jxc_tempspxf2");
        // Each pass starts with an empty cart, so the one row read back is this add's, with
        // quantity 1 and the amount equal to the price.
        ASSERT_NE(deptdocs::addProductionCartRow(deptdocs::productionKind(), P1, "100001"), 0);
        EXPECT_EQ(rows("select ts_dj,ts_sl,ts_zje from jxc_tempspxf2"),
                  QString::number(p.price) + "|1|" + QString::number(p.price)) << p.cgdj;
        EXPECT_EQ(purchasePrice(P1), p.price);
    }
    // Save refusals in their order, the department's own words.
    const deptdocs::Head full{"SC24063010001", "2024-06-30", "100001", "主仓库", "100002", "生产一部", "100001", "默认员工", ""};
    deptdocs::Head h = full;
    h.deSn.clear();
    EXPECT_EQ(deptdocs::saveRefusal(h, 1, deptdocs::productionKind()), "请选择生产部门！");
    EXPECT_EQ(deptdocs::saveRefusal(full, 1, deptdocs::productionKind()), "");
    // The saved total is the document's own lines after the refit, another operator's left out.
    execSql("insert into jxc_scrksp (gl_djh,g_sn,sc_sl,sc_dj,sc_zje,sc_flag,a_name) values "
            "('SC24063010001',?,1,10,10,1,'admin'),('SC24063010001',?,1,7,7,1,'other')",
            {P1, P2});
    csShdj = "0";
    ScriptedPrompter ask;
    // Every line is renumbered to the return number, both operators' lines included.
    execSql("update jxc_scrksp set gl_djh='ST24063010001'");
    deptdocs::Head ret = full;
    ret.djh = "ST24063010001";
    deptdocs::save(deptdocs::productionReturnKind(), ret, "10:00", ask);
    // The other operator keeps the number: the operator's lines moved to the next.
    EXPECT_EQ(rows("select gl_djh,sc_flag,sc_yfje,sc_rq,ghs_sn from jxc_scrkd"), "ST24063010002|-1|-10|2024-06-30 10:00|");
    EXPECT_EQ(rows("select gl_djh,a_name from jxc_scrksp order by id"), "ST24063010002|admin\nST24063010001|other");
    EXPECT_EQ(queryScalar("select log_note from jxc_log order by id desc limit 1"), "增加未审核生产退库单ST24063010002，共1种商品");
}

TEST_F(ProductionFormTest, LineDialogExpiriesAndBatchTexts)
{
    signInRules();
    // One line with batch X and t_mjph M; its expiry is rewritten for each case below.
    execSql("insert into jxc_scrksp (gl_djh,g_sn,sc_sl,sc_dj,sc_zje,sc_flag,a_name,t_ph,t_yxq,t_scrq,t_mjph) values "
            "('SC24063010001',?,1,40,40,1,'admin','X',?,'2024-02-03','M')",
            {P1, QString()});
    const qint64 line = db().lastInsertId();
    // Stored expiries: seven characters, none, "0000-00"; with days.
    const struct { const char *stored, *posrq; bool empty; QDate shown; const char *saved; } cases[] = {
        {"2025-03", "0", false, QDate(2025, 3, 1), "2025-03"},
        {"", "0", true, QDate(), ""},
        {"0000-00", "0", true, QDate(), ""},
        {"2025-03-09", "1", false, QDate(2025, 3, 9), "2025-03-09"},
    };
    // For each case: write the stored expiry, open the dialog on that line, accept, and read back
    // what the save wrote. X and M have to survive every pass.
    for (const auto &c : cases) {
        // cs_posrq picks month or day expiries: "0" shows and saves yyyy-MM, while "1" keeps the
        // day.
        csPosrq = QString::fromLatin1(c.posrq);
        execSql("update jxc_scrksp set t_yxq=? where id=?", {QString::fromLatin1(c.stored), line});
        LineTarget t;
        t.mode = LineEditMode::DocModi;
        t.rowId = line;
        t.gSn = P1;
        t.docNo = "SC24063010001";
        t.date = "2024-06-30";
        t.ckSn = "100001";
        TF_Scrk_Sele s(deptdocs::productionKind(), t);
        dialogs.expect("F_Scrk_Sele", [&](QDialog *) {
            // In these cases the checkbox is checked when the stored expiry is empty or 0000-00,
            // and saving then writes an empty expiry.
            EXPECT_EQ(s.chkYxq->isChecked(), c.empty) << c.stored;
            if (!c.empty) EXPECT_EQ(s.tyxq->date(), c.shown) << c.stored;
            ui::click(&s, "btnOK");
        });
        s.showModal();
        EXPECT_EQ(rows("select t_yxq,t_ph,t_mjph from jxc_scrksp where id=?", {line}), QString::fromLatin1(c.saved) + "|X|M");
    }
    // Shelf life 24 months from 31 January with days: one day less.
    csPosrq = "1";
    LineTarget t;
    // CartAdd writes to the scratch table instead of a document line.
    t.mode = LineEditMode::CartAdd;
    t.gSn = P1;
    t.ckSn = "100001";
    TF_Scrk_Sele s(deptdocs::productionKind(), t);
    dialogs.expect("F_Scrk_Sele", [&](QDialog *) {
        s.tdate1->setDate(QDate(2024, 1, 31));
        EXPECT_EQ(s.tyxq->date(), QDate(2026, 1, 30));
        // An empty batch number empties the batch texts.
        ui::setText(&s, "tmjph", "M9");
        ui::click(&s, "btnOK");
    });
    s.showModal();
    // No batch number was typed, so batch, expiry, production date and the typed M9 are all stored
    // empty.
    EXPECT_EQ(rows("select t_ph,t_yxq,t_scrq,t_mjph from jxc_tempspxf2"), "|||");
}
