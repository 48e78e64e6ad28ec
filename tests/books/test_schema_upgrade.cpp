// The dated upgrade steps on files made by older releases.
#include "tests/support/test_support.h"
#include "books/data_module.h"
#include "books/doc_cart.h"
#include "books/doc_kinds.h"
#include "books/schema.h"
#include "books/schema_upgrade.h"
#include "books/unsaved_lines.h"
#include "books/login_state.h"
#include "tests/support/workstation.h"
#include "books/sys_params.h"

class SchemaUpgradeTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        withSchema();
    }

    QString stamp() { return queryScalar("select cs_employdate from jxc_xtcs"); }
    void setStamp(const QString &s) { execSql("update jxc_xtcs set cs_employdate=?", {s}); }
    void dropColumns(const char *table, std::initializer_list<const char *> cols)
    {
        for (const char *c : cols) db().execScript(QStringLiteral("alter table %1 drop column %2").arg(table, c));
    }
    void dropAcceptanceColumns()
    {
        dropColumns("jxc_jhsp", {"t_jhrq", "t_ccbg", "t_zlzk", "t_ysjl", "t_ysr", "t_ysrq"});
        dropColumns("jxc_lsxssp", {"t_ccbg", "t_zlzk", "t_ysjl", "t_ysr", "t_ysrq"});
        dropColumns("jxc_goodslist", {"t_jhrq", "t_ccbg", "t_zlzk", "t_ysjl", "t_ysr", "t_ysrq"});
    }
    // The ways a parameter of an older book holds nothing.
    struct Unstored {
        const char *way;
        std::function<void(const QString &)> make;
        bool keepsRow = true;
    };
    std::vector<Unstored> unstoredWays()
    {
        return {
            {"NULL written", [](const QString &c) { execSql(QStringLiteral("update jxc_xtcs set %1=NULL").arg(c)); }},
            {"empty text", [](const QString &c) { execSql(QStringLiteral("update jxc_xtcs set %1=''").arg(c)); }},
            {"no row", [](const QString &) { execSql("delete from jxc_xtcs"); }, false},
            {"no column", [this](const QString &c) { dropColumns("jxc_xtcs", {c.toLatin1().constData()}); }},
            {"NULL in an older layout",
             [](const QString &c) {
                 db().execScript("create table jxc_xtcs_old as select * from jxc_xtcs; drop table jxc_xtcs; "
                                 "alter table jxc_xtcs_old rename to jxc_xtcs");
                 execSql(QStringLiteral("update jxc_xtcs set %1=NULL").arg(c));
             }},
        };
    }
    // Column names and declared types of a table, in order.
    QString layout(const QString &table)
    {
        const ResultSet rs = openSelect(QStringLiteral("pragma table_info([%1])").arg(table));
        QStringList out;
        for (int r = 0; r < rs.rowCount(); ++r) out << rs.text(r, "name") + ' ' + rs.text(r, "type");
        return out.join(',');
    }
    static QString sorted(const QString &l)
    {
        QStringList p = l.split(',');
        p.sort();
        return p.join(',');
    }
    // Every table's layout and row count: what a step must leave alone.
    QString snapshot()
    {
        const ResultSet rs = openSelect("select name from sqlite_master where type='table' and name like 'jxc%' order by name");
        QStringList out;
        for (int r = 0; r < rs.rowCount(); ++r) {
            const QString t = rs.text(r, 0);
            out << t + ':' + layout(t) + ':' + queryScalar(QStringLiteral("select count(*) from [%1]").arg(t));
        }
        return out.join('\n');
    }
};

TEST_F(SchemaUpgradeTest, CurrentFileOnlyMovesTheStamp)
{
    EXPECT_EQ(stamp(), "");
    execSql("insert into jxc_tempspxf2 (a_name) values ('admin')");
    const QString before = snapshot();
    upgradeDatabase();
    EXPECT_EQ(stamp(), upgradeStepDates().last());
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(upgradeStepDates().last(), stamp());

    setStamp("1900-01-01"); // the parameter reset: every step runs again, finds nothing to do
    upgradeDatabase();
    EXPECT_EQ(stamp(), upgradeStepDates().last());
    EXPECT_EQ(snapshot(), before);
}

