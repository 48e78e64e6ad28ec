/*
 * Holds the business rules of the department documents with prefixes LY, LT, SC and ST. Their
 * headers go to jxc_bmlyd or jxc_scrkd, and their lines to jxc_bmlysp or jxc_scrksp. Lines are
 * built either in the operator's cart table jxc_tempspxf2 or directly in the line table, under a
 * number that refitDocNo adjusts inside the write. save writes the header and releases the lines;
 * it may then audit at once through audit, which is installed as the department audit routine
 * during static initialisation. Return lines point back at requisition lines by id2 (ghs_sn in the
 * cart). A requisition line's open quantity, ly_sl less ly_hhsl and ly_qxsl, caps every return
 * written against it. Most writes run inside a Transaction that is committed only after the last
 * statement.
 */
#include "production/dept_docs.h"
#include "base/clock.h"
#include "base/numbers.h"
#include "base/prompter.h"
#include "base/refusal.h"
#include "base/text_safe.h"
#include "books/unsaved_lines.h"
#include "books/data_module.h"
#include "books/doc_cart.h"
#include "books/doc_kinds.h"
#include "books/doc_lines.h"
#include "books/doc_refit.h"
#include "books/doc_rules.h"
#include "books/line_cost.h"
#include "books/line_owner.h"
#include "books/login_state.h"
#include "books/prices.h"
#include "books/rights.h"
#include "engine/audit.h"
#include "engine/batch_realloc.h"
#include "engine/post_production.h"
#include "engine/post_stock_docs.h"
#include "engine/stock_check.h"
#include "engine/stock_rows.h"

