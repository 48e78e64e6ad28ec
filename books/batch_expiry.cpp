#include "books/batch_expiry.h"
#include "base/clock.h"
#include "base/money_shares.h"
#include "base/numbers.h"
#include "base/prompter.h"
#include "base/refusal.h"
#include "base/text_safe.h"
#include "books/data_module.h"
#include "books/doc_kinds.h"
#include "books/doc_lines.h"
#include "books/line_cost.h"
#include "books/login_state.h"
#include "books/schema.h"

#include <QHash>
#include <QStringList>
#include <algorithm>
#include <cmath>

QDate batchExpiryHorizon(int days, const QDate &today)
{
    const QDate h = today.addDays(days);
    return h.isValid() && h.year() >= 1 && h.year() <= 9999 ? h : QDate();
}

BatchExpirySelect batchExpirySelect(const QString &ck, const QString &key, int days, const QDate &today)
{
    const QDate horizon = batchExpiryHorizon(days, today);
    const QString k = QLatin1Char('%') + key + QLatin1Char('%');
    const QString c = ck.isEmpty() ? QStringLiteral("-1") : ck;
    return {QStringLiteral("select a.*,b.g_name,b.dw_name,b.gg_name,b.g_sccs,c.ck_name "
                           "from jxc_tkc a,jxc_goods b,jxc_ckxx c where a.g_sn=b.g_sn and a.ck_sn=c.ck_sn and a.t_sl>0 "
                           "and (?='-1' or a.ck_sn=?) and (b.g_sn like ? or b.g_name like ? or b.g_jm like ?) "
                           "and a.t_ph<>'' and a.t_yxq<>'' and a.t_yxq<>'0000-00' "
                           "and (length(a.t_yxq)<=7 and a.t_yxq<=? or length(a.t_yxq)>7 and substr(a.t_yxq,1,10)<=?) "
                           "order by a.id"),
            {c, c, k, k, k, horizon.toString(QStringLiteral("yyyy-MM")), horizon.toString(QStringLiteral("yyyy-MM-dd"))}};
}

BatchOrder batchProposalOrder(const QString &a, const QDate &today, double wanted)
{
    // Expired as outboundBatchExpired has it: a batch number and an expiry
    // before this month.
    const QString expired = QStringLiteral("trim(ifnull(%1t_ph,''))<>'' and ifnull(%1t_yxq,'') not in ('','0000-00') and %1t_yxq<?")
                                .arg(a);
    const QString undated = QStringLiteral("trim(ifnull(%1t_ph,''))='' or ifnull(%1t_yxq,'') in ('','0000-00')").arg(a);
    // The expiry as a date: a bare month is its first day.
    const QString day = QStringLiteral("case when length(%1t_yxq)=7 then %1t_yxq||'-01' else substr(%1t_yxq,1,10) end").arg(a);
    const QString sql = QStringLiteral("order by case when ifnull(%1t_sl,0)<=0 then 3 when %2 then 2 when %1t_sl>=? then 0 "
                                       "else 1 end,case when %3 then 1 else 0 end,%4,%1id")
                            .arg(a, expired, undated, day);
    return {sql, {today.toString(QStringLiteral("yyyy-MM")), wanted > 0 ? wanted : 0.0}};
}

OutboundBatch firstExpiringBatch(const QString &gSn, const QString &ckSn, double wanted)
{
    const BatchOrder order = batchProposalOrder(QString(), sysToday(), wanted);
    Params ps{gSn, ckSn};
    ps += order.params;
    const ResultSet r = openSelect(QStringLiteral("select t_ph,t_yxq,t_scrq,t_mjph,t_sl from jxc_tkc where t_sl>0 and g_sn=? "
                                                  "and ck_sn=? %1 limit 1")
                                       .arg(order.sql),
                                   ps);
    OutboundBatch b;
    if (r.isEmpty()) return b;
    b.found = true;
    b.sl = r.num(0, 4);
    b.ph = r.text(0, 0);
    b.yxq = r.text(0, 1);
    b.scrq = r.text(0, 2);
    b.mjph = r.text(0, 3);
    return b;
}

QString batchKey(const QString &ph, const QString &yxq, const QString &scrq, const QString &mjph)
{
    return ph + QChar(1) + yxq + QChar(1) + scrq + QChar(1) + mjph;
}

