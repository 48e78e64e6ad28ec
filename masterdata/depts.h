#pragma once
// Departments (jxc_dept): the checks and writes behind the department list
// and its dialog, usable without a window.
#include <QString>

class Dataset;

inline const QString kDeptNameRequired = QStringLiteral("部门名称必须填写！");
inline const QString kDeptBuiltIn = QStringLiteral("该部门是系统内置部门，不能删除！");
inline const QString kDeptInUse = QStringLiteral("该部门已经在使用，不能删除！");

// Opens the list on departments whose name or code contains the key (after sqlSafe).
void searchDepts(Dataset &q, const QString &key);
// Adds a department (code drawn in the same transaction as the insert); it
// becomes the dataset's current row. Returns the code.
QString addDept(Dataset &q, const QString &name);
// Renames the current department and its name on the stock-ledger rows that
// carry both its code and its old name, in one transaction. When the stored
// name is no longer the one the list shows (renamed or deleted at another
// workstation meanwhile) it throws Refusal kRowChangedElsewhere, nothing written.
void renameDept(Dataset &q, const QString &name);
// The refusal of deleting the department, or "".
QString deptDeleteRefusal(const QString &sn);
// Reopens the requisition and production forms' department list (Q_Dept2).
void reopenDept2();
