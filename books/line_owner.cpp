#include "books/line_owner.h"
#include "base/settings_store.h"
#include "books/login_state.h"

#include <QUuid>

namespace {
QString &mark()
{
    static QString m;
    return m;
}
} // namespace

QString workstationMark()
{
    QString &m = mark();
    if (!m.isEmpty()) return m;
    const QString group = QStringLiteral("workstation"), key = QStringLiteral("mark");
    m = SettingsStore::value(group, key).toString().trimmed();
    if (m.isEmpty()) {
        m = QUuid::createUuid().toString(QUuid::WithoutBraces).left(18);
        SettingsStore::setValue(group, key, m);
    }
    return m;
}

void setWorkstationMark(const QString &m) { mark() = m; }

QString lineOwner() { return workstationMark(); }
QString tillOwner() { return workstationMark() + QStringLiteral("/POS"); }

QString ownScratchRows(const QString &alias)
{
    const QString a = alias.isEmpty() ? QString() : alias + QLatin1Char('.');
    return QStringLiteral("%1a_name=? and ifnull(%1a_owner,?)=?").arg(a);
}

QVariantList ownScratchParams() { return {adminName, lineOwner(), lineOwner()}; }
