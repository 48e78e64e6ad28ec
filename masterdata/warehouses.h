#pragma once
// Warehouses (jxc_ckxx): the searches, checks and writes behind the warehouse
// list and its dialogs, usable without a window.
#include <QString>
#include <QStringList>

class Dataset;

struct WarehouseEntry {
    QString name, fzr, tele, address, note; // as typed (trimmed here)
    QStringList operators;                  // ticked operator names, in the tree's order
    bool isDefault = false;                 // ck_default
    bool pos = false;                       // ck_pos
};

inline const QString kCkNameRequired = QStringLiteral("仓库名称必须填写！");
inline const QString kCkOperatorRequired = QStringLiteral("必须选择操作员！");
inline const QString kCkHasLedger = QStringLiteral("该仓库中有商品，或已发生过业务，不能删除！");
inline const QString kCkBuiltIn = QStringLiteral("该仓库为系统内置仓库，不能删除！");
inline const QString kCkDeleteQuestion = QStringLiteral("您确定要删除该仓库信息吗！");
inline const QString kCkBuiltInSn = QStringLiteral("100001");
inline const QString kCkGone = QStringLiteral("该仓库已被删除，不能保存！");

// Quick search: warehouses whose name, initials, keeper, phone or address
// contain the key (trimmed, sqlSafe), ordered by id.
void searchWarehouses(Dataset &q, const QString &key);
// The search dialog: each non-empty field narrows (name also on the
// initials), newest first.
void searchWarehousesBy(Dataset &q, const QString &name, const QString &fzr, const QString &tele,
                        const QString &address);

// Operators as the dialogs' tree lists them (jxc_admin by role).
QStringList warehouseOperatorNames();
// True when the comma-terminated list holds the name as a whole entry.
bool nameListed(const QString &list, const QString &name);

// The refusal of an entry, or "" when it may be saved.
QString warehouseEntryRefusal(const WarehouseEntry &e);
// Adds the warehouse (default flags, code and row in one transaction) and
// reopens the list on it. Returns the code.
QString addWarehouse(Dataset &q, const WarehouseEntry &e);
// Saves the warehouse `code`; a new name is carried into the stock ledger and
// the cash journal in the same transaction, in the form the row stores it.
// The kept rights are forgotten when the operator binding changed.
// Returns kCkGone (nothing written) for a warehouse deleted meanwhile,
// kRowChangedElsewhere when the columns the dialog writes no longer hold
// `seen` (warehouseStamp when it showed the row; "" checks nothing), or "".
QString modifyWarehouse(Dataset &q, const QString &code, const WarehouseEntry &e, const QString &seen = {});
// The stamp of the columns the warehouse dialog writes back.
QString warehouseStamp(const QString &code);
// Deletes the warehouse, the refusal checked again in the transaction;
// returns it, or "".
QString deleteWarehouse(Dataset &q, const QString &code);
// The refusal of deleting the warehouse, or "" (ledger rows first).
QString warehouseDeleteRefusal(const QString &code);
// Prints the dataset's (filtered) rows through report\ckgl.fr3 with the
// company variables; previews it.
void printWarehouses(Dataset &q);
