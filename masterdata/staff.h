#pragma once
// Staff members (jxc_user): the checks and writes behind the staff list and
// its add and modify dialogs, usable without a window.
#include <QString>
#include <QStringList>

class Dataset;
class RowFilterModel;
class KeyedList;

struct StaffEntry {
    QString name, duty, tc, tele, address, note; // as typed (trimmed here)
    int tcfs = 0;       // 0 "按销售额提成", 1 "按毛利提成"
    QString tctxt;      // the method's text
    int zdlr = 0;       // margin threshold (whole number)
    bool cg = true, xs = true, kc = true, jy = false;
    QString ckSn = QStringLiteral("-1"), ckName = QStringLiteral("所有仓库");
};

inline const QString kStaffNameRequired = QStringLiteral("员工姓名必须填写！");
inline const QString kStaffNameTaken = QStringLiteral("员工姓名不能重复！");
inline const QString kStaffBuiltIn = QStringLiteral("系统内置员工，不能删除！");
inline const QString kStaffInUse = QStringLiteral("该员工已发生过业务，不能删除！");
inline const QString kStaffDeleted = QStringLiteral("该员工已被删除，不能保存！");
inline const QString kStaffDefaultSn = QStringLiteral("100001");

// The columns a key typed over the staff list or the picker searches.
inline const QStringList kStaffKeyFields{QStringLiteral("u_name"), QStringLiteral("u_jm"), QStringLiteral("u_duty"),
                                         QStringLiteral("u_tele"), QStringLiteral("u_address")};

// The statement that opens the staff list (activeOnly: the picker's u_jy=0),
// with the warehouse restriction of cs_shtc; opens it on the dataset.
void openStaff(Dataset &q, bool activeOnly);

// The refusal of an entry, or "" when it may be saved. exceptId: the row being
// modified (-1 when adding), refused with kStaffDeleted when another
// workstation deleted it meanwhile. The name is compared in its stored form.
QString staffEntryRefusal(const StaffEntry &e, qlonglong exceptId);
// Adds the member (code drawn by nextSerial in the same transaction as the
// insert) and shows it as the dataset's current row. Returns the code.
QString addStaff(Dataset &q, const StaffEntry &e);
// Writes the entry to the dataset's current row and carries a changed name
// into the stock ledger, cash journal, staff money records and the customers'
// staff lists, all in one transaction; then reopens the dataset on that row.
// `seen` is staffStamp as the dialog showed the row ("" checks nothing): a
// row another workstation changed meanwhile is refused (Refusal
// kRowChangedElsewhere), nothing written.
void modifyStaff(Dataset &q, const StaffEntry &e, const QString &seen = {});
// The stamp of the columns the staff dialog writes back.
QString staffStamp(qlonglong id);
// The refusal of deleting the member, or "" when it may be deleted.
QString staffDeleteRefusal(const QString &sn, const QString &name);
// Prints the staff list (report\user.fr3) over the rows a list shows (a
// grid's rows(), or a dataset's) with the company variables; previews it.
void printStaffList(const RowFilterModel &rows);
// A document form's handler list refilled after the staff picker: the active
// staff with the right column ("u_cg", "u_xs", "u_kc"; "" for all) under the
// default member, the chosen name selected (the first item of that name; none
// when the list does not hold it). With customerSalesmen (sales and sales
// returns) and cs_xsyh "1" it lists the customer's salesmen first instead, as
// fillYwyCombo does, and selects the chosen name when the list holds it.
void refillStaffList(KeyedList &list, const QString &rightColumn, const QString &chosenName,
                     bool customerSalesmen = false);
// Replaces whole entries of a comma-terminated name list ("A,C," -> "B,C,"),
// ignoring case; entries that merely end in the old name stay.
QString renameInNameList(const QString &list, const QString &oldName, const QString &newName);
