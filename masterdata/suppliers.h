#pragma once
// Suppliers (jxc_ghsxx): the field table of the supplier dialogs, the saves
// behind them, the copy of a customer and the photo files; usable without a
// window.
#include "masterdata/partners.h"
#include "books/row_stamp.h"

#include <QHash>
#include <QString>
#include <QVector>

// How a dialog stores a field: each text is trimmed first.
enum class FieldRule { SafeName, Safe, AsTyped, Note64, Date, Kept };

struct SupplierField {
    const char *column;
    const char *caption;    // caption in the full dialog
    int maxLength;          // 0: no limit (dates)
    FieldRule full;         // TF_Ghsgl_Add
    FieldRule brief;        // TF_Ghsgl_Modi
    bool licence;           // shown only with cs_cs025
    bool date;              // a date picker
};
// Every field of the dialogs in their order (not the flags, warehouse and amount).
const QVector<SupplierField> &supplierFields();

struct SupplierEntry {
    QHash<QString, QString> values;  // column -> typed text or "yyyy-MM-dd" date
    bool isDefault = false, forbid = false;
    double lwje = 0;
    QString ckSn = QStringLiteral("-1"), ckName = QStringLiteral("所有仓库");
    bool longTerm = false;           // 长期: the business licence runs until 9999-12-31 (adding)
};

inline const QString kSupplierNameRequired = QStringLiteral("供货商名称必须填写！");
inline const QString kSupplierExistsAdd = QStringLiteral("供货商名称已经存在，确认重复添加吗？");
inline const QString kSupplierExistsModi = QStringLiteral("供货商名称已经存在，确认重复吗？");
inline const QString kSupplierExistsBrief = QStringLiteral("供货商名称已经存在，确认可以重复吗？");
inline const QString kSupplierCopyExists = QStringLiteral("供货商已经存在！");
inline const QString kLongTermDate = QStringLiteral("9999-12-31");

// Adds a supplier from the full dialog (code by nextSerial), its region and,
// for an opening amount other than 0, its opening voucher; one transaction.
QString addSupplier(const SupplierEntry &e);
// Writes the supplier of that code from the full (brief=false) or the short
// dialog, its region, the rename into the ledgers and, when openingEditable
// (a new opening amount was typed), the amount into its balance and opening
// rows; one transaction. Refuses (Refusal) as modifyCustomer does, `seen`
// being supplierStamp(code, brief) taken when the dialog showed it.
void modifySupplier(const QString &code, const SupplierEntry &e, bool brief, bool openingEditable,
                    const QString &seen = {});
QString supplierStamp(const QString &code, bool brief);

// Creates a supplier from the customer of that id: its contact data, its
// level's name as type, no opening voucher. Returns the new code; refuses
// (Refusal) when a supplier of that name exists already (kSupplierCopyExists)
// or the customer was deleted meanwhile (kRowGone).
QString copyCustomerToSupplier(qlonglong customerId);

// The key of a supplier's photos (photos.h): "ghs" + its code.
QString supplierPhotoKey(const QString &code);
// Deletes the supplier (partners.h) and then its photo files that exist.
void deleteSupplier(const QString &code);
