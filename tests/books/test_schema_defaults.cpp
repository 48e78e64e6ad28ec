// Default rows of the ledger, money, system, catalogue, point-of-sale and
// scratch tables, the creators run on their own, and the account-set list.
#include "tests/support/test_support.h"
#include "base/clock.h"
#include "books/data_module.h"
#include "books/para.h"
#include "base/password.h"
#include "books/schema.h"

#include <QFile>

class SchemaDefaultsTest : public DbTest {
protected:
    // Every test runs under 2024-03-09 10:00, so dated default rows such as the cash opening
    // entries read that day.
    void SetUp() override
    {
        DbTest::SetUp();
        setFixedNow(QDateTime(QDate(2024, 3, 9), QTime(10, 0)));
        // Sets the product texts only when brandName is still empty, so the branded defaults
        // compared below have values.
        if (brandName.isEmpty()) setProductInfo();
    }
};

namespace {

// The count arrives as text and is converted; text that is not a number gives 0.
int rows(const QString &table) { return queryScalar(QStringLiteral("select count(*) from [%1]").arg(table)).toInt(); }

// Result text as the expectations below show it: fields joined by '|', rows by newlines.
QString onePerLine(const QString &sql) { return rowsText(openSelect(sql)); }

} // namespace

TEST_F(SchemaDefaultsTest, RowCountsOfEveryTable)
{
    // Each case lists a table from the groups below with the rows it is created with.
    withSchema();
    // Every table of these groups with the number of rows it is created with.
    const struct { const char *table; int rows; } cases[] = {
        {"jxc_goodslist", 0}, {"jxc_kcsp", 0}, {"jxc_tkc", 0}, {"jxc_rklist", 0}, {"jxc_cklist", 0},
        {"jxc_kcjs", 0}, {"jxc_ckjth", 0},
        {"jxc_ysyfk", 0}, {"jxc_ysyfk_dj", 0}, {"jxc_fpdjb", 0}, {"jxc_xjyh", 6}, {"jxc_yhzh", 6},
        {"jxc_yyfy", 0}, {"jxc_fylx", 5}, {"jxc_ghsfk", 0}, {"jxc_khfk", 0}, {"jxc_fkfs", 2}, {"jxc_fkmx", 0},
        {"jxc_zcmx", 0}, {"jxc_gdzc", 0}, {"jxc_gdzcbf", 0}, {"jxc_gdzcbg", 0}, {"jxc_gdzcjy", 0},
        {"jxc_gdzcwx", 0}, {"jxc_gdzclb", 1}, {"jxc_gdzccs", 5},
        {"jxc_company", 1}, {"jxc_xtcs", 1}, {"jxc_admin", 1}, {"jxc_role", 1}, {"jxc_log", 0}, {"jxc_repair_left", 0}, {"jxc_bookwork", 0},
        {"jxc_backup", 0}, {"jxc_skin", 1}, {"jxc_email", 1}, {"jxc_ftpcs", 0}, {"jxc_tx", 0},
        {"jxc_txdisp", 1}, {"jxc_mryt", 16}, {"jxc_bqjl", 0}, {"jxc_nj", 0}, {"jxc_numeric", 0},
        {"jxc_bbgl", 148}, {"jxc_import", 88}, {"jxc_kdgs", 23}, {"jxc_gnb", 11}, {"jxc_gspcs", 13},
        {"jxc_yjlx", 17}, {"jxc_tm", 0}, {"jxc_txm", 0}, {"jxc_tmdy", 1},
        {"jxc_posxsd", 0}, {"jxc_posxssp", 0}, {"jxc_poscs", 1}, {"jxc_posprint", 1}, {"jxc_posfont", 1},
        {"jxc_poshb", 0}, {"jxc_jbgl", 0}, {"jxc_crk", 0}, {"jxc_wxfk", 0}, {"jxc_hyxx", 1}, {"jxc_hyfl", 2},
        {"jxc_hyjbxx", 0}, {"jxc_dxdz", 0}, {"jxc_jfsz", 1}, {"jxc_jfdh", 0}, {"jxc_hyyh", 1},
        {"jxc_hyczzs", 0}, {"jxc_hyxf", 0}, {"jxc_dhd", 0}, {"jxc_dhzp", 0}, {"jxc_sms", 0}, {"jxc_smshy", 0},
        {"jxc_smscs", 0}, {"jxc_poskx", 0}, {"jxc_zpxx", 0}, {"jxc_zsd", 0}, {"jxc_zszp", 0},
        {"jxc_tempspxf", 0}, {"jxc_tempspxf2", 0}, {"jxc_tempspbd", 0}, {"jxc_tempyyfx", 0}, {"jxc_jxchz", 0},
        {"jxc_importchk", 0}, {"jxc_importdata", 0}, {"jxc_goodstmp", 0}, {"jxc_goodsdwtmp", 0},
        {"jxc_cfsptmp", 0}, {"jxc_kcpdtemp", 0}, {"jxc_khjhsptmp", 0}, {"jxc_plxxtmp", 0}, {"jxc_gdzctmp", 0},
    };
    int tables = 0;
    for (auto *list : {&ledgerTables(), &moneyTables(), &systemTables(), &catalogueTables(), &posTables(),
                       &scratchTables()})
        tables += int(list->size());
    // The groups must hold exactly as many tables as there are cases, so a table added to a group
    // without a count here fails.
    EXPECT_EQ(tables, int(std::size(cases)));
    for (const auto &c : cases) EXPECT_EQ(rows(QString::fromLatin1(c.table)), c.rows) << c.table;
}

