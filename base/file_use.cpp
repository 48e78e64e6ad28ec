#include "base/file_use.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QSet>
#include <QThread>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>
#include <pthread.h>
#endif
#ifdef Q_OS_LINUX
#include <sys/vfs.h>
#endif

namespace {
struct Mark {
    int fd = -1;
    int count = 0;
    bool refused = false; // the mark file is there but this account may not open it
    QByteArray usePath;   // "<file>-use", as the system names it
    quint64 dev = 0, ino = 0; // the mark file open on fd
};
// One descriptor per file: POSIX record locks belong to the process and are
// all released when any descriptor of the file is closed, so the file is
// opened once and closed only with the last mark.
QHash<QString, Mark> &marks()
{
    static QHash<QString, Mark> m;
    return m;
}

// The same file under two spellings (a link, "..") must map to one mark.
QString key(const QString &path)
{
    const QFileInfo fi(path);
    const QString canonical = fi.canonicalFilePath();
    return canonical.isEmpty() ? fi.absoluteFilePath() : canonical;
}

#ifdef Q_OS_UNIX
// The mark file's bytes: a use mark is held and looked for on the first,
// the write gate lies on the second.
constexpr off_t kUseByte = 0;
constexpr off_t kGateByte = 1;
// A record lock of the given type on one byte of a mark or claim file.
struct flock byteLock(short type, off_t at)
{
    struct flock fl = {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = at;
    fl.l_len = 1;
    return fl;
}
struct flock firstByteLock(short type) { return byteLock(type, kUseByte); }
// True while `path` names the file open here (its device and inode): not
// deleted nor replaced since it was opened.
bool pathNames(const QByteArray &path, quint64 dev, quint64 ino)
{
    struct stat st = {};
    return ::stat(path.constData(), &st) == 0 && quint64(st.st_dev) == dev && quint64(st.st_ino) == ino;
}
#endif
#ifdef Q_OS_UNIX
void giveModelPermissions(int fd, const QString &model);
int openBeside(const QString &path, const QString &model);
#endif
} // namespace

QString fileUseMarkPath(const QString &path) { return key(path) + QStringLiteral("-use"); }

QString unwritableFolderText(const QString &folder)
{
#ifdef Q_OS_UNIX
    const QString shown = QDir::toNativeSeparators(QDir::cleanPath(QDir(folder).absolutePath()));
    if (::access(QFile::encodeName(folder).constData(), W_OK) == 0 || errno == ENOENT || errno == ENOTDIR) return {};
    if (errno == EROFS) return QStringLiteral("文件夹“%1”所在磁盘是只读的").arg(shown);
    return QStringLiteral("本帐户没有文件夹“%1”的写入权限").arg(shown);
#else
    Q_UNUSED(folder);
    return {};
#endif
}

QString unwritableBookFolderMessage(const QString &bookPath)
{
    const QString why = unwritableFolderText(QFileInfo(bookPath).absolutePath());
    if (why.isEmpty()) return {};
    return why + QStringLiteral("，帐套的数据不能保存。请检查该文件夹的写入权限！");
}

QString nonFileKind(const QString &path)
{
#ifdef Q_OS_UNIX
    struct stat st = {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return {};
    if (S_ISREG(st.st_mode)) return st.st_nlink > 1 ? QStringLiteral("硬链接") : QString();
    if (S_ISLNK(st.st_mode)) return QStringLiteral("链接");
    if (S_ISDIR(st.st_mode)) return QStringLiteral("文件夹");
    if (S_ISFIFO(st.st_mode)) return QStringLiteral("命名管道");
    if (S_ISSOCK(st.st_mode)) return QStringLiteral("套接字");
    return QStringLiteral("设备文件");
#else
    return QFileInfo(path).isDir() ? QStringLiteral("文件夹") : QString();
#endif
}

QString notAFileText(const QString &kind)
{
    if (kind == QStringLiteral("硬链接")) return QStringLiteral("是一个硬链接（与另一个文件，可能是帐套，是同一个文件），不是单独的文件");
    return QStringLiteral("是一个%1，不是文件").arg(kind);
}

QString unusableFileText(const QString &path)
{
    const QString kind = nonFileKind(path);
    return kind.isEmpty() ? QStringLiteral("无法使用") : notAFileText(kind) + QStringLiteral("，无法使用");
}

QString unusableFileAdvice(const QString &path)
{
    const QString kind = nonFileKind(path);
    return kind.isEmpty() ? QStringLiteral("请检查该文件及其文件夹的写入权限！") : QStringLiteral("请删除该%1！").arg(kind);
}

QString noFileLocksMessage(const QString &path)
{
    return QStringLiteral("文件夹“%1”不支持文件锁，不能在此打开帐套：多台工作站同时使用时会损坏数据。请把帐套放在支持文件锁的文件夹中。")
        .arg(QDir::toNativeSeparators(QFileInfo(path).absolutePath()));
}

#ifdef Q_OS_UNIX
namespace {
bool mayWrite(const QString &k);

// A use mark file is a regular file of its own beside the file it marks.
// Anything else there marks nobody: a link (into a missing folder, to
// nowhere, to the file itself), a hard link (to the file: SQLite drops every
// lock of the process on the file at each transaction's end), a folder.
bool ownRegularFile(const struct stat &st, const QString &k)
{
    if (!S_ISREG(st.st_mode) || st.st_nlink > 1) return false;
    struct stat file = {};
    return ::stat(QFile::encodeName(k).constData(), &file) != 0 || file.st_dev != st.st_dev || file.st_ino != st.st_ino;
}

// Opens a file beside `model` (a book; "" none) that is a regular file of
// its own (ownRegularFile): what stands there is looked at before it is
// opened, never through a link, and opened without waiting (a named pipe
// would block its opener until a writer came). -1 and errno where it cannot
// be opened; errno ENXIO where something else stands there (a link, a
// folder, a pipe, a socket, a device, a hard link to the model). O_CREAT in
// `flags` makes it where nothing is there.
int openOwnFile(const QByteArray &path, int flags, mode_t mode, const QString &model)
{
    struct stat st = {};
    if (::lstat(path.constData(), &st) == 0 && !ownRegularFile(st, model)) {
        errno = ENXIO;
        return -1;
    }
    const int fd = ::open(path.constData(), flags | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, mode);
    if (fd < 0) return -1;
    if (::fstat(fd, &st) != 0 || !ownRegularFile(st, model)) { // put there since the look above
        ::close(fd);
        errno = ENXIO;
        return -1;
    }
    return fd;
}

// What the locks this computer's processes hold on a file tell (asked of a
// use file this account may not open, whose locks it cannot ask for).
enum class Listed { Free, Held, Unknown };
#ifdef Q_OS_LINUX
// File systems other computers share: the locks their programs hold there
// are listed on those computers, not on this one.
bool sharedWithOtherComputers(quint32 type)
{
    switch (type) {
    case 0x6969:     // NFS
    case 0x517B:     // SMB
    case 0xFF534D42: // CIFS
    case 0xFE534D42: // SMB2
    case 0x65735546: // FUSE (sshfs and the like)
    case 0x00C36400: // Ceph
    case 0x01021997: // 9P
    case 0x73757245: // Coda
    case 0x5346414F: // AFS
    case 0x6B414653: // kAFS
    case 0x7461636F: // OCFS2
    case 0x01161970: // GFS2
    case 0x0BD00BD0: // Lustre
    case 0x47504653: // GPFS
        return true;
    default:
        return false;
    }
}
#endif
// Held when a process other than this one holds a lock on the file at
// `path` that conflicts with `probe` (F_WRLCK over the whole file: any
// lock), as the kernel lists the record locks of this computer's processes
// (/proc/locks). Locks are matched on the file's inode alone: a lock on a
// file of another disk with the same number counts, which errs on the side
// of a book in use. Unknown where there is no such list, or the file lies
// on a file system other computers share.
Listed listedLocks(const QByteArray &path, const struct flock &probe)
{
#ifdef Q_OS_LINUX
    struct stat st = {};
    struct statfs fs = {};
    if (::stat(path.constData(), &st) != 0 || ::statfs(path.constData(), &fs) != 0 ||
        sharedWithOtherComputers(quint32(fs.f_type)))
        return Listed::Unknown;
    FILE *list = ::fopen("/proc/locks", "re");
    if (!list) return Listed::Unknown;
    constexpr qint64 kEnd = std::numeric_limits<qint64>::max();
    const qint64 from = probe.l_start, to = probe.l_len == 0 ? kEnd : probe.l_start + probe.l_len - 1;
    Listed found = Listed::Free;
    char *line = nullptr;
    size_t size = 0;
    // "1: POSIX  ADVISORY  READ 1234 08:02:131074 0 0"; "1: -> POSIX ..." a
    // lock waited for, not held
    while (found == Listed::Free && ::getline(&line, &size, list) > 0) {
        const QList<QByteArray> t = QByteArray(line).simplified().split(' ');
        if (t.size() < 8 || t.at(1) == "->") continue;
        qsizetype at = -1; // "major:minor:inode"
        for (qsizetype i = 2; i < t.size() && at < 0; ++i)
            if (t.at(i).count(':') == 2) at = i;
        if (at < 4 || at + 2 >= t.size()) continue;
        if (t.at(at).mid(t.at(at).lastIndexOf(':') + 1).toULongLong() != quint64(st.st_ino)) continue;
        if (t.at(at - 1).toLongLong() == ::getpid()) continue;
        const qint64 start = t.at(at + 1).toLongLong(), end = t.at(at + 2) == "EOF" ? kEnd : t.at(at + 2).toLongLong();
        if (end < from || start > to) continue;
        if (t.at(at - 2) == "WRITE" || probe.l_type == F_WRLCK) found = Listed::Held;
    }
    ::free(line);
    ::fclose(list);
    return found;
#else
    Q_UNUSED(path);
    Q_UNUSED(probe);
    return Listed::Unknown;
#endif
}

// A use mark file this account may not open (an older release made it for
// the account that ran it alone) is replaced by one with the file's
// permissions where this account may write the file and its folder, and
// no program holds a lock on it: a program of the older release marking
// its use there would go on writing through the old file, seen by nobody.
// Where the locks on it cannot be known (see listedLocks) it is not
// replaced either. The new file's use byte is held before it takes the
// name: nobody finds it unmarked. -1 (and errno as the open left it) where
// it cannot be replaced.
int replaceUnopenable(const QByteArray &usePath, const QString &k)
{
    const int refused = errno;
    struct flock anyLock = byteLock(F_WRLCK, 0);
    anyLock.l_len = 0;
    if (mayWrite(k) && listedLocks(usePath, anyLock) == Listed::Free) {
        QByteArray tmp = usePath + ".XXXXXX";
        const int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
        if (fd >= 0) {
            giveModelPermissions(fd, k);
            struct flock fl = firstByteLock(F_RDLCK);
            if (::fcntl(fd, F_SETLK, &fl) == 0 && ::rename(tmp.constData(), usePath.constData()) == 0) return fd;
            ::unlink(tmp.constData());
            ::close(fd);
        }
    }
    errno = refused;
    return -1;
}

enum class Take { Held, Refused, ReadOnly, NoLocks };
// Opens the mark file (made with the file's permissions, and only by an
// account that may write the file: see openBeside) and holds its use byte
// shared on it. ReadOnly: a read-only folder, or no mark file where this
// account may not write the file and so makes none; nobody can be warned,
// and nothing is written through this process that a restore could lose.
// Refused: the mark file cannot be used (see ownRegularFile), or this
// account may not open it and cannot replace it.
Take takeMarkFile(Mark &m, const QString &k)
{
    int fd = openOwnFile(m.usePath, O_RDWR | (mayMakeBeside(k) ? O_CREAT : 0), 0600, k);
    if (fd >= 0) giveModelPermissions(fd, k);
    else if (errno == EACCES || errno == EPERM) fd = replaceUnopenable(m.usePath, k);
    if (fd < 0) {
        if (errno == EROFS || errno == ENOENT) return Take::ReadOnly;
        // not this account's to open; a link, a folder, a pipe ...
        const bool unusable = errno == EACCES || errno == EPERM || errno == ELOOP || errno == EISDIR || errno == ENXIO;
        return unusable ? Take::Refused : Take::NoLocks;
    }
    struct stat st = {};
    struct flock fl = firstByteLock(F_RDLCK);
    if ((::fcntl(fd, F_SETLK, &fl) != 0 && errno != EAGAIN && errno != EACCES) || ::fstat(fd, &st) != 0) {
        // ENOLCK, EOPNOTSUPP, ENOSYS ...: the folder's file system keeps no locks.
        ::close(fd);
        return Take::NoLocks;
    }
    m.fd = fd;
    m.refused = false;
    m.dev = quint64(st.st_dev);
    m.ino = quint64(st.st_ino);
    return Take::Held;
}

bool gateHeldHere(const QString &k);
bool heldAloneElsewhere(int fd);

enum class Refresh { Current, Retaken, OldHeldAlone, Unmarked };
// The mark checked against the mark file the path names now, and taken
// again where it is not had: the file deleted or replaced since it was
// opened (it then marks nothing, and another process may hold a new one),
// or one this account could not open before (repaired since). One stat
// when all is well. While this process holds the gate on the old file it
// keeps it until the hold ends; while another process holds the old file
// alone (a work begun before the file went) the book stays that work's.
Refresh refreshMark(const QString &k, Mark &m)
{
    if (m.fd >= 0) {
        if (pathNames(m.usePath, m.dev, m.ino)) return Refresh::Current;
        if (gateHeldHere(k)) return Refresh::Current;
        if (heldAloneElsewhere(m.fd)) return Refresh::OldHeldAlone;
        ::close(m.fd); // this process's locks on the old file go with it
        m.fd = -1;
        m.refused = true;
    } else if (!m.refused) {
        return Refresh::Current; // a read-only folder, or a file this account may not write
    }
    switch (takeMarkFile(m, k)) {
    case Take::Held: return Refresh::Retaken;
    case Take::ReadOnly: m.refused = false; return Refresh::Current;
    default: m.refused = true; return Refresh::Unmarked;
    }
}

// True where this account may write the file and make its journal beside it.
bool mayWrite(const QString &k)
{
    return mayMakeBeside(k) && ::access(QFile::encodeName(QFileInfo(k).absolutePath()).constData(), W_OK) == 0;
}
} // namespace
#endif

bool markFileInUse(const QString &path)
{
    const QString k = key(path);
#ifdef Q_OS_UNIX
    const bool known = marks().contains(k);
    Mark &m = marks()[k];
    if (!known) {
        m.usePath = QFile::encodeName(fileUseMarkPath(k));
        // A read-only folder, or an account that may not write the file and
        // finds no mark file (it makes none the file's writers could not
        // use): nobody can be warned, the file still opens. A mark file
        // another account made for itself alone: the file opens unmarked,
        // and the caller tells it (fileUseUnmarked).
        switch (takeMarkFile(m, k)) {
        case Take::NoLocks: marks().remove(k); return false;
        case Take::Refused: m.refused = true; break;
        default: break;
        }
    } else {
        refreshMark(k, m);
    }
    ++m.count;
#else
    ++marks()[k].count;
#endif
    return true;
}

void unmarkFileInUse(const QString &path)
{
    auto it = marks().find(key(path));
    if (it == marks().end()) return;
    if (--it->count > 0) return;
#ifdef Q_OS_UNIX
    if (it->fd >= 0) ::close(it->fd);
#endif
    marks().erase(it);
}

bool fileUseUnmarked(const QString &path)
{
#ifdef Q_OS_UNIX
    const QString k = key(path);
    const auto it = marks().find(k);
    if (it == marks().end()) return false;
    // tried again: the file may have been repaired meanwhile
    if (refreshMark(k, *it) != Refresh::Unmarked) return false;
    // Where this account cannot write the file (or make its journal beside
    // it) it writes nothing a restore could lose.
    return mayWrite(k);
#else
    Q_UNUSED(path);
    return false;
#endif
}

QString unmarkedFileUseRefusal(const QString &path)
{
    const QString use = fileUseMarkPath(path);
    return QStringLiteral("帐套旁的使用标记文件“%1”%2，其他工作站进行“备份恢复”或“年终结算”时不能发现本工作站，"
                          "不能登录或保存数据。%3")
        .arg(QDir::toNativeSeparators(use), unusableFileText(use), unusableFileAdvice(use));
}

#ifdef Q_OS_UNIX
namespace {
// True when another process holds a lock on the use mark file of `path`
// that conflicts with `fl`: asked on this process's own descriptor (`ownFd`),
// else on one opened for the question (false where there is no mark file,
// or no file of its own that anybody could mark). Of one this account may
// not open, the locks this computer lists on it tell.
bool lockedElsewhere(const QString &path, int ownFd, struct flock fl)
{
    int fd = ownFd;
    if (fd < 0) {
        const QByteArray usePath = QFile::encodeName(fileUseMarkPath(path));
        fd = openOwnFile(usePath, O_RDONLY, 0, key(path));
        if (fd < 0) return (errno == EACCES || errno == EPERM) && listedLocks(usePath, fl) == Listed::Held;
    }
    const bool other = ::fcntl(fd, F_GETLK, &fl) == 0 && fl.l_type != F_UNLCK;
    if (ownFd < 0) ::close(fd);
    return other;
}
} // namespace
#endif

bool fileUsedByOtherProcess(const QString &path)
{
#ifdef Q_OS_UNIX
    // asked of the mark file the path names now
    const QString k = key(path);
    auto it = marks().find(k);
    if (it != marks().end()) refreshMark(k, *it);
    return lockedElsewhere(path, it != marks().end() ? it->fd : -1, firstByteLock(F_WRLCK));
#else
    Q_UNUSED(path);
    return false;
#endif
}

namespace {
struct Slots {
    int fd = -1;
    QSet<quint64> held;
    bool guarded = false; // a FileGuard holds the guard byte
    bool kept = false;    // the keeper takes the slots again on a new file (keepFileSlotsHeld)
    QString model;        // the model a new file is made after
    bool inUse() const { return !held.isEmpty() || guarded; }
};
// One descriptor per lock file, kept open while a slot is held: closing any
// descriptor of the file would drop every record lock of the process on it.
QHash<QString, Slots> &claimFiles()
{
    static QHash<QString, Slots> m;
    return m;
}
// The lock files' entries are read and changed by the program and by the
// keeper's thread: one at a time.
std::mutex &claimFilesMutex()
{
    static std::mutex m;
    return m;
}

#ifdef Q_OS_UNIX
// Slots start far beyond any content of the file; the guard byte lies just
// before them.
constexpr off_t kSlotBase = off_t(1) << 40;
constexpr quint64 kSlotRange = quint64(1) << 56;
struct flock slotLock(short type, quint64 slot) { return byteLock(type, kSlotBase + off_t(slot % kSlotRange)); }
struct flock guardLock(short type) { return byteLock(type, kSlotBase - 1); }

// The read and write bits and the group of `model` given to the open file
// `fd` when this account owns it (0600 without a model). One the
// administrator made goes to the model's owner as well: made with the
// model's bits alone, its owner could only read it.
void giveModelPermissions(int fd, const QString &model)
{
    struct stat own = {};
    if (::fstat(fd, &own) != 0 || own.st_uid != ::geteuid()) return;
    struct stat like = {};
    const bool modelled = !model.isEmpty() && ::stat(QFile::encodeName(model).constData(), &like) == 0;
    const mode_t mode = modelled ? (like.st_mode & 0666) | S_IRUSR | S_IWUSR : 0600;
    if (modelled && own.st_uid == 0 && like.st_uid != 0) (void)!::fchown(fd, like.st_uid, like.st_gid);
    else if (modelled && own.st_gid != like.st_gid) (void)!::fchown(fd, uid_t(-1), like.st_gid);
    if ((own.st_mode & 07777) != mode) ::fchmod(fd, mode);
}

// A file beside `model` (a book) opened for reading and writing, made with
// the model's permissions where it is missing; -1 and errno otherwise, as
// where something other than a regular file of its own stands there (see
// openOwnFile). Only an account that may write the model makes it: one made
// by an account that may not would be its own, and the model's writers
// could not use it.
int openBeside(const QString &path, const QString &model)
{
    const int create = mayMakeBeside(model) ? O_CREAT : 0;
    const int fd = openOwnFile(QFile::encodeName(path), O_RDWR | create, 0600, model);
    if (fd >= 0 && !model.isEmpty()) giveModelPermissions(fd, model);
    return fd;
}

// The file's entry with its descriptor open; nullptr when it cannot be made.
Slots *openClaimFile(const QString &k, const QString &model = QString())
{
    Slots &f = claimFiles()[k];
    if (f.fd < 0) {
        f.fd = openBeside(k, model);
        if (f.fd < 0) {
            claimFiles().remove(k);
            return nullptr;
        }
    }
    return &f;
}
void closeUnused(const QString &k)
{
    auto it = claimFiles().find(k);
    if (it == claimFiles().end() || it->inUse()) return;
    ::close(it->fd);
    claimFiles().erase(it);
}
#endif
} // namespace

FileClaim claimFileSlot(const QString &path, quint64 slot, const QString &model)
{
#ifdef Q_OS_UNIX
    const QString k = QFileInfo(path).absoluteFilePath();
    const std::lock_guard<std::mutex> lock(claimFilesMutex());
    Slots *f = openClaimFile(k, model);
    if (!f) return FileClaim::Unguarded;
    if (f->held.contains(slot)) return FileClaim::Held;
    struct flock fl = slotLock(F_WRLCK, slot);
    if (::fcntl(f->fd, F_SETLK, &fl) == 0) {
        f->held.insert(slot);
        return FileClaim::Held;
    }
    const bool taken = errno == EAGAIN || errno == EACCES;
    closeUnused(k);
    return taken ? FileClaim::Taken : FileClaim::Unguarded;
#else
    Q_UNUSED(path);
    Q_UNUSED(slot);
    Q_UNUSED(model);
    return FileClaim::Unguarded;
#endif
}

void releaseFileSlot(const QString &path, quint64 slot)
{
#ifdef Q_OS_UNIX
    const QString k = QFileInfo(path).absoluteFilePath();
    const std::lock_guard<std::mutex> lock(claimFilesMutex());
    auto it = claimFiles().find(k);
    if (it == claimFiles().end() || !it->held.remove(slot)) return;
    struct flock fl = slotLock(F_UNLCK, slot);
    ::fcntl(it->fd, F_SETLK, &fl);
    closeUnused(k);
#else
    Q_UNUSED(path);
    Q_UNUSED(slot);
#endif
}

bool fileSlotHeld(const QString &path, quint64 slot)
{
    const QString k = QFileInfo(path).absoluteFilePath();
    const std::lock_guard<std::mutex> lock(claimFilesMutex());
    const auto it = claimFiles().constFind(k);
    return it != claimFiles().constEnd() && it->held.contains(slot);
}

#ifdef Q_OS_UNIX
namespace {
// retakeFileSlots with the entries' lock held.
FileClaim retakeLocked(const QString &k, const QString &model)
{
    const auto it = claimFiles().find(k);
    if (it == claimFiles().end() || it->held.isEmpty() || it->guarded) return FileClaim::Held;
    struct stat held = {};
    if (::fstat(it->fd, &held) == 0 && pathNames(QFile::encodeName(k), quint64(held.st_dev), quint64(held.st_ino)))
        return FileClaim::Held;
    const int fd = openBeside(k, model);
    if (fd < 0) return FileClaim::Unguarded;
    FileClaim result = FileClaim::Held;
    QSet<quint64> kept;
    for (const quint64 slot : std::as_const(it->held)) {
        struct flock fl = slotLock(F_WRLCK, slot);
        if (::fcntl(fd, F_SETLK, &fl) == 0) kept.insert(slot);
        else if (errno == EAGAIN || errno == EACCES) result = FileClaim::Taken;
        else {
            ::close(fd);
            return FileClaim::Unguarded;
        }
    }
    ::close(it->fd); // the locks on the old file go with it
    it->fd = fd;
    it->held = kept;
    closeUnused(k);
    return result;
}

// The keeper: a thread of this process that takes the kept slots again
// every half second, whatever the program's own thread is busy with. Forked
// children (which have no thread of it) start their own.
constexpr auto kKeeperEvery = std::chrono::milliseconds(500);
constexpr auto kKeeperStep = std::chrono::milliseconds(20);
struct Keeper {
    std::thread *thread = nullptr;
    pid_t pid = 0;
    std::atomic<bool> stop{false};
};
Keeper &keeper()
{
    static Keeper k;
    return k;
}
void keepRetaking()
{
    Keeper &kp = keeper();
    while (!kp.stop) {
        for (auto waited = std::chrono::milliseconds(0); waited < kKeeperEvery && !kp.stop; waited += kKeeperStep)
            std::this_thread::sleep_for(kKeeperStep);
        if (kp.stop) break;
        const std::lock_guard<std::mutex> lock(claimFilesMutex());
        for (const QString &k : claimFiles().keys())
            if (const auto it = claimFiles().constFind(k); it != claimFiles().constEnd() && it->kept) retakeLocked(k, it->model);
    }
}
// Ends the keeper before the entries it reads go (the program's end).
void stopKeeper()
{
    Keeper &kp = keeper();
    if (!kp.thread || kp.pid != ::getpid()) return;
    kp.stop = true;
    kp.thread->join();
    delete kp.thread;
    kp.thread = nullptr;
}
// Started with the entries' lock held.
void startKeeper()
{
    Keeper &kp = keeper();
    if (kp.thread && kp.pid == ::getpid()) return;
    static const bool once = [] {
        // A process forking while the keeper holds the entries' lock would
        // leave its child with the lock held by nobody: the fork waits for it.
        ::pthread_atfork([] { claimFilesMutex().lock(); }, [] { claimFilesMutex().unlock(); },
                         [] {
                             claimFilesMutex().unlock();
                             keeper().thread = nullptr; // the parent's; the child has none
                         });
        std::atexit(&stopKeeper);
        return true;
    }();
    Q_UNUSED(once);
    kp.stop = false;
    kp.pid = ::getpid();
    kp.thread = new std::thread(&keepRetaking);
}
} // namespace
#endif

FileClaim retakeFileSlots(const QString &path, const QString &model)
{
#ifdef Q_OS_UNIX
    const std::lock_guard<std::mutex> lock(claimFilesMutex());
    return retakeLocked(QFileInfo(path).absoluteFilePath(), model);
#else
    Q_UNUSED(path);
    Q_UNUSED(model);
    return FileClaim::Unguarded;
#endif
}

void keepFileSlotsHeld(const QString &path, const QString &model)
{
#ifdef Q_OS_UNIX
    const QString k = QFileInfo(path).absoluteFilePath();
    const std::lock_guard<std::mutex> lock(claimFilesMutex());
    const auto it = claimFiles().find(k);
    if (it == claimFiles().end() || it->held.isEmpty()) return;
    it->kept = true;
    it->model = model;
    startKeeper();
#else
    Q_UNUSED(path);
    Q_UNUSED(model);
#endif
}

FileGuard::FileGuard(const QString &path, int waitMs, const QString &model)
{
#ifdef Q_OS_UNIX
    m_key = QFileInfo(path).absoluteFilePath();
    std::unique_lock<std::mutex> lock(claimFilesMutex());
    Slots *f = openClaimFile(m_key, model);
    if (!f) return;
    if (f->guarded) { // one guard per process at a time: a nested one rides on it
        m_state = FileClaim::Held;
        m_key.clear();
        return;
    }
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        struct flock fl = guardLock(F_WRLCK);
        if (::fcntl(f->fd, F_SETLK, &fl) == 0) {
            f->guarded = true;
            m_state = FileClaim::Held;
            return;
        }
        if (errno != EAGAIN && errno != EACCES) break; // the file keeps no locks
        if (waited.elapsed() >= waitMs) {
            m_state = FileClaim::Taken;
            break;
        }
        // the keeper may take slots again meanwhile (the entry is found anew)
        lock.unlock();
        QThread::msleep(2);
        lock.lock();
        f = openClaimFile(m_key, model);
        if (!f) {
            m_key.clear();
            return;
        }
    }
    closeUnused(m_key);
    m_key.clear();
#else
    Q_UNUSED(path);
    Q_UNUSED(waitMs);
    Q_UNUSED(model);
#endif
}

bool FileGuard::current() const
{
#ifdef Q_OS_UNIX
    if (m_state != FileClaim::Held) return false;
    if (m_key.isEmpty()) return true; // rides on an outer guard
    const std::lock_guard<std::mutex> lock(claimFilesMutex());
    auto it = claimFiles().constFind(m_key);
    struct stat held = {};
    return it != claimFiles().constEnd() && ::fstat(it->fd, &held) == 0 &&
           pathNames(QFile::encodeName(m_key), quint64(held.st_dev), quint64(held.st_ino));
#else
    return m_state == FileClaim::Held;
#endif
}

FileGuard::~FileGuard()
{
#ifdef Q_OS_UNIX
    if (m_key.isEmpty()) return;
    const std::lock_guard<std::mutex> lock(claimFilesMutex());
    auto it = claimFiles().find(m_key);
    if (it == claimFiles().end()) return;
    struct flock fl = guardLock(F_UNLCK);
    ::fcntl(it->fd, F_SETLK, &fl);
    it->guarded = false;
    closeUnused(m_key);
#endif
}

QByteArray lockFileStamp(const QString &path, const QByteArray &fresh)
{
#ifdef Q_OS_UNIX
    const QString k = QFileInfo(path).absoluteFilePath();
    const std::lock_guard<std::mutex> lock(claimFilesMutex());
    const auto it = claimFiles().constFind(k);
    struct stat held = {};
    if (it == claimFiles().constEnd() || ::fstat(it->fd, &held) != 0 ||
        !pathNames(QFile::encodeName(k), quint64(held.st_dev), quint64(held.st_ino)))
        return {};
    QByteArray stamp(64, '\0');
    const ssize_t n = ::pread(it->fd, stamp.data(), stamp.size(), 0);
    if (n < 0) return {};
    stamp.truncate(n);
    if (!stamp.isEmpty()) return stamp;
    if (fresh.isEmpty() || ::pwrite(it->fd, fresh.constData(), fresh.size(), 0) != fresh.size() || ::fdatasync(it->fd) != 0)
        return {};
    return fresh;
#else
    Q_UNUSED(path);
    Q_UNUSED(fresh);
    return {};
#endif
}

bool mayMakeBeside(const QString &model)
{
#ifdef Q_OS_UNIX
    return model.isEmpty() || ::faccessat(AT_FDCWD, QFile::encodeName(model).constData(), W_OK, AT_EACCESS) == 0;
#else
    Q_UNUSED(model);
    return true;
#endif
}

void followPermissions(const QString &file, const QString &model)
{
#ifdef Q_OS_UNIX
    const int fd = openOwnFile(QFile::encodeName(file), O_RDONLY, 0, model);
    if (fd < 0) return;
    giveModelPermissions(fd, model);
    ::close(fd);
#else
    Q_UNUSED(file);
    Q_UNUSED(model);
#endif
}

void followPermissions(int fd, const QString &model)
{
#ifdef Q_OS_UNIX
    if (fd >= 0) giveModelPermissions(fd, model);
#else
    Q_UNUSED(fd);
    Q_UNUSED(model);
#endif
}

bool writeOwnFile(const QString &path, const QByteArray &bytes, const QString &model)
{
    if (!nonFileKind(path).isEmpty()) return false;
#ifdef Q_OS_UNIX
    const QByteArray name = QFile::encodeName(path);
    struct stat was = {};
    const bool existed = ::lstat(name.constData(), &was) == 0;
    // made new (O_EXCL): nothing that stands at the temporary name is followed either
    QByteArray tmp = name + ".XXXXXX";
    const int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = true;
    for (qsizetype at = 0; ok && at < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + at, size_t(bytes.size() - at));
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) at += n;
    }
    if (ok) {
        if (!model.isEmpty()) giveModelPermissions(fd, model);
        else if (existed) ::fchmod(fd, was.st_mode & 07777);
        ok = ::fsync(fd) == 0;
    }
    ok = ::close(fd) == 0 && ok;
    // the rename replaces a link put at the name meanwhile, never its target
    if (ok) ok = ::rename(tmp.constData(), name.constData()) == 0;
    if (!ok) ::unlink(tmp.constData());
    return ok;
