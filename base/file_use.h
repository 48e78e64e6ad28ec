#pragma once
// Which processes have a database file open. Every process that opens a file
// holds a shared lock on "<file>-use" for as long as it keeps the file open;
// a routine that must have the file to itself (rebuilding every table) asks
// whether another process holds that lock. Connections open and close the
// marks themselves (Connection::open / close).
#include <QString>

// Marks the file as used by this process (counted: one mark per open).
// Returns false when the folder cannot hold a file lock (a shared folder
// mounted without working locks): the mark is then not counted, and the book
// must not be opened there, since two workstations could write it at once.
// A folder where the mark file cannot be written at all (read-only) is no
// such case, nor a missing mark file that this account may not make (it
// may not write the file: mayMakeBeside): the file opens unmarked.
// The mark file is a regular file of its own beside the file: anything else
// there (a link, a hard link to the file itself, a folder, a named pipe, a
// socket, a device) marks nobody, and the file opens unmarked
// (fileUseUnmarked); it is looked at before it is opened, and opened
// without waiting. One this account may not open is replaced by a usable
// one where it may write the file and its folder, and no program holds a
// lock on it (asked of the locks this computer lists; not on a file system
// other computers share, whose programs' locks it cannot see).
bool markFileInUse(const QString &path);
// The refusal for a book in a folder without working file locks.
QString noFileLocksMessage(const QString &path);
// The mark file is made with the file's permissions, by an account that
// may write the file only, and one this account made with others is given
// the file's: every account that may write the file marks its use in it.
// True while this process has the file open unmarked although it may
// write it: the mark file is there but cannot be used (another account made
// it for itself alone in a folder where it cannot be replaced, or it is no
// regular file of its own).
// Nobody sees this process use the file, and its writes pass the write
// gate unguarded. A mark not had is tried again here and before each write
// (the file may have been repaired meanwhile); a write this process still
// cannot mark is refused with unmarkedFileUseRefusal.
bool fileUseUnmarked(const QString &path);
// What a sign-in or write is told that this process cannot mark: the mark
// file to mend, and what stands there where it is no file of its own.
QString unmarkedFileUseRefusal(const QString &path);
// Drops one mark; the lock goes with the last one.
void unmarkFileInUse(const QString &path);
// True when another process has the file marked in use. Asked of the mark
// file the path names now (see enterFileWrite); of one this account may not
// open, of the locks this computer lists on it.
bool fileUsedByOtherProcess(const QString &path);
// "<file>-use"
QString fileUseMarkPath(const QString &path);
// What stands at `path` where a file of its own should be (a file beside a
// book or the settings), when it is something else, in the system's words:
// "链接" (never followed: it may lead anywhere, the book among others),
// "硬链接" (a regular file with another name as well, the book's maybe),
// "文件夹", "命名管道", "套接字" or "设备文件"; "" for a regular file of its
// own, or nothing there. Asked without opening it or following a link.
QString nonFileKind(const QString &path);
// What such a thing is, told after the file's name: "是一个链接，不是文件";
// of a hard link, that it is another file's (the book's maybe) as well.
QString notAFileText(const QString &kind);
// Why the file at `path` cannot be used, told after its name: what stands
// there (notAFileText) where that is no file of its own, else "无法使用".
QString unusableFileText(const QString &path);
// The advice after it: to delete what stands there, else to check the
// file's and its folder's permissions.
QString unusableFileAdvice(const QString &path);
// Writes `bytes` as the whole file at `path` beside `model` (a book; ""
// none): into a file made new beside it, then renamed over it, so that
// nothing is written through what stood there (a link put there meanwhile
// is replaced, never followed). False, and nothing written, where something
// other than a regular file of its own stands there (nonFileKind), or the
// write fails. The file gets the model's permissions (see followPermissions),
// without one those of the file it replaces, else this account's alone.
bool writeOwnFile(const QString &path, const QByteArray &bytes, const QString &model = QString());

// What a write into a book file is told when another file has replaced it
// since it was opened (another workstation restored the book): what was
// read here is stale and nothing can be saved until it is opened anew.
inline const QString kBookReplacedMessage =
    QStringLiteral("帐套数据库文件已被替换（其他工作站恢复了帐套数据），本程序打开的仍是原来的文件，不能保存数据，请重新登录！");
// What keeps this account from writing in `folder`, in the system's words
// ("文件夹“…”所在磁盘是只读的" / "本帐户没有文件夹“…”的写入权限"); "" when
// it may write there (or the folder is not there to ask).
QString unwritableFolderText(const QString &folder);
// What a write into the book is told where its folder cannot be written
// (each write makes its journal there): the folder and what keeps it; ""
// when it can be.
QString unwritableBookFolderMessage(const QString &bookPath);

