// The auxiliary-unit, price and location imports on workbooks written by the
// test: the findings of each row, what is imported and counted, and that a
// failure leaves the products as they were.
#include "books/login_state.h"
#include "masterdata/forms.h"
#include "masterdata/small_imports.h"
#include "masterdata/tf_spxxgl_importdj.h"
#include "masterdata/tf_spxxgl_importfzdw.h"
#include "masterdata/tf_spxxgl_importkw.h"
#include "ui/data_grid.h"
#include "ui/dataset.h"
#include "ui/form_registry.h"
#include "ui/keyed_combo.h"
#include "tests/masterdata/import_support.h"
#include "tests/support/test_support.h"

namespace {
class SmallImportTest : public AdminDbTest {
protected:
    void SetUp() override
    {
        AdminDbTest::SetUp();
        registerMasterdataForms();
        execSql("insert into jxc_goods (g_sn,g_name,dw_name,g_sptm,g_jj,g_sj,g_sj1,g_lsj,g_scjj,g_cbj,g_pjjj,g_zhxs,dw_name2) values "
                "('1','纱布','包','601',2,3,2.8,3.5,2,2,2,1,'包'),('2','棉签','袋','602',1,1.5,1.4,2,1,1,1,1,'袋')");
        execSql("insert into jxc_goodstm (g_sn,g_sptm) values ('2','699')");
    }
    QString lines()
    {
        return queryScalar("select group_concat(x,'/') from (select g_sn||':'||ghs_sn||':'||ts_note||':'||coalesce(ts_sl,'') as x "
                           "from jxc_tempspxf2 where a_name=? order by id)",
                           {adminName});
    }
    QString units(const QString &gSn)
    {
        return queryScalar("select group_concat(x,'/') from (select dw_name||'|'||g_zhxs||'|'||g_sj||'|'||g_jj||'|'||g_lsj||'|'||"
                           "coalesce(g_sptm,'') as x from jxc_goodsdw where g_sn=? order by id)",
                           {gSn});
    }
    const QStringList auxHeaders{"商品编号", "商品名称", "单位", "转换系数", "商品条码"};
};
} // namespace

TEST_F(SmallImportTest, AuxiliaryUnitFindingsAndTheImport)
{
    const QString path = dir() + "fzdw.xlsx";
    writeSheet(path, auxHeaders,
               {{"1", "纱布", "箱", "10", "701"},
                {"2", "棉签(大)", "盒", "20"},     // name differs: importable
                {"9", "无此品", "箱", "10"},       // no product: stays not importable
                {"1", "纱布", "盒", "1"},
                {"2", "棉签", "箱", "十"},         // not a number: the walk goes on
                {"2", "棉签", "袋", "5"},          // the base unit
                {"1", "纱布", "件", "3", "699"},   // another product's extra barcode
                {"1", "纱布", "提", ""},           // no factor: stored 0
                {"2", "棉签", "扎", "-2"}});
    execSql("delete from jxc_dw where dw_name in ('箱','盒')");
    SmallImportCounts counts;
    ASSERT_EQ(readAuxUnitSheet(path, counts), "");
    EXPECT_EQ(lines(), "1:0:可顺利导入:10/2:1:商品名称和编号不一致:20/9:2:商品名称和编号不一致:10/1:2:转换系数不能为0或1:1/"
                       "2:2:转换系数必须为数字:0/2:2:单位不能重复:5/1:2:商品条码已存在:3/1:2:转换系数不能为0或1:0/"
                       "2:2:转换系数不能为零或负数:-2");
    EXPECT_EQ(counts.rows, 9);
    EXPECT_EQ(counts.failures, 7);
    // Reading writes nothing to the book: a unit joins the unit list only
    // with a row that imports it.
    EXPECT_EQ(queryScalar("select count(*) from jxc_dw where dw_name in ('件','提','扎','箱','盒')"), "0");

    EXPECT_EQ(importAuxUnits(counts), "导入完毕\r\n\r\n共9条记录\r\n\r\n成功导入2条\r\n\r\n失败7条");
    EXPECT_EQ(queryScalar("select group_concat(dw_name) from (select dw_name from jxc_dw "
                          "where dw_name in ('件','提','扎','箱','盒') order by dw_name)"),
              "盒,箱");
    EXPECT_EQ(units("1"), "箱|10|30|20|35|701");
    EXPECT_EQ(units("2"), "盒|20|30|20|40|");
    EXPECT_EQ(queryScalar("select g_zhxs||dw_name2 from jxc_goods where g_sn='1'"), "10箱");
    EXPECT_EQ(lines(), ""); // the operator's scratch rows are emptied

    // The same sheet again: one unit per product and unit, with the new prices.
    execSql("update jxc_goods set g_sj=4 where g_sn='1'");
    ASSERT_EQ(readAuxUnitSheet(path, counts), "");
    EXPECT_EQ(counts.failures, 7); // its own barcode does not count against the unit it replaces
    importAuxUnits(counts);
    EXPECT_EQ(units("1"), "箱|10|40|20|35|701");

    // A sheet naming one product's unit or one barcode twice, or no unit at all,
    // imports the first row only: no twins and no unit without a name.
    const QString twice = dir() + "twice.xlsx";
    writeSheet(twice, auxHeaders,
               {{"2", "棉签", "箱", "12", "801"}, {"2", "棉签", "箱", "24"}, {"1", "纱布", "件", "6", "801"}, {"1", "纱布", "", "6"}});
    ASSERT_EQ(readAuxUnitSheet(twice, counts), "");
    EXPECT_EQ(lines(), "2:0:可顺利导入:12/2:2:单位不能重复:24/1:2:商品条码已存在:6/1:2:单位不能为空:6");
    importAuxUnits(counts);
    EXPECT_EQ(units("2"), "盒|20|30|20|40|/箱|12|18|12|24|801");
}

