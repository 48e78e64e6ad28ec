/*
 * Holds the supplier field table and the writes behind the supplier dialogs: add, modify, copy
 * from a customer and delete. Each field carries a rule for the full and one for the short dialog.
 * entryColumns walks the table to turn a SupplierEntry into parallel column and value lists,
 * skipping Kept fields. stampColumns reuses that walk, so the change stamp covers what a mode
 * writes, minus the balance. addSupplier, modifySupplier and copyCustomerToSupplier each run in
 * one Transaction and commit only after their last step.
 */
#include "masterdata/suppliers.h"
#include "masterdata/photos.h"
#include "base/paths.h"
#include "base/pinyin.h"
#include "base/text_safe.h"
#include "books/combos.h"
#include "books/data_module.h"
#include "books/serials.h"
#include "base/refusal.h"
#include "ui/dataset.h"

#include <QFile>

namespace {
using R = FieldRule;
// Each row gives the column, caption and maximum length, then the full and short dialog rules. For
// example, ghs_fr is written by the full dialog and Kept by the short one, and the short dialog
// cuts ghs_note to 64 characters while its box allows 200.
const QVector<SupplierField> kFields = {
    {"ghs_name", "供货商名称：", 128, R::SafeName, R::SafeName, false, false},
    {"gt_name", "供货商类型：", 0, R::AsTyped, R::AsTyped, false, false},
    {"z_name", "所属地区：", 16, R::SafeName, R::SafeName, false, false},
    {"ghs_tele", "联系电话：", 32, R::SafeName, R::SafeName, false, false},
    {"ghs_lxr", "联系人：", 16, R::SafeName, R::SafeName, false, false},
    {"ghs_address", "联系地址：", 128, R::SafeName, R::Safe, false, false},
    {"ghs_note", "备注：", 200, R::SafeName, R::Note64, false, false},
    {"ghs_fr", "法人：", 32, R::SafeName, R::Kept, false, false},
    {"ghs_frno", "法人身份证号：", 32, R::SafeName, R::Kept, true, false},
    {"ghs_khh", "开户行：", 32, R::SafeName, R::Kept, false, false},
    {"ghs_yhzh", "银行账号：", 32, R::SafeName, R::Kept, false, false},
    {"ghs_zczj", "注册资金：", 8, R::SafeName, R::Kept, false, false},
    {"ghs_http", "企业网址：", 64, R::SafeName, R::Kept, false, false},
    {"ghs_yyzzh", "统一社会信用代码：", 32, R::SafeName, R::Kept, false, false},
    {"ghs_yyrq", "营业执照有效期：", 0, R::Date, R::Kept, false, true},
    {"ghs_zlrzqk", "质量认证证书号：", 32, R::SafeName, R::Kept, false, false},
    {"ghs_zlrzrq", "质量认证有效期：", 0, R::Date, R::Kept, false, true},
    {"ghs_zlbzxy", "质量保证协议号：", 32, R::SafeName, R::Kept, true, false},
    {"ghs_zlrq", "质量保证协议有效期：", 0, R::Date, R::Kept, true, true},
    {"ghs_xkzh", "许可证号：", 32, R::SafeName, R::AsTyped, true, false},
    {"ghs_xkrq", "许可证有效期：", 0, R::Date, R::Date, true, true},
    {"ghs_gsp", "GSP证书编号：", 32, R::SafeName, R::Kept, true, false},
    {"ghs_gsprq", "GSP证书有效期：", 0, R::Date, R::Kept, true, true},
    {"ghs_gmp", "GMP证书编号：", 32, R::SafeName, R::Kept, true, false},
    {"ghs_gmprq", "GMP证书有效期：", 0, R::Date, R::Kept, true, true},
    {"ghs_wtsh", "委托书号：", 32, R::SafeName, R::Kept, false, false},
    {"ghs_wtrq", "委托书有效期：", 0, R::Date, R::Kept, false, true},
    {"ghs_ypjyxkz", "药品经营许可证：", 64, R::SafeName, R::Kept, true, false},
    {"ghs_ypjyxkzrq", "药品经营许可证有效期：", 0, R::Date, R::Kept, true, true},
    {"ghs_spjyxkz", "食品经营许可证：", 64, R::SafeName, R::Kept, true, false},
    {"ghs_spjyxkzrq", "食品经营许可证有效期：", 0, R::Date, R::Kept, true, true},
    {"ghs_ylqxxkz", "医疗器械许可证：", 64, R::SafeName, R::Kept, false, false},
    {"ghs_ylqxxkzrq", "医疗器械许可证有效期：", 0, R::Date, R::Kept, false, true},
    {"ghs_elbapz", "二类备案凭证：", 64, R::SafeName, R::Kept, false, false},
    {"ghs_elbapzrq", "二类备案凭证有效期：", 0, R::Date, R::Kept, false, true},
    {"ghs_wtr", "委托人姓名：", 16, R::SafeName, R::Kept, false, false},
    {"ghs_wtrno", "身份证号：", 32, R::SafeName, R::Kept, false, false},
    {"ghs_wtrrq1", "委托起始时间：", 0, R::Date, R::Kept, false, true},
    {"ghs_wtrrq2", "委托结束时间：", 0, R::Date, R::Kept, false, true},
    {"ghs_zczh", "注册证号：", 32, R::SafeName, R::AsTyped, true, false},
    {"ghs_shr", "审核人：", 16, R::SafeName, R::SafeName, true, false},
    {"ghs_jyfw", "经营范围：", 200, R::SafeName, R::SafeName, false, false},
};

// Every rule trims first, so "  abc  " becomes "abc". SafeName and Safe then apply sqlSafeName and
// sqlSafe, and Note64 keeps the first 64 characters before sqlSafeName. AsTyped, Date and Kept
// return the trimmed text.
QString applyRule(FieldRule r, const QString &typed)
{
    const QString t = typed.trimmed();
    switch (r) {
    case R::SafeName: return sqlSafeName(t);
    case R::Safe: return sqlSafe(t);
    case R::Note64: return sqlSafeName(t.left(64));
    case R::AsTyped:
    case R::Date:
    case R::Kept: return t;
    }
    return t;
}

// Columns and values of an entry for the full or the short dialog.
void entryColumns(const SupplierEntry &e, bool brief, QStringList &cols, Params &values)
{
    // Columns come out in table order followed by six fixed ones, and each value is appended with
    // its column, so values[i] belongs to cols[i]. Callers rely on this when they look up ghs_yyrq
    // or ghs_lwje by name and index values with the result.
    for (const SupplierField &f : kFields) {
        const FieldRule r = brief ? f.brief : f.full;
        if (r == R::Kept) continue;
        const QString col = QLatin1String(f.column);
        cols << col;
        values << applyRule(r, e.values.value(col));
    }
    // The initials come from the trimmed name and are capped at 32 characters only for the full
    // dialog.
    QString jm = pinyinInitialsAnsi(e.values.value(QStringLiteral("ghs_name")).trimmed());
    if (!brief) jm = jm.left(32);
    cols << QStringLiteral("ghs_jm") << QStringLiteral("ghs_default") << QStringLiteral("ghs_forbid")
         << QStringLiteral("ghs_lwje") << QStringLiteral("ck_sn") << QStringLiteral("ck_name");
    // The two flags are written as 1 or 0.
    values << sqlSafeName(jm) << (e.isDefault ? 1 : 0) << (e.forbid ? 1 : 0) << e.lwje << e.ckSn << e.ckName;
}
// What the full or short dialog writes, but the balance (the postings move it).
QStringList stampColumns(bool brief)
{
    QStringList cols;
    Params values;
    // An empty entry is enough, since only the column list is kept.
    entryColumns(SupplierEntry(), brief, cols, values);
    // ghs_lwje is left out because postings move the balance; a posting between load and save then
    // does not refuse the save.
    cols.removeAll(QStringLiteral("ghs_lwje"));
    return cols;
}
} // namespace

