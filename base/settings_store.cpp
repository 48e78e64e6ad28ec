#include "base/settings_store.h"
#include "base/paths.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace SettingsStore {
static QString g_path;

QString filePath()
{
    if (g_path.isEmpty()) {
        QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        if (dir.isEmpty()) dir = QDir::homePath();
        g_path = QDir(dir).filePath(QStringLiteral("halvora/machine.ini"));
    }
    return g_path;
}
void setFilePath(const QString &path) { g_path = path; }

// Keys may hold path separators; QSettings treats '/' as a group separator.
static QString keyOf(const QString &group, const QString &key)
{
    QString k = key;
    k.replace(QLatin1Char('/'), QStringLiteral("%2F")).replace(QLatin1Char('\\'), QStringLiteral("%5C"));
    return group + QLatin1Char('/') + k;
}

bool contains(const QString &group, const QString &key)
{
    QSettings s(filePath(), QSettings::IniFormat);
    return s.contains(keyOf(group, key));
}
QVariant value(const QString &group, const QString &key, const QVariant &def)
{
    QSettings s(filePath(), QSettings::IniFormat);
    return s.value(keyOf(group, key), def);
}
QStringList keys(const QString &group)
{
    QSettings s(filePath(), QSettings::IniFormat);
    s.beginGroup(group);
    return s.childKeys();
}
bool setValue(const QString &group, const QString &key, const QVariant &v) { return setValues(group, {{key, v}}); }
bool setValues(const QString &group, const QList<QPair<QString, QVariant>> &values, const QStringList &removed)
{
    makePrivateFolder(QFileInfo(filePath()).path());
    createPrivateFile(filePath());
    QSettings s(filePath(), QSettings::IniFormat);
    for (const QString &key : removed) s.remove(keyOf(group, key));
    for (const auto &[key, v] : values) s.setValue(keyOf(group, key), v);
    s.sync();
    return s.status() == QSettings::NoError;
}
} // namespace SettingsStore
