// The product list's bulk dialogs: change class, batch delete, minimum stock,
// short code and wholesale prices.
#include "books/login_state.h"
#include "masterdata/class_tree.h"
#include "masterdata/forms.h"
#include "masterdata/product_entry.h"
#include "masterdata/products.h"
#include "masterdata/tf_spxxgl.h"
#include "masterdata/tf_spxxgl_class.h"
#include "shell/tf_main_form.h"
#include "ui/data_grid.h"
#include "ui/dataset.h"
#include "tests/support/test_support.h"

#include <QAction>
#include <QTextEdit>

namespace {
class BulkTest : public AdminDbTest {
protected:
    void SetUp() override
    {
        AdminDbTest::SetUp();
        registerMasterdataForms();
        execSql("update jxc_goods set g_jy=0 where g_sn='00000000'");
        // Adds class 敷料 ('1001') beside the existing class '1000'. 纱布 and 棉签 are placed in '1000'
        // and 口罩 in '1001'. Each product gets a retail price g_sj, a second price g_sj1 and a
        // purchase price g_jj, which the price checks below trace.
        execSql("insert into jxc_goodsclass (gc_name,gc_pid,gc_cid,gc_sn,gc_key) values ('敷料',1,3,'1001',3)");
        execSql("insert into jxc_goods (g_sn,g_name,gc_sn,gc_cid,g_jy,g_sj,g_sj1,g_jj,g_zhxs,g_zdkc) values "
                "('10000001','纱布','1000',2,0,3,2.5,2,1,0),('10000002','棉签','1000',2,0,1,0.8,0.5,1,0),"
                "('10010001','口罩','1001',3,0,4,3,2.2,1,0)");
    }
    void TearDown() override
    {
        // F_Spxxgl outlives a single opening of the list, so it is deleted and nulled here to make
        // each test build its list from that test's own data.
        delete F_Spxxgl;
        F_Spxxgl = nullptr;
        AdminDbTest::TearDown();
    }
    // The handler must be registered before entryClick, because the list opens as a dialog during
    // that click and runs the steps while it is shown. Escape then closes it so that entryClick
    // returns.
    void inList(const std::function<void(TF_Spxxgl *)> &steps)
    {
        dialogs.expect("F_Spxxgl", [steps](QDialog *d) {
            steps(static_cast<TF_Spxxgl *>(d));
            ui::key(d, Qt::Key_Escape);
        });
        TF_MainForm main;
        main.entryClick("btn_Top_Spgl");
    }
    // Locates each code in Q_Goods to learn its row, then selects all those rows in the grid at
    // once.
    static void select(TF_Spxxgl *l, const QStringList &codes)
    {
        QList<int> rows;
        for (const QString &c : codes) {
            dmSet("Q_Goods").locate("g_sn", c);
            rows << dmSet("Q_Goods").currentRow();
        }
        l->grid->selectRows(rows);
    }
    // c is an SQL expression over jxc_goods. The result pairs it with every code in code order,
    // e.g. "00000000:0|10000001:-5" for g_zdkc.
    QString col(const QString &c)
    {
        return queryScalar(QStringLiteral("select group_concat(x,'|') from (select g_sn||':'||%1 as x from jxc_goods order by g_sn)").arg(c));
    }
};
} // namespace

TEST_F(BulkTest, BatchDeleteListsWhatItLeaves)
{
    // A retail sale line names 10000002, so the batch must refuse it and quote this number.
    execSql("insert into jxc_lsxssp (gl_djh,g_sn) values ('XS2401010001','10000002')");
    inList([this](TF_Spxxgl *l) {
        // Ticking chkJy brings 00000000 into the list so it can be selected and then refused as
        // built in.
        ui::check(l, "chkJy", true);
        select(l, {"00000000", "10000002", "10000001"});
        dialogs.expect("F_Spxxgl_Dele", [this](QDialog *d) {
            EXPECT_EQ(ui::text(d, "lblCount"), "3");
            // Of the three selected, only 10000001 can go, hence the count 1 in the closing box.
            boxes.expect("您确定要删除选中商品信息吗！", Msg::Answer::Yes).expect("成功删除：1  个商品信息。");
            ui::key(d, Qt::Key_F5);
            EXPECT_EQ(ui::find<QTextEdit>(d, "result")->toPlainText(),
                      "商品编号：00000000 商品名称：优惠商品  为系统内置商品，不能删除！\n"
                      "商品编号：10000002 商品名称：棉签  已发生过业务，单据号：XS2401010001 不能删除！");
            d->grab();
            ui::key(d, Qt::Key_Escape);
        });
        l->actBatchDele->trigger();
    });
    EXPECT_EQ(queryScalar("select group_concat(g_sn,'|') from (select g_sn from jxc_goods order by g_sn)"), "00000000|10000002|10010001");

    // Another workstation meanwhile: a line written after the question keeps
    // the product; a class deleted after it was chosen takes no products.
    execSql("insert into jxc_cgsp (gl_djh,g_sn) values ('CD2401010001','10010001')");
    // deleteGoods checks again at delete time, so a purchase line written after the batch question
    // still keeps 10010001.
    EXPECT_EQ(deleteGoods("10010001"), "该商品已发生过业务，单据号：CD2401010001 不能删除！");
    const qlonglong id = queryScalar("select id from jxc_goods where g_sn='10010001'").toLongLong();
    execSql("delete from jxc_goodsclass where gc_sn='1001'");
    // The class is gone by the time the change runs, so kClassGone comes back and no product
    // moves, as the next check shows.
    EXPECT_EQ(changeGoodsClass({id}, "1001"), kClassGone);
    EXPECT_EQ(col("gc_sn"), "00000000:|10000002:1000|10010001:1001");
}

