/*
 * SQL for the warehouse table jxc_ckxx, covering search, operator lookup, checks, add, modify,
 * delete and print. Each write runs in one transaction on db(). Setting a default flag first
 * clears that flag on every row, so only one row holds it. After commit, rightsChanged() runs and
 * the dataset is refreshed and moved back to the row's ck_sn. Modify compares a row stamp taken
 * when the dialog opened and returns a refusal instead of overwriting a change made elsewhere.
 */
#include "masterdata/warehouses.h"
#include "books/row_stamp.h"
#include "base/pinyin.h"
#include "base/text_safe.h"
#include "books/data_module.h"
#include "books/rights.h"
#include "books/serials.h"
#include "printing/print_vars.h"
#include "printing/report.h"
#include "ui/dataset.h"

namespace {
// Turns the typed text into a contains pattern. For example, " east " becomes "%east%".
QString like(const QString &typed) { return QStringLiteral("%") + sqlSafe(typed.trimmed()) + QStringLiteral("%"); }

// One a_sn is looked up per name, each followed by a comma, in the same order as the names. For
// example, two operators give "sn1,sn2,".
QString codesOf(Connection &c, const QStringList &names)
{
    QString codes;
    for (const QString &n : names)
        codes += c.scalar(QStringLiteral("select a_sn from jxc_admin where a_name=?"), {n}) + QLatin1Char(',');
    return codes;
}

// Gives a comma-terminated list such as "A,B,", the form nameListed splits.
QString namesOf(const QStringList &names)
{
    QString s;
    for (const QString &n : names) s += n + QLatin1Char(',');
    return s;
}

// Called inside the caller's transaction before the row is written, so the flags set on that row
// are the only ones left standing.
void clearDefaults(Connection &c, const WarehouseEntry &e)
{
    if (e.isDefault) c.exec(QStringLiteral("update jxc_ckxx set ck_default=0"));
    if (e.pos) c.exec(QStringLiteral("update jxc_ckxx set ck_pos=0"));
}
} // namespace

void searchWarehouses(Dataset &q, const QString &key)
{
    const QString k = sqlSafe(key.trimmed());
    q.setTable(QStringLiteral("jxc_ckxx"));
    // An empty key lists every warehouse, oldest id first. Otherwise one pattern is matched
    // against five columns.
    if (k.isEmpty()) {
        q.open(QStringLiteral("select * from jxc_ckxx where 1=1 order by id"));
        return;
    }
    const QString p = QStringLiteral("%") + k + QStringLiteral("%");
    q.open(QStringLiteral("select * from jxc_ckxx where 1=1 and (ck_name like ? or ck_jm like ? or ck_fzr like ? "
                          "or ck_tele like ? or ck_address like ?) order by id"),
           {p, p, p, p, p});
}

void searchWarehousesBy(Dataset &q, const QString &name, const QString &fzr, const QString &tele,
                        const QString &address)
{
    // Each non-empty field adds its own AND clause and parameters in the same order. With all four
    // empty the query keeps only "1=1" and lists every row, newest first.
    QString where = QStringLiteral("1=1 ");
    Params params;
    if (!name.trimmed().isEmpty()) {
        where += QStringLiteral(" and (ck_name like ? or ck_jm like ?) ");
        params << like(name) << like(name);
    }
    if (!fzr.trimmed().isEmpty()) {
        where += QStringLiteral(" and ck_fzr like ? ");
        params << like(fzr);
    }
    if (!tele.trimmed().isEmpty()) {
        where += QStringLiteral(" and ck_tele like ? ");
        params << like(tele);
    }
    if (!address.trimmed().isEmpty()) {
        where += QStringLiteral(" and ck_address like ? ");
        params << like(address);
    }
    q.setTable(QStringLiteral("jxc_ckxx"));
    q.open(QStringLiteral("select * from jxc_ckxx where ") + where + QStringLiteral(" order by id desc"), params);
}

QStringList warehouseOperatorNames()
{
    // The operators come in r_sn order, which is the order the tree shows.
    const ResultSet rs = openSelect(QStringLiteral("select a_name from jxc_admin order by r_sn"));
    QStringList names;
    for (int r = 0; r < rs.rowCount(); ++r) names << rs.text(r, 0);
    return names;
}

bool nameListed(const QString &list, const QString &name)
{
    // An exact match against the comma-split entries. The empty piece after a trailing comma
    // matches only an empty name.
    const QStringList entries = list.split(QLatin1Char(','));
    return entries.contains(name);
}

QString warehouseEntryRefusal(const WarehouseEntry &e)
{
    // The name is checked before the operators, so a form with both missing reports only the name.
    if (e.name.trimmed().isEmpty()) return kCkNameRequired;
    if (e.operators.isEmpty()) return kCkOperatorRequired;
    return {};
}

