// Card services: batch top-up with its bonuses and one SMS batch, card
// transfer with its checks, card replacement, password, points and spend
// adjustments, the mobile export and the advanced criteria; the dialogs from
// the member window's popup menu.
#include "tests/members/member_form_fixture.h"
#include "books/card_passwords.h"
#include "members/card_services.h"
#include "members/tf_hyxf_pl.h"
#include "ui/data_grid.h"
#include "ui/dataset.h"

#include <QAction>
#include <QRadioButton>
#include <QTemporaryDir>

using namespace members;

// Adds a deposit scheme with factor 1.1 (100002), a top-up gift scheme (100003), plans giving 50
// on 500 at once and 120 on 1000 monthly by 10, and three members: 100002 with 100 stored and a
// mobile, 100003 with 20 and a mobile, 100004 with nothing stored, 120 points and no mobile.
class CardServicesTest : public MemberFormTest {
protected:
    void SetUp() override
    {
        MemberFormTest::SetUp();
        // Lower-case placeholders; the messages checked below still come out filled in.
        smsCznote = "{hyname}充值{czje}，余额{czkje}";
        execSql("insert into jxc_hyyh (hh_sn,hh_name,hh_zl,hh_yh1,hh_yh2,hh_yh3) values ('100002','一点一',0,1.1,0,0),"
                "('100003','充值赠送',2,1,0,0)");
        execSql("insert into jxc_hyczzs (hs_sn,hs_czje,hs_zsje,hs_zsfs,hs_myje,hs_note) values "
                "('100001',500,50,0,0,'充值500元赠送50元'),('100002',1000,120,1,10,'充值1000元赠送120元，按月')");
        addMember("100002", "8001", "甲", 100, 0, "1990-07-01", "13900000001");
        addMember("100003", "8002", "乙", 20, 0, "1990-03-15", "13900000002");
        addMember("100004", "8003", "丙", 0, 120, "1991-03-15", "");
        // 100002 takes the deposit scheme, 100003 the top-up gift; 100004 stays on 100001.
        execSql("update jxc_hyxx set hh_sn='100002' where hy_sn='100002'");
        execSql("update jxc_hyxx set hh_sn='100003' where hy_sn='100003'");
    }
    QString balances()
    {
        return rowsText(openSelect("select hy_sn,hy_zhje from jxc_hyxx where hy_sn<>'100001' order by hy_sn"));
    }
};

TEST_F(CardServicesTest, BatchTopUpBonusesByKindCashRowsAndOneSmsBatch)
{
    BatchTopUp done;
    EXPECT_EQ(batchTopUp({"100002"}, 0, "", &done), "储值金额不能为零或负数！");
    // An empty member list is not refused but writes nothing.
    EXPECT_EQ(batchTopUp({}, 500, "", &done), "");
    EXPECT_EQ(done.count, 0);
    EXPECT_EQ(queryScalar("select count(*) from jxc_hyxf"), "0");

    EXPECT_EQ(batchTopUp({"100002", "100003", "100004"}, 500, "批量", &done), "");
    EXPECT_EQ(done.count, 3);
    // 500 each: 100 + 500 × 1.1 = 650; 20 + 500 + 50 from the 500 plan = 570; 100004, on 100001,
    // gets 500.
    EXPECT_EQ(balances(), "100002|650\n100003|570\n100004|500");
    EXPECT_EQ(rowsText(openSelect("select hy_sn,xf_je,xf_xj,xf_yhje,xf_note from jxc_hyxf order by id")),
              "100002|500|500|50|批量\n100003|500|500|50|批量\n100004|500|500|0|批量");
    // The cash journal takes only the 500 paid per member, 1500 in all, without bonuses.
    EXPECT_EQ(queryScalar("select count(*)||'/'||sum(xj_je) from jxc_xjyh where xj_dlx='储值卡续费' and xj_chk='1'"),
              "3/1500");
    // Two mobiles, one SM number.
    waitForSms();
    ASSERT_EQ(server.requests.size(), 2);
    EXPECT_EQ(QString::fromUtf8(server.requests[0].rawValue("msg")), "甲充值500，余额650【康达】");
    // Every jxc_smshy row carries the one batch number returned in smDjh.
    EXPECT_EQ(rowsText(openSelect("select distinct gl_djh from jxc_smshy")), done.smDjh);

    // Whole cents, as a single top-up.
    EXPECT_EQ(batchTopUp({"100004"}, 10.005, "", &done), "");
    // 10.005 is rounded to 10.01 before it is added: 500 + 10.01.
    EXPECT_EQ(queryScalar("select hy_zhje from jxc_hyxx where hy_sn='100004'"), "510.01");
    EXPECT_EQ(queryScalar("select xf_je from jxc_hyxf order by id desc limit 1"), "10.01");

    // A plan in instalments: the amount now, the bonus recorded for later.
    EXPECT_EQ(batchTopUp({"100003"}, 1000, "", &done), "");
    // 1000 matches the monthly plan: 570 + 1000 now, no bonus yet, and 120 with mode 1 kept for
    // later instalments.
    EXPECT_EQ(queryScalar("select hy_zhje from jxc_hyxx where hy_sn='100003'"), "1570");
    EXPECT_EQ(rowsText(openSelect("select xf_yhje,hs_zsje,hs_zsfs,xf_note from jxc_hyxf order by id desc limit 1")),
              "0|120|1|充值1000元赠送120元，按月");
}

