// Cancelling audits on the posting engine's reference book (five years of a
// small trader, ~850,000 stock-ledger rows), which bench_posting generates
// into $HALVORA_BENCH_DIR (default /tmp/halvora-bench) the first time it runs:
// run bench_posting once before this one.
//
// Every measurement works on a fresh copy of the book; the documents it
// cancels are posted first (untimed) with the real postings.
#include "core/clock.h"
#include "core/dataModule.h"
#include "core/loginState.h"
#include "posting/postdocs.h"
#include "posting/unCheck.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <vector>

namespace {

const QDate kToday(2024, 12, 31);

QString benchDir()
{
    const QByteArray env = qgetenv("HALVORA_BENCH_DIR");
    return env.isEmpty() ? QStringLiteral("/tmp/halvora-bench") : QString::fromLocal8Bit(env);
}
QString bookPath() { return benchDir() + QStringLiteral("/book-20241231-v2.mdb"); }
QString workPath() { return benchDir() + QStringLiteral("/work-uncheck.mdb"); }

void openFreshCopy()
{
    db().close();
    QFile::remove(workPath());
    if (!QFile::copy(bookPath(), workPath())) {
        std::fprintf(stderr, "cannot copy the book to %s\n", qPrintable(workPath()));
        std::exit(1);
    }
    db().open(workPath(), false);
    setFixedNow(QDateTime(kToday, QTime(12, 0)));
}

QString daysBack(int n, int minute = 0)
{
    return kToday.addDays(-n).toString(QStringLiteral("yyyy-MM-dd")) +
           QStringLiteral(" %1:%2").arg(10 + minute / 60, 2, 10, QLatin1Char('0')).arg(minute % 60, 2, 10, QLatin1Char('0'));
}

std::vector<QString> hottest(int n)
{
    std::vector<QString> out;
    const ResultSet rs = openSelect(QStringLiteral("select g_sn from jxc_goodslist where ck_sn='100001' group by g_sn "
                                                   "order by count(*) desc limit ?"),
                                    {n});
    for (int r = 0; r < rs.rowCount(); ++r) out.push_back(rs.text(r, 0));
    return out;
}

// A sale of two of each product, settled later, audited.
void postSale(const QString &djh, const QString &date, const std::vector<QString> &products)
{
    {
        Transaction tx(db());
        execSql(QStringLiteral("insert into jxc_lsxsd (gl_djh,kh_sn,ck_sn,ls_xsrq,ls_yfje,ls_sfje,u_sn,ls_note,a_name,ls_status,"
                               "ls_jsfs,ls_kmmc) values (?,'100002','100001',?,0,0,'100001','','admin',0,1,'现金')"),
                {djh, date});
        for (const QString &p : products)
            execSql(QStringLiteral("insert into jxc_lsxssp (gl_djh,g_sn,ls_sl,ls_zsl,g_zhxs,ls_dj,ls_je,ls_zje,ls_zcb,ls_cbj,"
                                   "ls_lsj,ls_taxdj,ls_taxje,ls_tax,ls_dzl,ls_cksl,ls_qxsl,a_name,t_zp,g_tmbz,t_ph,t_yxq,"
                                   "t_scrq,t_mjph) values (?,?,2,2,1,50,100,100,60,30,0,50,0,0,1,2,0,'admin','','','','','','')"),
                    {djh, p});
        tx.commit();
    }
    const QString refused = auditXs(djh);
    if (!refused.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(refused));
        std::exit(1);
    }
}

void postReceipt(const QString &djh, const QString &date, const std::vector<QString> &products)
{
    {
        Transaction tx(db());
        execSql(QStringLiteral("insert into jxc_jhd (gl_djh,ghs_sn,ck_sn,j_jhrq,j_yfje,j_sfje,u_sn,j_note,a_name,j_status,"
                               "j_jsfs,j_kmmc) values (?,'100002','100001',?,0,0,'100001','','admin',0,1,'现金')"),
                {djh, date});
        for (const QString &p : products)
            execSql(QStringLiteral("insert into jxc_jhsp (gl_djh,g_sn,jh_sl,jh_zsl,jh_dj,jh_je,jh_zje,jh_tax,jh_taxje,jh_dzl,"
                                   "jh_rksl,a_name,t_ph,t_yxq,t_scrq,t_mjph) values (?,?,10,10,50,500,500,0,0,1,10,'admin',"
                                   "'','','','')"),
                    {djh, p});
        tx.commit();
    }
    const QString refused = auditCj(djh);
    if (!refused.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(refused));
        std::exit(1);
    }
}

