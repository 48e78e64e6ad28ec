/*
 * Builds an account set's SQLite schema from table definitions: each column becomes a declaration,
 * each table a create statement with an id key, and its indexes come from indexDefs() plus one on
 * any gl_djh column. Definitions are found by case-insensitive name through an index built once
 * over every table list. createAllTables and clearBusinessData both refuse while another process
 * has the file open, then recreate tables in createOrder() inside one transaction; clearing skips
 * the kept and point-of-sale-only tables and then points kept rows away from the emptied ones. The
 * registry database gets only its one table.
 */
#include "books/schema.h"
#include "books/data_module.h"
#include "books/login_state.h"
#include "base/file_use.h"
#include "books/para.h"


#include <QHash>

// Text-like types match by prefix and compare without case; a column typed "varchar(20)" named
// g_sn becomes "[g_sn] varchar(20) collate nocase", and any other type is written as it stands.
QString columnDeclSql(const ColumnDef &c)
{
    QString type = QString::fromLatin1(c.type);
    const QString lower = type.toLower();
    if (lower.startsWith(QLatin1String("varchar")) || lower.startsWith(QLatin1String("nvarchar")) ||
        lower.startsWith(QLatin1String("text")) || lower.startsWith(QLatin1String("char")) ||
        lower.startsWith(QLatin1String("nchar")) || lower.startsWith(QLatin1String("memo")))
        type += QStringLiteral(" collate nocase");
    else if (lower == QLatin1String("bit") && !parameterFlagKeptUnstored(QString::fromLatin1(c.name)))
        // A NULL written to a flag is stored as the program reads a flag
        // never stored: 0, as a yes/no field stores it, but 1 for the
        // parameters that are on unless set off (parameterFlagOn); a flag
        // read two ways while unstored keeps its NULL.
        type += QStringLiteral(" not null on conflict replace default %1")
                    .arg(parameterFlagOn(QString::fromLatin1(c.name), QString()) ? 1 : 0);
    return QStringLiteral("[%1] %2").arg(QString::fromLatin1(c.name), type);
}

// Every table gets its own autoincrement [id] first, then its columns in declared order, e.g.
// "create table [jxc_dw] ([id] integer ... autoincrement, [dw_name] varchar(20) collate nocase)".
QString createTableSql(const TableDef &t)
{
    QString sql = QStringLiteral("create table [%1] ([id] integer constraint StatePrimary primary key autoincrement")
                      .arg(QString::fromLatin1(t.name));
    for (const ColumnDef &c : t.columns) sql += QStringLiteral(", ") + columnDeclSql(c);
    sql += QLatin1Char(')');
    return sql;
}

// Turns a column list into a name: "g_sn,lower(g_name) desc" on jxc_goods gives
// "ix_jxc_goods_g_sn_lower_g_name_desc", so the same definition always yields the same name.
QString indexName(const QString &table, const QString &columns)
{
    QString cols = columns;
    cols.replace(QLatin1Char(','), QLatin1Char('_')).replace(QLatin1Char(' '), QLatin1Char('_'));
    cols.replace(QLatin1Char('('), QLatin1Char('_')).remove(QLatin1Char(')'));
    return QStringLiteral("ix_") + table + QLatin1Char('_') + cols;
}

// Each comma-separated entry is "column [order]": the first word is bracketed, the rest kept, so
// "g_sn,lower(g_name) desc" gives "[g_sn],lower(g_name) desc"; an entry must start with its
// column, since a leading space would leave the first word empty.
QString indexColumnsSql(const QString &columns)
{
    QStringList out;
    for (const QString &c : columns.split(QLatin1Char(','))) {
        const QString name = c.section(QLatin1Char(' '), 0, 0), order = c.section(QLatin1Char(' '), 1);
        // An expression over a column, "lower(col)", is written as it stands.
        const QString term = name.contains(QLatin1Char('(')) ? name : QLatin1Char('[') + name + QLatin1Char(']');
        out << term + (order.isEmpty() ? QString() : QLatin1Char(' ') + order);
    }
    return out.join(QLatin1Char(','));
}