TEST_F(SchemaUpgradeTest, AddsTheColumnsOfOlderFiles)
{
    const QString company = layout("jxc_company"), rk = layout("jxc_rklist"), ck = layout("jxc_cklist");
    const QString gl = layout("jxc_goodslist"), jh = layout("jxc_jhsp"), ls = layout("jxc_lsxssp");
    dropColumns("jxc_company", {"c_note"});
    dropColumns("jxc_rklist", {"ghs_name"});
    dropColumns("jxc_cklist", {"ghs_name"});
    dropAcceptanceColumns();
    execSql("insert into jxc_goodslist (gl_djh, g_sn, gl_sl) values ('CJ24030910001', '1001', 5)");
    execSql("insert into jxc_tempspxf2 (a_name) values ('admin')");

    upgradeDatabase();
    EXPECT_EQ(stamp(), upgradeStepDates().last());
    EXPECT_EQ(layout("jxc_company"), company);
    // An added column comes last; the others keep their place.
    EXPECT_EQ(sorted(layout("jxc_rklist")), sorted(rk));
    EXPECT_EQ(sorted(layout("jxc_cklist")), sorted(ck));
    EXPECT_TRUE(layout("jxc_rklist").endsWith(",ghs_name nvarchar(128)"));
    EXPECT_EQ(layout("jxc_goodslist"), gl);
    // jhsp and lsxssp have g_xlh after the acceptance columns: the added ones come after it
    EXPECT_EQ(sorted(layout("jxc_jhsp")), sorted(jh));
    EXPECT_EQ(sorted(layout("jxc_lsxssp")), sorted(ls));
    EXPECT_TRUE(layout("jxc_jhsp").endsWith(",t_ysrq varchar(16)"));
    EXPECT_EQ(queryScalar("select c_name from jxc_company"), queryScalar("select c_name from jxc_company where c_sn='100001'"));
    EXPECT_EQ(queryScalar("select count(*) from jxc_company"), "1");
    EXPECT_EQ(queryScalar("select gl_sl || '|' || typeof(t_jhrq) from jxc_goodslist"), "5|null");
    EXPECT_EQ(queryScalar("select count(*) from jxc_tempspxf2"), "0"); // the cart is recreated
    // Added text columns compare as the created ones do (ASCII case ignored).
    execSql("update jxc_goodslist set t_ysr='Abc'");
    EXPECT_EQ(queryScalar("select count(*) from jxc_goodslist where t_ysr='aBC'"), "1");
}

TEST_F(SchemaUpgradeTest, EveryLineTableGetsTheWindowsMarkAndTheTillItsMember)
{
    // The tables a current file keeps the mark on, found in the file, not
    // listed here: one the upgrade missed would stay without it.
    QStringList marked;
    const ResultSet rs = openSelect("select name from sqlite_master where type='table' and name like 'jxc%' order by name");
    for (int r = 0; r < rs.rowCount(); ++r)
        if (db().columnExists(rs.text(r, 0), "a_owner")) marked << rs.text(r, 0);
    ASSERT_TRUE(marked.contains("jxc_jhsp") && marked.contains("jxc_lsxssp")) << marked.join(',').toStdString();
    QHash<QString, QString> layouts;
    for (const QString &t : marked) {
        layouts.insert(t, layout(t));
        // The older file had no index on the mark either.
        db().execScript(QStringLiteral("drop index if exists ix_%1_a_owner_a_name_where_a_owner_is_not_null").arg(t));
        db().execScript(QStringLiteral("alter table %1 drop column a_owner").arg(t));
    }
    dropColumns("jxc_lsxssp", {"ls_hysn"});
    execSql("insert into jxc_lsxssp (gl_djh, g_sn, a_name) values ('XS24030910001', '1001', 'admin')");

    upgradeDatabase();
    EXPECT_EQ(stamp(), upgradeStepDates().last());
    for (const QString &t : marked) EXPECT_EQ(sorted(layout(t)), sorted(layouts.value(t))) << t.toStdString();
    // An unsaved line of the older file is nobody's window's yet.
    EXPECT_EQ(queryScalar("select a_name || '|' || a_owner || '|' || typeof(ls_hysn) from jxc_lsxssp"),
              "admin|" + kUnclaimedOwner + "|null");
}

