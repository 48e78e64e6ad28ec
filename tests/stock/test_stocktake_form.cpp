// The stocktake form from the main window's entry: three batches counted
// through the batch picker and the count editor (a gain, a loss, one equal),
// saved with audit on save: two ledger rows, warehouse and batch stock, the
// month row and one net voucher; the pending tab's guarded audit; the query
// tab's cancel gives every figure back.
#include "base/clock.h"
#include "books/login_state.h"
#include "engine/post_docs.h"
#include "shell/tf_main_form.h"
#include "stock/tf_kcpd.h"
#include "stock/tf_kcpd_add.h"
#include "stock/tf_kcpd_sele.h"
#include "ui/data_grid.h"
#include "ui/doc_form/pending_tab.h"
#include "ui/doc_form/query_tab.h"
#include "ui/keyed_combo.h"
#include "tests/shell/shell_fixture.h"

#include <QLabel>
#include <QLineEdit>

namespace {
const QString P = QStringLiteral("10010001");

class StocktakeFormTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        setFixedNow(QDateTime(QDate(2024, 6, 30), QTime(10, 0, 0)));
        execSql("update jxc_xtcs set cs_xsws=2, cs_jews=2, cs_zjews=0, cs_shdj=1, cs_bcqdy=0, cs_kc=0, cs_tmzdsc=0, cs_jhzk=1");
        execSql("insert into jxc_goods (g_sn,g_name,g_jm,dw_name,gg_name,g_kc,g_pjjj,g_jj,g_sj,g_zhxs,g_jy,gc_sn,g_bzq) "
                "values (?,'血压计','XYJ','台','标准',0,0,4,9,1,0,'1000',24)",
                {P});
        execSql("insert into jxc_jhd (gl_djh,ghs_sn,ck_sn,j_jhrq,j_yfje,j_sfje,u_sn,a_name,j_status,j_jsfs,j_kmmc) values "
                "('CJ24060110001','100001','100001','2024-06-01 09:00',190,190,'100001','admin',0,1,'现金')");
        const char *batches[][2] = {{"B1", "10"}, {"B2", "5"}, {"B3", "4"}};
        for (const auto &b : batches)
            execSql("insert into jxc_jhsp (gl_djh,g_sn,jh_sl,jh_zsl,jh_dj,jh_je,jh_zje,jh_tax,jh_taxje,jh_dzl,jh_rksl,a_name,t_ph,"
                    "t_yxq,t_scrq) values ('CJ24060110001',?,?,?,10,?*10,?*10,0,0,1,?,'admin',?,'2026-01','')",
                    {P, b[1], b[1], b[1], b[1], b[1], b[0]});
        EXPECT_EQ(auditCj("CJ24060110001"), "");
        execSql("insert into jxc_kcjs (js_rq,ck_sn,js_sl,js_zje) values ('2024-06','100001',0,0)");
    }
    void TearDown() override
    {
        main.reset();
        delete F_Kcpd;
        F_Kcpd = nullptr;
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
    QString rows(const QString &sql) { return rowsText(openSelect(sql)); }
    QString figures()
    {
        return rows("select kc_sl from jxc_kcsp where g_sn='10010001'") + "/" + rows("select t_ph,t_sl from jxc_tkc order by id") +
               "/" + rows("select g_kc from jxc_goods where g_sn='10010001'") + "/" + rows("select js_sl,js_zje from jxc_kcjs") +
               "/" + rows("select count(*) from jxc_yyfy");
    }
    // Counts the batch on row `row` of the picker's list through the editor.
    void count(TF_Kcpd *f, int row, const QString &n, const QString &book)
    {
        dialogs.expect("F_Kcpd_Add", [this, row, n, book](QDialog *d) {
            auto *p = static_cast<TF_Kcpd_Add *>(d);
            ASSERT_EQ(p->cxGridView->rowCount(), 3);
            p->qGoods.setCurrentRow(row);
            dialogs.expect("F_Kcpd_Sele", [n, book](QDialog *e) {
                auto *s = static_cast<TF_Kcpd_Sele *>(e);
                EXPECT_EQ(s->gkc->text(), book);
                EXPECT_EQ(s->tsl->text(), book);
                ui::setText(e, "tsl", n);
                ui::render(e);
                ui::click(e, "btnOK");
            });
            ui::click(p, "btnSele");
            // The same batch again is refused.
            boxes.expect("该商品已加入，不能重复加入！");
            ui::click(p, "btnSele");
            ASSERT_EQ(p->qCart.recordCount(), 1);
            // The cart shows the batch, its book quantity and the count; no
            // discount, price after it or amount, even with discounts on.
            QStringList cart;
            for (const QString &field : p->cxGrid1View->visibleFields()) cart << p->cxGrid1View->column(field)->caption;
            EXPECT_EQ(cart.join(','), "商品编号,商品名称,单位,库存数量,盘点数量,生产批号,生产日期,有效期至,灭菌批号");
            ui::render(p);
            ui::key(p, Qt::Key_F5);
        });
        ui::key(f, Qt::Key_F2);
    }
    std::unique_ptr<TF_MainForm> main;
};
} // namespace

