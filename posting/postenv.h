#pragma once
// What the posting engine needs of the login state and the common routines,
// in one place: decimals, the parameters it tests, the operator, the log,
// numbering and the default records.
#include <QString>

namespace postenv {

// R(x, n): add 0.000000001, then round half away from zero to n decimals.
double R(double x, int n);
bool isTrue(const QString &s);

// Decimals of the login state.
int amountDecimals();   // cs_xsws
int qtyDecimals();      // cs_cbjs
int totalDecimals();    // cs_jews when cs_zjews is on, else cs_xsws

// Parameters (texts as loaded).
QString csKp();      // invoice tracking
QString csCs007();   // purchase orders
QString csCs008();   // sales orders
QString csCs009();   // cost from the warehouse stock row only
QString csXsjgts();  // balance with a discount line ("1") or spread ("0")

QString adminName();
QString todayText();

void writeLog(const QString &note);
QString nextDocNo(const QString &table, const QString &column, const QString &prefix, const QString &date);
QString defaultCkSn();
QString defaultCkName();
QString defaultGhsSn();

} // namespace postenv
