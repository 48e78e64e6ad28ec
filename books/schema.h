#pragma once
// The account-set schema: one definition per table (columns in order, with
// the declared types of the file format) and its default rows.
//
// How a definition becomes a table (createTable):
//  - "[id] integer constraint StatePrimary primary key autoincrement" first:
//    the never-reused counter;
//  - each column "[name] <type>" in order, where text types (varchar, nvarchar,
//    text) get "collate nocase" (text equality ignores ASCII case) and "bit"
//    becomes "bit not null on conflict replace default 0" (flags hold 0/1,
//    never NULL: a NULL written is stored as 0, 1 for a flag read on unset);
//  - then the default rows, in order.
#include "base/sql_conn.h"

#include <QList>
#include <QString>
#include <initializer_list>
#include <vector>

struct ColumnDef {
    const char *name;
    const char *type; // as declared: "varchar(50)", "nvarchar(32)", "numeric(28,8)", "int", "bit", "text", ...
};

struct TableDef {
    const char *name;               // "jxc_goods"
    std::vector<ColumnDef> columns; // without id
    void (*defaults)() = nullptr;   // inserts the default rows on db()
};

// An index the engine keeps on a table (the file format declares none; these
// only speed up the lookups, ledgers and joins and never change a result).
struct IndexDef {
    const char *table;   // "jxc_goodslist"
    const char *columns; // "g_sn,ck_sn,gl_kdrq"; a column may be followed by " desc"
    bool unique = false; // master codes that may never be stored twice
    const char *where = nullptr; // only the rows matching it ("gl_flag='qc'"), named after it as well
};
// The explicit indexes; besides them every table with a document number
// column gl_djh gets an index on it.
const std::vector<IndexDef> &indexDefs();
// The index on a marked line table's window marks (markedLineTables of
// books/doc_kinds.h): its unsaved lines only.
IndexDef markIndex(const char *lineTable);
// The name an index on columns ("g_sn,ck_sn", "g_cgpl desc,g_sn") gets, and
// its column list as a statement names it.
QString indexName(const QString &table, const QString &columns);
QString indexColumnsSql(const QString &columns);
// The CREATE INDEX statement of one index (if not exists).
QString createIndexStatement(const IndexDef &ix);
// CREATE INDEX statements for a table (explicit ones, then gl_djh).
QStringList createIndexSql(const TableDef &t);

// CREATE TABLE text of a definition.
QString createTableSql(const TableDef &t);
// "[name] <type>" of one column as createTableSql declares it (also for
// ALTER TABLE ... ADD).
QString columnDeclSql(const ColumnDef &c);
// Drops the table when it exists, creates it with its indexes and inserts its
// default rows.
void createTable(const TableDef &t);
// Looks a table up in every list of tables; nullptr when unknown.
const TableDef *findTableDef(const QString &name);
// Every known table definition.
QList<const TableDef *> allTableDefs();
// createTable(findTableDef(name)); an unknown name raises.
void createTableNamed(const QString &name);
// insert into <table> (<cols>) values (?,...) with the given values.
void insertRow(const QString &table, const QStringList &cols, const Params &values);
// insertRow for each of the rows in order: one statement, run once per row.
void insertRows(const QString &table, const QStringList &cols, std::initializer_list<Params> rows);

// The lists of table definitions, one per group of tables.
const std::vector<TableDef> &masterTables();     // products, partners, staff ...
const std::vector<TableDef> &tradeDocTables();   // purchase and sales documents
const std::vector<TableDef> &stockDocTables();   // stock, requisition, production documents
const std::vector<TableDef> &ledgerTables();     // stock ledger, stock, batches
const std::vector<TableDef> &moneyTables();
const std::vector<TableDef> &systemTables();
const std::vector<TableDef> &catalogueTables();
const std::vector<TableDef> &posTables();        // point of sale and members
const std::vector<TableDef> &scratchTables();
// The account-set list (data/codeinfo.dll).
const TableDef &xtztTable();

// Creators also run on their own: the template catalogue reset, the
// parameter reset (with the mail settings) and the upgrade steps.
void createBbgl();
void createXtcs();
void createEmail();
void createTkc();
void createTempspxf2();

// Drivers. Both run in one transaction: on any error the account set is left
// exactly as it was and the error is raised. Both refuse (SqlError, isBusy(),
// message kAccountSetInUseMessage) while another process has the account set
// open.
// Rebuilds every table of the account set, empty but for the default rows.
void createAllTables();
// Empties the business data and keeps the master data, operators, roles and
// parameters (keptTables()); products get stock 0 and the default supplier,
// and kept rows that named rows of emptied tables are reset to match them.
// The six tables at the end of createOrder() have no creator of their own and
// stay as they are.
void clearBusinessData();
// The tables in the order createAllTables creates them: the 180 tables of the
// creators, then the six tables that only the point of sale and the year-end
// closing use.
const QStringList &createOrder();
// The 26 tables clearBusinessData leaves untouched (jxc_kcsp is emptied by its
// last step all the same).
const QStringList &keptTables();
inline const QString kAccountSetInUseMessage =
    QStringLiteral("其他用户正在使用该帐套，请其他用户退出系统后再试！");

// The mark a book carries in its file header (pragma application_id): set
// when a book is made and by the upgrade, checked before a file is restored.
inline constexpr int kBookMark = 0x484C5652;
// Sets the mark on the book open on db() (a no-op when it is there).
void markBook();
// The tables the upgrade creates where a book from before the mark lacks
// them, and those it creates where even a book carrying the mark may lack
// them (added later).
const QStringList &tablesAddedByUpgrade();
const QStringList &tablesAddedToMarkedBooks();

// Called by the data module on a freshly created file.
void initNewAccountDatabase();
void initNewRegistryDatabase();
