#include "base/sql_conn.h"
#include "base/paths.h"
#include "base/numbers.h"
#include "base/clock.h"
#include "base/file_use.h"
#include "base/lock_wait.h"
#include "base/journal_buffer.h"
#include "base/text_safe.h"

#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QMutex>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QUrl>
#include <QUuid>
#include <sqlite3.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <charconv>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

// ---------------------------------------------------------------- errors

SqlError::SqlError(int code, int extended, const QString &message, const QString &sql)
    : std::runtime_error(message.toStdString()), m_code(code), m_ext(extended), m_message(message), m_sql(sql)
{
}

bool SqlError::isFatal() const { return m_code == SQLITE_NOTADB || m_code == SQLITE_CORRUPT; }
bool SqlError::isBusy() const { return m_code == SQLITE_BUSY || m_code == SQLITE_LOCKED; }
bool SqlError::isCantOpen() const { return m_code == SQLITE_CANTOPEN; }
bool SqlError::isUniqueViolation() const { return m_ext == SQLITE_CONSTRAINT_UNIQUE; }
SqlError SqlError::misuse(const QString &message, const QString &sql) { return SqlError(SQLITE_MISUSE, SQLITE_MISUSE, message, sql); }
SqlError SqlError::error(const QString &message, const QString &sql) { return SqlError(SQLITE_ERROR, SQLITE_ERROR, message, sql); }
SqlError SqlError::busy(const QString &message) { return SqlError(SQLITE_BUSY, SQLITE_BUSY, message); }

qint64 Connection::totalChanges() const { return m_db ? sqlite3_total_changes64(m_db) : -1; }

qint64 Connection::dataVersion()
{
    if (!m_db) return -1;
    const QString v = scalar(QStringLiteral("pragma data_version"));
    return v.toLongLong();
}

// ---------------------------------------------------------------- value text

QString numText(double v)
{
    if (!std::isfinite(v)) return nonFiniteText(v);
    if (v == 0) return QStringLiteral("0");
    // 15 significant digits, then written out without an exponent.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", v);
    // buf: [-]d.dddddddddddddde[+-]xx
    QByteArray s(buf);
    bool neg = s.startsWith('-');
    if (neg) s.remove(0, 1);
    int epos = s.indexOf('e');
    int exp = s.mid(epos + 1).toInt();
    QByteArray digits = s.left(1) + s.mid(2, epos - 2); // 15 digits
    while (digits.size() > 1 && digits.endsWith('0')) digits.chop(1);
    // value = 0.d1d2... * 10^(exp+1)
    int point = exp + 1; // digits before the decimal point
    QByteArray out;
    if (point <= 0) {
        out = "0." + QByteArray(-point, '0') + digits;
    } else if (point >= digits.size()) {
        out = digits + QByteArray(point - digits.size(), '0');
    } else {
        out = digits.left(point) + "." + digits.mid(point);
    }
    if (neg) out.prepend('-');
    return QString::fromLatin1(out);
}

static bool isBitType(const QByteArray &decl)
{
    return decl.size() >= 3 && qstrnicmp(decl.constData(), "bit", 3) == 0;
}

QString valueText(const QVariant &v, const QByteArray &declType)
{
    if (!v.isValid() || v.isNull()) return QString();
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Bool:
        if (isBitType(declType)) return v.toLongLong() != 0 ? QStringLiteral("True") : QStringLiteral("False");
        return QString::number(v.toLongLong());
    case QMetaType::Double:
        if (isBitType(declType)) return v.toDouble() != 0 ? QStringLiteral("True") : QStringLiteral("False");
        return numText(v.toDouble());
    case QMetaType::QByteArray:
        return QString::fromUtf8(v.toByteArray());
    default:
        return v.toString();
    }
}

// ---------------------------------------------------------------- ResultSet

int ResultSet::col(const QString &name) const
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

int ResultSet::checkedCol(const QString &name) const
{
    int c = col(name);
    if (c < 0) throw SqlError(SQLITE_ERROR, SQLITE_ERROR, QStringLiteral("no such column in result: ") + name);
    return c;
}

