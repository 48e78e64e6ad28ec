// Staff members: the list with its add and modify dialogs, the rename
// carried into the ledgers, deleting, disabling and searching.
#include "books/login_state.h"
#include "books/rights.h"
#include "masterdata/staff.h"
#include "masterdata/tf_user.h"
#include "ui/data_grid.h"
#include "ui/dataset.h"
#include "tests/support/report_support.h"
#include "tests/support/test_support.h"

#include <QDir>
#include <QFile>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QtTest/QTest>

namespace {
// Each test starts from the admin test book, whose staff list holds one built-in member, 默认员工
// numbered 100001, as the counts and the delete and modify checks below show.
class StaffTest : public AdminDbTest {
protected:
    // The column text goes into the SQL as it stands, so callers may pass an expression such as
    // u_cg||u_xs||u_kc||u_jy; a name with no row yields the empty string.
    QString user(const QString &col, const QString &name)
    {
        return queryScalar(QStringLiteral("select %1 from jxc_user where u_name=?").arg(col), {name});
    }
    // Opens the staff list and runs the steps inside it, then closes it.
    void inList(std::function<void(TF_User *)> steps) { inForm<TF_User>("F_User", steps); }
};
} // namespace

// Covers the add dialog's defaults, its refusal of an empty or taken name, what a new member
// stores, and a rename that reaches every table holding the name as a whole value.
TEST_F(StaffTest, AddAndModifyThroughTheDialogs)
{
    inList([this](TF_User *list) {
        EXPECT_EQ(list->grid->rowCount(), 1);
        // The warehouse column stays hidden while warehouse binding is off;
        // WarehouseBindingNarrowsTheList turns it on and sees the column.
        EXPECT_FALSE(list->grid->visibleFields().contains("ck_name")); // cs_shtc off

        // A missing name and a taken name keep the dialog open with its entries.
        boxes.expect(kStaffNameRequired).expect(kStaffNameTaken);
        dialogs.expect("F_User_Add", [](QDialog *a) {
            EXPECT_EQ(ui::text(a, "ttc"), "0.00");
            EXPECT_FALSE(ui::find<QLineEdit>(a, "tzdlr")->isEnabled());
            EXPECT_EQ(ui::text(a, "comCk"), "所有仓库");
            // The first F5 has no name and meets kStaffNameRequired; the padded built-in name is
            // trimmed, meets kStaffNameTaken, and both queued boxes are used in order.
            ui::key(a, Qt::Key_F5);
            ui::setText(a, "tname", " 默认员工 ");
            ui::key(a, Qt::Key_F5);
            EXPECT_TRUE(a->isVisible());
            ui::setText(a, "tname", " 张三 ");
            ui::setText(a, "tduty", "业务员");
            ui::setText(a, "ttc", "5");
            // Choosing commission on gross profit is what enables the threshold field tzdlr, which
            // starts disabled.
            ui::select(a, "comTcfs", "按毛利提成");
            EXPECT_TRUE(ui::find<QLineEdit>(a, "tzdlr")->isEnabled());
            ui::setText(a, "tzdlr", "100");
            ui::setText(a, "ttele", "0571-1234");
            ui::setText(a, "taddress", "杭州(西湖)");
            // Only the stock right is cleared, so u_cg||u_xs||u_kc||u_jy reads 1100 below.
            ui::check(a, "chkKc", false);
            ui::click(a, "btnOK");
        });
        ui::click(list, "btn_Add");
        EXPECT_EQ(list->grid->rowCount(), 2);
        EXPECT_EQ(list->grid->cellText(1, "u_tc"), "5.00%");
        EXPECT_EQ(list->grid->footerText("u_name"), "合计人数：2");
    });
    // The next free number after the built-in 100001, and ZS is the initials of the trimmed name.
    EXPECT_EQ(user("u_sn", "张三"), "100002");
    EXPECT_EQ(user("u_jm", "张三"), "ZS");
    EXPECT_EQ(user("u_tc", "张三"), "5"); // stored without its percent sign
    EXPECT_EQ(user("u_tcfs", "张三"), "1");
    EXPECT_EQ(user("u_tctxt", "张三"), "按毛利提成");
    EXPECT_EQ(user("u_zdlr", "张三"), "100");
    EXPECT_EQ(user("u_address", "张三"), "杭州(西湖)"); // sqlSafeName keeps brackets
    EXPECT_EQ(user("u_cg||u_xs||u_kc||u_jy", "张三"), "1100");
    // 所有仓库 is stored with ck_sn -1.
    EXPECT_EQ(user("ck_sn||ck_name", "张三"), "-1所有仓库");
    EXPECT_EQ(user("u_cgpl", "张三"), "0");

    // Rename 张三 to 张小三: ledgers, cash, staff money and customers' lists follow.
    execSql("insert into jxc_goodslist (gl_flag,u_name) values ('xs','张三'),('xs','张三丰')");
    execSql("insert into jxc_xjyh (u_name) values ('张三')");
    execSql("insert into jxc_zcmx (u_name) values ('张三')");
    // kh_uname holds comma-terminated name lists; 老张三 only contains 张三 and must stay.
    execSql("insert into jxc_khxx (kh_sn,kh_name,kh_uname) values ('200001','甲','张三,李四,'),('200002','乙','老张三,')");
    inList([this](TF_User *list) {
        dmSet("Q_User").locate("u_name", "张三");
        dialogs.expect("F_User_Modi", [](QDialog *m) {
            EXPECT_EQ(ui::text(m, "tname"), "张三");
            EXPECT_EQ(ui::text(m, "ttc"), "5.00");
            EXPECT_EQ(ui::text(m, "tzdlr"), "100");
            EXPECT_TRUE(ui::find<QComboBox>(m, "comCk")->isEnabled());
            ui::setText(m, "tname", "张小三");
            ui::select(m, "comTcfs", "按销售额提成"); // the threshold goes back to 0
            ui::key(m, Qt::Key_F5);
        });
        // A double-click opens the same modify dialog as btn_Modi on the current row.
        emit list->grid->rowDoubleClicked(dmSet("Q_User").currentRow());
        EXPECT_EQ(dmSet("Q_User").text("u_name"), "张小三"); // reopened on the same row
    });
    EXPECT_EQ(user("u_sn", "张小三"), "100002");
    EXPECT_EQ(user("u_jm", "张小三"), "ZXS");
    EXPECT_EQ(user("u_zdlr", "张小三"), "0");
    // Only the exact name changes; 张三丰 shares the prefix and is kept.
    EXPECT_EQ(queryScalar("select group_concat(u_name,'|') from (select u_name from jxc_goodslist order by id)"), "张小三|张三丰");
    EXPECT_EQ(queryScalar("select u_name from jxc_xjyh where u_name<>''"), "张小三");
    EXPECT_EQ(queryScalar("select u_name from jxc_zcmx where u_name<>''"), "张小三");
    EXPECT_EQ(queryScalar("select kh_uname from jxc_khxx where kh_sn='200001'"), "张小三,李四,");
    EXPECT_EQ(queryScalar("select kh_uname from jxc_khxx where kh_sn='200002'"), "老张三,"); // another name kept

    // The built-in member can be modified (its warehouse list is locked).
    inList([this](TF_User *list) {
        dmSet("Q_User").locate("u_sn", "100001");
        dialogs.expect("F_User_Modi", [](QDialog *m) {
            // The built-in member's warehouse combo is disabled, while 张三's was enabled.
            EXPECT_FALSE(ui::find<QComboBox>(m, "comCk")->isEnabled());
            ui::setText(m, "tduty", "店长");
            ui::key(m, Qt::Key_F5);
        });
        ui::click(list, "btn_Modi");
    });
    // The duty change is saved under the unchanged built-in name.
    EXPECT_EQ(user("u_duty", "默认员工"), "店长");
}

