// The sales product picker: quick adds with the customer's price, the
// whole discount and the first-expiring batch; 300 at once and 301 refused;
// one duplicate answer for the whole action; short products left out with
// cs_kc off; confirmation copying the sales columns.
#include "tests/sales/sales_fixture.h"
#include "sales/tf_spxs_add.h"
#include "sales/tf_spxs_add2.h"
#include "ui/data_grid.h"
#include "tests/support/dialogs.h"

#include <QDoubleSpinBox>
#include <gtest/gtest.h>

namespace {
const QString NO = QStringLiteral("XS24063010001");

PickTarget pickTarget(const QString &kh = KH)
{
    PickTarget t;
    t.docNo = NO;
    t.date = QStringLiteral("2024-06-30");
    t.ckSn = WH;
    t.ghsSn = kh;
    t.inspector = QStringLiteral("管理员");
    return t;
}
} // namespace

using SalesPicker = SalesTest;

TEST_F(SalesPicker, QuickAddsAndConfirmation)
{
    params({{"cs_spck", "1"}});
    batch(S1, QStringLiteral("B1"), QStringLiteral("2026-01"), 10);
    TF_Spxs_Add p;
    p.setDocDiscount(0.9);
    dialogs.expect("F_Spxs_Add", [this](QDialog *d) {
        auto *p = static_cast<TF_Spxs_Add *>(d);
        EXPECT_EQ(p->cxGridView->rowCount(), 3); // cs_kc off: what the warehouse holds
        p->tsl->setValue(2);
        p->cxGridView->selectRows({0, 1, 2});
        // S2 holds 5, S3 30, S1 10: all pass; a duplicate later.
        ui::key(p, Qt::Key_F8);
        EXPECT_EQ(p->qCart.recordCount(), 3);
        EXPECT_EQ(text("select ts_dj||'/'||ts_dzl||'/'||ts_zje||'/'||t_ph||'/'||ts_cbj from jxc_tempspxf2 where g_sn=?", {S1}),
                  QStringLiteral("18/0.9/32.4/B1/10"));
        // Again the three: one answer for all of them.
        boxes.expect("该商品已添加，需要重复添加吗？", Msg::Answer::No);
        p->cxGridView->selectRows({0, 1, 2});
        ui::key(p, Qt::Key_F8);
        EXPECT_EQ(p->qCart.recordCount(), 3);
        ui::render(p);
        ui::key(p, Qt::Key_F5);
    });
    EXPECT_EQ(p.pick(pickTarget(KH2)), NO);
    EXPECT_EQ(text("select count(*) from jxc_lsxssp where gl_djh=? and a_name='admin'", {NO}), QStringLiteral("3"));
    EXPECT_EQ(text("select ls_dj||'/'||ls_dzl||'/'||ls_cbj||'/'||ls_cksl||'/'||t_ph||'/'||ifnull(t_zp,'-')||'/'||g_zhxs "
                   "from jxc_lsxssp where g_sn=?",
                   {S1}),
              QStringLiteral("18/0.9/10/0/B1//1"));
    EXPECT_EQ(boxes.pending(), 0);
}

TEST_F(SalesPicker, ShortProductLeftOutTheRestAdded)
{
    TF_Spxs_Add p;
    dialogs.expect("F_Spxs_Add", [this](QDialog *d) {
        auto *p = static_cast<TF_Spxs_Add *>(d);
        p->tsl->setValue(6); // S2 holds 5
        p->cxGridView->selectRows({0, 1, 2});
        boxes.expect("库存数量小于销售数量，不能销售！");
        ui::key(p, Qt::Key_F8);
        EXPECT_EQ(p->qCart.recordCount(), 2);
        boxes.expect("还未保存", Msg::Answer::No);
        ui::key(p, Qt::Key_Escape);
    });
    EXPECT_EQ(p.pick(pickTarget()), QString());
    EXPECT_EQ(text("select count(*) from jxc_tempspxf2"), QStringLiteral("0"));
}

