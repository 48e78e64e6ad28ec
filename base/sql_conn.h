#pragma once
// The database engine behind the data module: one SQLite file per connection,
// opened through QtSql, with statements run on the sqlite3 handle so that we
// get declared column types, exact error codes and the backup API.
//
// What callers may rely on, whatever engine serves the file:
//  - every value read as text is "" for NULL, "True"/"False" for a bit column,
//    a plain decimal (up to 15 significant digits, no exponent, no ".0") for
//    numbers;
//  - values are bound as parameters ('?' placeholders), never spliced;
//  - text comparisons with '=' ignore ASCII case on columns declared by the
//    schema (COLLATE NOCASE), LIKE ignores ASCII case as well;
//  - results are materialised: a ResultSet holds every row, so reading one
//    never blocks another statement on the same connection.
//
// SQL dialect: statements are written for SQLite. Text is joined with '||'
// (not '+'), "top N" is written "limit N", brackets around names are fine.
// The connection registers the functions the old dialect had and SQLite lacks:
//   isnumeric(x)  1 when x reads as a number, else 0
//   len(x)        length in characters (NULL -> NULL)
//   leftstr(x,n) / rightstr(x,n)  first / last n characters (left/right are
//                 join keywords in SQLite and cannot name functions)
//   mid(x,start[,n])           1-based substring
//   datediff(unit,a,b)  boundaries crossed from date a to date b; unit 'd',
//                 'ww' (calendar weeks from Sunday), 'w' (whole weeks), 'm',
//                 'q', 'yyyy', 'h', 'n', 's'
//   date(), now()  today "yyyy-MM-dd" / now "yyyy-MM-dd HH:mm:ss" by the
//                 program's clock (base/clock.h), local time; date('now') stays UTC
//   cdbl(x) / val(x)    number read from text (leading numeric part, else 0)
// iif(c,a,b), instr(a,b), substr, round, replace are SQLite's own.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <QHash>
#include <stdexcept>

struct sqlite3;
struct sqlite3_stmt;

using Params = QVariantList;

class SqlError : public std::runtime_error {
public:
    SqlError(int code, int extended, const QString &message, const QString &sql = {});
    int code() const { return m_code; }           // primary SQLite result code
    int extendedCode() const { return m_ext; }
    QString message() const { return m_message; }
    QString sql() const { return m_sql; }
    // The file is not a database or is damaged: the program cannot go on with it.
    bool isFatal() const;
    // Another process holds a lock longer than the busy timeout.
    bool isBusy() const;
    // The file could not be opened (missing folder, no permission).
    bool isCantOpen() const;
    // A unique index refused the row.
    bool isUniqueViolation() const;

    // The errors the program raises itself: a name that is not the program's
    // own (misuse), a statement that cannot work (error), a file in use (busy).
    static SqlError misuse(const QString &message, const QString &sql = {});
    static SqlError error(const QString &message, const QString &sql = {});
    static SqlError busy(const QString &message);

private:
    int m_code;
    int m_ext;
    QString m_message;
    QString m_sql;
};

// Message shown when the file stays locked by another workstation.
inline const QString kDbLockedMessage = QStringLiteral("数据库正被其他用户使用，请稍后再试！");

// Canonical text of a number: plain decimal, at most 15 significant digits;
// a value that is not finite shows as "NaN", "Inf" or "-Inf" (never "0").
QString numText(double v);
// Canonical text of a stored value; declType is the column's declared type.
QString valueText(const QVariant &v, const QByteArray &declType = {});

class ResultSet {
public:
    int rowCount() const { return int(rows.size()); }
    int colCount() const { return int(columns.size()); }
    bool isEmpty() const { return rows.isEmpty(); }
    // Column index by name (ASCII case ignored), -1 when absent.
    int col(const QString &name) const;
    QVariant value(int row, int col) const;
    QVariant value(int row, const QString &name) const;
    QString text(int row, int col) const;
    QString text(int row, const QString &name) const;
    double num(int row, int col) const;
    double num(int row, const QString &name) const;
    bool isNull(int row, int col) const;

