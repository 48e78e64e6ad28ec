/*
 * Checks the lookup helpers behind the program's drop-down lists, default-record lookups,
 * existence checks, customer and supplier datasets, zone and contract helpers, scratch-table
 * clearing and connect-time cleanup, all against rows seeded in SetUp. SetUp empties six tables,
 * inserts fixed warehouses, staff, operators, customers and suppliers, and sets the logged-in
 * operator. asOperator then sets the role and the warehouse-restriction flag, which the fillers
 * read. So it must run before each fill. Most checks fill a MemoryKeyedList and compare its dump:
 * entries joined by semicolons, each written as "text|key", or just the text for key-less lists.
 */
#include "tests/support/test_support.h"
#include "tests/books/lookup_support.h"
#include "books/combos.h"
#include "books/login_state.h"
#include "books/serials.h"
#include "base/pinyin.h"

#include <QDir>
#include <QFile>
#include <functional>

// Two warehouses (operator 100002 works in the main one), four staff, three
// operators, three customers, two suppliers.
class CombosTest : public SchemaDbTest {
protected:
    void SetUp() override
    {
        SchemaDbTest::SetUp();
        // Every row of these tables goes first, so only the rows below exist; jxc_dept stays
        // empty, which the empty-table case relies on.
        for (const char *t : {"jxc_ckxx", "jxc_user", "jxc_admin", "jxc_khxx", "jxc_ghsxx", "jxc_dept"})
            execSql(QStringLiteral("delete from %1").arg(QLatin1String(t)));
        // ck_asn lists operator serials, each ended by a comma; only warehouse 100002 has
        // ck_default=1, so defaultCkSn returns it until the flag is cleared.
        execSql("insert into jxc_ckxx (ck_sn, ck_name, ck_asn, ck_default) values "
                "('100001','主仓库','100001,100002,',0), ('100002','分仓库','100003,',1)");
        // 王五 has u_jy=1 and shows in no list; 赵六's u_xs=0 and 张三's u_cg=0 drop them from lists
        // filtered on those columns; ck_sn '-1' means bound to no warehouse.
        execSql("insert into jxc_user (u_sn, u_name, u_jy, u_xs, u_cg, ck_sn) values "
                "('100001','默认员工',0,1,1,'-1'), ('100003','李四',0,1,1,'100002'), "
                "('100002','张三',0,1,0,'100001'), ('100004','王五',1,1,1,'-1'), ('100005','赵六',0,0,1,'-1')");
        // 停用者 has a_jyt=1 and so appears in no operator list, whatever the role.
        execSql("insert into jxc_admin (a_sn, a_name, r_sn, a_jyt) values "
                "('100001','系统管理员','100001',0), ('100002','操作员甲','100002',0), ('100003','停用者','100002',1)");
        // Customer 100002 lists salesman 100003 in kh_usn; 100003 is marked default but disabled,
        // so defaultKhSn falls through to 100002.
        execSql("insert into jxc_khxx (kh_sn, kh_name, kh_usn, kt_sn, kh_forbid, kh_default, ck_sn) values "
                "('100001','普通客户','','1000',0,0,'-1'), ('100002','仁和医院','100003,',"
                "'1001',0,1,'100002'), ('100003','停用客户','','1000',1,1,'100001'), ('100004','城南诊所','','1000',0,0,'100001')");
        // No supplier has ghs_default set, which makes defaultGhsSn take the first active one.
        execSql("insert into jxc_ghsxx (ghs_sn, ghs_name, ghs_forbid, ghs_default, ck_sn) values "
                "('100001','普通供货商',0,0,'100002'), ('100002','器械公司',0,0,'100001')");
        // The restricted fillers compare adminSn against each warehouse's ck_asn.
        adminSn = "100002";
        adminName = QStringLiteral("操作员甲");
    }
    // An administrator role sees every entry even with the restriction on, as the "administrator"
    // cases show.
    void asOperator(bool admin, bool restricted)
    {
        roleSn = admin ? "100001" : "100002";
        csShtc = restricted ? "True" : "False";
    }
};

