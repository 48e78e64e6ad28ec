#pragma once
// Runs a repair of the engine (engine/stock_repair.h) from a tool dialog: the
// dialog's progress row shows each product and warehouse and takes "取消";
// the dialog's own buttons wait meanwhile. A stop (cancel or failure) is told
// with how far the work got (the pairs finished, and every pair changed when
// the work also rewrote pairs it had not come to); the done notice only when
// every pair is done.
#include "engine/stock_repair.h"

#include <functional>

class QWidget;
class WorkProgress;

struct RepairRun {
    RepairResult result;
    bool failed = false;
    bool completed() const { return !failed && result.completed(); }
};

// `work` runs the engine routine with the callback it is handed. `doneText`
// is shown when every pair is done ("重新计算完成！").
RepairRun runRepair(QWidget *dialog, WorkProgress *progress, const QString &doneText,
                    const std::function<RepairResult(const RepairProgressFn &)> &work);
