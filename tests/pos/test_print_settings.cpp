// The till's receipt settings raced by another workstation on the same book:
// settings saved there while the dialog is open are not undone.
#include "books/row_stamp.h"
#include "pos/tf_pos_prin_set.h"
#include "tests/support/test_support.h"

namespace {
class PrintSettingsTest : public AdminDbTest {};
} // namespace

TEST_F(PrintSettingsTest, SettingsSavedAtAnotherWorkstationMeanwhileAreNotUndone)
{
    execSql("update jxc_posprint set pp_bt1='甲店',pp_jz1='欢迎光临'"); // the book's one settings row
    ASSERT_EQ(queryScalar("select count(*) from jxc_posprint"), "1");
    OtherWorkstation b;
    boxes.expect(kRowChangedElsewhere);
    dialogs.expect("F_PosPrinSet", [&b](QDialog *d) {
        b.exec("update jxc_posprint set pp_bt1='乙店'");
        ui::setText(d, "pp_jz1", "谢谢惠顾");
        ui::key(d, Qt::Key_F5);
        EXPECT_FALSE(d->isVisible());
    });
    TF_PosPrinSet(false).showModal();
    EXPECT_EQ(queryScalar("select pp_bt1||'/'||pp_jz1 from jxc_posprint"), "乙店/欢迎光临");

    boxes.expect("保存成功！");
    dialogs.expect("F_PosPrinSet", [](QDialog *d) {
        EXPECT_EQ(ui::text(d, "pp_bt1"), "乙店");
        ui::setText(d, "pp_jz1", "谢谢惠顾");
        ui::key(d, Qt::Key_F5);
    });
    TF_PosPrinSet(false).showModal();
    EXPECT_EQ(queryScalar("select pp_bt1||'/'||pp_jz1 from jxc_posprint"), "乙店/谢谢惠顾");
}