#else
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) return false;
    return f.commit();
#endif
}

namespace {
struct Gate {
    int shared = 0; // writes of this process under way
    int sole = 0;   // claims of this process to hold the file alone
};
QHash<QString, Gate> &gates()
{
    static QHash<QString, Gate> g;
    return g;
}
// The key of a path, asked on every write: resolved once per spelling.
QString gateKey(const QString &path)
{
    static QHash<QString, QString> known;
    auto it = known.constFind(path);
    if (it != known.constEnd()) return *it;
    const QString k = key(path);
    if (!QFileInfo(path).canonicalFilePath().isEmpty()) known.insert(path, k);
    return k;
}
#ifdef Q_OS_UNIX
struct flock gateLock(short type) { return byteLock(type, kGateByte); }
int markFd(const QString &k)
{
    auto it = marks().constFind(k);
    return it != marks().constEnd() ? it->fd : -1;
}
bool gateHeldHere(const QString &k)
{
    const auto it = gates().constFind(k);
    return it != gates().constEnd() && (it->shared > 0 || it->sole > 0);
}
// a shared lock on the gate conflicts only with another process holding it alone
bool heldAloneElsewhere(int fd)
{
    struct flock fl = gateLock(F_RDLCK);
    return ::fcntl(fd, F_GETLK, &fl) == 0 && fl.l_type != F_UNLCK;
}
#endif
QString (*refusalText)(const QString &) = nullptr;
} // namespace

