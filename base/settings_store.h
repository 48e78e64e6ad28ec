#pragma once
// A small machine-wide settings store of our own, in place of the Windows
// registry: an ini file in the user's configuration folder.
#include <QString>
#include <QVariant>

namespace SettingsStore {
// The ini file in use; tests point it elsewhere.
QString filePath();
void setFilePath(const QString &path);
bool contains(const QString &group, const QString &key);
QVariant value(const QString &group, const QString &key, const QVariant &def = {});
// False when the file could not be written (a read-only file or folder).
bool setValue(const QString &group, const QString &key, const QVariant &v);
} // namespace SettingsStore