TEST_F(SchemaDefaultsTest, DefaultRowValues)
{
    withSchema();
    // Sixty '1' characters, bound to the '?' in the role query: every permission column of the
    // administrator role must equal that string.
    const QString sixOnes(60, QLatin1Char('1'));
    const struct { QString sql, want; } cases[] = {
        // cash and bank: six accounts, each with its audited opening row dated today
        {"select yh_sn, yh_type, yh_name, yh_zje, yh_note from jxc_yhzh order by id",
         "100001|现金 |现金|0|\n100002|工行合计 |工行帐号|0|\n100003|建行合计 |建行帐号|0|\n"
         "100004|微信 |微信|0|\n100005|支付宝 |支付宝|0|\n100006|对账账户 |对账账户|0|"},
        {"select xj_kmmc, xj_note from jxc_xjyh order by id",
         "现金|现金期初数\n工行帐号|工行期初数\n建行帐号|建行期初数\n微信|微信期初数\n支付宝|支付宝期初数\n对账账户|对账账户期初数"},
        {"select distinct gl_djh, xj_rq, xj_dlx, u_name, ghs_sn, ghs_name, ck_name, xj_je, a_name, xj_ljje, xj_chk, "
         "typeof(gl_djh) from jxc_xjyh",
         "|2024-03-09|期初金额|||||0|admin|0|1|text"},
        {"select fy_lx || ':' || fy_fx from jxc_fylx order by id", "费用:0\n运费:0\n包装费:0\n应付工资:0\n收入:1"},
        {"select fk_sn, fk_name from jxc_fkfs", "100001|现金\n100002|银行转帐"},
        {"select lb_sn, lb_name from jxc_gdzclb", "100001|默认类别"},
        {"select group_concat(gs_name || gs_flag, ',') from jxc_gdzccs", "默认部门1,默认保管人2,默认使用人3,台4,默认审核人5"},
        // system
        {"select c_sn, c_name, c_jc, c_tele from jxc_company",
         "100001|" + vendorName + "|" + vendorShortName + "|" + vendorTele},
        {"select a_sn, a_name, r_sn, a_zreoje, a_pos, a_pwd, typeof(a_pwd), a_jy, a_jyt from jxc_admin",
         "100001|admin|100001|0|True||text|False|0"},
        {"select r_sn, r_name from jxc_role", "100001|系统管理员"},
        {"select count(*) from jxc_role where cggl=? and xsgl=cggl and whgl=cggl and kcgl=cggl and wlzk=cggl "
         "and tjgl=cggl and rcgl=cggl and qtcz=cggl", "1"},
        {"select skin_name, a_name from jxc_skin", "iMaginary|admin"},
        {"select e_smtp, e_lx, e_fj1, e_fj9, e_send, e_date, typeof(e_date) from jxc_email", "|0|False|False|False||text"},
        {"select t_mryt, t_sjtx from jxc_txdisp", "1|0"},
        {"select count(*), min(mr_state), max(mr_state), min(mr_rq), max(mr_rq) from jxc_mryt", "16|0|0|2011-1-1|2011-1-1"},
        {"select mr_ts from jxc_mryt where id in (11, 14)",
         "系统对商品成本价，采用加权平均算法! \n"
         "在\"进销存统计\"功能中，可以查询不同商品的在不同的仓库的发生变化的明细信息，可以准确看出该商品在各个仓库的变化及库存情况! "},
        {"select substr(mr_ts, 1, 10) from jxc_mryt where id in (1, 16)", "同一个操作员不可以同\n系统中的商品进价可以"},
        // catalogues
        {"select group_concat(b_lx || b_lxmc || ':' || n, ',') from "
         "(select b_lx, b_lxmc, count(*) n from jxc_bbgl group by b_lx, b_lxmc order by b_lx)",
         "0进货管理:28,1销售管理:49,2库存管理:25,3往来账款:22,4统计报表:13,6系统设置:6,7掩护管理:5"},
        {"select count(*) from jxc_bbgl where leftstr(b_sn, 1) <> cast(b_lx + 1 as text) or len(b_sn) <> 6", "0"},
        {"select b_sn, b_name, b_file from jxc_bbgl where id in (1, 77, 78, 148)",
         "100001|采购进货单|cgjh.fr3\n200049|当前收银员明细58|possyymx58.fr3\n300001|库存调拨单|kcdbd.fr3\n"
         "800005|维护员信息|azg.fr3"},
        {"select count(distinct b_file) from jxc_bbgl", "148"},
        {"select group_concat(i_tablename || ':' || n, ',') from "
         "(select i_tablename, count(*) n, min(id) m from jxc_import group by i_tablename order by m)",
         "jxc_goods:28,jxc_ghsxx:28,jxc_khxx:10,jxc_hyxx:16,jxc_dbsp:6"},
        {"select i_tablename, i_fieldname from jxc_import where i_fieldid='color_name' order by id",
         "jxc_goods|注册证号\njxc_dbsp|颜色"},
        {"select i_fieldid, i_fieldname from jxc_import where id in (1, 28, 29, 88)",
         "g_sn|商品编号\ng_zczh5|注册人/备案\nghs_name|供货商名称\ndb_sl|数量"},
        {"select kg_sn, kg_name from jxc_kdgs where id in (1, 23)", "1001|EMS\n1023|联合快递"},
        {"select group_concat(gn_jz, ',') from jxc_gnb", "187,118,115,46,34,113,117,119,120,121,123"},
        {"select gn_name from jxc_gnb where id=1", "付款结账"},
        {"select count(*) from jxc_gspcs where gsp_sele=0", "13"},
        {"select gsp_sn, gsp_name from jxc_gspcs where id in (1, 13)", "1001|中药材\n1013|医疗器械"},
        {"select lx_sn, g_yjlx from jxc_yjlx where id in (1, 17)", "1001|片剂\n1017|润滑剂"},
        {"select tm_title, tm_foot, tm_code, tm_codetype, tm_titledisp from jxc_tmdy",
         brandName + "软件标题|" + brandName + "软件脚注|1234567890|14|True"},
        // point of sale and members
        {"select pos_jzqz, pos_jsqz, pos_dkqx, pos_jews from jxc_poscs", "24|25|True|2"},
        {"select pp_bt1, pp_bt2, pp_jz1, pp_jz2, pp_khs, pp_fs, pp_bzxx from jxc_posprint",
         brandName + "旗舰店|欢迎惠顾|欢迎使用" + brandName + "进销存|管理软件 " + brandName + "是专家|2|1|True"},
        {"select font_size from jxc_posfont", "14"},
        {"select hy_sn, hy_bh, hy_name, hl_sn, hh_sn, hy_jrrq, hy_jf, hy_sj, typeof(hy_mm) from jxc_hyxx",
         "100001|0000|无卡客户|100001|100001|2010-01-01|0|False|null"},
        {"select hl_sn, hl_name, hl_zk, hl_jfxx, hl_jfsx from jxc_hyfl order by id",
         "100001|普通会员|1|0|0\n100002|初级会员|1|1|999999"},
        {"select hh_sn, hh_name, hh_yh1, hh_zlname, hh_note from jxc_hyyh", "100001|不优惠|1|存款优惠|实际款=所付存款*1"},
        {"select jf_jfgz, jf_dbrq1, typeof(jf_dbrq1), jf_ick from jxc_jfsz", "1||text|False"},
    };
    for (const auto &c : cases) {
        // Only the role query contains '?', so only it gets the parameter.
        const Params p = c.sql.contains('?') ? Params{sixOnes} : Params{};
        EXPECT_EQ(rowsText(openSelect(c.sql, p)), c.want) << c.sql.toStdString();
    }
    // The administrator's stored password must not count as a set password.
    EXPECT_FALSE(passwordIsSet(queryScalar("select a_pwd from jxc_admin where a_name='admin'")));
}

