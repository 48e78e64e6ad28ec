// The member window from the main window's member entry: enrolment with an
// opening top-up through the fee window, top-up with a bonus plan and its
// receipt, deletion refused, clearing points of the listed members; the bulk
// SMS window against a gateway on 127.0.0.1.
#include "tests/members/member_form_fixture.h"
#include "tests/support/report_support.h"
#include "members/forms.h"
#include "members/sms_send.h"
#include "members/tf_hygl.h"
#include "members/tf_sms.h"
#include "shell/tf_main_form.h"
#include "ui/data_grid.h"
#include "ui/dataset.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPlainTextEdit>

TEST_F(MemberFormTest, EnrolmentWithOpeningTopUpStoredOnceThePaymentIsConfirmed)
{
    // The plan 一点一 has hh_zl 0 and hh_yh1 1.1, and the stored rows below show its effect: a top-up
    // of 100 leaves a balance of 110 with xf_yhje 10, which is 100 × 1.1.
    execSql("insert into jxc_hyyh (hh_sn,hh_name,hh_zl,hh_yh1,hh_yh2,hh_yh3) values ('100002','一点一',0,1.1,0,0)");
    auto fill = [](QDialog *d) {
        ui::setText(d, "thybh", "A001");
        ui::setText(d, "tname", "张三");
        ui::select(d, "comYh", "一点一");
        ui::setText(d, "tjf", "12.5"); // points are whole numbers
        // A value that is not a whole number is not truncated: the field refuses it and is left
        // empty.
        EXPECT_EQ(ui::text(d, "tjf"), "");
        ui::setText(d, "tjf", "0");
        ui::setText(d, "tczje", "100");
        ui::setText(d, "tmobile", "13800000001");
    };
    fromMainWindow([&](TF_Hygl *list) {
        // The fee window cancelled: nothing is stored, the dialog keeps its fields.
        dialogs.expect("F_Hygl_Add", [&](QDialog *d) {
            fill(d);
            dialogs.expect("F_Hygl_Sf", [](QDialog *sf) { ui::key(sf, Qt::Key_Escape); });
            ui::click(d, "btnSave");
            EXPECT_EQ(ui::text(d, "thybh"), "A001");
            // The one row counted is the fixture's own member 100001, which the later query leaves
            // out, so a cancelled payment adds no member.
            EXPECT_EQ(queryScalar("select count(*) from jxc_hyxx"), "1");
            EXPECT_EQ(queryScalar("select count(*) from jxc_hyxf"), "0");
            // While nothing is stored, no SMS request reaches the gateway.
            EXPECT_TRUE(server.requests.isEmpty());
            // Paid: cash 50 + WeChat 60 against 100, change 10.
            dialogs.expect("F_Hygl_Sf", [](QDialog *sf) {
                ui::setText(sf, "tfkje", "50");
                ui::setText(sf, "twx", "60");
                // The change is the sum paid minus the top-up, shown with two decimals: 50 + 60 −
                // 100 = 10.00.
                EXPECT_EQ(ui::text(sf, "tzl"), "10.00");
                ui::click(sf, "btnOK");
            });
            ui::click(d, "btnSave");
        });
        ui::click(list, "btn_Add");
        // Members 100001 is not among the listed rows, as the third test's three rows for three
        // added members also show, so this one row is A001.
        EXPECT_EQ(list->grid->rowCount(), 1);
    });
    EXPECT_EQ(rowsText(openSelect("select hy_bh,hy_name,hy_zhje,hy_mobile from jxc_hyxx where hy_sn<>'100001'")),
              "A001|张三|110|13800000001");
    EXPECT_EQ(rowsText(openSelect("select xf_je,xf_yhje,xf_xj,xf_wxje,xf_zlje,xf_zt,xf_note from jxc_hyxf")),
              "100|10|50|60|10|储值卡续费|会员开户时充值");
    // The cash row carries the whole top-up of 100 under 现金, not the 50 tendered in cash.
    EXPECT_EQ(cashRows(), "会员开户时充值|100|现金|张三");
    // The running total on the top-up's cash row equals the sum of every checked cash row, so the
    // new entry continues the running balance.
    EXPECT_EQ(queryScalar("select xj_ljje from jxc_xjyh where gl_djh like 'XF%'"),
              queryScalar("select sum(xj_je) from jxc_xjyh where xj_kmmc='现金' and xj_chk='1'"));
    // The message is sent in the background, so the requests are counted only after waitForSms.
    waitForSms();
    ASSERT_EQ(server.requests.size(), 1);
    // The text carries the member's name, the top-up of 100 and the new balance of 110, followed
    // by the signature.
    EXPECT_EQ(QString::fromUtf8(server.requests[0].rawValue("msg")), "尊敬的张三，充值100，余额110【康达】");
    EXPECT_EQ(queryScalar("select sms_zt from jxc_smshy"), "已发送");
    EXPECT_EQ(queryScalar("select log_note from jxc_log where log_note like '新添加会员%'"), "新添加会员：A001");
}

