#include "books/line_owner.h"
#include "books/mark_claim.h"
#include "base/file_use.h"
#include "base/settings_store.h"
#include "books/login_state.h"

#include <QCoreApplication>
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
    QStringList seatMarks; // this seat's marks on the book (the claim's record)
    QStringList otherCopies; // the marks other copies of the program held last
    QString copy;          // this copy of the program ("" its file)
    QString host;          // the computer's name ("" the host name)
};
MarkState &state()
{
    static MarkState m;
    return m;
}

const QString kGroup = QStringLiteral("workstation");
const QString kMarksKey = QStringLiteral("marks"), kSeatKey = QStringLiteral("seat"), kOldKey = QStringLiteral("mark");

QString drawMark() { return QUuid::createUuid().toString(QUuid::WithoutBraces).left(18); }

// The computer and the settings file the marks were drawn for:
// "<host>|<machine id>|<settings file>".
QString hostName() { return state().host.isEmpty() ? QSysInfo::machineHostName() : state().host; }
QString seat()
{
    return hostName() + QLatin1Char('|') + QString::fromLatin1(QSysInfo::machineUniqueId().toHex()) +
           QLatin1Char('|') + QFileInfo(SettingsStore::filePath()).absoluteFilePath();
}
QString hashed(const QString &text) { return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1).toHex()); }
QString seatKey() { return hashed(seat()); }
// A seat stored by this computer under the name it had before: the same
// machine and settings file, another host name.
bool renamedSeat(const QString &stored)
{
    if (stored.isEmpty() || stored == seat()) return false;
    const QString now = seat();
    return stored.section(QLatin1Char('|'), 1) == now.section(QLatin1Char('|'), 1) &&
           stored.section(QLatin1Char('|'), 0, 0) != now.section(QLatin1Char('|'), 0, 0);
}
// This copy of the program on the seat: two copies (program folders) on one
// computer share the settings, yet each keeps to its own mark.
QString copyKey()
{
    QString copy = state().copy;
    if (copy.isEmpty() && QCoreApplication::instance()) copy = QCoreApplication::applicationFilePath();
    return hashed(seat() + QLatin1Char('|') + copy);
}

quint64 slotOf(const QString &mark)
{
    const QByteArray h = QCryptographicHash::hash(mark.toUtf8(), QCryptographicHash::Sha1);
    quint64 v = 0;
    for (int i = 0; i < 8; ++i) v = (v << 8) | quint8(h[i]);
    return v;
}

// The marks the local settings hold for this seat: a file copied from
// another seat holds none of ours. A file of the last release, without a
// seat, holds its one mark; one written before the computer was renamed
// holds its marks.
QStringList localMarks()
{
    const QString stored = SettingsStore::value(kGroup, kSeatKey).toString();
    if (!stored.isEmpty() && stored != seat() && !renamedSeat(stored)) return {};
    QStringList marks = SettingsStore::value(kGroup, kMarksKey).toStringList();
    const QString old = SettingsStore::value(kGroup, kOldKey).toString().trimmed();
    if (marks.isEmpty() && !old.isEmpty()) marks << old;
    return marks;
}

void addNew(QStringList &to, const QStringList &marks)
{
    for (const QString &m : marks)
        if (!m.isEmpty() && !to.contains(m)) to << m;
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
    s.seatMarks.clear();
    s.otherCopies.clear();
}

// The record beside the book: the marks of each seat ("seats/<seat>"), the
// seat that first recorded a mark and keeps it ("owners/<mark>"), the host
// name of each seat ("names/<seat>") and the mark each copy of the program
// held last ("copies/<copy>").
struct Record {
    explicit Record(const QString &bookPath) : r(markRecordPath(bookPath), QSettings::IniFormat) {}
    QStringList marksOf(const QString &seatKey) { return r.value(QStringLiteral("seats/") + seatKey).toStringList(); }
    QString owner(const QString &mark) { return r.value(QStringLiteral("owners/") + mark).toString(); }
    QString hostOf(const QString &seatKey) { return r.value(QStringLiteral("names/") + seatKey).toString(); }
    QString copyMark() { return r.value(QStringLiteral("copies/") + copyKey()).toString(); }
    QStringList otherCopiesMarks()
    {
        r.beginGroup(QStringLiteral("copies"));
        QStringList marks;
        const QString own = copyKey();
        for (const QString &copy : r.childKeys())
            if (copy != own) marks << r.value(copy).toString();
        r.endGroup();
        return marks;
    }
    // The marks a seat kept under its former name become this seat's.
    void takeOver(const QString &formerKey, const QString &key)
    {
        if (formerKey == key) return;
        QStringList marks = marksOf(key);
        const QStringList former = marksOf(formerKey);
        addNew(marks, former);
        for (const QString &m : former)
            if (owner(m).isEmpty() || owner(m) == formerKey) r.setValue(QStringLiteral("owners/") + m, key);
        r.remove(QStringLiteral("seats/") + formerKey);
        if (!marks.isEmpty()) r.setValue(QStringLiteral("seats/") + key, marks);
    }
    // True when a seat other than `key` lists the mark.
    bool listedElsewhere(const QString &mark, const QString &key)
    {
        r.beginGroup(QStringLiteral("seats"));
        const QStringList seats = r.childKeys();
        r.endGroup();
        for (const QString &other : seats)
            if (other != key && marksOf(other).contains(mark)) return true;
        return false;
    }
    // The seat's marks; a mark no seat keeps yet becomes this seat's when
    // no other seat lists it or this program took it (`taken`).
    bool write(const QString &key, const QStringList &marks, const QString &taken, const QString &copyMark)
    {
        r.setValue(QStringLiteral("seats/") + key, marks);
        for (const QString &m : marks)
            if (owner(m).isEmpty() && (m == taken || !listedElsewhere(m, key))) r.setValue(QStringLiteral("owners/") + m, key);
        r.setValue(QStringLiteral("names/") + key, hostName());
        if (!copyMark.isEmpty()) r.setValue(QStringLiteral("copies/") + copyKey(), copyMark);
        r.sync();
        return r.status() == QSettings::NoError;
    }
    QSettings r;
};
} // namespace