// Unsaved lines an older program wrote without a mark were every window's:
// the upgrade makes them no window's until the operator's first window to
// start takes them, each number whole; the lines of saved documents lose
// their mark, so that the unsaved ones are found through the index on it.
TEST_F(SchemaUpgradeTest, UnmarkedUnsavedLinesGoToTheOperatorsFirstWindowToStart)
{
    const QString ix = "ix_jxc_lsxssp_a_owner_a_name_where_a_owner_is_not_null";
    db().execScript("drop index " + ix);
    setStamp("2026-12-28");
    adminName = "admin";
    execSql("insert into jxc_lsxsd (gl_djh,a_name) values ('XS24063010001','admin')");
    execSql("insert into jxc_lsxssp (gl_djh,g_sn,a_name,a_owner) values ('XS24063010001','1001','admin','station-x/POS'),"
            "('XS24063010002','1002','admin',null),('XS24063010002','1003','admin',null),"
            "('XS24063010003','1004','admin','station-x'),('XS24063010004','1005','clerk',null)");
    execSql("insert into jxc_bssp (gl_djh,g_sn,a_name) values ('BS24063010001','1001','admin')");
    upgradeDatabase();
    EXPECT_EQ(stamp(), upgradeStepDates().last());
    const QString owners = "select group_concat(gl_djh||'/'||ifnull(a_owner,'-'),' ') from (select * from %1 order by id)";
    EXPECT_EQ(queryScalar(QString(owners).arg("jxc_lsxssp")),
              "XS24063010001/- XS24063010002/(upgrade) XS24063010002/(upgrade) XS24063010003/station-x XS24063010004/(upgrade)");
    EXPECT_EQ(queryScalar(QString(owners).arg("jxc_bssp")), "BS24063010001/(upgrade)");
    EXPECT_EQ(queryScalar("select count(*) from sqlite_master where name=?", {ix}), "1");

    // The till of one workstation starts first: it takes XS…02 whole; the
    // sales form of another finds none of it, nor the other operator's line.
    const DocKind &xs = *docKind("XS");
    Workstation b("admin");
    const QString till = b.run([] { return tillOwner(); });
    EXPECT_EQ(b.run([&] { return ownUnsavedNo(xs, tillOwner()); }), "XS24063010002");
    EXPECT_EQ(ownUnsavedNo(xs), "");
    EXPECT_EQ(queryScalar(QString(owners).arg("jxc_lsxssp")), "XS24063010001/- XS24063010002/" + till + " XS24063010002/" + till +
                                                                  " XS24063010003/station-x XS24063010004/(upgrade)");
}

// A book a newer program has upgraded is refused; a current or older one is not.
TEST_F(SchemaUpgradeTest, ABookStampedPastTheLastStepIsRefused)
{
    for (const QString &s : {QString(), QStringLiteral("2023-11-05"), upgradeStepDates().last()}) {
        setStamp(s);
        EXPECT_EQ(newerBookRefusal(), "") << s.toStdString();
    }
    setStamp("2099-01-01");
    EXPECT_EQ(newerBookRefusal(), kNewerBookRefused);
}

// A book upgraded before the carts were marked: each cart table, and the
// scratch rows of a product being created, get the mark, and a row its
// operator had in the cart stays in that operator's cart.
TEST_F(SchemaUpgradeTest, TheCartsGetTheWindowsMarkAndKeepTheOperatorsRows)
{
    const QStringList scratch{"jxc_tempspxf", "jxc_tempspxf2", "jxc_goodstmp", "jxc_goodsdwtmp", "jxc_cfsptmp"};
    QStringList layouts;
    for (const QString &t : scratch) layouts << layout(t);
    setStamp("2026-12-26");
    for (const QString &t : scratch) db().execScript(QStringLiteral("alter table %1 drop column a_owner").arg(t));
    // The stock pickers' cart marked a proposed batch only later.
    db().execScript(QStringLiteral("alter table jxc_tempspxf drop column t_phfp"));
    execSql("insert into jxc_tempspxf2 (g_sn, ts_dzl, a_name) values ('1001', 1, 'admin')");
    execSql("insert into jxc_tempspxf2 (g_sn, ts_dzl, a_name) values ('1002', 1, 'other')");

    upgradeDatabase();
    EXPECT_EQ(stamp(), upgradeStepDates().last());
    for (int i = 0; i < scratch.size(); ++i) EXPECT_EQ(layout(scratch.at(i)), layouts.at(i)) << scratch.at(i).toStdString();
    adminName = "admin";
    EXPECT_EQ(cart::count(), 1);
    EXPECT_TRUE(cart::isDuplicate(*docKind("CJ"), "CJ24030910001", "1001"));
    EXPECT_FALSE(cart::isDuplicate(*docKind("CJ"), "CJ24030910001", "1002"));
}

