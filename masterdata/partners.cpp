/*
 * Holds the database side of the customer and supplier master data. partnerSide holds the per-kind
 * names: table, column prefix, ledger type, document prefix and messages. Everything else builds
 * its SQL from those names. The opening voucher is written as a voucher row in jxc_ysyfk_dj plus a
 * copy in the ledger jxc_ysyfk. Any other voucher or ledger row, or any document row, marks a
 * partner as in use. Writes that take several steps run in one Transaction and report failures by
 * throwing Refusal. Regions and supplier types share one save helper and one delete helper.
 */
#include "masterdata/partners.h"
#include "base/clock.h"
#include "base/pinyin.h"
#include "base/refusal.h"
#include "base/text_safe.h"
#include "books/combos.h"
#include "books/data_module.h"
#include "books/login_state.h"
#include "books/serials.h"
#include "ui/dataset.h"

namespace {
// Tables whose rows are documents of a customer (kh_sn) or a supplier
// (ghs_sn). The ledgers are written from these; vouchers and the receivable
// and payable ledger are looked at by k_type.
const char *const kCustomerDocs[] = {"jxc_xsd",  "jxc_lsxsd", "jxc_xsthd", "jxc_xshhd", "jxc_posxsd", "jxc_ckd",
                                     "jxc_khjh", "jxc_jhgl",  "jxc_plan",  "jxc_fwjl",  "jxc_wxd",    "jxc_khfk"};
const char *const kSupplierDocs[] = {"jxc_cgd",   "jxc_jhd",   "jxc_thd",  "jxc_rkd",  "jxc_jgrkd",
                                     "jxc_wfjgd", "jxc_wfshd", "jxc_wftzd", "jxc_shdj", "jxc_ghsfk"};
} // namespace

const PartnerSide &partnerSide(PartnerKind kind)
{
    // Both tables are function statics built on the first call and returned by reference, so
    // callers may keep the reference.
    static const PartnerSide customer{QStringLiteral("jxc_khxx"),
                                      QStringLiteral("kh"),
                                      QStringLiteral("kh"),
                                      QStringLiteral("YS"),
                                      QStringLiteral("期初应收款"),
                                      QStringLiteral("该客户已发生过业务，不能删除！"),
                                      QStringLiteral("该客户为系统内置客户，不能删除！"),
                                      QStringLiteral("您确定要删除当前客户吗！"),
                                      QStringLiteral("客户名称必须填写！"),
                                      QStringLiteral("该客户已发生过业务，期初应收不能修改！")};
    static const PartnerSide supplier{QStringLiteral("jxc_ghsxx"),
                                      QStringLiteral("ghs"),
                                      QStringLiteral("ghs"),
                                      QStringLiteral("YF"),
                                      QStringLiteral("期初应付款"),
                                      QStringLiteral("该供货商已发生过业务，不能删除！"),
                                      QStringLiteral("该供货商为系统内置供货商，不能删除！"),
                                      QStringLiteral("您确定要删除当前供货商吗！"),
                                      QStringLiteral("供货商名称必须填写！"),
                                      QStringLiteral("该供货商已发生过业务，期初应付不能修改！")};
    return kind == PartnerKind::Customer ? customer : supplier;
}

// Trims the typed name and then cleans it with sqlSafeName.
QString storedPartnerName(const QString &typed) { return sqlSafeName(typed.trimmed()); }

bool partnerNameTaken(PartnerKind kind, const QString &typed, qlonglong exceptId)
{
    const PartnerSide &s = partnerSide(kind);
    // The dialogs store the cleaned form, the import the trimmed text: either is the same name.
    return !queryScalar(QStringLiteral("select id from %1 where (%2=? or %2=?) and id<>? limit 1").arg(s.table, s.col("name")),
                        {storedPartnerName(typed), typed.trimmed(), exceptId})
                .isEmpty();
}

