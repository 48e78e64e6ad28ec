#pragma once
// Products (jxc_goods): the list's statement, the stock total of its footer,
// deleting, disabling and the fixed sales cost, usable without a window.
#include "base/sql_conn.h"

#include <QList>
#include <QString>

class Dataset;

inline const QString kPseudoGoods = QStringLiteral("00000000");
inline const QString kGoodsBuiltIn = QStringLiteral("该商品为系统内置商品，不能删除！");
inline const QString kGoodsDeleteQuestion = QStringLiteral("您确定要删除该商品信息吗！");
inline const QString kNeedWarehouse = QStringLiteral("请先添加仓库信息！");

// The list: every product with its class name and its stock in the second
// unit; disabled products and the pseudo product only when showDisabled; a
// key (trimmed, upper-cased) matched on code, name, initials, generic name,
// barcode, specification and registration number; classSn: the class and
// its sub-classes. orderBy: a column of the list ("g_sn" by default).
void openGoodsList(Dataset &q, const QString &key, bool showDisabled, const QString &classSn,
                   const QString &orderBy = QStringLiteral("a.g_sn"));
// The footer's stock total of enabled products, by the key and the class.
QString goodsStockTotal(const QString &key, const QString &classSn);

// The refusal of deleting the product, naming the first document that uses
// it (kGoodsCarriedForward for stock a settlement carried forward), or "".
inline const QString kGoodsCarriedForward = QStringLiteral("该商品有数据结算结转的库存，不能删除！");
QString goodsDeleteRefusal(const QString &gSn);
// Deletes the product with its barcodes, units, opening ledger rows and the
// stock and batch rows of the opening in one transaction, then its photo. The checks of
// goodsDeleteRefusal run again inside; their refusal is returned, or "".
QString deleteGoods(const QString &gSn);

// Disables or enables one product (the pseudo product is never enabled).
void setGoodsDisabled(qlonglong id, bool disabled);
// Swaps the state of each product; one transaction.
void toggleGoodsDisabled(const QList<qlonglong> &ids);
// Sets or clears the fixed sales cost of the products; returns the count.
int setFixedCost(const QList<qlonglong> &ids, bool on);

// ---------------------------------------------------------------- bulk changes
// Gives the products the class (codes, barcodes and ledger stay); one
// transaction. Returns the refusal of a class deleted meanwhile, or "".
QString changeGoodsClass(const QList<qlonglong> &ids, const QString &gcSn);
// Deletes each product no document uses, each in its own transaction; returns
// one line per product left alone and counts the deleted in *deleted.
QStringList batchDeleteGoods(const QList<qlonglong> &ids, int *deleted);
// Minimum stock of the products; one transaction. Returns the count.
int setMinStock(const QList<qlonglong> &ids, double value);
// The short code as typed (trimmed, upper-cased, sqlSafeName); false when
// the product was deleted meanwhile.
bool setShortCode(qlonglong id, const QString &text);
// target := source * ratio for the products of exactly that class, or of
// every product with allGoods. Columns are the price columns named by the
// wholesale-price dialog.
void defineGoodsPrices(const QString &target, const QString &source, double ratio, const QString &classSn, bool allGoods);

// ---------------------------------------------------------------- price tags
// The rows of the price-tag template: the products with their class name and
// the company's short name as "company".
ResultSet priceTagRows(const QList<qlonglong> &ids);
// Every product by the key (as typed) or, without one, exactly the class;
// enabled ones unless showDisabled.
ResultSet allPriceTagRows(const QString &key, const QString &classSn, bool showDisabled);
