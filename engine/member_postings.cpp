#include "engine/member_postings.h"
#include "base/clock.h"
#include "base/numbers.h"
#include "books/data_module.h"
#include "books/login_state.h"
#include "books/rights.h"
#include "books/serials.h"

#include <algorithm>
#include <cmath>

namespace member {
namespace {

double num(const QString &s) { return strToFloatDef(s.trimmed(), 0); }
double trunc0(double v) { return std::trunc(v + (v >= 0 ? 1e-9 : -1e-9)); }
QString dayText(const QDate &d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

// "At least n months (days) from xf_zsrq to `to`", months counted as month
// boundaries and the day ignored, as a text comparison the index can serve:
// the condition and its bound.
QString dueSince(bool monthly)
{
    return monthly ? QStringLiteral("length(xf_zsrq)>=7 and substr(xf_zsrq,1,7)<=?")
                   : QStringLiteral("length(xf_zsrq)>=10 and substr(xf_zsrq,1,10)<=?");
}
QString dueBound(const QDate &to, int n, bool monthly)
{
    return monthly ? to.addMonths(-n).toString(QStringLiteral("yyyy-MM")) : dayText(to.addDays(-n));
}
int periodsBetween(const QString &from, const QDate &to, bool monthly)
{
    const QDate f = QDate::fromString(from.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!f.isValid()) return 0;
    return monthly ? (to.year() * 12 + to.month()) - (f.year() * 12 + f.month()) : int(f.daysTo(to));
}

// The bill keeps what the posting changed only in books that have the columns.
bool hasPostedColumns()
{
    return db().columnExists(QStringLiteral("jxc_posxsd"), QStringLiteral("pos_hycs"));
}

// Releases the per-purchase plans of one kind (2 monthly, 4 daily) that fall
// due at this sale; returns the sum released.
double releaseOnPurchase(const QString &djh, const QString &hySn, const QString &today, bool monthly)
{
    const int kind = monthly ? 2 : 4;
    const QString due =
        QStringLiteral("from jxc_hyxf where hy_sn=? and hs_zsfs=? and hs_zsje>=hs_myje and hs_myje>0 and ") +
        dueSince(monthly);
    const QString bound = dueBound(QDate::fromString(today, QStringLiteral("yyyy-MM-dd")), 1, monthly);
    const double sum = num(db().scalar(QStringLiteral("select sum(hs_myje) ") + due, {hySn, kind, bound}));
    if (sum <= 0) return 0;
    const QString note = monthly ? QStringLiteral("该单据充值按月消费赠送，本次消费赠送：1个月")
                                 : QStringLiteral("该单据充值按天消费赠送，本次消费赠送：1天");
    const QString zt = djh + (monthly ? QStringLiteral("本月消费到账") : QStringLiteral("今天消费到账"));
    db().exec(QStringLiteral("insert into jxc_hyxf (gl_djh,hy_sn,xf_rq,xf_je,xf_yhje,xf_djq,xf_czk,xf_xj,xf_xyk,"
                             "xf_wxje,xf_zfbje,xf_zlje,a_name,xf_note,xf_zt,xf_zsrq,hs_zsfs,hs_myje,hs_zsje) "
                             "select ?,hy_sn,?,hs_myje,0,0,0,0,0,0,0,0,?,gl_djh||?,?,?,?,0,0 ") +
                  due + QStringLiteral(" order by id"),
              {djh, today, adminName, note, zt, today, -kind, hySn, kind, bound});
    db().exec(QStringLiteral("update jxc_hyxf set xf_zsrq=?,hs_zsje=hs_zsje-hs_myje where id in (select id ") + due +
                  QStringLiteral(")"),
              {today, hySn, kind, bound});
    return sum;
}

// Takes back the instalments a sale released (rows numbered with the bill):
// the rows go, the balance loses them and each plan gets its period back.
double takeBackReleases(const QString &djh, const QString &hySn)
{
    const ResultSet rel = db().select(QStringLiteral("select id,xf_je,xf_note,xf_zsrq,hs_zsfs from jxc_hyxf where "
                                                     "gl_djh=? and hy_sn=? and hs_zsfs in (-2,-4) order by id"),
                                      {djh, hySn});
    double sum = 0;
    for (int r = 0; r < rel.rowCount(); ++r) {
        const bool monthly = rel.text(r, "hs_zsfs") == QLatin1String("-2");
        const QString marker = monthly ? QStringLiteral("该单据充值按月") : QStringLiteral("该单据充值按天");
        const QString note = rel.text(r, "xf_note");
        const QString plan = note.left(note.indexOf(marker));
        const QString when = rel.text(r, "xf_zsrq");
        const QDate d = QDate::fromString(when.left(10), QStringLiteral("yyyy-MM-dd"));
        const QString before = d.isValid() ? dayText(monthly ? d.addMonths(-1) : d.addDays(-1)) : QString();
        db().exec(QStringLiteral("update jxc_hyxf set hs_zsje=hs_zsje+hs_myje,xf_zsrq=? where gl_djh=? and hy_sn=? "
                                 "and hs_zsfs=? and xf_zsrq=?"),
                  {before, plan, hySn, monthly ? 2 : 4, when});
        sum += rel.num(r, "xf_je");
        db().exec(QStringLiteral("delete from jxc_hyxf where id=?"), {rel.value(r, "id")});
    }
    return sum;
}

// The reversal of a sale posted before the bill kept its figures: the
// instalment goes back when the sale was the member's only bill of its period.
void takeBackLegacyRelease(const QString &hySn, const QString &xsrq, bool monthly)
{
    const QString d = xsrq.left(10);
    const QString m = xsrq.left(7);
    const QString id = db().scalar(QStringLiteral("select id from jxc_hyxf where hy_sn=? and hs_zsfs=? and "
                                                  "xf_zsrq like ? order by id limit 1"),
                                   {hySn, monthly ? -2 : -4, (monthly ? m : d) + QLatin1Char('%')});
    if (id.isEmpty()) return;
    const int bills = intOfText(db().scalar(QStringLiteral("select count(*) from jxc_posxsd where hy_sn=? and "
                                                           "substr(pos_xsrq,1,?)=?"),
                                            {hySn, monthly ? 7 : 10, monthly ? m : d}));
    if (bills != 1) return;
    const double je = num(db().scalar(QStringLiteral("select xf_je from jxc_hyxf where id=?"), {id}));
    db().exec(QStringLiteral("delete from jxc_hyxf where id=?"), {id});
    db().exec(QStringLiteral("update jxc_hyxx set hy_zhje=round(coalesce(hy_zhje,0)-?,2) where hy_sn=?"), {je, hySn});
    const QDate today = sysToday();
    if (monthly && m == todayText().left(7))
        db().exec(QStringLiteral("update jxc_hyxf set xf_zsrq=?,hs_zsje=hs_zsje+hs_myje where hy_sn=? and "
                                 "hs_zsfs=2 and substr(xf_zsrq,1,7)=?"),
                  {dayText(today.addMonths(-1)), hySn, m});
    if (!monthly && d == todayText())
        db().exec(QStringLiteral("update jxc_hyxf set xf_zsrq=?,hs_zsje=hs_zsje+hs_myje where hy_sn=? and "
                                 "hs_zsfs=4 and xf_zsrq=?"),
                  {dayText(today.addDays(-1)), hySn, d});
}

// `onlyAutomatic`: the level is left alone for a member whose level does not
// follow the points (its posting did not change it either).
void setLevelAfterReversal(const QString &hySn, bool onlyAutomatic)
{
    const ResultSet m = db().select(QStringLiteral("select hy_zjf,hy_sj from jxc_hyxx where hy_sn=?"), {hySn});
    if (m.isEmpty()) return;
    if (onlyAutomatic && !isTrue(m.text(0, "hy_sj"))) return;
    const qint64 z = qint64(trunc0(m.num(0, "hy_zjf")));
    if (z != 0)
        db().exec(QStringLiteral("update jxc_hyxx set hl_sn=? where hy_sn=?"), {getHyfl(QString::number(z)), hySn});
}

// The bill as a posting reads it, with the figures it recorded in books
// that keep them.
ResultSet billOf(const QString &djh)
{
    const QString cols = hasPostedColumns() ? QStringLiteral(",pos_hyjf,pos_hyje,pos_hycs,pos_hyzhje") : QString();
    return db().select(QStringLiteral("select pos_czk,pos_yfje,pos_xsrq,pos_jfye,pos_bcjf%1 from jxc_posxsd where gl_djh=? "
                                      "order by id limit 1")
                           .arg(cols),
                       {djh});
}

void reverse(const QString &djh, const QString &hySn, bool sale, const ResultSet &bill)
{
    const double czk = num(bill.text(0, "pos_czk"));
    const bool kept = hasPostedColumns() && !bill.text(0, "pos_hycs").isEmpty();
    if (kept) {
        const double jf = num(bill.text(0, "pos_hyjf"));
        const double je = num(bill.text(0, "pos_hyje"));
        const double cs = num(bill.text(0, "pos_hycs"));
        double zhje = -num(bill.text(0, "pos_hyzhje"));
        if (!sale) zhje += czk; // the refund the return credited to the card goes again
        if (sale) zhje -= takeBackReleases(djh, hySn);
        db().exec(QStringLiteral("update jxc_hyxx set hy_zjf=coalesce(hy_zjf,0)-?,hy_jf=coalesce(hy_jf,0)-?,"
                                 "hy_zje=coalesce(hy_zje,0)-?,hy_cs=coalesce(hy_cs,0)-?,"
                                 "hy_zhje=round(coalesce(hy_zhje,0)+?,2) where hy_sn=?"),
                  {jf, jf, je, cs, zhje, hySn});
        db().exec(QStringLiteral("update jxc_posxsd set pos_hyjf=0,pos_hyje=0,pos_hycs=0,pos_hyzhje=0 where gl_djh=?"),
                  {djh});
    } else {
        const double bcjf = trunc0(num(bill.text(0, "pos_bcjf")));
        db().exec(QStringLiteral("update jxc_hyxx set hy_zjf=coalesce(hy_zjf,0)-?,hy_jf=coalesce(hy_jf,0)-?,"
                                 "hy_zje=coalesce(hy_zje,0)-?,hy_cs=coalesce(hy_cs,0)+?,"
                                 "hy_zhje=round(coalesce(hy_zhje,0)+?-?,2) where hy_sn=?"),
                  {bcjf, bcjf, num(bill.text(0, "pos_yfje")), sale ? -1 : 1, czk, num(bill.text(0, "pos_jfye")),
                   hySn});
        if (sale) {
            takeBackLegacyRelease(hySn, bill.text(0, "pos_xsrq"), true);
            takeBackLegacyRelease(hySn, bill.text(0, "pos_xsrq"), false);
        }
    }
    setLevelAfterReversal(hySn, kept);
    updateHyYe(hySn);
}

// What a posting changes of the member: points (and total points), spend,
// visits and stored value, as its bill records them (pos_hyjf, pos_hyje,
// pos_hycs, pos_hyzhje).
struct Figures {
    double jf = 0, je = 0, cs = 0, zhje = 0;
};

void storeChanges(const QString &djh, const Figures &f)
{
    if (!hasPostedColumns()) return;
    db().exec(QStringLiteral("update jxc_posxsd set pos_hyjf=?,pos_hyje=?,pos_hycs=?,pos_hyzhje=? where gl_djh=?"),
              {f.jf, f.je, f.cs, f.zhje, djh});
}

// Moves the member by `now` less what the bill recorded before (`was`),
// sets his level when one is given, and records `now` on the bill.
void moveMember(const QString &djh, const QString &hySn, const Figures &was, const Figures &now, const QString *level)
{
    QStringList set;
    Params values;
    const auto move = [&](const QStringList &columns, const QString &expression, double by) {
        if (by == 0) return;
        for (const QString &c : columns) {
            set << c + QLatin1Char('=') + expression.arg(c);
            values << by;
        }
    };
    move({QStringLiteral("hy_zjf"), QStringLiteral("hy_jf")}, QStringLiteral("coalesce(%1,0)+?"), now.jf - was.jf);
    move({QStringLiteral("hy_zje")}, QStringLiteral("coalesce(%1,0)+?"), now.je - was.je);
    move({QStringLiteral("hy_cs")}, QStringLiteral("coalesce(%1,0)+?"), now.cs - was.cs);
    move({QStringLiteral("hy_zhje")}, QStringLiteral("round(coalesce(%1,0)+?,2)"), now.zhje - was.zhje);
    if (level) {
        set << QStringLiteral("hl_sn=?");
        values << *level;
    }
    if (!set.isEmpty())
        db().exec(QStringLiteral("update jxc_hyxx set ") + set.join(QLatin1Char(',')) + QStringLiteral(" where hy_sn=?"),
                  values << hySn);
    storeChanges(djh, now);
}

// The till sale a return bill takes goods back from (the sale its lines
// name); empty when they name none.
QString saleOfReturn(const QString &returnDjh)
{
    return db().scalar(QStringLiteral("select gl_djh2 from jxc_posxssp where gl_djh=? and ifnull(gl_djh2,'')<>'' limit 1"),
                       {returnDjh});
}

// The till refunds of a sale that count before the refund bill `returnDjh`:
// the sale's refund bills made before it (in the order of the bills) that
// stand, the refund `gone` whose cancel is under way left out. So what a
// refund takes is reckoned on the refunds before it alone, and a refund
// cancelled leaves the later ones to be reckoned as if it had never been
// made. The condition on jxc_posxsd `d`, and its values.
QString earlierRefundsSql()
{
    return QStringLiteral("d.gl_djh like 'XT%' and d.gl_djh<>? and d.id<(select min(x.id) from jxc_posxsd x where "
                          "x.gl_djh=?) and d.gl_djh in (select r.gl_djh from jxc_posxssp r where r.gl_djh2=?)");
}
Params earlierRefundsParams(const QString &saleNo, const QString &returnDjh, const QString &gone)
{
    return {gone, returnDjh, saleNo};
}

// Whether the till sale a return bill takes goods back from put its amount
// on the member's spend (a bill of offer goods alone, paid in cash, did
// not); a sale posted before the bills kept their figures is taken to have.
bool saleCountedSpend(const QString &returnDjh)
{
    const QString sale = saleOfReturn(returnDjh);
    if (sale.isEmpty()) return false;
    if (!hasPostedColumns()) return true;
    const ResultSet b = db().select(QStringLiteral("select pos_hycs,pos_hyje from jxc_posxsd where gl_djh=? order by id limit 1"),
                                    {sale});
    if (b.isEmpty()) return false;
    return b.text(0, 0).isEmpty() || num(b.text(0, 1)) != 0;
}

// The visit a return bill takes off the member: the one its till sale gave,
// less what the sale's refunds before it took off already, so that a
// bill's refunds never take more visits than it gave. A return naming no
// sale, or in a book whose bills keep no figures, takes one as it always did.
double visitBack(const QString &returnDjh, const QString &gone)
{
    const QString sale = saleOfReturn(returnDjh);
    if (sale.isEmpty() || !hasPostedColumns()) return -1;
    const ResultSet b = db().select(QStringLiteral("select pos_hycs from jxc_posxsd where gl_djh=? order by id limit 1"), {sale});
    if (b.isEmpty()) return -1;
    const double given = b.text(0, 0).isEmpty() ? 1 : num(b.text(0, 0));
    const double taken = -num(db().scalar(QStringLiteral("select sum(d.pos_hycs) from jxc_posxsd d where ") + earlierRefundsSql(),
                                          earlierRefundsParams(sale, returnDjh, gone)));
    return given - taken > 0 ? -1 : 0;
}

// What a bill's goods earn by amount (`amount`, before the remainder
// carried and unrounded) and by pieces of special-points goods (`pieces`,
// unrounded), both positive for a sale and for a return.
struct Earning {
    double amount = 0, pieces = 0;
};
Earning earningOf(const QString &djh, bool sale, double yfje, double czk)
{
    const double sign = sale ? 1 : -1;
    Earning out;
    const ResultSet sp = db().select(QStringLiteral("select sum(a.pos_sl*coalesce(b.g_tsjf,0)),sum(a.pos_zje),count(*) "
                                                    "from jxc_posxssp a join jxc_goods b on a.g_sn=b.g_sn where "
                                                    "a.gl_djh=? and coalesce(b.g_tssp,0)<>0"),
                                     {djh});
    out.pieces = sign * sp.num(0, 0);
    out.amount = sign * yfje - sign * sp.num(0, 1);
    const double mfje = num(jfMfje);
    if (jfMfje.isEmpty() || jfMfje == QLatin1String("0") || mfje == 0) return out;
    if (jfJfgz == QLatin1String("0")) out.amount -= std::fabs(czk);
    if (!sysParams.offersEarnPoints) {
        const ResultSet ord = db().select(
            QStringLiteral("select sum(a.pos_zje),count(*) from jxc_posxssp a join jxc_goods b on a.g_sn=b.g_sn "
                           "where a.gl_djh=? and coalesce(b.g_tjsp,0)=0 and coalesce(b.g_tssp,0)=0"),
            {djh});
        const double o = sign * ord.num(0, 0);
        if (ord.num(0, 1) == 0)
            out.amount = 0;
        else if (out.amount > o && o != 0)
            out.amount = o;
    }
    return out;
}

// Whether the till's refunds of the sale up to the refund bill `returnDjh`
// (it and those counted before it, see earlierRefundsSql; their lines each
// name the sale line they take back) have taken back every piece of its
// goods lines. A back-office return of the sale counts for nothing here: it
// posts nothing to the member.
bool tillTookAllOf(const QString &saleNo, const QString &returnDjh, const QString &gone)
{
    const ResultSet s = db().select(
        QStringLiteral("select count(*),total(case when ifnull(s.ls_zsl,0)+ifnull((select sum(p.pos_zsl) from jxc_posxssp p "
                       "where p.gl_djh2=s.gl_djh and p.idck=s.id2 and (p.gl_djh=? or p.gl_djh in (select d.gl_djh from "
                       "jxc_posxsd d where ") +
            earlierRefundsSql() +
            QStringLiteral("))),0)>0.000001 then 1 else 0 end) "
                           "from jxc_lsxssp s where s.gl_djh=? and s.g_sn<>'00000000' and ifnull(s.id2,0)<>0"),
        Params{returnDjh} + earlierRefundsParams(saleNo, returnDjh, gone) + Params{saleNo});
    return s.num(0, 0) > 0 && s.num(0, 1) == 0;
}

// What the till sale a return bill takes goods back from gave the member
// (its points, stored-value reward and spend as its bill keeps them) and
// what the sale's till refunds before it took back of each, with what their
// goods earned; `whole` when, with this refund, the till's refunds have
// taken back all its goods.
// Not `known` for a return naming no sale, or a sale posted before the
// bills kept their figures: such a return counts its own goods alone.
struct SaleShare {
    bool known = false, whole = false;
    double points = 0, reward = 0, spend = 0;
    double pointsBack = 0, rewardBack = 0, spendBack = 0;
    Earning earlier;
};
SaleShare saleShareOf(const QString &returnDjh, const QString &gone)
{
    SaleShare out;
    if (!hasPostedColumns()) return out;
    const QString saleNo = saleOfReturn(returnDjh);
    if (saleNo.isEmpty()) return out;
    const ResultSet s = db().select(QStringLiteral("select pos_hycs,pos_hyjf,pos_jfye,pos_hyje from jxc_posxsd where gl_djh=? "
                                                   "order by id limit 1"),
                                    {saleNo});
    if (s.isEmpty() || s.text(0, 0).isEmpty()) return out;
    out.known = true;
    out.points = num(s.text(0, 1));
    out.reward = num(s.text(0, 2));
    out.spend = num(s.text(0, 3));
    // A cancelled return's bill is gone with its figures.
    const ResultSet back = db().select(
        QStringLiteral("select d.gl_djh,d.pos_yfje,d.pos_czk,d.pos_hycs,d.pos_hyjf,d.pos_hyzhje,d.pos_hyje,d.pos_bcjf,d.pos_jfye "
                       "from jxc_posxsd d where ") +
            earlierRefundsSql() + QStringLiteral(" order by d.id"),
        earlierRefundsParams(saleNo, returnDjh, gone));
    for (int r = 0; r < back.rowCount(); ++r) {
        const bool kept = !back.text(r, "pos_hycs").isEmpty();
        out.pointsBack -= num(back.text(r, kept ? "pos_hyjf" : "pos_bcjf"));
        out.rewardBack -= num(back.text(r, kept ? "pos_hyzhje" : "pos_jfye"));
        out.spendBack -= num(back.text(r, kept ? "pos_hyje" : "pos_yfje"));
        const Earning e = earningOf(back.text(r, "gl_djh"), false, num(back.text(r, "pos_yfje")), num(back.text(r, "pos_czk")));
        out.earlier.amount += e.amount;
        out.earlier.pieces += e.pieces;
    }
    out.whole = tillTookAllOf(saleNo, returnDjh, gone);
    return out;
}

// What a till refund takes back of what its sale gave: what all the
// sale's till refunds so far earn together (`together`) less what the
// earlier ones took, never more than is left of what the sale gave; all
// that is left when the till's refunds have taken the sale back whole. So
// each refund does not round its own share down: the shares add up to
// what the sale gave.
double shareBack(double given, double takenBefore, double together, bool whole)
{
    const double left = std::max(0.0, given - takenBefore);
    if (whole) return left;
    return std::clamp(std::min(together, given) - takenBefore, 0.0, left);
}

// Posts the bill to the member. `again`: a refund posted before, reckoned
// again because the refund `gone` of its sale, made before it, is being
// cancelled: it takes what it would have taken had `gone` never been made,
// and the member moves by the difference from what its bill recorded.
void post(const QString &djh, const QString &hySn, bool sale, const ResultSet &bill, const QString &gone = {},
          bool again = false)
{
    const double czk = num(bill.text(0, "pos_czk"));
    const double yfje = num(bill.text(0, "pos_yfje"));
    const QString b = bill.text(0, "pos_xsrq").left(10);

    const ResultSet m = db().select(QStringLiteral("select hy_jf,hy_zjf,hy_ye,hy_sj,hl_sn,hy_sr,hh_sn from jxc_hyxx "
                                                   "where hy_sn=?"),
                                    {hySn});
    const auto mv = [&](const char *c) { return m.isEmpty() ? QString() : m.text(0, QLatin1String(c)); };
    const double hyJf = trunc0(num(mv("hy_jf")));
    const double hyZjf = trunc0(num(mv("hy_zjf")));

    const Figures was = again ? Figures{num(bill.text(0, "pos_hyjf")), num(bill.text(0, "pos_hyje")),
                                        num(bill.text(0, "pos_hycs")), num(bill.text(0, "pos_hyzhje"))}
                              : Figures{};

    const double sign = sale ? 1 : -1;
    const Earning own = earningOf(djh, sale, yfje, czk);
    // A return takes back its share of what its sale gave, counted with
    // the sale's refunds before it.
    const SaleShare share = sale ? SaleShare{} : saleShareOf(djh, gone);
    Earning counted = own;
    if (share.known) {
        counted.amount += share.earlier.amount;
        counted.pieces += share.earlier.pieces;
    }
    const double q = trunc0(own.pieces);
    double base = own.amount;
    // The same reckoning on what `counted` earns: by amount (the remainder
    // carried added for a sale, rounded down to whole money under a points
    // rule), its points (with the multiples of the bill's date) and reward.
    double points = 0, countedBase = counted.amount;
    bool birthday = false;
    const double mfje = num(jfMfje);
    const bool rule = !jfMfje.isEmpty() && jfMfje != QLatin1String("0") && mfje != 0;
    const auto wholeMoney = [&](double v) {
        v = sale ? trunc0(v + (isTrue(jfYelj) ? num(mv("hy_ye")) : 0)) : trunc0(v);
        // Special-points lines above the payable amount (a discount line on
        // the bill) leave nothing to earn by amount, never negative points.
        return v < 0 ? 0.0 : v;
    };
    if (rule) {
        base = wholeMoney(base);
        countedBase = wholeMoney(countedBase);
        points = trunc0(countedBase / mfje);
        const QString sr = mv("hy_sr");
        if (isTrue(jfSrjfbs) && sr.length() >= 10) {
            const QString bd = b.left(4) + sr.mid(4, 6);
            if (jfSrjflx == QLatin1String("0")) {
                birthday = bd == b;
            } else if (jfSrjflx == QLatin1String("1")) {
                const QDate bdate = QDate::fromString(b, QStringLiteral("yyyy-MM-dd"));
                const int days = intOfText(jfSrjfts);
                if (bdate.isValid())
                    birthday = bd >= dayText(bdate.addDays(-days)) && bd <= dayText(bdate.addDays(days));
            }
            if (birthday) points *= num(jfSrjfbs);
        }
    }

    double reward = 0;
    const ResultSet yh = db().select(QStringLiteral("select hh_yh2,hh_yh3 from jxc_hyyh where hh_sn=?"), {mv("hh_sn")});
    if (!yh.isEmpty() && isTrue(yh.text(0, 0)) && isTrue(yh.text(0, 1)) && yh.num(0, 0) != 0)
        reward = trunc0(trunc0(countedBase / yh.num(0, 0)) * yh.num(0, 1));

    if (isTrue(jfDbjf) && !birthday && b >= jfDbrq1 && b <= jfDbrq2) points *= num(jfDbjf);
    double e = trunc0(points) + trunc0(counted.pieces);
    if (share.known) {
        e = shareBack(share.points, share.pointsBack, e, share.whole);
        reward = shareBack(share.reward, share.rewardBack, reward, share.whole);
    }
    // The spend a till refund takes off is what it refunds, but never more
    // than is left of what its sale put there, and all that is left when
    // the till's refunds have taken the sale back whole.
    const auto spendBack = [&](double refunded) {
        return share.known ? -shareBack(share.spend, share.spendBack, share.spendBack - refunded, share.whole) : refunded;
    };

    // A refund reckoned again into a posting that records no points nor
    // reward keeps none on its bill either.
    const auto clearBillPoints = [&] {
        if (again)
            db().exec(QStringLiteral("update jxc_posxsd set pos_bcjf=0,pos_jfye=0 where gl_djh=?"), {djh});
    };
    // A bill of special-points goods only still earns their points by
    // pieces, with its visit and spend.
    if (rule && base == 0 && q == 0 && e == 0 && reward == 0) {
        // A refund of goods that earn nothing (offers) still takes its
        // amount off the spend its sale put there, as the member's bills
        // add up.
        if (!sale && saleCountedSpend(djh)) {
            moveMember(djh, hySn, was, {0, spendBack(yfje), czk == 0 ? 0 : visitBack(djh, gone), 0}, nullptr);
            clearBillPoints();
            updateHyYe(hySn);
            return;
        }
        if (czk == 0) {
            moveMember(djh, hySn, was, {}, nullptr);
            clearBillPoints();
            return;
        }
        moveMember(djh, hySn, was, {0, sale ? czk : spendBack(czk), sale ? 1 : visitBack(djh, gone), sale ? -czk : 0},
                   nullptr);
        clearBillPoints();
        return;
    }

    const Figures now{sign * e, sale ? yfje : spendBack(yfje), sale ? 1 : visitBack(djh, gone),
                      sale ? -czk + reward : -reward};
    const double j = hyJf + now.jf - was.jf;
    const double z = hyZjf + now.jf - was.jf;

    QString level = mv("hl_sn");
    if (isTrue(mv("hy_sj"))) {
        const QString found = levelHolding(z);
        if (!found.isEmpty()) level = found;
    }
    moveMember(djh, hySn, was, now, &level);
    // A bill reckoned again keeps the member's points it was made at.
    if (again)
        db().exec(QStringLiteral("update jxc_posxsd set pos_bcjf=?,pos_jfye=? where gl_djh=?"), {now.jf, sign * reward, djh});
    else
        db().exec(QStringLiteral("update jxc_posxsd set pos_bcjf=?,pos_zjf=?,pos_jfye=? where gl_djh=?"),
                  {now.jf, j, sign * reward, djh});
    updateHyYe(hySn);
}

// The till refunds of the sale a cancelled refund (`gone`) took goods back
// from, made after it, are reckoned again in the order they were made, as
// if `gone` had never been made. So the member's figures are those of the
// sale's refunds that stand, whatever order they were made and cancelled
// in, and every refund cancelled leaves him where the sale left him.
void reckonLaterRefundsAgain(const QString &gone)
{
    if (!hasPostedColumns()) return;
    const QString saleNo = saleOfReturn(gone);
    if (saleNo.isEmpty()) return;
    const ResultSet later = db().select(
        QStringLiteral("select d.gl_djh,d.hy_sn from jxc_posxsd d where d.gl_djh like 'XT%' and d.gl_djh<>? and "
                       "d.id>(select min(x.id) from jxc_posxsd x where x.gl_djh=?) and ifnull(d.pos_hycs,'')<>'' and "
                       "ifnull(d.hy_sn,'')<>'' and d.gl_djh in (select r.gl_djh from jxc_posxssp r where r.gl_djh2=?) "
                       "order by d.id"),
        {gone, gone, saleNo});
    for (int r = 0; r < later.rowCount(); ++r) {
        const QString djh = later.text(r, 0);
        post(djh, later.text(r, 1), false, billOf(djh), gone, true);
    }
}

} // namespace

void updateHyXf(const QString &djh, const QString &hySn, const QString &mode)
{
    const bool xs = mode == QLatin1String("XS"), xt = mode == QLatin1String("XT");
    const bool unxs = mode == QLatin1String("unXS"), unxt = mode == QLatin1String("unXT");
    if (!xs && !xt && !unxs && !unxt) return;
    Transaction tx(db());
    const ResultSet bill = billOf(djh);
    if (bill.isEmpty()) {
        tx.commit();
        return;
    }
    if (unxs || unxt) {
        reverse(djh, hySn, unxs, bill);
        if (unxt) reckonLaterRefundsAgain(djh);
        tx.commit();
        return;
    }
    double released = 0;
    if (xs && djh.startsWith(QLatin1String("XS"))) {
        const QString today = todayText();
        released = releaseOnPurchase(djh, hySn, today, true) + releaseOnPurchase(djh, hySn, today, false);
        if (released > 0) {
            db().exec(QStringLiteral("update jxc_hyxx set hy_zhje=round(coalesce(hy_zhje,0)+?,2) where hy_sn=?"),
                      {released, hySn});
            db().exec(QStringLiteral("update jxc_posxsd set pos_zftype='1' where gl_djh=?"), {djh});
        }
    }
    post(djh, hySn, xs, bill);
    tx.commit();
}

namespace {

// One kind of plan released at login (1 monthly, 3 daily); returns N, the
// largest number of periods found due.
int releaseAtLogin(const QString &x, const QDate &t, bool monthly)
{
    const QString today = dayText(t);
    const int kind = monthly ? 1 : 3;
    const QString earliest = db().scalar(QStringLiteral("select min(substr(xf_zsrq,1,10)) from jxc_hyxf where hs_zsfs=? and "
                                                        "hs_zsje>=hs_myje and hs_myje>0 and ") +
                                             dueSince(monthly),
                                         {kind, dueBound(t, 1, monthly)});
    const int n0 = earliest.isEmpty() ? 0 : periodsBetween(earliest, t, monthly);
    const QString note = monthly ? QStringLiteral("该单据充值按月赠送，本次赠送：") : QStringLiteral("该单据充值按天赠送，本次赠送：");
    const QString per = monthly ? QStringLiteral("个月") : QStringLiteral("天");
    const QString zt = monthly ? QStringLiteral("按月到账") : QStringLiteral("按天到账");
    for (int n = n0; n >= 1; --n) {
        const QString due =
            QStringLiteral("from jxc_hyxf where hs_zsfs=? and hs_myje>0 and hs_zsje>=hs_myje*? and ") + dueSince(monthly);
        const QString bound = dueBound(t, n, monthly);
        db().exec(QStringLiteral("insert into jxc_hyxf (gl_djh,hy_sn,xf_rq,xf_je,xf_yhje,xf_djq,xf_czk,xf_xj,xf_xyk,"
                                 "xf_wxje,xf_zfbje,xf_zlje,a_name,xf_note,xf_zt,xf_zsrq,hs_zsfs,hs_myje,hs_zsje) "
                                 "select ?,hy_sn,?,hs_myje*?,0,0,0,0,0,0,0,0,?,gl_djh||?,?,?,?,0,0 ") +
                      due + QStringLiteral(" order by id"),
                  {x, today, n, adminName, note + QString::number(n) + per, zt, today, -kind, kind, n, bound});
        db().exec(QStringLiteral("update jxc_hyxf set xf_zsrq=?,hs_zsje=hs_zsje-hs_myje*? where id in (select id ") +
                      due + QStringLiteral(")"),
                  {today, n, kind, n, bound});
    }
    return n0;
}

// Plans on purchase (2 monthly, 4 daily): the periods in which the member
// bought nothing are forfeited, up to `until`.
void forfeitOnPurchase(const QDate &until, bool monthly)
{
    const QString unit = monthly ? QStringLiteral("m") : QStringLiteral("d");
    const int kind = monthly ? 2 : 4;
    db().exec(QStringLiteral("update jxc_hyxf set hs_zsje=hs_zsje-hs_myje*datediff('%1',xf_zsrq,?),xf_zsrq=? where "
                             "hs_zsfs=? and hs_zsje>=hs_myje and ")
                      .arg(unit) +
                  dueSince(monthly),
              {dayText(until), dayText(until), kind, dueBound(until, 1, monthly)});
    db().exec(QStringLiteral("update jxc_hyxf set hs_zsje=0 where hs_zsfs=? and hs_zsje<0"), {kind});
}

} // namespace

bool releaseCzzs()
{
    try {
        Transaction tx(db());
        const QDate t = sysToday();
        const QString today = dayText(t);
        const QString x = nextDocNo(QStringLiteral("jxc_hyxf"), QStringLiteral("gl_djh"), QStringLiteral("XF"), today);
        if (t.day() >= 10) releaseAtLogin(x, t, true);
        forfeitOnPurchase(t.addMonths(-1), true);
        const int nDaily = releaseAtLogin(x, t, false);
        if (nDaily >= 1) forfeitOnPurchase(t.addDays(-1), false);
        const ResultSet credited = db().select(QStringLiteral("select hy_sn,sum(xf_je) from jxc_hyxf where gl_djh=? and "
                                                             "hs_zsfs in (-1,-3) group by hy_sn"),
                                               {x});
        for (int r = 0; r < credited.rowCount(); ++r)
            db().exec(QStringLiteral("update jxc_hyxx set hy_zhje=round(coalesce(hy_zhje,0)+?,2) where hy_sn=?"),
                      {credited.num(r, 1), credited.text(r, 0)});
        tx.commit();
        return true;
    } catch (const SqlError &e) {
        try {
            writeLog(QStringLiteral("会员储值分期赠送到账失败：") + e.message());
        } catch (...) {
        }
    } catch (const std::exception &e) {
        try {
            writeLog(QStringLiteral("会员储值分期赠送到账失败：") + QString::fromUtf8(e.what()));
        } catch (...) {
        }
    }
    return false;
}

void updateHyYe(const QString &hySn)
{
    if (!isTrue(jfYelj) || jfMfje.isEmpty() || jfMfje == QLatin1String("0")) return;
    const double mf = num(jfMfje);
    if (mf <= 0) return;
    const double zje = num(db().scalar(QStringLiteral("select hy_zje from jxc_hyxx where hy_sn=?"), {hySn}));
    double ye = std::fmod(trunc0(zje), mf);
    ye = roundN(ye, 8);
    db().exec(QStringLiteral("update jxc_hyxx set hy_ye=? where hy_sn=?"), {ye, hySn});
}

QString levelHolding(double points)
{
    return db().scalar(QStringLiteral("select hl_sn from jxc_hyfl where hl_jfxx<=? and hl_jfsx>=? order by id limit 1"),
                       {points, points});
}

QString getHyfl(const QString &points)
{
    const QString sn = levelHolding(num(points));
    return sn.isEmpty() ? QStringLiteral("100001") : sn;
}

QString getHyflAfter(const QString &hySn, qint64 points)
{
    const ResultSet m = db().select(QStringLiteral("select hy_zjf,hy_sj,hl_sn from jxc_hyxx where hy_sn=?"), {hySn});
    if (m.isEmpty()) return {};
    if (!isTrue(m.text(0, "hy_sj"))) return m.text(0, "hl_sn");
    const double z = trunc0(m.num(0, "hy_zjf")) + double(points);
    return levelHolding(z);
}

QString nextHyBh(const QString &table, const QString &column)
{
    if (!isPlainSqlName(table) || !isPlainSqlName(column)) return QStringLiteral("100001");
    const QString mx = db().scalar(QStringLiteral("select max(cast(%2 as integer)) from %1 where length(hy_bh)=6 and "
                                                  "hy_bh not glob '*[^0-9]*' and length(%2)=6 and "
                                                  "%2 not glob '*[^0-9]*'")
                                       .arg(table, column));
    if (mx.isEmpty()) return QStringLiteral("100001");
    const QString next = QString::number(mx.toLongLong() + 1);
    return next.length() < 6 ? QStringLiteral("100001") : next;
}

void clearPosGd()
{
    if (!sysParams.holdsTodayOnly) return;
    Transaction tx(db());
    const QString today = todayText();
    db().exec(QStringLiteral("delete from jxc_posxssp where gl_djh in (select gl_djh from jxc_posxsd where pos_note='gd' "
                             "and substr(pos_xsrq,1,10)<?)"),
              {today});
    db().exec(QStringLiteral("delete from jxc_posxsd where pos_note='gd' and substr(pos_xsrq,1,10)<?"), {today});
    tx.commit();
}

void clearExpiredTjsp()
{
    db().exec(QStringLiteral("update jxc_goods set g_tjsp=0,g_tjqx=0,g_ks=null,g_js=null where g_tjsp<>0 and "
                             "g_tjqx<>0 and g_js<?"),
              {todayText()});
}

void reversalHook(const QString &djh, const QString &hySn, const QString &mode) { updateHyXf(djh, hySn, mode); }

} // namespace member
