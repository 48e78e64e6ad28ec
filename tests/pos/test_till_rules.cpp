// The till's rules without a window: lookup, pricing, panel, member choice,
// checkout posting, hold and recall, function keys.
#include "pos/checkout.h"
#include "pos/held_bills.h"
#include "pos/open_bill.h"
#include "pos/pos_keys.h"
#include "base/refusal.h"
#include "tests/pos/pos_fixture.h"
#include "tests/support/scripted_prompter.h"

#include <Qt>

using namespace pos;

namespace {
// The text begins with the expected part ("" expects an empty text).
::testing::AssertionResult begins(const QString &text, const char *part)
{
    const QString p = QString::fromUtf8(part);
    if (p.isEmpty() ? text.isEmpty() : text.startsWith(p)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << '"' << text.toStdString() << "\" does not begin with \"" << part << '"';
}

class TillRules : public PosTest {
protected:
    Till walkIn(const QString &djh = QStringLiteral("XS24051510001"))
    {
        Till t;
        t.djh = djh;
        t.ckSn = kCk;
        return t;
    }
    Till member(const QString &djh = QStringLiteral("XS24051510001"))
    {
        Till t = walkIn(djh);
        t.cardNo = "2024-001";
        t.hlZk = "0.9";
        return t;
    }
    // Scans a key and adds its first row; returns the line id.
    qint64 scan(Till &t, const QString &key)
    {
        const Lookup l = lookupGoods(key, kCk);
        EXPECT_FALSE(l.rows.isEmpty()) << key.toStdString();
        return addLine(t, l.rows, 0);
    }
    QString line(qint64 id, const QString &cols)
    {
        return rowsText(openSelect(QStringLiteral("select %1 from jxc_lsxssp where id=?").arg(cols), {id}));
    }
};
} // namespace

TEST_F(TillRules, LookupFindsBarcodesFirstAndNamesAsTyped)
{
    execSql("insert into jxc_goods (g_sn,g_name,g_jm,g_sptm,dw_name,g_sj,g_jy) values ('10010009','血糖仪','XTY','6900009','个',50,0)");
    const struct {
        const char *key;
        int rows;
        bool atOnce;
        const char *first; // g_sn|t_ph|dwname
    } cases[] = {
        {"6900001", 3, true, "10010001|A0|个"},        // three batches: the earliest expiry, no choice
        {"6900003000010", 1, true, "10010003|C1|箱"},  // the box's barcode
        {"计", 4, false, "10010001|A0|个"},            // two products: the list
        {"6900009", 0, false, ""},                     // a barcode without batch here: nothing to sell
        {"'", 0, false, ""},
        {"%", 0, false, ""},                           // searched as typed, not as a pattern
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        const Lookup l = lookupGoods(QString::fromUtf8(c.key), kCk);
        EXPECT_EQ(l.rows.rowCount(), c.rows);
        EXPECT_EQ(l.sellAtOnce(), c.atOnce);
        if (c.rows)
            EXPECT_EQ(l.rows.text(0, "g_sn") + "|" + l.rows.text(0, "t_ph") + "|" + l.rows.text(0, "dwname"),
                      QString::fromUtf8(c.first));
    }
    // A barcode whose product has no batch here falls to the name search: its rows are shown to pick.
    execSql("update jxc_goods set g_sptm='10010002X' where g_sn='10010001'");
    const Lookup l = lookupGoods("1001000", kCk);
    EXPECT_FALSE(l.barcode);
    EXPECT_FALSE(l.sellAtOnce());
}

// The till judges expiry as every outbound road does, by the month: a
// batch expiring on a day of this month is still sold at the scan.
TEST_F(TillRules, ExpiryIsJudgedByTheMonthAsOnEveryRoad)
{
    ResultSet rs;
    rs.columns = {"t_ph", "t_yxq"};
    const struct {
        const char *yxq, *today;
        bool expired;
    } cases[] = {{"2024-05", "2024-05-31", false}, {"2024-05", "2024-06-01", true},
                 {"2024-05-15", "2024-05-15", false}, {"2024-05-10", "2024-05-15", false},
                 {"2024-05-31", "2024-06-01", true}, {"2024-04-30", "2024-05-01", true},
                 {"0000-00", "2030-01-01", false}, {"", "2030-01-01", false}};
    for (const auto &c : cases) {
        rs.rows = {{QVariant("P1"), QVariant(QString::fromUtf8(c.yxq))}};
        setFixedNow(QDateTime(QDate::fromString(c.today, "yyyy-MM-dd"), QTime(9, 0)));
        EXPECT_EQ(batchExpired(rs, 0), c.expired) << c.yxq << " on " << c.today;
        EXPECT_EQ(outboundBatchExpired("P1", QString::fromUtf8(c.yxq), QDate::fromString(c.today, "yyyy-MM-dd")), c.expired);
    }
}

TEST_F(TillRules, PricingTiers)
{
    execSql("update jxc_goods set g_dzll=0.8 where g_sn='10010002'");
    execSql("update jxc_goods set g_tjsp=1,g_tjqx=1,g_ks='2024-05-01 00:00:00',g_js='2024-05-31 23:59:59',g_tj=70,g_hyj=80 "
            "where g_sn='10010001'");
    const struct {
        const char *name;
        bool withMember;
        const char *key;
        const char *memberDay;
        double price, rate;
    } cases[] = {
        {"plain price, product rate", false, "6900002", "", 20, 0.8},
        {"member level rate wins over the product rate", true, "6900002", "", 20, 0.9},
        {"walk-in pays the special price", false, "6900001", "", 70, 1},
        {"member pays the member price", true, "6900001", "", 80, 1},
        {"member day, walk-in: plain price", false, "6900001", "1", 100, 1},
        {"member day, member: day rate", true, "6900001", "1", 100, 0.85},
        {"box of 10: unit price", false, "6900003000010", "", 280, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        hyrToday = QString::fromUtf8(c.memberDay);
        jfHyrzk = "0.85";
        const Lookup l = lookupGoods(QString::fromUtf8(c.key), kCk);
        const Priced p = priceRow(l.rows, 0, c.withMember ? member() : walkIn());
        EXPECT_DOUBLE_EQ(p.price, c.price);
        EXPECT_DOUBLE_EQ(p.rate, c.rate);
    }
    hyrToday.clear();
    // Outside its period the special price is not applied.
    setFixedNow(QDateTime(QDate(2024, 6, 1), QTime(0, 0, 1)));
    EXPECT_DOUBLE_EQ(priceRow(lookupGoods("6900001", kCk).rows, 0, walkIn()).price, 100);
    // A level discount of the product wins over the level rate and the member price.
    execSql("insert into jxc_dxdz (g_sn,hl_sn,hl_dxzk) values ('10010001','100003',0.7),('10010002','',0)");
    setFixedNow(QDateTime(QDate(2024, 5, 15), QTime(10, 0)));
    const Priced dx = priceRow(lookupGoods("6900001", kCk).rows, 0, member());
    EXPECT_DOUBLE_EQ(dx.price, 100);
    EXPECT_DOUBLE_EQ(dx.rate, 0.7);
    // A rate of 0 is stored as 1.
    EXPECT_DOUBLE_EQ(priceRow(lookupGoods("6900002", kCk).rows, 0, walkIn()).rate, 1);
}

// A member chosen for lines already on the bill: a line that lost its factor
// (a held bill recalled from an older book) is in the product's own unit and
// takes the member price as a line with its factor does.
TEST_F(TillRules, AMemberChosenLaterPaysTheMemberPriceOnALineWithoutItsFactor)
{
    execSql("update jxc_goods set g_tjsp=1,g_tjqx=1,g_ks='2024-05-01 00:00:00',g_js='2024-05-31 23:59:59',g_hyj=15 "
            "where g_sn='10010002'");
    const struct {
        const char *factor;
    } cases[] = {{"1"}, {"0"}, {"null"}, {"''"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.factor);
        execSql("delete from jxc_lsxssp");
        Till t = walkIn();
        const qint64 id = scan(t, "6900002");
        execSql(QStringLiteral("update jxc_lsxssp set g_zhxs=%1 where id=%2").arg(QString::fromUtf8(c.factor)).arg(id));
        repriceBill(member(t.djh), "100003");
        EXPECT_EQ(line(id, "ls_dj,ls_dzl,ls_zje"), "15|1|15");
    }
}

TEST_F(TillRules, BoxLineAndRepeatedScans)
{
    Till t = walkIn();
    const qint64 id = scan(t, "6900003000010");
    EXPECT_EQ(line(id, "g_zhxs,ls_zsl,ls_dj,ls_zje,ls_cbj,ls_cbj2,dw_name,a_name"), "10|10|280|280|200|20|箱|admin");
    csPossk = "True";
    const qint64 again = scan(t, "6900003000010");
    EXPECT_EQ(again, id);
    EXPECT_EQ(line(id, "ls_sl,ls_zsl,ls_zje,ls_zcb"), "2|20|560|400");
    EXPECT_EQ(billTotal(t.djh), "560");
}

TEST_F(TillRules, NumberTakenByAnotherTillMovesTheOperatorsLines)
{
    Till t = walkIn();
    scan(t, "6900002");
    // Another till's operator puts a line under the same number.
    execSql("insert into jxc_lsxssp (gl_djh,g_sn,ls_sl,ls_zje,a_name) values (?,'10010002',1,20,'李四')", {t.djh});
    scan(t, "6900001");
    EXPECT_NE(t.djh, "XS24051510001");
    EXPECT_EQ(lineCount(t.djh), 2);
    EXPECT_EQ(text("select a_name from jxc_lsxssp where gl_djh='XS24051510001'"), "李四");
}

TEST_F(TillRules, PanelRefusalsAndWholeBillDiscount)
{
    Till t = walkIn();
    const qint64 a = scan(t, "6900001");
    const qint64 b = scan(t, "6900002");
    makeGift(b);
    csZdzk = "0.8";
    PanelInput in;
    in.id = a;
    in.gSn = "10010001";
    in.spyj = 100;
    const struct {
        double spdj, tdzl, xsl;
        const char *refusal;
    } bad[] = {{-1, 1, 1, "单价不能为负数"}, {100, 1, 0, "数量必须大于0"}, {50, 0.5, 1, "商品的最低折扣为：“0.8”"}};
    for (const auto &c : bad) {
        in.spdj = c.spdj;
        in.tdzl = c.tdzl;
        in.xsl = c.xsl;
        EXPECT_TRUE(begins(confirmPanel(t.djh, in), c.refusal));
    }
    EXPECT_EQ(line(a, "ls_sl,ls_zje"), "1|100");
    in.spdj = 80;
    in.tdzl = 0.8;
    in.xsl = 2;
    in.wholeBill = true;
    EXPECT_EQ(confirmPanel(t.djh, in), "");
    EXPECT_EQ(line(a, "ls_sl,ls_zje,ls_dzl"), "2|160|0.8");
    EXPECT_EQ(line(b, "ls_zje,ls_dzl,t_zp"), "0|0.8|(赠品)"); // the gift stays at 0
    EXPECT_EQ(billTotal(t.djh), "160");
    EXPECT_DOUBLE_EQ(priceOfRate(19.99, 0.5), 10);
    EXPECT_DOUBLE_EQ(rateOfPrice(0, 5), 1);
}

TEST_F(TillRules, MemberChoice)
{
    execSql("insert into jxc_hyxx (hy_sn,hy_bh,hy_name,hy_mm,hy_status,hl_sn,hy_zhje,hy_dqrq) values "
            "('100003','2024-002','停用','1','0','100003',0,''),('100004','2024-003','过期','1','1','100003',0,'2024-05-14'),"
            "('100005','2024-004','今天','1','1','100003',0,'2024-05-15')");
    EXPECT_EQ(findMember("2024-001", "1234").cardNo, "2024-001");
    EXPECT_EQ(findMember("2024-001", "4321").refusal, kNoMember);
    EXPECT_EQ(findMember("2024-002", "1").refusal, kNoMember);
    EXPECT_EQ(findMember("2024-003", "1").refusal, kMemberExpired);
    EXPECT_EQ(findMember("2024-004", "1").refusal, "");
    // The key names one member before any password is checked: a card number
    // before another member's mobile number, even when that one is older.
    execSql("update jxc_hyxx set hy_mobile='2024-004' where hy_sn='100002'");
    EXPECT_EQ(findMember("2024-004", "1234").refusal, kNoMember);
    EXPECT_EQ(findMember("2024-004", "1").cardNo, "2024-004");
    execSql("update jxc_hyxx set hy_mobile='' where hy_sn='100002'");
    // One due monthly instalment counts in the balance.
    execSql("insert into jxc_hyxf (gl_djh,hy_sn,xf_zsrq,hs_zsfs,hs_myje,hs_zsje) values ('XF1','100002','2024-03-01',2,20,100)");
    EXPECT_DOUBLE_EQ(findMember("王五", "1234").balance, 120);

    // Re-pricing: the level rate on every line; an empty key puts the non-gift lines back.
    Till t = walkIn();
    scan(t, "6900001");
    const qint64 gift = scan(t, "6900002");
    makeGift(gift);
    Till m = member(t.djh);
    repriceBill(m, "100003");
    EXPECT_EQ(billTotal(t.djh), "90");
    repriceBill(walkIn(t.djh), QString());
    EXPECT_EQ(billTotal(t.djh), "100");
    EXPECT_EQ(line(gift, "ls_zje,t_zp"), "0|(赠品)");
}

TEST_F(TillRules, DueAndPaymentChecks)
{
    const struct {
        const char *total, *fkws, *due;
    } dues[] = {{"123.456", "2", "123.45"}, {"123.456", "0", "123"}, {"123", "2", "123"}, {"19.99", "1", "19.9"}};
    for (const auto &d : dues) EXPECT_EQ(dueOf(d.total, d.fkws), d.due) << d.total << "/" << d.fkws;

    auto pay = [](double due, double cash, double card = 0, double writeOff = 0, double limit = 0) {
        Payment p;
        p.due = due;
        p.cash = cash;
        p.card = card;
        p.writeOff = writeOff;
        p.limit = limit;
        return p;
    };
    const struct {
        Payment p;
        const char *refusal;
        double change;
    } cases[] = {
        {pay(100, 150), "", 50},
        {pay(100, -1, 101), "付款金额不能为负数", 0},
        {pay(100, 99), "付款金额不足", -1},
        {pay(100, 99.5, 0, 0.5, 0.3), "您的最大抹零金额为：0.3元", 0},
        {pay(50, 100000), "付款金额太高", 99950},
        {pay(100000, 100000), "", 0},
        {pay(80, 0, 90), "非现金付款金额不能超过应付金额", 10},
        {pay(80, 0, 79.7, 0.3, 0.3), "", 0},
    };
    for (const auto &c : cases) {
        EXPECT_TRUE(begins(paymentRefusal(c.p), c.refusal));
        EXPECT_NEAR(c.p.change(), c.change, 1e-9);
    }
}

TEST_F(TillRules, MemberSaleIsPostedOnceWhole)
{
    Till t = member();
    scan(t, "6900001");
    scan(t, "6900002");
    repriceBill(t, "100003");
    Sale s;
    s.djh = t.djh;
    s.ckSn = kCk;
    s.uSn = "100001";
    s.cardNo = "2024-001";
    s.pay.due = 108;
    s.pay.card = 100;
    s.pay.cash = 7.7;
    s.pay.writeOff = 0.3;
    s.pay.limit = 0.3;
    ASSERT_EQ(paymentRefusal(s.pay), "");

    // A failure in the stock posting leaves every table as it was and the bill open.
    const QString before = rowsText(openSelect("select count(*) from jxc_posxsd union all select count(*) from jxc_posxssp "
                                               "union all select count(*) from jxc_lsxsd union all select hy_zhje from jxc_hyxx "
                                               "where hy_sn='100002' union all select count(*) from jxc_goodslist"));
    execSql("create trigger fail_ledger before insert on jxc_goodslist begin select raise(abort,'磁盘已满'); end");
    EXPECT_THROW(postSale(s), std::exception);
    EXPECT_EQ(rowsText(openSelect("select count(*) from jxc_posxsd union all select count(*) from jxc_posxssp "
                                  "union all select count(*) from jxc_lsxsd union all select hy_zhje from jxc_hyxx "
                                  "where hy_sn='100002' union all select count(*) from jxc_goodslist")),
              before);
    EXPECT_EQ(lineCount(t.djh), 2);
    execSql("drop trigger fail_ledger");

    const Posted p = postSale(s);
    EXPECT_EQ(p.djh, t.djh);
    EXPECT_EQ(p.hySn, "100002");
    EXPECT_EQ(text("select count(*) from jxc_posxsd where gl_djh=?", {p.djh}), "1");
    EXPECT_EQ(rowsText(openSelect("select pos_yfje,pos_sfje,pos_mlje,pos_xj,pos_czk,pos_zffs,hy_sn,kh_sn from jxc_posxsd "
                                  "where gl_djh=?",
                                  {p.djh})),
              "107.7|107.7|0.3|7.7|100|5|100002|100001");
    EXPECT_EQ(rowsText(openSelect("select ls_status,ls_dhbz,ls_kmmc,ls_checker,ls_yfje,ls_yhje from jxc_lsxsd where gl_djh=?",
                                  {p.djh})),
              "1|1|现金|admin|108|0.3");
    // The bill's record holds what the sale holds: two goods and the write-off's discount line.
    EXPECT_EQ(text("select count(*)||'|'||total(pos_zje) from jxc_posxssp where gl_djh=?", {p.djh}),
              text("select count(*)||'|'||total(ls_zje) from jxc_lsxssp where gl_djh=?", {p.djh}));
    EXPECT_EQ(text("select count(*) from jxc_posxssp where gl_djh=?", {p.djh}), "3");
    EXPECT_EQ(text("select count(*) from jxc_goodslist where gl_djh=? and gl_fdmc='99'", {p.djh}),
              text("select count(*) from jxc_goodslist where gl_djh=?", {p.djh}));
    EXPECT_DOUBLE_EQ(num("select kc_sl from jxc_kcsp where g_sn='10010001'"), 14);
    EXPECT_DOUBLE_EQ(num("select t_sl from jxc_tkc where g_sn='10010001' and t_ph='A0'"), 4);
    EXPECT_DOUBLE_EQ(num("select hy_zhje from jxc_hyxx where hy_sn='100002'"), 0);
    EXPECT_GT(num("select hy_jf from jxc_hyxx where hy_sn='100002'"), 0);
    // The card's part was cash when the card was topped up: the cash journal takes the rest.
    EXPECT_DOUBLE_EQ(num("select sum(xj_je) from jxc_xjyh where gl_djh=?", {p.djh}), 7.7);

    // Nothing on the till deletes or moves the paid sale's lines, nor posts it again.
    const QString lines = text("select group_concat(id) from jxc_lsxssp where gl_djh=?", {p.djh});
    deleteAll(p.djh);
    deleteLine(text("select min(id) from jxc_lsxssp where gl_djh=?", {p.djh}).toLongLong());
    EXPECT_THROW(holdBill(p.djh, QString(), "108", "100001", kCk), Refusal);
    EXPECT_THROW(postSale(s), Refusal);
    Till after = walkIn(p.djh); // a till still showing the paid number
    scan(after, "6900002");
    EXPECT_NE(after.djh, p.djh);
    EXPECT_EQ(text("select group_concat(id) from jxc_lsxssp where gl_djh=?", {p.djh}), lines);
    EXPECT_EQ(lineCount(after.djh), 1);
}

// The due is checked against the bill's lines inside the write: a payment
// made against any other amount (a bill shown without its lines' total) is
// refused and writes nothing; the lines stay the open bill.
TEST_F(TillRules, APaymentForAnotherAmountThanTheLinesIsRefused)
{
    csPosfkws = "1";
    Till t = walkIn();
    scan(t, "6900001");
    const qint64 cheap = scan(t, "6900002");
    execSql("update jxc_lsxssp set ls_zje=20.56 where id=?", {cheap}); // 120.56, due 120.5
    const auto tables = [this] {
        return rowsText(openSelect("select count(*) from jxc_posxsd union all select count(*) from jxc_lsxsd union all "
                                   "select count(*) from jxc_goodslist union all select count(*) from jxc_xjyh union all "
                                   "select kc_sl from jxc_kcsp where g_sn='10010001'"));
    };
    const QString before = tables();
    Sale s;
    s.djh = t.djh;
    s.ckSn = kCk;
    s.uSn = "100001";
    for (double due : {0.0, 100.0, 120.56, 120.4}) {
        s.pay.due = s.pay.cash = due;
        EXPECT_EQ(refusalOf([&] { postSale(s); }), kDueNotLines) << due;
    }
    EXPECT_EQ(tables(), before);
    EXPECT_EQ(lineCount(t.djh), 2);
    s.pay.due = s.pay.cash = 120.5;
    EXPECT_EQ(postSale(s).djh, t.djh);
    EXPECT_EQ(text("select pos_yfje from jxc_posxsd where gl_djh=?", {t.djh}), "120.5");
}

TEST_F(TillRules, HoldAndRecallOnAnotherTill)
{
    Till t = member();
    scan(t, "6900001");
    scan(t, "6900002");
    holdBill(t.djh, t.cardNo, billTotal(t.djh), "100001", kCk);
    EXPECT_EQ(lineCount(t.djh), 0);
    EXPECT_EQ(heldBills("2024-05-15", "2024-05-15", "").run().rowCount(), 1);
    EXPECT_EQ(heldBills("2024-05-15", "2024-05-15", "王五").run().rowCount(), 1);
    EXPECT_EQ(heldBills("2024-05-16", "2024-05-16", "").run().rowCount(), 0);
    EXPECT_EQ(reprintBills("2024-05-15", "2024-05-15").run().rowCount(), 0); // held bills are not reprinted
    // A held bill keeps its number taken.
    EXPECT_NE(newBillNo(), t.djh);

    signIn("100002", "李四", "100001");
    EXPECT_EQ(recallBill(t.djh), "100002");
    EXPECT_EQ(lineCount(t.djh), 2); // the recalling operator's lines now
    EXPECT_EQ(text("select count(*) from jxc_posxsd"), "0");
    EXPECT_EQ(memberPanel("100002").balance, 100);
}

TEST_F(TillRules, FunctionKeys)
{
    for (int qt : {int(Qt::Key_Equal), int(Qt::Key_F1), int(Qt::Key_F12), int(Qt::Key_Delete), int(Qt::Key_PageDown)})
        EXPECT_EQ(qtKeyOfCode(codeOfQtKey(qt)), qt);
    EXPECT_EQ(codeOfQtKey(Qt::Key_Equal), 187);
    EXPECT_EQ(codeOfQtKey(Qt::Key_F5), 116);
    QString shown;
    const struct {
        const char *fn;
        int code;
        const char *refusal, *shown;
    } cases[] = {
        {"挂单", 116, "该键已设置为 “付款结账” 的快捷键", ""},
        {"挂单", 112, "该键已设置为 “帮助” 的快捷键", ""},
        {"挂单", 119, "该键已设置为 “挂单” 的快捷键", ""},
        {"挂单", 65, "", ""}, // a letter: nothing stored
        {"中药副数", 114, "", "F3"},
        {"挂单", 122, "", "F11"},
        {"解挂", 119, "", "F8"}, // F8 is free again
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.fn);
        EXPECT_TRUE(begins(saveKey(QString::fromUtf8(c.fn), c.code, &shown), c.refusal));
        EXPECT_EQ(shown, QString::fromUtf8(c.shown));
    }
    const KeyCodes k = loadKeys();
    EXPECT_EQ(k.zyfs, 114);
    EXPECT_EQ(k.gd, 122);
    EXPECT_EQ(k.jg, 119);
    EXPECT_EQ(k.fk, 187);
}