QVariant ResultSet::value(int row, int c) const
{
    if (row < 0 || row >= rows.size() || c < 0 || c >= columns.size()) return {};
    return rows[row][c];
}
QVariant ResultSet::value(int row, const QString &name) const { return value(row, checkedCol(name)); }
QString ResultSet::text(int row, int c) const
{
    return valueText(value(row, c), c >= 0 && c < declTypes.size() ? declTypes[c] : QByteArray());
}
QString ResultSet::text(int row, const QString &name) const { return text(row, checkedCol(name)); }
double ResultSet::num(int row, int c) const
{
    QVariant v = value(row, c);
    if (v.isNull()) return 0;
    if (v.typeId() == QMetaType::QString) return v.toString().trimmed().toDouble();
    return v.toDouble();
}
double ResultSet::num(int row, const QString &name) const { return num(row, checkedCol(name)); }
bool ResultSet::isNull(int row, int c) const { return value(row, c).isNull(); }

// ---------------------------------------------------------------- dialect functions

namespace {
QString argText(sqlite3_value *v)
{
    const unsigned char *t = sqlite3_value_text(v);
    return t ? QString::fromUtf8(reinterpret_cast<const char *>(t), sqlite3_value_bytes(v)) : QString();
}
void resultText(sqlite3_context *ctx, const QString &s)
{
    QByteArray b = s.toUtf8();
    sqlite3_result_text(ctx, b.constData(), b.size(), SQLITE_TRANSIENT);
}

bool readsAsNumber(const QString &s, double *out = nullptr)
{
    QString t = s.trimmed();
    if (t.isEmpty()) return false;
    bool ok = false;
    double d = t.toDouble(&ok);
    if (ok && out) *out = d;
    return ok;
}

void fnIsNumeric(sqlite3_context *ctx, int, sqlite3_value **a)
{
    int t = sqlite3_value_type(a[0]);
    if (t == SQLITE_INTEGER || t == SQLITE_FLOAT) { sqlite3_result_int(ctx, 1); return; }
    if (t == SQLITE_NULL) { sqlite3_result_int(ctx, 0); return; }
    sqlite3_result_int(ctx, readsAsNumber(argText(a[0])) ? 1 : 0);
}
void fnLen(sqlite3_context *ctx, int, sqlite3_value **a)
{
    if (sqlite3_value_type(a[0]) == SQLITE_NULL) { sqlite3_result_null(ctx); return; }
    sqlite3_result_int(ctx, int(argText(a[0]).size()));
}
void fnLeft(sqlite3_context *ctx, int, sqlite3_value **a)
{
    if (sqlite3_value_type(a[0]) == SQLITE_NULL) { sqlite3_result_null(ctx); return; }
    resultText(ctx, argText(a[0]).left(qMax(0, sqlite3_value_int(a[1]))));
}
void fnRight(sqlite3_context *ctx, int, sqlite3_value **a)
{
    if (sqlite3_value_type(a[0]) == SQLITE_NULL) { sqlite3_result_null(ctx); return; }
    resultText(ctx, argText(a[0]).right(qMax(0, sqlite3_value_int(a[1]))));
}
void fnMid(sqlite3_context *ctx, int n, sqlite3_value **a)
{
    if (sqlite3_value_type(a[0]) == SQLITE_NULL) { sqlite3_result_null(ctx); return; }
    QString s = argText(a[0]);
    int start = qMax(1, sqlite3_value_int(a[1]));
    int len = n > 2 ? qMax(0, sqlite3_value_int(a[2])) : -1;
    resultText(ctx, s.mid(start - 1, len));
}
QDateTime parseWhen(const QString &s)
{
    QString t = s.trimmed();
    for (const char *f : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd"}) {
        QDateTime d = QDateTime::fromString(t.left(int(strlen(f))), QString::fromLatin1(f));
        if (d.isValid()) return d;
    }
    return {};
}
void fnDateDiff(sqlite3_context *ctx, int, sqlite3_value **a)
{
    QString unit = argText(a[0]).toLower();
    QDateTime d1 = parseWhen(argText(a[1])), d2 = parseWhen(argText(a[2]));
    if (!d1.isValid() || !d2.isValid()) { sqlite3_result_null(ctx); return; }
    // As the old engine counts: boundaries crossed (calendar weeks from
    // Sunday for "ww", whole hours and minutes by the clock), except "w",
    // which is whole weeks of seven days.
    const QDate da = d1.date(), db = d2.date();
    const auto secsOf = [](const QDateTime &d) { return qint64(d.date().toJulianDay()) * 86400 + d.time().msecsSinceStartOfDay() / 1000; };
    const auto floorDiv = [](qint64 x, qint64 n) { return x >= 0 ? x / n : -((-x + n - 1) / n); };
    qint64 r = 0;
    if (unit == "d" || unit == "y")
        r = da.daysTo(db);
    else if (unit == "w")
        r = da.daysTo(db) / 7;
    else if (unit == "ww") // the Sunday on or before each date
        r = da.addDays(-(da.dayOfWeek() % 7)).daysTo(db.addDays(-(db.dayOfWeek() % 7))) / 7;
    else if (unit == "m")
        r = (db.year() - da.year()) * 12 + (db.month() - da.month());
    else if (unit == "q")
        r = (db.year() - da.year()) * 4 + ((db.month() - 1) / 3 - (da.month() - 1) / 3);
    else if (unit == "yyyy")
        r = db.year() - da.year();
    else if (unit == "h")
        r = floorDiv(secsOf(d2), 3600) - floorDiv(secsOf(d1), 3600);
    else if (unit == "n")
        r = floorDiv(secsOf(d2), 60) - floorDiv(secsOf(d1), 60);
    else if (unit == "s")
        r = secsOf(d2) - secsOf(d1);
    else { sqlite3_result_null(ctx); return; }
    sqlite3_result_int64(ctx, r);
}
// date() and now() without arguments: the local date and time of the
// program's clock (SQLite's own date() is UTC).
void fnToday(sqlite3_context *ctx, int, sqlite3_value **) { resultText(ctx, todayText()); }
void fnNow(sqlite3_context *ctx, int, sqlite3_value **) { resultText(ctx, nowText()); }
void fnVal(sqlite3_context *ctx, int, sqlite3_value **a)
{
    int t = sqlite3_value_type(a[0]);
    if (t == SQLITE_INTEGER || t == SQLITE_FLOAT) { sqlite3_result_value(ctx, a[0]); return; }
    QString s = argText(a[0]).trimmed();
    // leading numeric part
    int i = 0;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
    while (i < s.size() && (s[i].isDigit() || s[i] == '.')) ++i;
    sqlite3_result_double(ctx, s.left(i).toDouble());
}
} // namespace

