/*
 * Wraps one prepared sqlite3 statement on a Connection. The constructor prepares it or throws
 * SqlError, the bind overloads set parameters, and step, run and the column readers execute it and
 * read results. Every failing sqlite call goes through fail, which builds the connection's error,
 * resets the statement and throws.
 */
#include "base/fast_sql.h"
#include "base/text_safe.h"

FastStmt::FastStmt(Connection &c, const char *sql) : m_conn(c), m_db(c.handle()), m_sql(sql)
{
    // A missing handle is reported as SQLITE_MISUSE before anything is prepared.
    if (!m_db) throw SqlError(SQLITE_MISUSE, SQLITE_MISUSE, QStringLiteral("数据库未连接"), QString::fromUtf8(sql));
    int rc = sqlite3_prepare_v2(m_db, sql, -1, &m_st, nullptr);
    if (rc != SQLITE_OK) fail(rc);
}

FastStmt::~FastStmt()
{
    if (m_st) sqlite3_finalize(m_st);
}

void FastStmt::fail(int rc)
{
    SqlError e = m_conn.errorOf(rc, QString::fromUtf8(m_sql));
    // The statement is reset before throwing so it can be stepped again.
    if (m_st) sqlite3_reset(m_st);
    throw e;
}

FastStmt &FastStmt::bind(int i, double v)
{
    int rc = sqlite3_bind_double(m_st, i, v);
    if (rc != SQLITE_OK) fail(rc);
    return *this;
}
FastStmt &FastStmt::bind(int i, qint64 v)
{
    int rc = sqlite3_bind_int64(m_st, i, v);
    if (rc != SQLITE_OK) fail(rc);
    return *this;
}
FastStmt &FastStmt::bind(int i, const QString &v)
{
    // Text with a lone surrogate cannot be encoded as UTF-8 and is refused before binding.
    if (hasLoneSurrogate(v)) throw SqlError(SQLITE_MISMATCH, SQLITE_MISMATCH, kUnstorableTextMessage, QString::fromUtf8(m_sql));
    return bind(i, v.toUtf8());
}
FastStmt &FastStmt::bind(int i, const QByteArray &utf8)
{
    // SQLITE_TRANSIENT makes sqlite copy the bytes, since the UTF-8 array from the QString
    // overload is a temporary.
    int rc = sqlite3_bind_text(m_st, i, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    if (rc != SQLITE_OK) fail(rc);
    return *this;
}

bool FastStmt::step()
{
    // no write may run on after the engine rolled the scope's transaction back
    if (m_conn.txDepth() > 0 && sqlite3_get_autocommit(m_db)) m_conn.checkTransactionAlive(QString::fromUtf8(m_sql));
    // a write of its own passes the book's write gate as any other
    const bool gated = m_conn.txDepth() == 0 && !m_conn.m_inWriteGate && !sqlite3_stmt_readonly(m_st);
    // The write gate is taken only by a statement that writes, runs outside any transaction and is
    // not already inside the gate.
    if (gated) m_conn.enterWriteGate();
    const int rc = sqlite3_step(m_st);
    if (gated) m_conn.leaveWriteGate();
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    fail(rc);
}

int FastStmt::run()
{
    while (step()) {
    }
    // Returns the row count changed by the most recent write on the connection.
    sqlite3_reset(m_st);
    return sqlite3_changes(m_db);
}

void FastStmt::reset()
{
    sqlite3_reset(m_st);
    // Unlike the reset inside run, this also clears the bound parameters.
    sqlite3_clear_bindings(m_st);
}

QString FastStmt::text(int c) const
{
    const unsigned char *t = sqlite3_column_text(m_st, c);
    // A NULL column yields a null QString.
    return t ? QString::fromUtf8(reinterpret_cast<const char *>(t), sqlite3_column_bytes(m_st, c)) : QString();
}

QByteArray FastStmt::bytes(int c) const
{
    const unsigned char *t = sqlite3_column_text(m_st, c);
    return t ? QByteArray(reinterpret_cast<const char *>(t), sqlite3_column_bytes(m_st, c)) : QByteArray();
}
