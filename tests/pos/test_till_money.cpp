// The money a paid bill books: what was paid, in the header, the cash, the
// ledger and the lines, whatever the till's settlement places and the
// balancing setting; a member's card with an instalment due at the purchase.
#include "pos/checkout.h"
#include "pos/open_bill.h"
#include "pos/returns.h"
#include "base/numbers.h"
#include "base/refusal.h"
#include "books/login_state.h"
#include "tests/pos/pos_fixture.h"
#include "tests/support/scripted_prompter.h"

using namespace pos;

namespace {
class TillMoney : public PosTest {
protected:
    void SetUp() override
    {
        PosTest::SetUp();
        // 10010004 棉签 35.86; 10010005 护理垫 13.45 in two batches.
        addGoods("10010004", "棉签", "MQ", "6900004", 35.86, 20);
        addBatch("10010004", "M1", "2026-01-01", 50);
        addGoods("10010005", "护理垫", "HLD", "6900005", 13.45, 5);
        addBatch("10010005", "X0", "2025-12-31", 5);
        addBatch("10010005", "X1", "2026-12-31", 5);
    }
    void TearDown() override
    {
        csXsjgts = "1";
        csPosfkws = "2";
        PosTest::TearDown();
    }
    qint64 scan(Till &t, const QString &key)
    {
        const Lookup l = lookupGoods(key, kCk);
        EXPECT_FALSE(l.rows.isEmpty()) << key.toStdString();
        return addLine(t, l.rows, 0);
    }
    Sale cashSale(const QString &djh, double due, double writeOff)
    {
        Sale s;
        s.djh = djh;
        s.ckSn = kCk;
        s.uSn = "100001";
        s.pay.due = due;
        s.pay.writeOff = writeOff;
        s.pay.limit = 1;
        s.pay.cash = due - writeOff;
        return s;
    }
    // What the paid bill books: the header's paid and unpaid, the POS
    // bill's payable and paid, the lines, the ledger, the cash.
    QString booked(const QString &djh)
    {
        return rowsText(openSelect(
            "select round(h.ls_sfje,4),round(abs(h.ls_yfje-h.ls_sfje-h.ls_yhje),4),"
            "(select round(pos_yfje,4) from jxc_posxsd where gl_djh=h.gl_djh),"
            "(select round(pos_sfje,4) from jxc_posxsd where gl_djh=h.gl_djh),"
            "(select round(sum(ls_zje),4) from jxc_lsxssp where gl_djh=h.gl_djh),"
            "(select round(sum(gl_zje),4) from jxc_goodslist where gl_djh=h.gl_djh),"
            "(select round(sum(xj_je),4) from jxc_xjyh where gl_djh=h.gl_djh) from jxc_lsxsd h where h.gl_djh=?",
            {djh}));
    }
    static QString expected(const QString &paid) { return QStringLiteral("%1|0|%1|%1|%1|%1|%1").arg(paid); }
};
} // namespace

// A bill of 35.86 settled at the till's places (0, 1, 2 or not stored: 0),
// with and without a write-off, under both balancing settings: the header,
// the POS bill, the lines, the ledger and the cash all say what was paid,
// and nothing is left unpaid.
TEST_F(TillMoney, ABillBooksWhatWasPaidAtEverySettlementPlace)
{
    const struct {
        const char *fkws;
        double due, writeOff;
        const char *paid;
    } cases[] = {
        {"0", 35, 0, "35"},     {"0", 35, 0.8, "34.2"},   {"", 35, 0, "35"},       {"", 35, 0.5, "34.5"},
        {"1", 35.8, 0, "35.8"}, {"1", 35.8, 0.8, "35"},   {"2", 35.86, 0, "35.86"}, {"2", 35.86, 0.86, "35"},
    };
    int n = 0;
    for (const char *jgts : {"0", "1"})
        for (const auto &c : cases) {
            csXsjgts = jgts;
            csPosfkws = c.fkws;
            Till t;
            t.djh = QStringLiteral("XS2405151%1").arg(++n, 4, 10, QLatin1Char('0'));
            t.ckSn = kCk;
            scan(t, "6900004");
            ASSERT_EQ(billDue(t.djh), numText(c.due)) << c.fkws;
            const QString djh = postSale(cashSale(t.djh, c.due, c.writeOff)).djh;
            const QString at = QStringLiteral("jgts %1 fkws '%2' write-off %3").arg(jgts, c.fkws).arg(c.writeOff);
            EXPECT_EQ(booked(djh), expected(c.paid)) << at.toStdString();
            // The POS bill's lines are the sale's, its discount line with them.
            EXPECT_EQ(rowsText(openSelect("select g_sn,pos_sl,pos_zje from jxc_posxssp where gl_djh=? order by id", {djh})),
                      rowsText(openSelect("select g_sn,ls_sl,ls_zje from jxc_lsxssp where gl_djh=? order by id", {djh})))
                << at.toStdString();
            EXPECT_EQ(text("select round(sum(pos_zje),4) from jxc_posxssp where gl_djh=?", {djh}), c.paid) << at.toStdString();
            if (QLatin1String(jgts) == QLatin1String("0"))
                EXPECT_EQ(text("select round(abs(ls_yhje),4) from jxc_lsxsd where gl_djh=?", {djh}), "0") << at.toStdString();
        }
}

