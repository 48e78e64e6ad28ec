// Operators and roles from their main-window entries.
#include "base/password.h"
#include "books/operators.h"
#include "books/roles.h"
#include "books/row_stamp.h"
#include "shell/forms.h"
#include "shell/tf_admin.h"
#include "shell/tf_admin_add.h"
#include "shell/tf_main_form.h"
#include "shell/tf_role_add.h"
#include "tests/shell/shell_fixture.h"
#include "ui/data_grid.h"
#include "ui/dataset.h"
#include "ui/keyed_combo.h"

#include <QAction>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QTreeWidget>

namespace
{
// Fixture for the operator and role windows. Each test signs in as the built-in operator "admin",
// whose operator and role numbers are both 100001, registers the shell forms, and opens a fresh
// main window.
class OperatorsRolesTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        adminName = "admin";
        adminSn = "100001";
        roleSn = "100001";
        rightsChanged();
        registerShellForms();
        // The main window is built only after the forms are registered, so its entries can open
        // them.
        main = std::make_unique<TF_MainForm>();
    }
    void TearDown() override
    {
        // The window is released before the base teardown, so it goes while the base fixture's
        // state still stands.
        main.reset();
        ShellTest::TearDown();
    }
    // Opens `entry` of the main window; `steps` run in its form, `children`
    // queues the dialogs the steps open.
    void fromEntry(const char *entry, const char *form, const std::function<void(QDialog *)> &steps,
                   const std::function<void()> &children = {})
    {
        // Queues a handler for the dialog named `form`. If `steps` leave the dialog open, it is
        // grabbed and closed with Escape, so entryClick can return.
        dialogs.expect(form, [steps](QDialog *d) {
            steps(d);
            if (d->isVisible()) {
                d->grab();
                ui::key(d, Qt::Key_Escape);
            }
        });
        // Child dialogs are queued before the click, because the steps open them while the form is
        // still inside entryClick.
        if (children) children();
        main->entryClick(entry);
    }
    static void focus(QDialog *d, const QString &field, const QString &value)
    {
        // The F_Admin form browses dataset Q_Admin and every other form Q_Role. ASSERT_TRUE in
        // this void helper ends only the helper, not the calling test.
        ASSERT_TRUE(dmSet(d->objectName() == "F_Admin" ? "Q_Admin" : "Q_Role").locate(field, value));
    }
    // Returns the stored a_pwd value, which is a hash or empty, never the typed text.
    QString pwd(const QString &name) { return queryScalar("select a_pwd from jxc_admin where a_name=?", {name}); }
    std::unique_ptr<TF_MainForm> main;
};
} // namespace

TEST_F(OperatorsRolesTest, AddingChecksInOrderAndStoresAHash)
{
    addRole("100002", {{"cggl", {1}}});
    boxes.expect("用户名称必须填写！").expect("两次密码输入不一致！").expect("用户名称不能重复！");
    fromEntry(
        "btn_Menu6_Btn6", "F_Admin", [](QDialog *d) { ui::click(d, "btnAdd"); },
        [this] {
            dialogs.expect("F_Admin_Add", [](QDialog *d) {
                auto *f = static_cast<TF_Admin_Add *>(d);
                // A new operator's role list starts on the built-in role.
                EXPECT_EQ(f->comRole->currentText(), "系统管理员");
                ui::key(d, Qt::Key_F5);
                ui::setText(d, "tname", " li ");
                ui::setText(d, "tpwd1", "a b");
                ui::setText(d, "tpwd2", "ab");
                ui::key(d, Qt::Key_F5);
                ui::setText(d, "tpwd2", " a b ");
                ui::setText(d, "tname", "ADMIN");
                ui::key(d, Qt::Key_F5);
                ui::setText(d, "tname", " li ");
                ui::select(d, "comRole", "角色100002");
                static_cast<TF_Admin_Add *>(d)->tzreoje->setValue(1.5);
                ui::key(d, Qt::Key_F5);
                EXPECT_FALSE(d->isVisible());
            });
        });
    // li gets a_sn 100002, the next after admin's 100001. The name " li " is stored trimmed, and a
    // new operator is enabled (False|0).
    EXPECT_EQ(rowsText(openSelect("select a_sn,r_sn,a_zreoje,a_jy,a_jyt from jxc_admin where a_name='li'")),
              "100002|100002|1.5|False|0");
    EXPECT_TRUE(verifyPassword("a b", pwd("li")));
    EXPECT_NE(pwd("li"), "a b");
    // both empty: no password
    EXPECT_EQ(::addOperator(OperatorFields{"zhang", "100001", "", "", 0, false}), "");
    EXPECT_EQ(pwd("zhang"), "");
}

