#pragma once
// Cash and bank accounts (jxc_yhzh) and their opening rows in the journal:
// the checks and writes behind the accounts form and its dialogs. Each write
// is one transaction; a refusal raises PostingRefused (engine/post_docs.h)
// with the text to show, before anything is written.
//
// Type, name and note are stored as typed (trimmed) and compared as stored;
// the account "现金" is neither modified nor deleted.
#include <QString>

class Dataset;

inline const QString kCashAccount = QStringLiteral("现金");
inline const QString kAccountNameRequired = QStringLiteral("账户名称必须填写！");
inline const QString kAccountTypeRequired = QStringLiteral("账户类型必须填写！");
inline const QString kAccountDuplicate = QStringLiteral("账户名称或账户类型不能重复！");
inline const QString kAccountInUseRename = QStringLiteral("该账户已有单据使用，不能修改账户名称！");
inline const QString kAccountHasBusiness = QStringLiteral("该账户已发生过业务，不能删除！");
inline const QString kCashNoModify = QStringLiteral("“现金”不能修改！");
inline const QString kCashNoDelete = QStringLiteral("“现金”不能删除！");
inline const QString kNoOpeningRow =
    QStringLiteral("该账户的期初金额已在数据结算中结转，没有期初记录可以修改！");
inline const QString kOpeningQuestion =
    QStringLiteral("该银行账户已有业务发生，\r\n\r\n建立期初帐将会改变该账户的余额，\r\n\r\n是否继续？");

struct BankAccountInput {
    QString type;
    QString name;
    QString note;
    double amount = 0;
    QString openingDate; // "yyyy-MM-dd" (add only)
};

// Opens the list (Q_Yhzh): every account in id order.
void openAccounts(Dataset &q);
// Adds the account with its audited opening row; returns its code.
QString addBankAccount(const BankAccountInput &in);
// True while the account has no journal row but its opening row (the opening
// amount may then be changed in the modify dialog).
bool onlyOpeningRow(const QString &name);
// True when the journal has a row of the account that is not its opening row.
bool accountHasBusiness(const QString &name);
// Changes the account of jxc_yhzh.id: type, name and note, and the opening
// amount when withAmount; the journal rows follow a new name, the account is
// recalculated from its opening date.
void modifyBankAccount(qlonglong id, const BankAccountInput &in, bool withAmount);
// Sets the opening amount: later balances shift by the change.
void setOpeningAmount(const QString &name, double amount);
// The refusal of deleting the account, or "".
QString deleteRefusal(const QString &name);
// Deletes the account and its opening row (after deleteRefusal said "").
void deleteBankAccount(const QString &name);