void Connection::registerFunctions()
{
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function(m_db, "isnumeric", 1, flags, nullptr, fnIsNumeric, nullptr, nullptr);
    sqlite3_create_function(m_db, "len", 1, flags, nullptr, fnLen, nullptr, nullptr);
    sqlite3_create_function(m_db, "leftstr", 2, flags, nullptr, fnLeft, nullptr, nullptr);
    sqlite3_create_function(m_db, "rightstr", 2, flags, nullptr, fnRight, nullptr, nullptr);
    sqlite3_create_function(m_db, "mid", 2, flags, nullptr, fnMid, nullptr, nullptr);
    sqlite3_create_function(m_db, "mid", 3, flags, nullptr, fnMid, nullptr, nullptr);
    sqlite3_create_function(m_db, "datediff", 3, flags, nullptr, fnDateDiff, nullptr, nullptr);
    sqlite3_create_function(m_db, "cdbl", 1, flags, nullptr, fnVal, nullptr, nullptr);
    sqlite3_create_function(m_db, "val", 1, flags, nullptr, fnVal, nullptr, nullptr);
    sqlite3_create_function(m_db, "date", 0, SQLITE_UTF8, nullptr, fnToday, nullptr, nullptr);
    sqlite3_create_function(m_db, "now", 0, SQLITE_UTF8, nullptr, fnNow, nullptr, nullptr);
}

// ---------------------------------------------------------------- Connection

