// The sales product picker: quick adds with the customer's price, the
// whole discount and the first-expiring batch; 300 at once and 301 refused;
// one duplicate answer for the whole action; short products left out with
// cs_kc off; confirmation copying the sales columns.
#include "tests/sales/sales_fixture.h"
#include "sales/tf_spxs_add.h"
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
