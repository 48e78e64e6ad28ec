#include "books/whole_return.h"
#include "base/numbers.h"
#include "base/refusal.h"
#include "base/sql_conn.h"
#include "books/data_module.h"
#include "books/doc_kinds.h"
#include "books/doc_refit.h"
#include "books/login_state.h"
#include "books/sale_line_left.h"
#include "books/unit_pieces.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <optional>

namespace wholereturn {

namespace {

constexpr double kEps = 0.000001;

// The line columns a return takes over where both kinds keep them: the
// quantity is what is left, the amounts follow it, prices and rates stay.
const char *const kAmounts[] = {"sl", "zje", "je", "taxje", "zcb", "zsl"};
const char *const kKept[] = {"dj", "dzl", "tax", "taxdj", "lsj", "cbj", "bz"};
const char *const kPlain[] = {"dw_name", "g_sptm", "g_zhxs"};

struct Column {
    QString read, target;
    bool scaled;
    const char *suffix;
};

QVector<Column> sharedColumns(const DocKind &from, const DocKind &to)
{
    QVector<Column> out;
    const auto add = [&](const char *s, bool scaled) {
        const QString a = lineColumnIf(from, s), b = lineColumnIf(to, s);
        if (!a.isEmpty() && !b.isEmpty()) out.push_back({a, b, scaled, s});
    };
    for (const char *s : kAmounts) add(s, true);
    for (const char *s : kKept) add(s, false);
    for (const char *p : kPlain)
        if (tableHasColumn(L(from.lines), L(p)) && tableHasColumn(L(to.lines), L(p))) out.push_back({L(p), L(p), false, p});
    return out;
}

// One source line with what saved returns of kind `to` (pending or audited,
// the till's too) already took of it: their lines name it by gl_djh2 and
// idck (the source line's id2). What came back is counted in base units
// (a box returned against a line of pieces is its pieces) and read in the
// source line's unit; a sale's as books/sale_line_left.h counts.
struct SourceLine {
    QVariantList values; // the shared columns' values as read
    QString gSn, yxq, ph, scrq, mjph;
    qint64 id2 = 0;
    double sl = 0, back = 0, zje = 0, factor = 1;
    double paidLeft = 0; // a sale's: what is left of what was paid for the line
    bool hasPaidLeft = false;
    bool discount() const { return gSn == QLatin1String("00000000"); }
    double left() const { return sl - back; }
};

// A sales return's copy of a sale.
bool saleCopy(const DocKind &to) { return L(to.prefix) == QLatin1String("XT"); }
// What a copy counts as taken of a sale line: the returns saved, pending
// or audited (but the saved return `savedNo` the lines are).
saleleft::Counted copyCount(const QString &savedNo = {})
{
    saleleft::Counted c;
    c.pending = true;
    c.except = savedNo;
    return c;
}

QVector<SourceLine> sourceLines(const DocKind &from, const DocKind &to, const QVector<Column> &cols, const QString &no)
{
    QStringList read;
    for (const Column &c : cols) read << QStringLiteral("s.") + c.read;
    const QString sl = lineQtyColumn(from), zje = lineColumn(from, "zje");
    // The base quantity of a line: its base column, else quantity × factor.
    const auto base = [](const DocKind &k, const QString &alias) {
        const QString b = lineBaseColumn(k), q = alias + lineQtyColumn(k) + QLatin1Char('*') + lineFactorSql(k, alias);
        return b.isEmpty() ? q : QStringLiteral("coalesce(%1%2,%3)").arg(alias, b, q);
    };
    Params ps;
    QString back = QStringLiteral("ifnull((select sum(%1) from %2 r where r.gl_djh2=s.gl_djh and r.idck=s.id2 and "
                                  "exists (select 1 from %3 h where h.gl_djh=r.gl_djh)),0)")
                       .arg(base(to, QStringLiteral("r.")), L(to.lines), L(to.header));
    // A sale counts what is left of each line as every sales return does,
    // and what is left of what was paid for it.
    QString paidLeft = QStringLiteral("null");
    Params paidPs;
    if (saleCopy(to)) {
        const saleleft::Counted c = copyCount();
        back = saleleft::takenSql(QStringLiteral("s"), c, ps);
        paidLeft = saleleft::paidForSql(QStringLiteral("s"), QStringLiteral("ifnull(s.ls_zsl,0)-") + back, ps, c, paidPs);
    }
    const ResultSet rs = openSelect(
        QStringLiteral("select s.g_sn,s.t_yxq,s.t_ph,s.t_scrq,s.t_mjph,s.id2,ifnull(s.%1,0),ifnull(s.%2,0),%3*1.0/%6,%6,%7%4 from %5 s "
                       "where s.gl_djh=? order by s.id")
            .arg(sl, zje, back, read.isEmpty() ? QString() : QLatin1Char(',') + read.join(QLatin1Char(',')), L(from.lines),
                 lineFactorSql(from, QStringLiteral("s.")), paidLeft),
        ps + paidPs + Params{no});
    QVector<SourceLine> out;
    for (int i = 0; i < rs.rowCount(); ++i) {
        SourceLine l;
        l.gSn = rs.text(i, 0);
        l.yxq = rs.text(i, 1);
        l.ph = rs.text(i, 2);
        l.scrq = rs.text(i, 3);
        l.mjph = rs.text(i, 4);
        l.id2 = rs.value(i, 5).toLongLong();
        l.sl = rs.num(i, 6);
        l.zje = rs.num(i, 7);
        l.back = rs.num(i, 8);
        l.factor = rs.num(i, 9) > 0 ? rs.num(i, 9) : 1.0;
        l.hasPaidLeft = !rs.value(i, 10).isNull();
        l.paidLeft = rs.num(i, 10);
        for (int c = 0; c < cols.size(); ++c) l.values << rs.value(i, 11 + c);
        out.push_back(l);
    }
    return out;
}

double amountRound(double v) { return isTrue(csZjews) ? roundN(v, strToIntDef(csJews, 2)) : roundN(v, 8); }

// What the source charged for its lines over its goods (a discount line
// took its part off them): 1 without one.
double chargedOverGoods(const QVector<SourceLine> &lines)
{
    double goods = 0, charged = 0;
    for (const SourceLine &l : lines) {
        charged += l.zje;
        if (!l.discount()) goods += l.zje;
    }
    return std::fabs(goods) > kEps ? charged / goods : 1.0;
}

// A sale line part of which came back: what is left of it takes what is
// left of what was paid for it (before the sale's discount line, which
// comes back beside it), so that its returns come to what it was paid.
std::optional<double> restOf(const SourceLine &l, double ratio)
{
    if (!l.hasPaidLeft || l.back <= kEps || l.discount() || ratio <= kEps) return std::nullopt;
    return amountRound(l.paidLeft / ratio);
}

// What is left to return, line by line: the share of each line still out;
// a line without a quantity (the discount line) follows the goods' amounts.
struct Left {
    QVector<double> share; // 1 for a line nothing was taken of
    bool anyBack = false, anyLeft = false, discount = false;
    double total = 0;      // the totals of what is left, the discount line's share included
};

Left leftOf(const QVector<SourceLine> &lines)
{
    Left r;
    double sold = 0, still = 0;
    for (const SourceLine &l : lines) {
        if (l.discount()) r.discount = true;
        if (l.back > kEps) r.anyBack = true;
        if (l.sl > kEps) {
            sold += l.zje;
            still += l.zje * std::max(0.0, l.left()) / l.sl;
            if (l.left() > kEps) r.anyLeft = true;
        }
    }
    const double goodsShare = std::fabs(sold) > kEps ? still / sold : (r.anyBack ? 0.0 : 1.0);
    const double ratio = chargedOverGoods(lines);
    for (const SourceLine &l : lines) {
        double s = 1;
        if (l.sl > kEps) s = l.back > kEps ? std::max(0.0, l.left()) / l.sl : 1.0;
        else if (r.anyBack) s = goodsShare;
        r.share << s;
        const std::optional<double> rest = l.left() > kEps ? restOf(l, ratio) : std::nullopt;
        r.total += rest ? *rest : l.zje * s;
    }
    return r;
}

// A sale's returns give back at most what is left of what it charged (a
// till's refund rounded up took its part of it); none for other kinds.
std::optional<double> moneyLeft(const DocKind &to, const QString &no)
{
    if (L(to.prefix) != QLatin1String("XT")) return std::nullopt;
    // A sale without lines charged nothing a return could be held to.
    if (queryScalar(QStringLiteral("select 1 from jxc_lsxssp where gl_djh=? limit 1"), {no}).isEmpty()) return std::nullopt;
    return saleleft::chargedLeft(no);
}

} // namespace

namespace {
Source header(const DocKind &from, const QString &no)
{
    Source s;
    const PartnerTable t = partnerTable(from);
    const ResultSet r = openSelect(
        QStringLiteral("select a.%1,b.%2,a.ck_sn,c.ck_name,a.u_sn,d.u_name,a.%3,a.%4,a.%5 from %6 a,%7 b,jxc_ckxx c,jxc_user d "
                       "where a.%1=b.%8 and a.ck_sn=c.ck_sn and a.u_sn=d.u_sn and a.gl_djh=? order by a.%9 desc,a.id limit 1")
            .arg(L(from.partner), t.name, headerColumn(from, "note"), headerColumn(from, "yfje"), headerColumn(from, "sfje"),
                 L(from.header), t.table, t.code, L(from.status)),
        {no});
    if (r.isEmpty()) return s;
    s.found = true;
    s.partnerSn = r.text(0, 0);
    s.partnerName = r.text(0, 1);
    s.ckSn = r.text(0, 2);
    s.ckName = r.text(0, 3);
    s.uSn = r.text(0, 4);
    s.uName = r.text(0, 5);
    s.note = r.text(0, 6);
    s.payable = r.num(0, 7);
    s.paid = r.num(0, 8);
    return s;
}

} // namespace

Source source(const DocKind &from, const DocKind &to, const QString &no)
{
    Source s = header(from, no);
    if (!s.found) return s;
    const Left left = leftOf(sourceLines(from, to, {}, no));
    // A discount line took its part off what the document charged; a part
    // returned before took its goods: what is given back is what is left.
    if (left.discount || left.anyBack) {
        // A sale's: what is left of what it was paid (the copy takes back the
        // last pieces of every line).
        s.payable = amountRound(saleCopy(to) ? saleleft::paidLeft(no, copyCount()) : left.total);
        if (const std::optional<double> cap = moneyLeft(to, no); cap && s.payable > *cap) s.payable = amountRound(*cap);
        if (std::fabs(s.paid) > std::fabs(s.payable)) s.paid = s.payable;
    }
    return s;
}

bool nothingLeft(const DocKind &from, const DocKind &to, const QString &no)
{
    const QVector<SourceLine> lines = sourceLines(from, to, {}, no);
    if (lines.isEmpty()) return false;
    const Left left = leftOf(lines);
    return left.anyBack && !left.anyLeft;
}


namespace {
struct Fit {
    QString source;
    qint64 firstId = 0;
    double held = 0, fitted = 0;
};
// The base pieces of the sale's goods lines.
double soldPieces(const QString &saleNo)
{
    return queryScalar(QStringLiteral("select total(abs(ls_zsl)) from jxc_lsxssp where gl_djh=? and g_sn<>'00000000'"), {saleNo})
        .toDouble();
}

// A return's discount line copied from its source's (a sales return's:
// saleleft::copiedDiscountSql).
QString copiedDiscount(const DocKind &to)
{
    return saleCopy(to) ? saleleft::copiedDiscountSql() : QStringLiteral("g_sn='00000000'");
}

// `c`: what was taken of the sales besides the lines; with `onlyLast` a
// source whose last pieces the lines do not take, or whose goods lines give
// back more than was paid for them but the rounding (a price typed above
// it: the audit's money check answers that), or which they would give
// back more than the cents apart from it, keeps what its lines hold; nor
// are the others capped then (the audit's money check refuses what is
// above what is left of what the sale charged).
QVector<Fit> fits(const DocKind &from, const DocKind &to, const OwnLines &w, const saleleft::Counted &c = copyCount(),
                  bool onlyLast = false)
{
    const QString zje = lineColumn(to, "zje"), fzje = lineColumn(from, "zje");
    // Every source the lines name, with its discount lines among them: the
    // first copied from the source's (a sale's names its line), and what
    // all of them hold (the cents line fitDiscountLines adds included).
    const ResultSet rs = openSelect(QStringLiteral("select gl_djh2,min(case when %4 then id end),"
                                                   "total(case when g_sn='00000000' then %1 end),"
                                                   "total(case when g_sn<>'00000000' then %1 end) from %2 where %3 and "
                                                   "ifnull(gl_djh2,'')<>'' group by gl_djh2 order by gl_djh2")
                                        .arg(zje, L(to.lines), w.cond, copiedDiscount(to)),
                                    w.params);
    QVector<Fit> out;
    for (int r = 0; r < rs.rowCount(); ++r) {
        Fit f{rs.text(r, 0), rs.value(r, 1).toLongLong(), rs.num(r, 2), rs.num(r, 2)};
        const double goods = rs.num(r, 3);
        const std::optional<double> last =
            saleCopy(to) ? saleleft::lastReturnOf(f.source, w.cond, w.params, c, onlyLast) : std::optional<double>{};
        if (onlyLast && !last) continue;
        // Goods taken back without the discount line were priced at what
        // was paid for them already: only the cap applies to them.
        f.fitted = 0;
        if (f.firstId) {
            const ResultSet src = openSelect(QStringLiteral("select total(case when g_sn<>'00000000' then %1 end),"
                                                            "total(case when g_sn='00000000' then %1 end) from %2 where gl_djh=?")
                                                 .arg(fzje, L(from.lines)),
                                             {f.source});
            f.fitted = f.held;
            if (!src.isEmpty() && std::fabs(src.num(0, 0)) > kEps) f.fitted = amountRound(src.num(0, 1) * goods / src.num(0, 0));
        }
        // Lines that take back the last pieces of every line of a sale give
        // back what is left of what it was paid, the cents their amounts
        // rounded apart from it on the discount line.
        if (last) f.fitted = amountRound(*last - goods);
        // At the audit only the cents: what the roundings of the sale's
        // pieces may come to (half a cent each, and half a cent). More (a
        // till refund rounded up to the yuan) is the money check's to refuse.
        if (onlyLast && std::fabs(f.fitted - f.held) > 0.005 * (1 + soldPieces(f.source)) + kEps) continue;
        // What is left of what the sale charged caps them; at the audit its
        // money check refuses them instead.
        if (const std::optional<double> cap = onlyLast ? std::nullopt : moneyLeft(to, f.source); cap && goods + f.fitted > *cap + kEps)
            f.fitted = amountRound(*cap - goods);
        out << f;
    }
    return out;
}
} // namespace

double fittedDiscount(const DocKind &from, const DocKind &to, const OwnLines &w)
{
    double sum = 0;
    for (const Fit &f : fits(from, to, w)) sum += f.fitted;
    return sum;
}

namespace {
// Writes the fits: each source's on its first discount line copied from
// the source's, else on the one the fit added before, else on one added
// now (naming the sale, not its discount line).
void writeFits(const DocKind &to, const OwnLines &w, const QVector<Fit> &all)
{
    const QString zje = lineColumn(to, "zje"), je = lineColumn(to, "je");
    for (Fit f : all) {
        if (std::fabs(f.fitted - f.held) <= kEps) continue;
        if (!f.firstId)
            f.firstId = queryScalar(QStringLiteral("select id from %1 where %2 and g_sn='00000000' and gl_djh2=? order by id limit 1")
                                        .arg(L(to.lines), w.cond),
                                    w.params + Params{f.source})
                            .toLongLong();
        if (!f.firstId) {
            // Taken off by a discount line of that sale's, beside the goods.
            execSql(QStringLiteral("insert into %1 (gl_djh,g_sn,%2,%3,%4,%5,%6,%7,g_zhxs,dw_name,g_sptm,a_name,a_owner,id2,gl_djh2,"
                                   "idck) select gl_djh,'00000000',?,?,0,1,0,0,1,'','',a_name,a_owner,0,gl_djh2,0 from %1 "
                                   "where %8 and gl_djh2=? order by id limit 1")
                        .arg(L(to.lines), zje, je, lineQtyColumn(to), lineColumn(to, "dzl"), lineColumn(to, "dj"), lineBaseColumn(to),
                             w.cond),
                    Params{f.fitted, f.fitted} + w.params + Params{f.source});
            continue;
        }
        execSql(QStringLiteral("update %1 set %2=0,%3=0 where %4 and g_sn='00000000' and gl_djh2=? and id<>?")
                    .arg(L(to.lines), zje, je, w.cond),
                w.params + QVariantList{f.source, f.firstId});
        execSql(QStringLiteral("update %1 set %2=?,%3=? where id=?").arg(L(to.lines), zje, je), {f.fitted, f.fitted, f.firstId});
    }
}
} // namespace

void fitDiscountLines(const DocKind &from, const DocKind &to, const OwnLines &w, const QString &savedNo)
{
    writeFits(to, w, fits(from, to, w, copyCount(savedNo)));
}

bool settleLastPieces(const DocKind &from, const DocKind &to, const OwnLines &w)
{
    if (!saleCopy(to)) return false;
    // At the audit: the audited returns count, pending ones reserve nothing.
    const QVector<Fit> last = fits(from, to, w, saleleft::Counted{}, true);
    writeFits(to, w, last);
    return !last.isEmpty();
}

QString copyLines(const DocKind &from, const DocKind &to, const QString &sourceNo, const QString &docNo, const QString &date)
{
    const QVector<Column> cols = sharedColumns(from, to);
    QStringList target, marks;
    for (const Column &c : cols) target << c.target, marks << QStringLiteral("?");
    Transaction tx(db());
    const QString no = ::refitDocNo(to, docNo, date);
    const OwnLines w = windowLines(to, no);
    const bool copied =
        !queryScalar(QStringLiteral("select 1 from %1 where %2 and gl_djh2=? limit 1").arg(L(to.lines), w.cond), w.params + Params{sourceNo})
             .isEmpty();
    if (!copied) {
        const QVector<SourceLine> lines = sourceLines(from, to, cols, sourceNo);
        const Left left = leftOf(lines);
        if (left.anyBack && !left.anyLeft) throw Refusal(kAllReturned);
        const QString insert = QStringLiteral("insert into %1 (gl_djh,g_sn,%2,a_name,id2,gl_djh2,idck,t_yxq,t_ph,t_scrq,t_mjph) "
                                              "values (?,?,%3,?,0,?,?,?,?,?,?)")
                                   .arg(L(to.lines), target.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
        // A line of a unit of several pieces whose unit is no longer left
        // whole goes back in whole units, and what is left beside them in
        // the product's base unit (its prices by the piece).
        const double paidRatio = chargedOverGoods(lines);
        int zjeCol = -1, jeCol = -1;
        for (int c = 0; c < cols.size(); ++c) {
            if (QLatin1String(cols[c].suffix) == QLatin1String("zje")) zjeCol = c;
            if (QLatin1String(cols[c].suffix) == QLatin1String("je")) jeCol = c;
        }
        for (int i = 0; i < lines.size(); ++i) {
            const SourceLine &l = lines[i];
            const double share = left.share[i];
            // What is left of a sale line part of which came back.
            std::optional<double> restZje = zjeCol >= 0 ? restOf(l, paidRatio) : std::nullopt, restJe;
            if (restZje) {
                const double vz = l.values[zjeCol].toDouble();
                if (jeCol >= 0) restJe = std::fabs(vz) > kEps ? amountRound(l.values[jeCol].toDouble() * *restZje / vz) : *restZje;
            }
            // What is left of a column's amount, all parts together.
            const auto leftOfColumn = [&](int c) {
                const QLatin1String suffix(cols[c].suffix);
                if (restZje && suffix == QLatin1String("zje")) return *restZje;
                if (restJe && suffix == QLatin1String("je")) return *restJe;
                if (restZje && restJe && suffix == QLatin1String("taxje")) return roundN(*restZje - *restJe, 8);
                return amountRound(l.values[c].toDouble() * share);
            };
            // Lines taken back whole before stay out.
            if (l.sl > kEps && l.left() <= kEps) continue;
            if (l.discount() && std::fabs(l.zje * share) <= kEps && left.anyBack) continue;
            const double units = l.factor > 1 && share != 1.0 ? std::floor(l.left() + 1e-9) : roundN(l.left(), 8);
            const double pieces = roundN((l.left() - units) * l.factor, 8);
            const bool inPieces = l.factor > 1 && share != 1.0 && pieces > kEps;
            // part 0: the whole units (none where not one is left), part 1: the pieces.
            for (int part = 0; part < (inPieces ? 2 : 1); ++part) {
                const bool piecePart = part == 1;
                if (!piecePart && inPieces && units <= kEps) continue;
                const double partShare = !inPieces ? share : piecePart ? share - units / l.sl : units / l.sl;
                QString pieceUnit, pieceCode;
                if (piecePart) {
                    const ResultSet g = openSelect(QStringLiteral("select dw_name,g_sptm from jxc_goods where g_sn=?"), {l.gSn});
                    if (!g.isEmpty()) pieceUnit = g.text(0, 0), pieceCode = g.text(0, 1);
                }
                Params p{no, l.gSn};
                for (int c = 0; c < cols.size(); ++c) {
                    const QVariant v = l.values[c];
                    const QLatin1String suffix(cols[c].suffix);
                    if (piecePart && suffix == QLatin1String("dw_name")) p << pieceUnit;
                    else if (piecePart && suffix == QLatin1String("g_sptm")) p << pieceCode;
                    else if (piecePart && suffix == QLatin1String("g_zhxs")) p << 1;
                    else if (piecePart && !cols[c].scaled && !v.isNull() && suffix != QLatin1String("dzl") &&
                             suffix != QLatin1String("tax") && suffix != QLatin1String("bz"))
                        p << piecePrice(v.toDouble(), l.factor); // a price: by the piece
                    else if (share == 1.0 || v.isNull() || !cols[c].scaled) p << v;
                    else if (suffix == QLatin1String("sl")) p << (inPieces ? (piecePart ? pieces : units) : roundN(l.left(), 8));
                    else if (suffix == QLatin1String("zsl")) p << (inPieces ? (piecePart ? pieces : units * l.factor) : roundN(v.toDouble() * share, 8));
                    else if (inPieces && piecePart) p << roundN(leftOfColumn(c) - amountRound(v.toDouble() * (share - partShare)), 8);
                    else p << (inPieces ? amountRound(v.toDouble() * partShare) : leftOfColumn(c));
                }
                p << adminName << sourceNo << l.id2 << l.yxq << l.ph << l.scrq << l.mjph;
                execSql(insert, p);
            }
        }
    }
    // What is left of what a sale charged caps the copy too.
    if (!copied) fitDiscountLines(from, to, windowLines(to, no));
    markOwnLines(to, no);
    tx.commit();
    return no;
}

} // namespace wholereturn
