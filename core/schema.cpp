/*
 * Builds tables from their TableDef descriptions. createTableSql turns a definition into a create
 * statement with an autoincrement id key. createTable drops and recreates one table, then runs its
 * default-row filler. A name index built once over all the schema groups finds a definition by
 * name, ignoring case. initNewRegistryDatabase builds the registry table on the dbZT() connection
 * rather than db().
 */
#include "core/schema.h"
#include "core/dataModule.h"
#include "core/para.h"

#include <QHash>

QString createTableSql(const TableDef &t)
{
    QString sql = QStringLiteral("create table [%1] ([id] integer constraint StatePrimary primary key autoincrement")
                      .arg(QString::fromLatin1(t.name));
    for (const ColumnDef &c : t.columns) {
        QString type = QString::fromLatin1(c.type);
        const QString lower = type.toLower();
        // Text columns compare without case and bit columns become not null default 0; e.g.
        // {"g_mc","varchar(40)"} adds ", [g_mc] varchar(40) collate nocase".
        if (lower.startsWith(QLatin1String("varchar")) || lower.startsWith(QLatin1String("nvarchar")) ||
            lower.startsWith(QLatin1String("text")) || lower.startsWith(QLatin1String("char")) ||
            lower.startsWith(QLatin1String("nchar")) || lower.startsWith(QLatin1String("memo")))
            type += QStringLiteral(" collate nocase");
        else if (lower == QLatin1String("bit"))
            type += QStringLiteral(" not null default 0");
        sql += QStringLiteral(", [%1] %2").arg(QString::fromLatin1(c.name), type);
    }
    sql += QLatin1Char(')');
    return sql;
}

void createTable(const TableDef &t)
{
    dropTableIfExists(QString::fromLatin1(t.name));
    db().execScript(createTableSql(t));
    if (t.defaults) {
        if (brandName.isEmpty()) setProductInfo(); // default rows carry the product information
        t.defaults();
    }
}

static const QHash<QString, const TableDef *> &tableIndex()
{
    // Built on the first call. Keys are lowercased names, so a later group that holds the same
    // name replaces the earlier entry.
    static QHash<QString, const TableDef *> idx = [] {
        QHash<QString, const TableDef *> h;
        for (auto *list : {&masterTables(), &tradeDocTables(), &stockDocTables(), &ledgerTables(), &moneyTables(),
                           &systemTables(), &catalogueTables(), &posTables(), &scratchTables()})
            for (const TableDef &t : *list) h.insert(QString::fromLatin1(t.name).toLower(), &t);
        return h;
    }();
    return idx;
}

const TableDef *findTableDef(const QString &name) { return tableIndex().value(name.toLower(), nullptr); }

// The order is the hash's, not the order of the groups.
QList<const TableDef *> allTableDefs() { return tableIndex().values(); }

void createTableNamed(const QString &name)
{
    const TableDef *t = findTableDef(name);
    // An unknown name throws before anything is dropped.
    if (!t) throw SqlError(1, 1, QStringLiteral("unknown table ") + name);
    createTable(*t);
}

void insertRow(const QString &table, const QStringList &cols, const Params &values)
{
    QStringList marks;
    // One placeholder per column, so `values` must match `cols` in count and order.
    for (int i = 0; i < cols.size(); ++i) marks << QStringLiteral("?");
    execSql(QStringLiteral("insert into [%1] (%2) values (%3)").arg(table, cols.join(','), marks.join(',')), values);
}

void createAllTables()
{
    Transaction tx(db());
    // TODO(schema): the order of the create-all driver
    for (const TableDef *t : allTableDefs()) createTable(*t);
    tx.commit();
}

void clearBusinessData()
{
    // TODO(schema)
}

void initNewAccountDatabase() { createAllTables(); }

void initNewRegistryDatabase()
{
    Connection &c = dbZT();
    const TableDef &t = xtztTable();
    // A definition with no columns runs no statement.
    if (!t.columns.empty()) {
        Transaction tx(c);
        c.execScript(createTableSql(t));
        if (t.defaults) t.defaults(); // the built-in account set, on dbZT()
        tx.commit();
    }
}
