// Units and storage locations picked into a product dialog's drop-down, and
// the customer level rename.
#include "books/login_state.h"
#include "masterdata/customer_levels.h"
#include "masterdata/forms.h"
#include "masterdata/tf_dwgl.h"
#include "masterdata/tf_hjxx.h"
#include "masterdata/units.h"
#include "ui/data_grid.h"
#include "ui/dataset.h"
#include "ui/form_registry.h"
#include "ui/keyed_combo.h"
#include "tests/support/test_support.h"

namespace {
// Fixture that registers the masterdata forms, so openForm and the pickers can find them by name.
class CatalogListTest : public AdminDbTest {
protected:
    void SetUp() override
    {
        AdminDbTest::SetUp();
        registerMasterdataForms();
    }
    // Lists each item text of the combo in order, including the new-unit entry.
    QStringList items(const KeyedCombo &c)
    {
        QStringList s;
        for (int i = 0; i < c.count(); ++i) s << c.itemText(i);
        return s;
    }
};
} // namespace

TEST_F(CatalogListTest, UnitAddedFromTheProductDialogIsSelectedThere)
{
    KeyedCombo comDw;
    // The combo gets the new-unit entry first, then the five seeded units, with 盒 selected.
    fillUnitCombo(comDw, "盒");
    EXPECT_EQ(items(comDw), (QStringList{kNewUnitItem, "瓶", "箱", "袋", "盒", "张"}));
    EXPECT_EQ(comDw.currentText(), "盒");

    dialogs.expect("F_Dwgl", [this](QDialog *list) {
        EXPECT_EQ(static_cast<TF_Dwgl *>(list)->grid->rowCount(), 5);
        // F5 with no name shows this box and keeps the add dialog open.
        boxes.expect(kUnitNameRequired);
        dialogs.expect("F_Dwgl_Add", [](QDialog *d) {
            ui::key(d, Qt::Key_F5);
            EXPECT_TRUE(d->isVisible());
            ui::setText(d, "tname", " 盒 "); // a name that exists is stored again
            d->grab();
            ui::key(d, Qt::Key_F5);
        });
        ui::click(list, "btnAdd");
        EXPECT_EQ(dmSet("Q_Dw").recNo(), 0); // the new unit is the first row
        // The five seeded units hold 100001 to 100005, so the new one gets 100006.
        EXPECT_EQ(dmSet("Q_Dw").text("dw_sn"), "100006");
        list->grab();
        ui::key(list, Qt::Key_Escape); // from the product dialog the new unit stays chosen
    });
    pickUnitInto(comDw, "spxxgl_add");
    // The refilled combo holds 盒 twice; the new one, at index 1, is selected, not the old one.
    EXPECT_EQ(items(comDw), (QStringList{kNewUnitItem, "盒", "瓶", "箱", "袋", "盒", "张"}));
    EXPECT_EQ(comDw.currentIndex(), 1);
}

TEST_F(CatalogListTest, UnitListFromTheAuxiliaryUnitDialogSelectsOnlyOnConfirm)
{
    KeyedCombo comDw;
    fillUnitCombo(comDw, "张");
    dialogs.expect("F_Dwgl", [this](QDialog *list) {
        dialogs.expect("F_Dwgl_Add", [](QDialog *d) {
            ui::setText(d, "tname", "支");
            ui::key(d, Qt::Key_F5);
        });
        ui::click(list, "btnAdd");
        // A default unit that products use can still be deleted.
        execSql("insert into jxc_goods (g_sn,g_name,dw_name) values ('1','纱布','张')");
        ASSERT_TRUE(dmSet("Q_Dw").locate("dw_name", "张"));
        // Answered Yes, the unit is deleted even though a product uses it; the product's dw_name
        // stays 张.
        boxes.expect(kUnitDeleteQuestion, Msg::Answer::Yes);
        ui::click(list, "btnDele");
        ui::key(list, Qt::Key_Escape);
    });
    // Opened for spxxgl_dw and left with Escape: the combo is refilled with 支 and without 张, but
    // nothing is selected.
    pickUnitInto(comDw, "spxxgl_dw");
    EXPECT_EQ(items(comDw), (QStringList{kNewUnitItem, "支", "瓶", "箱", "袋", "盒"}));
    EXPECT_EQ(comDw.currentIndex(), -1); // the unit it showed is gone
    EXPECT_EQ(queryScalar("select dw_name from jxc_goods where g_sn='1'"), "张");

    dialogs.expect("F_Dwgl", [](QDialog *list) {
        ASSERT_TRUE(dmSet("Q_Dw").locate("dw_name", "箱"));
        list->grab();
        // btnOK hands back the name of the current row as openForm's result.
        ui::click(list, "btnOK");
    });
    EXPECT_EQ(openForm("TF_Dwgl", nullptr, QStringLiteral("spxxgl_dw")).toString(), "箱");
}

