// Cash and bank vouchers, expense records and their windows' lists on the
// posting engine's reference book (five years of a small trader), which
// bench_posting generates into $HALVORA_BENCH_DIR (default
// /tmp/halvora-bench): run bench_posting once before this one.
//
// The first run derives a cash book from it (untimed): a pending or audited
// voucher or expense record for most days of the five years, so the journal
// and the expense table carry what a trader's years of vouchers put there.
// Every measurement works on a fresh copy of the cash book.
#include "accounts/bank_accounts.h"
#include "accounts/cash_journal_queries.h"
#include "accounts/expenses.h"
#include "accounts/record_queries.h"
#include "accounts/vouchers.h"
#include "engine/balances.h"
#include "engine/cash_vouchers.h"
#include "engine/expense_audit.h"
#include "ui/dataset.h"
#include "bench/book.h"

#include <QCoreApplication>
#include <QDir>
#include <benchmark/benchmark.h>

namespace {

using namespace book;

QString cashBookPath() { return benchDir() + QStringLiteral("/book-%1-v4-cash-v1.mdb").arg(kSeed); }
QString workPath() { return benchDir() + QStringLiteral("/work-cash.mdb"); }

void openFreshCopy() { book::openFreshCopy(cashBookPath(), workPath()); }

void deriveCashBook()
{
    // The derivation starts from the reference book itself, because the cash book it produces does
    // not exist yet.
    book::openFreshCopy(basePath(), workPath());
    // The staff row is added only when no row with that u_sn exists, so a rerun adds no duplicate.
    // Every expense record below names this u_sn.
    execSql(QStringLiteral("insert into jxc_user (u_sn,u_name,u_jy) select '100099','出纳',0 where not exists "
                           "(select 1 from jxc_user where u_sn='100099')"));
    // A single transaction covers all five years of inserts. A day with chk "0" gets 4 rows: one
    // voucher, two expense records and one income record. Any other day gets 7 rows, because each
    // of its three records also gets a journal row.
    Transaction tx(db());
    const QDate first = kToday.addYears(-5);
    int n = 0;
    // n counts days from the first one, and the loop includes kToday. Every choice below is made
    // from n, so the same seed date always produces the same rows.
    for (QDate d = first; d <= kToday; d = d.addDays(1), ++n) {
        const QString day = d.toString(QStringLiteral("yyMMdd")), rq = d.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 09:30");
        // Every tenth day (n = 0, 10, 20, …) is left pending with "0", and all other days get "1".
        // The same flag is used for that day's voucher and for its three records.
        const QString chk = n % 10 == 0 ? QStringLiteral("0") : QStringLiteral("1");
        // When n is a multiple of 3 the voucher is XJ with +300, otherwise XC with -120. The
        // account is the bank one when n is a multiple of 4. For example, n = 12 gives an XJ of
        // +300 on the bank account, and n = 5 gives an XC of -120 on cash.
        const QString kind = n % 3 == 0 ? QStringLiteral("XJ") : QStringLiteral("XC");
        execSql(QStringLiteral("insert into jxc_xjyh (gl_djh,xj_rq,xj_dlx,xj_je,xj_ljje,xj_chk,u_name,xj_kmmc,xj_note,a_name,"
                               "ghs_name,ghs_sn,ck_name) values (?,?,?,?,0,?,'出纳',?,'日常','admin','','','')"),
                {kind + day + QStringLiteral("10001"), rq, kind == QLatin1String("XJ") ? QStringLiteral("现金银行收款") : QStringLiteral("现金银行付款"),
                 kind == QLatin1String("XJ") ? 300.0 : -120.0, chk, n % 4 == 0 ? QStringLiteral("工行帐号") : QStringLiteral("现金")});
        // Three records are made per day. k = 0 and 1 are expenses (FY, -35, flag "1") and k = 2
        // is income (SR, +20, flag "2"). Their numbers end in 10001, 10002 and 10003, so they
        // never repeat within a day.
        for (int k = 0; k < 3; ++k) {
            const bool ex = k < 2;
            const QString djh = (ex ? QStringLiteral("FY") : QStringLiteral("SR")) + day + QString::number(10001 + k);
            execSql(QStringLiteral("insert into jxc_yyfy (gl_djh,fy_rq,fy_lx,fy_je,fy_flag,fy_chk,u_sn,de_sn,fy_kmmc,fy_note,"
                                   "a_name,fy_sc) values (?,?,?,?,?,?,'100099','100001','现金','日常','admin',?)"),
                    {djh, rq, ex ? QStringLiteral("费用") : QStringLiteral("收入"), ex ? -35.0 : 20.0,
                     ex ? QStringLiteral("1") : QStringLiteral("2"), chk, ex ? QStringLiteral("费用") : QStringLiteral("收入")});
            // Only an audited record gets a journal row under its own number, with the same signed
            // amount. Pending records stay out of jxc_xjyh.
            if (chk == QLatin1String("1"))
                execSql(QStringLiteral("insert into jxc_xjyh (gl_djh,xj_rq,xj_dlx,xj_je,xj_ljje,xj_chk,u_name,xj_kmmc,xj_note,"
                                       "a_name,ghs_name,ghs_sn,ck_name) values (?,?,?,?,0,'1','出纳','现金','日常','admin',"
                                       "'默认部门','','')"),
                        {djh, rq, ex ? QStringLiteral("费用付款") : QStringLiteral("收入收款"), ex ? -35.0 : 20.0});
        }
    }
    // Every row was inserted with xj_ljje 0. recalcAccounts runs inside the same transaction from
    // a date earlier than every inserted row, so no day of the five years falls before its start.
    recalcAccounts({}, QStringLiteral("2000-01-01"));
    tx.commit();
    // The database is closed before its file is copied.
    db().close();
    // QFile::copy does not overwrite an existing file, so any stale cash book is removed first.
    QFile::remove(cashBookPath());
    QFile::copy(workPath(), cashBookPath());
}

// A pending voucher n days back (untimed), its number.
QString pendingVoucher(VoucherKind kind, int daysBack_)
{
    // Every kind except a transfer goes through addVoucher, with amount 10 on the cash account,
    // dated daysBack_ days before kToday.
    if (kind != VoucherKind::Transfer)
        return addVoucher(kind, {QStringLiteral("现金"), QString(), 10, QStringLiteral("出纳"), QString(), kToday.addDays(-daysBack_)});
    // A transfer from the main cash account, whatever its balance today.
    const QString djh = QStringLiteral("XZ") + kToday.addDays(-daysBack_).toString(QStringLiteral("yyMMdd")) + QStringLiteral("19999");
    // The suffix 19999 keeps this number apart from the derived rows of the same day, which end in
    // 10001 to 10003.
    const QString rq = daysBack(daysBack_);
    // A transfer is two pending rows under one number and date: -10 on cash and +10 on the bank
    // account, so together they sum to zero.
    execSql(QStringLiteral("insert into jxc_xjyh (gl_djh,xj_rq,xj_dlx,xj_je,xj_ljje,xj_chk,u_name,xj_kmmc,a_name) values "
                           "(?,?,'现金银行转账',-10,0,'0','出纳','现金','admin'),(?,?,'现金银行转账',10,0,'0','出纳','工行帐号','admin')"),
            {djh, rq, djh, rq});
    return djh;
}

void BM_AuditVoucherYearBack(benchmark::State &state)
{
    for (auto _ : state) {
        // Copying the book, adding the voucher and the warm call all run untimed. Only the audit
        // itself is measured.
        state.PauseTiming();
        openFreshCopy();
        const QString djh = pendingVoucher(VoucherKind::CashIn, 365);
        // warm is given the voucher's own date.
        warm({}, daysBack(365));
        state.ResumeTiming();
        auditCashVoucher(djh);
    }
}
// Five fixed iterations are measured in wall-clock time. Each one pays for a full book copy
// outside the timing.
BENCHMARK(BM_AuditVoucherYearBack)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// Arg 0: the audit of a transfer a year back; 1: its cancel.
void BM_TransferYearBack(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        openFreshCopy();
        const QString djh = pendingVoucher(VoucherKind::Transfer, 365);
        // For the cancel case the voucher is audited first, untimed, so the timed cancel acts on
        // an audited transfer.
        if (state.range(0) == 1) auditCashVoucher(djh);
        warm({}, daysBack(365));
        state.ResumeTiming();
        if (state.range(0) == 0)
            auditCashVoucher(djh);
        else
            cancelCashVoucher(djh);
    }
}
// This runs twice, labelled cancel=0 for the timed audit and cancel=1 for the timed cancel.
BENCHMARK(BM_TransferYearBack)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime()->ArgName("cancel")->Arg(0)->Arg(1);