namespace {

// The batches of the product in the warehouse holding stock, in the
// proposal order.
ResultSet stockedBatches(const QString &gSn, const QString &ckSn)
{
    const BatchOrder order = batchProposalOrder(QString(), sysToday());
    Params ps{gSn, ckSn};
    ps += order.params;
    return openSelect(QStringLiteral("select t_ph,t_yxq,t_scrq,t_mjph,t_sl from jxc_tkc where t_sl>0 and g_sn=? and ck_sn=? %1")
                          .arg(order.sql),
                      ps);
}

// What the lines take of each batch (base units), by its texts; `also`
// counted too.
QHash<QString, double> takenOf(const QString &gSn, const QVector<DocLinesTaking> &taken, const QVector<BatchShare> &also = {})
{
    QHash<QString, double> used;
    for (const DocLinesTaking &lines : taken) {
        const ResultSet t = openSelect(QStringLiteral("select ifnull(%4,''),ifnull(t_yxq,''),ifnull(t_scrq,''),ifnull(t_mjph,''),"
                                                      "sum(%1) from %2 where g_sn=? and %3 group by 1,2,3,4")
                                           .arg(lines.baseQty, lines.table, lines.where, lines.phCol),
                                       Params{gSn} + lines.params);
        for (int r = 0; r < t.rowCount(); ++r)
            used[batchKey(t.text(r, 0), t.text(r, 1), t.text(r, 2), t.text(r, 3))] += t.num(r, 4);
    }
    for (const BatchShare &b : also) used[batchKey(b.ph, b.yxq, b.scrq, b.mjph)] += b.qty;
    return used;
}
} // namespace

QVector<BatchShare> allocateOutbound(const QString &gSn, const QString &ckSn, double qty, double factor,
                                     const QVector<DocLinesTaking> &taken)
{
    return allocateOutbound(gSn, ckSn, qty, factor, taken, {});
}

double outboundAvailable(const QString &gSn, const QString &ckSn, const QVector<DocLinesTaking> &taken)
{
    const ResultSet rows = stockedBatches(gSn, ckSn);
    const QHash<QString, double> used = takenOf(gSn, taken);
    double sum = 0;
    for (int r = 0; r < rows.rowCount(); ++r)
        sum += std::max(0.0, lineQty(rows.num(r, 4) - used.value(batchKey(rows.text(r, 0), rows.text(r, 1), rows.text(r, 2),
                                                                            rows.text(r, 3)))));
    return lineQty(sum);
}

UnitsFit unitsThatFit(double free, double factor, double wanted)
{
    UnitsFit fit;
    const double f = factor > 0 ? factor : 1.0;
    free = lineQty(free);
    wanted = lineQty(wanted);
    if (free <= 0 || wanted <= 0) return fit;
    if (!qtyAbove(baseQty(wanted, f), free)) {
        fit.units = wanted;
        return fit;
    }
    // The most at the quantity decimals whose base quantity the batch holds.
    const double scale = std::pow(10.0, std::clamp(cbjsNum, 0, 8));
    const double most = std::floor(free / f * scale + 1e-9) / scale;
    if (baseQty(most, f) == free) {
        fit.units = most;
        return fit;
    }
    // They would leave the batch a part of a piece: whole units only; with
    // quantity decimals the rest of the batch could go in pieces.
    fit.units = std::min(most, std::floor(free / f + 1e-9));
    fit.cut = scale > 1;
    return fit;
}

UnitsHeld outboundHeld(const QString &gSn, const QString &ckSn, double qty, double factor, const QVector<DocLinesTaking> &taken,
                       const QVector<BatchShare> &alsoTaken)
{
    UnitsHeld h;
    const ResultSet rows = stockedBatches(gSn, ckSn);
    const QHash<QString, double> used = takenOf(gSn, taken, alsoTaken);
    for (int r = 0; r < rows.rowCount(); ++r) {
        const double free =
            lineQty(rows.num(r, 4) - used.value(batchKey(rows.text(r, 0), rows.text(r, 1), rows.text(r, 2), rows.text(r, 3))));
        if (free <= 0) continue;
        h.units += unitsThatFit(free, factor, qty).units;
        h.base += free;
    }
    return h;
}

bool UnitsHeld::piecesTakeMore(double qty, double factor) const
{
    return qtyAbove(qty, units) && qtyAbove(base, baseQty(units, factor > 0 ? factor : 1.0));
}

UnitShares allocateOutboundInUnits(const QString &gSn, const QString &ckSn, double qty, double factor,
                                   const QVector<DocLinesTaking> &taken)
{
    UnitShares u;
    bool cut = false;
    u.shares = allocateOutbound(gSn, ckSn, qty, factor, taken, {}, &cut);
    const double f = factor > 0 ? factor : 1.0;
    if (f == 1 || u.shares.isEmpty()) return u;
    // Whole units of which a batch would give only a part (half a box at
    // quantity decimals), or only by keeping a part of a piece, go in base
    // units.
    const auto whole = [](double q) { return std::abs(q - std::round(q)) < 1e-9; };
    const bool inParts =
        cut || (whole(qty) && std::any_of(u.shares.cbegin(), u.shares.cend(), [&](const BatchShare &s) { return !whole(s.qty); }));
    if (!inParts && !outboundHeld(gSn, ckSn, qty, f, taken).piecesTakeMore(qty, f)) return u;
    u.shares = allocateOutbound(gSn, ckSn, baseQty(qty, f), 1, taken);
    u.inBase = true;
    return u;
}

