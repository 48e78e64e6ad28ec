// The posting engine on a reference book: five years of a small medical
// device trader (4,000 products, 3 warehouses, 800 customers, 150 suppliers,
// about 850,000 stock-ledger rows with a hottest product and warehouse of
// about 37,000 rows, 160,000 cash rows and 160,000 receivable/payable rows).
//
// The book is generated from a fixed seed the first time and kept in
// $HALVORA_BENCH_DIR (default /tmp/halvora-bench); every measured posting
// works on a fresh copy of it, so each iteration sees the same book and pays
// its own commit.
//
//   bench_posting                      all measurements
//   bench_posting --benchmark_filter=Full   only the full recalculation
#include "base/clock.h"
#include "books/data_module.h"
#include "books/login_state.h"
#include "books/schema.h"
#include "engine/balances.h"
#include "base/fast_sql.h"
#include "engine/ledger_walk.h"
#include "engine/post_docs.h"
#include "engine/stock_rows.h"
#include "bench/book.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

namespace {

using namespace book;

// ---------------------------------------------------------------- the reference book

constexpr int kProducts = 4000;
constexpr int kCustomers = 800;
constexpr int kSuppliers = 150;
constexpr int kTradeDocs = 154500;  // receipts and sales, ~5.5 lines each
constexpr int kMoneyDocs = 5500;    // collections and payments
constexpr double kHotShare = 0.062; // share of all lines taken by the hottest product
const QDate kFirstDay(2020, 1, 1);
const char *const kWarehouses[] = {"100001", "100002", "100003"};
const char *const kAccounts[] = {"现金", "工行帐号", "微信"};

QString productSn(int i) { return QString::number(10000000 + i); }
QString partnerSn(int i) { return QString::number(100001 + i); }

// HALVORA_BENCH_PAGE_SIZE measures the same book stored with another page
// size (a copy made once with "vacuum into").
int pageSize() { return qEnvironmentVariableIntValue("HALVORA_BENCH_PAGE_SIZE"); }
QString bookPath()
{
    return pageSize() ? benchDir() + QStringLiteral("/book-%1-v2-p%2.mdb").arg(kSeed).arg(pageSize()) : basePath();
}
QString workPath() { return benchDir() + QStringLiteral("/work.mdb"); }

// Product popularity: the hottest product takes kHotShare of the lines, the
// others follow a flat Zipf curve.
class ProductPicker {
public:
    ProductPicker()
    {
        double sum = 0;
        for (int i = 1; i < kProducts; ++i) {
            sum += 1.0 / std::pow(double(i), 0.7);
            m_cdf.push_back(sum);
        }
        for (double &c : m_cdf) c /= sum;
    }
    int pick(std::mt19937_64 &rng)
    {
        std::uniform_real_distribution<double> u(0, 1);
        if (u(rng) < kHotShare) return 0;
        const double x = u(rng);
        return 1 + int(std::lower_bound(m_cdf.begin(), m_cdf.end(), x) - m_cdf.begin());
    }

private:
    std::vector<double> m_cdf;
};

void generateBook(const QString &path)
{
    QFile::remove(path);
    db().open(path, true);
    setFixedNow(QDateTime(kToday, QTime(12, 0)));
    createAllTables();
    std::mt19937_64 rng(kSeed);
    auto rnd = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto real = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };

    Transaction tx(db());
    std::vector<double> cost(kProducts);
    {
        FastStmt g(db(), "insert into jxc_goods (g_sn,g_name,g_jm,dw_name,g_kc,g_pjjj,g_cgpl,g_xspl,g_zhxs,g_jj,g_jy,gc_cid) "
                         "values (?,?,'',?,0,?,0,0,1,?,0,2)");
        for (int i = 0; i < kProducts; ++i) {
            cost[i] = std::round(real(5, 500) * 100) / 100;
            g.reset();
            g.bind(1, productSn(i)).bind(2, QStringLiteral("器械%1").arg(i)).bind(3, QStringLiteral("个"));
            g.bind(4, cost[i]).bind(5, cost[i]);
            g.run();
        }
        FastStmt ck(db(), "insert into jxc_ckxx (ck_sn,ck_name,ck_default) values (?,?,0)");
        for (int w = 1; w < 3; ++w) {
            ck.reset();
            ck.bind(1, QString::fromLatin1(kWarehouses[w])).bind(2, QStringLiteral("分仓%1").arg(w));
            ck.run();
        }
        FastStmt kh(db(), "insert into jxc_khxx (kh_sn,kh_name,kh_lwje) values (?,?,0)");
        for (int i = 1; i < kCustomers; ++i) {
            kh.reset();
            kh.bind(1, partnerSn(i)).bind(2, QStringLiteral("客户%1").arg(i));
            kh.run();
        }
        FastStmt gh(db(), "insert into jxc_ghsxx (ghs_sn,ghs_name,ghs_lwje,ghs_forbid) values (?,?,0,0)");
        for (int i = 1; i < kSuppliers; ++i) {
            gh.reset();
            gh.bind(1, partnerSn(i)).bind(2, QStringLiteral("供货商%1").arg(i));
            gh.run();
        }
    }

