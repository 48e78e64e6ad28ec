// The pending and query tabs of the sales form: the till's sales never
// pending-listed, gifts added and changed on a pending sale, the audit from
// the list's menu; the cancel of every listed sale with its counts, the
// whole return refused for a sale returned whole and handed on otherwise,
// "查询全部客户" from the query tab, and the continuous print of the list.
#include "tests/sales/sales_fixture.h"
#include "books/rights.h"
#include "sales/sales_docs.h"
#include "sales/tf_spxs.h"
#include "tests/support/report_support.h"
#include "tests/support/scripted_prompter.h"
#include "ui/data_grid.h"
#include "ui/doc_form/goods_picker.h"
#include "ui/doc_form/partner_panel.h"
#include "ui/doc_form/pending_tab.h"
#include "ui/doc_form/query_tab.h"
#include "ui/form_registry.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {
class SalesTabs : public SalesTest {
protected:
    // A saved pending sale of `qty` of S1 at 20 to `kh` under `no`; audited
    // when asked.
    qint64 addSale(const QString &no, double qty, bool audit = false, const QString &kh = KH)
    {
        line(no, S1, 20, qty);
        qint64 id = 0;
        sale::saveSale(saleHeader(no, kh, 20 * qty, 20 * qty), &id);
        if (audit) {
            ScriptedPrompter ask;
            EXPECT_EQ(sale::checkDj(id, no, ask), QString());
        }
        return id;
    }
    static QString nth(int i) { return QStringLiteral("XS240630100%1").arg(i, 2, 10, QLatin1Char('0')); }
};
} // namespace

TEST_F(SalesTabs, PendingListLeavesTheTillOutTakesGiftsAndAuditsFromTheMenu)
{
    execSql("update jxc_goods set g_iszp=1 where g_sn=?", {S3}); // a gift product
    batch(S3, QStringLiteral("W1"), QStringLiteral("2026-05"), 30);
    addSale(nth(1), 2);
    addSale(nth(2), 1);
    execSql("update jxc_lsxsd set ls_dhbz=1 where gl_djh=?", {nth(2)}); // the till's
    inForm<TF_Spxs>("F_Spxs", [&](TF_Spxs *f) {
        f->showTab(1);
        DocPendingTab *t = f->pendingTab;
        ASSERT_EQ(t->qShdj.recordCount(), 1);
        EXPECT_EQ(t->currentNo(), nth(1));
        EXPECT_TRUE(f->btnZpAdd2->isEnabled());
        // A gift through the gift picker and its editor.
        dialogs.expect("F_Spxs_Add2", [this](QDialog *d) {
            auto *p = static_cast<DocGoodsPicker *>(d);
            ASSERT_TRUE(p->openGoods().locate("g_sn", S3));
            dialogs.expect("F_Spxs_Sele2", [](QDialog *e) {
                ui::setText(e, "tsl", QStringLiteral("1"));
                ui::click(e, "btnOK");
            });
            ui::key(p, Qt::Key_F8);
            ui::key(p, Qt::Key_F5);
        });
        ui::click(t, "btnZpAdd2");
        ASSERT_EQ(t->qShsp.recordCount(), 2);
        ASSERT_TRUE(t->qShsp.locate("g_sn", S3));
        EXPECT_EQ(t->qShsp.text("t_zp"), QStringLiteral("(赠品)"));
        EXPECT_DOUBLE_EQ(t->qShdj.num("ls_yfje"), 40);
        // The gift line opens the gift editor.
        dialogs.expect("F_Spxs_Sele2", [](QDialog *e) {
            ui::setText(e, "tsl", QStringLiteral("2"));
            ui::click(e, "btnOK");
        });
        ui::click(t, "btnTab2Modi");
        EXPECT_EQ(text("select ls_sl||'/'||ls_zje from jxc_lsxssp where gl_djh=? and g_sn=?", {nth(1), S3}), QStringLiteral("2/0"));
        ui::render(f);
        // The audit of the selected sale.
        boxes.expect("您的操作将审核当前选中的单据", Msg::Answer::Yes);
        t->btnRChk->trigger();
        EXPECT_EQ(t->qShdj.recordCount(), 0);
        EXPECT_EQ(text("select ls_status from jxc_lsxsd where gl_djh=?", {nth(1)}), QStringLiteral("1"));
        EXPECT_DOUBLE_EQ(num("select kc_sl from jxc_kcsp where g_sn=? and ck_sn=?", {S3, WH}), 28);
    });
}

