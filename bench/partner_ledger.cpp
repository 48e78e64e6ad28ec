// Receivable and payable vouchers and the ledger windows' three views on the
// posting engine's reference book (five years of a small trader: 160,000
// receivable/payable rows, 160,000 cash rows), which bench_posting generates
// into $HALVORA_BENCH_DIR (default /tmp/halvora-bench): run bench_posting
// once before this one.
//
// The first run derives a voucher book from it (untimed): the audited
// collection voucher behind every collection of the ledger, and for every
// day of the five years a pending registration of each side and a pending
// payment, so the voucher table carries what years of vouchers put there.
// Every posting measurement works on a fresh copy of the voucher book.
#include "accounts/partner_ledger.h"
#include "accounts/partner_vouchers.h"
#include "engine/collections.h"
#include "engine/registrations.h"
#include "base/prompter.h"
#include "books/schema_upgrade.h"
#include "ui/dataset.h"
#include "bench/book.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

using namespace book;

QString voucherBookPath() { return benchDir() + QStringLiteral("/book-%1-v4-vouchers-v1.mdb").arg(kSeed); }
QString workPath() { return benchDir() + QStringLiteral("/work-vouchers.mdb"); }

// A fresh copy of the voucher book as at a sign-in: a book derived by an
// older build gets the current indexes.
void openFreshCopy()
{
    book::openFreshCopy(voucherBookPath(), workPath());
    upgradeDatabase();
}

void deriveVoucherBook()
{
    book::openFreshCopy(basePath(), workPath());
    Transaction tx(db());
    execSql(QStringLiteral("insert into jxc_ysyfk_dj (gl_djh,k_rq,k_fkfs,k_yfje,k_sfje,k_qcje,k_yhje,k_ljje,k_mlje,k_flag,"
                           "k_type,k_djlx,k_djtxt,k_note,k_check,k_checker,k_chkrq,u_sn,a_name,k_ghskh) "
                           "select gl_djh,k_rq,k_fkfs,0,k_sfje,0,0,0,0,-1,k_type,k_djlx,k_djtxt,'',1,'admin',substr(k_rq,1,10),"
                           "u_sn,a_name,k_ghskh from jxc_ysyfk where k_djlx='SK' order by id"));
    const QDate first = kToday.addYears(-5);
    int n = 0;
    for (QDate d = first; d <= kToday; d = d.addDays(1), ++n) {
        const QString stem = d.toString(QStringLiteral("yyMMdd")), rq = d.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 09:30");
        const QString partner = QString::number(100001 + n % 150);
        for (const char *kind : {"YS", "YF", "FK"}) {
            const PartnerVoucherKind &k = *partnerVoucherKind(QLatin1String(kind));
            execSql(QStringLiteral("insert into jxc_ysyfk_dj (gl_djh,k_rq,k_fkfs,k_yfje,k_sfje,k_qcje,k_yhje,k_ljje,k_mlje,"
                                   "k_flag,k_type,k_djlx,k_djtxt,k_note,k_check,k_checker,k_chkrq,u_sn,a_name,k_ghskh) "
                                   "values (?,?,?,?,?,0,0,0,0,?,?,?,'','日常',0,'','','100001','admin',?)"),
                    {QLatin1String(kind) + stem + QStringLiteral("19001"), rq, k.money ? QStringLiteral("现金") : QString::fromUtf8(k.noun),
                     k.money ? 0.0 : 120.0, k.money ? 80.0 : 0.0, k.money ? -1 : 1, QString::fromLatin1(k.kind),
                     QLatin1String(kind), partner});
        }
    }
    tx.commit();
    db().close();
    QFile::remove(voucherBookPath());
    QFile::copy(workPath(), voucherBookPath());
}

// The customer with the most ledger rows.
QString busiestCustomer()
{
    return queryScalar(QStringLiteral("select k_ghskh from jxc_ysyfk where k_type='kh' group by k_ghskh order by count(*) desc limit 1"));
}

void warmLedger(const QString &partner, const QString &from)
{
    queryScalar(QStringLiteral("select sum(k_ljje) from jxc_ysyfk where k_type='kh' and k_ghskh=? and k_rq>=?"), {partner, from});
    queryScalar(QStringLiteral("select count(*) from jxc_ysyfk_dj"));
}

VoucherEntry yearBack(const QString &partner, double amount, double writeOff = 0)
{
    VoucherEntry e;
    e.partner = partner;
    e.date = kToday.addDays(-365);
    e.amount = amount;
    e.writeOff = writeOff;
    e.staff = QStringLiteral("100001");
    e.account = QStringLiteral("现金");
    return e;
}