// The book's own file, whatever link it was opened through: one lock and
// one record for every program on it.
static QString bookFilePath(const QString &bookPath)
{
    const QFileInfo fi(bookPath);
    const QString canonical = fi.canonicalFilePath();
    return canonical.isEmpty() ? fi.absoluteFilePath() : canonical;
}

QString markLockPath(const QString &bookPath) { return bookFilePath(bookPath) + QStringLiteral("-marks"); }
QString markRecordPath(const QString &bookPath) { return bookFilePath(bookPath) + QStringLiteral("-marks.ini"); }

QString markNotKeptNotice(const QString &settingsFile, bool keptBesideBook)
{
    const QString file = QDir::toNativeSeparators(settingsFile);
    if (keptBesideBook)
        return QStringLiteral("本机设置文件“%1”无法写入，本工作站的标记暂时保存在帐套旁。请检查该文件及其文件夹的写入权限！").arg(file);
    return QStringLiteral("本机设置文件“%1”无法写入，本工作站的标记不能保存：程序重新启动后，本次录入而未保存的单据商品将无法找回。"
                          "请检查该文件及其文件夹的写入权限，并在退出前保存或删除正在录入的单据！")
        .arg(file);
}

QString markLockNotice(const QString &lockFile)
{
    return QStringLiteral("帐套旁的工作站标记锁文件“%1”无法使用，同时运行的程序可能取得同一个标记，互相显示对方录入而未保存的单据商品。"
                          "请检查该文件及其文件夹的写入权限！")
        .arg(QDir::toNativeSeparators(lockFile));
}

QString markKeptElsewhereNotice(const QString &host)
{
    const QString where = host.isEmpty() ? QStringLiteral("另一台计算机") : QStringLiteral("计算机“%1”").arg(host);
    return QStringLiteral("本机设置文件中的工作站标记已由%1使用（设置文件是从该计算机复制的），本工作站已改用新的标记："
                          "用原标记录入而未保存的单据商品请在%1上找回。")
        .arg(where);
}

void setProgramCopy(const QString &copy) { state().copy = copy; }
void setSeatHost(const QString &host) { state().host = host; }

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

bool withIdleSeatMarks(const std::function<bool(const QString &mark)> &take)
{
    MarkState &s = state();
    if (s.lockPath.isEmpty()) return false; // no claim held: no seat's marks are told apart
    const QString lock = s.lockPath;
    for (const QString &m : QStringList(s.seatMarks)) {
        // Another copy of the program takes its own mark back when it starts.
        if (m == s.mark || s.otherCopies.contains(m)) continue;
        // Held while its lines are taken: a program of the seat starting
        // meanwhile takes another mark.
        if (claimFileSlot(lock, slotOf(m)) != FileClaim::Held) continue;
        const bool done = take(m);
        releaseFileSlot(lock, slotOf(m));
        if (done) return true;
    }
    return false;
}

QString claimWorkstationMark(const QString &bookPath)
{
    MarkState &s = state();
    if (s.pinned) return {};
    release();
    QStringList notices;
    const QString lock = markLockPath(bookPath);
    // One program at a time reads, merges and writes the seat's record: two
    // programs of the seat started together each keep their mark in it.
    const FileGuard guard(lock);
    if (guard.state() != FileClaim::Held) notices << markLockNotice(lock);
    Record rec(bookPath);
    const QString me = seatKey();
    const QString stored = SettingsStore::value(kGroup, kSeatKey).toString();
    if (renamedSeat(stored)) rec.takeOver(hashed(stored), me);
    // This seat's marks: the local settings' first, then those kept beside
    // the book (a settings file lost or replaced by a copy). A mark another
    // seat recorded first is that seat's (a settings file copied before
    // seats were kept): a fresh one is drawn, and the lines entered under it
    // are said to be there.
    QStringList marks;
    addNew(marks, localMarks());
    addNew(marks, rec.marksOf(me));
    for (const QString &m : QStringList(marks)) {
        const QString owner = rec.owner(m);
        if (owner.isEmpty() || owner == me) continue;
        marks.removeAll(m);
        const QString told = markKeptElsewhereNotice(rec.hostOf(owner));
        if (!notices.contains(told)) notices << told;
    }
    // This copy of the program takes the mark it held last, whatever order
    // the copies start in.
    const QString copyMark = rec.copyMark();
    if (marks.contains(copyMark)) marks.move(marks.indexOf(copyMark), 0);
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
    s.seatMarks = marks;
    s.otherCopies = rec.otherCopiesMarks();
    // The copy's mark moves only when the copy's own is free to take: a
    // second run of one copy keeps the first run's.
    const bool copyMarkFree = copyMark.isEmpty() || !marks.contains(copyMark) || copyMark == chosen;
    const bool beside = rec.write(me, marks, chosen, copyMarkFree ? chosen : QString());
    if (!keepLocally(marks)) notices << markNotKeptNotice(SettingsStore::filePath(), beside);
    return notices.join(QStringLiteral("\n\n"));
}