TEST_F(SalesTabs, CancelOfEveryListedSaleCountsTheRefusedOnes)
{
    for (int i = 1; i <= 5; ++i) addSale(nth(i), 1, true);
    // Two audited by another operator, whose role lacks the cancel right.
    execSql("update jxc_lsxsd set ls_checker='other' where gl_djh in (?,?)", {nth(2), nth(4)});
    execSql("insert into jxc_role (r_sn,r_name,xsgl) values ('100002','销售',?)", {QString(60, '1')});
    signIn(QStringLiteral("100002"), QStringLiteral("clerk"), QStringLiteral("100002"));
    rightsChanged();
    loadSysParams();
    inForm<TF_Spxs>("F_Spxs", [&](TF_Spxs *f) {
        f->showTab(2);
        DocQueryTab *q = f->queryTab;
        ASSERT_EQ(q->qGhsDJ.recordCount(), 5);
        boxes.expect("您的操作将取消当前界面中所有已审核的单据", Msg::Answer::Yes);
        boxes.expect("，的审核人：other");
        boxes.expect("，的审核人：other");
        boxes.expect("取消审核完成，共 5 个单据，\r\n\r\n取消审核 3 个单据，");
        ui::click(q, "btn_UnChkAll");
        EXPECT_EQ(q->qGhsDJ.recordCount(), 2);
    });
    EXPECT_EQ(rowsText(openSelect("select gl_djh from jxc_lsxsd where ls_status=1 order by gl_djh")), nth(2) + "\n" + nth(4));
    EXPECT_DOUBLE_EQ(num("select kc_sl from jxc_kcsp where g_sn=? and ck_sn=?", {S1, WH}), 8);
}

TEST_F(SalesTabs, WholeReturnAllCustomersAndContinuousPrint)
{
    addSale(nth(1), 1, true);
    addSale(nth(2), 2, true, KH2);
    QDir().mkpath(dir() + "report");
    for (const char *t : {"spxs.fr3", "spxs2.fr3", "spxs4.fr3"})
        QFile::copy(QStringLiteral(HV_TEST_DATA "/../../dist/report/") + QLatin1String(t), dir() + "report/" + QLatin1String(t));
    RecordingReportOutput out;
    registerForm(QStringLiteral("TF_Xsth"), [](QWidget *, const QVariant &) { return QVariant(); });
    TF_Spxs form;
    dialogs.expect("F_Spxs", [&](QDialog *d) {
        auto *f = static_cast<TF_Spxs *>(d);
        f->showTab(2);
        DocQueryTab *q = f->queryTab;
        ASSERT_EQ(q->qGhsDJ.recordCount(), 2);
        // "查询全部客户" from the query tab: the box emptied, every customer's sales.
        q->tGhsname3->setText(QStringLiteral("乙医院"));
        q->search();
        ASSERT_EQ(q->qGhsDJ.recordCount(), 1);
        ui::click(q, "btnGhsSele");
        EXPECT_TRUE(f->partner->filterPanel->isVisible());
        f->partner->chkAll->click();
        EXPECT_FALSE(f->partner->filterPanel->isVisible());
        EXPECT_EQ(q->tGhsname3->text(), QString());
        EXPECT_EQ(q->qGhsDJ.recordCount(), 2);
        EXPECT_EQ(f->pendingTab->tGhsName->text(), QString());
        // Continuous print: the documents view only, after the question.
        ui::click(q, "btnView2");
        boxes.expect("连续打印只能在“单据表”进行。");
        ui::click(q, "btn_Lxdy3");
        ui::click(q, "btnView1");
        boxes.expect("将直接打印不做预览", Msg::Answer::Yes);
        ui::click(q, "btn_Lxdy3");
        EXPECT_EQ(out.printed.size(), 2);
        // A sale returned whole is refused; another is handed on.
        ASSERT_TRUE(f->btn_Zdth->isEnabled());
        execSql("update jxc_lsxsd set ls_th=1 where gl_djh=?", {nth(1)});
        ASSERT_TRUE(q->qGhsDJ.locate("djh", nth(1)));
        boxes.expect("该单据已经进行过整单退货，不能重复退货！");
        ui::click(q, "btn_Zdth");
        EXPECT_TRUE(f->isVisible());
        ASSERT_TRUE(q->qGhsDJ.locate("djh", nth(2)));
        ui::render(f);
        ui::click(q, "btn_Zdth");
    });
    form.showModal();
    EXPECT_EQ(form.handOff().value("returnWhole").toString(), nth(2));
}

