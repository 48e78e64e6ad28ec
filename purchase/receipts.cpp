/*
 * Carries purchase receipts on the shared document kit: many functions fetch the CJ kind through
 * cj() and hand it to a docs:: helper, adding the receipt's own columns and checks. Line inserts
 * and the save refit the number inside their own transaction before writing, so the number they
 * return is the one to keep using. Received quantities follow cs_sprk: with it off, lines count as
 * received in full when inserted and again on save; with it on, inserted lines start at 0. The
 * audit routine is registered while statics initialise and reused by checkDj, and the id-based
 * deletes drop the number's photos once the kit reports success.
 */
#include "purchase/receipts.h"
#include "base/clock.h"
#include "base/numbers.h"
#include "base/refusal.h"
#include "books/unsaved_lines.h"
#include "books/combos.h"
#include "books/data_module.h"
#include "books/doc_kinds.h"
#include "books/doc_lines.h"
#include "books/doc_refit.h"
#include "books/doc_rules.h"
#include "books/doc_scan.h"
#include "books/line_cost.h"
#include "books/login_state.h"
#include "books/whole_return.h"
#include "books/prices.h"
#include "books/rights.h"
#include "books/serials.h"
#include "base/prompter.h"
#include "engine/audit.h"
#include "engine/doc_pending.h"
#include "engine/line_numbers.h"
#include "engine/post_docs.h"
#include "masterdata/photos.h"

#include <cmath>
#include <limits>

