// A 100,000-row list in the data grid: open with footer sums, sort, filter.
// Run offscreen: QT_QPA_PLATFORM=offscreen ./build/bench_grid
#include "books/data_module.h"
#include "ui/data_grid.h"
#include "bench/book.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {
// Set by main to its QTemporaryDir before makeData runs; the directory, with the book in it, lasts
// only as long as main's QTemporaryDir does.
QTemporaryDir *g_dir = nullptr;
const int kRows = 100000;

void makeData()
{
    setExeDir(g_dir->path());
    db().open(g_dir->path() + "/bench.mdb", true);
    // collate nocase makes SQLite compare these text columns without regard to case, so name sorts
    // and filters see case-insensitive text.
    db().execScript("create table t_goods (id integer primary key autoincrement, g_sn varchar(20) collate nocase,"
                    " g_name varchar(50) collate nocase, g_gg varchar(50) collate nocase, g_dw varchar(10) collate nocase,"
                    " g_sl numeric(28,8), g_jj numeric(28,8), g_sj numeric(28,8), g_je numeric(28,8),"
                    " g_note varchar(100) collate nocase, g_jy bit not null default 0)");
    // Wraps all 100,000 inserts so they are committed together by tx.commit() rather than row by
    // row.
    Transaction tx(db());
    // Row values are derived from i: the name number i*7919 % kRows scatters the names (i=1 gives
    // 7919, i=2 gives 15838), so name order differs from id order; g_je is g_sl*12.34 (i=3 gives
    // 3.5*12.34 = 43.19); g_jy is true on every 9th row.
    for (int i = 0; i < kRows; ++i)
        db().exec("insert into t_goods (g_sn,g_name,g_gg,g_dw,g_sl,g_jj,g_sj,g_je,g_note,g_jy) values (?,?,?,?,?,?,?,?,?,?)",
                  {QString::number(10000000 + i), QStringLiteral("医用商品%1号").arg(i * 7919 % kRows),
                   QStringLiteral("规格%1").arg(i % 97), QStringLiteral("盒"), (i % 50) + 0.5, 12.34 + i % 13,
                   20.5 + i % 17, ((i % 50) + 0.5) * 12.34, QStringLiteral("备注%1").arg(i % 1000), i % 9 == 0});
    tx.commit();
}

void setUpGrid(DataGrid &grid, Dataset &ds)
{
    grid.setDataset(&ds);
    // addColumn returns the column by reference, so the footer kind is set in place; this footer
    // counts records, the numeric ones below sum.
    grid.addColumn("g_sn", "商品编号").footer = GridColumn::Summary::Count;
    grid.column("g_sn")->footerPrefix = "记录数：";
    grid.addColumn("g_name", "商品名称", 160);
    grid.addColumn("g_gg", "规格");
    grid.addColumn("g_dw", "单位");
    for (const char *f : {"g_sl", "g_jj", "g_sj", "g_je"}) {
        auto &c = grid.addColumn(f, f);
        c.displayFormat = "0.00";
        c.footer = GridColumn::Summary::Sum;
    }
    grid.addColumn("g_note", "备注");
    grid.columnsChanged();
}

// Reads the resident set size in kB from the Linux /proc/self/status file; returns 0 if the file
// cannot be opened or has no VmRSS line.
long rssKb()
{
    long kb = 0;
    if (FILE *f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f))
            if (std::sscanf(line, "VmRSS: %ld kB", &kb) == 1) break;
        std::fclose(f);
    }
    return kb;
}

void BM_OpenWithFooters(benchmark::State &state)
{
    // Each iteration builds a new dataset and grid, so the timing covers column setup, the query
    // open and the footer sums.
    for (auto _ : state) {
        const long before = rssKb();
        Dataset ds("Q_Goods");
        DataGrid grid;
        setUpGrid(grid, ds);
        ds.open("select * from t_goods order by id");
        benchmark::DoNotOptimize(grid.footerText("g_je"));
        book::countRows(state, grid.rowCount());
        static double mb = -1; // the first open: later ones reuse the freed pages
        // The growth in kB is turned into MB, e.g. 51,200 kB gives 50.0; only the first
        // iteration's figure is kept.
        if (mb < 0) mb = double(rssKb() - before) / 1024.0;
        state.counters["MB"] = mb;
    }
}
BENCHMARK(BM_OpenWithFooters)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SortAndFilter(benchmark::State &state)
{
    Dataset ds("Q_Goods");
    DataGrid grid;
    setUpGrid(grid, ds);
    ds.open("select * from t_goods order by id");
    // Argument 0 sorts by the text name, 1 by the numeric g_je, 2 runs the filter instead of a
    // sort.
    const bool sortText = state.range(0) == 0;
    for (auto _ : state) {
        if (state.range(0) < 2) {
            grid.sortBy(sortText ? "g_name" : "g_je", Qt::DescendingOrder);
        } else {
            // Keeps rows with "99" in any of the five text columns; clearFilter afterwards
            // restores every row so each iteration filters the full set.
            grid.setFilter(RowFilter::containsAny({"g_sn", "g_name", "g_gg", "g_note", "g_dw"}, "99"));
            state.counters["shown"] = grid.rowCount();
            grid.clearFilter();
        }
    }
}
BENCHMARK(BM_SortAndFilter)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace

int main(int argc, char **argv)
{
    // An existing QT_QPA_PLATFORM is respected; it must be set before QApplication is constructed,
    // since the platform is chosen then.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    g_dir = &dir;
    makeData();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // Closes the book before the QTemporaryDir destructor removes its directory.
    db().close();
    return 0;
}
