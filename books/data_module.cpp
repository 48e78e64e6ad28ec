#include "books/data_module.h"
#include "books/combos.h"
#include "base/file_use.h"
#include "books/book_work.h"
#include "books/schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

TF_DataModule *F_DataModule = nullptr;

// ---------------------------------------------------------------- Query

void Query::prepare(const QString &sql, const Params &params)
{
    close();
    m_sql = sql;
    m_params = params;
}

const ResultSet &Query::open()
{
    m_rs = m_xls ? m_xls->select(m_sql) : m_conn->select(m_sql, m_params);
    m_active = true;
    return m_rs;
}

int Query::exec()
{
    if (!m_conn) throw SqlError(1, 1, QStringLiteral("Excel文件是只读的"), m_sql);
    return m_conn->exec(m_sql, m_params);
}

void Query::close()
{
    m_rs = ResultSet();
    m_active = false;
}

// ---------------------------------------------------------------- module

TF_DataModule::TF_DataModule()
{
    // the account-set list as the account-set forms show it
    QueryXtzt.prepare(QStringLiteral("select * from jxc_xtzt order by id "));
}
TF_DataModule::~TF_DataModule()
{
    if (F_DataModule == this) F_DataModule = nullptr;
}

TF_DataModule *dataModule()
{
    if (!F_DataModule) F_DataModule = new TF_DataModule;
    return F_DataModule;
}

Connection &db() { return dataModule()->ADOConn; }
Connection &dbZT() { return dataModule()->ADOConnZT; }


void TF_DataModule::DataModuleCreate()
{
    if (!F_DataModule) F_DataModule = this;
    makePrivateFolder(dataDir());
    const QString file = dataDir() + QStringLiteral("jxc.mdb");
    const bool isNew = !QFileInfo::exists(file);
    makeWritable(file);
    if (isNew) {
        ADOConn.open(file, true);
        initNewAccountDatabase();
    } else {
        connectAccountDb(QStringLiteral("jxc.mdb"));
        // A file without a single table (a first start cut short, an empty
        // file) is made as a new one would be.
        if (ADOConn.scalar(QStringLiteral("select count(*) from sqlite_master where type='table'")) == QLatin1String("0"))
            initNewAccountDatabase();
    }
}

// ---------------------------------------------------------------- routines

void prepareQuery(Query &q, const QString &sql, const Params &params) { q.prepare(sql, params); }

// First column of the first row as text ("" when there is none); the query is closed after.
static QString scalarOn(Query &q, const QString &sql, const Params &params)
{
    q.prepare(sql, params);
    QString r;
    const ResultSet &rs = q.open();
    if (!rs.isEmpty() && rs.colCount() > 0) r = rs.text(0, 0);
    q.close();
    return r;
}

static int execOn(Query &q, const QString &sql, const Params &params)
{
    q.prepare(sql, params);
    return q.exec();
}

QString queryScalar(const QString &sql, const Params &params) { return scalarOn(dataModule()->QueryTmp, sql, params); }
QString queryScalarZT(const QString &sql, const Params &params) { return scalarOn(dataModule()->QueryTmpZT, sql, params); }
qint64 copyRow(const QString &table, qint64 id)
{
    QStringList cols;
    const ResultSet c = openSelect(QStringLiteral("select name from pragma_table_info(?) where name<>'id'"), {table});
    for (int r = 0; r < c.rowCount(); ++r) cols << c.text(r, 0);
    const QString list = cols.join(QLatin1Char(','));
    execSql(QStringLiteral("insert into %1 (%2) select %2 from %1 where id=?").arg(table, list), {id});
    return db().lastInsertId();
}

int execSql(const QString &sql, const Params &params) { return execOn(dataModule()->QueryTmp, sql, params); }
int execSqlZT(const QString &sql, const Params &params) { return execOn(dataModule()->QueryTmpZT, sql, params); }

ResultSet openSelect(const QString &sql, const Params &params)
{
    Query &q = dataModule()->QuerySelect;
    q.prepare(sql, params);
    return q.open();
}

const ResultSet &openQuery(Query &q, const QString &sql, const Params &params)
{
    q.prepare(sql, params);
    return q.open();
}

void dropTableIfExists(const QString &table)
{
    try {
        Connection &c = db();
        if (c.tableExists(table)) c.execScript(QStringLiteral("drop table [%1]").arg(table));
    } catch (const SqlError &) {
        // a table that cannot be probed or dropped is left to the create step
    }
}

void connectAccountDb(const QString &fileName)
{
    const QString path = dataDir() + fileName;
    makeWritable(path);
    installBookWorkRefusal();
    db().open(path, false);
    // Page-fill rows of earlier runs would pile up in the scratch table
    // (left for later while another workstation's restore holds the book,
    // or while this program cannot mark its use of it: its writes are
    // refused then).
    if (!soleFileWriteByOtherProcess(path) && !fileUseUnmarked(path) && db().tableExists(QStringLiteral("jxc_tempspxf")))
        clearStaleFillRows();
}

void connectRegistryDb()
{
    makePrivateFolder(dataDir());
    const QString path = dataDir() + QStringLiteral("codeinfo.dll");
    const bool isNew = !QFileInfo::exists(path);
    makeWritable(path);
    dbZT().open(path, true);
    if (isNew || !dbZT().tableExists(QStringLiteral("jxc_xtzt"))) initNewRegistryDatabase();
}

void disconnectRegistryDb() { dbZT().close(); }

void openExcel(const QString &path)
{
    TF_DataModule *dm = dataModule();
    dm->Q_Excel.close();
    dm->XLSConn.setPath(path);
}

void closeExcel(const QString &)
{
    TF_DataModule *dm = dataModule();
    dm->Q_Excel.close();
    dm->XLSConn.close();
}
