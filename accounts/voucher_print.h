#pragma once
// The printouts of the cash and bank vouchers (report/xjyhd.fr3) and of the
// expense and income records (report/fyd.fr3) with their amount boxes, and
// the list printouts of the two windows.
#include <QMap>
#include <QString>
#include <QStringList>

class Dataset;
class Report;
class QWidget;

// The boxes of a printed voucher, lowest first: 分 角 元 拾 佰 仟 万 拾万 佰万 仟万 亿 拾亿.
QStringList amountBoxNames();
// One character per box: the digits of the amount ("#.00"), the currency
// symbol in the box left of the highest digit (a minus sign takes a box of
// its own below the symbol); digits beyond the 拾亿 box are not printed.
QMap<QString, QString> amountBoxes(double amount, const QString &symbol);
// Sets the boxes and sf (the amount in capitals) on the report.
void setAmountVars(Report &rep, double amount);

// A voucher from its dialog, before it is saved (cash in or out).
void printVoucherDraft(bool cashIn, const QString &account, const QString &staff, const QString &note,
                       const QString &date, double amount, QWidget *parent);
// A journal row by id ("查看单据").
void printJournalRow(qlonglong id, QWidget *parent);
// An expense or income record by id.
void printExpenseRecord(qlonglong id, QWidget *parent);
// A list: the template over the dataset's shown rows with date1/date2 and the company.
void printList(const QString &templateName, Dataset &rows, const QString &date1, const QString &date2,
               QWidget *parent);