TEST_F(SalesPicker, ThreeHundredAtOnceAndNoMore)
{
    {
        Transaction tx(db());
        for (int i = 0; i < 301; ++i) {
            const QString sn = QStringLiteral("2%1").arg(i, 7, 10, QLatin1Char('0'));
            execSql("insert into jxc_goods (g_sn,g_name,g_jm,dw_name,g_sj,g_jj,g_jy,gc_sn,g_xspl) values (?,?,'','台',1,0,0,'1000',0)",
                    {sn, QStringLiteral("件") + sn});
            execSql("insert into jxc_kcsp (g_sn,ck_sn,kc_sl) values (?,?,10)", {sn, WH});
        }
        tx.commit();
    }
    TF_Spxs_Add p;
    dialogs.expect("F_Spxs_Add", [this](QDialog *d) {
        auto *p = static_cast<TF_Spxs_Add *>(d);
        QList<int> all;
        for (int r = 0; r < p->openGoods().recordCount(); ++r)
            if (p->openGoods().textAt(r, QStringLiteral("g_sn")).startsWith(QLatin1Char('2'))) all << r;
        ASSERT_EQ(all.size(), 301);
        p->cxGridView->selectRows(all);
        boxes.expect("批量添加不能超过300行！");
        ui::key(p, Qt::Key_F8);
        EXPECT_EQ(p->qCart.recordCount(), 0);
        all.removeLast();
        p->cxGridView->selectRows(all);
        ui::key(p, Qt::Key_F8);
        EXPECT_EQ(p->qCart.recordCount(), 300);
        boxes.expect("还未保存", Msg::Answer::No);
        ui::key(p, Qt::Key_Escape);
    });
    p.pick(pickTarget());
}

// The sales picker lists the preset sale price (shown with the sale-price
// right) and names the sale in its tooltip; the gift picker adds one gift at
// a time: no default quantity, no multi-select hint, one row selectable, and
// a product already in the cart added again without the duplicate question.
TEST_F(SalesPicker, PriceColumnAndTheGiftPickersSingleAdd)
{
    execSql("update jxc_goods set g_iszp=1,g_sj=25 where g_sn=?", {S1});
    for (bool sj : {true, false}) {
        showSj = sj;
        TF_Spxs_Add p;
        dialogs.expect("F_Spxs_Add", [&](QDialog *d) {
            auto *p = static_cast<TF_Spxs_Add *>(d);
            const GridColumn *price = p->cxGridView->column("g_sj");
            ASSERT_TRUE(price);
            EXPECT_EQ(price->caption, "预设售价");
            EXPECT_EQ(price->visible, sj);
            EXPECT_FALSE(p->cxGridView->column("g_jj"));
            ASSERT_TRUE(p->qGoods.locate("g_sn", S1));
            EXPECT_EQ(p->qGoods.num("g_sj"), 25);
            EXPECT_TRUE(p->btnSele->toolTip().contains("商品销售单"));
            EXPECT_TRUE(ui::isShown(p, "tsl") && ui::isShown(p, "lSl") && ui::isShown(p, "lStep2"));
            p->reject();
        });
        p.pick(pickTarget());
    }
    showSj = true;

    TF_Spxs_Add2 g;
    dialogs.expect("F_Spxs_Add2", [&](QDialog *d) {
        auto *g = static_cast<TF_Spxs_Add2 *>(d);
        EXPECT_FALSE(ui::isShown(g, "tsl") || ui::isShown(g, "lSl") || ui::isShown(g, "lStep2"));
        EXPECT_EQ(g->cxGridView->column("g_sj")->caption, "预设售价");
        ASSERT_EQ(g->cxGridView->rowCount(), 1);
        g->cxGridView->selectRows({0});
        for (int i = 0; i < 2; ++i) { // the second time without a question
            dialogs.expect("F_Spxs_Sele2", [](QDialog *e) { ui::key(e, Qt::Key_F5); });
            ui::click(g, "btnSele");
        }
        EXPECT_EQ(g->qCart.recordCount(), 2);
        boxes.expect("当前单据还未保存，是否保存？", Msg::Answer::No);
        g->reject();
    });
    g.pick(pickTarget());
}
