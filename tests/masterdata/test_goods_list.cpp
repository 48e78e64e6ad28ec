// The product list from its main-window entry "商品管理": searching in both
// modes, the class filter and the footer, deleting (refused while anything
// names the product), disabling and printing.
#include "base/paths.h"
#include "books/login_state.h"
#include "books/settlement.h"
#include "masterdata/class_tree.h"
#include "masterdata/forms.h"
#include "masterdata/photos.h"
#include "masterdata/products.h"
#include "masterdata/tf_spxxgl.h"
#include "shell/tf_main_form.h"
#include "ui/data_grid.h"
#include "ui/dataset.h"
#include "tests/support/report_support.h"
#include "tests/support/test_support.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>

namespace {
class GoodsListTest : public AdminDbTest {
protected:
    void SetUp() override
    {
        AdminDbTest::SetUp();
        // The program's folder becomes this test's folder, which is where the print tests place
        // the report folder their templates are read from.
        setExeDir(dir());
        registerMasterdataForms();
        // 敷料 '1001' has cid 3 and 纱布类 '1001100' names it as parent through gc_pid 3, which is how
        // picking 1001 also takes 医用纱布. 旧手套 is disabled (g_jy 1), so its 100 in stock stays out of
        // the default list.
        execSql("insert into jxc_goodsclass (gc_name,gc_pid,gc_cid,gc_sn,gc_key,gc_jm) values ('敷料',1,3,'1001',3,'FL'),"
                "('纱布类',3,4,'1001100',4,'SBL')");
        execSql("insert into jxc_goods (g_sn,g_name,g_jm,gc_sn,gc_cid,dw_name,g_kc,g_zhxs,g_jy,g_sptm) values "
                "('10010001','医用纱布','YYSB','1001100',4,'包',5,1,0,'691'),('10010002','棉签','MQ','1001',3,'袋',7,1,0,''),"
                "('10000001','口罩','KZ','1000',2,'个',11,1,0,''),('10000002','旧手套','JST','1000',2,'副',100,1,1,'')");
    }
    void TearDown() override
    {
        delete F_Spxxgl; // the list is kept for the program's life; not between tests
        F_Spxxgl = nullptr;
        AdminDbTest::TearDown();
    }
    void inList(const std::function<void(TF_Spxxgl *)> &steps)
    {
        dialogs.expect("F_Spxxgl", [steps](QDialog *d) {
            steps(static_cast<TF_Spxxgl *>(d));
            // Grabbing paints the list before it closes. pending() then proves that every dialog
            // the steps expected was actually opened.
            d->grab();
            ui::key(d, Qt::Key_Escape);
        });
        TF_MainForm main;
        main.entryClick("btn_Top_Spgl");
        EXPECT_EQ(dialogs.pending(), 0);
    }
};
} // namespace

