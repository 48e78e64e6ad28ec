/*
 * Implements the stock document rules for transfers ("DB"), damage ("BS") and overflow ("BY"). It
 * covers the save refusals, the stock question before a save, the audit dispatch, line amounts and
 * prices, quick-add cart rows, line writes and the transfer's barcode scan. A save refits the
 * number and writes the header inside one transaction, and only after the commit runs the optional
 * audit through stocklines::afterSave, so an audit refusal leaves a pending document. The audit
 * registers itself with the engine when the program starts and checks the document date before it
 * dispatches by prefix. Line writes and scans each open their own transaction and return any
 * refusal before the commit.
 */
#include "stock/stock_docs.h"
#include "books/unsaved_lines.h"
#include "books/doc_scan.h"
#include "base/clock.h"
#include "base/numbers.h"
#include "base/prompter.h"
#include "base/refusal.h"
#include "base/text_safe.h"
#include "books/data_module.h"
#include "books/doc_cart.h"
#include "books/doc_kinds.h"
#include "books/doc_lines.h"
#include "books/doc_refit.h"
#include "books/line_cost.h"
#include "books/line_owner.h"
#include "books/login_state.h"
#include "books/prices.h"
#include "books/rights.h"
#include "books/doc_rules.h"
#include "engine/audit.h"
#include "engine/batch_realloc.h"
#include "engine/doc_pending.h"
#include "engine/post_stock_docs.h"
#include "engine/stock_check.h"
#include "engine/stock_rows.h"