TEST_F(StocktakeFormTest, ThreeBatchesCountedSavedAuditedAndCancelledFromTheQueryTab)
{
    signIn();
    const QString before = figures();
    dialogs.expect("F_Kcpd", [&](QDialog *d) {
        auto *f = static_cast<TF_Kcpd *>(d);
        EXPECT_EQ(f->windowTitle(), "库存盘点");
        EXPECT_EQ(f->jsn->text(), "PD24063010001");
        count(f, 0, "12", "10");
        count(f, 1, "2", "5");
        count(f, 2, "4", "4");
        ASSERT_EQ(f->qKcpdsp.recordCount(), 3);
        EXPECT_FALSE(f->comCk->isEnabled());
        EXPECT_EQ(f->tpdsl->text() + "/" + f->tkcsl->text(), "18/19");
        ui::render(f);
        boxes.expect("单据保存后将直接审核", Msg::Answer::Yes);
        ui::key(f, Qt::Key_F5);
        EXPECT_EQ(f->qKcpdsp.recordCount(), 0);
        EXPECT_EQ(rows("select pd_status,pd_sl,kc_sl from jxc_kcpd"), "1|18|19");
        EXPECT_EQ(rows("select gl_sl,gl_zje,t_ph from jxc_goodslist where gl_flag='pd' order by id"), "2|20|B1\n-3|-30|B2");
        EXPECT_EQ(figures(), "18/B1|12\nB2|2\nB3|4/18/-1|-10/1");
        EXPECT_EQ(rows("select fy_lx,fy_je,fy_note from jxc_yyfy"), "费用|-10|商品盘点单PD24063010001成本差额");

        // The lines view lists every counted batch, the equal one too.
        f->showTab(2);
        f->queryTab->showView(docs::QueryView::Lines);
        QStringList got;
        const Dataset &q = f->queryTab->qGoodsList;
        for (int r = 0; r < q.recordCount(); ++r)
            got << q.textAt(r, "t_ph") + "|" + q.textAt(r, "gl_sysl") + "|" + q.textAt(r, "kc_sl") + "|" + q.textAt(r, "gl_sl");
        EXPECT_EQ(got.join(' '), "B1|12|10|2 B2|2|5|-3 B3|4|4|0");
        boxes.expect("取消审核操作只能在“单据表”进行。");
        f->queryTab->unCheckSelected();
        f->queryTab->showView(docs::QueryView::Documents);
        // The documents view: the sheet's totals and difference, its lines every counted batch.
        ASSERT_EQ(f->queryTab->qGhsDJ.recordCount(), 1);
        EXPECT_EQ(f->queryTab->qGhsDJ.text("pd_sl") + "|" + f->queryTab->qGhsDJ.text("kc_sl") + "|" +
                      f->queryTab->qGhsDJ.text("cysl"),
                  "18|19|-1");
        EXPECT_TRUE(f->queryTab->cxGrid1View->column("cysl"));
        got.clear();
        const Dataset &l = f->queryTab->qJhsp2;
        for (int r = 0; r < l.recordCount(); ++r) got << l.textAt(r, "t_ph") + "|" + l.textAt(r, "gl_sysl") + "|" + l.textAt(r, "gl_sl");
        EXPECT_EQ(got.join(' '), "B1|12|2 B2|2|-3 B3|4|0");
        // Cancelled from the query tab's documents view.
        ui::render(f);
        boxes.expect("您的操作将取消当前的单据，确认吗？", Msg::Answer::Yes);
        f->queryTab->unCheckSelected();
        EXPECT_EQ(f->queryTab->qGhsDJ.recordCount(), 0);
        f->reject();
    });
    main->entryClick("btn_Menu3_Btn4");
    EXPECT_EQ(figures(), before);
}

