#pragma once
// A small shop for the till tests: the schema upgraded, signed in as the
// administrator on a fixed day, the main warehouse with stock in batches,
// products sold by the piece and by the box of 10, members on two levels.
#include "tests/support/test_support.h"
#include "base/clock.h"
#include "books/data_module.h"
#include "books/login_state.h"
#include "books/schema_upgrade.h"
#include "sales/sales_returns.h"

#include <QDateTime>

inline const QString kCk = QStringLiteral("100001");

class PosTest : public AdminDbTest {
protected:
    void SetUp() override
    {
        AdminDbTest::SetUp();
        upgradeDatabase();
        setFixedNow(QDateTime(QDate(2024, 5, 15), QTime(10, 0)));
        loadSysParams();
        csKc = "False";
        csFzdw = "True";
        csXsdj = "0";
        csPossk = "False";
        csZjews = "False";
        csZdzk = "0";
        hyrToday.clear();
        jfMfje = "10";
        jfJfgz = "1";
        // Products: 10010001 血压计 100.00 (cost 60), 10010002 体温计 20.00 (cost 8),
        // 10010003 轮椅 30.00 a piece, box of 10 at 280.00 (barcode 6900003000010).
        addGoods("10010001", "血压计", "XYJ", "6900001", 100, 60);
        addGoods("10010002", "体温计", "TWJ", "6900002", 20, 8);
        addGoods("10010003", "轮椅", "LY", "6900003", 30, 20);
        execSql("insert into jxc_goodsdw (g_sn,dw_name,g_sptm,g_zhxs,g_sj,g_lsj) values ('10010003','箱','6900003000010',10,280,300)");
        addBatch("10010001", "A1", "2026-12-31", 5);
        addBatch("10010001", "A0", "2025-06-30", 5);
        addBatch("10010001", "A2", "2027-01-31", 5);
        addBatch("10010002", "B1", "2026-01-01", 50);
        addBatch("10010003", "C1", "2026-01-01", 100);
        execSql("insert into jxc_hyfl (hl_sn,hl_name,hl_zk,hl_jfxx,hl_jfsx) values ('100003','金卡',0.9,0,0)");
        addMember("100002", "2024-001", "王五", "1234", "100003", 100);
    }
    void addGoods(const QString &sn, const QString &name, const QString &jm, const QString &tm, double sj, double cost)
    {
        execSql("insert into jxc_goods (g_sn,g_name,g_jm,g_sptm,dw_name,g_sj,g_lsj,g_jy,g_dzll,g_tjsp,g_tjqx,g_hyj,g_tj,"
                "g_pjjj,g_jj,g_gdcbj,g_kc,g_dxdz) values (?,?,?,?,'个',?,?,0,1,0,0,0,0,?,?,0,0,0)",
                {sn, name, jm, tm, sj, sj, cost, cost});
        execSql("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_zsl,kc_cbj,kc_zcb,kc_xssl) values (?,?,0,0,?,0,0)", {sn, kCk, cost});
    }
    void addBatch(const QString &sn, const QString &ph, const QString &yxq, double sl)
    {
        execSql("insert into jxc_tkc (g_sn,ck_sn,t_ph,t_yxq,t_scrq,t_mjph,t_sl) values (?,?,?,?,'2024-01-01','',?)",
                {sn, kCk, ph, yxq, sl});
        execSql("update jxc_kcsp set kc_sl=kc_sl+?,kc_zsl=kc_zsl+? where g_sn=? and ck_sn=?", {sl, sl, sn, kCk});
        execSql("update jxc_goods set g_kc=g_kc+? where g_sn=?", {sl, sn});
    }
    void addMember(const QString &sn, const QString &bh, const QString &name, const QString &pwd, const QString &level,
                   double zhje, const QString &mobile = {})
    {
        execSql("insert into jxc_hyxx (hy_sn,hy_bh,hy_name,hy_jm,hy_mm,hy_status,hl_sn,hh_sn,hy_jf,hy_zjf,hy_zhje,hy_ye,"
                "hy_zje,hy_cs,hy_sj,hy_qx,hy_sr,hy_mobile,hy_jrrq,hy_fsn,hy_dqrq) values "
                "(?,?,?,'WW',?,1,?,'100001',0,0,?,0,0,0,1,0,'1990-07-01',?,'2024-01-01','','')",
                {sn, bh, name, pwd, level, zhje, mobile});
    }
    // The header of the back office's return `at` to the walk-in customer
    // `kh` on 2024-05-15, paid in cash what its lines come to.
    sreturn::ReturnHeader cashReturn(const QString &at, const QString &kh)
    {
        sreturn::ReturnHeader h;
        h.docNo = at;
        h.date = "2024-05-15";
        h.khSn = kh;
        h.khName = "零售客户";
        h.ckSn = kCk;
        h.ckName = "主仓库";
        h.uSn = h.uName = "100001";
        h.payable = h.paid = sreturn::payable(at);
        h.account = "现金";
        return h;
    }
    double num(const QString &sql, const Params &p = {}) { return queryScalar(sql, p).toDouble(); }
    QString text(const QString &sql, const Params &p = {}) { return queryScalar(sql, p); }
};