TEST_F(CombosTest, FillersItemsAndKeys)
{
    struct Case {
        const char *what;
        bool admin, restricted;
        std::function<void(KeyedList &)> fill;
        QString want;
    };
    const Case cases[] = {
        {"fillCombo with first item", true, false,
         [](KeyedList &l) { fillCombo(l, "jxc_ckxx", "ck_name", "ck_sn", "id", QStringLiteral("所有仓库")); },
         QStringLiteral("所有仓库|-1;主仓库|100001;分仓库|100002")},
        {"fillCombo on an empty table", true, false,
         [](KeyedList &l) { fillCombo(l, "jxc_dept", "de_name", "de_sn", "id", QStringLiteral("所有仓库")); },
         QStringLiteral("所有仓库|-1")},
        {"fillComboWhereFirst", true, false,
         [](KeyedList &l) {
             // The where clause keeps only 主仓库, and the first item is put in front with key -1;
             // with one row the sort order has no effect.
             fillComboWhereFirst(l, "jxc_ckxx", "ck_name", "ck_sn", "ck_sn desc", "where ck_default=0", QStringLiteral("全部"));
         },
         QStringLiteral("全部|-1;主仓库|100001")},
        {"fillComboWhere without where never adds the last item", true, false,
         [](KeyedList &l) { fillComboWhere(l, "jxc_ckxx", "ck_name", "ck_sn", "id", "", QStringLiteral("其他")); },
         QStringLiteral("主仓库|100001;分仓库|100002")},
        {"fillComboWhere with where", true, false,
         [](KeyedList &l) {
             // The "其他|-1" entry is appended only when the where clause is non-empty, as the case
             // above shows.
             fillComboWhere(l, "jxc_ckxx", "ck_name", "ck_sn", "id", "where ck_sn='100002'", QStringLiteral("其他"));
         },
         QStringLiteral("分仓库|100002;其他|-1")},
        {"fillCkCombo with 全部", true, false,
         [](KeyedList &l) { fillCkCombo(l, "jxc_ckxx", "ck_name", "ck_sn", "id", "", QStringLiteral("全部")); },
         QStringLiteral("主仓库|100001;分仓库|100002")},
        {"fillCkCombo with 所有仓库", true, false,
         [](KeyedList &l) {
             // fillCkCombo puts the first item in only for 所有仓库; with 全部 it is left out.
             fillCkCombo(l, "jxc_ckxx", "ck_name", "ck_sn", "id", "where ck_sn in ('100001')", QStringLiteral("所有仓库"));
         },
         QStringLiteral("所有仓库|-1;主仓库|100001")},
        {"fillStdComboText", true, false,
         [](KeyedList &l) { fillStdComboText(l, "jxc_ckxx", "ck_name", "id", "1", QStringLiteral("无")); },
         QStringLiteral(";无;主仓库;分仓库")},
        {"fillComboText", true, false,
         [](KeyedList &l) { fillComboText(l, "jxc_ckxx", "ck_name", "id", "1", QStringLiteral("无")); },
         QStringLiteral("无;;主仓库;分仓库")},
        {"fillComboTextWhere without where", true, false,
         [](KeyedList &l) { fillComboTextWhere(l, "jxc_ckxx", "ck_name", "id", "", "1", QStringLiteral("无")); },
         QStringLiteral(";无;主仓库;分仓库")},
        {"fillComboTextWhere with where", true, false,
         [](KeyedList &l) {
             // With this where and "0", 无 follows the matching rows and no empty entry appears,
             // unlike the "1" cases.
             fillComboTextWhere(l, "jxc_ckxx", "ck_name", "id", "where ck_default<>0", "0", QStringLiteral("无"));
         },
         QStringLiteral("分仓库;无")},
        {"fillAdminCombo administrator", true, true,
         [](KeyedList &l) { fillAdminCombo(l, QStringLiteral("所有操作员")); },
         QStringLiteral("所有操作员|-1;系统管理员|100001;操作员甲|100002")},
        {"fillAdminCombo operator, restriction off", false, false,
         [](KeyedList &l) { fillAdminCombo(l, QStringLiteral("所有操作员")); },
         QStringLiteral("系统管理员|100001;操作员甲|100002")},
        {"fillAdminCombo operator, restriction on", false, true,
         [](KeyedList &l) { fillAdminCombo(l, QStringLiteral("所有操作员")); }, QStringLiteral("操作员甲|100002")},
        {"fillUserCombo administrator, restriction on", true, true,
         [](KeyedList &l) { fillUserCombo(l, "", QStringLiteral("所有员工")); },
         QStringLiteral("所有员工|-1;默认员工|100001;李四|100003;张三|100002;赵六|100005")},
        {"fillUserCombo operator, restriction off, purchase right", false, false,
         [](KeyedList &l) { fillUserCombo(l, "u_cg", QStringLiteral("所有员工")); },
         QStringLiteral("所有员工|-1;默认员工|100001;李四|100003;赵六|100005")},
        {"fillUserCombo operator, restriction on", false, true,
         [](KeyedList &l) { fillUserCombo(l, "u_xs", QStringLiteral("所有员工")); },
         QStringLiteral("默认员工|100001;张三|100002")},
        {"fillYwyCombo customer's salesmen first", true, false,
         [](KeyedList &l) {
             // curKhSn is global state read by fillYwyCombo; customer 100002's kh_usn names
             // 100003, so 李四 is listed before the others and 无 comes last with key -1.
             curKhSn = "100002";
             fillYwyCombo(l, "u_name", "u_sn", QStringLiteral("无"));
         },
         QStringLiteral("李四|100003;默认员工|100001;张三|100002;无|-1")},
        {"fillYwyCombo customer without salesmen", true, false,
         [](KeyedList &l) {
             // Customer 100001 has an empty kh_usn, so nobody is moved to the front, and an empty
             // text adds no entry.
             curKhSn = "100001";
             fillYwyCombo(l, "u_name", "u_sn", "");
         },
         QStringLiteral("默认员工|100001;张三|100002;李四|100003")},
        {"fillYwyCombo restricted", false, true,
         [](KeyedList &l) {
             // 李四 is bound to warehouse 100002, which operator 100002 is not listed in, so he is
             // dropped even as the customer's salesman.
             curKhSn = "100002";
             fillYwyCombo(l, "u_name", "u_sn", "");
         },
         QStringLiteral("默认员工|100001;张三|100002")},
        {"fillSettleCombo cg", true, false, [](KeyedList &l) { fillSettleCombo(l, "cg"); },
         QStringLiteral("按实付款结算|1;余款记入应付帐|2")},
        {"fillSettleCombo xs", true, false, [](KeyedList &l) { fillSettleCombo(l, "xs"); },
         QStringLiteral("按实付款结算|1;余款记入应收帐|2")},
    };
    for (const Case &c : cases) {
        // The role and restriction are set per case, since the earlier cases leave them changed.
        asOperator(c.admin, c.restricted);
        MemoryKeyedList list;
        list.add("stale", "x"); // every filler clears first
        c.fill(list);
        EXPECT_EQ(list.dump(), c.want) << c.what;
    }

    MemoryKeyedList ywy;
    curKhSn = "100002";
    // Same customer as above: 李四 comes first and is selected.
    fillYwyCombo(ywy, "u_name", "u_sn", "");
    EXPECT_EQ(ywy.current, 0);
    EXPECT_EQ(comboKey(ywy, 0), "100003");
    // An index past the end yields an empty key rather than failing.
    EXPECT_EQ(comboKey(ywy, 7), "");
    MemoryKeyedList text;
    fillComboText(text, "jxc_ckxx", "ck_name", "id", "1", "");
    // Text-only fillers store no keys, so even the first entry's key is empty.
    EXPECT_EQ(comboKey(text, 0), "");
}

