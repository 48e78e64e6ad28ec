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
inline const QString kAccountGone = QStringLiteral("该账户已被删除，不能修改！");
inline const QString kOpeningHasBusiness =
    QStringLiteral("该账户已发生过业务，期初金额请通过“期初金额”修改！");
inline const QString kChooseAccount = QStringLiteral("请选择账户！");
inline const QString kAccountMissing = QStringLiteral("账户“%1”已被删除，请重新选择账户！");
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
// True while the account has its opening row (a data settlement that reached
// its date carried it forward).
bool hasOpeningRow(const QString &name);
// Refuses (PostingRefused) an account name that names no account: empty
// ("请选择账户！") or deleted meanwhile. For the writers of vouchers and
// records, inside their transaction.
void requireAccount(const QString &name);
// Refuses (PostingRefused) an amount no column can carry (NaN, infinite or
// too large), naming the field `where`.
void requireStorableAmount(double amount, const QString &where);
// Changes the account of jxc_yhzh.id: type, name and note, and the opening
// amount when withAmount (the amount was changed in the dialog, which offers
// it only while the account has no business: business that came meanwhile
// refuses it); the journal rows follow a new name, the account is
// recalculated from its opening date. An account deleted meanwhile is refused;
// so is one changed meanwhile (kRowChangedElsewhere) when `seen`, the stamp
// bankAccountStamp gave as the dialog showed it, no longer holds.
void modifyBankAccount(qlonglong id, const BankAccountInput &in, bool withAmount, const QString &seen = {});
QString bankAccountStamp(qlonglong id);
// Sets the opening amount: later balances shift by the change.
void setOpeningAmount(const QString &name, double amount);
// The refusal of deleting the account, or "": "现金", and an account with
// business, which is a journal row other than its opening row or any
// document, voucher or record that names it (a pending one would later post
// to an account that no longer exists).
QString deleteRefusal(const QString &name);
// Deletes the account and its opening row (after deleteRefusal said "").
void deleteBankAccount(const QString &name);
