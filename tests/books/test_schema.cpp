/*
 * Checks the account-set schema against what it must contain. Each table's columns and declared
 * types are compared with the text records in the test data's schema folder, the master tables
 * must hold their exact default rows and clock-dated fields, and the creation order, kept list,
 * table groups and index definitions must agree. Other tests rebuild the schema over a disturbed
 * database and compare whole-database text dumps. They also show that a failing creator, or a
 * second process holding the file open, leaves the data as it was, and trace what clearing
 * business data keeps, resets and repairs.
 */
#include "tests/support/test_support.h"
#include "base/clock.h"
#include "books/data_module.h"
#include "base/file_use.h"
#include "books/para.h"
#include "books/schema.h"
#include "books/schema_creators.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

// Adds nothing to DbTest; each test builds the tables it needs with withSchema() or opens the
// database its own way.
class SchemaTest : public DbTest {};

namespace {

// One line of a record: the column name and its declared type, compared as written except for
// case.
struct GoldenCol { QString col, type; };

// tests/data/schema/*.txt: "table|column|type" lines, a record of every
// table's columns kept apart from the definitions, which must match it.
QMap<QString, QList<GoldenCol>> readGolden()
{
    // Maps each table to its columns in record order, which is the order the definitions must
    // produce.
    QMap<QString, QList<GoldenCol>> out;
    QDir dir(QStringLiteral(HV_TEST_DATA "/schema"));
    // Files are read in name order, so a table recorded in several files gets its columns appended
    // file by file in that order.
    for (const QString &f : dir.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(f));
        // A file that cannot be opened is skipped without notice; the non-empty check in the test
        // catches a folder that yields nothing.
        if (!file.open(QIODevice::ReadOnly)) continue;
        QTextStream in(&file);
        while (!in.atEnd()) {
            const QStringList p = in.readLine().trimmed().split(QLatin1Char('|'));
            // Only lines with exactly three fields count, so blank lines and any other text are
            // ignored.
            if (p.size() == 3) out[p[0]].append({p[1], p[2]});
        }
    }
    return out;
}

// Declared type as the table chapters write it, read back from the file.
QList<GoldenCol> actualColumns(const QString &table)
{
    QList<GoldenCol> out;
    const ResultSet rs = openSelect(QStringLiteral("pragma table_info([%1])").arg(table));
    for (int r = 0; r < rs.rowCount(); ++r) {
        QString type = rs.text(r, QStringLiteral("type"));
        // pk is "0" for ordinary columns and the key's position otherwise, so any key column,
        // composite ones included, reads as Counter.
        const bool pk = rs.text(r, QStringLiteral("pk")) != QLatin1String("0");
        // The key is reported as Counter whatever type SQLite stores; a not-null column gets " not
        // null" appended unless it is bit. For example, varchar(20) declared not null reads
        // "varchar(20) not null", while a not-null bit stays "bit".
        if (pk) type = QStringLiteral("Counter");
        else if (rs.text(r, QStringLiteral("notnull")) != QLatin1String("0") && type != QLatin1String("bit"))
            type += QStringLiteral(" not null");
        out.append({rs.text(r, QStringLiteral("name")), type});
    }
    return out;
}

} // namespace

TEST_F(SchemaTest, EveryTableHasTheColumnsOrderAndTypesOfItsDefinition)
{
    withSchema();
    const auto golden = readGolden();
    // Fails if no record was found, rather than passing with nothing checked.
    ASSERT_FALSE(golden.isEmpty());
    for (auto it = golden.begin(); it != golden.end(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        // The trace names the table, so a failure inside the column loop says which table it
        // belongs to.
        ASSERT_TRUE(db().tableExists(it.key()));
        const QList<GoldenCol> got = actualColumns(it.key());
        // ASSERT rather than EXPECT, so the loop below never indexes past the shorter list.
        ASSERT_EQ(got.size(), it.value().size());
        for (int i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].col, it.value()[i].col) << "column " << i;
            EXPECT_EQ(got[i].type.toLower(), it.value()[i].type.toLower()) << got[i].col.toStdString();
        }
    }
}

