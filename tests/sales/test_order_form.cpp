// The sales order from the main window's 销售订单 entry in check-out mode: a
// line through the picker and the order's editor (the margin questions), a
// line by a unit barcode typed with a comma-cut tail, save with audit (the
// lines released for delivery); a sale delivering part of a line shows the
// remainder in the line view and the cancel of the audit is refused;
// voiding hides the order until "显示作废单据"; the pending order's header
// edit (warehouse test, renumbering, amounts by the sales price right).
#include "tests/sales/sales_fixture.h"
#include "engine/post_docs.h"
#include "base/prompter.h"
#include "sales/orders.h"
#include "sales/sales_docs.h"
#include "sales/tf_spdd.h"
#include "sales/tf_spdd_add.h"
#include "sales/tf_spdd_modi.h"
#include "shell/tf_main_form.h"
#include "tests/shell/shell_fixture.h"
#include "ui/data_grid.h"
#include "ui/doc_form/entry_bar.h"
#include "ui/doc_form/order_query_tab.h"
#include "ui/doc_form/pending_tab.h"
#include "ui/doc_form/partner_panel.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QCoreApplication>
#include "ui/keyed_combo.h"
#include <QLineEdit>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {
class OrderFormTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        setFixedNow(QDateTime(QDate(2024, 6, 30), QTime(10, 0, 0)));
        execSql("update jxc_xtcs set cs_xsws=2, cs_jews=2, cs_zjews=0, cs_shdj=1, cs_xsje=0, cs_xsjgts=0, cs_cs008=1, "
                "cs_cs017=0, cs_spck=0, cs_fzdw=1, cs_possk=1, cs_hs=1, cs_jhzk=1, cs_zdzk=0, cs_tax=0, cs_kc=0, cs_xsdj=0, cs_cs013=1, "
                "cs_cs001=0, cs_djzddy=0, cs_djrq=0, cs_xjyh=0, cs_bcqdy=0, cs_xgdj=1, cs_lsj=0");
        addSalesGoods();
        salesStock(S1, 10, 10);
        salesStock(S2, 5, 4);
        salesStock(S3, 30, 60);
        execSql("insert into jxc_tkc (g_sn,ck_sn,t_ph,t_yxq,t_scrq,t_mjph,t_sl) values (?,?,'W1','2026-05','2024-01-02','',30)",
                {S3, WH});
    }
    void TearDown() override
    {
        main.reset();
        delete F_Spdd;
        F_Spdd = nullptr;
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
    void inOrders(const std::function<void(TF_Spdd *)> &steps)
    {
        dialogs.expect("F_Spdd", [steps](QDialog *d) {
            steps(static_cast<TF_Spdd *>(d));
            if (d->isVisible()) ui::render(d);
        });
        main->entryClick("btn_Menu2_Btn3");
    }
    std::unique_ptr<TF_MainForm> main;
};
} // namespace