TEST_F(GoodsListTest, TypeAsYouGoClassFilterAndFooter)
{
    inList([](TF_Spxxgl *l) {
        EXPECT_EQ(l->grid->rowCount(), 3); // neither the disabled one nor the pseudo product
        EXPECT_EQ(l->grid->footerText("g_name"), "3");
        EXPECT_EQ(l->grid->footerText("g_sn"), "商品合计:");
        // 5 + 7 + 11 from the three shown products; 旧手套's 100 is not counted.
        EXPECT_EQ(l->lblKc->text(), "当前库存合计：23");
        l->grid->setFocus();
        ui::key(l, Qt::Key_F6); // the search label names the key
        EXPECT_TRUE(ui::find<QLineEdit>(l, "tkey")->hasFocus());
        // mq matches only 棉签's short code, leaving its 7.
        ui::setText(l, "tkey", "mq");
        EXPECT_EQ(l->grid->rowCount(), 1);
        EXPECT_EQ(l->lblKc->text(), "当前库存合计：7");
        // A class click empties the key; the class takes its sub-classes.
        ASSERT_TRUE(l->tree->selectSn("1001"));
        EXPECT_EQ(ui::text(l, "tkey"), "");
        EXPECT_EQ(l->grid->rowCount(), 2);
        // 医用纱布's 5 from sub-class 1001100 plus 棉签's 7.
        EXPECT_EQ(l->lblKc->text(), "当前库存合计：12");
        // The key covers every class; the footer keeps the class.
        ui::setText(l, "tkey", "kz");
        EXPECT_EQ(l->grid->rowCount(), 1);
        // 口罩 lies in 1000, outside the chosen class, so its 11 is not summed.
        EXPECT_EQ(l->lblKc->text(), "当前库存合计：0");
        // With kz still in the key, ticking requeries by the key alone, so the dataset holds just
        // 口罩.
        ui::check(l, "chkJy", true); // requeried by the key, over every class
        EXPECT_EQ(dmSet("Q_Goods").recordCount(), 1);
        ui::setText(l, "tkey", "");
        ui::check(l, "chkJy", false);
        ui::check(l, "chkJy", true);
        // The four seeded products plus 00000000.
        EXPECT_EQ(dmSet("Q_Goods").recordCount(), 5); // disabled and pseudo products show
        EXPECT_EQ(l->grid->rowCount(), 2);             // the class chosen still filters
    });
}

TEST_F(GoodsListTest, EnterSearchIgnoresTheClass)
{
    // With csHcj set to "1", typing does not search and Enter does, across every class. That is
    // why 棉签 from 1001 shows while 1001100 is picked.
    csHcj = "1";
    inList([](TF_Spxxgl *l) {
        ASSERT_TRUE(l->tree->selectSn("1001100"));
        EXPECT_EQ(l->grid->rowCount(), 1);
        ui::setText(l, "tkey", "mq");
        EXPECT_EQ(l->grid->rowCount(), 1); // not before Enter
        ui::key(l, Qt::Key_Return);
        ASSERT_EQ(l->grid->rowCount(), 1);
        EXPECT_EQ(l->grid->cellText(0, "g_name"), "棉签");
    });
}

TEST_F(GoodsListTest, DeleteIsRefusedWhileAnythingNamesTheProduct)
{
    // Each case writes one row naming 10010002 in one table and gives the number the refusal must
    // quote. Stock rows carry no number and are quoted as （库存）.
    const struct {
        const char *insert;
        const char *number;
    } cases[] = {
        {"insert into jxc_jhsp (gl_djh,g_sn) values ('CJ2401010001','10010002')", "CJ2401010001"},
        {"insert into jxc_lsxssp (gl_djh,g_sn) values ('XS2401010001','10010002')", "XS2401010001"},
        {"insert into jxc_cgsp (gl_djh,g_sn) values ('CG2401010001','10010002')", "CG2401010001"},   // a purchase order
        {"insert into jxc_dbsp (gl_djh,g_sn) values ('DB2401010001','10010002')", "DB2401010001"},   // a transfer
        {"insert into jxc_goodslist (gl_djh,g_sn,gl_flag) values ('BS2401010001','10010002','bs')", "BS2401010001"},
        {"insert into jxc_tkc (g_sn,t_sl,ck_sn) values ('10010002',3,'100001')", "（库存）"},
        {"insert into jxc_kcsp (g_sn,kc_sl,ck_sn) values ('10010002',2,'100001')", "（库存）"},
    };
    for (const auto &c : cases) {
        execSql(c.insert);
        EXPECT_EQ(goodsDeleteRefusal("10010002"), QStringLiteral("该商品已发生过业务，单据号：%1 不能删除！").arg(QString::fromUtf8(c.number)))
            << c.insert;
        // All seven tables are emptied so that the next case is refused by its own row alone.
        for (const char *t : {"jxc_jhsp", "jxc_lsxssp", "jxc_cgsp", "jxc_dbsp", "jxc_goodslist", "jxc_tkc", "jxc_kcsp"})
            execSql(QStringLiteral("delete from %1").arg(QLatin1String(t)));
    }
    EXPECT_EQ(goodsDeleteRefusal("00000000"), kGoodsBuiltIn);

    // Only opening stock, its batches and the photo: all go with the product.
    execSql("insert into jxc_goodslist (gl_djh,g_sn,gl_flag) values ('QC1','10010002','qc')");
    execSql("insert into jxc_kcsp (g_sn,kc_sl,ck_sn) values ('10010002',5,'100001')");
    execSql("insert into jxc_tkc (g_sn,t_sl,ck_sn) values ('10010002',5,'100001')");
    execSql("insert into jxc_goodsdw (g_sn,dw_name) values ('10010002','箱')");
    // An empty file is enough, since only its existence is checked after the delete.
    QDir().mkpath(pictureDir());
    QFile pic(picturePath("10010002.jpg"));
    ASSERT_TRUE(pic.open(QIODevice::WriteOnly));
    pic.close();
    inList([this](TF_Spxxgl *l) {
        ASSERT_TRUE(dmSet("Q_Goods").locate("g_sn", "10010002"));
        boxes.expect(kGoodsDeleteQuestion, Msg::Answer::Yes);
        ui::click(l, "btnDele");
        // The three listed products, less 棉签, leave two.
        EXPECT_EQ(l->grid->rowCount(), 2);
    });
    for (const char *t : {"jxc_goods", "jxc_goodslist", "jxc_kcsp", "jxc_tkc", "jxc_goodsdw"})
        EXPECT_EQ(queryScalar(QStringLiteral("select count(*) from %1 where g_sn='10010002'").arg(QLatin1String(t))), "0") << t;
    EXPECT_FALSE(QFile::exists(picturePath("10010002.jpg")));
}