TEST_F(CardServicesTest, BatchTopUpFailingForOneMemberLeavesThatMemberUnchanged)
{
    csSms = "False";
    // Aborts any balance change of 100003.
    execSql("create trigger no_top_up before update on jxc_hyxx when old.hy_sn='100003' and new.hy_zhje<>old.hy_zhje "
            "begin select raise(abort,'injected'); end");
    BatchTopUp done;
    EXPECT_ANY_THROW(batchTopUp({"100002", "100003", "100004"}, 100, "", &done));
    // 100002 kept its 100 + 110, 100003 kept 20 and 100004, after it, was never reached: members
    // are saved one by one in list order, stopping at the first failure.
    EXPECT_EQ(balances(), "100002|210\n100003|20\n100004|0");
    EXPECT_EQ(queryScalar("select group_concat(hy_sn) from jxc_hyxf"), "100002");
    EXPECT_EQ(queryScalar("select count(*) from jxc_xjyh where gl_djh like 'XF%'"), "1");
}

TEST_F(CardServicesTest, TransferChecksInOrderMovesTheAmountAndTellsBoth)
{
    // typed is the number in the input box, taken the card the lookup confirmed.
    struct Case {
        QString typed, taken;
        double amount;
        QString refusal;
    };
    // Each case breaks one rule: no taken card, the source's own number, an unknown number or the
    // walk-in 0000, an amount below one cent, or more than the 100 stored.
    const Case cases[] = {
        {"8002", "", 10, "请选择转入会员！"},
        {"8001", "8002", 10, "转入会员不能与转出会员相同，请重新输入！"},
        {"9999", "8002", 10, "转入会员不存在，请重新输入！"},
        {"0000", "8002", 10, "转入会员不存在，请重新输入！"}, // the walk-in member
        {"8002", "8002", 0, "转账金额必须大于0！"},
        {"8002", "8002", 0.004, "转账金额必须大于0！"}, // less than a cent
        {"8002", "8002", 100.01, "转账金额不能大于卡内金额！"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(transferStoredValue({"100002", c.typed, c.taken, c.amount}), c.refusal) << c.refusal.toStdString();
    // No refusal writes a record.
    EXPECT_EQ(queryScalar("select count(*) from jxc_hyxf"), "0");

    // The money goes only to the card shown as taken: another card typed after the take is refused.
    EXPECT_EQ(transferStoredValue({"100002", "8003", "8002", 30.5}), "请选择转入会员！");
    EXPECT_EQ(queryScalar("select count(*) from jxc_hyxf"), "0");
    QString djh;
    EXPECT_EQ(transferStoredValue({"100002", "8003", "8003", 30.5}, &djh), "");
    EXPECT_EQ(balances(), "100002|69.5\n100003|20\n100004|30.5");
    // Both rows share the returned bill number: -30.5 for the source, leaving 100 - 30.5 = 69.5,
    // and +30.5 for 100004.
    EXPECT_EQ(rowsText(openSelect("select gl_djh=?,hy_sn,xf_je,xf_xj,xf_zt,substr(xf_note,21) from jxc_hyxf order by id", {djh})),
              "1|100002|-30.5|-30.5|会员转帐|向会员8003转出30.5元\n1|100004|30.5|30.5|会员转帐|由会员8001转入30.5元");
    // Only the source has a mobile here: one message.
    waitForSms();
    ASSERT_EQ(server.requests.size(), 1);
    EXPECT_EQ(QString::fromUtf8(server.requests[0].rawValue("msg")),
              "甲 您好：您的会员卡：8001 转出金额：30.5元到其他会员卡。特此提醒！【康达】");
    // The whole stored value.
    EXPECT_EQ(transferStoredValue({"100002", "8002", "8002", 69.5}), "");
    EXPECT_EQ(balances(), "100002|0\n100003|89.5\n100004|30.5");
}

TEST_F(CardServicesTest, TransferFailingHalfWayChangesNothing)
{
    execSql("create trigger no_credit before update on jxc_hyxx when old.hy_sn='100003' begin select raise(abort,'injected'); end");
    EXPECT_ANY_THROW(transferStoredValue({"100002", "8002", "8002", 10}));
    // The debit from 100002 is not kept either; debit, credit and records stand or fall together.
    EXPECT_EQ(balances(), "100002|100\n100003|20\n100004|0");
    EXPECT_EQ(queryScalar("select count(*) from jxc_hyxf"), "0");
}

TEST_F(CardServicesTest, ReplacementPasswordPointsAndSpend)
{
    execSql("update jxc_hyxx set hy_mm=? where hy_sn='100002'", {cardPasswordValue("123")});
    // Arguments are member, new number, old password, new password and its repeat; each case
    // breaks one of them, the last by reusing 8002.
    EXPECT_EQ(replaceCard("100002", " ", "123", "9", "9"), "会员编号必须填写！");
    EXPECT_EQ(replaceCard("100002", "A9", "123", "9", "8"), "两次密码输入不一致！");
    EXPECT_EQ(replaceCard("100002", "A9", "12", "9", "9"), "旧卡密码不正确！");
    EXPECT_EQ(replaceCard("100002", "8002", "123", "9", "9"), "会员卡号不能重复！");
    EXPECT_EQ(replaceCard("100002", "A9", "123", "9", "9"), "");
    // The balance comes along unchanged.
    EXPECT_EQ(queryScalar("select hy_bh||'|'||hy_zhje from jxc_hyxx where hy_sn='100002'"), "A9|100");
    EXPECT_TRUE(checkCardPassword("100002", "9"));
    EXPECT_EQ(changeCardPassword("100002", "5", "6"), "两次密码输入不一致！");
    // An empty password is accepted and then checks true for empty input.
    EXPECT_EQ(changeCardPassword("100002", "", ""), "");
    EXPECT_TRUE(checkCardPassword("100002", ""));

    // -50 on 120 accumulated points: the level holding 70, whatever hy_sj says.
    execSql("insert into jxc_hyfl (hl_sn,hl_name,hl_zk,hl_jfxx,hl_jfsx) values ('100003','银卡',0.9,50,80)");
    execSql("update jxc_hyfl set hl_jfsx=49 where hl_sn='100002'");
    execSql("update jxc_hyxx set hy_jf=120,hy_sj=0,hl_sn='100002' where hy_sn='100004'");
    // 120 - 50 = 70 for both current and accumulated points, inside 50..80.
    adjustPoints("100004", -50, "-50");
    EXPECT_EQ(queryScalar("select hy_jf||'|'||hy_zjf||'|'||hl_sn from jxc_hyxx where hy_sn='100004'"), "70|70|100003");
    adjustPoints("100004", -60, "-60");
    EXPECT_EQ(queryScalar("select hl_sn from jxc_hyxx where hy_sn='100004'"), "100002"); // 10 lies in 1..49
    // The first log row keeps the old 120 and the -50.
    EXPECT_EQ(queryScalar("select log_note from jxc_log order by id limit 1"), "修改会员积分‘8003，丙’，原积分：120，增加积分：-50");
    const QString before = memberFigures("100004");
    adjustSpend("100004", 0, "0");
    adjustPoints("100004", 0, "0");
    EXPECT_EQ(memberFigures("100004"), before);
    // Zero adjustments change no figure and log nothing: still the two point logs.
    EXPECT_EQ(queryScalar("select count(*) from jxc_log"), "2");
    adjustSpend("100004", 12.5, "12.5");
    // Only the spend total moves, to 12.5; points stay 10 on level 100002.
    EXPECT_EQ(memberFigures("100004"), "10|10|12.5|0|0|0|100002");
    EXPECT_EQ(queryScalar("select log_note from jxc_log order by id desc limit 1"),
              "修改会员消费金额‘8003，丙’，原消费金额?0，增加消费金额：12.5");
}

TEST_F(CardServicesTest, MobileExportAndAdvancedCriteria)
{
    execSql("update jxc_hyxx set hy_jf=100 where hy_sn='100002'");
    execSql("update jxc_hyxx set hy_jf=99 where hy_sn='100003'");
    // At least 100: 100 qualifies, 99 does not.
    EXPECT_EQ(mobileLines(MobileChoice::PointsAtLeast, 100), QStringList{"8001 甲 13900000001"});
    // 100004 also has its birthday today but no mobile, so it is left out.
    EXPECT_EQ(mobileLines(MobileChoice::BirthdayToday), QStringList{"8002 乙 13900000002"}); // 15 March
    EXPECT_EQ(mobileLines(MobileChoice::All).size(), 2);
    QTemporaryDir tmp;
    const QString path = tmp.filePath("m.txt");
    EXPECT_EQ(exportMobiles(path, {}), 0);
    // An empty list creates no file and returns 0.
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(exportMobiles(path, mobileLines(MobileChoice::All)), 2);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Each line ends in CRLF, followed by one empty CRLF line.
    EXPECT_EQ(QString::fromUtf8(f.readAll()), "8001 甲 13900000001\r\n8002 乙 13900000002\r\n\r\n");

    AdvancedCriteria c;
    Params p;
    EXPECT_EQ(criteriaCondition(c, p), "");
    c.byPoints = true;
    c.pointsOp = AdvancedCriteria::Gt;
    c.points = 99;
    c.byAddress = true;
    c.address = "x' or '1'='1";
    const QString cond = criteriaCondition(c, p);
    // Both criteria become placeholders, one parameter each.
    EXPECT_EQ(cond, " and a.hy_jf>?  and a.hy_address like ? ");
    EXPECT_EQ(p.size(), 2);
    // The quotes travel as a bound value, so no member matches, though 100002 has 100 points,
    // above 99.
    EXPECT_EQ(queryScalar("select count(*) from jxc_hyxx a where 1=1" + cond, p), "0");
}

TEST_F(CardServicesTest, PopupDialogsFromTheMemberWindow)
{
    execSql("update jxc_hyxx set hy_mm=? where hy_sn='100002'", {cardPasswordValue("123")});
    fromMainWindow([&](TF_Hygl *list) {
        // Triggers a popup-menu action found by object name.
        auto trigger = [&](const char *name) { list->findChild<QAction *>(name)->trigger(); };
        // Batch top-up: the ticks are the dialog's own.
        dialogs.expect("F_Hyxf_pl", [&](QDialog *d) {
            auto *w = static_cast<TF_Hyxf_pl *>(d);
            EXPECT_EQ(w->grid->rowCount(), 3);
            Dataset &ds = *w->grid->dataset();
            ds.locate("hy_sn", "100002");
            ds.writeField(ds.currentRow(), "hy_chk", true);
            ds.locate("hy_sn", "100003");
            ds.writeField(ds.currentRow(), "hy_chk", true);
            // The ticks live in the dialog's dataset only; no hy_chk reaches the table.
            EXPECT_EQ(queryScalar("select count(*) from jxc_hyxx where hy_chk<>0"), "0");
            boxes.expect("储值金额不能为零或负数！");
            ui::key(d, Qt::Key_F5);
            ui::setText(d, "tje", "500");
            boxes.expect("共有2个会员卡续费成功！");
            ui::key(d, Qt::Key_F5);
        });
        trigger("actPlxf");
        // Two ticked members, same figures as the direct batch of 500.
        EXPECT_EQ(balances(), "100002|650\n100003|570\n100004|0");
        // Transfer: refused from an empty card, then a wrong password, then a partial amount.
        dmSet("Q_Hyxx").locate("hy_sn", "100004");
        // 100004 holds 0, so the transfer is refused before any dialog opens.
        boxes.expect("卡内金额为0不能转账！");
        trigger("actZz");
        dmSet("Q_Hyxx").locate("hy_sn", "100002");
        dialogs.expect("F_Hygl_Zz", [&](QDialog *d) {
            ui::setText(d, "tmm", "12");
            boxes.expect("密码不正确，请重新输入！");
            ui::key(d, Qt::Key_F5);
            ui::setText(d, "tmm", "123");
            ui::key(d, Qt::Key_F5);
        });
        dialogs.expect("F_Hygl_Zz2", [&](QDialog *d) {
            // The amount starts at the whole 650.
            EXPECT_EQ(ui::text(d, "tje"), "650");
            boxes.expect("请选择转入会员！");
            ui::key(d, Qt::Key_F5);
            ui::click(d, "btnQuery");
            // The lookup by name takes 8002 as the target card.
            ui::setText(d, "tzrbh", "乙");
            ui::click(d, "btnListOK");
            EXPECT_EQ(ui::text(d, "lbh2"), "8002");
            // A partial 50: 650 - 50 = 600 and 570 + 50 = 620.
            ui::find<QRadioButton>(d, "rbPart")->setChecked(true);
            ui::setText(d, "tje", "50");
            boxes.expect("转账成功");
            ui::key(d, Qt::Key_F5);
        });
        trigger("actZz");
        EXPECT_EQ(balances(), "100002|600\n100003|620\n100004|0");
        // Replace the card.
        dialogs.expect("F_Hygl_Hk", [&](QDialog *d) {
            ui::setText(d, "tnewbh", "A001");
            ui::setText(d, "toldmm", "123");
            boxes.expect("换卡成功！");
            ui::key(d, Qt::Key_F5);
        });
        trigger("actHk");
        EXPECT_EQ(dmSet("Q_Hyxx").text("hy_bh"), "A001");
        // These three dialogs only need to open from their actions; each is escaped.
        for (const char *a : {"actPwd", "actJf", "actJe"}) {
            dialogs.expect(QString(a) == "actPwd" ? "F_Hygl_Pwd" : QString(a) == "actJf" ? "F_Hygl_Jf" : "F_Hygl_Je",
                           [](QDialog *d) { ui::key(d, Qt::Key_Escape); });
            trigger(a);
        }
        dialogs.expect("F_Hygl_Mobile", [&](QDialog *d) {
            ui::find<QRadioButton>(d, "rb2")->setChecked(true);
            ui::setText(d, "tjf", "999");
            // No member has 999 points.
            boxes.expect("没有符合条件的会员手机号！");
            ui::key(d, Qt::Key_F5);
            ui::key(d, Qt::Key_Escape);
        });
        trigger("actMobile");
        // Advanced query: stored value above 610.
        dialogs.expect("F_Hygl_Gjcx", [&](QDialog *d) {
            ui::check(d, "chkZhje", true);
            ui::select(d, "comZhje", ">");
            // Above 610 only 100003's 620 remains.
            ui::setText(d, "tzhje", "610");
            ui::click(d, "btnOK");
        });
        ui::click(list, "btn_Gjcx");
        EXPECT_EQ(list->grid->rowCount(), 1);
    });
}