QString addWarehouse(Dataset &q, const WarehouseEntry &e)
{
    Connection &c = db();
    QString code;
    {
        Transaction tx(c);
        clearDefaults(c, e);
        const QString name = e.name.trimmed();
        // ck_jm stores the pinyin initials of the trimmed name, which the searches also match.
        code = insertWithSerialOn(c, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_sn"),
                                  {QStringLiteral("ck_name"), QStringLiteral("ck_fzr"), QStringLiteral("ck_aname"),
                                   QStringLiteral("ck_asn"), QStringLiteral("ck_tele"), QStringLiteral("ck_address"),
                                   QStringLiteral("ck_note"), QStringLiteral("ck_jm"), QStringLiteral("ck_default"),
                                   QStringLiteral("ck_pos")},
                                  {name, e.fzr.trimmed(), namesOf(e.operators), codesOf(c, e.operators),
                                   e.tele.trimmed(), e.address.trimmed(), e.note.trimmed(), pinyinInitials(name),
                                   e.isDefault ? 1 : 0, e.pos ? 1 : 0});
        tx.commit();
    }
    rightsChanged();
    q.refresh();
    q.locate(QStringLiteral("ck_sn"), code);
    return code;
}

namespace {
// The columns the modify dialog edits, keyed by ck_sn. Its stamp of the row shown is later
// compared with the stored row.
const EditedRow kEdited{QStringLiteral("jxc_ckxx"),
                        {QStringLiteral("ck_name"), QStringLiteral("ck_fzr"), QStringLiteral("ck_aname"),
                         QStringLiteral("ck_asn"), QStringLiteral("ck_tele"), QStringLiteral("ck_address"),
                         QStringLiteral("ck_note"), QStringLiteral("ck_default"), QStringLiteral("ck_pos")},
                        QStringLiteral("ck_sn")};
} // namespace

QString warehouseStamp(const QString &code) { return kEdited.stamp(code); }

QString modifyWarehouse(Dataset &q, const QString &code, const WarehouseEntry &e, const QString &seen)
{
    Connection &c = db();
    {
        Transaction tx(c);
        const ResultSet old = c.select(QStringLiteral("select ck_name,ck_asn from jxc_ckxx where ck_sn=?"), {code});
        // Both early returns leave the block before commit().
        if (old.isEmpty()) return kCkGone; // deleted at another workstation meanwhile
        // A binding or name another workstation changed meanwhile is not put back.
        const QString changed = kEdited.changedRefusal(seen, code);
        // A non-empty refusal means the stored row no longer matches the stamp `seen`.
        if (!changed.isEmpty()) return changed;
        const QString oldName = old.text(0, 0);
        clearDefaults(c, e);
        const QString name = e.name.trimmed();
        c.exec(QStringLiteral("update jxc_ckxx set ck_name=?,ck_fzr=?,ck_aname=?,ck_asn=?,ck_tele=?,ck_address=?,"
                              "ck_note=?,ck_default=?,ck_pos=?,ck_jm=? where ck_sn=?"),
               {name, e.fzr.trimmed(), namesOf(e.operators), codesOf(c, e.operators), e.tele.trimmed(),
                e.address.trimmed(), e.note.trimmed(), e.isDefault ? 1 : 0, e.pos ? 1 : 0, pinyinInitials(name), code});
        // The ledger and the cash journal carry the name as the warehouse row
        // stores it, so every later rename finds them again.
        // Only this warehouse's ledger rows: another one may carry the same name.
        if (name != oldName) {
            // Ledger rows are renamed only where both the old name and this warehouse's code
            // match.
            c.exec(QStringLiteral("update jxc_goodslist set ck_name=? where ck_name=? and ck_sn=?"), {name, oldName, code});
            // Cash-journal rows are matched on the old name alone.
            c.exec(QStringLiteral("update jxc_xjyh set ck_name=? where ck_name=?"), {name, oldName});
        }
        tx.commit();
    }
    rightsChanged();
    q.refresh();
    q.locate(QStringLiteral("ck_sn"), code);
    // An empty string means the save went through.
    return {};
}

QString deleteWarehouse(Dataset &q, const QString &code)
{
    {
        Transaction tx(db());
        // Checked again under the write lock: a posting may have come meanwhile.
        const QString refusal = warehouseDeleteRefusal(code);
        // The check returns before anything is deleted or committed.
        if (!refusal.isEmpty()) return refusal;
        execSql(QStringLiteral("delete from jxc_ckxx where ck_sn=?"), {code});
        tx.commit();
    }
    rightsChanged();
    q.refresh();
    return {};
}

QString warehouseDeleteRefusal(const QString &code)
{
    // The ledger check comes first, so a built-in warehouse that has ledger rows is refused with
    // kCkHasLedger.
    if (!queryScalar(QStringLiteral("select ck_sn from jxc_goodslist where ck_sn=? limit 1"), {code}).isEmpty())
        return kCkHasLedger;
    if (code == kCkBuiltInSn) return kCkBuiltIn;
    return {};
}

void printWarehouses(Dataset &q)
{
    Report rep;
    rep.load(QStringLiteral("ckgl.fr3"));
    // The report prints the dataset's filtered rows, so it shows what the list shows.
    rep.setDataset(QStringLiteral("frxDBDataset1"), q.filteredResult());
    setCompanyVars(rep);
    rep.preview();
}
