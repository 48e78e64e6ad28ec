#pragma once
// The money kinds this program numbers itself and the columns that name a cash
// or bank account. Cash and bank vouchers (XJ cash in, XC cash out, XZ
// transfer) are rows of the journal jxc_xjyh; expense (FY) and income (SR)
// records are rows of jxc_yyfy. Every statement the voucher, record and
// account routines build takes its table and column names from here.
#include <QList>
#include <QString>

struct CashKind {
    const char *prefix;     // "XJ"
    const char *table;      // jxc_xjyh
    const char *dateCol;    // xj_rq
    const char *accountCol; // xj_kmmc
    const char *statusCol;  // xj_chk ("0" pending, "1" audited)
};

// The kind of a number's first two characters (XJ XC XZ FY SR), nullptr for any other.
const CashKind *cashKind(const QString &number);
bool isCashVoucherNo(const QString &number); // XJ, XC, XZ
bool isExpenseRecordNo(const QString &number); // FY, SR

// A column of a document, voucher or record table that names an account by
// its jxc_yhzh.yh_name.
struct AccountColumn {
    const char *table;
    const char *column;
};
// Every such column except the journal's own (jxc_xjyh.xj_kmmc).
const QList<AccountColumn> &accountColumns();

// The journal row kinds that belong to the account itself rather than to a
// movement: its opening row and the balance a settlement carried forward.
inline const QString kOpeningKind = QStringLiteral("期初金额");
inline const QString kCarriedKind = QStringLiteral("数据结算结转");
// The pseudo account of records that touch no account.
inline const QString kNoAccount = QStringLiteral("不记入账户");