// Received 10, sold 3 and settled: the 7 on hand (value 56, batch B1) stand
// on the settlement's carry-forward row, a "qc" row without a number like
// the opening row. Neither delete takes them: the refusal says the stock
// was carried forward by a settlement. A carry-forward of 0 keeps nothing.
TEST_F(GoodsListTest, StockASettlementCarriedForwardIsNotDeleted)
{
    // The carry-forward row has an empty number and flag qc, with 7 on hand worth 56 in batch B1.
    // Supplier and note are both bound to kCarryForward.
    execSql("insert into jxc_goodslist (gl_djh,g_sn,ck_sn,gl_flag,gl_sl,gl_kc,gl_zje,gl_kczje,ghs_name,gl_note,t_ph) values "
            "('','10010002','100001','qc',7,7,56,56,?,?,'B1')",
            {kCarryForward, kCarryForward});
    execSql("insert into jxc_kcsp (g_sn,kc_sl,ck_sn) values ('10010002',7,'100001')");
    execSql("insert into jxc_tkc (g_sn,t_sl,ck_sn,t_ph) values ('10010002',7,'100001','B1')");
    // Joins with '|' the counts of goods and goodslist rows, then the kcsp and tkc sums. A sum
    // over no rows reads as empty, as in the final "0|0||".
    const auto rows = [] {
        return queryScalar("select (select count(*) from jxc_goods where g_sn='10010002')||'|'||(select count(*) from "
                           "jxc_goodslist where g_sn='10010002')||'|'||ifnull((select sum(kc_sl) from jxc_kcsp where g_sn='10010002'),'')"
                           "||'|'||ifnull((select sum(t_sl) from jxc_tkc where g_sn='10010002'),'')");
    };
    ASSERT_EQ(rows(), "1|1|7|7");
    EXPECT_EQ(goodsDeleteRefusal("10010002"), kGoodsCarriedForward);
    EXPECT_EQ(deleteGoods("10010002"), kGoodsCarriedForward);
    // Starts at -1, so the check below proves that batchDeleteGoods set it.
    int deleted = -1;
    const QStringList lines =
        batchDeleteGoods({queryScalar("select id from jxc_goods where g_sn='10010002'").toLongLong()}, &deleted);
    EXPECT_EQ(deleted, 0);
    // One line for the single refused product, ending in the carried-forward reason.
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.first().endsWith("有数据结算结转的库存，不能删除！")) << lines.first().toStdString();
    EXPECT_EQ(rows(), "1|1|7|7");
    // Sold out before the settlement: it carried 0 forward, which keeps nothing.
    execSql("update jxc_goodslist set gl_sl=0,gl_kc=0,gl_zje=0,gl_kczje=0 where g_sn='10010002'");
    execSql("update jxc_kcsp set kc_sl=0 where g_sn='10010002'");
    execSql("update jxc_tkc set t_sl=0 where g_sn='10010002'");
    EXPECT_EQ(goodsDeleteRefusal("10010002"), "");
    EXPECT_EQ(deleteGoods("10010002"), "");
    EXPECT_EQ(rows(), "0|0||");
}

