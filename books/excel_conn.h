#pragma once
// The workbook being imported, seen as a read-only database: each worksheet
// is a table whose first row gives the column names; every cell reads as
// text (see base/workbook/workbook.h for how cells show).
#include "base/sql_conn.h"

#include <QHash>
#include <memory>

namespace Workbook {
class Reader;
}

class ExcelConnection {
public:
    ExcelConnection();
    ~ExcelConnection();

    // Points the connection at a workbook; nothing is read yet.
    void setPath(const QString &path);
    QString path() const { return m_path; }
    bool isConnected() const { return bool(m_reader); }
    void close();

    // Worksheet names in workbook order; connects when needed.
    // Throws Workbook::Error (base/workbook/workbook.h) when the file cannot be read as a workbook.
    QStringList tableNames();

    // Runs "select * from [<sheet>]", optionally followed by "where 1>2"
    // (column names only). The sheet's used range is read: its first row
    // names the columns (an empty caption becomes "F<n>", n its position from
    // 1, and the column's declared type is empty; the others' is "text"), the
    // rows below are the records, empty cells are NULL. A sheet is
    // read once per connection. Throws Workbook::Error or SqlError.
    ResultSet select(const QString &sql);

private:
    void connect();
    QString m_path;
    std::unique_ptr<Workbook::Reader> m_reader;
    QHash<int, ResultSet> m_sheets;
};