void BM_OpeningAmountOfCash(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        openFreshCopy();
        // warm starts from 2000-01-01, earlier than any derived row.
        warm({}, QStringLiteral("2000-01-01"));
        state.ResumeTiming();
        setOpeningAmount(QStringLiteral("现金"), 5000);
    }
}
BENCHMARK(BM_OpeningAmountOfCash)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_RecalcEveryAccountFiveYears(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        openFreshCopy();
        warm({}, QStringLiteral("2000-01-01"));
        state.ResumeTiming();
        // The recalculation starts on the first derived day, so it covers all five years of rows.
        recalcAccounts({}, kToday.addYears(-5).toString(QStringLiteral("yyyy-MM-dd")));
    }
}
BENCHMARK(BM_RecalcEveryAccountFiveYears)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Arg: years back.
void BM_JournalDetail(benchmark::State &state)
{
    // The book is copied only once, because this loop only opens a query.
    openFreshCopy();
    Dataset q;
    int rows = 0;
    // The range runs from the argument's years before kToday up to kToday, over all accounts. Arg
    // 1 covers one year, and Arg 5 covers every derived day.
    const JournalFilter f{kToday.addYears(-int(state.range(0))).toString(QStringLiteral("yyyy-MM-dd")),
                          kToday.toString(QStringLiteral("yyyy-MM-dd")), kAllAccounts, QString()};
    for (auto _ : state) {
        openJournalDetail(q, f);
        // Only the last iteration's count is kept. It is reported through countRows after the
        // loop.
        rows = q.recordCount();
    }
    countRows(state, rows);
}
BENCHMARK(BM_JournalDetail)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime()->ArgName("years")->Arg(1)->Arg(5);