QVector<BatchShare> fillFromBatches(const ResultSet &rows, const QHash<QString, double> &used, double factor, double &left,
                                    bool *cut)
{
    QVector<BatchShare> out;
    left = lineQty(left);
    for (int r = 0; r < rows.rowCount() && left > 0; ++r) {
        BatchShare s{rows.text(r, 0), rows.text(r, 1), rows.text(r, 2), rows.text(r, 3), 0};
        // What the batch still holds, compared at the quantity decimals.
        const double free = lineQty(rows.num(r, 4) - used.value(batchKey(s.ph, s.yxq, s.scrq, s.mjph)));
        const UnitsFit fit = unitsThatFit(free, factor, left);
        if (fit.cut && cut) *cut = true;
        if (fit.units <= 0) continue;
        s.qty = fit.units;
        left = lineQty(left - s.qty);
        out << s;
    }
    return out;
}

QVector<BatchShare> allocateOutbound(const QString &gSn, const QString &ckSn, double qty, double factor,
                                     const QVector<DocLinesTaking> &taken, const QVector<BatchShare> &alsoTaken, bool *cut)
{
    QVector<BatchShare> out;
    const ResultSet rows = stockedBatches(gSn, ckSn);
    if (rows.isEmpty()) return out;
    // What the document's lines take of each batch, by its texts (a line
    // without batch number names none).
    const QHash<QString, double> used = takenOf(gSn, taken, alsoTaken);
    double left = lineQty(qty);
    out = fillFromBatches(rows, used, factor, left, cut);
    if (left > 0) {
        if (out.isEmpty()) {
            const int r = rows.rowCount() - 1;
            out << BatchShare{rows.text(r, 0), rows.text(r, 1), rows.text(r, 2), rows.text(r, 3), 0};
        }
        out.last().qty = lineQty(out.last().qty + left);
    }
    return out;
}

QVector<qint64> writeShares(const LineTable &t, qint64 id, const QVector<BatchShare> &shares, LineRounding r)
{
    QVector<qint64> ids;
    if (shares.isEmpty()) return ids;
    if (!findTableDef(t.table)) throw SqlError::misuse(QStringLiteral("invalid table name: ") + t.table);
    const QString qtyCol = t.prefix + QStringLiteral("_sl");
    const double stored = queryScalar(QStringLiteral("select %1 from %2 where id=?").arg(qtyCol, t.table), {id}).toDouble();
    const RowMoney money = rowMoney(t.table, t.prefix, id);
    Transaction tx(db());
    QVector<double> qtys;
    bool requantified = false;
    for (int i = 0; i < shares.size(); ++i) {
        const BatchShare &s = shares.at(i);
        qint64 row = id;
        if (i > 0) row = copyRow(t.table, id);
        execSql(QStringLiteral("update %1 set t_ph=?,t_yxq=?,t_scrq=?,t_mjph=? where id=?").arg(t.table),
                {s.ph, s.yxq, s.scrq, s.mjph, row});
        if (shares.size() > 1 || lineQty(s.qty) != lineQty(stored)) {
            editLineValue(t, row, QStringLiteral("sl"), QString::number(s.qty, 'f', std::clamp(cbjsNum, 0, 8)), r);
            requantified = true;
        }
        ids << row;
        qtys << lineQty(s.qty);
    }
    // The edits worked each share's amounts out of its price; the line
    // keeps what it came to.
    if (requantified) partRowMoney(money, ids, qtys);
    tx.commit();
    return ids;
}

RowMoney rowMoney(const QString &table, const QString &prefix, qint64 id)
{
    RowMoney m{table, {}, {}};
    for (const char *c : {"je", "taxje", "zje", "zhje", "zcb"})
        if (const QString col = prefix + QLatin1Char('_') + QLatin1String(c); tableHasColumn(table, col)) m.cols << col;
    if (m.cols.isEmpty()) return m;
    const ResultSet v = openSelect(QStringLiteral("select %1 from %2 where id=?").arg(m.cols.join(QLatin1Char(',')), table), {id});
    if (v.isEmpty()) {
        m.cols.clear();
        return m;
    }
    // A column the row leaves empty stays empty.
    RowMoney held{table, {}, {}};
    for (int c = 0; c < m.cols.size(); ++c) {
        if (v.value(0, c).isNull()) continue;
        held.cols << m.cols[c];
        held.values << v.num(0, c);
    }
    return held;
}

