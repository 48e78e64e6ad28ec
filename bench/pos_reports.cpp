// The till's reports on the till book that bench_pos derives from the
// reference book (250,000 POS bills with 750,000 lines over five years and
// their sales documents), in $HALVORA_BENCH_DIR (default
// /tmp/halvora-bench): run bench_posting and then bench_pos once before this
// one. Every measurement works on a copy of it in which every third sale or
// return row of the ledger is marked as the till's (the ranking reads only
// those); each (the journal, product statistics, ranking, cash
// records and commission searches, a chart) reads that book, with the indexes of the current
// release.
//
// Targets: every search over a month under 500 ms and over all time under
// 2 s; the commission over a month under 1 s; the lines of the busiest
// product over all time under 300 ms; a chart of 500 ranking rows drawn
// under 50 ms.
#include "bench/book.h"
#include "books/commission.h"
#include "books/schema_upgrade.h"
#include "pos/bill_reports.h"
#include "ui/date_ranges.h"

#include "ui/query_form/query_chart.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

using namespace book;

QString tillBookPath() { return benchDir() + QStringLiteral("/book-%1-v4-till-v3.mdb").arg(kSeed); }

// A period ending with kToday: a month, or all the book holds (days 0).
DateRange period(int days)
{
    return {days > 0 ? kToday.addDays(-days).toString(QStringLiteral("yyyy-MM-dd")) : QStringLiteral("2000-01-01"),
            kToday.toString(QStringLiteral("yyyy-MM-dd"))};
}
const int kMonth = 30, kAll = 0;

int rowsOf(const BoundSql &b) { return openSelect(b.sql, b.params).rowCount(); }

template <class Make>
void measure(benchmark::State &state, Make make)
{
    const DateRange r = period(int(state.range(0)));
    int rows = 0;
    for (auto _ : state) rows = rowsOf(make(r.from, r.endExclusive()));
    countRows(state, rows);
}

void BM_JournalBills(benchmark::State &state)
{
    measure(state, [](const QString &f, const QString &u) { return pos::journalBillsSql(f, u, QString(), QString()); });
}
void BM_JournalBillsOfOneCashier(benchmark::State &state)
{
    measure(state, [](const QString &f, const QString &u) { return pos::journalBillsSql(f, u, QString(), QStringLiteral("收银一")); });
}
void BM_JournalLines(benchmark::State &state)
{
    measure(state, [](const QString &f, const QString &u) { return pos::journalLinesSql(f, u, QString()); });
}
void BM_JournalLinesSearched(benchmark::State &state)
{
    measure(state, [](const QString &f, const QString &u) { return pos::journalLinesSql(f, u, QStringLiteral("800001")); });
}
void BM_ProductSales(benchmark::State &state)
{
    measure(state, [](const QString &f, const QString &u) { return pos::productSalesSql(f, u, QString()); });
}
void BM_CashRecords(benchmark::State &state)
{
    measure(state, [](const QString &f, const QString &u) {
        BoundSql b;
        b.sql = QStringLiteral("select id,gl_djh,crk_rq,crk_je,crk_flag,a_name from jxc_crk where crk_flag in ('r','c') and crk_rq>=") +
                b.bind(f) + QStringLiteral(" and crk_rq<") + b.bind(u) + QStringLiteral(" order by id desc");
        return b;
    });
}
#define TILL_SEARCH(fn) BENCHMARK(fn)->Arg(kMonth)->Arg(kAll)->ArgName("days")->Unit(benchmark::kMillisecond)->UseRealTime()
TILL_SEARCH(BM_JournalBills);
TILL_SEARCH(BM_JournalBillsOfOneCashier);
TILL_SEARCH(BM_JournalLines);
TILL_SEARCH(BM_JournalLinesSearched);
TILL_SEARCH(BM_ProductSales);
TILL_SEARCH(BM_CashRecords);

void BM_RankingByProduct(benchmark::State &state)
{
    measure(state, [](const QString &f, const QString &u) { return pos::rankingSql(pos::RankingBy::Product, f, u, QString()); });
}
void BM_RankingByCashier(benchmark::State &state)
{
    measure(state, [](const QString &f, const QString &u) { return pos::rankingSql(pos::RankingBy::Cashier, f, u, QString()); });
}
void BM_RankingByClass(benchmark::State &state)
{
    measure(state, [](const QString &f, const QString &u) { return pos::rankingSql(pos::RankingBy::ProductClass, f, u, QString()); });
}
TILL_SEARCH(BM_RankingByProduct);
TILL_SEARCH(BM_RankingByCashier);
TILL_SEARCH(BM_RankingByClass);


void BM_LinesOfTheBusiestProduct(benchmark::State &state)
{
    const QString g = queryScalar(QStringLiteral("select g_sn from jxc_posxssp group by g_sn order by count(*) desc limit 1"));
    const DateRange r = period(kAll);
    int rows = 0;
    for (auto _ : state) rows = rowsOf(pos::productLinesSql(g, r.from, r.endExclusive(), QString()));
    countRows(state, rows);
}
BENCHMARK(BM_LinesOfTheBusiestProduct)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TillCommission(benchmark::State &state)
{
    const DateRange r = period(kMonth);
    CommissionQuery q;
    q.from = r.from;
    q.until = r.endExclusive();
    q.pseudoAndGiftProfit = true;
    int rows = 0;
    for (auto _ : state) rows = rowsOf(commissionSummarySql(q));
    countRows(state, rows);
}
BENCHMARK(BM_TillCommission)->Unit(benchmark::kMillisecond)->UseRealTime();

// The chart pane with 500 points, as bars and as a pie, painted into an image.
void BM_ChartOf500Rows(benchmark::State &state)
{
    ResultSet rs;
    rs.columns = {QStringLiteral("gname"), QStringLiteral("zje")};
    for (int i = 0; i < 500; ++i) rs.rows.push_back({QStringLiteral("器械%1").arg(i), double((i * 7919) % 1000 + 1)});
    QueryChart chart;
    chart.resize(800, 500);
    chart.setKind(state.range(0) ? QueryChart::Kind::Pie : QueryChart::Kind::Bar);
    chart.setTitle(QStringLiteral("商品销售排行"));
    chart.setAxisTitle(QStringLiteral("总销售额"));
    QImage image(chart.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        chart.setPoints(rs, QStringLiteral("gname"), QStringLiteral("zje"));
        QPainter p(&image);
        chart.paint(p, image.rect());
    }
}
BENCHMARK(BM_ChartOf500Rows)->Arg(0)->Arg(1)->ArgName("pie")->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    workAsAdministrator();
    if (!QFile::exists(tillBookPath())) {
        std::fprintf(stderr, "no till book at %s: run bench_pos once to derive it\n", qPrintable(tillBookPath()));
        return 1;
    }
    // A working copy: every third sale or return row of the ledger becomes
    // one the till wrote, for the ranking.
    const QString work = benchDir() + QStringLiteral("/work-pos-reports.mdb");
    book::openFreshCopy(tillBookPath(), work);
    upgradeDatabase();
    execSql(QStringLiteral("update jxc_goodslist set gl_fdmc='99' where gl_flag in ('xs','xt') and id%3=0"));
    execSql(QStringLiteral("update jxc_goods set gc_sn='1000' where ifnull(gc_sn,'')=''")); // a class for the class ranking
    return runBenchmarks(argc, argv, work);
}
