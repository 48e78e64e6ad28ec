// Several workstations on one book, as processes on a working copy of the
// reference book (bench_posting generates it; run that once first).
//
//   bench_workstations repair [seconds between writes, default 1]
//       The cost repair of every product in the two warehouses a year back
//       runs in this process while a second process writes once a second
//       (a short posting: a ledger row walked, a log line). Prints the
//       repair's time, the writer's operations, failures and longest wait.
//       Target: no failure, longest wait under 2 s.
//
//   bench_workstations mixed [seconds, default 180] [processes, default 4]
//       Each process works without pause: postings (a sale row walked in
//       its pair, a log line), stock queries, master-data edits and now and
//       then the cost walk of one busy pair. Prints per process and in all
//       the operations, the failures and the longest wait for a lock.
//       Target: 0 failures.
//
// Figures are printed, not asserted: run on a quiet machine to compare.
#include "base/lock_wait.h"
#include "books/data_module.h"
#include "books/login_state.h"
#include "books/rights.h"
#include "engine/ledger_walk.h"
#include "engine/stock_repair.h"
#include "bench/book.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QThread>
#include <cstdio>
#include <ctime>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace book;

QString workFile() { return benchDir() + QStringLiteral("/work-workstations.mdb"); }
QString stopFile() { return workFile() + QStringLiteral(".stop"); }

struct Tally {
    qint64 ops = 0, failures = 0;
    qint64 longestOpMs = 0; // the longest operation, waits included
    QString firstFailure;
};

// Opens the working copy in this process as "admin" at work.
void openBook(int busyMs = kLockWaitMs)
{
    workAsAdministrator();
    setFixedNow(QDateTime(kToday, QTime(12, 0)));
    db().setBusyTimeout(busyMs);
    db().open(workFile(), false);
}

// Runs one operation, counting a failure for a lock (or anything else).
template <class Op>
void timed(Tally &t, Op op)
{
    QElapsedTimer e;
    e.start();
    try {
        op();
    } catch (const std::exception &ex) {
        ++t.failures;
        if (t.firstFailure.isEmpty()) t.firstFailure = QString::fromUtf8(ex.what());
    }
    ++t.ops;
    t.longestOpMs = std::max(t.longestOpMs, e.elapsed());
}

// A sale of one piece of `gSn` today in the main warehouse: its ledger row,
// the walk of its pair from today, its stock row and a log line, as an audit
// writes them, in one transaction.
void postOne(const QString &gSn, int n)
{
    const QString now = kToday.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 12:00");
    Transaction tx(db());
    execSql(QStringLiteral("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,ck_sn,ck_name,gl_sl,gl_dj,gl_je,"
                           "gl_zje,gl_zcb,gl_kc,gl_pjjj,gl_kczje,gl_sqsl,gl_sqje) select 'xs',?,?,g_sn,g_name,'100001',"
                           "'主仓库',1,50,50,50,0,0,0,0,0,0 from jxc_goods where g_sn=?"),
            {QStringLiteral("WS%1").arg(n), now, gSn});
    recalcGoodsListPair(gSn, QStringLiteral("100001"), now);
    execSql(QStringLiteral("update jxc_kcsp set kc_sl=kc_sl-1 where g_sn=? and ck_sn='100001'"), {gSn});
    writeLog(QStringLiteral("工作站测试销售") + gSn);
    tx.commit();
}

void printTally(const char *who, const Tally &t)
{
    std::printf("%-10s operations %6lld  failures %lld  longest operation %lld ms  longest lock wait %lld ms%s%s\n", who,
                static_cast<long long>(t.ops), static_cast<long long>(t.failures),
                static_cast<long long>(t.longestOpMs), static_cast<long long>(longestLockWaitMs(db())),
                t.firstFailure.isEmpty() ? "" : "  first failure: ", qPrintable(t.firstFailure));
    std::fflush(stdout);
}

// ---------------------------------------------------------------- repair with a writer

// The busy products, found once before the processes start (a pass over the
// whole ledger that would otherwise hold every process's first step).
std::vector<QString> g_hot;

int writerProcess(int intervalMs)
{
    openBook();
    const std::vector<QString> products(g_hot.begin(), g_hot.begin() + std::min<size_t>(50, g_hot.size()));
    Tally t;
    int n = 0;
    while (!QFile::exists(stopFile())) {
        timed(t, [&] { postOne(products[size_t(n) % products.size()], n); });
        ++n;
        QThread::msleep(intervalMs);
    }
    printTally("writer", t);
    db().close();
    return 0;
}

