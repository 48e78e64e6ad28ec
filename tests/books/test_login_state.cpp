/*
 * Tests how the login-state code reads flags, rounds and converts numbers, then how loadSysParams
 * fills the global login state from an account set's tables. Each database test seeds rows through
 * the fixture (setParam, addRole, addWarehouse, loginAs), calls loadSysParams, and checks globals
 * such as csXsws, csJews, the chosen .fr3 template names and the sysParams struct. The globals are
 * shared by every test. Tests that set them by hand call resetLoginState before and after. Any
 * setup must run before the load, because the checks read only what the last load left.
 */
#include "base/clock.h"
#include "books/login_state.h"
#include "books/sys_params.h"
#include "base/numbers.h"
#include "tests/books/login_test_db.h"

#include <functional>

// The comparison is exact and case-sensitive: only the three strings below are off, so "false",
// "FALSE", "no", "00" and even a single space count as on.
TEST(IsTrue, OnlyEmptyZeroAndFalseAreFalse)
{
    for (const char *f : {"", "0", "False"}) EXPECT_FALSE(isTrue(QString::fromUtf8(f))) << f;
    for (const char *t : {"1", "True", "false", " ", "00", "FALSE", "no"}) EXPECT_TRUE(isTrue(QString::fromUtf8(t))) << t;
}

TEST(PriceVisible, FlagThenKind)
{
    // Resets first so the showJj/showSj values set below are the only ones priceVisible sees,
    // whatever an earlier test left.
    resetLoginState();
    showJj = false;
    showSj = true;
    // With the flag on, kind "cj" follows showJj and "xs" follows showSj. "other" is on
    // regardless.
    EXPECT_FALSE(priceVisible("", "xs")); // an empty flag is off, as isTrue reads it
    EXPECT_FALSE(priceVisible("1", "cj"));
    EXPECT_TRUE(priceVisible("1", "xs"));
    EXPECT_FALSE(priceVisible("1", "all"));
    EXPECT_TRUE(priceVisible("1", "other"));
    EXPECT_FALSE(priceVisible("0", "xs"));
    EXPECT_FALSE(priceVisible("False", "xs"));
    showJj = true;
    EXPECT_TRUE(priceVisible("True", "all"));
    // Reset again so showJj left true here does not reach later tests.
    resetLoginState();
}

// The offset is 0.000000001, added before rounding. Example: -2.5 becomes -2.499999999 and rounds
// to -2, while -2.6 still gives -3. -1.235 becomes -1.234999999 and gives -1.23, but -1.2351 gives
// -1.24. For 2.675, stored just below the half, the offset lifts it past the half, so it gives
// 2.68.
TEST(RoundN, AddsTheSmallOffsetThenRoundsHalfAwayFromZero)
{
    struct Case { double x; int n; double want; };
    const Case cases[] = {
        {2.675, 2, 2.68},      // binary 2.67499999... still rounds up
        {1.005, 2, 1.01},      {0.125, 2, 0.13}, {2.5, 0, 3},      {3.5, 0, 4},
        {-2.5, 0, -2},         // -2.5 + 0.000000001 lies above the half
        {-2.6, 0, -3},         {-1.235, 2, -1.23}, {-1.2351, 2, -1.24},
        {1234.5678, 0, 1235},  {0.000000004, 8, 0.00000001}, {123456789.123456, 4, 123456789.1235},
        {7, 2, 7},             {-0.0000000001, 2, 0},
    };
    // EXPECT_DOUBLE_EQ allows a few units in the last place, so decimal targets such as 2.68 need
    // not match bit for bit.
    for (const Case &c : cases) EXPECT_DOUBLE_EQ(roundN(c.x, c.n), c.want) << c.x << " n=" << c.n;
    EXPECT_EQ(roundText(2.675, 2), "2.68");
    // The tiny negative rounds to zero and prints as "0", not "-0".
    EXPECT_EQ(roundText(-0.0000000001, 2), "0");
    EXPECT_EQ(roundText(1.0 / 3.0, 8), "0.33333333");
}

