/*
 * Describes every stock-ledger movement kind, keyed by its two-letter gl_flag, in one table
 * (kKinds). Each kind holds one or two cases (MoveCase), chosen by the sign of the row's quantity,
 * plus walk bits and average bits. mc builds a case from a summary part (Sum) and a detail part
 * (Show). The lookups and SQL builders below all read that one table, so a kind added there
 * reaches every caller.
 */
#include "books/movement_kinds.h"

namespace {

using S = MoveSide;
using R = MoveRows;
using A = ShownAmount;

// Summary parts of a case.
struct Sum {
    // Which side of the summary the row counts on.
    S side;
    bool summedSigned;
    // Column summed in the cost view; the price view always sums gl_je (mc).
    const char *costAmount;
    // Whether the pseudo-product's rows count in the price and cost views; kIn leaves them out of
    // both.
    bool pseudoPrice, pseudoCost;
};
// Detail parts of a case.
struct Show {
    const char *label;
    S side;
    const char *price;
    // -1 for kinds stored negative, so the detail shows the quantity turned positive.
    int qtySign;
    const char *amount;
    A shown;
    // false only for opening entries (qc).
    bool listsZero;
};

constexpr MoveCase mc(R rows, Sum s, Show d)
{
    MoveCase c;
    c.rows = rows;
    c.summary = s.side;
    c.summedSigned = s.summedSigned;
    c.priceAmount = "gl_je";
    c.costAmount = s.costAmount;
    c.pseudoInPriceView = s.pseudoPrice;
    c.pseudoInCostView = s.pseudoCost;
    c.label = d.label;
    c.side = d.side;
    c.price = d.price;
    c.qtySign = d.qtySign;
    c.amount = d.amount;
    c.shown = d.shown;
    c.listsZero = d.listsZero;
    return c;
}

// Summary: goods received (the pseudo-product left out), goods issued, the
// signed corrections of stocktakes and opening entries.
constexpr Sum kIn{S::In, false, "gl_je", false, false};
constexpr Sum kOut{S::Out, false, "gl_je", true, true};
constexpr Sum kSigned{S::In, true, "gl_je", true, true};
// Sales and their returns count at cost in the cost view, where the
// returns' statement does not test the product.
constexpr Sum kSaleOut{S::Out, false, "gl_zcb", true, true};
constexpr Sum kSaleBack{S::In, false, "gl_zcb", false, true};
constexpr Sum kNone{S::None, false, "gl_je", true, true};

// Detail: shown as stored, or with quantity and amount turned positive for
// kinds stored negative.
constexpr Show in(const char *label, const char *amount = "gl_zje") { return {label, S::In, "gl_dj", 1, amount, A::Plain, true}; }
constexpr Show inNeg(const char *label) { return {label, S::In, "gl_dj", -1, "gl_zje", A::Negated, true}; }
constexpr Show out(const char *label, const char *amount = "gl_zje") { return {label, S::Out, "gl_dj", 1, amount, A::Plain, true}; }
constexpr Show outNeg(const char *label, const char *amount = "gl_zje") { return {label, S::Out, "gl_dj", -1, amount, A::Negated, true}; }
constexpr Show kHidden{nullptr, S::None, "gl_dj", 1, "gl_zje", A::Plain, true};

// The unused second case is a default MoveCase; caseCount 1 keeps it from being read.
MovementKind one(const char *flag, unsigned walk, MoveCase c, unsigned average = 0)
{
    return MovementKind{flag, {c, MoveCase()}, 1, walk, average};
}
MovementKind two(const char *flag, unsigned walk, MoveCase pos, MoveCase neg, unsigned average = 0)
{
    return MovementKind{flag, {pos, neg}, 2, walk, average};
}

// The walk: goods received whose price makes the average (an in-flow that
// empties the stock takes |gl_dj| as the average); the same only for rows
// of positive quantity; goods issued at cost.
constexpr unsigned kAvgIn = WalkIn | WalkAvg | WalkEmptied;
constexpr unsigned kAvgInPos = WalkIn | WalkAvgPos | WalkEmptiedPos;
constexpr unsigned kCostOut = WalkOut | WalkCostOut;

// Flags are unique and lower case: movementKind and movementWalk return the first match and
// compare against lower-cased input.
const MovementKind kKinds[] = {
    one("qc", WalkIn | WalkAvg, mc(R::All, kSigned, {"期初数", S::In, "gl_dj", 1, "gl_zje", A::Plain, false})),
    one("cj", kAvgIn, mc(R::All, kIn, in("采购入库单", "gl_je")), AvgCarries | AvgSets),
    one("ct", kAvgIn, mc(R::All, kOut, outNeg("采购退货单", "gl_je")), AvgCarries | AvgSets),
    two("xs", kCostOut, mc(R::Positive, kSaleOut, {"商品销售单", S::Out, "gl_cbj", 1, "gl_zcb", A::Plain, true}),
        mc(R::Negative, kSaleBack, {"销售退货单", S::In, "gl_cbj", -1, "gl_zcb", A::Absolute, true})),
    one("xt", kCostOut, mc(R::All, kSaleBack, {"销售退货单", S::In, "gl_cbj", -1, "gl_zcb", A::Absolute, true})),
    one("pd", kAvgIn, mc(R::All, kSigned, in("库存盘点单"))),
    two("db", WalkIn | WalkAvg | WalkEmptiedPos, mc(R::Positive, kIn, in("库存调拨入库")), mc(R::Negative, kOut, outNeg("库存调拨出库"))),
    one("bs", WalkIn, mc(R::All, kOut, outNeg("商品报损"))),
    one("by", WalkIn, mc(R::All, kIn, in("商品报溢"))),
    two("cf", kAvgInPos, mc(R::Positive, kIn, in("拆分入库")), mc(R::Negative, kOut, outNeg("被拆分出库")), AvgCarries | AvgSetsPos),
    two("kb", kAvgIn, mc(R::Positive, kIn, in("捆绑入库")), mc(R::Negative, kOut, outNeg("被捆绑出库")), AvgCarries | AvgSetsNeg),
    one("dh", WalkOut | WalkAmountOut, mc(R::All, kOut, out("积分换赠品", "gl_je"))),
    one("sc", kAvgIn, mc(R::All, kIn, in("生产入库单")), AvgCarries | AvgSets),
    one("st", kAvgIn, mc(R::All, kOut, outNeg("生产退回单")), AvgCarries | AvgSets),
    one("ly", kCostOut, mc(R::All, kOut, out("部门领用单"))),
    one("lt", kCostOut, mc(R::All, kIn, inNeg("部门退回单"))),
    one("jg", kAvgIn, mc(R::All, kIn, in("加工入库"))),
    one("pl", WalkIn, mc(R::All, kOut, outNeg("配料出库"))),
    one("ws", kAvgIn, mc(R::All, kIn, in("外发加工收货"))),
    one("wp", WalkIn, mc(R::All, kOut, outNeg("外发配料消耗"))),
    one("wt", WalkIn, mc(R::All, kOut, outNeg("外发配料调整"))),
    one("jh", WalkOut, mc(R::All, kOut, out("客户借货"))),
    one("hh", WalkIn, mc(R::All, kIn, in("客户还货"))),
    // Scrap leaves stock in the summary but has no line in the detail;
    // returned loans of the other kind (bh) count nowhere.
    one("bf", WalkIn, mc(R::All, kOut, kHidden)),
    one("bh", kAvgInPos, mc(R::All, kNone, kHidden)),
};

} // namespace