// Three at 35.86 (107.58) paid at whole yuan, spread: the line's amount
// before tax is what was paid (not its rounded price 35.67 × 3, 107.01), no
// "tax" of a cent left on it.
TEST_F(TillMoney, ASpreadLineKeepsNoTaxOfItsPricesRounding)
{
    csXsjgts = "0";
    csPosfkws = "0";
    Till t;
    t.djh = QStringLiteral("XS24051510001");
    t.ckSn = kCk;
    const qint64 id = scan(t, "6900004");
    execSql("update jxc_lsxssp set ls_sl=3,ls_cksl=3,ls_zsl=3,ls_zje=ls_dj*3,ls_zhje=ls_dj*3,ls_je=ls_dj*3 where id=?", {id});
    ASSERT_EQ(billDue(t.djh), "107");
    const QString djh = postSale(cashSale(t.djh, 107, 0)).djh;
    EXPECT_EQ(booked(djh), expected("107"));
    EXPECT_EQ(rowsText(openSelect("select ls_zje,ls_je,ls_taxje from jxc_lsxssp where gl_djh=?", {djh})), "107|107|0");
}

// 体温计 × 2 (40) and 棉签 (35.86), 75.86 paid 75 under either balancing: a
// return refunds what was paid for what comes back, and its goods, its POS
// record, its header and the cash all say the refund. All of it: 75 (not
// 75.86). One 体温计: its paid share (19.77 under the discount line: 20 ×
// 75 / 75.86; its spread line's half otherwise), and at whole yuan 20, the
// rounding booked as the sale's is (not 19.77 of goods against 20 of cash).
TEST_F(TillMoney, AReturnRefundsAndBooksWhatWasPaidForWhatComesBack)
{
    int n = 0;
    for (const char *jgts : {"0", "1"})
        for (bool whole : {true, false})
            for (const char *fkws : {"2", "0"}) {
                const std::string at = std::string("jgts ") + jgts + (whole ? " whole" : " one") + " fkws " + fkws;
                csXsjgts = jgts;
                csPosfkws = "2";
                Till t;
                t.djh = QStringLiteral("XS2405151%1").arg(++n, 4, 10, QLatin1Char('0'));
                t.ckSn = kCk;
                const qint64 id = scan(t, "6900002");
                execSql("update jxc_lsxssp set ls_sl=2,ls_cksl=2,ls_zsl=2,ls_zje=ls_dj*2,ls_zhje=ls_dj*2,ls_je=ls_dj*2 where id=?",
                        {id});
                scan(t, "6900004");
                ASSERT_EQ(billDue(t.djh), "75.86") << at;
                const QString sale = postSale(cashSale(t.djh, 75.86, 0.86)).djh;
                ASSERT_EQ(text("select round(sum(pos_zje),4) from jxc_posxssp where gl_djh=?", {sale}), "75") << at;

                csPosfkws = fkws;
                const LoadedSale l = loadSale(sale, newReturnNo());
                ASSERT_EQ(l.refusal, "") << at;
                const ResultSet rs = returnLines(l.thDjh).run();
                ASSERT_EQ(rs.rowCount(), 2) << at;
                QString refund = "75";
                if (!whole) {
                    deleteReturnLine(rs.text(1, "id").toLongLong());
                    setReturnQuantity(rs.text(0, "id").toLongLong(), 1);
                    refund = QLatin1String(fkws) == QLatin1String("0") ? "20"
                             : QLatin1String(jgts) == QLatin1String("1")
                                 ? "19.77"
                                 : numText(roundN(num("select ls_zje from jxc_lsxssp where id=?",
                                                      {rs.text(0, "idck").toLongLong()}) / 2 + 1e-9, 2));
                }
                Refund r;
                r.due = std::min(refundOf(returnTotal(l.thDjh), fkws).toDouble(), refundLeft(sale));
                r.cash = r.due;
                EXPECT_EQ(numText(r.due), refund) << at;
                const QString th = postReturn(l.thDjh, l.sale, r);
                EXPECT_EQ(rowsText(openSelect(
                              "select round(-h.th_yfje,4),"
                              "(select round(sum(th_zje),4) from jxc_xsthsp where gl_djh=h.gl_djh),"
                              "(select round(-sum(gl_zje),4) from jxc_goodslist where gl_djh=h.gl_djh),"
                              "(select round(abs(sum(xj_je)),4) from jxc_xjyh where gl_djh=h.gl_djh),"
                              "(select round(-pos_sfje,4) from jxc_posxsd where gl_djh=h.gl_djh),"
                              "(select round(-sum(pos_zje),4) from jxc_posxssp where gl_djh=h.gl_djh) "
                              "from jxc_xsthd h where h.gl_djh=?",
                              {th})),
                          QStringLiteral("%1|%1|%1|%1|%1|%1").arg(refund))
                    << at;
                // Under the discount line the lines keep their list prices:
                // the return's discount mirrors the sale's, the list price of
                // what comes back less the refund.
                if (QLatin1String(jgts) == QLatin1String("1"))
                    EXPECT_EQ(text("select round(pos_yhzkje,4) from jxc_posxsd where gl_djh=?", {th}),
                              numText(roundN(refund.toDouble() - (whole ? 75.86 : 20), 4) + 0.0))
                        << at;
            }
}

