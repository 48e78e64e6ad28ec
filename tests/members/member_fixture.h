#pragma once
// A book with members for the member tests: the schema upgraded, signed in
// as the administrator, a fixed clock, and helpers for members, products,
// till bills and bonus plans.
#include "tests/support/test_support.h"
#include "base/clock.h"
#include "books/data_module.h"
#include "books/login_state.h"
#include "books/schema_upgrade.h"
#include "members/sms_send.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <functional>

class MemberTest : public AdminDbTest {
protected:
    void SetUp() override
    {
        AdminDbTest::SetUp();
        upgradeDatabase();
        setFixedNow(QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
        jfJfgz = "1";
        jfMfje = "10";
        jfYelj = "False";
        jfDbjf = "0";
        jfSrjfbs = "0";
        sysParams.offersEarnPoints = true;
    }
    void TearDown() override
    {
        waitForSms();
        AdminDbTest::TearDown();
    }
    // Runs the window's events until `done` holds (or a generous limit passes).
    static void waitUntil(const std::function<bool()> &done, int ms = 15000)
    {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    // Lets the messages sent beside the window go out.
    static void waitForSms() { waitUntil([] { return sms::queuedSms() == 0; }); }

    // A member with a card number, level 100002, scheme 100001, automatic upgrade.
    void addMember(const QString &sn, const QString &bh, const QString &name = "会员", double zhje = 0, double jf = 0,
                   const QString &sr = "1990-07-01", const QString &mobile = {})
    {
        execSql("insert into jxc_hyxx (hy_sn,hy_bh,hy_name,hy_jm,hy_status,hl_sn,hh_sn,hy_jf,hy_zjf,hy_zhje,hy_ye,"
                "hy_zje,hy_cs,hy_sj,hy_qx,hy_sr,hy_mobile,hy_jrrq,hy_fsn) values "
                "(?,?,?,'HY',1,'100002','100001',?,?,?,0,0,0,1,0,?,?,'2025-01-01','')",
                {sn, bh, name, jf, jf, zhje, sr, mobile});
    }
    void addGoods(const QString &sn, int tssp = 0, double tsjf = 0, int tjsp = 0)
    {
        execSql("insert into jxc_goods (g_sn,g_name,g_tssp,g_tsjf,g_tjsp,g_tjqx) values (?,?,?,?,?,0)",
                {sn, "商品" + sn, tssp, tsjf, tjsp});
    }
    struct BillLine {
        QString gSn;
        double sl, zje;
    };
    void addBill(const QString &djh, const QString &hySn, const QString &rq, double yfje, double czk,
                 const std::vector<BillLine> &lines, const QString &note = {})
    {
        execSql("insert into jxc_posxsd (gl_djh,hy_sn,pos_xsrq,pos_yfje,pos_sfje,pos_czk,pos_note,a_name) values "
                "(?,?,?,?,?,?,?,'admin')",
                {djh, hySn, rq, yfje, yfje, czk, note});
        for (const BillLine &l : lines)
            execSql("insert into jxc_posxssp (gl_djh,g_sn,pos_sl,pos_zje) values (?,?,?,?)", {djh, l.gSn, l.sl, l.zje});
    }
    // A bonus plan row of the history (mode 1 to 4).
    void addPlan(const QString &djh, const QString &hySn, int mode, double myje, double zsje, const QString &zsrq)
    {
        execSql("insert into jxc_hyxf (gl_djh,hy_sn,xf_rq,xf_je,xf_yhje,xf_zt,xf_zsrq,hs_zsfs,hs_myje,hs_zsje,a_name) "
                "values (?,?,?,1000,0,'储值卡续费',?,?,?,?,'admin')",
                {djh, hySn, zsrq, zsrq, mode, myje, zsje});
    }
    // jf|zjf|zje|cs|zhje|ye|level of a member.
    QString memberFigures(const QString &sn)
    {
        return rowsText(openSelect("select hy_jf,hy_zjf,hy_zje,hy_cs,hy_zhje,hy_ye,hl_sn from jxc_hyxx where hy_sn=?",
                                   {sn}));
    }
    void setToday(int y, int m, int d) { setFixedNow(QDateTime(QDate(y, m, d), QTime(10, 0))); }
};