TEST_F(SchemaUpgradeTest, OnlyOneOfTwoTablesMissingAColumn)
{
    // The supplier name is missing on the inbound rows only: the allocation
    // table keeps its column and the step does not fail on it.
    dropColumns("jxc_rklist", {"ghs_name"});
    upgradeDatabase();
    EXPECT_TRUE(db().columnExists("jxc_rklist", "ghs_name"));
    EXPECT_TRUE(db().columnExists("jxc_cklist", "ghs_name"));
    EXPECT_EQ(stamp(), upgradeStepDates().last());
}

TEST_F(SchemaUpgradeTest, BatchStockWithoutExpirySurvives)
{
    const QString current = layout("jxc_tkc");
    const QString indexes = "select count(*) from sqlite_master where type='index' and tbl_name='jxc_tkc'";
    const QString indexCount = queryScalar(indexes);
    const ResultSet names = openSelect("select name from sqlite_master where type='index' and tbl_name='jxc_tkc'");
    db().execScript("drop table jxc_tkc; create table jxc_tkc (id integer primary key autoincrement, g_sn varchar(32), "
                    "t_jhrq varchar(32), t_ph varchar(64), t_sl numeric(28,8), ck_sn varchar(8)); "
                    "create index ix_old_tkc on jxc_tkc (g_sn)");
    // The old file's indexes may bear the names the current table's indexes get.
    for (int r = 0; r < names.rowCount(); ++r)
        db().execScript(QStringLiteral("create index [%1] on jxc_tkc (ck_sn)").arg(names.text(r, 0)));
    execSql("insert into jxc_tkc (id, g_sn, t_jhrq, t_ph, t_sl, ck_sn) values (3, '1001', '2023-01-02', 'P1', 12.5, '100001')");
    execSql("insert into jxc_tkc (id, g_sn, t_jhrq, t_ph, t_sl, ck_sn) values (7, '1001', '2023-01-05', '', -2, '100002')");
    setStamp("2023-07-25");
    dropAcceptanceColumns();

    upgradeDatabase();
    EXPECT_EQ(stamp(), upgradeStepDates().last());
    EXPECT_EQ(layout("jxc_tkc"), current);
    EXPECT_EQ(queryScalar(indexes), indexCount); // the current table's indexes, not the old one's
    EXPECT_EQ(rowsText(openSelect("select id, g_sn, t_jhrq, t_ph, t_mjph, t_scrq, t_yxq, t_sl, t_dj, ck_sn from jxc_tkc order by id")),
              "3|1001|2023-01-02|P1||||12.5||100001\n7|1001|2023-01-05|||||-2||100002");
    // The rows still match lines without expiry (empty batch texts), and new
    // rows continue the numbering.
    EXPECT_EQ(queryScalar("select t_sl from jxc_tkc where g_sn='1001' and ck_sn='100001' and t_ph='P1' and t_yxq='' "
                          "and t_scrq='' and t_mjph=''"), "12.5");
    execSql("insert into jxc_tkc (g_sn) values ('1002')");
    EXPECT_EQ(queryScalar("select max(id) from jxc_tkc"), "8");
    EXPECT_FALSE(db().tableExists("jxc_tkc_upgrade"));
    EXPECT_TRUE(db().columnExists("jxc_jhsp", "t_jhrq")); // the later step ran as well
}

TEST_F(SchemaUpgradeTest, FileStampedWithTheLastStepIsNotTouched)
{
    dropColumns("jxc_company", {"c_note"});
    dropColumns("jxc_tkc", {"t_yxq"});
    dropAcceptanceColumns();
    for (const QString &s : {upgradeStepDates().last(), QStringLiteral("2099-01-01")}) {
        setStamp(s);
        const QString before = snapshot();
        upgradeDatabase();
        EXPECT_EQ(stamp(), s);
        EXPECT_EQ(snapshot(), before);
    }
}

