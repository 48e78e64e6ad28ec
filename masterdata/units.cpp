/*
 * SQL for the unit (jxc_dw) and location (jxc_hjxx) tables. Each add trims and sqlSafe's the name,
 * inserts it with a new serial and brings the dataset to the new row, and each combo fill then
 * selects an item by its text.
 */
#include "masterdata/units.h"
#include "base/text_safe.h"
#include "books/combos.h"
#include "books/serials.h"
#include "ui/dataset.h"

namespace {
// Selects the first item whose text is exactly `text`. Empty text or no match sets index -1, so
// nothing is selected.
void selectText(KeyedList &list, const QString &text)
{
    int found = -1;
    if (!text.isEmpty())
        for (int i = 0; i < list.count(); ++i)
            if (list.textAt(i) == text) {
                found = i;
                break;
            }
    list.setCurrentIndex(found);
}
} // namespace

void openUnits(Dataset &q)
{
    q.setTable(QStringLiteral("jxc_dw"));
    q.open(QStringLiteral("select * from jxc_dw order by id desc"));
}

QString addUnit(Dataset &q, const QString &name)
{
    const QString stored = sqlSafe(name.trimmed());
    const QString sn = insertWithSerial(QStringLiteral("jxc_dw"), QStringLiteral("dw_sn"), {QStringLiteral("dw_name")}, {stored});
    // An open list is refreshed and a closed one is opened. Either way the id desc order puts the
    // new unit first.
    if (q.isActive()) q.refresh();
    else openUnits(q);
    // The list is found again by the serial returned from the insert.
    q.locate(QStringLiteral("dw_sn"), sn);
    return stored;
}

void fillUnitCombo(KeyedList &list, const QString &select)
{
    fillStdComboText(list, QStringLiteral("jxc_dw"), QStringLiteral("dw_name"), QStringLiteral("id desc"),
                     QStringLiteral("0"), kNewUnitItem);
    selectText(list, select);
}

void openLocations(Dataset &q)
{
    q.setTable(QStringLiteral("jxc_hjxx"));
    q.open(QStringLiteral("select * from jxc_hjxx order by id "));
}

QString addLocation(Dataset &q, const QString &name)
{
    const QString stored = sqlSafe(name.trimmed());
    const QString sn = insertWithSerial(QStringLiteral("jxc_hjxx"), QStringLiteral("hgl_djh"), {QStringLiteral("hj_name")}, {stored});
    if (!q.isActive()) openLocations(q);
    // Rather than refreshing, only the new row is appended, looked up by its serial. Rows already
    // loaded stay as they were.
    q.appendStored(queryScalar(QStringLiteral("select id from jxc_hjxx where hgl_djh=?"), {sn}).toLongLong());
    return stored;
}

void fillLocationCombo(KeyedList &list, const QString &select)
{
    fillComboText(list, QStringLiteral("jxc_hjxx"), QStringLiteral("hj_name"), QStringLiteral("id"), QStringLiteral("0"),
                  QString());
    selectText(list, select);
}
