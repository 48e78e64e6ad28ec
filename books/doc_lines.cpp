/*
 * Implements the line editor's arithmetic and the writing of one line row. LineCalc's handlers
 * chain a typed price through priceChanged, taxChanged and setZje; priceGuard and totalGuard stop
 * a derived price from starting that chain again. writeLine gathers only the columns the target
 * table has, then inserts or updates by mode, limited to the window's own row through editedRow
 * and lineRow. editLineValue edits one field in place with SQL inside a transaction: the quantity
 * first, then the amounts by the rounding mode. Quantities pass through lineQty so stored rows
 * agree with stock checks.
 */
#include "books/doc_lines.h"
#include "base/refusal.h"
#include "books/doc_cart.h"
#include "base/numbers.h"
#include "base/sql_conn.h"
#include "books/data_module.h"
#include "books/doc_kinds.h"
#include "books/doc_refit.h"
#include "books/line_cost.h"
#include "books/login_state.h"
#include "books/prices.h"

#include <cmath>

double LineCalc::round(double x) const { return roundN(x, places); }

// NaN and infinities pass through unrounded; every finite quantity is rounded to cbjsNum decimals.
double lineQty(double qty) { return std::isfinite(qty) ? roundN(qty, cbjsNum) : qty; }
// Rounding before multiplying matters: with 2 decimals, q 0.333 and factor 3 give 0.33 × 3 = 0.99,
// not the 1.00 that rounding 0.999 would give.
double baseQty(double q, double factor) { return lineQty(lineQty(q) * factor); }
bool qtyAbove(double qty, double stock) { return lineQty(qty) > lineQty(stock); }
// The 1e-9 nudges a positive value stored just below a half past it, so SQL rounding lands where
// roundN does.
QString lineQtySql(const QString &expr) { return QStringLiteral("round((%1)+0.000000001,%2)").arg(expr).arg(cbjsNum); }

// The discounted tax-inclusive price is rounded before the quantity multiplies it: taxPrice 11.3,
// discount 0.9 gives 10.17, and qty 3 gives 30.51.
void LineCalc::setZje()
{
    total = round(taxPrice * discount) * qty;
    if (zjews) total = roundN(total, jews);
}

// Under totalGuard the price set by deriveFromTotal must not overwrite the typed total. Price 10
// at tax 13 gives taxPrice 11.3.
void LineCalc::taxChanged()
{
    if (totalGuard) return;
    taxPrice = round(price * taxFactor());
    setZje();
}

void LineCalc::discountChanged()
{
    if (!totalGuard) setZje();
}

// A raised guard swallows exactly this one change and clears itself.
void LineCalc::priceChanged()
{
    if (priceGuard) {
        priceGuard = false;
        return;
    }
    taxChanged();
}

void LineCalc::setPrice(double p)
{
    price = p;
    priceChanged();
}

// The guard keeps setPrice from recomputing taxPrice out of the back-derived price, so the typed
// value stands: 11.3 at tax 13 gives price 10. The total then follows the typed taxPrice.
void LineCalc::taxPriceTyped()
{
    priceGuard = true;
    setPrice(tax > 0 ? round(taxPrice / taxFactor()) : taxPrice);
    setZje();
    priceGuard = false;
}

// With discounts, the discount is derived from the typed total (27 over taxPrice 10 × qty 3 gives
// 0.9), and setZje recomputes the total from it; a zero qty or taxPrice leaves everything as it
// was. Without discounts, the price is derived from the total and the tax factor.
void LineCalc::totalTyped(bool discountsOn)
{
    if (discountsOn) {
        if (qty != 0 && taxPrice != 0) {
            const double typed = total;
            discount = typed / (taxPrice * qty);
            discountChanged();
        }
    } else {
        if (qty != 0) setPrice(round(total / qty / taxFactor()));
        taxPrice = round(taxFactor() * price);
    }
    // Raised afterwards, the guard holds back the next price change, the one the derived price
    // produces.
    priceGuard = true;
}

// The guard keeps setPrice from rounding taxPrice; here taxPrice stays unrounded.
void LineCalc::unitChanged(double unitPrice)
{
    priceGuard = true;
    setPrice(unitPrice);
    taxPrice = taxFactor() * price;
    setZje();
}

// The guard stops setPrice from reaching taxChanged. Tax and discount are reset, so price = total
// ÷ qty (30 over 4 gives 7.5); a zero qty keeps the old price.
void LineCalc::deriveFromTotal()
{
    totalGuard = true;
    discount = 1;
    tax = 0;
    if (qty != 0) setPrice(total / qty);
    taxPrice = price;
    totalGuard = false;
}