namespace {

// "col=value;..." of one row: every column but id that is not NULL, in order.
QStringList rowTexts(const QString &table)
{
    QStringList out;
    // Rows come in id order, so the list follows insertion order and a reordering shows as a
    // difference.
    const ResultSet rs = openSelect(QStringLiteral("select * from [%1] order by id").arg(table));
    for (int r = 0; r < rs.rowCount(); ++r) {
        QStringList parts;
        // Starts at column 1 and skips the first column, id. NULL columns are left out and an
        // empty string shows as "col=". A default unit row thus reads "dw_sn=100001;dw_name=张".
        for (int c = 1; c < rs.colCount(); ++c)
            if (!rs.isNull(r, c)) parts << rs.columns[c] + QLatin1Char('=') + rs.text(r, c);
        out << parts.join(QLatin1Char(';'));
    }
    return out;
}

// Every table's definition text, indexes and rows: two databases built alike
// give the same text.
QString wholeDatabaseText()
{
    QString out;
    // Only names containing "jxc" are taken. Ordering by type puts index entries before table
    // entries, and each entry's SQL text is included, so a changed definition or a missing index
    // changes the dump.
    const ResultSet rs = openSelect(QStringLiteral("select type,name,sql from sqlite_master where name like '%jxc%' order by type,name"));
    for (int r = 0; r < rs.rowCount(); ++r) {
        out += rs.text(r, 0) + QLatin1Char(' ') + rs.text(r, 1) + QLatin1Char(' ') + rs.text(r, 2) + QLatin1Char('\n');
        if (rs.text(r, 0) == QLatin1String("table")) {
            // The id list is written separately because rowTexts leaves id out; renumbered rows
            // change this line even when their values match.
            const ResultSet ids = openSelect(QStringLiteral("select id from [%1] order by id").arg(rs.text(r, 1)));
            for (int i = 0; i < ids.rowCount(); ++i) out += ids.text(i, 0) + QLatin1Char(',');
            out += rowTexts(rs.text(r, 1)).join(QLatin1Char('\n')) + QLatin1Char('\n');
        }
    }
    return out;
}

} // namespace