TEST(NumberText, StrictAndLenientConversions)
{
    // The strict forms trim surrounding spaces and throw ConvertError on bad text. The *Def forms
    // return the given default instead.
    EXPECT_EQ(strToInt(" 12 "), 12);
    EXPECT_EQ(strToIntDef("x", 7), 7);
    EXPECT_EQ(intOfText(""), 0);
    EXPECT_DOUBLE_EQ(strToFloat("-1.25"), -1.25);
    EXPECT_DOUBLE_EQ(strToFloatDef("", 3), 3);
    try {
        strToInt("abc");
        FAIL() << "no error";
    } catch (const ConvertError &e) {
        // The exact message is pinned, quotes included.
        EXPECT_EQ(e.message(), "'abc' is not a valid integer value");
    }
    EXPECT_THROW(strToFloat("nan"), ConvertError);
    EXPECT_THROW(intOfText("1.5"), ConvertError);
}

class LoginStateTest : public LoginDbTest {};

TEST_F(LoginStateTest, DefaultAccountSetLoadsEveryGroup)
{
    // Backup and SMS rows are inserted before the load so their globals can be checked against
    // known values.
    db().exec("insert into jxc_backup (back_auto,back_sj,back_exit) values (1,12,0)");
    db().exec("insert into jxc_smscs (sms_sign,sms_user,sms_pwd,sms_cznote,sms_xfnote) values ('签名','u','p','充值','消费')");
    loadSysParams();
    EXPECT_EQ(companyName, "东方医疗器械有限公司");
    EXPECT_EQ(companyJc, "东方");
    EXPECT_EQ(companyTele, "0571-1");
    EXPECT_EQ(companyLxr, "");
    EXPECT_EQ(csCgdj, "2");
    EXPECT_EQ(csXgdj, "True");
    EXPECT_EQ(csYsdh, "False");
    EXPECT_EQ(csHbfh, "￥");
    EXPECT_EQ(csXsws, 2);
    EXPECT_EQ(cbjsNum, 2);
    // cbjsNum is the number used, csCbjs the text as stored: for a stored 12, cbjsNum falls back
    // to 2 while csCbjs keeps "12".
    EXPECT_EQ(csCbjs, "2");
    EXPECT_EQ(fontSize, 10);
    EXPECT_EQ(csJews, "2"); // cs_zjews off: totals use the amount decimals
    // cs_cs004 is a speed index: 0 gives 2400 and 1 gives 9600 (see the typed-parameter cases).
    EXPECT_EQ(sysParams.displayBaud, 2400);
    EXPECT_EQ(csZdzk, "0");
    EXPECT_TRUE(showJj && showSj && showCbj && canModiDate);
    EXPECT_EQ(spxsFr3, "spxs.fr3");
    EXPECT_EQ(cgjhFr3, "cgjh.fr3");
    EXPECT_EQ(kcdbdFr3, "kcdbd.fr3");
    EXPECT_EQ(backAuto, "1");
    EXPECT_EQ(backExit, "False"); // a stored false stays as read
    EXPECT_EQ(backSj, 12);
    EXPECT_EQ(jfJfgz, "1");
    EXPECT_EQ(smsSign, "签名");
    EXPECT_EQ(smsXfnote, "消费");
    EXPECT_EQ(emailDue, "0");
    EXPECT_EQ(hyrToday, "");
}