void writeOpeningVoucher(PartnerKind kind, const QString &code, double amount, const QString &note,
                         const QString &givenNumber, bool clearFirst)
{
    const PartnerSide &s = partnerSide(kind);
    Connection &c = db();
    // The voucher, the ledger copy and any clearing commit together or not at all.
    Transaction tx(c);
    if (clearFirst) {
        // Clearing removes every voucher and ledger row of this ledger type and code, not only the
        // opening ones.
        c.exec(QStringLiteral("delete from jxc_ysyfk_dj where k_type=? and k_ghskh=?"), {s.kType, code});
        c.exec(QStringLiteral("delete from jxc_ysyfk where k_type=? and k_ghskh=?"), {s.kType, code});
    }
    const QString today = todayText();
    // Without a given number, the next gl_djh is drawn with the kind's prefix and today's date.
    const QString number = givenNumber.isEmpty()
                               ? nextDocNo(QStringLiteral("jxc_ysyfk"), QStringLiteral("gl_djh"), s.docPrefix, today)
                               : givenNumber;
    // The amount goes into both k_yfje and k_ljje, the paid, discount and opening amounts are 0,
    // and the voucher is stored as checked by adminName today.
    c.exec(QStringLiteral("insert into jxc_ysyfk_dj (gl_djh,k_ghskh,k_type,k_rq,k_yfje,k_ljje,k_sfje,k_yhje,k_qcje,"
                          "k_fkfs,k_djlx,k_djtxt,k_note,k_flag,a_name,u_sn,k_check,k_checker,k_chkrq) "
                          "values (?,?,?,?,?,?,0,0,0,?,?,?,?,1,?,?,1,?,?)"),
           {number, code, s.kType, today, amount, amount, s.openingText, s.docPrefix, s.openingText, note, adminName,
            defaultUserSn(), adminName, today});
    // Copies the voucher just inserted into the ledger. lastInsertId must still refer to that
    // voucher, so no other insert may come between the two statements.
    c.exec(QStringLiteral("insert into jxc_ysyfk (k_ghskh,a_name,u_sn,k_fkfs,k_sfje,k_yhje,k_qcje,k_ljje,k_yfje,"
                          "k_type,k_djlx,k_djtxt,k_note,k_flag,k_rq,gl_djh) "
                          "select k_ghskh,a_name,u_sn,k_fkfs,k_sfje,k_yhje,k_qcje,k_ljje,k_yfje,k_type,k_djlx,"
                          "k_djtxt,k_note,k_flag,k_rq,gl_djh from jxc_ysyfk_dj where id=?"),
           {c.lastInsertId()});
    tx.commit();
}

QString latestLedgerText(PartnerKind kind, const QString &code)
{
    // Returns the text of the newest ledger row by id, or an empty string when the partner has
    // none.
    return queryScalar(QStringLiteral("select k_djtxt from jxc_ysyfk where k_type=? and k_ghskh=? order by id desc limit 1"),
                       {partnerSide(kind).kType, code});
}

bool openingAmountEditable(PartnerKind kind, const QString &code)
{
    // The opening amount stays editable only while the newest ledger row is still the opening one.
    // With no ledger rows, the empty text never equals openingText, so it is not editable.
    return latestLedgerText(kind, code) == partnerSide(kind).openingText;
}

void updateOpeningAmount(PartnerKind kind, const QString &code, double amount)
{
    const PartnerSide &s = partnerSide(kind);
    Connection &c = db();
    Transaction tx(c);
    // The check runs inside the transaction, so it sees the same data as the updates that follow.
    if (!openingAmountEditable(kind, code)) throw Refusal(s.openingLocked);
    // Changes only the opening rows, identified by k_djtxt, in both the ledger and the voucher
    // table.
    for (const char *table : {"jxc_ysyfk", "jxc_ysyfk_dj"})
        c.exec(QStringLiteral("update %1 set k_ljje=?,k_yfje=? where k_type=? and k_ghskh=? and k_djtxt=?")
                   .arg(QLatin1String(table)),
               {amount, amount, s.kType, code, s.openingText});
    tx.commit();
}