TEST_F(MemberFormTest, TopUpUnderAnInstalmentPlanLeavesThePlanAndPrintsItsReceipt)
{
    execSql("insert into jxc_hyyh (hh_sn,hh_name,hh_zl,hh_yh1,hh_yh2,hh_yh3) values ('100002','充值赠送',2,1,0,0)");
    // One rule of the plan: a top-up of 1000 earns 120, given out at 10 a month (hs_zsfs 1).
    execSql("insert into jxc_hyczzs (hs_sn,hs_czje,hs_zsje,hs_zsfs,hs_myje,hs_note) values "
            "('100001',1000,120,1,10,'充1000送120，每月10')");
    // The member starts with a stored balance of 5, which is why the balance after the top-up is
    // 1005.
    addMember("100002", "8001", "李四", 5);
    execSql("update jxc_hyxx set hh_sn='100002' where hy_sn='100002'");
    // The receipt goes to this recorder, so the test can read what was printed.
    RecordingReportOutput out;
    fromMainWindow([&](TF_Hygl *list) {
        ASSERT_EQ(list->grid->rowCount(), 1);
        // A top-up of 0 is refused; a sign or letters cannot be typed into the amounts.
        dialogs.expect("F_Hyxf", [&](QDialog *d) {
            boxes.expect("储值金额不能为零或负数！");
            // The amount is still empty at this point, so saving is refused as zero.
            ui::click(d, "btnSave");
            ui::setText(d, "tje", "-5");
            EXPECT_EQ(ui::text(d, "tje"), "");
            ui::setText(d, "tje", "1000");
            ui::check(d, "cbPrint", true);
            dialogs.expect("F_Hygl_Sf", [this](QDialog *sf) {
                // The letters in "1ooo" are refused, which leaves nothing paid, so the first OK
                // reports an insufficient payment.
                ui::setText(sf, "tfkje", "1ooo");
                EXPECT_EQ(ui::text(sf, "tfkje"), "");
                boxes.expect("付款金额不足，不能保存！");
                ui::click(sf, "btnOK");
                ui::setText(sf, "tfkje", "1000");
                ui::click(sf, "btnOK");
            });
            ui::click(d, "btnSave");
        });
        ui::click(list, "btn_Cz");
        // Only the 1000 paid is added to the 5 already held; the 120 bonus is not credited at
        // once.
        EXPECT_EQ(dmSet("Q_Hyxx").text("hy_zhje"), "1005");
    });
    EXPECT_EQ(rowsText(openSelect("select xf_je,xf_yhje,hs_zsfs,hs_zsje,hs_myje,xf_zsrq,xf_note from jxc_hyxf")),
              "1000|0|1|120|10|2026-03-15|充1000送120，每月10");
    EXPECT_EQ(cashRows(), "储值卡续费|1000|现金|李四");
    ASSERT_EQ(out.printed.size(), 1);
    EXPECT_TRUE(out.printed[0].text().contains("1000.00"));
    EXPECT_TRUE(out.printed[0].text().contains("李四"));
}

