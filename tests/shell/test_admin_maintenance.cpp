// The log viewer and the data clearing from the maintenance panel.
#include "base/clock.h"
#include "base/paths.h"
#include "books/rights.h"
#include "books/schema.h"
#include "shell/forms.h"
#include "shell/tf_sjql.h"
#include "shell/tf_view_log.h"
#include "shell/tf_xtwh.h"
#include "tests/shell/shell_fixture.h"
#include "ui/data_grid.h"
#include "ui/dataset.h"
#include "ui/form_registry.h"

#include <QDateEdit>
#include <QDir>
#include <QPushButton>
#include <QRadioButton>

namespace
{
// Fixture for the maintenance panel tests. It signs in as admin under role 100001 with the company
// name 甲公司. It also fixes the clock at 2024-03-15 10:00:00, so date ranges and backup file names
// come out the same on every run.
class MaintenanceTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        adminName = "admin";
        adminSn = "100001";
        roleSn = "100001";
        ztName = "甲公司";
        // Called only after the name and serial fields are set. The second test sets new fields
        // and calls it again in the same order.
        rightsChanged();
        registerShellForms();
        setFixedNow(QDateTime(QDate(2024, 3, 15), QTime(10, 0, 0)));
    }
    // Opens `button` of the maintenance panel; `steps` run in the form it opens.
    void fromPanel(const char *button, const char *form, const std::function<void(QDialog *)> &steps)
    {
        // Both handlers are queued before openForm, because opening the panel blocks until it
        // closes. The click opens the target form, and its handler runs inside that click. Escape
        // is sent only if the dialog is still visible, so a form that closed itself is not closed
        // a second time.
        dialogs.expect("F_Xtwh", [button](QDialog *d) {
            ui::click(d, button);
            if (d->isVisible()) ui::key(d, Qt::Key_Escape);
        });
        dialogs.expect(form, [steps](QDialog *d) {
            steps(d);
            if (d->isVisible()) {
                // Paints the form once before closing it.
                d->grab();
                ui::key(d, Qt::Key_Escape);
            }
        });
        // The parent is null, so the panel opens on its own.
        openForm("TF_Xtwh", nullptr);
    }
    void logAt(const QString &time, const QString &who, const QString &note)
    {
        execSql("insert into jxc_log (log_time,a_name,log_note) values (?,?,?)", {time, who, note});
    }
    // An inactive Q_Log dataset counts as nothing shown, so a closed query compares equal to an
    // empty list.
    QStringList shownNotes() { return dmSet("Q_Log").isActive() ? column(dmSet("Q_Log"), "log_note") : QStringList(); }
    static QStringList column(Dataset &d, const QString &f)
    {
        QStringList out;
        for (int r = 0; r < d.recordCount(); ++r) out << d.textAt(r, f);
        return out;
    }
};
} // namespace

