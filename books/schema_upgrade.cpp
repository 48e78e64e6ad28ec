#include "books/schema_upgrade.h"
#include "books/data_module.h"
#include "books/doc_kinds.h"
#include "books/unsaved_lines.h"
#include "books/login_state.h"
#include "books/schema.h"
#include "books/sys_params.h"

namespace {

struct AddedColumn {
    const char *table;
    const char *column;
    const char *type;
};

// Adds each listed column its table lacks. A table the file does not have is
// left alone (missing tables are not created by the upgrade).
void addMissingColumns(std::initializer_list<AddedColumn> cols)
{
    Connection &c = db();
    for (const AddedColumn &a : cols) {
        const QString table = QString::fromLatin1(a.table);
        if (!c.tableExists(table) || c.columnExists(table, QString::fromLatin1(a.column))) continue;
        c.execScript(QStringLiteral("alter table [%1] add %2").arg(table, columnDeclSql({a.column, a.type})));
    }
}

struct AddedIndex {
    const char *table;
    const char *column;
};

// Creates each listed index under the name a new file gives it, where the
// table exists and the file lacks it.
void addMissingIndexes(std::initializer_list<AddedIndex> indexes)
{
    Connection &c = db();
    for (const AddedIndex &ix : indexes) {
        const QString table = QString::fromLatin1(ix.table), columns = QString::fromLatin1(ix.column);
        if (!c.tableExists(table)) continue;
        c.execScript(QStringLiteral("create index if not exists [%1] on [%2] (%3)")
                         .arg(indexName(table, columns), table, indexColumnsSql(columns)));
    }
}

// Batch stock in the current layout, keeping the rows of an older layout:
// the columns both layouts share are copied (ids included), batch texts the
// old layout lacked become empty text, so the old rows keep matching lines
// without those batch fields.
void rebuildTkcKeepingRows()
{
    Connection &c = db();
    const TableDef *def = findTableDef(QStringLiteral("jxc_tkc"));
    if (!c.tableExists(QStringLiteral("jxc_tkc"))) {
        createTable(*def);
        return;
    }
    c.execScript(QStringLiteral("drop table if exists [jxc_tkc_upgrade]; alter table [jxc_tkc] rename to [jxc_tkc_upgrade]"));
    // The old table's indexes keep their names when it is renamed: drop them
    // so the new table gets its own.
    const ResultSet idx = c.select(QStringLiteral("select name from sqlite_master where type='index' and "
                                                  "tbl_name='jxc_tkc_upgrade' and sql is not null"));
    for (int r = 0; r < idx.rowCount(); ++r)
        c.execScript(QStringLiteral("drop index [%1]").arg(idx.text(r, 0).replace(QLatin1Char(']'), QLatin1String("]]"))));
    createTable(*def);
    QStringList into{QStringLiteral("id")}, from{QStringLiteral("id")};
    for (const ColumnDef &col : def->columns) {
        const QString name = QString::fromLatin1(col.name);
        if (c.columnExists(QStringLiteral("jxc_tkc_upgrade"), name)) {
            into << name;
            from << name;
        } else if (name.startsWith(QLatin1String("t_")) && name != QLatin1String("t_sl") && name != QLatin1String("t_dj")) {
            into << name;
            from << QStringLiteral("''");
        }
    }
    c.execScript(QStringLiteral("insert into [jxc_tkc] (%1) select %2 from [jxc_tkc_upgrade] order by id; drop table [jxc_tkc_upgrade]")
                     .arg(into.join(','), from.join(',')));
}

void step20230430()
{
    addMissingColumns({{"jxc_company", "c_note", "nvarchar(200)"}});
}

void step20230725()
{
    addMissingColumns({{"jxc_rklist", "ghs_name", "nvarchar(128)"}, {"jxc_cklist", "ghs_name", "nvarchar(128)"}});
}

void step20230806()
{
    Connection &c = db();
    if (c.tableExists(QStringLiteral("jxc_tkc")) && c.columnExists(QStringLiteral("jxc_tkc"), QStringLiteral("t_yxq")))
        return;
    rebuildTkcKeepingRows();
}

void step20231105()
{
    const bool oldLayout = !db().columnExists(QStringLiteral("jxc_jhsp"), QStringLiteral("t_jhrq"));
    addMissingColumns({
        {"jxc_jhsp", "t_jhrq", "varchar(32)"},     {"jxc_jhsp", "t_ccbg", "nvarchar(32)"},
        {"jxc_jhsp", "t_zlzk", "nvarchar(64)"},    {"jxc_jhsp", "t_ysjl", "nvarchar(32)"},
        {"jxc_jhsp", "t_ysr", "nvarchar(32)"},     {"jxc_jhsp", "t_ysrq", "varchar(16)"},
        {"jxc_lsxssp", "t_ccbg", "nvarchar(32)"},  {"jxc_lsxssp", "t_zlzk", "nvarchar(64)"},
        {"jxc_lsxssp", "t_ysjl", "nvarchar(32)"},  {"jxc_lsxssp", "t_ysr", "nvarchar(32)"},
        {"jxc_lsxssp", "t_ysrq", "varchar(16)"},
        {"jxc_goodslist", "t_jhrq", "varchar(32)"}, {"jxc_goodslist", "t_ccbg", "nvarchar(32)"},
        {"jxc_goodslist", "t_zlzk", "nvarchar(64)"}, {"jxc_goodslist", "t_ysjl", "nvarchar(32)"},
        {"jxc_goodslist", "t_ysr", "nvarchar(32)"},  {"jxc_goodslist", "t_ysrq", "varchar(16)"},
    });
    // The cart holds only unsaved picker rows: it is recreated in its current layout.
    if (oldLayout) createTempspxf2();
}

// What a member posting changed on its bill (so that its reversal takes back
// exactly that), the outcome of each SMS, and the SMS gateway's address and
// character set.
void step20261212()
{
    addMissingColumns({
        {"jxc_posxsd", "pos_hyjf", "numeric(28,8)"},  {"jxc_posxsd", "pos_hyje", "numeric(28,8)"},
        {"jxc_posxsd", "pos_hycs", "numeric(28,8)"},  {"jxc_posxsd", "pos_hyzhje", "numeric(28,8)"},
        {"jxc_smshy", "sms_zt", "nvarchar(200)"},     {"jxc_smscs", "sms_host", "varchar(128)"},
        {"jxc_smscs", "sms_charset", "varchar(16)"},
    });
    // The member history by member and plan kind, till bills by member.
    addMissingIndexes({{"jxc_hyxf", "hy_sn"}, {"jxc_hyxf", "hs_zsfs"}, {"jxc_posxsd", "hy_sn"}});
}

// A customer's sales documents (the batches sold to him, listed by the
// after-sales service form).
void step20261213()
{
    addMissingIndexes({{"jxc_lsxsd", "kh_sn"}});
}

// The till's bills by date and by cashier and date (activation, handover,
// takings, the return's sale picker), cash records and top-ups by cashier
// and date (handover), a sale's lines by the returns that took them back.
void step20261214()
{
    addMissingIndexes({{"jxc_posxsd", "pos_xsrq"},
                       {"jxc_posxsd", "a_name,pos_xsrq"},
                       {"jxc_crk", "a_name,crk_rq"},
                       {"jxc_hyxf", "a_name,xf_rq"},
                       {"jxc_posxssp", "gl_djh2,idck"}});
}

// Held bills among the till's bills (the till's activation clears stale ones).
void step20261215()
{
    addMissingIndexes({{"jxc_posxsd", "pos_note"}});
}

// A salesman's ledger rows by date, sales and returns by date, customers'
// receivables by date (salesman statistics and commission).
void step20261216()
{
    addMissingIndexes({{"jxc_goodslist", "u_name,gl_kdrq"},
                       {"jxc_lsxsd", "ls_xsrq"},
                       {"jxc_xsthd", "th_xsrq"},
                       {"jxc_ysyfk", "k_type,k_rq"}});
}

// The till's lines of one product (the product statistics' detail).
void step20261217()
{
    addMissingIndexes({{"jxc_posxssp", "g_sn"}});
}

// Products in the order the pickers list them, the most purchased first.
void step20261218()
{
    addMissingIndexes({{"jxc_goods", "g_cgpl desc,g_sn"}});
}

// The till's bill lines carry the identity card and prescription numbers its grid shows.
void step20261219()
{
    addMissingColumns({{"jxc_lsxssp", "ls_cardno", "varchar(32)"}, {"jxc_lsxssp", "t_cfhm", "nvarchar(32)"}});
}

// Purchase orders by date (the order query's lines and the order import).
void step20261220()
{
    addMissingIndexes({{"jxc_cgd", "j_jhrq"}});
}

// A partner's goods lines by date (the partner statement's detail).
void step20261221()
{
    addMissingIndexes({{"jxc_goodslist", "lower(ghs_sn),gl_kdrq"}});
}

// The parameter row as a current book declares it, its row and every column
// kept: a flag declared otherwise (nullable, or with another default than
// the program's reading of a flag never stored) gets the current
// declaration, and a NULL it held is stored as that default.
void redeclareXtcs()
{
    Connection &c = db();
    const TableDef *def = findTableDef(QStringLiteral("jxc_xtcs"));
    c.execScript(QStringLiteral("drop table if exists [jxc_xtcs_upgrade]; alter table [jxc_xtcs] rename to [jxc_xtcs_upgrade]"));
    c.execScript(createTableSql(*def));
    // A column of the old row the definition does not know stays, as declared.
    const ResultSet old = c.select(QStringLiteral("select name,type from pragma_table_info('jxc_xtcs_upgrade')"));
    QStringList columns;
    for (int r = 0; r < old.rowCount(); ++r) {
        const QString name = old.text(r, 0);
        columns << QLatin1Char('[') + name + QLatin1Char(']');
        if (!c.columnExists(QStringLiteral("jxc_xtcs"), name))
            c.execScript(QStringLiteral("alter table [jxc_xtcs] add [%1] %2").arg(name, old.text(r, 1)));
    }
    c.execScript(QStringLiteral("insert into [jxc_xtcs] (%1) select %1 from [jxc_xtcs_upgrade] order by id; "
                                "drop table [jxc_xtcs_upgrade]")
                     .arg(columns.join(QLatin1Char(','))));
}

// The numbers and lists of the parameters and what the program read in each
// while nothing was stored there, as they stood at the steps that store them
// (20261222, 20261225): a later change of the parameters form leaves these
// steps as they ran.
const std::vector<UnstoredReading> &readingsOf20261222()
{
    const char *const X = "jxc_xtcs", *const P = "jxc_poscs", *const E = "jxc_email";
    static const std::vector<UnstoredReading> r{
        {X, "cs_cgdj", 0},     {X, "cs_activatets", 0}, {X, "cs_cgje", 0},     {X, "cs_xsje", 0},    {X, "cs_djrq", 0},
        {X, "cs_cs031", 0},    {X, "cs_xsws", 0},       {X, "cs_cbjs", 0},     {X, "cs_jews", 2},    {X, "cs_tax", 0.0},
        {X, "cs_zdzk", 0.0},   {X, "cs_cs005", 0},      {X, "cs_cs006", 0},    {X, "cs_cgyh", 0},    {X, "cs_xsyh", 0},
        {X, "cs_employts", 0}, {X, "cs_posfkws", 0},    {P, "pos_tmlx", 0},    {P, "pos_jzqz", 0},   {P, "pos_jsqz", 0},
        {P, "pos_jews", 0},    {P, "pos_djws", 0},      {P, "pos_zlws", 0},    {P, "pos_qxjk", 0},   {P, "pos_kxjk", 0},
        {X, "cs_cs004", 1},    {E, "e_lx", 0},
    };
    return r;
}

// Every parameter column an older book lacks (the parameter row, the company
// row, the till and the mail settings), holding what the program read while
// the column was missing: a flag its declared default (columnDeclSql: as a
// flag never stored reads), a number or list of the parameters form what
// the program reads (readingsOf20261222), any other column empty. A
// parameter row whose flags are declared otherwise is declared anew.
void step20261222()
{
    Connection &c = db();
    addMissingParameterColumns(readingsOf20261222());
    if (!c.tableExists(QStringLiteral("jxc_xtcs"))) return;
    const ResultSet declared = c.select(QStringLiteral("select name,\"notnull\",dflt_value from pragma_table_info('jxc_xtcs')"));
    for (const ColumnDef &col : findTableDef(QStringLiteral("jxc_xtcs"))->columns) {
        if (qstricmp(col.type, "bit") != 0) continue;
        const QString name = QString::fromLatin1(col.name);
        // not null with the default a flag never stored reads, or neither
        const bool kept = parameterFlagKeptUnstored(name);
        const QString notNull = kept ? QStringLiteral("0") : QStringLiteral("1");
        const QString want = kept ? QString() : parameterFlagOn(name, QString()) ? QStringLiteral("1") : QStringLiteral("0");
        for (int r = 0; r < declared.rowCount(); ++r)
            if (declared.text(r, 0).compare(name, Qt::CaseInsensitive) == 0 &&
                (declared.text(r, 1) != notNull || declared.text(r, 2) != want)) {
                redeclareXtcs();
                return;
            }
    }
}

// Parameter numbers and lists an earlier upgrade added, or an older book
// left, holding nothing store what the program read.
void step20261225()
{
    addMissingParameterColumns(readingsOf20261222());
}

// The pairs a repair has yet to finish, and the ledger's opening rows by pair.
void step20261223()
{
    if (!db().tableExists(QStringLiteral("jxc_repair_left"))) createTable(*findTableDef(QStringLiteral("jxc_repair_left")));
    if (db().tableExists(QStringLiteral("jxc_goodslist")))
        for (const IndexDef &ix : indexDefs())
            if (ix.where && qstricmp(ix.table, "jxc_goodslist") == 0) db().execScript(createIndexStatement(ix));
}

// The mark of the window that wrote an unsaved line, beside its operator,
// on every document kind's lines; the till's open bill keeps its member.
void step20261224()
{
    std::vector<AddedColumn> cols{{"jxc_lsxssp", "ls_hysn", "varchar(16)"}};
    // The line tables as they stood at this step (later steps mark others).
    for (const char *t : {"jxc_cgsp", "jxc_jhsp", "jxc_thsp", "jxc_xssp", "jxc_lsxssp", "jxc_xsthsp", "jxc_xshhsp", "jxc_khjhsp",
                          "jxc_dbsp", "jxc_bssp", "jxc_bysp", "jxc_kcpdsp", "jxc_cfsp", "jxc_kbsp", "jxc_bmlysp", "jxc_scrksp",
                          "jxc_scjgdlb", "jxc_wfjgdpl", "jxc_wftzdpl", "jxc_dhzp"})
        cols.push_back({t, "a_owner", "varchar(64)"});
    for (const AddedColumn &a : cols) addMissingColumns({a});
}

// Sales lines, the till's bills and the operator's cart mark a batch the
// allocation proposed (1) apart from one picked by hand: the proposed ones
// are allocated again where the goods leave. Older lines keep their batch.
void step20261226()
{
    addMissingColumns({{"jxc_lsxssp", "t_phfp", "int"}, {"jxc_posxssp", "t_phfp", "int"}, {"jxc_tempspxf2", "t_phfp", "int"}});
}

// The pickers' carts, the units and barcodes of a product being created and
// the split and bundle preview keep the mark of the window that wrote a row beside its operator, as the
// line tables do. Rows of the older book stay the operator's.
void step20261227()
{
    addMissingColumns({{"jxc_tempspxf", "a_owner", "varchar(64)"},
                       {"jxc_tempspxf2", "a_owner", "varchar(64)"},
                       {"jxc_goodstmp", "a_owner", "varchar(64)"},
                       {"jxc_goodsdwtmp", "a_owner", "varchar(64)"},
                       {"jxc_cfsptmp", "a_owner", "varchar(64)"}});
}

// A sale's returns by the sale and by its lines (a sale's cancel).
void step20261228()
{
    addMissingIndexes({{"jxc_xsthsp", "gl_djh2"}, {"jxc_xsthsp", "id2"}});
}

// The lines of every other kind whose goods leave, and the stock pickers'
// cart, mark a batch the allocation proposed as sales lines do: those are
// allocated again at the audit.
void step20261229()
{
    addMissingColumns({{"jxc_thsp", "t_phfp", "int"},
                       {"jxc_dbsp", "t_phfp", "int"},
                       {"jxc_bssp", "t_phfp", "int"},
                       {"jxc_kbsp", "t_phfp", "int"},
                       {"jxc_bmlysp", "t_phfp", "int"},
                       {"jxc_scrksp", "t_phfp", "int"},
                       {"jxc_tempspxf", "t_phfp", "int"}});
}

// Only unsaved lines keep their window's mark, and an index on it finds
// them: the lines of saved documents lose theirs. The unsaved lines an
// older program wrote without a mark were every window's (a till's open
// bill crossed into a sales form and back); they become no window's
// (kUnclaimedOwner) until the first window of their operator to start
// takes them, one number at a time, so that each number goes to one
// window whole.
void step20261230()
{
    Connection &c = db();
    for (const MarkedLineTable &t : markedLineTables()) {
        const QString lines = QString::fromLatin1(t.lines), header = QString::fromLatin1(t.header);
        if (!c.tableExists(lines) || !c.columnExists(lines, QStringLiteral("a_owner"))) continue;
        const QString saved = c.tableExists(header)
                                  ? QStringLiteral("exists (select 1 from [%1] h where h.gl_djh=[%2].gl_djh)").arg(header, lines)
                                  : QStringLiteral("0");
        c.exec(QStringLiteral("update [%1] set a_owner=null where a_owner is not null and %2").arg(lines, saved));
        c.exec(QStringLiteral("update [%1] set a_owner=? where a_owner is null and not %2").arg(lines, saved), {kUnclaimedOwner});
        c.execScript(createIndexStatement(markIndex(t.lines)));
    }
}

// A sales line written in pieces of a unit no batch held whole keeps that
// unit's factor: its pieces are priced by the unit, not by the piece. The
// till's held bills keep it too. Older lines are priced by their own unit.
void step20261231()
{
    addMissingColumns({{"jxc_lsxssp", "t_zhxs", "numeric(28,8)"}, {"jxc_posxssp", "t_zhxs", "numeric(28,8)"}});
}

// A window's unsaved lines keep what it needs to show them again when it
// starts after a stop: the gift lines their member and warehouse, the split and bundle
// lines the wizard's header as chosen.
void step20270101()
{
    std::vector<AddedColumn> cols{{"jxc_dhzp", "hy_sn", "varchar(8)"}, {"jxc_dhzp", "ck_sn", "varchar(8)"}};
    for (const char *t : {"jxc_cfsp", "jxc_kbsp"})
        for (const AddedColumn &c : std::initializer_list<AddedColumn>{{t, "hd_gsn", "varchar(32)"}, {t, "hd_cksn", "varchar(8)"},
                                                                       {t, "hd_sl", "numeric(28,8)"}, {t, "hd_ph", "varchar(64)"},
                                                                       {t, "hd_scrq", "varchar(16)"}, {t, "hd_yxq", "varchar(16)"},
                                                                       {t, "hd_mjph", "varchar(64)"}})
            cols.push_back(c);
    for (const AddedColumn &a : cols) addMissingColumns({a});
}

// The mark a restore or settlement writes into the book in its commit.
void step20270102()
{
    if (!db().tableExists(QStringLiteral("jxc_bookwork"))) createTable(*findTableDef(QStringLiteral("jxc_bookwork")));
}

// A product's ledger rows in the order they were written (what a cancel
// reads of the postings written after the document).
void step20270103()
{
    addMissingIndexes({{"jxc_goodslist", "g_sn"}});
}

struct Step {
    const char *date;
    void (*apply)();
};

const Step kSteps[] = {
    {"2023-04-30", step20230430},
    {"2023-07-25", step20230725},
    {"2023-08-06", step20230806},
    {"2023-11-05", step20231105},
    {"2026-12-12", step20261212},
    {"2026-12-13", step20261213},
    {"2026-12-14", step20261214},
    {"2026-12-15", step20261215},
    {"2026-12-16", step20261216},
    {"2026-12-17", step20261217},
    {"2026-12-18", step20261218},
    {"2026-12-19", step20261219},
    {"2026-12-20", step20261220},
    {"2026-12-21", step20261221},
    {"2026-12-22", step20261222},
    {"2026-12-23", step20261223},
    {"2026-12-24", step20261224},
    {"2026-12-25", step20261225},
    {"2026-12-26", step20261226},
    {"2026-12-27", step20261227},
    {"2026-12-28", step20261228},
    {"2026-12-29", step20261229},
    {"2026-12-30", step20261230},
    {"2026-12-31", step20261231},
    {"2027-01-01", step20270101},
    {"2027-01-02", step20270102},
    {"2027-01-03", step20270103},
};

} // namespace

