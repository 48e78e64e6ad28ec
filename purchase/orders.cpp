/*
 * Runs purchase order (CD) operations as thin calls into the shared document engine, using the
 * order's kind. Lines are edited and scanned through docs. saveRefusal checks the header;
 * saveOrder then refits the provisional number, inserts the jxc_cgd header and releases the saved
 * lines, all in one transaction. Audit, unaudit and void go through docs. The import functions
 * move order lines into a purchase receipt (CJ) through orderimport.
 */
#include "purchase/orders.h"
#include "base/clock.h"
#include "base/numbers.h"
#include "base/refusal.h"
#include "base/text_safe.h"
#include "books/unsaved_lines.h"
#include "books/data_module.h"
#include "books/doc_kinds.h"
#include "books/doc_lines.h"
#include "books/doc_refit.h"
#include "books/doc_rules.h"
#include "books/line_cost.h"
#include "books/login_state.h"
#include "books/order_import.h"
#include "books/rights.h"
#include "books/serials.h"
#include "engine/doc_orders.h"
#include "engine/doc_pending.h"
#include "engine/line_numbers.h"

namespace porder {

namespace {
const QString kPrefix = QStringLiteral("CD");
const DocKind &cj() { return *docKind(QStringLiteral("CJ")); }
} // namespace

const DocKind &kind() { return *docKind(kPrefix); }

BoundSql entryLines(const QString &docNo) { return docs::entryLines(kind(), docNo); }

QString provisionalNo(const QString &date) { return docs::provisionalNo(kind(), date); }

QString setChange(qint64 lineId, const QString &field, const QString &typed, const docs::LineOf &of)
{
    const auto refusal = [&] { return docs::lineRefusal(kind(), lineId, of); };
    // The edited value is rounded in one step. The refusal lambda asks docs whether this line may
    // still be changed.
    return editLineValue(docLineTable(kind()), lineId, field, typed, LineRounding::OneStep, refusal);
}

double payable(const QString &docNo) { return docs::payable(kind(), docNo); }

// Whether paid is kept on a credit order follows csCgje, and updatePendingTotals passes that on.
bool keepPaidOnCredit() { return isTrue(csCgje); }

void updatePendingTotals(qint64 headerId) { docs::updatePendingTotals(kind(), headerId, keepPaidOnCredit()); }

docs::ScanResult scanBarcode(const QString &docNo, const QString &date, const QString &code, bool noDuplicates)
{
    docs::ScanHooks hooks;
    hooks.noDuplicates = noDuplicates;
    return docs::scanBarcode(kind(), docNo, date, code, hooks);
}

QString saveRefusal(const OrderHeader &h, int operatorLines)
{
    // Checks run in order and return the first message: lines, supplier, handler, warehouse, then
    // the line check. Only the supplier name is trimmed. An empty result means the order can be
    // saved.
    if (operatorLines <= 0) return QStringLiteral("单据中没有业务发生，不能保存！");
    if (h.ghsName.trimmed().isEmpty()) return QStringLiteral("请选择供货商！");
    if (h.uName.isEmpty()) return QStringLiteral("请选择经办人！");
    if (h.ckName.isEmpty()) return QStringLiteral("请选择仓库！");
    return docs::linesRefusal(kind(), h.docNo);
}

bool auditOnSave() { return auditsOnSave(); }

QString saveOrder(const OrderHeader &h, qint64 *headerId)
{
    if (const QString bad = headerNumbersRefusal({{"应付金额", h.payable}, {"实付金额", h.paid}}); !bad.isEmpty())
        throw Refusal(bad);
    Transaction tx(db());
    const QString no = refitForSave(kind(), h.docNo, h.date);
    // The supplier is checked inside the transaction after refitting, so a supplier deleted in the
    // meantime refuses the save.
    if (queryScalar(QStringLiteral("select 1 from jxc_ghsxx where ghs_sn=?"), {h.ghsSn}).isEmpty())
        throw Refusal(QStringLiteral("该供货商已被删除，不能保存！"));
    const int lines = windowLineCount(kind(), no);
    double paid = h.paid;
    paid = roundTotal(paid);
    // Under settlement 0 with csXsjgts "0", payable is stored as the rounded paid: payable 120
    // with paid 100 stores 100 for both.
    const double payableStored = (h.settle == 0 && csXsjgts == QLatin1String("0")) ? paid : h.payable;
    // The header starts unaudited and not void (j_status and j_qk 0), with an empty checker and
    // zero discount, j_hkje and j_th.
    execSql(QStringLiteral("insert into jxc_cgd (gl_djh,ghs_sn,ck_sn,j_jhrq,j_yfje,j_sfje,u_sn,j_note,a_name,j_qk,j_status,"
                           "j_checker,j_chkrq,j_yhje,j_jsfs,j_kmmc,j_hkje,j_th,gl_djh2) values (?,?,?,?,?,?,?,?,?,0,0,'','',0,?,?,0,0,?)"),
            {no, h.ghsSn, h.ckSn, h.date + QLatin1Char(' ') + sysNow().toString(QStringLiteral("HH:mm")), payableStored, paid,
             h.uSn, h.note.trimmed(), adminName, h.settle, h.account, h.origNo.trimmed()});
    if (headerId) *headerId = db().lastInsertId();
    // The log entry counts the lines under the refitted number and is written only when saving
    // does not audit.
    if (!auditOnSave())
        writeLog(QStringLiteral("增加未审核采购订单") + no + QStringLiteral("，共") + QString::number(lines) + QStringLiteral("种商品"));
    // The window's lines are released under the saved number before the commit, in the same
    // transaction.
    releaseSavedLines(kind(), no);
    tx.commit();
    return no;
}

QString checkDj(qint64 headerId, const QString &docNo) { return docs::checkOrder(kind(), headerId, docNo).refusal; }

// Unauditing passes kReceivedAgainst to docs along with the order's kind.
QString unCheck(const QString &docNo) { return docs::unCheckOrder(kind(), docNo, kReceivedAgainst); }

void setVoid(const QString &docNo, bool isVoid) { docs::setOrderVoid(kind(), docNo, isVoid); }

// Purchases bind operators to their own warehouses when csCgyh is "1", except for the admin role.
bool ownWarehousesOnly() { return csCgyh == QLatin1String("1") && roleSn != kAdminRole; }

// ---------------------------------------------------------------- import into a receipt

QString importOrdersSql(const QString &from, const QString &to, const QString &ckSn, const QString &key, bool finished,
                        Params &params)
{
    return orderimport::ordersSql(kind(), {from, to, ckSn, key, finished}, params);
}

QString importOrderLinesSql() { return orderimport::orderLinesSql(kind()); }

QString importDetailSql(const QString &from, const QString &to, const QString &ckSn, const QString &key, bool finished,
                        Params &params)
{
    return orderimport::detailSql(kind(), {from, to, ckSn, key, finished}, params);
}

ImportedHeader importedHeader(const QString &orderNo)
{
    const orderimport::Header o = orderimport::header(kind(), orderNo);
    ImportedHeader h;
    h.found = o.found;
    h.orderNo = o.orderNo;
    h.ghsSn = o.partnerSn;
    h.ghsName = o.partnerName;
    h.ckSn = o.ckSn;
    h.ckName = o.ckName;
    h.uSn = o.uSn;
    h.uName = o.uName;
    h.note = o.note;
    h.account = o.account;
    h.settle = o.settle;
    return h;
}

namespace {
// The receipt as the import's target: received in full unless goods are
// received separately (cs_sprk).
orderimport::Target receiptTarget(const ImportTarget &t)
{
    orderimport::Target r;
    r.kind = &cj();
    r.docNo = t.receiptNo;
    r.date = t.date;
    r.handler = t.handler;
    // The receipt's received quantities are written to the jh_rksl column.
    r.receivedColumn = QStringLiteral("jh_rksl");
    r.receivedAll = !isTrue(csSprk);
    return r;
}
} // namespace

QString importWholeOrder(const ImportTarget &t, const QString &orderNo, bool original)
{
    // original is passed to orderimport unchanged; the result is what orderimport returns.
    return orderimport::importWhole(kind(), receiptTarget(t), orderNo, original);
}

QString importOrderLines(const ImportTarget &t, const QList<qint64> &orderLineIds, bool original)
{
    return orderimport::importLines(kind(), receiptTarget(t), orderLineIds, original);
}

} // namespace porder
