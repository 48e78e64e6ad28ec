/*
 * Drives a progress row (label, bar and cancel button) through start, repeated step calls and
 * finish, and provides a scoped guard that disables a window's controls during the work. start
 * resets the cancel flag and shows the row. step repaints and processes events only when due, and
 * it reports whether cancel was clicked. ControlsWait records the controls it disabled, and its
 * destructor re-enables only those that still exist.
 */
#include "ui/work_progress.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

WorkProgress::WorkProgress(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("workProgress"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    lmsg = new QLabel(this);
    lmsg->setObjectName(QStringLiteral("lmsgProgress"));
    bar = new QProgressBar(this);
    bar->setObjectName(QStringLiteral("barProgress"));
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    row->addWidget(lmsg, 1);
    row->addWidget(bar, 1);
    row->addWidget(btnCancel);
    connect(btnCancel, &QPushButton::clicked, this, &WorkProgress::cancel);
    // The row stays hidden until start().
    hide();
}

void WorkProgress::start()
{
    m_cancelled = false;
    m_running = true;
    // A 0..1 range at value 0 shows an empty bar until the first step sets the real range.
    bar->setRange(0, 1);
    bar->setValue(0);
    lmsg->clear();
    show();
    m_sinceEvents.start();
    // Processing events here paints the row before the caller's work occupies the event loop.
    QCoreApplication::processEvents();
}

bool WorkProgress::step(int done, int total, const QString &what)
{
    // The row is updated on the first unit, the last unit, or after at least 50 ms; other calls
    // cost only the timer check.
    if (m_sinceEvents.elapsed() >= 50 || done == 0 || done == total) {
        // qMax keeps the maximum at least 1 when total is 0, because a 0..0 range would turn the
        // bar into a busy indicator.
        bar->setRange(0, qMax(total, 1));
        bar->setValue(done);
        // For example, what "Recalc", done 3 and total 10 shows "Recalc  (3 / 10)", and an empty
        // what shows "3 / 10".
        lmsg->setText(what.isEmpty() ? QStringLiteral("%1 / %2").arg(done).arg(total)
                                     : QStringLiteral("%1  (%2 / %3)").arg(what).arg(done).arg(total));
        QCoreApplication::processEvents();
        m_sinceEvents.restart();
    }
    // A click on cancel reaches cancel() only during processEvents, so a click made between
    // updates is seen at a later step.
    return !m_cancelled;
}

void WorkProgress::finish()
{
    m_running = false;
    hide();
}

ControlsWait::ControlsWait(QWidget *window, const QList<QWidget *> &kept)
{
    for (QWidget *w : window->findChildren<QWidget *>()) {
        const bool control = qobject_cast<QAbstractButton *>(w) || qobject_cast<QAbstractItemView *>(w) ||
                             qobject_cast<QComboBox *>(w) || qobject_cast<QLineEdit *>(w) || qobject_cast<QAbstractSpinBox *>(w);
        // Already-disabled controls are skipped so that the destructor does not enable anything
        // that was off before.
        if (!control || kept.contains(w) || !w->isEnabled()) continue;
        // A combo box's or spin box's own line edit goes with its box.
        if (qobject_cast<QLineEdit *>(w) && (qobject_cast<QComboBox *>(w->parentWidget()) || qobject_cast<QAbstractSpinBox *>(w->parentWidget())))
            continue;
        w->setEnabled(false);
        m_disabled << w;
    }
}

ControlsWait::~ControlsWait()
{
    // A QPointer becomes null when its widget is deleted, so controls destroyed during the work
    // are skipped.
    for (const QPointer<QWidget> &w : std::as_const(m_disabled))
        if (w) w->setEnabled(true);
}
