#pragma once
// The money kinds this program numbers itself, as the document kinds
// registry (books/doc_kinds.h) describes them: cash and bank vouchers (XJ
// cash in, XC cash out, XZ transfer) are rows of the journal jxc_xjyh;
// expense (FY) and income (SR) records are rows of jxc_yyfy. And the columns
// of the documents, vouchers and records that name a cash or bank account.
#include <QList>
#include <QString>

bool isCashVoucherNo(const QString &number);   // a kind kept in jxc_xjyh
bool isExpenseRecordNo(const QString &number); // a kind kept in jxc_yyfy

// A column of a document, voucher or record table that names an account by
// its jxc_yhzh.yh_name.
struct AccountColumn {
    QString table;
    QString column;
};
// Every such column of the registry's kinds (the header's "<cols>_kmmc", or
// "<cols>_fkfs" on the receivable and payable vouchers), the journal's own
// (jxc_xjyh.xj_kmmc) left out; only columns the book has.
QList<AccountColumn> accountColumns();

// The journal row kinds that belong to the account itself rather than to a
// movement: its opening row and the balance a settlement carried forward.
inline const QString kOpeningKind = QStringLiteral("期初金额");
inline const QString kCarriedKind = QStringLiteral("数据结算结转");
// The pseudo account of records that touch no account.
inline const QString kNoAccount = QStringLiteral("不记入账户");