namespace {
// Lists are read whole (a detail of 100,000 rows is some 100 MB of rows and
// texts). Freed, the C library gives the top of its heap back to the system
// at once, and the next list faults every page of it in again: on a virtual
// machine that costs more than the query itself. The process keeps up to
// 256 MB of freed heap for the next list; only single blocks above 32 MB are
// mapped apart and given back when freed.
void keepHeapForTheNextList()
{
#if defined(__GLIBC__)
    static const bool done = [] {
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
        return true;
    }();
    Q_UNUSED(done);
#endif
}

LockWaitObserver &lockWaitObserver()
{
    static LockWaitObserver o;
    return o;
}

qint64 monotonicNs()
{
    static QElapsedTimer t = [] {
        QElapsedTimer e;
        e.start();
        return e;
    }();
    return t.nsecsElapsed();
}

// The wait of one connection, kept beside its handle (the busy handler gets
// it as its argument; connections of other threads have their own).
struct WaitState {
    const Connection *conn = nullptr;
    qint64 startNs = 0;
    qint64 lastToldMs = 0;
    std::atomic<qint64> longestMs{0};
};

struct WaitStates {
    QMutex mutex;
    QHash<const sqlite3 *, WaitState *> byHandle;
};
WaitStates &waitStates()
{
    static WaitStates w;
    return w;
}

WaitState *addWaitState(const sqlite3 *handle, const Connection *conn)
{
    auto *w = new WaitState;
    w->conn = conn;
    QMutexLocker lock(&waitStates().mutex);
    delete waitStates().byHandle.value(handle);
    waitStates().byHandle.insert(handle, w);
    return w;
}

void dropWaitState(const sqlite3 *handle)
{
    QMutexLocker lock(&waitStates().mutex);
    delete waitStates().byHandle.take(handle);
}

// SQLite calls this while another connection holds the lock a statement
// needs; it answers whether to try again. Short sleeps: a file lock has no
// queue, so a waiter that looks often gets the book in the short gap another
// workstation's long work leaves between its commits.
int busyHandler(void *state, int count)
{
    WaitState &w = *static_cast<WaitState *>(state);
    const qint64 now = monotonicNs();
    if (count == 0) {
        w.startNs = now;
        w.lastToldMs = 0;
    }
    const qint64 waited = (now - w.startNs) / 1000000;
    if (waited > w.longestMs) w.longestMs = waited;
    const int limit = w.conn->busyTimeout();
    if (waited >= limit) return 0;
    if (waited - w.lastToldMs >= 100) {
        w.lastToldMs = waited;
        if (const LockWaitObserver &o = lockWaitObserver()) o(waited);
    }
    static const int kSleepMs[] = {1, 2, 2, 5, 5};
    const int ms = count < int(std::size(kSleepMs)) ? kSleepMs[count] : 8;
    sqlite3_sleep(int(std::min<qint64>(ms, std::max<qint64>(1, limit - waited))));
    return 1;
}
} // namespace

LockWaitObserver setLockWaitObserver(LockWaitObserver observer)
{
    LockWaitObserver old = std::move(lockWaitObserver());
    lockWaitObserver() = std::move(observer);
    return old;
}

void tellLockWait(qint64 waitedMs)
{
    if (const LockWaitObserver &o = lockWaitObserver()) o(waitedMs);
}

qint64 longestLockWaitMs(const Connection &c)
{
    QMutexLocker lock(&waitStates().mutex);
    const WaitState *w = waitStates().byHandle.value(c.handle());
    return w ? w->longestMs.load() : 0;
}

Connection::Connection(const QString &name) : m_name(name) { m_busyMs = kLockWaitMs; }

Connection::~Connection() { close(); }

SqlError Connection::errorOf(int rc, const QString &sql) const
{
    int ext = m_db ? sqlite3_extended_errcode(m_db) : rc;
    QString msg = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString::fromUtf8(sqlite3_errstr(rc));
    int primary = rc & 0xff;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        msg = kDbLockedMessage;
    else if (ext == SQLITE_READONLY_DBMOVED)
        msg = kBookReplacedMessage;
    // A write that cannot make its journal beside the book: the folder says why.
    else if ((primary == SQLITE_READONLY || primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN) && !m_path.isEmpty())
        if (const QString folder = unwritableBookFolderMessage(m_path); !folder.isEmpty()) msg = folder;
    return SqlError(primary, ext, msg, sql);
}

