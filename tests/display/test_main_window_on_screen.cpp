// The main window on a real X display (Xvfb, xcb), with and without a window
// manager: switching between every pair of groups and signing in again keep
// the window as it was shown (maximised, same size), its frame and status bar
// inside the screen.
#include "shell/tf_main_form.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/main_window.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTest>

namespace {
class MainWindowOnScreen : public ShellTest {};

QString rectText(const QRect &r)
{
    return QStringLiteral("%1x%2 at %3,%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
}
} // namespace

TEST_F(MainWindowOnScreen, GroupsAndSignInAgainKeepTheWindowOnTheScreen)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "runs on an X display";
    TF_MainForm m;
    signInToMain(m, dialogs);
    ASSERT_TRUE(m.isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m));
    QTest::qWait(qEnvironmentVariableIsSet("HALVORA_TEST_WM") ? 800 : 100); // the window manager maximises
    const QSize shown = m.size();
    const bool maximised = m.isMaximized();
    EXPECT_TRUE(maximised);
    const QRect screen = m.screen()->geometry();

    const auto check = [&](const QString &step) {
        QTest::qWait(40);
        const QRect frame = m.frameGeometry();
        const QRect bar(m.statusBar()->mapToGlobal(QPoint(0, 0)), m.statusBar()->size());
        EXPECT_TRUE(screen.contains(frame)) << step.toStdString() << ": frame " << rectText(frame).toStdString();
        EXPECT_TRUE(m.statusBar()->isVisible() && screen.contains(bar))
            << step.toStdString() << ": status bar " << rectText(bar).toStdString();
        EXPECT_EQ(m.size(), shown) << step.toStdString();
        EXPECT_EQ(m.isMaximized(), maximised) << step.toStdString();
    };
    const auto group = [&](int g) { m.findChild<QPushButton *>(QStringLiteral("menu%1_btn").arg(g))->click(); };
    for (int from = 1; from <= 7; ++from)
        for (int to = 1; to <= 7; ++to) {
            if (from == to) continue;
            group(from);
            group(to);
            check(QStringLiteral("%1 -> %2").arg(from).arg(to));
        }
    // 重新登录 from the last group: the activation returns to the first.
    for (int g : {7, 3}) {
        group(g);
        dialogs.expect("F_Login", [](QDialog *d) {
            ui::select(d, "comAdmin", "admin");
            ui::click(d, "btnOK");
        });
        m.findChild<QAbstractButton *>(QStringLiteral("btn_Top_Cxdl"))->click();
        check(QStringLiteral("重新登录 from %1").arg(g));
    }
    EXPECT_EQ(dialogs.pending(), 0);
}
