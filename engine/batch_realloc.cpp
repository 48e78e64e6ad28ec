#include "engine/batch_realloc.h"
#include "base/clock.h"
#include "base/numbers.h"
#include "books/batch_expiry.h"
#include "books/data_module.h"
#include "books/doc_kinds.h"
#include "books/doc_lines.h"
#include "books/login_state.h"
#include "books/unit_pieces.h"

#include <QSet>
#include <QStringList>

namespace {

const QString kMark = QStringLiteral("t_phfp");

bool sameBatch(const BatchShare &s, const QString &ph, const QString &yxq, const QString &scrq, const QString &mjph)
{
    return batchKey(s) == batchKey(ph, yxq, scrq, mjph);
}

// Line `id` of kind `k` (a unit of `factor` base units) rewritten in the
// product's base unit (rowInPieces): its amounts stand, so the line keeps
// what it costs and sells for.
void toBaseUnit(const DocKind &k, qint64 id, const QString &gSn, double factor) { rowInPieces(docLineTable(k), id, gSn, factor); }

} // namespace

Reallocated reallocateProposedLines(const DocKind &k, const QString &djh, const QString &ckSn, bool expiredAllowed, bool everyLine)
{
    Reallocated out;
    const QString L = QString::fromLatin1(k.lines);
    if (L.isEmpty() || !tableHasColumn(L, kMark)) return out;
    // The quantity, base quantity and factor where the kind's row says.
    const QString sl = lineQtyColumn(k), ph = QString::fromLatin1(k.lineBatch);
    const QString zsl = lineBaseQtySql(k);
    // Lines that name their own warehouse (a bundle's parts) leave from it.
    const bool ownWarehouse = ckSn.isEmpty() && tableHasColumn(L, QStringLiteral("ck_sn"));
    // The column the base quantity is written to ("" where the quantity is it).
    const QString zslCol = lineBaseColumn(k);
    const auto qtySets = [&](double q, double f, QStringList &sets, Params &ps) {
        sets << sl + QStringLiteral("=?");
        ps << q;
        if (zslCol.isEmpty()) return;
        sets << zslCol + QStringLiteral("=?");
        ps << baseQty(q, f);
    };
    Transaction tx(db());
    const ResultSet rows = openSelect(QStringLiteral("select id,g_sn,%1,%5,ifnull(%2,''),ifnull(t_yxq,''),"
                                                     "ifnull(t_scrq,''),ifnull(t_mjph,''),%6 from %3 where gl_djh=? and "
                                                     "(ifnull(%4,0)=1 or %7) and g_sn<>'00000000' and %1>0 order by id")
                                          .arg(sl, ph, L, kMark, lineFactorSql(k),
                                               ownWarehouse ? QStringLiteral("ck_sn") : QStringLiteral("?"),
                                               everyLine ? QStringLiteral("1") : QStringLiteral("0")),
                                      ownWarehouse ? Params{djh} : Params{ckSn, djh});
    if (rows.isEmpty()) {
        tx.commit();
        return out;
    }
    // The lines not yet allocated again take nothing while the others are.
    QSet<qint64> waiting;
    for (int r = 0; r < rows.rowCount(); ++r) waiting.insert(rows.text(r, 0).toLongLong());
    const auto waitingList = [&] {
        QString s = QStringLiteral(",");
        for (qint64 id : waiting) s += QString::number(id) + QLatin1Char(',');
        return s;
    };
    // The quantity out a share takes its part of.
    const QString cksl = lineColumnIf(k, "cksl");
    const QDate today = sysToday();
    for (int r = 0; r < rows.rowCount(); ++r) {
        const qint64 id = rows.text(r, 0).toLongLong();
        const QString gSn = rows.text(r, 1);
        double qty = lineQty(rows.num(r, 2));
        double factor = rows.num(r, 3) > 0 ? rows.num(r, 3) : 1.0;
        const QString lph = rows.text(r, 4), lyxq = rows.text(r, 5), lscrq = rows.text(r, 6), lmjph = rows.text(r, 7);
        const QString lineCk = rows.text(r, 8);
        const DocLinesTaking others =
            ownWarehouse ? DocLinesTaking{L, zsl, QStringLiteral("gl_djh=? and instr(?,','||id||',')=0 and ck_sn=?"),
                                          {djh, waitingList(), lineCk}, ph}
                         : DocLinesTaking{L, zsl, QStringLiteral("gl_djh=? and instr(?,','||id||',')=0"), {djh, waitingList()}, ph};
        const UnitShares units = allocateOutboundInUnits(gSn, lineCk, qty, factor, {others});
        waiting.remove(id);
        const QVector<BatchShare> &shares = units.shares;
        // Every share is judged where the goods leave, moved or not: a line
        // that keeps its batch (no batch holds stock, or its own still
        // holds it) by that batch.
        const bool ownExpired = outboundBatchExpired(lph, lyxq, today);
        const bool stays = shares.isEmpty() ||
                           (!units.inBase && shares.size() == 1 && sameBatch(shares.first(), lph, lyxq, lscrq, lmjph));
        QStringList expired;
        for (const BatchShare &s : shares)
            if (outboundBatchExpired(s.ph, s.yxq, today)) expired << s.ph;
        if (stays || (!expired.isEmpty() && !expiredAllowed)) {
            if (ownExpired) out.expired << lph;
            continue;
        }
        out.expired += expired;
        ++out.moved;
        // A unit the batches give only in pieces is written in pieces: the
        // base unit with its factor 1, the unit's prices by the piece, the
        // amounts kept.
        if (units.inBase) {
            toBaseUnit(k, id, gSn, factor);
            qty = baseQty(qty, factor);
            factor = 1;
        }
        const QString setBatch = QStringLiteral("update %1 set %2=?,t_yxq=?,t_scrq=?,t_mjph=? where id=?").arg(L, ph);
        execSql(setBatch, {shares[0].ph, shares[0].yxq, shares[0].scrq, shares[0].mjph, id});
        if (shares.size() == 1) continue;
        // Spread: each further share is a copy with its part of the
        // money; the line, parted last, keeps the rest, so the amounts
        // keep their total (partRowMoney).
        const RowMoney money = rowMoney(L, QString::fromLatin1(k.lineCols), id);
        const double received =
            cksl.isEmpty() ? 0 : queryScalar(QStringLiteral("select %1 from %2 where id=?").arg(cksl, L), {id}).toDouble();
        double receivedLeft = received;
        QVector<qint64> rowsOut;
        QVector<double> weights;
        for (int i = 1; i < shares.size(); ++i) {
            const BatchShare &s = shares[i];
            const qint64 copy = copyRow(L, id);
            QStringList sets;
            Params ps;
            qtySets(s.qty, factor, sets, ps);
            if (!cksl.isEmpty()) {
                const double part = lineQty(received * s.qty / qty);
                receivedLeft -= part;
                sets << cksl + QStringLiteral("=?");
                ps << part;
            }
            sets << ph + QStringLiteral("=?") << QStringLiteral("t_yxq=?") << QStringLiteral("t_scrq=?")
                 << QStringLiteral("t_mjph=?") << kMark + QStringLiteral("=1");
            ps << s.ph << s.yxq << s.scrq << s.mjph << copy;
            execSql(QStringLiteral("update %1 set %2 where id=?").arg(L, sets.join(QLatin1Char(','))), ps);
            rowsOut << copy;
            weights << s.qty;
        }
        QStringList sets;
        Params ps;
        qtySets(shares[0].qty, factor, sets, ps);
        if (!cksl.isEmpty()) {
            sets << cksl + QStringLiteral("=?");
            ps << lineQty(receivedLeft);
        }
        ps << id;
        execSql(QStringLiteral("update %1 set %2 where id=?").arg(L, sets.join(QLatin1Char(','))), ps);
        rowsOut << id;
        weights << shares[0].qty;
        partRowMoney(money, rowsOut, weights);
    }
    tx.commit();
    return out;
}

