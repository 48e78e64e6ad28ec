#pragma once
// Units of measure (jxc_dw) and storage locations (jxc_hjxx): the lists'
// statements and the drop-downs of the product dialogs that pick them.
#include <QString>

class Dataset;
class KeyedList;

inline const QString kNewUnitItem = QStringLiteral("增加新单位...");
inline const QString kUnitNameRequired = QStringLiteral("单位名称必须填写！");
inline const QString kUnitDeleteQuestion = QStringLiteral("您确定要删除该单位信息吗！");
inline const QString kLocationNameRequired = QStringLiteral("库位名称必须填写！");
inline const QString kLocationDefault = QStringLiteral("默认库位不能删除！");
inline const QString kLocationDeleteQuestion = QStringLiteral("您确定要删除该库位信息吗！");
inline const QString kDefaultLocationSn = QStringLiteral("100001");

// The unit list, newest first.
void openUnits(Dataset &q);
// Adds a unit (the name trimmed, sqlSafe) and reopens the list on it, its
// first row. Returns the name stored.
QString addUnit(Dataset &q, const QString &name);
// The unit drop-down of the product and auxiliary-unit dialogs: "增加新单位..."
// then the units newest first; selects the item reading `select` (none when
// absent or empty).
void fillUnitCombo(KeyedList &list, const QString &select);

// The location list, oldest first.
void openLocations(Dataset &q);
// Adds a location (the name trimmed, sqlSafe); it becomes the current row.
QString addLocation(Dataset &q, const QString &name);
// The location drop-down of the product dialogs; selects `select`.
void fillLocationCombo(KeyedList &list, const QString &select);
