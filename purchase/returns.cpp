/*
 * Backs the purchase-return form of kind CT: the pre-save refusals, the save into jxc_thd, the
 * audit gate, the deletion of pending returns and their lines, and the stock queries of the goods
 * picker, line editor and quick add. A whole return ties the return to a receipt through jxc_jhd's
 * j_th and j_dhdid. saveReturn sets both, and freeReceipt clears them when the pending return or
 * its last line goes. suppliedRefusal is asked both by saveRefusal and by the audit gate, where
 * stockAllows follows it before postframe::auditDoc posts. Amounts arrive positive and are stored
 * negated.
 */
#include "purchase/returns.h"
#include "engine/line_numbers.h"
#include "purchase/receipts.h"
#include "books/unsaved_lines.h"
#include "books/line_cost.h"
#include "books/prices.h"
#include "base/clock.h"
#include "base/numbers.h"
#include "base/refusal.h"
#include "books/data_module.h"
#include "books/doc_cart.h"
#include "books/doc_kinds.h"
#include "books/doc_refit.h"
#include "books/doc_rules.h"
#include "books/line_owner.h"
#include "books/login_state.h"
#include "books/rights.h"
#include "books/whole_return.h"
#include "engine/audit.h"
#include "engine/batch_realloc.h"
#include "engine/doc_pending.h"
#include "engine/post_docs.h"
#include "engine/post_frame.h"
#include "engine/stock_check.h"
#include "books/stock_lines.h"

