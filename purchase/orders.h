#pragma once
// Purchase orders (CD, jxc_cgd / jxc_cgsp): the operator's lines under a
// provisional number with their one-step rounding, barcode entry, the
// payable, the save, the audit, which posts nothing and prepares the lines
// for receiving, its cancel, voiding and the import of audited order lines
// into a purchase receipt (the header edit of a pending order is the kit's,
// engine/doc_orders.h). Every value is bound; every change of several
// statements is one transaction.
#include "base/sql_conn.h"
#include "books/bound_sql.h"
#include "books/doc_rules.h"
#include "books/doc_scan.h"

#include <QList>
#include <QString>

struct DocKind;

namespace porder {

const DocKind &kind();

// The entry grid's select: the window's lines (docs::entryLines).
BoundSql entryLines(const QString &docNo);
QString provisionalNo(const QString &date);

// One in-place edit ("dj", "sl", "taxdj", "tax", "dzl") of an order line,
// rounded once to the totals decimals. A line of the pending order
// `pendingNo` is written only while that order is pending. "" when written,
// else the refusal.
QString setChange(qint64 lineId, const QString &field, const QString &typed, const docs::LineOf &of);

// The entry tab's payable: every operator's lines under the number, the
// discount line left out.
double payable(const QString &docNo);
// Recomputes the stored amounts of a pending order (the paid amount stays
// for settlement 1 with cs_cgje on).
void updatePendingTotals(qint64 headerId);
// The paid amount stays when a pending order's totals are recomputed.
bool keepPaidOnCredit();

// One scan in the barcode box (books/doc_scan.h) into the order.
docs::ScanResult scanBarcode(const QString &docNo, const QString &date, const QString &code, bool noDuplicates);

// The header a save writes.
struct OrderHeader {
    QString docNo, date; // date "yyyy-MM-dd"
    QString ghsSn, ghsName, ckSn, ckName, uSn, uName;
    double payable = 0, paid = 0;
    int settle = 0; // 0 by the amount paid, 1 remainder payable
    QString account, note, origNo;
};
// The first refusal of a save ("" to go on).
QString saveRefusal(const OrderHeader &h, int operatorLines);
bool auditOnSave();
// Writes the order as pending: the number refit, the header, the log line
// of a pending order, in one transaction. Returns the final number;
// `headerId` receives the header written.
QString saveOrder(const OrderHeader &h, qint64 *headerId = nullptr);

// Audits the pending order of header `headerId` shown as `docNo`: the
// number repair, then the header audited and its lines' received
// quantities reset (id2 = id) in one transaction. Another workstation's
// pending order under the number keeps its lines and moves to a number of
// its own. "" when audited or nothing to do, else the refusal.
QString checkDj(qint64 headerId, const QString &docNo);

// Cancels the audit of the order `docNo`: refused while goods were received
// against it (a line with jh_rksl > 0), since the next audit would reset
// what was received and the goods could be received twice. "" when
// cancelled.
inline const QString kReceivedAgainst = QStringLiteral("该订单已有入库记录，不能取消审核！");
QString unCheck(const QString &docNo);

// Voids (true) or restores (false) an audited order: a void order is no
// longer offered for import into receipts.
void setVoid(const QString &docNo, bool isVoid);

// Orders restricted to the operator's own warehouses (cs_cgyh "1", not
// the administrator's role).
bool ownWarehousesOnly();

// ---------------------------------------------------------------- import into a receipt

// The orders and order lines the receipt's import offers: audited orders of
// the period (`to` inclusive, "yyyy-MM-dd"), of the warehouse ("-1" all),
// matching the key; open only (not void, a line not fully received) unless
// `finished`.
QString importOrdersSql(const QString &from, const QString &to, const QString &ckSn, const QString &key, bool finished,
                        Params &params);
QString importOrderLinesSql(); // param: the order number
QString importDetailSql(const QString &from, const QString &to, const QString &ckSn, const QString &key, bool finished,
                        Params &params);

// What the receipt copies from the order into its header.
struct ImportedHeader {
    QString orderNo, ghsSn, ghsName, ckSn, ckName, uSn, uName, note, account;
    int settle = 0;
    bool found = false;
};
ImportedHeader importedHeader(const QString &orderNo);

// The receipt being filled: its number, date and handler's name.
struct ImportTarget {
    QString receiptNo, date, handler;
};
// A whole order into the receipt: the operator's lines of the (refit)
// receipt number replaced by the order's open lines (every line with
// `original`, at its ordered quantity), in one transaction. Returns the
// receipt number used.
QString importWholeOrder(const ImportTarget &t, const QString &orderNo, bool original);
// Chosen order lines added to the receipt (open ones, or any with
// `original`), in one transaction. Returns the receipt number used.
QString importOrderLines(const ImportTarget &t, const QList<qint64> &orderLineIds, bool original);

} // namespace porder
