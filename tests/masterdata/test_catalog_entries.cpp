// The warehouse list from its main-window entry "仓库设置".
#include "books/rights.h"
#include "masterdata/forms.h"
#include "masterdata/tf_ckgl.h"
#include "shell/tf_main_form.h"
#include "ui/data_grid.h"
#include "ui/dataset.h"
#include "tests/support/test_support.h"

TEST_F(AdminDbTest, WarehousesFromTheMainWindow)
{
    // Registers the masterdata forms so that the main window's entry can open the warehouse list
    // by its form name.
    registerMasterdataForms();
    // A goods-list row naming warehouse 100001 gives the only listed warehouse some business, so
    // the delete below must refuse.
    execSql("insert into jxc_goodslist (gl_flag,ck_sn,ck_name) values ('cj','100001','主仓库')");
    TF_MainForm main;
    dialogs.expect("F_Ckgl", [this](QDialog *d) {
        auto *list = static_cast<TF_Ckgl *>(d);
        EXPECT_EQ(list->grid->rowCount(), 1);
        boxes.expect("该仓库中有商品，或已发生过业务，不能删除！");
        ui::click(d, "btnDele");
        d->grab();
        ui::click(d, "btnExit");
    });
    // Clicking the entry runs the handler registered above while the list is open.
    main.entryClick("btn_Menu6_Btn8");
    EXPECT_EQ(dialogs.pending(), 0);
}
