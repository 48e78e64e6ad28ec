// Member records without the windows: card passwords, the checks of the
// member dialogs, editing, deletion with a referrer, top-up refusals; the
// birthday list of the member window across the turn of the year and its printout.
#include "tests/members/member_fixture.h"
#include "tests/support/report_support.h"
#include "base/password.h"
#include "members/member_records.h"
#include "members/tf_hygl.h"
#include "ui/data_grid.h"

#include <QDir>
#include <QFile>
#include <QSpinBox>

using namespace members;

class MemberRecordTest : public MemberTest {};

TEST_F(MemberRecordTest, CardPasswordsAreHashedAndOldValuesRewrittenOnce)
{
    addMember("100002", "8001");
    // Stored as typed by an older release: accepted once as it stands, then kept as a hash.
    execSql("update jxc_hyxx set hy_mm='1234' where hy_sn='100002'");
    EXPECT_FALSE(checkCardPassword("100002", "4321"));
    EXPECT_EQ(queryScalar("select hy_mm from jxc_hyxx where hy_sn='100002'"), "1234");
    EXPECT_TRUE(checkCardPassword("100002", " 1234 "));
    const QString stored = queryScalar("select hy_mm from jxc_hyxx where hy_sn='100002'");
    EXPECT_TRUE(stored.startsWith("$argon2"));
    EXPECT_TRUE(checkCardPassword("100002", "1234"));
    EXPECT_FALSE(checkCardPassword("100002", "12345"));
    // A hash stored by a new card: the plain text of the hash is not a password.
    EXPECT_FALSE(checkCardPassword("100002", stored));

    // A card without a password is never written when its member is chosen.
    execSql("update jxc_hyxx set hy_mm='' where hy_sn='100002'");
    const QString writes = queryScalar("select total_changes()");
    EXPECT_TRUE(checkCardPassword("100002", ""));
    EXPECT_TRUE(checkCardPassword("100002", " "));
    EXPECT_FALSE(checkCardPassword("100002", "1234"));
    EXPECT_EQ(queryScalar("select total_changes()"), writes);
}

TEST_F(MemberRecordTest, DialogChecksInOrderAndEditingKeepsPointsCardAndBalance)
{
    addMember("100002", "8001", "王", 50, 30);
    MemberInput m;
    struct Case {
        std::function<void(MemberInput &)> set;
        const char *refusal;
    };
    const Case cases[] = {
        {[](MemberInput &x) { x.bh = " "; }, "会员编号必须填写！"},
        {[](MemberInput &x) { x.password2 = "2"; }, "两次密码输入不一致！"},
        {[](MemberInput &x) { x.name = ""; }, "会员名称必须填写！"},
        {[](MemberInput &x) { x.stored = -1; }, "储值金额不能为负数！"},
        {[](MemberInput &x) { x.bh = "8001"; }, "会员卡号不能重复！"},
    };
    for (const Case &c : cases) {
        MemberInput x;
        x.bh = "9001";
        x.name = "新会员";
        c.set(x);
        EXPECT_EQ(checkNewMember(x), QString::fromUtf8(c.refusal));
    }
    addMember("100003", "9002");
    MemberInput e;
    e.bh = "9002";
    e.name = "王";
    EXPECT_EQ(checkEditedMember("100002", e), "会员编号不能重复！");

    // Editing: both points as stored, the level from the total points, card and balance untouched.
    execSql("update jxc_hyxx set hy_zjf=1500 where hy_sn='100002'");
    execSql("insert into jxc_hyfl (hl_sn,hl_name,hl_zk,hl_jfxx,hl_jfsx) values ('100003','高级',0.9,1000,999999)");
    execSql("update jxc_hyfl set hl_jfsx=999 where hl_sn='100002'");
    e.bh = "X";
    e.name = "王二";
    e.points = 0;
    e.stored = 999;
    e.autoLevel = true;
    e.hhSn = "100001";
    e.password = e.password2 = "8888";
    updateMember("100002", e);
    EXPECT_EQ(rowsText(openSelect("select hy_bh,hy_name,hy_jf,hy_zjf,hy_zhje,hl_sn from jxc_hyxx where hy_sn='100002'")),
              "8001|王二|30|1500|50|100003");
    EXPECT_TRUE(checkCardPassword("100002", "8888"));
}