TEST_F(CatalogListTest, LocationsKeepTheDefaultAndPickTheNewOne)
{
    KeyedCombo comHjxx;
    // With an empty current value the combo holds only the default location.
    fillLocationCombo(comHjxx, "");
    EXPECT_EQ(items(comHjxx), QStringList{"默认货架"});
    dialogs.expect("F_HJxx", [this](QDialog *list) {
        // Deleting the default location is refused.
        boxes.expect(kLocationDefault);
        ui::click(list, "btnDele");
        // F5 with an empty name is refused before a name is typed.
        boxes.expect(kLocationNameRequired);
        dialogs.expect("F_Hjxx_Add", [](QDialog *d) {
            ui::key(d, Qt::Key_F5);
            // The apostrophe is stored as ‘.
            ui::setText(d, "tname", "A区'1号");
            d->grab();
            ui::key(d, Qt::Key_F5);
        });
        ui::click(list, "btnAdd");
        dialogs.expect("F_Hjxx_Add", [](QDialog *d) {
            ui::setText(d, "tname", "默认货架"); // stored again
            ui::key(d, Qt::Key_F5);
        });
        ui::click(list, "btnAdd");
        // The default holds 100001 and A区'1号 holds 100002, so the second 默认货架 gets 100003.
        EXPECT_EQ(dmSet("Q_Hjxx").text("hgl_djh"), "100003");
        // OK picks whatever row is current, here 100002 rather than the newest row.
        ASSERT_TRUE(dmSet("Q_Hjxx").locate("hgl_djh", "100002"));
        list->grab();
        ui::click(list, "btnOK");
    });
    pickLocationInto(comHjxx);
    EXPECT_EQ(items(comHjxx), (QStringList{"默认货架", "A区‘1号", "默认货架"}));
    EXPECT_EQ(comHjxx.currentText(), "A区‘1号");
    EXPECT_EQ(queryScalar("select count(*) from jxc_hjxx where hgl_djh='100001'"), "1");
}

TEST_F(CatalogListTest, LevelRenameWritesTheLevelAndTheCustomersCopies)
{
    // Two customers under level 1001, one named 一级 and one named 一级客户, plus one under 1002.
    execSql("insert into jxc_khxx (kh_sn,kh_name,kt_sn,kt_name) values ('100002','甲','1001','一级'),"
            "('100003','乙','1001','一级客户'),('100004','丙','1002','二级')");
    Dataset &types = dmSet("Q_Khtype");
    types.open("select * from jxc_khtype order by kt_sn");
    ASSERT_TRUE(types.locate("kt_sn", "1001"));
    // Without a code the dialog works on the level list's current row.
    dialogs.expect("F_Khgl_Type_Sele", [this](QDialog *d) {
        EXPECT_EQ(ui::text(d, "tname"), "一级");
        boxes.expect(kLevelNameRequired);
        // A name of only spaces is refused and the dialog stays open.
        ui::setText(d, "tname", "  ");
        ui::key(d, Qt::Key_F5);
        EXPECT_TRUE(d->isVisible());
        // Stored with the apostrophe as ‘ and the comma as ，.
        ui::setText(d, "tname", "批发'A,B");
        d->grab();
        ui::key(d, Qt::Key_F5);
    });
    EXPECT_TRUE(openForm("TF_Khgl_Type_Sele").toBool());
    EXPECT_EQ(types.text("kt_name"), "批发‘A，B");
    // Only 100002 follows the rename. 100003 has kt_sn 1001 but a different name, so a customer is
    // renamed only when both code and old name match. The first row is a customer that was already
    // there.
    EXPECT_EQ(queryScalar("select group_concat(kt_name,'|') from (select kt_name from jxc_khxx order by id)"),
              "零售客户|批发‘A，B|一级客户|二级");

    // The same name writes the level row only.
    execSql("update jxc_khxx set kt_name='二级' where kh_sn='100002'");
    dialogs.expect("F_Khgl_Type_Sele", [](QDialog *d) { ui::key(d, Qt::Key_F5); });
    EXPECT_TRUE(openForm("TF_Khgl_Type_Sele", nullptr, QStringLiteral("1002")).toBool());
    // 100002 was set to 二级 beforehand and 100004 already had it; saving the unchanged name touches
    // neither.
    EXPECT_EQ(queryScalar("select count(*) from jxc_khxx where kt_name='二级'"), "2");
    // A rename follows the level's own customers only, not a namesake copy of another level's.
    EXPECT_EQ(renameCustomerLevel("1002", "银牌"), "银牌");
    EXPECT_EQ(queryScalar("select group_concat(kh_sn||':'||kt_name,'|') from (select * from jxc_khxx where kh_sn in "
                          "('100002','100004') order by id)"),
              "100002:二级|100004:银牌");
    dialogs.expect("F_Khgl_Type_Sele", [](QDialog *d) { ui::key(d, Qt::Key_Escape); });
    // Escape returns false.
    EXPECT_FALSE(openForm("TF_Khgl_Type_Sele", nullptr, QStringLiteral("1002")).toBool());
}

TEST_F(CatalogListTest, AFailedLevelRenameChangesNothing)
{
    // Without the customer table the rename throws, and the level row keeps its name.
    db().execScript("drop table jxc_khxx");
    EXPECT_THROW(renameCustomerLevel("1001", "批发"), SqlError);
    EXPECT_EQ(queryScalar("select kt_name from jxc_khtype where kt_sn='1001'"), "一级");
}
