/*
 * Builds the account set tables that the login state reads, inside the test database, and signs an
 * operator in. SetUp first runs the base fixture, resets the login state and fixes the clock at
 * 2024-03-07 09:30:15. It then creates the tables, rebuilds jxc_xtcs through createXtcs, and adds
 * role 100001 with every right plus operator admin. loginAs only sets the login globals, so cases
 * can change rows or parameters afterwards and the next read picks them up. TearDown resets the
 * login state before the base teardown.
 */
#include "tests/books/login_test_db.h"
#include "base/clock.h"

namespace {
// Parameter columns declared bit in the account set; the rest are int or text.
const QStringList bitColumns = {
    "cs_xgdj", "cs_kc", "cs_ysdh", "cs_spbh", "cs_ct", "cs_xt", "cs_shdj", "cs_shtc", "cs_xjyh", "cs_zjews",
    "cs_posdj", "cs_tjcyjf", "cs_posblur", "cs_poshooktoday", "cs_barcode", "cs_barunique", "cs_zerocost",
    "cs_possk", "cs_employ", "cs_wxzf", "cs_kp", "cs_hs", "cs_sms", "cs_hcj", "cs_sprk", "cs_spck", "cs_lsj",
    "cs_jhzk", "cs_ht", "cs_kddy", "cs_fzdw", "cs_activate", "cs_cs001", "cs_cs002", "cs_cs003", "cs_cs007",
    "cs_cs008", "cs_cs009", "cs_cs010", "cs_cs011", "cs_cs012", "cs_cs013", "cs_cs014", "cs_cs016", "cs_cs017",
    "cs_cs023", "cs_cs025", "cs_bcqdy", "cs_djzddy", "cs_tmzdsc", "cs_posrq", "cs_tx", "cs_mryt"};
const QStringList textColumns = {"cs_hbfh"};
const QStringList numericColumns = {"cs_tax", "cs_zdzk"};

// Each entry of the column list expands to just its column name, so allXtcs holds every parameter
// column name in list order.
#define HV_COLUMN_NAME(var, col) col,
#define HV_TYPED_NAME(field, col, reader) col,
const char *const allXtcs[] = {HV_XTCS_COLUMNS(HV_COLUMN_NAME, HV_TYPED_NAME)};
} // namespace

// Each column gets its type from the lists above, and every column not in a list is int. The table
// is dropped first, so a case can call this again to rebuild it without some columns.
void LoginDbTest::createXtcs(const QStringList &without)
{
    QStringList cols;
    for (const char *c : allXtcs) {
        const QString n = QString::fromLatin1(c);
        if (without.contains(n)) continue;
        QString type = QStringLiteral("int");
        if (bitColumns.contains(n)) type = QStringLiteral("bit not null default 0");
        else if (textColumns.contains(n)) type = QStringLiteral("nvarchar(4)");
        else if (numericColumns.contains(n)) type = QStringLiteral("numeric(28,8)");
        cols << QStringLiteral("[%1] %2").arg(n, type);
    }
    db().execScript(QStringLiteral("drop table if exists jxc_xtcs; create table jxc_xtcs (id integer primary key, %1)")
                        .arg(cols.join(',')));
    // The single row with id 1 is the one that setParam and the default updates change, since
    // their updates carry no where clause.
    db().exec(QStringLiteral("insert into jxc_xtcs (id) values (1)"));
    // The defaults of a new account set for the values the cases look at.
    const QList<QPair<QString, QVariant>> defaults = {
        {"cs_cgdj", 2}, {"cs_xgdj", 1}, {"cs_kc", 1}, {"cs_spbh", 1}, {"cs_xjyh", 1}, {"cs_cbjs", 2},
        {"cs_xsws", 2}, {"cs_jews", 0}, {"cs_hbfh", QStringLiteral("￥")}, {"cs_posfkws", 2}, {"cs_xsjgts", 1},
        {"cs_cs031", 2}, {"cs_cs004", 0}, {"cs_activatets", 1}, {"cs_djrq", 0}, {"cs_zdzk", 0}};
    // A default is skipped for any column that was left out, because the update would name a
    // missing column. For example, createXtcs({"cs_hbfh"}) drops the text column and its currency
    // default.
    for (const auto &d : defaults)
        if (!without.contains(d.first))
            db().exec(QStringLiteral("update jxc_xtcs set [%1]=?").arg(d.first), {d.second});
}