TEST_F(SchemaTest, DefaultRowsOfTheMasterTablesInOrder)
{
    // The clock is fixed before building so the dated supplier fields below derive from
    // 2024-03-10, then reset so later tests see the real time.
    setFixedNow(QDateTime(QDate(2024, 3, 10), QTime(9, 30)));
    withSchema();
    setFixedNow({});
    // Dates appear 10 and 20 years after the fixed day, and ghs_wtrrq1 is the day itself. Empty
    // fields are empty strings, not NULL, since rowTexts shows them as "name=".
    const QString ghs = QStringLiteral(
        "ghs_sn=100001;ghs_name=普通供货商;ghs_jm=PTGHS;ghs_lxr=;ghs_tele=;ghs_address=;ghs_zczh=;ghs_xkzh=;"
        "ghs_xkrq=2034-03-10;ghs_jy=False;ghs_note=普通供货商为一些零碎的，不固定的商品供货商;ghs_shr=;ghs_jyfw=;"
        "ghs_lwje=0;ghs_default=True;ghs_pl=0;ck_sn=-1;ck_name=所有仓库;ghs_forbid=False;gt_name=经营企业;z_name=;"
        "ghs_fr=;ghs_frno=;ghs_http=;ghs_khh=;ghs_yhzh=;ghs_yyzzh=;ghs_gsp=;ghs_gmp=;ghs_wtsh=;ghs_zlbzxy=;"
        "ghs_yyrq=2044-03-10;ghs_gsprq=2034-03-10;ghs_gmprq=2034-03-10;ghs_wtrq=2034-03-10;ghs_zlrq=2034-03-10;"
        "ghs_qyxz=1;ghs_zczj=;ghs_zlrzqk=;ghs_zlrzrq=2034-03-10;ghs_ypjyxkzrq=2034-03-10;ghs_spjyxkz=;"
        "ghs_spjyxkzrq=2034-03-10;ghs_ylqxxkz=;ghs_ylqxxkzrq=2034-03-10;ghs_elbapz=;ghs_elbapzrq=2034-03-10;"
        "ghs_wtr=;ghs_wtrno=;ghs_wtrrq1=2024-03-10;ghs_wtrrq2=2034-03-10");
    const QString goods = QStringLiteral(
        "g_sn=00000000;g_name=优惠商品;g_jm=YHSP;g_jj=0;g_sj=0;g_sj1=0;g_sj2=0;g_sj3=0;g_sj4=0;g_sj5=0;g_lsj=0;"
        "g_zdkc=0;g_tjsp=False;g_sccs=;g_bz=在销售或进货有优惠时,平衡商品总额!;g_kc=0;g_zhxs=1;g_gdcbj=False;"
        "g_scjj=0;g_cbj=0;g_cgpl=0;g_xspl=0;g_jy=True;g_tclb=0;g_tc=0;g_sptm=;g_pjjj=0;g_dzll=1;g_hyj=0;g_tj=0;"
        "g_tjqx=False;g_dxdz=False;g_iszp=False;g_zpjf=0;g_sy=False;g_tssp=False;g_hyrdz=False;gc_cid=2;gc_sn=;"
        "dw_name=;gg_name=;color_name=;g_zczhyxq=2100-12-31;ghs_sn=100001");
    const struct {
        const char *table;
        QStringList rows;
    } cases[] = {
        {"jxc_goodsclass", {"gc_sn=;gc_name=所有类别;gc_jm=SYLB;gc_key=1;gc_pid=0;gc_cid=1",
                            "gc_sn=1000;gc_name=默认类别;gc_jm=MRLB;gc_key=2;gc_pid=1;gc_cid=2"}},
        {"jxc_goods", {goods}},
        {"jxc_dw", {"dw_sn=100001;dw_name=张", "dw_sn=100002;dw_name=盒", "dw_sn=100003;dw_name=袋",
                    "dw_sn=100004;dw_name=箱", "dw_sn=100005;dw_name=瓶"}},
        {"jxc_color", {"color_sn=100001;color_name=透明", "color_sn=100002;color_name=绿",
                       "color_sn=100003;color_name=橙", "color_sn=100004;color_name=白"}},
        {"jxc_ggxh", {"gg_sn=100001;gg_name=500ml", "gg_sn=100002;gg_name=100ml", "gg_sn=100003;gg_name=100g*24袋"}},
        {"jxc_hjxx", {"hgl_djh=100001;hj_name=默认货架;hj_wz=默认位置;hj_flag=1"}},
        {"jxc_ckxx", {"ck_sn=100001;ck_name=主仓库;ck_jm=ZCK;ck_fzr=小李;ck_aname=admin,;ck_asn=100001,;"
                      "ck_note=各种商品;ck_default=True;ck_pos=True"}},
        {"jxc_ghsxx", {ghs}},
        {"jxc_ghstype", {"gt_sn=100001;gt_name=A级供货商;gt_default=False", "gt_sn=100002;gt_name=B级供货商;gt_default=False",
                         "gt_sn=100003;gt_name=C级供货商;gt_default=False"}},
        {"jxc_khxx", {"kh_sn=100001;kh_name=普通客户;kh_jm=PTKH;kh_lxr=;kh_tele=;kh_address=系统设置—设置—公司信息修改抬头;"
                      "kh_zczh=;kh_xkzh=;kh_note=;kh_lwje=0;kh_default=True;kh_pl=0;ck_sn=-1;ck_name=所有仓库;"
                      "kh_forbid=False;kh_uname=默认员工,;kh_usn=100001,;kt_sn=1000;kt_name=零售客户;z_name="}},
        {"jxc_khtype", {"kt_sn=1000;kt_name=零售客户;kt_default=False", "kt_sn=1001;kt_name=一级;kt_default=False",
                        "kt_sn=1002;kt_name=二级;kt_default=False", "kt_sn=1003;kt_name=三级;kt_default=False",
                        "kt_sn=1004;kt_name=四级;kt_default=False", "kt_sn=1005;kt_name=五级;kt_default=False"}},
        {"jxc_zone", {"z_sn=100001;z_name=省会地区;z_jm=SHDQ;z_default=False", "z_sn=100002;z_name=地市区域;z_jm=DSQY;z_default=False",
                      "z_sn=100003;z_name=其他区域;z_jm=QTQY;z_default=False"}},
        {"jxc_user", {"u_sn=100001;u_name=默认员工;u_jm=MRYG;u_duty=;u_tele=;u_address=;u_tc=0;u_cgpl=0;u_xspl=0;"
                      "u_cg=True;u_xs=True;u_kc=True;u_jy=False;u_tcfs=0;u_zdlr=0;u_tctxt=按销售额提成;ck_sn=-1;ck_name=所有仓库"}},
        {"jxc_dept", {"de_sn=100001;de_name=默认部门"}},
        {"jxc_azg", {"az_sn=100001;az_name=默认维护员;az_jm=MRWHY;az_duty=;az_tele=;az_address="}},
        {"jxc_fd", {"fd_sn=100001;fd_name=Tamsel旗舰店;fd_dcrq="}},
    };
    // Each listed table must hold exactly these rows, in id order, with no extra ones.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.table);
        EXPECT_EQ(rowTexts(QString::fromLatin1(c.table)), c.rows);
    }
    // every other table of these groups starts empty
    for (auto *list : {&masterTables(), &tradeDocTables(), &stockDocTables()})
        for (const TableDef &t : *list)
            if (!t.defaults) {
                // queryScalar's text is compared, so the count must be the string "0".
                EXPECT_EQ(queryScalar(QStringLiteral("select count(*) from [%1]").arg(t.name)), "0") << t.name;
            }
}

