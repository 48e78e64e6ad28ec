/*
 * Searches, adds and renames departments through the Dataset the department list shows, and tells
 * whether one may be deleted. addDept makes the row it inserts the dataset's current row;
 * renameDept writes that current row and carries the new name onto jxc_goodslist rows holding the
 * department's code and old name. reopenDept2 reloads a second, shared department list.
 */
#include "masterdata/depts.h"
#include "base/refusal.h"
#include "books/row_stamp.h"
#include "books/data_module.h"
#include "books/serials.h"
#include "base/text_safe.h"
#include "ui/dataset.h"

void searchDepts(Dataset &q, const QString &key)
{
    const QString k = sqlSafe(key.trimmed());
    q.setTable(QStringLiteral("jxc_dept"));
    // The key is wrapped in % on both sides, so an empty key matches every department.
    q.open(QStringLiteral("select * from jxc_dept where (de_name like ? or de_sn like ?) order by id"),
           {QStringLiteral("%") + k + QStringLiteral("%"), QStringLiteral("%") + k + QStringLiteral("%")});
}

QString addDept(Dataset &q, const QString &name)
{
    const QString sn = insertWithSerial(QStringLiteral("jxc_dept"), QStringLiteral("de_sn"), {QStringLiteral("de_name")},
                                        {sqlSafe(name.trimmed())});
    // The new row's id is looked up by its code so appendStored can take that stored row into the
    // dataset.
    q.appendStored(queryScalar(QStringLiteral("select id from jxc_dept where de_sn=?"), {sn}).toLongLong());
    return sn;
}

void renameDept(Dataset &q, const QString &name)
{
    // Code and old name are read from the current row before writeCurrentRow runs, since edit and
    // post change that row.
    const QString sn = q.text(QStringLiteral("de_sn"));
    const QString oldName = q.text(QStringLiteral("de_name"));
    const QString newName = sqlSafe(name.trimmed());
    writeCurrentRow(q, [&] {
        // The name the dialog showed must still be the stored one: a rename
        // (or a deletion) another workstation saved meanwhile is not undone.
        if (q.connection().scalar(QStringLiteral("select de_name from jxc_dept where de_sn=?"), {sn}) != oldName)
            throw Refusal(kRowChangedElsewhere);
        q.edit();
        q.setValue(QStringLiteral("de_name"), newName);
        q.post();
        q.connection().exec(QStringLiteral("update jxc_goodslist set ghs_name=? where ghs_sn=? and ghs_name=?"),
                            {newName, sn, oldName});
    });
}

QString deptDeleteRefusal(const QString &sn)
{
    if (sn == QLatin1String("100001")) return kDeptBuiltIn;
    // One jxc_yyfy row with this code is enough to refuse; limit 1 stops at the first.
    if (!queryScalar(QStringLiteral("select de_sn from jxc_yyfy where de_sn=? limit 1"), {sn}).isEmpty()) return kDeptInUse;
    return {};
}

void reopenDept2()
{
    Dataset &d = dmSet(QStringLiteral("Q_Dept2"));
    // A dataset that was never given SQL is left as it is.
    if (d.sql().isEmpty()) return;
    d.close();
    d.open();
}