TEST_F(SmallImportTest, AuxiliaryUnitDialogCancelAndASecondWorkbook)
{
    execSql("insert into jxc_goodsdw (g_sn,dw_name,g_zhxs,g_sj,g_jj,g_lsj) values ('1','箱',12,36,0,0)");
    const QString bad = dir() + "bad.xlsx", good = dir() + "good.xlsx";
    writeSheet(bad, auxHeaders, {{"9", "无", "箱", "10"}, {"1", "纱布", "箱", "1"}});
    writeSheet(good, auxHeaders, {{"1", "纱布", "箱", "6"}});
    dialogs.expect("F_Spxxgl_ImportFzdw", [this, bad](QDialog *d) {
        auto *w = static_cast<TF_Spxxgl_ImportFzdw *>(d);
        EXPECT_FALSE(w->btnNext->isEnabled());
        dialogs.expectFile(bad);
        ui::key(d, Qt::Key_F2);
        ui::click(d, "btnNext");
        EXPECT_EQ(w->page(), 2);
        EXPECT_EQ(w->grid->rowCount(), 2);
        d->grab();
        ui::key(d, Qt::Key_Escape); // cancelled after reading
    });
    openForm("TF_Spxxgl_ImportFzdw");
    EXPECT_EQ(units("1"), "箱|12|36|0|0|");

    dialogs.expect("F_Spxxgl_ImportFzdw", [this, bad, good](QDialog *d) {
        auto *w = static_cast<TF_Spxxgl_ImportFzdw *>(d);
        dialogs.expectFile(bad);
        ui::click(d, "btnOpen");
        dialogs.expectFile(good);
        ui::click(d, "btnOpen");
        EXPECT_EQ(w->counts().failures, 0);
        ui::click(d, "btnNext");
        EXPECT_EQ(w->grid->rowCount(), 1);
        boxes.expect("导入完毕\r\n\r\n共1条记录\r\n\r\n成功导入1条\r\n\r\n失败0条");
        ui::key(d, Qt::Key_F5);
    });
    openForm("TF_Spxxgl_ImportFzdw");
    EXPECT_EQ(units("1"), "箱|6|18|12|21|");
}

