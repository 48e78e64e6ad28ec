// A message box on a real X display with a window manager: however short its
// text, the box is wide enough for the manager to write its whole caption in
// the title bar beside the window's icon and buttons (openbox cuts a caption
// that does not fit: "系…示").
#include "ui/msg_box.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <functional>
#include <vector>
#include <gtest/gtest.h>

namespace {
struct Measured {
    bool shown = false;
    int frameWidth = 0, barHeight = 0, captionWidth = 0;
};

// Shows the box as the program does and measures it once the window manager
// has framed it; then closes it.
Measured measure(const std::function<void()> &show)
{
    Measured m;
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        poll.stop();
        (void)QTest::qWaitForWindowExposed(box);
        QTest::qWaitFor([box] { return box->width() > 1; }, 3000); // laid out
        // The window manager frames the box (slowly while the machine is busy).
        QTest::qWaitFor([box] { return box->frameGeometry().top() < box->geometry().top(); }, 5000);
        QTest::qWait(200);
        m.shown = true;
        m.frameWidth = qMax(box->frameGeometry().width(), box->width());
        m.barHeight = box->geometry().top() - box->frameGeometry().top();
        QFont bold = box->font();
        bold.setBold(true);
        m.captionWidth = QFontMetrics(bold).horizontalAdvance(box->windowTitle());
        box->done(0);
    });
    poll.start();
    Msg::Handler *scripted = Msg::setHandler(nullptr);
    show();
    Msg::setHandler(scripted);
    return m;
}
} // namespace

TEST(MessageBoxOnScreen, EveryBoxIsWideEnoughForItsCaption)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !qEnvironmentVariableIsSet("HALVORA_TEST_WM"))
        GTEST_SKIP() << "runs on an X display with a window manager";
    const struct {
        const char *what;
        std::function<void()> show;
    } boxes[] = {
        {"notice", [] { Msg::info(QStringLiteral("请选择客户！")); }},
        {"plain", [] { Msg::plain(QStringLiteral("错误")); }},
        {"warning", [] { Msg::warning(QStringLiteral("无效")); }},
        {"question", [] { Msg::yesNo(QStringLiteral("确认吗？")); }},
        {"three answers", [] { Msg::yesNoCancel(QStringLiteral("保存吗？")); }},
        {"long caption", [] { Msg::info(QStringLiteral("好"), QStringLiteral("该记录已被其他用户修改")); }},
    };
    int bar = 0; // the manager's title bar, the same over every box
    std::vector<Measured> measured;
    for (const auto &b : boxes) {
        SCOPED_TRACE(b.what);
        measured.push_back(measure(b.show));
        ASSERT_TRUE(measured.back().shown);
        bar = qMax(bar, measured.back().barHeight); // a box whose frame was not reported takes the others'
    }
    ASSERT_GT(bar, 0) << "no title bar";
    for (size_t i = 0; i < measured.size(); ++i) {
        SCOPED_TRACE(boxes[i].what);
        const Measured &m = measured[i];
        // The caption, the icon and three buttons (each about as wide as the
        // bar is high) and the room between them.
        EXPECT_GE(m.frameWidth, m.captionWidth + 6 * bar) << "frame " << m.frameWidth << ", caption " << m.captionWidth << ", bar " << bar;
    }
}