TEST_F(SchemaTest, DatedDefaultRowsFollowTheClockWithTheDayClamped)
{
    const struct {
        QDate today;
        const char *plus120, *plus240;
    } cases[] = {
        {{2024, 3, 10}, "2034-03-10", "2044-03-10"},
        {{2024, 2, 29}, "2034-02-28", "2044-02-29"}, // leap day: clamped only where the year is not leap
        {{2023, 12, 31}, "2033-12-31", "2043-12-31"},
    };
    // The schema is built once; each case then reruns only the supplier creator under its own
    // clock.
    withSchema();
    for (const auto &c : cases) {
        // 23:59 shows that a late hour does not move any of the dates to the next day.
        setFixedNow(QDateTime(c.today, QTime(23, 59)));
        createGhsxx();
        setFixedNow({});
        SCOPED_TRACE(c.today.toString(Qt::ISODate).toStdString());
        // The reference date is the fixed day itself in yyyy-MM-dd form.
        EXPECT_EQ(queryScalar("select ghs_wtrrq1 from jxc_ghsxx"), c.today.toString(QStringLiteral("yyyy-MM-dd")));
        // Both the licence date and the record-filing date lie 120 months ahead. From 2024-02-29
        // that lands in 2034, a year without Feb 29, so it becomes 2034-02-28.
        EXPECT_EQ(queryScalar("select ghs_xkrq from jxc_ghsxx"), c.plus120);
        EXPECT_EQ(queryScalar("select ghs_elbapzrq from jxc_ghsxx"), c.plus120);
        // 240 months from 2024-02-29 reaches 2044, a leap year, so the day stays 29.
        EXPECT_EQ(queryScalar("select ghs_yyrq from jxc_ghsxx"), c.plus240);
    }
}

TEST(SchemaLists, OrderKeepListAndIndexesAgreeWithTheDefinitions)
{
    // Needs no database: it checks only the static lists the creators are driven by.
    const QStringList &order = createOrder();
    EXPECT_EQ(order.size(), 186);
    // A set of the same size proves the 186 names are all distinct.
    EXPECT_EQ(QSet<QString>(order.begin(), order.end()).size(), 186);
    EXPECT_EQ(keptTables().size(), 26);
    for (const QString &k : keptTables()) EXPECT_TRUE(order.contains(k)) << k.toStdString();
    // Checks in both directions: every definition has a place in the order, and every name in the
    // order has a definition.
    for (const TableDef *t : allTableDefs()) EXPECT_TRUE(order.contains(QString::fromLatin1(t->name))) << t->name;
    for (const QString &name : order) EXPECT_TRUE(findTableDef(name)) << name.toStdString();
    for (auto *list : {&masterTables(), &tradeDocTables(), &stockDocTables()})
        for (const TableDef &t : *list) EXPECT_TRUE(order.contains(QString::fromLatin1(t.name))) << t.name;
    // The three groups together hold 93 tables, written as the sum of their parts.
    EXPECT_EQ(masterTables().size() + tradeDocTables().size() + stockDocTables().size(), 31u + 22u + 38u + 2u);
    for (const IndexDef &ix : indexDefs()) {
        const TableDef *t = findTableDef(QString::fromLatin1(ix.table));
        // An index whose table has no definition is skipped.
        if (!t) continue; // defined with its group
        for (QString col : QString::fromLatin1(ix.columns).split(QLatin1Char(','))) {
            // Takes the text before the first space, so "g_name desc" becomes "g_name".
            col = col.section(QLatin1Char(' '), 0, 0); // " desc"
            if (col.contains(QLatin1Char('('))) col = col.section(QLatin1Char('('), 1).section(QLatin1Char(')'), 0, 0); // lower(col)
            bool found = false;
            // Every column an index names must be a column of its table's definition.
            for (const ColumnDef &c : t->columns) found = found || col == QLatin1String(c.name);
            EXPECT_TRUE(found) << ix.table << "." << col.toStdString();
        }
    }
}