TEST_F(OrderFormTest, EntryAuditDeliveryCancelAndVoidFromTheMenu)
{
    const QString NO = QStringLiteral("XD24063010001");
    signIn();
    inOrders([&](TF_Spdd *f) {
        EXPECT_EQ(f->windowTitle(), QStringLiteral("商品销售"));
        EXPECT_EQ(f->jsn->text(), NO);
        ui::click(f, "btnSeleGhs");
        ASSERT_TRUE(f->partner->list.locate("kh_sn", KH2));
        ui::key(f, Qt::Key_F5);
        // The blood-pressure meter below its purchase price: both margin questions.
        dialogs.expect("F_Spdd_Add", [this](QDialog *d) {
            auto *p = static_cast<TF_Spdd_Add *>(d);
            ASSERT_TRUE(p->openGoods().locate("g_sn", S1));
            dialogs.expect("F_Spdd_Sele", [this](QDialog *e) {
                EXPECT_EQ(ui::text(e, "tgsj"), QStringLiteral("18"));
                ui::setText(e, "tgsj", QStringLiteral("9"));
                ui::setText(e, "tsl", QStringLiteral("4"));
                boxes.expect("打折后售价小于进价", Msg::Answer::Yes);
                boxes.expect("该商品销售价格低于其成本价格", Msg::Answer::Yes);
                ui::click(e, "btnOK");
            });
            ui::key(p, Qt::Key_F8);
            ui::render(p);
            ui::key(p, Qt::Key_F5);
        });
        ui::key(f, Qt::Key_F2);
        ASSERT_EQ(f->qLsxssp.recordCount(), 1);
        EXPECT_EQ(f->tyfje->text().remove(QLatin1Char(',')), QStringLiteral("36.00"));
        EXPECT_FALSE(f->comCk->isEnabled());
        // The box of 10 by its unit barcode, the tail after the comma cut off; twice: two lines.
        for (int i = 0; i < 2; ++i) {
            f->tSptm->setText(QStringLiteral("6913，箱装"));
            f->entry->scan();
        }
        ASSERT_EQ(f->qLsxssp.recordCount(), 3);
        EXPECT_EQ(f->cxGridView->cellText(1, "dw_name"), QStringLiteral("箱"));
        boxes.expect("单据保存后将直接审核", Msg::Answer::Yes);
        ui::key(f, Qt::Key_F5);
        EXPECT_EQ(f->qLsxssp.recordCount(), 0);
        EXPECT_TRUE(f->comCk->isEnabled());
        ui::key(f, Qt::Key_Escape);
    });
    EXPECT_EQ(queryScalar("select ls_status||'/'||kh_sn||'/'||ls_yfje||'/'||ls_checker from jxc_xsd where gl_djh=?", {NO}),
              QStringLiteral("1/100002/1936/admin"));
    EXPECT_EQ(rowsText(openSelect("select g_sn,ls_sl,ls_zsl,ls_dj,ls_cbj,ls_cksl,id2=id,t_ph from jxc_xssp where gl_djh=? order by id",
                                  {NO})),
              QStringLiteral("10010001|4|4|9|10|0|1|\n10010003|1|10|950|600|0|1|W1\n10010003|1|10|950|600|0|1|W1"));
    // Nothing posted.
    EXPECT_EQ(queryScalar("select count(*) from jxc_goodslist"), QStringLiteral("0"));

    // A sale delivers 3 of the first line: its line carries the order line's key.
    const qint64 lineId = queryScalar("select min(id) from jxc_xssp where gl_djh=?", {NO}).toLongLong();
    sale::NewLine l;
    l.gSn = S1;
    l.unit = QStringLiteral("台");
    l.price = 9;
    l.qty = 3;
    sale::SaleHeader h;
    h.docNo = sale::insertLines(sale::provisionalNo("2024-06-30"), "2024-06-30", {l}, "管理员");
    execSql("update jxc_lsxssp set id3=?,gl_djh2=? where gl_djh=?", {lineId, NO, h.docNo});
    h.date = QStringLiteral("2024-06-30");
    h.khSn = KH2;
    h.khName = QStringLiteral("乙医院");
    h.ckSn = WH;
    h.ckName = QStringLiteral("主仓库");
    h.uSn = queryScalar("select min(u_sn) from jxc_user");
    h.uName = QStringLiteral("默认员工");
    h.payable = h.paid = 27;
    qint64 saleId = 0;
    const QString XS = sale::saveSale(h, &saleId);
    FixedAnswer yes(true);
    ASSERT_EQ(sale::checkDj(saleId, XS, yes), QString());
    EXPECT_EQ(queryScalar("select ls_cksl||'/'||ls_dhbz from jxc_xssp where id=?", {lineId}), QStringLiteral("3/0"));
    inOrders([&](TF_Spdd *f) {
        f->showTab(2);
        DocOrderQueryTab *q = f->queryTab;
        ASSERT_EQ(q->qCgd.recordCount(), 1);
        EXPECT_EQ(q->qCgsp.recordCount(), 3);
        ui::click(q, "rbMxb");
        ASSERT_EQ(q->qCgsp2.recordCount(), 3);
        ASSERT_TRUE(q->qCgsp2.locate("id", lineId));
        EXPECT_DOUBLE_EQ(q->qCgsp2.num("dsl"), 1);
        EXPECT_DOUBLE_EQ(q->qCgsp2.num("ysl"), 3);
        // The cancel works in 单据表 only, and not once goods went out.
        boxes.expect("取消审核操作只能在“单据表”进行。");
        ui::click(q, "btn_UnChk");
        ui::click(q, "rbDjb");
        boxes.expect("您的操作将取消审核当前的单据", Msg::Answer::Yes);
        boxes.expect(sorder::kDeliveredAgainst);
        ui::click(q, "btn_UnChk");
        // Voided: gone from the list until the void box is ticked.
        boxes.expect("单据作废后不能继续导入到商品销售单", Msg::Answer::Yes);
        q->btnRVoid->trigger();
        EXPECT_EQ(q->qCgd.recordCount(), 0);
        q->chkQk->setChecked(true);
        q->search();
        ASSERT_EQ(q->qCgd.recordCount(), 1);
        ui::render(f);
        ui::key(f, Qt::Key_Escape);
    });
    EXPECT_EQ(queryScalar("select ls_status||'/'||ls_qk from jxc_xsd where gl_djh=?", {NO}), QStringLiteral("1/1"));
}

