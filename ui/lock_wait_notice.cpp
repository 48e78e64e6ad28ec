#include "ui/lock_wait_notice.h"
#include "base/lock_wait.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTimer>

namespace {
// A wait shorter than this passes unseen.
constexpr qint64 kShowAfterMs = 400;

QPointer<QLabel> g_notice;

QWidget *hostWindow()
{
    // a box answered just before the wait is still the active window until
    // events run again, although it is gone from the screen
    for (QWidget *w : {QApplication::activeModalWidget(), QApplication::activeWindow()})
        if (w && w->isVisible()) return w;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && !w->isHidden() && w->windowType() != Qt::ToolTip) return w;
    return nullptr;
}

// The program's windows painted as they stand now: what a box answered just
// before the wait covered, or what another program's window uncovers
// meanwhile, would else keep the old picture until the wait ends.
void repaintWindows()
{
    static bool painting = false;
    if (painting) return; // a wait told from a paint
    painting = true;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible()) w->repaint();
    painting = false;
}

void showWait(qint64 waitedMs)
{
    if (waitedMs < kShowAfterMs) return;
    QWidget *host = hostWindow();
    if (!host) return;
    if (!g_notice || g_notice->window() != host) {
        delete g_notice.data();
        g_notice = new QLabel(host);
        g_notice->setObjectName(QStringLiteral("lockWaitNotice"));
        g_notice->setAlignment(Qt::AlignCenter);
        g_notice->setAutoFillBackground(true);
        g_notice->setFrameShape(QFrame::Box);
        g_notice->setMargin(8);
        // Gone once the waiting operation has ended and events run again.
        QTimer::singleShot(0, g_notice.data(), [] {
            if (g_notice) g_notice->deleteLater();
        });
    }
    g_notice->setText(lockWaitText(waitedMs));
    g_notice->adjustSize();
    g_notice->move((host->width() - g_notice->width()) / 2, (host->height() - g_notice->height()) / 2);
    g_notice->raise();
    g_notice->show();
    // Painted now, with the windows: the wait holds the event loop.
    repaintWindows();
}
} // namespace

QString lockWaitText(qint64 waitedMs)
{
    return QStringLiteral("正在等待其他工作站… %1 秒").arg(waitedMs / 1000);
}

void installLockWaitNotice() { setLockWaitObserver(showWait); }

QWidget *lockWaitNoticeWidget() { return g_notice && g_notice->isVisible() ? g_notice.data() : nullptr; }