// Under the discount line, 血压计 100 + 体温计 20 + 轮椅 30 paid 149.96: each
// line's paid share rounds down (99.97 + 19.99 + 29.99 = 149.95). Returned
// whole, the refund is what was paid, 149.96, and nothing is left of it; one
// line back refunds its share.
TEST_F(TillMoney, AWholeReturnRefundsWhatWasPaidWhateverItsLinesRoundTo)
{
    csXsjgts = "1";
    csPosfkws = "2";
    Till t;
    t.djh = QStringLiteral("XS24051510001");
    t.ckSn = kCk;
    for (const char *code : {"6900001", "6900002", "6900003"}) scan(t, code);
    ASSERT_EQ(billDue(t.djh), "150.00");
    const QString sale = postSale(cashSale(t.djh, 150, 0.04)).djh;
    const LoadedSale l = loadSale(sale, newReturnNo());
    ASSERT_EQ(l.refusal, "");
    ASSERT_EQ(returnTotal(l.thDjh), "149.95");
    EXPECT_EQ(refundDue(l.thDjh, sale, "2"), "149.96");
    const ResultSet rs = returnLines(l.thDjh).run();
    ASSERT_EQ(rs.rowCount(), 3);
    deleteReturnLine(rs.text(0, "id").toLongLong());
    EXPECT_EQ(refundDue(l.thDjh, sale, "2"), "49.98");
    const LoadedSale all = loadSale(sale, newReturnNo());
    Refund r;
    r.due = r.cash = refundDue(all.thDjh, sale, "2").toDouble();
    ASSERT_NE(postReturn(all.thDjh, all.sale, r), "");
    EXPECT_DOUBLE_EQ(refundLeft(sale), 0);
}