TEST_F(StocktakeFormTest, PendingAuditAllRunsTheGuardAndShowsItsMessagesTogether)
{
    execSql("update jxc_xtcs set cs_shdj=0");
    signIn();
    dialogs.expect("F_Kcpd", [&](QDialog *d) {
        auto *f = static_cast<TF_Kcpd *>(d);
        count(f, 0, "9", "10");
        boxes.expect("单据保存后处于“未审核”状态", Msg::Answer::Yes);
        ui::key(f, Qt::Key_F5);
        // A sale of the counted product later the same day blocks the pending audit.
        execSql("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,ck_sn,gl_sl) values ('xs','XS24063010001','2024-06-30 15:00',?,'100001',-1)",
                {P});
        f->showTab(1);
        ASSERT_EQ(f->pendingTab->qShdj.recordCount(), 1);
        // The pending list and its lines show the difference of count and book.
        EXPECT_EQ(f->pendingTab->qShdj.text("cysl"), "-1");
        EXPECT_EQ(f->pendingTab->qShsp.text("cysl"), "-1");
        EXPECT_TRUE(f->pendingTab->cxGrid2View->column("cysl"));
        boxes.expect("您的操作将审核当前列表中所有未审核的单据", Msg::Answer::Yes);
        boxes.expect("该盘点单 PD24063010001 已作废！");
        f->pendingTab->checkAll();
        EXPECT_EQ(f->pendingTab->qShdj.recordCount(), 1);
        EXPECT_EQ(rows("select pd_status from jxc_kcpd"), "0");
        ui::render(f);
        f->reject();
    });
    main->entryClick("btn_Menu3_Btn4");
}

TEST_F(StocktakeFormTest, LinesLeftUnderTheNumberAreShownAndDeletingOneBatchKeepsTheOthers)
{
    // A line the operator left under the number the form draws is shown again, not deleted.
    execSql("insert into jxc_kcpdsp (gl_djh,g_sn,pd_sl,kc_sl,pd_dj,pd_zje,a_name,t_ph,t_yxq,t_scrq,t_mjph) "
            "values ('PD24063010001',?,9,10,10,-10,'admin','B1','2026-01','','')",
            {P});
    signIn();
    dialogs.expect("F_Kcpd", [&](QDialog *d) {
        auto *f = static_cast<TF_Kcpd *>(d);
        ASSERT_EQ(f->qKcpdsp.recordCount(), 1);
        count(f, 1, "5", "5");
        ASSERT_EQ(f->qKcpdsp.recordCount(), 2);
        f->qKcpdsp.setCurrentRow(0);
        boxes.expect("您确定要删除当前选中的商品吗！", Msg::Answer::Yes);
        ui::click(f, "btnDel");
        EXPECT_EQ(rows("select t_ph from jxc_kcpdsp"), "B2");
        ui::render(f);
        boxes.expect("当前单据还未保存，是否保存？", Msg::Answer::No);
        f->reject();
    });
    main->entryClick("btn_Menu3_Btn4");
    EXPECT_EQ(rows("select count(*) from jxc_kcpdsp"), "0");
}

// The count editor takes the warehouse's cost at the price decimals, as the
// quick add does: 10.0067 with four of them, not 10.01.
TEST_F(StocktakeFormTest, TheCountEditorKeepsTheCostAtThePriceDecimals)
{
    execSql("update jxc_xtcs set cs_xsws=4, cs_shdj=0");
    execSql("update jxc_kcsp set kc_cbj=10.0067 where g_sn=?", {P});
    signIn();
    dialogs.expect("F_Kcpd", [&](QDialog *d) {
        auto *f = static_cast<TF_Kcpd *>(d);
        count(f, 0, "9", "10");
        EXPECT_EQ(rows("select pd_dj,pd_zje from jxc_kcpdsp"), "10.0067|-10.0067");
        ui::render(f);
        boxes.expect("当前单据还未保存，是否保存？", Msg::Answer::No);
        f->reject();
    });
    main->entryClick("btn_Menu3_Btn4");
}