namespace preturn {

namespace {
// The refusals saveRefusal returns, in its order of checks: no operator lines, a blank supplier
// name, no handler, no warehouse.
const QString kSaveNoLines = QStringLiteral("单据中没有业务发生，不能保存！");
const QString kSaveNoSupplier = QStringLiteral("请选择供货商！");
const QString kSaveNoHandler = QStringLiteral("请选择经办人！");
const QString kSaveNoWarehouse = QStringLiteral("请选择仓库！");

// The receipt returned whole through the return under `docNo` is free again.
void freeReceipt(const QString &docNo)
{
    // Without this guard an empty number would match, and reset, every receipt whose j_dhdid is
    // empty.
    if (docNo.isEmpty()) return;
    // Clearing both the flag and the link stops returnedWhole in saveReturn from finding the
    // receipt, so another whole return of it may be saved.
    execSql(QStringLiteral("update jxc_jhd set j_th=0,j_dhdid='' where j_dhdid=?"), {docNo});
}
} // namespace

// The registry entry every wrapper below hands to the shared docs routines.
const DocKind &kind() { return *docKind(kPrefix); }

QString provisionalNo(const QString &date) { return docs::provisionalNo(kind(), date); }

BoundSql entryLines(const QString &docNo) { return docs::entryLines(kind(), docNo); }

double payable(const QString &docNo) { return docs::payable(kind(), docNo); }

WholeSource wholeSource(const QString &receiptNo)
{
    // CJ is the receipt's kind and the source; kind() is the return kind and the target.
    const wholereturn::Source w = wholereturn::source(*docKind(QStringLiteral("CJ")), kind(), receiptNo);
    // Aggregate initialisation is by position, so partnerSn and partnerName land in ghsSn and
    // ghsName. Reordering either struct would silently swap fields.
    return {w.found, w.partnerSn, w.partnerName, w.ckSn, w.ckName, w.uSn, w.uName, w.note, w.payable, w.paid};
}

QString copyWholeReturn(const QString &receiptNo, const QString &docNo, const QString &date)
{
    return wholereturn::copyLines(*docKind(QStringLiteral("CJ")), kind(), receiptNo, docNo, date);
}

// The order of checks decides which refusal is shown when several apply. A document with no lines
// and no supplier reports only the missing lines.
QString saveRefusal(const ReturnHeader &h, int operatorLines)
{
    if (operatorLines <= 0) return kSaveNoLines;
    // Only the supplier name is trimmed, so a name of blanks counts as missing. The handler and
    // warehouse names are tested as they stand.
    if (h.ghsName.trimmed().isEmpty()) return kSaveNoSupplier;
    if (h.uName.isEmpty()) return kSaveNoHandler;
    if (h.ckName.isEmpty()) return kSaveNoWarehouse;
    const QString lines = docs::linesRefusal(kind(), h.docNo);
    // The supplied-quantity rule is asked only after the shared line checks pass.
    return lines.isEmpty() ? suppliedRefusal(h.docNo, h.ghsSn) : lines;
}

bool returnsOnlySupplied() { return sysParams.returnsOnlySupplied; }

QString suppliedRefusal(const QString &docNo, const QString &ghsSn)
{
    // With the rule off nothing is queried and the document passes.
    if (!returnsOnlySupplied()) return QString();
    // Per product, in base units: what the document returns against what the
    // supplier's audited receipts brought less its other audited returns.
    const QString gSn = queryScalar(
        QStringLiteral("select a.g_sn from (select g_sn,sum(th_zsl) as sl from jxc_thsp where gl_djh=? and g_sn<>'00000000' "
                       "group by g_sn) a where a.sl>(select coalesce(sum(x.jh_zsl),0) from jxc_jhsp x join jxc_jhd y on "
                       "y.gl_djh=x.gl_djh where y.j_status=1 and y.ghs_sn=? and x.g_sn=a.g_sn)-(select coalesce(sum(x.th_zsl),0) "
                       "from jxc_thsp x join jxc_thd y on y.gl_djh=x.gl_djh where y.th_status=1 and y.ghs_sn=? and x.g_sn=a.g_sn "
                       "and x.gl_djh<>?)+1e-9 order by a.g_sn limit 1"),
        {docNo, ghsSn, ghsSn, docNo});
    // gSn is the lowest-coded product that exceeds its allowance by more than 1e-9. With 10
    // received and 3 returned elsewhere, 7 here passes, because 7 > 10-3+1e-9 is false, while 7.5
    // is refused. gl_djh<>? keeps this document out of the other-returns sum, and receipts of
    // every warehouse count.
    if (gSn.isEmpty()) return QString();
    return QStringLiteral("商品“%1”的退货数量大于该供货商的供货数量，不能退货！").arg(gSn);
}

bool stockAllows(const QString &docNo, const QString &ckSn, Prompter &prompter)
{
    // stockAfterReallocation judges the document's lines in that warehouse, and stockMessageAllows
    // turns the result into a refusal or a question put through prompter.
    return stockMessageAllows(stockAfterReallocation(kind(), docNo, ckSn, true), prompter);
}

bool auditOnSave() { return auditsOnSave(); }

QString saveReturn(const ReturnHeader &h, qint64 *headerId)
{
    // Amounts the columns cannot carry are refused before any transaction opens.
    if (const QString bad =
            headerNumbersRefusal({{"应付金额", h.payable}, {"实付金额", h.paid}, {"发票金额", h.invoiceAmount}});
        !bad.isEmpty())
        throw Refusal(bad);
    // A Refusal thrown from here on leaves tx uncommitted, and nothing is written.
    Transaction tx(db());
    // Another return of the whole receipt saved meanwhile (another workstation,
    // or a form opened before it) would return its goods twice.
    const auto returnedWhole = [&](const QString &no) {
        // A receipt counts as taken when j_th is set and j_dhdid names a number other than `no`. A
        // mark that already points at this number does not block a resave under it.
        return !h.receiptNo.isEmpty() &&
               !queryScalar(QStringLiteral("select 1 from jxc_jhd where gl_djh=? and ifnull(j_th,0)<>0 and "
                                           "ifnull(j_dhdid,'')<>? limit 1"),
                            {h.receiptNo, no})
                    .isEmpty();
    };
    QString no;
    try {
        // The refit may give a final number different from the provisional h.docNo, so every later
        // check and write uses `no`.
        no = ::refitForSave(kind(), h.docNo, h.date);
    } catch (const Refusal &) {
        // The lines went with the return saved before: say why.
        if (returnedWhole(h.docNo)) throw Refusal(receipt::kReturnedWhole);
        // Any other refusal passes through unchanged.
        throw;
    }
    // These existence checks run inside the transaction after the refit. They catch a supplier,
    // warehouse or handler deleted since the form filled its lists.
    if (queryScalar(QStringLiteral("select 1 from jxc_ghsxx where ghs_sn=?"), {h.ghsSn}).isEmpty())
        throw Refusal(QStringLiteral("该供货商已被删除，不能保存！"));
    if (queryScalar(QStringLiteral("select 1 from jxc_ckxx where ck_sn=?"), {h.ckSn}).isEmpty())
        throw Refusal(QStringLiteral("该仓库已被删除，不能保存！"));
    if (queryScalar(QStringLiteral("select 1 from jxc_user where u_sn=?"), {h.uSn}).isEmpty())
        throw Refusal(QStringLiteral("该经办人已被删除，不能保存！"));
    // Asked again with the final number, which the refit may have changed.
    if (returnedWhole(no)) throw Refusal(receipt::kReturnedWhole);
    // Counted for the log line before releaseSavedLines runs.
    const int lines = windowLineCount(kind(), no);
    double paid = h.paid;
    // Only the paid amount is rounded; payable and the invoice amount go in as given.
    paid = roundTotal(paid);
    // The row is written with status 0, no checker and no check date. The date gets the current
    // HH:mm appended, and every amount is negated, so a payable of 120 is stored as -120. th_jsfs
    // is fixed at 1, and th_hkje and th_qk at 0.
    execSql(QStringLiteral(
                "insert into jxc_thd (gl_djh,ghs_sn,ck_sn,th_thrq,th_yfje,th_sfje,u_sn,th_note,a_name,th_status,th_checker,"
                "th_chkrq,th_fpno,th_fpje,th_jsfs,th_hkje,th_kmmc,th_qk) values (?,?,?,?,?,?,?,?,?,0,'','',?,?,1,0,?,0)"),
            {no, h.ghsSn, h.ckSn, h.date + QLatin1Char(' ') + sysNow().toString(QStringLiteral("HH:mm")), -h.payable, -paid,
             h.uSn, h.note.trimmed(), adminName, h.invoiceNo.trimmed(), -h.invoiceAmount, h.account});
    // Read right after the insert, before any other statement on the connection can change
    // lastInsertId.
    if (headerId) *headerId = db().lastInsertId();
    // A save that audits at once writes no pending-return log line here.
    if (!auditOnSave())
        writeLog(QStringLiteral("增加未审核采购退货单") + no + QStringLiteral("，共") + QString::number(lines) + QStringLiteral("种商品"));
    // Marks the receipt as returned whole by this number; freeReceipt undoes the mark.
    if (!h.receiptNo.isEmpty())
        execSql(QStringLiteral("update jxc_jhd set j_th=1,j_dhdid=? where gl_djh=?"), {no, h.receiptNo});
    // Runs last before commit, so it shares the transaction with the header and the mark.
    releaseSavedLines(kind(), no);
    tx.commit();
    return no;
}

namespace {

AuditOutcome auditReturn(const DocKind &k, qint64 headerId, const QString &docNo, Prompter &prompter)
{
    // The gate rereads the header by id, so it judges the stored supplier and warehouse rather
    // than the form's. A supplied-quantity refusal throws, and a stock No returns false.
    const auto gate = [headerId, &prompter] {
        const ResultSet h = openSelect(QStringLiteral("select gl_djh,ck_sn,ghs_sn from jxc_thd where id=?"), {headerId});
        if (h.isEmpty()) return true; // the frame refuses a header gone
        if (const QString r = suppliedRefusal(h.text(0, 0), h.text(0, 2)); !r.isEmpty()) throw Refusal(r);
        return stockAllows(h.text(0, 0), h.text(0, 1), prompter);
    };
    return postframe::auditDoc(k, headerId, docNo, checkCt, gate);
}

// Runs during static initialisation. The bool exists only so that installAuditRoutine binds
// DocAudit::Ct to auditReturn.
const bool kAuditInstalled = installAuditRoutine(DocAudit::Ct, auditReturn);

} // namespace

QString checkDj(qint64 headerId, const QString &docNo, Prompter &prompter)
{
    // Only the refusal text reaches the caller; an empty string covers both audited and declined.
    return auditReturn(kind(), headerId, docNo, prompter).refusal;
}

QString deletePending(qint64 headerId)
{
    // The callback looks the number up in jxc_thd by id, so it frees a receipt only while that
    // header row still exists.
    return docs::deletePending(kind(), headerId, [](qint64 id) {
        freeReceipt(queryScalar(QStringLiteral("select gl_djh from jxc_thd where id=?"), {id}));
    });
}

QString deletePendingLine(qint64 headerId, qint64 lineId)
{
    // Captured first, because the header and its number may be gone once the line is deleted.
    const QString before = docs::headerNumber(kind(), headerId);
    Transaction tx(db());
    const QString refusal = docs::deletePendingLine(kind(), headerId, lineId, false);
    // The receipt is freed only when the deletion succeeded, the header vanished with its last
    // line, and no other jxc_thd row still carries the number.
    if (refusal.isEmpty() && !before.isEmpty() && docs::headerNumber(kind(), headerId).isEmpty() &&
        queryScalar(QStringLiteral("select 1 from jxc_thd where gl_djh=? limit 1"), {before}).isEmpty())
        freeReceipt(before);
    tx.commit();
    return refusal;
}

qint64 pendingHeaderId(const QString &docNo)
{
    // When several pending headers share a number, the lowest id wins. An empty result converts to
    // 0.
    return queryScalar(QStringLiteral("select id from jxc_thd where gl_djh=? and ifnull(th_status,0)=0 order by id limit 1"), {docNo})
        .toLongLong();
}

void updatePendingTotals(qint64 headerId) { docs::updatePendingTotals(kind(), headerId, false); }

} // namespace preturn

