#pragma once
// Operators (jxc_admin): add, modify with the rename carried into the
// warehouses' operator lists, delete, copy and paste. Passwords are stored
// only as hashPassword of the text as typed.
#include <QString>

inline const QString kBuiltInOperator = QStringLiteral("100001");
// A save naming a role deleted meanwhile at another workstation.
inline const QString kRoleGoneMessage = QStringLiteral("所属角色已被删除，请重新选择！");

struct OperatorFields {
    QString name;
    QString roleSn;
    QString pwd1, pwd2; // as typed
    double zreoje = 0;  // largest round-off at the point of sale
    bool disabled = false;
};

// Saves a new operator; returns the refusal ("" when saved).
QString addOperator(const OperatorFields &f);
// Saves the operator of row `id` in one transaction with the rename of his
// entries in the warehouses' lists. An empty password field keeps the stored
// password; the built-in operator keeps his role and is never disabled.
// `seen` is operatorStamp as the dialog showed the operator ("" checks
// nothing): when another workstation changed him meanwhile (moved to another
// role, disabled, renamed) the save is refused with kRowChangedElsewhere.
QString modifyOperator(const QString &id, const OperatorFields &f, const QString &seen = {});
// The stamp of the columns the operator dialog writes back.
QString operatorStamp(const QString &id);
// The comma-terminated name list with every entry equal to oldName (letter
// case ignored) replaced by newName; other entries stay as they are.
QString renameInOperatorList(const QString &list, const QString &oldName, const QString &newName);
// Why the operator may not be deleted ("" when he may).
QString operatorDeleteRefusal(const QString &sn, const QString &name);
// Deletes the operator after the same checks; returns the refusal ("" when deleted).
QString deleteOperator(const QString &sn);

// What "复制操作员" keeps: the name with "复制 " before it, role, stored
// password and round-off limit.
struct CopiedOperator {
    QString name, roleSn, storedPwd;
    double zreoje = 0;
};
CopiedOperator copyOperator(const QString &id);
// A new operator from the copy, named after it and its new code; returns the
// code, or "" with *refusal set when the copied role is gone.
QString pasteOperator(const CopiedOperator &c, QString *refusal = nullptr);

// An operator found by name and password.
struct OperatorRow {
    QString sn, name, role;
    bool found() const { return !sn.isEmpty() || !name.isEmpty(); }
};

// The operator of that name whose stored password the typed one matches (as
// typed, blanks around it aside); an empty row when there is none. A stored
// hash of the older form is rewritten in the current form once it matched.
// Sign-in, the till's authorisation and its screen lock share it.
OperatorRow checkOperatorPassword(const QString &name, const QString &typed);
