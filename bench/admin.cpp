// The administration's copies of a book and the log search on the posting
// engine's reference book (bench_posting generates it into
// $HALVORA_BENCH_DIR, default /tmp/halvora-bench: run it once first).
//
// Backup: the online copy into a temporary file, quick_check and the core
// tables, the rename. Restore: the safety backup of the set in use, then the
// chosen backup copied into it. Log search: the viewer's select over a log of
// 200,000 rows (added untimed to the working copy). Passwords: the hash made
// when one is set and the check at sign-in.
#include "bench/book.h"
#include "books/auto_backup.h"
#include "books/book_copy.h"
#include "books/log_search.h"
#include "books/settlement.h"
#include "base/password.h"

#include <QCoreApplication>
#include <QDir>
#include <benchmark/benchmark.h>

namespace
{

using namespace book;

QString workPath() { return benchDir() + QStringLiteral("/work-admin.mdb"); }
QString backupPath() { return benchDir() + QStringLiteral("/admin-backup.DAT"); }

void BM_BackupWithCheck(benchmark::State &state)
{
    openFreshCopy(basePath(), workPath());
    for (auto _ : state) backupBook(db(), backupPath());
    QFile::remove(backupPath());
}
BENCHMARK(BM_BackupWithCheck)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_CheckOnly(benchmark::State &state)
{
    for (auto _ : state) benchmark::DoNotOptimize(checkBookFile(basePath()));
}
BENCHMARK(BM_CheckOnly)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_RestoreWithSafetyCopy(benchmark::State &state)
{
    openFreshCopy(basePath(), workPath());
    backupBook(db(), backupPath());
    const QString folder = benchDir() + QStringLiteral("/admin-safety/");
    for (auto _ : state) {
        state.PauseTiming();
        QDir(folder).removeRecursively();
        execSql(QStringLiteral("delete from jxc_backup"));
        execSql(QStringLiteral("insert into jxc_backup "
                               "(back_auto,back_sj,back_days,back_path,back_exit) "
                               "values (0,12,15,?,1)"),
                {folder});
        state.ResumeTiming();
        benchmark::DoNotOptimize(restoreSetInUse(backupPath()));
    }
    QDir(folder).removeRecursively();
    QFile::remove(backupPath());
}
BENCHMARK(BM_RestoreWithSafetyCopy)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_LogSearch(benchmark::State &state)
{
    openFreshCopy(basePath(), workPath());
    {
        Transaction tx(db());
        execSql(QStringLiteral("delete from jxc_log"));
        const QDate first = kToday.addYears(-3);
        for (int i = 0; i < 200000; ++i) {
            const QString when = first.addDays(i * 3 * 365 / 200000).toString(QStringLiteral("yyyy-MM-dd")) +
                                 QStringLiteral(" %1:%2:00")
                                     .arg(8 + i % 10, 2, 10, QLatin1Char('0'))
                                     .arg(i % 60, 2, 10, QLatin1Char('0'));
            execSql(QStringLiteral("insert into jxc_log (log_time,a_name,log_note) values (?,?,?)"),
                    {when, i % 7 ? QStringLiteral("admin") : QStringLiteral("wang"),
                     QStringLiteral("审核销售单 XS%1").arg(240000000 + i)});
        }
        tx.commit();
    }
    // arg 0: this month, no text; 1: all time with a text; 2: all time, no text
    const int mode = int(state.range(0));
    const QString from = mode == 0 ? kToday.toString(QStringLiteral("yyyy-MM-01")) : QStringLiteral("2000-01-01");
    const QString to = mode == 0 ? kToday.toString(QStringLiteral("yyyy-MM-dd")) : QStringLiteral("9999-12-31");
    const QString text = mode == 1 ? QStringLiteral("wang") : QString();
    for (auto _ : state) {
        const LogSearch s = logSearch(from, to, text);
        benchmark::DoNotOptimize(openSelect(s.sql, s.params).rowCount());
    }
}
BENCHMARK(BM_LogSearch)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseRealTime()
    ->ArgName("mode")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2);

// Settling the reference book at the end of its third year (the whole
// settlement, its statistics and carry-forwards, in one transaction).
void BM_SettlementYear3(benchmark::State &state)
{
    const QString date = QDate(kToday.year() - 2, 12, 31).toString(QStringLiteral("yyyy-MM-dd"));
    for (auto _ : state) {
        state.PauseTiming();
        openFreshCopy(basePath(), workPath());
        int stages = 0;
        state.ResumeTiming();
        settleBooks(date, [&stages](const QString &) { ++stages; });
        state.counters["stages"] = stages;
    }
}
BENCHMARK(BM_SettlementYear3)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// What a sign-in costs: the hash made when a password is set, the check at
// login.
void BM_PasswordHash(benchmark::State &state)
{
    for (auto _ : state) benchmark::DoNotOptimize(hashPassword(QStringLiteral("Se^cr`et!")));
}
BENCHMARK(BM_PasswordHash)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_PasswordCheck(benchmark::State &state)
{
    const QString h = hashPassword(QStringLiteral("Se^cr`et!"));
    for (auto _ : state) benchmark::DoNotOptimize(verifyPassword(QStringLiteral("Se^cr`et!"), h));
}
BENCHMARK(BM_PasswordCheck)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QDir().mkpath(benchDir());
    setExeDir(benchDir());
    dataModule();
    ztName = QStringLiteral("基准");
    adminName = QStringLiteral("admin");
    if (!haveReferenceBook()) return 1;
    return runBenchmarks(argc, argv, workPath());
}