const QVector<SupplierField> &supplierFields() { return kFields; }

QString supplierStamp(const QString &code, bool brief)
{
    return rowStamp(QStringLiteral("jxc_ghsxx"), stampColumns(brief), QStringLiteral("ghs_sn"), code);
}

QString addSupplier(const SupplierEntry &e)
{
    Connection &c = db();
    // commit() is reached only after every step succeeded; a Refusal thrown on the way skips it.
    Transaction tx(c);
    requireWarehouse(e.ckSn);
    // There is only one default supplier: the flag is cleared on every row before the new one is
    // inserted.
    if (e.isDefault) c.exec(QStringLiteral("update jxc_ghsxx set ghs_default=0"));
    QStringList cols;
    Params values;
    entryColumns(e, false, cols, values);
    // The full dialog's columns always include ghs_yyrq (its full rule is Date), so indexOf finds
    // the slot to overwrite with kLongTermDate.
    if (e.longTerm) values[cols.indexOf(QStringLiteral("ghs_yyrq"))] = kLongTermDate;
    // These start at 0 only on insert; neither dialog's update writes them.
    cols << QStringLiteral("ghs_pl") << QStringLiteral("ghs_jy");
    values << 0 << 0;
    const QString code = insertWithSerial(QStringLiteral("jxc_ghsxx"), QStringLiteral("ghs_sn"), cols, values);
    // The region is cleaned like the stored z_name value, so ensureZone receives the stored text.
    ensureZone(applyRule(R::SafeName, e.values.value(QStringLiteral("z_name"))));
    // A zero opening amount posts no voucher.
    if (e.lwje != 0) writeOpeningVoucher(PartnerKind::Supplier, code, e.lwje, QStringLiteral("供货商的期初应付款"));
    tx.commit();
    return code;
}

