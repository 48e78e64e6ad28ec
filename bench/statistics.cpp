// The month-end statistics on the posting engine's reference book (five
// years of a small trader, ~850,000 stock-ledger rows), which bench_posting
// generates into $HALVORA_BENCH_DIR (default /tmp/halvora-bench): run
// bench_posting once before this one.
//
// The first run derives a statistics book from it (untimed): ten salesmen of
// both commission schemes (every other profit salesman with a minimum
// profit) behind the sales and their receivables, goods of every commission
// class, audited sales headers and lines behind the ledger's sales, a return
// of one piece for every 25th sales row, and over the five years weekly
// transfers and damage and monthly stocktakes of the hottest products; the
// ledger's running figures are then walked once and the book gets the
// indexes of the current release, without planner statistics (the program
// gathers none). Every measurement reads that book; the cancel works on a
// fresh copy of it.
//
//   bench_statistics                            all measurements
//   bench_statistics --benchmark_filter=Summary the purchase-sales-stock summary
#include "base/fast_sql.h"
#include "base/prompter.h"
#include "books/commission.h"
#include "books/ledger_reports.h"
#include "books/schema_upgrade.h"
#include "engine/ledger_walk.h"
#include "engine/un_check.h"
#include "reports/salesman_sales.h"
#include "bench/book.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

using namespace book;

QString statsBookPath() { return benchDir() + QStringLiteral("/book-%1-v4-statistics-v3.mdb").arg(kSeed); }
QString workPath() { return benchDir() + QStringLiteral("/work-statistics.mdb"); }