// With the fixed now of 2024-03-15 10:00, each range button must filter the six rows to the
// expected notes. A text search by operator name is checked as well.
TEST_F(MaintenanceTest, LogRangesAndSearch)
{
    execSql("delete from jxc_log");
    logAt("2024-02-01 08:00:00", "wang", "二月一日");
    logAt("2024-02-29 23:00:00", "li", "二月末 wang 改价");
    logAt("2024-03-01 00:00:00", "li", "三月一日");
    logAt("2024-03-13 09:00:00", "li", "前天");
    logAt("2024-03-14 23:59:30", "li", "昨天深夜");
    logAt("2024-03-15 09:00:00", "wang", "今天");
    struct Case {
        const char *item;
        QStringList notes; // newest first
    } cases[] = {
        {"今天(&T)", {"今天"}},
        {"昨天(&U)", {}}, // 23:59:30 lies after the end bound
        {"前天(&V)", {"前天"}},
        {"最近七天(&W)", {"今天", "昨天深夜", "前天"}},
        {"最近一月(&X)", {"今天", "昨天深夜", "前天", "三月一日", "二月末 wang 改价", "二月一日"}},
        {"本月(&Y)", {"今天", "昨天深夜", "前天", "三月一日"}},
        {"上月(&Z)", {"二月末 wang 改价", "二月一日"}},
        {"所有时间(&A)", {"今天", "昨天深夜", "前天", "三月一日", "二月末 wang 改价", "二月一日"}},
    };
    fromPanel("btn_Menu6_BtnG", "F_ViewLog", [&](QDialog *d) {
        auto *f = static_cast<TF_ViewLog *>(d);
        // The default range begins on the first of the current month. With the fixed date that is
        // 2024-03-01, so the four March rows show at first.
        EXPECT_EQ(f->date1->date(), QDate(2024, 3, 1));
        EXPECT_EQ(shownNotes(), QStringList({"今天", "昨天深夜", "前天", "三月一日"}));
        for (const Case &c : cases) {
            f->rangeClick(QString::fromUtf8(c.item));
            EXPECT_EQ(shownNotes(), c.notes) << c.item;
        }
        // an operator's name finds his rows and every note that names him
        ui::setText(f, "tkey", "wang");
        ui::key(f, Qt::Key_F2);
        // 今天 and 二月一日 match on a_name wang, and 二月末 wang 改价 matches on its note. February rows are
        // therefore included in the result.
        EXPECT_EQ(shownNotes(), QStringList({"今天", "二月末 wang 改价", "二月一日"}));
        EXPECT_TRUE(f->btnClear->isVisible());
    });
}

// The default range shows only the three March rows, yet clearing removes all four. The 2023 row
// goes too, as the final count of 0 proves.
TEST_F(MaintenanceTest, EmptyingTheLogTakesEveryRowAndItsRight)
{
    execSql("delete from jxc_log");
    for (int i = 0; i < 3; ++i) logAt("2024-03-15 09:00:0" + QString::number(i), "admin", "今天");
    logAt("2023-01-01 09:00:00", "admin", "去年");
    // Only one question is queued, so the second click on the emptied list must not ask again.
    boxes.expect("将清除所有日志，并不能恢复，确认清除吗？", Msg::Answer::Yes);
    fromPanel("btn_Menu6_BtnG", "F_ViewLog", [&](QDialog *d) {
        EXPECT_EQ(shownNotes().size(), 3);
        ui::click(d, "btnClear");
        EXPECT_TRUE(shownNotes().isEmpty());
        ui::click(d, "btnClear"); // nothing shown: no question
    });
    EXPECT_EQ(queryScalar("select count(*) from jxc_log"), "0");

    // without 清除日志 the button is hidden
    addOperator("100002", "op", "100002", "");
    // The role holds only right 10 of group qtcz. The handler is also called directly, to check
    // that it refuses on its own and not just through the hidden button.
    addRole("100002", {{"qtcz", {10}}});
    adminName = "op";
    adminSn = "100002";
    roleSn = "100002";
    rightsChanged();
    fromPanel("btn_Menu6_BtnG", "F_ViewLog", [&](QDialog *d) {
        auto *f = static_cast<TF_ViewLog *>(d);
        EXPECT_FALSE(f->btnClear->isVisible());
        boxes.expect("您没有权限进行清除日志！");
        f->btnClearClick();
    });
}