    FastStmt gl(db(), "insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,dw_name,gl_dj,gl_sl,gl_zje,gl_je,"
                      "gl_cbj,gl_zcb,gl_lr,ck_sn,ck_name,ghs_sn,ghs_name,u_name,a_name,gl_checker,gl_chkrq,gl_dzl,gl_sysl,"
                      "t_ph,t_yxq,t_scrq,t_mjph) values (?,?,?,?,?,'个',?,?,?,?,?,?,?,?,'',?,'','默认员工','admin','admin',?,1,?,"
                      "'','','','')");
    FastStmt ys(db(), "insert into jxc_ysyfk (gl_djh,k_rq,k_fkfs,k_yfje,k_sfje,k_qcje,k_yhje,k_ljje,k_flag,k_type,k_djlx,"
                      "k_djtxt,k_ghskh,u_sn,a_name,k_note) values (?,?,?,?,?,0,0,?,1,?,?,?,?,'100001','admin','')");
    FastStmt xj(db(), "insert into jxc_xjyh (xj_rq,gl_djh,xj_dlx,xj_je,xj_ljje,xj_chk,u_name,ghs_name,ghs_sn,ck_name,"
                      "xj_kmmc,xj_note,a_name) values (?,?,?,?,?,'1','默认员工','',?,'',?,'','admin')");