const MovementKind *movementKindsBegin() { return std::begin(kKinds); }
const MovementKind *movementKindsEnd() { return std::end(kKinds); }

const MovementKind *movementKind(const QString &flag)
{
    const QString f = flag.trimmed().toLower();
    for (const MovementKind &k : kKinds)
        if (f == QLatin1String(k.flag)) return &k;
    return nullptr;
}

// Returns the first case whose rows fit qty. A kind split by sign (xs, db, cf, kb) has no case for
// qty 0, so the result is nullptr there, as it is for an unknown flag.
const MoveCase *movementCase(const QString &flag, double qty)
{
    const MovementKind *k = movementKind(flag);
    if (!k) return nullptr;
    for (int i = 0; i < k->caseCount; ++i) {
        const MoveCase &c = k->cases[i];
        if (c.rows == MoveRows::All || (c.rows == MoveRows::Positive && qty > 0) || (c.rows == MoveRows::Negative && qty < 0))
            return &c;
    }
    return nullptr;
}

// Takes raw, untrimmed bytes; len must be exactly 2. OR with 0x20 lower-cases ASCII letters, so
// "XS" finds xs. Unknown flags give 0, i.e. no walk bits.
unsigned movementWalk(const char *flag, int len)
{
    if (len != 2 || !flag) return 0;
    const char a = char(flag[0] | 0x20), b = char(flag[1] | 0x20);
    for (const MovementKind &k : kKinds)
        if (k.flag[0] == a && k.flag[1] == b) return k.walk;
    return 0;
}

namespace {
// A kind whose masked bits include AvgCarries or AvgSets enters the gl_flag in (...) list whole.
// Otherwise AvgSetsPos or AvgSetsNeg adds a clause limited by the sign of gl_sl. The whole-kind
// list is put first and everything is joined with or.
QString averageRowsSql(unsigned bits)
{
    QStringList whole, parts;
    for (const MovementKind &k : kKinds) {
        const unsigned a = k.average & bits;
        const QString f = QStringLiteral("'%1'").arg(QLatin1String(k.flag));
        if (a & (AvgCarries | AvgSets))
            whole << f;
        else if (a & AvgSetsPos)
            parts << QStringLiteral("(gl_flag=%1 and gl_sl>0)").arg(f);
        else if (a & AvgSetsNeg)
            parts << QStringLiteral("(gl_flag=%1 and gl_sl<0)").arg(f);
    }
    if (!whole.isEmpty()) parts.prepend(QStringLiteral("gl_flag in (%1)").arg(whole.join(QLatin1Char(','))));
    return QStringLiteral("(%1)").arg(parts.join(QStringLiteral(" or ")));
}
} // namespace

// From the table: (gl_flag in ('cj','ct','cf','kb','sc','st')), since cf and kb carry the average
// whole.
QString averageCarryingRowsSql() { return averageRowsSql(AvgCarries); }
// From the table: (gl_flag in ('cj','ct','sc','st') or (gl_flag='cf' and gl_sl>0) or (gl_flag='kb'
// and gl_sl<0)).
QString averageSettingRowsSql() { return averageRowsSql(AvgSets | AvgSetsPos | AvgSetsNeg); }

// t is a column prefix (such as a table alias with its dot), put before each column. For example,
// xs's negative case with t "g." gives g.gl_flag='xs' and g.gl_sl<0. A MoveRows::All case tests
// the flag alone.
QString moveCaseCondition(const MovementKind &k, const MoveCase &c, const QString &t)
{
    QString s = t + QStringLiteral("gl_flag='") + QLatin1String(k.flag) + QLatin1Char('\'');
    if (c.rows == MoveRows::Positive) s += QStringLiteral(" and ") + t + QStringLiteral("gl_sl>0");
    if (c.rows == MoveRows::Negative) s += QStringLiteral(" and ") + t + QStringLiteral("gl_sl<0");
    return s;
}
