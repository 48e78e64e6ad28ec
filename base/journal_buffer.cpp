#include "base/journal_buffer.h"

#include <sqlite3.h>
#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

namespace {

// The unix file layer writes at most 128 KB less one byte in one call.
constexpr int kBufferBytes = 120 * 1024;

// The VFS that was default when installJournalBuffer ran; every call not handled here is passed to
// it. Null until then.
sqlite3_vfs *g_base = nullptr;
// Must outlive every connection using it: sqlite3_vfs_register keeps this address, not a copy.
sqlite3_vfs g_vfs;

constexpr const char *kVfsName = "halvora-journal";

struct JournalFile;

// What a database file and its journal share: the journal open now (one at
// a time: it belongs to the connection holding the write lock) and whether a
// connection on the file turned syncing off.
struct Link {
    // Counted up by vOpen and down by dClose; the Link is erased when it reaches zero with no
    // journal attached.
    int files = 0; // database handles open on the file
    // Set by vOpen when a matching journal opens, cleared by jClose only while it still points at
    // that journal.
    JournalFile *journal = nullptr;
    // Only ever set to true by the shown code; a Link made anew after being erased starts false.
    bool noSync = false;
};

std::mutex g_linksMutex;
std::map<std::string, Link> g_links; // by database file name

Link *linkOf(const std::string &dbName)
{
    std::lock_guard<std::mutex> lock(g_linksMutex);
    return &g_links[dbName];
}

// A rollback journal: our header, then the file of the layer below.
struct JournalFile {
    // First member, so the sqlite3_file pointer SQLite holds can be cast to the whole struct.
    sqlite3_file hdr;
    // Points into the same allocation at realOffset(), where the layer below keeps its own file.
    sqlite3_file *real;
    // Allocated on the first gathered write (kBufferBytes), freed in jClose; stays null if that
    // allocation fails.
    char *buf;
    sqlite3_int64 bufOff; // file offset of buf[0]
    // Bytes gathered from bufOff on; zero means nothing waits.
    int bufLen;
    // Null when no database of that name was open through this VFS as the journal opened.
    Link *link;
};

// A database file: our header, then the file of the layer below.
struct DbFile {
    sqlite3_file hdr;
    sqlite3_file *real;
    Link *link;
    // vOpen wraps a database only when its name fits here with its terminator; a longer name is
    // opened unwrapped.
    char name[512]; // key of the link
};

inline JournalFile *J(sqlite3_file *f) { return reinterpret_cast<JournalFile *>(f); }
inline const sqlite3_io_methods *M(JournalFile *j) { return j->real->pMethods; }

// The larger header size rounded up to a multiple of 8 so the lower file starts aligned: a 44-byte
// header would put it at 48.
constexpr int realOffset()
{
    return int((std::max(sizeof(JournalFile), sizeof(DbFile)) + 7) & ~size_t(7));
}

// bufLen is cleared before the write, so these bytes are not written again by a later call even
// when this write fails.
int flush(JournalFile *j)
{
    if (j->bufLen == 0) return SQLITE_OK;
    const int n = j->bufLen;
    j->bufLen = 0;
    return M(j)->xWrite(j->real, j->buf, n, j->bufOff);
}

// Detaches from the Link under the mutex first, so a database write no longer reaches this
// journal; then writes out, closes below and frees. The first error wins.
int jClose(sqlite3_file *f)
{
    JournalFile *j = J(f);
    if (j->link) {
        std::lock_guard<std::mutex> lock(g_linksMutex);
        // Another journal of the same database may have been attached since; only this one's
        // pointer is cleared.
        if (j->link->journal == j) j->link->journal = nullptr;
    }
    const int rc = flush(j);
    const int rc2 = M(j)->xClose(j->real);
    sqlite3_free(j->buf);
    j->buf = nullptr;
    return rc != SQLITE_OK ? rc : rc2;
}

// Writes out first so a read sees bytes still gathered.
int jRead(sqlite3_file *f, void *p, int n, sqlite3_int64 off)
{
    JournalFile *j = J(f);
    const int rc = flush(j);
    return rc != SQLITE_OK ? rc : M(j)->xRead(j->real, p, n, off);
}

int jWrite(sqlite3_file *f, const void *p, int n, sqlite3_int64 off)
{
    JournalFile *j = J(f);
    if (j->link && j->link->noSync) {
        // Nothing will sync this journal: gathering would only delay writes
        // the file relies on (a commit's header rewrite among them).
        const int rc = flush(j);
        return rc != SQLITE_OK ? rc : M(j)->xWrite(j->real, p, n, off);
    }
    // Gathers only a write that starts exactly where the gathered bytes end and still fits: 4096
    // bytes at offset 512, then 1024 at 4608, gives 5120 bytes gathered.
    if (j->bufLen > 0 && off == j->bufOff + j->bufLen && n <= kBufferBytes - j->bufLen) {
        std::memcpy(j->buf + j->bufLen, p, size_t(n));
        j->bufLen += n;
        return SQLITE_OK;
    }
    // Anything but an append to what is gathered: write that out first, so
    // the writes reach the file in the order they were made.
    const int rc = flush(j);
    if (rc != SQLITE_OK) return rc;
    // Writes of half the buffer or more (60 KB) go straight down after what was gathered.
    if (n >= kBufferBytes / 2) return M(j)->xWrite(j->real, p, n, off);
    if (!j->buf) j->buf = static_cast<char *>(sqlite3_malloc(kBufferBytes));
    // Without a buffer the write goes straight down; nothing is lost.
    if (!j->buf) return M(j)->xWrite(j->real, p, n, off);
    std::memcpy(j->buf, p, size_t(n));
    j->bufOff = off;
    j->bufLen = n;
    return SQLITE_OK;
}

int jTruncate(sqlite3_file *f, sqlite3_int64 size)
{
    JournalFile *j = J(f);
    const int rc = flush(j);
    return rc != SQLITE_OK ? rc : M(j)->xTruncate(j->real, size);
}

int jSync(sqlite3_file *f, int flags)
{
    JournalFile *j = J(f);
    const int rc = flush(j);
    return rc != SQLITE_OK ? rc : M(j)->xSync(j->real, flags);
}

// Writes out first so the size counts the gathered bytes.
int jFileSize(sqlite3_file *f, sqlite3_int64 *size)
{
    JournalFile *j = J(f);
    const int rc = flush(j);
    return rc != SQLITE_OK ? rc : M(j)->xFileSize(j->real, size);
}

// Lock calls change no contents and pass straight down without writing out.
int jLock(sqlite3_file *f, int l) { return M(J(f))->xLock(J(f)->real, l); }
int jUnlock(sqlite3_file *f, int l) { return M(J(f))->xUnlock(J(f)->real, l); }
int jCheckReservedLock(sqlite3_file *f, int *out) { return M(J(f))->xCheckReservedLock(J(f)->real, out); }

// Writes out before any file control, whatever the op.
int jFileControl(sqlite3_file *f, int op, void *arg)
{
    JournalFile *j = J(f);
    const int rc = flush(j);
    return rc != SQLITE_OK ? rc : M(j)->xFileControl(j->real, op, arg);
}

int jSectorSize(sqlite3_file *f) { return M(J(f))->xSectorSize(J(f)->real); }
int jDeviceCharacteristics(sqlite3_file *f) { return M(J(f))->xDeviceCharacteristics(J(f)->real); }

int jShmMap(sqlite3_file *f, int pg, int sz, int extend, void volatile **pp)
{
    return M(J(f))->xShmMap(J(f)->real, pg, sz, extend, pp);
}
int jShmLock(sqlite3_file *f, int offset, int n, int flags) { return M(J(f))->xShmLock(J(f)->real, offset, n, flags); }
void jShmBarrier(sqlite3_file *f) { M(J(f))->xShmBarrier(J(f)->real); }
int jShmUnmap(sqlite3_file *f, int del) { return M(J(f))->xShmUnmap(J(f)->real, del); }

// A fetch maps the file's bytes directly, so the gathered ones must be in the file first.
int jFetch(sqlite3_file *f, sqlite3_int64 off, int n, void **pp)
{
    JournalFile *j = J(f);
    const int rc = flush(j);
    if (rc != SQLITE_OK) return rc;
    return M(j)->xFetch(j->real, off, n, pp);
}
int jUnfetch(sqlite3_file *f, sqlite3_int64 off, void *p) { return M(J(f))->xUnfetch(J(f)->real, off, p); }

// The methods in the version of the file below: SQLite calls the shared
// memory methods only from version 2 on, fetch and unfetch from version 3.
const sqlite3_io_methods *journalMethods(int version)
{
    // One table per method-set version, so the reported iVersion matches the lower file's and
    // SQLite calls no method the lower file lacks; a version above 3 gets the version-3 table,
    // below 1 the version-1 table.
    static sqlite3_io_methods io[3];
    static std::once_flag once;
    std::call_once(once, [] {
        sqlite3_io_methods m{};
        m.xClose = jClose;
        m.xRead = jRead;
        m.xWrite = jWrite;
        m.xTruncate = jTruncate;
        m.xSync = jSync;
        m.xFileSize = jFileSize;
        m.xLock = jLock;
        m.xUnlock = jUnlock;
        m.xCheckReservedLock = jCheckReservedLock;
        m.xFileControl = jFileControl;
        m.xSectorSize = jSectorSize;
        m.xDeviceCharacteristics = jDeviceCharacteristics;
        m.xShmMap = jShmMap;
        m.xShmLock = jShmLock;
        m.xShmBarrier = jShmBarrier;
        m.xShmUnmap = jShmUnmap;
        m.xFetch = jFetch;
        m.xUnfetch = jUnfetch;
        for (int v = 1; v <= 3; ++v) {
            io[v - 1] = m;
            io[v - 1].iVersion = v;
        }
    });
    return &io[std::clamp(version, 1, 3) - 1];
}

// ---------------------------------------------------------------- database files

inline DbFile *D(sqlite3_file *f) { return reinterpret_cast<DbFile *>(f); }
inline const sqlite3_io_methods *DM(DbFile *d) { return d->real->pMethods; }

// What the journal gathered goes out before any page of its database.
int flushJournalOf(DbFile *d)
{
    // A database with no Link, or no journal attached, has nothing to write out.
    JournalFile *j = d->link ? d->link->journal : nullptr;
    return j ? flush(j) : SQLITE_OK;
}

// The lower file is closed first; the Link entry goes only with the last handle on the name and
// while no journal is attached.
int dClose(sqlite3_file *f)
{
    DbFile *d = D(f);
    const int rc = DM(d)->xClose(d->real);
    std::lock_guard<std::mutex> lock(g_linksMutex);
    if (d->link && --d->link->files <= 0 && !d->link->journal) g_links.erase(d->name);
    d->link = nullptr;
    return rc;
}
int dRead(sqlite3_file *f, void *p, int n, sqlite3_int64 off) { return DM(D(f))->xRead(D(f)->real, p, n, off); }
// The journal's gathered bytes go down before the page they guard.
int dWrite(sqlite3_file *f, const void *p, int n, sqlite3_int64 off)
{
    DbFile *d = D(f);
    const int rc = flushJournalOf(d);
    return rc != SQLITE_OK ? rc : DM(d)->xWrite(d->real, p, n, off);
}
int dTruncate(sqlite3_file *f, sqlite3_int64 size)
{
    DbFile *d = D(f);
    const int rc = flushJournalOf(d);
    return rc != SQLITE_OK ? rc : DM(d)->xTruncate(d->real, size);
}
int dSync(sqlite3_file *f, int flags) { return DM(D(f))->xSync(D(f)->real, flags); }
int dFileSize(sqlite3_file *f, sqlite3_int64 *size) { return DM(D(f))->xFileSize(D(f)->real, size); }
int dLock(sqlite3_file *f, int l) { return DM(D(f))->xLock(D(f)->real, l); }
int dUnlock(sqlite3_file *f, int l) { return DM(D(f))->xUnlock(D(f)->real, l); }
int dCheckReservedLock(sqlite3_file *f, int *out) { return DM(D(f))->xCheckReservedLock(D(f)->real, out); }

// Case-insensitive; any other value ("normal", "full", "1") leaves gathering on.
bool syncOff(const char *value)
{
    if (!value) return false;
    std::string v(value);
    for (char &c : v) c = char(std::tolower(static_cast<unsigned char>(c)));
    return v == "off" || v == "0" || v == "false" || v == "no";
}

int dFileControl(sqlite3_file *f, int op, void *arg)
{
    DbFile *d = D(f);
    if (op == SQLITE_FCNTL_PRAGMA && d->link) {
        // arg[1] the pragma's name, arg[2] its value (null when only read)
        char **a = static_cast<char **>(arg);
        if (a[1] && a[2] && sqlite3_stricmp(a[1], "synchronous") == 0) {
            if (syncOff(a[2])) {
                // Gathered bytes go out before writes start passing straight through, keeping
                // their order.
                const int rc = flushJournalOf(d);
                if (rc != SQLITE_OK) return rc;
                d->link->noSync = true;
            }
        }
    }
    const int rc = DM(d)->xFileControl(d->real, op, arg);
    if (op == SQLITE_FCNTL_VFSNAME && rc == SQLITE_OK) {
        // A layer over another names both: "halvora-journal/unix".
        char **out = static_cast<char **>(arg);
        // %z frees the name the layer below returned, so the caller is left owning only the
        // combined one.
        char *both = sqlite3_mprintf("%s/%z", kVfsName, *out);
        *out = both;
    }
    return rc;
}
int dSectorSize(sqlite3_file *f) { return DM(D(f))->xSectorSize(D(f)->real); }
int dDeviceCharacteristics(sqlite3_file *f) { return DM(D(f))->xDeviceCharacteristics(D(f)->real); }
int dShmMap(sqlite3_file *f, int pg, int sz, int extend, void volatile **pp)
{
    return DM(D(f))->xShmMap(D(f)->real, pg, sz, extend, pp);
}
int dShmLock(sqlite3_file *f, int offset, int n, int flags) { return DM(D(f))->xShmLock(D(f)->real, offset, n, flags); }
void dShmBarrier(sqlite3_file *f) { DM(D(f))->xShmBarrier(D(f)->real); }
int dShmUnmap(sqlite3_file *f, int del) { return DM(D(f))->xShmUnmap(D(f)->real, del); }
int dFetch(sqlite3_file *f, sqlite3_int64 off, int n, void **pp) { return DM(D(f))->xFetch(D(f)->real, off, n, pp); }
int dUnfetch(sqlite3_file *f, sqlite3_int64 off, void *p) { return DM(D(f))->xUnfetch(D(f)->real, off, p); }

const sqlite3_io_methods *dbMethods(int version)
{
    static sqlite3_io_methods io[3];
    static std::once_flag once;
    std::call_once(once, [] {
        sqlite3_io_methods m{};
        m.xClose = dClose;
        m.xRead = dRead;
        m.xWrite = dWrite;
        m.xTruncate = dTruncate;
        m.xSync = dSync;
        m.xFileSize = dFileSize;
        m.xLock = dLock;
        m.xUnlock = dUnlock;
        m.xCheckReservedLock = dCheckReservedLock;
        m.xFileControl = dFileControl;
        m.xSectorSize = dSectorSize;
        m.xDeviceCharacteristics = dDeviceCharacteristics;
        m.xShmMap = dShmMap;
        m.xShmLock = dShmLock;
        m.xShmBarrier = dShmBarrier;
        m.xShmUnmap = dShmUnmap;
        m.xFetch = dFetch;
        m.xUnfetch = dUnfetch;
        for (int v = 1; v <= 3; ++v) {
            io[v - 1] = m;
            io[v - 1].iVersion = v;
        }
    });
    return &io[std::clamp(version, 1, 3) - 1];
}

int vOpen(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *f, int flags, int *outFlags)
{
    // A null or too-long name, or any other kind of file, skips the wrapping below.
    if ((flags & SQLITE_OPEN_MAIN_DB) && name && std::strlen(name) < sizeof(DbFile::name)) {
        DbFile *d = D(f);
        std::memset(d, 0, sizeof *d);
        // The space behind the header that szOsFile reserves holds the lower file.
        d->real = reinterpret_cast<sqlite3_file *>(reinterpret_cast<char *>(f) + realOffset());
        std::memset(d->real, 0, size_t(g_base->szOsFile));
        const int rc = g_base->xOpen(g_base, name, d->real, flags, outFlags);
        // A failed open leaves hdr.pMethods null (from the memset), so SQLite will not call xClose
        // on it.
        if (!d->real->pMethods) return rc;
        std::strcpy(d->name, name);
        {
            std::lock_guard<std::mutex> lock(g_linksMutex);
            // std::map nodes never move, so this pointer stays valid while other names are
            // inserted or erased.
            d->link = &g_links[d->name];
            ++d->link->files;
        }
        // Methods of the lower file's version, as for journals.
        d->hdr.pMethods = dbMethods(d->real->pMethods->iVersion);
        return rc;
    }
    if (!(flags & SQLITE_OPEN_MAIN_JOURNAL)) {
        // Every other file is the layer below's own, in place.
        return g_base->xOpen(g_base, name, f, flags, outFlags);
    }
    JournalFile *j = J(f);
    std::memset(j, 0, sizeof *j);
    j->real = reinterpret_cast<sqlite3_file *>(reinterpret_cast<char *>(f) + realOffset());
    std::memset(j->real, 0, size_t(g_base->szOsFile));
    // The lower file lives behind the header, as for a database.
    const int rc = g_base->xOpen(g_base, name, j->real, flags, outFlags);
    // With methods set SQLite calls xClose even after a failed open.
    j->hdr.pMethods = j->real->pMethods ? journalMethods(j->real->pMethods->iVersion) : nullptr;
    if (j->hdr.pMethods && name) {
        // The journal of "<db>" is "<db>-journal".
        std::string db(name);
        const std::string suffix = "-journal";
        // Only a name longer than the suffix and ending in it is looked up; the Link must already
        // exist, none is made here.
        if (db.size() > suffix.size() && db.compare(db.size() - suffix.size(), suffix.size(), suffix) == 0) {
            db.resize(db.size() - suffix.size());
            std::lock_guard<std::mutex> lock(g_linksMutex);
            const auto it = g_links.find(db);
            if (it != g_links.end()) {
                j->link = &it->second;
                // Replaces any journal attached earlier to the same database.
                j->link->journal = j;
            }
        }
    }
    return rc;
}

int vDelete(sqlite3_vfs *, const char *name, int syncDir) { return g_base->xDelete(g_base, name, syncDir); }
int vAccess(sqlite3_vfs *, const char *name, int flags, int *out) { return g_base->xAccess(g_base, name, flags, out); }
int vFullPathname(sqlite3_vfs *, const char *name, int n, char *out) { return g_base->xFullPathname(g_base, name, n, out); }
void *vDlOpen(sqlite3_vfs *, const char *name) { return g_base->xDlOpen(g_base, name); }
void vDlError(sqlite3_vfs *, int n, char *msg) { g_base->xDlError(g_base, n, msg); }
void (*vDlSym(sqlite3_vfs *, void *h, const char *sym))(void) { return g_base->xDlSym(g_base, h, sym); }
void vDlClose(sqlite3_vfs *, void *h) { g_base->xDlClose(g_base, h); }
int vRandomness(sqlite3_vfs *, int n, char *out) { return g_base->xRandomness(g_base, n, out); }
int vSleep(sqlite3_vfs *, int us) { return g_base->xSleep(g_base, us); }
int vCurrentTime(sqlite3_vfs *, double *t) { return g_base->xCurrentTime(g_base, t); }
// The lower VFS may lack this method; 0 is returned then.
int vGetLastError(sqlite3_vfs *, int n, char *msg) { return g_base->xGetLastError ? g_base->xGetLastError(g_base, n, msg) : 0; }
int vCurrentTimeInt64(sqlite3_vfs *, sqlite3_int64 *t) { return g_base->xCurrentTimeInt64(g_base, t); }
int vSetSystemCall(sqlite3_vfs *, const char *name, sqlite3_syscall_ptr p) { return g_base->xSetSystemCall(g_base, name, p); }
sqlite3_syscall_ptr vGetSystemCall(sqlite3_vfs *, const char *name) { return g_base->xGetSystemCall(g_base, name); }
const char *vNextSystemCall(sqlite3_vfs *, const char *name) { return g_base->xNextSystemCall(g_base, name); }

} // namespace