TEST_F(SchemaTest, CreatingTwiceGivesTheSameTablesAndIdsRestartAtOne)
{
    withSchema();
    // Snapshot of a fresh build, compared against the rebuild after the changes below.
    const QString fresh = wholeDatabaseText();
    // The changes cover an added document row, an extra unit, a dropped table and a creator run
    // alone; the second build must undo all of them.
    execSql("insert into jxc_jhd (gl_djh) values ('CJ24031010001')");
    execSql("insert into jxc_dw (dw_sn, dw_name) values ('100006', '只')");
    execSql("drop table jxc_goods");     // a table missing from an old file
    createGoodsremind();                  // a creator run on its own
    withSchema();
    // An identical dump means the dropped table is back, the extra unit is gone and the defaults
    // and ids match the fresh build.
    EXPECT_EQ(wholeDatabaseText(), fresh);
    execSql("insert into jxc_jhd (gl_djh) values ('CJ24031010001')");
    // Id 1 shows the document table was recreated, with its numbering restarting, rather than
    // emptied with the old counter kept.
    EXPECT_EQ(queryScalar("select max(id) from jxc_jhd"), "1");
    // Only the five default units remain; the unit added as 100006 is gone.
    EXPECT_EQ(queryScalar("select max(id) from jxc_dw"), "5");
    // indexes: document numbers stay non-unique, master codes are unique
    execSql("insert into jxc_jhd (gl_djh) values ('CJ24031010001')");
    // '00000000' is the default product's code, and the unique index on g_sn rejects it.
    EXPECT_THROW(execSql("insert into jxc_goods (g_sn) values ('00000000')"), SqlError);
    EXPECT_FALSE(queryScalar("select name from sqlite_master where type='index' and name='ix_jxc_jhsp_gl_djh'").isEmpty());
}

TEST_F(SchemaTest, AFailingCreatorLeavesTheAccountSetAsItWas)
{
    withSchema();
    execSql("insert into jxc_jhd (gl_djh) values ('CJ24031010001')");
    execSql("update jxc_goods set g_kc=5, dw_name2='箱'");
    // a view under a table's name makes that table's creator fail
    execSql("drop table jxc_azg");
    // A view cannot be dropped or altered as a table, so the jxc_azg step fails while the other
    // tables have already been handled.
    execSql("create view jxc_azg as select 1 as az_sn");
    // The dump includes the view's definition, because its name contains jxc, and the earlier
    // document row and product update.
    const QString before = wholeDatabaseText();
    // Both drivers are tried against the same snapshot, so each must roll back completely on its
    // own.
    for (void (*driver)() : {&createAllTables, &clearBusinessData}) {
        EXPECT_THROW(driver(), SqlError);
        // A depth of 0 means no transaction is left open after the exception.
        EXPECT_EQ(db().txDepth(), 0);
        EXPECT_EQ(wholeDatabaseText(), before);
    }
}