// The pages a cancel works on, read once (untimed), as a program at work has them cached.
void warm(const std::vector<QString> &products, const QString &from)
{
    for (const QString &p : products)
        queryScalar(QStringLiteral("select sum(gl_kc+gl_sqsl) from jxc_goodslist where g_sn=? and ck_sn='100001' and gl_kdrq>=?"),
                    {p, from});
    queryScalar(QStringLiteral("select sum(xj_ljje) from jxc_xjyh where xj_kmmc='现金' and xj_rq>=?"), {from});
    queryScalar(QStringLiteral("select sum(k_ljje) from jxc_ysyfk where k_ghskh='100002' and k_rq>=?"), {from});
}

// A 200-line sale of the 50 busiest products dated 90 days back (target: under 1 s).
void BM_CancelSale200Lines90DaysBack(benchmark::State &state)
{
    int rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        openFreshCopy();
        const std::vector<QString> hot = hottest(50);
        std::vector<QString> products;
        for (int i = 0; i < 200; ++i) products.push_back(hot[i % 50]);
        postSale(QStringLiteral("XS24100299999"), daysBack(90), products);
        rows = queryScalar(QStringLiteral("select count(*) from jxc_goodslist where ck_sn='100001' and gl_kdrq>=? and g_sn in "
                                          "(select g_sn from jxc_lsxssp where gl_djh='XS24100299999')"),
                           {daysBack(90)}).toInt();
        warm(hot, daysBack(90));
        unChkResult.clear();
        state.ResumeTiming();
        unCheckXs(QStringLiteral("XS24100299999"));
        if (unChkResult != QLatin1String("ok")) {
            state.SkipWithError("the sale was not cancelled");
            break;
        }
    }
    state.counters["later_rows_walked"] = rows;
}
BENCHMARK(BM_CancelSale200Lines90DaysBack)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// 300 receipts and sales of the last 60 days cancelled in one run, the way
// the bulk callers do (target: under 30 s).
void BM_BulkCancel300(benchmark::State &state)
{
    int ok = 0;
    for (auto _ : state) {
        state.PauseTiming();
        openFreshCopy();
        const std::vector<QString> hot = hottest(400);
        std::vector<QString> numbers;
        for (int i = 0; i < 300; ++i) {
            const int back = 60 - i / 5;
            const QString stem = kToday.addDays(-back).toString(QStringLiteral("yyMMdd"));
            const std::vector<QString> products = {hot[(i * 3) % 400], hot[(i * 3 + 1) % 400], hot[(i * 3 + 2) % 400]};
            const QString djh = (i % 3 == 0 ? QStringLiteral("CJ") : QStringLiteral("XS")) + stem + QString::number(90000 + i);
            if (i % 3 == 0) postReceipt(djh, daysBack(back, i % 60), products);
            else postSale(djh, daysBack(back, i % 60), products);
            numbers.push_back(djh);
        }
        warm(hot, daysBack(60));
        state.ResumeTiming();
        ok = 0;
        for (const QString &n : numbers) {
            unChkResult.clear();
            unCheckDoc(n);
            if (unChkResult == QLatin1String("ok")) ++ok;
        }
        if (ok != 300) {
            state.SkipWithError("not every document was cancelled");
            break;
        }
    }
    state.counters["cancelled"] = ok;
}
BENCHMARK(BM_BulkCancel300)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QDir().mkpath(benchDir());
    setExeDir(benchDir());
    dataModule();
    csXsws = 2;
    cbjsNum = 2;
    csJews = QStringLiteral("2");
    csZjews = QStringLiteral("0");
    csKp = QStringLiteral("1");
    csKc = QStringLiteral("1");
    adminSn = QStringLiteral("100001");
    adminName = QStringLiteral("admin");
    roleSn = kAdminRole;
    // Bulk callers ask once for the whole run; so do the measurements.
    passFlag = QStringLiteral("kcpd");
    if (!QFile::exists(bookPath())) {
        std::fprintf(stderr, "no reference book at %s: run bench_posting once to generate it\n", qPrintable(bookPath()));
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    db().close();
    QFile::remove(workPath());
    return 0;
}
