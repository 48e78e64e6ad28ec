#pragma once
// A prepared statement on the account set's sqlite3 handle, for the loops of
// the posting engine that read or write many rows (the ledger walks). Values
// are bound, never spliced; the statement is finalised when it goes out of
// scope, so nothing outlives the call that prepared it.
#include "base/sql_conn.h"

#include <QString>
#include <sqlite3.h>

class FastStmt {
public:
    FastStmt(Connection &c, const char *sql);
    ~FastStmt();
    FastStmt(const FastStmt &) = delete;
    FastStmt &operator=(const FastStmt &) = delete;

    FastStmt &bind(int i, double v);
    FastStmt &bind(int i, qint64 v);
    FastStmt &bind(int i, const QString &v);
    FastStmt &bind(int i, const QByteArray &utf8);
    // true while a row is available.
    bool step();
    // Runs a statement to its end and resets it; returns the rows changed.
    int run();
    void reset();

    double num(int c) const { return sqlite3_column_double(m_st, c); }
    qint64 int64(int c) const { return sqlite3_column_int64(m_st, c); }
    bool isNull(int c) const { return sqlite3_column_type(m_st, c) == SQLITE_NULL; }
    QString text(int c) const;
    // Raw UTF-8 bytes of a text column (valid until the next step).
    QByteArray bytes(int c) const;
    const char *rawText(int c, int *len) const
    {
        const unsigned char *t = sqlite3_column_text(m_st, c);
        *len = sqlite3_column_bytes(m_st, c);
        return reinterpret_cast<const char *>(t);
    }

private:
    [[noreturn]] void fail(int rc);
    Connection &m_conn;
    sqlite3 *m_db;
    sqlite3_stmt *m_st = nullptr;
    const char *m_sql;
};
