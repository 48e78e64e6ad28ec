// Change password, the maintenance panel, the contact form and the tips of
// the day.
#include "base/clock.h"
#include "ui/desktop_open.h"
#include "shell/main_entries.h"
#include "shell/tf_lxwm.h"
#include "shell/tf_mryt.h"
#include "shell/tf_pwd_modi.h"
#include "shell/tf_xtwh.h"
#include "shell/tips.h"
#include "ui/form_registry.h"
#include "tests/shell/shell_fixture.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QLabel>
#include <QPlainTextEdit>

namespace {
class ShellFormsTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        adminName = "admin";
        adminSn = "100001";
        roleSn = "100001";
        rightsChanged();
    }
    QString pwd(const QString &name) { return queryScalar("select a_pwd from jxc_admin where a_name=?", {name}); }
};
} // namespace

TEST_F(ShellFormsTest, ChangingTheOwnPassword)
{
    // an empty password is changed by leaving the current one empty
    boxes.expect(kPwdChanged);
    inForm<TF_PwdModi>("F_PwdModi", [](TF_PwdModi *f) {
        EXPECT_EQ(f->tname->text(), "admin");
        ui::setText(f, "tpwd1", " 新(1) ");
        ui::setText(f, "tpwd2", "新(1)");
        f->grab();
        ui::key(f, Qt::Key_F5);
        EXPECT_FALSE(f->isVisible());
    });
    EXPECT_TRUE(checkOperatorPassword("admin", "新(1)").found());
    const QString stored = pwd("admin");

    struct Case {
        const char *current, *new1, *new2, *message;
    } refused[] = {
        {"新(1)", "a", "b", "两次密码输入不一致，不能修改密码！"},
        {"wrong", "a", "a", "当前密码错误，不能修改密码！"},
        {"", "a", "a", "当前密码错误，不能修改密码！"},
    };
    for (const Case &c : refused) {
        boxes.expect(QString::fromUtf8(c.message));
        inForm<TF_PwdModi>("F_PwdModi", [&c](TF_PwdModi *f) {
            ui::setText(f, "tpwd", QString::fromUtf8(c.current));
            ui::setText(f, "tpwd1", QString::fromUtf8(c.new1));
            ui::setText(f, "tpwd2", QString::fromUtf8(c.new2));
            ui::click(f, "btnSave");
            EXPECT_TRUE(f->isVisible()); // stays open with the fields as typed
            EXPECT_EQ(f->tpwd1->text(), QString::fromUtf8(c.new1));
        });
        EXPECT_EQ(pwd("admin"), stored) << c.message;
    }
    // blanks only store no password
    EXPECT_EQ(changeOwnPassword("admin", "新(1)", "   ", ""), "");
    EXPECT_EQ(pwd("admin"), "");
}

TEST_F(ShellFormsTest, MaintenancePanelRefusesWithoutTheWarehouseLine)
{
    QStringList opened;
    for (const char *f : {"TF_Bbsj", "TF_Sjql", "TF_ViewLog", "TF_Nzjs", "TF_Tmdy", "TF_Ztgl"})
        registerForm(f, [&opened, f](QWidget *, const QVariant &) {
            opened << f;
            return QVariant();
        });
    addOperator("100002", "op", "100002", "");
    addRole("100002", {{"qtcz", {10, 14}}});
    adminName = "op";
    adminSn = "100002";
    roleSn = "100002";
    rightsChanged();
    inForm<TF_Xtwh>("F_Xtwh", [this](TF_Xtwh *f) {
        f->grab();
        boxes.expect("您没有权限进行帐套管理！");
        ui::click(f, "btn_Menu6_BtnC");
        EXPECT_EQ(boxes.shown().back().text, "您没有权限进行帐套管理！");
        boxes.expect("您没有权限进行报表设计！");
        ui::click(f, "btn_Menu6_Btn9");
        boxes.expect(kAdminOnly);
        ui::click(f, "btn_Menu6_BtnD");
        boxes.expect(kAdminOnly);
        ui::click(f, "btn_Menu6_BtnF");
        ui::click(f, "btn_Menu6_BtnG");
        ui::click(f, "btn_Menu6_BtnB");
    });
    EXPECT_EQ(opened, (QStringList{"TF_ViewLog", "TF_Tmdy"}));
}

TEST_F(ShellFormsTest, ContactFormShowsItsSixLinesAndOpensTheWebSite)
{
    QList<QUrl> urls;
    setDesktopOpener([&urls](const QUrl &u) { urls << u; });
    inForm<TF_Lxwm>("F_Lxwm", [](TF_Lxwm *f) {
        const QStringList lines = f->tmsg->toPlainText().split('\n');
        ASSERT_EQ(lines.size(), 7); // six lines, each ended by a line break
        EXPECT_EQ(lines[0], "Tamsel：专注医疗器械经营管理");
        EXPECT_EQ(lines[1], "官方网站：https://www.example.com/（Tamsel）");
        EXPECT_TRUE(lines[2].startsWith("客服QQ：") && lines[2].contains("  "));
        EXPECT_TRUE(lines[3].startsWith("客服热线：") && lines[3].endsWith("（微信同号）"));
        EXPECT_EQ(lines[4], "关于软件任何疑问，可随时咨询联系我们");
        EXPECT_EQ(lines[5], "Tamsel竭诚为您服务！");
        EXPECT_FALSE(f->Image1->pixmap().isNull());
        f->grab();
        ui::click(f, "btnWeb");
    });
    setDesktopOpener(nullptr);
    EXPECT_EQ(urls, QList<QUrl>{QUrl("https://www.example.com/")});
}

