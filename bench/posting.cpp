// The posting engine on a reference book: five years of a small medical
// device trader (4,000 products, 3 warehouses, 800 customers, 150 suppliers,
// about 850,000 stock-ledger rows with a hottest product and warehouse of
// about 37,000 rows, 160,000 cash rows and 160,000 receivable/payable rows).
//
// The book is generated from a fixed seed the first time and kept in
// $HALVORA_BENCH_DIR (default /tmp/halvora-bench); every measured posting
// works on a fresh copy of it, so each iteration sees the same book and pays
// its own commit.
//
//   bench_posting                      all measurements
//   bench_posting --benchmark_filter=Full   only the full recalculation
#include "base/clock.h"
#include "books/data_module.h"
#include "books/login_state.h"
#include "books/schema.h"
#include "engine/balances.h"
#include "base/fast_sql.h"
#include "engine/ledger_walk.h"
#include "engine/post_docs.h"
#include "engine/stock_rows.h"
#include "bench/book.h"
#include "bench/book_gen.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

namespace {

using namespace book;

// ---------------------------------------------------------------- the reference book

// HALVORA_BENCH_PAGE_SIZE measures the same book stored with another page
// size (a copy made once with "vacuum into").
int pageSize() { return qEnvironmentVariableIntValue("HALVORA_BENCH_PAGE_SIZE"); }
QString bookPath()
{
    return pageSize() ? benchDir() + QStringLiteral("/book-%1-v4-p%2.mdb").arg(kSeed).arg(pageSize()) : basePath();
}
QString workPath() { return benchDir() + QStringLiteral("/work.mdb"); }

void describeBook()
{
    std::fprintf(stderr, "book %s: %s ledger rows (hottest pair %s), %s cash rows, %s receivable/payable rows\n",
                 qPrintable(bookPath()), qPrintable(queryScalar(QStringLiteral("select count(*) from jxc_goodslist"))),
                 qPrintable(queryScalar(QStringLiteral("select max(n) from (select count(*) n from jxc_goodslist "
                                                       "group by g_sn,ck_sn)"))),
                 qPrintable(queryScalar(QStringLiteral("select count(*) from jxc_xjyh"))),
                 qPrintable(queryScalar(QStringLiteral("select count(*) from jxc_ysyfk"))));
}

// A fresh copy of the book, opened as the account set (untimed).
void openFreshCopy() { book::openFreshCopy(bookPath(), workPath()); }

// ---------------------------------------------------------------- measurements

void BM_BackDatedReceiptHotPair(benchmark::State &state)
{
    const QString date = daysBack(365);
    int rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        openFreshCopy();
        const QString hot = hottest(1).front();
        rows = queryScalar(QStringLiteral("select count(*) from jxc_goodslist where g_sn=? and ck_sn='100001' and gl_kdrq>=?"),
                           {hot, date}).toInt();
        execSql(QStringLiteral("insert into jxc_jhd (gl_djh,ghs_sn,ck_sn,j_jhrq,j_yfje,j_sfje,u_sn,j_note,a_name,j_status,"
                               "j_jsfs,j_kmmc) values ('CJ23123199999','100002','100001',?,500,0,'100001','','admin',0,1,'现金')"),
                {date});
        execSql(QStringLiteral("insert into jxc_jhsp (gl_djh,g_sn,jh_sl,jh_zsl,jh_dj,jh_je,jh_zje,jh_tax,jh_taxje,jh_dzl,jh_rksl,"
                               "a_name,t_ph,t_yxq,t_scrq,t_mjph) values ('CJ23123199999',?,10,10,50,500,500,0,0,1,10,'admin',"
                               "'B1','2026-01-01','','')"),
                {hot});
        if (state.range(0)) warm({hot}, date);
        state.ResumeTiming();
        const QString refused = auditCj(QStringLiteral("CJ23123199999"));
        if (!refused.isEmpty()) state.SkipWithError(qPrintable(refused));
    }
    state.counters["later_rows_walked"] = rows;
}
BENCHMARK(BM_BackDatedReceiptHotPair)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime()->ArgName("warm")->Arg(1)->Arg(0);

