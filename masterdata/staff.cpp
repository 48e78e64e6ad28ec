/*
 * Lists, checks, adds, edits and prints staff records in jxc_user. entryColumns and entryValues
 * are parallel lists, the i-th value going into the i-th column, so both must change together;
 * staffStamp and modifyStaff use the same columns for the concurrent-change test. A rename in
 * modifyStaff is carried into the tables that store staff by name, including the comma-separated
 * salesman lists of jxc_khxx.
 */
#include "masterdata/staff.h"
#include "base/keyed_list.h"
#include "books/combos.h"
#include "books/data_module.h"
#include "books/login_state.h"
#include "books/row_stamp.h"
#include "base/refusal.h"
#include "printing/report.h"
#include "printing/print_vars.h"
#include "base/pinyin.h"
#include "books/serials.h"
#include "base/text_safe.h"
#include "ui/dataset.h"

#include <QStringList>

namespace {
// Names and texts are stored trimmed and then passed through sqlSafeName, and the uniqueness check
// compares this same form.
QString stored(const QString &s) { return sqlSafeName(s.trimmed()); }

// The percent ratio as stored: the typed text without its percent signs.
QVariant ratioValue(const QString &text)
{
    QString t = text.trimmed();
    t.remove(u'%');
    bool ok = false;
    const double v = t.toDouble(&ok);
    // "15%" stores 15, while text that does not parse stores 0 rather than NULL.
    return ok ? QVariant(v) : QVariant(0.0);
}

QStringList entryColumns()
{
    return {QStringLiteral("u_jm"),   QStringLiteral("u_name"), QStringLiteral("u_duty"), QStringLiteral("u_tele"),
            QStringLiteral("u_address"), QStringLiteral("u_note"), QStringLiteral("u_tcfs"), QStringLiteral("u_tctxt"),
            QStringLiteral("u_zdlr"), QStringLiteral("u_tc"),   QStringLiteral("u_cg"),   QStringLiteral("u_xs"),
            QStringLiteral("u_kc"),   QStringLiteral("u_jy"),   QStringLiteral("ck_sn"),  QStringLiteral("ck_name")};
}

Params entryValues(const StaffEntry &e)
{
    const int zdlr = e.tcfs == 0 ? 0 : e.zdlr; // on the sales amount there is no threshold
    // u_jm holds the pinyin initials of the trimmed name.
    return {sqlSafeName(pinyinInitialsAnsi(e.name.trimmed())), stored(e.name), stored(e.duty), stored(e.tele),
            stored(e.address), stored(e.note), e.tcfs, e.tctxt, zdlr, ratioValue(e.tc), e.cg ? 1 : 0, e.xs ? 1 : 0,
            e.kc ? 1 : 0, e.jy ? 1 : 0, e.ckSn, e.ckName};
}
} // namespace

void openStaff(Dataset &q, bool activeOnly)
{
    QString sql = QStringLiteral("select * from jxc_user");
    Params p;
    QStringList where;
    if (activeOnly) where << QStringLiteral("u_jy=0");
    if (warehouseRestricted()) {
        where << warehouseClause();
        p << warehouseClauseParam();
    }
    // With both filters the query reads "where u_jy=0 and <warehouse clause> order by id".
    if (!where.isEmpty()) sql += QStringLiteral(" where ") + where.join(QStringLiteral(" and "));
    sql += QStringLiteral(" order by id");
    q.setTable(QStringLiteral("jxc_user"));
    q.open(sql, p);
}

QString staffEntryRefusal(const StaffEntry &e, qlonglong exceptId)
{
    // A non-negative exceptId means an edit: the row must still exist. A new entry passes a
    // negative id, so id<>? excludes no row.
    if (exceptId >= 0 && queryScalar(QStringLiteral("select id from jxc_user where id=?"), {exceptId}).isEmpty())
        return kStaffDeleted;
    if (e.name.trimmed().isEmpty()) return kStaffNameRequired;
    const QString taken = queryScalar(QStringLiteral("select id from jxc_user where u_name=? and id<>? limit 1"),
                                      {stored(e.name), exceptId});
    if (!taken.isEmpty()) return kStaffNameTaken;
    return {};
}