// The default choice rSele21 keeps master data. The goods row survives but its g_kc drops from 5
// to 0, while purchase documents are deleted. The backup name joins the company name with the
// fixed time as yy_MM_dd_hh_mm_ss.
TEST_F(MaintenanceTest, ClearingKeepsMasterDataAfterAVerifiedBackup)
{
    execSql("insert into jxc_goods (g_sn,g_name,g_kc) values ('G1','甲',5)");
    execSql("insert into jxc_jhd (gl_djh) values ('CJ24031010001')");
    boxes.expect("系统初始化之前建议先备份数据库", Msg::Answer::Yes)
        .expect("备份成功！备份文件保存在" + dir() + "甲公司24_03_15_10_00_00.DAT")
        .expect("是否要删除所有营业数据？", Msg::Answer::Yes)
        .expect("删除完成！");
    fromPanel("btn_Menu6_BtnD", "F_Sjql", [](QDialog *d) {
        EXPECT_TRUE(static_cast<TF_Sjql *>(d)->rSele21->isChecked());
        ui::key(d, Qt::Key_F5);
        // The form closes itself after 删除完成！.
        EXPECT_FALSE(d->isVisible());
    });
    EXPECT_EQ(rowsText(openSelect("select g_sn,g_kc from jxc_goods where g_sn='G1'")), "G1|0");
    EXPECT_EQ(queryScalar("select count(*) from jxc_jhd"), "0");
    EXPECT_TRUE(QFile::exists(dir() + "甲公司24_03_15_10_00_00.DAT"));

    // No to the deletion: nothing changes
    execSql("insert into jxc_jhd (gl_djh) values ('CJ24031010001')");
    // No to the backup skips it. No to the deletion then leaves the new jhd row in place.
    boxes.expect("系统初始化之前建议先备份数据库", Msg::Answer::No).expect("是否要删除所有营业数据？", Msg::Answer::No);
    fromPanel("btn_Menu6_BtnD", "F_Sjql", [](QDialog *d) { ui::key(d, Qt::Key_F5); });
    EXPECT_EQ(queryScalar("select count(*) from jxc_jhd"), "1");
}

TEST_F(MaintenanceTest, AFailedBackupStopsTheClearing)
{
    execSql("insert into jxc_jhd (gl_djh) values ('CJ24031010001')");
    // the program's folder, where the backup file should go, is gone
    boxes.expect("系统初始化之前建议先备份数据库", Msg::Answer::Yes).expect("数据备份失败：");
    fromPanel("btn_Menu6_BtnD", "F_Sjql", [this](QDialog *d) {
        ui::click(d, "rSele22");
        // The exe folder is swapped only around F5, so the backup target is missing. It is
        // restored at once, so the rest of the test and the teardown use the real folder.
        setExeDir(dir() + "gone/");
        ui::key(d, Qt::Key_F5);
        setExeDir(dir());
        // A failed backup leaves the form open, and the jhd row is kept.
        EXPECT_TRUE(d->isVisible());
    });
    EXPECT_EQ(queryScalar("select count(*) from jxc_jhd"), "1");
}

// rSele22 rebuilds everything. Afterwards jxc_admin holds one row, admin has an empty password,
// and the login form appears.
TEST_F(MaintenanceTest, RebuildingEverythingSignsInAgain)
{
    execSql("update jxc_admin set a_pwd=? where a_name='admin'", {hashPassword("secret")});
    addOperator("100002", "op", "100001", "");
    boxes.expect("系统初始化之前建议先备份数据库", Msg::Answer::No)
        .expect("是否要删除所有营业数据？", Msg::Answer::Yes)
        .expect("删除完成！");
    bool signedIn = false;
    dialogs.expect("F_Xtwh", [](QDialog *d) {
        ui::click(d, "btn_Menu6_BtnD");
        if (d->isVisible()) ui::key(d, Qt::Key_Escape);
    });
    dialogs.expect("F_Sjql", [](QDialog *d) {
        ui::click(d, "rSele22");
        ui::key(d, Qt::Key_F5);
    });
    // Sign-in runs inside the F5 handler chain. signedIn is therefore checked only after openForm
    // returns.
    dialogs.expect("F_Login", [&signedIn](QDialog *d) {
        signedIn = true;
        d->grab();
        ui::key(d, Qt::Key_Escape);
    });
    openForm("TF_Xtwh", nullptr);
    EXPECT_TRUE(signedIn);
    // The added operator op is gone.
    EXPECT_EQ(queryScalar("select count(*) from jxc_admin"), "1");
    EXPECT_EQ(queryScalar("select a_pwd from jxc_admin where a_name='admin'"), "");
}
