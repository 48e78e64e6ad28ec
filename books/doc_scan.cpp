#include "books/doc_scan.h"
#include "base/clock.h"
#include "base/numbers.h"
#include "books/batch_expiry.h"
#include "books/data_module.h"
#include "books/doc_kinds.h"
#include "books/doc_lines.h"
#include "books/doc_refit.h"
#include "books/line_cost.h"
#include "books/login_state.h"
#include "books/prices.h"
#include "books/unit_pieces.h"

#include <optional>

namespace docs {

ScannedLine inPieces(const ScannedLine &l)
{
    ScannedLine p = l;
    const ResultSet g = openSelect(QStringLiteral("select dw_name,g_sptm from jxc_goods where g_sn=?"), {l.gSn});
    p.unit = g.isEmpty() ? QString() : g.text(0, 0);
    p.barcode = g.isEmpty() ? QString() : g.text(0, 1);
    p.price = piecePrice(l.price, l.factor);
    p.factor = 1;
    return p;
}

namespace {
int unitPlaces() { return csXsws; }

// The line columns the kind has of these suffixes.
QString col(const DocKind &k, const char *suffix) { return lineColumnIf(k, suffix); }

// The amount of a line of `qty` units priced `price`, at the line rounding.
double defaultAmount(double price, double qty) { return roundN(roundN(price, unitPlaces()) * qty, linePlaces()); }

// `amount`: what the line comes to when it is a part of a unit's (its
// pieces over the batches), else its price times its quantity.
void insertDefault(const DocKind &k, const QString &no, const QString &date, const ScannedLine &l, const BatchShare &b = {{}, {}, {}, {}, 1},
                   std::optional<double> amount = std::nullopt)
{
    const int P = unitPlaces();
    LineValues v;
    v.gSn = l.gSn;
    v.dj = l.price;
    v.sl = b.qty;
    v.taxdj = roundN(l.price, P);
    v.je = v.zje = amount ? *amount : defaultAmount(l.price, b.qty);
    v.zsl = baseQty(b.qty, l.factor);
    v.dw = l.unit;
    v.sptm = l.barcode;
    v.ph = b.ph;
    v.yxq = b.yxq;
    v.scrq = b.scrq;
    v.mjph = b.mjph;
    writeLine(k, LineEditMode::DocNew, 0, no, date, v, false, !isTrue(csSprk));
}

// A stock kind whose lines keep base quantities only (damage, overflow):
// a scanned unit is written as its pieces.
bool linesInPieces(const DocKind &k) { return k.checksStock && *k.lines && lineBaseColumn(k).isEmpty(); }
// Such a kind whose goods leave, its lines naming a batch: the pieces over
// the batches.
bool piecesTakeBatches(const DocKind &k) { return k.stockSign < 0 && tableHasColumn(L(k.lines), L(k.lineBatch)); }

// With cs_possk a scan of a code already on the operator's lines adds 1 to
// that line; its id, 0 when there is none.
// `batch` (a kind whose lines name a batch) keeps the added piece on the
// line of the batch it was allocated from.
qint64 addToScannedLine(const DocKind &k, const QString &no, const QString &gSn, const QString &code, double factor,
                        const QString *batch = nullptr)
{
    // A kind whose lines keep no barcode adds to the product's line.
    const bool byCode = tableHasColumn(L(k.lines), QStringLiteral("g_sptm"));
    const OwnLines w = windowLines(k, no);
    Params ps = w.params + (byCode ? Params{gSn, code} : Params{gSn});
    if (batch) ps << *batch;
    const QString id = queryScalar(QStringLiteral("select id from %1 where %2 and g_sn=?%3%4 order by id limit 1")
                                       .arg(L(k.lines), w.cond, byCode ? QStringLiteral(" and g_sptm=?") : QString(),
                                            batch ? QStringLiteral(" and ifnull(%1,'')=?").arg(L(k.lineBatch)) : QString()),
                                   ps);
    if (id.isEmpty()) return 0;
    addToLine(k, id.toLongLong(), factor);
    return id.toLongLong();
}
} // namespace

void addToLine(const DocKind &k, qint64 lineId, double factor)
{
    const QString sl = col(k, "sl"), zsl = col(k, "zsl"), dj = col(k, "dj"), dzl = col(k, "dzl"), taxdj = col(k, "taxdj");
    QStringList sets{sl + QStringLiteral("=") + sl + QStringLiteral("+1")};
    Params ps;
    if (!zsl.isEmpty()) {
        // Rounded as every line's quantity (a unit factor may have more decimals).
        sets << QStringLiteral("%1=round(%1+?+0.000000001,%2)").arg(zsl).arg(cbjsNum);
        ps << factor;
    }
    const QString received = docLineTable(k).received;
    if (!received.isEmpty() && !isTrue(csSprk)) sets << received + QStringLiteral("=") + received + QStringLiteral("+1");
    ps << lineId;
    execSql(QStringLiteral("update %1 set %2 where id=?").arg(L(k.lines), sets.join(',')), ps);
    // The amounts follow the quantity (two steps: unit values, then totals).
    const int P = unitPlaces(), N = linePlaces();
    const QString d = dzl.isEmpty() ? QStringLiteral("1") : dzl;
    auto amount = [&](const QString &unit) {
        return QStringLiteral("round(round(%1*%2+0.000000001,%3)*%4+0.000000001,%5)").arg(unit, d).arg(P).arg(sl).arg(N);
    };
    QStringList amounts;
    if (const QString je = col(k, "je"); !je.isEmpty() && !dj.isEmpty()) amounts << je + QLatin1Char('=') + amount(dj);
    if (const QString zje = col(k, "zje"); !zje.isEmpty())
        amounts << zje + QLatin1Char('=') + amount(taxdj.isEmpty() ? dj : taxdj);
    if (const QString taxje = col(k, "taxje"); !taxje.isEmpty() && !taxdj.isEmpty())
        amounts << taxje + QLatin1Char('=') + amount(QLatin1Char('(') + taxdj + QLatin1Char('-') + dj + QLatin1Char(')'));
    // The cost total follows too, where the line keeps one (its cost is per
    // unit of the line).
    if (const QString zcb = col(k, "zcb"), cbj = col(k, "cbj"); !zcb.isEmpty() && !cbj.isEmpty())
        amounts << zcb + QStringLiteral("=round(%1*%2+0.000000001,%3)").arg(cbj, sl).arg(N);
    if (!amounts.isEmpty())
        execSql(QStringLiteral("update %1 set %2 where id=?").arg(L(k.lines), amounts.join(',')), {lineId});
}

ScanResult scanBarcode(const DocKind &k, const QString &docNo, const QString &date, const QString &code, const ScanHooks &hooks)
{
    ScanResult r;
    r.docNo = docNo;
    const QString c = code.trimmed();
    if (c.isEmpty()) return r;
    const bool aux = isTrue(csFzdw);
    QString sql = QStringLiteral("select g_sn from jxc_goods where g_sptm=?");
    Params ps{c};
    if (aux) {
        sql += QStringLiteral(" union select g_sn from jxc_goodsdw where g_sptm=? union select g_sn from jxc_goodstm where g_sptm=?");
        ps << c << c;
    }
    const QString gSn = hooks.find ? hooks.find(c) : queryScalar(sql, ps);
    if (gSn.isEmpty()) {
        r.message = hooks.notFound.isEmpty() ? kScanNoProduct : hooks.notFound;
        return r;
    }
    if (hooks.noDuplicates && scannedBefore(k, gSn, docNo)) {
        r.message = kScanDuplicate;
        r.clearBox = true;
        return r;
    }
    if (hooks.stockRefusal) {
        r.message = hooks.stockRefusal(gSn);
        if (!r.message.isEmpty()) {
            r.clearBox = true;
            return r;
        }
    }
    if (hooks.admit && !hooks.admit(gSn, r.message)) {
        r.clearBox = true;
        return r;
    }
    ScannedLine l;
    l.gSn = gSn;
    l.barcode = c;
    l.unit = queryScalar(QStringLiteral("select dw_name from jxc_goods where g_sn=?"), {gSn});
    bool unitCode = false;
    if (aux) {
        const ResultSet rs = openSelect(QStringLiteral("select dw_name,g_zhxs from jxc_goodsdw where g_sn=? and g_sptm=?"), {gSn, c});
        if (rs.rowCount() > 0) {
            unitCode = true;
            l.unit = rs.text(0, 0);
            l.factor = strToFloatDef(rs.text(0, 1), 1);
        }
    }
    l.price = hooks.price ? hooks.price(gSn, unitCode ? c : QString()) : purchasePrice(gSn, unitCode ? c : QString());
    const bool pieces = !hooks.insert && linesInPieces(k);
    if (pieces && piecesTakeBatches(k) && hooks.ckSn.isEmpty()) {
        r.message = QStringLiteral("请选择仓库！");
        return r;
    }

    Transaction tx(db());
    r.docNo = refitDocNo(k, docNo, date);
    if (pieces) {
        // The unit's pieces, priced by the piece, over the batches they
        // take after the document's lines.
        const double base = baseQty(1, l.factor);
        const ScannedLine p = inPieces(l);
        QVector<BatchShare> shares;
        if (piecesTakeBatches(k)) {
            const DocLinesTaking lines{L(k.lines), lineBaseQtySql(k), QStringLiteral("%1=?").arg(L(k.number)), {r.docNo},
                                       L(k.lineBatch)};
            shares = allocateOutbound(gSn, hooks.ckSn, base, 1, {lines});
        }
        if (shares.isEmpty()) shares = {BatchShare{{}, {}, {}, {}, base}};
        // With cs_possk a piece scanned again adds one to the window's line
        // of the batch it takes, as the other kinds' scans do.
        if (isTrue(csPossk) && !hooks.newLineEachScan && base == 1 && shares.size() == 1) {
            const bool byBatch = piecesTakeBatches(k);
            if (const qint64 id = addToScannedLine(k, r.docNo, gSn, p.barcode, 1, byBatch ? &shares.first().ph : nullptr)) {
                tx.commit();
                r.clearBox = true;
                r.lineId = id;
                return r;
            }
        }
        // The pieces come to the unit's amount.
        QVector<double> pieces;
        for (const BatchShare &b : shares) pieces << b.qty;
        const QVector<double> amounts = pieceAmounts(defaultAmount(l.price, 1), pieces, l.factor);
        for (int i = 0; i < shares.size(); ++i) insertDefault(k, r.docNo, date, p, shares[i], amounts[i]);
    } else if (isTrue(csPossk) && !hooks.newLineEachScan) {
        if (const qint64 id = addToScannedLine(k, r.docNo, gSn, c, l.factor)) {
            tx.commit();
            r.clearBox = true;
            r.lineId = id;
            return r;
        }
    }
    if (!pieces) {
        if (hooks.insert)
            hooks.insert(r.docNo, l);
        else
            insertDefault(k, r.docNo, date, l);
    }
    markOwnLines(k, r.docNo);
    const OwnLines w = windowLines(k, r.docNo);
    r.lineId = queryScalar(QStringLiteral("select max(id) from %1 where %2").arg(L(k.lines), w.cond), w.params).toLongLong();
    tx.commit();
    r.clearBox = true;
    return r;
}

QString scannedCode(const QString &typed)
{
    QString code = typed.trimmed();
    const qsizetype cut = code.indexOf(QChar(0xFF0C));
    if (cut >= 0) code = code.left(cut).trimmed();
    return code;
}

QString stockedProductOf(const QString &code, const QString &ckSn)
{
    QString codes = QStringLiteral("select g_sn from jxc_goods where g_sptm=?");
    Params ps{code};
    if (isTrue(csFzdw)) {
        codes += QStringLiteral(" union select g_sn from jxc_goodsdw where g_sptm=? union select g_sn from jxc_goodstm where g_sptm=?");
        ps << code << code;
    }
    ps << ckSn;
    return queryScalar(QStringLiteral("select a.g_sn from (%1) a,jxc_kcsp b where a.g_sn=b.g_sn and b.ck_sn=?%2 "
                                      "order by a.g_sn limit 1")
                           .arg(codes, isTrue(csKc) ? QString() : QStringLiteral(" and b.kc_sl>0")),
                       ps);
}

bool scannedBefore(const DocKind &k, const QString &gSn, const QString &docNo)
{
    const OwnLines mine = windowLines(k, docNo);
    return !queryScalar(QStringLiteral("select g_sn from %1 where g_sn=? and %2 limit 1").arg(L(k.lines), mine.cond), Params{gSn} + mine.params)
                .isEmpty();
}

} // namespace docs
