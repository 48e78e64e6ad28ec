/*
 * Tags a label as its window's notice pane with a dynamic property, finds it by that tag, and
 * shows text that a single-shot timer clears; the timer is kept as a named child of the pane.
 * Origin::now records the top window and its chain of openers as guarded pointers. Origin::pane
 * later walks them nearest first, skipping closed or hidden ones, then tries any visible top-level
 * window.
 */
#include "ui/notice_pane.h"
#include "ui/modal.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>

namespace notices {
namespace {
const char *const kPane = "noticePane";
const char *const kTimer = "noticeTimer";
} // namespace

void markPane(QLabel *pane)
{
    pane->setProperty(kPane, true);
    // A long notice is cut, never widens the status line it stands in.
    pane->setSizePolicy(QSizePolicy::Ignored, pane->sizePolicy().verticalPolicy());
}

QLabel *paneOf(QWidget *w)
{
    if (!w) return nullptr;
    QWidget *window = w->window();
    // A window that is itself the marked label is its own pane.
    if (window->property(kPane).toBool()) return qobject_cast<QLabel *>(window);
    for (QLabel *l : window->findChildren<QLabel *>())
        if (l->property(kPane).toBool() && l->window() == window) return l;
    return nullptr;
}

void showIn(QLabel *pane, const QString &text, int ms)
{
    if (!pane) return;
    pane->setText(text);
    pane->setToolTip(text);
    // Found by name, one timer is reused per pane: a newer text restarts it, so an older countdown
    // never clears the newer text.
    auto *timer = pane->findChild<QTimer *>(QLatin1String(kTimer), Qt::FindDirectChildrenOnly);
    if (!timer) {
        timer = new QTimer(pane);
        timer->setObjectName(QLatin1String(kTimer));
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, pane, [pane] {
            pane->clear();
            pane->setToolTip(QString());
        });
    }
    timer->start(ms);
}

Origin Origin::now()
{
    Origin o;
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())) return o; // no windows at all
    QWidget *w = Modal::current();
    if (!w) w = QApplication::activeWindow();
    // At most 32 steps, so an opener chain that loops back cannot hang.
    for (int guard = 0; w && guard < 32; ++guard) {
        w = w->window();
        o.m_windows << QPointer<QWidget>(w);
        QWidget *opener = Modal::openerOf(w);
        if (!opener && w->parentWidget()) opener = w->parentWidget();
        w = opener;
    }
    return o;
}

QLabel *Origin::pane() const
{
    for (const QPointer<QWidget> &w : m_windows)
        if (w && w->isVisible())
            if (QLabel *p = paneOf(w)) return p;
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())) return nullptr;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->isVisible())
            if (QLabel *p = paneOf(top)) return p;
    return nullptr;
}

} // namespace notices