// Runs the three delete outcomes in turn: the built-in member is refused, a member referenced
// elsewhere is refused as in use, and a member with only an unaudited header is asked about and
// deleted on Yes.
TEST_F(StaffTest, DeleteRulesDisableAndSearch)
{
    execSql("insert into jxc_user (u_sn,u_name,u_jm,u_duty,u_tele,u_address,u_jy,ck_sn) values "
            "('100002','张三','ZS','经理','139','北京',0,'-1'),('100003','李四','LS','业务员','138','上海',0,'-1'),"
            "('100004','王五','WW','业务员','137','天津',0,'-1'),('100005','赵六','ZL','','','',0,'-1')");
    // This jxc_yyfy row is what makes 李四 count as in use.
    execSql("insert into jxc_yyfy (u_sn) values ('100003')");
    execSql("insert into jxc_lsxsd (u_sn) values ('100005')"); // only an unaudited header
    inList([this](TF_User *list) {
        Dataset &q = dmSet("Q_User");
        q.locate("u_sn", "100001");
        boxes.expect(kStaffBuiltIn);
        ui::click(list, "btn_Dele");
        q.locate("u_name", "李四");
        boxes.expect(kStaffInUse);
        // The context-menu action applies the same rules as the button.
        list->actDele->trigger();
        q.locate("u_name", "赵六");
        boxes.expect("您确定要删除当前员工吗！", Msg::Answer::No);
        ui::click(list, "btn_Dele");
        // Answering No leaves all five rows.
        EXPECT_EQ(list->grid->rowCount(), 5);
        boxes.expect("您确定要删除当前员工吗！", Msg::Answer::Yes);
        ui::click(list, "btn_Dele");
        EXPECT_EQ(list->grid->rowCount(), 4);

        // 禁用 takes the row's state before the popup opens and toggles it.
        q.locate("u_name", "王五");
        // The popup loads the check state from the current row's u_jy; each trigger flips it and
        // stores the result.
        emit list->grid->popupAboutToShow();
        EXPECT_FALSE(list->actJy->isChecked());
        list->actJy->trigger();
        emit list->grid->popupAboutToShow();
        EXPECT_TRUE(list->actJy->isChecked());
        list->actJy->trigger();
        EXPECT_EQ(user("u_jy", "王五"), "False");
        // The third toggle leaves 王五 with u_jy True, read after the list closes.
        list->actJy->trigger();

        // The key box: no quote, F2 filters name, short code, post, phone, address.
        auto *key = ui::find<QLineEdit>(list, "tkey");
        key->setFocus();
        // The leading single quote is not accepted by the key box.
        QTest::keyClicks(key, "'ls");
        EXPECT_EQ(key->text(), "ls");
        ui::key(list, Qt::Key_F2);
        // ls matches only 李四's short code LS, so the match ignores case.
        EXPECT_EQ(list->grid->rowCount(), 1);
        ui::setText(list, "tkey", "业务");
        ui::click(list, "btnSearch2");
        // 业务 is in the duty of 李四 and 王五.
        EXPECT_EQ(list->grid->rowCount(), 2);
        // btn_All drops the filter and empties the key box.
        ui::click(list, "btn_All");
        EXPECT_EQ(list->grid->rowCount(), 4);
        EXPECT_EQ(ui::text(list, "tkey"), "");

        // The search dialog: name or short code, or the other given texts.
        dialogs.expect("F_User_Search", [](QDialog *s) {
            ui::setText(s, "tname", "zs");
            ui::setText(s, "taddress", "天津");
            ui::key(s, Qt::Key_F5);
        });
        ui::click(list, "btn_Search");
        // zs finds 张三 by short code and 天津 finds 王五 by address, so the given texts combine with
        // OR.
        EXPECT_EQ(list->grid->rowCount(), 2);
        EXPECT_EQ(list->strname, "zs");
        dialogs.expect("F_User_Search", [](QDialog *s) {
            EXPECT_EQ(ui::text(s, "tname"), ""); // emptied on opening
            ui::key(s, Qt::Key_F5);
        });
        ui::click(list, "btn_Search");
        // An empty search shows all four remaining rows.
        EXPECT_EQ(list->grid->rowCount(), 4);
    });
    EXPECT_EQ(user("u_jy", "王五"), "True");
    // 赵六's row is gone, so the lookup yields the empty string.
    EXPECT_EQ(user("u_sn", "赵六"), "");
}

