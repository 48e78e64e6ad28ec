/*
 * Runs the stock synchronisation dialog, which holds a mode combo filled from syncModeNames, a
 * progress bar and OK and exit buttons. btnOKClick asks for confirmation and collects the pairs
 * from the list's conditions. It then hands syncStock, with the chosen mode index, to runRepair
 * along with the progress. While a run is going, reject cancels the run instead of closing the
 * dialog.
 */
#include "stock/tf_kccx_tb.h"
#include "stock/repair_run.h"
#include "ui/msg_box.h"
#include "ui/work_progress.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

// m_separate is read once here, so the mode names and syncStock see the same value, and a combo
// index means the same mode to both.
TF_Kccx_Tb::TF_Kccx_Tb(const RepairSelect &list, QWidget *parent)
    : HvForm(parent), m_list(list), m_separate(separateReceiving())
{
    setObjectName(QStringLiteral("F_Kccx_Tb"));
    setWindowTitle(QStringLiteral("库存同步"));
    applyFontSize();
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(new QLabel(QStringLiteral("选择数据同步方式："), this));
    comFs = new QComboBox(this);
    comFs->setObjectName(QStringLiteral("comFs"));
    comFs->addItems(syncModeNames(m_separate));
    comFs->setCurrentIndex(0);
    lay->addWidget(comFs);
    progress = new WorkProgress(this);
    lay->addWidget(progress);
    auto *bar = new QHBoxLayout;
    bar->addStretch();
    btnOK = addButton(this, bar, "btnOK", QStringLiteral("确定(F5)"));
    btnExit = addButton(this, bar, "btnExit", QStringLiteral("退出(Esc)"));
    lay->addLayout(bar);
    unbindKey(Qt::Key_F5); // only the button confirms here
    connect(btnOK, &QPushButton::clicked, this, &TF_Kccx_Tb::btnOKClick);
    connect(btnExit, &QPushButton::clicked, this, &TF_Kccx_Tb::reject);
    resize(420, 150);
}

void TF_Kccx_Tb::reject()
{
    // Esc or 退出 during a run only requests cancellation; the dialog stays open until btnOKClick
    // finishes.
    if (progress->running()) {
        progress->cancel();
        return;
    }
    HvForm::reject();
}

void TF_Kccx_Tb::btnOKClick()
{
    // A second click during a run is ignored, so no two runs overlap.
    if (progress->running()) return;
    if (!Msg::yesNo(QStringLiteral("库存数据同步将修改商品的库存，\r\n\r\n并且不可恢复。现在是否同步？"))) {
        // Declining the warning closes the dialog as rejected rather than returning to the mode
        // choice.
        HvForm::reject();
        return;
    }
    const int mode = comFs->currentIndex();
    // The pairs as listed now; each is read again inside its step.
    const QList<StockPair> pairs = m_list.sql.isEmpty() ? QList<StockPair>() : stockPairs(m_list);
    runRepair(this, progress, QStringLiteral("同步完成！"),
              [&](const RepairProgressFn &fn) { return syncStock(pairs, mode, m_separate, fn); });
    // Reached after runRepair returns, so the dialog is accepted whether the run completed or was
    // cancelled.
    accept();
}