void modifySupplier(const QString &code, const SupplierEntry &e, bool brief, bool openingEditable, const QString &seen)
{
    Connection &c = db();
    Transaction tx(c);
    // The old name is read before the update because renameInLedgers needs it.
    const QString oldName = requirePartner(PartnerKind::Supplier, code);
    if (!rowUnchanged(seen, QStringLiteral("jxc_ghsxx"), stampColumns(brief), QStringLiteral("ghs_sn"), code))
        throw Refusal(kRowChangedElsewhere);
    // The warehouse is checked only when it changed, so an unchanged binding is not re-checked on
    // save.
    if (e.ckSn != c.scalar(QStringLiteral("select ck_sn from jxc_ghsxx where ghs_sn=?"), {code})) requireWarehouse(e.ckSn);
    // The default flag is cleared on the other rows only, so this row keeps the one it is given.
    if (e.isDefault) c.exec(QStringLiteral("update jxc_ghsxx set ghs_default=0 where ghs_sn<>?"), {code});
    QStringList cols;
    Params values;
    entryColumns(e, brief, cols, values);
    // The balance is the posting engine's: only a new opening amount (which
    // is then the balance) is written over it.
    if (!openingEditable) {
        // Column and value share an index, so the pair is removed together.
        const int at = cols.indexOf(QStringLiteral("ghs_lwje"));
        cols.removeAt(at);
        values.removeAt(at);
    }
    QStringList sets;
    for (const QString &col : cols) sets << col + QStringLiteral("=?");
    // The code is appended last to bind the where clause's placeholder.
    values << code;
    c.exec(QStringLiteral("update jxc_ghsxx set %1 where ghs_sn=?").arg(sets.join(u',')), values);
    ensureZone(applyRule(R::SafeName, e.values.value(QStringLiteral("z_name"))));
    // The new name gets the same SafeName cleaning as the stored column, so the ledgers receive
    // exactly the stored form.
    renameInLedgers(code, oldName, applyRule(R::SafeName, e.values.value(QStringLiteral("ghs_name"))));
    if (openingEditable) updateOpeningAmount(PartnerKind::Supplier, code, e.lwje);
    tx.commit();
}

QString copyCustomerToSupplier(qlonglong customerId)
{
    Connection &c = db();
    Transaction tx(c);
    // The left join keeps a customer whose level row is gone; ktname is then empty and the stored
    // kt_name is used.
    const ResultSet kh = c.select(QStringLiteral("select a.*,b.kt_name as ktname from jxc_khxx a left join jxc_khtype b "
                                                 "on a.kt_sn=b.kt_sn where a.id=?"),
                                  {customerId});
    if (kh.isEmpty()) throw Refusal(kRowGone);
    const QString name = kh.text(0, "kh_name");
    // Refuses when a supplier with exactly this stored name already exists.
    if (!c.scalar(QStringLiteral("select id from jxc_ghsxx where ghs_name=? limit 1"), {name}).isEmpty())
        throw Refusal(kSupplierCopyExists);
    // The level's current name; the name stored on the row when the level is gone.
    QString type = kh.text(0, "ktname");
    if (type.isEmpty()) type = kh.text(0, "kt_name");
    // Only the name, contact, note, type, region and warehouse are copied. The flags, ghs_lwje and
    // ghs_pl start at 0, and no opening voucher is written.
    const QString code = insertWithSerial(
        QStringLiteral("jxc_ghsxx"), QStringLiteral("ghs_sn"),
        {QStringLiteral("ghs_name"), QStringLiteral("ghs_jm"), QStringLiteral("ghs_lxr"), QStringLiteral("ghs_tele"),
         QStringLiteral("ghs_address"), QStringLiteral("ghs_note"), QStringLiteral("gt_name"), QStringLiteral("z_name"),
         QStringLiteral("ck_sn"), QStringLiteral("ck_name"), QStringLiteral("ghs_default"), QStringLiteral("ghs_forbid"),
         QStringLiteral("ghs_lwje"), QStringLiteral("ghs_pl")},
        {name, pinyinInitialsAnsi(name), kh.text(0, "kh_lxr"), kh.text(0, "kh_tele"), kh.text(0, "kh_address"),
         kh.text(0, "kh_note"), type, kh.text(0, "z_name"), kh.text(0, "ck_sn"), kh.text(0, "ck_name"), 0, 0, 0, 0});
    tx.commit();
    return code;
}

QString supplierPhotoKey(const QString &code) { return QStringLiteral("ghs") + code; }

void deleteSupplier(const QString &code)
{
    deletePartner(PartnerKind::Supplier, code);
    // Only once the rows are gone: a failed delete keeps the photos.
    removePhotos(supplierPhotoKey(code));
}
