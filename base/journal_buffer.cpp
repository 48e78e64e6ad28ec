#include "base/journal_buffer.h"

#include <sqlite3.h>
#include <algorithm>
#include <cstring>
#include <mutex>

namespace {

// The unix file layer writes at most 128 KB less one byte in one call.
constexpr int kBufferBytes = 120 * 1024;

sqlite3_vfs *g_base = nullptr;
sqlite3_vfs g_vfs;

// A rollback journal: our header, then the file of the layer below.
struct JournalFile {
    sqlite3_file hdr;
    sqlite3_file *real;
    char *buf;
    sqlite3_int64 bufOff; // file offset of buf[0]
    int bufLen;
};

inline JournalFile *J(sqlite3_file *f) { return reinterpret_cast<JournalFile *>(f); }
inline const sqlite3_io_methods *M(JournalFile *j) { return j->real->pMethods; }

constexpr int realOffset() { return int((sizeof(JournalFile) + 7) & ~size_t(7)); }

int flush(JournalFile *j)
{
    if (j->bufLen == 0) return SQLITE_OK;
    const int n = j->bufLen;
    j->bufLen = 0;
    return M(j)->xWrite(j->real, j->buf, n, j->bufOff);
}

int jClose(sqlite3_file *f)
{
    JournalFile *j = J(f);
    const int rc = flush(j);
    const int rc2 = M(j)->xClose(j->real);
    sqlite3_free(j->buf);
    j->buf = nullptr;
    return rc != SQLITE_OK ? rc : rc2;
}

int jRead(sqlite3_file *f, void *p, int n, sqlite3_int64 off)
{
    JournalFile *j = J(f);
    const int rc = flush(j);
    return rc != SQLITE_OK ? rc : M(j)->xRead(j->real, p, n, off);
}

int jWrite(sqlite3_file *f, const void *p, int n, sqlite3_int64 off)
{
    JournalFile *j = J(f);
    if (j->bufLen > 0 && off == j->bufOff + j->bufLen && n <= kBufferBytes - j->bufLen) {
        std::memcpy(j->buf + j->bufLen, p, size_t(n));
        j->bufLen += n;
        return SQLITE_OK;
    }
    // Anything but an append to what is gathered: write that out first, so
    // the writes reach the file in the order they were made.
    const int rc = flush(j);
    if (rc != SQLITE_OK) return rc;
    if (n >= kBufferBytes / 2) return M(j)->xWrite(j->real, p, n, off);
    if (!j->buf) j->buf = static_cast<char *>(sqlite3_malloc(kBufferBytes));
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

int jFileSize(sqlite3_file *f, sqlite3_int64 *size)
{
    JournalFile *j = J(f);
    const int rc = flush(j);
    return rc != SQLITE_OK ? rc : M(j)->xFileSize(j->real, size);
}

int jLock(sqlite3_file *f, int l) { return M(J(f))->xLock(J(f)->real, l); }
int jUnlock(sqlite3_file *f, int l) { return M(J(f))->xUnlock(J(f)->real, l); }
int jCheckReservedLock(sqlite3_file *f, int *out) { return M(J(f))->xCheckReservedLock(J(f)->real, out); }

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

int vOpen(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *f, int flags, int *outFlags)
{
    if (!(flags & SQLITE_OPEN_MAIN_JOURNAL)) {
        // Every other file is the layer below's own, in place.
        return g_base->xOpen(g_base, name, f, flags, outFlags);
    }
    JournalFile *j = J(f);
    std::memset(j, 0, sizeof *j);
    j->real = reinterpret_cast<sqlite3_file *>(reinterpret_cast<char *>(f) + realOffset());
    std::memset(j->real, 0, size_t(g_base->szOsFile));
    const int rc = g_base->xOpen(g_base, name, j->real, flags, outFlags);
    // With methods set SQLite calls xClose even after a failed open.
    j->hdr.pMethods = j->real->pMethods ? journalMethods(j->real->pMethods->iVersion) : nullptr;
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
int vGetLastError(sqlite3_vfs *, int n, char *msg) { return g_base->xGetLastError ? g_base->xGetLastError(g_base, n, msg) : 0; }
int vCurrentTimeInt64(sqlite3_vfs *, sqlite3_int64 *t) { return g_base->xCurrentTimeInt64(g_base, t); }
int vSetSystemCall(sqlite3_vfs *, const char *name, sqlite3_syscall_ptr p) { return g_base->xSetSystemCall(g_base, name, p); }
sqlite3_syscall_ptr vGetSystemCall(sqlite3_vfs *, const char *name) { return g_base->xGetSystemCall(g_base, name); }
const char *vNextSystemCall(sqlite3_vfs *, const char *name) { return g_base->xNextSystemCall(g_base, name); }

} // namespace

void installJournalBuffer()
{
    static std::once_flag once;
    std::call_once(once, [] {
        sqlite3_vfs *base = sqlite3_vfs_find(nullptr);
        if (!base) return;
        g_base = base;
        sqlite3_vfs v{};
        v.iVersion = base->iVersion < 3 ? base->iVersion : 3;
        v.szOsFile = realOffset() + base->szOsFile;
        v.mxPathname = base->mxPathname;
        v.zName = "halvora-journal";
        v.xOpen = vOpen;
        v.xDelete = vDelete;
        v.xAccess = vAccess;
        v.xFullPathname = vFullPathname;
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
        sqlite3_vfs_register(&g_vfs, 1);
    });
}