    QStringList columns;
    QVector<QByteArray> declTypes;
    QVector<QVector<QVariant>> rows;

private:
    int checkedCol(const QString &name) const;
};

class Connection {
public:
    explicit Connection(const QString &name);
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // Opens the SQLite file. With create=false a missing file is an error.
    // Checks that the file is a readable database (a damaged file raises a
    // fatal SqlError). Closes any file opened before.
    void open(const QString &path, bool create);
    void close();
    bool isOpen() const { return m_db != nullptr; }
    QString path() const { return m_path; }
    // True when the file open here is no longer the one its path names (a
    // restore elsewhere put another file in its place, or it was deleted):
    // what is read here is stale and nothing can be written.
    bool fileReplaced() const;
    QString name() const { return m_name; }
    sqlite3 *handle() const { return m_db; }
    // Rows changed through this connection since it was opened (-1 when closed):
    // a cheap test that nothing was written since a value was cached.
    qint64 totalChanges() const;
    // Moves whenever another connection (another workstation, or another
    // connection of this program) commits to the file (-1 when closed). With
    // totalChanges() it tells whether anybody wrote since a value was cached.
    qint64 dataVersion();

    void setBusyTimeout(int ms);
    int busyTimeout() const { return m_busyMs; }

    ResultSet select(const QString &sql, const Params &params = {});
    // First column of the first row as text; "" when there is no row or it is NULL.
    QString scalar(const QString &sql, const Params &params = {});
    // Runs a statement; returns the number of rows changed.
    int exec(const QString &sql, const Params &params = {});
    // Runs several ';'-separated statements without parameters.
    void execScript(const QString &sql);
    qint64 lastInsertId() const;

    bool tableExists(const QString &table);
    bool columnExists(const QString &table, const QString &column);

    // Transaction depth (0 = none); see Transaction.
    int txDepth() const { return m_txDepth; }

    // The error for result code rc of the last call on handle(), as every
    // statement of this connection reports it (a lock: kDbLockedMessage).
    SqlError errorOf(int rc, const QString &sql = {}) const;
    // Raises when a Transaction scope is open but the engine has already rolled
    // its transaction back by itself; every statement runner calls it first.
    void checkTransactionAlive(const QString &sql);

private:
    friend class Transaction;
    friend class FastStmt;
    sqlite3_stmt *prepare(const QString &sql);
    void bindAll(sqlite3_stmt *st, const Params &params, const QString &sql);
    [[noreturn]] void raise(int rc, const QString &sql = {});
    void registerFunctions();
    void clearCache();
    // The file's write gate (base/file_use.h), held by a write outside a
    // transaction or by the outermost transaction; a write refused there
    // raises SqlError::busy with what runs.
    void enterWriteGate();
    void leaveWriteGate();
    // The gate held for one statement that writes outside a transaction.
    struct WriteScope {
        Connection *c = nullptr;
        ~WriteScope()
        {
            if (c) c->leaveWriteGate();
        }
    };

    QString m_name;
    QString m_path;
    QString m_qtName;
    sqlite3 *m_db = nullptr;
    int m_busyMs = 10000;
    int m_txDepth = 0;
    bool m_inWriteGate = false;
    quint64 m_openSerial = 0; // counts opens: a Transaction belongs to one
    QHash<QString, sqlite3_stmt *> m_cache;
};

// Scoped transaction: rolls back unless commit() is called. Nested use is
// safe: an inner scope is a savepoint inside the outer transaction, and a
// failure in it undoes only its own work unless the outer scope also fails.
// The outermost scope takes the write lock at once (BEGIN IMMEDIATE) so that
// two workstations never deadlock half-way through a posting.
class Transaction {
public:
    explicit Transaction(Connection &c);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    void commit();

private:
    Connection &m_c;
    int m_level;
    quint64 m_openSerial;
    bool m_done = false;
};