TEST_F(BulkTest, ClassMinimumStockShortCodeAndPrices)
{
    inList([this](TF_Spxxgl *l) {
        select(l, {"10000001", "10000002"});
        dialogs.expect("F_Spxxgl_Class", [this](QDialog *d) {
            boxes.expect("请选择商品类别！");
            // F5 with the root selected only shows the box and keeps the dialog open, so the
            // second F5, after choosing 1001, is the one that changes the class.
            ui::key(d, Qt::Key_F5); // the root is no class
            static_cast<TF_Spxxgl_Class *>(d)->tree->selectSn("1001");
            EXPECT_EQ(ui::text(d, "lblClass"), "敷料");
            d->grab();
            ui::key(d, Qt::Key_F5);
        });
        l->actClass->trigger();

        select(l, {"10000001", "10010001"});
        dialogs.expect("F_Spxxgl_Zdkc", [this](QDialog *d) {
            ui::setText(d, "tzdkc", "-5"); // stored as typed
            // Two products are selected, so two are changed and 10000002 keeps 0.
            boxes.expect("您确定要修改选中商品的最低库存吗！", Msg::Answer::Yes).expect("成功修改：2  个商品信息。");
            d->grab();
            ui::key(d, Qt::Key_F5);
        });
        l->actZdkc->trigger();

        dmSet("Q_Goods").locate("g_sn", "10000002");
        dialogs.expect("F_Spxxgl_JmModi", [](QDialog *d) {
            EXPECT_EQ(ui::text(d, "g_name"), "棉签");
            // The spaces are trimmed and the letters upper-cased, giving MQ(X) in the check after
            // the list closes.
            ui::setText(d, "g_jm", " mq(x) ");
            d->grab();
            ui::key(d, Qt::Key_F5);
        });
        l->actJm->trigger();

        // Same source and target with ratio 1 changes nothing; of the current class only.
        dmSet("Q_Goods").locate("g_sn", "10010001");
        dialogs.expect("F_Spxxgl_Pfj", [](QDialog *d) {
            EXPECT_EQ(ui::text(d, "lblClass"), "敷料");
            ui::select(d, "comTarget", "预设售价");
            ui::select(d, "comSource", "预设售价");
            ui::key(d, Qt::Key_F5);
        });
        l->actPfj->trigger();
        // This dialog's target is left as it opens. The result shows it writes g_sj1 as g_jj × 1.5
        // for the three products now in 敷料: 2 × 1.5 = 3, 0.5 × 1.5 = 0.75 and 2.2 × 1.5 = 3.3.
        // g_sj is untouched and 00000000 stays 0/0.
        dialogs.expect("F_Spxxgl_Pfj", [](QDialog *d) {
            ui::select(d, "comSource", "预设进价");
            ui::setText(d, "tRatio", "1.5");
            d->grab();
            ui::key(d, Qt::Key_F5);
        });
        l->actPfj->trigger();
    });
    // The codes keep their class number although the class changed.
    EXPECT_EQ(col("gc_sn||'/'||gc_cid"), "00000000:/2|10000001:1001/3|10000002:1001/3|10010001:1001/3");
    EXPECT_EQ(col("g_zdkc"), "00000000:0|10000001:-5|10000002:0|10010001:-5");
    EXPECT_EQ(queryScalar("select g_jm from jxc_goods where g_sn='10000002'"), "MQ(X)");
    EXPECT_EQ(col("g_sj||'/'||g_sj1"), "00000000:0/0|10000001:3/3|10000002:1/0.75|10010001:4/3.3");

    // Every product, the pseudo one included, with ratio 0.
    inList([this](TF_Spxxgl *l) {
        dialogs.expect("F_Spxxgl_Pfj", [](QDialog *d) {
            ui::select(d, "comRange", "全部商品");
            ui::setText(d, "tRatio", "0");
            ui::key(d, Qt::Key_F5);
        });
        l->actPfj->trigger();
    });
    EXPECT_EQ(queryScalar("select count(*) from jxc_goods where g_sj1<>0"), "0");
}
