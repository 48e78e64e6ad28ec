#pragma once
// Today's reminders: products below their minimum stock, batches that expire
// soon, customers who still owe money and suppliers whose licences run out.
// Each routine gives the select of one page with its bound values.
#include "base/sql_conn.h"

#include <QDate>
#include <QString>

struct ReminderQuery {
    QString sql;
    Params params;
};

// The operator is bound to warehouses (csCgyh "1", not the administrator):
// only warehouses that list his code as a whole entry of ck_asn.
bool remindersWarehouseBound();
// Customers and suppliers are restricted to those warehouses (csShtc).
bool remindersPartnersRestricted();
// The warehouses of the lists: (name, key) rows; "所有仓库" (-1) first for an
// operator not bound to warehouses.
QList<QPair<QString, QString>> reminderWarehouses();

// Search keys as typed: trimmed and through sqlSafe.
QString reminderKey(const QString &typed);
// Days typed in a day field: empty (or not a number) counts as one day.
int reminderDays(const QString &typed);

// Products not disabled whose stock (total, or of warehouse `ck` unless it is
// "-1") lies below their minimum, the pseudo product excluded, lowest first.
ReminderQuery stockAlarmQuery(const QString &ck, const QString &key);
// Batches with stock, batch number and expiry that expire within `days` days
// of today: a full date on or before today + days, a bare month "yyyy-MM" up
// to that day's month. ck "-1" for every warehouse.
ReminderQuery expiryQuery(const QString &ck, const QString &key, int days, const QDate &today);
// Per customer the latest row of the receivables ledger (the highest id of
// its latest date) when its running balance is not zero; khSn narrows it to
// one customer.
ReminderQuery receivablesQuery(const QString &khSn);
// Suppliers in use with a licence filled in that expires on or before today + days.
ReminderQuery supplierLicenceQuery(const QString &key, int days, const QDate &today);