TEST_F(CombosTest, AccountSetList)
{
    connectRegistryDb();
    dbZT().exec("delete from jxc_xtzt");
    dbZT().exec("insert into jxc_xtzt (zt_sn, zt_name, zt_forbid, zt_default) values "
                "('100001','默认帐套',0,1), ('100002','停用帐套',1,0), ('100003','分店帐套',0,0)");
    MemoryKeyedList list;
    // The disabled set 100002 is left out.
    fillZtCombo(list, "jxc_xtzt", "zt_name", "zt_sn", "zt_sn"); // the default set comes first
    EXPECT_EQ(list.dump(), QStringLiteral("默认帐套|100001;分店帐套|100003"));
    // One past the highest zt_sn, 100003, whether or not that row is disabled.
    EXPECT_EQ(nextSerialZT("jxc_xtzt", "zt_sn"), "100004");
    disconnectRegistryDb();
}

TEST_F(CombosTest, DefaultsAndExistence)
{
    EXPECT_EQ(defaultCkSn(), "100002");
    EXPECT_EQ(defaultCkName(), QStringLiteral("分仓库"));
    // Customer 100003 is marked default but disabled.
    EXPECT_EQ(defaultKhSn(), "100002");                 // the disabled default does not count
    EXPECT_EQ(defaultKhName(), QStringLiteral("仁和医院"));
    EXPECT_EQ(defaultGhsSn(), "100001");                // none marked: the first active
    EXPECT_EQ(defaultGhsName(), QStringLiteral("普通供货商"));
    EXPECT_EQ(defaultUserSn(), "100001");
    EXPECT_EQ(defaultUserName(), QStringLiteral("默认员工"));
    // With every customer disabled there is no default at all.
    execSql("update jxc_khxx set kh_forbid=1");
    EXPECT_EQ(defaultKhSn(), "");
    // The new user becomes the default, so the lookup is not simply the lowest serial.
    execSql("insert into jxc_user (u_sn, u_name) values ('100009', '')");
    EXPECT_EQ(defaultUserSn(), "100009");
    execSql("update jxc_ckxx set ck_default=0");
    // No warehouse is marked default any more, so the first one is returned.
    EXPECT_EQ(defaultCkSn(), "100001");

    EXPECT_TRUE(recordExists("jxc_ckxx", "ck_name", "where ck_sn='100002'"));
    EXPECT_FALSE(recordExists("jxc_ckxx", "ck_name", "where ck_sn='100009'"));
    EXPECT_TRUE(valueExists("jxc_ckxx", "ck_name", QStringLiteral("主仓库")));
    // The quoted text is matched as a literal name and finds nothing.
    EXPECT_FALSE(valueExists("jxc_ckxx", "ck_name", QStringLiteral("x' or '1'='1")));
    // firstId returns the id of the first row whose ck_sn is '-1', 默认员工's row.
    const QString id = firstId("jxc_user", "ck_sn", "-1");
    EXPECT_EQ(queryScalar("select u_sn from jxc_user where id=?", {id}), "100001");
    EXPECT_EQ(firstId("jxc_user", "ck_sn", "nope"), "");

    execSql("delete from jxc_import");
    execSql("insert into jxc_import (i_tablename, i_fieldname, i_fieldid) values ('jxc_goods', ?, 'g_name')",
            {QStringLiteral("商品名称")});
    // The lookup needs both the display name and the table; the same name under jxc_khxx finds
    // nothing.
    EXPECT_EQ(importFieldId(QStringLiteral("商品名称"), "jxc_goods"), "g_name");
    EXPECT_EQ(importFieldId(QStringLiteral("商品名称"), "jxc_khxx"), "");
}

