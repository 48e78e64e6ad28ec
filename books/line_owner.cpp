#include "books/line_owner.h"
#include "books/mark_claim.h"
#include "base/file_use.h"
#include "base/settings_store.h"
#include "books/login_state.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QSysInfo>
#include <QUuid>

namespace {
struct MarkState {
    QString mark;
    bool pinned = false;  // set by setWorkstationMark: a claim keeps it
    QString lockPath;     // the claim held, if any
    quint64 slot = 0;
};
MarkState &state()
{
    static MarkState m;
    return m;
}

const QString kGroup = QStringLiteral("workstation");
const QString kMarksKey = QStringLiteral("marks"), kSeatKey = QStringLiteral("seat"), kOldKey = QStringLiteral("mark");

QString drawMark() { return QUuid::createUuid().toString(QUuid::WithoutBraces).left(18); }

// The computer and the settings file the marks were drawn for.
QString seat()
{
    return QSysInfo::machineHostName() + QLatin1Char('|') + QString::fromLatin1(QSysInfo::machineUniqueId().toHex()) +
           QLatin1Char('|') + QFileInfo(SettingsStore::filePath()).absoluteFilePath();
}
QString seatKey() { return QString::fromLatin1(QCryptographicHash::hash(seat().toUtf8(), QCryptographicHash::Sha1).toHex()); }

quint64 slotOf(const QString &mark)
{
    const QByteArray h = QCryptographicHash::hash(mark.toUtf8(), QCryptographicHash::Sha1);
    quint64 v = 0;
    for (int i = 0; i < 8; ++i) v = (v << 8) | quint8(h[i]);
    return v;
}

// The marks the local settings hold for this seat: a file copied from
// another seat holds none of ours. A file of the last release, without a
// seat, holds its one mark.
QStringList localMarks()
{
    const QString stored = SettingsStore::value(kGroup, kSeatKey).toString();
    if (!stored.isEmpty() && stored != seat()) return {};
    QStringList marks = SettingsStore::value(kGroup, kMarksKey).toStringList();
    const QString old = SettingsStore::value(kGroup, kOldKey).toString().trimmed();
    if (marks.isEmpty() && !old.isEmpty()) marks << old;
    return marks;
}

QStringList recordedMarks(const QString &bookPath)
{
    QSettings r(markRecordPath(bookPath), QSettings::IniFormat);
    return r.value(QStringLiteral("seats/") + seatKey()).toStringList();
}

bool recordMarks(const QString &bookPath, const QStringList &marks)
{
    QSettings r(markRecordPath(bookPath), QSettings::IniFormat);
    r.setValue(QStringLiteral("seats/") + seatKey(), marks);
    r.sync();
    return r.status() == QSettings::NoError;
}

bool keepLocally(const QStringList &marks)
{
    bool ok = SettingsStore::setValue(kGroup, kSeatKey, seat());
    ok = SettingsStore::setValue(kGroup, kMarksKey, marks) && ok;
    return SettingsStore::setValue(kGroup, kOldKey, marks.first()) && ok;
}

void release()
{
    MarkState &s = state();
    if (!s.lockPath.isEmpty()) releaseFileSlot(s.lockPath, s.slot);
    s.lockPath.clear();
}
} // namespace

QString markLockPath(const QString &bookPath) { return QFileInfo(bookPath).absoluteFilePath() + QStringLiteral("-marks"); }
QString markRecordPath(const QString &bookPath) { return QFileInfo(bookPath).absoluteFilePath() + QStringLiteral("-marks.ini"); }

QString markNotKeptNotice(const QString &settingsFile, bool keptBesideBook)
{
    const QString file = QDir::toNativeSeparators(settingsFile);
    if (keptBesideBook)
        return QStringLiteral("本机设置文件“%1”无法写入，本工作站的标记暂时保存在帐套旁。请检查该文件及其文件夹的写入权限！").arg(file);
    return QStringLiteral("本机设置文件“%1”无法写入，本工作站的标记不能保存：程序重新启动后，本次录入而未保存的单据商品将无法找回。"
                          "请检查该文件及其文件夹的写入权限，并在退出前保存或删除正在录入的单据！")
        .arg(file);
}

QString workstationMark()
{
    MarkState &s = state();
    if (!s.mark.isEmpty()) return s.mark;
    const QStringList marks = localMarks();
    s.mark = marks.isEmpty() ? drawMark() : marks.first();
    if (marks.isEmpty()) keepLocally({s.mark});
    return s.mark;
}

void setWorkstationMark(const QString &m)
{
    release();
    state().mark = m;
    state().pinned = !m.isEmpty();
}

QString lineOwner() { return workstationMark(); }
QString tillOwner() { return workstationMark() + QStringLiteral("/POS"); }

QString ownScratchRows(const QString &alias)
{
    const QString a = alias.isEmpty() ? QString() : alias + QLatin1Char('.');
    return QStringLiteral("%1a_name=? and ifnull(%1a_owner,?)=?").arg(a);
}

QVariantList ownScratchParams() { return {adminName, lineOwner(), lineOwner()}; }

QString claimWorkstationMark(const QString &bookPath)
{
    MarkState &s = state();
    if (s.pinned) return {};
    release();
    // This seat's marks: the local settings' first, then those kept beside
    // the book (a settings file lost or replaced by a copy).
    QStringList marks = localMarks();
    for (const QString &m : recordedMarks(bookPath))
        if (!marks.contains(m)) marks << m;
    const QString lock = markLockPath(bookPath);
    QString chosen;
    for (const QString &m : std::as_const(marks)) {
        const FileClaim c = claimFileSlot(lock, slotOf(m));
        if (c == FileClaim::Taken) continue;
        chosen = m;
        if (c == FileClaim::Held) s.lockPath = lock, s.slot = slotOf(m);
        break;
    }
    // Every mark of the seat is held by a running program: a fresh one.
    while (chosen.isEmpty()) {
        const QString m = drawMark();
        const FileClaim c = claimFileSlot(lock, slotOf(m));
        if (c == FileClaim::Taken) continue;
        chosen = m;
        marks << m;
        if (c == FileClaim::Held) s.lockPath = lock, s.slot = slotOf(m);
    }
    s.mark = chosen;
    // The list keeps its order (a program started alone takes the seat's
    // first mark again), merged with what another program of the seat
    // wrote meanwhile.
    QStringList kept = localMarks();
    for (const QString &m : recordedMarks(bookPath))
        if (!kept.contains(m)) kept << m;
    for (const QString &m : std::as_const(marks))
        if (!kept.contains(m)) kept << m;
    marks = kept;
    const bool beside = recordMarks(bookPath, marks);
    if (keepLocally(marks)) return {};
    return markNotKeptNotice(SettingsStore::filePath(), beside);
}
