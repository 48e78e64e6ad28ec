// The staff picker: the callers' tags as one table, rights, search, and
// adding through the picker.
#include "books/login_state.h"
#include "books/rights.h"
#include "masterdata/tf_user2.h"
#include "ui/data_grid.h"
#include "ui/dataset.h"
#include "ui/keyed_combo.h"
#include "tests/support/test_support.h"

#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest/QTest>

namespace {
// A document form as the picker sees it: its object name and its comUser.
class Opener : public HvForm {
public:
    explicit Opener(const QString &name)
    {
        setObjectName(name);
        comUser = new KeyedCombo(this);
        comUser->setObjectName("comUser");
        comUser->add("留在原处", "x");
    }
    KeyedCombo *comUser;
};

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
    // Opens the picker for the tag, picks `who` and confirms with F5.
    void pick(const QString &tag, const QString &who)
    {
        callerForm = tag;
        dialogs.expect("F_User2", [who](QDialog *d) {
            Dataset &q = dmSet("Q_User");
            EXPECT_TRUE(q.locate("u_name", who)) << who.toStdString();
            ui::key(d, Qt::Key_F5);
        });
        TF_User2 picker;
        picker.showModal();
        callerForm.clear();
        EXPECT_FALSE(dmSet("Q_User").isActive()); // closing the picker closes Q_User
    }
    static QStringList items(const KeyedCombo *c)
    {
        QStringList out;
        for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
        return out;
    }
};
} // namespace

TEST_F(User2Test, CallerTagsRefillTheirListAndSelectTheChosen)
{
    const struct Case {
        const char *tag, *form, *who;
        QStringList items;
        const char *selected; // "" = no selection
    } cases[] = {
        {"jh", "F_Cgjh", "张三", {"默认员工", "张三", "张三丰"}, "张三"},
        {"th", "F_Cgth", "李四", {"默认员工", "张三", "张三丰"}, ""}, // lacks u_cg: not in the list
        {"xs", "F_Spxs", "李四", {"默认员工", "李四", "张三丰"}, "李四"},
        {"xsth", "F_Xsth", "张三丰", {"默认员工", "李四", "张三丰"}, "张三丰"},
        {"kcdb", "F_Kcdb", "李四", {"默认员工", "李四"}, "李四"},
        {"bsby", "F_Bsby", "默认员工", {"默认员工", "李四"}, "默认员工"},
        {"scrk", "F_Scrk", "张三丰", {"默认员工", "张三", "张三丰"}, "张三丰"},
        {"sctk", "F_Sctk", "张三", {"默认员工", "张三", "张三丰"}, "张三"},
        {"bmly", "F_Bmly", "李四", {"默认员工", "张三", "李四", "张三丰"}, "李四"},
        {"bmth", "F_Bmth", "张三", {"默认员工", "张三", "李四", "张三丰"}, "张三"},
        {"spdd", "F_Spdd", "张三", {"留在原处"}, "留在原处"}, // not one of the tags: nothing changes
    };
    for (const Case &c : cases) {
        Opener opener(c.form);
        pick(c.tag, QString::fromUtf8(c.who));
        EXPECT_EQ(items(opener.comUser), c.items) << c.tag;
        EXPECT_EQ(opener.comUser->currentText(), QString::fromUtf8(c.selected)) << c.tag;
        if (*c.selected && QString::fromUtf8(c.selected) != "留在原处") {
            EXPECT_EQ(opener.comUser->currentKey(),
                      queryScalar("select u_sn from jxc_user where u_name=?", {QString::fromUtf8(c.selected)}));
        }
    }
}

TEST_F(User2Test, SalesmenOfTheCustomerFirstAndTheChosenSelected)
{
    csXsyh = "1";
    execSql("insert into jxc_khxx (kh_sn,kh_name,kh_usn,kh_forbid) values ('200001','客户甲','100005,',0)");
    curKhSn = "200001";
    Opener opener("F_Spxs");
    pick("xs", "李四");
    EXPECT_EQ(items(opener.comUser), (QStringList{"张三丰", "默认员工", "李四"}));
    // The chosen person, not the first salesman of the customer.
    EXPECT_EQ(opener.comUser->currentText(), "李四");
}

TEST_F(User2Test, SameNameSelectsTheFirstItem)
{
    execSql("insert into jxc_user (u_sn,u_name,u_cg,u_xs,u_kc,u_jy,ck_sn) values ('100009','张三',1,1,1,0,'-1')");
    Opener opener("F_Cgjh");
    pick("jh", "张三");
    EXPECT_EQ(opener.comUser->currentIndex(), 1);
    EXPECT_EQ(opener.comUser->currentKey(), "100002");
}

TEST_F(User2Test, RightsSearchAndAdd)
{
    // An operator without qtcz 4 sees neither button, and F8/F9 do nothing.
    execSql("insert into jxc_role (r_sn,r_name,cggl,xsgl,whgl,kcgl,wlzk,tjgl,rcgl,qtcz) values ('100002','店员','1','1','1','1','1','1','1','11101111')");
    roleSn = "100002";
    rightsChanged();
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
    roleSn = "100001";
    rightsChanged();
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