// With binding on and the role 100002, 甲's warehouse lists 100009 in ck_asn and 乙's lists 100001;
// only 乙 stays beside the unbound built-in member.
TEST_F(StaffTest, WarehouseBindingNarrowsTheList)
{
    csShtc = "True";
    roleSn = "100002";
    execSql("insert into jxc_ckxx (ck_sn,ck_name,ck_asn) values ('100002','二号库','100009,'),('100003','三号库','100001,')");
    execSql("insert into jxc_user (u_sn,u_name,ck_sn,u_jy) values ('100002','甲','100002',0),('100003','乙','100003',0)");
    inList([](TF_User *list) {
        EXPECT_EQ(list->grid->rowCount(), 2); // 默认员工 (unbound) and 乙
        EXPECT_TRUE(list->grid->visibleFields().contains("ck_name"));
    });
}

// The shipped user.fr3 template is copied into the book's report folder so printing finds it; the
// preview is recorded, not shown.
TEST_F(StaffTest, PrintsTheFilteredRowsThenShowsAllAgain)
{
    QDir().mkpath(dir() + "report");
    ASSERT_TRUE(QFile::copy(QStringLiteral(HV_TEST_DATA "/../../dist/report/user.fr3"), dir() + "report/user.fr3"));
    companyName = "测试公司";
    execSql("insert into jxc_user (u_sn,u_name,u_jm,u_tc,u_jy,ck_sn) values ('100002','张三','ZS',5,0,'-1'),"
            "('100003','李四','LS',0,0,'-1')");
    RecordingReportOutput out;
    inList([](TF_User *list) {
        ui::setText(list, "tkey", "张");
        ui::key(list, Qt::Key_F2);
        ASSERT_EQ(list->grid->rowCount(), 1);
        // Printing uses the one filtered row, then the filter is dropped and all three rows show
        // again.
        ui::click(list, "btn_Prin");
        EXPECT_EQ(list->grid->rowCount(), 3);
        EXPECT_FALSE(dmSet("Q_User").filtered());
    });
    ASSERT_EQ(out.previewed.size(), 1);
    const QString text = out.previewed[0].text();
    EXPECT_TRUE(text.contains("测试公司员工信息")) << text.toStdString();
    EXPECT_TRUE(text.contains("张三"));
    EXPECT_TRUE(text.contains("5.00%"));
    EXPECT_FALSE(text.contains("李四"));
}