namespace deptdocs {

namespace {
// Caption of the yes/no prompts.
const QString kInfo = QStringLiteral("信息提醒");

// Digits used to round document totals, read from csJews. A value that is not an integer gives 2.
int jews()
{
    bool ok = false;
    const int n = csJews.toInt(&ok);
    return ok ? n : 2;
}

// The batch texts of a line: an empty batch number empties the others.
Params batchValues(const QString &ph, const QString &yxq, const QString &scrq, const QString &mjph)
{
    // Trims the batch number and mjph but not the two dates. A blank batch number such as "  "
    // blanks all four values.
    const QString p = ph.trimmed();
    const bool batch = !p.isEmpty();
    return {batch ? yxq : QString(), p, batch ? scrq : QString(), batch ? mjph.trimmed() : QString()};
}

// The shared pending-line check on jxc_bmlysp; an empty result means the line may be changed.
QString pendingLineCheck(qint64 lineId) { return stocklines::pendingLineRefusal(QStringLiteral("jxc_bmlysp"), lineId, nullptr); }
} // namespace

// These dereference docKind's result unchecked, so the four prefixes must be registered kinds.
const DocKind &requisitionKind() { return *docKind(QStringLiteral("LY")); }
const DocKind &returnKind() { return *docKind(QStringLiteral("LT")); }
const DocKind &productionKind() { return *docKind(QStringLiteral("SC")); }
const DocKind &productionReturnKind() { return *docKind(QStringLiteral("ST")); }
// A return is LT or ST, and production is SC or ST, so ST is both a return and production.
bool isReturn(const DocKind &k) { return QLatin1String(k.prefix) == QLatin1String("LT") || QLatin1String(k.prefix) == QLatin1String("ST"); }
bool isProduction(const DocKind &k) { return QLatin1String(k.prefix) == QLatin1String("SC") || QLatin1String(k.prefix) == QLatin1String("ST"); }

// Returns the first failing check in this order: no lines, handler, warehouse, department. A name
// counts as missing when it is blank after trimming; a serial only when it is empty.
QString saveRefusal(const Head &h, int lines, const DocKind &k)
{
    if (lines <= 0) return QStringLiteral("单据中没有业务发生，不能保存！");
    if (h.uName.trimmed().isEmpty() || h.uSn.isEmpty()) return QStringLiteral("请选择经办人！");
    if (h.ckName.trimmed().isEmpty() || h.ckSn.isEmpty()) return QStringLiteral("请选择仓库！");
    if (h.deName.trimmed().isEmpty() || h.deSn.isEmpty())
        return isProduction(k) ? QStringLiteral("请选择生产部门！") : QStringLiteral("请选择领用部门！");
    return QString();
}

// An unaudited production save names the pending-returns or pending-receipts panel, depending on
// the kind. An immediate audit gets one text for every kind. Any other case, LT included, gets the
// requisition text.
QString saveQuestion(bool audit, const DocKind &k)
{
    if (isProduction(k) && !audit)
        return isReturn(k) ? QStringLiteral("单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的退库单，可以在“待审核退\r\n\r\n"
                                            "库单”面板中，进行修改及审核操作！")
                           : QStringLiteral("单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的入库单，可以在“待审核入\r\n\r\n"
                                            "库单”面板中，进行修改及审核操作！");
    return audit ? QStringLiteral("单据保存后将直接审核，是否确认保存？\r\n\r\n保存后如果有问题可以在“生产查询”功能中取消审核！")
                 : QStringLiteral("单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的领用单，可以在“待审核领\r\n\r\n"
                                  "用单”面板中，进行修改及审核操作！");
}

// The stored date's first ten characters must get "ok" from verifyDjDate before anything else. A
// document whose status reads 1 is declined quietly. Otherwise the prefix picks the routine: SC,
// ST and LT have their own, and any other prefix goes to auditLy.
AuditOutcome audit(const DocKind &kind, qint64 headerId, const QString &djh, Prompter &prompter)
{
    const QString date = queryScalar(QStringLiteral("select %1 from %2 where id=?").arg(L(kind.date), L(kind.header)), {headerId});
    const QString veto = verifyDjDate(djh, date.left(10));
    if (veto != QLatin1String("ok")) return AuditOutcome::refusedWith(veto);
    const QString p = L(kind.prefix);
    // An audited document is left as it is, without a word.
    if (queryScalar(QStringLiteral("select ifnull(%1,0) from %2 where id=?").arg(L(kind.status), L(kind.header)), {headerId})
            .toInt() == 1)
        return AuditOutcome::declinedQuietly();
    return p == QLatin1String("SC")   ? auditSc(headerId, djh)
           : p == QLatin1String("ST") ? auditSt(headerId, djh, prompter)
           : p == QLatin1String("LT") ? auditLt(headerId, djh, prompter)
                                      : auditLy(headerId, djh, prompter);
}

namespace {
// Initialising this constant registers audit for DocAudit::Dept during static initialisation; the
// value itself is never read.
const bool kAuditInstalled = installAuditRoutine(DocAudit::Dept, audit);
} // namespace

// Only an LY document, or an ST document saved with an immediate audit, needs the stock check;
// every other case passes. The check runs stockAfterReallocation on the document's lines and
// warehouse, and the prompter answers any question it raises.
bool saveStockAllows(const DocKind &k, const Head &h, bool audit, Prompter &prompter)
{
    const QString p = L(k.prefix);
    if (p != QLatin1String("LY") && !(audit && p == QLatin1String("ST"))) return true;
    return stockMessageAllows(stockAfterReallocation(k, h.djh, h.ckSn, true), prompter);
}

// Throws a Refusal when the lines fail the shared check. For LY it asks about stock before any
// write and returns declined when the operator says no. One transaction then refits the number,
// sums the window's own line amounts rounded to jews() digits, and negates the sum for a return.
// It inserts the header with status 0 and flag −1 or 1, then releases the lines. The audit runs
// after the commit, outside that transaction.
Saved save(const DocKind &k, const Head &h, const QString &time, Prompter &prompter)
{
    const QString bad = docs::linesRefusal(k, h.djh);
    if (!bad.isEmpty()) throw Refusal(bad);
    Saved s;
    int saved = 0;
    if (L(k.prefix) == QLatin1String("LY") &&
        !stockMessageAllows(stockAfterReallocation(k, h.djh, h.ckSn, true), prompter)) {
        s.declined = true;
        return s;
    }
    const bool production = isProduction(k);
    const QString lines = L(k.lines), zje = lineColumn(k, "zje");
    {
        Transaction tx(db());
        s.djh = refitForSave(k, h.djh, h.date);
        // The window's own lines, after the refit moved them all.
        const OwnLines mine = windowLines(k, s.djh);
        const double own =
            roundN(queryScalar(QStringLiteral("select sum(%1) from %2 where %3").arg(zje, lines, mine.cond), mine.params).toDouble(), jews());
        // Adding 0.0 turns the negative zero from negating an empty sum into plain 0.
        const double total = (isReturn(k) ? -own : own) + 0.0;
        // The time is appended to the date as given, and the note is made SQL-safe and cut to 100
        // characters.
        const QString rq = h.date + QLatin1Char(' ') + time, note = sqlSafe(h.note.trimmed()).left(100);
        if (production)
            execSql(QStringLiteral("insert into jxc_scrkd (gl_djh,ghs_sn,ck_sn,de_sn,u_sn,a_name,sc_flag,sc_rq,sc_note,sc_yfje,"
                                   "sc_sfje,sc_status,sc_checker,sc_chkrq) values (?,'',?,?,?,?,?,?,?,?,?,0,'','')"),
                    {s.djh, h.ckSn, h.deSn, h.uSn, adminName, isReturn(k) ? -1 : 1, rq, note, total, total});
        else
            execSql(QStringLiteral("insert into jxc_bmlyd (gl_djh,ck_sn,de_sn,u_sn,a_name,ly_rq,ly_zje,ly_note,ly_status,"
                                   "ly_checker,ly_chkrq,ly_flag) values (?,?,?,?,?,?,?,?,0,'','',?)"),
                    {s.djh, h.ckSn, h.deSn, h.uSn, adminName, rq, total, note, isReturn(k) ? -1 : 1});
        // Taken straight after the header insert, before releaseSavedLines runs any further
        // statement.
        s.id = db().lastInsertId();
        saved = releaseSavedLines(k, s.djh);
        tx.commit();
    }
    const QString what = !production   ? QStringLiteral("增加未审核部门领用单")
                         : isReturn(k) ? QStringLiteral("增加未审核生产退库单")
                                       : QStringLiteral("增加未审核生产入库单");
    const stocklines::AfterSave a =
        stocklines::afterSave(auditOnSave(), saved, s.djh, what, [&] { return auditDoc(s.id, s.djh, prompter); });
    s.audited = a.audited;
    s.notice = a.notice;
    return s;
}

// Every line amount in this file goes through here, so cart rows and document lines round alike.
double lineAmount(double sl, double dj)
{
    return roundTotal(sl * dj);
}

// ---------------------------------------------------------------- production

docs::ScanResult scanProduction(const QString &djh, const QString &date, const QString &code, bool noRepeat)
{
    // Each scan adds its own line of quantity 1 at the purchase price, with flag 1 and empty batch
    // columns. find takes the goods row with the lowest id among those with the barcode.
    docs::ScanHooks hooks;
    hooks.noDuplicates = noRepeat;
    hooks.newLineEachScan = true;
    hooks.find = [](const QString &c) { return queryScalar(QStringLiteral("select g_sn from jxc_goods where g_sptm=? order by id limit 1"), {c}); };
    hooks.price = [](const QString &gSn, const QString &) { return purchasePrice(gSn); };
    hooks.insert = [](const QString &no, const docs::ScannedLine &l) {
        execSql(QStringLiteral("insert into jxc_scrksp (gl_djh,g_sn,sc_dj,sc_sl,sc_zje,sc_flag,a_name,sc_bz,t_ph,t_yxq,t_scrq,t_mjph,"
                               "idck,gl_djh2) values (?,?,?,1,?,1,?,'','','','','',0,'')"),
                {no, l.gSn, l.price, lineAmount(1, l.price), adminName});
    };
    return docs::scanBarcode(productionKind(), djh, date, code, hooks);
}

// Returns 0 without writing when the goods code is unknown. A receipt gets one unbatched row for
// one unit. A return asks outboundShares for the unit from the warehouse, counting what the cart
// and the document already take. If the first share has no batch number, it falls back to one
// unbatched row. Every row uses the purchase price, and t_phfp is 1 only for returns. The id of
// the first inserted row is returned.
qint64 addProductionCartRow(const DocKind &kind, const QString &gSn, const QString &ckSn, const QString &docNo)
{
    const ResultSet g = openSelect(QStringLiteral("select dw_name,g_sptm from jxc_goods where g_sn=?"), {gSn});
    if (g.isEmpty()) return 0;
    const double p = purchasePrice(gSn);
    // A return gives goods back out of the warehouse: the first-expiring
    // batch that still holds the unit after the cart and the document, read
    // inside the write.
    Transaction tx(db());
    // The default share: one unit with no batch.
    QVector<BatchShare> shares{BatchShare{{}, {}, {}, {}, 1}};
    if (isReturn(kind)) {
        shares = stocklines::outboundShares(gSn, ckSn, 1, 1,
                                            {QStringLiteral("jxc_tempspxf2"), QStringLiteral("ts_zsl"), L(kind.lines),
                                             QStringLiteral("sc_sl"), docNo});
        if (shares.first().ph.trimmed().isEmpty()) shares = {BatchShare{{}, {}, {}, {}, 1}};
    }
    qint64 first = 0;
    for (const BatchShare &b : shares) {
        const double q = b.qty;
        execSql(QStringLiteral("insert into jxc_tempspxf2 (g_sn,ts_dj,ts_sl,ts_zsl,ts_zje,ts_je,ts_dzl,ts_tax,ts_taxdj,ts_taxje,"
                               "a_name,a_owner,dw_name,g_sptm,gl_djh2,idck,t_ph,t_yxq,t_scrq,t_mjph,t_phfp) "
                               "values (?,?,?,?,?,?,1,0,?,0,?,?,?,?,'',0,?,?,?,?,?)"),
                {gSn, p, q, q, lineAmount(q, p), lineAmount(q, p), p, adminName, lineOwner(), g.text(0, 0), g.text(0, 1), b.ph, b.yxq,
                 b.scrq, b.mjph, isReturn(kind) ? 1 : 0});
        if (!first) first = db().lastInsertId();
    }
    tx.commit();
    return first;
}

// Touches only an unaudited production return (sc_flag −1). abs before the minus makes both
// amounts negative whatever their stored sign, so a second run changes nothing.
void negateReturnTotals(qint64 headerId)
{
    execSql(QStringLiteral("update jxc_scrkd set sc_yfje=-abs(ifnull(sc_yfje,0)),sc_sfje=-abs(ifnull(sc_sfje,0)) "
                           "where id=? and ifnull(sc_status,0)=0 and sc_flag=-1"),
            {headerId});
}

// A receipt lists every goods row with g_jy 0 except the code 00000000, taking its stock from
// g_kc. A return lists only goods the warehouse stocks that an audited SC receipt into that
// warehouse holds. The return form binds the warehouse twice before the optional class; the
// receipt form binds only the class.
QString productionGoodsSql(const DocKind &kind, bool byClass)
{
    const QString cls = byClass ? QStringLiteral("and a.gc_sn=? ") : QString();
    const QString a = QStringLiteral("a.id,a.g_sn,a.g_name,a.g_jm,a.dw_name,a.gg_name,a.color_name,a.g_jj,a.g_sptm");
    if (!isReturn(kind))
        return QStringLiteral("select %1,a.g_kc as kc_sl from jxc_goods a where a.g_jy=0 and a.g_sn<>'00000000' %2"
                              "order by a.g_cgpl desc,a.g_sn")
            .arg(a, cls);
    return QStringLiteral("select %1,d.kc_sl,d.kc_cbj from jxc_goods a join jxc_kcsp d on d.g_sn=a.g_sn and d.ck_sn=? "
                          "where a.g_jy=0 and a.g_sn<>'00000000' and exists (select 1 from jxc_scrksp b join jxc_scrkd c "
                          "on c.gl_djh=b.gl_djh where b.g_sn=a.g_sn and c.ck_sn=? and c.sc_status=1 and c.sc_flag=1 "
                          "and c.gl_djh like 'SC%') %2order by a.g_sn")
        .arg(a, cls);
}

// An unmatched, duplicate or refused scan returns with docNo unchanged and nothing written.
// clearBox is set for a duplicate and after a written line. With csFzdw on, a secondary-unit row
// for this exact barcode with a positive factor sets the unit and factor. Stock below the factor
// is refused unless csKc allows negative stock and the operator agrees.
docs::ScanResult scanRequisition(const QString &djh, const QString &date, const QString &ckSn, const QString &typed,
                                 bool noRepeat, Prompter &prompter)
{
    docs::ScanResult r;
    r.docNo = djh;
    QString code = docs::scannedCode(typed);
    if (code.isEmpty()) return r;
    const bool fzdw = isTrue(csFzdw);
    const QString gSn = docs::stockedProductOf(code, ckSn);
    if (gSn.isEmpty()) {
        r.message = QStringLiteral("当前仓库中没有找到与该条码匹配的商品，请检查！");
        return r;
    }
    if (noRepeat && docs::scannedBefore(requisitionKind(), gSn, djh)) {
        r.message = docs::kScanDuplicate;
        r.clearBox = true;
        return r;
    }
    QString unit = queryScalar(QStringLiteral("select dw_name from jxc_goods where g_sn=?"), {gSn});
    double factor = 1;
    if (fzdw) {
        const ResultSet u = openSelect(QStringLiteral("select dw_name,g_zhxs from jxc_goodsdw where g_sn=? and g_sptm=? limit 1"),
                                       {gSn, code});
        if (!u.isEmpty() && u.num(0, 1) > 0) {
            unit = u.text(0, 0);
            factor = u.num(0, 1);
        }
    }
    if (getKcsl(ckSn, gSn).toDouble() < factor) {
        if (!isTrue(csKc)) {
            r.message = QStringLiteral("库存数量小于领用数量，不能出库！");
            return r;
        }
        if (!prompter.yesNo(QStringLiteral("库存数量小于领用数量，销售后将产生负库存，继续领用吗?"), kInfo)) return r;
    }
    Transaction tx(db());
    // The number is refitted inside the same transaction as the inserts that use it.
    r.docNo = refitDocNo(requisitionKind(), djh, date);
    // The unit takes the first-expiring batch that still holds it after the
    // document's lines (their batch number in t_ph2); a unit no batch gives
    // whole goes in pieces, the base unit's lines.
    stocklines::Taking taking{{}, {}, QStringLiteral("jxc_bmlysp"), QStringLiteral("ly_zsl"), r.docNo};
    taking.linesPh = QStringLiteral("t_ph2");
    bool inBase = false;
    const QVector<BatchShare> shares = stocklines::outboundShares(gSn, ckSn, 1, factor, taking, &inBase);
    // When no batch holds the secondary unit whole, the shares come back in base units, so the
    // line switches to the goods' own unit and barcode with factor 1.
    if (inBase) {
        const ResultSet g = openSelect(QStringLiteral("select dw_name,g_sptm from jxc_goods where g_sn=?"), {gSn});
        unit = g.text(0, 0);
        code = g.text(0, 1);
        factor = 1;
    }
    // The cost price per base unit times the factor, rounded to csXsws digits. For example, a cost
    // of 2.5 with factor 12 gives 30.
    const double price = roundN(costPrice(gSn, ckSn, date) * factor, csXsws);
    for (const BatchShare &b : shares) {
        Params p{r.docNo, b.qty, price, lineAmount(b.qty, price), gSn, adminName, lineOwner(), factor, baseQty(b.qty, factor), unit,
                 code};
        p << batchValues(b.ph, b.yxq, b.scrq, b.mjph);
        execSql(QStringLiteral("insert into jxc_bmlysp (gl_djh,ly_sl,ly_dj,ly_zje,g_sn,a_name,a_owner,ly_flag,g_zhxs,ly_zsl,"
                               "dw_name,g_sptm,gl_djh2,idck,t_ph,t_yxq,t_ph2,t_scrq,t_mjph,t_phfp) values "
                               "(?,?,?,?,?,?,?,1,?,?,?,?,'',0,'',?,?,?,?,1)"),
                p);
        // r.lineId keeps the id of the first line inserted.
        if (!r.lineId) r.lineId = db().lastInsertId();
    }
    tx.commit();
    r.clearBox = true;
    return r;
}

// Splits one base unit into batch shares, counting both the cart (ts_zsl) and the document's lines
// (ly_zsl, batch in t_ph2), at the rounded cost price. An unknown goods code still inserts, with
// an empty unit and barcode. Returns the first row's id, or 0 when no share was written.
qint64 addRequisitionCartRow(const QString &gSn, const QString &ckSn, const QString &date, const QString &docNo)
{
    const ResultSet g = openSelect(QStringLiteral("select dw_name,g_sptm from jxc_goods where g_sn=?"), {gSn});
    const double price = roundN(costPrice(gSn, ckSn, date), csXsws);
    stocklines::Taking taking{QStringLiteral("jxc_tempspxf2"), QStringLiteral("ts_zsl"), QStringLiteral("jxc_bmlysp"),
                              QStringLiteral("ly_zsl"), docNo};
    taking.linesPh = QStringLiteral("t_ph2");
    Transaction tx(db());
    qint64 first = 0;
    for (const BatchShare &b : stocklines::outboundShares(gSn, ckSn, 1, 1, taking)) {
        Params p{gSn, price, b.qty, lineAmount(b.qty, price), adminName, lineOwner(), b.qty, g.isEmpty() ? QString() : g.text(0, 0),
                 g.isEmpty() ? QString() : g.text(0, 1)};
        p << batchValues(b.ph, b.yxq, b.scrq, b.mjph);
        execSql(QStringLiteral("insert into jxc_tempspxf2 (g_sn,ts_dj,ts_sl,ts_zje,a_name,a_owner,ts_zhdj,ts_zsl,dw_name,g_sptm,"
                               "ts_note,gl_djh2,idck,ts_dzl,t_yxq,t_ph,t_scrq,t_mjph,t_phfp) values (?,?,?,?,?,?,1,?,?,?,'','',0,1,?,?,?,?,1)"),
                p);
        if (!first) first = db().lastInsertId();
    }
    tx.commit();
    return first;
}

QString writeRequisitionLine(LineMode mode, qint64 rowId, const Line &typed)
{
    // The quantity as the line keeps it (the quantity decimals).
    if (!lineQtyValid(typed.sl)) return QStringLiteral("数量不能为0或负数，重新输入！");
    // lineQty normalises the quantity. The price is rounded to csXsws digits, a factor that is not
    // positive becomes 1, and the note is made SQL-safe and cut to 32 characters.
    Line l = typed;
    l.sl = lineQty(typed.sl);
    const double dj = roundN(l.dj, csXsws);
    const double factor = l.factor > 0 ? l.factor : 1.0;
    const double zje = lineAmount(l.sl, dj);
    const QString sptm = goodsBarcode(l.gSn, l.dw);
    const QString note = sqlSafe(l.note.trimmed()).left(32);
    const Params batch = batchValues(l.ph, l.yxq, l.scrq, l.mjph);
    // The cart keeps the batch number in t_ph, the lines in t_ph2 (batch:
    // yxq, ph, scrq, mjph).
    const auto mark = [&batch](const QString &table, const QString &phCol) {
        return pickedBatchMark(table, phCol, batch[1].toString(), batch[0].toString(), batch[2].toString(), batch[3].toString());
    };
    Transaction tx(db());
    // Cart modes write jxc_tempspxf2 through writeCartRow, where row id 0 adds a row. Other modes
    // update the document line, and a pending line passes pendingLineCheck first. When either
    // helper returns a text, the function returns before tx.commit.
    if (mode == LineMode::CartAdd || mode == LineMode::CartModi) {
        Params p{l.sl, dj, zje, note, factor, baseQty(l.sl, factor), l.dw, sptm, l.djh2, l.idck};
        p << batch;
        const QString gone = stocklines::writeCartRow(QStringLiteral("jxc_tempspxf2"), mode == LineMode::CartAdd ? 0 : rowId, l.gSn,
                                                      QStringLiteral("ts_sl,ts_dj,ts_zje,ts_note,ts_zhdj,ts_zsl,dw_name,g_sptm,gl_djh2,"
                                                                     "idck,t_yxq,t_ph,t_scrq,t_mjph"),
                                                      p, mark(QStringLiteral("jxc_tempspxf2"), QStringLiteral("t_ph")));
        if (!gone.isEmpty()) return gone;
    } else {
        const bool pending = mode == LineMode::PendingLine;
        if (pending) {
            const QString refusal = pendingLineCheck(rowId);
            if (!refusal.isEmpty()) return refusal;
        }
        // The mark's condition text m.tail() is appended to the SET list, and its m.params follow
        // the batch values in the same order.
        const MarkSet m = mark(QStringLiteral("jxc_bmlysp"), L(requisitionKind().lineBatch));
        Params p{l.sl, dj, zje, note, factor, baseQty(l.sl, factor), l.dw, sptm, l.djh2, l.idck};
        p << batch << m.params;
        const QString gone =
            stocklines::updateDocLine(QStringLiteral("jxc_bmlysp"),
                                      QStringLiteral("ly_sl=?,ly_dj=?,ly_zje=?,t_ph=?,g_zhxs=?,ly_zsl=?,dw_name=?,g_sptm=?,gl_djh2=?,"
                                                     "idck=?,t_yxq=?,t_ph2=?,t_scrq=?,t_mjph=?") + m.tail(),
                                      p, rowId, l.entryNo, pending);
        if (!gone.isEmpty()) return gone;
    }
    tx.commit();
    return QString();
}

// Returns empty when the base quantity is not above stock. Returns a refusal text when csKc
// forbids negative stock. When the operator declines, it returns "-", which is not empty, so a no
// answer also refuses.
QString lineStockRefusal(double baseQty, double stock, Prompter &prompter)
{
    if (!qtyAbove(baseQty, stock)) return QString();
    if (!isTrue(csKc)) return QStringLiteral("领用数量不能大于库存数量，重新输入！");
    return prompter.yesNo(QStringLiteral("领用数量不能大于库存数量，领用后将产生负库存，继续领用吗?"), kInfo) ? QString()
                                                                                                        : QStringLiteral("-");
}

// Reads note, warehouse name and handler name from the latest jxc_jhd header of the receipt
// number. When there is none, it returns a message and writes nothing. The number is refitted
// inside the transaction that copies the lines.
ReceiptCopy copyReceipt(const QString &receiptNo, const QString &djh, const QString &date)
{
    ReceiptCopy c;
    const ResultSet h = openSelect(QStringLiteral("select a.j_note,c.ck_name,d.u_name from jxc_jhd a left join jxc_ckxx c on "
                                                  "a.ck_sn=c.ck_sn left join jxc_user d on a.u_sn=d.u_sn where a.gl_djh=? "
                                                  "order by a.id desc limit 1"),
                                   {receiptNo});
    if (h.isEmpty()) {
        c.message = QStringLiteral("没有找到采购进货单%1，不能整单领用！").arg(receiptNo);
        return c;
    }
    c.note = h.text(0, 0);
    c.ckName = h.text(0, 1);
    c.uName = h.text(0, 2);
    Transaction tx(db());
    c.djh = refitDocNo(requisitionKind(), djh, date);
    // A line of quantity 0 has no unit factor: it is left out.
    c.skipped = queryScalar(QStringLiteral("select count(*) from jxc_jhsp where gl_djh=? and not (ifnull(jh_sl,0)<>0)"), {receiptNo})
                    .toInt();
    // The multiplication by 1.0 forces a real division; for example, jh_zsl 24 over jh_sl 2 gives
    // factor 12.0. jh_bz goes to t_ph, the receipt's t_ph to t_ph2, its gl_djh to gl_djh2 and id2
    // to idck. The returned row count becomes copied.
    c.copied = int(execSql(
        QStringLiteral("insert into jxc_bmlysp (gl_djh,ly_sl,ly_dj,ly_zje,g_sn,a_name,a_owner,ly_flag,t_ph,g_zhxs,ly_zsl,dw_name,"
                       "g_sptm,gl_djh2,idck,t_yxq,t_ph2,t_scrq,t_mjph) select ?,jh_sl,jh_dj,jh_je,g_sn,?,?,1,jh_bz,"
                       "jh_zsl*1.0/jh_sl,jh_zsl,dw_name,g_sptm,gl_djh,id2,t_yxq,t_ph,t_scrq,t_mjph from jxc_jhsp where gl_djh=? "
                       "and ifnull(jh_sl,0)<>0 order by id"),
        {c.djh, adminName, lineOwner(), receiptNo}));
    tx.commit();
    // Copying nothing gives a message even when the receipt has lines. Otherwise a message is
    // given only when some lines were skipped.
    if (c.copied == 0) c.message = QStringLiteral("采购进货单%1中没有可领用的商品！").arg(receiptNo);
    else if (c.skipped > 0)
        c.message = QStringLiteral("采购进货单%1中有%2种商品的数量为0，未领用！").arg(receiptNo).arg(c.skipped);
    return c;
}

// ---------------------------------------------------------------- returns

QString openLinesSql(bool byClass)
{
    // Lists lines of audited LY documents (status 1, flag 1) for the given warehouse and
    // department whose rest, ly_sl − ly_hhsl − ly_qxsl, is positive; the rest is shown as sysl.
    // Parameters bind warehouse, then department, then the class when byClass is set.
    return QStringLiteral("select b.id,b.gl_djh,b.g_sn,b.ly_sl,ifnull(b.ly_hhsl,0) as ly_hhsl,ifnull(b.ly_qxsl,0) as ly_qxsl,"
                          "b.ly_sl-ifnull(b.ly_hhsl,0)-ifnull(b.ly_qxsl,0) as sysl,b.ly_dj,b.dw_name,b.g_sptm,b.t_ph2,b.t_yxq,"
                          "a.g_name,a.g_jm,a.gg_name,a.color_name,a.g_sptm as g_sptm0,d.u_name "
                          "from jxc_bmlysp b join jxc_bmlyd c on c.gl_djh=b.gl_djh join jxc_goods a on a.g_sn=b.g_sn "
                          "left join jxc_user d on d.u_sn=c.u_sn where a.g_jy=0 and a.g_sn<>'00000000' and c.ly_status=1 "
                          "and c.ly_flag=1 and b.ly_sl>ifnull(b.ly_hhsl,0)+ifnull(b.ly_qxsl,0) and c.ck_sn=? and c.de_sn=? %1"
                          "order by b.gl_djh,b.g_sn")
        .arg(byClass ? QStringLiteral("and a.gc_sn=? ") : QString());
}

double openQuantity(qint64 lyLineId)
{
    return queryScalar(QStringLiteral("select ly_sl-ifnull(ly_hhsl,0)-ifnull(ly_qxsl,0) from jxc_bmlysp where id=?"), {lyLineId})
        .toDouble();
}

// The requisition line's own price wins. Only when that reads empty is the cost price per base
// unit scaled by the factor, with a factor that is not positive counted as 1.
double returnPrice(qint64 lyLineId, const QString &gSn, double factor, const QString &ckSn, const QString &date)
{
    const QString left = queryScalar(QStringLiteral("select ly_dj from jxc_bmlysp where id=?"), {lyLineId});
    if (!left.isEmpty()) return left.toDouble();
    return costPrice(gSn, ckSn, date) * (factor > 0 ? factor : 1.0);
}

namespace {
// What else already returns the requisition line: the operator's cart and
// the document's lines, without the row being written.
double otherwiseReturned(qint64 lyLineId, const QString &djh, bool cartRow, qint64 rowId)
{
    // In the cart, ghs_sn holds the requisition line's id as text, and a cart row being edited is
    // left out by its id; id 0 leaves out nothing. In the document, id2 holds the line id, and a
    // document row being edited is left out. With no document number, no document line is counted.
    const double inCart =
        queryScalar(QStringLiteral("select sum(ts_sl) from jxc_tempspxf2 where %1 and ghs_sn=? and id<>?").arg(cart::own()),
                    cart::ownParams() << QString::number(lyLineId) << (cartRow ? rowId : qint64(0)))
            .toDouble();
    const double lines = djh.isEmpty() ? 0.0
                                       : queryScalar(QStringLiteral("select sum(ly_sl) from jxc_bmlysp where gl_djh=? and id2=? and id<>?"),
                                                     {djh, lyLineId, cartRow ? qint64(0) : rowId})
                                             .toDouble();
    return inCart + lines;
}
} // namespace

// Refuses when the requisition line has gone. The quantity may not exceed the open quantity less
// what the cart and the document already return, with 1e-9 of slack. For example, an open 10 with
// 4 in the cart and 3 on the document allows up to 3. Batch values always come from the
// requisition line. On document lines the typed note is written to t_ph.
QString writeReturnLine(LineMode mode, qint64 rowId, const QString &djh, const ReturnLine &typed)
{
    // The quantity as the line keeps it (the quantity decimals).
    if (!lineQtyValid(typed.sl)) return QStringLiteral("数量不能为0或负数，重新输入！");
    ReturnLine l = typed;
    l.sl = lineQty(typed.sl);
    const ResultSet q = openSelect(QStringLiteral("select *,%1 as unit_factor from jxc_bmlysp where id=?")
                                       .arg(lineFactorSql(requisitionKind())),
                                   {l.lyLineId});
    if (q.isEmpty()) return QStringLiteral("领用单中的该商品已不存在，不能退回！");
    const bool cartRow = mode == LineMode::CartAdd || mode == LineMode::CartModi;
    if (l.sl > openQuantity(l.lyLineId) - otherwiseReturned(l.lyLineId, djh, cartRow, rowId) + 1e-9)
        return QStringLiteral("退回数量不能大于剩余数量！");
    const double dj = roundN(l.dj, csXsws);
    const double zje = lineAmount(l.sl, dj);
    const double factor = q.num(0, "unit_factor") > 0 ? q.num(0, "unit_factor") : 1.0;
    const QString note = sqlSafe(l.note.trimmed()).left(60);
    const Params batch = batchValues(q.text(0, "t_ph2"), q.text(0, "t_yxq"), q.text(0, "t_scrq"), q.text(0, "t_mjph"));
    Transaction tx(db());
    // A new cart row stores the requisition line's id in ghs_sn and its document number in t_zp.
    // returnCartRefusal groups by ghs_sn.
    if (mode == LineMode::CartAdd) {
        Params p{q.text(0, "g_sn"), l.sl, dj, zje, adminName, lineOwner(), note, QString::number(l.lyLineId), q.text(0, "gl_djh"), factor,
                 baseQty(l.sl, factor), q.text(0, "dw_name"), q.text(0, "g_sptm"), q.value(0, "idck").toLongLong()};
        p << batch;
        execSql(QStringLiteral("insert into jxc_tempspxf2 (g_sn,ts_sl,ts_dj,ts_zje,a_name,a_owner,ts_note,ghs_sn,t_zp,ts_zhdj,ts_zsl,"
                               "dw_name,g_sptm,idck,t_yxq,t_ph,t_scrq,t_mjph,ts_dzl) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,1)"),
                p);
    } else if (mode == LineMode::CartModi) {
        // Zero rows updated means the row is no longer this operator's, so the function returns
        // kLineGone before the commit.
        if (execSql(QStringLiteral("update jxc_tempspxf2 set ts_sl=?,ts_dj=?,ts_zje=?,ts_note=?,ts_zsl=?,ts_zhdj=?,dw_name=?,"
                                   "g_sptm=? where id=? and %1")
                        .arg(cart::own()),
                    Params{l.sl, dj, zje, note, baseQty(l.sl, factor), factor, q.text(0, "dw_name"), q.text(0, "g_sptm"), rowId} +
                        cart::ownParams()) == 0)
            return kLineGone;
    } else {
        const bool pending = mode == LineMode::PendingLine;
        if (pending) {
            const QString refusal = pendingLineCheck(rowId);
            if (!refusal.isEmpty()) return refusal;
        }
        const QString gone =
            stocklines::updateDocLine(QStringLiteral("jxc_bmlysp"),
                                      QStringLiteral("ly_sl=?,ly_dj=?,ly_zje=?,t_ph=?,ly_zsl=?,g_zhxs=?,dw_name=?,g_sptm=?"),
                                      {l.sl, dj, zje, note, baseQty(l.sl, factor), factor, q.text(0, "dw_name"), q.text(0, "g_sptm")}, rowId,
                                      djh, pending);
        if (!gone.isEmpty()) return gone;
    }
    tx.commit();
    return QString();
}

// Offers the whole rest left after the cart, at returnPrice. Returns 0 when nothing remains or the
// write refuses; otherwise the id of the row writeReturnLine inserted.
qint64 addReturnCartRow(qint64 lyLineId, const QString &ckSn, const QString &date)
{
    const ResultSet q =
        openSelect(QStringLiteral("select g_sn,%1 from jxc_bmlysp where id=?").arg(lineFactorSql(requisitionKind())), {lyLineId});
    if (q.isEmpty()) return 0;
    const double factor = q.num(0, 1) > 0 ? q.num(0, 1) : 1.0;
    const double rest = openQuantity(lyLineId) - otherwiseReturned(lyLineId, QString(), true, 0);
    if (!(rest > 0)) return 0;
    ReturnLine l;
    l.lyLineId = lyLineId;
    l.sl = rest;
    l.dj = returnPrice(lyLineId, q.text(0, 0), factor, ckSn, date);
    if (!writeReturnLine(LineMode::CartAdd, 0, QString(), l).isEmpty()) return 0;
    return db().lastInsertId();
}

// Checks each requisition line in the operator's cart, grouped by ghs_sn, and names the first
// goods that fails. A check fails when the line's document is no longer an audited LY, or when the
// cart's quantity plus what document djh already returns exceeds the open quantity.
QString returnCartRefusal(const QString &djh)
{
    const ResultSet rs = openSelect(
        QStringLiteral("select c.g_sn,c.ghs_sn,sum(c.ts_sl) from jxc_tempspxf2 c where %1 group by c.ghs_sn").arg(cart::own(QStringLiteral("c"))),
        cart::ownParams());
    for (int i = 0; i < rs.rowCount(); ++i) {
        const qint64 id = rs.text(i, 1).toLongLong();
        const bool audited = !queryScalar(QStringLiteral("select 1 from jxc_bmlysp b join jxc_bmlyd h on h.gl_djh=b.gl_djh "
                                                         "and h.ly_flag=1 and h.ly_status=1 where b.id=?"),
                                          {id})
                                  .isEmpty();
        if (!audited) return QStringLiteral("商品“%1”的领用单已不存在或未审核，不能退回！").arg(rs.text(i, 0));
        const double onDoc = queryScalar(QStringLiteral("select sum(ly_sl) from jxc_bmlysp where gl_djh=? and id2=?"), {djh, id})
                                 .toDouble();
        if (rs.num(i, 2) + onDoc > openQuantity(id) + 1e-9)
            return QStringLiteral("商品“%1”的退回数量不能大于剩余数量！").arg(rs.text(i, 0));
    }
    return QString();
}

// Refits the LT number, drops this operator's lines first when replace is set, and then copies
// every requisition line with a positive rest that document no does not already return through
// id2. The copies are flag −1 lines. no is bound twice: once as the new number and once in the
// not-exists test.
QString copyWholeRequisition(const QString &lyNo, const QString &djh, const QString &date, bool replace)
{
    Transaction tx(db());
    const QString no = refitDocNo(returnKind(), djh, date);
    // Replacing empties the window's own lines only: another window's lines
    // under the number stay.
    if (replace) discardOperatorLines(returnKind(), no);
    const QString rest = QStringLiteral("(ly_sl-ifnull(ly_hhsl,0)-ifnull(ly_qxsl,0))");
    // The tiny addend nudges products that land just under a half, such as 1.005 stored as
    // 1.00499…, before rounding to jews() digits.
    const QString amount = QStringLiteral("round(%1*ly_dj+0.000000001,%2)").arg(rest).arg(jews());
    // Only what this document does not return yet.
    // The requisition line's factor by the kind's rule (a factor of 0 or
    // none: its base quantity over its quantity).
    const QString factor = lineFactorSql(requisitionKind(), QStringLiteral("q."));
    // The base quantity is the rest times the factor, passed through lineQtySql. The alias q is
    // the requisition line; r is the return line already made from it.
    execSql(QStringLiteral("insert into jxc_bmlysp (gl_djh,ly_sl,ly_dj,ly_zje,g_sn,a_name,a_owner,ly_flag,t_ph,ly_hhsl,ly_qxsl,"
                           "gl_djh2,id2,g_zhxs,ly_zsl,dw_name,g_sptm,idck,t_yxq,t_ph2,t_scrq,t_mjph) select ?,%1,ly_dj,%2,g_sn,?,"
                           "?,-1,t_ph,0,0,gl_djh,id,%3,%4,dw_name,g_sptm,ifnull(idck,0),t_yxq,t_ph2,t_scrq,"
                           "t_mjph from jxc_bmlysp q where gl_djh=? and %1>0 and not exists (select 1 from jxc_bmlysp r where "
                           "r.gl_djh=? and r.id2=q.id) order by id")
                .arg(rest, amount, factor, lineQtySql(rest + QStringLiteral("*") + factor)),
            {no, adminName, lineOwner(), lyNo, no});
    tx.commit();
    return no;
}

// Takes the latest header of the number by id; an unknown number gives an empty head.
RequisitionHead requisitionHead(const QString &lyNo)
{
    const ResultSet h = openSelect(QStringLiteral("select a.de_sn,c.de_name,e.ck_name,f.u_name from jxc_bmlyd a left join jxc_dept c "
                                                  "on c.de_sn=a.de_sn left join jxc_ckxx e on e.ck_sn=a.ck_sn left join "
                                                  "jxc_user f on f.u_sn=a.u_sn where a.gl_djh=? order by a.id desc limit 1"),
                                   {lyNo});
    RequisitionHead r;
    if (h.isEmpty()) return r;
    r.deSn = h.text(0, 0);
    r.deName = h.text(0, 1);
    r.ckName = h.text(0, 2);
    r.uName = h.text(0, 3);
    return r;
}

// Writes off each open rest into ly_qxsl, then sets any negative ly_qxsl to 0. For example, ly_sl
// 10 with ly_hhsl 3 gives ly_qxsl 7.
void writeOff(const QString &lyNo)
{
    execSql(QStringLiteral("update jxc_bmlysp set ly_qxsl=ly_sl-ifnull(ly_hhsl,0) where ly_sl>ifnull(ly_hhsl,0)+ifnull(ly_qxsl,0) "
                           "and gl_djh=?"),
            {lyNo});
    execSql(QStringLiteral("update jxc_bmlysp set ly_qxsl=0 where ly_qxsl<0 and gl_djh=?"), {lyNo});
}

// ---------------------------------------------------------------- the header of a saved document

QString saveHeaderEdit(const HeaderEdit &e, Prompter &prompter)
{
    // Only unaudited LY, LT, SC and ST documents may change. Every check throws a Refusal before
    // any write. A production return may not move to a warehouse that lacks stock rows for any of
    // its goods. When the warehouse changes, a non-SC document needs each of its batch numbers
    // present in the new warehouse's jxc_tkc. LY and ST also pass the stock check, and a no answer
    // returns an empty number with nothing written.
    const DocKind *k = docKindOf(e.djh);
    const QString prefix = k ? L(k->prefix) : QString();
    if (!k || !QStringList{QStringLiteral("LY"), QStringLiteral("LT"), QStringLiteral("SC"), QStringLiteral("ST")}.contains(prefix))
        throw Refusal(QStringLiteral("单据%1不能修改！").arg(e.djh));
    if (e.ckSn.isEmpty()) throw Refusal(QStringLiteral("请选择仓库！"));
    if (e.deSn.isEmpty()) throw Refusal(QStringLiteral("请选择部门！"));
    if (e.uSn.isEmpty()) throw Refusal(QStringLiteral("请选择经办人！"));
    const ResultSet h = openSelect(QStringLiteral("select %1,ck_sn from %2 where gl_djh=? and ifnull(%3,0)=0 order by id limit 1")
                                       .arg(L(k->date), L(k->header), L(k->status)),
                                   {e.djh});
    if (h.isEmpty()) throw Refusal(QStringLiteral("单据%1已审核或已删除，不能修改！").arg(e.djh));
    const QString lines = L(k->lines);
    // LY and LT keep the batch in t_ph2; ST keeps it in t_ph.
    const bool ly = prefix.startsWith(QLatin1Char('L'));
    if (prefix == QLatin1String("ST")) {
        const QString missing = queryScalar(QStringLiteral("select g_sn from jxc_scrksp where gl_djh=? and g_sn not in "
                                                           "(select g_sn from jxc_kcsp where ck_sn=?) order by id limit 1"),
                                            {e.djh, e.ckSn});
        if (!missing.isEmpty()) throw Refusal(QStringLiteral("当前仓库中不存在商品：“%1”，不能更换仓库！").arg(missing));
    }
    // Goods that leave (or come back to) the warehouse by batch keep a batch it holds.
    if (prefix != QLatin1String("SC") && e.ckSn != h.text(0, 1)) {
        const QString batch = ly ? QStringLiteral("t_ph2") : QStringLiteral("t_ph");
        const ResultSet b = openSelect(QStringLiteral("select l.g_sn,l.%1 from %2 l where l.gl_djh=? and ifnull(l.%1,'')<>'' and "
                                                      "not exists (select 1 from jxc_tkc t where t.g_sn=l.g_sn and t.ck_sn=? and "
                                                      "t.t_ph=l.%1) order by l.id limit 1")
                                           .arg(batch, lines),
                                       {e.djh, e.ckSn});
        if (!b.isEmpty())
            throw Refusal(QStringLiteral("当前仓库中不存在商品“%1”的批号“%2”，不能更换仓库！").arg(b.text(0, 0), b.text(0, 1)));
    }
    if ((prefix == QLatin1String("LY") || prefix == QLatin1String("ST")) &&
        !stockMessageAllows(checkStockEnough(e.djh, e.ckSn, prefix), prompter))
        return QString();
    const QString stored = h.text(0, 0);
    // A changed date takes the current time of day as HH:mm; an unchanged date keeps the stored
    // text with its time.
    const QString dateText = e.dateChanged ? e.date + QLatin1Char(' ') + sysNow().toString(QStringLiteral("HH:mm")) : stored;
    const QString note = sqlSafe(e.note.trimmed()).left(100);
    Transaction tx(db());
    // redateSavedDoc may give the document a new number, the proposed one when the date changed.
    // The header update therefore uses the number it returns.
    const QString no = redateSavedDoc(*k, e.djh, e.dateChanged && !e.proposed.isEmpty() ? e.proposed : e.djh, dateText, note);
    execSql(QStringLiteral("update %1 set ck_sn=?,de_sn=?,u_sn=? where gl_djh=? and ifnull(%2,0)=0").arg(L(k->header), L(k->status)),
            {e.ckSn, e.deSn, e.uSn, no});
    tx.commit();
    return no;
}

} // namespace deptdocs
