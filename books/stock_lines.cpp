/*
 * Splits outbound quantities and stored document lines across stock batches, reads batch stock,
 * and guards and writes cart and document line rows. outboundShares and lineShares ask the batch
 * allocators for shares, counting what the cart and other document lines already take from each
 * batch. spreadLine reads a stored line, asks lineShares for its split and writes it in one
 * transaction, but only when the split differs from the row as stored. The remaining functions
 * decide whether a line may still be edited, write cart or document rows, and settle what follows
 * a save.
 */
#include "books/doc_refit.h"
#include "books/stock_lines.h"
#include "books/batch_expiry.h"
#include "books/data_module.h"
#include "books/doc_cart.h"
#include "books/line_owner.h"
#include "books/doc_kinds.h"
#include "books/doc_rules.h"
#include "books/login_state.h"
#include "books/rights.h"
#include "books/unit_pieces.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace stocklines {

// Copies the batch fields of firstExpiringBatch's answer for this product, warehouse and wanted
// quantity into a Batch.
Batch earliestBatch(const QString &gSn, const QString &ckSn, double wanted)
{
    const OutboundBatch o = firstExpiringBatch(gSn, ckSn, wanted);
    Batch b;
    b.ph = o.ph;
    b.yxq = o.yxq;
    b.scrq = o.scrq;
    b.mjph = o.mjph;
    b.sl = o.sl;
    return b;
}

QVector<BatchShare> outboundShares(const QString &gSn, const QString &ckSn, double qty, double factor, const Taking &t,
                                   bool *inBase)
{
    // Cart rows count only through the cart's own filter. Document lines count only when both a
    // lines table and a document number are given, so a document without a number takes nothing.
    QVector<DocLinesTaking> taking;
    if (!t.cart.isEmpty()) taking << DocLinesTaking{t.cart, t.cartQty, cart::own(), cart::ownParams()};
    if (!t.lines.isEmpty() && !t.docNo.isEmpty())
        taking << DocLinesTaking{t.lines, t.linesQty, QStringLiteral("gl_djh=?"), {t.docNo}, t.linesPh};
    QVector<BatchShare> shares;
    // Given inBase, the allocator may answer in base pieces and reports that through it; without
    // it the split stays in units.
    if (inBase) {
        const UnitShares units = allocateOutboundInUnits(gSn, ckSn, qty, factor, taking);
        shares = units.shares;
        *inBase = units.inBase;
    } else {
        shares = allocateOutbound(gSn, ckSn, qty, factor, taking);
    }
    // When no batch gives anything, one share without a batch carries the whole quantity, so
    // callers always get at least one share.
    if (shares.isEmpty()) shares = {BatchShare{{}, {}, {}, {}, qty}};
    return shares;
}