TEST_F(SchemaDefaultsTest, ParameterRowHoldsEveryDefault)
{
    withSchema();
    const ResultSet rs = openSelect(QStringLiteral("select * from jxc_xtcs"));
    ASSERT_EQ(rs.rowCount(), 1);
    // The first column is id; the other 101 are parameters, and none may be NULL.
    EXPECT_EQ(rs.colCount(), 102); // id and 101 parameters
    for (int c = 1; c < rs.colCount(); ++c) EXPECT_FALSE(rs.isNull(0, c)) << rs.columns[c].toStdString();
    const struct { const char *col, *want; } cases[] = {
        {"cs_cgdj", "2"}, {"cs_xgdj", "True"}, {"cs_kc", "True"}, {"cs_ysdh", "False"}, {"cs_cbjs", "2"},
        {"cs_xsws", "2"}, {"cs_hbfh", "￥"}, {"cs_xsjgts", "1"}, {"cs_employdate", ""}, {"cs_tax", "0"},
        {"cs_activatets", "1"}, {"cs_cs012", "True"}, {"cs_cs031", "2"}, {"cs_posrq", "True"}, {"cs_tx", "True"},
        {"cs_mryt", "False"}, {"cs_xjyh", "True"}, {"cs_poshooktoday", "True"},
    };
    // Values are compared as text, so an empty cs_employdate must be an empty string.
    for (const auto &c : cases) EXPECT_EQ(rs.text(0, QString::fromLatin1(c.col)), QString::fromUtf8(c.want)) << c.col;
}