// A partial index's name also carries its condition, each character other than a letter, digit or
// underscore made "_" and runs collapsed: "g_kc>0" adds "_where_g_kc_0", keeping it apart from a
// plain index on the same columns; with "if not exists" rerunning the statement is harmless.
QString createIndexStatement(const IndexDef &ix)
{
    const QString table = QString::fromLatin1(ix.table), cols = QString::fromLatin1(ix.columns);
    QString name = indexName(table, cols), where;
    if (ix.where) {
        const QString w = QString::fromLatin1(ix.where);
        where = QStringLiteral(" where ") + w;
        QString tag;
        for (const QChar ch : w) tag += ch.isLetterOrNumber() || ch == QLatin1Char('_') ? ch : QLatin1Char('_');
        name += QStringLiteral("_where_") + tag.split(QLatin1Char('_'), Qt::SkipEmptyParts).join(QLatin1Char('_'));
    }
    return QStringLiteral("create %1index if not exists [%2] on [%3] (%4)%5")
        .arg(ix.unique ? QStringLiteral("unique ") : QString(), name, table, indexColumnsSql(cols), where);
}

// Matches definitions by table name without case; any table with a gl_djh column also gets a plain
// index on it, which "if not exists" skips when an identical one was already listed.
QStringList createIndexSql(const TableDef &t)
{
    QStringList out;
    const QString table = QString::fromLatin1(t.name);
    for (const IndexDef &ix : indexDefs())
        if (table.compare(QLatin1String(ix.table), Qt::CaseInsensitive) == 0) out << createIndexStatement(ix);
    for (const ColumnDef &c : t.columns)
        if (qstricmp(c.name, "gl_djh") == 0) out << createIndexStatement({t.name, "gl_djh"});
    return out;
}

// Dropping first means any rows the table held are lost; indexes follow the table, and default
// rows come last so they are written into the finished table.
void createTable(const TableDef &t)
{
    dropTableIfExists(QString::fromLatin1(t.name));
    db().execScript(createTableSql(t));
    for (const QString &sql : createIndexSql(t)) db().execScript(sql);
    if (t.defaults) {
        if (brandName.isEmpty()) setProductInfo(); // default rows carry the product information
        t.defaults();
    }
}