void partRowMoney(const RowMoney &m, const QVector<qint64> &rows, const QVector<double> &weights)
{
    if (m.cols.isEmpty() || rows.isEmpty()) return;
    const int places = linePlaces();
    // Each column parted on its own by the same weights: the amount and the
    // tax each add up to the line's, each part's share of either within a
    // unit of the line places of its fair part and of the line's sign.
    QVector<QVector<double>> parts;
    for (double v : m.values) parts << sharesOf(v, weights, places);
    // A line whose total is its amount and its tax keeps that in every part:
    // a part's total is its amount and its tax. A line whose total was
    // rounded apart from them parts its total as it stands.
    const auto at = [&](const char *suffix) {
        for (int c = 0; c < m.cols.size(); ++c)
            if (m.cols[c].endsWith(QLatin1Char('_') + QLatin1String(suffix))) return c;
        return -1;
    };
    if (const int je = at("je"), tax = at("taxje"), zje = at("zje");
        je >= 0 && tax >= 0 && zje >= 0 && std::fabs(m.values[zje] - m.values[je] - m.values[tax]) < 5e-9) {
        for (int i = 0; i < rows.size(); ++i) parts[zje][i] = roundN(parts[je][i] + parts[tax][i], 8);
        // The total as first entered, where it is the total, stays it.
        if (const int zhje = at("zhje"); zhje >= 0 && std::fabs(m.values[zhje] - m.values[zje]) < 5e-9)
            parts[zhje] = parts[zje];
    }
    const QString sets = m.cols.join(QStringLiteral("=?,")) + QStringLiteral("=?");
    for (int i = 0; i < rows.size(); ++i) {
        Params ps;
        for (const QVector<double> &p : parts) ps << p[i];
        ps << rows[i];
        execSql(QStringLiteral("update %1 set %2 where id=?").arg(m.table, sets), ps);
    }
}

namespace {
// A stored date text and a shown one name the same day: "yyyy-MM" is the
// month's first day, a longer text its first ten characters.
bool sameDay(const QString &stored, const QString &shown)
{
    if (stored == shown) return true;
    const auto day = [](const QString &s) { return s.size() == 7 ? s + QStringLiteral("-01") : s.left(10); };
    return !stored.isEmpty() && !shown.isEmpty() && day(stored) == day(shown);
}
} // namespace

LineBatchTexts lineBatchTexts(const QString &gSn, const LineBatchTexts &shown)
{
    LineBatchTexts t;
    const QString ph = shown.ph.trimmed();
    if (ph.isEmpty()) return t;
    const QString mjph = shown.mjph.trimmed();
    // The rows of the batch, one with the sterilisation batch shown first.
    const ResultSet rows = openSelect(QStringLiteral("select t_ph,t_mjph,t_yxq,t_scrq from jxc_tkc where g_sn=? and t_ph in (?,?) "
                                                     "order by case when t_ph=? then 0 else 1 end,"
                                                     "case when ifnull(t_mjph,'') in (?,?) then 0 else 1 end,id desc"),
                                      {gSn, ph, shown.ph, ph, mjph, shown.mjph});
    if (rows.isEmpty()) {
        t.ph = sqlSafe(ph);
        t.mjph = sqlSafe(mjph);
        t.yxq = shown.yxq;
        t.scrq = shown.scrq;
        return t;
    }
    t.ph = rows.text(0, 0);
    const QString storedMjph = rows.text(0, 1);
    t.mjph = storedMjph.trimmed() == mjph ? storedMjph : sqlSafe(mjph);
    t.yxq = shown.yxq;
    t.scrq = shown.scrq;
    // The row whose dates the editor shows gives its texts.
    for (int r = 0; r < rows.rowCount(); ++r) {
        if (rows.text(r, 0) != t.ph) continue;
        if (sameDay(rows.text(r, 2), shown.yxq)) t.yxq = rows.text(r, 2);
        if (sameDay(rows.text(r, 3), shown.scrq)) t.scrq = rows.text(r, 3);
        if (t.yxq == rows.text(r, 2)) break;
    }
    return t;
}

bool outboundBatchExpired(const QString &ph, const QString &yxq, const QDate &today)
{
    if (ph.trimmed().isEmpty()) return false;
    if (yxq.isEmpty() || yxq == QLatin1String("0000-00")) return false;
    return yxq < today.toString(QStringLiteral("yyyy-MM"));
}

bool salesExpiryAllows(const QString &ph, const QString &yxq, const QDate &today, Prompter &prompter)
{
    if (!outboundBatchExpired(ph, yxq, today)) return true;
    if (sysParams.refuseExpiredSale) throw Refusal(kSaleExpiredRefused);
    return prompter.yesNo(kSaleExpiredAsk, kQuestionCaption);
}
