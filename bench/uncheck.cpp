// Cancelling audits on the posting engine's reference book (five years of a
// small trader, ~850,000 stock-ledger rows), which bench_posting generates
// into $HALVORA_BENCH_DIR (default /tmp/halvora-bench) the first time it runs:
// run bench_posting once before this one.
//
// Every measurement works on a fresh copy of the book; the documents it
// cancels are posted first (untimed) with the real postings.
#include "base/clock.h"
#include "books/data_module.h"
#include "base/prompter.h"
#include "books/login_state.h"
#include "engine/ledger_walk.h"
#include "engine/post_docs.h"
#include "engine/un_check.h"
#include "bench/book.h"

#include <sqlite3.h>

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <vector>

namespace {

using namespace book;

// Bulk callers ask once for the whole run; so do the measurements.
FixedAnswer g_yes(true);
const UnCheckOptions kBulk{.confirm = false};

QString bookPath() { return basePath(); }
QString workPath() { return benchDir() + QStringLiteral("/work-uncheck.mdb"); }

void openFreshCopy() { book::openFreshCopy(bookPath(), workPath()); }

// An audit the setup needs: a refusal ends the run.
void mustAudit(const QString &refused)
{
    if (refused.isEmpty()) return;
    std::fprintf(stderr, "%s\n", qPrintable(refused));
    std::exit(1);
}

// A sale of two of each product, settled later, audited.
void postSale(const QString &djh, const QString &date, const std::vector<QString> &products)
{
    insertSale(djh, date, products);
    mustAudit(auditXs(djh));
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
    mustAudit(auditCj(djh));
}

// The pages a cancel works on, read once (untimed): those of a posting and the partner's receivables.
void warmCancel(const std::vector<QString> &products, const QString &from)
{
    warm(products, from);
    queryScalar(QStringLiteral("select sum(k_ljje) from jxc_ysyfk where k_ghskh='100002' and k_rq>=?"), {from});
}

// The virtual machine steps of the statements the book runs while it
// lives. SQLite counts no rows; its steps grow with the rows a statement
// reads, so they show a read that grows with the book.
class VmSteps {
public:
    VmSteps() { sqlite3_trace_v2(db().handle(), SQLITE_TRACE_PROFILE, &VmSteps::profile, this); }
    ~VmSteps() { sqlite3_trace_v2(db().handle(), 0, nullptr, nullptr); }
    VmSteps(const VmSteps &) = delete;
    VmSteps &operator=(const VmSteps &) = delete;
    qint64 count = 0;

private:
    static int profile(unsigned, void *self, void *stmt, void *)
    {
        static_cast<VmSteps *>(self)->count +=
            sqlite3_stmt_status(static_cast<sqlite3_stmt *>(stmt), SQLITE_STMTSTATUS_VM_STEP, 1);
        return 0;
    }
};

// A 200-line sale of the 50 busiest products dated 90 days back (target: under 1 s).
void BM_CancelSale200Lines90DaysBack(benchmark::State &state)
{
    int rows = 0;
    qint64 steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        openFreshCopy();
        const std::vector<QString> hot = hottest(50);
        postSale(QStringLiteral("XS24100299999"), daysBack(90), cycled(hot, 200));
        rows = laterRows(QStringLiteral("XS24100299999"), daysBack(90));
        warmCancel(hot, daysBack(90));
        state.ResumeTiming();
        VmSteps counted;
        if (unCheckXs(QStringLiteral("XS24100299999"), g_yes, kBulk) != UnCheckResult::Cancelled) {
            state.SkipWithError("the sale was not cancelled");
            break;
        }
        steps = counted.count;
    }
    state.counters["later_rows_walked"] = rows;
    state.counters["vm_steps"] = double(steps);
}
BENCHMARK(BM_CancelSale200Lines90DaysBack)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// 300 receipts and sales of the last 60 days cancelled in one run, the way
// the bulk callers do (target: under 30 s).
void BM_BulkCancel300(benchmark::State &state)
{
    int ok = 0;
    qint64 steps = 0;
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
        warmCancel(hot, daysBack(60));
        state.ResumeTiming();
        ok = 0;
        VmSteps counted;
        for (const QString &n : numbers)
            if (unCheckDoc(n, g_yes, kBulk) == UnCheckResult::Cancelled) ++ok;
        if (ok != 300) {
            state.SkipWithError("not every document was cancelled");
            break;
        }
        steps = counted.count;
    }
    state.counters["cancelled"] = ok;
    state.counters["vm_steps"] = double(steps);
}
BENCHMARK(BM_BulkCancel300)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

