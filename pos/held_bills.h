#pragma once
// Held bills of the till (jxc_posxsd with pos_note "gd" and their
// jxc_posxssp lines): hold, recall, list, delete; and the list of bills for
// a receipt reprint. Each hold and recall is one transaction.
#include "base/sql_conn.h"

#include <QString>

namespace pos {

// Moves the operator's lines of the bill into a held bill. total: the
// till's total text; cardNo: the member on the bill ("" for none).
void holdBill(const QString &djh, const QString &cardNo, const QString &total, const QString &uSn, const QString &ckSn);
// Moves a held bill's lines back under the number as the recalling
// operator's lines of this till (its mark, with the bill's member) and drops
// the held bill; returns its member ("" for none). Lines whose batch the
// allocation proposed take their batches from the stock as it is at the
// recall (engine/batch_realloc.h).
// A bill no longer held when the write runs (another till recalled, paid or
// deleted it after the list was read) is refused and nothing changes:
// kBillSaved once it is paid, else "该单据已被删除，不能修改！".
QString recallBill(const QString &djh);
void deleteHeld(const QString &djh);
// A select with its values, for a form's dataset.
struct Query {
    QString sql;
    Params params;
    ResultSet run() const;
};
// Held bills held between the dates ("yyyy-MM-dd") whose member's card number
// or name contains the key (an empty key: every bill), in id order.
Query heldBills(const QString &from, const QString &to, const QString &key);
// Lines of a bill with the shown name and the price after discount (dhdj).
Query billLines(const QString &djh);
// Bills of the range for the reprint, newest first; held bills left out.
Query reprintBills(const QString &from, const QString &to);

// The member's panel values.
struct MemberPanel {
    QString cardNo, name, levelName, hlZk, level;
    double points = 0, balance = 0;
};
MemberPanel memberPanel(const QString &hySn);

} // namespace pos