namespace stockdocs {

namespace {
// Kinds are told apart only by their prefix text, so a kind with prefix "DB" gets the transfer's
// receiving-warehouse column and name text.
bool isDb(const DocKind &k) { return QLatin1String(k.prefix) == QLatin1String("DB"); }
} // namespace

// The registry lookup is dereferenced without a check, so both "BY" and "BS" rows must exist;
// overflow picks "BY", anything else "BS".
const DocKind &damageKind(bool overflow) { return *docKind(overflow ? QStringLiteral("BY") : QStringLiteral("BS")); }

// Checks run in this order and the first failure's message is returned; an empty string means the
// header may be saved. The equality test compares names, so two warehouses shown under the same
// name are refused.
QString transferRefusal(const Head &h, int lines)
{
    if (lines <= 0) return QStringLiteral("没有调拨商品，不能保存！");
    if (h.uName.trimmed().isEmpty()) return QStringLiteral("请选择经办人！");
    if (h.ckName.trimmed().isEmpty()) return QStringLiteral("请选择调出仓库！");
    if (h.ckInName.trimmed().isEmpty()) return QStringLiteral("请选择调入仓库！");
    if (h.ckName == h.ckInName) return QStringLiteral("调出仓库与调入仓库不能相同！");
    return QString();
}

// A missing kind is tested first, so the other checks never run without a kind.
QString damageRefusal(const DocKind *kind, const Head &h, int lines)
{
    if (!kind) return QStringLiteral("请选择单据类型！");
    if (lines <= 0) return QStringLiteral("请选择商品！");
    if (h.uName.trimmed().isEmpty()) return QStringLiteral("请选择经办人！");
    if (h.ckName.trimmed().isEmpty()) return QStringLiteral("请选择仓库！");
    return QString();
}

// The reallocated stock of document djh in the source warehouse is put to stockMessageAllows,
// which asks through the prompter or refuses.
bool transferStockAllows(const QString &djh, const QString &ckSn, Prompter &prompter)
{
    return stockMessageAllows(stockAfterReallocation(*docKind(QStringLiteral("DB")), djh, ckSn, true), prompter);
}

// A transfer is always checked. Damage is checked only when the save will audit at once. Overflow
// and any other kind bring goods in and go on without a question.
bool saveStockAllows(const DocKind &kind, const Head &h, bool audit, Prompter &prompter)
{
    const QString p = L(kind.prefix);
    if (p == QLatin1String("DB")) return transferStockAllows(h.djh, h.ckSn, prompter);
    if (p == QLatin1String("BS") && audit) return stockMessageAllows(stockAfterReallocation(kind, h.djh, h.ckSn, true), prompter);
    return true;
}

// The header date is read by id from the kind's own header table and date column, and only its
// first 10 characters (the "yyyy-MM-dd" part of the saved date and time) go to verifyDjDate. Any
// answer other than "ok" becomes the refusal, and nothing is posted.
AuditOutcome audit(const DocKind &kind, qint64 headerId, const QString &djh, Prompter &prompter)
{
    const QString date = queryScalar(QStringLiteral("select %1 from %2 where id=?").arg(L(kind.date), L(kind.header)), {headerId});
    const QString veto = verifyDjDate(djh, date.left(10));
    if (veto != QLatin1String("ok")) return AuditOutcome::refusedWith(veto);
    const QString p = L(kind.prefix);
    // Any prefix other than "DB" or "BS" falls through to auditBy.
    return p == QLatin1String("DB")   ? auditDb(headerId, djh, prompter)
           : p == QLatin1String("BS") ? auditBs(headerId, djh, prompter)
                                      : auditBy(headerId, djh, prompter);
}

namespace {
// The flag exists only so that the registration call runs during static initialisation; nothing
// reads it.
const bool kAuditInstalled = installAuditRoutine(DocAudit::StockDoc, audit);
} // namespace

// Lines with impossible numbers are refused before any transaction opens, so a Refusal thrown here
// has written nothing.
Saved save(const DocKind &k, const Head &h, const QString &time, Prompter &prompter)
{
    const QString bad = docs::linesRefusal(k, h.djh);
    if (!bad.isEmpty()) throw Refusal(bad);
    Saved s;
    int lines = 0;
    {
        Transaction tx(db());
        // The number is refitted inside the transaction so that no other save can take it between
        // the check and the insert; the operator's lines follow the new number.
        s.djh = refitForSave(k, h.djh, h.date);
        // The nine columns here must stay in step with the nine values and the nine marks below.
        // The status 0 and the empty checker and check date make the header pending.
        QString cols = QStringLiteral("gl_djh,%1,%2,%3,%4,%5,%6,u_sn,a_name")
                           .arg(L(k.warehouse), L(k.date), headerColumn(k, "note"), L(k.status), L(k.checker), L(k.chkrq));
        // The note is trimmed, made SQL-safe and then cut to 200 characters, so the limit applies
        // to the text after escaping.
        Params values{s.djh, h.ckSn, h.date + QLatin1Char(' ') + time, sqlSafeName(h.note.trimmed()).left(200), 0,
                      QString(), QString(), h.uSn, adminName};
        QString marks = QStringLiteral("?,?,?,?,?,?,?,?,?");
        // A transfer appends ck_in to all three lists together, keeping columns, marks and values
        // aligned.
        if (isDb(k)) {
            cols += QStringLiteral(",ck_in");
            marks += QStringLiteral(",?");
            values << h.ckIn;
        }
        execSql(QStringLiteral("insert into %1 (%2) values (%3)").arg(L(k.header), cols, marks), values);
        // The id is read straight after the insert, before releaseSavedLines runs more statements.
        s.id = db().lastInsertId();
        // The number of lines released is kept for afterSave, which is given the line count.
        lines = releaseSavedLines(k, s.djh);
        tx.commit();
    }
    // This runs after the commit, so the audit sees the header and lines. The lambda captures s by
    // reference and so audits the id just stored. Transfers log a fixed name, and other kinds log
    // their own name text.
    const stocklines::AfterSave a =
        stocklines::afterSave(auditOnSave(), lines, s.djh,
                              QStringLiteral("增加未审核") + (isDb(k) ? QStringLiteral("库存调拨单") : k.nameText()),
                              [&] { return auditDoc(s.id, s.djh, prompter); });
    s.audited = a.audited;
    s.notice = a.notice;
    return s;
}

// With cs_dbdj "1" the amount is priced at the sale price, otherwise at the line price. For
// example, sl 3, dj 2.5 and sj 4 give 12 under "1" and 7.5 otherwise, before roundTotal.
double transferAmount(double sl, double dj, double sj)
{
    return roundTotal(sl * (csDbdj == QLatin1String("1") ? sj : dj));
}

// Damage and overflow amounts use lineCost, the same costing the postings use.
double damageAmount(double sl, double dj) { return lineCost(sl, dj); }

// A unit counts as auxiliary only when it is given and differs from the product's base unit, so an
// empty unit prices the base unit.
double transferPrice(const QString &gSn, const QString &unit, const QString &ckSn, const QString &date)
{
    const QString base = queryScalar(QStringLiteral("select dw_name from jxc_goods where g_sn=?"), {gSn});
    const bool aux = !unit.isEmpty() && unit != base;
    // With cs_dbdj "2" the stored purchase price of the unit is used. Other settings take the
    // warehouse cost at the date scaled by the unit factor; for example, a cost of 2.5 with a
    // factor of 12 gives 30. Both results are rounded to csXsws decimals.
    if (csDbdj == QLatin1String("2")) {
        const QString jj = aux ? queryScalar(QStringLiteral("select g_jj from jxc_goodsdw where g_sn=? and dw_name=?"), {gSn, unit})
                               : queryScalar(QStringLiteral("select g_jj from jxc_goods where g_sn=?"), {gSn});
        return roundN(jj.toDouble(), csXsws);
    }
    return roundN(costPrice(gSn, ckSn, date) * (aux ? dwFactor(gSn, unit) : 1.0), csXsws);
}

// The typed quantity is normalised by lineQty first. The price is that of the base unit, because
// an empty unit is passed.
qint64 addTransferCartRow(const QString &gSn, const QString &ckSn, const QString &date, double typedQty, const QString &docNo)
{
    const double qty = lineQty(typedQty);
    const ResultSet g = openSelect(QStringLiteral("select dw_name,g_sptm,g_sj from jxc_goods where g_sn=?"), {gSn});
    const double price = transferPrice(gSn, QString(), ckSn, date);
    // A missing product row leaves the sale price at 0 and the unit and barcode empty, rather than
    // failing.
    const double sj = g.isEmpty() ? 0 : g.num(0, 2);
    // The cart's ts_zsl and document docNo's db_zsl name what outboundShares subtracts before it
    // splits the quantity over batches.
    const stocklines::Taking taking{QStringLiteral("jxc_tempspxf2"), QStringLiteral("ts_zsl"), QStringLiteral("jxc_dbsp"),
                                    QStringLiteral("db_zsl"), docNo};
    Transaction tx(db());
    qint64 first = 0;
    // One cart row is inserted for each batch share, with the amount computed per share. If no
    // shares come back, nothing is inserted and 0 is returned.
    for (const BatchShare &b : stocklines::outboundShares(gSn, ckSn, qty, 1, taking)) {
        // The literals give the row no source document (empty gl_djh2, idck 0) and set ts_dzl and
        // t_phfp to 1.
        execSql(QStringLiteral("insert into jxc_tempspxf2 (g_sn,ts_dj,ts_sl,ts_zje,ts_lsj,a_name,a_owner,ts_zsl,dw_name,g_sptm,"
                               "gl_djh2,idck,t_yxq,t_ph,t_scrq,t_mjph,ts_dzl,t_phfp) values (?,?,?,?,?,?,?,?,?,?,'',0,?,?,?,?,1,1)"),
                {gSn, price, b.qty, transferAmount(b.qty, price, sj), sj, adminName, lineOwner(), b.qty,
                 g.isEmpty() ? QString() : g.text(0, 0), g.isEmpty() ? QString() : g.text(0, 1), b.yxq, b.ph, b.scrq, b.mjph});
        // Only the first inserted id is kept as the return value.
        if (!first) first = db().lastInsertId();
    }
    tx.commit();
    return first;
}

QString writeTransferLine(TransferLineMode mode, qint64 rowId, const TransferLine &l)
{
    // The quantity as the line keeps it (the quantity decimals).
    if (!lineQtyValid(l.sl)) return QStringLiteral("数量不能为0或负数，重新输入！");
    // The quantity is validated before rounding. The base quantity scales the line quantity by the
    // unit factor.
    const double sl = lineQty(l.sl), zsl = baseQty(sl, l.factor);
    const double dj = roundN(l.dj, csXsws), sj = roundN(l.sj, csXsws);
    const double zje = transferAmount(sl, dj, sj);
    // Batch texts as taken from the batch row (or typed): the ledger finds its batch by them.
    const bool batch = !l.ph.trimmed().isEmpty();
    const QString ph = batch ? l.ph : QString(), yxq = batch ? l.yxq : QString(), scrq = batch ? l.scrq : QString(),
                  mjph = batch ? l.mjph : QString();
    const Params batchValues{yxq, ph, scrq, mjph};
    const QString sptm = goodsBarcode(l.gSn, l.dw);
    Transaction tx(db());
    // The mark adds an extra set clause (m.tail) and its parameters for the picked batch, and must
    // follow the batch columns in the same order.
    const auto mark = [&](const QString &table) { return pickedBatchMark(table, QStringLiteral("t_ph"), ph, yxq, scrq, mjph); };
    if (mode == TransferLineMode::CartAdd) {
        Params p{l.gSn, sl, dj, sj, zje, zsl, l.dw, sptm, l.djh2, l.idck, adminName, lineOwner()};
        p << batchValues;
        execSql(QStringLiteral("insert into jxc_tempspxf2 (g_sn,ts_sl,ts_dj,ts_lsj,ts_zje,ts_zsl,dw_name,g_sptm,gl_djh2,idck,"
                               "a_name,a_owner,t_yxq,t_ph,t_scrq,t_mjph,ts_dzl) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,1)"),
                p);
    } else if (mode == TransferLineMode::CartModi) {
        // The parameters are ordered as the SQL reads them: the set values, the mark's parameters,
        // the row id, then the ownership condition's parameters.
        const MarkSet m = mark(QStringLiteral("jxc_tempspxf2"));
        Params p{sl, dj, l.sj, zje, zsl, l.dw, sptm, l.djh2, l.idck};
        p << batchValues << m.params << rowId;
        p += cart::ownParams();
        // No row updated means the cart row is no longer this operator's, or is gone, so kLineGone
        // is returned and the transaction is never committed.
        if (execSql(QStringLiteral("update jxc_tempspxf2 set ts_sl=?,ts_dj=?,ts_lsj=?,ts_zje=?,ts_zsl=?,dw_name=?,g_sptm=?,gl_djh2=?,"
                                   "idck=?,t_yxq=?,t_ph=?,t_scrq=?,t_mjph=?%2 where id=? and %1")
                        .arg(cart::own(), m.tail()),
                    p) == 0)
            return kLineGone;
    } else {
        // Line and PendingLine both update jxc_dbsp through updateDocLine. Only the pending mode
        // first checks that the document is still pending.
        const bool pending = mode == TransferLineMode::PendingLine;
        if (pending) {
            const QString refusal = stocklines::pendingLineRefusal(QStringLiteral("jxc_dbsp"), rowId, docKind(QStringLiteral("DB")));
            if (!refusal.isEmpty()) return refusal;
        }
        const MarkSet m = mark(QStringLiteral("jxc_dbsp"));
        Params p{sl, dj, sj, zje, zsl, l.dw, sptm, l.djh2, l.idck};
        p << batchValues << m.params;
        const QString gone =
            stocklines::updateDocLine(QStringLiteral("jxc_dbsp"),
                                      QStringLiteral("db_sl=?,db_dj=?,db_sj=?,db_zje=?,db_zsl=?,dw_name=?,g_sptm=?,gl_djh2=?,idck=?,"
                                                     "t_yxq=?,t_ph=?,t_scrq=?,t_mjph=?") + m.tail(),
                                      p, rowId, l.entryNo, pending);
        // A non-empty text from updateDocLine means the line was not written; returning it skips
        // the commit.
        if (!gone.isEmpty()) return gone;
    }
    tx.commit();
    return QString();
}

QString writeDamageLine(const DocKind &k, DamageLineMode mode, qint64 rowId, const DamageLine &l)
{
    // Only damage keeps the source columns on a document line; overflow lines do not.
    const bool damage = QLatin1String(k.prefix) == QLatin1String("BS");
    // The quantity as the line keeps it (the quantity decimals).
    if (!lineQtyValid(l.sl)) return QStringLiteral("数量不能为0或负数，重新输入！");
    const double sl = lineQty(l.sl);
    const double dj = roundN(l.dj, csXsws);
    const double zje = damageAmount(sl, dj);
    // Batch texts verbatim: a damage line names the batch row it came from.
    const bool batch = !l.ph.trimmed().isEmpty();
    const QString ph = batch ? l.ph : QString(), yxq = batch ? l.yxq : QString(), scrq = batch ? l.scrq : QString(),
                  mjph = batch ? l.mjph : QString();
    const Params batchValues{yxq, ph, scrq, mjph};
    const auto mark = [&](const QString &table) { return pickedBatchMark(table, QStringLiteral("t_ph"), ph, yxq, scrq, mjph); };
    const QString note = sqlSafeName(l.note.trimmed());
    Transaction tx(db());
    // Both cart modes go through writeCartRow, where row id 0 means insert and any other id means
    // update that row.
    if (mode == DamageLineMode::CartAdd || mode == DamageLineMode::CartModi) {
        Params p{sl, dj, zje, note, l.djh2, l.idck};
        p << batchValues;
        const QString gone = stocklines::writeCartRow(QStringLiteral("jxc_tempspxf"), mode == DamageLineMode::CartAdd ? 0 : rowId, l.gSn,
                                                      QStringLiteral("ts_sl,ts_dj,ts_zje,ts_note,gl_djh2,idck,t_yxq,t_ph,t_scrq,t_mjph"), p,
                                                      mark(QStringLiteral("jxc_tempspxf")));
        if (!gone.isEmpty()) return gone;
    } else {
        const bool pending = mode == DamageLineMode::PendingLine;
        if (pending) {
            const QString refusal = stocklines::pendingLineRefusal(L(k.lines), rowId, &k);
            if (!refusal.isEmpty()) return refusal;
        }
        // The kind's line-column prefix names the quantity, price, amount and note columns, so
        // damage and overflow tables share this code.
        const QString p = L(k.lineCols);
        Params v{sl, dj, zje, note};
        QString sets = QStringLiteral("%1_sl=?,%1_dj=?,%1_zje=?,%1_note=?").arg(p);
        if (damage) {
            sets += QStringLiteral(",gl_djh2=?,idck=?");
            v << l.djh2 << l.idck;
        }
        // The set text and the value list are built in the same order (base columns, source, batch
        // texts, mark) so that every placeholder matches its value.
        const MarkSet m = mark(L(k.lines));
        sets += QStringLiteral(",t_yxq=?,t_ph=?,t_scrq=?,t_mjph=?") + m.tail();
        v << batchValues << m.params;
        const QString gone = stocklines::updateDocLine(L(k.lines), sets, v, rowId, l.entryNo, pending);
        if (!gone.isEmpty()) return gone;
    }
    tx.commit();
    return QString();
}

qint64 addDamageCartRow(const DocKind &k, const QString &gSn, const QString &ckSn, const QString &docNo)
{
    const double price = roundN(
        queryScalar(QStringLiteral("select kc_cbj from jxc_kcsp where ck_sn=? and g_sn=?"), {ckSn, gSn}).toDouble(), csXsws);
    // Damage takes goods out: the first-expiring batch that still holds the
    // unit after the cart and the document, read inside the write; an
    // overflow brings goods in.
    Transaction tx(db());
    // For damage, the flag both chooses the batch split and is stored as t_phfp, so damage rows
    // get 1 and overflow rows 0.
    const int proposed = QLatin1String(k.prefix) == QLatin1String("BS") ? 1 : 0;
    const QVector<BatchShare> shares =
        proposed
            ? stocklines::outboundShares(gSn, ckSn, 1, 1,
                                         {QStringLiteral("jxc_tempspxf"), QStringLiteral("ts_sl"), L(k.lines),
                                          QStringLiteral("bs_sl"), docNo})
            : QVector<BatchShare>{BatchShare{{}, {}, {}, {}, 1}};
    qint64 first = 0;
    for (const BatchShare &b : shares) {
        execSql(QStringLiteral("insert into jxc_tempspxf (g_sn,ts_dj,ts_sl,ts_zje,ts_dzl,ts_note,a_name,a_owner,gl_djh2,idck,t_yxq,"
                               "t_ph,t_scrq,t_mjph,t_phfp) values (?,?,?,?,1,'',?,?,'',0,?,?,?,?,?)"),
                {gSn, price, b.qty, damageAmount(b.qty, price), adminName, lineOwner(), b.yxq, b.ph, b.scrq, b.mjph, proposed});
        if (!first) first = db().lastInsertId();
    }
    tx.commit();
    return first;
}

// An empty string means the quantity fits. With quantity 5 and batch stock 3, cs_kc off refuses,
// while cs_kc on asks; a No returns "-" so the caller stops without showing a message.
QString damageBatchRefusal(double qty, double batchStock, Prompter &prompter)
{
    if (!qtyAbove(qty, batchStock)) return QString();
    if (!isTrue(csKc)) return QStringLiteral("库存数量小于报损数量，不能报损！");
    return prompter.yesNo(QStringLiteral("库存数量小于报损数量，报损后将产生负库存，继续报损吗?"), QStringLiteral("信息提醒"))
               ? QString()
               : QStringLiteral("-");
}

QString scanCode(const QString &typed) { return docs::scannedCode(typed); }

ScanResult scanTransfer(const QString &djh, const QString &date, const QString &ckSn, const QString &typed, bool noRepeat,
                        Prompter &prompter)
{
    ScanResult r;
    r.djh = djh;
    QString code = scanCode(typed);
    // An empty code returns the number unchanged with no message and leaves the box as it is.
    if (code.isEmpty()) return r;
    const bool fzdw = isTrue(csFzdw);
    const DocKind &k = *docKind(QStringLiteral("DB"));
    const QString gSn = docs::stockedProductOf(code, ckSn);
    if (gSn.isEmpty()) {
        r.message = QStringLiteral("当前仓库中没有找到与该条码匹配的商品，请检查！");
        return r;
    }
    // A refused repeat also clears the box, so the next scan starts fresh.
    if (noRepeat && docs::scannedBefore(k, gSn, djh)) {
        r.message = docs::kScanDuplicate;
        r.clearBox = true;
        return r;
    }
    // The base unit and its sale price are the defaults, which an auxiliary barcode may replace.
    const ResultSet g = openSelect(QStringLiteral("select dw_name,g_sj from jxc_goods where g_sn=?"), {gSn});
    QString unit = g.text(0, 0);
    double factor = 1, sj = g.num(0, 1);
    // With cs_fzdw, a barcode belonging to an auxiliary unit switches to that unit's name, factor
    // and sale price.
    if (fzdw) {
        const ResultSet u = openSelect(QStringLiteral("select dw_name,g_zhxs,g_sj from jxc_goodsdw where g_sn=? and g_sptm=? limit 1"),
                                       {gSn, code});
        if (!u.isEmpty()) {
            unit = u.text(0, 0);
            factor = u.num(0, 1);
            sj = u.num(0, 2);
        }
    }
    // One scan takes one unit, which is factor base units, so a warehouse stock of 10 against a
    // box factor of 12 either refuses or asks. A No returns without a message and without writing.
    if (getKcsl(ckSn, gSn).toDouble() < factor) {
        if (!isTrue(csKc)) {
            r.message = QStringLiteral("库存数量小于出库数量，不能出库！");
            return r;
        }
        if (!prompter.yesNo(QStringLiteral("库存数量小于出库数量，调拨后将产生负库存，继续调拨??"), QStringLiteral("信息提醒"))) return r;
    }
    Transaction tx(db());
    // The number is refitted inside the transaction and returned in r.djh, so the caller learns
    // the number the line went under.
    r.djh = refitDocNo(k, djh, date);
    // The unit takes the first-expiring batch that still holds it after the
    // document's lines; a repeated scan adds to the line of that batch. A
    // unit no batch gives whole goes in pieces, the base unit's lines.
    bool inBase = false;
    // No cart is subtracted here, only the document's lines. inBase is set when no single batch
    // holds a whole unit.
    const QVector<BatchShare> shares = stocklines::outboundShares(
        gSn, ckSn, 1, factor, {{}, {}, QStringLiteral("jxc_dbsp"), QStringLiteral("db_zsl"), r.djh}, &inBase);
    // When the unit goes in pieces, the line switches to the base unit, its barcode and sale
    // price, and factor 1.
    if (inBase) {
        const ResultSet b = openSelect(QStringLiteral("select dw_name,g_sptm,g_sj from jxc_goods where g_sn=?"), {gSn});
        unit = b.text(0, 0);
        code = b.text(0, 1);
        sj = b.num(0, 2);
        factor = 1;
    }
    // The price is taken after any switch to the base unit, so it matches the unit actually
    // written.
    const double price = transferPrice(gSn, unit, ckSn, date);
    const OwnLines own = ownLines(k, r.djh);
    for (const BatchShare &b : shares) {
        // With cs_possk, a line of this operator with the same number, product, barcode and batch
        // texts is reused. ifnull makes a NULL column match an empty batch text.
        const QString same = isTrue(csPossk) ? queryScalar(QStringLiteral("select id from jxc_dbsp where gl_djh=? and g_sn=? and "
                                                                          "g_sptm=? and ifnull(t_ph,'')=? and "
                                                                          "ifnull(t_yxq,'')=? and ifnull(t_scrq,'')=? and "
                                                                          "ifnull(t_mjph,'')=?%1 order by id limit 1")
                                                               .arg(own.cond),
                                                           Params{r.djh, gSn, code, b.ph, b.yxq, b.scrq, b.mjph} + own.params)
                                             : QString();
        if (!same.isEmpty()) {
            const ResultSet l = openSelect(QStringLiteral("select db_sl,db_dj,db_sj from jxc_dbsp where id=?"), {same.toLongLong()});
            // The repeat adds the share to the existing quantity and base quantity. The amount is
            // recomputed from the line's stored prices, not from the current transfer price.
            const double sl = lineQty(l.num(0, 0) + b.qty);
            execSql(QStringLiteral("update jxc_dbsp set db_sl=?,db_zsl=ifnull(db_zsl,0)+?,db_zje=? where id=?"),
                    {sl, baseQty(b.qty, factor), transferAmount(sl, l.num(0, 1), l.num(0, 2)), same.toLongLong()});
            // lineId names the first line added or raised, even when several batch shares are
            // written.
            if (!r.lineId) r.lineId = same.toLongLong();
        } else {
            execSql(QStringLiteral("insert into jxc_dbsp (gl_djh,g_sn,db_sl,db_dj,db_zje,db_sj,db_zsl,dw_name,g_sptm,a_name,"
                                   "a_owner,gl_djh2,idck,t_ph,t_yxq,t_scrq,t_mjph,t_phfp) values (?,?,?,?,?,?,?,?,?,?,?,'',0,?,?,?,?,1)"),
                    {r.djh, gSn, b.qty, price, transferAmount(b.qty, price, sj), sj, baseQty(b.qty, factor), unit, code,
                     adminName, lineOwner(), b.ph, b.yxq, b.scrq, b.mjph});
            if (!r.lineId) r.lineId = db().lastInsertId();
        }
    }
    tx.commit();
    // The box is cleared only after a successful write.
    r.clearBox = true;
    return r;
}

} // namespace stockdocs