// An invalid date is returned as given, and negative months count as 0; a 31st moved into a 30-day
// month lands on the 30th.
QDate expiryFrom(const QDate &production, int months, bool posrq)
{
    if (!production.isValid()) return production;
    QDate d = production.addMonths(qMax(0, months)); // Qt keeps the day or takes the month's last one
    return posrq ? d.addDays(-1) : d;
}

// Price 10, taxPrice 11.3, qty 3 and discount 0.9 give je 27 and taxje 3 × 1.3 × 0.9 = 3.51; zje
// is copied as shown, not recomputed.
void completeLineAmounts(LineValues &v, const LineCalc &c)
{
    const double P = c.round(c.price), T = c.round(c.taxPrice);
    v.dj = P;
    v.taxdj = T;
    v.sl = c.qty;
    v.dzl = c.discount;
    v.tax = c.tax;
    v.zje = c.total;
    v.je = c.qty * P * c.discount;
    v.taxje = c.qty * (T - P) * c.discount;
    if (c.zjews) {
        v.je = roundN(v.je, c.jews);
        v.taxje = roundN(v.taxje, c.jews);
    }
}

// own.cond is appended right after the number test, so it carries its own connector, and only the
// window's lines under the number are deleted.
void discardOperatorLines(const DocKind &kind, const QString &docNo)
{
    const OwnLines own = ownLines(kind, docNo);
    execSql(QStringLiteral("delete from %1 where %2=?%3")
                .arg(QString::fromLatin1(kind.lines), QString::fromLatin1(kind.number), own.cond),
            Params{docNo} + own.params);
}


// A cart row needs its id and the window's ownership. An empty entry number selects by id alone.
// An entry number whose kind is unknown, or whose line table is not `table`, gives the condition
// "0", which matches no row.
OwnLines lineRow(const QString &table, qint64 id, bool inCart, const QString &entryNo)
{
    if (inCart) return {QStringLiteral("id=? and ") + cart::own(), Params{id} + cart::ownParams()};
    if (entryNo.isEmpty()) return {QStringLiteral("id=?"), {id}};
    const DocKind *k = docKindOf(entryNo);
    if (!k || QLatin1String(k->lines) != table) return {QStringLiteral("0"), {}};
    return windowLine(*k, entryNo, id);
}

// `cols` and `table` go into the statement text; only the row's condition values are bound.
ResultSet lineRowValues(const QString &table, const QString &cols, qint64 id, bool inCart, const QString &entryNo)
{
    const OwnLines row = lineRow(table, id, inCart, entryNo);
    return openSelect(QStringLiteral("select %1 from %2 where %3").arg(cols, table, row.cond), row.params);
}

// DocModi without a number gets "0", so nothing matches; only DocModi passes the entry number on,
// so every other document mode addresses the line by id.
OwnLines editedRow(const DocKind &kind, LineEditMode mode, qint64 rowId, const QString &docNo)
{
    const bool inCart = mode == LineEditMode::CartAdd || mode == LineEditMode::CartModi;
    if (mode == LineEditMode::DocModi && docNo.isEmpty()) return {QStringLiteral("0"), {}};
    return lineRow(inCart ? QString::fromLatin1(kind.cart) : QString::fromLatin1(kind.lines), rowId, inCart,
                   mode == LineEditMode::DocModi ? docNo : QString());
}

QString editedRowRefusal(const DocKind &kind, LineEditMode mode, qint64 rowId, const QString &docNo)
{
    const bool inCart = mode == LineEditMode::CartAdd || mode == LineEditMode::CartModi;
    const LineTable t = inCart ? cartLineTable(kind) : docLineTable(kind);
    return lineGoneUnless(t.table, editedRow(kind, mode, rowId, docNo));
}

MarkSet pickedBatchMark(const QString &table, const QString &phCol, const QString &ph, const QString &yxq, const QString &scrq,
                        const QString &mjph)
{
    // A table without the mark column, or without the batch column, gets an empty set, and callers
    // then add nothing.
    if (!tableHasColumn(table, QStringLiteral("t_phfp")) || !tableHasColumn(table, phCol)) return {};
    // The case reads the texts stored before the update.
    return {QStringLiteral("t_phfp=case when ifnull(%1,'')=? and ifnull(t_yxq,'')=? and ifnull(t_scrq,'')=? and "
                           "ifnull(t_mjph,'')=? then t_phfp else 0 end")
                .arg(phCol),
            {ph, yxq, scrq, mjph}};
}