// A member at 0.95 whose line of 3 × 13.45 comes to 38.3325 pays 38.33; the
// batch it was proposed on sold meanwhile, the payment spreads it over two
// batches (amounts at 2 or 3 places): the lines of both bills and the ledger
// come to 38.33, each at whole cents.
TEST_F(TillMoney, TheSpreadLinesComeToWhatWasPaid)
{
    execSql("insert into jxc_hyfl (hl_sn,hl_name,hl_zk,hl_jfxx,hl_jfsx) values ('100004','银卡',0.95,0,0)");
    execSql("update jxc_hyxx set hl_sn='100004' where hy_sn='100002'");
    int n = 0;
    for (int places : {2, 3})
        for (const char *jgts : {"0", "1"}) {
            csXsws = places;
            csXsjgts = jgts;
            const std::string at = std::string("jgts ") + jgts + " places " + std::to_string(places);
            execSql("update jxc_tkc set t_sl=5 where g_sn='10010005'");
            execSql("update jxc_kcsp set kc_sl=10,kc_zsl=10 where g_sn='10010005'");
            Till t;
            t.djh = QStringLiteral("XS2405151%1").arg(++n, 4, 10, QLatin1Char('0'));
            t.ckSn = kCk;
            t.cardNo = "2024-001";
            t.hlZk = "0.95";
            const qint64 id = scan(t, "6900005");
            repriceBill(t, "100004");
            execSql("update jxc_lsxssp set ls_sl=3,ls_cksl=3,ls_zsl=3,ls_zje=ls_dj*ls_dzl*3,ls_zhje=ls_dj*ls_dzl*3,"
                    "ls_je=ls_dj*ls_dzl*3 where id=?",
                    {id});
            ASSERT_NEAR(num("select ls_zje from jxc_lsxssp where id=?", {id}), 38.3325, 1e-9);
            ASSERT_EQ(text("select t_ph from jxc_lsxssp where id=?", {id}), "X0");
            execSql("update jxc_tkc set t_sl=1 where g_sn='10010005' and t_ph='X0'"); // another till sold 4
            Sale s = cashSale(t.djh, 38.33, 0);
            s.cardNo = "2024-001";
            const QString djh = postSale(s).djh;
            EXPECT_EQ(booked(djh), expected("38.33")) << at;
            EXPECT_EQ(text("select count(*) from jxc_lsxssp where gl_djh=? and g_sn='10010005'", {djh}), "2") << at;
            EXPECT_EQ(
                rowsText(openSelect("select t_ph,pos_sl,pos_zje from jxc_posxssp where gl_djh=? order by id", {djh})),
                rowsText(openSelect("select t_ph,ls_sl,ls_zje from jxc_lsxssp where gl_djh=? and g_sn='10010005' order by id", {djh})))
                << at;
            EXPECT_EQ(text("select count(*) from jxc_lsxssp where gl_djh=? and abs(ls_zje*100-round(ls_zje*100))>1e-6", {djh}), "0")
                << at;
        }
}

// The payment dialog shows the stored value and the instalment due at this
// purchase (100 + 50) and the card pays 108: the write releases the
// instalment and takes the card's part; more than both is refused with the
// balance shown.
TEST_F(TillMoney, ACardPaysWithTheInstalmentDueAtThePurchase)
{
    execSql("insert into jxc_hyxf (gl_djh,hy_sn,xf_zsrq,hs_zsfs,hs_myje,hs_zsje) values ('XF1','100002','2024-04-01',2,50,200)");
    EXPECT_DOUBLE_EQ(findMember("2024-001", "1234").balance, 150);
    Till t;
    t.djh = "XS24051510001";
    t.ckSn = kCk;
    t.cardNo = "2024-001";
    t.hlZk = "0.9";
    scan(t, "6900001");
    scan(t, "6900002");
    repriceBill(t, "100003");
    ASSERT_EQ(billDue(t.djh), "108.00");
    Sale s = cashSale(t.djh, 108, 0);
    s.cardNo = "2024-001";
    s.pay.cash = 0;
    s.pay.card = 150.01;
    EXPECT_EQ(refusalOf([&] { postSale(s); }), kCardSpent.arg("150"));
    EXPECT_EQ(text("select count(*) from jxc_lsxsd"), "0");
    s.pay.card = 108;
    EXPECT_EQ(postSale(s).djh, t.djh);
    EXPECT_DOUBLE_EQ(num("select hy_zhje from jxc_hyxx where hy_sn='100002'"), 42);
}