    ProductPicker picker;
    std::vector<double> customerBal(kCustomers, 0), supplierBal(kSuppliers, 0), accountBal(3, 0);
    const int days = int(kFirstDay.daysTo(kToday)) + 1;
    const int docsPerDay = (kTradeDocs + kMoneyDocs + days - 1) / days;
    int tradeLeft = kTradeDocs, moneyLeft = kMoneyDocs;
    for (int d = 0; d < days && (tradeLeft > 0 || moneyLeft > 0); ++d) {
        const QDate day = kFirstDay.addDays(d);
        const QString dayText = day.toString(QStringLiteral("yyyy-MM-dd")), stem = day.toString(QStringLiteral("yyMMdd"));
        std::vector<int> minutes(docsPerDay);
        for (int &m : minutes) m = rnd(8 * 60, 20 * 60 - 1);
        std::sort(minutes.begin(), minutes.end());
        int seqXs = 10001, seqCj = 10001, seqSk = 10001;
        for (int k = 0; k < docsPerDay; ++k) {
            const QString when = dayText + QStringLiteral(" %1:%2").arg(minutes[k] / 60, 2, 10, QLatin1Char('0'))
                                                                   .arg(minutes[k] % 60, 2, 10, QLatin1Char('0'));
            const int account = rnd(0, 99) < 60 ? 0 : (rnd(0, 1) ? 1 : 2);
            const QString accountName = QString::fromUtf8(kAccounts[account]);
            const bool money = moneyLeft > 0 && (tradeLeft == 0 || rnd(0, kTradeDocs + kMoneyDocs) < kMoneyDocs);
            if (money) {
                --moneyLeft;
                const int c = rnd(0, kCustomers - 1);
                const double amount = std::round(real(50, 5000));
                customerBal[c] -= amount;
                accountBal[account] += amount;
                const QString djh = QStringLiteral("SK") + stem + QString::number(seqSk++);
                ys.reset();
                ys.bind(1, djh).bind(2, when).bind(3, accountName).bind(4, 0.0).bind(5, amount).bind(6, customerBal[c]);
                ys.bind(7, QStringLiteral("kh")).bind(8, QStringLiteral("SK")).bind(9, QStringLiteral("收款")).bind(10, partnerSn(c));
                ys.run();
                xj.reset();
                xj.bind(1, when).bind(2, djh).bind(3, QStringLiteral("收款单")).bind(4, amount).bind(5, accountBal[account]);
                xj.bind(6, partnerSn(c)).bind(7, accountName);
                xj.run();
                continue;
            }
            if (tradeLeft <= 0) continue;
            --tradeLeft;
            const bool receipt = rnd(0, 99) < 15;
            const int wr = rnd(0, 99), w = wr < 70 ? 0 : (wr < 90 ? 1 : 2);
            const int partner = receipt ? rnd(0, kSuppliers - 1) : rnd(0, kCustomers - 1);
            const QString djh = (receipt ? QStringLiteral("CJ") : QStringLiteral("XS")) + stem +
                                QString::number(receipt ? seqCj++ : seqXs++);
            const int lines = rnd(1, 10);
            double total = 0;
            for (int l = 0; l < lines; ++l) {
                const int p = picker.pick(rng);
                const double qty = receipt ? rnd(20, 200) : rnd(1, 10);
                const double price = receipt ? std::round(cost[p] * real(0.95, 1.05) * 100) / 100
                                             : std::round(cost[p] * 1.3 * 100) / 100;
                const double amount = std::round(qty * price * 100) / 100;
                const double lineCost = receipt ? 0 : std::round(qty * cost[p] * 100) / 100;
                total += amount;
                gl.reset();
                gl.bind(1, QString::fromLatin1(receipt ? "cj" : "xs")).bind(2, djh).bind(3, when).bind(4, productSn(p));
                gl.bind(5, QStringLiteral("器械%1").arg(p)).bind(6, price).bind(7, qty).bind(8, amount).bind(9, amount);
                gl.bind(10, receipt ? 0.0 : cost[p]).bind(11, lineCost).bind(12, receipt ? 0.0 : amount - lineCost);
                gl.bind(13, QString::fromLatin1(kWarehouses[w])).bind(14, partnerSn(partner)).bind(15, dayText);
                gl.bind(16, qty);
                gl.run();
            }
            const double paid = rnd(0, 99) < 70 ? total : 0;
            double &bal = receipt ? supplierBal[partner] : customerBal[partner];
            bal += total - paid;
            accountBal[account] += receipt ? -paid : paid;
            ys.reset();
            ys.bind(1, djh).bind(2, when).bind(3, accountName).bind(4, total).bind(5, paid).bind(6, bal);
            ys.bind(7, QString::fromLatin1(receipt ? "ghs" : "kh")).bind(8, QString::fromLatin1(receipt ? "CJ" : "XS"));
            ys.bind(9, receipt ? QStringLiteral("采购进货单") : QStringLiteral("商品销售单")).bind(10, partnerSn(partner));
            ys.run();
            xj.reset();
            xj.bind(1, when).bind(2, djh).bind(3, receipt ? QStringLiteral("采购进货") : QStringLiteral("商品销售"));
            xj.bind(4, receipt ? -paid : paid).bind(5, accountBal[account]).bind(6, partnerSn(partner)).bind(7, accountName);
            xj.run();
        }
    }
    // The opening cash rows of a new book are dated the day it was created: move them to the start.
    execSql(QStringLiteral("update jxc_xjyh set xj_rq='2019-12-31' where xj_dlx='期初金额'"));
    for (int c = 0; c < kCustomers; ++c)
        execSql(QStringLiteral("update jxc_khxx set kh_lwje=? where kh_sn=?"), {customerBal[c], partnerSn(c)});
    for (int s = 0; s < kSuppliers; ++s)
        execSql(QStringLiteral("update jxc_ghsxx set ghs_lwje=? where ghs_sn=?"), {supplierBal[s], partnerSn(s)});
    // Stock rows, product totals and batch rows from the ledger.
    execSql(QStringLiteral("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_zsl,kc_xssl,kc_cbj,kc_zcb) "
                           "select g_sn,ck_sn,sum(case when gl_flag='xs' then -gl_sl else gl_sl end),"
                           "sum(case when gl_flag='xs' then -gl_sl else gl_sl end),"
                           "sum(case when gl_flag='xs' then gl_sl else 0 end),0,0 from jxc_goodslist group by g_sn,ck_sn"));
    execSql(QStringLiteral("update jxc_goods set g_kc=ifnull((select sum(kc_sl) from jxc_kcsp b where b.g_sn=jxc_goods.g_sn),0)"));
    execSql(QStringLiteral("insert into jxc_tkc (g_sn,ck_sn,t_sl,t_ph,t_yxq,t_scrq,t_mjph,t_jhrq) "
                           "select g_sn,ck_sn,kc_sl,'','','','','2020-01-01' from jxc_kcsp"));
    ensureYhspKcsp(QStringLiteral("2024-12"));
    tx.commit();
    db().execScript(QStringLiteral("analyze"));

