// The staff picker: the person chosen as its result and the caller's list
// refilled with it, rights, search, and adding through the picker.
#include "books/login_state.h"
#include "books/rights.h"
#include "masterdata/staff.h"
#include "masterdata/tf_user2.h"
#include "ui/data_grid.h"
#include "ui/dataset.h"
#include "ui/keyed_combo.h"
#include "tests/support/test_support.h"

#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest/QTest>

namespace {
class User2Test : public AdminDbTest {
protected:
    void SetUp() override
    {
        AdminDbTest::SetUp();
        // name, cg, xs, kc, jy
        const struct { const char *name, *jm; int cg, xs, kc, jy; } staff[] = {
            {"张三", "ZS", 1, 0, 0, 0}, {"李四", "LS", 0, 1, 1, 0}, {"王五", "WW", 1, 1, 1, 1}, {"张三丰", "ZSF", 1, 1, 0, 0}};
        int sn = 100002;
        for (const auto &s : staff)
            execSql("insert into jxc_user (u_sn,u_name,u_jm,u_duty,u_tele,u_cg,u_xs,u_kc,u_jy,ck_sn) values (?,?,?,?,?,?,?,?,?,'-1')",
                    {QString::number(sn++), QString::fromUtf8(s.name), s.jm, "", "", s.cg, s.xs, s.kc, s.jy});
    }
    // Opens the picker, picks `who` and confirms with F5.
    std::optional<StaffChoice> pick(const QString &who)
    {
        dialogs.expect("F_User2", [who](QDialog *d) {
            Dataset &q = dmSet("Q_User");
            EXPECT_TRUE(q.locate("u_name", who)) << who.toStdString();
            ui::key(d, Qt::Key_F5);
        });
        const auto chosen = TF_User2::pick();
        EXPECT_FALSE(dmSet("Q_User").isActive()); // closing the picker closes Q_User
        return chosen;
    }
    static QStringList items(const KeyedCombo &c)
    {
        QStringList out;
        for (int i = 0; i < c.count(); ++i) out << c.itemText(i);
        return out;
    }
};
} // namespace

TEST_F(User2Test, ThePersonChosenFillsTheCallersListByItsRight)
{
    const struct Case {
        const char *right, *who;
        QStringList items;
        const char *selected; // "" = no selection
    } cases[] = {
        {"u_cg", "张三", {"默认员工", "张三", "张三丰"}, "张三"},     // purchase, production
        {"u_cg", "李四", {"默认员工", "张三", "张三丰"}, ""},         // lacks u_cg: not in the list
        {"u_xs", "张三丰", {"默认员工", "李四", "张三丰"}, "张三丰"}, // sales
        {"u_kc", "李四", {"默认员工", "李四"}, "李四"},               // transfers, damage
        {"u_kc", "默认员工", {"默认员工", "李四"}, "默认员工"},
        {"", "李四", {"默认员工", "张三", "李四", "张三丰"}, "李四"}, // requisitions: every active member
    };
    for (const Case &c : cases) {
        const auto chosen = pick(QString::fromUtf8(c.who));
        ASSERT_TRUE(chosen) << c.who;
        EXPECT_EQ(chosen->name, QString::fromUtf8(c.who));
        EXPECT_EQ(chosen->sn, queryScalar("select u_sn from jxc_user where u_name=?", {chosen->name}));
        KeyedCombo comUser;
        comUser.add("留在原处", "x");
        refillStaffList(comUser, c.right, chosen->name);
        EXPECT_EQ(items(comUser), c.items) << c.right;
        EXPECT_EQ(comUser.currentText(), QString::fromUtf8(c.selected)) << c.right;
        if (*c.selected) EXPECT_EQ(comUser.currentKey(), chosen->sn);
    }

    // Left with Esc: no choice, and the caller keeps its list.
    dialogs.expect("F_User2", [](QDialog *d) { ui::key(d, Qt::Key_Escape); });
    EXPECT_FALSE(TF_User2::pick());
}