TEST_F(OperatorsRolesTest, RenameCarriesWholeEntriesAndEmptyFieldsKeepThePassword)
{
    addOperator("100002", "li", "100001", "secret");
    const QString stored = pwd("li");
    // Operator lists are comma-terminated names. 'ali,' contains "li" only as a suffix, so it must
    // survive the rename untouched.
    execSql("insert into jxc_ckxx (ck_sn,ck_name,ck_aname) values "
            "('100002','甲仓','zhang,li,'),('100003','乙仓','ali,li,'),"
            "('100004','丙仓','ali,')");
    fromEntry(
        "btn_Menu6_Btn6", "F_Admin",
        [](QDialog *d) {
            focus(d, "a_name", "li");
            ui::click(d, "btnModi");
        },
        [this] {
            dialogs.expect("F_Admin_Modi", [](QDialog *d) {
                auto *f = static_cast<TF_Admin_Add *>(d);
                EXPECT_EQ(f->tpwd1->text(), ""); // nothing stored is shown
                EXPECT_EQ(f->tpwd2->text(), "");
                EXPECT_TRUE(f->chkJy->isEnabled());
                ui::setText(d, "tname", "wang");
                ui::key(d, Qt::Key_F5);
            });
        });
    // Only whole entries are renamed: 'zhang,li,' becomes 'zhang,wang,' and 'ali,' stays.
    EXPECT_EQ(rowsText(openSelect("select ck_aname from jxc_ckxx where ck_sn>'100001' order by ck_sn")),
              "zhang,wang,\nali,wang,\nali,");
    EXPECT_EQ(pwd("wang"), stored);
    // Worked example: "Li,xli,li," gives "wang,xli,wang,". The match ignores case and needs the
    // whole entry, so "xli" is kept.
    EXPECT_EQ(renameInOperatorList("Li,xli,li,", "li", "wang"), "wang,xli,wang,");
    // a new password, and disabling lists him last
    EXPECT_EQ(modifyOperator(queryScalar("select id from jxc_admin where a_name='wang'"),
                             {"wang", "100001", "new", "new", 0, true}),
              "");
    EXPECT_TRUE(verifyPassword("new", pwd("wang")));
    EXPECT_EQ(queryScalar("select a_jyt from jxc_admin where a_name='wang'"), "1");
}

TEST_F(OperatorsRolesTest, AdminProtectionsDeleteAndPasteTwice)
{
    addRole("100002", {});
    addOperator("100002", "li", "100002", "pw");
    addOperator("100003", "zhao", "100002", "");
    execSql("insert into jxc_jhd (gl_djh,a_name) values ('CJ1','li')");
    const QString adminId = queryScalar("select id from jxc_admin where a_sn='100001'");
    // the built-in operator keeps his role and is never disabled
    EXPECT_EQ(modifyOperator(adminId, {"admin", "100002", "", "", 0, true}), "");
    EXPECT_EQ(rowsText(openSelect("select r_sn,a_jyt from jxc_admin where a_sn='100001'")), "100001|0");
    boxes.expect("内置系统管理员不能删除！")
        .expect("该操作员已发生过业务，不能删除！")
        .expect("您确定要删除当前操作员吗！", Msg::Answer::Yes);
    fromEntry(
        "btn_Menu6_Btn6", "F_Admin",
        [](QDialog *d) {
            auto *f = static_cast<TF_Admin *>(d);
            // The grid opens on admin's row, so the first Modi and Dele act on the built-in
            // operator.
            EXPECT_EQ(dmSet("Q_Admin").textAt(dmSet("Q_Admin").currentRow(), "a_name"), "admin");
            ui::click(d, "btnModi");
            ui::click(d, "btnDele");
            focus(d, "a_name", "li");
            ui::click(d, "btnDele");
            // One copy pasted twice gives two operators. Each is named "复制 li" plus its new a_sn
            // (100004, 100005) and keeps li's role.
            f->copyClick();
            f->pasteClick();
            f->pasteClick();
            focus(d, "a_name", "zhao");
            ui::click(d, "btnDele");
            // Filtering on "复制" with F2 leaves just the two pasted copies.
            ui::setText(d, "tkey", "复制");
            ui::key(d, Qt::Key_F2);
            EXPECT_EQ(f->grid->rowCount(), 2);
        },
        [this] {
            dialogs.expect("F_Admin_Modi", [](QDialog *d) {
                auto *f = static_cast<TF_Admin_Add *>(d);
                EXPECT_FALSE(f->comRole->isEnabled());
                EXPECT_FALSE(f->chkJy->isEnabled());
                ui::key(d, Qt::Key_Escape);
            });
        });
    const QString liPwd = pwd("li");
    EXPECT_EQ(rowsText(openSelect("select a_sn,a_name,r_sn from jxc_admin where a_name like '复制%' order by a_sn")),
              "100004|复制 li100004|100002\n100005|复制 li100005|100002");
    // The first copy holds li's stored hash exactly; the second is checked only by verifying "pw".
    EXPECT_EQ(pwd("复制 li100004"), liPwd);
    EXPECT_TRUE(verifyPassword("pw", pwd("复制 li100005")));
    EXPECT_EQ(queryScalar("select count(*) from jxc_admin where a_name='zhao'"), "0");
}

