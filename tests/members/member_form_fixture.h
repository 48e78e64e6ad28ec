/*
 * Prepares member tests that drive the member window: on top of MemberTest it registers the member
 * forms, copies five print templates into the book's report folder and points the SMS settings,
 * both the values in memory and a jxc_smscs row, at a local GatewayServer. TearDown deletes the
 * F_Hygl and F_Sms windows and restores the SMS timeout and notice handler before the base
 * TearDown waits for queued messages.
 */
#pragma once
// The member window opened from the main window's member entry, with an SMS
// gateway on 127.0.0.1 and the member print templates in place.
#include "tests/support/gateway_server.h"
#include "tests/members/member_fixture.h"
#include "members/forms.h"
#include "members/sms_send.h"
#include "members/tf_hygl.h"
#include "members/tf_sms.h"
#include "shell/tf_main_form.h"

#include <QDir>
#include <QFile>

class MemberFormTest : public MemberTest {
protected:
    void SetUp() override
    {
        MemberTest::SetUp();
        registerMembersForms();
        QDir().mkpath(dir() + "report");
        for (const char *t : {"hyxf.fr3", "hyxx.fr3", "hyxs.fr3", "hyxfb.fr3", "hysr.fr3"})
            QFile::copy(QStringLiteral(HV_TEST_DATA "/../../dist/report/") + t, dir() + "report/" + t);
        csSms = "True";
        smsUser = "acct";
        smsPwd = "secret";
        smsSign = "康达";
        smsCznote = "尊敬的{HYNAME}，充值{czje}，余额{czkje}";
        // server is a member, so it is already constructed when SetUp stores its address.
        execSql("insert into jxc_smscs (sms_sign,sms_user,sms_pwd,sms_cznote,sms_host,sms_charset) values "
                "(?,?,?,?,?,'UTF-8')",
                {smsSign, smsUser, smsPwd, smsCznote, server.address()});
        // A short timeout keeps a failed send from stalling a test; notices are swallowed.
        sms::setTimeoutMs(800);
        sms::setNoticeHandler([](const QString &) {});
    }
    void TearDown() override
    {
        delete F_Hygl;
        F_Hygl = nullptr;
        delete F_Sms;
        F_Sms = nullptr;
        sms::setNoticeHandler(nullptr);
        sms::setTimeoutMs(10000);
        MemberTest::TearDown();
    }
    // Opens the member window from the main window's entry and runs the steps in it.
    void fromMainWindow(const std::function<void(TF_Hygl *)> &steps)
    {
        TF_MainForm main;
        dialogs.expect("F_Hygl", [steps](QDialog *d) {
            steps(static_cast<TF_Hygl *>(d));
            d->grab();
            ui::click(d, "btn_Exit");
        });
        main.entryClick("btn_Menu6_BtnC");
        EXPECT_EQ(dialogs.pending(), 0);
    }
    QString cashRows()
    {
        return rowsText(openSelect("select xj_dlx,xj_je,xj_kmmc,ghs_name from jxc_xjyh where gl_djh like 'XF%'"));
    }
    GatewayServer server;
};