// The rename touches several tables; with jxc_zcmx dropped it throws partway, and no earlier
// update may remain.
TEST_F(StaffTest, AFailedRenameChangesNothing)
{
    execSql("insert into jxc_user (u_sn,u_name,u_jy,ck_sn) values ('100002','张三',0,'-1')");
    execSql("insert into jxc_goodslist (gl_flag,u_name) values ('xs','张三')");
    db().execScript("drop table jxc_zcmx"); // the third update fails
    Dataset &q = dmSet("Q_User");
    openStaff(q, false);
    ASSERT_TRUE(q.locate("u_name", "张三"));
    StaffEntry e;
    e.name = "张小三";
    e.tctxt = "按销售额提成";
    EXPECT_THROW(modifyStaff(q, e), SqlError);
    // The dataset is reloaded, so it shows the old name rather than the edited entry.
    EXPECT_EQ(q.text("u_name"), "张三"); // the list shows what is stored
    EXPECT_EQ(user("u_sn", "张三"), "100002");
    EXPECT_EQ(queryScalar("select u_name from jxc_goodslist where gl_flag='xs'"), "张三");
}

// Whole comma-terminated entries equal to the old name are replaced, ignoring case and at every
// occurrence; XA only contains A and stays.
TEST(StaffNames, RenameInNameList)
{
    const struct { const char *list, *out; } cases[] = {
        {"A,C,", "B,C,"}, {"C,A,", "C,B,"}, {"a,C,", "B,C,"}, {"XA,C,", "XA,C,"}, {"", ""}, {"A,A,", "B,B,"},
    };
    for (const auto &c : cases) EXPECT_EQ(renameInNameList(c.list, "A", "B"), c.out) << c.list;
}

// A member deleted elsewhere while the modify dialog is open: saving shows kStaffDeleted, closes
// the dialog, refreshes the list and writes nothing under either name.
TEST_F(StaffTest, ModifyingAMemberDeletedMeanwhileSaysSoAndSavesNothing)
{
    execSql("insert into jxc_user (u_sn,u_name,u_jy,ck_sn) values ('100002','张三',0,'-1')");
    inList([this](TF_User *list) {
        dmSet("Q_User").locate("u_name", "张三");
        dialogs.expect("F_User_Modi", [this](QDialog *m) {
            execSql("delete from jxc_user where u_sn='100002'"); // another workstation
            ui::setText(m, "tname", "张小三");
            boxes.expect(kStaffDeleted);
            ui::key(m, Qt::Key_F5);
            EXPECT_FALSE(m->isVisible());
        });
        ui::click(list, "btn_Modi");
        EXPECT_EQ(list->grid->rowCount(), 1); // the list shows what is stored
    });
    EXPECT_EQ(queryScalar("select count(*) from jxc_user where u_name in ('张三','张小三')"), "0");
}