TEST_F(GoodsListTest, DisablingAndFixedCost)
{
    // 00000000 starts disabled so the batch swap can show that it stays disabled.
    execSql("update jxc_goods set g_jy=1 where g_sn='00000000'");
    inList([this](TF_Spxxgl *l) {
        ASSERT_TRUE(dmSet("Q_Goods").locate("g_sn", "10000001"));
        l->actJy->setChecked(true);
        l->actJy->trigger(); // the click toggles: ends unticked
        l->actJy->setChecked(false);
        l->actJy->trigger(); // ends ticked: disabled
        EXPECT_TRUE(ui::find<QCheckBox>(l, "chkJy")->isChecked()); // disabled products now show
        EXPECT_EQ(queryScalar("select g_jy from jxc_goods where g_sn='10000001'"), "True");
        EXPECT_EQ(dmSet("Q_Goods").text("g_sn"), "10000001"); // still the current product
        // A mixed selection swaps each; the pseudo product stays disabled.
        QList<int> rows;
        for (const char *sn : {"10000001", "10010001", "00000000"}) {
            dmSet("Q_Goods").locate("g_sn", sn);
            rows << dmSet("Q_Goods").currentRow();
        }
        // Before the swap, 10000001 is disabled, 10010001 is enabled and 00000000 is disabled.
        l->grid->selectRows(rows);
        boxes.expect("您的操作将禁用选中的所有商品", Msg::Answer::Yes);
        l->actBatchJy->trigger();
        // Both boxes are queued before the trigger, the question first and then the success
        // message naming the 3 products set.
        boxes.expect("您的操作将选中的商品预设进价作为销售成本价", Msg::Answer::Yes);
        boxes.expect("成功设置：3  个商品预设进价作为销售成本价。");
        l->grid->selectRows(rows);
        l->actGdcbj->trigger();
    });
    // Each code is followed by its g_jy: 10000001 is back to 0, 10010001 is now 1 and 00000000 is
    // still 1.
    EXPECT_EQ(queryScalar("select group_concat(x,'|') from (select g_sn||g_jy as x from jxc_goods where g_sn in "
                          "('00000000','10000001','10010001') order by g_sn)"),
              "000000001|100000010|100100011");
    EXPECT_EQ(queryScalar("select count(*) from jxc_goods where g_gdcbj<>0"), "3");
}

TEST_F(GoodsListTest, ExportGetsTheOfferedExtensionAndSaysWhenItCannotWrite)
{
    inList([this](TF_Spxxgl *l) {
        // The file dialog answers a name without an extension, and the export adds .xlsx to it.
        dialogs.expectFile(dir() + "goods");
        ui::click(l, "btnExport");
        EXPECT_TRUE(QFile::exists(dir() + "goods.xlsx"));
        QDir().mkpath(dir() + "taken.xlsx"); // a folder of that name: the file cannot be written
        dialogs.expectFile(dir() + "taken.xlsx");
        // The failed write is reported in this box.
        boxes.expect("不能写入文件");
        ui::click(l, "btnExport");
    });
}