TEST_F(MemberFormTest, DeletionRefusedForAMemberOnASaleAndClearingPointsOfTheListedMembers)
{
    // Each of the three members starts with points (50, 60, 70), so the later clearing can be seen
    // member by member.
    addMember("100002", "8001", "李一", 0, 50);
    addMember("100003", "8002", "李二", 0, 60);
    addMember("100004", "8003", "王五", 0, 70);
    // A sale that names member 100002 is the business that makes its deletion refused.
    execSql("insert into jxc_lsxsd (gl_djh,hy_sn) values ('XS1','100002')");
    execSql("update jxc_hyxx set hy_tele='0571-88886666' where hy_sn='100004'");
    fromMainWindow([&](TF_Hygl *list) {
        EXPECT_EQ(list->grid->rowCount(), 3);
        // Telephone numbers (and names, card numbers) are found as they were typed and stored.
        ui::setText(list, "tkey", "0571-8888");
        ui::key(list, Qt::Key_F2);
        EXPECT_EQ(list->grid->rowCount(), 1);
        ui::setText(list, "tkey", "");
        ui::key(list, Qt::Key_F2);
        // Moving to 100002 makes it the current row that btn_Dele acts on.
        dmSet("Q_Hyxx").locate("hy_sn", "100002");
        boxes.expect("该会员已发生过业务，不能删除！");
        ui::click(list, "btn_Dele");
        ui::setText(list, "tkey", "李");
        ui::key(list, Qt::Key_F2);
        EXPECT_EQ(list->grid->rowCount(), 2);
        // The count in the question, 2, comes from the rows the search for 李 left listed; 王五, who
        // is not listed, keeps 70 points.
        boxes.expect("您确定要清除当前2会员的积分吗？", Msg::Answer::Yes);
        list->findChild<QAction *>("actClearJf")->trigger();
    });
    EXPECT_EQ(rowsText(openSelect("select hy_sn,hy_jf,hy_zjf,hl_sn from jxc_hyxx order by hy_sn")),
              "100001|0|0|100001\n100002|0|0|100001\n100003|0|0|100001\n100004|70|70|100002");
    // The refused deletion leaves the member in place.
    EXPECT_EQ(queryScalar("select count(*) from jxc_hyxx where hy_sn='100002'"), "1");
}