TEST_F(User2Test, SalesmenOfTheCustomerFirstAndTheChosenSelected)
{
    csXsyh = "1";
    execSql("insert into jxc_khxx (kh_sn,kh_name,kh_usn,kh_forbid) values ('200001','客户甲','100005,',0)");
    curKhSn = "200001";
    const auto chosen = pick("李四");
    ASSERT_TRUE(chosen);
    KeyedCombo comUser;
    refillStaffList(comUser, "u_xs", chosen->name, true);
    EXPECT_EQ(items(comUser), (QStringList{"张三丰", "默认员工", "李四"}));
    // The chosen person, not the first salesman of the customer.
    EXPECT_EQ(comUser.currentText(), "李四");
    // Without the salesmen setting the sales list is the staff with u_xs.
    csXsyh = "0";
    refillStaffList(comUser, "u_xs", chosen->name, true);
    EXPECT_EQ(items(comUser), (QStringList{"默认员工", "李四", "张三丰"}));
}

TEST_F(User2Test, SameNameSelectsTheFirstItem)
{
    execSql("insert into jxc_user (u_sn,u_name,u_cg,u_xs,u_kc,u_jy,ck_sn) values ('100009','张三',1,1,1,0,'-1')");
    const auto chosen = pick("张三");
    ASSERT_TRUE(chosen);
    KeyedCombo comUser;
    refillStaffList(comUser, "u_cg", chosen->name);
    EXPECT_EQ(comUser.currentIndex(), 1);
    EXPECT_EQ(comUser.currentKey(), "100002");
}

TEST_F(User2Test, RightsSearchAndAdd)
{
    // An operator without qtcz 4 sees neither button, and F8/F9 do nothing.
    execSql("insert into jxc_role (r_sn,r_name,cggl,xsgl,whgl,kcgl,wlzk,tjgl,rcgl,qtcz) values ('100002','店员','1','1','1','1','1','1','1','11101111')");
    useRole("100002");
    dialogs.expect("F_User2", [](QDialog *d) {
        EXPECT_EQ(d->windowTitle(), "选择经办人");
        EXPECT_FALSE(ui::isShown(d, "btnAdd"));
        EXPECT_FALSE(ui::isShown(d, "btnModi"));
        ui::key(d, Qt::Key_F8);
        ui::key(d, Qt::Key_F9);
        auto *grid = ui::find<DataGrid>(d, "grid");
        EXPECT_EQ(grid->rowCount(), 4); // 王五 is disabled
        EXPECT_EQ(grid->footerText("u_name"), "合计人数：4");
        // Typing narrows at once; a single quote cannot be typed.
        auto *key = ui::find<QLineEdit>(d, "tkey");
        key->setFocus();
        QTest::keyClicks(key, "z's");
        EXPECT_EQ(key->text(), "zs");
        EXPECT_EQ(grid->rowCount(), 2);
        EXPECT_EQ(grid->footerText("u_name"), "合计人数：2");
        key->clear();
        EXPECT_EQ(grid->rowCount(), 4);
        ui::key(d, Qt::Key_Escape);
    });
    {
        TF_User2 picker;
        picker.showModal();
    }

    // With the right, F8 adds a member who shows in the grid at once.
    useRole("100001");
    dialogs.expect("F_User2", [this](QDialog *d) {
        dialogs.expect("F_User_Add", [](QDialog *a) {
            ui::setText(a, "tname", "赵六");
            ui::key(a, Qt::Key_F5);
        });
        ui::key(d, Qt::Key_F8);
        auto *grid = ui::find<DataGrid>(d, "grid");
        EXPECT_EQ(grid->rowCount(), 5);
        EXPECT_EQ(dmSet("Q_User").text("u_name"), "赵六");
        d->reject();
    });
    TF_User2 picker;
    picker.showModal();
    EXPECT_EQ(queryScalar("select u_sn from jxc_user where u_name='赵六'"), "100006");
}