const char *const kBackSale = "XS24100299998";

// A sale of two of each of the ten busiest products, `days` back, posted on
// a fresh copy (untimed); the rows of its pairs from its date on.
int backDatedSale(int days)
{
    openFreshCopy();
    const std::vector<QString> hot = hottest(10);
    postSale(QLatin1String(kBackSale), daysBack(days), hot);
    warmCancel(hot, daysBack(days));
    return laterRows(QLatin1String(kBackSale), daysBack(days));
}

// The cancel of a sale `days` back (30, 365 and 1,460): its cost is within
// a few times that of walking its own pairs (BM_WalkOwnPairs), whatever the
// products' later history holds.
void BM_CancelSaleDaysBack(benchmark::State &state)
{
    const int days = int(state.range(0));
    int rows = 0;
    qint64 steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        rows = backDatedSale(days);
        state.ResumeTiming();
        VmSteps counted;
        if (unCheckXs(QLatin1String(kBackSale), g_yes, kBulk) != UnCheckResult::Cancelled) {
            state.SkipWithError("the sale was not cancelled");
            break;
        }
        steps = counted.count;
    }
    state.counters["own_rows"] = rows;
    state.counters["vm_steps"] = double(steps);
}
BENCHMARK(BM_CancelSaleDaysBack)->Arg(30)->Arg(365)->Arg(1460)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// What the cancel cannot do without: walking the sale's own pairs from its
// rows on, without them (rolled back).
void BM_WalkOwnPairs(benchmark::State &state)
{
    const int days = int(state.range(0));
    int rows = 0;
    qint64 steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        rows = backDatedSale(days);
        const ResultSet first = openSelect(QStringLiteral("select g_sn,min(id) from jxc_goodslist where gl_djh=? group by g_sn"),
                                           {QLatin1String(kBackSale)});
        state.ResumeTiming();
        VmSteps counted;
        {
            Transaction tx(db()); // rolled back
            for (int r = 0; r < first.rowCount(); ++r)
                recalcGoodsListAfterRow(first.text(r, 0), QStringLiteral("100001"), daysBack(days),
                                        first.value(r, 1).toLongLong(), QLatin1String(kBackSale));
        }
        steps = counted.count;
    }
    state.counters["own_rows"] = rows;
    state.counters["vm_steps"] = double(steps);
}
BENCHMARK(BM_WalkOwnPairs)->Arg(30)->Arg(365)->Arg(1460)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// A 200-line sale of the 50 busiest products 90 days back, a receipt of
// them written after it and a sale dated 60 days back written after that:
// the cancel averages the products again from the receipt, walking only
// what was written since it.
void BM_CancelSaleBeforeALaterReceipt(benchmark::State &state)
{
    int rows = 0;
    qint64 steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        openFreshCopy();
        const std::vector<QString> hot = hottest(50);
        postSale(QStringLiteral("XS24100299997"), daysBack(90), cycled(hot, 200));
        postReceipt(QStringLiteral("CJ24100299997"), daysBack(0), hot);
        postSale(QStringLiteral("XS24100299996"), daysBack(60), hot);
        rows = laterRows(QStringLiteral("XS24100299997"), daysBack(90));
        warmCancel(hot, daysBack(90));
        state.ResumeTiming();
        VmSteps counted;
        if (unCheckXs(QStringLiteral("XS24100299997"), g_yes, kBulk) != UnCheckResult::Cancelled) {
            state.SkipWithError("the sale was not cancelled");
            break;
        }
        steps = counted.count;
    }
    state.counters["own_rows"] = rows;
    state.counters["vm_steps"] = double(steps);
}
BENCHMARK(BM_CancelSaleBeforeALaterReceipt)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    workAsAdministrator();
    csKc = QStringLiteral("1");
    if (!haveReferenceBook(bookPath())) return 1;
    return runBenchmarks(argc, argv, workPath());
}