TEST_F(OperatorsRolesTest, RolesFromTheTree)
{
    addRole("100002", {});
    execSql("update jxc_role set r_name='乙' where r_sn='100002'");
    // a new role starts with every right; only 采购进货审核 left ticked
    boxes.expect("角色名称已经存在，请重新输入！");
    fromEntry(
        "btn_Menu6_Btn7", "F_Role", [](QDialog *d) { ui::click(d, "btnAdd"); },
        [this] {
            dialogs.expect("F_Role_Add", [](QDialog *d) {
                auto *f = static_cast<TF_Role_Add *>(d);
                EXPECT_TRUE(f->chkAll->isChecked());
                ASSERT_EQ(f->chkTree->topLevelItemCount(), 7);
                EXPECT_EQ(f->chkTree->topLevelItem(0)->checkState(0), Qt::Checked);
                ui::check(d, "chkAll", false);
                // Unticking the box in the UI is followed by an explicit checkAll(false), so every
                // right is cleared before one is ticked.
                f->checkAll(false);
                f->chkTree->topLevelItem(0)->child(1)->setCheckState(0, Qt::Checked);
                ui::setText(d, "tname", "乙");
                ui::key(d, Qt::Key_F5);
                ui::setText(d, "tname", "审核员");
                ui::key(d, Qt::Key_F5);
            });
        });
    // Rights are stored as strings of '0'/'1', one character per right. Ticking child 1 of group 0
    // gives cggl "01" followed by 18 zeros. The new role gets r_sn 100003.
    EXPECT_EQ(
        rowsText(openSelect("select r_sn,cggl,xsgl,kcgl,wlzk,tjgl,rcgl,whgl,qtcz from jxc_role where r_name='审核员'")),
        "100003|01" + QString(18, '0') + "|" + QString(22, '0') + "|" + QString(17, '0') + "|" + QString(15, '0') +
            "|" + QString(9, '0') + "||" + QString(5, '0') + "|" + QString(20, '0'));
    // changed: its own name is fine, the tree shows what is stored
    boxes.expect("系统管理员不能修改！")
        .expect("该角色已在使用，不能删除！")
        .expect("您确定要删除选中的角色吗？", Msg::Answer::Yes);
    addOperator("100002", "li", "100002", "");
    addRole("100004", {});
    fromEntry(
        "btn_Menu6_Btn7", "F_Role",
        [](QDialog *d) {
            focus(d, "r_sn", "100001");
            ui::click(d, "btnModi");
            focus(d, "r_sn", "100003");
            ui::click(d, "btnModi");
            focus(d, "r_sn", "100002");
            ui::click(d, "btnDele");
            focus(d, "r_sn", "100004");
            ui::click(d, "btnDele");
        },
        [this] {
            dialogs.expect("F_Role_Add", [](QDialog *d) {
                auto *f = static_cast<TF_Role_Add *>(d);
                EXPECT_EQ(f->tname->text(), "审核员");
                EXPECT_EQ(f->chkTree->topLevelItem(0)->child(1)->checkState(0), Qt::Checked);
                EXPECT_EQ(f->chkTree->topLevelItem(0)->child(0)->checkState(0), Qt::Unchecked);
                f->chkTree->topLevelItem(6)->child(10)->setCheckState(0, Qt::Checked);
                ui::key(d, Qt::Key_F5);
                EXPECT_FALSE(d->isVisible());
            });
        });
    EXPECT_EQ(queryScalar("select qtcz from jxc_role where r_sn='100003'"), QString(10, '0') + "1" + QString(9, '0'));
    EXPECT_EQ(queryScalar("select count(*) from jxc_role where r_sn='100004'"), "0");
    EXPECT_EQ(queryScalar("select count(*) from jxc_role where r_sn='100002'"), "1");
}

