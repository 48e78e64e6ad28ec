#include "engine/batch_realloc.h"
#include "base/clock.h"
#include "base/money_shares.h"
#include "base/numbers.h"
#include "books/batch_expiry.h"
#include "books/data_module.h"
#include "books/doc_kinds.h"
#include "books/doc_lines.h"
#include "books/line_cost.h"

#include <QSet>
#include <QStringList>

namespace {

const QString kMark = QStringLiteral("t_phfp");

bool sameBatch(const BatchShare &s, const QString &ph, const QString &yxq, const QString &scrq, const QString &mjph)
{
    return batchKey(s) == batchKey(ph, yxq, scrq, mjph);
}

} // namespace

Reallocated reallocateProposedLines(const DocKind &k, const QString &djh, const QString &ckSn, bool expiredAllowed)
{
    Reallocated out;
    const QString L = QString::fromLatin1(k.lines);
    if (!k.baseQty || L.isEmpty() || !tableHasColumn(L, kMark)) return out;
    const QString sl = lineColumn(k, "sl"), zsl = QString::fromLatin1(k.baseQty), ph = QString::fromLatin1(k.lineBatch);
    Transaction tx(db());
    const ResultSet rows = openSelect(QStringLiteral("select id,g_sn,%1,ifnull(g_zhxs,1),ifnull(%2,''),ifnull(t_yxq,''),"
                                                     "ifnull(t_scrq,''),ifnull(t_mjph,'') from %3 where gl_djh=? and "
                                                     "ifnull(%4,0)=1 and g_sn<>'00000000' and %1>0 order by id")
                                          .arg(sl, ph, L, kMark),
                                      {djh});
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
    // The quantity and money columns a share takes its part of.
    QStringList parts;
    for (const char *c : {"je", "taxje", "zje", "zhje", "zcb"})
        if (const QString col = lineColumnIf(k, c); !col.isEmpty()) parts << col;
    const QString cksl = lineColumnIf(k, "cksl");
    const QDate today = sysToday();
    const int money = linePlaces();
    for (int r = 0; r < rows.rowCount(); ++r) {
        const qint64 id = rows.text(r, 0).toLongLong();
        const QString gSn = rows.text(r, 1);
        const double qty = lineQty(rows.num(r, 2));
        const double factor = rows.num(r, 3) > 0 ? rows.num(r, 3) : 1.0;
        const QString lph = rows.text(r, 4), lyxq = rows.text(r, 5), lscrq = rows.text(r, 6), lmjph = rows.text(r, 7);
        const DocLinesTaking others{L, zsl, QStringLiteral("gl_djh=? and instr(?,','||id||',')=0"), {djh, waitingList()}, ph};
        const UnitShares units = allocateOutboundInUnits(gSn, ckSn, qty, factor, {others});
        waiting.remove(id);
        // Units the batches give only in pieces: the line stays as it stood
        // and the stock check answers for it.
        if (units.inBase) continue;
        const QVector<BatchShare> &shares = units.shares;
        if (shares.isEmpty()) continue;
        if (shares.size() == 1 && sameBatch(shares.first(), lph, lyxq, lscrq, lmjph)) continue;
        QStringList expired;
        for (const BatchShare &s : shares)
            if (!sameBatch(s, lph, lyxq, lscrq, lmjph) && outboundBatchExpired(s.ph, s.yxq, today)) expired << s.ph;
        if (!expired.isEmpty() && !expiredAllowed) continue;
        out.expired += expired;
        ++out.moved;
        const QString setBatch = QStringLiteral("update %1 set %2=?,t_yxq=?,t_scrq=?,t_mjph=? where id=?").arg(L, ph);
        execSql(setBatch, {shares[0].ph, shares[0].yxq, shares[0].scrq, shares[0].mjph, id});
        if (shares.size() == 1) continue;
        // Spread: each further share is a copy with its part at the money
        // places; the line, written last, keeps the rest, so the amounts
        // keep their total.
        QStringList readCols = parts;
        if (!cksl.isEmpty()) readCols << cksl;
        const ResultSet v = openSelect(QStringLiteral("select %1 from %2 where id=?").arg(readCols.join(QLatin1Char(',')), L), {id});
        QVector<double> weights;
        for (int i = 1; i < shares.size(); ++i) weights << shares[i].qty;
        weights << shares[0].qty;
        QVector<QVector<double>> amounts(readCols.size());
        for (int c = 0; c < readCols.size(); ++c)
            if (readCols[c] != cksl) amounts[c] = sharesOf(v.num(0, c), weights, money);
        QVector<double> left(readCols.size());
        for (int c = 0; c < readCols.size(); ++c) left[c] = v.num(0, c);
        for (int i = 1; i < shares.size(); ++i) {
            const BatchShare &s = shares[i];
            const qint64 copy = copyRow(L, id);
            QStringList sets{QStringLiteral("%1=?").arg(sl), QStringLiteral("%1=?").arg(zsl)};
            Params ps{s.qty, baseQty(s.qty, factor)};
            for (int c = 0; c < readCols.size(); ++c) {
                const bool isQty = readCols[c] == cksl;
                const double part = isQty ? lineQty(v.num(0, c) * s.qty / qty) : amounts[c][i - 1];
                left[c] -= part;
                sets << readCols[c] + QStringLiteral("=?");
                ps << part;
            }
            sets << ph + QStringLiteral("=?") << QStringLiteral("t_yxq=?") << QStringLiteral("t_scrq=?")
                 << QStringLiteral("t_mjph=?") << kMark + QStringLiteral("=1");
            ps << s.ph << s.yxq << s.scrq << s.mjph << copy;
            execSql(QStringLiteral("update %1 set %2 where id=?").arg(L, sets.join(QLatin1Char(','))), ps);
        }
        QStringList sets{QStringLiteral("%1=?").arg(sl), QStringLiteral("%1=?").arg(zsl)};
        Params ps{shares[0].qty, baseQty(shares[0].qty, factor)};
        for (int c = 0; c < readCols.size(); ++c) {
            sets << readCols[c] + QStringLiteral("=?");
            ps << (readCols[c] == cksl ? lineQty(left[c]) : amounts[c].back());
        }
        ps << id;
        execSql(QStringLiteral("update %1 set %2 where id=?").arg(L, sets.join(QLatin1Char(','))), ps);
    }
    tx.commit();
    return out;
}

QStringList reallocationExpired(const DocKind &k, const QString &djh, const QString &ckSn)
{
    Transaction trial(db()); // never committed: the lines stay as they are
    return reallocateProposedLines(k, djh, ckSn, true).expired;
}
