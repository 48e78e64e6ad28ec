// Audits of transfers and damage documents, and the re-dating of a pending
// document, on the posting engine's reference book (five years of a small
// trader), which bench_posting generates into $HALVORA_BENCH_DIR (default
// /tmp/halvora-bench) the first time it runs: run bench_posting once before
// this one.
//
// Targets: a 200-line transfer (400 ledger rows) or damage document dated
// today under 300 ms, 90 days back over the 50 busiest products under 2 s;
// a re-date under 100 ms.
#include "base/prompter.h"
#include "books/data_module.h"
#include "books/doc_kinds.h"
#include "books/doc_refit.h"
#include "books/login_state.h"
#include "engine/post_stock_docs.h"
#include "bench/book.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <vector>

namespace {

using namespace book;

FixedAnswer g_yes(true);

QString workPath() { return benchDir() + QStringLiteral("/work-stock-docs.mdb"); }
void openFreshCopy() { book::openFreshCopy(basePath(), workPath()); }

// A pending transfer from the main warehouse to the second, one of each product a line; its header id.
qint64 insertTransfer(const QString &djh, const QString &date, const std::vector<QString> &products)
{
    Transaction tx(db());
    execSql(QStringLiteral("insert into jxc_kcdbd (gl_djh,ck_out,ck_in,db_dbrq,db_status,db_checker,db_chkrq,u_sn,db_note,"
                           "a_name) values (?,'100001','100002',?,0,'','','100001','','admin')"),
            {djh, date});
    const qint64 id = db().lastInsertId();
    for (const QString &p : products)
        execSql(QStringLiteral("insert into jxc_dbsp (gl_djh,g_sn,db_sl,db_zsl,db_dj,db_sj,db_zje,dw_name,a_name,t_ph,t_yxq,"
                               "t_scrq,t_mjph,idck,gl_djh2) values (?,?,1,1,30,0,30,'个','admin','','','','',0,'')"),
                {djh, p});
    tx.commit();
    return id;
}

qint64 insertDamage(const QString &djh, const QString &date, const std::vector<QString> &products)
{
    Transaction tx(db());
    execSql(QStringLiteral("insert into jxc_bsd (gl_djh,ck_sn,bs_bsrq,bs_status,bs_checker,bs_chkrq,u_sn,bs_note,a_name) "
                           "values (?,'100001',?,0,'','','100001','','admin')"),
            {djh, date});
    const qint64 id = db().lastInsertId();
    for (const QString &p : products)
        execSql(QStringLiteral("insert into jxc_bssp (gl_djh,g_sn,bs_sl,bs_dj,bs_zje,bs_note,idck,gl_djh2,a_name,t_ph,t_yxq,"
                               "t_scrq,t_mjph) values (?,?,1,30,30,'',0,'','admin','','','','')"),
                {djh, p});
    tx.commit();
    return id;
}

void run(benchmark::State &state, bool transfer, int daysBackN, bool hot)
{
    auditRuns(
        state, transfer ? QStringLiteral("DB") : QStringLiteral("BS"), daysBackN, [] { openFreshCopy(); },
        [hot] { return hot ? cycled(hottest(50), 200) : spread(200); },
        [transfer](const QString &djh, const QString &date, const std::vector<QString> &products) {
            return transfer ? insertTransfer(djh, date, products) : insertDamage(djh, date, products);
        },
        [transfer](qint64 id, const QString &djh) { return transfer ? auditDb(id, djh, g_yes) : auditBs(id, djh, g_yes); });
}

void BM_Transfer200LinesToday(benchmark::State &state) { run(state, true, 0, false); }
void BM_Transfer200Lines90DaysBack50HotProducts(benchmark::State &state) { run(state, true, 90, true); }
void BM_Damage200LinesToday(benchmark::State &state) { run(state, false, 0, false); }
void BM_Damage200Lines90DaysBack50HotProducts(benchmark::State &state) { run(state, false, 90, true); }
BENCHMARK(BM_Transfer200LinesToday)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_Transfer200Lines90DaysBack50HotProducts)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_Damage200LinesToday)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_Damage200Lines90DaysBack50HotProducts)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// A pending 200-line transfer moved to another day.
void BM_Redate200Lines(benchmark::State &state)
{
    const DocKind &k = *docKind(QStringLiteral("DB"));
    for (auto _ : state) {
        state.PauseTiming();
        openFreshCopy();
        insertTransfer(QStringLiteral("DB24123199999"), daysBack(0), spread(200));
        state.ResumeTiming();
        redateSavedDoc(k, QStringLiteral("DB24123199999"), QStringLiteral("DB24123010001"), daysBack(1), QString());
    }
}
BENCHMARK(BM_Redate200Lines)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    workAsAdministrator();
    csKc = QStringLiteral("1");
    if (!haveReferenceBook()) return 1;
    return runBenchmarks(argc, argv, workPath());
}
