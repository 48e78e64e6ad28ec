#pragma once
// A product as its add and modify dialogs enter it: the checks on saving and
// the writes, each save one transaction.
#include <QString>
#include "books/row_stamp.h"

struct ProductEntry {
    QString gcSn, gcCid, className;
    QString code, name, barcode, unit, spec, yjlx = QStringLiteral("一类"), colorName, zczhyxq, ggJm, colorJm;
    double zdkc = 0;
    QString hjName;
    int bzq = 24;
    double jj = 0, sj = 0, sj1 = 0, sj2 = 0, sj3 = 0, sj4 = 0, sj5 = 0, lsj = 0;
    int tclb = 0;
    double tc = 0;
    QString tym, zczh1, zczh2, zczh3, zczh5, ybbh, spm, sccs, bz;
    bool cl = false;
    double clxs = 0;
    bool zp = false, gdcbj = false;
    bool sy = false;    // a gift members may take for points
    qint64 zpjf = 0;    // points one such gift costs
};

// A shelf life is a whole number of months up to kMaxShelfMonths.
inline constexpr int kMaxShelfMonths = 9999;
inline const QString kShelfMonthsRule = QStringLiteral("有效期(月)必须为0到9999之间的整数!");
// A shelf life written out (a sheet's cell): a whole number of months in
// plain digits, as the editor takes it ("6.0" too, never "1e2" or "-3"), up
// to kMaxShelfMonths.
bool isShelfMonthsText(const QString &text);

inline const QString kClassRequired = QStringLiteral("类别名称必须填写！");
inline const QString kCodeRequired = QStringLiteral("商品编号必须填写！");
inline const QString kNameRequired = QStringLiteral("商品名称必须填写！");
inline const QString kUnitRequired = QStringLiteral("商品单位必须填写！");
inline const QString kCodeTakenAdd = QStringLiteral("商品编号已经存在，请重新输入！");
inline const QString kCodeTakenModi = QStringLiteral("商品编号已存在！");
inline const QString kBarcodeQuestion = QStringLiteral("商品条码已经存在，确认输入吗？");
inline const QString kNameQuestionAdd = QStringLiteral("商品名称已经存在，确认输入吗？");
inline const QString kGoodsGone = QStringLiteral("该商品已被删除，不能修改！");
inline const QString kClassGone = QStringLiteral("所选商品类别已被删除，请重新选择类别！");
inline const QString kCodeInUse = QStringLiteral("该商品已发生过业务，不能修改商品编号！");
inline const QString kNameQuestionModi = QStringLiteral("商品名称已经存在，确认修改吗？");

// Refusals 1 to 5 in their order (exceptId: the product being modified, -1 when adding).
QString productEntryRefusal(const ProductEntry &e, qlonglong exceptId);
// Another product has the barcode as its main barcode.
bool mainBarcodeTaken(const QString &barcode, qlonglong exceptId);
// Another product has the name.
bool productNameTaken(const QString &name, qlonglong exceptId);

// Adds the product with the operator's scratch auxiliary units and extra
// barcodes (those whose barcode or unit would clash are left out), in one
// transaction. Returns the code. A code another workstation stored meanwhile
// is refused with kCodeTakenAdd (returned in *refusal), nothing written.
QString addProduct(const ProductEntry &e, const QString &mainBarcode, QString *refusal);
// Empties the operator's scratch auxiliary units and extra barcodes, as a
// new product starts, in one transaction.
void clearScratchCodes();
// Modifies the product: the row, the log line, renumbered units and barcodes,
// the packing fields, the ledger copies and (sameCommission) the class's
// commission, in one transaction. The last purchase price and average cost
// keep their values unless the product never moved. Returns the refusal (the
// product or its class deleted, the code taken or the product used at another
// workstation meanwhile; kRowChangedElsewhere when the fields the editor
// writes are no longer those of `seen`, productStamp taken when it showed
// them), nothing written, or "".
QString modifyProduct(qlonglong id, const ProductEntry &e, bool sameCommission, const QString &seen = {});
QString productStamp(qlonglong id);
// True when any document line, ledger, batch or stock row names the product
// (its code can no longer change).
bool productInUse(const QString &code);