TEST_F(MemberRecordTest, ChoicesGoneOrCardTakenMeanwhileAreRefusedAndNothingIsStored)
{
    // The dialog's lists and checks were done before another workstation
    // changed the book; the save refuses instead of storing a member no list
    // shows (or a second card of one number).
    addMember("100002", "8001", "王");
    execSql("insert into jxc_hyyh (hh_sn,hh_name,hh_zl,hh_yh1) values ('100002','旧方式',0,1)");
    struct Case {
        const char *bh, *hhSn, *hlSn;
        bool autoLevel;
        QString refusal;
    };
    const Case cases[] = {
        {"8001", "100001", "100002", true, "会员卡号不能重复！"},
        {"9001", "100009", "100002", true, kSchemeGone},
        {"9001", "", "100002", true, kSchemeGone},
        {"9001", "100001", "100009", false, kLevelGone},
    };
    for (const Case &c : cases) {
        MemberInput m;
        m.bh = c.bh;
        m.name = "新会员";
        m.hhSn = c.hhSn;
        m.hlSn = c.hlSn;
        m.autoLevel = c.autoLevel;
        m.stored = 100;
        const Enrolled e = enrolMember(m, Payment{100, 100});
        EXPECT_EQ(e.refusal, c.refusal) << c.bh << c.hhSn << c.hlSn;
        EXPECT_TRUE(e.hySn.isEmpty());
    }
    EXPECT_EQ(queryScalar("select count(*) from jxc_hyxx"), "2");
    EXPECT_EQ(queryScalar("select count(*) from jxc_hyxf"), "0");
    EXPECT_EQ(queryScalar("select count(*) from jxc_xjyh where gl_djh like 'XF%'"), "0");

    // Editing: a member deleted meanwhile is not reported saved; a scheme deleted meanwhile is refused.
    MemberInput m;
    m.bh = "8001";
    m.name = "王二";
    m.hhSn = "100001";
    EXPECT_EQ(updateMember("100009", m), kMemberGone);
    m.hhSn = "100009";
    EXPECT_EQ(updateMember("100002", m), kSchemeGone);
    EXPECT_EQ(queryScalar("select hy_name from jxc_hyxx where hy_sn='100002'"), "王");
    EXPECT_EQ(queryScalar("select count(*) from jxc_log where log_note like '更新会员信息%'"), "0");
    EXPECT_FALSE(toggleStatus("100009"));

    // A field changed and saved at another workstation since the editor showed
    // the member is refused rather than undone; points and level moved by a
    // sale are not.
    m.hhSn = queryScalar("select hh_sn from jxc_hyxx where hy_sn='100002'");
    QString seen = memberStamp("100002");
    execSql("update jxc_hyxx set hy_mobile='13900000000' where hy_sn='100002'");
    EXPECT_EQ(updateMember("100002", m, seen), kRowChangedElsewhere);
    EXPECT_EQ(queryScalar("select hy_mobile from jxc_hyxx where hy_sn='100002'"), "13900000000");
    seen = memberStamp("100002");
    execSql("update jxc_hyxx set hy_jf=hy_jf+5,hy_zhje=hy_zhje-1 where hy_sn='100002'");
    EXPECT_EQ(updateMember("100002", m, seen), "");
}