void Connection::raise(int rc, const QString &sql) { throw errorOf(rc, sql); }

void Connection::open(const QString &path, bool create)
{
    close();
    keepHeapForTheNextList();
    // Journal appends gathered until SQLite syncs them (base/journal_buffer.h),
    // on this connection only: it is named in the file's URI.
    const char *vfs = installJournalBuffer();
    QFileInfo fi(path);
    if (!create && !fi.exists())
        throw SqlError(SQLITE_CANTOPEN, SQLITE_CANTOPEN, QStringLiteral("数据库文件不存在：") + path);
    if (create && !fi.exists()) createPrivateFile(fi.absoluteFilePath());

    // The connection itself is a QtSql one; we keep its sqlite3 handle.
    QString qtName = m_name + QLatin1Char('#') + QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), qtName);
        db.setDatabaseName(QUrl::fromLocalFile(fi.absoluteFilePath()).toString(QUrl::FullyEncoded) +
                           QStringLiteral("?vfs=") + QLatin1String(vfs));
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1;QSQLITE_OPEN_URI").arg(m_busyMs));
        if (!db.open()) {
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(qtName);
            throw SqlError(SQLITE_CANTOPEN, SQLITE_CANTOPEN, QStringLiteral("数据库文件无法打开：") + path);
        }
        QVariant h = db.driver()->handle();
        if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0 || !*static_cast<sqlite3 **>(h.data())) {
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(qtName);
            throw SqlError(SQLITE_CANTOPEN, SQLITE_CANTOPEN, QStringLiteral("no sqlite handle for ") + path);
        }
        m_db = *static_cast<sqlite3 **>(h.data());
    }
    m_qtName = qtName;
    ++m_openSerial;
    m_path = fi.absoluteFilePath();
    // Other processes can tell the file is open (base/file_use.h); a folder
    // that takes no lock is refused before anything is read or written.
    if (!markFileInUse(m_path)) {
        const QString refusal = noFileLocksMessage(m_path);
        m_db = nullptr;
        {
            QSqlDatabase db = QSqlDatabase::database(m_qtName, false);
            if (db.isOpen()) db.close();
        }
        QSqlDatabase::removeDatabase(m_qtName);
        m_path.clear();
        throw SqlError(SQLITE_CANTOPEN, SQLITE_IOERR_LOCK, refusal);
    }
    sqlite3_busy_handler(m_db, busyHandler, addWaitState(m_db, this));
    sqlite3_extended_result_codes(m_db, 1);
    registerFunctions();
    try {
        // Touch the schema: a file that is not a database fails here.
        select(QStringLiteral("select count(*) from sqlite_master"));
        // One file that copies cleanly: rollback journal, never WAL.
        execScript(QStringLiteral("pragma journal_mode=delete; pragma foreign_keys=off; pragma synchronous=full"));
        // A page cache that holds the ledger pages a posting walks (64 MB at
        // most; it grows only as pages are read).
        execScript(QStringLiteral("pragma cache_size=-65536"));
    } catch (...) {
        close();
        throw;
    }
}