int repairWithWriter(int intervalMs)
{
    const pid_t writer = fork();
    if (writer == 0) _exit(writerProcess(intervalMs));
    openBook();
    QList<CostRepairRow> rows;
    const ResultSet g = openSelect(QStringLiteral("select g_sn from jxc_goods where g_sn<>'00000000' order by g_sn"));
    for (int r = 0; r < g.rowCount(); ++r) rows.append({g.text(r, 0), 0});
    QElapsedTimer e;
    e.start();
    const clock_t cpu0 = clock();
    qint64 longestGap = 0, lastTold = 0;
    const RepairResult r = repairCostDifferences(
        rows, {QStringLiteral("100001"), QStringLiteral("100002")},
        kToday.addDays(-365).toString(QStringLiteral("yyyy-MM-dd")), true, false, [&](const RepairProgress &) {
            longestGap = std::max(longestGap, e.elapsed() - lastTold);
            lastTold = e.elapsed();
            return true;
        });
    std::printf("repair     %d of %d pairs in %.1f s (%.1f s of CPU), longest gap between progress calls %lld ms, "
                "longest lock wait %lld ms\n",
                r.done, r.total, e.elapsed() / 1000.0, double(clock() - cpu0) / CLOCKS_PER_SEC,
                static_cast<long long>(longestGap),
                static_cast<long long>(longestLockWaitMs(db())));
    std::fflush(stdout);
    db().close();
    QFile stop(stopFile());
    stop.open(QIODevice::WriteOnly);
    stop.close();
    int status = 0;
    waitpid(writer, &status, 0);
    return 0;
}

// ---------------------------------------------------------------- mixed work

int mixedProcess(int index, int seconds)
{
    openBook();
    const std::vector<QString> &hot = g_hot;
    QRandomGenerator rnd(quint32(1000 + index));
    Tally t;
    QElapsedTimer run;
    run.start();
    int n = index * 1000000;
    while (run.elapsed() < qint64(seconds) * 1000) {
        const QString g = hot[rnd.bounded(quint32(hot.size()))];
        const int kind = int(rnd.bounded(100u));
        if (kind < 45) {
            timed(t, [&] { postOne(g, ++n); });
        } else if (kind < 80) {
            timed(t, [&] {
                queryScalar(QStringLiteral("select sum(kc_sl) from jxc_kcsp where g_sn=?"), {g});
                queryScalar(QStringLiteral("select count(*) from jxc_goodslist where g_sn=? and gl_kdrq>=?"),
                            {g, kToday.addDays(-90).toString(QStringLiteral("yyyy-MM-dd"))});
            });
        } else if (kind < 97) {
            timed(t, [&] {
                Transaction tx(db());
                execSql(QStringLiteral("update jxc_goods set g_bz=? where g_sn=?"), {QStringLiteral("备注%1").arg(n), g});
                tx.commit();
            });
        } else {
            // the cost walk of one busy pair from a month back, as the repair does it
            timed(t, [&] {
                const QString first = queryScalar(
                    QStringLiteral("select id from jxc_goodslist where g_sn=? and ck_sn='100001' and gl_kdrq>=? "
                                   "order by gl_kdrq,id limit 1"),
                    {g, kToday.addDays(-30).toString(QStringLiteral("yyyy-MM-dd"))});
                if (!first.isEmpty()) recalcGoodsListCost(first, QStringLiteral("0"));
            });
        }
    }
    printTally(qPrintable(QStringLiteral("process %1").arg(index)), t);
    db().close();
    return t.failures > 0 ? 1 : 0;
}

int mixed(int seconds, int processes)
{
    std::vector<pid_t> children;
    for (int i = 0; i < processes; ++i) {
        const pid_t c = fork();
        if (c == 0) _exit(mixedProcess(i, seconds));
        children.push_back(c);
    }
    int failed = 0;
    for (pid_t c : children) {
        int status = 0;
        waitpid(c, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failed;
    }
    std::printf("%d of %d processes had failures\n", failed, processes);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("mixed");
    if (!haveReferenceBook()) return 1;
    QFile::remove(workFile());
    QFile::remove(stopFile());
    if (!QFile::copy(basePath(), workFile())) {
        std::fprintf(stderr, "cannot copy the book to %s\n", qPrintable(workFile()));
        return 1;
    }
    openBook();
    g_hot = hottest(200);
    db().close();
    int rc = 0;
    if (mode == QLatin1String("repair"))
        rc = repairWithWriter(argc > 2 ? int(QString::fromLocal8Bit(argv[2]).toDouble() * 1000) : 1000);
    else
        rc = mixed(argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 180, argc > 3 ? QString::fromLocal8Bit(argv[3]).toInt() : 4);
    QFile::remove(workFile());
    QFile::remove(stopFile());
    return rc;
}