bool enterFileWrite(const QString &path)
{
    const QString k = gateKey(path);
    Gate &g = gates()[k];
    if (g.shared > 0 || g.sole > 0) {
        ++g.shared;
        return true;
    }
#ifdef Q_OS_UNIX
    // The mark checked before each write: one the process could not take
    // is tried again, one deleted or replaced is taken again; a write this
    // process cannot mark is refused where it may write the file (nobody
    // would see it, and a restore elsewhere could lose it).
    auto m = marks().find(k);
    if (m != marks().end()) {
        const Refresh r = refreshMark(k, *m);
        if (r == Refresh::OldHeldAlone || (r == Refresh::Unmarked && mayWrite(k))) return false;
    }
    const int fd = markFd(k);
    if (fd >= 0) {
        struct flock fl = gateLock(F_RDLCK);
        if (::fcntl(fd, F_SETLK, &fl) != 0 && (errno == EAGAIN || errno == EACCES)) return false;
    }
#endif
    ++g.shared;
    return true;
}

void leaveFileWrite(const QString &path)
{
    const QString k = gateKey(path);
    auto it = gates().find(k);
    if (it == gates().end() || it->shared == 0) return;
    if (--it->shared > 0 || it->sole > 0) return;
#ifdef Q_OS_UNIX
    if (const int fd = markFd(k); fd >= 0) {
        struct flock fl = gateLock(F_UNLCK);
        ::fcntl(fd, F_SETLK, &fl);
    }
#endif
    gates().erase(it);
}