TEST_F(SchemaTest, ClearingKeepsTheMasterDataAndEmptiesTheRest)
{
    // The clock stays fixed through clearing, because dated default rows are rewritten then and
    // the comparison below expects the same dates.
    setFixedNow(QDateTime(QDate(2024, 5, 2), QTime(8, 0))); // dated default rows carry the day of clearing
    withSchema();
    // Keeps the order's names that have a definition, in creation order.
    const QStringList defined = [] {
        QStringList out;
        for (const QString &name : createOrder())
            if (findTableDef(name)) out << name;
        return out;
    }();
    QHash<QString, QString> freshRows;
    // Each table's default rows, against which the reset tables are compared.
    for (const QString &t : defined) freshRows[t] = rowTexts(t).join(QLatin1Char('\n'));
    // a marked row in every table
    for (const QString &t : defined)
        execSql(t == QLatin1String("jxc_lsfdxx") ? QStringLiteral("insert into jxc_lsfdxx (id, fd_sn) values (1000, '1')")
                                                 : QStringLiteral("insert into [%1] (id) values (1000)").arg(t));
    // Product 1 gets stock, a supplier, a unit with a leading space, an auxiliary unit, a ratio of
    // 10 and a location that no shelf row holds.
    execSql("update jxc_goods set g_kc=12, ghs_sn='100007', dw_name=' 盒', dw_name2='箱', g_zhxs=10, hj_name='A-01'"
            " where id=1");
    // A second product sits at the default shelf's name with unit 支 and auxiliary unit 盒, ratio
    // 20.
    execSql("insert into jxc_goods (g_sn, hj_name, dw_name, dw_name2, g_zhxs) values ('1000000001', '默认货架', '支', '盒', 20)");
    execSql("update jxc_khxx set kh_lwje=300");
    execSql("update jxc_ghsxx set ghs_lwje=-20.5");
    // a member on an offer scheme of its own (jxc_hyyh goes back to "100001" only)
    execSql("insert into jxc_hyyh (hh_sn, hh_name) values ('100002', '充值赠送')");
    // Member 100002 holds a balance of 50 on scheme 100002, which does not survive clearing.
    execSql("insert into jxc_hyxx (hy_sn, hy_bh, hl_sn, hh_sn, hy_zhje) values ('100002', '8001', '100001', '100002', 50)");
    // Name, note and category of product 1 are concatenated so one comparison shows they survive.
    const QString keptProduct = queryScalar("select g_name || g_bz || gc_cid from jxc_goods where id=1");

    clearBusinessData();
    setFixedNow({});

    for (const QString &t : defined) {
        SCOPED_TRACE(t.toStdString());
        // kept tables, and the six without a creator of their own (created
        // with a new account set only), stay as they were
        if ((keptTables().contains(t) && t != QLatin1String("jxc_kcsp")) || createOrder().indexOf(t) >= 180)
            EXPECT_EQ(queryScalar(QStringLiteral("select count(*) from [%1] where id=1000").arg(t)), "1");
        else // back to exactly its default rows
            EXPECT_EQ(rowTexts(t).join(QLatin1Char('\n')), freshRows[t]);
    }
    // products: stock 0, default supplier, no auxiliary unit, no vanished location
    EXPECT_EQ(queryScalar("select group_concat(g_kc || '/' || ghs_sn, ' ') from jxc_goods where id<>1000"),
              "0/100001 0/100001");
    EXPECT_EQ(queryScalar("select g_name || g_bz || gc_cid from jxc_goods where id=1"), keptProduct);
    // ifnull shows NULL as '?', and none appears. Product 1 reads " 盒/1/": its own unit, leading
    // space included, becomes the auxiliary unit, the ratio becomes 1 and A-01 is emptied. Product
    // 2 reads "支/1/默认货架", keeping the default shelf.
    EXPECT_EQ(queryScalar("select group_concat(ifnull(dw_name2,'?') || '/' || g_zhxs || '/' || ifnull(hj_name,'?'), ' ') "
                          "from jxc_goods where id<>1000"),
              " 盒/1/ 支/1/默认货架");
    // The product-unit table is emptied along with the auxiliary units.
    EXPECT_EQ(queryScalar("select count(*) from jxc_goodsdw"), "0");
    // Balances owed by customers and suppliers go back to 0, whatever their sign: 300 and -20.5
    // here.
    EXPECT_EQ(queryScalar("select group_concat(kh_lwje) from jxc_khxx where id=1"), "0");
    EXPECT_EQ(queryScalar("select group_concat(ghs_lwje) from jxc_ghsxx where id=1"), "0");
    // members keep their stored value and get a scheme that still exists
    EXPECT_EQ(queryScalar("select group_concat(hy_sn || '/' || hh_sn || '/' || hy_zhje, ' ') from jxc_hyxx where id<>1000"),
              "100001/100001/0 100002/100001/50");
}