// Built on first use; keys are lowercased names, and a name in two lists keeps the later one, as
// QHash::insert replaces. The stored pointers point into the lists those functions return, so
// those lists must live as long as the index.
static const QHash<QString, const TableDef *> &tableIndex()
{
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

// QHash gives its values in no set order, so this is not createOrder().
QList<const TableDef *> allTableDefs() { return tableIndex().values(); }

// Unknown names throw before anything is dropped.
void createTableNamed(const QString &name)
{
    const TableDef *t = findTableDef(name);
    if (!t) throw SqlError(1, 1, QStringLiteral("unknown table ") + name);
    Transaction tx(db()); // a creator run on its own is done whole or not at all
    createTable(*t);
    tx.commit();
}

// One "?" per column, columns joined unbracketed: table jxc_dw with {"dw_name","dw_sn"} gives
// "insert into [jxc_dw] (dw_name,dw_sn) values (?,?)".
static QString insertSql(const QString &table, const QStringList &cols)
{
    QStringList marks;
    for (int i = 0; i < cols.size(); ++i) marks << QStringLiteral("?");
    return QStringLiteral("insert into [%1] (%2) values (%3)").arg(table, cols.join(','), marks.join(','));
}

void insertRow(const QString &table, const QStringList &cols, const Params &values)
{
    execSql(insertSql(table, cols), values);
}

// The statement text is built once and run for each row in the given order.
void insertRows(const QString &table, const QStringList &cols, std::initializer_list<Params> rows)
{
    const QString sql = insertSql(table, cols);
    for (const Params &values : rows) execSql(sql, values);
}

// The order createAllTables creates tables in and clearBusinessData walks to pick what it
// recreates.
const QStringList &createOrder()
{
    static const QStringList order = {
        "jxc_skin", "jxc_goodsclass", "jxc_goods", "jxc_color", "jxc_dw", "jxc_ggxh", "jxc_ckxx", "jxc_kcsp",
        "jxc_goodstmp", "jxc_ghsxx", "jxc_goodsprice", "jxc_import", "jxc_importchk", "jxc_importdata",
        "jxc_goodsremind", "jxc_ghstype", "jxc_zone", "jxc_ghsfk", "jxc_khxx", "jxc_khtype", "jxc_khfk",
        "jxc_user", "jxc_admin", "jxc_company", "jxc_goodslist", "jxc_djbz", "jxc_jhsp", "jxc_jhd", "jxc_tempspbd",
        "jxc_tempspxf", "jxc_wxfk", "jxc_tempyyfx", "jxc_xjyh", "jxc_shdj", "jxc_shsp", "jxc_ghsbj", "jxc_thd",
        "jxc_thsp", "jxc_log", "jxc_fkfs", "jxc_fkmx", "jxc_bbgl", "jxc_lsxssp", "jxc_lsxsd", "jxc_xsthsp",
        "jxc_xsthd", "jxc_khbj", "jxc_lsxssptemp", "jxc_hyfl", "jxc_hyxx", "jxc_hyjbxx", "jxc_posxsd",
        "jxc_posxssp", "jxc_jfsz", "jxc_jfdh", "jxc_posprint", "jxc_gnb", "jxc_posfont", "jxc_yhzh", "jxc_kcdbd",
        "jxc_dbsp", "jxc_cfd", "jxc_cfsp", "jxc_kbd", "jxc_kbsp", "jxc_yyfy", "jxc_cfsptmp", "jxc_bsd", "jxc_bssp",
        "jxc_byd", "jxc_bysp", "jxc_kcpd", "jxc_kcpdtemp", "jxc_ckjth", "jxc_kcjs", "jxc_htgl", "jxc_ftpcs",
        "jxc_khhtgl", "jxc_ghslx", "jxc_khlx", "jxc_ywyrz", "jxc_jhgl", "jxc_tx", "jxc_fylx", "jxc_zcmx",
        "jxc_gdzc", "jxc_gdzcbf", "jxc_gdzcbg", "jxc_gdzcjy", "jxc_gdzcwx", "jxc_gdzclb", "jxc_gdzccs",
        "jxc_gdzctmp", "jxc_backup", "jxc_fd", "jxc_lsfdxx", "jxc_nj", "jxc_tm", "jxc_txm", "jxc_tmdy",
        "jxc_email", "jxc_numeric", "jxc_role", "jxc_mryt", "jxc_jbgl", "jxc_poshb", "jxc_xtcs", "jxc_txdisp",
        "jxc_ysyfk", "jxc_jxchz", "jxc_kcpdsp", "jxc_bqjl", "jxc_rksp", "jxc_rkd", "jxc_cksp", "jxc_ckd",
        "jxc_ysyfk_dj", "jxc_fpdjb", "jxc_goodstm", "jxc_goodsdw", "jxc_goodsdwtmp", "jxc_kdd", "jxc_kdgs",
        "jxc_tempspxf2", "jxc_poscs", "jxc_hyyh", "jxc_hyczzs", "jxc_hyxf", "jxc_dhd", "jxc_dhzp", "jxc_crk",
        "jxc_dept", "jxc_sms", "jxc_smshy", "jxc_smscs", "jxc_khjh", "jxc_khjhsp", "jxc_khjhsptmp", "jxc_xshhsp",
        "jxc_xshhd", "jxc_cgsp", "jxc_cgd", "jxc_xssp", "jxc_xsd", "jxc_cfkbmb", "jxc_hjxx", "jxc_rklist",
        "jxc_cklist", "jxc_scrkd", "jxc_scrksp", "jxc_bmlyd", "jxc_bmlysp", "jxc_plxx", "jxc_plxxtmp", "jxc_scjgd",
        "jxc_scjgdlb", "jxc_scjgdpl", "jxc_jgrkd", "jxc_jgrksp", "jxc_wfjgd", "jxc_wfjgdpl", "jxc_wfshd",
        "jxc_wftzd", "jxc_wftzdpl", "jxc_plan", "jxc_planlb", "jxc_planpl", "jxc_wxcs", "jxc_wxsp", "jxc_wxd",
        "jxc_gspcs", "jxc_yjlx", "jxc_tym", "jxc_dxdz", "jxc_yhjl", "jxc_fwjl", "jxc_azg", "jxc_tkc",
        "jxc_repair_left", "jxc_bookwork",
        // read or written by the point of sale and the year-end closing only
        "jxc_poskx", "jxc_zpxx", "jxc_zsd", "jxc_zszp", "jxc_fcwxd", "jxc_planpd",
    };
    return order;
}

// Tables clearBusinessData leaves standing, rows and all, except jxc_kcsp, which it recreates
// after the others.
const QStringList &keptTables()
{
    static const QStringList keep = {
        "jxc_goodsclass", "jxc_goods", "jxc_color", "jxc_dw", "jxc_ggxh", "jxc_ckxx", "jxc_kcsp", "jxc_ghsxx",
        "jxc_ghstype", "jxc_zone", "jxc_khxx", "jxc_khtype", "jxc_user", "jxc_admin", "jxc_company", "jxc_hyfl",
        "jxc_hyxx", "jxc_hyjbxx", "jxc_posprint", "jxc_gnb", "jxc_posfont", "jxc_role", "jxc_mryt", "jxc_xtcs",
        "jxc_dept", "jxc_plxx",
    };
    return keep;
}

// Rebuilding tables under another workstation's feet would pull its data away
// mid-work: refuse while anyone else has the file open.
static void requireSoleUse()
{
    if (fileUsedByOtherProcess(db().path()))
        throw SqlError::busy(kAccountSetInUseMessage);
}

static void createTables(const QStringList &names)
{
    for (const QString &name : names) createTableNamed(name);
}

void markBook()
{
    if (db().scalar(QStringLiteral("pragma application_id")).toInt() != kBookMark)
        db().execScript(QStringLiteral("pragma application_id=%1").arg(kBookMark));
}

const QStringList &tablesAddedByUpgrade()
{
    static const QStringList t = {QStringLiteral("jxc_tkc")};
    return t;
}

const QStringList &tablesAddedToMarkedBooks()
{
    static const QStringList t = {QStringLiteral("jxc_repair_left"), QStringLiteral("jxc_bookwork")};
    return t;
}

// The mark is set inside the same transaction as the tables, so a failed run leaves neither the
// tables nor the mark.
void createAllTables()
{
    requireSoleUse();
    Transaction tx(db());
    createTables(createOrder());
    markBook();
    tx.commit();
}

// The tables at the end of createOrder() that only the point of sale and the
// year-end closing use (customer display port, gift items and gift-giving,
// closing scratch): created with a new account set, left as they are when the
// business data is cleared.
static bool onlyCreatedWithNewSet(const QString &name)
{
    static const QStringList tables = {"jxc_poskx", "jxc_zpxx", "jxc_zsd", "jxc_zszp", "jxc_fcwxd", "jxc_planpd"};
    return tables.contains(name);
}

// Stock counts are zeroed and every product's ghs_sn set to '100001' before the tables go, in the
// same transaction as the rest.
void clearBusinessData()
{
    requireSoleUse();
    Transaction tx(db());
    execSql(QStringLiteral("update jxc_goods set g_kc=0,ghs_sn='100001'"));
    QStringList cleared;
    for (const QString &name : createOrder())
        if (!keptTables().contains(name) && !onlyCreatedWithNewSet(name)) cleared << name;
    createTables(cleared);
    // Listed in keptTables yet recreated here, so its rows are cleared too.
    createTables({QStringLiteral("jxc_kcsp")});
    // Kept rows must not name rows of the emptied tables: products lose their
    // auxiliary units (jxc_goodsdw) and locations other than the default one
    // (jxc_hjxx), partners their balances (jxc_ysyfk is empty), members an
    // offer scheme other than the default one (jxc_hyyh; the member lists join
    // on it).
    execSql(QStringLiteral("update jxc_goods set dw_name2=dw_name,g_zhxs=1"));
    // The "is not null" filter matters: a single NULL in the subquery would make "not in" yield
    // NULL for every product and clear none.
    execSql(QStringLiteral("update jxc_goods set hj_name='' where hj_name<>'' and hj_name not in "
                           "(select hj_name from jxc_hjxx where hj_name is not null)"));
    // Both balances are zeroed because jxc_ysyfk was recreated.
    execSql(QStringLiteral("update jxc_khxx set kh_lwje=0"));
    execSql(QStringLiteral("update jxc_ghsxx set ghs_lwje=0"));
    // Members whose hh_sn names no jxc_hyyh row fall back to '100001'; the subquery again drops
    // NULLs so "not in" can be true.
    execSql(QStringLiteral("update jxc_hyxx set hh_sn='100001' where hh_sn not in "
                           "(select hh_sn from jxc_hyyh where hh_sn is not null)"));
    tx.commit();
}

void initNewAccountDatabase() { createAllTables(); }

// Creates only the registry's one table, on dbZT(), without dropping or indexes, and does nothing
// when that table has no columns.
void initNewRegistryDatabase()
{
    Connection &c = dbZT();
    const TableDef &t = xtztTable();
    if (!t.columns.empty()) {
        Transaction tx(c);
        c.execScript(createTableSql(t));
        if (t.defaults) t.defaults(); // the built-in account set, on dbZT()
        tx.commit();
    }
}
