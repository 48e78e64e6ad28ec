#pragma once
// Function keys of the till (jxc_gnb: function name, key code). The stored
// codes are the ones the key table has always kept ("=" 187, F1-F12 112-123,
// Delete 46 ...); one table maps Qt's keys to them and back.
#include <QString>
#include <QStringList>

namespace pos {

// Stored code of a Qt key (0 when the key has none) and back.
int codeOfQtKey(int qtKey);
int qtKeyOfCode(int code);

// The functions, in the order of the key dialog's editors.
const QStringList &keyFunctions();
// The stored code of a function, 0 without a row.
int getKeyValue(const QString &function);

// The codes the till compares a key with.
struct KeyCodes {
    int fk = 0, xgzk = 0, xgsl = 0, sc = 0, qq = 0, xzhy = 0, qx = 0, gd = 0, jg = 0, zyfs = 0, sj = 0, swzp = 0;
    static constexpr int fk2 = 116; // F5 always settles
};
KeyCodes loadKeys();

// Binds the code to the function: the refusal when the code is taken (by
// another function, the same one, F5 "付款结账" or F1 "帮助"), "" with the
// key's name in *shown when stored, "" with *shown empty for a key that
// cannot be bound (nothing stored).
QString saveKey(const QString &function, int code, QString *shown);

} // namespace pos