QStringList upgradeStepDates()
{
    QStringList r;
    for (const Step &s : kSteps) r << QString::fromLatin1(s.date);
    return r;
}

QString newerBookRefusal()
{
    if (!db().tableExists(QStringLiteral("jxc_xtcs")) || !db().columnExists(QStringLiteral("jxc_xtcs"), QStringLiteral("cs_employdate")))
        return {};
    const QString stamp = queryScalar(QStringLiteral("select cs_employdate from jxc_xtcs"));
    if (stamp.trimmed() <= QString::fromLatin1(std::end(kSteps)[-1].date)) return {};
    return kNewerBookRefused;
}

void upgradeDatabase()
{
    // The stamp itself may be what a very old parameter row lacks.
    if (db().tableExists(QStringLiteral("jxc_xtcs")) && !db().columnExists(QStringLiteral("jxc_xtcs"), QStringLiteral("cs_employdate"))) {
        Transaction tx(db());
        addMissingColumns({{"jxc_xtcs", "cs_employdate", "varchar(20)"}});
        tx.commit();
    }
    const QString stamp = queryScalar(QStringLiteral("select cs_employdate from jxc_xtcs"));
    for (const Step &s : kSteps) {
        const QString date = QString::fromLatin1(s.date);
        if (!(stamp < date)) continue;
        Transaction tx(db());
        s.apply();
        execSql(QStringLiteral("update jxc_xtcs set cs_employdate=?"), {date});
        tx.commit();
    }
    markBook();
}
