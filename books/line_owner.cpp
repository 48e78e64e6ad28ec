#include "books/line_owner.h"
#include "books/mark_claim.h"
#include "base/file_use.h"
#include "base/paths.h"
#include "base/refusal.h"
#include "base/settings_store.h"
#include "books/login_state.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QSysInfo>
#include <QThread>
#include <QTimer>
#include <QUuid>

#include <algorithm>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <tuple>

namespace {
struct MarkState {
    QString mark;
    bool pinned = false;  // set by setWorkstationMark: a claim keeps it
    QStringList locks;    // the lock files the claim holds its mark in
    QString book;         // the book's own file
    QString bookLock;     // the lock file beside it
    quint64 slot = 0;
    QStringList seatMarks; // this seat's marks on the book (the claim's record)
    QStringList otherCopies; // the marks other copies of the program held last
    QString copy;          // this copy of the program ("" its file)
    QString host;          // the computer's name ("" the host name)
    QString clonedFrom;    // the seat the settings name, found running: this computer is a clone of it
    int guardWaitMs = 15000;
    std::function<void(const char *)> step;
    bool lostTold = false; // the program was told that another took its mark
    std::function<void(const QString &)> tellLost;
};
MarkState &state()
{
    static MarkState m;
    return m;
}
void step(const char *name)
{
    if (state().step) state().step(name);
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
// machine and settings file, another host name, and no program of it running
// (a computer cloned from one image signing in while the original runs).
bool renamedSeat(const QString &stored)
{
    if (stored.isEmpty() || stored == seat() || stored == state().clonedFrom) return false;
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
// holds its marks. Each mark is kept under a key of its own ("mark-<mark>",
// the seat it is kept for) besides the list: programs of the seat writing
// the settings at once each add their own key, whichever writes last.
const QString kMarkKeyPrefix = QStringLiteral("mark-");
QString formerSeatKey()
{
    const QString stored = SettingsStore::value(kGroup, kSeatKey).toString();
    return renamedSeat(stored) ? hashed(stored) : QString();
}
QStringList localMarks()
{
    const QString stored = SettingsStore::value(kGroup, kSeatKey).toString();
    const bool ours = stored.isEmpty() || stored == seat() || renamedSeat(stored);
    QStringList marks;
    if (ours) {
        marks = SettingsStore::value(kGroup, kMarksKey).toStringList();
        const QString old = SettingsStore::value(kGroup, kOldKey).toString().trimmed();
        if (marks.isEmpty() && !old.isEmpty()) marks << old;
    }
    const QString me = seatKey(), former = formerSeatKey();
    for (const QString &key : SettingsStore::keys(kGroup)) {
        if (!key.startsWith(kMarkKeyPrefix)) continue;
        const QString m = key.mid(kMarkKeyPrefix.size()), kept = SettingsStore::value(kGroup, key).toString();
        if (!m.isEmpty() && !marks.contains(m) && (kept == me || (!former.isEmpty() && kept == former))) marks << m;
    }
    return marks;
}

void addNew(QStringList &to, const QStringList &marks)
{
    for (const QString &m : marks)
        if (!m.isEmpty() && !to.contains(m)) to << m;
}

// Adds the marks to the settings and drops `dropped` (marks another seat
// keeps). The settings are read again here, not taken from the start of
// the claim: marks that programs of the seat kept meanwhile stay.
SettingsStore::Write keepLocally(const QStringList &marks, const QStringList &dropped = {})
{
    QStringList kept = localMarks();
    for (const QString &m : dropped) kept.removeAll(m);
    addNew(kept, marks);
    if (kept.isEmpty()) return SettingsStore::Write::Written;
    QList<QPair<QString, QVariant>> values{{kSeatKey, seat()}, {kMarksKey, kept}, {kOldKey, kept.first()}};
    const QString me = seatKey();
    for (const QString &m : kept) values.append({kMarkKeyPrefix + m, me});
    QStringList removed;
    for (const QString &m : dropped) removed << kMarkKeyPrefix + m;
    return SettingsStore::setValues(kGroup, values, removed, state().guardWaitMs);
}

// A mark held in every lock that can be used: Taken when a running program
// holds it in any of them, Unguarded when none can be used.
FileClaim claimMark(const QStringList &locks, const QString &model, const QString &mark, QStringList *heldIn = nullptr)
{
    QStringList held;
    for (const QString &lock : locks) {
        const FileClaim c = claimFileSlot(lock, slotOf(mark), lock == locks.first() ? model : QString());
        if (c == FileClaim::Taken) {
            for (const QString &h : std::as_const(held)) releaseFileSlot(h, slotOf(mark));
            return FileClaim::Taken;
        }
        if (c == FileClaim::Held) held << lock;
    }
    if (heldIn) *heldIn = held;
    return held.isEmpty() ? FileClaim::Unguarded : FileClaim::Held;
}

// A running program holds its marks on the lock files the paths name: a
// thread of its own takes them again on a file made in place of one deleted
// or replaced within half a second (keepFileSlotsHeld), whatever the
// program is busy with. A claim that finds the lock beside the book made or
// replaced since the last claim was recorded gives the running programs the
// time to.
constexpr int kRetakeWaitMs = 1500;
// How often a program that takes events asks whether its mark was taken.
constexpr int kTellLostMs = 500;

// The model a lock file is made after: the book for the one beside it.
QString lockModel(const QString &lock)
{
    const MarkState &s = state();
    return !s.bookLock.isEmpty() && lock == s.bookLock ? s.book : QString();
}
// The lock file in which another program took this program's mark ("" none:
// the mark is held in every lock it was claimed in). Each lock is taken
// again first where the path names another file now (one stat each while it
// names the one the mark is held in).
QString lockLost()
{
    const MarkState &s = state();
    for (const QString &lock : s.locks) {
        retakeFileSlots(lock, lockModel(lock));
        if (!fileSlotHeld(lock, s.slot)) return lock;
    }
    return {};
}

// The program is told of a mark taken from it as soon as it takes events:
// once per claim.
void tellLostMark()
{
    MarkState &s = state();
    if (s.lostTold || s.locks.isEmpty()) return;
    const QString lost = lockLost();
    if (lost.isEmpty()) return;
    s.lostTold = true;
    if (s.tellLost) s.tellLost(markTakenNotice(lost));
}

void keepHeldWhileRunning()
{
    for (const QString &lock : state().locks) keepFileSlotsHeld(lock, lockModel(lock));
    if (!QCoreApplication::instance()) return;
    static QTimer *timer = [] {
        auto *t = new QTimer(QCoreApplication::instance());
        t->setInterval(kTellLostMs);
        QObject::connect(t, &QTimer::timeout, &tellLostMark);
        return t;
    }();
    timer->start();
}

// The lock file the path names now, as every computer sharing the folder
// knows it ("" none): "<number>:<made>:<stamp>", its number (inode), the
// time it was made where the file system keeps it ("" elsewhere) and the
// stamp written at its start (lockFileStamp: "" where this program holds
// no file the path names). Only a program holding the guard (`guarded`)
// stamps a file that has none. A file made in place of a deleted one often
// gets the deleted one's number; its stamp and the time it was made tell it
// apart.
QString lockFileId(const QString &lock, bool guarded)
{
    const QByteArray stamp = lockFileStamp(lock, guarded ? QUuid::createUuid().toRfc4122().toHex() : QByteArray());
    const QByteArray path = QFile::encodeName(lock);
    QString number, made;
#if defined(Q_OS_LINUX) && defined(STATX_BTIME)
    struct statx sx = {};
    if (::statx(AT_FDCWD, path.constData(), 0, STATX_INO | STATX_BTIME, &sx) != 0) return {};
    number = QString::number(quint64(sx.stx_ino));
    if (sx.stx_mask & STATX_BTIME) made = QStringLiteral("%1.%2").arg(qint64(sx.stx_btime.tv_sec)).arg(sx.stx_btime.tv_nsec);
#else
    struct stat st = {};
    if (::stat(path.constData(), &st) != 0) return {};
    number = QString::number(quint64(st.st_ino));
#endif
    return number + QLatin1Char(':') + made + QLatin1Char(':') + QString::fromLatin1(stamp.toHex());
}

// True when `now` (lockFileId) names another lock file than `recorded`:
// another number, another stamp, or another time made where both know it.
// Nothing tells one file for certain without a stamp on both sides: a file
// this program could not stamp, and one a record of an older release names
// by its number alone, are taken for new.
bool otherLockFile(const QString &recorded, const QString &now)
{
    const QStringList was = recorded.split(QLatin1Char(':')), is = now.split(QLatin1Char(':'));
    if (was.size() != 3 || is.size() != 3 || was[0] != is[0] || was[2].isEmpty() || was[2] != is[2]) return true;
    return !was[1].isEmpty() && !is[1].isEmpty() && was[1] != is[1];
}

void release()
{
    MarkState &s = state();
    for (const QString &lock : std::as_const(s.locks)) releaseFileSlot(lock, s.slot);
    s.locks.clear();
    s.lostTold = false;
    s.seatMarks.clear();
    s.otherCopies.clear();
}

// What one claim writes: the seat's marks (`marks` added, `dropped`
// removed), the mark it took, the seat's host name, the mark its copy of
// the program holds, the seat's former key (a renamed computer) and the
// marks the claims of that former name that it read waiting took (its own
// before the rename).
struct Claim {
    QString seat, former, taken, host, copy, copyMark;
    QStringList marks, dropped, formerTook;
};

// The record beside the book: the marks of each seat ("seats/<seat>"), the
// seat that first recorded a mark and keeps it ("owners/<mark>"), the host
// name of each seat ("names/<seat>") and the mark each copy of the program
// held last ("copies/<copy>"). Only the program holding the guard writes
// it; a claim made without the guard waits beside it as a file of its own
// ("<book>-marks.<key>.claim"), counted by every reader until the next
// program with the guard merges it in.
struct Record {
    explicit Record(const QString &book) : book(book), path(markRecordPath(book)), r(readable(path), QSettings::IniFormat)
    {
        const QFileInfo fi(book);
        const QString prefix = fi.fileName() + QStringLiteral("-marks.");
        for (const QFileInfo &f : QDir(fi.path()).entryInfoList(QDir::Files | QDir::Hidden)) {
            const QString name = f.fileName();
            if (!name.startsWith(prefix)) continue;
            // a claim is a regular file of its own: a link (to the book maybe) is read as none
            if (name.endsWith(QStringLiteral(".claim"))) {
                if (nonFileKind(f.filePath()).isEmpty()) readPending(f.filePath());
            } else if (isLeftover(name.mid(prefix.size()))) {
                leftovers.append(f);
            }
        }
        // In the order they were made, whatever order the folder lists them
        // in (claims made at once in an order of their own).
        std::sort(pending.begin(), pending.end(), [](const Pending &a, const Pending &b) {
            return std::tie(a.written, a.c.seat, a.c.taken) < std::tie(b.written, b.c.seat, b.c.taken);
        });
    }

    QStringList marksOf(const QString &seatKey)
    {
        QStringList marks = r.value(QStringLiteral("seats/") + seatKey).toStringList();
        for (const Pending &p : std::as_const(pending))
            if (p.c.seat == seatKey) addNew(marks, p.c.marks);
        return marks;
    }
    // The seat that keeps the mark, as the next merge decides it.
    QString owner(const QString &mark)
    {
        const QString o = r.value(QStringLiteral("owners/") + mark).toString(), taker = takerOf(mark);
        return takerKeeps(taker, o) ? taker : o;
    }
    QString hostOf(const QString &seatKey)
    {
        for (const Pending &p : std::as_const(pending))
            if (p.c.seat == seatKey && !p.c.host.isEmpty()) return p.c.host;
        return r.value(QStringLiteral("names/") + seatKey).toString();
    }
    QString copyMark()
    {
        for (const Pending &p : std::as_const(pending))
            if (p.c.copy == copyKey() && !p.c.copyMark.isEmpty()) return p.c.copyMark;
        return r.value(QStringLiteral("copies/") + copyKey()).toString();
    }
    QStringList otherCopiesMarks()
    {
        r.beginGroup(QStringLiteral("copies"));
        QStringList marks;
        const QString own = copyKey();
        for (const QString &copy : r.childKeys())
            if (copy != own) marks << r.value(copy).toString();
        r.endGroup();
        for (const Pending &p : std::as_const(pending))
            if (p.c.copy != own) addNew(marks, {p.c.copyMark});
        return marks;
    }

    // The marks the waiting claims took that are `seatKey`'s (takerOf).
    QStringList tookBy(const QString &seatKey) const
    {
        QStringList marks;
        if (seatKey.isEmpty()) return marks;
        for (const Pending &p : pending)
            if (!p.c.taken.isEmpty() && takerOf(p.c.taken) == seatKey) addNew(marks, {p.c.taken});
        return marks;
    }

    // True where the record names another lock file than `lockId` (one
    // made or replaced since the last claim was recorded: otherLockFile).
    bool lockChanged(const QString &lockId) const
    {
        return !readable(path).isEmpty() && QFileInfo::exists(path) &&
               otherLockFile(r.value(QStringLiteral("lock/file")).toString(), lockId);
    }

    // Writes the claim: into the record with the guard (merging the claims
    // that wait beside it and clearing what killed writes left, and naming
    // the lock file guarded, `lockId`), beside it without, or when another
    // program held the record's write past the wait (`busy`). False when it
    // could be written nowhere.
    bool write(const Claim &c, bool guarded, int waitMs, const QString &lockId)
    {
        if (!guarded) return writePending(c);
        // never written through a link: the record is a file of its own
        const SettingsStore::Write w = SettingsStore::writeIniFile(path, waitMs, [&](QSettings &to) {
            QList<Claim> claims;
            for (const Pending &p : std::as_const(pending)) claims << p.c;
            claims << c;
            merge(to, claims, c);
            if (!lockId.isEmpty()) to.setValue(QStringLiteral("lock/file"), lockId);
        }, true);
        busy = w == SettingsStore::Write::Busy;
        if (w == SettingsStore::Write::Failed) lockFault = SettingsStore::unusableIniFile(path);
        if (w != SettingsStore::Write::Written) return writePending(c);
        followPermissions(path, book);
        for (const Pending &p : std::as_const(pending)) {
            QFile f(p.file);
            if (f.open(QIODevice::ReadOnly) && f.readAll() == p.bytes) {
                f.close();
                QFile::remove(p.file);
            }
        }
        // A write of the record killed half-way leaves its temporary file;
        // one of a claim beside it is let alone for a while, since its
        // program may still be writing it.
        for (const QFileInfo &f : std::as_const(leftovers))
            if (f.fileName().startsWith(QFileInfo(path).fileName() + QLatin1Char('.')) ||
                f.lastModified().secsTo(QDateTime::currentDateTime()) > 600)
                QFile::remove(f.filePath());
        return true;
    }

    bool busy = false; // the record's write lock was held past the wait
    QString lockFault; // what keeps the record (or its write lock) from being written

private:
    // The record's file as it is read: something other than a regular file
    // of its own there (a named pipe would block the reader, a link to the
    // book would read the whole book) reads as an empty record.
    static QString readable(const QString &file) { return nonFileKind(file).isEmpty() ? file : QString(); }
    struct Pending {
        QString file;
        QByteArray bytes;
        QDateTime written;
        Claim c;
    };
    // The seat whose claim took the mark ("" none), of the claims waiting
    // and this program's own (`own`, made last): the first to take it. A
    // claim of a name another claim taking it was renamed from is that
    // claim's (the same computer before its rename), and so is one of a
    // name a claim renamed from it read waiting (formerTook): a computer
    // renamed takes what its former name's claims took, another computer
    // left with that name (the original of a copy) keeps what it took after.
    QString takerOf(const QString &mark, const Claim *own = nullptr) const
    {
        QList<const Claim *> claims, took;
        for (const Pending &p : pending) claims << &p.c;
        if (own) claims << own;
        for (const Claim *c : std::as_const(claims))
            if (c->taken == mark) took << c;
        QString taker = took.isEmpty() ? QString() : took.last()->seat; // names that went round
        for (const Claim *c : std::as_const(took)) {
            bool since = false;
            for (const Claim *other : std::as_const(took)) since = since || (other->seat != c->seat && other->former == c->seat);
            if (!since) {
                taker = c->seat;
                break;
            }
        }
        // renamed again and again: as many steps as there are claims
        for (qsizetype step = 0; !taker.isEmpty() && step < claims.size(); ++step) {
            const auto renamedFrom = std::find_if(claims.cbegin(), claims.cend(), [&](const Claim *c) {
                return c->seat != taker && c->former == taker && c->formerTook.contains(mark);
            });
            if (renamedFrom == claims.cend()) break;
            taker = (*renamedFrom)->seat;
        }
        return taker;
    }
    // True when a claim of `seat` names `former` as the computer's name before.
    bool renamed(const QString &seat, const QString &former, const Claim *own = nullptr) const
    {
        if (former.isEmpty() || former == seat) return false;
        if (own && own->seat == seat && own->former == former) return true;
        for (const Pending &p : pending)
            if (p.c.seat == seat && p.c.former == former) return true;
        return false;
    }
    // The seat whose claim took a mark keeps it where no seat kept it, and
    // where it kept it under its name before.
    bool takerKeeps(const QString &taker, const QString &recorded, const Claim *own = nullptr) const
    {
        return !taker.isEmpty() && (recorded.isEmpty() || renamed(taker, recorded, own));
    }
    // "ini.XXXXXX" or "<key>.claim.XXXXXX": a temporary file of a write;
    // "ini.XXXXXX.lock" and "ini.XXXXXX.YYYYYY", of the copy a write of
    // the record makes.
    static bool isLeftover(const QString &rest)
    {
        if (rest.startsWith(QStringLiteral("ini."))) {
            const QStringList parts = rest.mid(4).split(QLatin1Char('.'));
            return parts.first().size() == 6 &&
                   (parts.size() == 1 || (parts.size() == 2 && (parts[1] == QStringLiteral("lock") || parts[1].size() == 6)));
        }
        const int dot = rest.lastIndexOf(QLatin1Char('.'));
        return dot > 0 && rest.size() - dot - 1 == 6 && rest.left(dot).endsWith(QStringLiteral(".claim"));
    }
    void readPending(const QString &file)
    {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly)) return;
        Pending p{file, f.readAll(), QFileInfo(file).lastModified(), {}};
        const QJsonObject o = QJsonDocument::fromJson(p.bytes).object();
        p.c.seat = o.value(QStringLiteral("seat")).toString();
        if (p.c.seat.isEmpty()) return;
        p.c.former = o.value(QStringLiteral("former")).toString();
        p.c.taken = o.value(QStringLiteral("taken")).toString();
        p.c.host = o.value(QStringLiteral("host")).toString();
        p.c.copy = o.value(QStringLiteral("copy")).toString();
        p.c.copyMark = o.value(QStringLiteral("copyMark")).toString();
        for (const QJsonValue &v : o.value(QStringLiteral("marks")).toArray()) p.c.marks << v.toString();
        for (const QJsonValue &v : o.value(QStringLiteral("dropped")).toArray()) p.c.dropped << v.toString();
        for (const QJsonValue &v : o.value(QStringLiteral("formerTook")).toArray()) p.c.formerTook << v.toString();
        pending << p;
    }
    bool writePending(const Claim &c)
    {
        const QJsonObject o{{QStringLiteral("seat"), c.seat},
                            {QStringLiteral("former"), c.former},
                            {QStringLiteral("taken"), c.taken},
                            {QStringLiteral("host"), c.host},
                            {QStringLiteral("copy"), c.copy},
                            {QStringLiteral("copyMark"), c.copyMark},
                            {QStringLiteral("marks"), QJsonArray::fromStringList(c.marks)},
                            {QStringLiteral("dropped"), QJsonArray::fromStringList(c.dropped)},
                            {QStringLiteral("formerTook"), QJsonArray::fromStringList(c.formerTook)}};
        // One file per seat and mark: a program started again rewrites its own.
        const QString file = book + QStringLiteral("-marks.") + hashed(c.seat + QLatin1Char('|') + c.taken).left(16) + QStringLiteral(".claim");
        // A program with the guard may have merged and removed it meanwhile:
        // written again until it is there.
        // Never through a link put where it goes: renamed over it.
        for (int tries = 0; tries < 3; ++tries)
            if (writeOwnFile(file, QJsonDocument(o).toJson(QJsonDocument::Compact), book)) return true;
        return false;
    }
    // The marks the seat of claim `c` kept under its former name (those
    // it read there) become its own, but those a claim of another seat
    // took: they stay that seat's (a computer cloned from this one, or the
    // original of a clone, signing in meanwhile).
    void takeOver(QSettings &to, const Claim &c, const Claim &own) const
    {
        if (c.former.isEmpty() || c.former == c.seat) return;
        const QString formerList = QStringLiteral("seats/") + c.former;
        QStringList marks = to.value(QStringLiteral("seats/") + c.seat).toStringList(), left;
        for (const QString &m : to.value(formerList).toStringList()) {
            const QString taker = takerOf(m, &own);
            const bool read = c.marks.contains(m) && !c.dropped.contains(m);
            if ((!taker.isEmpty() && taker != c.seat) || (taker.isEmpty() && !read)) {
                left << m;
                continue;
            }
            addNew(marks, {m});
            const QString o = to.value(QStringLiteral("owners/") + m).toString();
            if (o.isEmpty() || o == c.former) to.setValue(QStringLiteral("owners/") + m, c.seat);
        }
        if (left.isEmpty()) to.remove(formerList);
        else to.setValue(formerList, left);
        if (!marks.isEmpty()) to.setValue(QStringLiteral("seats/") + c.seat, marks);
    }
    // True when a seat other than `key` lists the mark.
    static bool listedElsewhere(QSettings &in, const QString &mark, const QString &key)
    {
        in.beginGroup(QStringLiteral("seats"));
        const QStringList seats = in.childKeys();
        in.endGroup();
        for (const QString &other : seats)
            if (other != key && in.value(QStringLiteral("seats/") + other).toStringList().contains(mark)) return true;
        return false;
    }
    // The claims (those waiting in the order made, then this program's
    // `own`) merged into the record: each seat's marks as recorded, with the
    // claims' added and only those they dropped removed; then a renamed
    // seat's former name's marks taken over. A mark no seat keeps yet
    // becomes the seat's whose claim took it (takerOf), else the seat's
    // that alone lists it; one kept under a name its taker was renamed from
    // becomes the taker's: decided by which claim took it, whatever order
    // the claims are read in.
    void merge(QSettings &to, const QList<Claim> &claims, const Claim &own) const
    {
        for (const Claim &c : claims) {
            const QString list = QStringLiteral("seats/") + c.seat;
            QStringList marks = to.value(list).toStringList();
            for (const QString &m : c.dropped) marks.removeAll(m);
            addNew(marks, c.marks);
            to.setValue(list, marks);
            if (!c.host.isEmpty()) to.setValue(QStringLiteral("names/") + c.seat, c.host);
            if (!c.copyMark.isEmpty()) to.setValue(QStringLiteral("copies/") + c.copy, c.copyMark);
        }
        for (const Claim &c : claims) takeOver(to, c, own);
        for (const Claim &c : claims)
            for (const QString &m : c.marks) {
                const QString key = QStringLiteral("owners/") + m;
                const QString o = to.value(key).toString(), taker = takerOf(m, &own);
                if (takerKeeps(taker, o, &own)) to.setValue(key, taker);
                else if (o.isEmpty() && !listedElsewhere(to, m, c.seat)) to.setValue(key, c.seat);
            }
    }

    QString book, path;
    QSettings r;
    QList<Pending> pending;
    QFileInfoList leftovers;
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
    // a write lock that no wait frees: what is wrong with it, at once
    if (const QString fault = SettingsStore::unusableWriteLock(settingsFile); !fault.isEmpty())
        return QStringLiteral("本机设置文件“%1”无法写入：%2。").arg(file, fault) +
               (keptBesideBook ? QStringLiteral("本工作站的标记暂时保存在帐套旁。")
                               : QStringLiteral("本工作站的标记不能保存：程序重新启动后，本次录入而未保存的单据商品将无法找回。"
                                                "请在退出前保存或删除正在录入的单据！"));
    if (keptBesideBook)
        return QStringLiteral("本机设置文件“%1”无法写入，本工作站的标记暂时保存在帐套旁。请检查该文件及其文件夹的写入权限！").arg(file);
    return QStringLiteral("本机设置文件“%1”无法写入，本工作站的标记不能保存：程序重新启动后，本次录入而未保存的单据商品将无法找回。"
                          "请检查该文件及其文件夹的写入权限，并在退出前保存或删除正在录入的单据！")
        .arg(file);
}

QString markLockNotice(const QString &lockFile)
{
    return QStringLiteral("帐套旁的工作站标记锁文件“%1”%2，同时运行的程序可能取得同一个标记，互相显示对方录入而未保存的单据商品。%3")
        .arg(QDir::toNativeSeparators(lockFile), unusableFileText(lockFile), unusableFileAdvice(lockFile));
}

// A file another program held past the wait: what it is, who held it,
// what this program did instead.
static QString busyNotice(const QString &what, const QString &file, const QString &holder, int seconds, const QString &instead)
{
    return QStringLiteral("%1“%2”被%3占用，等待%4秒仍未释放（该程序可能已停止响应）。本程序未等它完成，%5"
                          "如有程序停止响应，请将其关闭后重新启动。")
        .arg(what, QDir::toNativeSeparators(file), holder)
        .arg(seconds)
        .arg(instead);
}

QString markGuardBusyNotice(const QString &lockFile, int seconds, bool keptBesideBook, bool keptInSettings)
{
    QString kept;
    if (keptBesideBook)
        kept = QStringLiteral("已取得自己的工作站标记并另行记在帐套旁，录入的单据商品不受影响；");
    else if (keptInSettings)
        kept = QStringLiteral("已取得自己的工作站标记，但无法另行记在帐套旁（请检查帐套所在文件夹的写入权限），"
                              "标记只保存在本机设置文件中；");
    else
        kept = QStringLiteral("已取得自己的工作站标记，但既无法另行记在帐套旁，也无法保存在本机设置文件中；");
    return busyNotice(QStringLiteral("帐套旁的工作站标记锁文件"), lockFile, QStringLiteral("另一个正在登录的程序"), seconds, kept);
}

QString settingsBusyNotice(const QString &settingsFile, int seconds, bool keptBesideBook)
{
    return busyNotice(QStringLiteral("本机设置文件"), settingsFile, QStringLiteral("另一个正在写入它的程序"), seconds,
                      keptBesideBook ? QStringLiteral("本工作站的标记暂时保存在帐套旁，录入的单据商品不受影响；")
                                     : QStringLiteral("本工作站的标记不能保存：程序重新启动后，本次录入而未保存的单据商品将无法找回。"
                                                      "请在退出前保存或删除正在录入的单据；"));
}

QString seatLockPath() { return QFileInfo(SettingsStore::filePath()).absoluteFilePath() + QStringLiteral("-marks"); }

QString seatLockNotice(const QString &lockFile)
{
    return QStringLiteral("本机设置旁的工作站标记锁文件“%1”%2，本机同时运行的程序只能靠帐套旁的锁文件区分各自的标记。%3")
        .arg(QDir::toNativeSeparators(lockFile), unusableFileText(lockFile), unusableFileAdvice(lockFile));
}

QString markKeptElsewhereNotice(const QString &host)
{
    const QString where = host.isEmpty() ? QStringLiteral("另一台计算机") : QStringLiteral("计算机“%1”").arg(host);
    return QStringLiteral("本机设置文件中的工作站标记已由%1使用（设置文件是从该计算机复制的），本工作站已改用新的标记："
                          "用原标记录入而未保存的单据商品请在%1上找回。")
        .arg(where);
}

QString markTakenNotice(const QString &lockFile)
{
    return QStringLiteral("工作站标记锁文件“%1”在本程序运行时被删除或替换，本工作站的标记已由另一个同时运行的程序取得。"
                          "为免两个程序互相显示、保存或删除对方录入而未保存的单据商品，本程序不能再录入、保存单据商品或收银，"
                          "请重新登录！")
        .arg(QDir::toNativeSeparators(lockFile));
}

void setMarkTakenNotice(const std::function<void(const QString &)> &tell) { state().tellLost = tell; }

void setProgramCopy(const QString &copy) { state().copy = copy; }
void setSeatHost(const QString &host) { state().host = host; }
void setMarkGuardWait(int ms) { state().guardWaitMs = ms; }
void setMarkClaimStep(const std::function<void(const char *)> &f)
{
    state().step = f;
    // Inside the writes of the record and of the settings, their write lock held.
    SettingsStore::setIniWriteStep([](const QString &file) {
        if (file == SettingsStore::filePath()) step("keeping");
        else if (file.endsWith(QStringLiteral("-marks.ini"))) step("recording");
    });
}

QString workstationMark()
{
    MarkState &s = state();
    // A mark another program took is used for nothing more: its lines are
    // that program's now.
    if (!s.locks.isEmpty())
        if (const QString lost = lockLost(); !lost.isEmpty()) throw Refusal(markTakenNotice(lost));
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
    if (s.locks.isEmpty()) return false; // no claim held: no seat's marks are told apart
    const QStringList locks = s.locks;
    for (const QString &m : QStringList(s.seatMarks)) {
        // Another copy of the program takes its own mark back when it starts.
        if (m == s.mark || s.otherCopies.contains(m)) continue;
        // Held while its lines are taken: a program of the seat starting
        // meanwhile takes another mark.
        QStringList heldIn;
        if (claimMark(locks, QString(), m, &heldIn) != FileClaim::Held || heldIn != locks) {
            for (const QString &lock : std::as_const(heldIn)) releaseFileSlot(lock, slotOf(m));
            continue;
        }
        const bool done = take(m);
        for (const QString &lock : locks) releaseFileSlot(lock, slotOf(m));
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
    const QString book = bookFilePath(bookPath);
    const QString lock = markLockPath(bookPath);
    // The seat's own lock keeps its programs apart whatever becomes of the
    // one beside the book.
    makePrivateFolder(QFileInfo(SettingsStore::filePath()).path());
    const QStringList locks{lock, seatLockPath()};
    // One program at a time reads, merges and writes the seat's record: two
    // programs of the seat started together each keep their mark in it. A
    // program that does not get its turn in time writes its claim beside
    // the record instead.
    std::optional<FileGuard> guard(std::in_place, lock, s.guardWaitMs, book);
    const bool guarded = guard->state() == FileClaim::Held;
    // A guard held past the wait is told once it is known where the mark
    // was kept.
    const bool guardBusy = guard->state() == FileClaim::Taken;
    const int waited = (s.guardWaitMs + 999) / 1000;
    // An account that may not write the book enters no lines in it, and
    // makes no file beside it that the book's writers could not use.
    const bool writer = mayMakeBeside(book);
    if (!guarded && !guardBusy && writer) notices << markLockNotice(lock);
    // the seat's own lock that is no file (a link, a pipe ...) is not opened
    if (!nonFileKind(locks.last()).isEmpty()) notices << seatLockNotice(locks.last());
    Record rec(book);
    // A lock file made or replaced since the last claim was recorded: the
    // running programs hold their marks on the one they took them in until
    // they take them again on this one (keepHeldWhileRunning).
    const QString lockId = guarded || guardBusy ? lockFileId(lock, guarded) : QString();
    if (!lockId.isEmpty() && rec.lockChanged(lockId)) {
        step("waiting");
        QThread::msleep(kRetakeWaitMs);
    }
    const QString me = seatKey();
    // The settings name this computer under another name: renamed, or a
    // computer cloned from the same image whose programs run now. Only the
    // first takes over the marks of that name.
    s.clonedFrom.clear();
    const QString stored = SettingsStore::value(kGroup, kSeatKey).toString();
    if (renamedSeat(stored)) {
        QStringList its = rec.marksOf(hashed(stored));
        addNew(its, SettingsStore::value(kGroup, kMarksKey).toStringList());
        for (const QString &m : std::as_const(its)) {
            const FileClaim c = claimFileSlot(lock, slotOf(m), book);
            if (c == FileClaim::Held) releaseFileSlot(lock, slotOf(m));
            if (c == FileClaim::Taken) {
                s.clonedFrom = stored;
                break;
            }
        }
    }
    const QString former = formerSeatKey();
    // This seat's marks: the local settings' first, then those kept beside
    // the book (a settings file lost or replaced by a copy), then those kept
    // under the computer's former name. A mark another seat recorded first
    // is that seat's (a settings file copied before seats were kept): a
    // fresh one is drawn, and the lines entered under it are said to be
    // there.
    QStringList marks, dropped;
    addNew(marks, localMarks());
    addNew(marks, rec.marksOf(me));
    if (!former.isEmpty()) addNew(marks, rec.marksOf(former));
    for (const QString &m : QStringList(marks)) {
        const QString owner = rec.owner(m);
        if (owner.isEmpty() || owner == me || owner == former) continue;
        marks.removeAll(m);
        dropped << m;
        const QString told = markKeptElsewhereNotice(rec.hostOf(owner));
        if (!notices.contains(told)) notices << told;
    }
    step("read");
    // This copy of the program takes the mark it held last, whatever order
    // the copies start in.
    const QString copyMark = rec.copyMark();
    if (marks.contains(copyMark)) marks.move(marks.indexOf(copyMark), 0);
    QString chosen;
    const auto take = [&](const QString &m) {
        QStringList heldIn;
        if (claimMark(locks, book, m, &heldIn) == FileClaim::Taken) return false;
        chosen = m;
        s.locks = heldIn;
        s.slot = slotOf(m);
        return true;
    };
    for (const QString &m : std::as_const(marks))
        if (take(m)) break;
    // Every mark of the seat is held by a running program: a fresh one.
    while (chosen.isEmpty()) {
        const QString m = drawMark();
        if (take(m)) marks << m;
    }
    s.mark = chosen;
    s.book = book;
    s.bookLock = lock;
    s.seatMarks = marks;
    s.otherCopies = rec.otherCopiesMarks();
    step("claimed");
    keepHeldWhileRunning();
    // The copy's mark moves only when the copy's own is free to take: a
    // second run of one copy keeps the first run's.
    const bool copyMarkFree = copyMark.isEmpty() || !marks.contains(copyMark) || copyMark == chosen;
    const Claim claim{me,    former, chosen, hostName(), copyKey(), copyMarkFree ? chosen : QString(),
                      marks, dropped, rec.tookBy(former)};
    // A lock file deleted or replaced meanwhile guards nothing: another
    // program may hold the guard of the new one.
    const bool beside = writer && rec.write(claim, guarded && guard->current(), s.guardWaitMs, lockId);
    guard.reset();
    step("recorded");
    const SettingsStore::Write kept = keepLocally(marks, dropped);
    const bool local = kept == SettingsStore::Write::Written;
    if (guardBusy) notices.prepend(markGuardBusyNotice(lock, waited, beside, local));
    if (rec.busy) notices << markGuardBusyNotice(SettingsStore::writeLockPath(markRecordPath(book)), waited, beside, local);
    if (!rec.lockFault.isEmpty())
        notices << QStringLiteral("帐套旁的工作站标记记录“%1”无法写入：%2。%3")
                       .arg(QDir::toNativeSeparators(markRecordPath(book)), rec.lockFault,
                            beside ? QStringLiteral("本工作站的标记已另行记在帐套旁，录入的单据商品不受影响。")
                                   : QStringLiteral("本工作站的标记也无法另行记在帐套旁。"));
    if (kept == SettingsStore::Write::Busy) notices << settingsBusyNotice(SettingsStore::filePath(), waited, beside);
    else if (kept == SettingsStore::Write::Failed) notices << markNotKeptNotice(SettingsStore::filePath(), beside);
    return notices.join(QStringLiteral("\n\n"));
}
