#include "stock/repair_run.h"
#include "ui/msg_box.h"
#include "ui/work_progress.h"

#include <QWidget>
#include <exception>
#include <optional>

namespace {
QString pairText(const QString &gSn, const QString &ckSn)
{
    return QStringLiteral("商品 %1，仓库 %2").arg(gSn, ckSn);
}
} // namespace

RepairRun runRepair(QWidget *dialog, WorkProgress *progress, const QString &doneText,
                    const std::function<RepairResult(const RepairProgressFn &)> &work)
{
    // The dialog's own controls wait while the work runs; only 取消 answers.
    std::optional<ControlsWait> wait(std::in_place, dialog, QList<QWidget *>{progress->btnCancel});
    RepairRun run;
    RepairProgress last;
    QString error;
    progress->start();
    try {
        run.result = work([&](const RepairProgress &p) {
            last = p;
            return progress->step(p.done, p.total, p.gSn.isEmpty() ? QString() : pairText(p.gSn, p.ckSn));
        });
    } catch (const std::exception &e) {
        run.failed = true;
        run.result.done = last.done;
        run.result.total = last.total;
        run.result.others = last.others;
        error = QString::fromUtf8(e.what());
    }
    progress->finish();
    wait.reset();

    // What was done: the pairs finished and, when the work rewrote pairs it
    // had not come to (a transfer's receiving warehouse), all it changed.
    QString howFar = QStringLiteral("已完成 %1 / %2 个商品仓库").arg(run.result.done).arg(run.result.total);
    if (run.result.others > 0)
        howFar += QStringLiteral("，连同调拨的收货仓库共改动 %1 个商品仓库").arg(run.result.done + run.result.others);
    howFar += QStringLiteral("；再次运行可完成其余部分。");
    if (run.failed)
        Msg::warning(QStringLiteral("处理%1时出错：\r\n%2\r\n\r\n").arg(pairText(last.gSn, last.ckSn), error) + howFar);
    else if (!run.result.completed())
        Msg::info(QStringLiteral("已取消。") + howFar);
    else
        Msg::info(doneText);
    return run;
}
