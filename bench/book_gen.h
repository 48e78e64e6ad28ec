// The reference book of the benchmarks, generated from a fixed seed: a
// small medical device trader's years of receipts and sales (stock-ledger
// rows), a year of purchase returns (documents and ledger rows), products
// in eight classes, collections and payments, cash rows, stock and batch
// rows, every pair walked once. bench_posting makes the full book (kReferenceSize) once
// and keeps it; the tests make a small copy of the same shape (a few dozen
// products, a few hundred documents) to run statements on a book that looks
// like a trader's.
#pragma once

#include "base/clock.h"
#include "base/fast_sql.h"
#include "base/sql_conn.h"
#include "books/data_module.h"
#include "books/schema.h"
#include "engine/ledger_walk.h"
#include "engine/stock_rows.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

namespace book {

// The one seed behind every draw in generateBook, so a given BookSize always yields the same rows.
// The purchase returns use kSeed + 1.
constexpr quint64 kSeed = 20241231;
// Serves three roles: the fixed clock (noon of this day), the last trading day of the day loop,
// and the end of the year of purchase returns.
const QDate kToday(2024, 12, 31);

struct BookSize {
    int products, customers, suppliers;
    int tradeDocs; // receipts and sales, ~5.5 lines each
    int moneyDocs; // collections and payments
    QDate firstDay;
};
// Five years: 4,000 products, 800 customers, 150 suppliers, about 850,000
// stock-ledger rows with a hottest product and warehouse of about 37,000.
const BookSize kReferenceSize{4000, 800, 150, 154500, 5500, QDate(2020, 1, 1)};
// The tests' small copy: four months of a shop with 60 products.
const BookSize kSmallSize{60, 20, 8, 600, 40, QDate(2024, 9, 1)};

// Product 0 comes only from this branch, because the Zipf draw returns 1 or more. For the
// reference book, about 850,000 lines × 0.062 ≈ 52,700 lines go to product 0, and the 70 %
// main-warehouse share of those gives the hottest pair of about 37,000 rows.
constexpr double kHotShare = 0.062; // share of all lines taken by the hottest product
// Index 0 is the main warehouse. Trade documents pick index 0, 1 and 2 at 70/20/10 %, and returns
// pick 0 and 1 at 80/20 %. Only entries 1 and 2 are inserted into jxc_ckxx below.
const char *const kWarehouses[] = {"100001", "100002", "100003"};
// Each document slot picks index 0 at 60 % and index 1 or 2 at 20 % each. The index also selects
// the running balance in accountBal.
const char *const kAccounts[] = {"现金", "工行帐号", "微信"};

// Product i gets an eight-digit number, e.g. i = 42 → "10000042". Because 10,000,000 is divisible
// by 8, g_sn mod 8 equals i mod 8, which the class update relies on.
inline QString productSn(int i) { return QString::number(10000000 + i); }
// Customers and suppliers share this numbering, so customer 3 and supplier 3 are both "100004".
inline QString partnerSn(int i) { return QString::number(100001 + i); }

// Product popularity: the hottest product takes kHotShare of the lines, the
// others follow a flat Zipf curve.
class ProductPicker {
public:
    // Builds the cumulative weights of products 1..products-1, each weighted 1/i^0.7, then divides
    // by the total so the last entry is exactly 1.0. For products = 3 the weights are 1 and 0.616,
    // giving m_cdf = [0.619, 1.0].
    explicit ProductPicker(int products)
    {
        double sum = 0;
        for (int i = 1; i < products; ++i) {
            sum += 1.0 / std::pow(double(i), 0.7);
            m_cdf.push_back(sum);
        }
        for (double &c : m_cdf) c /= sum;
    }
    // Makes two uniform draws: the first decides the hot product, and the second is located in
    // m_cdf. Both come from the caller's generator, so every pick shifts all later draws from that
    // stream.
    int pick(std::mt19937_64 &rng)
    {
        std::uniform_real_distribution<double> u(0, 1);
        if (u(rng) < kHotShare) return 0;
        const double x = u(rng);
        // x lies in [0, 1) and the last entry is 1.0, so lower_bound never reaches end(). Index j
        // maps to product j + 1; with [0.619, 1.0], x = 0.7 gives j = 1, which is product 2.
        return 1 + int(std::lower_bound(m_cdf.begin(), m_cdf.end(), x) - m_cdf.begin());
    }

private:
    // Entry j holds the cumulative share of products 1..j+1. Product 0 has no entry.
    std::vector<double> m_cdf;
};

// Builds the book in a fixed order: goods and partners, then the day loop of trade and money
// documents, then returns, classes, balances and stock rows, all in one transaction. After that
// come analyze and the first ledger walk. Reordering any rnd or real call changes every later row.
inline void generateBook(const QString &path, const BookSize &size = kReferenceSize)
{
    QFile::remove(path);
    db().open(path, true);
    // Set before the tables are created, so any row stamped with the current time gets the same
    // stamp on every run.
    setFixedNow(QDateTime(kToday, QTime(12, 0)));
    createAllTables();
    std::mt19937_64 rng(kSeed);
    // rnd includes both bounds, while real draws from [lo, hi). Each call builds a fresh
    // distribution over the shared rng.
    auto rnd = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto real = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };

    Transaction tx(db());
    // Unit cost per product, 5.00 to 500.00 in cents. Receipt prices (±5 %), sale prices (×1.3)
    // and return prices are all derived from it.
    std::vector<double> cost(size.products);
    {
        FastStmt g(db(), "insert into jxc_goods (g_sn,g_name,g_jm,dw_name,g_kc,g_pjjj,g_cgpl,g_xspl,g_zhxs,g_jj,g_jy,gc_cid) "
                         "values (?,?,'',?,0,?,0,0,1,?,0,2)");
        for (int i = 0; i < size.products; ++i) {
            // Rounds to cents, e.g. 123.456 → 12345.6 → 12346 → 123.46.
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
        // Starts at 1, so partner number 100001 is not inserted by this loop, though the later
        // draws and balance updates include index 0.
        for (int i = 1; i < size.customers; ++i) {
            kh.reset();
            kh.bind(1, partnerSn(i)).bind(2, QStringLiteral("客户%1").arg(i));
            kh.run();
        }
        FastStmt gh(db(), "insert into jxc_ghsxx (ghs_sn,ghs_name,ghs_lwje,ghs_forbid) values (?,?,0,0)");
        for (int i = 1; i < size.suppliers; ++i) {
            gh.reset();
            gh.bind(1, partnerSn(i)).bind(2, QStringLiteral("供货商%1").arg(i));
            gh.run();
        }
    }

    // Prepared once and reset for each row, for trade lines and return lines alike. Slot 14
    // (ghs_sn) holds the customer on sales, slot 15 the audit day and slot 16 the quantity again.
    FastStmt gl(db(), "insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,dw_name,gl_dj,gl_sl,gl_zje,gl_je,"
                      "gl_cbj,gl_zcb,gl_lr,ck_sn,ck_name,ghs_sn,ghs_name,u_name,a_name,gl_checker,gl_chkrq,gl_dzl,gl_sysl,"
                      "t_ph,t_yxq,t_scrq,t_mjph) values (?,?,?,?,?,'个',?,?,?,?,?,?,?,?,'',?,'','默认员工','admin','admin',?,1,?,"
                      "'','','','')");
    // Slot 4 is the amount due, slot 5 the amount paid and slot 6 the partner's running balance
    // after this document.
    FastStmt ys(db(), "insert into jxc_ysyfk (gl_djh,k_rq,k_fkfs,k_yfje,k_sfje,k_qcje,k_yhje,k_ljje,k_flag,k_type,k_djlx,"
                      "k_djtxt,k_ghskh,u_sn,a_name,k_note) values (?,?,?,?,?,0,0,?,1,?,?,?,?,'100001','admin','')");
    // Slot 4 is the signed cash amount and slot 5 the account's running balance after it.
    FastStmt xj(db(), "insert into jxc_xjyh (xj_rq,gl_djh,xj_dlx,xj_je,xj_ljje,xj_chk,u_name,ghs_name,ghs_sn,ck_name,"
                      "xj_kmmc,xj_note,a_name) values (?,?,?,?,?,'1','默认员工','',?,'',?,'','admin')");

    ProductPicker picker(size.products);
    // A customer's balance rises by unpaid sales and falls by collections; a supplier's rises by
    // unpaid receipts. At the end these are written to kh_lwje and ghs_lwje.
    std::vector<double> customerBal(size.customers, 0), supplierBal(size.suppliers, 0), accountBal(3, 0);
    // Counts days inclusively: 2020-01-01 to 2024-12-31 is 1,827 days, so docsPerDay =
    // ceil(160,000 / 1,827) = 88. Because of the ceiling, the documents run out about nine days
    // early and the loop stops there.
    const int days = int(size.firstDay.daysTo(kToday)) + 1;
    const int docsPerDay = (size.tradeDocs + size.moneyDocs + days - 1) / days;
    int tradeLeft = size.tradeDocs, moneyLeft = size.moneyDocs;
    for (int d = 0; d < days && (tradeLeft > 0 || moneyLeft > 0); ++d) {
        const QDate day = size.firstDay.addDays(d);
        const QString dayText = day.toString(QStringLiteral("yyyy-MM-dd")), stem = day.toString(QStringLiteral("yyMMdd"));
        // Minutes fall between 08:00 and 19:59 and are sorted, so times rise with each day's
        // document order. A full day's worth is drawn even on the last, partly filled day.
        std::vector<int> minutes(docsPerDay);
        for (int &m : minutes) m = rnd(8 * 60, 20 * 60 - 1);
        std::sort(minutes.begin(), minutes.end());
        // Sequences restart each day, so the third sale on 2024-03-05 is "XS24030510003".
        int seqXs = 10001, seqCj = 10001, seqSk = 10001;
        for (int k = 0; k < docsPerDay; ++k) {
            // Minute 545 gives "09:05".
            const QString when = dayText + QStringLiteral(" %1:%2").arg(minutes[k] / 60, 2, 10, QLatin1Char('0'))
                                                                   .arg(minutes[k] % 60, 2, 10, QLatin1Char('0'));
            // Drawn before the money or trade decision, so every slot consumes it.
            const int account = rnd(0, 99) < 60 ? 0 : (rnd(0, 1) ? 1 : 2);
            const QString accountName = QString::fromUtf8(kAccounts[account]);
            // While both kinds remain, a slot is money with probability 5,500 / 160,001. Once
            // trades run out, every remaining slot is money. The short-circuit means rnd is drawn
            // only when both kinds remain.
            const bool money = moneyLeft > 0 && (tradeLeft == 0 || rnd(0, size.tradeDocs + size.moneyDocs) < size.moneyDocs);
            if (money) {
                --moneyLeft;
                const int c = rnd(0, size.customers - 1);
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
            // Reached only when both counters are zero.
            if (tradeLeft <= 0) continue;
            --tradeLeft;
            // 15 % of trade documents are receipts from suppliers and the rest are sales to
            // customers.
            const bool receipt = rnd(0, 99) < 15;
            const int wr = rnd(0, 99), w = wr < 70 ? 0 : (wr < 90 ? 1 : 2);
            const int partner = receipt ? rnd(0, size.suppliers - 1) : rnd(0, size.customers - 1);
            const QString djh = (receipt ? QStringLiteral("CJ") : QStringLiteral("XS")) + stem +
                                QString::number(receipt ? seqCj++ : seqXs++);
            // One to ten lines, 5.5 on average.
            const int lines = rnd(1, 10);
            double total = 0;
            for (int l = 0; l < lines; ++l) {
                const int p = picker.pick(rng);
                const double qty = receipt ? rnd(20, 200) : rnd(1, 10);
                // For example, cost 100.00 gives a sale price of 130.00. With qty 3, the amount is
                // 390.00, the line cost 300.00 and the profit (slot 12) 90.00. Receipts record
                // zero cost and profit.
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
            // A document is either paid in full (70 %) or left fully on credit. Only the unpaid
            // part moves the partner's balance.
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
    // A year of purchase returns (their own seed, so that the rows above stay
    // those of every earlier book): one a day of one to three lines of the
    // product mix, audited, with its ledger rows.
    {
        // A separate stream, so the rows drawn from rng stay the same whether or not returns are
        // generated. picker.pick uses rr here.
        std::mt19937_64 rr(kSeed + 1);
        auto rint = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rr); };
        FastStmt th(db(), "insert into jxc_thd (gl_djh,ghs_sn,ck_sn,th_thrq,th_yfje,th_sfje,th_hkje,u_sn,th_note,th_status,"
                          "th_checker,th_chkrq,th_jsfs,th_kmmc,th_fpno,th_fpje,a_name,th_qk) "
                          "values (?,?,?,?,?,0,0,'100001','',1,'admin',?,1,'现金','',0,'admin',0)");
        FastStmt ts(db(), "insert into jxc_thsp (gl_djh,g_sn,th_dj,th_sl,th_dzl,th_bz,th_je,th_tax,th_taxdj,th_taxje,th_zje,"
                          "th_zsl,dw_name,a_name,t_ph,t_scrq,t_yxq,t_mjph) values (?,?,?,?,1,'',?,0,?,0,?,?,'个','admin','','','','')");
        // Walks the 365 days ending kToday, oldest first. Days before firstDay are skipped, which
        // leaves 122 returns for the small book.
        for (int d = 364; d >= 0; --d) {
            const QDate day = kToday.addDays(-d);
            if (day < size.firstDay) continue;
            const QString dayText = day.toString(QStringLiteral("yyyy-MM-dd"));
            const QString when = dayText + QStringLiteral(" 16:%1").arg(rint(0, 59), 2, 10, QLatin1Char('0'));
            // Exactly one return per day, so the sequence is always 10001.
            const QString djh = QStringLiteral("CT") + day.toString(QStringLiteral("yyMMdd")) + QStringLiteral("10001");
            // The supplier comes from index 1 upward, and the warehouse is never the third one.
            const int supplier = rint(1, size.suppliers - 1), w = rint(0, 9) < 8 ? 0 : 1;
            double total = 0;
            const int lines = rint(1, 3);
            for (int l = 0; l < lines; ++l) {
                const int p = picker.pick(rr);
                const double qty = rint(1, 5), price = cost[p], amount = std::round(qty * price * 100) / 100;
                total += amount;
                ts.reset();
                ts.bind(1, djh).bind(2, productSn(p)).bind(3, price).bind(4, qty).bind(5, amount).bind(6, price);
                ts.bind(7, amount).bind(8, qty);
                ts.run();
                gl.reset();
                gl.bind(1, QStringLiteral("ct")).bind(2, djh).bind(3, when).bind(4, productSn(p));
                // Ledger rows of the return carry negated quantity and amounts under flag "ct",
                // with zero cost and profit.
                gl.bind(5, QStringLiteral("器械%1").arg(p)).bind(6, price).bind(7, -qty).bind(8, -amount).bind(9, -amount);
                gl.bind(10, 0.0).bind(11, 0.0).bind(12, 0.0);
                gl.bind(13, QString::fromLatin1(kWarehouses[w])).bind(14, partnerSn(supplier)).bind(15, dayText);
                gl.bind(16, -qty);
                gl.run();
            }
            th.reset();
            th.bind(1, djh).bind(2, partnerSn(supplier)).bind(3, QString::fromLatin1(kWarehouses[w])).bind(4, when);
            // th_yfje stores the negated total, and the audit day is the return's day.
            th.bind(5, -total).bind(6, dayText);
            th.run();
        }
    }
    // Product classes: eight classes under the root, the products spread over them.
    for (int c = 0; c < 8; ++c)
        execSql(QStringLiteral("insert into jxc_goodsclass (gc_name,gc_pid,gc_cid,gc_sn,gc_jm,gc_key) values (?,1,?,?,?,?)"),
                {QStringLiteral("器械类%1").arg(c + 1), c + 3, QString::number(1001 + c), QStringLiteral("QXL%1").arg(c + 1), c + 3});
    // Matches the classes inserted above: product 42 → 42 % 8 = 2 → gc_sn "1003", gc_cid 5. A row
    // with g_sn "00000000" is left untouched.
    execSql(QStringLiteral("update jxc_goods set gc_sn=cast(1001+(cast(g_sn as integer)%8) as text),"
                           "gc_cid=3+(cast(g_sn as integer)%8) where g_sn<>'00000000'"));
    // The opening cash rows of a new book are dated the day it was created: move them to the start.
    execSql(QStringLiteral("update jxc_xjyh set xj_rq='2019-12-31' where xj_dlx='期初金额'"));
    // Covers index 0 (partner 100001) as well, which the inserts above skipped.
    for (int c = 0; c < size.customers; ++c)
        execSql(QStringLiteral("update jxc_khxx set kh_lwje=? where kh_sn=?"), {customerBal[c], partnerSn(c)});
    for (int s = 0; s < size.suppliers; ++s)
        execSql(QStringLiteral("update jxc_ghsxx set ghs_lwje=? where ghs_sn=?"), {supplierBal[s], partnerSn(s)});
    // Stock rows, product totals and batch rows from the ledger.
    execSql(QStringLiteral("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_zsl,kc_xssl,kc_cbj,kc_zcb) "
                           "select g_sn,ck_sn,sum(case when gl_flag='xs' then -gl_sl else gl_sl end),"
                           "sum(case when gl_flag='xs' then -gl_sl else gl_sl end),"
                           "sum(case when gl_flag='xs' then gl_sl else 0 end),0,0 from jxc_goodslist group by g_sn,ck_sn"));
    // Sums stock over all warehouses, and ifnull gives 0 to products that have no ledger rows.
    execSql(QStringLiteral("update jxc_goods set g_kc=ifnull((select sum(kc_sl) from jxc_kcsp b where b.g_sn=jxc_goods.g_sn),0)"));
    // One blank-batch row per stock row. It reads jxc_kcsp, so it must run after that table is
    // filled.
    execSql(QStringLiteral("insert into jxc_tkc (g_sn,ck_sn,t_sl,t_ph,t_yxq,t_scrq,t_mjph,t_jhrq) "
                           "select g_sn,ck_sn,kc_sl,'','','','','2020-01-01' from jxc_kcsp"));
    ensureYhspKcsp(QStringLiteral("2024-12"));
    // Commits before analyze, so the statistics cover the full tables before the timed walk.
    tx.commit();
    db().execScript(QStringLiteral("analyze"));

    QElapsedTimer t;
    t.start();
    // Runs outside the transaction, and its pair count and time are reported on stderr.
    const int pairs = recalcGoodsListAll();
    std::fprintf(stderr, "book: %d pairs walked for the first time in %.1f s\n", pairs, t.elapsed() / 1000.0);
    db().close();
}

} // namespace book