QSet<QString> expiredBatchesOf(const DocKind &k, const QString &djh)
{
    QSet<QString> out;
    const QString L = QString::fromLatin1(k.lines);
    if (L.isEmpty() || !k.lineBatch) return out;
    const ResultSet rows = openSelect(QStringLiteral("select distinct g_sn,ifnull(%1,''),ifnull(t_yxq,''),ifnull(t_scrq,''),"
                                                     "ifnull(t_mjph,'') from %2 where gl_djh=? and g_sn<>'00000000' and %3>0")
                                          .arg(QString::fromLatin1(k.lineBatch), L, lineColumn(k, "sl")),
                                      {djh});
    const QDate today = sysToday();
    for (int r = 0; r < rows.rowCount(); ++r) {
        const BatchShare b{rows.text(r, 1), rows.text(r, 2), rows.text(r, 3), rows.text(r, 4), 0};
        if (outboundBatchExpired(b.ph, b.yxq, today)) out.insert(productBatchKey(rows.text(r, 0), b));
    }
    return out;
}

QSet<QString> reallocationExpired(const DocKind &k, const QString &djh, const QString &ckSn, bool everyLine)
{
    Transaction trial(db()); // never committed: the lines stay as they are
    reallocateProposedLines(k, djh, ckSn, true, everyLine);
    return expiredBatchesOf(k, djh);
}

QString reallocateSaleLines(const DocKind &k, const QString &djh, const QString &ckSn, const QSet<QString> &answered, bool everyLine)
{
    const bool refuse = sysParams.refuseExpiredSale;
    reallocateProposedLines(k, djh, ckSn, !refuse, everyLine);
    for (const QString &b : expiredBatchesOf(k, djh))
        if (refuse || !answered.contains(b)) return kSaleExpiredRefused;
    return {};
}

