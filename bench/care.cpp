// Maintenance and service records on the reference book, which bench_posting
// generates into $HALVORA_BENCH_DIR (default /tmp/halvora-bench): run
// bench_posting once before this one. The first run derives a care book from
// it (untimed): 30,000 batches in jxc_tkc (from 12,000), the sales ledger's
// rows as audited sales documents with batch numbers (five years, 800
// customers), 20,000 maintenance records (jxc_yhjl) and 10,000 service
// records (jxc_fwjl) over the five years, named on five workers. Every
// measurement works on a fresh copy of it, through the routines the forms call.
//
// Targets: a warehouse's batch list under 300 ms; a customer's distinct sold
// batches under 300 ms; adding a line to the cart under 50 ms; saving 200
// lines under 200 ms; each query view (detail and summary, maintenance and
// service) over a year under 300 ms; a worker rename under 500 ms.
#include "bench/book.h"
#include "books/schema_upgrade.h"
#include "care/care_queries.h"
#include "care/care_records.h"
#include "care/tf_yhjl.h"
#include "care/workers.h"
#include "ui/data_grid.h"
#include "ui/dataset.h"

#include <QApplication>
#include <QDir>
#include <benchmark/benchmark.h>

namespace {

using namespace book;

constexpr int kBatches = 30000;
constexpr int kMaintenance = 20000;
constexpr int kService = 10000;

QString careBookPath() { return benchDir() + QStringLiteral("/book-%1-v4-care-v2.mdb").arg(kSeed); }
QString workPath() { return benchDir() + QStringLiteral("/work-care.mdb"); }

void openFreshCopy()
{
    book::openFreshCopy(careBookPath(), workPath());
    setLogin();
    roleSn = QStringLiteral("100001");
    adminSn = QStringLiteral("100001");
}

// Five years of days from 2020-01-01: day d of n spread evenly.
const char *kDayOf = "date('2020-01-01','+'||(%1*1826/%2)||' days')";

void deriveCareBook()
{
    book::openFreshCopy(basePath(), workPath());
    setLogin();
    upgradeDatabase();
    Transaction tx(db());
    // Products as the lists show them: short code, specification, maker.
    execSql(QStringLiteral("update jxc_goods set g_jm='QX'||substr(g_sn,5),gg_name=(cast(substr(g_sn,5) as integer)%50)||'ml',"
                           "g_sccs='厂家'||(cast(substr(g_sn,5) as integer)%40),gc_sn='1000' where g_sn<>'00000000'"));
    // Batches: the ledger's stock rows get batch numbers, more batches are
    // added (70 % main warehouse) until there are kBatches.
    execSql(QStringLiteral("update jxc_tkc set t_ph='L'||(id%6),t_yxq='2027-0'||(1+id%6)||'-01',"
                           "t_scrq='2024-0'||(1+id%6)||'-01',t_mjph='M'||(id%6)"));
    const int have = queryScalar(QStringLiteral("select count(*) from jxc_tkc")).toInt();
    execSql(QStringLiteral("with recursive n(i) as (select 0 union all select i+1 from n where i<?) "
                           "insert into jxc_tkc (g_sn,ck_sn,t_sl,t_ph,t_yxq,t_scrq,t_mjph,t_jhrq) "
                           "select 10000000+(i*7919)%4000,case when i%10<7 then '100001' when i%10<9 then '100002' "
                           "else '100003' end,i%25-2,'B'||(100000+i),'2026-'||substr('0'||(1+i%12),-2)||'-15',"
                           "'2023-'||substr('0'||(1+i%12),-2)||'-15','S'||(i%97),'2023-01-01' from n"),
            {kBatches - have - 1});
    // The sales ledger as audited sales documents; a line's batch is one of
    // six per product.
    execSql(QStringLiteral("insert into jxc_lsxsd (gl_djh,kh_sn,ck_sn,ls_xsrq,ls_yfje,ls_sfje,u_sn,ls_note,a_name,ls_status,"
                           "ls_jsfs,ls_kmmc) select gl_djh,min(ghs_sn),min(ck_sn),min(gl_kdrq),sum(gl_zje),sum(gl_zje),'100001',"
                           "'','admin',1,1,'现金' from jxc_goodslist where gl_flag='xs' group by gl_djh"));
    execSql(QStringLiteral("insert into jxc_lsxssp (gl_djh,g_sn,ls_sl,ls_zsl,g_zhxs,ls_dj,ls_je,ls_zje,ls_zcb,ls_cbj,ls_lsj,"
                           "ls_taxdj,ls_taxje,ls_tax,ls_dzl,ls_cksl,ls_qxsl,a_name,t_zp,g_tmbz,t_ph,t_yxq,t_scrq,t_mjph) "
                           "select gl_djh,g_sn,gl_sl,gl_sl,1,gl_dj,gl_zje,gl_zje,gl_zcb,gl_cbj,0,gl_dj,0,0,1,gl_sl,0,'admin',"
                           "'','','L'||(id%6),'2027-0'||(1+id%6)||'-01','2024-0'||(1+id%6)||'-01','M'||(id%6) "
                           "from jxc_goodslist where gl_flag='xs' order by id"));
    // Workers: the built-in one names 40 % of the records, four others 15 % each.
    for (const char *name : {"李明", "王芳", "张伟", "刘洋"})
        execSql(QStringLiteral("insert into jxc_azg (az_sn,az_name,az_jm,az_duty,az_tele,az_address) values "
                               "((select max(az_sn)+1 from jxc_azg),?,'','养护员','','')"),
                {QString::fromUtf8(name)});
    const QString worker = QStringLiteral("case when i%20<8 then '默认维护员' when i%20<11 then '李明' when i%20<14 "
                                          "then '王芳' when i%20<17 then '张伟' else '刘洋' end");
    execSql(QStringLiteral("with recursive n(i) as (select 0 union all select i+1 from n where i<?) "
                           "insert into jxc_yhjl (yh_rq,yh_sl,yh_wgzl,yh_wd,yh_sd,yh_csjg,g_sn,ck_sn,a_name,az_name,t_ph,t_mjph,"
                           "t_scrq,t_yxq) select %1,1+i%9,case when i%50=0 then '破损' else '良好' end,'2'||(i%10),"
                           "'4'||(i%10)||'％',case when i%50=0 then '不合格' else '合格' end,10000000+(i*7919)%4000,"
                           "case when i%10<7 then '100001' when i%10<9 then '100002' else '100003' end,'admin',%2,"
                           "'B'||(100000+i),'S'||(i%97),'2023-01-15','2026-01-15' from n")
                .arg(QString::fromLatin1(kDayOf).arg(QStringLiteral("i")).arg(kMaintenance), worker),
            {kMaintenance - 1});
    execSql(QStringLiteral("with recursive n(i) as (select 0 union all select i+1 from n where i<?) "
                           "insert into jxc_fwjl (fw_rq,fw_sl,fw_nr,fw_cljg,g_sn,kh_sn,a_name,az_name,t_ph,t_mjph,t_scrq,t_yxq) "
                           "select %1,1+i%3,'校准','正常',10000000+(i*7919)%4000,100001+(i*31)%800,'admin',%2,"
                           "'L'||(i%6),'M'||(i%6),'2024-0'||(1+i%6)||'-01','2027-0'||(1+i%6)||'-01' from n")
                .arg(QString::fromLatin1(kDayOf).arg(QStringLiteral("i")).arg(kService), worker),
            {kService - 1});
    tx.commit();
    db().execScript(QStringLiteral("analyze"));
    db().close();
    QFile::remove(careBookPath());
    QFile::copy(workPath(), careBookPath());
}

// The customer with the most audited sales lines.
QString busiestCustomer()
{
    return queryScalar(QStringLiteral("select d.kh_sn from jxc_lsxsd d join jxc_lsxssp s on s.gl_djh=d.gl_djh "
                                      "where d.ls_status=1 group by d.kh_sn order by count(*) desc limit 1"));
}

DateRange lastYear() { return {QStringLiteral("2024-01-01"), QStringLiteral("2024-12-31")}; }

// ---------------------------------------------------------------- batch lists

void BM_WarehouseBatchList(benchmark::State &state)
{
    openFreshCopy();
    Dataset q;
    for (auto _ : state) openStockBatches(q, QStringLiteral("100001"));
    countRows(state, q.recordCount());
}
BENCHMARK(BM_WarehouseBatchList)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_CustomerSoldBatches(benchmark::State &state)
{
    openFreshCopy();
    const QString kh = busiestCustomer();
    Dataset q;
    for (auto _ : state) openSoldBatches(q, kh);
    countRows(state, q.recordCount());
}
BENCHMARK(BM_CustomerSoldBatches)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// The maintenance form's activation as the operator meets it: the class
// tree, the warehouses and workers, the cart emptied and the default
// warehouse's batch list shown in its grid.
void BM_MaintenanceFormActivate(benchmark::State &state)
{
    openFreshCopy();
    TF_Yhjl form;
    for (auto _ : state) {
        form.FormActivate();
        QCoreApplication::processEvents();
    }
    countRows(state, form.gridJh->rowCount());
}
BENCHMARK(BM_MaintenanceFormActivate)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// ---------------------------------------------------------------- the cart

// A direct add as the batch list's double click runs it: the duplicate check,
// the insert, the cart grid reopened; the cart grows to 200 lines.
void BM_AddLine(benchmark::State &state)
{
    openFreshCopy();
    Dataset list, cartRows;
    openStockBatches(list, QStringLiteral("100001"));
    const CareCart cart = CareCart::thisRun();
    cart.clear();
    int row = 0;
    for (auto _ : state) {
        list.moveTo(row++ * 50);
        const CareBatch b = batchAt(list);
        if (!cart.has(b)) cart.add(b, 1);
        cart.open(cartRows);
        benchmark::DoNotOptimize(cartRows.isEmpty());
    }
    state.counters["lines"] = cart.count();
}
BENCHMARK(BM_AddLine)->Unit(benchmark::kMillisecond)->Iterations(200)->UseRealTime();

// The save of a 200-line cart: the checks, the copy into the records and the
// emptying in one transaction, the cart grid reopened. Arg 0 maintenance, 1 service.
void BM_Save200Lines(benchmark::State &state)
{
    openFreshCopy();
    const bool service = state.range(0) == 1;
    const QString kh = busiestCustomer();
    Dataset list, cartRows;
    openStockBatches(list, QStringLiteral("100001"));
    const CareCart cart = CareCart::thisRun();
    for (auto _ : state) {
        state.PauseTiming();
        cart.clear();
        for (int i = 0; i < 200 && list.moveTo(i * (list.recordCount() / 200)); ++i) cart.add(batchAt(list), 1 + i % 3);
        state.ResumeTiming();
        if (service) {
            if (!serviceRefusal(cart, QStringLiteral("校准"), QStringLiteral("正常")).isEmpty()) state.SkipWithError("refused");
            saveService(cart, {QStringLiteral("2024-12-31"), QStringLiteral("校准"), QStringLiteral("正常"),
                               kh, QStringLiteral("李明")});
        } else {
            if (!maintenanceRefusal(cart, QStringLiteral("良好"), QStringLiteral("合格")).isEmpty()) state.SkipWithError("refused");
            saveMaintenance(cart, {QStringLiteral("2024-12-31"), QStringLiteral("良好"), QStringLiteral("-5"),
                                   QStringLiteral("45%"), QStringLiteral("合格"), QStringLiteral("100001"),
                                   QStringLiteral("李明")});
        }
        cart.open(cartRows);
    }
}
BENCHMARK(BM_Save200Lines)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime()->ArgName("service")->Arg(0)->Arg(1);

// ---------------------------------------------------------------- the queries

// The views over last year, every place and worker. Arg: 0 maintenance
// detail, 1 maintenance summary, 2 service detail, 3 service summary.
void BM_QueryYear(benchmark::State &state)
{
    openFreshCopy();
    Dataset q;
    CareQuery f;
    f.range = lastYear();
    void (*const views[])(Dataset &, const CareQuery &) = {searchMaintenanceDetail, searchMaintenanceSummary,
                                                            searchServiceDetail, searchServiceSummary};
    for (auto _ : state) views[state.range(0)](q, f);
    countRows(state, q.recordCount());
}
BENCHMARK(BM_QueryYear)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime()->ArgName("view")->DenseRange(0, 3);

// The same views with a worker and a key, as a narrowed search runs.
void BM_QueryYearNarrowed(benchmark::State &state)
{
    openFreshCopy();
    Dataset q;
    CareQuery f;
    f.range = lastYear();
    f.worker = QStringLiteral("李明");
    f.key = state.range(0) < 2 ? QStringLiteral("合格") : QStringLiteral("正常");
    void (*const views[])(Dataset &, const CareQuery &) = {searchMaintenanceDetail, searchMaintenanceSummary,
                                                            searchServiceDetail, searchServiceSummary};
    for (auto _ : state) views[state.range(0)](q, f);
    countRows(state, q.recordCount());
}
BENCHMARK(BM_QueryYearNarrowed)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime()->ArgName("view")->DenseRange(0, 3);

// ---------------------------------------------------------------- workers

// A rename carried into the records: Arg 0 the built-in worker (12,000 of
// the 30,000 records), 1 a worker with 4,500, 2 a worker named on all 30,000.
void BM_WorkerRename(benchmark::State &state)
{
    const QString sn = state.range(0) == 0 ? QStringLiteral("100001") : state.range(0) == 1 ? QStringLiteral("100002")
                                                                                             : QStringLiteral("100003");
    int rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        openFreshCopy();
        if (state.range(0) == 2) {
            execSql(QStringLiteral("update jxc_yhjl set az_name='王芳'"));
            execSql(QStringLiteral("update jxc_fwjl set az_name='王芳'"));
        }
        Dataset q;
        searchWorkers(q, QString());
        q.locate(QStringLiteral("az_sn"), sn);
        const qlonglong id = qlonglong(q.num(QStringLiteral("id")));
        const QString name = q.text(QStringLiteral("az_name"));
        rows = queryScalar(QStringLiteral("select (select count(*) from jxc_yhjl where az_name=?)+"
                                          "(select count(*) from jxc_fwjl where az_name=?)"),
                           {name, name})
                   .toInt();
        state.ResumeTiming();
        const QString refused = modifyWorker(q, id, {name + QStringLiteral("甲"), QStringLiteral("养护员"), {}, {}});
        if (!refused.isEmpty()) state.SkipWithError(qPrintable(refused));
    }
    state.counters["records"] = rows;
}
BENCHMARK(BM_WorkerRename)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime()->ArgName("worker")->DenseRange(0, 2);

// The delete guard of a worker named in no record: both tables searched.
void BM_WorkerDeleteGuard(benchmark::State &state)
{
    openFreshCopy();
    for (auto _ : state) benchmark::DoNotOptimize(workerDeleteRefusal(QStringLiteral("100009"), QStringLiteral("无此人")));
}
BENCHMARK(BM_WorkerDeleteGuard)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QDir().mkpath(benchDir());
    if (!haveReferenceBook()) return 1;
    dataModule();
    if (!QFile::exists(careBookPath())) {
        std::fprintf(stderr, "deriving the care book...\n");
        deriveCareBook();
    }
    return runBenchmarks(argc, argv, workPath());
}
