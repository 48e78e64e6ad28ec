#pragma once
// Typed arguments of the product dialogs' helpers (extra barcodes, auxiliary
// units), handed over directly or as a QVariant through the form registry.
#include <QMetaType>
#include <QString>

// The modes of the extra-barcode and auxiliary-unit dialogs, named after the
// product dialog that opens them:
//   "spxxgl_add"   adding a row to the operator's scratch rows (product not saved yet)
//   "spxxgl_modi"  changing one of those scratch rows
//   "spxxgl_add2"  adding a row to a saved product
//   "spxxgl_modi2" changing one of a saved product's rows
inline const QString kModeAddNew = QStringLiteral("spxxgl_add");
inline const QString kModeModiNew = QStringLiteral("spxxgl_modi");
inline const QString kModeAddSaved = QStringLiteral("spxxgl_add2");
inline const QString kModeModiSaved = QStringLiteral("spxxgl_modi2");

struct BarcodeDlgArg {
    QString mode;         // one of the four modes
    QString gSn;          // the saved product ("spxxgl_add2", "spxxgl_modi2")
    QString mainBarcode;  // the product dialog's barcode field
    qlonglong rowId = -1; // the row changed ("spxxgl_modi", "spxxgl_modi2")
};

// Prices of a product in its base unit, as its dialog shows them.
struct ProductPrices {
    double jj = 0, sj = 0, sj1 = 0, sj2 = 0, sj3 = 0, sj4 = 0, sj5 = 0, lsj = 0;
};

struct AuxUnitDlgArg {
    QString mode;         // one of the four modes
    QString gSn;          // the saved product ("spxxgl_add2", "spxxgl_modi2")
    QString baseUnit;     // the product dialog's unit
    QString mainBarcode;  // the product dialog's barcode field
    ProductPrices prices; // the product dialog's prices (scaled by the factor when adding)
    qlonglong rowId = -1; // the row changed ("spxxgl_modi", "spxxgl_modi2")
};

Q_DECLARE_METATYPE(BarcodeDlgArg)
Q_DECLARE_METATYPE(AuxUnitDlgArg)