QString writeLine(const DocKind &kind, LineEditMode mode, qint64 rowId, const QString &docNo, const QString &date,
                  const LineValues &v, bool acceptance, bool receivedAll)
{
    const bool cart = mode == LineEditMode::CartAdd || mode == LineEditMode::CartModi;
    const LineTable t = cart ? cartLineTable(kind) : docLineTable(kind);
    QStringList cols;
    Params vals;
    // Only the columns the table has: a kind's lines keep what they keep; a
    // column put again (a kind's extra value) takes the later value.
    auto put = [&cols, &vals, &t](const QString &c, const QVariant &x) {
        if (c.isEmpty() || !tableHasColumn(t.table, c)) return;
        if (const int i = int(cols.indexOf(c)); i >= 0) {
            vals[i] = x;
            return;
        }
        cols << c;
        vals << x;
    };
    auto own = [&t](const char *s) { return t.prefix + QLatin1Char('_') + QLatin1String(s); };
    const double sl = lineQty(v.sl), zsl = lineQty(v.zsl);
    put(own("dj"), v.dj);
    put(own("sl"), sl);
    put(own("zje"), v.zje);
    put(own("je"), v.je);
    put(own("tax"), v.tax);
    put(own("taxdj"), v.taxdj);
    put(own("taxje"), v.taxje);
    // The received column takes the quantity only with receivedAll, else 0.
    if (!t.received.isEmpty()) put(t.received, receivedAll ? sl : 0.0);
    put(own("zsl"), zsl);
    // The unit's factor where the kind's lines keep one (a kind's extra
    // value, put later, stands).
    if (kind.qtyCols.factor && sl > 0) put(QString::fromLatin1(kind.qtyCols.factor), zsl / sl);
    put(QStringLiteral("dw_name"), v.dw);
    put(QStringLiteral("g_sptm"), v.sptm);
    put(own("dzl"), v.dzl);
    // Cart rows keep their note in ts_note; document lines prefer the _bz column where the table
    // has one.
    put(cart ? own("note") : (tableHasColumn(t.table, own("bz")) ? own("bz") : own("note")), v.bz);
    put(QStringLiteral("t_ph"), v.ph);
    put(QStringLiteral("t_mjph"), v.mjph);
    put(QStringLiteral("t_yxq"), v.yxq);
    put(QStringLiteral("t_scrq"), v.scrq);
    if (acceptance) {
        put(QStringLiteral("t_jhrq"), v.jhrq);
        put(QStringLiteral("t_zlzk"), v.zlzk);
        put(QStringLiteral("t_ccbg"), v.ccbg);
        put(QStringLiteral("t_ysjl"), v.ysjl);
        put(QStringLiteral("t_ysrq"), v.ysrq);
        put(QStringLiteral("t_ysr"), v.ysr);
    }
    // Extras are put last, so each replaces any value the kit put under the same column.
    for (const auto &e : v.extra) put(e.first, e.second);
    const QString &table = t.table;
    const auto insert = [&] {
        QStringList marks;
        for (int i = 0; i < cols.size(); ++i) marks << QStringLiteral("?");
        execSql(QStringLiteral("insert into %1 (%2) values (%3)").arg(table, cols.join(','), marks.join(',')), vals);
    };
    switch (mode) {
    case LineEditMode::CartAdd:
        // The owner goes through put, but g_sn and a_name are appended unchecked, so the cart
        // table must have them.
        put(kOwnerColumn, lineOwner()); // the window's own cart row
        cols << QStringLiteral("g_sn") << QStringLiteral("a_name");
        vals << v.gSn << adminName;
        insert();
        return docNo;
    case LineEditMode::DocNew: {
        // Refitting the number, inserting the line and marking the window's lines commit together;
        // the refitted number is returned.
        Transaction tx(db());
        const QString no = refitDocNo(kind, docNo, date);
        cols << QString::fromLatin1(kind.number) << QStringLiteral("g_sn") << QStringLiteral("a_name");
        vals << no << v.gSn << adminName;
        insert();
        markOwnLines(kind, no);
        tx.commit();
        return no;
    }
    // A pending document's line also records the operator who changed it, then shares the update
    // path.
    case LineEditMode::PendingModi:
        cols << QStringLiteral("a_name");
        vals << adminName;
        [[fallthrough]];
    case LineEditMode::CartModi:
    case LineEditMode::DocModi: {
        QStringList sets;
        for (const QString &c : cols) sets << c + QStringLiteral("=?");
        // The batch-mark values follow the column values, so the placeholders line up with sets.
        if (const MarkSet m = pickedBatchMark(table, QStringLiteral("t_ph"), v.ph, v.yxq, v.scrq, v.mjph); !m.set.isEmpty()) {
            sets << m.set;
            vals += m.params;
        }
        const OwnLines row = editedRow(kind, mode, rowId, docNo);
        // No row updated means the row is no longer the window's to write.
        if (execSql(QStringLiteral("update %1 set %2 where %3").arg(table, sets.join(','), row.cond), vals + row.params) == 0)
            throw Refusal(kLineGone);
        return docNo;
    }
    }
    return docNo;
}

