// Salesmen's commission on a small book written by hand: four salesmen of
// both schemes (one at rate 0) and goods of every commission class.
#include "tests/support/test_support.h"
#include "tests/books/june_period.h"
#include "books/commission.h"
#include "books/login_state.h"

#include <QMap>

namespace {

const QString ZHANG = QStringLiteral("100002"); // sales money, 5 %
const QString LI = QStringLiteral("100003");    // profit, 10 % above 2 a unit
const QString WANG = QStringLiteral("100004");  // profit, 10 %, no minimum
const QString ZHAO = QStringLiteral("100005");  // sales money at rate 0
const QString G0 = QStringLiteral("20000001"), G1 = QStringLiteral("20000002"), G2 = QStringLiteral("20000003"),
              G3 = QStringLiteral("20000004");

class CommissionTest : public AdminDbTest {
protected:
    void SetUp() override
    {
        AdminDbTest::SetUp();
        staff(ZHANG, QStringLiteral("张三"), 0, 5, 0);
        staff(LI, QStringLiteral("李四"), 1, 10, 2);
        staff(WANG, QStringLiteral("王五"), 1, 10, 0);
        staff(ZHAO, QStringLiteral("赵六"), 0, 0, 0);
        goods(G0, QStringLiteral("体温计"), 0, 0);
        goods(G1, QStringLiteral("轮椅"), 1, 2);   // 2 a piece
        goods(G2, QStringLiteral("血压计"), 2, 10); // 10 % of the amount
        goods(G3, QStringLiteral("雾化器"), 3, 20); // 20 % of the profit

        // 张三: a sale paid in full, one on credit collected later in part,
        // a sale of a goods-scheme product, a return refunded.
        sale(QStringLiteral("XS240602"), ZHANG, G0, 100, 100, QStringLiteral("2024-06-02"));
        sale(QStringLiteral("XS240603"), ZHANG, G0, 200, 0, QStringLiteral("2024-06-03"));
        receivable(QStringLiteral("SK240610"), QStringLiteral("SK"), ZHANG, 0, 150, QStringLiteral("2024-06-10"));
        sale(QStringLiteral("XS240604"), ZHANG, G2, 50, 50, QStringLiteral("2024-06-04"));
        ledger("xs", QStringLiteral("XS240604"), ZHANG, G2, 1, 50, 50, 40, 1, 10);
        execSql(QStringLiteral("insert into jxc_xsthd (gl_djh,u_sn,ck_sn,kh_sn,th_xsrq,th_status) values "
                               "('XT240605',?,'100001','100001','2024-06-05',1)"),
                {ZHANG});
        execSql(QStringLiteral("insert into jxc_xsthsp (gl_djh,g_sn,th_zje,th_zsl) values ('XT240605',?,20,1)"), {G0});
        receivable(QStringLiteral("XT240605"), QStringLiteral("XT"), ZHANG, -20, -20, QStringLiteral("2024-06-05"));
        // Outside the period.
        sale(QStringLiteral("XS240701"), ZHANG, G0, 999, 999, QStringLiteral("2024-07-01"));

        // 李四 (minimum 2): 10 over cost 9 does not count, 12 over 9 does,
        // 12 at 0.8 over 9 does not (9.60 - 9 is below the minimum), and a
        // return at 12 takes its share back; per-piece goods sold and returned.
        ledger("xs", QStringLiteral("XS240606"), LI, G0, 3, 30, 10, 9, 1, 3);
        ledger("xs", QStringLiteral("XS240606"), LI, G0, 2, 24, 12, 9, 1, 6);
        ledger("xs", QStringLiteral("XS240606"), LI, G0, 5, 48, 12, 9, 0.8, 3);
        ledger("xt", QStringLiteral("XT240607"), LI, G0, -1, -12, 12, 9, 1, -3);
        ledger("xs", QStringLiteral("XS240606"), LI, G1, 4, 400, 100, 80, 1, 80);
        ledger("xs", QStringLiteral("XS240606"), LI, G1, 1, 0, 0, 80, 1, -80, QStringLiteral("轮椅(赠品)"));
        ledger("xt", QStringLiteral("XT240607"), LI, G1, -1, -100, 100, 80, 1, -20);
        // A whole-bill discount on the pseudo-product: below any minimum.
        ledger("xs", QStringLiteral("XS240606"), LI, QStringLiteral("00000000"), 1, -5, -5, 0, 1, -5);

        // 王五 (no minimum): 0.9 of 10 over cost 8, a gift at cost 8, a
        // goods-profit product.
        ledger("xs", QStringLiteral("XS240608"), WANG, G0, 1, 9, 10, 8, 0.9, 1);
        ledger("xs", QStringLiteral("XS240618"), WANG, G0, 1, 0, 0, 8, 1, -8, QStringLiteral("体温计(赠品)"));
        ledger("xs", QStringLiteral("XS240608"), WANG, G3, 1, 100, 100, 70, 1, 30);

        // 赵六 at rate 0: no salesman rows, his goods-scheme rows stay.
        sale(QStringLiteral("XS240609"), ZHAO, G0, 80, 80, QStringLiteral("2024-06-09"));
        ledger("xs", QStringLiteral("XS240609"), ZHAO, G1, 2, 200, 100, 80, 1, 40);
    }
    void staff(const QString &sn, const QString &name, int tcfs, double tc, double zdlr)
    {
        execSql(QStringLiteral("insert into jxc_user (u_sn,u_name,u_tcfs,u_tc,u_zdlr,u_xs,u_jy) values (?,?,?,?,?,1,0)"),
                {sn, name, tcfs, tc, zdlr});
    }
    void goods(const QString &sn, const QString &name, int tclb, double tc)
    {
        execSql(QStringLiteral("insert into jxc_goods (g_sn,g_name,g_tclb,g_tc,gc_sn) values (?,?,?,?,'1000')"), {sn, name, tclb, tc});
    }
    // An audited sale of one line and its receivable.
    void sale(const QString &djh, const QString &u, const QString &g, double amount, double paid, const QString &date)
    {
        execSql(QStringLiteral("insert into jxc_lsxsd (gl_djh,u_sn,ck_sn,kh_sn,ls_xsrq,ls_status) values (?,?,'100001','100001',?,1)"),
                {djh, u, date});
        execSql(QStringLiteral("insert into jxc_lsxssp (gl_djh,g_sn,ls_zje,ls_zsl,t_zp) values (?,?,?,1,'')"), {djh, g, amount});
        receivable(djh, QStringLiteral("XS"), u, amount, paid, date);
    }
    void receivable(const QString &djh, const QString &kind, const QString &u, double due, double paid, const QString &date)
    {
        execSql(QStringLiteral("insert into jxc_ysyfk (gl_djh,k_rq,k_type,k_djlx,k_yfje,k_sfje,k_ghskh,u_sn) "
                               "values (?,?,'kh',?,?,?,'100001',?)"),
                {djh, date + QStringLiteral(" 10:00:00"), kind, due, paid, u});
    }
    void ledger(const char *flag, const QString &djh, const QString &u, const QString &g, double sl, double zje, double dj,
                double cbj, double dzl, double lr, const QString &name = {})
    {
        const QString uName = queryScalar(QStringLiteral("select u_name from jxc_user where u_sn=?"), {u});
        const QString gName = name.isEmpty() ? queryScalar(QStringLiteral("select g_name from jxc_goods where g_sn=?"), {g}) : name;
        execSql(QStringLiteral("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,u_name,ck_sn,ghs_sn,gl_sl,gl_zje,gl_je,"
                               "gl_dj,gl_cbj,gl_dzl,gl_lr,gl_zcb) values (?,?,?,?,?,?,'100001','100001',?,?,?,?,?,?,?,?)"),
                {QLatin1String(flag), djh, QStringLiteral("2024-06-") + djh.right(2) + QStringLiteral(" 10:00:00"), g, gName, uName,
                 sl, zje, zje, dj, cbj, dzl, lr, cbj * sl});
    }
    static CommissionQuery june() { return ::june<CommissionQuery>(); }
    // "salesman kind: amount commissionable profit commissionable qty commission min rate" per row.
    static QString summary(const CommissionQuery &q)
    {
        const ResultSet rs = selectBound(commissionSummarySql(q));
        QStringList out;
        for (int r = 0; r < rs.rowCount(); ++r) {
            QStringList cells{rs.text(r, "hz_txt1") + QLatin1Char(' ') + rs.text(r, "hz_flag") + QLatin1Char(':')};
            for (const char *c : {"hz_kc", "hz_kczje", "hz_rksl", "hz_rkzje", "hz_cksl", "hz_ckzje", "hz_glkc", "hz_glkczje"})
                cells << QString::number(rs.num(r, c), 'f', 2);
            out << cells.join(u' ');
        }
        return out.join(u'\n');
    }
    // Commission per salesman and kind, from the summary and from the detail.
    static QMap<QString, double> bySalesmanAndKind(const BoundSql &b, const char *who, const char *kind, const char *amount)
    {
        const ResultSet rs = openSelect(b.sql, b.params);
        QMap<QString, double> m;
        for (int r = 0; r < rs.rowCount(); ++r)
            m[rs.text(r, who) + QLatin1Char(' ') + rs.text(r, kind)] += rs.num(r, amount);
        return m;
    }
};

const char *const kAll =
    "张三 1001: 280.00 230.00 0.00 0.00 0.00 11.50 0.00 5.00\n"
    "张三 1002: 0.00 -50.00 0.00 0.00 0.00 -2.50 0.00 5.00\n"
    "张三 4001: 50.00 50.00 0.00 0.00 0.00 5.00 0.00 0.00\n"
    "李四 2001: 0.00 0.00 3.00 1.00 0.00 0.10 2.00 10.00\n"
    "李四 3001: 0.00 0.00 0.00 0.00 4.00 8.00 0.00 0.00\n"
    "王五 2001: 0.00 0.00 -7.00 -7.00 0.00 -0.70 0.00 10.00\n"
    "王五 5001: 0.00 0.00 30.00 30.00 0.00 6.00 0.00 0.00\n"
    "赵六 3001: 0.00 0.00 0.00 0.00 2.00 4.00 0.00 0.00";

TEST_F(CommissionTest, SummaryOfEveryScheme)
{
    // 张三: received 100 + 150 + 50 - 20, the goods-scheme line's 50 taken
    // out again; due 100 + 200 + 50 - 20 - 50; unpaid -50 at 5 %.
    // 李四: profit 6 - 3 over the two counted rows, commissionable
    // (12-9-2) x 2 - (12-9-2) x 1. Pieces 4 + 1 gift - 1 returned at 2 each.
    // 王五: (9-8) x 1 + (0-8) x 1 with the gift.
    EXPECT_EQ(summary(june()), QString::fromUtf8(kAll));
}

TEST_F(CommissionTest, SummaryOptions)
{
    struct Case {
        const char *what;
        std::function<void(CommissionQuery &)> set;
        const char *expected;
    } cases[] = {
        {"gifts excluded: not from the amount kind",
         [](CommissionQuery &q) { q.giftsExcluded = true; },
         "张三 1001: 280.00 230.00 0.00 0.00 0.00 11.50 0.00 5.00\n"
         "张三 1002: 0.00 -50.00 0.00 0.00 0.00 -2.50 0.00 5.00\n"
         "张三 4001: 50.00 50.00 0.00 0.00 0.00 5.00 0.00 0.00\n"
         "李四 2001: 0.00 0.00 3.00 1.00 0.00 0.10 2.00 10.00\n"
         "李四 3001: 0.00 0.00 0.00 0.00 3.00 6.00 0.00 0.00\n"
         "王五 2001: 0.00 0.00 1.00 1.00 0.00 0.10 0.00 10.00\n"
         "王五 5001: 0.00 0.00 30.00 30.00 0.00 6.00 0.00 0.00\n"
         "赵六 3001: 0.00 0.00 0.00 0.00 2.00 4.00 0.00 0.00"},
        {"one salesman", [](CommissionQuery &q) { q.salesman = LI; },
         "李四 2001: 0.00 0.00 3.00 1.00 0.00 0.10 2.00 10.00\n"
         "李四 3001: 0.00 0.00 0.00 0.00 4.00 8.00 0.00 0.00"},
        {"one kind", [](CommissionQuery &q) { q.kinds = CommissionKinds::Piece; },
         "李四 3001: 0.00 0.00 0.00 0.00 4.00 8.00 0.00 0.00\n"
         "赵六 3001: 0.00 0.00 0.00 0.00 2.00 4.00 0.00 0.00"},
        {"sales money only", [](CommissionQuery &q) { q.kinds = CommissionKinds::SalesMoney; },
         "张三 1001: 280.00 230.00 0.00 0.00 0.00 11.50 0.00 5.00\n"
         "张三 1002: 0.00 -50.00 0.00 0.00 0.00 -2.50 0.00 5.00"},
        // The till: the pseudo-product's and gifts' profit the minimum kept
        // out, once: 李四's discount of -5 (his minimum is 2) counts; 王五's
        // gift (no minimum) is in his profit rows already and is not added
        // again. The line at 0.8 stays below 李四's minimum, as above.
        {"till", [](CommissionQuery &q) { q.pseudoAndGiftProfit = true; q.kinds = CommissionKinds::SalesProfit; },
         "李四 2001: 0.00 0.00 -2.00 -4.00 0.00 -0.40 2.00 10.00\n"
         "王五 2001: 0.00 0.00 -7.00 -7.00 0.00 -0.70 0.00 10.00"},
    };
    for (const Case &c : cases) {
        auto q = june();
        c.set(q);
        EXPECT_EQ(summary(q), QString::fromUtf8(c.expected)) << c.what;
    }
}

TEST_F(CommissionTest, PaidInFullLeavesNoUnpaidRow)
{
    auto q = june();
    q.until = QStringLiteral("2024-06-03"); // only the sale paid in full
    EXPECT_EQ(summary(q), QStringLiteral("张三 1001: 100.00 100.00 0.00 0.00 0.00 5.00 0.00 5.00"));
}

TEST_F(CommissionTest, DetailAgreesWithTheSummary)
{
    for (bool gifts : {false, true}) {
        auto q = june();
        q.giftsExcluded = gifts;
        const auto summed = bySalesmanAndKind(commissionSummarySql(q), "g_sn", "hz_flag", "hz_ckzje");
        const auto detailed = bySalesmanAndKind(commissionDetailSql(q), "u_sn", "dsort", "tcje");
        ASSERT_EQ(summed.keys(), detailed.keys());
        for (auto it = summed.begin(); it != summed.end(); ++it) EXPECT_NEAR(detailed.value(it.key()), it.value(), 1e-9) << qPrintable(it.key());
    }
    // The detail's own lines: the deduction of the goods-scheme sale, the
    // unpaid part dated the first day, 李四's line at its commissionable profit.
    const ResultSet rs = selectBound(commissionDetailSql(june()));
    QStringList lines;
    for (int r = 0; r < rs.rowCount(); ++r)
        if (rs.text(r, "u_sn") != ZHAO && rs.text(r, "dsort") != QLatin1String("3001"))
            lines << QStringList{rs.text(r, "u_name"), rs.text(r, "tcfs"), rs.text(r, "gl_djh"), rs.text(r, "gl_kdrq").left(10),
                                 rs.text(r, "gl_zje"), rs.text(r, "gl_lr"), rs.text(r, "tcje")}
                         .join(u' ');
    EXPECT_EQ(lines.join(u'\n'), QStringLiteral("张三 业务员按销售额提成 SK240610 2024-06-10 150 0 7.5\n"
                                                "张三 业务员按销售额提成 XT240605 2024-06-05 -20 0 -1\n"
                                                "张三 业务员按销售额提成 XS240604 2024-06-04 50 0 2.5\n"
                                                "张三 业务员按销售额提成-扣除商品提成 XS240604 2024-06-04 -50 0 -2.5\n"
                                                "张三 业务员按销售额提成 XS240602 2024-06-02 100 0 5\n"
                                                "张三 业务员按销售额提成欠款  2024-06-01 -50 0 -2.5\n"
                                                "张三 商品按金额提成 XS240604 2024-06-04 50 0 5\n"
                                                "李四 业务员按利润提成 XT240607 2024-06-07 -12 -1 -0.1\n"
                                                "李四 业务员按利润提成 XS240606 2024-06-06 24 2 0.2\n"
                                                "王五 业务员按利润提成 XS240618 2024-06-18 0 -8 -0.8\n"
                                                "王五 业务员按利润提成 XS240608 2024-06-08 9 1 0.1\n"
                                                "王五 商品按利润提成 XS240608 2024-06-08 100 30 6"));
}

TEST_F(CommissionTest, TwoWorkstationsUnderOneNameEachGetTheirOwnResult)
{
    // A second connection to the same file, the same operator: the two
    // computations run interleaved and share nothing.
    Connection other(QStringLiteral("other"));
    other.open(db().path(), false);
    auto mine = june();
    auto theirs = june();
    theirs.salesman = WANG;
    const BoundSql a = commissionSummarySql(mine), b = commissionSummarySql(theirs);
    const ResultSet ra = db().select(a.sql, a.params);
    const ResultSet rb = other.select(b.sql, b.params);
    EXPECT_EQ(ra.rowCount(), 8);
    EXPECT_EQ(rb.rowCount(), 2);
    EXPECT_EQ(summary(mine), QString::fromUtf8(kAll));
    EXPECT_EQ(queryScalar(QStringLiteral("select count(*) from jxc_jxchz")), QStringLiteral("0"));
}

} // namespace
