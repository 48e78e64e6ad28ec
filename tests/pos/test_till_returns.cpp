// Till returns, cash records, shift totals and the cashier reports without a
// window.
#include "pos/cash_records.h"
#include "base/numbers.h"
#include "pos/checkout.h"
#include "pos/open_bill.h"
#include "pos/returns.h"
#include "pos/shift.h"
#include "pos/takings.h"
#include "sales/sales_returns.h"
#include "base/clock.h"
#include "books/doc_cart.h"
#include "books/doc_kinds.h"
#include "books/doc_lines.h"
#include "books/doc_refit.h"
#include "books/doc_rules.h"
#include "books/whole_return.h"
#include "engine/header_edit.h"
#include "engine/member_postings.h"
#include "engine/post_docs.h"
#include "engine/un_check.h"
#include "tests/pos/pos_fixture.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/workstation.h"

#include <algorithm>
#include <functional>

using namespace pos;

namespace {

class TillReturns : public PosTest {
protected:
    // A paid till sale of the scans (cash, or card then cash for a member).
    QString sell(const QStringList &scans, const QString &cardNo = {}, double card = 0, double writeOff = 0,
                 const QString &rate = QStringLiteral("1"))
    {
        Till t;
        t.djh = newBillNo();
        t.ckSn = kCk;
        t.cardNo = cardNo;
        t.hlZk = cardNo.isEmpty() ? QString() : rate;
        for (const QString &s : scans) {
            const Lookup l = lookupGoods(s, kCk);
            addLine(t, l.rows, 0);
        }
        Sale s;
        s.djh = t.djh;
        s.ckSn = kCk;
        s.uSn = "100001";
        s.cardNo = cardNo;
        s.pay.due = billTotal(t.djh).toDouble();
        s.pay.card = card;
        s.pay.writeOff = writeOff;
        s.pay.cash = s.pay.due - card - writeOff;
        return postSale(s).djh;
    }
    // The lines of the return under the number, "g_sn:th_sl" in id order.
    QString lines(const QString &thDjh)
    {
        const ResultSet rs = returnLines(thDjh).run();
        QStringList out;
        for (int r = 0; r < rs.rowCount(); ++r) out << rs.text(r, "g_sn") + ':' + numText(rs.num(r, "th_sl"));
        return out.join(' ');
    }
    // A till sale of a dozen 体温计 for 100.00 (booked so by the header
    // editor's kind of change): 8.3333 each.
    QString dozenFor100()
    {
        const QString sale = sell({"6900002"});
        execSql("update jxc_lsxssp set ls_sl=12,ls_zsl=12,ls_cksl=12,ls_zje=100,ls_je=100,ls_dj=8.3333,ls_taxdj=8.3333 "
                "where gl_djh=?",
                {sale});
        execSql("update jxc_lsxsd set ls_yfje=100,ls_sfje=100 where gl_djh=?", {sale});
        execSql("update jxc_posxsd set pos_yfje=100,pos_sfje=100 where gl_djh=?", {sale});
        return sale;
    }
    // The 雾化器 and the 制氧机 at the prices given, in stock, and the
    // member 100002 on a rule that rewards 1 of stored value for every 10
    // spent.
    void rewardingMember(double whq, double zyj)
    {
        addGoods("10010036", "雾化器", "WHQ", "6900036", whq, 20);
        addGoods("10010039", "制氧机", "ZYJ", "6900039", zyj, 20);
        addBatch("10010036", "D1", "2026-01-01", 10);
        addBatch("10010039", "E1", "2026-01-01", 10);
        execSql("insert into jxc_hyyh (hh_sn,hh_name,hh_zl,hh_yh1,hh_yh2,hh_yh3) values ('100009','返现',1,1,10,1)");
        execSql("update jxc_hyxx set hh_sn='100009' where hy_sn='100002'");
    }
    // A back-office return of one piece scanned by its barcode to the
    // customer of the sale, saved and audited; its number ("" when the
    // audit refused).
    QString officeReturn(const QString &sale, const QString &barcode)
    {
        const QString kh = text("select kh_sn from jxc_lsxsd where gl_djh=?", {sale});
        const QString at =
            sreturn::scanBarcode({sreturn::provisionalNo("2024-05-15"), "2024-05-15", kCk, kh, false}, barcode).docNo;
        qint64 id = 0;
        const QString xt = sreturn::saveReturn(cashReturn(at, kh), &id);
        return sreturn::checkDj(id, xt).isEmpty() ? xt : QString();
    }
    // Points, total points, spend, visits and stored value of the member 100002.
    QString memberFigures()
    {
        return text("select hy_jf||'|'||hy_zjf||'|'||printf('%.2f',hy_zje)||'|'||hy_cs||'|'||printf('%.2f',hy_zhje) "
                    "from jxc_hyxx where hy_sn='100002'");
    }
    QString tables()
    {
        return rowsText(openSelect("select count(*) from jxc_posxsd union all select count(*) from jxc_posxssp union all "
                                   "select count(*) from jxc_xsthd union all select count(*) from jxc_goodslist union all "
                                   "select kc_sl from jxc_kcsp where g_sn='10010001' union all select hy_zhje from jxc_hyxx "
                                   "where hy_sn='100002' union all select count(*) from jxc_xjyh"));
    }
};

} // namespace