namespace receipt {

namespace {
const QString kLines = QStringLiteral("jxc_jhsp");
const QString kHeaders = QStringLiteral("jxc_jhd");
const QString kNo = QStringLiteral("gl_djh");

const DocKind &cj() { return *docKind(kPrefix); }

bool sprkOn() { return isTrue(csSprk); }
} // namespace

// Both must hold: cs_cgyh exactly "1" and a role other than the administrator's.
bool ownWarehousesOnly() { return csCgyh == QLatin1String("1") && roleSn != kAdminRole; }

BoundSql entryLines(const QString &docNo) { return docs::entryLines(cj(), docNo); }


QString allLinesSql() { return docs::allLinesSql(cj()); }

int unitPlaces() { return csXsws; }

QString provisionalNo(const QString &date) { return docs::provisionalNo(cj(), date); }

QString refitDocNo(const QString &docNo, const QString &date) { return ::refitDocNo(cj(), docNo, date); }

QString redateDocNo(const QString &docNo, const QString &newDate) { return ::redateDocNo(cj(), docNo, newDate); }

QString pendingRefusal(const QString &docNo) { return docs::pendingRefusal(cj(), docNo); }

QString setChange(qint64 lineId, const QString &field, const QString &typed, const docs::LineOf &of)
{
    const auto refusal = [&] { return docs::lineRefusal(cj(), lineId, of); };
    return editLineValue(docLineTable(cj()), lineId, field, typed, LineRounding::TwoStep, refusal);
}

double payable(const QString &docNo) { return docs::payable(cj(), docNo); }

bool keepPaidOnCredit() { return isTrue(csCgje); }

// A null status counts as pending; of two pending headers under one number the lowest id wins; no
// row converts to 0.
qint64 pendingHeaderId(const QString &docNo)
{
    return queryScalar(QStringLiteral("select id from jxc_jhd where gl_djh=? and ifnull(j_status,0)=0 order by id limit 1"), {docNo})
        .toLongLong();
}

void updatePendingTotals(qint64 headerId) { docs::updatePendingTotals(cj(), headerId, keepPaidOnCredit()); }

QString insertLines(const QString &docNo, const QString &date, const QVector<NewLine> &lines, const QString &handler)
{
    Transaction tx(db());
    const QString no = refitDocNo(docNo, date);
    const int P = unitPlaces(), N = linePlaces();
    const QString today = todayText();
    for (const NewLine &typed : lines) {
        NewLine l = typed;
        // The quantity lineQty returns is the one stored and the one every total below uses.
        l.qty = lineQty(typed.qty);
        const double zsl = baseQty(l.qty, l.factor);
        const double taxdj = roundN(l.price * (1 + l.tax / 100.0), P);
        const double je = roundN(roundN(l.price * l.discount, P) * l.qty, N);
        const double zje = roundN(roundN(taxdj * l.discount, P) * l.qty, N);
        const double taxje = roundN(roundN((taxdj - l.price) * l.discount, P) * l.qty, N);
        // jh_rksl is 0 under cs_sprk, else the full quantity; the acceptance columns get today,
        // fixed texts and the handler.
        execSql(QStringLiteral(
                    "insert into jxc_jhsp (gl_djh,g_sn,a_name,jh_dj,jh_sl,jh_je,jh_zje,jh_tax,jh_taxdj,jh_taxje,jh_rksl,jh_zsl,"
                    "dw_name,g_sptm,jh_dzl,t_jhrq,t_zlzk,t_ccbg,t_ysjl,t_ysrq,t_ysr) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                {no, l.gSn, adminName, l.price, l.qty, je, zje, l.tax, taxdj, taxje, sprkOn() ? 0.0 : l.qty, zsl,
                 l.unit, l.barcode, l.discount, today, QStringLiteral("良好"), QStringLiteral("有出厂报告"),
                 QStringLiteral("验收合格"), today, handler});
    }
    markOwnLines(cj(), no);
    tx.commit();
    return no;
}

QString insertKit(const QString &docNo, const QString &date, const QString &kitSn, double kits, const QString &handler)
{
    Transaction tx(db());
    const QString no = refitDocNo(docNo, date);
    // Each part's quantity rounded once, as every line's.
    const QString kitQty = QStringLiteral("round(c.pl_sl*?+0.000000001,%1)").arg(cbjsNum);
    // %1 is the received-quantity slot and %2 every quantity slot; kitQty carries one placeholder,
    // so the cs_sprk parameter list has one kits fewer, matching the literal 0, and both lists
    // must stay in step with the text. Both dates take the document date, unlike insertLines'
    // today.
    execSql(QStringLiteral(
                "insert into jxc_jhsp (gl_djh,jh_dj,jh_sl,jh_zje,g_sn,a_name,jh_je,jh_tax,jh_taxdj,jh_taxje,jh_rksl,jh_zsl,"
                "dw_name,g_sptm,jh_dzl,jh_bz,t_jhrq,t_ccbg,t_zlzk,t_ysjl,t_ysr,t_ysrq) "
                "select ?,d.g_jj,%2,d.g_jj*%2,c.pl_gsn,?,d.g_jj*%2,0,d.g_jj,0,%1,%2,d.dw_name,d.g_sptm,"
                "1,'',?,'有出厂报告','良好','验收合格',?,? from jxc_plxx c,jxc_goods d where c.pl_gsn=d.g_sn and c.g_sn=? "
                "order by c.id")
                .arg(sprkOn() ? QStringLiteral("0") : kitQty, kitQty),
            sprkOn() ? Params{no, kits, kits, adminName, kits, kits, date, handler, date, kitSn}
                     : Params{no, kits, kits, adminName, kits, kits, kits, date, handler, date, kitSn});
    // Rounds the jh_zje the insert left unrounded, over every line of the number, earlier ones
    // included.
    execSql(QStringLiteral("update jxc_jhsp set jh_zje=round(jh_zje+0.000000001,%1) where gl_djh=?").arg(linePlaces()), {no});
    markOwnLines(cj(), no);
    tx.commit();
    return no;
}

ScanResult scanBarcode(const QString &docNo, const QString &date, const QString &code, bool noDuplicates,
                       const QString &handler)
{
    docs::ScanHooks hooks;
    hooks.noDuplicates = noDuplicates;
    // A scanned line takes the NewLine defaults, quantity 1, no tax and no discount, and goes
    // through insertLines, which refits the number it is handed.
    hooks.insert = [&date, &handler](const QString &no, const docs::ScannedLine &s) {
        NewLine l;
        l.gSn = s.gSn;
        l.unit = s.unit;
        l.barcode = s.barcode;
        l.price = s.price;
        l.factor = s.factor;
        insertLines(no, date, {l}, handler);
    };
    return docs::scanBarcode(cj(), docNo, date, code, hooks);
}

QString linesRefusal(const QString &docNo) { return docs::linesRefusal(cj(), docNo); }

QString saveRefusal(const ReceiptHeader &h, int operatorLines)
{
    // Checked in this order, so the first missing item is the one reported; the supplier name is
    // trimmed, handler and warehouse names are not.
    if (operatorLines <= 0) return kSaveNoLines;
    if (h.ghsName.trimmed().isEmpty()) return kSaveNoSupplier;
    if (h.uName.isEmpty()) return kSaveNoHandler;
    if (h.ckName.isEmpty()) return kSaveNoWarehouse;
    return linesRefusal(h.docNo);
}

bool auditOnSave() { return auditsOnSave(); }

QString saveReceipt(const ReceiptHeader &h, qint64 *headerId)
{
    // Header amounts are vetted before the transaction opens, so a refusal here leaves nothing
    // begun.
    if (const QString bad = headerNumbersRefusal({{"应付金额", h.payable},
                                                  {"实付金额", h.paid},
                                                  {"发票金额", h.invoiceAmount},
                                                  {"运费", h.freight},
                                                  {"包装费", h.packing}});
        !bad.isEmpty())
        throw Refusal(bad);
    Transaction tx(db());
    // The refit runs inside the save's transaction, so the checks below and the insert see the
    // final number.
    const QString no = ::refitForSave(cj(), h.docNo, h.date);
    // Chosen from lists that another workstation may have changed since:
    // a header naming what is gone would drop out of every list.
    if (queryScalar(QStringLiteral("select 1 from jxc_ghsxx where ghs_sn=?"), {h.ghsSn}).isEmpty()) throw Refusal(kSaveSupplierGone);
    if (queryScalar(QStringLiteral("select 1 from jxc_ckxx where ck_sn=?"), {h.ckSn}).isEmpty()) throw Refusal(kSaveWarehouseGone);
    if (queryScalar(QStringLiteral("select 1 from jxc_user where u_sn=?"), {h.uSn}).isEmpty()) throw Refusal(kSaveHandlerGone);
    // Only the operator's window lines are checked for a product missing from jxc_goods.
    const OwnLines w = windowLines(cj(), no, QStringLiteral("a"));
    if (!queryScalar(QStringLiteral("select 1 from jxc_jhsp a left join jxc_goods b on a.g_sn=b.g_sn where %1 and b.g_sn is null limit 1")
                         .arg(w.cond),
                     w.params)
             .isEmpty())
        throw Refusal(kSaveGoodsGone);
    const int lines = windowLineCount(cj(), no);
    double paid = h.paid;
    paid = roundTotal(paid);
    // With settlement 0 and cs_xsjgts "0" the stored payable is the rounded paid amount: payable
    // 100 with 95 paid stores 95 as both.
    const double payableStored = (h.settle == 0 && csXsjgts == QLatin1String("0")) ? paid : h.payable;
    const QString yffs = (h.freight > 0 || h.packing > 0) ? QStringLiteral("我方付运费") : QString();
    execSql(QStringLiteral(
                "insert into jxc_jhd (gl_djh,ghs_sn,ck_sn,j_jhrq,j_yfje,j_sfje,u_sn,j_note,gl_djh2,a_name,j_status,j_checker,"
                "j_chkrq,j_yhje,j_fpno,j_fpje,j_yf,j_bzf,j_jsfs,j_kmmc,j_hkje,j_th,j_crk,j_qk,j_yffs,ht_sn) "
                "values (?,?,?,?,?,?,?,?,?,?,0,'','',0,?,?,?,?,?,?,0,0,1,1,?,?)"),
            {no, h.ghsSn, h.ckSn, h.date + QLatin1Char(' ') + sysNow().toString(QStringLiteral("HH:mm")), payableStored, paid,
             h.uSn, h.note.trimmed(), h.origNo.trimmed(), adminName, h.invoiceNo.trimmed(), h.invoiceAmount, h.freight,
             h.packing, h.settle, h.account, yffs, h.contract});
    // Read straight after the insert, before any other statement runs on the connection.
    if (headerId) *headerId = db().lastInsertId();
    // Without cs_sprk every line of the number counts as received in full, whatever was typed.
    if (!sprkOn()) execSql(QStringLiteral("update jxc_jhsp set jh_rksl=jh_sl,jh_qxsl=0 where gl_djh=?"), {no});
    if (!h.contract.isEmpty()) bindContract(h.contract, h.ghsSn, no);
    // Only settlement 0 with a real gap, e.g. 95 paid against 100 payable, goes to balanceCjLines;
    // a gap under 1e-9 counts as none.
    if (h.settle == 0 && std::abs(h.payable - paid) > 1e-9) balanceCjLines(no, paid, h.payable);
    // Logged only when a save does not audit at once.
    if (!auditOnSave())
        writeLog(QStringLiteral("增加未审核进货单") + no + QStringLiteral("，共") + QString::number(lines) + QStringLiteral("种商品"));
    releaseSavedLines(cj(), no);
    tx.commit();
    return no;
}

namespace {

// The prompter is ignored. checkDoc is handed the discount update and the engine audit; the update
// matches id, number and a status other than 1, so it never rewrites an audited header.
AuditOutcome auditReceipt(const DocKind &k, qint64 headerId, const QString &docNo, Prompter &)
{
    return docs::checkDoc(
        k, headerId, docNo,
        [&] {
            // The discount of settlement 0: what was not paid of the payable.
            execSql(QStringLiteral("update jxc_jhd set j_yhje=%1 where id=? and gl_djh=? and ifnull(j_status,0)<>1")
                        .arg(settleDiscountSql(k)),
                    {headerId, docNo});
        },
        [](qint64 id, const QString &no) { return auditCj(id, no); });
}

// The constant exists so registration happens while this file's statics initialise; checkDj calls
// the routine directly.
const bool kAuditInstalled = installAuditRoutine(DocAudit::Cj, auditReceipt);

} // namespace

QString checkDj(qint64 headerId, const QString &docNo)
{
    // The routine never reads the prompter, so any fixed answer serves.
    FixedAnswer none(true); // a receipt asks nothing
    return auditReceipt(cj(), headerId, docNo, none).refusal;
}

QString deletePending(qint64 headerId)
{
    // The number is read before the delete, since the header row is gone afterwards.
    const QString no = queryScalar(QStringLiteral("select gl_djh from jxc_jhd where id=?"), {headerId});
    // The callback receives the header id and removes the contract named on it.
    const QString refusal = docs::deletePending(cj(), headerId, [](qint64 id) {
        const QString contract = queryScalar(QStringLiteral("select ht_sn from jxc_jhd where id=?"), {id});
        if (!contract.isEmpty()) deleteContract(contract);
    });
    // The photos of the number go with the last header holding it, after the commit.
    if (refusal.isEmpty()) removeDocumentPhotos(QStringLiteral("jxc_jhd"), no);
    return refusal;
}

QString deletePending(const QString &docNo)
{
    const qint64 id = pendingHeaderId(docNo);
    // No pending header: an audited one under the number is refused, anything else is treated as
    // already gone.
    if (id == 0) {
        if (!queryScalar(QStringLiteral("select 1 from jxc_jhd where gl_djh=? and j_status=1 limit 1"), {docNo}).isEmpty())
            return QStringLiteral("该单据已被审核，不能删除！");
        return QString();
    }
    return deletePending(id);
}

QString deletePendingLine(qint64 headerId, qint64 lineId)
{
    const QString no = queryScalar(QStringLiteral("select gl_djh from jxc_jhd where id=?"), {headerId});
    const QString refusal = docs::deletePendingLine(cj(), headerId, lineId, keepPaidOnCredit());
    // The last line took the header, and with it the number's photos.
    if (refusal.isEmpty()) removeDocumentPhotos(QStringLiteral("jxc_jhd"), no);
    return refusal;
}

QString deletePendingLine(const QString &docNo, qint64 lineId)
{
    const qint64 id = pendingHeaderId(docNo);
    // No pending header yields the kit's pendingRefusal for the number.
    return id ? deletePendingLine(id, lineId) : docs::pendingRefusal(cj(), docNo);
}

void discardOperatorLines(const QString &docNo) { ::discardOperatorLines(cj(), docNo); }

QString pendingSql(const QString &supplier, const QString &key, bool descending, Params &params)
{
    docs::DocFilter f;
    f.partner = supplier;
    f.key = key;
    f.descending = descending;
    // The warehouse restriction is read from the settings on each call.
    f.ownWarehouses = ownWarehousesOnly();
    return docs::pendingSql(cj(), f, params);
}

QString querySql(QueryView view, const QString &from, const QString &toExclusive, const QString &supplier,
                 const QString &key, Params &params)
{
    docs::DocFilter f;
    f.partner = supplier;
    f.key = key;
    f.ownWarehouses = ownWarehousesOnly();
    f.from = from;
    f.toExclusive = toExclusive;
    return docs::querySql(cj(), view, f, params);
}

QString documentLinesSql() { return docs::documentLinesSql(cj()); }

QString productLinesSql(const QString &gSn, const QString &from, const QString &toExclusive, const QString &supplier,
                        Params &params)
{
    // No key here: the product rows are narrowed only by supplier, period and warehouse.
    docs::DocFilter f;
    f.partner = supplier;
    f.ownWarehouses = ownWarehousesOnly();
    f.from = from;
    f.toExclusive = toExclusive;
    return docs::productLinesSql(cj(), gSn, f, params);
}

QString wholeReturnRefusal(const QString &docNo)
{
    // Only an audited header counts; with none, the empty text converts to 0 and the receipt is
    // not taken as returned.
    const QString th = queryScalar(QStringLiteral("select ifnull(j_th,0) from jxc_jhd where gl_djh=? and j_status=1"), {docNo});
    if (strToIntDef(th, 0) != 0) return kReturnedWhole;
    // Then the kit's check of the CJ receipt against its CT returns decides.
    if (wholereturn::nothingLeft(*docKind(QStringLiteral("CJ")), *docKind(QStringLiteral("CT")), docNo)) return wholereturn::kAllReturned;
    return QString();
}

} // namespace receipt