QString requirePartner(PartnerKind kind, const QString &code)
{
    const PartnerSide &s = partnerSide(kind);
    const ResultSet rs = db().select(QStringLiteral("select %1 from %2 where %3=? limit 1").arg(s.col("name"), s.table, s.col("sn")),
                                     {code});
    // A code with no partner row throws kRowGone; otherwise the partner's name is returned.
    if (rs.isEmpty()) throw Refusal(kRowGone);
    return rs.text(0, 0);
}

void requireWarehouse(const QString &ckSn)
{
    // The code "-1" is accepted without a lookup.
    if (ckSn == QLatin1String("-1")) return;
    if (db().scalar(QStringLiteral("select 1 from jxc_ckxx where ck_sn=? limit 1"), {ckSn}).isEmpty())
        throw Refusal(kPartnerWarehouseGone);
}

void renameInLedgers(const QString &code, const QString &oldName, const QString &newName)
{
    if (oldName == newName) return;
    Connection &c = db();
    Transaction tx(c);
    // Renames only rows that have both this code and the old name.
    for (const char *table : {"jxc_goodslist", "jxc_xjyh"})
        c.exec(QStringLiteral("update %1 set ghs_name=? where ghs_name=? and ghs_sn=?").arg(QLatin1String(table)),
               {newName, oldName, code});
    tx.commit();
}

QString partnerDeleteRefusal(PartnerKind kind, const QString &code)
{
    const PartnerSide &s = partnerSide(kind);
    QStringList parts;
    Params p;
    const bool customer = kind == PartnerKind::Customer;
    // Customer document tables are searched by kh_sn, supplier ones by ghs_sn.
    for (const char *table : customer ? QList<const char *>(std::begin(kCustomerDocs), std::end(kCustomerDocs))
                                      : QList<const char *>(std::begin(kSupplierDocs), std::end(kSupplierDocs))) {
        parts << QStringLiteral("select 1 from %1 where %2=?").arg(QLatin1String(table), customer ? QStringLiteral("kh_sn") : QStringLiteral("ghs_sn"));
        p << code;
    }
    // Vouchers and ledger rows other than the opening ones.
    for (const char *table : {"jxc_ysyfk_dj", "jxc_ysyfk"}) {
        // The opening voucher written by writeOpeningVoucher has k_djlx equal to docPrefix and
        // k_djtxt equal to openingText, so it alone does not count as business.
        parts << QStringLiteral("select 1 from %1 where k_type=? and k_ghskh=? and not (k_djlx=? and k_djtxt=?)")
                     .arg(QLatin1String(table));
        p << s.kType << code << s.docPrefix << s.openingText;
    }
    parts << QStringLiteral("select 1 from jxc_fpdjb where fp_type=? and fp_ghskh=?");
    p << s.kType << code;
    // All checks are joined into one union query that stops at the first hit. Usage is tested
    // before the built-in code, so a built-in partner that has business gets the in-use message.
    const QString used = queryScalar(parts.join(QStringLiteral(" union all ")) + QStringLiteral(" limit 1"), p);
    if (!used.isEmpty()) return s.inUse;
    if (code == kBuiltInPartner) return s.builtIn;
    return {};
}

void deletePartner(PartnerKind kind, const QString &code)
{
    const PartnerSide &s = partnerSide(kind);
    Connection &c = db();
    Transaction tx(c);
    // The guard is asked again inside the transaction, so business added since the first question
    // still stops the delete.
    if (const QString refusal = partnerDeleteRefusal(kind, code); !refusal.isEmpty()) throw Refusal(refusal);
    c.exec(QStringLiteral("delete from %1 where %2=?").arg(s.table, s.col("sn")), {code});
    // Removes the opening voucher and its ledger copy, which are the only rows the guard lets
    // exist.
    for (const char *table : {"jxc_ysyfk_dj", "jxc_ysyfk"})
        c.exec(QStringLiteral("delete from %1 where k_type=? and k_ghskh=? and k_djlx=? and k_djtxt=?").arg(QLatin1String(table)),
               {s.kType, code, s.docPrefix, s.openingText});
    tx.commit();
}