bool Connection::fileReplaced() const
{
    int moved = 0;
    return m_db && sqlite3_file_control(m_db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved != 0;
}

void Connection::clearCache()
{
    for (sqlite3_stmt *st : std::as_const(m_cache)) sqlite3_finalize(st);
    m_cache.clear();
}

void Connection::close()
{
    clearCache();
    if (m_db) {
        sqlite3_busy_handler(m_db, nullptr, nullptr);
        dropWaitState(m_db);
        m_db = nullptr;
        {
            QSqlDatabase db = QSqlDatabase::database(m_qtName, false);
            if (db.isOpen()) db.close();
        }
        QSqlDatabase::removeDatabase(m_qtName);
        leaveWriteGate();
        unmarkFileInUse(m_path);
    }
    m_txDepth = 0;
    m_path.clear();
}

void Connection::setBusyTimeout(int ms) { m_busyMs = ms; }

void Connection::checkTransactionAlive(const QString &sql)
{
    // Inside a Transaction the engine may have rolled everything back by itself
    // (disk full, I/O error, a conflict clause that rolls back). Running on
    // would write outside any transaction, one statement at a time.
    if (m_txDepth > 0 && sqlite3_get_autocommit(m_db))
        throw SqlError(SQLITE_ABORT, SQLITE_ABORT_ROLLBACK,
                       QStringLiteral("the transaction was rolled back by the database engine"), sql);
}

sqlite3_stmt *Connection::prepare(const QString &sql)
{
    if (!m_db) throw SqlError(SQLITE_MISUSE, SQLITE_MISUSE, QStringLiteral("数据库未连接"), sql);
    checkTransactionAlive(sql);
    auto it = m_cache.find(sql);
    if (it != m_cache.end()) {
        sqlite3_stmt *st = it.value();
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        return st;
    }
    QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt *st = nullptr;
    const char *tail = nullptr;
    int rc = sqlite3_prepare_v2(m_db, utf8.constData(), utf8.size(), &st, &tail);
    if (rc != SQLITE_OK) raise(rc, sql);
    if (!st) throw SqlError(SQLITE_ERROR, SQLITE_ERROR, QStringLiteral("empty statement"), sql);
    // One statement per call: a second one after ';' would be dropped unseen.
    if (tail && tail < utf8.constData() + utf8.size()) {
        sqlite3_stmt *next = nullptr;
        int rc2 = sqlite3_prepare_v2(m_db, tail, int(utf8.constData() + utf8.size() - tail), &next, nullptr);
        if (next || rc2 != SQLITE_OK) {
            sqlite3_finalize(next);
            sqlite3_finalize(st);
            throw SqlError(SQLITE_ERROR, SQLITE_ERROR, QStringLiteral("more than one statement in one call"), sql);
        }
    }
    if (m_cache.size() > 400) clearCache();
    m_cache.insert(sql, st);
    return st;
}

void Connection::bindAll(sqlite3_stmt *st, const Params &params, const QString &sql)
{
    int n = sqlite3_bind_parameter_count(st);
    if (n != params.size())
        throw SqlError(SQLITE_RANGE, SQLITE_RANGE,
                       QStringLiteral("statement expects %1 values, got %2").arg(n).arg(params.size()), sql);
    for (int i = 0; i < n; ++i) {
        const QVariant &v = params[i];
        int idx = i + 1, rc = SQLITE_OK;
        if (!v.isValid() || v.isNull()) {
            rc = sqlite3_bind_null(st, idx);
        } else {
            switch (v.typeId()) {
            case QMetaType::Bool: rc = sqlite3_bind_int(st, idx, v.toBool() ? 1 : 0); break;
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::Short:
            case QMetaType::UShort:
            case QMetaType::Long:
            case QMetaType::ULong:
            case QMetaType::SChar:
            case QMetaType::UChar: rc = sqlite3_bind_int64(st, idx, v.toLongLong()); break;
            case QMetaType::ULongLong: {
                const qulonglong u = v.toULongLong();
                rc = u > qulonglong(std::numeric_limits<qint64>::max()) ? sqlite3_bind_double(st, idx, double(u))
                                                                       : sqlite3_bind_int64(st, idx, qint64(u));
                break;
            }
            case QMetaType::Double: rc = sqlite3_bind_double(st, idx, v.toDouble()); break;
            case QMetaType::Float: {
                // the float's own shortest decimal (0.1f is 0.1, not 0.100000001490116)
                char buf[32];
                auto r = std::to_chars(buf, buf + sizeof buf, v.toFloat());
                rc = sqlite3_bind_double(st, idx, std::strtod(std::string(buf, r.ptr).c_str(), nullptr));
                break;
            }
            case QMetaType::QByteArray: {
                QByteArray b = v.toByteArray();
                rc = sqlite3_bind_blob(st, idx, b.constData(), b.size(), SQLITE_TRANSIENT);
                break;
            }
            case QMetaType::QDate: {
                QByteArray b = v.toDate().toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
                rc = sqlite3_bind_text(st, idx, b.constData(), b.size(), SQLITE_TRANSIENT);
                break;
            }
            case QMetaType::QDateTime: {
                QByteArray b = v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
                rc = sqlite3_bind_text(st, idx, b.constData(), b.size(), SQLITE_TRANSIENT);
                break;
            }
            default: {
                const QString text = v.toString();
                // Refused rather than stored as "?" (two codes could become one).
                if (hasLoneSurrogate(text)) throw SqlError(SQLITE_MISMATCH, SQLITE_MISMATCH, kUnstorableTextMessage, sql);
                QByteArray b = text.toUtf8();
                rc = sqlite3_bind_text(st, idx, b.constData(), b.size(), SQLITE_TRANSIENT);
            }
            }
        }
        if (rc != SQLITE_OK) raise(rc, sql);
    }
}

ResultSet Connection::select(const QString &sql, const Params &params)
{
    sqlite3_stmt *st = prepare(sql);
    ResultSet rs;
    struct LastText {
        std::string bytes;
        QString text;
        bool valid = false;
    };
    std::vector<LastText> lastText;
    try {
        bindAll(st, params, sql);
        int nc = -1;
        for (;;) {
            int rc = sqlite3_step(st);
            // The columns are read after the first step: a cached statement
            // is prepared again there when the schema changed meanwhile
            // (a column added or dropped), and only then shows the new ones.
            if (nc < 0) {
                nc = sqlite3_column_count(st);
                rs.columns.reserve(nc);
                rs.declTypes.reserve(nc);
                for (int c = 0; c < nc; ++c) {
                    rs.columns << QString::fromUtf8(sqlite3_column_name(st, c));
                    const char *d = sqlite3_column_decltype(st, c);
                    rs.declTypes << QByteArray(d ? d : "");
                }
            }
            if (rc == SQLITE_DONE) break;
            if (rc != SQLITE_ROW) raise(rc, sql);
            if (lastText.empty()) lastText.resize(nc);
            QVector<QVariant> row(nc);
            for (int c = 0; c < nc; ++c) {
                switch (sqlite3_column_type(st, c)) {
                case SQLITE_INTEGER: row[c] = QVariant(qlonglong(sqlite3_column_int64(st, c))); break;
                case SQLITE_FLOAT: row[c] = QVariant(sqlite3_column_double(st, c)); break;
                case SQLITE_TEXT: {
                    // A text the column held in the row before (a product's
                    // name down years of its rows) shares that row's string:
                    // a long list allocates only the texts that change.
                    const char *utf8 = reinterpret_cast<const char *>(sqlite3_column_text(st, c));
                    const int n = sqlite3_column_bytes(st, c);
                    LastText &l = lastText[size_t(c)];
                    if (!l.valid || l.bytes.size() != size_t(n) || std::memcmp(l.bytes.data(), utf8, size_t(n)) != 0) {
                        l.bytes.assign(utf8, size_t(n));
                        l.text = QString::fromUtf8(utf8, n);
                        l.valid = true;
                    }
                    row[c] = QVariant(l.text);
                    break;
                }
                case SQLITE_BLOB:
                    row[c] = QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(st, c)),
                                                 sqlite3_column_bytes(st, c)));
                    break;
                default: row[c] = QVariant(); break;
                }
            }
            rs.rows.push_back(std::move(row));
        }
    } catch (...) {
        sqlite3_reset(st);
        throw;
    }
    sqlite3_reset(st);
    return rs;
}

