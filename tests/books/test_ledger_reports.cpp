// The purchase-sales-stock summary and the movement detail on a ledger
// written by hand: every running figure below is the one a posting would
// have stored, so each expected number can be checked on paper.
#include "tests/support/test_support.h"
#include "tests/books/june_period.h"
#include "books/ledger_reports.h"
#include "books/login_state.h"
#include "books/movement_kinds.h"

#include <QMap>
#include <QSet>
#include <cmath>

namespace {

const QString P1 = QStringLiteral("20000001"), P2 = QStringLiteral("20000002"), P3 = QStringLiteral("20000003");
const QString W1 = QStringLiteral("100001"), W2 = QStringLiteral("100002");

class LedgerReportsTest : public AdminDbTest {
protected:
    void SetUp() override
    {
        AdminDbTest::SetUp();
        csXsws = 2;
        cbjsNum = 2;
        execSql(QStringLiteral("insert into jxc_ckxx (ck_sn,ck_name,ck_asn) values ('100002','二号仓库','100002,')"));
        execSql(QStringLiteral("insert into jxc_goodsclass (gc_sn,gc_name,gc_key) values ('1001','器械',3),('100101','血压计',4)"));
        product(P1, QStringLiteral("电子血压计"), QStringLiteral("DZXYJ"), QStringLiteral("100101"));
        product(P2, QStringLiteral("体温计"), QStringLiteral("TWJ"), QStringLiteral("1001"));
        product(P3, QStringLiteral("轮椅"), QStringLiteral("LY"), QStringLiteral("1001"));
    }
    void product(const QString &sn, const QString &name, const QString &jm, const QString &gc)
    {
        execSql(QStringLiteral("insert into jxc_goods (g_sn,g_name,g_jm,gc_sn,dw_name,gg_name) values (?,?,?,?,'台','M1')"),
                {sn, name, jm, gc});
    }
    // One ledger row with the running figures after it.
    void row(const QString &flag, const QString &date, const QString &g, const QString &ck, double sl, double je,
             double kc, double kczje, double zcb = 0, double dj = 0, double cbj = 0)
    {
        const QString name = queryScalar(QStringLiteral("select g_name from jxc_goods where g_sn=?"), {g});
        const QString jm = queryScalar(QStringLiteral("select g_jm from jxc_goods where g_sn=?"), {g});
        const QString ckName = queryScalar(QStringLiteral("select ck_name from jxc_ckxx where ck_sn=?"), {ck});
        execSql(QStringLiteral("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,g_jm,gg_name,ck_sn,ck_name,gl_sl,"
                               "gl_je,gl_zje,gl_zcb,gl_dj,gl_cbj,gl_kc,gl_kczje,gl_sqsl,gl_sqje,gl_pjjj) "
                               "values (?,?,?,?,?,?,'M1',?,?,?,?,?,?,?,?,?,?,0,0,0)"),
                {flag, flag.toUpper() + date.left(10).remove(QLatin1Char('-')).mid(2) + QStringLiteral("10001"), date, g, name, jm,
                 ck, ckName, sl, je, je, zcb, dj, cbj, kc, kczje});
    }
    // The book of the summary tests: P1 in both warehouses with every kind of
    // the period, P2 only before it, P3 only after it.
    void book()
    {
        row("cj", "2024-05-10 09:00:00", P1, W1, 10, 100, 10, 100);
        row("cj", "2024-05-11 09:00:00", P1, W2, 5, 50, 5, 50);
        row("qc", "2023-12-31 00:00:00", P2, W1, 3, 30, 3, 30);
        row("qc", "2023-12-31 00:00:00", P2, W2, 0, 0, 0, 0);
        // The period, June 2024.
        row("cj", "2024-06-02 10:00:00", P1, W1, 10, 120, 20, 220, 0, 12);
        row("xs", "2024-06-03 10:00:00", P1, W1, 4, 80, 16, 176, 44, 20, 11);
        row("xt", "2024-06-04 10:00:00", P1, W1, -1, -20, 17, 187, -11, 20, 11);
        row("db", "2024-06-05 10:00:00", P1, W1, -2, -22, 15, 165, 0, 11);
        row("db", "2024-06-05 10:00:00", P1, W2, 2, 22, 7, 72, 0, 11);
        row("pd", "2024-06-06 10:00:00", P1, W2, -1, -10.28, 6, 61.72, 0, 10.28);
        row("bs", "2024-06-07 10:00:00", P1, W1, -1, -11, 14, 154, 0, 11);
        row("xs", "2024-06-08 10:00:00", P1, W1, 0, 0, 14, 154);
        // Two rows at the pair's latest time: the later id holds the closing.
        row("by", "2024-06-20 10:00:00", P1, W2, 1, 10, 7, 71.72, 0, 10);
        row("ly", "2024-06-20 10:00:00", P1, W2, 1, 10.24, 6, 61.48, 0, 10.24);
        // The last minute of the last day is inside the period.
        row("cj", "2024-06-30 23:59:30", P1, W1, 1, 11, 15, 165, 0, 11);
        row("cj", "2024-07-02 09:00:00", P1, W1, 100, 1000, 115, 1165, 0, 10);
        row("cj", "2024-07-05 09:00:00", P3, W1, 1, 10, 1, 10, 0, 10);
    }
    static StockSummaryQuery june() { return ::june<StockSummaryQuery>(); }
    // "g_sn: opening | in | out | closing [| difference]" per product.
    static QString summary(const StockSummaryQuery &q)
    {
        const ResultSet rs = selectBound(stockSummarySql(q));
        QStringList out;
        for (int r = 0; r < rs.rowCount(); ++r) {
            QString line = rs.text(r, "g_sn") + QStringLiteral(": ");
            for (const char *pair : {"gl_kc,gl_kczje", "rksl,rkzje", "cksl,ckzje", "glkc,glkczje", "cesl,ceje"}) {
                const QStringList cols = QString::fromLatin1(pair).split(u',');
                if (rs.col(cols[0]) < 0) continue;
                if (!line.endsWith(QStringLiteral(": "))) line += QStringLiteral(" | ");
                line += rs.text(r, cols[0]) + QLatin1Char('/') + rs.text(r, cols[1]);
            }
            out << line;
        }
        return out.join(u'\n');
    }
};

TEST_F(LedgerReportsTest, MovementKindTableCoversEveryLedgerKindOnce)
{
    QSet<QString> seen;
    for (const MovementKind &k : movementKinds()) {
        EXPECT_FALSE(seen.contains(QLatin1String(k.flag))) << k.flag;
        seen.insert(QLatin1String(k.flag));
    }
    for (const char *f : {"qc", "cj", "ct", "xs", "xt", "pd", "db", "bs", "by", "cf", "kb", "dh", "sc", "st", "ly", "lt", "jg",
                          "pl", "ws", "wp", "wt", "jh", "hh", "bf", "bh"})
        EXPECT_TRUE(seen.contains(QLatin1String(f))) << f;
    // By sign: a transfer goes both ways, a sale of 0 nowhere, bh never counts.
    EXPECT_EQ(movementCase(QStringLiteral("DB"), 2)->summary, MoveSide::In);
    EXPECT_EQ(movementCase(QStringLiteral("db"), -2)->summary, MoveSide::Out);
    EXPECT_EQ(movementCase(QStringLiteral("xs"), 0), nullptr);
    EXPECT_EQ(movementCase(QStringLiteral("bh"), 1)->summary, MoveSide::None);
    EXPECT_EQ(movementCase(QStringLiteral("zz"), 1), nullptr);
}

TEST_F(LedgerReportsTest, SummaryCountsEachKindOnItsSideInBothViews)
{
    book();
    // Opening 10/100 + 5/50; in: receipt 10/120, return 1/20 (cost 11),
    // transfer in 2/22, stocktake loss -1/-10.28, overflow 1/10, the
    // 23:59:30 receipt 1/11; out: sale 4/80 (cost 44), transfer out 2/22,
    // damage 1/11, requisition 1/10.24; closing 15/165 + 6/61.48 (the later
    // of the two rows at 10:00 on the 20th). P2 only has its opening; P3
    // moved after the period is not listed.
    auto q = june();
    EXPECT_EQ(summary(q), QStringLiteral("20000001: 15/150 | 14/172.72 | 8/123.24 | 21/226.48\n"
                                         "20000002: 3/30 | 0/0 | 0/0 | 3/30"));
    q.costView = true;
    EXPECT_EQ(summary(q), QStringLiteral("20000001: 15/150 | 14/163.72 | 8/87.24 | 21/226.48 | 0/0\n"
                                         "20000002: 3/30 | 0/0 | 0/0 | 3/30 | 0/0"));
    // 统计本期: only products moved in the period.
    q.periodOnly = true;
    EXPECT_EQ(summary(q), QStringLiteral("20000001: 15/150 | 14/163.72 | 8/87.24 | 21/226.48 | 0/0"));
}

TEST_F(LedgerReportsTest, SummaryFilters)
{
    book();
    struct Case {
        const char *what;
        QString key, warehouse, classCode;
        bool exact;
        QString expected;
    } cases[] = {
        {"exact code", P2, {}, {}, true, QStringLiteral("20000002: 3/30 | 0/0 | 0/0 | 3/30")},
        {"exact short code", QStringLiteral("twj"), {}, {}, true, QStringLiteral("20000002: 3/30 | 0/0 | 0/0 | 3/30")},
        {"exact misses a part", QStringLiteral("TW"), {}, {}, true, QString()},
        {"part of a name", QStringLiteral("血压"), {}, {}, false,
         QStringLiteral("20000001: 15/150 | 14/172.72 | 8/123.24 | 21/226.48")},
        {"second warehouse", {}, W2, {}, false,
         QStringLiteral("20000001: 5/50 | 2/21.72 | 1/10.24 | 6/61.48\n20000002: 0/0 | 0/0 | 0/0 | 0/0")},
        {"class with its sub-class", {}, {}, QStringLiteral("1001"), false,
         QStringLiteral("20000001: 15/150 | 14/172.72 | 8/123.24 | 21/226.48\n20000002: 3/30 | 0/0 | 0/0 | 3/30")},
        {"sub-class", {}, {}, QStringLiteral("100101"), false,
         QStringLiteral("20000001: 15/150 | 14/172.72 | 8/123.24 | 21/226.48")},
        {"quote in the key", QStringLiteral("体温'计"), {}, {}, false, QString()},
    };
    for (const Case &c : cases) {
        auto q = june();
        q.key = c.key;
        q.warehouse = c.warehouse;
        q.classCode = c.classCode;
        q.exact = c.exact;
        EXPECT_EQ(summary(q), c.expected) << c.what;
    }
}

// A ledger row keeps the name as written, with a gift's "(赠品)" remark: an
// exact search by the product's name finds the product, as its code does,
// in the summary and the detail alike.
TEST_F(LedgerReportsTest, ExactNameSearchFindsTheProductNotTheRowsName)
{
    book();
    row("xs", "2024-06-25 10:00:00", P1, W1, 1, 0, 13, 143, 11, 0, 11);
    execSql("update jxc_goodslist set g_name=g_name||'(赠品)' where gl_kdrq='2024-06-25 10:00:00'");
    auto q = june();
    q.exact = true;
    q.key = P1;
    const QString byCode = summary(q);
    LedgerFilter f = june();
    f.exact = true;
    f.key = P1;
    const int detailByCode = selectBound(stockMovesSql(f)).rowCount();
    ASSERT_TRUE(byCode.startsWith("20000001: 15/150 | 14/172.72 | 9/")) << byCode.toStdString();
    for (const QString &key : {QStringLiteral("电子血压计"), QStringLiteral("dzxyj")}) {
        q.key = f.key = key;
        EXPECT_EQ(summary(q), byCode) << key.toStdString();
        EXPECT_EQ(selectBound(stockMovesSql(f)).rowCount(), detailByCode) << key.toStdString();
    }
}

TEST_F(LedgerReportsTest, SummaryOfABoundOperatorKeepsToHisWarehouses)
{
    book();
    signIn(QStringLiteral("100002"), QStringLiteral("李四"), QStringLiteral("100002"));
    csCgyh = QStringLiteral("1");
    // 李四 is listed in the second warehouse only.
    EXPECT_EQ(summary(june()), QStringLiteral("20000001: 5/50 | 2/21.72 | 1/10.24 | 6/61.48\n20000002: 0/0 | 0/0 | 0/0 | 0/0"));
}

TEST_F(LedgerReportsTest, PseudoProductCountsOnlyItsOwnAmounts)
{
    // A purchase discount of -5 and a sales round-off of -3 (quantity 0).
    row("cj", "2024-06-10 10:00:00", kPseudoProduct, W1, 0, -5, 0, 0);
    row("xs", "2024-06-11 10:00:00", kPseudoProduct, W1, 0, -3, 0, 0);
    auto q = june();
    EXPECT_EQ(summary(q), QStringLiteral("00000000: 0/0 | 0/-5 | 0/-3 | 0/-2"));
    q.costView = true;
    EXPECT_EQ(summary(q), QStringLiteral("00000000: 0/0 | 0/-5 | 0/0 | 0/-5 | 0/0"));
}

TEST_F(LedgerReportsTest, DetailShowsEveryRowOnItsSide)
{
    book();
    LedgerFilter f = june();
    f.key = P1;
    f.exact = true;
    const ResultSet rs = selectBound(stockMovesSql(f));
    QStringList lines;
    for (int r = 0; r < rs.rowCount(); ++r)
        lines << QStringList{rs.text(r, "ck_name"), rs.text(r, "dnote"), rs.text(r, "rkdj"), rs.text(r, "rksl"), rs.text(r, "rkje"),
                             rs.text(r, "ckdj"), rs.text(r, "cksl"), rs.text(r, "ckje"), rs.text(r, "gl_kc"), rs.text(r, "gl_kczje")}
                     .join(u' ');
    // Warehouse name, then date and id; the sale of 0 is not listed, the
    // return at cost, the stocktake loss negative on the inbound side.
    EXPECT_EQ(lines.join(u'\n'), QStringLiteral("主仓库 采购入库单 12 10 120 0 0 0 20 220\n"
                                                "主仓库 商品销售单 0 0 0 11 4 44 16 176\n"
                                                "主仓库 销售退货单 11 1 11 0 0 0 17 187\n"
                                                "主仓库 库存调拨出库 0 0 0 11 2 22 15 165\n"
                                                "主仓库 商品报损 0 0 0 11 1 11 14 154\n"
                                                "主仓库 采购入库单 11 1 11 0 0 0 15 165\n"
                                                "二号仓库 库存调拨入库 11 2 22 0 0 0 7 72\n"
                                                "二号仓库 库存盘点单 10.28 -1 -10.28 0 0 0 6 61.72\n"
                                                "二号仓库 商品报溢 10 1 10 0 0 0 7 71.72\n"
                                                "二号仓库 部门领用单 0 0 0 10.24 1 10.24 6 61.48"));
}

TEST_F(LedgerReportsTest, DetailLabelsOfEveryListedKind)
{
    // One row of each kind and sign, stored with the sign postings give it;
    // bf and bh are not listed.
    QSet<QString> expected;
    int n = 0;
    for (const MovementKind &k : movementKinds())
        for (int i = 0; i < k.caseCount; ++i) {
            const MoveCase &c = k.cases[i];
            const double sl = c.rows == MoveRows::Negative ? -2 : c.rows == MoveRows::Positive ? 2 : 2 * c.qtySign;
            row(QLatin1String(k.flag), QStringLiteral("2024-06-10 10:%1:00").arg(n++, 2, 10, QLatin1Char('0')), P1, W1, sl, sl * 5, 0, 0,
                sl * 4, 5, 4);
            if (c.label)
                expected.insert(QLatin1String(k.flag) + QLatin1Char(' ') + QString::fromUtf8(c.label) +
                                (c.side == MoveSide::In ? QStringLiteral(" in") : QStringLiteral(" out")));
        }
    const ResultSet rs = selectBound(stockMovesSql(june()));
    QSet<QString> got;
    for (int r = 0; r < rs.rowCount(); ++r) {
        const bool in = rs.num(r, "rksl") != 0;
        // Whatever the stored sign, the movement shows positive on its side.
        EXPECT_EQ(in ? rs.num(r, "rksl") : rs.num(r, "cksl"), 2) << qPrintable(rs.text(r, "dnote"));
        EXPECT_EQ(in ? rs.num(r, "ckje") : rs.num(r, "rkje"), 0) << qPrintable(rs.text(r, "dnote"));
        got.insert(rs.text(r, "gl_flag") + QLatin1Char(' ') + rs.text(r, "dnote") + (in ? QStringLiteral(" in") : QStringLiteral(" out")));
    }
    EXPECT_EQ(got, expected);
    EXPECT_TRUE(got.contains(QStringLiteral("xs 销售退货单 in")));
    EXPECT_TRUE(got.contains(QStringLiteral("lt 部门退回单 in")));
    EXPECT_TRUE(got.contains(QStringLiteral("db 库存调拨出库 out")));
}

TEST_F(LedgerReportsTest, DetailShowsEveryKindAndSignAsTheKindsTableSays)
{
    // Every kind with a quantity of 2, 0 and -2: listed, labelled and put on
    // its side with its price, quantity and amount exactly as the row's case
    // in the kinds table says (movementCase), or not listed at all.
    QMap<QString, QString> expected;
    int n = 0;
    for (const MovementKind &k : movementKinds())
        for (double sl : {2.0, 0.0, -2.0}) {
            const QString date = QStringLiteral("2024-06-10 %1:%2:00").arg(10 + n / 60).arg(n % 60, 2, 10, QLatin1Char('0'));
            ++n;
            row(QLatin1String(k.flag), date, P1, W1, sl, sl * 5, 0, 0, sl * 4, 5, 4);
            const MoveCase *c = movementCase(QLatin1String(k.flag), sl);
            if (!c || !c->label || (!c->listsZero && sl == 0)) continue;
            const double stored = QLatin1String(c->amount) == QLatin1String("gl_zcb") ? sl * 4 : sl * 5;
            const double amount = c->shown == ShownAmount::Negated ? -stored : c->shown == ShownAmount::Absolute ? std::abs(stored) : stored;
            const QStringList side = {QString::number(QLatin1String(c->price) == QLatin1String("gl_cbj") ? 4 : 5),
                                      QString::number(sl * c->qtySign + 0.0), QString::number(amount + 0.0)};
            const QStringList none = {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")};
            expected.insert(date, QString::fromUtf8(c->label) + QLatin1Char(' ') +
                                      (c->side == MoveSide::In ? side + none : none + side).join(QLatin1Char(' ')));
        }
    const ResultSet rs = selectBound(stockMovesSql(june()));
    QMap<QString, QString> got;
    for (int r = 0; r < rs.rowCount(); ++r) {
        QStringList cols{rs.text(r, "dnote")};
        for (const char *c : {"rkdj", "rksl", "rkje", "ckdj", "cksl", "ckje"}) cols << QString::number(rs.num(r, c) + 0.0);
        got.insert(rs.text(r, "gl_kdrq"), cols.join(QLatin1Char(' ')));
    }
    EXPECT_EQ(got, expected);
}

TEST_F(LedgerReportsTest, OpeningEntriesIgnoreThePeriod)
{
    book();
    LedgerFilter f = june();
    const auto list = [&](bool nonZero) {
        const ResultSet rs = selectBound(openingEntriesSql(f, nonZero));
        QStringList out;
        for (int r = 0; r < rs.rowCount(); ++r) out << rs.text(r, "ck_name") + QLatin1Char(' ') + rs.text(r, "rksl");
        return out.join(u',');
    };
    EXPECT_EQ(list(false), QStringLiteral("主仓库 3,二号仓库 0"));
    EXPECT_EQ(list(true), QStringLiteral("主仓库 3"));
    f.warehouse = W2;
    EXPECT_EQ(list(false), QStringLiteral("二号仓库 0"));
}

} // namespace
