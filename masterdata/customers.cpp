/*
 * Builds customer inserts and updates from a CustomerEntry. entryColumns and entryValues are
 * parallel lists: the value at each index belongs to the column at that index, so a column added
 * to one must go into the other at the same place. addCustomer and modifyCustomer each run inside
 * a transaction that also updates the region list and, when asked, the opening amount.
 * stampColumns feeds both customerStamp and the check in modifyCustomer that refuses a row changed
 * since the dialog read it.
 */
#include "masterdata/customers.h"
#include "base/pinyin.h"
#include "base/refusal.h"
#include "base/text_safe.h"
#include "books/combos.h"
#include "books/data_module.h"
#include "books/serials.h"

namespace {
// Trims first, then applies sqlSafeName; used for most free-text fields.
QString clean(const QString &s) { return sqlSafeName(s.trimmed()); }

QStringList entryColumns()
{
    return {QStringLiteral("kh_name"), QStringLiteral("kh_jm"),   QStringLiteral("kh_lxr"),  QStringLiteral("kh_tele"),
            QStringLiteral("kh_address"), QStringLiteral("kh_xkzh"), QStringLiteral("kh_zczh"), QStringLiteral("kh_note"),
            QStringLiteral("kh_lwje"), QStringLiteral("kh_default"), QStringLiteral("kh_forbid"), QStringLiteral("kt_sn"),
            QStringLiteral("kt_name"), QStringLiteral("z_name"),  QStringLiteral("kh_uname"), QStringLiteral("kh_usn"),
            QStringLiteral("ck_sn"),   QStringLiteral("ck_name")};
}

// What the dialog writes, but the balance (the postings move it).
QStringList stampColumns()
{
    QStringList cols = entryColumns();
    cols.removeAll(QStringLiteral("kh_lwje"));
    return cols;
}

Params entryValues(const CustomerEntry &e)
{
    QString names;
    // Each ticked name is followed by a comma, so staff A and B give "A,B," and no staff gives an
    // empty string.
    for (const QString &n : e.staff) names += n + QLatin1Char(',');
    return {clean(e.name),
            sqlSafeName(pinyinInitialsAnsi(e.name.trimmed())),
            clean(e.lxr),
            clean(e.tele),
            sqlSafe(e.address.trimmed()),
            e.xkzh.trimmed(),
            e.zczh.trimmed(),
            clean(e.note),
            e.lwje,
            e.isDefault ? 1 : 0,
            e.forbid ? 1 : 0,
            e.ktSn,
            e.ktName,
            clean(e.zone),
            names,
            staffCodesOf(e.staff),
            e.ckSn,
            e.ckName};
}
} // namespace

QString addCustomer(const CustomerEntry &e)
{
    Connection &c = db();
    Transaction tx(c);
    requireWarehouse(e.ckSn);
    // Every row's default flag is cleared before the insert, so the new customer is the only
    // default.
    if (e.isDefault) c.exec(QStringLiteral("update jxc_khxx set kh_default=0"));
    QStringList cols = entryColumns();
    Params values = entryValues(e);
    // kh_pl is written as 0 only on insert; modifyCustomer never sets it.
    cols << QStringLiteral("kh_pl");
    values << 0;
    const QString code = insertWithSerial(QStringLiteral("jxc_khxx"), QStringLiteral("kh_sn"), cols, values);
    ensureZone(clean(e.zone));
    // A zero opening amount writes no voucher.
    if (e.lwje != 0) writeOpeningVoucher(PartnerKind::Customer, code, e.lwje, QStringLiteral("客户的期初应收款"));
    tx.commit();
    return code;
}

QString customerStamp(const QString &code)
{
    return rowStamp(QStringLiteral("jxc_khxx"), stampColumns(), QStringLiteral("kh_sn"), code);
}

void modifyCustomer(const QString &code, const CustomerEntry &e, bool openingEditable, const QString &seen)
{
    Connection &c = db();
    Transaction tx(c);
    const QString oldName = requirePartner(PartnerKind::Customer, code);
    if (!rowUnchanged(seen, QStringLiteral("jxc_khxx"), stampColumns(), QStringLiteral("kh_sn"), code))
        throw Refusal(kRowChangedElsewhere);
    // The warehouse is checked only when it differs from the stored one.
    if (e.ckSn != c.scalar(QStringLiteral("select ck_sn from jxc_khxx where kh_sn=?"), {code})) requireWarehouse(e.ckSn);
    // The row being saved is excluded, so its own default flag is then set by the update.
    if (e.isDefault) c.exec(QStringLiteral("update jxc_khxx set kh_default=0 where kh_sn<>?"), {code});
    QStringList cols = entryColumns();
    Params values = entryValues(e);
    // The balance is the posting engine's: only a new opening amount (which
    // is then the balance) is written over it.
    if (!openingEditable) {
        // Removing the same index from both lists keeps columns and values aligned.
        const int at = cols.indexOf(QStringLiteral("kh_lwje"));
        cols.removeAt(at);
        values.removeAt(at);
    }
    QStringList sets;
    for (const QString &col : cols) sets << col + QStringLiteral("=?");
    // The code goes last because the where clause's placeholder follows all the set placeholders.
    values << code;
    c.exec(QStringLiteral("update jxc_khxx set %1 where kh_sn=?").arg(sets.join(u',')), values);
    ensureZone(clean(e.zone));
    // The ledgers are renamed from the name requirePartner read before the update.
    renameInLedgers(code, oldName, clean(e.name));
    if (openingEditable) updateOpeningAmount(PartnerKind::Customer, code, e.lwje);
    tx.commit();
}
