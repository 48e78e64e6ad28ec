/*
 * Shows one tip at a time. FormActivate loads the start-up checkbox and today's starting tip. The
 * previous and next buttons step from the id of the tip on screen. Every tip shown passes through
 * showTip, which records it with markTipShown. The start-up setting is written back only in
 * btnExitClick.
 */
#include "shell/tf_mryt.h"
#include "base/clock.h"
#include "shell/tips.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TF_Mryt::TF_Mryt(QWidget *parent) : HvForm(parent)
{
    setObjectName(QStringLiteral("F_Mryt"));
    setWindowTitle(QStringLiteral("每日一贴"));
    auto *lay = new QVBoxLayout(this);
    auto *box = new QGroupBox(QStringLiteral("操作提示"), this);
    auto *inner = new QVBoxLayout(box);
    lMsg = new QLabel(box);
    lMsg->setObjectName(QStringLiteral("lMsg"));
    lMsg->setWordWrap(true);
    lMsg->setFixedWidth(290);
    lMsg->setMinimumHeight(90);
    lMsg->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    inner->addWidget(lMsg);
    lay->addWidget(box);
    auto *bar = new QHBoxLayout;
    chkDisp = new QCheckBox(QStringLiteral("启动时显示"), this);
    chkDisp->setObjectName(QStringLiteral("chkDisp"));
    bar->addWidget(chkDisp);
    bar->addStretch();
    btnPrev = addButton(this, bar, "btnPrev", QStringLiteral("上一贴"));
    btnNext = addButton(this, bar, "btnNext", QStringLiteral("下一贴"));
    btnExit = addButton(this, bar, "btnExit", QStringLiteral("退出"));
    lay->addLayout(bar);
    bindKey(Qt::Key_Escape, btnExit);
    connect(btnPrev, &QPushButton::clicked, this, &TF_Mryt::btnPrevClick);
    connect(btnNext, &QPushButton::clicked, this, &TF_Mryt::btnNextClick);
    connect(btnExit, &QPushButton::clicked, this, &TF_Mryt::btnExitClick);
}

void TF_Mryt::showTip(int id, const QString &text)
{
    m_id = id;
    // Each tip shown is recorded with the checkbox's current state and today's date. Toggling the
    // box before paging therefore changes what the next call records.
    markTipShown(id, chkDisp->isChecked(), sysNow().date());
    lMsg->setText(text);
}

void TF_Mryt::FormActivate()
{
    m_id = 0;
    lMsg->clear();
    // The box is loaded from the stored setting on every activation, before showTip reads it. The
    // first markTipShown call therefore sees the stored value, not the state left from an earlier
    // opening.
    chkDisp->setChecked(tipsShownAtStart());
    const Tip t = startTip(sysNow().date());
    showTip(t.id, t.text);
}

void TF_Mryt::btnNextClick()
{
    // Paging is relative to m_id, the tip last shown. What happens past either end is left to
    // nextTip and prevTip.
    const Tip t = nextTip(m_id);
    showTip(t.id, t.text);
}

void TF_Mryt::btnPrevClick()
{
    const Tip t = prevTip(m_id);
    showTip(t.id, t.text);
}

// Escape reaches this through bindKey. Closing the window any other way leaves the stored start-up
// setting unchanged.
void TF_Mryt::btnExitClick()
{
    setTipsShownAtStart(chkDisp->isChecked());
    accept();
}
