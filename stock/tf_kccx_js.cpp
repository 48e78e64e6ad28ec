/*
 * A modal dialog that recalculates stock balances for one warehouse from a chosen start date.
 * After a yes/no confirmation it hands recalcStock to runRepair with the WorkProgress bar. Esc
 * while the work runs asks the progress to cancel instead of closing the dialog.
 */
#include "stock/tf_kccx_js.h"
#include "base/clock.h"
#include "stock/repair_run.h"
#include "ui/keyed_combo.h"
#include "ui/msg_box.h"
#include "ui/query_form/query_form.h"
#include "ui/widget_kit.h"
#include "ui/work_progress.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TF_Kccx_Js::TF_Kccx_Js(QWidget *parent) : HvForm(parent)
{
    setObjectName(QStringLiteral("F_Kccx_Js"));
    setWindowTitle(QStringLiteral("重新计算结存数据"));
    applyFontSize();
    auto *lay = new QVBoxLayout(this);
    auto *g = new QGridLayout;
    const QDate today = sysToday();
    // The start defaults to the first day of the previous month. A date in January gives the first
    // of December of the year before, because addMonths crosses the year.
    tdate = dateEdit(this, "tdate", QDate(today.year(), today.month(), 1).addMonths(-1));
    comCk = keyedCombo(this, "comCk");
    g->addWidget(new QLabel(QStringLiteral("开始计算日期："), this), 0, 0);
    g->addWidget(tdate, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("当前仓库："), this), 1, 0);
    g->addWidget(comCk, 1, 1);
    lay->addLayout(g);
    progress = new WorkProgress(this);
    lay->addWidget(progress);
    auto *bar = new QHBoxLayout;
    bar->addStretch();
    btnOK = addButton(this, bar, "btnOK", QStringLiteral("确定(F5)"));
    btnExit = addButton(this, bar, "btnExit", QStringLiteral("退出(Esc)"));
    lay->addLayout(bar);
    connect(btnOK, &QPushButton::clicked, this, &TF_Kccx_Js::btnOKClick);
    connect(btnExit, &QPushButton::clicked, this, &TF_Kccx_Js::reject);
    resize(460, 160);
}

void TF_Kccx_Js::FormActivate()
{
    // The warehouse list is not refilled while a recalculation is running.
    if (progress->running()) return;
    QueryForm::fillWarehouses(*comCk, QueryForm::AllWarehouses::UnlessBound);
}

void TF_Kccx_Js::reject()
{
    // Esc while the work runs stops it at the next pair.
    if (progress->running()) {
        progress->cancel();
        return;
    }
    HvForm::reject();
}

void TF_Kccx_Js::btnOKClick()
{
    if (progress->running()) return;
    // Declining the confirmation also closes the dialog, not just the prompt.
    if (!Msg::yesNo(QStringLiteral("重新计算会修改期末结存及其他数据，\r\n\r\n并且不可恢复。现在是否重新计算？"))) {
        HvForm::reject();
        return;
    }
    // The warehouse key and the start date as yyyy-MM-dd are read before runRepair and captured by
    // the lambda that calls recalcStock.
    const QString ck = comCk->currentKey();
    const QString from = tdate->date().toString(QStringLiteral("yyyy-MM-dd"));
    runRepair(this, progress, QStringLiteral("重新计算完成！"),
              [&](const RepairProgressFn &fn) { return recalcStock(ck, from, fn); });
    accept();
}