QString addStaff(Dataset &q, const StaffEntry &e)
{
    QStringList cols = entryColumns();
    Params values = entryValues(e);
    // New staff start with u_cgpl and u_xspl at 0; these are outside the entry columns, so edits
    // leave them alone.
    cols << QStringLiteral("u_cgpl") << QStringLiteral("u_xspl");
    values << 0 << 0;
    const QString sn = insertWithSerial(QStringLiteral("jxc_user"), QStringLiteral("u_sn"), cols, values);
    const QString id = queryScalar(QStringLiteral("select id from jxc_user where u_sn=?"), {sn});
    // The new row is found again by its serial to append it to the dataset under its id.
    q.appendStored(id.toLongLong());
    return sn;
}

QString renameInNameList(const QString &list, const QString &oldName, const QString &newName)
{
    QStringList parts = list.split(u',');
    for (QString &p : parts)
        if (!p.isEmpty() && p.compare(oldName, Qt::CaseInsensitive) == 0) p = newName;
    return parts.join(u',');
}

void refillStaffList(KeyedList &list, const QString &rightColumn, const QString &chosenName, bool customerSalesmen)
{
    auto indexOf = [&list](const QString &text) {
        for (int i = 0; i < list.count(); ++i)
            if (list.textAt(i) == text) return i;
        return -1;
    };
    // In this branch the list keeps its own current item when the name is not found; the other
    // branch sets index -1.
    if (customerSalesmen && loginState().csXsyh == QLatin1String("1")) {
        fillYwyCombo(list, QStringLiteral("u_name"), QStringLiteral("u_sn"), QString());
        const int i = indexOf(chosenName);
        if (i >= 0) list.setCurrentIndex(i);
        return;
    }
    fillUserCombo(list, rightColumn, QString());
    list.setCurrentIndex(indexOf(chosenName));
}

QString staffStamp(qlonglong id) { return rowStamp(QStringLiteral("jxc_user"), entryColumns(), QStringLiteral("id"), id); }

void modifyStaff(Dataset &q, const StaffEntry &e, const QString &seen)
{
    const qlonglong id = q.idAt(q.currentRow());
    const QString oldName = q.text(QStringLiteral("u_name"));
    const QString newName = stored(e.name);
    Connection &c = q.connection();
    writeCurrentRow(q, [&] {
        // A stamp that no longer matches the row aborts the write with kRowChangedElsewhere before
        // any value is set.
        if (!rowUnchanged(seen, QStringLiteral("jxc_user"), entryColumns(), QStringLiteral("id"), id))
            throw Refusal(kRowChangedElsewhere);
        const QStringList cols = entryColumns();
        const Params values = entryValues(e);
        q.edit();
        for (int i = 0; i < cols.size(); ++i) q.setValue(cols[i], values[i]);
        q.post();
        if (newName != oldName) {
            for (const char *table : {"jxc_goodslist", "jxc_xjyh", "jxc_zcmx"})
                c.exec(QStringLiteral("update %1 set u_name=? where u_name=?").arg(QLatin1String(table)), {newName, oldName});
            // Candidates are found by the old name followed by a comma, ignoring case;
            // renameInNameList then replaces whole entries only, and a row is written only when
            // its text changed.
            const ResultSet kh = c.select(QStringLiteral("select id,kh_uname from jxc_khxx where instr(lower(kh_uname),lower(?))>0"),
                                          {oldName + QLatin1Char(',')});
            for (int r = 0; r < kh.rowCount(); ++r) {
                const QString before = kh.text(r, 1);
                const QString after = renameInNameList(before, oldName, newName);
                if (after != before) c.exec(QStringLiteral("update jxc_khxx set kh_uname=? where id=?"), {after, kh.value(r, 0)});
            }
        }
    });
    // Refreshing reloads the edited row, and locateId makes it current again.
    q.refresh();
    q.locateId(id);
}

QString staffDeleteRefusal(const QString &sn, const QString &name)
{
    if (sn == kStaffDefaultSn) return kStaffBuiltIn;
    // Any reference by name or serial in these five tables refuses the delete.
    const QString used = queryScalar(
        QStringLiteral("select 1 from jxc_goodslist where u_name=? union select 1 from jxc_ysyfk where u_sn=? "
                       "union select 1 from jxc_zcmx where u_name=? union select 1 from jxc_yyfy where u_sn=? "
                       "union select 1 from jxc_xjyh where u_name=? limit 1"),
        {name, sn, name, sn, name});
    return used.isEmpty() ? QString() : kStaffInUse;
}

void printStaffList(const RowFilterModel &rows)
{
    Report rep;
    rep.load(QStringLiteral("user.fr3"));
    rep.setDataset(QStringLiteral("frxDBDataset1"), rows.result());
    setCompanyVars(rep);
    rep.preview();
}