TEST_F(GoodsListTest, PrintsTheShownProducts)
{
    QDir().mkpath(dir() + "report");
    // The report template is copied from the distribution tree into the report folder under the
    // program folder set in SetUp.
    ASSERT_TRUE(QFile::copy(QStringLiteral(HV_TEST_DATA "/../../dist/report/spxxgl.fr3"), dir() + "report/spxxgl.fr3"));
    companyName = "测试公司";
    // Catches each report sent to preview, so its text can be checked after the list closes.
    RecordingReportOutput out;
    inList([](TF_Spxxgl *l) {
        ASSERT_TRUE(l->tree->selectSn("1001"));
        ui::click(l, "btnPrin");
        // Printing leaves the list as it was, still showing the two products of 1001.
        EXPECT_EQ(l->grid->rowCount(), 2);
    });
    ASSERT_EQ(out.previewed.size(), 1);
    const QString text = out.previewed[0].text();
    EXPECT_TRUE(text.contains("测试公司商品信息")) << text.toStdString();
    EXPECT_TRUE(text.contains("商品类别：敷料"));
    EXPECT_TRUE(text.contains("医用纱布"));
    EXPECT_FALSE(text.contains("口罩"));
}

TEST_F(GoodsListTest, PriceTagsOfTheSelectionOrOfTheClass)
{
    QDir().mkpath(dir() + "report");
    ASSERT_TRUE(QFile::copy(QStringLiteral(HV_TEST_DATA "/../../dist/report/goodsprice.fr3"), dir() + "report/goodsprice.fr3"));
    companyJc = "康复店";
    RecordingReportOutput out;
    inList([](TF_Spxxgl *l) {
        // Only 口罩 is selected, so the first tag report holds it and not 棉签.
        dmSet("Q_Goods").locate("g_sn", "10000001");
        l->grid->selectRows({dmSet("Q_Goods").currentRow()});
        l->actTagSel->trigger();
        // Without a key: exactly the selected class, not its sub-classes.
        ASSERT_TRUE(l->tree->selectSn("1001"));
        // The second report covers class 1001 alone: 棉签, but not 医用纱布 from its sub-class.
        l->actTagAll->trigger();
    });
    ASSERT_EQ(out.previewed.size(), 2);
    EXPECT_TRUE(out.previewed[0].text().contains("康复店"));
    EXPECT_TRUE(out.previewed[0].text().contains("口罩"));
    EXPECT_FALSE(out.previewed[0].text().contains("棉签"));
    EXPECT_TRUE(out.previewed[1].text().contains("棉签"));
    EXPECT_FALSE(out.previewed[1].text().contains("医用纱布"));
}

TEST_F(GoodsListTest, ClassMoveFromTheListsTree)
{
    inList([this](TF_Spxxgl *l) {
        ASSERT_TRUE(l->tree->selectSn("1001100"));
        // 纱布类 is moved under 1000, and the dialog confirms the move with a box.
        dialogs.expect("F_Spxxgl_Move", [this](QDialog *d) {
            EXPECT_EQ(ui::text(d, "lblSource"), "纱布类");
            ASSERT_TRUE(ui::find<ClassTree>(d, "classTree")->selectSn("1000"));
            boxes.expect("类别移动成功！");
            ui::click(d, "btnOK");
        });
        l->tree->actMove->trigger();
        EXPECT_EQ(l->tree->selected().key, 1); // the root again
        // With the root picked, all three enabled products show again.
        EXPECT_EQ(l->grid->rowCount(), 3);
    });
    // The class code's 1001 prefix becomes 1000, and the products in the class follow, so 医用纱布 now
    // carries 1000100.
    EXPECT_EQ(queryScalar("select gc_sn from jxc_goodsclass where gc_name='纱布类'"), "1000100");
    EXPECT_EQ(queryScalar("select gc_sn from jxc_goods where g_sn='10010001'"), "1000100");
}