TEST_F(LoginStateTest, NormalisationAndTemplates)
{
    struct Case {
        const char *name;
        std::function<void(LoginDbTest &)> setup;
        std::function<void()> check;
    };
    // An 18-character qtcz string with position 16 off. noSales has position 18 off.
    const QString noPurchase = QString(15, '1') + "0" + "11"; // qtcz 16 off
    const QString noSales = QString(17, '1') + "0";           // qtcz 18 off
    // Cases show the normalisation: decimals outside the accepted range fall back to 2, while 0, 3
    // and 4 are kept. With cs_zjews off, csJews copies csXsws. Hidden sales prices pick the "4"
    // sales templates even when cs_lsj would pick "2". With cs_cgyh on and the user bound to no
    // warehouse, all four show flags go off.
    const std::vector<Case> cases = {
        {"xsws 9 -> 2", [](LoginDbTest &t) { t.setParam("cs_xsws", 9); }, [] { EXPECT_EQ(csXsws, 2); EXPECT_EQ(csJews, "2"); }},
        {"xsws -1 -> 2", [](LoginDbTest &t) { t.setParam("cs_xsws", -1); }, [] { EXPECT_EQ(csXsws, 2); }},
        {"xsws 4 kept, totals follow", [](LoginDbTest &t) { t.setParam("cs_xsws", 4); }, [] { EXPECT_EQ(csXsws, 4); EXPECT_EQ(csJews, "4"); }},
        {"cbjs 12 -> 2", [](LoginDbTest &t) { t.setParam("cs_cbjs", 12); }, [] { EXPECT_EQ(cbjsNum, 2); EXPECT_EQ(csCbjs, "12"); }},
        {"jews empty -> 2", [](LoginDbTest &t) { t.setParam("cs_jews", QVariant()); t.setParam("cs_zjews", 1); }, [] { EXPECT_EQ(csJews, "2"); }},
        {"jews 9 -> 2", [](LoginDbTest &t) { t.setParam("cs_jews", 9); t.setParam("cs_zjews", 1); }, [] { EXPECT_EQ(csJews, "2"); }},
        {"jews 0 with zjews", [](LoginDbTest &t) { t.setParam("cs_jews", 0); t.setParam("cs_zjews", 1); t.setParam("cs_xsws", 3); }, [] { EXPECT_EQ(csJews, "0"); EXPECT_EQ(csXsws, 3); }},
        {"zjews off, xsws 9", [](LoginDbTest &t) { t.setParam("cs_jews", 5); t.setParam("cs_xsws", 9); }, [] { EXPECT_EQ(csJews, "2"); }},
        {"font index 0", [](LoginDbTest &t) { t.setParam("cs_cs031", 0); }, [] { EXPECT_EQ(fontSize, 8); }},
        {"font index 2", [](LoginDbTest &t) { t.setParam("cs_cs031", 2); }, [] { EXPECT_EQ(fontSize, 10); }},
        {"display speed 1", [](LoginDbTest &t) { t.setParam("cs_cs004", 1); }, [] { EXPECT_EQ(sysParams.displayBaud, 9600); }},
        {"djrq empty -> 0", [](LoginDbTest &t) { t.setParam("cs_djrq", QVariant()); }, [] { EXPECT_EQ(csDjrq, "0"); }},
        {"retail prices", [](LoginDbTest &t) { t.setParam("cs_lsj", 1); }, [] { EXPECT_EQ(spxsFr3, "spxs2.fr3"); EXPECT_EQ(xsthFr3, "xsth2.fr3"); }},
        {"transfer by sale price", [](LoginDbTest &t) { t.setParam("cs_dbdj", 1); }, [] { EXPECT_EQ(kcdbdFr3, "kcdbd2.fr3"); }},
        {"transfer by purchase price", [](LoginDbTest &t) { t.setParam("cs_dbdj", 2); }, [] { EXPECT_EQ(kcdbdFr3, "kcdbd.fr3"); }},
        {"no purchase prices",
         [noPurchase](LoginDbTest &t) { t.addRole("100002", noPurchase); t.loginAs("100002", "li", "100002"); },
         [] {
             EXPECT_FALSE(showJj);
             EXPECT_TRUE(showSj);
             // With purchase prices hidden, every purchase and production template takes its "2"
             // variant while the sales ones stay plain.
             for (const QString &f : {cgjhFr3, cgthFr3, bmlydFr3, bmthdFr3, scrkdFr3, sctkdFr3}) EXPECT_TRUE(f.endsWith("2.fr3")) << f.toStdString();
             EXPECT_EQ(sctkdFr3, "sctkd2.fr3");
             EXPECT_EQ(spxsFr3, "spxs.fr3");
         }},
        {"no sales prices beats retail",
         [noSales](LoginDbTest &t) { t.setParam("cs_lsj", 1); t.addRole("100003", noSales); t.loginAs("100003", "wang", "100003"); },
         [] { EXPECT_FALSE(showSj); EXPECT_EQ(spxsFr3, "spxs4.fr3"); EXPECT_EQ(xsthFr3, "xsth4.fr3"); EXPECT_EQ(cgjhFr3, "cgjh.fr3"); }},
        {"bound operators, none bound",
         [](LoginDbTest &t) { t.setParam("cs_cgyh", 1); t.addRole("100004", QString(60, '1')); t.addWarehouse("100001", "100005,"); t.loginAs("100004", "zhao", "100004"); },
         [] { EXPECT_FALSE(showJj || canModiDate || showSj || showCbj); EXPECT_EQ(spxsFr3, "spxs4.fr3"); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Rebuilding the parameter row, deleting extra roles and warehouses, and logging in as
        // admin keeps any case from seeing the rows or login of the one before it.
        createXtcs();
        db().exec("delete from jxc_role where r_sn<>'100001'");
        db().exec("delete from jxc_ckxx");
        loginAs("100001", "admin", "100001");
        // Setup runs after the admin login, so a case that calls loginAs replaces it.
        c.setup(*this);
        loadSysParams();
        c.check();
    }
}

TEST_F(LoginStateTest, JewsThatIsNotANumberRaisesAfterTheParametersLoaded)
{
    setParam("cs_cgdj", 1);
    setParam("cs_jews", "abc");
    setParam("cs_zjews", 1);
    // Non-numeric cs_jews throws only when cs_zjews is on.
    EXPECT_THROW(loadSysParams(), ConvertError);
    // The throw comes after cs_cgdj was assigned, so a failed load leaves earlier parameters set,
    // not rolled back.
    EXPECT_EQ(csCgdj, "1");
}

TEST_F(LoginStateTest, SecondLoadOnASetLackingColumnsKeepsNothingOfTheFirst)
{
    setParam("cs_lsj", 1);
    setParam("cs_hs", 1);
    setParam("cs_xsws", 4);
    setParam("cs_posblur", 1);
    db().exec("update jxc_jfsz set jf_hyr=1, jf_hyrmy1='01', jf_hyrmy2='31'");
    db().exec("insert into jxc_smscs (sms_sign) values ('旧签名')");
    loadSysParams();
    ASSERT_EQ(csLsj, "True");
    ASSERT_EQ(csXsws, 4);
    ASSERT_EQ(hyrToday, "1");
    ASSERT_EQ(smsSign, "旧签名");

    // Another account set: its parameter row stops at cs_cbjs (older file),
    // and it has no member-point table.
    const QString second = dir() + "data/jxc_2.mdb";
    // Switches the fixture's database to a fresh file holding only the tables created below.
    // ztDbName is set to match it.
    db().open(second, true);
    ztDbName = "jxc_2.mdb";
    db().execScript(
        "create table jxc_company (id integer primary key, c_name text, c_jc text, c_lxr text, c_tele text, c_address text, c_note text);"
        "create table jxc_role (id integer primary key, r_sn text, cggl text, xsgl text, whgl text, kcgl text, wlzk text, tjgl text, rcgl text, qtcz text);"
        "create table jxc_xtcs (id integer primary key, cs_cgdj int, cs_xsdj int, cs_xgdj bit, cs_kc bit, cs_ysdh bit, cs_spbh bit,"
        " cs_hcj bit, cs_ct bit, cs_xt bit, cs_shdj bit, cs_xjyh bit, cs_cbjs int);"
        "insert into jxc_xtcs (cs_cgdj,cs_cbjs) values (0,3);"
        "create table jxc_backup (id integer primary key, back_auto bit, back_sj int, back_exit bit);");
    // Gives admin's role rights strings in the new set, since it has no default role row.
    db().exec("insert into jxc_role (r_sn,qtcz,xsgl) values ('100001',?,?)", {QString(20, '1'), QString(20, '1')});
    loadSysParams();
    EXPECT_EQ(companyName, "");
    EXPECT_EQ(csCgdj, "0");
    EXPECT_EQ(cbjsNum, 3);
    EXPECT_EQ(csLsj, "");        // not left over from the first set
    EXPECT_EQ(csHs, "");
    EXPECT_EQ(csPosblur, "");
    EXPECT_EQ(csXsws, 0);        // the missing column reads as its start value
    // cs_zjews is absent, so totals copy the decimals, and those read 0 here.
    EXPECT_EQ(csJews, "0");
    EXPECT_EQ(spxsFr3, "spxs.fr3");
    EXPECT_EQ(hyrToday, "");
    EXPECT_EQ(smsSign, "");
    EXPECT_EQ(jfHyr, "");
    EXPECT_EQ(emailDue, "0");
}

// An on/off parameter reads the same everywhere: what the parameters window
// shows is what the saves, the price columns, the discounts, the return
// picker and the typed flags do, nothing stored included (off, but for the
// typed flags that default to on).
TEST_F(LoginStateTest, EveryReaderOfAFlagAgreesWithTheParametersWindow)
{
    // Both show flags on, so the two priceVisible readers below depend on their flag alone.
    showJj = showSj = true;
    // The window's table of till settings, which this book leaves out.
    db().execScript("create table if not exists jxc_poscs (id integer primary key);");
    const struct {
        const char *column;
        std::function<bool()> program;
        bool unstored;
    } flags[] = {
        {"cs_shdj", [] { return auditsOnSave(); }, false},
        {"cs_hs", [] { return priceVisible(csHs, "xs"); }, false},
        {"cs_jhzk", [] { return priceVisible(csJhzk, "cj"); }, false},
        {"cs_xt", [] { return isTrue(csXt); }, false},
        {"cs_activate", [] { return sysParams.customerHistory; }, true},
        {"cs_ct", [] { return sysParams.returnsOnlySupplied; }, true},
    };
    // The three stored values: empty text (nothing stored), 0 and 1.
    for (const QVariant &stored : {QVariant(QString()), QVariant(0), QVariant(1)}) {
        SCOPED_TRACE("stored: '" + stored.toString().toStdString() + "'");
        for (const auto &f : flags) setParam(f.column, stored);
        loadSysParams();
        const ParamValues window = readParams();
        for (const auto &f : flags) {
            // Nothing stored means the column's default: off for the first four flags, on for
            // cs_activate and cs_ct.
            const bool expected = stored.toString().isEmpty() ? f.unstored : stored.toBool();
            EXPECT_EQ(window.value(f.column).toBool(), expected) << f.column;
            EXPECT_EQ(f.program(), expected) << f.column;
        }
    }
}

// A column the book lacks reads as nothing stored, as the parameters window
// shows it, and the load goes on past it: the columns after it are read.
TEST_F(LoginStateTest, AColumnTheBookLacksReadsAsNothingStoredAndTheLoadGoesOn)
{
    setParam("cs_hs", 1);
    loadSysParams();
    ASSERT_EQ(csHs, "True");
    // Dropping the column makes it missing from the row read by the next load.
    db().exec("alter table jxc_xtcs drop column cs_hs");
    setParam("cs_spck", 1);   // a text parameter after it
    setParam("cs_cs031", 4);  // a typed one after it
    loadSysParams();
    EXPECT_EQ(csHs, "");
    EXPECT_FALSE(readParams().value("cs_hs").toBool());
    EXPECT_EQ(csSpck, "True");
    EXPECT_EQ(fontSize, 12);
    // cs_cgdj keeps its value, so the columns around the missing one are still read.
    EXPECT_EQ(csCgdj, "2");
}

TEST_F(LoginStateTest, TypedParametersReadFromTheRowAndAnUnstoredOneTakesItsDefault)
{
    struct Case {
        const char *column;
        QVariant stored;
        std::function<void()> check;
    };
    const std::vector<Case> cases = {
        {"cs_cs013", 1, [] { EXPECT_TRUE(sysParams.levelPrices); }},
        {"cs_cs013", 0, [] { EXPECT_FALSE(sysParams.levelPrices); }},
        {"cs_cs008", 1, [] { EXPECT_TRUE(sysParams.salesOrders); EXPECT_FALSE(sysParams.purchaseOrders); }},
        {"cs_activate", 0, [] { EXPECT_FALSE(sysParams.customerHistory); }},
        {"cs_employ", 1, [] { EXPECT_TRUE(sysParams.supplierHistory); }},
        {"cs_cs005", 12, [] { EXPECT_EQ(sysParams.saleFixedRows, 12); }},
        {"cs_cs005", -3, [] { EXPECT_EQ(sysParams.saleFixedRows, 0); }},
        {"cs_cs006", "abc", [] { EXPECT_EQ(sysParams.receiptFixedRows, 0); }}, // not a count: no fixed rows
        {"cs_cs006", " 8", [] { EXPECT_EQ(sysParams.receiptFixedRows, 8); }},
        {"cs_cs004", 0, [] { EXPECT_EQ(sysParams.displayBaud, 2400); }},
        {"cs_cs004", 1, [] { EXPECT_EQ(sysParams.displayBaud, 9600); }},
        {"cs_cs031", 4, [] { EXPECT_EQ(sysParams.fontSize, 12); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.column) + " = " + c.stored.toString().toStdString());
        createXtcs();
        // Each case starts from a rebuilt row, so only the one column differs from the defaults.
        setParam(c.column, c.stored);
        loadSysParams();
        c.check();
    }

    // A parameter never stored (no row: every value reads as "") takes the
    // field's default, whatever the previous load gave: the history panels
    // are on, as a new account set stores them; everything else is off.
    createXtcs();
    // Turns on six typed flags and fixed rows, so the empty-row load below must visibly clear
    // them.
    for (const char *on : {"cs_cs001", "cs_cs003", "cs_cs007", "cs_cs013", "cs_cs017", "cs_cs025"}) setParam(on, 1);
    setParam("cs_cs005", 10);
    loadSysParams();
    ASSERT_TRUE(sysParams.levelPrices && sysParams.purchaseOrders && !sysParams.customerHistory);
    // With no parameter row, every value reads as empty and each typed field falls back to its
    // default.
    db().exec("delete from jxc_xtcs");
    loadSysParams();
    EXPECT_TRUE(sysParams.customerHistory && sysParams.supplierHistory);
    for (const bool on : {sysParams.warnLowPrepayment, sysParams.auxUnitStock, sysParams.purchaseOrders,
                          sysParams.levelPrices, sysParams.refuseExpiredSale, sysParams.supplierLicences})
        EXPECT_FALSE(on);
    EXPECT_EQ(sysParams.saleFixedRows, 0);
    // With no row the speed reads 9600, unlike the 2400 the default row gives.
    EXPECT_EQ(sysParams.displayBaud, 9600);
}

TEST_F(LoginStateTest, ReloadWhoseParameterReadFailsKeepsTheSpeedAndAnEmptyBackupReadsAsZero)
{
    db().exec("insert into jxc_backup (back_auto,back_sj,back_exit) values (1,12,1)");
    loadSysParams();
    ASSERT_EQ(sysParams.displayBaud, 2400);
    ASSERT_EQ(backSj, 12);

    // The parameter row cannot be read (the read is swallowed) and the backup
    // row is gone.
    db().exec("alter table jxc_xtcs rename to jxc_xtcs_old");
    db().exec("delete from jxc_backup");
    loadSysParams();
    EXPECT_EQ(sysParams.displayBaud, 2400); // not mapped a second time into 9600
    EXPECT_EQ(csCgdj, "2");
    // An empty backup table gives zero and "0", not the 12 and "1" loaded before.
    EXPECT_EQ(backSj, 0);
    EXPECT_EQ(backAuto, "0");
    EXPECT_EQ(backExit, "0");
}

TEST_F(LoginStateTest, MemberDaysAndEmailReminder)
{
    struct Case { int hyr; const char *my1, *my2, *d1, *d2; int day; const char *want; };
    // jf_hyr 1 compares the day of the month numerically against jf_hyrmy1..jf_hyrmy2, both ends
    // included, so "5" means the 5th. jf_hyr 2 compares today's date against jf_hyr1..jf_hyr2.
    // jf_hyr 0, or empty bounds, gives "".
    const Case cases[] = {
        {1, "05", "10", "", "", 5, "1"},  {1, "05", "10", "", "", 10, "1"}, {1, "05", "10", "", "", 4, ""},
        {1, "05", "10", "", "", 11, ""},  {1, "5", "10", "", "", 7, "1"},   // "5" is the 5th, not above "07"
        {1, "5", "9", "", "", 9, "1"},    {1, "", "", "", "", 7, ""},        {0, "01", "31", "", "", 7, ""},
        {2, "", "", "2024-03-01", "2024-03-07", 7, "1"}, {2, "", "", "2024-03-08", "2024-03-31", 7, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString("hyr %1 %2-%3 day %4").arg(c.hyr).arg(c.my1, c.my2).arg(c.day).toStdString());
        // Pins the clock to the case's day at 8:00, so "today" is fixed for the load.
        setFixedNow(QDateTime(QDate(2024, 3, c.day), QTime(8, 0)));
        db().exec("update jxc_jfsz set jf_hyr=?, jf_hyrmy1=?, jf_hyrmy2=?, jf_hyr1=?, jf_hyr2=?",
                  {c.hyr, c.my1, c.my2, c.d1, c.d2});
        loadSysParams();
        EXPECT_EQ(hyrToday, c.want);
    }
    setFixedNow(QDateTime(QDate(2024, 3, 7), QTime(8, 0)));
    // Sending is on and the last send was the day before, so the reminder is due.
    db().exec("update jxc_email set e_send=1, e_date='2024-03-06'");
    loadSysParams();
    EXPECT_EQ(emailDue, "1");
    // Already sent today: not due.
    db().exec("update jxc_email set e_date='2024-03-07'");
    loadSysParams();
    EXPECT_EQ(emailDue, "0");
}

class NewAccountSetTest : public DbTest {};

TEST_F(NewAccountSetTest, LoadOnTheDefaultRowsOfANewSet)
{
    // withSchema builds a new account set's default rows without the fixture's login, so the admin
    // globals are set by hand before the load.
    withSchema();
    resetLoginState();
    adminSn = "100001";
    adminName = "admin";
    roleSn = "100001";
    loadSysParams();
    EXPECT_EQ(csCgdj, "2");
    EXPECT_EQ(csXgdj, "True");
    EXPECT_EQ(csXsws, 2);
    EXPECT_EQ(cbjsNum, 2);
    EXPECT_EQ(csJews, "2");
    EXPECT_EQ(fontSize, 10);
    EXPECT_EQ(csHbfh, "￥");
    EXPECT_EQ(sysParams.displayBaud, 2400);
    EXPECT_EQ(csPosrq, "True");
    EXPECT_TRUE(showJj && showSj && showCbj && canModiDate);
    EXPECT_EQ(spxsFr3, "spxs.fr3");
    EXPECT_EQ(cgjhFr3, "cgjh.fr3");
    EXPECT_EQ(backAuto, "0");
    EXPECT_EQ(backExit, "0");
    EXPECT_EQ(jfJfgz, "1");
    EXPECT_EQ(emailDue, "0");
    EXPECT_FALSE(companyName.isEmpty());
    // Clears the globals this test filled so later tests start clean.
    resetLoginState();
}