    QElapsedTimer t;
    t.start();
    const int pairs = recalcGoodsListAll();
    std::fprintf(stderr, "book: %d pairs walked for the first time in %.1f s\n", pairs, t.elapsed() / 1000.0);
    db().close();
}

void describeBook()
{
    std::fprintf(stderr, "book %s: %s ledger rows (hottest pair %s), %s cash rows, %s receivable/payable rows\n",
                 qPrintable(bookPath()), qPrintable(queryScalar(QStringLiteral("select count(*) from jxc_goodslist"))),
                 qPrintable(queryScalar(QStringLiteral("select max(n) from (select count(*) n from jxc_goodslist "
                                                       "group by g_sn,ck_sn)"))),
                 qPrintable(queryScalar(QStringLiteral("select count(*) from jxc_xjyh"))),
                 qPrintable(queryScalar(QStringLiteral("select count(*) from jxc_ysyfk"))));
}

// A fresh copy of the book, opened as the account set (untimed).
void openFreshCopy() { book::openFreshCopy(bookPath(), workPath()); }

// ---------------------------------------------------------------- measurements

void BM_BackDatedReceiptHotPair(benchmark::State &state)
{
    const QString date = daysBack(365);
    int rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        openFreshCopy();
        const QString hot = hottest(1).front();
        rows = queryScalar(QStringLiteral("select count(*) from jxc_goodslist where g_sn=? and ck_sn='100001' and gl_kdrq>=?"),
                           {hot, date}).toInt();
        execSql(QStringLiteral("insert into jxc_jhd (gl_djh,ghs_sn,ck_sn,j_jhrq,j_yfje,j_sfje,u_sn,j_note,a_name,j_status,"
                               "j_jsfs,j_kmmc) values ('CJ23123199999','100002','100001',?,500,0,'100001','','admin',0,1,'现金')"),
                {date});
        execSql(QStringLiteral("insert into jxc_jhsp (gl_djh,g_sn,jh_sl,jh_zsl,jh_dj,jh_je,jh_zje,jh_tax,jh_taxje,jh_dzl,jh_rksl,"
                               "a_name,t_ph,t_yxq,t_scrq,t_mjph) values ('CJ23123199999',?,10,10,50,500,500,0,0,1,10,'admin',"
                               "'B1','2026-01-01','','')"),
                {hot});
        if (state.range(0)) warm({hot}, date);
        state.ResumeTiming();
        const QString refused = auditCj(QStringLiteral("CJ23123199999"));
        if (!refused.isEmpty()) state.SkipWithError(qPrintable(refused));
    }
    state.counters["later_rows_walked"] = rows;
}
BENCHMARK(BM_BackDatedReceiptHotPair)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime()->ArgName("warm")->Arg(1)->Arg(0);