// Runs once per process; without a default VFS nothing is registered, though the name is still
// returned and a connection naming it will find no such VFS.
const char *installJournalBuffer()
{
    static std::once_flag once;
    std::call_once(once, [] {
        sqlite3_vfs *base = sqlite3_vfs_find(nullptr);
        if (!base) return;
        g_base = base;
        sqlite3_vfs v{};
        // Capped at 3, the highest version whose fields are filled here.
        v.iVersion = base->iVersion < 3 ? base->iVersion : 3;
        // Room for the larger header plus the lower layer's file, as vOpen lays them out.
        v.szOsFile = realOffset() + base->szOsFile;
        v.mxPathname = base->mxPathname;
        v.zName = kVfsName;
        v.xOpen = vOpen;
        v.xDelete = vDelete;
        v.xAccess = vAccess;
        v.xFullPathname = vFullPathname;
        // Optional methods are offered only where the lower VFS has them.
        v.xDlOpen = base->xDlOpen ? vDlOpen : nullptr;
        v.xDlError = base->xDlError ? vDlError : nullptr;
        v.xDlSym = base->xDlSym ? vDlSym : nullptr;
        v.xDlClose = base->xDlClose ? vDlClose : nullptr;
        v.xRandomness = vRandomness;
        v.xSleep = vSleep;
        v.xCurrentTime = vCurrentTime;
        v.xGetLastError = vGetLastError;
        if (v.iVersion >= 2) v.xCurrentTimeInt64 = base->xCurrentTimeInt64 ? vCurrentTimeInt64 : nullptr;
        if (v.iVersion >= 3) {
            v.xSetSystemCall = base->xSetSystemCall ? vSetSystemCall : nullptr;
            v.xGetSystemCall = base->xGetSystemCall ? vGetSystemCall : nullptr;
            v.xNextSystemCall = base->xNextSystemCall ? vNextSystemCall : nullptr;
        }
        g_vfs = v;
        // Not made the default (0): only connections that name this VFS use it.
        sqlite3_vfs_register(&g_vfs, 0);
    });
    return kVfsName;
}
