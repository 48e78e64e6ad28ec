#pragma once
// Operators signing in (jxc_admin) and changing their own password, and the
// account set a sign-in opens.
#include "books/operators.h"
#include <QString>
#include <functional>

// True when the operator of that name has no password (or no row).
bool operatorHasNoPassword(const QString &name);

// Changes the named operator's password: "" on success, else the refusal.
// A new password of blanks only stores no password.
QString changeOwnPassword(const QString &name, const QString &current, const QString &new1, const QString &new2);
inline const QString kPwdMismatch = QStringLiteral("两次密码输入不一致，不能修改密码！");
inline const QString kPwdWrong = QStringLiteral("当前密码错误，不能修改密码！");
inline const QString kPwdChanged = QStringLiteral("密码修改成功！");

// Points the data module at an account set's database and reads its enabled
// operators (name, code). "" when the set can be used, else a message naming
// the set (missing, damaged or locked file); the connection is then closed.
struct SetOperators {
    QStringList names, codes;
    QString problem;
};
SetOperators openSetForLogin(const QString &setName, const QString &dbName);

// Run at every successful sign-in after the schema upgrade: the member
// subsystem credits the top-up instalments that have fallen due. The members
// feature installs its routine (shell/forms.cpp); without one nothing runs.
void setReleaseCzzsHook(std::function<void()> hook);
void releaseCzzs();