TEST_F(MemberFormTest, BulkSmsCountsOutcomesAndResends)
{
    addMember("100002", "8001", "甲", 0, 0, "1990-01-01", "13800000001");
    addMember("100003", "8002", "乙", 0, 0, "1990-01-01", "13800000002");
    addMember("100004", "8003", "丙", 0, 0, "1990-01-01", "13800000003");
    addMember("100005", "8004", "丁", 0, 0, "1990-01-01", ""); // no mobile: not offered
    // The status is 500 for the second mobile only, so exactly one of the three messages fails.
    server.status = [](int, const GatewayRequest &r) { return r.rawValue("phone") == "13800000002" ? 500 : 200; };
    TF_Sms form;
    dialogs.expect("F_Sms", [&](QDialog *d) {
        auto *f = static_cast<TF_Sms *>(d);
        ui::click(d, "btnAdd");
        // Only the three members with a mobile are offered; 丁 has none.
        EXPECT_EQ(f->gridHy->rowCount(), 3);
        ui::setText(d, "tkeyHy", "8002"); // the card number the picker shows
        EXPECT_EQ(f->gridHy->rowCount(), 1);
        ui::setText(d, "tkeyHy", "");
        f->gridHy->selectRows({0, 1, 2});
        ui::key(d, Qt::Key_F5);
        EXPECT_EQ(f->gridSms->rowCount(), 3);
        boxes.expect("请输入短信内容！");
        ui::key(d, Qt::Key_F5); // the default text
        // {hyname} is replaced by each member's name, as the first request at 165 shows.
        f->tnote->setPlainText("尊敬的{hyname}您好：周末会员日");
        boxes.expect("短信发送完成：成功 2 个，失败 1 个");
        ui::key(d, Qt::Key_F5);
        // Sending runs in the background; the rows are read only after it has finished.
        waitUntil([f] { return !f->sending(); });
        EXPECT_EQ(rowsText(openSelect("select hy_mobile,sms_zt from jxc_smshy order by id")),
                  "13800000001|已发送\n13800000002|发送失败：网关返回 HTTP 500\n13800000003|已发送");
        EXPECT_EQ(QString::fromUtf8(server.requests[0].rawValue("msg")), "尊敬的甲您好：周末会员日【康达】");
        // The gateway recovers: the failed message is sent again.
        server.status = [](int, const GatewayRequest &) { return 200; };
        f->cxTab->setCurrentIndex(1);
        dmSet("Q_SmsList").locate("hy_mobile", "13800000002");
        boxes.expect("您的操作将重新发送会员：‘乙’短信信息，确认吗？", Msg::Answer::Yes);
        boxes.expect("短信发送成功！");
        ui::click(d, "btnResend");
        // A resend adds a new row rather than updating the failed one, which is why 13800000002 is
        // found twice at 176.
        EXPECT_EQ(queryScalar("select sms_zt from jxc_smshy order by id desc limit 1"), "已发送");
        ui::setText(d, "tkey2", "13800000002"); // found by mobile, as the caption says
        ui::key(d, Qt::Key_F2);
        EXPECT_EQ(f->gridList->rowCount(), 2);
        // A batch left unsent and closed with No leaves no row.
        f->cxTab->setCurrentIndex(0);
        ui::click(d, "btnAdd");
        f->gridHy->selectRows({0});
        ui::key(d, Qt::Key_F5);
        EXPECT_EQ(f->gridSms->rowCount(), 1);
        d->grab();
        boxes.expect("当前单据还未保存，是否保存？", Msg::Answer::No);
        ui::click(d, "btnExit");
    });
    form.showModal();
    // Four rows: the three from the batch plus the resend; the batch closed with No added nothing.
    EXPECT_EQ(queryScalar("select count(*) from jxc_smshy"), "4");
    // Every stored row has a send date.
    EXPECT_EQ(queryScalar("select count(*) from jxc_smshy where coalesce(sms_rq,'')=''"), "0");
    waitForSms();
    // Four requests: three from the batch and one resend.
    EXPECT_EQ(server.requests.size(), 4);
}

// A gateway that never answers holds no window: the top-up dialog closes as
// soon as the top-up is booked, the message on record before it leaves.
TEST_F(MemberFormTest, TopUpClosesWhileTheGatewayHangs)
{
    addMember("100002", "8001", "李四", 0, 0, "1990-01-01", "13800000001");
    // A status of -1 stands for a gateway that never answers.
    server.status = [](int, const GatewayRequest &) { return -1; };
    QStringList notices;
    sms::setNoticeHandler([&notices](const QString &t) { notices << t; });
    fromMainWindow([&](TF_Hygl *list) {
        dialogs.expect("F_Hyxf", [&](QDialog *d) {
            ui::setText(d, "tje", "100");
            dialogs.expect("F_Hygl_Sf", [](QDialog *sf) { ui::click(sf, "btnOK"); });
            ui::click(d, "btnSave");
            // The dialog has already closed when the save returns, without waiting for the
            // gateway.
            EXPECT_FALSE(d->isVisible());
        });
        ui::click(list, "btn_Cz");
    });
    EXPECT_EQ(sms::queuedSms(), 1);
    // The message is on record with an unknown result while it is still queued.
    EXPECT_EQ(queryScalar("select sms_zt from jxc_smshy"), "发送结果未知");
    waitForSms();
    EXPECT_EQ(server.requests.size(), 1);
    // Once the hanging request ends, the handler is told that the result of that mobile is
    // unknown.
    EXPECT_EQ(notices.join('|'), "短信发送失败：13800000001，发送结果未知");
}