// Trims, upper-cases and cleans the code, so " ab " is stored as "AB".
QString storedShortCode(const QString &typed) { return sqlSafeName(typed.trimmed().toUpper()); }

void setPartnerShortCode(PartnerKind kind, qlonglong id, const QString &typed)
{
    const PartnerSide &s = partnerSide(kind);
    // When no row is updated, the partner is gone and kRowGone is thrown.
    if (db().exec(QStringLiteral("update %1 set %2=? where id=?").arg(s.table, s.col("jm")), {storedShortCode(typed), id}) == 0)
        throw Refusal(kRowGone);
}

void setPartnerForbidden(PartnerKind kind, qlonglong id, bool on)
{
    const PartnerSide &s = partnerSide(kind);
    // Stores 1 to disable the partner and 0 to enable it; no row updated throws kRowGone.
    if (db().exec(QStringLiteral("update %1 set %2=? where id=?").arg(s.table, s.col("forbid")), {on ? 1 : 0, id}) == 0)
        throw Refusal(kRowGone);
}

void openPartnerList(Dataset &q, PartnerKind kind)
{
    QString sql;
    Params p;
    if (kind == PartnerKind::Customer) {
        // The inner join leaves out customers whose kt_sn has no row in jxc_khtype. ktname is the
        // current name of the level.
        sql = QStringLiteral("select a.*,b.kt_name as ktname from jxc_khxx a,jxc_khtype b where a.kt_sn=b.kt_sn");
        if (warehouseRestricted()) {
            // The warehouse column is qualified because of the join; the supplier query below uses
            // the condition unqualified.
            sql += QStringLiteral(" and ") + warehouseClause(QStringLiteral("a.ck_sn"));
            p << warehouseClauseParam();
        }
        sql += QStringLiteral(" order by a.id");
        q.setTable(QStringLiteral("jxc_khxx"));
    } else {
        sql = QStringLiteral("select * from jxc_ghsxx");
        if (warehouseRestricted()) {
            sql += QStringLiteral(" where ") + warehouseClause();
            p << warehouseClauseParam();
        }
        sql += QStringLiteral(" order by id");
        q.setTable(QStringLiteral("jxc_ghsxx"));
    }
    q.open(sql, p);
}

QStringList partnerKeyFields(PartnerKind kind)
{
    const PartnerSide &s = partnerSide(kind);
    // The six fields the key box searches, in the order sn, name, jm, lxr, tele, address.
    return {s.col("sn"), s.col("name"), s.col("jm"), s.col("lxr"), s.col("tele"), s.col("address")};
}

QString staffCodesOf(const QStringList &names)
{
    QString codes;
    for (const QString &n : names) {
        // Each name maps to the code of the first user with that name by id. A name with no user
        // throws, so no codes are returned.
        const ResultSet rs = db().select(QStringLiteral("select u_sn from jxc_user where u_name=? order by id limit 1"), {n});
        if (rs.isEmpty()) throw Refusal(kPartnerStaffGone);
        // Every code is followed by a comma, so ["a", "b"] gives "sa,sb," when those are their
        // codes, and an empty list gives "".
        codes += rs.text(0, 0) + QLatin1Char(',');
    }
    return codes;
}

QStringList splitStaffNames(const QString &stored)
{
    // Commas and whitespace in any run separate names, and empty pieces are dropped: "a, b,,c"
    // gives a, b and c.
    static const QRegularExpression sep(QStringLiteral("[,\\s]+"));
    return stored.split(sep, Qt::SkipEmptyParts);
}

// ---------------------------------------------------------------- regions, levels, types