TEST_F(SchemaDefaultsTest, CreatorsRunOnTheirOwnRestoreTheirDefaults)
{
    withSchema();
    // Deletes the 49 sales reports and renames the rest, so the creator must rebuild the table
    // rather than top it up.
    execSql("delete from jxc_bbgl where b_lx=1");
    execSql("update jxc_bbgl set b_name='x'");
    execSql("update jxc_xtcs set cs_employdate='2023-11-05', cs_cgdj=0, cs_hbfh='$'");
    execSql("update jxc_email set e_smtp='smtp.example', e_send=1");
    execSql("insert into jxc_log (log_time, a_name, log_note) values ('2024-03-09', 'admin', '登录系统')");

    createBbgl();
    EXPECT_EQ(rows("jxc_bbgl"), 148);
    // Ids 1 to 148 show the table was recreated with its numbering restarted.
    EXPECT_EQ(queryScalar("select min(id) || '-' || max(id) from jxc_bbgl"), "1-148");
    EXPECT_EQ(queryScalar("select b_name from jxc_bbgl where id=1"), "采购进货单");

    createXtcs();
    createEmail();
    // The changed date, purchase setting and currency sign are back to their defaults, and the
    // single row has id 1 again.
    EXPECT_EQ(onePerLine("select cs_employdate, cs_cgdj, cs_hbfh, id from jxc_xtcs"), "|2|￥|1");
    EXPECT_EQ(onePerLine("select e_smtp, e_send from jxc_email"), "|False");
    // Other creators leave jxc_log alone, so its one row remains.
    EXPECT_EQ(rows("jxc_log"), 1); // nothing else touched

    createTkc();
    createTempspxf2();
    // These two creators must produce tables that include the checked columns.
    EXPECT_TRUE(db().columnExists("jxc_tkc", "t_yxq"));
    EXPECT_TRUE(db().columnExists("jxc_tempspxf2", "a_name"));
}