LineTable cartLineTable(const DocKind &kind) { return {QString::fromLatin1(kind.cart), QStringLiteral("ts"), QString()}; }

// A received column is given only when the kind names one and its line table has it.
LineTable docLineTable(const DocKind &kind)
{
    return {QString::fromLatin1(kind.lines), QString::fromLatin1(kind.lineCols),
            *kind.received ? lineColumnIf(kind, kind.received) : QString()};
}

QString editLineValue(const LineTable &t, qint64 id, const QString &field, const QString &typed, LineRounding r,
                      const std::function<QString()> &refusal)
{
    const QString text = typed.trimmed();
    double v = 0;
    // A text that is not a number returns its message before the transaction opens.
    if (!text.isEmpty()) {
        try {
            v = strToFloat(text);
        } catch (const ConvertError &) {
            return notANumberText(text, QString());
        }
    }
    // Prices and tax floor at 0; quantity and discount fall back to 1 when empty or not above 0.
    const bool fixZero = field == QLatin1String("dj") || field == QLatin1String("taxdj") || field == QLatin1String("tax");
    if (fixZero) {
        if (text.isEmpty() || v < 0) v = 0;
    } else if (text.isEmpty() || v <= 0) {
        v = 1;
    }
    const int P = csXsws, N = linePlaces();
    // Column names: "dj" -> "jh_dj"; a statement with %dj ... placeholders.
    const auto col = [&t](const char *s) { return t.prefix + QLatin1Char('_') + QLatin1String(s); };
    const auto has = [&t, &col](const char *s) { return tableHasColumn(t.table, col(s)); };
    // Longer names are replaced before the ones they start with ("taxdj" before "tax", "zsl"
    // before "sl"), so "%taxdj" is never split.
    const auto stmt = [&t, &col](QString sql) {
        for (const char *s : {"zcb", "cbj", "taxdj", "taxje", "dzl", "tax", "zje", "zsl", "dj", "je", "sl"})
            sql.replace(QLatin1Char('%') + QLatin1String(s), col(s));
        return QStringLiteral("update ") + t.table + QStringLiteral(" set ") + sql + QStringLiteral(" where id=?");
    };
    // The row id is always the last bound value.
    const auto run = [id](const QString &sql, Params ps = {}) {
        ps << id;
        execSql(sql, ps);
    };
    const QString e = QStringLiteral("+0.000000001");
    Transaction tx(db());
    // A refusal text returns with the transaction left uncommitted, so nothing is written.
    if (refusal) {
        if (const QString no = refusal(); !no.isEmpty()) return no;
    }
    const bool sl = field == QLatin1String("sl");
    if (sl) {
        double f = 1;
        // The unit's factor is looked up from the row's product and unit only with auxiliary units
        // on; otherwise it is 1.
        if (isTrue(csFzdw)) {
            const ResultSet rs = openSelect(QStringLiteral("select g_sn,dw_name from %1 where id=?").arg(t.table), {id});
            if (rs.rowCount()) f = dwFactor(rs.text(0, 0), rs.text(0, 1));
        }
        v = lineQty(v);
        if (v <= 0) v = 1; // a quantity below the decimals kept
        QString sets = QStringLiteral("%sl=?");
        Params ps{v};
        if (has("zsl")) {
            sets += QStringLiteral(",%zsl=?");
            ps << baseQty(v, f);
        }
        if (!t.received.isEmpty()) {
            sets += QLatin1Char(',') + t.received + QStringLiteral("=?");
            // With cs_sprk on, the received quantity is reset to 0 instead of following.
            ps << (isTrue(csSprk) ? 0.0 : v);
        }
        // A line that carries its cost keeps its total cost with the quantity.
        if (has("cbj") && has("zcb")) {
            sets += QStringLiteral(",%zcb=") + lineCostSql(QStringLiteral("?"), QStringLiteral("ifnull(%cbj,0)"));
            ps << v;
        }
        run(stmt(sets), ps);
    }
    // Without tax columns, only dj, dzl and sl edits write anything; a tax or taxdj edit returns
    // "" with nothing written. The total becomes round(dj × dzl, P) × sl, rounded to N.
    if (!has("taxdj")) {
        // Price and quantity only: the total follows them.
        if (field == QLatin1String("dj") || (field == QLatin1String("dzl") && has("dzl")))
            run(stmt(QStringLiteral("%1=?").arg(col(field == QLatin1String("dj") ? "dj" : "dzl"))), {v});
        else if (!sl)
            return QString();
        const QString unit = has("dzl") ? QStringLiteral("round(%dj*%dzl%1,%2)").arg(e).arg(P) : QStringLiteral("%dj");
        run(stmt(QStringLiteral("%zje=round(%1*%sl%2,%3)").arg(unit, e).arg(N) +
                 (has("je") ? QStringLiteral(",%je=round(%1*%sl%2,%3)").arg(unit, e).arg(N) : QString())));
        tx.commit();
        return QString();
    }
    const bool oneStep = r == LineRounding::OneStep;
    // Two-step rounding, traced with dj 10, taxdj 11.3, dzl 0.9, sl 3: unitR gives je 9, zje
    // 10.17, taxje 1.17, then lineR gives 27, 30.51, 3.51.
    const QString unitR = QStringLiteral("%je=round(%dj*%dzl%1,%2),%zje=round(%taxdj*%dzl%1,%2),%taxje=round((%taxdj-%dj)*%dzl%1,%2)").arg(e).arg(P);
    const QString lineR = QStringLiteral("%je=round(%je*%sl%1,%2),%zje=round(%zje*%sl%1,%2),%taxje=round(%taxje*%sl%1,%2)").arg(e).arg(N);
    const QString oneR = QStringLiteral("%je=round(%dj*%sl*%dzl%1,%2),%zje=round(%taxdj*%sl*%dzl%1,%2),"
                                        "%taxje=round((%taxdj-%dj)*%sl*%dzl%1,%2)").arg(e).arg(N);
    if (field == QLatin1String("dj")) {
        run(stmt(QStringLiteral("%dj=?,%taxdj=round(?*(1+%tax/100.00)%1,%2)").arg(e).arg(P)), {v, v});
    } else if (sl) {
    } else if (field == QLatin1String("taxdj")) {
        run(stmt(QStringLiteral("%taxdj=?,%dj=round(?/(1+%tax/100.00)%1,%2)").arg(e).arg(P)), {v, v});
    } else if (field == QLatin1String("tax")) {
        run(stmt(QStringLiteral("%tax=?,%taxdj=round(%dj*(1+?/100.00)%1,%2)").arg(e).arg(P)), {v, v});
        if (oneStep) {
            run(stmt(QStringLiteral("%zje=round(%taxdj*%sl*%dzl%1,%2),%taxje=round((%taxdj-%dj)*%sl*%dzl%1,%2)").arg(e).arg(N)));
        } else {
            run(stmt(QStringLiteral("%zje=round(%taxdj*%dzl%1,%2),%taxje=round((%taxdj-%dj)*%dzl%1,%2)").arg(e).arg(P)));
            run(stmt(QStringLiteral("%zje=round(%zje*%sl%1,%2),%taxje=round(%taxje*%sl%1,%2)").arg(e).arg(N)));
        }
        tx.commit();
        return QString();
    } else if (field == QLatin1String("dzl")) {
        if (oneStep) {
            run(stmt(QStringLiteral("%dzl=?")), {v});
            run(stmt(oneR));
        } else {
            run(stmt(QStringLiteral("%dzl=?,%je=round(%dj*?%1,%2),%zje=round(%taxdj*?%1,%2),%taxje=round((%taxdj-%dj)*?%1,%2)")
                         .arg(e)
                         .arg(P)),
                {v, v, v, v});
            run(stmt(lineR));
        }
        tx.commit();
        return QString();
    } else {
        return QString();
    }
    // dj, taxdj and sl edits end here, with all three amounts recomputed.
    if (oneStep) {
        run(stmt(oneR));
    } else {
        run(stmt(unitR));
        run(stmt(lineR));
    }
    tx.commit();
    return QString();
}
