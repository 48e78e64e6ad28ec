// The customer and supplier lists opened by the main window's entries: the
// right each needs, its refusal, the list kept between openings and reloaded
// (warehouse binding, columns) at every opening.
#include "books/login_state.h"
#include "masterdata/tf_ghsgl.h"
#include "masterdata/tf_khgl.h"
#include "shell/main_entries.h"
#include "shell/tf_main_form.h"
#include "ui/data_grid.h"
#include "tests/shell/shell_fixture.h"

namespace {
// Gives each test its own main window, signed in as a chosen operator.
class PartnerEntryTest : public ShellTest {
protected:
    void TearDown() override
    {
        // The main window and the lists it keeps are destroyed before ShellTest's own teardown
        // runs.
        main.reset();
        ShellTest::TearDown();
    }
    TF_MainForm &signIn(const QString &name)
    {
        // A new main window per sign-in, so no list is kept from an earlier test.
        main = std::make_unique<TF_MainForm>();
        dialogs.expect("F_Login", [name](QDialog *d) {
            ui::select(d, "comAdmin", name);
            ui::click(d, "btnOK");
        });
        // Showing the main form runs the login, which the F_Login handler answers.
        main->FormShow();
        return *main;
    }
    std::unique_ptr<TF_MainForm> main;
};
} // namespace

TEST_F(PartnerEntryTest, EntriesNeedTheirRightsAndReloadTheKeptLists)
{
    // The operator's role grants nothing, so both entries must refuse.
    addOperator("100002", "op", "100002", "");
    addRole("100002", {});
    signIn("op");
    boxes.expect("您没有权限进行客户管理！");
    main->entryClick("btn_Menu6_Btn3");
    boxes.expect("您没有权限进行供货商管理！");
    main->entryClick("btn_Menu6_Btn2");

    // Granting qtcz rights 2 and 3 opens both entries.
    addRole("100002", {{"qtcz", {2, 3}}});
    // A second warehouse, with one customer and one supplier bound to it, and a supplier bound to
    // a warehouse that is never created.
    execSql("insert into jxc_ckxx (ck_sn,ck_name,ck_asn) values ('100002','分仓','100002,')");
    execSql("insert into jxc_khxx (kh_sn,kh_name,kt_sn,ck_sn,ck_name) values ('100002','分仓客户','1000','100002','分仓')");
    execSql("insert into jxc_ghsxx (ghs_sn,ghs_name,ck_sn,ck_name) values ('100002','分仓供货商','100002','分仓'),"
            "('100003','别仓供货商','100009','别仓')");
    TF_Khgl *first = nullptr;
    dialogs.expect("F_Khgl", [&first](QDialog *d) {
        d->grab();
        first = static_cast<TF_Khgl *>(d);
        // With warehouse binding off, every customer is listed (the seeded one and 分仓客户) and the
        // warehouse column is hidden.
        EXPECT_EQ(first->grid->rowCount(), 2);
        EXPECT_FALSE(first->grid->visibleFields().contains("ck_name"));
        ui::key(d, Qt::Key_Escape);
    });
    main->entryClick("btn_Menu6_Btn3");
    // Warehouse binding on: the same kept list, reloaded, shows the column.
    execSql("update jxc_xtcs set cs_shtc=1, cs_cs025=1");
    // The settings are reread so that the changed flags take effect.
    loadSysParams();
    // Moving the customer to another warehouse leaves only the seeded customer, once binding
    // filters the list.
    execSql("update jxc_khxx set ck_sn='100009' where kh_sn='100002'");
    dialogs.expect("F_Khgl", [&first](QDialog *d) {
        // The second opening reuses the same list object but reloads its rows and columns.
        EXPECT_EQ(d, first);
        EXPECT_EQ(first->grid->rowCount(), 1);
        EXPECT_TRUE(first->grid->visibleFields().contains("ck_name"));
        ui::key(d, Qt::Key_Escape);
    });
    main->entryClick("btn_Menu6_Btn3");
    dialogs.expect("F_Ghsgl", [](QDialog *d) {
        d->grab();
        auto *list = static_cast<TF_Ghsgl *>(d);
        QStringList names;
        for (int r = 0; r < list->grid->rowCount(); ++r) names << list->grid->cellText(r, "ghs_name");
        // The supplier list keeps the general supplier and the one in the operator's warehouse,
        // and drops 别仓供货商.
        EXPECT_EQ(names, QStringList({"普通供货商", "分仓供货商"}));
        EXPECT_TRUE(list->grid->visibleFields().contains("ghs_gsp"));
        ui::key(d, Qt::Key_Escape);
    });
    main->entryClick("btn_Menu6_Btn2");
}