TEST_F(SchemaUpgradeTest, FailedStepKeepsItsStampAndIsRetried)
{
    dropColumns("jxc_company", {"c_note"});
    dropAcceptanceColumns();
    // A view where the cart table should be: recreating the cart fails.
    db().execScript("drop table jxc_tempspxf2; create view jxc_tempspxf2 as select 1 as a_name");

    EXPECT_THROW(upgradeDatabase(), SqlError);
    EXPECT_EQ(stamp(), "2023-08-06");                       // the steps before it are done
    EXPECT_TRUE(db().columnExists("jxc_company", "c_note"));
    EXPECT_FALSE(db().columnExists("jxc_jhsp", "t_jhrq"));  // the failed step left nothing behind
    EXPECT_FALSE(db().columnExists("jxc_goodslist", "t_ysrq"));

    db().execScript("drop view jxc_tempspxf2");             // the next login
    upgradeDatabase();
    EXPECT_EQ(stamp(), upgradeStepDates().last());
    EXPECT_TRUE(db().columnExists("jxc_jhsp", "t_jhrq"));
    EXPECT_TRUE(db().columnExists("jxc_goodslist", "t_ysrq"));
    EXPECT_TRUE(db().tableExists("jxc_tempspxf2"));
}

TEST_F(SchemaUpgradeTest, OlderFileGetsTheIndexesOfANewOne)
{
    const QString indexes = "select name || ' ' || sql from sqlite_master where type='index' and sql is not null order by name";
    const QString fresh = rowsText(openSelect(indexes));
    // Indexes later releases added: a file made before them lacks them.
    for (const char *ix : {"ix_jxc_hyxf_hy_sn", "ix_jxc_hyxf_hs_zsfs", "ix_jxc_posxsd_hy_sn", "ix_jxc_lsxsd_kh_sn",
                           "ix_jxc_posxsd_pos_xsrq", "ix_jxc_posxsd_a_name_pos_xsrq", "ix_jxc_posxsd_pos_note", "ix_jxc_crk_a_name_crk_rq",
                           "ix_jxc_hyxf_a_name_xf_rq", "ix_jxc_posxssp_gl_djh2_idck", "ix_jxc_goodslist_u_name_gl_kdrq",
                           "ix_jxc_lsxsd_ls_xsrq", "ix_jxc_xsthd_th_xsrq", "ix_jxc_ysyfk_k_type_k_rq", "ix_jxc_posxssp_g_sn",
                           "ix_jxc_goods_g_cgpl_desc_g_sn", "ix_jxc_cgd_j_jhrq", "ix_jxc_xsthsp_gl_djh2", "ix_jxc_xsthsp_id2",
                           "ix_jxc_goodslist_g_sn_ck_sn_gl_kdrq_where_gl_flag_qc"})
        db().execScript(QStringLiteral("drop index %1").arg(ix));
    db().execScript("drop table jxc_repair_left; drop table jxc_bookwork"); // with its index
    setStamp("2023-11-05");
    upgradeDatabase();
    EXPECT_EQ(rowsText(openSelect(indexes)), fresh);
    EXPECT_TRUE(db().tableExists("jxc_repair_left"));
    EXPECT_TRUE(db().tableExists("jxc_bookwork"));
    EXPECT_EQ(stamp(), upgradeStepDates().last());
}

// A flag never stored reads as its default, whichever way it is missing: a
// NULL written to it (stored as its declared default), an empty text, no
// row, no column (the upgrade adds it), or a NULL an older, nullable layout
// holds (the upgrade declares the row anew). The program and the parameters
// window read it alike; a flag set the other way first shows nothing stale.
TEST_F(SchemaUpgradeTest, AFlagNeverStoredReadsAsItsDefaultHoweverItIsMissing)
{
    const struct {
        const char *column;
        bool unstored;
        std::function<bool()> program;
    } flags[] = {
        {"cs_activate", true, [] { return sysParams.customerHistory; }},
        {"cs_ct", true, [] { return sysParams.returnsOnlySupplied; }},
        {"cs_cs013", false, [] { return sysParams.levelPrices; }},
        {"cs_hs", false, [] { return isTrue(csHs); }},
        {"cs_spbh", true, [] { return sysParams.autoProductCode; }},
    };
    for (const Unstored &w : unstoredWays())
        for (const auto &f : flags) {
            SCOPED_TRACE(std::string(w.way) + ": " + f.column);
            createXtcs();
            execSql(QStringLiteral("update jxc_xtcs set %1=?").arg(QLatin1String(f.column)), {f.unstored ? 0 : 1});
            loadSysParams();
            ASSERT_NE(f.program(), f.unstored);
            w.make(QLatin1String(f.column));
            setStamp("2024-01-01");
            upgradeDatabase();
            loadSysParams();
            EXPECT_EQ(f.program(), f.unstored);
            EXPECT_EQ(readParams().value(QLatin1String(f.column)).toBool(), f.unstored);
            // and a save that changes nothing keeps it
            ASSERT_EQ(saveParams(readParams()), "");
            EXPECT_EQ(f.program(), f.unstored);
        }
}