TEST_F(TillReturns, RefundRoundsUpToTheSettlementDecimals)
{
    const struct {
        const char *total, *fkws, *refund;
    } cases[] = {
        {"12.345", "2", "12.35"}, {"12.345", "1", "12.4"},  {"12.345", "0", "13"},  {"12.30", "1", "12.30"},
        {"12.3451", "3", "12.346"}, // one unit of the last decimal, not 0.01
        {"12", "2", "12"},          {"10.05", "1", "10.1"}, {"0.001", "2", "0.01"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(refundOf(c.total, c.fkws), c.refund) << c.total << " with " << c.fkws;
}

TEST_F(TillReturns, ALineComesBackOnlyUpToWhatIsLeftOfIt)
{
    csPossk = "True"; // repeated scans add up: 3 血压计 on one line, 1 体温计
    const QString sale = sell({"6900001", "6900001", "6900001", "6900002"});
    const int saleLines = 2;
    ASSERT_EQ(text("select count(*) from jxc_lsxssp where gl_djh=?", {sale}).toInt(), saleLines);

    QString th = newReturnNo();
    LoadedSale l = loadSale(sale, th);
    ASSERT_EQ(l.refusal, "");
    th = l.thDjh;
    EXPECT_EQ(l.sale.ckSn, kCk);
    const ResultSet rs = returnLines(th).run();
    ASSERT_EQ(rs.rowCount(), saleLines);
    // The first line goes back in part: 1 of it.
    const qint64 first = rs.text(0, "id").toLongLong();
    const double sold = rs.num(0, "th_sl");
    ASSERT_DOUBLE_EQ(sold, 3);
    EXPECT_EQ(quantityRefusal(sold, 0), kQtyNotPositive);
    EXPECT_EQ(quantityRefusal(sold, sold + 1), kQtyAboveSold);
    EXPECT_EQ(quantityRefusal(sold, sold), "");
    for (int r = 1; r < rs.rowCount(); ++r) deleteReturnLine(rs.text(r, "id").toLongLong());
    setReturnQuantity(first, 1);
    EXPECT_EQ(returnTotal(th), "100");

    Refund cash;
    cash.due = refundOf(returnTotal(th), "2").toDouble();
    cash.cash = 100;
    const double stockBefore = num("select kc_sl from jxc_kcsp where g_sn='10010001'");
    const QString done = postReturn(th, l.sale, cash);
    EXPECT_EQ(done, th);
    EXPECT_EQ(rowsText(openSelect("select pos_yfje,pos_sfje,pos_xj,pos_zffs,ck_sn from jxc_posxsd where gl_djh=?", {done})),
              "-100|-100|-100|1|" + kCk);
    // The return line names the sold line.
    EXPECT_EQ(rowsText(openSelect("select pos_sl,pos_zje,gl_djh2,idck from jxc_posxssp where gl_djh=?", {done})),
              "-1|-100|" + sale + "|" + text("select min(id) from jxc_lsxssp where gl_djh=?", {sale}));
    EXPECT_EQ(rowsText(openSelect("select th_status,th_qk,th_kmmc,th_checker,th_yfje from jxc_xsthd where gl_djh=?", {done})),
              "1|True|现金|admin|-100");
    EXPECT_EQ(text("select count(*) from jxc_goodslist where gl_djh=? and gl_fdmc='99' and gl_flag='xt'", {done}),
              text("select count(*) from jxc_goodslist where gl_djh=?", {done}));
    EXPECT_NE(text("select count(*) from jxc_goodslist where gl_djh=?", {done}), "0");
    EXPECT_DOUBLE_EQ(num("select kc_sl from jxc_kcsp where g_sn='10010001'"), stockBefore + 1);
    EXPECT_DOUBLE_EQ(refundLeft(sale), 220);

    // Loading the sale again offers what is left: the lowered line with one less.
    th = newReturnNo();
    EXPECT_NE(th, done);
    l = loadSale(sale, th);
    ASSERT_EQ(l.refusal, "");
    const ResultSet again = returnLines(l.thDjh).run();
    ASSERT_EQ(again.rowCount(), saleLines);
    EXPECT_DOUBLE_EQ(again.num(0, "th_sl"), sold - 1);
    EXPECT_DOUBLE_EQ(again.num(0, "th_zje"), (sold - 1) * 100);
    // The rest comes back; then nothing is left to return.
    Refund rest;
    rest.due = refundOf(returnTotal(l.thDjh), "2").toDouble();
    rest.cash = rest.due;
    postReturn(l.thDjh, l.sale, rest);
    EXPECT_EQ(loadSale(sale, newReturnNo()).refusal, kAllReturned);
    EXPECT_DOUBLE_EQ(refundLeft(sale), 0);
}

TEST_F(TillReturns, RefusedSalesTakeOverNothing)
{
    const QString good = sell({"6900002"});
    const QString bonus = sell({"6900001"});
    execSql("update jxc_posxsd set pos_zftype='1' where gl_djh=?", {bonus});
    const QString th = newReturnNo();
    const LoadedSale ok = loadSale(good, th);
    ASSERT_EQ(ok.refusal, "");
    const QString before = lines(ok.thDjh);

    EXPECT_EQ(loadSale(bonus, ok.thDjh).refusal, kBonusSale);
    EXPECT_EQ(loadSale("XS99999999999", ok.thDjh).refusal, kNoSale);
    // A held bill is no sale.
    execSql("insert into jxc_posxsd (gl_djh,pos_xsrq,pos_note,a_name) values ('XS24051519999','2024-05-15','gd','admin')");
    EXPECT_EQ(loadSale("XS24051519999", ok.thDjh).refusal, kNoSale);
    EXPECT_EQ(lines(ok.thDjh), before);

    // Another operator's lines under the number stay; a load draws a fresh number for us then.
    signIn("100002", "李四", "100001");
    const LoadedSale other = loadSale(good, ok.thDjh);
    ASSERT_EQ(other.refusal, "");
    EXPECT_NE(other.thDjh, ok.thDjh);
    clearReturnLines(ok.thDjh); // only 李四's lines would go, he has none there
    signIn("100001", "admin", "100001");
    EXPECT_EQ(lines(ok.thDjh), before);
}

TEST_F(TillReturns, MemberCardPartGoesBackAndAFailureWritesNothing)
{
    const QString sale = sell({"6900002"}, "2024-001", 10); // 20.00: 10 by card, 10 cash
    const double points = num("select hy_jf from jxc_hyxx where hy_sn='100002'");
    const double card = num("select hy_zhje from jxc_hyxx where hy_sn='100002'");
    const LoadedSale l = loadSale(sale, newReturnNo());
    ASSERT_EQ(l.refusal, "");
    EXPECT_EQ(l.sale.hySn, "100002");
    EXPECT_EQ(l.sale.cardNo, "2024-001");
    Refund r;
    r.due = 20;
    r.card = 10;
    r.cash = 10;

    // A failure in the stock posting leaves every table as it was and the lines in place.
    const QString before = tables();
    execSql("create trigger fail_ledger before insert on jxc_goodslist begin select raise(abort,'磁盘已满'); end");
    EXPECT_THROW(postReturn(l.thDjh, l.sale, r), std::exception);
    EXPECT_EQ(tables(), before);
    EXPECT_EQ(lines(l.thDjh), "10010002:1");
    execSql("drop trigger fail_ledger");

    const QString done = postReturn(l.thDjh, l.sale, r);
    EXPECT_EQ(text("select count(*) from jxc_posxsd where gl_djh=?", {done}), "1");
    EXPECT_EQ(rowsText(openSelect("select pos_czk,pos_xj,hy_sn from jxc_posxsd where gl_djh=?", {done})), "-10|-10|100002");
    EXPECT_DOUBLE_EQ(num("select hy_zhje from jxc_hyxx where hy_sn='100002'"), card + 10);
    EXPECT_LT(num("select hy_jf from jxc_hyxx where hy_sn='100002'"), points);
    // The part refunded to the card is no cash given back: the cash journal takes the cash part only.
    EXPECT_DOUBLE_EQ(num("select sum(xj_je) from jxc_xjyh where gl_djh=?", {done}), -10);
}

// Change is given only in cash, as at the sale: a refund paid back in other
// ways than cash beyond the refund is refused by the rules (not only by the
// dialog), and its write refuses it with nothing written.
TEST_F(TillReturns, NoMoreThanTheRefundGoesBackInOtherWaysThanCash)
{
    const auto refund = [](double cash, double card, double bank, double voucher = 0, double wechat = 0, double alipay = 0) {
        Refund r;
        r.due = 18;
        r.cash = cash;
        r.card = card;
        r.bank = bank;
        r.voucher = voucher;
        r.wechat = wechat;
        r.alipay = alipay;
        return r;
    };
    const struct {
        const char *name;
        Refund r;
        QString refusal;
    } cases[] = {
        {"cash", refund(18, 0, 0), ""},
        {"card and cash, change from cash", refund(10, 10, 0), ""},
        {"every other way at once, up to the refund", refund(0, 3, 3, 4, 4, 4), ""},
        {"card 18 and bank card 18", refund(0, 18, 18), kRefundNonCashAbove},
        {"bank card a cent above", refund(0, 0, 18.01), kRefundNonCashAbove},
        {"wechat and alipay above", refund(0, 0, 0, 0, 9, 9.5), kRefundNonCashAbove},
        {"short", refund(17.99, 0, 0), kRefundShort},
        {"negative", refund(-1, 0, 19), kRefundNegative},
    };
    for (const auto &c : cases) EXPECT_EQ(refundRefusal(c.r), c.refusal) << c.name;
    EXPECT_EQ(kRefundNonCashAbove, QStringLiteral("非现金付款金额不能超过应付金额，不能保存！"));

    const QString sale = sell({"6900002"}, "2024-001", 10); // 20.00: 10 by card, 10 cash
    const LoadedSale l = loadSale(sale, newReturnNo());
    ASSERT_EQ(l.refusal, "");
    Refund r = refund(0, 20, 20);
    r.due = 20;
    const QString before = tables();
    EXPECT_EQ(refusalOf([&] { postReturn(l.thDjh, l.sale, r); }), kRefundNonCashAbove);
    EXPECT_EQ(tables(), before);
    EXPECT_EQ(lines(l.thDjh), "10010002:1");
}

// A member's sale returned in part at the till is kept while the return
// stands: cancelling it from the query would put the returned piece back a
// second time and take the whole sale off the member, the return's refund
// still counted. Once the return is cancelled, the sale goes and every
// figure is back where it stood before the sale.
TEST_F(TillReturns, ASaleReturnedAtTheTillIsKeptUntilItsReturnIsCancelled)
{
    setMemberReversalHook(&member::reversalHook);
    const auto figures = [&] {
        return rowsText(openSelect("select kc_sl from jxc_kcsp where g_sn='10010002' union all "
                                   "select hy_jf||'|'||hy_zjf||'|'||hy_zje||'|'||hy_cs||'|'||hy_zhje from jxc_hyxx "
                                   "where hy_sn='100002'"));
    };
    const QString start = figures();
    const QString sale = sell({"6900002", "6900002"}, "2024-001"); // 体温计 at 20.00, twice
    const LoadedSale l = loadSale(sale, newReturnNo());
    ASSERT_EQ(l.refusal, "");
    const ResultSet rs = returnLines(l.thDjh).run();
    ASSERT_GE(rs.rowCount(), 1);
    for (int r = 1; r < rs.rowCount(); ++r) deleteReturnLine(rs.text(r, "id").toLongLong());
    setReturnQuantity(rs.text(0, "id").toLongLong(), 1); // one piece back
    Refund r;
    r.due = r.cash = 20;
    const QString ret = postReturn(l.thDjh, l.sale, r);
    const QString returned = figures();
    ScriptedPrompter ask;
    ask.answerAllYes(true);
    EXPECT_EQ(refusalOf([&] { unCheckXs(sale, ask); }),
              "销售退货单" + ret + "已退回该销售单的商品，\r\n\r\n请先取消该退货单的审核，" + sale + " 不能取消审核！");
    EXPECT_EQ(figures(), returned);
    EXPECT_EQ(unCheckXt(ret, ask), UnCheckResult::Cancelled);
    EXPECT_EQ(unCheckXs(sale, ask), UnCheckResult::Cancelled);
    setMemberReversalHook(nullptr);
    EXPECT_EQ(figures(), start);
    EXPECT_EQ(text("select count(*) from jxc_posxsd"), "0");
}

// The header editor cancels and posts a till sale again: a note or date
// edit of a member's sale that was partly returned at the till passes; the
// sale keeps its till bill under its number, the member his points, spend
// and visit, the till its takings, and the till still returns the rest.
TEST_F(TillReturns, AHeaderEditOfAReturnedTillSaleKeepsItsBillAndTheMember)
{
    setMemberReversalHook(&member::reversalHook);
    const QString sale = sell({"6900001", "6900002"}, "2024-001"); // 100 + 20
    const LoadedSale l = loadSale(sale, newReturnNo());
    ASSERT_EQ(l.refusal, "");
    deleteReturnLine(text("select min(id) from jxc_xsthsp where gl_djh=?", {l.thDjh}).toLongLong()); // 体温计 back
    Refund r;
    r.due = r.cash = 20;
    postReturn(l.thDjh, l.sale, r);
    const auto figures = [&](const QString &no) {
        return rowsText(openSelect("select hy_jf||'|'||hy_zjf||'|'||hy_zje||'|'||hy_cs from jxc_hyxx where hy_sn='100002' "
                                   "union all select count(*)||'|'||sum(pos_yfje) from jxc_posxsd union all "
                                   "select count(*) from jxc_posxsd where gl_djh=? union all "
                                   "select count(*) from jxc_posxssp where gl_djh2=? union all "
                                   "select count(*) from jxc_goodslist where gl_djh=? and gl_fdmc='99' union all "
                                   "select kc_sl from jxc_kcsp where g_sn in ('10010001','10010002')",
                                   {no, no, no}));
    };
    const QString before = figures(sale);
    ScriptedPrompter ask;
    ask.answerAllYes(true);
    QString no = sale;
    for (const char *date : {"", "2024-05-14"}) {
        SCOPED_TRACE(*date ? "date" : "note");
        const hedit::Header open = hedit::load(no);
        hedit::Header e = open;
        e.note = "改备注";
        if (*date) e.storedDate = date, e.no = hedit::numberForDate(open, date);
        no = hedit::save(open, e, ask);
        ASSERT_NE(no, "");
        EXPECT_EQ(figures(no), before);
    }
    EXPECT_NE(no, sale);
    const LoadedSale rest = loadSale(no, newReturnNo());
    EXPECT_EQ(rest.refusal, "");
    EXPECT_EQ(lines(rest.thDjh), "10010001:1");
    setMemberReversalHook(nullptr);
}

// Every amount of the till is stored in whole cents, whatever binary
// fractions its sums leave: the change of a sale and of a return, a cash record.
TEST_F(TillReturns, MoneyIsStoredInWholeCents)
{
    Till t;
    t.djh = newBillNo();
    t.ckSn = kCk;
    addLine(t, lookupGoods("6900002", kCk).rows, 0);
    Sale s;
    s.djh = t.djh;
    s.ckSn = kCk;
    s.uSn = "100001";
    s.pay.due = 20;
    s.pay.cash = 20.05; // 20.05 - 20 in binary reads 0.0500000000000007
    const QString sale = postSale(s).djh;
    EXPECT_EQ(num("select pos_zlje from jxc_posxsd where gl_djh=?", {sale}), 0.05);

    const LoadedSale l = loadSale(sale, newReturnNo());
    ASSERT_EQ(l.refusal, "");
    Refund r;
    r.due = 20;
    r.cash = 20.1;
    r.bank = 0.2; // 20.3 - 20 in binary reads 0.300000000000001
    const QString back = postReturn(l.thDjh, l.sale, r);
    EXPECT_EQ(num("select pos_zlje from jxc_posxsd where gl_djh=?", {back}), 0.3);

    EXPECT_EQ(cashRefusal(0.004), kCashNotPositive);
    const QString in = saveCash(true, 12.345);
    EXPECT_EQ(num("select crk_je from jxc_crk where gl_djh=?", {in}), 12.35);
}

TEST_F(TillReturns, TwoTillsNeverStoreOneReturnNumber)
{
    const QString sale = sell({"6900002", "6900001"});
    const QString th = newReturnNo();
    const LoadedSale a = loadSale(sale, th);
    Refund r;
    r.due = 20;
    r.cash = 20;
    // The second till drew the same number before the first saved; each takes back its own line.
    signIn("100002", "李四", "100001");
    const LoadedSale b = loadSale(sale, th);
    deleteReturnLine(text("select min(id) from jxc_xsthsp where gl_djh=? and a_name='李四'", {b.thDjh}).toLongLong());
    signIn("100001", "admin", "100001");
    deleteReturnLine(text("select max(id) from jxc_xsthsp where gl_djh=? and a_name='admin'", {a.thDjh}).toLongLong());
    const QString first = postReturn(a.thDjh, a.sale, r);
    signIn("100002", "李四", "100001");
    const QString second = postReturn(b.thDjh, b.sale, r);
    EXPECT_NE(first, second);
    EXPECT_EQ(text("select count(distinct gl_djh) from jxc_xsthd"), "2");
    EXPECT_EQ(text("select count(*) from jxc_posxsd where gl_djh like 'XT%'"), "2");
}

TEST_F(TillReturns, RefundNeverExceedsWhatTheSaleTook)
{
    // A sale of 10.05 settled with one decimal took 10.0; its refund rounds up to 10.1 and is cut to 10.0.
    execSql("insert into jxc_posxsd (gl_djh,pos_xsrq,pos_yfje,pos_sfje,a_name,pos_note) values "
            "('XS24051510001','2024-05-15 09:00:00',10.0,10.0,'admin','')");
    EXPECT_EQ(refundOf("10.05", "1"), "10.1");
    EXPECT_DOUBLE_EQ(refundLeft("XS24051510001"), 10.0);
}

TEST_F(TillReturns, CashInAndOut)
{
    EXPECT_EQ(cashRefusal(0), kCashNotPositive);
    EXPECT_EQ(cashRefusal(-5), kCashNotPositive);
    EXPECT_EQ(cashRefusal(0.01), "");
    const QString in = saveCash(true, 50);
    const QString out = saveCash(false, 20);
    const QString in2 = saveCash(true, 5);
    EXPECT_EQ(in, "RK24051510001");
    EXPECT_EQ(out, "CK24051510001");
    EXPECT_EQ(in2, "RK24051510002");
    EXPECT_EQ(rowsText(openSelect("select crk_flag,crk_je,a_name,crk_rq,crk_note from jxc_crk where gl_djh=?", {in})),
              "r|50|admin|2024-05-15 10:00:00|");
}

TEST_F(TillReturns, ShiftTotalsAndHandover)
{
    const auto bill = [](const QString &djh, const QString &when, double yf, double xj, double wx, double czk,
                         const QString &note = {}, const QString &op = "admin") {
        execSql("insert into jxc_posxsd (gl_djh,pos_xsrq,pos_yfje,pos_sfje,pos_xj,pos_wxje,pos_czk,pos_yhk,pos_djq,pos_zfbje,"
                "pos_mlje,pos_zlje,a_name,pos_note) values (?,?,?,?,?,?,?,0,0,0,0,0,?,?)",
                {djh, when, yf, yf, xj, wx, czk, op, note});
    };
    const QString s = "2024-05-15 08:00:00", e = "2024-05-15 12:00:00";
    bill("XS24051510001", s, 60, 60, 0, 0);                 // at the first second
    bill("XS24051510002", e, 40, 0, 40, 0);                 // at the last second
    bill("XT24051510001", "2024-05-15 10:00:00", -10, -10, 0, 0);
    bill("XS24051510003", "2024-05-15 10:30:00", 25, 0, 0, 25); // paid from the card
    bill("XS24051510004", "2024-05-15", 70, 70, 0, 0, "gd");    // held
    bill("XS24051510005", "2024-05-15 12:00:01", 99, 99, 0, 0); // after the shift
    bill("XS24051510006", "2024-05-15 09:00:00", 99, 99, 0, 0, {}, "李四");
    execSql("insert into jxc_crk (gl_djh,crk_rq,crk_flag,crk_je,a_name) values ('RK24051510001','2024-05-15 09:00:00','r',50,"
            "'admin'),('CK24051510001','2024-05-15 09:10:00','c',20,'admin')");
    execSql("insert into jxc_hyxf (gl_djh,hy_sn,xf_rq,xf_je,xf_xj,xf_xyk,xf_wxje,xf_zfbje,xf_zlje,a_name) values "
            "('XF24051510001','100002','2024-05-15 11:00:00',30,30,0,0,0,0,'admin')");
    const ShiftTotals t = shiftTotals("admin", s, e);
    EXPECT_DOUBLE_EQ(t.cash, 60);
    EXPECT_DOUBLE_EQ(t.wechat, 40);
    EXPECT_DOUBLE_EQ(t.card, 25);
    EXPECT_DOUBLE_EQ(t.sales, 125);
    EXPECT_DOUBLE_EQ(t.returns, -10);
    EXPECT_DOUBLE_EQ(t.cashIn, 50);
    EXPECT_DOUBLE_EQ(t.cashOut, 20);
    EXPECT_DOUBLE_EQ(t.topUps, 30);
    EXPECT_DOUBLE_EQ(t.due, 150); // the card's 25 was counted at its top-up

    setFixedNow(QDateTime(QDate(2024, 5, 15), QTime(12, 30))); // handed over after the shift's end
    Handover h;
    h.begin = s;
    h.end = e;
    h.op = "admin";
    h.handed = 149.5;
    h.note = "少五毛";
    const qint64 id = saveHandover(h);
    // Another till hands over later: the row of ours is still the one we wrote.
    h.op = "李四";
    saveHandover(h);
    EXPECT_EQ(rowsText(openSelect("select a_name,jb_xsje,jb_thje,jb_yjje,jb_sjje,jb_note from jxc_poshb where id=?", {id})),
              "admin|125|-10|150|149.5|少五毛");
    EXPECT_EQ(handovers("2024-05-15", "2024-05-15", "admin").run().rowCount(), 1);
    EXPECT_EQ(handovers("2024-05-15", "2024-05-15", "").run().rowCount(), 2);
    EXPECT_EQ(handoverTemplate("0"), "jbxp58.fr3");
    EXPECT_EQ(handoverTemplate("1"), "jbxp.fr3");
    EXPECT_EQ(handoverTemplate(""), "jbxp.fr3");
    // The next opening of the till starts the shift the second after the
    // handover's end: the bill of its last second was handed over once.
    EXPECT_EQ(shiftStart("admin"), "2024-05-15 12:00:01");
    EXPECT_DOUBLE_EQ(shiftTotals("admin", shiftStart("admin"), "2024-05-15 13:00:00").sales, 99);
}

// Two tills, two cashiers: A sells at 09:00, B at 10:00 at the other till,
// A again at 11:00. A's shift starts at his own first bill, and B's
// handover ends B's shift only.
TEST_F(TillReturns, ACashiersShiftIsHisOwnWhateverTheOtherTillDoes)
{
    Workstation b("B");
    const auto at = [](int h) { setFixedNow(QDateTime(QDate(2024, 5, 15), QTime(h, 0))); };
    at(9);
    sell({"6900001"}); // 100.00
    at(10);
    b.run([&] { sell({"6900002", "6900002"}); }); // 40.00 at the other till
    at(11);
    sell({"6900002"}); // 20.00
    at(12);
    EXPECT_EQ(shiftStart("admin"), "2024-05-15 09:00:00");
    EXPECT_DOUBLE_EQ(shiftTotals("admin", shiftStart("admin"), nowText()).sales, 120);
    Handover h;
    h.begin = b.run([] { return shiftStart("B"); });
    h.end = nowText();
    h.op = "B";
    ShiftTotals bt;
    b.run([&] {
        bt = shiftTotals("B", h.begin, h.end);
        saveHandover(h);
    });
    EXPECT_DOUBLE_EQ(bt.sales, 40);
    EXPECT_EQ(shiftStart("admin"), "2024-05-15 09:00:00");
    // Written in the second it ends, the handover ends the second before.
    EXPECT_EQ(shiftStart("B"), "2024-05-15 12:00:00");
}

// "所有时间" ends on 9999-12-31: every list of the till shows what it holds
// (the day after it is no date any stored text sorts after).
TEST_F(TillReturns, AllTimeListsEverything)
{
    sell({"6900002"});
    Handover h;
    h.begin = "2024-05-15 08:00:00";
    h.end = nowText();
    h.op = "admin";
    saveHandover(h);
    const QString from = "2000-01-01", to = "9999-12-31";
    const struct {
        const char *list;
        pos::Query q;
    } cases[] = {
        {"return picker", saleBills(from, to, "")},
        {"handover history", handovers(from, to, "")},
        {"cashier detail", cashierDetail("admin", from, to)},
    };
    for (const auto &c : cases) EXPECT_EQ(c.q.run().rowCount(), 1) << c.list;
}

TEST_F(TillReturns, CashierDetailAndTakings)
{
    execSql("insert into jxc_admin (a_sn,a_name,r_sn,a_pos) values ('100002','A','100001',1),('100003','AB','100001',1)");
    const auto bill = [](const QString &djh, const QString &when, const QString &op, double sl, double zje,
                         const QString &note = {}, const QString &uSn = "100001") {
        execSql("insert into jxc_posxsd (gl_djh,pos_xsrq,pos_yfje,pos_sfje,a_name,pos_note,u_sn,ck_sn) values (?,?,?,?,?,?,?,?)",
                {djh, when, zje, zje, op, note, uSn, kCk});
        execSql("insert into jxc_posxssp (gl_djh,g_sn,pos_sl,pos_zje,pos_zcb,a_name) values (?,'10010001',?,?,0,?)",
                {djh, sl, zje, op});
    };
    bill("XS24051510001", "2024-05-15 09:00:00", "A", 3, 100);
    bill("XT24051510001", "2024-05-15 23:59:30", "A", -1, -10); // late in the day: still that day's
    bill("XS24051510002", "2024-05-15", "A", 5, 500, "gd");     // held
    bill("XS24051510003", "2024-05-15 12:00:01", "AB", 1, 7, {}, "999999"); // its salesman is gone

    const ResultSet detail = cashierDetail("A", "2024-05-15", "2024-05-15").run();
    ASSERT_EQ(detail.rowCount(), 1);
    EXPECT_EQ(rowsText(detail), "10010001|2|90|血压计");

    const QString from = "2024-05-15 00:00:00", to = "2024-05-15 23:59:59";
    EXPECT_EQ(rowsText(takingsSummary(from, to, "").run()), "A|100002|90|90\nAB|100003|7|7");
    EXPECT_EQ(takingsSummary("2024-05-15 08:00:00", "2024-05-15 12:00:00", "AB").run().rowCount(), 0); // 12:00:01 is out
    EXPECT_EQ(cashierBills(from, to, "A").run().rowCount(), 2); // not AB's
    EXPECT_EQ(takingsDetail(from, to, "A").run().rowCount(), 2);
    EXPECT_EQ(takingsDetail(from, to, "AB").run().rowCount(), 1); // listed without its salesman
    EXPECT_EQ(takingsDetail(from, to, "").run().rowCount(), 3);
}

// A till sale returned on the sales road is counted at the till as its own
// returns are: when it is loaded, and again in the write of a return loaded
// before.
TEST_F(TillReturns, AReturnOnTheSalesRoadCountsAtTheTill)
{
    // 整单退货 at another workstation (whose lines are its own), of every
    // line or of the first one only, saved and audited.
    int returns = 0;
    const auto salesRoadReturn = [&](const QString &sale, bool firstOnly) {
        const QString no = wholereturn::copyLines(*docKind("XS"), *docKind("XT"), sale,
                                                  QStringLiteral("XT2405159%1").arg(++returns, 4, 10, QLatin1Char('0')), "2024-05-15");
        if (firstOnly)
            execSql("delete from jxc_xsthsp where gl_djh=? and id<>(select min(id) from jxc_xsthsp where gl_djh=?)", {no, no});
        const double amount = num("select sum(th_zje) from jxc_xsthsp where gl_djh=?", {no});
        execSql("insert into jxc_xsthd (gl_djh,kh_sn,ck_sn,th_xsrq,th_yfje,th_sfje,u_sn,a_name,th_status,th_jsfs,th_kmmc) "
                "select ?,kh_sn,ck_sn,'2024-05-15 10:00',?,?,u_sn,?,0,1,'现金' from jxc_lsxsd where gl_djh=?",
                {no, -amount, -amount, adminName, sale});
        ASSERT_EQ(auditXt(no), "");
    };
    Workstation office(QStringLiteral("李四"));
    const auto backOffice = [&](const QString &sale, bool firstOnly) { office.run([&] { salesRoadReturn(sale, firstOnly); }); };
    const auto stock = [&] { return num("select kc_sl from jxc_kcsp where g_sn='10010002'"); };
    Refund r;
    r.due = r.cash = 20;
    {
        SCOPED_TRACE("returned whole on the sales road");
        const QString sale = sell({"6900002", "6900002"}); // 40.00 in two lines, stock 48
        backOffice(sale, false);
        EXPECT_EQ(stock(), 50);
        EXPECT_EQ(loadSale(sale, newReturnNo()).refusal, kAllReturned);
        EXPECT_DOUBLE_EQ(refundLeft(sale), 0);
    }
    {
        SCOPED_TRACE("one of two on the sales road");
        const QString sale = sell({"6900002", "6900002"});
        backOffice(sale, true);
        const LoadedSale l = loadSale(sale, newReturnNo());
        ASSERT_EQ(l.refusal, "");
        EXPECT_EQ(lines(l.thDjh), "10010002:1");
        EXPECT_DOUBLE_EQ(refundLeft(sale), 20);
        postReturn(l.thDjh, l.sale, r);
        EXPECT_EQ(stock(), 50);
    }
    {
        SCOPED_TRACE("loaded at the till, then returned on the sales road");
        const QString sale = sell({"6900002"});
        const LoadedSale l = loadSale(sale, newReturnNo());
        ASSERT_EQ(l.refusal, "");
        backOffice(sale, false);
        const QString before = tables();
        EXPECT_EQ(refusalOf([&] { postReturn(l.thDjh, l.sale, r); }), kAllReturned);
        EXPECT_EQ(tables(), before);
        EXPECT_EQ(stock(), 50);
    }
}

// Two tills load one sale of 20.00; the second returns it first. What is
// left to return and the refund cap are read again in the first till's
// write: refused, refunded once, the stock back once.
TEST_F(TillReturns, ASaleReturnedAtAnotherTillMeanwhileIsNotReturnedTwice)
{
    const QString sale = sell({"6900002"});
    const double stock = num("select kc_sl from jxc_kcsp where g_sn='10010002'");
    const LoadedSale a = loadSale(sale, newReturnNo());
    ASSERT_EQ(a.refusal, "");
    Refund r;
    r.due = 20;
    r.cash = 20;
    Workstation b(QStringLiteral("李四"));
    b.run([&] {
        const LoadedSale l = loadSale(sale, newReturnNo());
        ASSERT_EQ(l.refusal, "");
        postReturn(l.thDjh, l.sale, r);
    });
    const QString before = tables();
    EXPECT_EQ(refusalOf([&] { postReturn(a.thDjh, a.sale, r); }), kAllReturned);
    EXPECT_EQ(tables(), before);
    EXPECT_DOUBLE_EQ(num("select kc_sl from jxc_kcsp where g_sn='10010002'"), stock + 1);
    EXPECT_DOUBLE_EQ(num("select -sum(pos_sfje) from jxc_posxsd where gl_djh like 'XT%'"), 20);
    EXPECT_DOUBLE_EQ(refundLeft(sale), 0);
}

// Of a sale of two lines the other till returned one, and more money than
// that line: the first till's line still fits, its refund no longer does.
TEST_F(TillReturns, TheRefundCapIsReadAgainInTheWrite)
{
    const QString sale = sell({"6900002", "6900001"}); // 20 + 100
    const LoadedSale a = loadSale(sale, newReturnNo());
    deleteReturnLine(text("select max(id) from jxc_xsthsp where gl_djh=?", {a.thDjh}).toLongLong()); // 体温计 stays
    Workstation b(QStringLiteral("李四"));
    b.run([&] {
        const LoadedSale l = loadSale(sale, newReturnNo());
        deleteReturnLine(text("select min(id) from jxc_xsthsp where gl_djh=? and a_name='李四'", {l.thDjh}).toLongLong());
        Refund all;
        all.due = all.cash = 110;
        postReturn(l.thDjh, l.sale, all);
    });
    Refund r;
    r.due = r.cash = 20;
    const QString before = tables();
    EXPECT_EQ(refusalOf([&] { postReturn(a.thDjh, a.sale, r); }), kRefundAboveLeft.arg("10.00"));
    EXPECT_EQ(tables(), before);
    r.due = r.cash = 10;
    EXPECT_NE(postReturn(a.thDjh, a.sale, r), "");
    EXPECT_DOUBLE_EQ(refundLeft(sale), 0);
}

// Two tills each take 100 from a card holding 100: the stored value is
// checked under the write lock, so the second sale is refused, never -100.
TEST_F(TillReturns, OneCardIsNotSpentTwiceAtTwoTills)
{
    Workstation b(QStringLiteral("李四"));
    b.run([&] { sell({"6900001"}, "2024-001", 90); }); // 100.00: 90 by card, 10 cash
    ASSERT_DOUBLE_EQ(num("select hy_zhje from jxc_hyxx where hy_sn='100002'"), 10);
    const QString before = tables();
    EXPECT_EQ(refusalOf([&] { sell({"6900001"}, "2024-001", 90); }), kCardSpent.arg("10"));
    EXPECT_EQ(tables(), before);
    EXPECT_DOUBLE_EQ(num("select hy_zhje from jxc_hyxx where hy_sn='100002'"), 10);
}

// Workstation A has 商品销售退货 open with one unsaved line; workstation B,
// signed in as the same operator, takes back goods at the till (退货), and
// later A opens a new return while the till has one open.
TEST_F(TillReturns, TheTillsReturnAndAReturnFormOfOneOperatorShareNoLines)
{
    const DocKind &xt = *docKind("XT");
    const QString today = todayText();
    const QString sale = sell({"6900001", "6900002"});
    const QString second = sell({"6900002"});
    LineValues back;
    back.gSn = "10010003";
    back.sl = 1;
    back.dj = back.zje = 30;
    const QString formNo = writeLine(xt, LineEditMode::DocNew, 0, docs::provisionalNo(xt, today), today, back, false, false);
    const qint64 formLine = num("select id from jxc_xsthsp where gl_djh=?", {formNo});
    const QString formLines = "select group_concat(g_sn||'/'||th_sl||'/'||th_zje) from jxc_xsthsp where gl_djh=?";
    ASSERT_EQ(text(formLines, {formNo}), "10010003/1/30");

    Workstation b("admin");
    b.run([&] {
        // The till never shows the form's number, even one it was handed.
        const QString tillNo = newReturnNo();
        EXPECT_NE(tillNo, formNo);
        EXPECT_EQ(lines(formNo), "");
        EXPECT_EQ(returnTotal(formNo), "0");
        clearReturnLines(formNo);
        deleteReturnLine(formLine);
        setReturnQuantity(formLine, 0.5);
        const LoadedSale l = loadSale(sale, formNo);
        ASSERT_EQ(l.refusal, "");
        EXPECT_NE(l.thDjh, formNo);
        EXPECT_EQ(lines(l.thDjh), "10010001:1 10010002:1");
        Refund r;
        r.due = r.cash = refundOf(returnTotal(l.thDjh), "2").toDouble();
        EXPECT_EQ(r.due, 120);
        EXPECT_NE(postReturn(l.thDjh, l.sale, r), formNo);
    });
    EXPECT_EQ(text(formLines, {formNo}), "10010003/1/30");
    EXPECT_EQ(refitForSave(xt, formNo, today), formNo);

    // The till's open return holds its number against a new form, and the
    // form's clearing leaves the till's lines.
    const LoadedSale open = b.run([&] { return loadSale(second, newReturnNo()); });
    ASSERT_EQ(open.refusal, "");
    EXPECT_NE(docs::provisionalNo(xt, today), open.thDjh);
    EXPECT_EQ(lines(open.thDjh), "");
    discardOperatorLines(xt, open.thDjh);
    EXPECT_EQ(b.run([&] { return lines(open.thDjh); }), "10010002:1");
}

namespace {
// A return on the sales road at another workstation (whose lines are its
// own): the sales' lines copied as 整单退货 does, the lines of `drop` left
// out, saved pending.
QString pendingSalesRoadReturn(Workstation &office, const QString &no, const QStringList &sales, const QString &drop = {})
{
    return office.run([&] {
        QString at = no;
        for (const QString &s : sales) at = wholereturn::copyLines(*docKind("XS"), *docKind("XT"), s, at, "2024-05-15");
        execSql("delete from jxc_xsthsp where gl_djh=? and g_sn=?", {at, drop});
        const double amount = queryScalar("select sum(th_zje) from jxc_xsthsp where gl_djh=?", {at}).toDouble();
        execSql("insert into jxc_xsthd (gl_djh,kh_sn,ck_sn,th_xsrq,th_yfje,th_sfje,u_sn,a_name,th_status,th_jsfs,th_kmmc) "
                "select ?,kh_sn,ck_sn,'2024-05-15 10:00',?,?,u_sn,?,0,1,'现金' from jxc_lsxsd where gl_djh=?",
                {at, -amount, -amount, adminName, sales.first()});
        return at;
    });
}
} // namespace

// 整单退货 saved pending at the back office, the till returns the whole
// sale meanwhile, then the pending return is audited: what is left of each
// sale line is counted in the audit, so it is refused; the stock came back
// once (50, not 52) and the money once.
TEST_F(TillReturns, APendingReturnAuditedAfterTheTillReturnedItsSaleIsRefused)
{
    const auto stock = [&] { return num("select kc_sl from jxc_kcsp where g_sn='10010002'"); };
    const QString sale = sell({"6900002", "6900002"}); // 40.00, stock 48
    Workstation office(QStringLiteral("李四"));
    const QString xt = pendingSalesRoadReturn(office, "XT24051590001", {sale});
    const LoadedSale l = loadSale(sale, newReturnNo());
    ASSERT_EQ(l.refusal, "");
    Refund r;
    r.due = r.cash = 40;
    postReturn(l.thDjh, l.sale, r);
    ASSERT_EQ(stock(), 50);
    const QString before = tables();
    EXPECT_EQ(office.run([&] { return auditXt(xt); }), kReturnAboveLeft.arg(sale, "体温计"));
    EXPECT_EQ(tables(), before);
    EXPECT_EQ(text("select th_status from jxc_xsthd where gl_djh=?", {xt}), "0");
}

// Two bills of one 体温计 each; a return of one entered at the back office
// names the later bill and is saved pending; the till then takes the later
// bill back whole. At its audit the pending return takes back the earlier
// bill's 体温计, which is still out, where it was refused for the later one.
TEST_F(TillReturns, APendingReturnWhoseSaleLineWasTakenBackMeanwhileTakesAnotherAtItsAudit)
{
    const QString a = sell({"6900002"}), b = sell({"6900002"});
    const QString kh = text("select kh_sn from jxc_lsxsd where gl_djh=?", {b});
    const QString day = "2024-05-15";
    Workstation office(QStringLiteral("李四"));
    qint64 id = 0;
    const QString xt = office.run([&] {
        sreturn::ReturnHeader h;
        h.docNo = sreturn::scanBarcode({sreturn::provisionalNo(day), day, kCk, kh}, "6900002").docNo;
        h.date = day;
        h.khSn = kh;
        h.ckSn = kCk;
        h.uSn = "100001";
        h.payable = h.paid = 20;
        h.account = "现金";
        return sreturn::saveReturn(h, &id);
    });
    ASSERT_EQ(text("select group_concat(gl_djh2) from jxc_xsthsp where gl_djh=?", {xt}), b);
    const LoadedSale l = loadSale(b, newReturnNo());
    ASSERT_EQ(l.refusal, "");
    Refund r;
    r.due = r.cash = 20;
    ASSERT_NE(postReturn(l.thDjh, l.sale, r), "");
    EXPECT_EQ(office.run([&] { return sreturn::checkDj(id, xt); }), "");
    EXPECT_EQ(text("select group_concat(gl_djh2) from jxc_xsthsp where gl_djh=?", {xt}), a);
    EXPECT_EQ(text("select th_status from jxc_xsthd where gl_djh=?", {xt}), "1");
}

// A back-office return takes the 血压计 of bill A (100 + 体温计 20) and of
// bill B (100) in one document of 200: against A it counts the 100 of A's
// line, so the 体温计 of A is still refunded at the till, and B has nothing
// left.
TEST_F(TillReturns, TheRefundCapCountsWhatAReturnTookOfThisBillsLines)
{
    const QString a = sell({"6900001", "6900002"}), b = sell({"6900001"});
    Workstation office(QStringLiteral("李四"));
    const QString xt = pendingSalesRoadReturn(office, "XT24051590001", {a, b}, "10010002");
    ASSERT_EQ(office.run([&] { return auditXt(xt); }), "");
    EXPECT_DOUBLE_EQ(refundLeft(a), 20);
    EXPECT_DOUBLE_EQ(refundLeft(b), 0);
    const LoadedSale l = loadSale(a, newReturnNo());
    ASSERT_EQ(l.refusal, "");
    EXPECT_EQ(lines(l.thDjh), "10010002:1");
    Refund r;
    r.due = r.cash = 20;
    EXPECT_NE(postReturn(l.thDjh, l.sale, r), "");
    EXPECT_DOUBLE_EQ(refundLeft(a), 0);
}

// The return window holds a sale the header editor moves to another day:
// the window's number no longer names it, and the refusal says so (not
// "可退金额为：0"); the sale under its new number still comes back.
TEST_F(TillReturns, ASaleRenumberedWhileItsReturnIsOpenIsNamedByItsNewNumber)
{
    const QString sale = sell({"6900002"});
    const LoadedSale l = loadSale(sale, newReturnNo());
    ASSERT_EQ(l.refusal, "");
    ScriptedPrompter ask;
    ask.answerAllYes(true);
    const hedit::Header open = hedit::load(sale);
    hedit::Header e = open;
    e.storedDate = "2024-05-14";
    e.no = hedit::numberForDate(open, "2024-05-14");
    const QString moved = hedit::save(open, e, ask);
    ASSERT_NE(moved, sale);
    Refund r;
    r.due = r.cash = 20;
    EXPECT_EQ(refusalOf([&] { postReturn(l.thDjh, l.sale, r); }), kSaleRenumbered.arg(sale, moved));
    const LoadedSale again = loadSale(moved, l.thDjh);
    ASSERT_EQ(again.refusal, "");
    EXPECT_NE(postReturn(again.thDjh, again.sale, r), "");
}

// A member's bill gave one visit; two refunds of it stand, then one is
// cancelled: whichever it is, the standing refund has taken the visit (0);
// with both cancelled the visit is back (1).
TEST_F(TillReturns, ABillsRefundsTakeOffAtMostItsVisitWhateverTheCancelOrder)
{
    setMemberReversalHook(&member::reversalHook);
    const auto visits = [&] { return num("select hy_cs from jxc_hyxx where hy_sn='100002'"); };
    for (const int first : {0, 1}) {
        SCOPED_TRACE(first == 0 ? "the first refund cancelled first" : "the second refund cancelled first");
        execSql("update jxc_hyxx set hy_cs=0 where hy_sn='100002'");
        const QString sale = sell({"6900002", "6900002"}, "2024-001");
        ASSERT_EQ(visits(), 1);
        QStringList refunds;
        for (int i = 0; i < 2; ++i) {
            const LoadedSale l = loadSale(sale, newReturnNo());
            ASSERT_EQ(l.refusal, "");
            const ResultSet rs = returnLines(l.thDjh).run();
            for (int k = 1; k < rs.rowCount(); ++k) deleteReturnLine(rs.text(k, "id").toLongLong());
            setReturnQuantity(rs.text(0, "id").toLongLong(), 1);
            Refund r;
            r.due = r.cash = 20;
            refunds << postReturn(l.thDjh, l.sale, r);
        }
        ASSERT_EQ(visits(), 0);
        ScriptedPrompter ask;
        ask.answerAllYes(true);
        ASSERT_EQ(unCheckXt(refunds[first], ask), UnCheckResult::Cancelled);
        EXPECT_EQ(visits(), 0);
        ASSERT_EQ(unCheckXt(refunds[1 - first], ask), UnCheckResult::Cancelled);
        EXPECT_EQ(visits(), 1);
    }
    setMemberReversalHook(nullptr);
}

// A member's till sale of 75.00 (36.00 + 39.00) earns 7 points and 7 of
// stored value (1 for every 10 spent). Given back a line at a time at the
// till, the refunds leave the member as before the sale: points 3 + 4, or
// all 7 by the refund that takes the last goods; spend and stored value
// likewise. With the 雾化器 returned in the back office first (which posts
// nothing to the member), the till's refund of the 制氧机 takes back its
// own share alone. The last refund cancelled gives back what it took, and
// made again takes it again.
TEST_F(TillReturns, AMembersRefundsTakeBackWhatTheSaleGaveHimOnEveryRoad)
{
    setMemberReversalHook(&member::reversalHook);
    rewardingMember(36, 39);
    ScriptedPrompter ask;
    ask.answerAllYes(true);
    for (const bool office : {false, true}) {
        SCOPED_TRACE(office ? "雾化器 in the back office, then the till" : "two refunds at the till");
        execSql("update jxc_hyxx set hy_jf=0,hy_zjf=0,hy_zje=0,hy_cs=0,hy_zhje=100 where hy_sn='100002'");
        const QString sale = sell({"6900036", "6900039"}, "2024-001");
        ASSERT_EQ(memberFigures(), "7|7|75.00|1|107.00");
        QString between;
        if (office) {
            ASSERT_NE(officeReturn(sale, "6900036"), "");
            between = memberFigures();
        } else {
            const LoadedSale l = loadSale(sale, newReturnNo());
            ASSERT_EQ(l.refusal, "");
            const ResultSet rs = returnLines(l.thDjh).run();
            ASSERT_EQ(rs.rowCount(), 2);
            deleteReturnLine(rs.text(1, "id").toLongLong());
            Refund r;
            r.due = r.cash = 36;
            postReturn(l.thDjh, l.sale, r);
            between = memberFigures();
            EXPECT_EQ(between, "4|4|39.00|0|104.00");
        }
        const auto refundTheRest = [&] {
            const LoadedSale l = loadSale(sale, newReturnNo());
            EXPECT_EQ(l.refusal, "");
            Refund r;
            r.due = r.cash = 39;
            return postReturn(l.thDjh, l.sale, r);
        };
        const QString after = office ? "4|4|36.00|0|104.00" : "0|0|0.00|0|100.00";
        const QString last = refundTheRest();
        EXPECT_EQ(memberFigures(), after);
        ASSERT_EQ(unCheckXt(last, ask), UnCheckResult::Cancelled);
        EXPECT_EQ(memberFigures(), between);
        refundTheRest();
        EXPECT_EQ(memberFigures(), after);
    }
    setMemberReversalHook(nullptr);
}

// A member's till sale of 雾化器 36.43 + 制氧机 39.43, 0.86 written off,
// 75.00 paid: 7 points, 75.00 spent, a visit and 7.00 of stored-value
// reward. The back office returns the 雾化器 (O) and cancels that return
// (o) before, between or after the till's refunds of the 制氧机 (Z, its
// cancel z) and of the 雾化器 (W, its cancel w): the member ends where the
// till's refunds and cancels alone put him.
TEST_F(TillReturns, AMembersFiguresFollowTheTillWhateverTheBackOfficeReturned)
{
    setMemberReversalHook(&member::reversalHook);
    rewardingMember(36.43, 39.43);
    ScriptedPrompter ask;
    ask.answerAllYes(true);
    const QString sold = "7|7|75.00|1|107.00", zyjBack = "4|4|36.02|0|104.00", allBack = "0|0|0.00|0|100.00";
    const struct {
        const char *steps;
        QString member;
    } cases[] = {
        {"O Z", zyjBack},  {"O Z o", zyjBack},   {"Z O", zyjBack},       {"Z O o", zyjBack},     {"O o Z", zyjBack},
        {"O Z z o", sold}, {"Z O z o", sold},    {"O Z o W", allBack},   {"O Z o W w", zyjBack}, {"O Z o W w z", sold},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.steps);
        execSql("update jxc_hyxx set hy_jf=0,hy_zjf=0,hy_zje=0,hy_cs=0,hy_zhje=100 where hy_sn='100002'");
        const QString sale = sell({"6900036", "6900039"}, "2024-001", 0, 0.86);
        ASSERT_EQ(memberFigures(), sold);
        QHash<QChar, QString> made;
        for (const QString &step : QString::fromUtf8(c.steps).split(' ')) {
            const QChar s = step[0];
            if (s == u'O') {
                made[s] = officeReturn(sale, "6900036");
                ASSERT_NE(made[s], "");
            } else if (s == u'Z' || s == u'W') {
                const LoadedSale l = loadSale(sale, newReturnNo());
                ASSERT_EQ(l.refusal, "");
                const QString keep = s == u'Z' ? "10010039" : "10010036";
                const ResultSet rs = returnLines(l.thDjh).run();
                for (int r = 0; r < rs.rowCount(); ++r)
                    if (rs.text(r, "g_sn") != keep) deleteReturnLine(rs.text(r, "id").toLongLong());
                Refund r;
                r.due = r.cash = refundDue(l.thDjh, sale, "2").toDouble();
                made[s] = postReturn(l.thDjh, l.sale, r);
            } else {
                ASSERT_EQ(unCheckXt(made[s.toUpper()], ask), UnCheckResult::Cancelled);
            }
        }
        EXPECT_EQ(memberFigures(), c.member);
    }
    setMemberReversalHook(nullptr);
}

// A member's till sale refunded a line at a time and the refunds cancelled,
// in every order the till allows: after each step the member stands as the
// refunds that stand alone put him (reckoned on a sale of its own where
// only they are made, line by line), and with every refund cancelled where
// the sale left him. Points | total points | spend | visits | stored value
// | level, on the settings that change what a refund takes.
TEST_F(TillReturns, AMembersFiguresAreThoseOfTheStandingRefundsInAnyOrderOfRefundsAndCancels)
{
    setMemberReversalHook(&member::reversalHook);
    rewardingMember(36.43, 39.43);
    for (const char *g : {"10010036", "10010039", "10010002"}) addBatch(g, "F1", "2026-01-01", 1000);
    // Levels by total points: 0 to 4 and 5 up.
    execSql("insert into jxc_hyfl (hl_sn,hl_name,hl_zk,hl_jfxx,hl_jfsx) values ('100006','普卡',1,0,4),('100007','银卡',1,5,100000)");
    ScriptedPrompter ask;
    ask.answerAllYes(true);
    // Every order of three lines' refunds on the plain rule; two lines on
    // each setting that changes the reckoning.
    const QStringList twoLines = {"6900036", "6900039"}, withTwj = {"6900036", "6900002"},
                      threeLines = {"6900036", "6900039", "6900002"};
    const struct {
        const char *what;
        QStringList scans;
        double card, writeOff;
        const char *rate;
        std::function<void()> settings;
    } cases[] = {
        {"36.43 + 39.43, 0.86 written off", twoLines, 0, 0.86, "1", [] {}},
        {"and 体温计 20.00", threeLines, 0, 0.86, "1", [] {}},
        {"at the member's rate 0.9", twoLines, 0, 0, "0.9", [] {}},
        {"points doubled today, the card's part earning none", twoLines, 30, 0.86, "1",
         [] {
             jfDbjf = "2";
             jfDbrq1 = "2024-05-01";
             jfDbrq2 = "2024-05-31";
             jfJfgz = "0";
         }},
        {"体温计 an offer, offers earning nothing", withTwj, 0, 0.86, "1",
         [] {
             execSql("update jxc_goods set g_tjsp=1,g_tjqx=0 where g_sn='10010002'");
             sysParams.offersEarnPoints = false;
         }},
        {"体温计 earning 3 points a piece", withTwj, 0, 0.86, "1",
         [] { execSql("update jxc_goods set g_tssp=1,g_tsjf=3 where g_sn='10010002'"); }},
        {"no points rule, the reward alone", twoLines, 0, 0.86, "1", [] { jfMfje = "0"; }},
        {"remainder carried", twoLines, 0, 0.86, "1", [] { jfYelj = "True"; }},
    };
    const auto figures = [&] {
        return text("select hy_jf||'|'||hy_zjf||'|'||printf('%.2f',hy_zje)||'|'||hy_cs||'|'||printf('%.2f',hy_zhje)||'|'||hl_sn "
                    "from jxc_hyxx where hy_sn='100002'");
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString mfje = jfMfje, jfgz = jfJfgz, dbjf = jfDbjf, yelj = jfYelj;
        const bool offers = sysParams.offersEarnPoints;
        c.settings();
        const int n = int(c.scans.size());
        const auto newSale = [&] {
            execSql("update jxc_hyxx set hy_jf=0,hy_zjf=0,hy_zje=0,hy_cs=0,hy_zhje=100,hy_ye=0,hl_sn='100006' "
                    "where hy_sn='100002'");
            return sell(c.scans, "2024-001", c.card, c.writeOff, QString::fromLatin1(c.rate));
        };
        const auto refundLine = [&](const QString &sale, int line) {
            const LoadedSale l = loadSale(sale, newReturnNo());
            EXPECT_EQ(l.refusal, "");
            const QString keep = text("select g_sn from jxc_goods where g_sptm=?", {c.scans[line]});
            const ResultSet rs = returnLines(l.thDjh).run();
            for (int r = 0; r < rs.rowCount(); ++r)
                if (rs.text(r, "g_sn") != keep) deleteReturnLine(rs.text(r, "id").toLongLong());
            Refund r;
            r.due = r.cash = refundDue(l.thDjh, sale, "2").toDouble();
            return postReturn(l.thDjh, l.sale, r);
        };
        // What each set of standing refunds (a bit per line) leaves the
        // member at, made alone in the order of the lines.
        QStringList alone;
        for (int set = 0; set < (1 << n); ++set) {
            const QString sale = newSale();
            for (int line = 0; line < n; ++line)
                if (set & (1 << line)) refundLine(sale, line);
            alone << figures();
        }
        const QString sold = alone[0];
        ASSERT_NE(alone[(1 << n) - 1], sold);
        // Every order of the refunds of each line and their cancels, each
        // cancel after its refund.
        std::vector<std::vector<int>> orders; // line + 1 refunds it, -(line + 1) cancels its refund
        std::vector<int> steps;
        std::function<void(int, int)> walk = [&](int made, int cancelled) {
            if (int(steps.size()) == 2 * n) {
                orders.push_back(steps);
                return;
            }
            for (int line = 0; line < n; ++line) {
                const int bit = 1 << line;
                if (!(made & bit)) {
                    steps.push_back(line + 1);
                    walk(made | bit, cancelled);
                    steps.pop_back();
                } else if (!(cancelled & bit)) {
                    steps.push_back(-(line + 1));
                    walk(made, cancelled | bit);
                    steps.pop_back();
                }
            }
        };
        walk(0, 0);
        int wrong = 0;
        for (const std::vector<int> &order : orders) {
            const QString sale = newSale();
            ASSERT_EQ(figures(), sold);
            QStringList done;
            QHash<int, QString> refunds;
            int standing = 0;
            for (const int step : order) {
                const int line = std::abs(step) - 1;
                if (step > 0) {
                    refunds[line] = refundLine(sale, line);
                    standing |= 1 << line;
                    done << QStringLiteral("R%1").arg(line + 1);
                } else {
                    ASSERT_EQ(unCheckXt(refunds[line], ask), UnCheckResult::Cancelled);
                    standing &= ~(1 << line);
                    done << QStringLiteral("C%1").arg(line + 1);
                }
                if (figures() != alone[standing] && ++wrong <= 5)
                    ADD_FAILURE() << done.join(' ').toStdString() << ": " << figures().toStdString() << " where the refunds "
                                  << "standing alone give " << alone[standing].toStdString();
            }
        }
        EXPECT_EQ(wrong, 0) << "steps wrong of " << orders.size() << " orders";
        jfMfje = mfje;
        jfJfgz = jfgz;
        jfDbjf = dbjf;
        jfYelj = yelj;
        sysParams.offersEarnPoints = offers;
        execSql("update jxc_goods set g_tjsp=0,g_tssp=0,g_tsjf=0 where g_sn='10010002'");
    }
    setMemberReversalHook(nullptr);
}

// The same cashier at two tills: a handover written at 12:00:00 ends the
// second before; a bill the other till takes in that second is in the next
// handover, and each handover holds the figures of its shift as written.
TEST_F(TillReturns, EveryBillIsInExactlyOneHandover)
{
    const auto at = [](int h, int m, int s) { setFixedNow(QDateTime(QDate(2024, 5, 15), QTime(h, m, s))); };
    Workstation other(QStringLiteral("admin"));
    at(9, 0, 0);
    sell({"6900001"}); // 100.00
    at(11, 0, 0);
    const QString begin = shiftStart("admin");
    at(12, 0, 0);
    other.run([&] { sell({"6900002"}); }); // 20.00 in the handover's second, before it
    Handover h;
    h.begin = begin;
    h.end = nowText();
    h.op = "admin";
    const qint64 first = saveHandover(h);
    other.run([&] { sell({"6900002"}); }); // 20.00 in the same second, after it
    at(13, 0, 0);
    h.begin = shiftStart("admin");
    h.end = nowText();
    const qint64 second = saveHandover(h);
    EXPECT_EQ(rowsText(openSelect("select jb_endtime||'|'||jb_xsje from jxc_poshb where id in (?,?) order by id", {first, second})),
              "2024-05-15 11:59:59|100\n2024-05-15 12:59:59|40");
    EXPECT_DOUBLE_EQ(num("select sum(jb_xsje) from jxc_poshb"), num("select sum(pos_yfje) from jxc_posxsd"));
}

// The header editor moves a till sale to another warehouse (its goods now
// leave from B9 there) and books it at another amount: the till's return
// puts the piece back into that warehouse under B9 (not the bill's
// warehouse, which never held B9), and refunds at most what the sale now
// says was paid (15, not the bill's 20).
TEST_F(TillReturns, ATillReturnTakesTheSaleAsTheHeaderEditorLeftIt)
{
    execSql("insert into jxc_ckxx (ck_sn,ck_name,ck_asn) values ('100002','二号库','')");
    execSql("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_zsl,kc_cbj,kc_zcb,kc_xssl) values ('10010001','100002',5,5,60,300,0)");
    execSql("insert into jxc_tkc (g_sn,ck_sn,t_ph,t_yxq,t_scrq,t_mjph,t_sl) values ('10010001','100002','B9','2026-06-30',"
            "'2024-01-01','',5)");
    execSql("update jxc_goods set g_kc=g_kc+5 where g_sn='10010001'");
    const QString moved = sell({"6900001"});
    const QString paidLess = sell({"6900002"});
    ScriptedPrompter ask;
    ask.answerAllYes(true);
    {
        const hedit::Header open = hedit::load(moved);
        hedit::Header e = open;
        e.ckSn = "100002";
        e.ckName = "二号库";
        ASSERT_EQ(hedit::save(open, e, ask), moved);
        ASSERT_EQ(text("select t_ph from jxc_lsxssp where gl_djh=?", {moved}), "B9");
    }
    {
        // The till's list of bills shows and binds the moved sale by the
        // warehouse it now leaves from: an operator bound to 二号库 only
        // finds it there, and not the bill sold from the main warehouse.
        execSql("update jxc_ckxx set ck_asn='100009' where ck_sn='100002'");
        const QString binding = csCgyh, role = roleSn, op = adminSn;
        csCgyh = "1";
        roleSn = "100005";
        adminSn = "100009";
        const ResultSet bills = saleBills("2000-01-01", "9999-12-31", "").run();
        csCgyh = binding;
        roleSn = role;
        adminSn = op;
        ASSERT_EQ(bills.rowCount(), 1);
        EXPECT_EQ(bills.text(0, "gl_djh") + ' ' + bills.text(0, "ck_name"), moved + " 二号库");
    }
    {
        const hedit::Header open = hedit::load(paidLess);
        hedit::Header e = open;
        e.payable = e.paid = 15;
        ASSERT_EQ(hedit::save(open, e, ask), paidLess);
    }
    const auto stockIn = [&](const char *ck) {
        return rowsText(openSelect("select t_ph||':'||t_sl from jxc_tkc where g_sn='10010001' and ck_sn=? order by t_ph", {ck}));
    };
    const LoadedSale l = loadSale(moved, newReturnNo());
    ASSERT_EQ(l.refusal, "");
    EXPECT_EQ(l.sale.ckSn, "100002");
    Refund r;
    r.due = r.cash = 100;
    const QString back = postReturn(l.thDjh, l.sale, r);
    EXPECT_EQ(text("select ck_sn from jxc_xsthd where gl_djh=?", {back}), "100002");
    EXPECT_EQ(stockIn("100002"), "B9:5");
    EXPECT_EQ(stockIn(kCk.toUtf8().constData()), "A0:5\nA1:5\nA2:5");
    EXPECT_DOUBLE_EQ(num("select kc_sl from jxc_kcsp where g_sn='10010001' and ck_sn='100002'"), 5);

    EXPECT_DOUBLE_EQ(refundLeft(paidLess), 15);
    const LoadedSale p = loadSale(paidLess, newReturnNo());
    ASSERT_EQ(p.refusal, "");
    EXPECT_EQ(refundDue(p.thDjh, paidLess, "2"), "15");
    Refund twenty;
    twenty.due = twenty.cash = 20;
    EXPECT_EQ(refusalOf([&] { postReturn(p.thDjh, p.sale, twenty); }), kRefundAboveLeft.arg("15.00"));
    Refund fifteen;
    fifteen.due = fifteen.cash = 15;
    const QString xt = postReturn(p.thDjh, p.sale, fifteen);
    EXPECT_EQ(text("select th_sfje from jxc_xsthd where gl_djh=?", {xt}), "-15");
}

// A sale line kept without its factor (0, empty or none, as an older book
// or an import may hold it) is a line of pieces: its till return takes back one
// piece of stock and refunds what was paid for it.
TEST_F(TillReturns, ASaleLineKeptWithoutItsFactorComesBackByThePiece)
{
    for (const char *factor : {"0", "''", "null"}) {
        SCOPED_TRACE(factor);
        const QString sale = sell({"6900002"});
        execSql(QStringLiteral("update jxc_lsxssp set g_zhxs=%1 where gl_djh=?").arg(QLatin1String(factor)), {sale});
        const double stock = num("select kc_sl from jxc_kcsp where g_sn='10010002'");
        const LoadedSale l = loadSale(sale, newReturnNo());
        ASSERT_EQ(l.refusal, "");
        EXPECT_EQ(rowsText(openSelect("select th_sl,th_zsl,g_zhxs,th_zje from jxc_xsthsp where gl_djh=?", {l.thDjh})), "1|1|1|20");
        setReturnQuantity(text("select id from jxc_xsthsp where gl_djh=?", {l.thDjh}).toLongLong(), 1);
        EXPECT_EQ(rowsText(openSelect("select th_sl,th_zsl,th_zje from jxc_xsthsp where gl_djh=?", {l.thDjh})), "1|1|20");
        Refund r;
        r.due = r.cash = 20;
        EXPECT_NE(postReturn(l.thDjh, l.sale, r), "");
        EXPECT_DOUBLE_EQ(num("select kc_sl from jxc_kcsp where g_sn='10010002'"), stock + 1);
    }
}

// A bill of 70.00 paid 69 (1.00 written off): one 体温计 refunded at the
// till, its paid share 19.71 rounded up to 20; the back office's whole
// return of the rest then gives back what is left of the 69 (49), not the
// goods' share (49.29), and its lines come to that; under either way of
// balancing a sale.
TEST_F(TillReturns, AWholeReturnAfterATillRefundGivesBackWhatIsLeftOfWhatWasPaid)
{
    for (const char *jgts : {"0", "1"}) {
        SCOPED_TRACE(jgts);
        csXsjgts = jgts;
        const QString sale = sell({"6900002", "6900002", "6900003"}, {}, 0, 1);
        const LoadedSale l = loadSale(sale, newReturnNo());
        ASSERT_EQ(l.refusal, "");
        const ResultSet rs = returnLines(l.thDjh).run();
        ASSERT_EQ(rs.rowCount(), 3);
        for (int r = 1; r < rs.rowCount(); ++r) deleteReturnLine(rs.text(r, "id").toLongLong()); // one 体温计 back
        Refund r;
        r.due = r.cash = refundOf(returnTotal(l.thDjh), "0").toDouble();
        ASSERT_DOUBLE_EQ(r.due, 20);
        postReturn(l.thDjh, l.sale, r);
        EXPECT_DOUBLE_EQ(refundLeft(sale), 49);
        const wholereturn::Source src = wholereturn::source(*docKind("XS"), *docKind("XT"), sale);
        EXPECT_NEAR(src.payable, 49, 0.001);
        const QString no = wholereturn::copyLines(*docKind("XS"), *docKind("XT"), sale, QStringLiteral("XT24051590001"), "2024-05-15");
        EXPECT_NEAR(num("select sum(th_zje) from jxc_xsthsp where gl_djh=?", {no}), 49, 0.001);
        EXPECT_EQ(text("select group_concat(g_sn||':'||th_sl,' ') from jxc_xsthsp where gl_djh=? and g_sn<>'00000000'", {no}),
                  "10010002:1 10010003:1");
        execSql("delete from jxc_xsthsp where gl_djh=?", {no});
        // The rest scanned back one by one at what was paid for each piece
        // (19.71 or 19.72, 29.57): the return comes to the 49 left too.
        const QString kh = text("select kh_sn from jxc_lsxsd where gl_djh=?", {sale});
        QString at = sreturn::provisionalNo("2024-05-15");
        for (const char *code : {"6900002", "6900003"})
            at = sreturn::scanBarcode({at, "2024-05-15", kCk, kh, false}, code).docNo;
        EXPECT_NEAR(sreturn::payable(at), 49, 0.001);
        const sreturn::ReturnHeader h = cashReturn(at, kh);
        qint64 id = 0;
        const QString xt = sreturn::saveReturn(h, &id);
        ASSERT_EQ(sreturn::checkDj(id, xt), "");
        EXPECT_NEAR(num("select sum(th_zje) from jxc_xsthsp where gl_djh=?", {xt}), 49, 0.001);
        EXPECT_DOUBLE_EQ(refundLeft(sale), 0);
    }
}

// A till sale of a dozen 体温计 for 100.00 (booked so by the header
// editor's kind of change), given back one piece at a time: eleven at
// 8.33, and the last one's line reads the 8.37 left of what was paid (not
// 8.33 against a refund of 8.37), so that the lines come to the 100.
TEST_F(TillReturns, TheLastPieceOfALineTakesWhatIsLeftOfWhatWasPaid)
{
    const QString sale = dozenFor100();
    QString last;
    for (int i = 0; i < 12; ++i) {
        const LoadedSale l = loadSale(sale, newReturnNo());
        ASSERT_EQ(l.refusal, "");
        const qint64 id = text("select id from jxc_xsthsp where gl_djh=? and a_owner=?", {l.thDjh, tillOwner()}).toLongLong();
        setReturnQuantity(id, 1);
        last = text("select printf('%.2f',th_zje) from jxc_xsthsp where id=?", {id});
        Refund r;
        r.due = r.cash = refundDue(l.thDjh, sale, "2").toDouble();
        EXPECT_EQ(QString::number(r.due, 'f', 2), last);
        postReturn(l.thDjh, l.sale, r);
    }
    EXPECT_EQ(last, "8.37");
    EXPECT_NEAR(num("select sum(th_zje) from jxc_xsthsp where gl_djh2=?", {sale}), 100, 0.001);
    EXPECT_DOUBLE_EQ(refundLeft(sale), 0);
}

// A bill of 70.00 paid 69: the back office saves a pending return of one
// 体温计 and the 血氧仪 (49.29, their part of what was paid); the till then
// refunds the other 体温计 at 20 (its share 19.71, rounded up). At its
// audit the pending return would give back 69.29 of the 69 paid: it is
// refused with what is left (49.00) and changes nothing.
TEST_F(TillReturns, APendingReturnIsHeldAtItsAuditToWhatTheTillLeftOfWhatWasPaid)
{
    const QString sale = sell({"6900002", "6900002", "6900003"}, {}, 0, 1);
    Workstation office(QStringLiteral("李四"));
    qint64 id = 0;
    const QString xt = office.run([&] {
        const QString at = wholereturn::copyLines(*docKind("XS"), *docKind("XT"), sale, sreturn::provisionalNo("2024-05-15"),
                                                  "2024-05-15");
        execSql("delete from jxc_xsthsp where id=(select min(id) from jxc_xsthsp where gl_djh=? and g_sn='10010002')", {at});
        return sreturn::saveReturn(cashReturn(at, text("select kh_sn from jxc_lsxsd where gl_djh=?", {sale})), &id);
    });
    ASSERT_GT(-num("select th_yfje from jxc_xsthd where gl_djh=?", {xt}), 49.2);
    const LoadedSale l = loadSale(sale, newReturnNo());
    ASSERT_EQ(l.refusal, "");
    const ResultSet rs = returnLines(l.thDjh).run();
    for (int r = 1; r < rs.rowCount(); ++r) deleteReturnLine(rs.text(r, "id").toLongLong());
    Refund r;
    r.due = r.cash = 20;
    postReturn(l.thDjh, l.sale, r);
    const QString before = tables();
    EXPECT_EQ(office.run([&] { return sreturn::checkDj(id, xt); }), saleleft::kMoneyAboveLeft.arg("49.00"));
    EXPECT_EQ(tables(), before);
    EXPECT_EQ(text("select th_status from jxc_xsthd where gl_djh=?", {xt}), "0");
}

// A till sale of a dozen 体温计 for 100.00 (8.33 each); eleven given back
// in the back office at a price typed down to 1.00. The till offers and
// refunds the last one what is left of the line's 100 less what was paid
// for the eleven (8.33), not the 89.00 the eleven refunds left.
TEST_F(TillReturns, TheLastPieceAfterReturnsAtALowerPriceTakesOnlyItsLinesCents)
{
    const QString sale = dozenFor100();
    const QString kh = text("select kh_sn from jxc_lsxsd where gl_djh=?", {sale});
    QString at = sreturn::provisionalNo("2024-05-15");
    for (int i = 0; i < 11; ++i) at = sreturn::scanBarcode({at, "2024-05-15", kCk, kh, false}, "6900002").docNo;
    execSql("update jxc_xsthsp set th_dj=1,th_taxdj=1,th_je=1,th_zje=1 where gl_djh=?", {at});
    qint64 id = 0;
    const QString xt = sreturn::saveReturn(cashReturn(at, kh), &id);
    ASSERT_EQ(sreturn::checkDj(id, xt), "");
    const LoadedSale l = loadSale(sale, newReturnNo());
    ASSERT_EQ(l.refusal, "");
    EXPECT_EQ(text("select printf('%.2f',th_zje) from jxc_xsthsp where gl_djh=?", {l.thDjh}), "8.33");
    EXPECT_EQ(refundDue(l.thDjh, sale, "2"), "8.33");
}

// A = two 体温计 paid 30 (10 written off), B = two 血压计 paid 200, both
// till sales. The back office's 整单退货 of A with one line deleted and one
// of B's 血压计 scanned in gives back 115; it is counted 15 of A and 100 of
// B, so the till offers A's rest at 15 and B's at 100: 230 back of the 230
// paid (not 15.63 and 104.17, 234.80).
TEST_F(TillReturns, AReturnNamingTwoSalesLeavesEachWhatItDidNotGiveBack)
{
    const QString a = sell({"6900002", "6900002"}, {}, 0, 10), b = sell({"6900001", "6900001"});
    const QString kh = text("select kh_sn from jxc_lsxsd where gl_djh=?", {a});
    QString at = wholereturn::copyLines(*docKind("XS"), *docKind("XT"), a, sreturn::provisionalNo("2024-05-15"), "2024-05-15");
    execSql("delete from jxc_xsthsp where id=(select min(id) from jxc_xsthsp where gl_djh=? and g_sn='10010002')", {at});
    at = sreturn::scanBarcode({at, "2024-05-15", kCk, kh, false}, "6900001").docNo;
    sreturn::ReturnHeader h = cashReturn(at, kh);
    ASSERT_NEAR(h.payable, 115, 0.001);
    h.saleNo = a;
    qint64 id = 0;
    const QString xt = sreturn::saveReturn(h, &id);
    ASSERT_EQ(sreturn::checkDj(id, xt), "");
    for (const auto &[sale, due] : {std::pair{a, "15"}, std::pair{b, "100"}}) {
        SCOPED_TRACE(sale.toStdString());
        const LoadedSale l = loadSale(sale, newReturnNo());
        ASSERT_EQ(l.refusal, "");
        EXPECT_EQ(refundDue(l.thDjh, sale, "2"), due);
        Refund r;
        r.due = r.cash = QString::fromLatin1(due).toDouble();
        postReturn(l.thDjh, l.sale, r);
        EXPECT_DOUBLE_EQ(refundLeft(sale), 0);
    }
    EXPECT_NEAR(-num("select sum(th_yfje) from jxc_xsthd"), 230, 0.001);
}

// Two 体温计 sold at the till for 40, one refunded: the header editor
// refuses to book the sale at 15 paid (below the 20 its return gave back),
// settled at once or put on credit (the till refunds by what the sale says
// was paid), and changes nothing; the other then comes back at its 20.
TEST_F(TillReturns, TheHeaderEditorKeepsWhatAReturnedTillSaleWasPaid)
{
    const QString sale = sell({"6900002", "6900002"});
    LoadedSale l = loadSale(sale, newReturnNo());
    ASSERT_EQ(l.refusal, "");
    const ResultSet rs = returnLines(l.thDjh).run();
    deleteReturnLine(rs.text(1, "id").toLongLong());
    Refund r;
    r.due = r.cash = 20;
    const QString back = postReturn(l.thDjh, l.sale, r);
    const hedit::Header open = hedit::load(sale);
    ScriptedPrompter ask;
    ask.answerAllYes(true);
    const QString before = tables();
    for (const int settle : {0, 1}) {
        SCOPED_TRACE(settle);
        hedit::Header e = open;
        e.settle = settle;
        e.payable = e.paid = 15;
        EXPECT_EQ(refusalOf([&] { hedit::save(open, e, ask); }), hedit::kReturnedKeepsPaid.arg(back, sale));
        EXPECT_EQ(tables(), before);
    }
    EXPECT_DOUBLE_EQ(num("select ls_sfje from jxc_lsxsd where gl_djh=?", {sale}), 40);
    l = loadSale(sale, newReturnNo());
    ASSERT_EQ(l.refusal, "");
    EXPECT_EQ(refundDue(l.thDjh, sale, "2"), "20");
}

// Till bills (0.30 written off, a member at 0.9 paying part by card, a
// dozen for 100.00) returned in several orders by the till's bill and the
// back office: no refund gives back more than was paid for what comes back
// (but the cent the till rounds up to), the last pieces give back only
// their line's cents, and the bill's refunds come to what it was paid, less
// what a piece given back below what was paid for it left with nobody.
TEST_F(TillReturns, EveryOrderOfTillAndBackOfficeReturnsGivesBackWhatTheBillWasPaid)
{
    const struct {
        const char *what;
        std::function<QString()> bill;
    } bills[] = {
        {"0.30 written off", [&] { return sell({"6900002", "6900002", "6900003"}, {}, 0, 0.3); }},
        {"a member at 0.9, part by card", [&] {
             execSql("update jxc_hyxx set hy_zhje=100 where hy_sn='100002'");
             return sell({"6900001", "6900002", "6900002"}, "2024-001", 50, 0, "0.9");
         }},
        {"a dozen for 100.00", [&] { return dozenFor100(); }},
    };
    // What was paid for the goods of a return, by the sale lines they name.
    const auto paidFor = [&](const QString &where, const Params &ps) {
        return num(QStringLiteral("select total(r.th_zsl*%1) from jxc_xsthsp r join jxc_lsxssp s on s.gl_djh=r.gl_djh2 and "
                                  "s.id2=r.idck where r.g_sn<>'00000000' and %2")
                       .arg(saleleft::paidPerPieceSql(QStringLiteral("s")), where),
                   ps);
    };
    // What was paid for the goods given back so far, and what came back
    // below it (a price typed lower).
    double paidBack = 0, shortfall = 0;
    // After each return the bill's refunds come to no more than what was
    // paid for what came back, but the cent the till rounds up to.
    const auto held = [&](const QString &sale, double paidFor) {
        paidBack += paidFor;
        EXPECT_LE(saleleft::refundedOf(sale), paidBack + 0.01);
    };
    // At the till: `pieces` of the first line with something left (all of every line at 0).
    const auto till = [&](const QString &sale, double pieces) {
        const LoadedSale l = loadSale(sale, newReturnNo());
        ASSERT_EQ(l.refusal, "");
        if (pieces > 0) {
            const ResultSet rs = returnLines(l.thDjh).run();
            for (int r = 1; r < rs.rowCount(); ++r) deleteReturnLine(rs.text(r, "id").toLongLong());
            setReturnQuantity(rs.text(0, "id").toLongLong(), pieces);
        }
        Refund r;
        r.due = r.cash = refundDue(l.thDjh, sale, "2").toDouble();
        const double due = paidFor("r.gl_djh=? and r.a_owner=?", {l.thDjh, tillOwner()});
        postReturn(l.thDjh, l.sale, r);
        held(sale, due);
    };
    // In the back office: a piece of the first line scanned (at `price` when
    // typed), or 整单退货 of what is left.
    const auto office = [&](const QString &sale, bool whole, double price = -1) {
        const QString kh = text("select kh_sn from jxc_lsxsd where gl_djh=?", {sale});
        QString at = sreturn::provisionalNo("2024-05-15");
        if (whole) {
            at = wholereturn::copyLines(*docKind("XS"), *docKind("XT"), sale, at, "2024-05-15");
        } else {
            const QString code = text("select g.g_sptm from jxc_lsxssp s join jxc_goods g on g.g_sn=s.g_sn where s.gl_djh=? "
                                      "and s.g_sn<>'00000000' order by s.id limit 1",
                                      {sale});
            at = sreturn::scanBarcode({at, "2024-05-15", kCk, kh, false}, code).docNo;
        }
        if (price >= 0) execSql("update jxc_xsthsp set th_dj=?,th_taxdj=?,th_je=?,th_zje=? where gl_djh=?", {price, price, price, price, at});
        // At the cents the form's 应收 box holds.
        const double due = paidFor("r.gl_djh=?", {at}), given = roundN(sreturn::payable(at), 2);
        EXPECT_LE(given, due + 0.005);
        shortfall += std::max(0.0, due - given);
        sreturn::ReturnHeader h = cashReturn(at, kh);
        h.payable = h.paid = given;
        if (whole) h.saleNo = sale;
        qint64 id = 0;
        const QString xt = sreturn::saveReturn(h, &id);
        EXPECT_EQ(sreturn::checkDj(id, xt), "");
        held(sale, due);
    };
    const auto anyLeft = [](const QString &s) {
        const QVector<saleleft::SaleLine> lines = saleleft::saleLines(s, {});
        return std::any_of(lines.cbegin(), lines.cend(), [](const saleleft::SaleLine &l) { return l.left() > 0.000001; });
    };
    const struct {
        const char *order;
        std::function<void(const QString &)> run;
    } orders[] = {
        {"the till, piece by piece", [&](const QString &s) { while (anyLeft(s)) till(s, 1); }},
        {"the till, the whole bill", [&](const QString &s) { till(s, 0); }},
        {"a piece in the back office, the rest at the till", [&](const QString &s) { office(s, false); till(s, 0); }},
        {"a piece in the back office at 1.00, the rest at the till", [&](const QString &s) { office(s, false, 1); till(s, 0); }},
        {"a piece at the till, the rest by 整单退货", [&](const QString &s) { till(s, 1); office(s, true); }},
    };
    for (const auto &b : bills)
        for (const auto &o : orders) {
            SCOPED_TRACE(QStringLiteral("%1; %2").arg(QString::fromUtf8(b.what), QString::fromUtf8(o.order)).toStdString());
            const QString sale = b.bill();
            const double paid = refundLeft(sale);
            paidBack = shortfall = 0;
            o.run(sale);
            EXPECT_FALSE(anyLeft(sale));
            const double refunded = saleleft::refundedOf(sale);
            EXPECT_LE(refunded, paid + 0.001);
            if (shortfall < 0.001) {
                EXPECT_NEAR(refunded, paid, 0.001);
            } else {
                // The shortfall at the cents the till refunds in.
                EXPECT_NEAR(refunded, paid - shortfall, 0.01);
                EXPECT_NEAR(refundLeft(sale), shortfall, 0.01);
            }
        }
}

// Three 体温计 sold at the till as three lines of one piece, or as one line
// of three (repeated scans adding up), part written off: 0.29 spread over
// the lines (平摊法), 0.29 or 1.76 on the discount line (优惠商品: 59.71,
// 58.24 paid). Taken back by any mix of the till's bill and the back
// office's roads (scans one row each or added up, a quantity typed in the
// pending tab's or the picker cart's grid or in the line editor, 整单退货),
// each return audited as saved or saved pending and audited later in
// either order: the return that at its audit takes the last pieces gives
// back what is left of what was paid, the cents the others rounded
// included, so that the bill's returns come to what it was paid (not 59.70
// or 58.23), and none gives back more than was paid for its pieces but
// those cents.
TEST_F(TillReturns, ABillOfOnePieceLinesReturnedOnAnyMixOfRoadsGivesBackWhatItWasPaid)
{
    const struct {
        const char *what, *jgts;
        double writeOff;
        bool oneLine;
    } bills[] = {{"0.29 spread over the lines", "0", 0.29, false},
                 {"0.29 on the discount line", "1", 0.29, false},
                 {"1.76 on the discount line", "1", 1.76, false},
                 {"one line of three, 0.29 spread", "0", 0.29, true},
                 {"one line of three, 0.29 on the discount line", "1", 0.29, true}};
    // What was paid for the goods of the back office's return, by the sale lines they name.
    const auto paidFor = [&](const QString &at) {
        return num(QStringLiteral("select total(r.th_zsl*%1) from jxc_xsthsp r join jxc_lsxssp s on s.gl_djh=r.gl_djh2 and "
                                  "s.id2=r.idck where r.g_sn<>'00000000' and r.gl_djh=?")
                       .arg(saleleft::paidPerPieceSql(QStringLiteral("s"))),
                   {at});
    };
    // At the till: the first `lines` lines left of the bill (all at 0), of
    // a line of several pieces as many pieces.
    const auto till = [&](const QString &sale, int lines) {
        const LoadedSale l = loadSale(sale, newReturnNo());
        ASSERT_EQ(l.refusal, "");
        const ResultSet rs = returnLines(l.thDjh).run();
        for (int r = lines; lines > 0 && r < rs.rowCount(); ++r) deleteReturnLine(rs.text(r, "id").toLongLong());
        if (lines > 0 && rs.num(0, "th_sl") > lines) setReturnQuantity(rs.text(0, "id").toLongLong(), lines);
        Refund r;
        r.due = r.cash = refundDue(l.thDjh, sale, "2").toDouble();
        EXPECT_LE(r.due, num("select total(th_zje) from jxc_xsthsp where gl_djh=? and a_owner=?", {l.thDjh, tillOwner()}) + 0.01);
        postReturn(l.thDjh, l.sale, r);
    };
    // In the back office: `scans` pieces scanned into one return (typed
    // down to `price` where given), or 整单退货 (0).
    const auto office = [&](const QString &sale, int scans, double price = -1) {
        const QString kh = text("select kh_sn from jxc_lsxsd where gl_djh=?", {sale});
        QString at = sreturn::provisionalNo("2024-05-15");
        if (scans == 0) at = sreturn::copyWholeReturn(sale, at, "2024-05-15");
        for (int i = 0; i < scans; ++i) at = sreturn::scanBarcode({at, "2024-05-15", kCk, kh, false}, "6900002").docNo;
        if (price >= 0) execSql("update jxc_xsthsp set th_dj=?,th_taxdj=?,th_je=?,th_zje=? where gl_djh=?", {price, price, price, price, at});
        // At the cents the form's 应收 box holds.
        sreturn::ReturnHeader h = cashReturn(at, kh);
        h.payable = h.paid = roundN(sreturn::payable(at), 2);
        if (scans == 0) {
            h.saleNo = sale;
            EXPECT_NEAR(sreturn::wholeSource(sale).payable, h.payable, 0.001);
        }
        EXPECT_LE(h.payable, paidFor(at) + 0.01);
        qint64 id = 0;
        const QString xt = sreturn::saveReturn(h, &id);
        EXPECT_EQ(sreturn::checkDj(id, xt), "");
    };
    // A back office's return under `at` saved pending at the cents the
    // form's 应收 box shows (its header id in `id`); its number.
    const auto pending = [&](const QString &at, const QString &kh, qint64 *id) {
        sreturn::ReturnHeader h = cashReturn(at, kh);
        h.payable = h.paid = roundN(sreturn::payable(at), 2);
        EXPECT_LE(h.payable, paidFor(at) + 0.01);
        return sreturn::saveReturn(h, id);
    };
    // The pending return audited: it gives back no more than was paid for
    // its pieces but the cents, and what its header showed before when it
    // takes the last pieces of the bill.
    const auto audit = [&](const QString &xt, qint64 id, bool shownHolds = true) {
        const double shown = -num("select th_yfje from jxc_xsthd where id=?", {id});
        ASSERT_EQ(sreturn::checkDj(id, xt), "");
        const double given = -num("select th_yfje from jxc_xsthd where id=?", {id});
        EXPECT_LE(given, paidFor(xt) + 0.01);
        if (shownHolds) EXPECT_NEAR(given, shown, 0.001);
    };
    const auto scanned = [&](const QString &sale, int scans) {
        const QString kh = text("select kh_sn from jxc_lsxsd where gl_djh=?", {sale});
        QString at = sreturn::provisionalNo("2024-05-15");
        for (int i = 0; i < scans; ++i) at = sreturn::scanBarcode({at, "2024-05-15", kCk, kh, false}, "6900002").docNo;
        return at;
    };
    const auto khOf = [&](const QString &sale) { return text("select kh_sn from jxc_lsxsd where gl_djh=?", {sale}); };
    const auto lineOf = [&](const QString &xt) { return text("select id from jxc_xsthsp where gl_djh=? order by id limit 1", {xt}).toLongLong(); };
    // `pieces` typed in the pending tab's grid of a return of one scan
    // saved pending, its totals written as the tab writes them; the return.
    const auto typedInPendingTab = [&](const QString &sale, const char *pieces, qint64 *id) {
        const QString xt = pending(scanned(sale, 1), khOf(sale), id);
        EXPECT_EQ(sreturn::editRow(false, lineOf(xt), "sl", pieces, khOf(sale), xt), "");
        sreturn::updatePendingTotals(*id);
        return xt;
    };
    // A scan saved pending, then one more saved pending with 2 typed in the
    // pending tab's grid; audited in order or the second first.
    const auto secondReturnTyped = [&](bool secondFirst) {
        return [&, secondFirst](const QString &s) {
            qint64 id[2] = {};
            const QString xt[2] = {pending(scanned(s, 1), khOf(s), &id[0]), typedInPendingTab(s, "2", &id[1])};
            for (int i = 0; i < 2; ++i) audit(xt[secondFirst ? 1 - i : i], id[secondFirst ? 1 - i : i], false);
        };
    };
    // Three scans each saved pending, audited afterwards in order or the last first.
    const auto threePending = [&](bool lastFirst) {
        return [&, lastFirst](const QString &s) {
            qint64 id[3] = {};
            QString xt[3];
            for (int i = 0; i < 3; ++i) xt[i] = pending(scanned(s, 1), khOf(s), &id[i]);
            for (int i = 0; i < 3; ++i) audit(xt[lastFirst ? 2 - i : i], id[lastFirst ? 2 - i : i], false);
        };
    };
    const struct {
        const char *order;
        std::function<void(const QString &)> run;
    } orders[] = {
        {"three scans, each its own return", [&](const QString &s) { for (int i = 0; i < 3; ++i) office(s, 1); }},
        {"three scans added up (cs_possk)",
         [&](const QString &s) {
             csPossk = "True";
             office(s, 3);
             csPossk = "False";
         }},
        {"a scan saved pending, 3 typed in the pending tab's grid",
         [&](const QString &s) {
             qint64 id = 0;
             const QString xt = typedInPendingTab(s, "3", &id);
             EXPECT_NEAR(num("select th_yfje from jxc_xsthd where id=?", {id}), -refundLeft(s), 0.001);
             audit(xt, id);
         }},
        {"a row quick-added to the picker's cart, 3 typed in its grid",
         [&](const QString &s) {
             const QString at = sreturn::provisionalNo("2024-05-15");
             const qint64 row = sreturn::addCartRow("10010002", kCk, khOf(s), "2024-05-15", at);
             ASSERT_NE(row, 0);
             EXPECT_EQ(sreturn::editRow(true, row, "sl", "3", khOf(s), at), "");
             qint64 id = 0;
             const QString xt = pending(cart::copyTo(sreturn::kind(), at, "2024-05-15", true, false, false, "jxc_tempspxf2"), khOf(s), &id);
             audit(xt, id);
         }},
        {"a scan, then 3 typed in the line editor (修改商品)",
         [&](const QString &s) {
             const QString at = scanned(s, 1);
             const qint64 line = lineOf(at);
             EXPECT_EQ(editLineValue(docLineTable(sreturn::kind()), line, "sl", "3", LineRounding::TwoStep), "");
             sreturn::spreadEditedLine(false, line, khOf(s), at);
             qint64 id = 0;
             const QString xt = pending(at, khOf(s), &id);
             audit(xt, id);
         }},
        {"a scan pending, 2 typed in a second pending return's grid, audited in order", secondReturnTyped(false)},
        {"a scan pending, 2 typed in a second pending return's grid, the second audited first", secondReturnTyped(true)},
        {"three scans each saved pending, audited afterwards", threePending(false)},
        {"three scans each saved pending, audited last first", threePending(true)},
        {"three scans in one return", [&](const QString &s) { office(s, 3); }},
        {"the till one by one", [&](const QString &s) { for (int i = 0; i < 3; ++i) till(s, 1); }},
        {"the till two, then a scan", [&](const QString &s) { till(s, 2); office(s, 1); }},
        {"the till two, then 整单退货", [&](const QString &s) { till(s, 2); office(s, 0); }},
        {"a scan, then 整单退货", [&](const QString &s) { office(s, 1); office(s, 0); }},
        {"two scans, then the till the rest", [&](const QString &s) { office(s, 2); till(s, 0); }},
        // A last piece typed down gives back what was typed: the rest is nobody's.
        {"the till two, then a scan typed down to 1.00", [&](const QString &s) { till(s, 2); office(s, 1, 1); }},
    };
    for (const auto &b : bills)
        for (const auto &o : orders) {
            SCOPED_TRACE(QStringLiteral("%1; %2").arg(QString::fromUtf8(b.what), QString::fromUtf8(o.order)).toStdString());
            csXsjgts = QString::fromLatin1(b.jgts);
            csPossk = b.oneLine ? "True" : "False";
            const QString sale = sell({"6900002", "6900002", "6900002"}, {}, 0, b.writeOff);
            csPossk = "False";
            ASSERT_EQ(text("select count(*) from jxc_lsxssp where gl_djh=? and g_sn<>'00000000'", {sale}), b.oneLine ? "1" : "3");
            const double paid = refundLeft(sale);
            ASSERT_NEAR(paid, 60 - b.writeOff, 0.001);
            o.run(sale);
            if (QByteArray(o.order).endsWith("1.00")) {
                EXPECT_GT(refundLeft(sale), 18);
                continue;
            }
            for (const saleleft::SaleLine &l : saleleft::saleLines(sale, {})) EXPECT_NEAR(l.left(), 0, 0.000001);
            EXPECT_NEAR(saleleft::refundedOf(sale), paid, 0.001);
            EXPECT_NEAR(refundLeft(sale), 0, 0.001);
        }
}

namespace {
// Three 体温计 sold at the till as three lines, 1.95 written off: spread
// over the lines, or on the discount line (优惠商品). 58.05 paid.
struct ThreeLineBill {
    const char *what, *jgts;
};
const ThreeLineBill kThreeLineBills[] = {{"1.95 spread over the lines", "0"}, {"1.95 on the discount line", "1"}};

class OvertakenReturns : public TillReturns {
protected:
    QString bill(const ThreeLineBill &b)
    {
        csXsjgts = QString::fromLatin1(b.jgts);
        const QString sale = sell({"6900002", "6900002", "6900002"}, {}, 0, 1.95);
        EXPECT_NEAR(refundLeft(sale), 58.05, 0.001);
        return sale;
    }
    QString khOf(const QString &sale) { return text("select kh_sn from jxc_lsxsd where gl_djh=?", {sale}); }
    // At the till: the first `lines` lines left of the bill (all at 0),
    // refunded what the till offers; the return's number.
    QString till(const QString &sale, int lines)
    {
        const LoadedSale l = loadSale(sale, newReturnNo());
        EXPECT_EQ(l.refusal, "");
        const ResultSet rs = returnLines(l.thDjh).run();
        for (int r = lines; lines > 0 && r < rs.rowCount(); ++r) deleteReturnLine(rs.text(r, "id").toLongLong());
        Refund r;
        r.due = r.cash = refundDue(l.thDjh, sale, "2").toDouble();
        return postReturn(l.thDjh, l.sale, r);
    }
    // `scans` pieces scanned into a back office's return; its number.
    QString scanned(const QString &sale, int scans)
    {
        QString at = sreturn::provisionalNo("2024-05-15");
        for (int i = 0; i < scans; ++i) at = sreturn::scanBarcode({at, "2024-05-15", kCk, khOf(sale), false}, "6900002").docNo;
        return at;
    }
    // The back office's return under `at` saved pending at the cents the
    // form's 应收 box shows (`wholeOf` its 整单退货's sale); its number.
    QString pending(const QString &at, const QString &sale, qint64 *id, const QString &wholeOf = {})
    {
        sreturn::ReturnHeader h = cashReturn(at, khOf(sale));
        h.payable = h.paid = roundN(sreturn::payable(at), 2);
        h.saleNo = wholeOf;
        return sreturn::saveReturn(h, id);
    }
    // The back office's return under `at` saved and audited as its form
    // shows it; what it gave back ("" when refused).
    QString audited(const QString &at, const QString &sale, const QString &wholeOf = {})
    {
        qint64 id = 0;
        const QString xt = pending(at, sale, &id, wholeOf);
        const QString refused = sreturn::checkDj(id, xt);
        return refused.isEmpty() ? QString::number(-num("select th_yfje from jxc_xsthd where id=?", {id}), 'f', 2) : refused;
    }
    // What the lines of the return priced at nothing come to: their pieces.
    double piecesAtNothing(const QString &no)
    {
        return num("select total(th_zsl) from jxc_xsthsp where gl_djh=? and g_sn<>'00000000' and abs(th_zje)<0.005", {no});
    }
};
} // namespace

// A pending return the till's refunds overtook: the till's refund of two
// pieces cancelled (standing as a pending return) and the two refunded
// again one by one, or 整单退货 with its third line deleted saved pending
// and its two lines refunded at the till. It holds nothing of the sale:
// 整单退货 offers the 19.35 left, and the third piece, taken back by any
// road, gives back those 19.35 (not 0.00, which left 19.35 "to refund" of
// a sale whose every piece was back), none of its pieces at nothing. The
// overtaken return is then refused at its audit on its quantity and
// changes nothing. (整单退货 of the rest is not offered while the pending
// whole return holds the sale.)
TEST_F(OvertakenReturns, APendingReturnOthersOvertookHoldsNothingOfTheLastPiece)
{
    ScriptedPrompter ask;
    ask.answerAllYes(true);
    const struct {
        const char *what;
        std::function<QString(const QString &)> stand; // the pending return left standing
    } standing[] = {
        {"a till refund cancelled",
         [&](const QString &s) {
             const QString back = till(s, 2);
             EXPECT_EQ(unCheckXt(back, ask), UnCheckResult::Cancelled);
             EXPECT_EQ(text("select th_status from jxc_xsthd where gl_djh=?", {back}), "0");
             till(s, 1);
             till(s, 1);
             return back;
         }},
        {"整单退货 of two lines, the till refunding them",
         [&](const QString &s) {
             const QString at = sreturn::copyWholeReturn(s, sreturn::provisionalNo("2024-05-15"), "2024-05-15");
             execSql("delete from jxc_xsthsp where gl_djh=? and idck=(select max(id2) from jxc_lsxssp where gl_djh=? and "
                     "g_sn<>'00000000')",
                     {at, s});
             qint64 id = 0;
             const QString xt = pending(at, s, &id, s);
             till(s, 2);
             return xt;
         }},
    };
    const struct {
        const char *road;
        std::function<QString(const QString &)> last; // the last piece taken back: what it gave back
    } roads[] = {
        {"the till",
         [&](const QString &s) {
             return QString::number(num("select -th_yfje from jxc_xsthd where gl_djh=?", {till(s, 0)}), 'f', 2);
         }},
        {"a scan",
         [&](const QString &s) {
             const QString at = scanned(s, 1);
             EXPECT_NEAR(piecesAtNothing(at), 0, 0.001);
             EXPECT_NEAR(sreturn::payable(at), 19.35, 0.001);
             return audited(at, s);
         }},
        {"a scan saved pending, audited later",
         [&](const QString &s) {
             qint64 id = 0;
             const QString xt = pending(scanned(s, 1), s, &id);
             EXPECT_NEAR(-num("select th_yfje from jxc_xsthd where id=?", {id}), 19.35, 0.001);
             EXPECT_EQ(sreturn::checkDj(id, xt), "");
             return QString::number(-num("select th_yfje from jxc_xsthd where id=?", {id}), 'f', 2);
         }},
        {"a quick add",
         [&](const QString &s) {
             const QString at = sreturn::provisionalNo("2024-05-15");
             EXPECT_NE(sreturn::addCartRow("10010002", kCk, khOf(s), "2024-05-15", at), 0);
             const QString no = cart::copyTo(sreturn::kind(), at, "2024-05-15", true, false, false, "jxc_tempspxf2");
             EXPECT_NEAR(piecesAtNothing(no), 0, 0.001);
             return audited(no, s);
         }},
        {"整单退货",
         [&](const QString &s) {
             const QString at = sreturn::copyWholeReturn(s, sreturn::provisionalNo("2024-05-15"), "2024-05-15");
             EXPECT_NEAR(piecesAtNothing(at), 0, 0.001);
             return audited(at, s, s);
         }},
    };
    for (const ThreeLineBill &b : kThreeLineBills)
        for (const auto &p : standing)
            for (const auto &r : roads) {
                if (QByteArray(p.what).startsWith("整单退货") && QByteArray(r.road) == "整单退货") continue;
                SCOPED_TRACE(QStringLiteral("%1; %2; %3").arg(b.what, p.what, r.road).toStdString());
                const QString sale = bill(b);
                const QString overtaken = p.stand(sale);
                EXPECT_NEAR(refundLeft(sale), 19.35, 0.001);
                EXPECT_NEAR(sreturn::wholeSource(sale).payable, 19.35, 0.001);
                EXPECT_EQ(r.last(sale), "19.35");
                for (const saleleft::SaleLine &l : saleleft::saleLines(sale, {})) EXPECT_NEAR(l.left(), 0, 0.000001);
                EXPECT_NEAR(saleleft::refundedOf(sale), 58.05, 0.001);
                EXPECT_NEAR(refundLeft(sale), 0, 0.001);
                const QString before = tables();
                const qint64 id = text("select id from jxc_xsthd where gl_djh=?", {overtaken}).toLongLong();
                EXPECT_EQ(sreturn::checkDj(id, overtaken), sreturn::kQtyAboveSold);
                EXPECT_EQ(tables(), before);
                EXPECT_EQ(text("select th_status from jxc_xsthd where id=?", {id}), "0");
                EXPECT_EQ(sreturn::deletePending(id), "");
            }
}

// A scan saved pending holds one piece of the bill; a second return's
// quantity typed to 3 over it (in the pending tab's grid, in the picker
// cart's grid, in the line editor) takes back every piece: each at what
// was paid for it (19.35), none at nothing (the piece it took last came
// to 0.00, what the pieces the two held left of the 58.05). Audited first
// it gives back the 58.05; the other is then refused on its quantity and
// changes nothing. Audited second it is refused itself, and the till gives
// back the 38.70 left.
TEST_F(OvertakenReturns, ASecondPendingReturnTypedOverAPieceAnotherHoldsPricesNoPieceAtNothing)
{
    const auto lineOf = [&](const QString &no) {
        return text("select id from jxc_xsthsp where gl_djh=? order by id limit 1", {no}).toLongLong();
    };
    const struct {
        const char *road;
        std::function<QString(const QString &, qint64 *)> typed; // the second return, saved pending
    } roads[] = {
        {"the pending tab's grid",
         [&](const QString &s, qint64 *id) {
             const QString xt = pending(scanned(s, 1), s, id);
             EXPECT_EQ(sreturn::editRow(false, lineOf(xt), "sl", "3", khOf(s), xt), "");
             sreturn::updatePendingTotals(*id);
             return xt;
         }},
        {"the picker cart's grid",
         [&](const QString &s, qint64 *id) {
             const QString at = sreturn::provisionalNo("2024-05-15");
             const qint64 row = sreturn::addCartRow("10010002", kCk, khOf(s), "2024-05-15", at);
             EXPECT_EQ(sreturn::editRow(true, row, "sl", "3", khOf(s), at), "");
             return pending(cart::copyTo(sreturn::kind(), at, "2024-05-15", true, false, false, "jxc_tempspxf2"), s, id);
         }},
        {"the line editor",
         [&](const QString &s, qint64 *id) {
             const QString at = scanned(s, 1);
             const qint64 line = lineOf(at);
             EXPECT_EQ(editLineValue(docLineTable(sreturn::kind()), line, "sl", "3", LineRounding::TwoStep), "");
             sreturn::spreadEditedLine(false, line, khOf(s), at);
             return pending(at, s, id);
         }},
    };
    for (const ThreeLineBill &b : kThreeLineBills)
        for (const auto &r : roads)
            for (const bool typedFirst : {true, false}) {
                SCOPED_TRACE(QStringLiteral("%1; %2; %3")
                                 .arg(b.what, r.road, typedFirst ? "audited first" : "audited second")
                                 .toStdString());
                const QString sale = bill(b);
                qint64 heldId = 0, typedId = 0;
                const QString held = pending(scanned(sale, 1), sale, &heldId);
                const QString typed = r.typed(sale, &typedId);
                EXPECT_NEAR(num("select total(th_zsl) from jxc_xsthsp where gl_djh=?", {typed}), 3, 0.001);
                EXPECT_NEAR(piecesAtNothing(typed), 0, 0.001);
                EXPECT_NEAR(-num("select th_yfje from jxc_xsthd where id=?", {typedId}), 58.05, 0.001);
                const qint64 first = typedFirst ? typedId : heldId, second = typedFirst ? heldId : typedId;
                ASSERT_EQ(sreturn::checkDj(first, typedFirst ? typed : held), "");
                const QString before = tables();
                EXPECT_EQ(sreturn::checkDj(second, typedFirst ? held : typed), sreturn::kQtyAboveSold);
                EXPECT_EQ(tables(), before);
                if (!typedFirst) EXPECT_FALSE(till(sale, 0).isEmpty());
                EXPECT_NEAR(saleleft::refundedOf(sale), 58.05, 0.001);
                EXPECT_NEAR(refundLeft(sale), 0, 0.001);
                EXPECT_EQ(sreturn::deletePending(second), "");
            }
}

// Three 体温计 sold at the till as three lines, 0.29 on the discount line
// (59.71 paid). Return A, one scan, is saved pending with 实付 typed as the
// payable, 0 or 5.00; return B, one scan saved pending (实付 its payable),
// has 2 typed in the pending tab's grid (39.80; 手工实收 off sets its 实付 to
// it, on keeps it). One is audited, then the other: audited last it takes
// the sale's last pieces and the audit settles a cent on them (19.90 →
// 19.91, or 39.80 → 39.81), so the two give back the 59.71. Its 应付 takes
// the cent, its 实付 only where it stood at the payable; the cash journal
// books the return's 实付 and the customer's receivable takes the rest.
TEST_F(OvertakenReturns, TheReturnAuditedLastTakesTheSettledCentInItsPayableAndInItsPaidOnlyWhenItWasThePayable)
{
    enum Typed { Payable, Zero, Part };
    const struct {
        bool typedLast; // B audited last, else A
        Typed typed;    // 实付 typed at A's save, or at B's save before its grid's change
        const char *xsje;
        double payable, paid, payableAfter, paidAfter; // of the return audited last
    } cases[] = {
        {false, Payable, "0", 19.90, 19.90, 19.91, 19.91}, {false, Zero, "0", 19.90, 0, 19.91, 0},
        {false, Part, "0", 19.90, 5, 19.91, 5},            {false, Payable, "1", 19.90, 19.90, 19.91, 19.91},
        {false, Zero, "1", 19.90, 0, 19.91, 0},            {false, Part, "1", 19.90, 5, 19.91, 5},
        // The grid's change sets 实付 to the payable...
        {true, Payable, "0", 39.80, 39.80, 39.81, 39.81},  {true, Zero, "0", 39.80, 39.80, 39.81, 39.81},
        {true, Part, "0", 39.80, 39.80, 39.81, 39.81},
        // ...or keeps it: the 19.90 of one piece is then a part.
        {true, Payable, "1", 39.80, 19.90, 39.81, 19.90},  {true, Zero, "1", 39.80, 0, 39.81, 0},
        {true, Part, "1", 39.80, 5, 39.81, 5},
    };
    const auto money = [&](qint64 id) {
        return QStringLiteral("%1|%2").arg(-num("select th_yfje from jxc_xsthd where id=?", {id}), 0, 'f', 2)
            .arg(-num("select th_sfje from jxc_xsthd where id=?", {id}), 0, 'f', 2);
    };
    // What the return's lines come to, at the cents its header holds.
    const auto linesTotal = [&](qint64 id) {
        return roundN(num("select total(th_zje) from jxc_xsthsp where gl_djh=(select gl_djh from jxc_xsthd where id=?)", {id}), 2);
    };
    // What the customer owes.
    const auto receivable = [&](const QString &kh) {
        return num("select ifnull((select k_ljje from jxc_ysyfk where k_type='kh' and k_ghskh=? order by k_rq desc,id desc "
                   "limit 1),0)",
                   {kh});
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 audited last; 实付 typed %2; cs_xsje %3")
                         .arg(c.typedLast ? "B" : "A", c.typed == Payable ? "the payable" : c.typed == Zero ? "0" : "5.00", c.xsje)
                         .toStdString());
        execSql("update jxc_xtcs set cs_xsje=?", {QString::fromLatin1(c.xsje)});
        loadSysParams();
        csXsjgts = "1";
        const QString sale = sell({"6900002", "6900002", "6900002"}, {}, 0, 0.29);
        ASSERT_NEAR(refundLeft(sale), 59.71, 0.001);
        const QString kh = khOf(sale);
        const auto save = [&](const QString &at, Typed typed, qint64 *id) {
            sreturn::ReturnHeader h = cashReturn(at, kh);
            h.payable = roundN(sreturn::payable(at), 2);
            h.paid = typed == Payable ? h.payable : typed == Zero ? 0.0 : 5.0;
            return sreturn::saveReturn(h, id);
        };
        qint64 idA = 0, idB = 0;
        const QString a = save(scanned(sale, 1), c.typedLast ? Payable : c.typed, &idA);
        const QString b = save(scanned(sale, 1), c.typedLast ? c.typed : Payable, &idB);
        ASSERT_EQ(sreturn::editRow(false, text("select id from jxc_xsthsp where gl_djh=?", {b}).toLongLong(), "sl", "2", kh, b), "");
        sreturn::updatePendingTotals(idB);
        const qint64 first = c.typedLast ? idA : idB, last = c.typedLast ? idB : idA;
        const QString lastNo = c.typedLast ? b : a;
        ASSERT_EQ(sreturn::checkDj(first, c.typedLast ? a : b), "");
        EXPECT_EQ(money(last), QStringLiteral("%1|%2").arg(c.payable, 0, 'f', 2).arg(c.paid, 0, 'f', 2));
        const double linesBefore = linesTotal(last);
        const double owed = receivable(kh);
        ASSERT_EQ(sreturn::checkDj(last, lastNo), "");
        // The audit settled a cent on the lines, and the header moved by it.
        EXPECT_NEAR(linesTotal(last) - linesBefore, 0.01, 0.001);
        EXPECT_EQ(money(last), QStringLiteral("%1|%2").arg(c.payableAfter, 0, 'f', 2).arg(c.paidAfter, 0, 'f', 2));
        EXPECT_NEAR(-num("select total(th_yfje) from jxc_xsthd where id in (?,?)", {idA, idB}), 59.71, 0.001);
        EXPECT_NEAR(saleleft::refundedOf(sale), 59.71, 0.001);
        EXPECT_NEAR(refundLeft(sale), 0, 0.001);
        // Posted as the header stands: the cash handed back, the rest off the receivable.
        EXPECT_NEAR(num("select total(xj_je) from jxc_xjyh where gl_djh=? and xj_dlx='顾客退货'", {lastNo}), -c.paidAfter, 0.001);
        EXPECT_NEAR(receivable(kh) - owed, -(c.payableAfter - c.paidAfter), 0.001);
    }
}
