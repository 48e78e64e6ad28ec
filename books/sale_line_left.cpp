#include "books/sale_line_left.h"
#include "base/numbers.h"
#include "books/data_module.h"
#include "books/doc_cart.h"
#include "books/doc_kinds.h"
#include "books/doc_refit.h"
#include "books/line_cost.h"
#include "books/login_state.h"

#include <QHash>
#include <algorithm>
#include <cmath>

namespace saleleft {

namespace {
constexpr double kEps = 0.000001;

double givenOf(const QString &saleNo, const QString &which, const Params &whichParams);

// The audited sale lines: what a return may take back.
const char *kAuditedSale = "exists (select 1 from jxc_lsxsd y where y.gl_djh=s.gl_djh and y.ls_status=1)";
// The customer's sale lines in the order a return takes them: the latest
// sale first, its last line first.
const char *kLatestSaleFirst = "(select y.ls_xsrq from jxc_lsxsd y where y.gl_djh=s.gl_djh) desc,"
                               "(select max(y.id) from jxc_lsxsd y where y.gl_djh=s.gl_djh) desc,s.id desc";

SaleLine saleLineOf(const ResultSet &rs, int r)
{
    SaleLine l;
    l.saleNo = rs.text(r, 0);
    l.id2 = rs.value(r, 1).toLongLong();
    l.gSn = rs.text(r, 2);
    l.sold = rs.num(r, 3);
    l.factor = rs.num(r, 4) > 0 ? rs.num(r, 4) : 1.0;
    l.taken = rs.num(r, 5);
    l.ph = rs.text(r, 6);
    l.yxq = rs.text(r, 7);
    l.scrq = rs.text(r, 8);
    l.mjph = rs.text(r, 9);
    return l;
}

QVector<SaleLine> linesWhere(const QString &where, const Params &whereParams, const QString &order, const Counted &c)
{
    Params ps;
    const QString taken = takenSql(QStringLiteral("s"), c, ps);
    const ResultSet rs = openSelect(QStringLiteral("select s.gl_djh,s.id2,s.g_sn,ifnull(s.ls_zsl,0),s.g_zhxs,%1,ifnull(s.t_ph,''),"
                                                   "ifnull(s.t_yxq,''),ifnull(s.t_scrq,''),ifnull(s.t_mjph,'') from jxc_lsxssp s "
                                                   "where %2 and ifnull(s.id2,0)<>0 and %3 order by %4")
                                        .arg(taken, where, QLatin1String(kAuditedSale), order),
                                    ps + whereParams);
    QVector<SaleLine> out;
    for (int r = 0; r < rs.rowCount(); ++r) out << saleLineOf(rs, r);
    return out;
}
} // namespace

namespace {
// What the sale paid for its goods over what they were charged: its
// discount line (and the balancing to what was paid) taken off them.
QString paidRatioSql(const QString &s)
{
    return QStringLiteral("ifnull((select sum(x.ls_zje)*1.0/nullif(total(case when x.g_sn<>'00000000' then x.ls_zje end),0) "
                          "from jxc_lsxssp x where x.gl_djh=%1.gl_djh),1)")
        .arg(s);
}

// How far the amount of a row of `qty` units (an expression) may lie from
// what the arithmetic gives for its pieces and still be what was paid for
// them: the rounding of the money places (a line's, or the till's cents),
// and for each unit the rounding of its price at the price places (three
// pieces of 19.9033 at the 19.90 a repeated scan or a grid keeps: 59.70).
QString roundingTolerance(const QString &qty)
{
    return QStringLiteral("(%1+abs(ifnull(%2,0))*%3)")
        .arg(QString::number(std::max(0.005, 0.5 * std::pow(10.0, -linePlaces())) + kEps, 'f', 9), qty,
             QString::number(0.5 * std::pow(10.0, -std::clamp(int(csXsws), 0, 8)), 'f', 9));
}

// What the return row aliased `r` gave back for the sale line aliased `s`:
// an amount on a return that carries the sale's discount line
// (copiedDiscountSql) was charged before it, what it gave back is that
// amount in the proportion the sale paid.
QString givenSql(const QString &r, const QString &s)
{
    return QStringLiteral("%1.th_zje*(case when exists (select 1 from jxc_xsthsp d where d.gl_djh=%1.gl_djh and "
                          "d.gl_djh2=%2.gl_djh and %4) then %3 else 1 end)")
        .arg(r, s, paidRatioSql(s), copiedDiscountSql(QStringLiteral("d")));
}

// True (as SQL) when `amount` given back for `pieces` base units (`qty`
// units of the row) of the sale line aliased `s` is what was paid for them
// but the rounding (roundingTolerance), or more.
QString atPaidSql(const QString &amount, const QString &pieces, const QString &qty, const QString &s)
{
    return QStringLiteral("%1+%3>=%2*%4").arg(amount, pieces, roundingTolerance(qty), paidPerPieceSql(s));
}

// What the sale line aliased `s` sold, in base units (its quantity times
// its factor where an older book kept no base quantity).
QString soldSql(const QString &s)
{
    return QStringLiteral("(case when ifnull(%1.ls_zsl,0)>0 then %1.ls_zsl else ifnull(%1.ls_sl,0)*%2 end)")
        .arg(s, lineFactorSql(*docKind(QStringLiteral("XS")), s + QLatin1Char('.')));
}

QString takenOf(const QString &s, const Counted &c, Params &ps, const QString &col, bool window = true);

// The saved returns a count takes as standing: audited ones, and with
// `pending` the pending ones but those the audited returns overtook (of
// some sale line they take more than the audited returns leave of it):
// their audit is refused, they hold nothing of any sale. A condition on
// jxc_xsthd aliased `h`; its values are appended to `ps`.
QString standingSql(bool pending, Params &ps)
{
    if (!pending) return QStringLiteral("h.th_status=1");
    // The overtaken ones, read once for the statement: ",no,no,".
    Params tp;
    const QString audited = takenOf(QStringLiteral("q"), Counted{}, tp, QStringLiteral("zsl"));
    const QString overtaken =
        queryScalar(QStringLiteral("select ','||group_concat(distinct no)||',' from (select p.gl_djh as no,total(p.th_zsl) as back,"
                                   "max(%1) as sold,max(%2) as taken from jxc_xsthd h join jxc_xsthsp p on p.gl_djh=h.gl_djh "
                                   "join jxc_lsxssp q on q.gl_djh=p.gl_djh2 and q.id2=p.idck where ifnull(h.th_status,0)<>1 "
                                   "group by p.gl_djh,p.gl_djh2,p.idck) where back>sold-taken+%3")
                        .arg(soldSql(QStringLiteral("q")), audited, QString::number(kEps, 'f', 6)),
                    tp);
    ps << overtaken;
    return QStringLiteral("(h.th_status=1 or instr(?,','||h.gl_djh||',')=0)");
}

// The sum of the column `col` (zsl: base units, zje: the amount with tax,
// paid and settled: what was paid for the pieces) of what `c` counts as taken back of
// the sale line aliased `s` (amounts as givenSql reads them). Without
// `window` the return c.windowNo counts not at all (its lines as little as
// its saved header).
QString takenOf(const QString &s, const Counted &c, Params &ps, const QString &col, bool window)
{
    const QString link = QStringLiteral("%2.gl_djh2=%1.gl_djh and %2.idck=%1.id2");
    const auto given = [&](const QString &r) { return givenSql(r, s); };
    // What was paid for a row's pieces: what it gave back where that is
    // what was paid for them at the money places, else its pieces at what
    // was paid for one (a price typed below it does not count).
    const auto paid = [&](const QString &amount, const QString &pieces, const QString &qty) {
        return QStringLiteral("(case when %1 then %2 else %3*%4 end)")
            .arg(atPaidSql(amount, pieces, qty, s), amount, pieces, paidPerPieceSql(s));
    };
    // settled: what it gave back where that is what was paid for its
    // pieces but the rounding (roundingTolerance), else what was paid (a
    // price typed above it not yet brought down does not count either).
    const auto settled = [&](const QString &amount, const QString &pieces, const QString &qty) {
        return QStringLiteral("(case when abs(%1-%2*%4)<=%3 then %1 else %2*%4 end)")
            .arg(amount, pieces, roundingTolerance(qty), paidPerPieceSql(s));
    };
    const auto money = [&](const QString &amount, const QString &pieces, const QString &qty) {
        return col == QLatin1String("paid") ? paid(amount, pieces, qty) : settled(amount, pieces, qty);
    };
    const auto value = [&](const QString &r) {
        if (col == QLatin1String("zje")) return given(r);
        if (col == QLatin1String("paid") || col == QLatin1String("settled"))
            return money(given(r), r + QStringLiteral(".th_zsl"), r + QStringLiteral(".th_sl"));
        return QStringLiteral("%1.th_%2").arg(r, col);
    };
    const auto cartValue = [&](const QString &r) {
        if (col == QLatin1String("paid") || col == QLatin1String("settled"))
            return money(r + QStringLiteral(".ts_zje"), r + QStringLiteral(".ts_zsl"), r + QStringLiteral(".ts_sl"));
        return QStringLiteral("%1.ts_%2").arg(r, col);
    };
    // Saved returns: their header stands (audited, or with `pending` a
    // pending one the audited ones did not overtake: standingSql); the
    // return being entered counts as its lines stand.
    Params standing;
    QString sql = QStringLiteral("ifnull((select sum(%3) from jxc_xsthsp r where %1 and r.gl_djh<>? and r.gl_djh<>? and "
                                 "r.id<>? and exists (select 1 from jxc_xsthd h where h.gl_djh=r.gl_djh and %2)),0)")
                      .arg(link.arg(s, QStringLiteral("r")), standingSql(c.pending, standing), value(QStringLiteral("r")));
    ps << c.except << c.windowNo << c.skipLine << standing;
    if (window && !c.windowNo.isEmpty()) {
        // A saved return's every line, an entry's the window's own.
        const OwnLines w = targetLines(*docKind(QStringLiteral("XT")), c.windowNo);
        sql += QStringLiteral("+ifnull((select sum(%3) from jxc_xsthsp w where %1 and %2 and w.id<>?),0)")
                   .arg(w.cond, link.arg(s, QStringLiteral("w")), value(QStringLiteral("w")));
        ps << w.params << c.skipLine;
    }
    if (c.cart) {
        sql += QStringLiteral("+ifnull((select sum(%3) from jxc_tempspxf2 c where %1 and %2 and c.id<>?),0)")
                   .arg(cart::own(QStringLiteral("c")), link.arg(s, QStringLiteral("c")), cartValue(QStringLiteral("c")));
        ps << cart::ownParams() << c.skipCartRow;
    }
    return QLatin1Char('(') + sql + QLatin1Char(')');
}

} // namespace

QString takenSql(const QString &s, const Counted &c, Params &ps) { return takenOf(s, c, ps, QStringLiteral("zsl")); }

QVector<SaleLine> saleLines(const QString &saleNo, const Counted &c)
{
    return linesWhere(QStringLiteral("s.gl_djh=?"), {saleNo}, QStringLiteral("s.id"), c);
}

QVector<SaleLine> customerLines(const QString &khSn, const QString &gSn, const QString &ph, const QString &yxq, const QString &scrq,
                                const QString &mjph, const Counted &c)
{
    QVector<SaleLine> lines = linesWhere(
        QStringLiteral("s.g_sn=? and ifnull(s.t_ph,'')=? and ifnull(s.t_yxq,'')=? and ifnull(s.t_scrq,'')=? and "
                       "ifnull(s.t_mjph,'')=? and exists (select 1 from jxc_lsxsd y where y.gl_djh=s.gl_djh and y.kh_sn=?)"),
        {gSn, ph, yxq, scrq, mjph, khSn},
        QLatin1String(kLatestSaleFirst),
        c);
    std::stable_partition(lines.begin(), lines.end(), [](const SaleLine &l) { return l.left() > kEps; });
    return lines;
}

QVector<UnitPart> linesForUnit(const QString &khSn, const QString &gSn, double factor, const Counted &c)
{
    const double f = factor > 0 ? factor : 1.0;
    const QVector<SaleLine> lines = linesWhere(
        QStringLiteral("s.g_sn=? and exists (select 1 from jxc_lsxsd y where y.gl_djh=s.gl_djh and y.kh_sn=?)"), {gSn, khSn},
        QLatin1String(kLatestSaleFirst),
        c);
    // A line of the unit scanned, then a line of another unit (pieces, or
    // boxes a piece is taken of) with that many pieces left.
    for (const bool sameUnit : {true, false})
        for (const SaleLine &l : lines)
            if ((!sameUnit || std::fabs(l.factor - f) <= kEps) && l.left() + kEps >= f) return {UnitPart{l, f}};
    // Its pieces from the lines that sold them.
    QVector<UnitPart> parts;
    double left = f;
    for (const SaleLine &l : lines) {
        if (left <= kEps) break;
        const double take = std::min(left, std::floor(l.left() + kEps));
        if (take <= kEps) continue;
        parts << UnitPart{l, take};
        left -= take;
    }
    return left <= kEps ? parts : QVector<UnitPart>{};
}


QString paidPerPieceSql(const QString &s)
{
    return QStringLiteral("(%1.ls_zje*1.0/nullif(%1.ls_sl*%2,0)*%3)")
        .arg(s, lineFactorSql(*docKind(QStringLiteral("XS")), s + QLatin1Char('.')), paidRatioSql(s));
}

QString paidLeftSql(const QString &saleNo, const Counted &c, Params &ps)
{
    const QString paid = takenOf(QStringLiteral("o"), c, ps, QStringLiteral("settled"));
    return QStringLiteral("max(0,ifnull((select total(o.ls_zje)-total(case when o.g_sn<>'00000000' and ifnull(o.id2,0)<>0 "
                          "then %2 end) from jxc_lsxssp o where o.gl_djh=%1),0))")
        .arg(saleNo, paid);
}

double paidLeft(const QString &saleNo, const Counted &c)
{
    Params ps;
    const QString sql = paidLeftSql(QStringLiteral("?"), c, ps);
    const double left = queryScalar(QStringLiteral("select ") + sql, ps + Params{saleNo}).toDouble();
    // The saved returns counted (audited ones, with c.pending the pending
    // ones standing too; neither c.except nor the return c.windowNo, whose
    // header is the one being worked out) hold in their headers their
    // lines' amounts rounded to the cents they are paid in: what they give
    // apart from their lines is what is left, or no longer is.
    Counted saved;
    saved.pending = c.pending;
    saved.except = c.except;
    saved.windowNo = c.windowNo;
    Params lp;
    const QString lines = takenOf(QStringLiteral("o"), saved, lp, QStringLiteral("zje"), false);
    const double given = queryScalar(QStringLiteral("select total(%1) from jxc_lsxssp o where o.gl_djh=? and o.g_sn<>'00000000' and "
                                                    "ifnull(o.id2,0)<>0")
                                         .arg(lines),
                                     lp + Params{saleNo})
                             .toDouble();
    Params which{c.except, c.windowNo};
    const double refunded = givenOf(saleNo, QStringLiteral("h.gl_djh<>? and h.gl_djh<>? and ") + standingSql(c.pending, which), which);
    return roundN(std::max(0.0, left + given - refunded), 8);
}

std::optional<double> lastReturnOf(const QString &saleNo, const QString &cond, const Params &condParams, const Counted &c,
                                   bool settledOnly)
{
    // The return's goods lines of the sale, each with the line it takes back.
    const QString rows = QStringLiteral("(select * from jxc_xsthsp where %1 and gl_djh2=? and g_sn<>'00000000')").arg(cond);
    const Params rowParams = condParams + Params{saleNo};
    QHash<qint64, double> back;
    const ResultSet taken = openSelect(QStringLiteral("select idck,total(th_zsl) from %1 group by idck").arg(rows), rowParams);
    for (int r = 0; r < taken.rowCount(); ++r) back.insert(taken.value(r, 0).toLongLong(), taken.num(r, 1));
    const QVector<SaleLine> lines = saleLines(saleNo, c);
    if (lines.isEmpty()) return std::nullopt;
    // It takes what is left of every line, no more; and no line is held
    // by more than it sold (pieces two pending returns hold, or this one
    // and a pending one, are priced by the piece: the audit asks again).
    for (const SaleLine &l : lines)
        if (l.left() < -kEps || std::fabs(back.value(l.id2) - l.left()) > kEps) return std::nullopt;
    // A row given back below what was paid for it leaves the return at what
    // its lines come to.
    const QString below =
        QStringLiteral("select 1 from %1 r join jxc_lsxssp s on s.gl_djh=r.gl_djh2 and s.id2=r.idck where not (%2) limit 1")
            .arg(rows, atPaidSql(givenSql(QStringLiteral("r"), QStringLiteral("s")), QStringLiteral("r.th_zsl"), QStringLiteral("r.th_sl"),
                                 QStringLiteral("s")));
    if (!queryScalar(below, rowParams).isEmpty()) return std::nullopt;
    // Nor, asked so, one given back above it.
    if (settledOnly) {
        const QString given = givenSql(QStringLiteral("r"), QStringLiteral("s"));
        const QString over = QStringLiteral("select 1 from %1 r join jxc_lsxssp s on s.gl_djh=r.gl_djh2 and s.id2=r.idck where "
                                            "%2>r.th_zsl*%3+%4 limit 1")
                                 .arg(rows, given, paidPerPieceSql(QStringLiteral("s")), roundingTolerance(QStringLiteral("r.th_sl")));
        if (!queryScalar(over, rowParams).isEmpty()) return std::nullopt;
    }
    return paidLeft(saleNo, c);
}

QString paidForSql(const QString &s, const QString &pieces, const Params &piecesParams, const Counted &c, Params &ps)
{
    Params taken, money;
    const QString takenQty = takenOf(s, c, taken, QStringLiteral("zsl")), paidSql = takenOf(s, c, money, QStringLiteral("paid"));
    ps << piecesParams << taken << money << piecesParams;
    // The pieces are the line's last when they and those taken before come
    // to what it sold (more than that, a pending return counted holds
    // them: they are priced by the piece, the audit asks again).
    return QStringLiteral("(case when abs((%1)+%2-%7)<=0.000001 then max(0,%3.ls_zje*%4-%5) else %6*(%1) end)")
        .arg(pieces, takenQty, s, paidRatioSql(s), paidSql, paidPerPieceSql(s), soldSql(s));
}

QString copiedDiscountSql(const QString &r)
{
    const QString a = r.isEmpty() ? QString() : r + QLatin1Char('.');
    return QStringLiteral("%1g_sn='00000000' and ifnull(%1idck,0)<>0").arg(a);
}

double paidRatio(const QString &saleNo)
{
    const ResultSet rs = openSelect(QStringLiteral("select %1 from jxc_lsxsd s where s.gl_djh=? limit 1").arg(paidRatioSql(QStringLiteral("s"))),
                                    {saleNo});
    return rs.isEmpty() ? 1.0 : rs.num(0, 0);
}

PiecePaid paidFor(const QString &saleNo, qint64 id2, double pieces, const Counted &c)
{
    Params ps;
    const QString paid = paidForSql(QStringLiteral("s"), QStringLiteral("?"), {pieces}, c, ps);
    // The amounts before tax follow the amounts with it.
    const ResultSet rs = openSelect(QStringLiteral("select %1,ifnull(s.ls_je*1.0/nullif(s.ls_zje,0),1),ifnull(s.ls_tax,0),%2 "
                                                   "from jxc_lsxssp s where s.gl_djh=? and s.id2=? and ifnull(s.ls_sl,0)>0 limit 1")
                                        .arg(paid, paidPerPieceSql(QStringLiteral("s"))),
                                    ps + Params{saleNo, id2});
    PiecePaid p;
    if (rs.isEmpty() || rs.value(0, 3).isNull()) return p;
    p.found = true;
    p.zje = rs.num(0, 0);
    // The last pieces of the sale (nothing else left of any of its goods
    // lines, none held by more than it sold) take what is left of what it
    // was paid.
    const QVector<SaleLine> lines = saleLines(saleNo, c);
    const bool last = std::all_of(lines.begin(), lines.end(), [&](const SaleLine &l) {
        if (l.gSn == QLatin1String("00000000")) return true;
        return l.id2 == id2 ? std::fabs(l.left() - pieces) <= kEps : std::fabs(l.left()) <= kEps;
    });
    if (last && !lines.isEmpty()) p.zje = paidLeft(saleNo, c);
    p.je = p.zje * rs.num(0, 1);
    p.tax = rs.num(0, 2);
    p.pieceZje = rs.num(0, 3);
    p.pieceJe = p.pieceZje * rs.num(0, 1);
    return p;
}

std::optional<Excess> firstExcess(const QString &docNo, const QString &ownCond, const Params &ownParams, const Counted &c)
{
    const ResultSet claims = openSelect(QStringLiteral("select gl_djh2,idck,sum(th_zsl) from jxc_xsthsp where gl_djh=?%1 and "
                                                       "ifnull(gl_djh2,'')<>'' and ifnull(idck,0)<>0 group by gl_djh2,idck "
                                                       "order by gl_djh2,idck")
                                            .arg(ownCond),
                                        Params{docNo} + ownParams);
    for (int r = 0; r < claims.rowCount(); ++r) {
        const QVector<SaleLine> line = linesWhere(QStringLiteral("s.gl_djh=? and s.id2=?"),
                                                  {claims.text(r, 0), claims.value(r, 1).toLongLong()}, QStringLiteral("s.id"), c);
        if (line.isEmpty()) {
            // A sale with neither header nor lines left: the caller knows
            // whether a settlement took it or it was deleted.
            if (queryScalar(QStringLiteral("select 1 from jxc_lsxsd where gl_djh=? union all select 1 from jxc_lsxssp "
                                           "where gl_djh=? limit 1"),
                            {claims.text(r, 0), claims.text(r, 0)})
                    .isEmpty())
                continue;
            Excess e;
            e.saleNo = claims.text(r, 0);
            e.gone = true;
            return e;
        }
        if (claims.num(r, 2) > line.first().left() + kEps) return Excess{line.first().saleNo, line.first().gSn, false};
    }
    return std::nullopt;
}

namespace {
// What one return gave back and of what: its header (-th_yfje), its lines
// naming the sale, and every line that names a sale or carries goods; with
// `several`, goods lines of it name another sale (or none).
struct Gave {
    double whole = 0, mine = 0, all = 0;
    bool several = false;
    // The sale's part: a return naming only this sale counts whole, one
    // naming several counts by its lines' amounts, the sale's discount line
    // with its goods, over every line that names a sale or carries goods,
    // so that the sales' parts add up to what it gave back (a discount line
    // naming no sale balances the refund as a whole).
    double part() const { return several && std::fabs(all) > kEps ? whole * mine / all : whole; }
    // What its lines give back of the sale, the header apart.
    double lines() const { return several ? mine : all; }
};

// The returns `which` selects (a condition on jxc_xsthd aliased h, with
// its values) that gave back something of the sale.
QVector<Gave> gaveOf(const QString &saleNo, const QString &which, const Params &whichParams)
{
    const ResultSet rs = openSelect(
        QStringLiteral("select -h.th_yfje,ifnull((select sum(l.th_zje) from jxc_xsthsp l where l.gl_djh=h.gl_djh and l.gl_djh2=?),0),"
                       "ifnull((select sum(l.th_zje) from jxc_xsthsp l where l.gl_djh=h.gl_djh and "
                       "(l.g_sn<>'00000000' or ifnull(l.gl_djh2,'')<>'')),0),"
                       "exists (select 1 from jxc_xsthsp l where l.gl_djh=h.gl_djh and l.g_sn<>'00000000' and "
                       "ifnull(l.gl_djh2,'')<>?) "
                       "from jxc_xsthd h where %1 and h.gl_djh in (select gl_djh from jxc_xsthsp where gl_djh2=?)")
            .arg(which),
        Params{saleNo, saleNo} + whichParams + Params{saleNo});
    QVector<Gave> out;
    for (int r = 0; r < rs.rowCount(); ++r) out << Gave{rs.num(r, 0), rs.num(r, 1), rs.num(r, 2), rs.value(r, 3).toInt() != 0};
    return out;
}

// What the returns `which` selects gave back for the sale's lines: the sum
// of their parts.
double givenOf(const QString &saleNo, const QString &which, const Params &whichParams)
{
    double given = 0;
    for (const Gave &g : gaveOf(saleNo, which, whichParams)) given += g.part();
    return roundN(given, 8);
}
} // namespace

double refundedOf(const QString &saleNo, const QString &except)
{
    return givenOf(saleNo, QStringLiteral("h.th_status=1 and h.gl_djh<>?"), {except});
}

std::optional<MoneyExcess> firstMoneyExcess(const QString &returnNo)
{
    const ResultSet sales = openSelect(QStringLiteral("select distinct gl_djh2 from jxc_xsthsp where gl_djh=? and "
                                                      "ifnull(gl_djh2,'')<>'' order by gl_djh2"),
                                       {returnNo});
    std::optional<MoneyExcess> first;
    // Beside each sale's part of the refund, what its lines give back of
    // it, and what is left of it beside them.
    bool linesWithin = true;
    double room = 0, header = 0, lines = 0;
    for (int r = 0; r < sales.rowCount(); ++r) {
        const QString saleNo = sales.text(r, 0);
        // A sale without lines charged nothing a return could be held to.
        if (queryScalar(QStringLiteral("select 1 from jxc_lsxssp where gl_djh=? limit 1"), {saleNo}).isEmpty()) continue;
        const double left = chargedLeft(saleNo, returnNo);
        // The payable is kept at the money places: what is left rounds as it
        // does. It is told as the cents that pass (104.16 of 104.1667).
        const double passes = std::max(left, roundTotal(left));
        const QVector<Gave> gave = gaveOf(saleNo, QStringLiteral("h.gl_djh=?"), {returnNo});
        if (gave.isEmpty()) continue;
        const Gave &g = gave.first();
        if (g.part() > passes + kEps && !first) first = MoneyExcess{saleNo, std::floor(passes * 100 + kEps) / 100};
        if (g.lines() > passes + kEps) linesWithin = false;
        room += std::max(0.0, passes - g.lines());
        header = g.whole;
        lines = g.all;
    }
    if (!first || !linesWithin) return first;
    // Lines that give back no more than is left of each sale pass with
    // their header's rounding (at most half a unit of the places it is kept
    // at): it is the return's, counted once, on what its sales leave beside
    // their lines.
    const double rounding = std::max({0.005, 0.5 * std::pow(10.0, -linePlaces()), 0.5 * std::pow(10.0, -std::clamp(int(csXsws), 0, 8))});
    if (header - lines <= rounding + kEps && header - lines <= room + kEps) return std::nullopt;
    return first;
}

double chargedLeft(const QString &saleNo, const QString &except)
{
    const double charged =
        queryScalar(QStringLiteral("select total(ls_zje) from jxc_lsxssp where gl_djh=?"), {saleNo}).toDouble();
    return std::max(0.0, roundN(charged - refundedOf(saleNo, except), 8));
}

} // namespace saleleft