FileClaim claimSoleFileWrite(const QString &path, int waitMs)
{
    // The claim keeps a mark of its own: the file's lock lives as long as
    // the process has it marked, whatever its connections do meanwhile.
    if (!markFileInUse(path)) return FileClaim::Unguarded;
    const QString k = gateKey(path);
    Gate &g = gates()[k];
    if (g.sole > 0) {
        ++g.sole;
        return FileClaim::Held;
    }
#ifdef Q_OS_UNIX
    const int fd = markFd(k);
    if (fd < 0) { // a read-only folder: nobody writes there
        ++g.sole;
        return FileClaim::Unguarded;
    }
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        struct flock fl = gateLock(F_WRLCK);
        if (::fcntl(fd, F_SETLK, &fl) == 0) {
            ++g.sole;
            return FileClaim::Held;
        }
        if (errno != EAGAIN && errno != EACCES) {
            ++g.sole;
            return FileClaim::Unguarded;
        }
        // another process holds it alone: no wait ends that soon
        if (soleFileWriteByOtherProcess(path) || waited.elapsed() >= waitMs) break;
        QThread::msleep(2);
    }
    if (g.shared == 0) gates().remove(k);
    unmarkFileInUse(path);
    return FileClaim::Taken;
#else
    Q_UNUSED(waitMs);
    ++g.sole;
    return FileClaim::Unguarded;