TEST_F(CombosTest, CustomerAndSupplierDatasets)
{
    // Joins one column over every row of a dataset's result, in row order.
    auto codes = [](const Query &q, const char *col) {
        QStringList out;
        for (int r = 0; r < q.result().rowCount(); ++r) out << q.result().text(r, QString::fromLatin1(col));
        return out.join(',');
    };
    TF_DataModule *dm = dataModule();
    openKhxx(); // the stored statement: every customer
    EXPECT_EQ(codes(dm->Q_Khxx, "kh_sn"), "100001,100002,100003,100004");
    openGhsxx();
    EXPECT_EQ(codes(dm->Q_Ghsxx, "ghs_sn"), "100001,100002");
    asOperator(true, true);
    // Even for an administrator the disabled customer 100003 is left out; "1" gives the reverse
    // order below.
    queryKhxx("0");
    EXPECT_EQ(codes(dm->Q_Khxx, "kh_sn"), "100001,100002,100004");
    // Row 1 is customer 100002, whose kt_sn 1001 yields the type name 一级.
    EXPECT_EQ(dm->Q_Khxx.result().text(1, "ktname"), QStringLiteral("一级"));
    queryKhxx("1");
    EXPECT_EQ(codes(dm->Q_Khxx, "kh_sn"), "100004,100002,100001");
    asOperator(false, true); // operator 100002 works in warehouse 100001 only
    queryKhxx("0");
    // Customer 100002 is bound to warehouse 100002 and is dropped; 100001 is unbound and 100004 is
    // in 100001.
    EXPECT_EQ(codes(dm->Q_Khxx, "kh_sn"), "100001,100004");
    queryGhsxx("1");
    // Supplier 100001 is bound to warehouse 100002 and is dropped under the restriction.
    EXPECT_EQ(codes(dm->Q_Ghsxx, "ghs_sn"), "100002");
    asOperator(false, false);
    queryGhsxx("1");
    EXPECT_EQ(codes(dm->Q_Ghsxx, "ghs_sn"), "100002,100001");
}