QString Connection::scalar(const QString &sql, const Params &params)
{
    ResultSet rs = select(sql, params);
    if (rs.isEmpty() || rs.colCount() == 0) return QString();
    return rs.text(0, 0);
}

void Connection::enterWriteGate()
{
    if (m_inWriteGate) return;
    // A work that ends while the refusal is put together lets the write in.
    for (int tries = 0; !enterFileWrite(m_path); ++tries) {
        const QString refusal = soleFileWriteRefusal(m_path);
        if (!refusal.isEmpty()) throw SqlError::busy(refusal);
        if (tries >= 3) throw SqlError::busy(kDbLockedMessage);
    }
    m_inWriteGate = true;
}

void Connection::leaveWriteGate()
{
    if (!m_inWriteGate) return;
    m_inWriteGate = false;
    leaveFileWrite(m_path);
}

int Connection::exec(const QString &sql, const Params &params)
{
    sqlite3_stmt *st = prepare(sql);
    // A write of its own (outside a transaction) passes the gate for itself.
    const bool gated = m_txDepth == 0 && !m_inWriteGate && !sqlite3_stmt_readonly(st);
    WriteScope gate;
    if (gated) {
        enterWriteGate();
        gate.c = this;
    }
    try {
        bindAll(st, params, sql);
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE) raise(rc, sql);
    } catch (...) {
        sqlite3_reset(st);
        throw;
    }
    sqlite3_reset(st);
    return sqlite3_changes(m_db);
}

