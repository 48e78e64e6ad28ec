#pragma once
// Customers (jxc_khxx): the saves behind the customer dialogs, usable
// without a window.
#include "masterdata/partners.h"
#include "books/row_stamp.h"

#include <QString>
#include <QStringList>

struct CustomerEntry {
    QString name, lxr, tele, address, xkzh, zczh, note, zone; // as typed (trimmed and cleaned here)
    double lwje = 0;                                          // opening receivable / balance
    bool isDefault = false, forbid = false;
    QString ktSn = QStringLiteral("1000"), ktName;            // level code and name
    QStringList staff;                                        // ticked staff names in tree order
    QString ckSn = QStringLiteral("-1"), ckName = QStringLiteral("所有仓库");
};

inline const QString kCustomerNameRequired = QStringLiteral("客户名称必须填写！");
inline const QString kCustomerExistsAdd = QStringLiteral("客户已经存在，确认重复添加吗？");
inline const QString kCustomerExistsModi = QStringLiteral("客户已经存在，确认可以重复吗？");

// Adds the customer (code by nextSerial), its region when new and, for an
// opening amount other than 0, its opening voucher and ledger row; one
// transaction. Returns the code. Refuses (Refusal) a warehouse or staff
// member deleted meanwhile.
QString addCustomer(const CustomerEntry &e);
// Writes the customer of that code, its region, the rename into the ledgers
// and, when openingEditable (a new opening amount was typed), the amount into
// its balance and opening rows; one transaction. Refuses (Refusal) a
// customer deleted meanwhile, an opening amount once later business came,
// a warehouse or staff member deleted meanwhile, and (kRowChangedElsewhere)
// a customer whose stored fields are no longer those of `seen`
// (customerStamp taken when the dialog showed it).
void modifyCustomer(const QString &code, const CustomerEntry &e, bool openingEditable, const QString &seen = {});
QString customerStamp(const QString &code);