void LoginDbTest::SetUp()
{
    // The base SetUp comes first because db() and the database are its work.
    DbTest::SetUp();
    resetLoginState();
    // A fixed clock makes anything the login state dates, such as log times, the same on every
    // run.
    setFixedNow(QDateTime(QDate(2024, 3, 7), QTime(9, 30, 15)));
    db().execScript(QStringLiteral(
        "create table jxc_company (id integer primary key, c_sn varchar(8), c_name nvarchar(64), c_jc nvarchar(32),"
        " c_lxr nvarchar(32), c_tele nvarchar(32), c_address nvarchar(128), c_note nvarchar(200));"
        "insert into jxc_company (c_sn,c_name,c_jc,c_tele) values ('100001','东方医疗器械有限公司','东方','0571-1');"
        "create table jxc_role (id integer primary key, r_sn varchar(8) collate nocase, r_name nvarchar(32),"
        " cggl varchar(64), xsgl varchar(64), whgl varchar(64), kcgl varchar(64), wlzk varchar(64),"
        " tjgl varchar(64), rcgl varchar(64), qtcz varchar(64));"
        "create table jxc_admin (id integer primary key, a_sn varchar(8) collate nocase, a_name nvarchar(32) collate nocase,"
        " r_sn varchar(8) collate nocase, a_pwd varchar(32));"
        "create table jxc_ckxx (id integer primary key, ck_sn varchar(8), ck_name nvarchar(32), ck_asn text);"
        "create table jxc_log (id integer primary key, log_time varchar(32), a_name nvarchar(32), log_note nvarchar(200));"
        "create table jxc_backup (id integer primary key, back_auto bit not null default 0, back_sj int,"
        " back_days int, back_path nvarchar(200), back_exit bit not null default 0);"
        "create table jxc_jfsz (id integer primary key, jf_jfgz int, jf_mfje numeric(28,8), jf_djjf bit not null default 0,"
        " jf_jsrjf int, jf_jsrjl int, jf_dbjf int, jf_dbrq1 varchar(32), jf_dbrq2 varchar(32), jf_srjflx int,"
        " jf_srjfbs int, jf_srjfts int, jf_yelj bit not null default 0, jf_hysk bit not null default 0,"
        " jf_qchy bit not null default 0, jf_xgxf bit not null default 0, jf_hyr int, jf_hyr1 varchar(32),"
        " jf_hyr2 varchar(32), jf_hyrmy1 varchar(2), jf_hyrmy2 varchar(2), jf_hyrzk numeric(28,8),"
        " jf_ick bit not null default 0, jf_icktype int);"
        "insert into jxc_jfsz (jf_jfgz,jf_hyr,jf_hyr1,jf_hyr2,jf_hyrmy1,jf_hyrmy2) values (1,0,'','','','');"
        "create table jxc_smscs (id integer primary key, sms_sign varchar(32), sms_user varchar(32), sms_pwd varchar(32),"
        " sms_cznote nvarchar(250), sms_xfnote nvarchar(250));"
        "create table jxc_email (id integer primary key, e_send bit not null default 0, e_date varchar(20));"
        "insert into jxc_email (e_send,e_date) values (0,'');"));
    createXtcs();
    // A rights string of sixty '1' characters goes into every module column, so operator admin
    // holds every right that is checked.
    addRole(QStringLiteral("100001"), QString(60, QLatin1Char('1')));
    addOperator(QStringLiteral("100001"), QStringLiteral("admin"), QStringLiteral("100001"));
    loginAs(QStringLiteral("100001"), QStringLiteral("admin"), QStringLiteral("100001"));
}

void LoginDbTest::TearDown()
{
    resetLoginState();
    DbTest::TearDown();
}

void LoginDbTest::setParam(const QString &column, const QVariant &value)
{
    // The column name is placed in the statement inside brackets, and only the value is bound. The
    // update has no where clause, so it changes the one row createXtcs inserted.
    db().exec(QStringLiteral("update jxc_xtcs set [%1]=?").arg(column), {value});
}

void LoginDbTest::addRole(const QString &rSn, const QString &rights)
{
    // The role number also serves as its name, and the same rights string fills all eight module
    // columns.
    db().exec(QStringLiteral("insert into jxc_role (r_sn,r_name,cggl,xsgl,whgl,kcgl,wlzk,tjgl,rcgl,qtcz)"
                             " values (?,?,?,?,?,?,?,?,?,?)"),
              {rSn, rSn, rights, rights, rights, rights, rights, rights, rights, rights});
}

void LoginDbTest::addOperator(const QString &aSn, const QString &aName, const QString &rSn)
{
    // Operators are stored with an empty password.
    db().exec(QStringLiteral("insert into jxc_admin (a_sn,a_name,r_sn,a_pwd) values (?,?,?,'')"), {aSn, aName, rSn});
}

void LoginDbTest::addWarehouse(const QString &ckSn, const QString &ckAsn)
{
    // The warehouse name is its number; ck_asn is stored as given.
    db().exec(QStringLiteral("insert into jxc_ckxx (ck_sn,ck_name,ck_asn) values (?,?,?)"), {ckSn, ckSn, ckAsn});
}

void LoginDbTest::loginAs(const QString &aSn, const QString &aName, const QString &rSn)
{
    adminSn = aSn;
    adminName = aName;
    roleSn = rSn;
}
