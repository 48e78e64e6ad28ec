#pragma once
// What customers (jxc_khxx) and suppliers (jxc_ghsxx) have in common: the
// opening-balance voucher, renames carried into the ledgers, the delete
// guard, short codes, the list statements, regions, levels and supplier types.
// Usable without a window; every routine that writes several statements runs
// them in one transaction.
#include "base/sql_conn.h"

#include <QString>
#include <QStringList>

class Dataset;

enum class PartnerKind { Customer, Supplier };

// The texts and names that differ between the two kinds.
struct PartnerSide {
    QString table;       // jxc_khxx / jxc_ghsxx
    QString prefix;      // kh / ghs: column stem ("kh_name", "ghs_jm" ...)
    QString kType;       // k_type of vouchers and ledger rows: "kh" / "ghs"
    QString docPrefix;   // opening voucher number: "YS" / "YF"
    QString openingText; // "期初应收款" / "期初应付款"
    QString inUse;       // "该客户已发生过业务，不能删除！"
    QString builtIn;     // "该客户为系统内置客户，不能删除！"
    QString deleteQuestion;
    QString nameRequired;
    QString openingLocked; // the opening amount changed after business came meanwhile
    QString col(const char *stem) const { return prefix + QLatin1Char('_') + QLatin1String(stem); }
};
const PartnerSide &partnerSide(PartnerKind kind);

inline const QString kBuiltInPartner = QStringLiteral("100001");

// The stored form of a typed name: trimmed, then sqlSafeName.
QString storedPartnerName(const QString &typed);
// True when another partner of the kind (id other than exceptId; -1 when
// adding) already bears the typed name, in its stored form or as imported
// (trimmed).
bool partnerNameTaken(PartnerKind kind, const QString &typed, qlonglong exceptId);

// Writes the opening voucher (audited, into jxc_ysyfk_dj) and its copy in the
// ledger jxc_ysyfk for a new partner, after removing any rows the partner had
// there, in one transaction. number: the voucher's number, drawn by nextDocNo
// for today when empty (a bulk import draws its own series).
// clearFirst false: the caller knows the partner has no such rows.
void writeOpeningVoucher(PartnerKind kind, const QString &code, double amount, const QString &note,
                         const QString &number = {}, bool clearFirst = true);
// Text of the partner's latest ledger row ("" when none).
QString latestLedgerText(PartnerKind kind, const QString &code);
// The opening amount may be changed while the opening row is the latest.
bool openingAmountEditable(PartnerKind kind, const QString &code);
// Writes a changed opening amount into the opening voucher and its ledger row.
// Refuses (openingLocked) once a later row has come meanwhile, which the
// running balances of the later rows would contradict.
void updateOpeningAmount(PartnerKind kind, const QString &code, double amount);
// The partner of that code, for a change: kRowGone when it was deleted
// (at another workstation) meanwhile. Returns its stored name.
QString requirePartner(PartnerKind kind, const QString &code);
// A warehouse chosen for a partner must still exist (kWarehouseGone).
inline const QString kPartnerWarehouseGone = QStringLiteral("该仓库已被删除，不能保存！");
void requireWarehouse(const QString &ckSn);
// Carries a rename into the stock ledger and the cash journal, only on rows
// with the partner's own code.
void renameInLedgers(const QString &code, const QString &oldName, const QString &newName);

// The refusal of deleting the partner ("" when it may go): business first,
// then the built-in row.
QString partnerDeleteRefusal(PartnerKind kind, const QString &code);
// Deletes the partner with its opening voucher and ledger row (one
// transaction); the guard is asked again under the write lock, so business
// saved meanwhile at another workstation refuses the delete (Refusal).
void deletePartner(PartnerKind kind, const QString &code);
// The short code as stored from the typed text: trimmed, upper case, sqlSafeName.
QString storedShortCode(const QString &typed);
// Both refuse (kRowGone) a partner deleted meanwhile.
void setPartnerShortCode(PartnerKind kind, qlonglong id, const QString &typed);
void setPartnerForbidden(PartnerKind kind, qlonglong id, bool on);

// Opens the list on every partner of the kind, narrowed by the warehouse
// binding (cs_shtc, role) when it applies. Customers carry their level's
// current name as ktname; a customer whose level is missing is not listed.
void openPartnerList(Dataset &q, PartnerKind kind);
// The columns the key box of the lists searches.
QStringList partnerKeyFields(PartnerKind kind);

// The staff codes of the names (each followed by ","), looked up by name; a
// member deleted meanwhile is refused (the staff list's wording).
inline const QString kPartnerStaffGone = QStringLiteral("该员工已被删除，不能保存！");
QString staffCodesOf(const QStringList &names);
// Splits a stored staff list ("张三,李四,") at commas and blanks.
QStringList splitStaffNames(const QString &stored);

// ---------------------------------------------------------------- regions, levels, types
inline const QString kZoneNameRequired = QStringLiteral("地区名称必须填写！");
inline const QString kZoneInUse = QStringLiteral("该地区供货商在使用，不能删除！");
inline const QString kTypeNameRequired = QStringLiteral("供货商类型名称必须填写！");
inline const QString kTypeInUse = QStringLiteral("该类型供货商在使用，不能删除！");

// Adds (id < 0) or changes a region; a default region clears every other's
// flag. A row deleted meanwhile is refused (kRowGone).
void saveZone(qlonglong id, const QString &typedName, bool isDefault);
QString zoneDeleteRefusal(const QString &name);
// Deletes the region or type of that id, asking its guard again in the
// delete's transaction (Refusal).
void deleteZone(qlonglong id);
void saveGhsType(qlonglong id, const QString &typedName, bool isDefault);
QString ghsTypeDeleteRefusal(const QString &name);
void deleteGhsType(qlonglong id);
// Filter of the region grids: code, name or short code contains the key
// (sqlSafe, upper case).
QStringList zoneKeyFields();
