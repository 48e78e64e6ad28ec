#pragma once
// The data module: the program's connections and the shared queries, and the
// SQL routines every form uses. Only this unit and sqlconn know the engine.
#include "books/excel_conn.h"
#include "base/paths.h"
#include "base/sql_conn.h"

#include <QString>
#include <memory>

// A named query on a connection. Results are read at once (materialised), so
// a shared query may be reused while an earlier result is still being read.
class Query {
public:
    Query(const QString &name, Connection *conn) : m_name(name), m_conn(conn) {}
    // A query on the workbook connection (Q_Excel): open() only.
    Query(const QString &name, ExcelConnection *xls) : m_name(name), m_conn(nullptr), m_xls(xls) {}
    QString name() const { return m_name; }
    Connection *connection() const { return m_conn; }
    void setConnection(Connection *c) { m_conn = c; }

    void prepare(const QString &sql, const Params &params = {});
    const ResultSet &open();        // runs the prepared text and keeps the rows
    int exec();                     // runs the prepared text as a statement
    void close();
    bool isActive() const { return m_active; }
    QString sql() const { return m_sql; }
    Params params() const { return m_params; }
    const ResultSet &result() const { return m_rs; }

private:
    QString m_name;
    Connection *m_conn;
    ExcelConnection *m_xls = nullptr;
    QString m_sql;
    Params m_params;
    ResultSet m_rs;
    bool m_active = false;
};

class TF_DataModule {
public:
    TF_DataModule();
    ~TF_DataModule();

    // Opens (creating it when missing) data/jxc.mdb beside the program.
    void DataModuleCreate();

    Connection ADOConn{QStringLiteral("ADOConn")};
    Connection ADOConnZT{QStringLiteral("ADOConnZT")};

    Query QueryTmp{QStringLiteral("QueryTmp"), &ADOConn};
    Query QueryTmp2{QStringLiteral("QueryTmp2"), &ADOConn};
    Query QuerySelect{QStringLiteral("QuerySelect"), &ADOConn};
    Query QueryTmpZT{QStringLiteral("QueryTmpZT"), &ADOConnZT};
    Query QueryXtzt{QStringLiteral("QueryXtzt"), &ADOConnZT};
    // The workbook being imported (openExcel / closeExcel) and its rows.
    ExcelConnection XLSConn;
    Query Q_Excel{QStringLiteral("Q_Excel"), &XLSConn};
    // Customers and suppliers, shared by several subsystems (see combos.h).
    Query Q_Khxx{QStringLiteral("Q_Khxx"), &ADOConn};
    Query Q_Ghsxx{QStringLiteral("Q_Ghsxx"), &ADOConn};
    // Lines of the document being printed: the report dataset "frxDBDataset1".
    Query Q_GoodsPrin{QStringLiteral("Q_GoodsPrin"), &ADOConn};
};

extern TF_DataModule *F_DataModule;

// Creates F_DataModule when there is none (no file is opened).
TF_DataModule *dataModule();


// The SQL routines. Values go in as bound parameters ('?').
void prepareQuery(Query &q, const QString &sql, const Params &params = {});
QString queryScalar(const QString &sql, const Params &params = {});
QString queryScalarZT(const QString &sql, const Params &params = {});
int execSql(const QString &sql, const Params &params = {});
int execSqlZT(const QString &sql, const Params &params = {});
ResultSet openSelect(const QString &sql, const Params &params = {});
const ResultSet &openQuery(Query &q, const QString &sql, const Params &params = {});
// table must come from the program's own list of names.
void dropTableIfExists(const QString &table);
// A copy of row `id` of `table` (every column but the id), as the last row
// of the table; its new id. table must come from the program's own list of names.
qint64 copyRow(const QString &table, qint64 id);
void connectAccountDb(const QString &fileName);
void connectRegistryDb();
void disconnectRegistryDb();
// Points XLSConn at a workbook (closing the one before); the first query
// opened on it reads the file. Import forms then take the first name of
// XLSConn.tableNames(), open Q_Excel with "select * from [" + sheet + "] " and
// read the rows by position; reading errors (Workbook::Error, SqlError) are
// theirs to report with kNotExcelMessage.
void openExcel(const QString &path);
void closeExcel(const QString &path = {});
inline const QString kNotExcelMessage = QStringLiteral("您没有安装Excel或导入文件不是Excel，不能进行导入操作！");

// The current account-set connection (F_DataModule->ADOConn).
Connection &db();
// The account-set list connection.
Connection &dbZT();


