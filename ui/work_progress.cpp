#include "ui/work_progress.h"

#include <QCoreApplication>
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
    hide();
}

void WorkProgress::start()
{
    m_cancelled = false;
    m_running = true;
    bar->setRange(0, 1);
    bar->setValue(0);
    lmsg->clear();
    show();
    m_sinceEvents.start();
    QCoreApplication::processEvents();
}

bool WorkProgress::step(int done, int total, const QString &what)
{
    if (m_sinceEvents.elapsed() >= 50 || done == 0 || done == total) {
        bar->setRange(0, qMax(total, 1));
        bar->setValue(done);
        lmsg->setText(what.isEmpty() ? QStringLiteral("%1 / %2").arg(done).arg(total)
                                     : QStringLiteral("%1  (%2 / %3)").arg(what).arg(done).arg(total));
        QCoreApplication::processEvents();
        m_sinceEvents.restart();
    }
    return !m_cancelled;
}

void WorkProgress::finish()
{
    m_running = false;
    hide();
}
