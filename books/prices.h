#pragma once
// Default sale prices for a customer, the units a product is entered in,
// their factors and barcodes, and the product's secondary-unit summary.
#include <QString>

class KeyedList;

// Default sale price in the base unit, rounded to csXsws decimals, as the
// shortest decimal text: the latest quote, else (csXsdj "1") the customer's
// last audited non-gift price in the base unit, else the level price, else
// the preset price g_sj, else "0".
QString khSalePrice(const QString &khSn, const QString &gSn);
// The same in an auxiliary unit: the customer's last price in that unit
// (csXsdj "1"), else the unit's level price in jxc_goodsdw, else "0".
QString khSalePriceDw(const QString &khSn, const QString &gSn, const QString &unit);
// The customer's price level: kt_sn with level prices on (sysParams.levelPrices), else
// (or without a level) "1000".
QString khPriceLevel(const QString &khSn);

// Base unit, then (csFzdw) the auxiliary units; texts only.
void fillDwCombo(KeyedList &list, const QString &gSn);
// Base units in one auxiliary unit; 1 for a unit that is not one of the
// product's auxiliary units. A stored factor that is not a number raises
// ConvertError.
double dwFactor(const QString &gSn, const QString &unit);
// Barcode to store on a line: with csFzdw the unit's barcode, else the main
// barcode, else the first extra barcode; without csFzdw the main barcode.
QString goodsBarcode(const QString &gSn, const QString &unit);
// dw_name2/g_zhxs of the product := its first auxiliary unit with a factor
// above 0, or its base unit and 1 when it has none.
void updateGoodsDw2(const QString &gSn);

// The purchase price column by cs_cgdj: "1" the latest purchase price
// g_scjj, "2" the preset g_jj, else the average g_pjjj.
QString purchasePriceColumn();
// The purchase price of a product (or, given its barcode, of its auxiliary
// unit row, falling back to the product's), rounded to csXsws decimals.
double purchasePrice(const QString &gSn, const QString &auxBarcode = QString());
// The same for an auxiliary unit by name ("" or the base unit: the
// product's own); "" when the row holds no price.
QString purchasePriceOfUnit(const QString &gSn, const QString &unit);