QVector<BatchShare> lineShares(const QString &gSn, const QString &ckSn, const BatchShare &line, double factor,
                               const QVector<DocLinesTaking> &others, bool *inBase)
{
    if (inBase) *inBase = false;
    // A factor of zero or below is taken as 1.
    const double f = factor > 0 ? factor : 1.0;
    const double qty = lineQty(line.qty);
    // A line without a batch, or without a positive quantity, is returned unsplit.
    if (line.ph.trimmed().isEmpty() || qty <= 0) return {line};
    // What the line's batch still holds after the other lines.
    double otherOnBatch = 0;
    for (const DocLinesTaking &t : others)
        otherOnBatch += queryScalar(QStringLiteral("select ifnull(sum(%1),0) from %2 where g_sn=? and %3 and ifnull(%4,'')=? and "
                                                   "ifnull(t_yxq,'')=? and ifnull(t_scrq,'')=? and ifnull(t_mjph,'')=?")
                                        .arg(t.baseQty, t.table, t.where, t.phCol),
                                    Params{gSn} + t.params + Params{line.ph, line.yxq, line.scrq, line.mjph})
                            .toDouble();
    // Only batch rows with positive stock count toward what the warehouse holds.
    const double held = queryScalar(QStringLiteral("select ifnull(sum(t_sl),0) from jxc_tkc where g_sn=? and ck_sn=? and t_ph=? and "
                                                   "ifnull(t_yxq,'')=? and ifnull(t_scrq,'')=? and ifnull(t_mjph,'')=? and t_sl>0"),
                                    {gSn, ckSn, line.ph, line.yxq, line.scrq, line.mjph})
                            .toDouble();
    // A batch the warehouse does not stock (typed, or used up) is the
    // user's: the stock check answers for it.
    if (held <= 0) return {line};
    const double free = lineQty(held - otherOnBatch);
    // The line's quantity is compared in base pieces against the free stock; a line whose pieces
    // fit is left as it is.
    if (!qtyAbove(baseQty(qty, f), free)) return {line};
    // The line keeps its batch for the units it holds; the rest from the
    // other batches, the line's batch counted as taken.
    const auto spread = [&](double q, double fq, double keep, bool *cut) {
        BatchShare whole = line;
        whole.qty = baseQty(q, fq);
        const QVector<BatchShare> rest = allocateOutbound(gSn, ckSn, lineQty(q - keep), fq, others, {whole}, cut);
        // Shares of the rest that land on the line's own batch merge into the first share, and a
        // first share left at zero or below is dropped. An empty answer from the allocator yields
        // no shares at all.
        QVector<BatchShare> out;
        if (rest.isEmpty()) return out;
        BatchShare own = line;
        own.qty = keep;
        out << own;
        for (const BatchShare &b : rest) {
            if (batchKey(b) == batchKey(own))
                out.first().qty = lineQty(out.first().qty + b.qty);
            else
                out << b;
        }
        if (out.first().qty <= 0) out.removeFirst();
        return out;
    };
    // The whole units the free stock covers become the part the line keeps on its batch; cut tells
    // whether covering them needed a cut.
    const UnitsFit fit = unitsThatFit(free, f, qty);
    bool cut = fit.cut;
    const QVector<BatchShare> units = spread(qty, f, fit.units, &cut);
    if (units.isEmpty()) return {line};
    // Without an inBase pointer, or with one piece per unit, the split in units is final.
    if (!inBase || f == 1) return units;
    if (!cut && !outboundHeld(gSn, ckSn, qty, f, others).piecesTakeMore(qty, f)) return units;
    // A unit the batches give only by keeping parts of a piece, or not
    // whole while their pieces hold it, goes in pieces: the line's batch
    // gives all it holds.
    const double pieces = baseQty(qty, f);
    // The second spread works in pieces (factor 1) and keeps on the line's batch the free stock,
    // clamped between zero and the line's pieces. If it gives nothing, the unit split stands.
    const QVector<BatchShare> base = spread(pieces, 1, std::max(0.0, std::min(pieces, free)), nullptr);
    if (base.isEmpty()) return units;
    *inBase = true;
    return base;
}

void spreadLine(const LineTable &t, qint64 id, const QString &ckSn, const QVector<DocLinesTaking> &others, LineRounding r)
{
    const QString sl = t.prefix + QStringLiteral("_sl"), zsl = t.prefix + QStringLiteral("_zsl");
    // Without a _zsl column the select reads _sl twice, so the factor comes out 1.
    const bool hasZsl = tableHasColumn(t.table, zsl);
    const ResultSet row = openSelect(QStringLiteral("select g_sn,%1,%2,ifnull(t_ph,''),ifnull(t_yxq,''),ifnull(t_scrq,''),"
                                                    "ifnull(t_mjph,'') from %3 where id=?")
                                         .arg(sl, hasZsl ? zsl : sl, t.table),
                                     {id});
    if (row.isEmpty()) return;
    const double qty = row.num(0, 1);
    // Example: _sl 3 and _zsl 36 give a factor of 12; a zero quantity or total gives 1.
    const double factor = qty > 0 && row.num(0, 2) > 0 ? row.num(0, 2) / qty : 1.0;
    const BatchShare line{row.text(0, 3), row.text(0, 4), row.text(0, 5), row.text(0, 6), qty};
    bool inBase = false;
    const QVector<BatchShare> shares = lineShares(row.text(0, 0), ckSn, line, factor, others, &inBase);
    // A split that matches the stored line (one share, same quantity and batch, still in units)
    // writes nothing.
    if (!inBase && shares.size() == 1 && shares.first().qty == lineQty(qty) && shares.first().ph == line.ph) return;
    // Converting the row to pieces and writing the shares share one transaction, so a failure
    // leaves the row as it was.
    Transaction tx(db());
    if (inBase) rowInPieces(t, id, row.text(0, 0), factor);
    writeShares(t, id, shares, r);
    tx.commit();
}

