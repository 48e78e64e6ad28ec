#pragma once
// Cost and stock lookups, batch stock (jxc_tkc) and the small routines on the
// warehouse stock rows (jxc_kcsp).
#include "base/sql_conn.h"

#include <QString>

// The supplier name of a product's opening stock row ("qc", no number).
inline const QString kOpeningStockName = QStringLiteral("期初建账");

// Cost of one base unit of a product in a warehouse at a date ("yyyy-MM-dd"
// gets the current time appended), rounded to the amount decimals.
double costPrice(const QString &gSn, const QString &ckSn, const QString &date);
// Cost in force just before ledger row `id` dated `date`.
double costPriceBefore(const QString &gSn, const QString &ckSn, const QString &date, const QString &id);
// kc_sl of the product in the warehouse as text, "0" when there is none.
QString getKcsl(const QString &ckSn, const QString &gSn);

// Batch stock in and out. The quantity is a number as text in base units and
// may be negative; "0" changes nothing. An empty batch number empties the
// other batch texts, so stock without batch number shares one row.
void addTkcsl(const QString &gSn, const QString &ckSn, const QString &sl, const QString &yxq, const QString &ph,
              const QString &mjph, const QString &scrq);
void subTkcsl(const QString &gSn, const QString &ckSn, const QString &sl, const QString &yxq, const QString &ph,
              const QString &mjph, const QString &scrq);
// A new batch row whatever rows exist (opening stock).
void insertTkc(const QString &gSn, const QString &ckSn, const QString &sl, const QString &yxq, const QString &ph,
               const QString &mjph, const QString &scrq);

// A zero stock row of "00000000" in every warehouse that lacks one.
void ensureYhspKcsp(const QString &month);
// The product's stock row in the warehouse rebuilt from its opening-stock row.
void rebuildKcspFromQc(const QString &gSn, const QString &ckSn);
// Called after postings with the warehouse and the month; does nothing.
void stockMonthHook(const QString &ckSn, const QString &month);
// ensureYhspKcsp and stockMonthHook for the month of a date: the end of
// every posting or cancel that moved stock.
void monthHooks(const QString &ckSn, const QString &date);

// The average of stock rows (quantity `qty`, cost `cost`) as a statement
// expression over the rows it aggregates: the cost of the stock held, each
// row that holds some weighed by its quantity, a row short of it left out,
// so that it stays between the costs of the rows that hold stock: -1 where
// the rows hold nothing within the quantity places (0.1 - 0.3 + 0.2 leaves
// a float's dust, never stock to divide by). Binds two values,
// averageSqlPlaces().
QString averageSql(const QString &qty, const QString &cost);
Params averageSqlPlaces();

// g_pjjj := the cost of the stock the product's warehouses hold
// (averageSql; the row's price when none holds any), together with the
// given assignments; a negative average then becomes the row's price.
void setAverage(const QString &gSn, double rowPrice, const QString &assignments, const Params &values);
