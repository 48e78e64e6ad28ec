#pragma once
// A product's extra barcodes (jxc_goodstm, scratch jxc_goodstmp) and
// auxiliary units (jxc_goodsdw, scratch jxc_goodsdwtmp): the uniqueness
// tests and the writes behind their dialogs. The scratch rows are the
// current operator's (adminName) rows of a product not saved yet ("-1").
#include "masterdata/catalog_types.h"

inline const QString kBarcodeRequired = QStringLiteral("商品条码不能为空！");
inline const QString kBarcodeTaken = QStringLiteral("您添加的商品条码已经存在，不能重复添加！");
inline const QString kAuxUnitRequired = QStringLiteral("商品单位必须填写！");
inline const QString kAuxFactorPositive = QStringLiteral("转换系数必须大于0！");
inline const QString kAuxUnitIsBase = QStringLiteral("辅助单位不能与主单位重复！");
inline const QString kAuxUnitTaken = QStringLiteral("您添加的单位已经存在，不能重复添加！");

// The refusal of an extra barcode (trimmed code) in the mode, or "".
QString extraBarcodeRefusal(const BarcodeDlgArg &arg, const QString &code);
// Adds or changes the row (trimmed code and remark); returns its id, or -1
// with *refusal when the product or the row was deleted meanwhile.
qlonglong saveExtraBarcode(const BarcodeDlgArg &arg, const QString &code, const QString &remark, QString *refusal = nullptr);

struct AuxUnitEntry {
    QString unit;          // the unit chosen ("" or "增加新单位..." when none)
    double factor = 0;     // base units per auxiliary unit
    QString barcode;       // as typed (trimmed here)
    ProductPrices prices;  // the unit's own prices
};

// The refusal of the entry in the mode, or "" (the checks in their order).
QString auxUnitRefusal(const AuxUnitDlgArg &arg, const AuxUnitEntry &e);
// Adds or changes the row and, for a saved product, its packing fields
// (updateGoodsDw2), in one transaction; returns the row's id, or -1 with
// *refusal when the product or the row was deleted meanwhile.
qlonglong saveAuxUnit(const AuxUnitDlgArg &arg, const AuxUnitEntry &e, QString *refusal = nullptr);
// The prices of a new auxiliary unit: the product's times the factor.
ProductPrices scaledPrices(const ProductPrices &p, double factor);
