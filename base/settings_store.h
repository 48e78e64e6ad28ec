#pragma once
// A small machine-wide settings store of our own, in place of the Windows
// registry: an ini file in the user's configuration folder.
#include <QString>
#include <QList>
#include <QPair>
#include <QStringList>
#include <QVariant>

namespace SettingsStore {
// The ini file in use; tests point it elsewhere.
QString filePath();
void setFilePath(const QString &path);
bool contains(const QString &group, const QString &key);
QVariant value(const QString &group, const QString &key, const QVariant &def = {});
// False when the file could not be written (a read-only file or folder).
bool setValue(const QString &group, const QString &key, const QVariant &v);
// Several keys of one group written (and `removed` removed) together, in
// one write of the file. Only these keys change: keys another program
// wrote meanwhile stay.
bool setValues(const QString &group, const QList<QPair<QString, QVariant>> &values, const QStringList &removed = {});
// The keys of a group.
QStringList keys(const QString &group);
} // namespace SettingsStore