// Another workstation changed the rows while a dialog or question was open.
TEST_F(OperatorsRolesTest, ChangesMeanwhileAtAnotherWorkstationAreRefused)
{
    addRole("100002", {});
    addOperator("100002", "li", "100002", "");
    const QString liId = queryScalar("select id from jxc_admin where a_name='li'");
    const CopiedOperator copied = copyOperator(liId);
    // role 100003 was chosen in the dialog, then deleted elsewhere
    EXPECT_EQ(::addOperator(OperatorFields{"wang", "100003", "", "", 0, false}), kRoleGoneMessage);
    EXPECT_EQ(modifyOperator(liId, {"li", "100003", "", "", 0, false}), kRoleGoneMessage);
    // an operator took the role after the in-use check
    addRole("100004", {});
    const QString roleId = queryScalar("select id from jxc_role where r_sn='100004'");
    addOperator("100005", "zhao", "100004", "");
    EXPECT_EQ(deleteRole(roleId), "该角色已在使用，不能删除！");
    // li entered a receipt after the check
    execSql("insert into jxc_lsxsd (gl_djh,a_name) values ('XS1','li')");
    // The operator is looked up by a_sn. The sale receipt inserted just before makes the in-use
    // check refuse it.
    EXPECT_EQ(deleteOperator("100002"), "该操作员已发生过业务，不能删除！");
    // the role was deleted while its editor was open
    execSql("delete from jxc_admin where r_sn='100002'");
    const QString role2Id = queryScalar("select id from jxc_role where r_sn='100002'");
    EXPECT_EQ(deleteRole(role2Id), "");
    EXPECT_EQ(saveRole(role2Id, "乙", {}), kRoleDeletedMessage);
    QString refusal;
    EXPECT_EQ(pasteOperator(copied, &refusal), "");
    EXPECT_EQ(refusal, kRoleGoneMessage);
    EXPECT_EQ(rowsText(openSelect("select a_name,r_sn from jxc_admin order by a_sn")), "admin|100001\nzhao|100004");
    EXPECT_EQ(rowsText(openSelect("select r_sn from jxc_role order by r_sn")), "100001\n100004");
}

// The operator editor is open at A while B, on the same book, moves the
// operator to an empty role and disables him: A's save puts nothing back, the
// dialog says so and closes. The role editor likewise.
TEST_F(OperatorsRolesTest, AnEditorNeverUndoesARevokeSavedAtAnotherWorkstation)
{
    addRole("100002", {{"cggl", {1}}});
    addRole("100003", {});
    addOperator("100002", "li", "100002", "");
    OtherWorkstation b;
    boxes.expect(kRowChangedElsewhere);
    fromEntry(
        "btn_Menu6_Btn6", "F_Admin",
        [](QDialog *d) {
            focus(d, "a_name", "li");
            ui::click(d, "btnModi");
        },
        [&] {
            dialogs.expect("F_Admin_Modi", [&b](QDialog *d) {
                // The other workstation changes li's role and disables him while this dialog is
                // open and before its save.
                b.exec("update jxc_admin set r_sn='100003',a_jy=1,a_jyt=1 where a_name='li'");
                ui::setText(d, "tname", "li2");
                ui::key(d, Qt::Key_F5);
                EXPECT_FALSE(d->isVisible());
            });
        });
    // The stale save wrote nothing: the name stays li, and B's role and disable flag remain.
    EXPECT_EQ(queryScalar("select a_name||'/'||r_sn||'/'||a_jy from jxc_admin where a_sn='100002'"), "li/100003/1");

    const QString id = queryScalar("select id from jxc_admin where a_sn='100002'");
    // A stamp read after B's change lets the same kind of save succeed; here it changes a_zreoje
    // to 2.
    EXPECT_EQ(modifyOperator(id, {"li", "100003", "", "", 2, true}, operatorStamp(id)), ""); // reopened
    EXPECT_EQ(queryScalar("select (a_zreoje=2)||'/'||r_sn||'/'||a_jy from jxc_admin where a_sn='100002'"), "1/100003/1");

    const QString roleId = queryScalar("select id from jxc_role where r_sn='100002'");
    const QString seen = roleStamp(roleId);
    b.exec("update jxc_role set cggl='0' where r_sn='100002'");
    EXPECT_EQ(saveRole(roleId, "采购", {{"cggl", "1"}}, seen), kRowChangedElsewhere);
    EXPECT_EQ(queryScalar("select cggl from jxc_role where r_sn='100002'"), "0");
    EXPECT_EQ(saveRole(roleId, "采购", {{"cggl", "1"}}, roleStamp(roleId)), "");
}