TEST_F(SchemaDefaultsTest, CreatingTwiceGivesTheSameRows)
{
    withSchema();
    execSql("insert into jxc_goodslist (g_sn, gl_flag) values ('1', 'cj')");
    execSql("delete from jxc_yhzh where id=2");
    const QString before = onePerLine("select * from jxc_yhzh");
    withSchema();
    EXPECT_EQ(rows("jxc_goodslist"), 0);
    EXPECT_EQ(rows("jxc_yhzh"), 6);
    // Six opening rows with a top id of 6 show the cash entries were recreated, not appended to.
    EXPECT_EQ(queryScalar("select max(id) from jxc_xjyh"), "6"); // numbering restarts
    // The dump differs because the deleted account row is back, with new ids.
    EXPECT_NE(onePerLine("select * from jxc_yhzh"), before);
}

// data/codeinfo.dll: created with the account-set list and the built-in set
// when missing, left alone when present.
TEST_F(SchemaDefaultsTest, AccountSetListIsCreatedWhenMissing)
{
    const QString path = dataDir() + QStringLiteral("codeinfo.dll");
    // The file is removed first, so the first connection must create it.
    QFile::remove(path);
    connectRegistryDb();
    EXPECT_TRUE(QFile::exists(path));
    const QString list = "select zt_sn, zt_name, zt_default, zt_forbid, zt_note, zt_dbname from jxc_xtzt order by id";
    auto listed = [&] { return rowsText(dbZT().select(list)); };
    // A fresh list holds only the built-in set, marked default, for jxc.mdb.
    EXPECT_EQ(listed(), "100001|默认帐套|True|False||jxc.mdb");
    execSqlZT("insert into jxc_xtzt (zt_sn, zt_name, zt_default, zt_forbid, zt_dbname) values ('100002', 'B', 0, 0, 'jxc_100002.mdb')");
    disconnectRegistryDb();

    connectRegistryDb(); // present: kept as it is
    // The row added before disconnecting is still there, so an existing list is not rebuilt.
    EXPECT_EQ(listed(), "100001|默认帐套|True|False||jxc.mdb\n100002|B|False|False||jxc_100002.mdb");
    // A file without the list gets it.
    dbZT().execScript("drop table jxc_xtzt");
    disconnectRegistryDb();
    connectRegistryDb();
    // The file remains but the table is gone, so the table is recreated holding only the built-in
    // set.
    EXPECT_EQ(listed(), "100001|默认帐套|True|False||jxc.mdb");
    const ResultSet cols = dbZT().select("pragma table_info(jxc_xtzt)");
    QStringList names;
    for (int r = 0; r < cols.rowCount(); ++r) names << cols.text(r, QStringLiteral("name"));
    // zt_dbpwd, which the listing query leaves out, must still be part of the table.
    EXPECT_EQ(names.join(','), "id,zt_sn,zt_name,zt_default,zt_forbid,zt_note,zt_dbname,zt_dbpwd");
    disconnectRegistryDb();
}

TEST_F(SchemaDefaultsTest, NewAccountSetHasEveryTableAndOnlyTheDefaultRows)
{
    withSchema();
    // like is case-insensitive for ASCII in SQLite, so names starting with JXC would count too.
    const ResultSet rs = openSelect("select name from sqlite_master where type='table' and name like 'jxc%' order by name");
    // Written as 180 plus 6, the two parts the clearing test treats differently.
    EXPECT_EQ(rs.rowCount(), 180 + 6);
    QStringList withRows;
    int total = 0;
    for (int r = 0; r < rs.rowCount(); ++r) {
        const int n = rows(rs.text(r, 0));
        if (n) withRows << rs.text(r, 0);
        total += n;
    }
    // 44 tables hold default rows; the message lists them when the count is off.
    EXPECT_EQ(withRows.size(), 44) << withRows.join(' ').toStdString();
    // the catalogues, parameters, tips, accounts and the rest of the defaults
    EXPECT_GT(total, 148 + 88 + 16 + 12);
}