// The walk alone: the hottest pair from a year back, every row rewritten.
void BM_WalkHotPairYear(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        openFreshCopy();
        const QString hot = hottest(1).front();
        const QString first = queryScalar(QStringLiteral("select id from jxc_goodslist where g_sn=? and ck_sn='100001' and "
                                                         "gl_kdrq>=? order by gl_kdrq,id limit 1"),
                                          {hot, daysBack(365)});
        execSql(QStringLiteral("update jxc_goodslist set gl_sl=gl_sl+1 where id=?"), {first});
        warm({hot}, daysBack(365));
        state.ResumeTiming();
        recalcGoodsList(first, QStringLiteral("0"));
    }
}
BENCHMARK(BM_WalkHotPairYear)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_Sale200LinesToday(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        openFreshCopy();
        std::vector<QString> products;
        for (int i = 0; i < 200; ++i) products.push_back(productSn(100 + i * 17));
        insertSale(QStringLiteral("XS24123199999"), daysBack(0), products);
        warm(products, daysBack(0));
        state.ResumeTiming();
        const QString refused = auditXs(QStringLiteral("XS24123199999"));
        if (!refused.isEmpty()) state.SkipWithError(qPrintable(refused));
    }
}
BENCHMARK(BM_Sale200LinesToday)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_Sale200Lines90DaysBack50HotProducts(benchmark::State &state)
{
    int rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        openFreshCopy();
        const std::vector<QString> hot = hottest(50);
        insertSale(QStringLiteral("XS24100299999"), daysBack(90), cycled(hot, 200));
        rows = laterRows(QStringLiteral("XS24100299999"), daysBack(90));
        warm(hot, daysBack(90));
        state.ResumeTiming();
        const QString refused = auditXs(QStringLiteral("XS24100299999"));
        if (!refused.isEmpty()) state.SkipWithError(qPrintable(refused));
    }
    state.counters["later_rows_walked"] = rows;
}
BENCHMARK(BM_Sale200Lines90DaysBack50HotProducts)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_CashBalanceYearBack(benchmark::State &state)
{
    int rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        openFreshCopy();
        rows = queryScalar(QStringLiteral("select count(*) from jxc_xjyh where xj_kmmc='现金' and xj_rq>=?"), {daysBack(365)}).toInt();
        warm({}, daysBack(365));
        state.ResumeTiming();
        {
            // A back-dated cash row and the recalculation of the main cash account.
            Transaction tx(db());
            execSql(QStringLiteral("insert into jxc_xjyh (xj_rq,gl_djh,xj_dlx,xj_je,xj_ljje,xj_chk,xj_kmmc) "
                                   "values (?,'XC23123199999','存款',100,0,'1','现金')"),
                    {daysBack(365)});
            recalcXjyh(QStringLiteral("现金"), daysBack(365));
            tx.commit();
        }
    }
    state.counters["rows_rewritten"] = rows;
}
BENCHMARK(BM_CashBalanceYearBack)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

long peakRssMb()
{
    struct rusage ru;
    getrusage(RUSAGE_SELF, &ru);
    return ru.ru_maxrss / 1024;
}

// Every pair walked from its first row over a ledger whose running columns
// were all cleared, so every row is written; beside it the floor: SQLite
// reading and rewriting the same columns of every row in one statement.
void BM_FullRecalculation(benchmark::State &state)
{
    double floorMs = 0, walkMs = 0;
    int pairs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        openFreshCopy();
        {
            QElapsedTimer t;
            t.start();
            Transaction tx(db());
            execSql(QStringLiteral("update jxc_goodslist set gl_sqsl=gl_sl,gl_sqje=gl_je,gl_pjjj=gl_dj,gl_kc=-gl_sl,"
                                   "gl_kczje=-gl_je"));
            tx.commit();
            floorMs = t.nsecsElapsed() / 1e6;
        }
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        pairs = recalcGoodsListAll();
        walkMs = t.nsecsElapsed() / 1e6;
    }
    state.counters["pairs"] = pairs;
    state.counters["sqlite_floor_ms"] = floorMs;
    state.counters["ratio_to_floor"] = floorMs > 0 ? walkMs / floorMs : 0;
    state.counters["peak_rss_mb"] = double(peakRssMb());
}
BENCHMARK(BM_FullRecalculation)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// The same over a consistent ledger: a read of every row, no write.
void BM_FullRecalculationConsistent(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        openFreshCopy();
        state.ResumeTiming();
        recalcGoodsListAll();
    }
}
BENCHMARK(BM_FullRecalculationConsistent)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QDir().mkpath(benchDir());
    setExeDir(benchDir());
    dataModule();
    setLogin();
    if (!QFile::exists(basePath())) {
        std::fprintf(stderr, "generating the reference book (seed %llu)...\n", static_cast<unsigned long long>(kSeed));
        QElapsedTimer t;
        t.start();
        // In a child process, so that the measurements' memory is their own.
        const pid_t child = fork();
        if (child == 0) {
            generateBook(basePath() + QStringLiteral(".part"));
            std::fflush(stderr);
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "generating the book failed\n");
            return 1;
        }
        QFile::rename(basePath() + QStringLiteral(".part"), basePath());
        std::fprintf(stderr, "generated in %.1f s\n", t.elapsed() / 1000.0);
    }
    if (pageSize() && !QFile::exists(bookPath())) {
        db().open(basePath(), false);
        db().execScript(QStringLiteral("pragma page_size=%1; vacuum into '%2'").arg(pageSize()).arg(bookPath()));
        db().close();
    }
    db().open(bookPath(), false);
    describeBook();
    db().close();
    std::fprintf(stderr, "resident memory before the measurements: %ld MB\n", peakRssMb());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    db().close();
    QFile::remove(workPath());
    return 0;
}