void deriveStatisticsBook()
{
    book::openFreshCopy(basePath(), workPath());
    addReceiptDocs();
    Transaction tx(db());
    for (int i = 0; i < 10; ++i)
        execSql(QStringLiteral("insert into jxc_user (u_sn,u_name,u_jm,u_xs,u_cg,u_kc,u_jy,u_tcfs,u_tc,u_zdlr,ck_sn) "
                               "values (?,?,'',1,0,0,0,?,?,?,'-1')"),
                {QString::number(100002 + i), QStringLiteral("业务员%1").arg(i), i % 2, i % 2 ? 10 : 5, i % 4 == 3 ? 2 : 0});
    // Goods of every class: 7 per piece, 8 by amount, 9 by profit in the last digit of the code.
    execSql(QStringLiteral("update jxc_goods set g_tclb=case substr(g_sn,-1) when '7' then 1 when '8' then 2 when '9' then 3 "
                           "else 0 end,g_tc=case substr(g_sn,-1) when '7' then 2 when '8' then 3 when '9' then 10 else 0 end "
                           "where g_sn<>'00000000'"));
    // Sales by the salesman of the number's last digit, with their headers, lines and receivables.
    const QString salesmanOf = QStringLiteral("cast(100002+cast(substr(%1,-1) as integer) as text)");
    execSql(QStringLiteral("update jxc_goodslist set u_name='业务员'||substr(gl_djh,-1) where gl_flag='xs'"));
    execSql(QStringLiteral("insert into jxc_lsxsd (gl_djh,kh_sn,ck_sn,ls_xsrq,ls_yfje,ls_sfje,u_sn,ls_note,a_name,ls_status,"
                           "ls_checker,ls_chkrq,ls_yhje,ls_hkje,ls_lr,ls_jsfs,ls_kmmc,ls_th,gl_djh2,ht_sn,ls_yf,ls_bzf,ls_yffs) "
                           "select gl_djh,min(ghs_sn),min(ck_sn),min(gl_kdrq),sum(gl_zje),sum(gl_zje),%1,'','admin',1,'admin',"
                           "substr(min(gl_kdrq),1,10),0,0,sum(gl_lr),1,'现金',0,'','',0,0,'' from jxc_goodslist "
                           "where gl_flag='xs' group by gl_djh")
                .arg(salesmanOf.arg(QStringLiteral("gl_djh"))));
    execSql(QStringLiteral("insert into jxc_lsxssp (gl_djh,g_sn,ls_sl,ls_zsl,g_zhxs,ls_dj,ls_je,ls_zje,ls_zcb,ls_cbj,ls_dzl,"
                           "ls_cksl,ls_qxsl,a_name,t_zp) select gl_djh,g_sn,gl_sl,gl_sl,1,gl_dj,gl_je,gl_zje,gl_zcb,gl_cbj,1,"
                           "gl_sl,0,'admin','' from jxc_goodslist where gl_flag='xs' order by id"));
    execSql(QStringLiteral("update jxc_ysyfk set u_sn=%1 where k_type='kh'").arg(salesmanOf.arg(QStringLiteral("gl_djh"))));
    // One piece of every 25th sales row comes back in the evening.
    execSql(QStringLiteral("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,dw_name,gl_dj,gl_sl,gl_zje,gl_je,"
                           "gl_cbj,gl_zcb,gl_lr,ck_sn,ck_name,ghs_sn,ghs_name,u_name,a_name,gl_checker,gl_chkrq,gl_dzl,gl_sysl,"
                           "t_ph,t_yxq,t_scrq,t_mjph) select 'xt','XT'||substr(gl_djh,3),substr(gl_kdrq,1,11)||'21:00',g_sn,"
                           "g_name,dw_name,gl_dj,-1,-gl_dj,-gl_dj,gl_cbj,-gl_cbj,-(gl_dj-gl_cbj),ck_sn,ck_name,ghs_sn,ghs_name,"
                           "u_name,a_name,gl_checker,gl_chkrq,1,0,'','','','' from jxc_goodslist where gl_flag='xs' and id%25=0 "
                           "order by id"));
    execSql(QStringLiteral("insert into jxc_xsthd (gl_djh,kh_sn,ck_sn,th_xsrq,th_yfje,th_sfje,th_hkje,u_sn,th_note,th_status,"
                           "th_checker,th_chkrq,th_jsfs,th_kmmc,a_name,th_lr) select gl_djh,min(ghs_sn),min(ck_sn),min(gl_kdrq),"
                           "-sum(gl_zje),-sum(gl_zje),0,%1,'',1,'admin',substr(min(gl_kdrq),1,10),1,'现金','admin',-sum(gl_lr) "
                           "from jxc_goodslist where gl_flag='xt' group by gl_djh")
                .arg(salesmanOf.arg(QStringLiteral("gl_djh"))));
    execSql(QStringLiteral("insert into jxc_xsthsp (gl_djh,g_sn,th_sl,th_zsl,g_zhxs,th_dj,th_je,th_zje,th_zcb,th_cbj,th_dzl,"
                           "a_name) select gl_djh,g_sn,1,1,1,gl_dj,-gl_zje,-gl_zje,-gl_zcb,gl_cbj,1,'admin' from jxc_goodslist "
                           "where gl_flag='xt' order by id"));
    execSql(QStringLiteral("insert into jxc_ysyfk (gl_djh,k_rq,k_fkfs,k_yfje,k_sfje,k_qcje,k_yhje,k_ljje,k_flag,k_type,k_djlx,"
                           "k_djtxt,k_ghskh,u_sn,a_name,k_note) select gl_djh,th_xsrq,'现金',th_yfje,th_sfje,0,0,0,1,'kh','XT',"
                           "'销售退货单',kh_sn,u_sn,'admin','' from jxc_xsthd"));
    // Weekly transfers and damage, monthly stocktakes of the twenty hottest products.
    const std::vector<QString> hot = hottest(20);
    FastStmt row(db(), "insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,dw_name,gl_dj,gl_sl,gl_zje,gl_je,gl_cbj,"
                       "gl_zcb,gl_lr,ck_sn,ck_name,ghs_sn,ghs_name,u_name,a_name,gl_checker,gl_chkrq,gl_dzl,gl_sysl,t_ph,t_yxq,"
                       "t_scrq,t_mjph) select ?,?,?,g_sn,g_name,dw_name,g_jj,?,g_jj*?,g_jj*?,g_jj,g_jj*?,0,?,'','','','','admin',"
                       "'admin',?,1,0,'','','','' from jxc_goods where g_sn=?");
    auto put = [&](const char *flag, const QString &djh, const QDate &day, const QString &g, double sl, const char *ck) {
        const QString when = day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 18:30");
        row.reset();
        row.bind(1, QString::fromLatin1(flag)).bind(2, djh).bind(3, when).bind(4, sl).bind(5, sl).bind(6, sl).bind(7, sl);
        row.bind(8, QString::fromLatin1(ck)).bind(9, when.left(10)).bind(10, g);
        row.run();
    };
    for (QDate d = kToday.addYears(-5); d <= kToday; d = d.addDays(7)) {
        const QString stem = d.toString(QStringLiteral("yyMMdd"));
        for (int i = 0; i < 5; ++i) {
            const QString &g = hot[(d.dayOfYear() + i) % hot.size()];
            put("db", QStringLiteral("DB") + stem + QStringLiteral("19001"), d, g, -3, "100001");
            put("db", QStringLiteral("DB") + stem + QStringLiteral("19001"), d, g, 3, "100002");
            put("bs", QStringLiteral("BS") + stem + QStringLiteral("19001"), d, g, -1, "100001");
        }
        if (d.day() <= 7)
            for (const QString &g : hot) put("pd", QStringLiteral("PD") + stem + QStringLiteral("19001"), d, g, -1, "100001");
    }
    tx.commit();
    recalcGoodsListAll();
    // The indexes of the current release; no planner statistics, as a user's book.
    upgradeDatabase();
    if (db().tableExists(QStringLiteral("sqlite_stat1"))) db().execScript(QStringLiteral("delete from sqlite_stat1"));
    db().close();
    QFile::remove(statsBookPath());
    QFile::copy(workPath(), statsBookPath());
}