TEST_F(MemberRecordTest, DeletionTakesTheReferralRewardAndRefusalsOfTopUps)
{
    jfJsrjl = "5";
    addMember("100002", "8001", "推荐人", 0, 20);
    addMember("100003", "8002", "被推荐");
    execSql("update jxc_hyxx set hy_fsn='100002' where hy_sn='100003'");
    execSql("insert into jxc_hyxf (gl_djh,hy_sn,xf_je) values ('XF1','100003',10)");
    EXPECT_EQ(deleteMember("100001"), "该会员为系统默认会员，不能删除！");
    EXPECT_EQ(deleteMember("100003"), "");
    EXPECT_EQ(rowsText(openSelect("select hy_sn,hy_jf,hy_zjf from jxc_hyxx order by hy_sn")), "100001|0|0\n100002|15|15");
    EXPECT_EQ(queryScalar("select count(*) from jxc_hyxf"), "0");
    EXPECT_EQ(queryScalar("select log_note from jxc_log where log_note like '删除会员%'"), "删除会员：8002，被推荐，卡内金额：0");

    TopUpRequest r;
    r.hySn = "100002";
    r.amount = 0;
    EXPECT_EQ(bookTopUp(r, nullptr), "储值金额不能为零或负数！");
    r.amount = -5;
    EXPECT_EQ(bookTopUp(r, nullptr), "储值金额不能为零或负数！");
    r.hySn = "100001";
    r.amount = 5;
    EXPECT_EQ(bookTopUp(r, nullptr), "默认会员不能续费！");
    EXPECT_EQ(queryScalar("select count(*) from jxc_xjyh where gl_djh like 'XF%'"), "0");
}

// A card still holding stored value is the member's money, booked in the
// cash journal at its top-up: it is not deleted with the card, whether or
// not the member ever bought anything (a settlement removes the sales that
// would otherwise keep him). A card at 0 goes.
TEST_F(MemberRecordTest, ACardHoldingStoredValueIsNotDeleted)
{
    addMember("100002", "8001", "王");
    TopUpRequest r;
    r.hySn = "100002";
    r.amount = 200;
    r.pay = {200, 200, 0, 0, 0};
    ASSERT_EQ(bookTopUp(r, nullptr), "");
    const QString before = rowsText(openSelect("select (select count(*) from jxc_hyxx),(select count(*) from jxc_hyxf),"
                                               "(select count(*) from jxc_xjyh),(select count(*) from jxc_log)"));
    const double stored = queryScalar("select hy_zhje from jxc_hyxx where hy_sn='100002'").toDouble();
    ASSERT_GE(stored, 200);
    const QString refusal = "该会员卡内还有金额：" + QString::number(stored, 'f', 2) +
                            "，不能删除！\r\n\r\n请先将卡内金额转出或用完，然后再删除！";
    EXPECT_EQ(deletionRefusal("100002"), refusal);
    EXPECT_EQ(deleteMember("100002"), refusal);
    EXPECT_EQ(rowsText(openSelect("select (select count(*) from jxc_hyxx),(select count(*) from jxc_hyxf),"
                                  "(select count(*) from jxc_xjyh),(select count(*) from jxc_log)")),
              before);
    execSql("update jxc_hyxx set hy_zhje=0 where hy_sn='100002'"); // spent or transferred
    EXPECT_EQ(deleteMember("100002"), "");
}

TEST_F(MemberRecordTest, TopUpPointsAndSchemeBonus)
{
    jfJfgz = "0";
    execSql("insert into jxc_hyyh (hh_sn,hh_name,hh_zl,hh_yh1,hh_yh2,hh_yh3) values ('100002','存款',0,1.05,0,0)");
    addMember("100002", "8001");
    execSql("update jxc_hyxx set hh_sn='100002' where hy_sn='100002'");
    TopUpRequest r;
    r.hySn = "100002";
    r.amount = 95;
    r.pay = {95, 100, 0, 0, 0};
    TopUpBooked out;
    EXPECT_EQ(bookTopUp(r, &out), "");
    EXPECT_EQ(out.points, 9);
    EXPECT_EQ(rowsText(openSelect("select hy_zhje,hy_jf,hy_zjf from jxc_hyxx where hy_sn='100002'")), "99.75|9|9");
    EXPECT_EQ(rowsText(openSelect("select xf_je,xf_yhje,xf_zlje,hs_zsfs from jxc_hyxf")), "95|4.75|5|0");

    // The card holds whole cents, and an amount or balance no column carries is refused.
    struct Case {
        double amount;
        const char *refusal, *balance;
    } cases[] = {
        {33.33, "", "134.75"}, // bonus 1.6665 stored as 1.67
        {999999999999999.99, "储值金额“1e+15”不是有效的数值（绝对值须小于90万亿）", "134.75"},
        {8.9e13, "卡内余额“", "134.75"}, // the amount storable, the balance with its bonus not
    };
    for (const Case &c : cases) {
        r.amount = c.amount;
        r.pay = {c.amount, c.amount, 0, 0, 0};
        const QString refusal = bookTopUp(r, &out);
        if (QByteArray(c.refusal).endsWith("“"))
            EXPECT_TRUE(refusal.startsWith(QString::fromUtf8(c.refusal)) && refusal.endsWith("（绝对值须小于90万亿）"))
                << refusal.toStdString();
        else
            EXPECT_EQ(refusal, c.refusal);
        EXPECT_EQ(queryScalar("select hy_zhje from jxc_hyxx where hy_sn='100002'"), c.balance);
    }
    EXPECT_EQ(queryScalar("select group_concat(xf_yhje,' ') from jxc_hyxf"), "4.75 1.67");
}