// A file or web address the desktop has no program for is said by name
// instead of nothing happening: the opener's exit code is read (xdg-open ends
// with 3 when no program takes it), and so is the lack of any opener. An
// address is said as one, not as a file.
TEST_F(ShellFormsTest, AFileNoProgramOpensIsSaid)
{
    const QString path = dir() + "帮助.chm";
    const QString bin = dir() + "bin/", marker = dir() + "opened.txt";
    QDir().mkpath(bin);
    const QByteArray oldPath = qgetenv("PATH");
    const QUrl file = QUrl::fromLocalFile(path), web(QStringLiteral("https://www.example.com/help"));
    const struct {
        const char *opener;
        QUrl url;
        QString said; // "" when it opened
    } cases[] = {
        {"#!/bin/sh\necho 'xdg-open: no method available for opening' >&2\nexit 3\n", file, "无法打开文件：" + path},
        {"#!/bin/sh\necho 'xdg-open: no method available for opening' >&2\nexit 3\n", web,
         "无法打开网址：https://www.example.com/help"},
        {"#!/bin/sh\nprintf '%s' \"$1\" > \"$MARKER\"\nexit 0\n", file, ""},
        {nullptr, file, "无法打开文件：" + path}, // no opener on this desktop at all
        {nullptr, web, "无法打开网址：https://www.example.com/help"},
    };
    qputenv("MARKER", marker.toLocal8Bit());
    for (const auto &c : cases) {
        SCOPED_TRACE((c.opener ? c.opener : "none") + c.url.toString().toStdString());
        QFile::remove(bin + "xdg-open");
        QFile::remove(marker);
        if (c.opener) {
            QFile f(bin + "xdg-open");
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.opener);
            f.close();
            f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        qputenv("PATH", QFile::encodeName(bin) + ":/usr/bin/none");
        if (!c.said.isEmpty()) boxes.expect(c.said);
        openWithDesktop(c.url);
        qputenv("PATH", oldPath);
        // The window is not held while the opener runs: its end is awaited here.
        QDeadlineTimer limit(10000);
        while (!qApp->findChildren<QProcess *>().isEmpty() && !limit.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        ASSERT_TRUE(qApp->findChildren<QProcess *>().isEmpty());
        EXPECT_EQ(boxes.pending(), 0);
        if (c.said.isEmpty()) {
            QFile m(marker);
            ASSERT_TRUE(m.open(QIODevice::ReadOnly));
            EXPECT_EQ(QString::fromUtf8(m.readAll()), path);
        }
    }
    EXPECT_EQ(boxes.shown().size(), 4u);
}

TEST_F(ShellFormsTest, TipsOfTheDayOnTheDefaultRows)
{
    setFixedNow(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
    const int first = queryScalar("select min(id) from jxc_mryt").toInt();
    const int last = queryScalar("select max(id) from jxc_mryt").toInt();
    ASSERT_EQ(last - first, 15);
    auto state = [] { return rowsText(openSelect("select id,mr_rq from jxc_mryt where mr_state='1'")); };
    inForm<TF_Mryt>("F_Mryt", [&](TF_Mryt *f) {
        // the first start shows the second tip and marks it
        EXPECT_EQ(f->currentId(), first + 1);
        EXPECT_EQ(f->lMsg->text(), queryScalar("select mr_ts from jxc_mryt where id=?", {first + 1}));
        EXPECT_EQ(state(), QString("%1|2026-03-10").arg(first + 1));
        EXPECT_TRUE(f->chkDisp->isChecked());
        ui::click(f, "btnPrev");
        ui::click(f, "btnPrev"); // back from the first: the last
        EXPECT_EQ(f->currentId(), last);
        ui::click(f, "btnNext"); // on from the last: the first
        EXPECT_EQ(f->currentId(), first);
        EXPECT_EQ(state(), QString("%1|2026-03-10").arg(first));
        f->grab();
        ui::check(f, "chkDisp", false);
    });
    EXPECT_EQ(queryScalar("select t_mryt from jxc_txdisp"), "0");
    // shown today: the same tip again, the box as it was left
    inForm<TF_Mryt>("F_Mryt", [&](TF_Mryt *f) {
        EXPECT_FALSE(f->chkDisp->isChecked());
        EXPECT_EQ(f->currentId(), first + 1); // shown today: it stays the choice
    });
}