void BM_JournalSummaryFiveYears(benchmark::State &state)
{
    openFreshCopy();
    Dataset q;
    const JournalFilter f{kToday.addYears(-5).toString(QStringLiteral("yyyy-MM-dd")), kToday.toString(QStringLiteral("yyyy-MM-dd")),
                          kAllAccounts, QString()};
    for (auto _ : state) openJournalSummary(q, f);
    // This counter is the number of rows in the summary, read after the last opening.
    state.counters["accounts"] = q.recordCount();
}
BENCHMARK(BM_JournalSummaryFiveYears)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_ExpenseAuditYearBack(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        openFreshCopy();
        // The expense record is built and added untimed: 300 on the cash account, dated 365 days
        // back, using the staff row added during derivation.
        RecordInput in;
        in.type = QStringLiteral("费用");
        in.amount = 300;
        in.staffSn = QStringLiteral("100099");
        in.staffName = QStringLiteral("出纳");
        in.deptSn = QStringLiteral("100001");
        in.deptName = QStringLiteral("默认部门");
        in.account = QStringLiteral("现金");
        in.date = kToday.addDays(-365);
        // addRecord returns the number that the timed audit then acts on.
        const QString djh = addRecord(RecordSide::Expense, in);
        warm({}, daysBack(365));
        state.ResumeTiming();
        auditExpenseRecord(djh);
    }
}
BENCHMARK(BM_ExpenseAuditYearBack)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_ExpenseDetailYear(benchmark::State &state)
{
    openFreshCopy();
    Dataset q;
    const RecordFilter f{kToday.addYears(-1).toString(QStringLiteral("yyyy-MM-dd")), kToday.toString(QStringLiteral("yyyy-MM-dd")),
                         kAllTypes, QStringLiteral("-1"), QString()};
    for (auto _ : state) openRecordDetail(q, f);
    countRows(state, q.recordCount());
}
BENCHMARK(BM_ExpenseDetailYear)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_ExpenseSummaryFiveYears(benchmark::State &state)
{
    openFreshCopy();
    Dataset q;
    const RecordFilter f{kToday.addYears(-5).toString(QStringLiteral("yyyy-MM-dd")), kToday.toString(QStringLiteral("yyyy-MM-dd")),
                         kAllTypes, QStringLiteral("-1"), QString()};
    for (auto _ : state) openRecordSummary(q, f);
    countRows(state, q.recordCount());
}
BENCHMARK(BM_ExpenseSummaryFiveYears)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // workAsAdministrator is called before any book is opened.
    workAsAdministrator();
    // The program exits with 1 when haveReferenceBook reports that the reference book is absent.
    if (!haveReferenceBook()) return 1;
    // The cash book is derived only when its file is missing. An existing file is reused
    // unchanged, even after the derivation code changes.
    if (!QFile::exists(cashBookPath())) deriveCashBook();
    // workPath is handed to runBenchmarks along with the arguments.
    return runBenchmarks(argc, argv, workPath());
}