// A top-up is booked in whole cents, whatever binary fractions its sums leave.
TEST_F(MemberRecordTest, TopUpIsBookedInWholeCents)
{
    addMember("100002", "8001");
    TopUpRequest r;
    r.hySn = "100002";
    r.amount = 20.004;
    r.pay = {20.004, 20.05, 0, 0, 0}; // 20.05 - 20 in binary reads 0.0500000000000007
    EXPECT_EQ(bookTopUp(r, nullptr), "");
    EXPECT_EQ(queryScalar("select xf_zlje from jxc_hyxf").toDouble(), 0.05);
    EXPECT_EQ(rowsText(openSelect("select xf_je,xf_xj from jxc_hyxf")), "20|20.05");
    EXPECT_EQ(queryScalar("select hy_zhje from jxc_hyxx where hy_sn='100002'").toDouble(), 20);
    EXPECT_EQ(queryScalar("select xj_je from jxc_xjyh where gl_djh like 'XF%'").toDouble(), 20);
    // the balance itself is kept in cents: 0.1 + 0.2 is 0.3, not 0.30000000000000004
    addMember("100003", "8002");
    r.hySn = "100003";
    for (double amount : {0.1, 0.2}) {
        r.amount = amount;
        r.pay = {amount, amount, 0, 0, 0};
        EXPECT_EQ(bookTopUp(r, nullptr), "");
    }
    EXPECT_EQ(queryScalar("select hy_zhje=0.3 from jxc_hyxx where hy_sn='100003'"), "1");
}

TEST_F(MemberRecordTest, BirthdayWindowRunsOnIntoJanuary)
{
    setToday(2026, 12, 28);
    addMember("100002", "8001", "甲", 0, 0, "1980-12-30");
    addMember("100003", "8002", "乙", 0, 0, "1990-01-03");
    addMember("100004", "8003", "丙", 0, 0, "1990-01-10");
    addMember("100005", "8004", "丁", 0, 0, "1990-12-27");
    TF_Hygl list;
    list.FormActivate();
    list.cxTab->setCurrentIndex(3);
    EXPECT_EQ(list.grid4->rowCount(), 2);
    list.tdays->setValue(366); // a whole year: every birthday, though the window ends past its start
    list.searchBirthdays();
    EXPECT_EQ(list.grid4->rowCount(), 4);
    list.tdays->setValue(10);
    list.searchBirthdays();
    list.grab();

    // The birthday list's printout names the contact person too.
    QDir().mkpath(dir() + "report");
    QFile::copy(QStringLiteral(HV_TEST_DATA "/../../dist/report/hysr.fr3"), dir() + "report/hysr.fr3");
    companyLxr = "联系人甲";
    RecordingReportOutput out;
    list.printPage(3);
    ASSERT_EQ(out.previewed.size(), 1);
    EXPECT_TRUE(out.variables[0].contains("comLxr=联系人甲"));
    EXPECT_TRUE(out.variables[0].contains("title=还有10天要过生日的会员名单"));
}