TEST_F(SchemaTest, AFlagWrittenAsNullIsStoredAsZero)
{
    withSchema();
    // The NULL is bound as a parameter, once on insert and once on update, so both ways of writing
    // a flag are covered.
    execSql("insert into jxc_ckxx (ck_sn, ck_default, ck_pos) values ('100002', ?, 1)", {QVariant()});
    execSql("update jxc_ckxx set ck_pos=? where ck_sn='100002'", {QVariant()});
    // Concatenation would give NULL if either flag were NULL, so "0/0" proves both were stored as
    // 0.
    EXPECT_EQ(queryScalar("select ck_default || '/' || ck_pos from jxc_ckxx where ck_sn='100002'"), "0/0");
}

TEST_F(SchemaTest, DriversRefuseWhileAnotherProcessHasTheAccountSetOpen)
{
    withSchema();
    execSql("insert into jxc_jhd (gl_djh) values ('CJ24031010001')");
    // The lock is taken on the mark file beside the database, not on the database itself.
    const QByteArray mark = QFile::encodeName(fileUseMarkPath(db().path()));
    int ready[2], release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    // A forked child stands in for another process. POSIX record locks belong to the process, so a
    // lock taken in this process would not count as another's.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) { // the other workstation: holds the file open until told to go
        // The child opens the mark file read-write and tries a non-blocking read lock on its first
        // byte.
        int fd = ::open(mark.constData(), O_RDWR);
        struct flock fl = {};
        fl.l_type = F_RDLCK;
        fl.l_whence = SEEK_SET;
        fl.l_len = 1;
        // Sends '1' only when the lock is held, then blocks on the release pipe so the lock lasts
        // until the parent is done.
        char c = (fd >= 0 && fcntl(fd, F_SETLK, &fl) == 0) ? '1' : '0';
        (void)!write(ready[1], &c, 1);
        (void)!read(release[0], &c, 1);
        // _exit leaves without running the parent's copied exit handlers or test teardown.
        _exit(0);
    }
    char c = 0;
    // Waits until the child has reported, so the check below runs only while the lock is held.
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, '1');
    EXPECT_TRUE(fileUsedByOtherProcess(db().path()));
    // Both drivers must refuse with a busy error carrying the in-use message, and neither may run.
    for (void (*driver)() : {&createAllTables, &clearBusinessData}) {
        try {
            driver();
            ADD_FAILURE() << "driver ran";
        } catch (const SqlError &e) {
            EXPECT_TRUE(e.isBusy());
            EXPECT_EQ(e.message(), kAccountSetInUseMessage);
        }
    }
    // The document row added before the fork is still there, so neither driver changed anything.
    EXPECT_EQ(queryScalar("select count(*) from jxc_jhd"), "1");
    (void)!write(release[1], &c, 1);
    // waitpid confirms the child, and with it its lock, is gone before the file is checked again.
    waitpid(child, nullptr, 0);
    for (int fd : {ready[0], ready[1], release[0], release[1]}) ::close(fd);
    EXPECT_FALSE(fileUsedByOtherProcess(db().path()));
    // With the lock gone the driver runs, and the document table comes back empty.
    createAllTables();
    EXPECT_EQ(queryScalar("select count(*) from jxc_jhd"), "0");
}

TEST_F(SchemaTest, StartUpBuildsAMissingAccountSet)
{
    // The fixture's database is closed so start-up opens its own.
    db().close();
    // Start-up runs from an executable folder that does not exist yet.
    setExeDir(dir() + QStringLiteral("fresh"));
    F_DataModule->DataModuleCreate();
    // The account set is expected under data/jxc.mdb beside the executable, compared as absolute
    // paths.
    EXPECT_EQ(db().path(), QFileInfo(dir() + QStringLiteral("fresh/data/jxc.mdb")).absoluteFilePath());
    // The default product and the five default units show the new file was filled, not just
    // created.
    EXPECT_EQ(queryScalar("select g_name from jxc_goods"), QStringLiteral("优惠商品"));
    EXPECT_EQ(queryScalar("select count(*) from jxc_dw"), "5");
}
