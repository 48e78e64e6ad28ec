// The operator's desk on the reference book (bench_posting generates it into
// $HALVORA_BENCH_DIR, default /tmp/halvora-bench, the first time it runs):
// signing in to an active main window, an activation, each of today's
// reminders queries and opening the reminders window.
#include "base/clock.h"
#include "base/paths.h"
#include "books/data_module.h"
#include "books/login_state.h"
#include "shell/forms.h"
#include "shell/reminders.h"
#include "shell/tf_main_form.h"
#include "shell/tf_sjtx.h"
#include "ui/application.h"
#include "ui/modal.h"
#include "ui/msg_box.h"
#include "bench/forms.h"

#include <QAbstractButton>
#include <QDialog>
#include <QDir>
#include <QTimer>
#include <benchmark/benchmark.h>

namespace {

using namespace book;

// Confirms the sign-in and closes every other window at once.
class Answers : public AnswerAll {
public:
    void shown(QDialog *dlg) override
    {
        if (dlg->objectName() == QLatin1String("F_Login")) {
            if (auto *ok = dlg->findChild<QAbstractButton *>(QStringLiteral("btnOK"))) ok->click();
            return;
        }
        dlg->reject();
    }
};

QString deskDir() { return benchDir() + QStringLiteral("/desk/"); }

void BM_SignInToActiveDesk(benchmark::State &state)
{
    for (auto _ : state) {
        TF_MainForm desk;
        desk.FormShow();
        desk.Timer1->stop();
        if (!desk.isVisible()) state.SkipWithError("the desk did not open");
        state.PauseTiming();
        QObject::disconnect(&desk, nullptr, nullptr, nullptr);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SignInToActiveDesk)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

void BM_Activation(benchmark::State &state)
{
    TF_MainForm desk;
    desk.FormShow();
    desk.Timer1->stop();
    for (auto _ : state) desk.FormActivate();
}
BENCHMARK(BM_Activation)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

void runQuery(benchmark::State &state, const ReminderQuery &q)
{
    int rows = 0;
    for (auto _ : state) rows = openSelect(q.sql, q.params).rowCount();
    countRows(state, rows);
}

void BM_StockAlarmAllWarehouses(benchmark::State &state) { runQuery(state, stockAlarmQuery(QStringLiteral("-1"), {})); }
BENCHMARK(BM_StockAlarmAllWarehouses)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

void BM_StockAlarmOneWarehouse(benchmark::State &state) { runQuery(state, stockAlarmQuery(QStringLiteral("100001"), {})); }
BENCHMARK(BM_StockAlarmOneWarehouse)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

void BM_Expiry(benchmark::State &state) { runQuery(state, expiryQuery(QStringLiteral("-1"), {}, 60, kToday)); }
BENCHMARK(BM_Expiry)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

void BM_Receivables(benchmark::State &state) { runQuery(state, receivablesQuery({})); }
BENCHMARK(BM_Receivables)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

void BM_SupplierLicences(benchmark::State &state) { runQuery(state, supplierLicenceQuery({}, 30, kToday)); }
BENCHMARK(BM_SupplierLicences)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

void BM_OpenReminders(benchmark::State &state)
{
    for (auto _ : state) {
        TF_Sjtx form;
        form.showModal();
    }
}
BENCHMARK(BM_OpenReminders)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    HvApplication app(argc, argv);
    registerAllForms();
    if (!haveReferenceBook()) return 1;
    if (!freshProgramFolder(deskDir())) return 1;
    dataModule()->DataModuleCreate();
    setFixedNow(QDateTime(kToday, QTime(12, 0)));
    // Minimum stocks and batch numbers with expiry dates over the next
    // thirteen months (some as bare months), so the pages have work to do.
    db().execScript(QStringLiteral(
        "update jxc_goods set g_zdkc=(rowid%4)*25;"
        "update jxc_tkc set t_ph='P'||id, t_yxq=case when id%5=0 then strftime('%Y-%m',date('2024-12-31','+'||(id%400)||' days'))"
        " else date('2024-12-31','+'||(id%400)||' days') end;"
        "update jxc_ghsxx set ghs_xkzh='X'||ghs_sn, ghs_xkrq=date('2024-12-31','+'||(rowid%90)||' days');"));
    Answers answers;
    Modal::setHandler(&answers);
    Msg::setHandler(&answers);
    // the book as an operator finds it: signed in once (the upgrade stamp set, pages read)
    {
        TF_MainForm first;
        first.FormShow();
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Modal::setHandler(nullptr);
    Msg::setHandler(nullptr);
    db().close();
    QDir(deskDir()).removeRecursively();
    return 0;
}