void Connection::execScript(const QString &sql)
{
    if (!m_db) throw SqlError(SQLITE_MISUSE, SQLITE_MISUSE, QStringLiteral("数据库未连接"), sql);
    checkTransactionAlive(sql);
    // Statements may be cached and hold the schema; a script can change it.
    clearCache();
    // A script may write; the pragmas of an open (journal mode, cache) do not
    // and pass while a work holds the book alone.
    const bool gated = m_txDepth == 0 && !m_inWriteGate &&
                       !sql.trimmed().startsWith(QLatin1String("pragma journal_mode"), Qt::CaseInsensitive) &&
                       !sql.trimmed().startsWith(QLatin1String("pragma cache_size"), Qt::CaseInsensitive);
    WriteScope gate;
    if (gated) {
        enterWriteGate();
        gate.c = this;
    }
    char *err = nullptr;
    int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &err);
    if (err) sqlite3_free(err);
    if (rc != SQLITE_OK) raise(rc, sql);
}

qint64 Connection::lastInsertId() const { return m_db ? sqlite3_last_insert_rowid(m_db) : 0; }

bool Connection::tableExists(const QString &table)
{
    return !scalar(QStringLiteral("select 1 from sqlite_master where type='table' and name=? collate nocase"), {table})
                .isEmpty();
}

bool Connection::columnExists(const QString &table, const QString &column)
{
    return !scalar(QStringLiteral("select 1 from pragma_table_info(?) where name=? collate nocase"), {table, column})
                .isEmpty();
}

// ---------------------------------------------------------------- Transaction

Transaction::Transaction(Connection &c) : m_c(c), m_level(c.m_txDepth), m_openSerial(c.m_openSerial)
{
    if (m_level == 0) {
        // the transaction holds the write gate until it ends
        m_c.enterWriteGate();
        try {
            m_c.exec(QStringLiteral("begin immediate"));
        } catch (...) {
            m_c.leaveWriteGate();
            throw;
        }
    } else
        m_c.exec(QStringLiteral("savepoint hv_sp%1").arg(m_level));
    ++m_c.m_txDepth;
}

void Transaction::commit()
{
    if (m_done) return;
    if (m_c.m_openSerial != m_openSerial || !m_c.isOpen()) {
        // The file was closed meanwhile: closing rolled this work back.
        m_done = true;
        throw SqlError(SQLITE_ABORT, SQLITE_ABORT_ROLLBACK, QStringLiteral("the connection was closed before commit"));
    }
    if (m_level == 0) {
        m_c.exec(QStringLiteral("commit"));
        m_c.leaveWriteGate();
    } else {
        m_c.exec(QStringLiteral("release hv_sp%1").arg(m_level));
    }
    m_done = true;
    --m_c.m_txDepth;
}

Transaction::~Transaction()
{
    // Closing (or re-pointing) the connection already ended this scope's work
    // and reset the depth.
    if (m_done || !m_c.isOpen() || m_c.m_openSerial != m_openSerial) return;
    --m_c.m_txDepth;
    try {
        if (m_level == 0) {
            struct Leave {
                Connection &c;
                ~Leave() { c.leaveWriteGate(); }
            } leave{m_c};
            m_c.exec(QStringLiteral("rollback"));
        } else {
            m_c.exec(QStringLiteral("rollback to hv_sp%1").arg(m_level));
            m_c.exec(QStringLiteral("release hv_sp%1").arg(m_level));
        }
    } catch (...) {
        // The engine may already have rolled the transaction back itself.
    }
}