// Arg 0: a registration a year back on the busiest customer saved and audited; 1: its cancel.
void BM_RegistrationYearBack(benchmark::State &state)
{
    const PartnerVoucherKind &ys = voucherKindOf(LedgerSide::Receivable, false);
    FixedAnswer yes(true);
    for (auto _ : state) {
        state.PauseTiming();
        openFreshCopy();
        const QString partner = busiestCustomer();
        QString djh;
        if (state.range(0) == 1) {
            djh = addPartnerVoucher(ys, yearBack(partner, 500));
            checkRegistration(djh);
        }
        warmLedger(partner, daysBack(365));
        state.ResumeTiming();
        if (state.range(0) == 0)
            checkRegistration(addPartnerVoucher(ys, yearBack(partner, 500)));
        else
            unCheckPartnerVoucher(djh, yes);
    }
}
BENCHMARK(BM_RegistrationYearBack)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime()->ArgName("cancel")->Arg(0)->Arg(1);

void BM_CollectionWithWriteOffYearBack(benchmark::State &state)
{
    const PartnerVoucherKind &sk = voucherKindOf(LedgerSide::Receivable, true);
    for (auto _ : state) {
        state.PauseTiming();
        openFreshCopy();
        const QString partner = busiestCustomer();
        const QString djh = addPartnerVoucher(sk, yearBack(partner, 100, 2));
        warmLedger(partner, daysBack(365));
        warm({}, daysBack(365));
        state.ResumeTiming();
        checkSk(djh);
    }
}
BENCHMARK(BM_CollectionWithWriteOffYearBack)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_VoucherListFiveYears(benchmark::State &state)
{
    openFreshCopy();
    Dataset q;
    const VoucherListFilter f{kToday.addYears(-5).toString(QStringLiteral("yyyy-MM-dd")), kToday.toString(QStringLiteral("yyyy-MM-dd")),
                              QString(), QString()};
    for (auto _ : state) openVoucherList(q, voucherKindOf(LedgerSide::Receivable, true), f);
    countRows(state, q.recordCount());
}
BENCHMARK(BM_VoucherListFiveYears)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

LedgerFilter period(int daysBack_, bool oneCustomer)
{
    LedgerFilter f;
    f.from = kToday.addDays(-daysBack_).toString(QStringLiteral("yyyy-MM-dd"));
    f.to = kToday.toString(QStringLiteral("yyyy-MM-dd"));
    if (oneCustomer) f.partner = busiestCustomer();
    return f;
}

// Args: days back, one customer (1) or all (0).
void BM_LedgerRows(benchmark::State &state)
{
    openFreshCopy();
    Dataset q;
    const LedgerFilter f = period(int(state.range(0)), state.range(1) == 1);
    for (auto _ : state) openLedgerRows(q, LedgerSide::Receivable, f);
    countRows(state, q.recordCount());
}
BENCHMARK(BM_LedgerRows)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime()->ArgNames({"days", "one"})
    ->Args({365, 0})->Args({1826, 0})->Args({1826, 1});

void BM_LedgerSummaryFiveYearsAllCustomers(benchmark::State &state)
{
    openFreshCopy();
    Dataset q;
    LedgerFilter f = period(1826, false);
    f.allPartners = true;
    for (auto _ : state) openLedgerSummary(q, LedgerSide::Receivable, f);
    countRows(state, q.recordCount());
}
BENCHMARK(BM_LedgerSummaryFiveYearsAllCustomers)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Args: days back, one customer (1) or all (0).
void BM_LedgerDetail(benchmark::State &state)
{
    openFreshCopy();
    Dataset q;
    const LedgerFilter f = period(int(state.range(0)), state.range(1) == 1);
    for (auto _ : state) openLedgerDetail(q, LedgerSide::Receivable, f);
    countRows(state, q.recordCount());
}
BENCHMARK(BM_LedgerDetail)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime()->ArgNames({"days", "one"})
    ->Args({30, 0})->Args({1826, 1});

void BM_RecalcEveryCustomerFiveYears(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        openFreshCopy();
        warmLedger(busiestCustomer(), QStringLiteral("2000-01-01"));
        state.ResumeTiming();
        recalcPartners(LedgerSide::Receivable, QString(), kToday.addYears(-5).toString(QStringLiteral("yyyy-MM-dd")));
    }
}
BENCHMARK(BM_RecalcEveryCustomerFiveYears)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    workAsAdministrator();
    if (!haveReferenceBook()) return 1;
    if (!QFile::exists(voucherBookPath())) deriveVoucherBook();
    return runBenchmarks(argc, argv, workPath());
}