TEST_F(CombosTest, ZonesContractsAndScratch)
{
    // The schema may already hold zones, so counts are compared against this starting value, and
    // the serial is taken before any insert.
    const int zones = queryScalar("select count(*) from jxc_zone").toInt();
    const QString next = nextSerial("jxc_zone", "z_sn");
    ensureZone("");
    // An empty name and a name already present both add nothing.
    ensureZone(queryScalar("select z_name from jxc_zone order by id limit 1"));
    EXPECT_EQ(queryScalar("select count(*) from jxc_zone").toInt(), zones);
    ensureZone(QStringLiteral("华东区域"));
    ensureZone(QStringLiteral("华东区域"));
    EXPECT_EQ(queryScalar("select count(*) from jxc_zone").toInt(), zones + 1);
    const ResultSet z = db().select("select z_sn, z_jm, z_default from jxc_zone where z_name=?", {QStringLiteral("华东区域")});
    // The new zone gets the serial computed earlier, its pinyin initials, and is not the default.
    EXPECT_EQ(z.text(0, 0), next);
    EXPECT_EQ(z.text(0, 1), pinyinInitials(QStringLiteral("华东区域")));
    EXPECT_EQ(z.text(0, 2), "False");

    const QString folder = dir() + "contracts/";
    QDir().mkpath(folder);
    QFile f(folder + "ht1.pdf");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // Contract 100001 has a local folder path; 100002's path is the file-server marker text, which
    // deleteContract treats as remote.
    execSql("insert into jxc_htgl (ht_sn, ht_path, ht_fjname) values ('100001', ?, 'ht1.pdf'), "
            "('100002', '远程FTP服务器', 'ht1.pdf')",
            {folder});
    bindContract("100001", "100002", "CJ25010110001");
    EXPECT_EQ(queryScalar("select ghs_sn || '/' || gl_djh from jxc_htgl where ht_sn='100001'"), "100002/CJ25010110001");
    deleteContract("100002");                // on the file server: nothing local goes
    EXPECT_TRUE(QFile::exists(folder + "ht1.pdf"));
    deleteContract("100001");
    EXPECT_FALSE(QFile::exists(folder + "ht1.pdf"));
    EXPECT_EQ(queryScalar("select count(*) from jxc_htgl"), "0");

    // Each scratch table gets one row from the current operator and one from another name; only
    // the current operator's rows are cleared.
    execSql("insert into jxc_tempspxf (g_sn, a_name) values ('1', ?), ('2', '李四')", {adminName});
    execSql("insert into jxc_tempspxf2 (g_sn, a_name) values ('1', ?), ('2', '李四')", {adminName});
    clearScratch();
    EXPECT_EQ(queryScalar("select group_concat(a_name) from jxc_tempspxf"), QStringLiteral("李四"));
    EXPECT_EQ(queryScalar("select group_concat(a_name) from jxc_tempspxf2"), QStringLiteral("李四"));
}

// Operator 10000 is no entry of "100001,100002,", though the text holds it:
// the restricted lists treat him as bound to no warehouse, as the rights do.
TEST_F(CombosTest, WarehouseRestrictionMatchesWholeEntries)
{
    // Serial 10000 is a text prefix of 100001 in the ck_asn "100001,100002,".
    execSql("insert into jxc_admin (a_sn, a_name, r_sn, a_jyt) values ('10000','短号','100002',0)");
    asOperator(false, true);
    adminSn = "10000";
    MemoryKeyedList users;
    fillUserCombo(users, "u_xs", QStringLiteral("所有员工"));
    // Only the user bound to no warehouse ('-1') remains.
    EXPECT_EQ(users.dump(), QStringLiteral("默认员工|100001"));
    adminSn = "100002";
    // The same list is refilled, which also shows that the old entries go.
    fillUserCombo(users, "u_xs", QStringLiteral("所有员工"));
    EXPECT_EQ(users.dump(), QStringLiteral("默认员工|100001;张三|100002"));
}

// Page-fill rows left by earlier runs of this workstation go when the account
// set is opened; another workstation's rows and this run's stay.
TEST_F(CombosTest, StaleFillRowsOfThisWorkstationGoAtConnect)
{
    const QString tag = workstationRunTag();
    // The run tag is "host:suffix"; keeping the colon lets these rows share this workstation's
    // prefix.
    const QString host = tag.left(tag.indexOf(':') + 1);
    // Rows 1 and 2 carry this host with other runs' suffixes, row 3 this run's tag, and row 4
    // another workstation's.
    execSql("insert into jxc_tempspxf (rid, a_name, ts_bz2) values (1,'甲',?), (2,'乙',?), (3,'甲',?), (4,'甲',?)",
            {host + "0123456789abcdef", host + "fedcba9876543210", tag, "另一台:0123456789abcdef"});
    // Opening the account set removes this workstation's rows from earlier runs.
    connectAccountDb(QStringLiteral("jxc.mdb"));
    EXPECT_EQ(queryScalar("select group_concat(rid) from (select rid from jxc_tempspxf order by rid)"), "3,4");
}
