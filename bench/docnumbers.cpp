// Drawing and testing document numbers on a purchase-receipt header table of
// 500,000 rows (1,000 numbers a day over 500 days, four operators). Both
// routines must answer from the number column's index in well under a
// millisecond.
#include "books/data_module.h"
#include "books/login_state.h"
#include "books/schema.h"
#include "books/serials.h"

#include <QCoreApplication>
#include <QDate>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

// The 500 days of 1,000 numbers make the 500,000 headers; the benchmarks below reuse both
// constants to wrap their day and sequence counters inside the filled range.
constexpr int kDays = 500;
constexpr int kPerDay = 1000;
const QDate kFirstDay(2024, 1, 1);

void fillHeaders()
{
    createAllTables();
    const QStringList operators{QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙"), QStringLiteral("丁")};
    // Every insert runs inside this one transaction, which is committed only after the whole table
    // is filled.
    Transaction tx(db());
    for (int d = 0; d < kDays; ++d) {
        // Numbers are CJ, the day as yyMMdd and a sequence from 10001. Day 0 with i 0 gives
        // CJ24010110001, and the last number of day 0 is CJ24010111000.
        const QString stem = QStringLiteral("CJ") + kFirstDay.addDays(d).toString(QStringLiteral("yyMMdd"));
        for (int i = 0; i < kPerDay; ++i)
            db().exec(QStringLiteral("insert into jxc_jhd (gl_djh, a_name) values (?, ?)"),
                      {stem + QString::number(10001 + i), operators[(d + i) % 4]});
    }
    tx.commit();
    // Statistics are gathered once all rows are in, before any benchmark queries the table.
    db().execScript(QStringLiteral("analyze"));
}

void BM_NextDocNo(benchmark::State &state)
{
    int d = 0;
    for (auto _ : state) {
        // Each run asks for a different day, wrapping back to 2024-01-01 after the 500th.
        const QString date = kFirstDay.addDays(d++ % kDays).toString(QStringLiteral("yyyy-MM-dd"));
        benchmark::DoNotOptimize(nextDocNo(QStringLiteral("jxc_jhd"), QStringLiteral("gl_djh"), QStringLiteral("CJ"), date));
    }
}
BENCHMARK(BM_NextDocNo)->Unit(benchmark::kMicrosecond);

void BM_NextDocNoXS(benchmark::State &state)
{
    // Only CJ numbers were inserted, so this asks for a prefix the table has no rows for.
    for (auto _ : state)
        benchmark::DoNotOptimize(nextDocNo(QStringLiteral("jxc_jhd"), QStringLiteral("gl_djh"), QStringLiteral("XS"),
                                           QStringLiteral("2024-06-01")));
}
BENCHMARK(BM_NextDocNoXS)->Unit(benchmark::kMicrosecond);

void BM_DocNoTaken(benchmark::State &state)
{
    adminName = QStringLiteral("甲");
    int i = 0;
    for (auto _ : state) {
        // Day and sequence both come from i. For i = 3 this gives day 2024-01-04 and sequence
        // 10001 + 21 = 10022, so CJ24010410022, a number fillHeaders inserted.
        const QString number = QStringLiteral("CJ") + kFirstDay.addDays(i % kDays).toString(QStringLiteral("yyMMdd")) +
                               QString::number(10001 + (i * 7) % kPerDay);
        ++i;
        benchmark::DoNotOptimize(docNoTaken(QStringLiteral("jxc_jhd"), QStringLiteral("gl_djh"), number));
    }
}
BENCHMARK(BM_DocNoTaken)->Unit(benchmark::kMicrosecond);

void BM_DocNoTakenFree(benchmark::State &state)
{
    adminName = QStringLiteral("甲");
    for (auto _ : state)
        benchmark::DoNotOptimize(docNoTaken(QStringLiteral("jxc_jhd"), QStringLiteral("gl_djh"), QStringLiteral("XS24060110001")));
}
BENCHMARK(BM_DocNoTakenFree)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    setExeDir(dir.path());
    dataModule();
    db().open(dir.path() + QStringLiteral("/bench.mdb"), true);
    std::fprintf(stderr, "filling %d headers...\n", kDays * kPerDay);
    fillHeaders();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    db().close();
    return 0;
}