namespace preturn {

QString pickerGoodsSql(const QString &ckSn, const QString &ghsSn, bool byClass, Params &ps)
{
    // Two switches choose among four queries: the supplier rule and csKc, which lists goods
    // without stock.
    const bool restricts = returnsOnlySupplied();
    const bool below = isTrue(csKc);
    const QString cls = byClass ? QStringLiteral("and a.gc_sn=? ") : QString();
    // Every branch orders by g_cgpl descending, then by code.
    const QString order = QStringLiteral("order by a.g_cgpl desc,a.g_sn");
    // Both switches on: goods from the supplier's audited receipts into any warehouse, listed even
    // without stock (kc_sl 0 without a stock row). The supplier is bound first, then the
    // warehouse.
    if (restricts && below) {
        ps = {ghsSn, ckSn};
        return QStringLiteral("select a.*,ifnull(b.kc_sl,0) as kc_sl from (select m.* from jxc_goods m inner join (select distinct "
                              "x.g_sn from jxc_jhsp x,jxc_jhd y where x.gl_djh=y.gl_djh and y.j_status=1 and y.ghs_sn=?) n on "
                              "m.g_sn=n.g_sn) a left outer join (select g_sn,kc_sl from jxc_kcsp where ck_sn=?) b on a.g_sn=b.g_sn "
                              "where a.g_jy=0 and a.g_sn<>'00000000' ") + cls + order;
    }
    if (restricts) {
        // From the warehouse's stock rows (few), each product looked up on
        // its own receipt lines.
        ps = {ckSn, ckSn, ghsSn};
        // Unlike the branch above, the receipt must also be into this warehouse (y.ck_sn), and
        // only stock above 0 is listed.
        return QStringLiteral("select a.*,d.kc_sl from jxc_kcsp d join jxc_goods a on a.g_sn=d.g_sn where d.ck_sn=? and d.kc_sl>0 "
                              "and a.g_jy=0 and a.g_sn<>'00000000' and exists (select 1 from jxc_jhsp x join jxc_jhd y on "
                              "x.gl_djh=y.gl_djh where x.g_sn=a.g_sn and y.j_status=1 and y.ck_sn=? and y.ghs_sn=?) ") + cls + order;
    }
    // Without the supplier rule only the warehouse is bound.
    ps = {ckSn};
    if (below)
        return QStringLiteral("select a.*,ifnull(b.kc_sl,0) as kc_sl from jxc_goods a left outer join (select g_sn,kc_sl from "
                              "jxc_kcsp where ck_sn=?) b on a.g_sn=b.g_sn where a.g_jy=0 and a.g_sn<>'00000000' ") + cls + order;
    // csKc off: only goods with stock above 0 in the warehouse.
    return QStringLiteral("select distinct a.*,d.kc_sl from jxc_goods a,jxc_kcsp d where a.g_sn=d.g_sn and a.g_jy=0 and "
                          "a.g_sn<>'00000000' and d.ck_sn=? and d.kc_sl>0 ") + cls + order;
}

double stockIn(const QString &ckSn, const QString &gSn)
{
    // No stock row gives an empty result, which converts to 0.
    return queryScalar(QStringLiteral("select kc_sl from jxc_kcsp where ck_sn=? and g_sn=?"), {ckSn, gSn}).toDouble();
}

QVector<BatchShare> cartShares(const QString &gSn, const QString &ckSn, double qty, const QString &docNo)
{
    // Tells outboundShares where taken quantities are counted: the cart table's ts_zsl, and th_zsl
    // on this kind's lines under docNo.
    stocklines::Taking t;
    t.cart = cart::kTable;
    t.cartQty = QStringLiteral("ts_zsl");
    t.lines = QString::fromLatin1(kind().lines);
    t.linesQty = QStringLiteral("th_zsl");
    t.docNo = docNo;
    return stocklines::outboundShares(gSn, ckSn, qty, 1, t);
}

QVector<DocLinesTaking> editorOthers(bool cart, const QString &docNo, qint64 rowId)
{
    QVector<DocLinesTaking> t;
    const QString lines = QString::fromLatin1(kind().lines);
    // In cart mode, the operator's other cart rows, plus the return's lines when a number is
    // given. Otherwise, the return's other lines. rowId is left out so the edited row does not
    // count against itself.
    if (cart) {
        t << DocLinesTaking{cart::kTable, QStringLiteral("ts_zsl"), cart::own() + QStringLiteral(" and id<>?"),
                            cart::ownParams() << rowId};
        if (!docNo.isEmpty()) t << DocLinesTaking{lines, QStringLiteral("th_zsl"), QStringLiteral("gl_djh=?"), {docNo}};
    } else {
        t << DocLinesTaking{lines, QStringLiteral("th_zsl"), QStringLiteral("gl_djh=? and id<>?"), {docNo, rowId}};
    }
    return t;
}

double editorStock(const QString &gSn, const QString &ckSn, const BatchShare &line, double factor, bool cart,
                   const QString &docNo, qint64 rowId, double batchStock)
{
    const QVector<DocLinesTaking> others = editorOthers(cart, docNo, rowId);
    bool inBase = false;
    // Fewer than two shares means the line fits one batch, so that batch's stock bounds it.
    // Otherwise the bound is what every batch of the warehouse still holds.
    if (stocklines::lineShares(gSn, ckSn, line, factor, others, &inBase).size() < 2) return batchStock;
    return outboundAvailable(gSn, ckSn, others);
}

void spreadEditedLine(bool cart, qint64 rowId, const QString &ckSn, const QString &docNo)
{
    // Uses the same others as editorStock, so the spread matches the stock the editor showed.
    stocklines::spreadLine(cart ? cartLineTable(kind()) : docLineTable(kind()), rowId, ckSn, editorOthers(cart, docNo, rowId),
                           LineRounding::TwoStep);
}

qint64 addCartRow(const QString &gSn, const QString &ckSn, const QString &docNo)
{
    const ResultSet g = openSelect(QStringLiteral("select g_scjj,g_jj,g_pjjj,dw_name,g_sptm from jxc_goods where g_sn=?"), {gSn});
    // An unknown product adds nothing and returns 0.
    if (g.isEmpty()) return 0;
    const double p = purchasePrice(gSn);
    // One row per batch the unit takes, the first-expiring first, after
    // what the cart and the return's lines take already.
    Transaction tx(db());
    // Stays 0 if cartShares yields no share.
    qint64 first = 0;
    for (const BatchShare &b : cartShares(gSn, ckSn, 1, docNo)) {
        // Each share's amount is rounded on its own: a price of 2.5 on a share of 3 gives 7.5.
        const double zje = roundTotal(p * b.qty);
        // ts_sl and ts_zsl both take the share's quantity, with ts_dzl 1, tax 0 and the purchase
        // price as the tax price. The batch fields come from the share, and dw_name and g_sptm
        // from the product.
        execSql(QStringLiteral("insert into jxc_tempspxf2 (g_sn,ts_dj,ts_sl,ts_zsl,ts_je,ts_zje,ts_dzl,ts_tax,ts_taxje,ts_taxdj,a_name,"
                               "a_owner,dw_name,g_sptm,gl_djh2,idck,t_ph,t_yxq,t_scrq,t_mjph,t_phfp) "
                               "values (?,?,?,?,?,?,1,0,0,?,?,?,?,?,'',0,?,?,?,?,1)"),
                {gSn, p, b.qty, b.qty, zje, zje, p, adminName, lineOwner(), g.text(0, 3), g.text(0, 4), b.ph, b.yxq, b.scrq, b.mjph});
        // Only the first inserted id is kept for the caller.
        if (!first) first = db().lastInsertId();
    }
    tx.commit();
    return first;
}

} // namespace preturn