namespace {
void saveNamedRow(const QString &table, const QString &stem, qlonglong id, const QString &name, bool isDefault,
                  bool withJm)
{
    Connection &c = db();
    Transaction tx(c);
    // Only one row may be the default, so all defaults are cleared first, inside the same
    // transaction.
    if (isDefault) c.exec(QStringLiteral("update %1 set %2_default=0").arg(table, stem));
    QStringList cols{stem + QStringLiteral("_name"), stem + QStringLiteral("_default")};
    Params values{name, isDefault ? 1 : 0};
    if (withJm) {
        cols << stem + QStringLiteral("_jm");
        // The short code is made from the pinyin initials of the name.
        values << pinyinInitialsAnsi(name);
    }
    // A negative id inserts a new row under the next serial in the _sn column.
    if (id < 0) {
        insertWithSerial(table, stem + QStringLiteral("_sn"), cols, values);
    } else {
        QStringList sets;
        for (const QString &col : cols) sets << col + QStringLiteral("=?");
        values << id;
        // When no row is updated, the row was deleted meanwhile and kRowGone is thrown.
        if (c.exec(QStringLiteral("update %1 set %2 where id=?").arg(table, sets.join(u',')), values) == 0)
            throw Refusal(kRowGone);
    }
    tx.commit();
}

// Deletes the row of that id unless its guard refuses (asked in the delete's transaction).
void deleteNamedRow(const QString &table, const QString &stem, qlonglong id, QString (*refusalOf)(const QString &))
{
    Connection &c = db();
    Transaction tx(c);
    // The name is read because the guards check usage by name.
    const ResultSet rs = c.select(QStringLiteral("select %1_name from %2 where id=?").arg(stem, table), {id});
    if (rs.isEmpty()) return; // gone already
    if (const QString refusal = refusalOf(rs.text(0, 0)); !refusal.isEmpty()) throw Refusal(refusal);
    c.exec(QStringLiteral("delete from %1 where id=?").arg(table), {id});
    tx.commit();
}
} // namespace

void saveZone(qlonglong id, const QString &typedName, bool isDefault)
{
    // Regions are saved with a cleaned name and a pinyin short code.
    saveNamedRow(QStringLiteral("jxc_zone"), QStringLiteral("z"), id, storedPartnerName(typedName), isDefault, true);
}

QString zoneDeleteRefusal(const QString &name)
{
    // A region is in use if any supplier or customer row has its name.
    const QString used = queryScalar(QStringLiteral("select 1 from jxc_ghsxx where z_name=? union all "
                                                    "select 1 from jxc_khxx where z_name=? limit 1"),
                                     {name, name});
    return used.isEmpty() ? QString() : kZoneInUse;
}

void saveGhsType(qlonglong id, const QString &typedName, bool isDefault)
{
    // Supplier types are saved with no short code.
    saveNamedRow(QStringLiteral("jxc_ghstype"), QStringLiteral("gt"), id, storedPartnerName(typedName), isDefault, false);
}

void deleteZone(qlonglong id) { deleteNamedRow(QStringLiteral("jxc_zone"), QStringLiteral("z"), id, &zoneDeleteRefusal); }

void deleteGhsType(qlonglong id)
{
    deleteNamedRow(QStringLiteral("jxc_ghstype"), QStringLiteral("gt"), id, &ghsTypeDeleteRefusal);
}

QString ghsTypeDeleteRefusal(const QString &name)
{
    // A supplier type is in use while any supplier row has its name in gt_name.
    const QString used = queryScalar(QStringLiteral("select 1 from jxc_ghsxx where gt_name=? limit 1"), {name});
    return used.isEmpty() ? QString() : kTypeInUse;
}

// The fields a region search looks in: code, name and short code.
QStringList zoneKeyFields() { return {QStringLiteral("z_sn"), QStringLiteral("z_name"), QStringLiteral("z_jm")}; }