void openStatisticsBook()
{
    db().close();
    db().open(statsBookPath(), false);
    setFixedNow(QDateTime(kToday, QTime(12, 0)));
}

// A period ending with kToday: a month, a year or all five.
template <class Q>
Q period(int days)
{
    Q q;
    q.from = days > 0 ? kToday.addDays(-days).toString(QStringLiteral("yyyy-MM-dd")) : QStringLiteral("2000-01-01");
    q.until = kToday.addDays(1).toString(QStringLiteral("yyyy-MM-dd"));
    return q;
}
const int kMonth = 30, kYear = 365, kAll = 0;

int rowsOf(const BoundSql &b) { return openSelect(b.sql, b.params).rowCount(); }

// ---------------------------------------------------------------- 进销存汇总

void BM_Summary(benchmark::State &state)
{
    StockSummaryQuery q = period<StockSummaryQuery>(int(state.range(0)));
    q.costView = state.range(1) != 0;
    int rows = 0;
    for (auto _ : state) rows = rowsOf(stockSummarySql(q));
    countRows(state, rows);
}
BENCHMARK(BM_Summary)
    ->ArgsProduct({{kMonth, kYear, kAll}, {0, 1}})
    ->ArgNames({"days", "cost"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// ---------------------------------------------------------------- 进销存明细

void BM_DetailOfOneProductFiveYears(benchmark::State &state)
{
    LedgerFilter f = period<LedgerFilter>(kAll);
    f.key = hottest(1).front();
    f.exact = true;
    int rows = 0;
    for (auto _ : state) rows = rowsOf(stockMovesSql(f));
    countRows(state, rows);
}
BENCHMARK(BM_DetailOfOneProductFiveYears)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DetailOfEveryProductAMonth(benchmark::State &state)
{
    const LedgerFilter f = period<LedgerFilter>(kMonth);
    int rows = 0;
    for (auto _ : state) rows = rowsOf(stockMovesSql(f));
    countRows(state, rows);
}
BENCHMARK(BM_DetailOfEveryProductAMonth)->Unit(benchmark::kMillisecond)->UseRealTime();

// A sale of the hottest product a month back cancelled from the detail of
// that product, and the detail read again.
void BM_CancelFromTheDetail(benchmark::State &state)
{
    FixedAnswer yes(true);
    const UnCheckOptions quiet{.confirm = false};
    for (auto _ : state) {
        state.PauseTiming();
        book::openFreshCopy(statsBookPath(), workPath());
        LedgerFilter f = period<LedgerFilter>(kAll);
        f.key = hottest(1).front();
        f.exact = true;
        const QString djh = queryScalar(QStringLiteral("select gl_djh from jxc_goodslist where gl_flag='xs' and g_sn=? and "
                                                       "gl_kdrq>=? order by gl_kdrq limit 1"),
                                        {f.key, daysBack(30)});
        warm({f.key}, daysBack(30));
        state.ResumeTiming();
        unCheckDoc(djh, yes, quiet);
        benchmark::DoNotOptimize(rowsOf(stockMovesSql(f)));
    }
    openStatisticsBook();
}
BENCHMARK(BM_CancelFromTheDetail)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// ---------------------------------------------------------------- commission

void BM_CommissionSummary(benchmark::State &state)
{
    const CommissionQuery q = period<CommissionQuery>(int(state.range(0)));
    int rows = 0;
    for (auto _ : state) rows = rowsOf(commissionSummarySql(q));
    countRows(state, rows);
}
BENCHMARK(BM_CommissionSummary)->Arg(kMonth)->Arg(kYear)->ArgName("days")->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CommissionDetail(benchmark::State &state)
{
    const CommissionQuery q = period<CommissionQuery>(int(state.range(0)));
    int rows = 0;
    for (auto _ : state) rows = rowsOf(commissionDetailSql(q));
    countRows(state, rows);
}
BENCHMARK(BM_CommissionDetail)->Arg(kMonth)->Arg(kYear)->ArgName("days")->Unit(benchmark::kMillisecond)->UseRealTime();

// The detail as a user meets it on opening the window: the first query of a
// connection opened just before (the book's file in the system's cache, the
// connection's own cache empty).
void BM_CommissionDetailFirstRun(benchmark::State &state)
{
    const CommissionQuery q = period<CommissionQuery>(int(state.range(0)));
    int rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        openStatisticsBook();
        state.ResumeTiming();
        rows = rowsOf(commissionDetailSql(q));
    }
    countRows(state, rows);
}
BENCHMARK(BM_CommissionDetailFirstRun)->Arg(kYear)->ArgName("days")->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---------------------------------------------------------------- the salesman tabs

// Each tab over every salesman and one (业务员3); the lines below the first
// row are read with the list, as the window does.
void BM_SalesmanDocuments(benchmark::State &state)
{
    SalesmanSalesFilter f = period<SalesmanSalesFilter>(int(state.range(0)));
    if (state.range(1)) f.salesmanName = QStringLiteral("业务员3");
    int rows = 0;
    for (auto _ : state) {
        const BoundSql b = salesmanDocumentsSql(f);
        const ResultSet rs = openSelect(b.sql, b.params);
        rows = rs.rowCount();
        if (rows) benchmark::DoNotOptimize(rowsOf(salesmanDocumentLinesSql(rs.text(0, "djh"))));
    }
    countRows(state, rows);
}

void BM_SalesmanGoodsSummary(benchmark::State &state)
{
    SalesmanSalesFilter f = period<SalesmanSalesFilter>(int(state.range(0)));
    if (state.range(1)) f.salesmanName = QStringLiteral("业务员3");
    int rows = 0;
    for (auto _ : state) {
        const BoundSql b = salesmanGoodsSummarySql(f);
        const ResultSet rs = openSelect(b.sql, b.params);
        rows = rs.rowCount();
        if (rows) benchmark::DoNotOptimize(rowsOf(salesmanGoodsLinesSql(f, rs.text(0, "g_sn"))));
    }
    countRows(state, rows);
}

void BM_SalesmanGoodsDetail(benchmark::State &state)
{
    SalesmanSalesFilter f = period<SalesmanSalesFilter>(int(state.range(0)));
    if (state.range(1)) f.salesmanName = QStringLiteral("业务员3");
    int rows = 0;
    for (auto _ : state) rows = rowsOf(salesmanGoodsDetailSql(f));
    countRows(state, rows);
}

#define SALESMAN_TAB(fn)                                                                                                     \
    BENCHMARK(fn)->ArgsProduct({{kMonth, kYear}, {0, 1}})->ArgNames({"days", "one"})->Unit(benchmark::kMillisecond)->UseRealTime()
SALESMAN_TAB(BM_SalesmanDocuments);
SALESMAN_TAB(BM_SalesmanGoodsSummary);
SALESMAN_TAB(BM_SalesmanGoodsDetail);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    workAsAdministrator();
    if (!haveReferenceBook()) return 1;
    if (!QFile::exists(statsBookPath())) {
        std::fprintf(stderr, "deriving the statistics book...\n");
        deriveStatisticsBook();
    }
    openStatisticsBook();
    return runBenchmarks(argc, argv, workPath());
}