// A name only one running process may hold at a time, on whatever
// workstation it runs: an exclusive lock on one byte (`slot`) of the lock
// file `path`, held until released or the process ends (a crash releases
// it). Slots lie beyond any content of the file. A lock file is a regular
// file of its own: anything else where it goes (a link, a folder, a named
// pipe, a socket, a device, a hard link to the model) is not opened, and
// leaves the slot Unguarded. A lock file beside a book is made with the
// book's permissions (`model`): every account that may write the book may
// use it; one made by this account with other permissions is given the
// book's. Without a model it is private.
enum class FileClaim {
    Held,      // this process holds the slot now (or held it already)
    Taken,     // another process holds it
    Unguarded, // the file cannot be made or locked where it lives
};
FileClaim claimFileSlot(const QString &path, quint64 slot, const QString &model = QString());
void releaseFileSlot(const QString &path, quint64 slot);
// The slots this process holds in the lock file `path` taken again on the
// file the path names now, where it was deleted or replaced since they were
// taken: a process claiming a slot asks that one. One stat while the file
// is the one they are held in. Held when every slot is held on the file the
// path names (or none is held), Taken when another process took one
// meanwhile, Unguarded when it cannot be made or locked (the slots stay
// held where they were).
FileClaim retakeFileSlots(const QString &path, const QString &model = QString());
// Keeps the slots this process holds in the lock file `path` held on the
// file the path names: a thread of this process takes them again
// (retakeFileSlots, `model` as for claimFileSlot) every half second,
// whatever the program is busy with meanwhile (a backup, a restore, a
// settlement). Until the last slot there is released.
void keepFileSlotsHeld(const QString &path, const QString &model = QString());
// True while this process holds the slot in the lock file: false once
// released, or once a retake found it taken by another process (it is not
// taken back).
bool fileSlotHeld(const QString &path, quint64 slot);
// The stamp of the lock file `path` this process holds open (a slot or its
// guard held): the bytes at its start, read through the descriptor the file
// is held by (another descriptor opened and closed would drop the process's
// locks on it). A file that holds none (made since it was last stamped) is
// given `fresh` first: called with the guard held, one process at a time
// stamps it. "" where this process holds no file the path names now, or the
// stamp cannot be read or written.
QByteArray lockFileStamp(const QString &path, const QByteArray &fresh);

// One process at a time on the lock file `path` (on whatever workstation it
// runs): while a guard lives this process holds an exclusive lock on the
// file's guard byte, apart from its slots, so that what the file guards (a
// record beside it, read, merged and written back) is never read while
// another process writes it. Waits its turn up to `waitMs`; `state()` is
// Held, Taken (the wait ran out) or Unguarded (the file cannot be made or
// locked where it lives). `model` as for claimFileSlot.
class FileGuard {
public:
    explicit FileGuard(const QString &path, int waitMs = 15000, const QString &model = QString());
    ~FileGuard();
    FileGuard(const FileGuard &) = delete;
    FileGuard &operator=(const FileGuard &) = delete;
    FileClaim state() const { return m_state; }
    // True while the guard is held on the file the path names now (not on
    // one deleted or replaced since).
    bool current() const;

private:
    QString m_key;
    FileClaim m_state = FileClaim::Unguarded;
};

// True when this account may make a file beside `model` (a book): it may
// write the model. A file made by an account that may not would be its own,
// and the model's writers could not use it; such an account uses the files
// beside the model that are there and makes none ("" : any file).
bool mayMakeBeside(const QString &model);

// Gives a file this account made beside a book the book's permissions
// (read and write bits, and its group where this account is a member):
// the records kept beside a book are written by every account using it.
void followPermissions(const QString &file, const QString &model);
// The same for a file open on `fd` (no other descriptor of it is opened and
// closed, which would drop the process's record locks on it).
void followPermissions(int fd, const QString &model);

// The book's write gate, one byte of the use mark file beside it. Every
// write of a connection holds it shared for as long as the write (or its
// transaction) lasts; a work that replaces or rewrites the whole book (a
// restore, a settlement) holds it alone from the moment it is asked until it
// is done, so that no other workstation writes the book in between.
//
// Enters a write on the file: false (nothing held) while another process
// holds the file alone. A file this process has not opened, or a folder
// that keeps no locks, lets every write in. The mark is checked first (one
// stat): a mark file deleted or replaced since this process opened it is
// taken again, as is one it could not open before; false while it still
// cannot be opened where this account may write the file, and while
// another process holds the old mark file alone (a work begun before the
// file went). soleFileWriteRefusal tells why.
bool enterFileWrite(const QString &path);
void leaveFileWrite(const QString &path);
// Holds the file alone, waiting up to `waitMs` for the writes other
// processes have running to end: Held, Taken (the wait ran out, or another
// process holds it alone) or Unguarded (the folder keeps no locks). Held and
// Unguarded are released with releaseSoleFileWrite. Counted within the
// process; its own writes go on meanwhile.
FileClaim claimSoleFileWrite(const QString &path, int waitMs);
void releaseSoleFileWrite(const QString &path);
// True while another process holds the file alone.
bool soleFileWriteByOtherProcess(const QString &path);
// How many holds of this process keep the file alone now.
int soleFileWriteHoldsHere(const QString &path);
// False when the mark file this process holds the file alone by was deleted
// or replaced since: other processes may have taken a new one and written
// meanwhile. True without a hold, or where nothing is marked.
bool soleFileWriteStillHeld(const QString &path);
// What a write or sign-in refused by the gate is told: unmarkedFileUseRefusal
// where this process cannot mark its use; else by default a plain text, the
// layer that knows what the work is installs its own (which work, since
// when). "" when no other process holds the file alone any more (the work
// ended meanwhile).
QString soleFileWriteRefusal(const QString &path);
void setSoleFileWriteRefusal(QString (*text)(const QString &path));