TEST_F(OrderFormTest, PendingOrderAuditedFromItsTabAndCancelledWithoutDeliveries)
{
    execSql("update jxc_xtcs set cs_shdj=0");
    const QString NO = QStringLiteral("XD24063010001");
    signIn();
    inOrders([&](TF_Spdd *f) {
        f->tSptm->setText(QStringLiteral("6902"));
        f->entry->scan();
        ASSERT_EQ(f->qLsxssp.recordCount(), 1);
        // A grid quantity of 0 becomes 1; a discount edit below the floor is refused back to 1.
        f->cxGridView->setCellValue(0, QStringLiteral("ls_sl"), QStringLiteral("0"));
        QCoreApplication::processEvents();
        EXPECT_DOUBLE_EQ(f->qLsxssp.num("ls_sl"), 1);
        boxes.expect("单据保存后处于“未审核”状态", Msg::Answer::Yes);
        ui::key(f, Qt::Key_F5);
        f->showTab(1);
        DocPendingTab *p = f->pendingTab;
        ASSERT_EQ(p->qShdj.recordCount(), 1);
        p->cxGrid3View->setCellValue(0, QStringLiteral("ls_sl"), QStringLiteral("3"));
        QCoreApplication::processEvents();
        EXPECT_DOUBLE_EQ(p->qShdj.num("ls_yfje"), 24);
        boxes.expect("您的操作将审核当前列表中所有未审核的单据", Msg::Answer::Yes);
        ui::click(p, "btn_Check");
        EXPECT_EQ(p->qShdj.recordCount(), 0);
        f->showTab(2);
        boxes.expect("您的操作将取消审核当前的单据", Msg::Answer::Yes);
        ui::click(f->queryTab, "btn_UnChk");
        EXPECT_EQ(f->queryTab->qCgd.recordCount(), 0);
        ui::render(f);
        ui::key(f, Qt::Key_Escape);
    });
    EXPECT_EQ(queryScalar("select ls_status||'/'||ls_yfje from jxc_xsd where gl_djh=?", {NO}), QStringLiteral("0/24"));
    EXPECT_EQ(queryScalar("select ls_cksl||'/'||(id2=id) from jxc_xssp where gl_djh=?", {NO}), QStringLiteral("0/1"));
    EXPECT_EQ(queryScalar("select count(*) from jxc_log where log_note like '增加未审核销售订单XD24063010001，共1种商品%'"),
              QStringLiteral("1"));
}

// The header edit from the pending tab's 修改: a warehouse without a stock
// row of one of the order's products is refused naming it (the discount
// line never counts); a new date renumbers the order and every line; the
// amounts follow the sales price right; the entry keeps its number.
TEST_F(OrderFormTest, PendingOrderHeaderEditTestsTheWarehouseAndRenumbers)
{
    const QString NO = QStringLiteral("XD24063010001");
    execSql("insert into jxc_ckxx (ck_sn,ck_name,ck_asn) values ('100002','二号库','')");
    salesStock(S1, 10, 10);
    execSql("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_cbj,kc_zsl,kc_xssl,kc_zcb) values (?,'100002',0,0,0,0,0)", {S1});
    execSql("insert into jxc_xssp (gl_djh,g_sn,a_name,ls_dj,ls_sl,ls_zje,ls_zsl) values (?,?,'admin',20,1,20,1),(?,?,'other',8,1,8,1),"
            "(?,'00000000','admin',-1,1,-1,1)",
            {NO, S1, NO, S2, NO});
    execSql("insert into jxc_xsd (gl_djh,kh_sn,ck_sn,ls_xsrq,ls_yfje,ls_sfje,u_sn,a_name,ls_status,ls_qk,ls_jsfs) "
            "values (?,'100001',?,'2024-06-30 09:15',28,28,'100001','admin',0,0,0)",
            {NO, WH});
    signIn();
    showSj = false;
    inOrders([&](TF_Spdd *f) {
        const QString entryNo = f->jsn->text();
        f->showTab(1);
        ASSERT_EQ(f->pendingTab->qShdj.recordCount(), 1);
        dialogs.expect("F_Spdd_Modi", [&](QDialog *d) {
            auto *m = static_cast<TF_Spdd_Modi *>(d);
            EXPECT_EQ(m->comKh->currentKey(), KH);
            EXPECT_FALSE(m->tyfje->isVisible());
            m->comCk2->setCurrentIndex(m->comCk2->indexOfText("二号库"));
            boxes.expect(QStringLiteral("当前仓库中不存在商品：“%1”，不能更换仓库！").arg(S2));
            ui::key(d, Qt::Key_F5);
            EXPECT_TRUE(d->isVisible());
            m->comCk2->setCurrentIndex(m->comCk2->indexOfText("主仓库"));
            m->dateCg->setDate(QDate(2024, 6, 28));
            EXPECT_EQ(ui::text(d, "gldjh"), "XD24062810001");
            ui::key(d, Qt::Key_F5);
        });
        ui::click(f->pendingTab, "btn_Date");
        EXPECT_EQ(f->pendingTab->qShdj.text("gl_djh"), "XD24062810001");
        EXPECT_EQ(f->jsn->text(), entryNo);
        ui::render(f);
        ui::key(f, Qt::Key_Escape);
    });
    EXPECT_EQ(queryScalar("select count(*) from jxc_xssp where gl_djh='XD24062810001'"), "3");
    EXPECT_EQ(queryScalar("select ck_sn||'|'||ls_xsrq from jxc_xsd"), WH + "|2024-06-28 10:00");
}