// The query lists a sale's profit: 毛利 on the documents, cost price and
// total cost on their lines, and on the lines view the profit, its rate on
// the total with tax (0 for a total of 0) and the customer's contact; costs
// hide without the purchase-price right, the profit without either right.
TEST_F(SalesTabs, QueryListsTheProfitUnderTheRightsThatHideCosts)
{
    addSale(nth(1), 2, true);
    addSale(nth(2), 1, true);
    execSql("update jxc_goodslist set gl_cbj=6,gl_zcb=12,gl_lr=28 where gl_djh=?", {nth(1)});
    execSql("update jxc_goodslist set gl_zje=0,gl_lr=-5 where gl_djh=?", {nth(2)});
    execSql("update jxc_lsxsd set ls_lr=28 where gl_djh=?", {nth(1)});
    execSql("update jxc_khxx set kh_lxr='王五',kh_address='河西路1号',kh_tele='0571-1234' where kh_sn=?", {KH});
    inForm<TF_Spxs>("F_Spxs", [&](TF_Spxs *f) {
        f->showTab(2);
        DocQueryTab *q = f->queryTab;
        ASSERT_TRUE(q->qGhsDJ.locate("djh", nth(1)));
        EXPECT_EQ(q->qGhsDJ.num("ls_lr"), 28);
        EXPECT_EQ(q->cxGrid1View->column("ls_lr")->caption, "毛利");
        ASSERT_TRUE(q->cxGrid11View->column("gl_zcb"));
        ui::click(q, "btnView3");
        Dataset &lines = q->qGoodsList;
        ASSERT_TRUE(lines.locate("gl_djh", nth(1)));
        EXPECT_EQ(lines.num("lr"), 28);
        EXPECT_EQ(lines.num("lrl"), 70); // 28 of 40
        EXPECT_EQ(lines.text("kh_lxr") + "|" + lines.text("kh_address") + "|" + lines.text("kh_tele"), "王五|河西路1号|0571-1234");
        ASSERT_TRUE(lines.locate("gl_djh", nth(2)));
        EXPECT_EQ(lines.num("lrl"), 0);
        QStringList captions;
        for (const char *c : {"gl_cbj", "gl_zcb", "lr", "lrl", "kh_lxr", "kh_address", "kh_tele"})
            captions << q->cxGrid35View->column(QLatin1String(c))->caption;
        EXPECT_EQ(captions.join('|'), "成本价|总成本|毛利|毛利率|客户联系人|客户地址|联系电话");

        const struct { bool jj, sj, cost, margin; } rights[] = {
            {true, true, true, true}, {false, true, false, false}, {true, false, true, false}};
        for (const auto &r : rights) {
            SCOPED_TRACE(QStringLiteral("jj %1 sj %2").arg(r.jj).arg(r.sj).toStdString());
            showJj = r.jj;
            showSj = r.sj;
            showCbj = !r.jj; // the line editors' cost right is not the query's
            q->applyVisibility();
            EXPECT_EQ(q->cxGrid1View->column("ls_lr")->visible, r.margin);
            EXPECT_EQ(q->cxGrid11View->column("gl_cbj")->visible, r.cost);
            for (const char *c : {"gl_cbj", "gl_zcb"}) EXPECT_EQ(q->cxGrid35View->column(QLatin1String(c))->visible, r.cost) << c;
            for (const char *c : {"lr", "lrl"}) EXPECT_EQ(q->cxGrid35View->column(QLatin1String(c))->visible, r.margin) << c;
            EXPECT_TRUE(q->cxGrid35View->column("kh_tele")->visible);
        }
    });
}