// Double-click picking (cs_tmzdsc) never stored is read two ways: off by the
// goods pickers, on by the product editor (barcode from code). Whichever way
// it is missing, the upgrade and a save that changes nothing leave it
// unstored, so both readings stay; a book that stores 0 or 1 reads it so,
// and a change of the box stores it.
TEST_F(SchemaUpgradeTest, DoubleClickPickingNeverStoredKeepsBothReadings)
{
    for (const Unstored &w : unstoredWays()) {
        SCOPED_TRACE(w.way);
        createXtcs();
        execSql("update jxc_xtcs set cs_tmzdsc=1");
        loadSysParams();
        ASSERT_TRUE(isTrue(csTmzdsc));
        w.make("cs_tmzdsc");
        setStamp("2024-01-01");
        upgradeDatabase();
        loadSysParams();
        EXPECT_EQ(csTmzdsc, "");
        ParamValues v = readParams();
        EXPECT_FALSE(v.value("cs_tmzdsc").toBool()); // as the pickers read it
        ASSERT_EQ(saveParams(v), "");
        EXPECT_EQ(csTmzdsc, "");
        EXPECT_EQ(queryScalar("select count(*) from jxc_xtcs where ifnull(cs_tmzdsc,'')=''"), "1");
        // ticked: stored, and so is the box cleared again
        v.insert("cs_tmzdsc", true);
        ASSERT_EQ(saveParams(v), "");
        EXPECT_TRUE(isTrue(csTmzdsc));
        v.insert("cs_tmzdsc", false);
        ASSERT_EQ(saveParams(v), "");
        EXPECT_FALSE(csTmzdsc.isEmpty() || isTrue(csTmzdsc));
        ASSERT_EQ(saveParams(readParams()), "");
        EXPECT_FALSE(csTmzdsc.isEmpty() || isTrue(csTmzdsc));
    }
}

// An older book holding a tax rate or a lowest discount under a flag never
// stored: the program applies the value, and neither the upgrade nor a save
// that changes nothing takes it away; switching the flag off does.
TEST_F(SchemaUpgradeTest, AValueAFlagNeverStoredGovernsStaysThroughTheUpgradeAndAnUnchangedSave)
{
    const struct {
        const char *flag, *column, *value;
        std::function<QString()> program;
    } governed[] = {
        {"cs_hs", "cs_tax", "13", [] { return csTax; }},
        {"cs_jhzk", "cs_zdzk", "0.8", [] { return csZdzk; }},
    };
    for (const Unstored &w : unstoredWays())
        for (const auto &g : governed) {
            if (!w.keepsRow) continue; // the values go with the row
            SCOPED_TRACE(std::string(w.way) + ": " + g.flag);
            createXtcs();
            execSql(QStringLiteral("update jxc_xtcs set %1=?").arg(QLatin1String(g.column)), {QString::fromLatin1(g.value)});
            w.make(QLatin1String(g.flag));
            loadSysParams();
            ASSERT_EQ(g.program(), g.value);
            setStamp("2024-01-01");
            upgradeDatabase();
            loadSysParams();
            EXPECT_EQ(g.program(), g.value);
            ParamValues v = readParams();
            EXPECT_FALSE(v.value(QLatin1String(g.flag)).toBool());
            ASSERT_EQ(saveParams(v), "");
            EXPECT_EQ(g.program(), g.value);
            // the flag switched on and off again
            v.insert(QLatin1String(g.flag), true);
            ASSERT_EQ(saveParams(v), "");
            v.insert(QLatin1String(g.flag), false);
            ASSERT_EQ(saveParams(v), "");
            EXPECT_EQ(g.program(), "0");
        }
}
