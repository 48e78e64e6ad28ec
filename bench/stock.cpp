// The stock windows and tools on the posting engine's reference book (five
// years of a small trader, ~850,000 stock-ledger rows), which bench_posting
// generates into $HALVORA_BENCH_DIR (default /tmp/halvora-bench): run
// bench_posting once before this one.
//
// The first run derives a stock book from it (untimed): the headers and lines
// of its receipts and sales, three thousand audited documents of every other
// kind the document query lists, batch numbers and expiries on the ledger's
// rows and 30,000 batches. Every query reads that book; the recalculation
// and the cost repair work on a fresh copy of it each time.
//
//   bench_stock                                  all measurements
//   bench_stock --benchmark_filter=Recalc        the recalculations
#include "books/batch_expiry.h"
#include "books/doc_kinds.h"
#include "engine/stock_repair.h"
#include "shell/forms.h"
#include "reports/doc_query.h"
#include "stock/stock_queries.h"
#include "stock/tf_kccx.h"
#include "ui/application.h"
#include "ui/data_grid.h"
#include "bench/forms.h"

#include <QElapsedTimer>
#include <benchmark/benchmark.h>

namespace {

using namespace book;

// The name carries kSeed, so the stock book derived from each seed's reference book is kept under
// its own file and reused on later runs until it is deleted.
QString stockBookPath() { return benchDir() + QStringLiteral("/book-%1-v4-stock-v1.mdb").arg(kSeed); }
// Scratch copy: deriveStockBook builds the stock book here before copying it out, onFreshCopy
// overwrites it for each repair run, and main removes it at the end.
QString workPath() { return benchDir() + QStringLiteral("/work-stock.mdb"); }
// Queries run against this copy, so nothing a benchmark writes ever reaches the derived stock book
// itself.
QString readPath() { return benchDir() + QStringLiteral("/read-stock.mdb"); }

// Negative arguments go forward: day(-1) is the day after kToday, and day(365) is a year before
// it.
QString day(int daysBack) { return kToday.addDays(-daysBack).toString(QStringLiteral("yyyy-MM-dd")); }

// Three thousand audited documents of the kind over the five years, one line each.
void addDocuments(const DocKind &k)
{
    const QString prefix = QString::fromLatin1(k.prefix);
    // Only headers are counted: if any header number already starts with the kind's prefix, the
    // kind is taken as done, so a second derivation adds no duplicates.
    if (queryScalar(QStringLiteral("select count(*) from %1 where gl_djh like ?").arg(L(k.header)), {prefix + QLatin1Char('%')})
            .toInt() > 0)
        return;
    QStringList cols{QStringLiteral("gl_djh"), L(k.date), headerColumn(k, "note"), QStringLiteral("a_name")};
    // Numbers are the prefix plus a six-digit index, so prefix "AB" and i=42 give AB000042. Dates
    // spread over five years by integer division: i=1 gives 0 days back and i=3000 gives 1825. The
    // two placeholders take the prefix and today, in that order.
    QStringList values{QStringLiteral("?||printf('%06d',n.i)"),
                       QStringLiteral("date(?,'-'||(n.i*1825/3000)||' days')||' 10:00:00'"),
                       QStringLiteral("'备注'||n.i"), QStringLiteral("'admin'")};
    // A non-empty status column name means the kind has a status, and 1 marks the document as
    // audited.
    if (*k.status) {
        cols << L(k.status);
        values << QStringLiteral("1");
    }
    if (*k.partner) {
        cols << L(k.partner);
        values << QStringLiteral("'100001'");
    }
    if (k.query.handler) {
        cols << QStringLiteral("u_sn");
        values << QStringLiteral("'100001'");
    }
    cols << L(k.warehouse);
    values << QStringLiteral("case when n.i%3=0 then '100002' else '100001' end");
    // "sc_flag=" is eight characters, so mid(8) keeps the condition's right-hand side and the
    // inserted rows satisfy the kind's own query condition.
    if (k.query.kindCondition && QByteArray(k.query.kindCondition).startsWith("sc_flag")) {
        cols << QStringLiteral("sc_flag");
        values << QString::fromLatin1(k.query.kindCondition).mid(8);
    }
    // Kinds with a query line table get product and quantity on the header row; the others get
    // separate line rows below.
    const bool ownLines = k.query.lineTable != nullptr;
    if (ownLines) {
        cols << QStringLiteral("g_sn") << lineColumn(k, "sl");
        // rowid 1+i%4000 cycles through jxc_goods rowids 1 to 4000: i=1 takes rowid 2 and i=4000
        // takes rowid 1.
        values << QStringLiteral("(select g_sn from jxc_goods where rowid=1+n.i%4000)") << QStringLiteral("2");
    }
    // Generates i=1..3000; both inserts use it, so line i carries the same number as header i.
    const QString numbers = QStringLiteral("with recursive n(i) as (select 1 union all select i+1 from n where i<3000) ");
    execSql(numbers + QStringLiteral("insert into %1 (%2) select %3 from n").arg(L(k.header), cols.join(','), values.join(',')),
            {prefix, kToday.toString(QStringLiteral("yyyy-MM-dd"))});
    // One line per header, numbered with the header's formula so they join on gl_djh, each with
    // quantity 2.
    if (!ownLines)
        execSql(numbers + QStringLiteral("insert into %1 (gl_djh,g_sn,%2) select ?||printf('%06d',n.i),"
                                         "(select g_sn from jxc_goods where rowid=1+n.i%4000),2 from n")
                              .arg(L(k.lines), lineColumn(k, "sl")),
                {prefix});
}

void deriveStockBook()
{
    // The stock book always starts from a fresh copy of the base book, never from an earlier
    // partial derivation.
    openFreshCopy(basePath(), workPath());
    addReceiptDocs();
    Transaction tx(db());
    // Retail sale headers and lines are built only when the table is empty. One header is made per
    // sales document of the ledger, with the smallest partner, warehouse and date, and the summed
    // total as both amount due and paid.
    if (queryScalar(QStringLiteral("select count(*) from jxc_lsxsd")).toInt() == 0) {
        execSql(QStringLiteral("insert into jxc_lsxsd (gl_djh,kh_sn,ck_sn,ls_xsrq,ls_yfje,ls_sfje,u_sn,ls_note,a_name,ls_status,"
                               "gl_djh2) select gl_djh,min(ghs_sn),min(ck_sn),min(gl_kdrq),sum(gl_zje),sum(gl_zje),'100001','',"
                               "'admin',1,'' from jxc_goodslist where gl_flag='xs' group by gl_djh"));
        execSql(QStringLiteral("insert into jxc_lsxssp (gl_djh,g_sn,ls_sl,ls_zsl,g_zhxs,ls_dj,ls_je,ls_zje,ls_zcb,ls_cbj,dw_name,"
                               "a_name) select gl_djh,g_sn,gl_sl,gl_sl,1,gl_dj,gl_je,gl_zje,gl_zcb,gl_cbj,dw_name,'admin' "
                               "from jxc_goodslist where gl_flag='xs' order by id"));
    }
    // Only kinds the document query sorts (sort > 0) get generated documents; CJ and XS are
    // skipped, XS having just been built from the ledger.
    for (const DocKind &k : docKinds())
        if (k.query.sort > 0 && QByteArray(k.prefix) != "CJ" && QByteArray(k.prefix) != "XS") addDocuments(k);
    // Batch numbers and expiries on the ledger's rows (some as bare months)
    // and 30,000 batches with stock over the stock rows.
    execSql(QStringLiteral("update jxc_goodslist set t_ph='P'||(id%30000),t_yxq=case when id%5=0 then "
                           "strftime('%Y-%m',date(?,'+'||(id%700-200)||' days')) else date(?,'+'||(id%700-200)||' days') end"),
            {day(0), day(0)});
    // Existing batches are cleared first, so the 30,000 below are the only ones.
    execSql(QStringLiteral("delete from jxc_tkc"));
    // Batch i, from 0 to 29999, goes to stock row i % m, where m is the number of stock rows, so
    // batches wrap around the rows. Its number 'P'||i matches the ledger's t_ph of
    // 'P'||(id%30000). Every fifth batch gets a month-only expiry. The offset i%700-200 runs from
    // -200 to 499, and quantities run from 0 to 6.
    execSql(QStringLiteral("with recursive n(i) as (select 0 union all select i+1 from n where i<29999), "
                           "k as (select g_sn,ck_sn,row_number() over (order by id)-1 as r from jxc_kcsp where g_sn<>'00000000'), "
                           "c as (select count(*) as m from k) "
                           "insert into jxc_tkc (g_sn,ck_sn,t_ph,t_yxq,t_scrq,t_mjph,t_jhrq,t_sl) "
                           "select k.g_sn,k.ck_sn,'P'||n.i,case when n.i%5=0 then strftime('%Y-%m',date(?,'+'||(n.i%700-200)||' days')) "
                           "else date(?,'+'||(n.i%700-200)||' days') end,'2023-01-01','',?,(n.i%7) from n,c join k on k.r=n.i%c.m"),
            {day(0), day(0), day(400)});
    tx.commit();
    // Runs after the commit, so the planner statistics cover every generated row.
    db().execScript(QStringLiteral("analyze"));
    // Closed before copying, so the copied file holds all committed changes.
    db().close();
    // QFile::copy does not overwrite an existing file, so any older stock book is removed first.
    QFile::remove(stockBookPath());
    QFile::copy(workPath(), stockBookPath());
}

void openReadBook()
{
    // Each call starts from the derived stock book again, discarding whatever the previous read
    // copy gained.
    openFreshCopy(stockBookPath(), readPath());
    setLogin();
}

// Timing covers fetching every row, not just preparing the statement.
int rowsOf(const QString &sql, const Params &params) { return openSelect(sql, params).rowCount(); }

// ---------------------------------------------------------------- the current stock window

void BM_CurrentStockActivationToPaintedGrid(benchmark::State &state)
{
    // Built and sized once outside the loop, so only activation and painting are timed, at the
    // same grid size each time.
    TF_Kccx f;
    f.resize(1100, 650);
    for (auto _ : state) {
        static_cast<HvForm &>(f).FormActivate(); // as the window becomes active
        // grab() renders the widget into a pixmap, forcing the grid to paint within the timed
        // loop.
        f.cxGrid1->grab();
    }
    countRows(state, f.Q_Kccx1.recordCount());
}
BENCHMARK(BM_CurrentStockActivationToPaintedGrid)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_StockAtDateAYearBack(benchmark::State &state)
{
    int rows = 0;
    for (auto _ : state) {
        const StockSelect s = stockAtDateSelect(QStringLiteral("100001"), day(365), QString(), QString());
        rows = rowsOf(s.sql, s.params);
    }
    countRows(state, rows);
}
BENCHMARK(BM_StockAtDateAYearBack)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_BatchPage(benchmark::State &state)
{
    int rows = 0;
    for (auto _ : state) {
        // Passes "-1" as the warehouse argument, as the every-warehouse recalculations below do.
        const StockSelect s = batchStockSelect(QStringLiteral("-1"), QString(), QString(), false);
        rows = rowsOf(s.sql, s.params);
    }
    countRows(state, rows);
}
BENCHMARK(BM_BatchPage)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// ---------------------------------------------------------------- the tools

void BM_CheckList(benchmark::State &state)
{
    int rows = 0;
    for (auto _ : state) {
        const RepairSelect s = stockCheckSelect(QStringLiteral("-1"), QString());
        rows = rowsOf(s.sql, s.params);
    }
    countRows(state, rows);
}
BENCHMARK(BM_CheckList)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// Runs repair work on a fresh copy; the counters give the longest time
// between two progress calls (how long a 取消 may wait) and the pairs.
template <class Work>
void onFreshCopy(benchmark::State &state, Work work, const std::function<void()> &prepare = {})
{
    // maxGap is the largest gap over all iterations, while pairs keeps the total of the last run
    // only.
    double maxGap = 0;
    int pairs = 0;
    for (auto _ : state) {
        // Copying the book, logging in and prepare stay untimed.
        state.PauseTiming();
        openFreshCopy(stockBookPath(), workPath());
        setLogin();
        if (prepare) prepare();
        state.ResumeTiming();
        // The first gap runs from here to the first progress call; time after the last call is not
        // part of any gap.
        QElapsedTimer gap;
        gap.start();
        const RepairResult r = work([&](const RepairProgress &) {
            maxGap = std::max(maxGap, double(gap.nsecsElapsed()) / 1e6);
            gap.restart();
            // Always answering true means the benchmark never cancels the work.
            return true;
        });
        pairs = r.total;
        if (!r.completed()) state.SkipWithError("not completed");
    }
    state.counters["pairs"] = pairs;
    state.counters["max_gap_ms"] = maxGap;
    // Reopens the read copy so later benchmarks query it rather than this modified work copy.
    openReadBook();
}

void BM_RecalcEveryWarehouseAYearBack(benchmark::State &state)
{
    onFreshCopy(state, [](const RepairProgressFn &fn) { return recalcStock(QStringLiteral("-1"), day(365), fn); });
}
BENCHMARK(BM_RecalcEveryWarehouseAYearBack)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_RecalcEveryWarehouseFromTheFirstRow(benchmark::State &state)
{
    // A start of 2000-01-01 recalculates every ledger row dated on or after it.
    onFreshCopy(state, [](const RepairProgressFn &fn) { return recalcStock(QStringLiteral("-1"), QStringLiteral("2000-01-01"), fn); });
}
BENCHMARK(BM_RecalcEveryWarehouseFromTheFirstRow)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

RepairResult repairEveryProduct(const RepairProgressFn &fn)
{
    QList<CostRepairRow> rows;
    // Products with g_sn '00000000' are left out, as they are from the batches.
    const ResultSet g = openSelect(QStringLiteral("select g_sn from jxc_goods where g_sn<>'00000000' order by g_sn"));
    for (int r = 0; r < g.rowCount(); ++r) rows.append({g.text(r, 0), 0});
    return repairCostDifferences(rows, {QStringLiteral("100001"), QStringLiteral("100002")}, day(365), true, false, fn);
}

// The generated book's outgoing costs are not those of the moving average:
// the first repair rewrites most of a year's rows.
void BM_CostRepairEveryProductAndWarehouseAYearBack(benchmark::State &state) { onFreshCopy(state, repairEveryProduct); }
BENCHMARK(BM_CostRepairEveryProductAndWarehouseAYearBack)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// The same repair on a book repaired once: only what changed is written.
void BM_CostRepairAgain(benchmark::State &state)
{
    // The untimed prepare repairs the fresh copy once with an empty progress function, so the
    // timed run starts from an already repaired book.
    onFreshCopy(state, repairEveryProduct, [] { repairEveryProduct({}); });
}
BENCHMARK(BM_CostRepairAgain)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// ---------------------------------------------------------------- document query, expiry, trace

void BM_DocumentQuery(benchmark::State &state)
{
    int rows = 0;
    for (auto _ : state) {
        // Runs from 30 or 365 days back up to tomorrow, so documents dated today fall inside the
        // range.
        const DocQuerySelect s = documentQuerySelect(day(int(state.range(0))), day(-1), QString());
        rows = rowsOf(s.sql, s.params);
    }
    countRows(state, rows);
}
BENCHMARK(BM_DocumentQuery)->Arg(30)->Arg(365)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_Expiry(benchmark::State &state)
{
    int rows = 0;
    for (auto _ : state) {
        const BatchExpirySelect s = batchExpirySelect(QStringLiteral("-1"), QString(), 60, kToday);
        rows = rowsOf(s.sql, s.params);
    }
    countRows(state, rows);
}
BENCHMARK(BM_Expiry)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_TraceByBatchNumber(benchmark::State &state)
{
    int rows = 0;
    for (auto _ : state) {
        // "where 1=1" gives keyCondition an existing where clause to extend.
        QString sql = QStringLiteral("select * from jxc_goodslist where 1=1");
        Params params;
        // P12345 is one of the derived batch numbers, carried by ledger rows whose id%30000 is
        // 12345.
        QueryForm::keyCondition(QStringLiteral("P12345"),
                                {QStringLiteral("gl_djh"), QStringLiteral("t_ph"), QStringLiteral("t_yxq"),
                                 QStringLiteral("g_sn"), QStringLiteral("g_name")},
                                sql, params);
        rows = rowsOf(sql + QStringLiteral(" order by id desc"), params);
    }
    countRows(state, rows);
}
BENCHMARK(BM_TraceByBatchNumber)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    // An offscreen platform lets the forms run without a display unless the caller has chosen one.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    HvApplication app(argc, argv);
    registerAllForms();
    workAsAdministrator();
    // Exits with 1 when the reference book from bench_posting is missing.
    if (!haveReferenceBook()) return 1;
    if (!QFile::exists(stockBookPath())) {
        std::fprintf(stderr, "deriving the stock book...\n");
        deriveStockBook();
    }
    openReadBook();
    // Prompts and message boxes go to answers instead of waiting for a user, so no benchmark
    // blocks on a dialog.
    AnswerAll answers;
    Modal::setHandler(&answers);
    Msg::setHandler(&answers);
    const int rc = runBenchmarks(argc, argv, readPath());
    QFile::remove(workPath());
    // The handlers are cleared before answers goes out of scope.
    Modal::setHandler(nullptr);
    Msg::setHandler(nullptr);
    return rc;
}
