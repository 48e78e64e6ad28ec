#pragma once
// Orders (kinds that post nothing: purchase orders CD, sales orders XD):
// the audit releases an order for delivery, its cancel and voiding are
// status updates of the header. Every change of several statements is one
// transaction; the kind's row names the tables and columns (the delivered
// or received quantity is the kind's `received` line column, the void flag
// its header column "qk").
#include "base/audit_outcome.h"

#include <QString>

struct DocKind;

namespace docs {

// Audits the pending order of header `headerId` shown as `docNo`: the
// number repair (another workstation's pending order under the number keeps
// its lines and moves to a number of its own), then the header audited and
// its lines' delivery reset (delivered and cancelled quantities 0, the
// delivered mark 0, id2 = id), in one transaction. Posted when audited or
// nothing to do, else refused.
AuditOutcome checkOrder(const DocKind &kind, qint64 headerId, const QString &docNo);

// Cancels the audit of the order `docNo`: refused without the kind's cancel
// right as the operator's role holds it now ("您没有取消审核…的权限！"), and
// with `delivered` while a line has goods delivered (received) against it,
// since the next audit would reset the quantities and the goods could go
// twice. "" when cancelled.
QString unCheckOrder(const DocKind &kind, const QString &docNo, const QString &delivered);

// Voids (true) or restores (false) an audited order: a void order is no
// longer offered for import.
void setOrderVoid(const DocKind &kind, const QString &docNo, bool isVoid);

// The header edit of a pending order (its date, and with it its number,
// partner, warehouse, handler, note, settlement, account, amounts and
// source number). `formerNo` names the order, `newNo` the number shown for
// the date chosen, `formerDateText` its date as stored (kept while the day
// stays). With a new date the number is refitted when another document
// holds it; every operator's lines follow the order. The note is cut to
// 200 characters. One transaction; returns the number the order went
// under. A Refusal when the order is no longer pending or an amount cannot
// be stored.
struct OrderHeaderEdit {
    QString formerNo, newNo, date, formerDate, formerDateText; // dates "yyyy-MM-dd"
    QString partnerSn, ckSn, uSn, note, account, origNo;
    int settle = 0;
    double payable = 0, paid = 0;
};
QString modifyOrderHeader(const DocKind &kind, const OrderHeaderEdit &e);
// The number an order edited to `date` shows: the next over the order
// lines of that day.
QString orderNumberForDate(const DocKind &kind, const QString &date);

} // namespace docs
