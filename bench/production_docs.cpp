// Production receipts and returns on the posting engine's reference book
// (run bench_posting once first): the audit of a 200-line receipt or return
// dated today and 90 days back over the 50 busiest products (the average
// over warehouses read by index), the return picker's list after a year of
// receipts, a 300-row bulk add into the cart, and the query views of a
// year.
//
// Targets: an audit today under 300 ms, 90 days back under 1.5 s; the
// return picker's list under 300 ms; a bulk add of 300 under 1 s; each
// query view under 500 ms.
#include "base/prompter.h"
#include "books/data_module.h"
#include "books/doc_kinds.h"
#include "books/doc_rules.h"
#include "books/login_state.h"
#include "engine/post_production.h"
#include "production/dept_docs.h"
#include "production/production_query.h"
#include "bench/book.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <vector>

namespace {

using namespace book;

FixedAnswer g_yes(true);

QString workPath() { return benchDir() + QStringLiteral("/work-production.mdb"); }
void openFreshCopy() { book::openFreshCopy(basePath(), workPath()); }

// A pending production document (SC or ST by the number) into the main warehouse; its header id.
qint64 insertProduction(const QString &djh, const QString &date, const std::vector<QString> &products)
{
    const bool ret = djh.startsWith(QStringLiteral("ST"));
    Transaction tx(db());
    execSql(QStringLiteral("insert into jxc_scrkd (gl_djh,ghs_sn,ck_sn,de_sn,u_sn,a_name,sc_flag,sc_rq,sc_note,sc_yfje,sc_sfje,"
                           "sc_status,sc_checker,sc_chkrq) values (?,'','100001','100001','100001','admin',?,?,'',?,?,0,'','')"),
            {djh, ret ? -1 : 1, date, ret ? -6000.0 : 6000.0, ret ? -6000.0 : 6000.0});
    const qint64 id = db().lastInsertId();
    for (const QString &p : products)
        execSql(QStringLiteral("insert into jxc_scrksp (gl_djh,g_sn,sc_sl,sc_dj,sc_zje,sc_flag,a_name,sc_bz,t_ph,t_yxq,t_scrq,"
                               "t_mjph,idck,gl_djh2) values (?,?,1,30,30,?,'admin','','','','','',0,'')"),
                {djh, p, ret ? -1 : 1});
    tx.commit();
    return id;
}

void run(benchmark::State &state, bool ret, int daysBackN, bool hot)
{
    auditRuns(
        state, ret ? QStringLiteral("ST") : QStringLiteral("SC"), daysBackN, [] { openFreshCopy(); },
        [hot] { return hot ? cycled(hottest(50), 200) : spread(200); }, insertProduction,
        [ret](qint64 id, const QString &djh) { return ret ? auditSt(id, djh, g_yes) : auditSc(id, djh); });
}

void BM_Receipt200LinesToday(benchmark::State &state) { run(state, false, 0, false); }
void BM_Receipt200Lines90DaysBack50HotProducts(benchmark::State &state) { run(state, false, 90, true); }
void BM_Return200LinesToday(benchmark::State &state) { run(state, true, 0, false); }
void BM_Return200Lines90DaysBack50HotProducts(benchmark::State &state) { run(state, true, 90, true); }
BENCHMARK(BM_Receipt200LinesToday)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_Receipt200Lines90DaysBack50HotProducts)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_Return200LinesToday)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_Return200Lines90DaysBack50HotProducts)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// A year of audited receipts (one of 200 products a month), untimed.
void receiptsOfAYear()
{
    for (int m = 0; m < 12; ++m) {
        const QString djh = QStringLiteral("SC") + kToday.addDays(-30 * m).toString(QStringLiteral("yyMMdd")) + QStringLiteral("9999") +
                            QString::number(m % 10);
        const qint64 id = insertProduction(djh, daysBack(30 * m), spread(200));
        auditSc(id, djh);
    }
}

void BM_ReturnPickerList(benchmark::State &state)
{
    openFreshCopy();
    receiptsOfAYear();
    int rows = 0;
    const QString sql = deptdocs::productionGoodsSql(deptdocs::productionReturnKind(), false);
    for (auto _ : state) rows = openSelect(sql, {QStringLiteral("100001"), QStringLiteral("100001")}).rowCount();
    state.counters["products"] = rows;
}
BENCHMARK(BM_ReturnPickerList)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_ReceiptPickerList(benchmark::State &state)
{
    openFreshCopy();
    int rows = 0;
    const QString sql = deptdocs::productionGoodsSql(deptdocs::productionKind(), false);
    for (auto _ : state) rows = openSelect(sql).rowCount();
    state.counters["products"] = rows;
}
BENCHMARK(BM_ReceiptPickerList)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// 300 products put into the cart with their proposed values (a return: the first batch each).
void BM_BulkAdd300(benchmark::State &state)
{
    openFreshCopy();
    const std::vector<QString> products = spread(300);
    for (auto _ : state) {
        Transaction tx(db());
        for (const QString &p : products) deptdocs::addProductionCartRow(deptdocs::productionReturnKind(), p, QStringLiteral("100001"));
        tx.commit();
        state.PauseTiming();
        execSql(QStringLiteral("delete from jxc_tempspxf2"));
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BulkAdd300)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// The query views as the form runs them (documents and summary by the
// production rules, the ledger lines by the kit's), over a year of receipts.
void queryView(benchmark::State &state, docs::QueryView view)
{
    openFreshCopy();
    // The generated products have no class; the ledger lines view lists
    // classed products only.
    execSql(QStringLiteral("update jxc_goods set gc_sn=(select min(gc_sn) from jxc_goodsclass) where ifnull(gc_sn,'')=''"));
    receiptsOfAYear();
    docs::DocFilter f;
    f.from = kToday.addDays(-365).toString(QStringLiteral("yyyy-MM-dd"));
    f.toExclusive = kToday.addDays(1).toString(QStringLiteral("yyyy-MM-dd"));
    int rows = 0;
    for (auto _ : state) {
        Params ps;
        const DocKind &k = deptdocs::productionKind();
        const QString sql = view == docs::QueryView::Documents ? prodquery::documentsSql(k, f, ps)
                            : view == docs::QueryView::Summary ? prodquery::summarySql(k, f, ps)
                                                               : docs::querySql(k, view, f, ps);
        rows = openSelect(sql, ps).rowCount();
    }
    countRows(state, rows);
}
void BM_QueryDocumentsYear(benchmark::State &state) { queryView(state, docs::QueryView::Documents); }
void BM_QuerySummaryYear(benchmark::State &state) { queryView(state, docs::QueryView::Summary); }
void BM_QueryLinesYear(benchmark::State &state) { queryView(state, docs::QueryView::Lines); }
BENCHMARK(BM_QueryDocumentsYear)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_QuerySummaryYear)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_QueryLinesYear)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    workAsAdministrator();
    csKc = QStringLiteral("1");
    if (!haveReferenceBook()) return 1;
    return runBenchmarks(argc, argv, workPath());
}