// The walk alone: the hottest pair from a year back, every row rewritten.
void BM_WalkHotPairYear(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        openFreshCopy();
        const QString hot = hottest(1).front();
        const QString first = queryScalar(QStringLiteral("select id from jxc_goodslist where g_sn=? and ck_sn='100001' and "
                                                         "gl_kdrq>=? order by gl_kdrq,id limit 1"),
                                          {hot, daysBack(365)});
        execSql(QStringLiteral("update jxc_goodslist set gl_sl=gl_sl+1 where id=?"), {first});
        warm({hot}, daysBack(365));
        state.ResumeTiming();
        recalcGoodsList(first, QStringLiteral("0"));
    }
}
BENCHMARK(BM_WalkHotPairYear)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_Sale200LinesToday(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        openFreshCopy();
        std::vector<QString> products;
        for (int i = 0; i < 200; ++i) products.push_back(productSn(100 + i * 17));
        insertSale(QStringLiteral("XS24123199999"), daysBack(0), products);
        warm(products, daysBack(0));
        state.ResumeTiming();
        const QString refused = auditXs(QStringLiteral("XS24123199999"));
        if (!refused.isEmpty()) state.SkipWithError(qPrintable(refused));
    }
}
BENCHMARK(BM_Sale200LinesToday)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_Sale200Lines90DaysBack50HotProducts(benchmark::State &state)
{
    int rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        openFreshCopy();
        const std::vector<QString> hot = hottest(50);
        insertSale(QStringLiteral("XS24100299999"), daysBack(90), cycled(hot, 200));
        rows = laterRows(QStringLiteral("XS24100299999"), daysBack(90));
        warm(hot, daysBack(90));
        state.ResumeTiming();
        const QString refused = auditXs(QStringLiteral("XS24100299999"));
        if (!refused.isEmpty()) state.SkipWithError(qPrintable(refused));
    }
    state.counters["later_rows_walked"] = rows;
}
BENCHMARK(BM_Sale200Lines90DaysBack50HotProducts)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_CashBalanceYearBack(benchmark::State &state)
{
    int rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        openFreshCopy();
        rows = queryScalar(QStringLiteral("select count(*) from jxc_xjyh where xj_kmmc='现金' and xj_rq>=?"), {daysBack(365)}).toInt();
        warm({}, daysBack(365));
        state.ResumeTiming();
        {
            // A back-dated cash row and the recalculation of the main cash account.
            Transaction tx(db());
            execSql(QStringLiteral("insert into jxc_xjyh (xj_rq,gl_djh,xj_dlx,xj_je,xj_ljje,xj_chk,xj_kmmc) "
                                   "values (?,'XC23123199999','存款',100,0,'1','现金')"),
                    {daysBack(365)});
            recalcXjyh(QStringLiteral("现金"), daysBack(365));
            tx.commit();
        }
    }
    state.counters["rows_rewritten"] = rows;
}
BENCHMARK(BM_CashBalanceYearBack)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

long peakRssMb()
{
    struct rusage ru;
    getrusage(RUSAGE_SELF, &ru);
    return ru.ru_maxrss / 1024;
}

// Every pair walked from its first row over a ledger whose running columns
// were all cleared, so every row is written; beside it the floor: SQLite
// reading and rewriting the same columns of every row in one statement.
void BM_FullRecalculation(benchmark::State &state)
{
    double floorMs = 0, walkMs = 0;
    int pairs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        openFreshCopy();
        {
            QElapsedTimer t;
            t.start();
            Transaction tx(db());
            execSql(QStringLiteral("update jxc_goodslist set gl_sqsl=gl_sl,gl_sqje=gl_je,gl_pjjj=gl_dj,gl_kc=-gl_sl,"
                                   "gl_kczje=-gl_je"));
            tx.commit();
            floorMs = t.nsecsElapsed() / 1e6;
        }
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        pairs = recalcGoodsListAll();
        walkMs = t.nsecsElapsed() / 1e6;
    }
    state.counters["pairs"] = pairs;
    state.counters["sqlite_floor_ms"] = floorMs;
    state.counters["ratio_to_floor"] = floorMs > 0 ? walkMs / floorMs : 0;
    state.counters["peak_rss_mb"] = double(peakRssMb());
}
BENCHMARK(BM_FullRecalculation)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// The same over a consistent ledger: a read of every row, no write.
void BM_FullRecalculationConsistent(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        openFreshCopy();
        state.ResumeTiming();
        recalcGoodsListAll();
    }
}
BENCHMARK(BM_FullRecalculationConsistent)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QDir().mkpath(benchDir());
    setExeDir(benchDir());
    dataModule();
    setLogin();
    if (!QFile::exists(basePath())) {
        std::fprintf(stderr, "generating the reference book (seed %llu)...\n", static_cast<unsigned long long>(kSeed));
        QElapsedTimer t;
        t.start();
        // In a child process, so that the measurements' memory is their own.
        const pid_t child = fork();
        if (child == 0) {
            generateBook(basePath() + QStringLiteral(".part"));
            std::fflush(stderr);
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "generating the book failed\n");
            return 1;
        }
        QFile::rename(basePath() + QStringLiteral(".part"), basePath());
        std::fprintf(stderr, "generated in %.1f s\n", t.elapsed() / 1000.0);
    }
    if (pageSize() && !QFile::exists(bookPath())) {
        db().open(basePath(), false);
        db().execScript(QStringLiteral("pragma page_size=%1; vacuum into '%2'").arg(pageSize()).arg(bookPath()));
        db().close();
    }
    db().open(bookPath(), false);
    describeBook();
    db().close();
    std::fprintf(stderr, "resident memory before the measurements: %ld MB\n", peakRssMb());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    db().close();
    QFile::remove(workPath());
    return 0;
}
