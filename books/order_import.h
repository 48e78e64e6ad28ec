#pragma once
// Importing audited order lines into the document being entered (purchase
// orders into a receipt, sales orders into a sale): the offered orders and
// lines, the order's header the document takes over, and the copies, all
// driven by the two kinds' registry rows. The order's kind names its
// header (date, status, void flag `qk`, partner, warehouse) and its lines
// (quantity and the received or delivered quantity `received`).
//
// A line is copied at the quantity still open, or the ordered one with
// `original`; its order number goes into gl_djh2 and its id2 into id3, so
// the posting of the document credits the order. What is still open is
// read inside the copy's transaction: the ordered quantity less the
// received one and less what the lines of the kind's other pending
// documents already take of it, so two documents importing one order share
// it; a line with nothing left adds nothing. The posting makes the check
// again (orderOverdrawnRefusal of engine/stock_ledger.h).
#include "base/sql_conn.h"

#include <QList>
#include <QString>
#include <QStringList>

struct DocKind;

namespace orderimport {

// The orders and lines offered: audited orders of the period (`to`
// inclusive, "yyyy-MM-dd"), of the warehouse ("-1" all), matching the key
// (number, partner name, short code and code; the lines also product code,
// name and short code); only open ones (not void, a line not fully
// received) unless `finished`.
struct Filter {
    QString from, to, ckSn = QStringLiteral("-1"), key;
    bool finished = false;
};
QString ordersSql(const DocKind &order, const Filter &f, Params &params);
QString orderLinesSql(const DocKind &order); // param: the order number
QString detailSql(const DocKind &order, const Filter &f, Params &params);

// What the document copies from the order into its header.
struct Header {
    QString orderNo, partnerSn, partnerName, ckSn, ckName, uSn, uName, note, account;
    int settle = 0;
    bool found = false;
};
Header header(const DocKind &order, const QString &orderNo);

// The document being filled: its kind, number, date and handler's name; the
// line column of the received (delivered) quantity, which takes the copied
// quantity with `receivedAll` (else 0); further "column=expression" pairs
// on the order line `a`, and columns copied by name when both tables have
// them.
struct Target {
    const DocKind *kind = nullptr;
    QString docNo, date, handler;
    QString receivedColumn;
    bool receivedAll = true;
    QStringList extras;
    QStringList sameColumns;
};
// A whole order: the operator's lines of the (refitted) number replaced by
// the order's open lines (every line with `original`). Chosen order lines
// added. One transaction each; the number used.
QString importWhole(const DocKind &order, const Target &t, const QString &orderNo, bool original);
QString importLines(const DocKind &order, const Target &t, const QList<qint64> &orderLineIds, bool original);

} // namespace orderimport