// Each outcome is written before the next message leaves; 停止发送 stops
// after the message being sent, and only then may the window close.
TEST_F(MemberFormTest, BulkSmsRecordsAsItGoesAndStopsOnRequest)
{
    for (int i = 0; i < 3; ++i)
        addMember(QString::number(100002 + i), QString::number(8001 + i), "会员", 0, 0, "1990-01-01",
                  QString::number(13800000001LL + i));
    QStringList seen; // the stored outcomes when each request arrives
    // n is the request's index: the first request is answered 200 and the later ones hang, and
    // each arrival records the stored outcomes at that moment.
    server.status = [&seen](int n, const GatewayRequest &) {
        seen << rowsText(openSelect("select coalesce(sms_zt,'') from jxc_smshy order by id")).replace('\n', ',');
        return n == 0 ? 200 : -1;
    };
    TF_Sms form;
    dialogs.expect("F_Sms", [&](QDialog *d) {
        auto *f = static_cast<TF_Sms *>(d);
        ui::click(d, "btnAdd");
        f->gridHy->selectRows({0, 1, 2});
        ui::key(d, Qt::Key_F5);
        f->tnote->setPlainText("会员日");
        ui::key(d, Qt::Key_F5);
        EXPECT_TRUE(f->sending());
        waitUntil([&] { return server.requests.size() == 2; }); // the second one hangs
        // Closing while a message is being sent is refused, and the window stays open.
        boxes.expect("正在发送短信，请先停止发送！");
        d->reject();
        EXPECT_TRUE(d->isVisible());
        ui::click(d, "btnStop");
        // One sent, one still hanging with an unknown result, and one never sent after the stop.
        boxes.expect("短信发送已停止：成功 1 个，失败 0 个，结果未知 1 个，停止后未发送 1 个");
        waitUntil([f] { return !f->sending(); });
        d->grab();
        d->reject();
    });
    form.showModal();
    // Each attempt is on record before its request leaves.
    EXPECT_EQ(seen.join('|'), "发送结果未知,,|已发送,发送结果未知,");
    EXPECT_EQ(rowsText(openSelect("select hy_mobile,sms_zt from jxc_smshy order by id")),
              "13800000001|已发送\n13800000002|发送结果未知");
    EXPECT_EQ(server.requests.size(), 2);
}

TEST_F(MemberFormTest, SmsSettingsAskedForWhenMissingRefuseAnEmptyAccountAndAreKept)
{
    execSql("delete from jxc_smscs");
    TF_Sms form;
    // With jxc_smscs emptied, opening the form asks for the settings first.
    boxes.expect("您还没有定义短信参数，\r\n\r\n要在发送短信之前定义短信参数！");
    dialogs.expect("F_Sms_Cs", [this](QDialog *d) {
        boxes.expect("用户名必须填写！");
        ui::click(d, "btnOK");
        ui::setText(d, "tuser", "acct2");
        boxes.expect("密码必须填写！");
        ui::click(d, "btnOK");
        // Nothing is written until both the user name and the password are given.
        EXPECT_EQ(queryScalar("select count(*) from jxc_smscs"), "0");
        ui::setText(d, "tpwd", "pw2");
        ui::setText(d, "thost", "10.0.0.9:9000");
        d->grab();
        ui::click(d, "btnOK");
    });
    form.FormActivate();
    EXPECT_EQ(dialogs.pending(), 0);
    EXPECT_EQ(rowsText(openSelect("select sms_user,sms_pwd,sms_host,sms_charset from jxc_smscs")),
              "acct2|pw2|10.0.0.9:9000|UTF-8");
    EXPECT_EQ(smsUser, "acct2");
}