#endif
}

void releaseSoleFileWrite(const QString &path)
{
    const QString k = gateKey(path);
    auto it = gates().find(k);
    if (it == gates().end() || it->sole == 0) return;
    if (--it->sole == 0) {
#ifdef Q_OS_UNIX
        if (const int fd = markFd(k); fd >= 0) {
            // this process's own writes under way keep their share
            struct flock fl = gateLock(it->shared > 0 ? F_RDLCK : F_UNLCK);
            ::fcntl(fd, F_SETLK, &fl);
        }
#endif
        if (it->shared == 0) gates().erase(it);
    }
    unmarkFileInUse(path);
}

bool soleFileWriteByOtherProcess(const QString &path)
{
#ifdef Q_OS_UNIX
    // a shared lock conflicts only with another process holding it alone
    return lockedElsewhere(path, markFd(gateKey(path)), gateLock(F_RDLCK));
#else
    Q_UNUSED(path);
    return false;
#endif
}

int soleFileWriteHoldsHere(const QString &path)
{
    const auto it = gates().constFind(gateKey(path));
    return it == gates().constEnd() ? 0 : it->sole;
}

bool soleFileWriteStillHeld(const QString &path)
{
#ifdef Q_OS_UNIX
    const QString k = gateKey(path);
    const auto m = marks().constFind(k);
    if (soleFileWriteHoldsHere(path) == 0 || m == marks().constEnd() || m->fd < 0) return true;
    return pathNames(m->usePath, m->dev, m->ino);
#else
    Q_UNUSED(path);
    return true;
#endif
}

QString soleFileWriteRefusal(const QString &path)
{
    if (fileUseUnmarked(path)) return unmarkedFileUseRefusal(path);
    if (refusalText) {
        const QString t = refusalText(path);
        if (!t.isEmpty()) return t;
    }
    if (!soleFileWriteByOtherProcess(path)) return {};
    return QStringLiteral("其他工作站正在恢复或结算该帐套，完成之前不能登录或保存数据，请稍后再试！");
}

void setSoleFileWriteRefusal(QString (*text)(const QString &path)) { refusalText = text; }