double batchStock(const QString &gSn, const QString &ckSn, const QString &ph, const QString &yxq, const QString &scrq,
                  const QString &mjph)
{
    // Stock kept without any batch row is the warehouse's total, as the
    // audit's batch test has it.
    if (queryScalar(QStringLiteral("select 1 from jxc_tkc where g_sn=? and ck_sn=? limit 1"), {gSn, ckSn}).isEmpty())
        return queryScalar(QStringLiteral("select kc_sl from jxc_kcsp where g_sn=? and ck_sn=?"), {gSn, ckSn}).toDouble();
    // With an empty batch number, the expiry, production date and other batch fields are matched
    // as empty too, whatever the caller passed.
    const bool none = ph.isEmpty();
    return queryScalar(QStringLiteral("select coalesce(sum(t_sl),0) from jxc_tkc where g_sn=? and ck_sn=? and ifnull(t_ph,'')=? "
                                      "and ifnull(t_yxq,'')=? and ifnull(t_scrq,'')=? and ifnull(t_mjph,'')=?"),
                       {gSn, ckSn, ph, none ? QString() : yxq, none ? QString() : scrq, none ? QString() : mjph})
        .toDouble();
}

bool auditOnSave() { return auditsOnSave(); }

// Returns empty while the line may still change; otherwise docs::pendingRefusal's text. A line
// with no document number gets the fixed already-audited message, and a number with no known kind
// passes.
QString pendingLineRefusal(const QString &linesTable, qint64 lineId, const DocKind *kind)
{
    const QString no = queryScalar(QStringLiteral("select gl_djh from %1 where id=?").arg(linesTable), {lineId});
    if (!kind) kind = docKindOf(no);
    const QString refusal = kind ? docs::pendingRefusal(*kind, no) : QString();
    if (no.isEmpty() || !refusal.isEmpty()) return refusal.isEmpty() ? QStringLiteral("该单据已被审核，不能修改！") : refusal;
    return QString();
}

QString writeCartRow(const QString &table, qint64 rowId, const QString &gSn, const QString &cols, Params values, const MarkSet &mark)
{
    // Id 0 inserts a new cart row stamped with the operator and line owner, ts_dzl 1. Any other id
    // updates only a row the cart filter owns, and kLineGone means no row matched.
    if (rowId == 0) {
        values << gSn << adminName << lineOwner();
        const QString marks = QStringList(int(values.size()), QStringLiteral("?")).join(QLatin1Char(','));
        execSql(QStringLiteral("insert into %1 (%2,g_sn,a_name,a_owner,ts_dzl) values (%3,1)").arg(table, cols, marks), values);
        return QString();
    }
    // Parameters follow the statement's order: column values, then the mark's tail parameters,
    // then the id, then the ownership parameters.
    values += mark.params;
    values << rowId;
    values += cart::ownParams();
    const QString sets = cols.split(QLatin1Char(',')).join(QStringLiteral("=?,")) + QStringLiteral("=?") + mark.tail();
    return execSql(QStringLiteral("update %1 set %2 where id=? and %3").arg(table, sets, cart::own()), values) > 0 ? QString() : kLineGone;
}

QString updateDocLine(const QString &table, const QString &sets, Params values, qint64 rowId, const QString &entryNo, bool pending)
{
    // Lines of a posted document change only through updateWindowLine, and only when the number's
    // kind uses this lines table. Pending lines are updated directly and stamped with the current
    // operator; either way kLineGone means nothing changed.
    if (!pending) {
        const DocKind *k = docKindOf(entryNo);
        return k && QLatin1String(k->lines) == table && updateWindowLine(*k, entryNo, rowId, sets, values) ? QString() : kLineGone;
    }
    values << adminName << rowId;
    return execSql(QStringLiteral("update %1 set %2,a_name=? where id=?").arg(table, sets), values) > 0 ? QString() : kLineGone;
}

AfterSave afterSave(bool auditNow, int lines, const QString &djh, const QString &what,
                    const std::function<AuditOutcome()> &audit)
{
    AfterSave a;
    // When auditing now, the audit's outcome sets audited and the notice and no log line is
    // written. Otherwise the save is logged with the document number and its count of lines.
    if (auditNow) {
        const AuditOutcome r = audit();
        a.audited = r.posted();
        a.notice = r.refusal;
        return a;
    }
    writeLog(what + djh + QStringLiteral("，共") + QString::number(lines) + QStringLiteral("种商品"));
    return a;
}

} // namespace stocklines
