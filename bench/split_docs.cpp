// Audits of split and bundle documents and the opening-stock batch fill on
// the posting engine's reference book (five years of a small trader), which
// bench_posting generates into $HALVORA_BENCH_DIR (default
// /tmp/halvora-bench) the first time it runs: run bench_posting once before
// this one.
//
// Targets: a split into 20 results or a bundle of 50 components dated
// today under 200 ms, 90 days back over the busiest products under 1 s; the
// batch fill of every product into a new warehouse under 5 s.
#include "books/data_module.h"
#include "books/login_state.h"
#include "engine/post_split_docs.h"
#include "stock/opening_stock.h"
#include "bench/book.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

using namespace book;

QString workPath() { return benchDir() + QStringLiteral("/work-split-docs.mdb"); }
void openFreshCopy() { book::openFreshCopy(basePath(), workPath()); }

// A pending split (source out of the main warehouse, the others in) or
// bundle (the first product in, the others out); its header id.
qint64 insertDoc(bool split, const QString &djh, const QString &date, const std::vector<QString> &products)
{
    const QString p = split ? QStringLiteral("cf") : QStringLiteral("kb");
    Transaction tx(db());
    execSql(QStringLiteral("insert into %1 (gl_djh,ck_sn,%2_%3,g_sn,%2_cbj,%2_sl,%2_status,%2_checker,%2_chkrq,u_sn,a_name,"
                           "%2_note,t_ph,t_scrq,t_yxq,t_mjph,gl_djh2) values (?,'100001',?,?,30,1,0,'','','100001','admin','',"
                           "'','','','','')")
                .arg(split ? QStringLiteral("jxc_cfd") : QStringLiteral("jxc_kbd"), p, split ? QStringLiteral("cfrq") : QStringLiteral("kbrq")),
            {djh, date, products.front()});
    const qint64 id = db().lastInsertId();
    for (size_t i = 1; i < products.size(); ++i)
        execSql(QStringLiteral("insert into %1 (gl_djh,g_sn,%2_dj,%2_sl,%2_zje,ck_sn,a_name,t_ph,t_scrq,t_yxq,t_mjph,gl_djh2) "
                               "values (?,?,1,1,1,'100001','admin','','','','','')")
                    .arg(split ? QStringLiteral("jxc_cfsp") : QStringLiteral("jxc_kbsp"), p),
                {djh, products[i]});
    tx.commit();
    return id;
}

void run(benchmark::State &state, bool split, int lines, int daysBackN)
{
    auditRuns(
        state, split ? QStringLiteral("CF") : QStringLiteral("KB"), daysBackN, [] { openFreshCopy(); },
        [lines] { return cycled(hottest(lines + 1), lines + 1); },
        [split](const QString &djh, const QString &date, const std::vector<QString> &products) {
            return insertDoc(split, djh, date, products);
        },
        [split](qint64 id, const QString &djh) { return split ? auditCf(id, djh) : auditKb(id, djh); });
}

void BM_Split20ResultsToday(benchmark::State &state) { run(state, true, 20, 0); }
void BM_Split20Results90DaysBackHotProducts(benchmark::State &state) { run(state, true, 20, 90); }
void BM_Bundle50ComponentsToday(benchmark::State &state) { run(state, false, 50, 0); }
void BM_Bundle50Components90DaysBackHotProducts(benchmark::State &state) { run(state, false, 50, 90); }
BENCHMARK(BM_Split20ResultsToday)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_Split20Results90DaysBackHotProducts)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_Bundle50ComponentsToday)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_Bundle50Components90DaysBackHotProducts)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Every product filled into a new warehouse.
void BM_OpeningFillNewWarehouse(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        openFreshCopy();
        execSql(QStringLiteral("insert into jxc_ckxx (ck_sn,ck_name,ck_default) values ('100009','新仓库',0)"));
        state.ResumeTiming();
        openingstock::fill(QStringLiteral("100009"), QString(), {QString(), QString(), QString(), QString(), 1, 0});
    }
}
BENCHMARK(BM_OpeningFillNewWarehouse)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    workAsAdministrator();
    if (!haveReferenceBook()) return 1;
    return runBenchmarks(argc, argv, workPath());
}