TEST_F(SmallImportTest, PricesAndLocations)
{
    sysParams.levelPrices = true;
    const QString prices = dir() + "dj.xlsx", places = dir() + "kw.xlsx";
    writeSheet(prices, {"商品编号", "商品名称", "单价"},
               {{"1", "纱布", "3.3"}, {"8", "无", "1"}, {"2", "棉签", "1.6"}, {"1", "纱布", "-1"}, {"2", "棉签", "一元"}, {"2", "棉签", ""},
                {"2", "棉签", "1e400"}, {"1", "纱布", "NaN"}});
    writeSheet(places, {"商品编号", "商品名称", "库位名称"}, {{"1", "纱布", "A-1"}, {"2", "棉签", ""}, {"7", "无", "B"}});
    dialogs.expect("F_Spxxgl_ImportDj", [&](QDialog *d) {
        auto *w = static_cast<TF_Spxxgl_ImportDj *>(d);
        ui::key(d, Qt::Key_N);
        EXPECT_EQ(w->page(), 2);
        QStringList items;
        for (int i = 0; i < w->comDj->count(); ++i) items << w->comDj->itemText(i);
        EXPECT_EQ(items, (QStringList{"预设售价", "预设进价", "一级批发价", "二级批发价", "三级批发价", "四级批发价", "五级批发价"}));
        ui::select(d, "comDj", "一级批发价");
        dialogs.expectFile(prices);
        boxes.expect("导入完毕\r\n\r\n共8条记录\r\n\r\n成功导入2条\r\n\r\n失败6条");
        ui::key(d, Qt::Key_F5);
        ASSERT_EQ(w->grid->rowCount(), 8); // the lines read stay shown
        EXPECT_EQ(w->grid->cellText(1, "t_zp"), "商品不存在");
        EXPECT_EQ(w->grid->cellText(3, "t_zp"), "单价不能为负数");
        EXPECT_EQ(w->grid->cellText(4, "t_zp"), "单价必须为数字");
        EXPECT_EQ(w->grid->cellText(5, "t_zp"), "单价不能为空");
        // A cell that reads as a number no column carries is refused, not stored as 0.
        EXPECT_EQ(w->grid->cellText(6, "t_zp"), "单价“1e400”不是有效的数值（绝对值须小于90万亿）");
        EXPECT_EQ(w->grid->cellText(7, "t_zp"), "单价“NaN”不是有效的数值（绝对值须小于90万亿）");
        d->grab();
        ui::key(d, Qt::Key_Escape);
    });
    openForm("TF_Spxxgl_ImportDj");
    EXPECT_EQ(queryScalar("select group_concat(g_sj1,'|') from (select g_sj1 from jxc_goods where g_sn in ('1','2') order by g_sn)"),
              "3.3|1.6");
    EXPECT_EQ(queryScalar("select count(*) from jxc_tempspxf where a_name='admin'"), "0");

    dialogs.expect("F_Spxxgl_ImportKw", [&](QDialog *d) {
        ui::click(d, "btnNext");
        dialogs.expectFile(places);
        boxes.expect("导入完毕\r\n\r\n共3条记录\r\n\r\n成功导入1条\r\n\r\n失败2条");
        d->grab();
        ui::key(d, Qt::Key_F5); // closes after the summary
    });
    openForm("TF_Spxxgl_ImportKw");
    EXPECT_EQ(queryScalar("select hj_name from jxc_goods where g_sn='1'"), "A-1");
}

TEST_F(SmallImportTest, AFailedPriceImportChangesNoProduct)
{
    const QString prices = dir() + "dj.xlsx";
    writeSheet(prices, {"商品编号", "商品名称", "单价"}, {{"1", "纱布", "9"}, {"2", "棉签", "8"}});
    db().execScript("create trigger refuse before update of g_sj on jxc_goods when new.g_sn='2' "
                    "begin select raise(abort,'磁盘已满'); end;");
    SmallImportCounts counts;
    EXPECT_THROW(importPriceSheet(prices, "g_sj", counts), SqlError);
    EXPECT_EQ(queryScalar("select g_sj from jxc_goods where g_sn='1'"), "3");
    // A file that is no workbook changes nothing and says so.
    EXPECT_EQ(importPriceSheet(dir() + "missing.xlsx", "g_sj", counts), kNotExcelMessage);
    EXPECT_EQ(readAuxUnitSheet(dir() + "missing.xlsx", counts), kNotExcelMessage);
}
