// Several workstations on one book: whatever was checked before the write,
// each posting that takes goods out of a warehouse, and each cancel of a
// document that brought goods in, checks the stock again inside its own
// transaction. Another workstation takes the stock first;
// the posting then refuses in the system's words, naming the product, and
// leaves the book as it was.
#include "tests/support/posting_fixture.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/workstation.h"
#include "books/data_module.h"
#include "books/login_state.h"
#include "books/doc_kinds.h"
#include "books/order_import.h"
#include "engine/post_docs.h"
#include "engine/post_production.h"
#include "engine/post_split_docs.h"
#include "engine/post_stock_docs.h"
#include "engine/ledger_walk.h"
#include "engine/stock_rows.h"
#include "engine/un_check.h"
#include "base/lock_wait.h"

#include <functional>

namespace {

using Cancel = UnCheckResult (*)(const QString &, Prompter &, const UnCheckOptions &);

class WriteRecheckTest : public PostingTest {
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        adminSn = "100001";
        roleSn = kAdminRole;
        csKc = "0";
        execSql("insert into jxc_dept (de_sn,de_name) values ('100002','维修部')");
        // 20 of P2 in the first warehouse, nothing else of it anywhere; P3 to bundle into.
        addReceipt({"CJ24030110001", "2024-03-01 09:00", W1, {}, 100, 100}, {{P2, 20, 20, 5, 100}});
        ASSERT_EQ(auditCj("CJ24030110001"), "");
        for (const QString &ck : {W1, W2}) execSql("insert into jxc_kcjs (js_rq,ck_sn,js_sl,js_zje) values ('2024-04',?,0,0)", {ck});
    }
    void TearDown() override
    {
        resetLoginState();
        PostingTest::TearDown();
    }
    // A pending damage document of `sl` of a product (P2) in a warehouse (the first).
    qint64 damage(const QString &djh, double sl, const QString &gSn = P2, const QString &ckSn = W1)
    {
        execSql("insert into jxc_bsd (gl_djh,ck_sn,bs_bsrq,bs_status,bs_checker,bs_chkrq,u_sn,bs_note,a_name) "
                "values (?,?,'2024-04-01 09:00',0,'','',?,'',?)",
                {djh, ckSn, STAFF, adminName});
        const qint64 id = db().lastInsertId();
        execSql("insert into jxc_bssp (gl_djh,g_sn,bs_sl,bs_dj,bs_zje,bs_note,idck,gl_djh2,a_name,t_ph,t_yxq,t_scrq,t_mjph) "
                "values (?,?,?,5,?,'',0,'',?,'','','','')",
                {djh, gSn, sl, 5 * sl, adminName});
        return id;
    }
};

// Each kind that takes goods out, its pending document of all 20 of P2
// and its posting. Another workstation's damage takes 5 of them first.
TEST_F(WriteRecheckTest, EveryStockOutPostingRefusesWhatTheWarehouseNoLongerHolds)
{
    struct Case {
        const char *djh;
        std::function<void(const QString &)> add;
        void (*post)(const QString &);
        const char *verb;
    };
    const auto stockDoc = [this](const char *sql, const char *lineSql) {
        return [=](const QString &djh) {
            execSql(QString::fromUtf8(sql), {djh, W1, STAFF});
            execSql(QString::fromUtf8(lineSql), {djh, P2});
        };
    };
    const Case cases[] = {
        {"XS24040110001", [this](const QString &djh) { addSale({djh, "2024-04-01 09:00", W1, {}, 200, 200}, {{P2, 20, 20, 10, 200}}); },
         checkXs, "不能销售！"},
        {"CT24040110001",
         [this](const QString &djh) { addPurchaseReturn({djh, "2024-04-01 09:00", W1, {}, 100, 100}, {{P2, 20, 20, 5, 100}}); },
         checkCt, "”："},
        {"DB24040110001",
         [this](const QString &djh) {
             execSql("insert into jxc_kcdbd (gl_djh,ck_out,ck_in,db_dbrq,db_status,db_checker,db_chkrq,u_sn,db_note,a_name) "
                     "values (?,?,?,'2024-04-01 09:00',0,'','',?,'','admin')",
                     {djh, W1, W2, STAFF});
             execSql("insert into jxc_dbsp (gl_djh,g_sn,db_sl,db_zsl,db_dj,db_sj,db_zje,dw_name,a_name,t_ph,t_yxq,t_scrq,t_mjph,"
                     "idck,gl_djh2) values (?,?,20,20,5,0,100,'台','admin','','','','',0,'')",
                     {djh, P2});
         },
         checkDb, "”："},
        {"BS24040110001", [this](const QString &djh) { damage(djh, 20); }, checkBs, "”："},
        {"LY24040110001",
         stockDoc("insert into jxc_bmlyd (gl_djh,ck_sn,de_sn,ly_rq,ly_zje,ly_status,ly_checker,ly_chkrq,u_sn,ly_note,ly_flag,"
                  "a_name) values (?,?,'100002','2024-04-01 09:00',100,0,'','',?,'',1,'admin')",
                  "insert into jxc_bmlysp (gl_djh,g_sn,ly_sl,ly_zsl,g_zhxs,ly_dj,ly_zje,dw_name,a_name,ly_flag,t_ph,t_ph2,t_yxq,"
                  "t_scrq,t_mjph,idck,gl_djh2) values (?,?,20,20,1,5,100,'台','admin',1,'','','','','',0,'')"),
         checkLy, "”："},
        {"ST24040110001",
         stockDoc("insert into jxc_scrkd (gl_djh,ghs_sn,ck_sn,de_sn,u_sn,a_name,sc_flag,sc_rq,sc_note,sc_yfje,sc_sfje,sc_status,"
                  "sc_checker,sc_chkrq) values (?,'',?,'100002',?,'admin',-1,'2024-04-01 09:00','',100,100,0,'','')",
                  "insert into jxc_scrksp (gl_djh,g_sn,sc_sl,sc_dj,sc_zje,sc_flag,a_name,sc_bz,t_ph,t_yxq,t_scrq,t_mjph,idck) "
                  "values (?,?,20,5,100,-1,'admin','','','','','',0)"),
         checkSt, "”："},
        {"CF24040110001",
         [this](const QString &djh) {
             execSql("insert into jxc_cfd (gl_djh,ck_sn,cf_cfrq,g_sn,cf_cbj,cf_sl,cf_status,cf_checker,cf_chkrq,u_sn,a_name,"
                     "cf_note,t_ph,t_scrq,t_yxq,t_mjph,gl_djh2) values (?,?,'2024-04-01 09:00',?,5,20,0,'','',?,'admin','','','','','','')",
                     {djh, W1, P2, STAFF});
             execSql("insert into jxc_cfsp (gl_djh,g_sn,cf_dj,cf_sl,cf_zje,ck_sn,a_name,t_ph,t_scrq,t_yxq,t_mjph,gl_djh2) "
                     "values (?,?,50,2,100,?,'admin','','','','','')",
                     {djh, P1, W1});
         },
         checkCf, "不能拆分！"},
        {"KB24040110001",
         [this](const QString &djh) {
             execSql("insert into jxc_kbd (gl_djh,ck_sn,kb_kbrq,g_sn,kb_cbj,kb_sl,kb_status,kb_checker,kb_chkrq,u_sn,a_name,"
                     "kb_note,t_ph,t_scrq,t_yxq,t_mjph,gl_djh2) values (?,?,'2024-04-01 09:00',?,100,1,0,'','',?,'admin','','','','','','')",
                     {djh, W1, P3, STAFF});
             execSql("insert into jxc_kbsp (gl_djh,g_sn,kb_dj,kb_sl,kb_zje,ck_sn,a_name,t_ph,t_scrq,t_yxq,t_mjph,gl_djh2) "
                     "values (?,?,5,20,100,?,'admin','','','','','')",
                     {djh, P2, W1});
         },
         checkKb, "不能捆绑！"},
    };
    Workstation b;
    ScriptedPrompter yes;
    yes.answerAllYes(true);
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.djh);
        const QString djh = QString::fromLatin1(c.djh);
        c.add(djh);
        // A's check before the write: the 20 are there.
        ASSERT_DOUBLE_EQ(num("select kc_sl from jxc_kcsp where g_sn=? and ck_sn=?", {P2, W1}), 20);
        // B's damage of 5 is audited at the other workstation.
        const QString bs = QStringLiteral("BS2404019%1").arg(++n, 4, 10, QLatin1Char('0'));
        const qint64 bsId = damage(bs, 5);
        ASSERT_TRUE(b.run([&] { return auditBs(bsId, bs, yes); }).posted());
        // A's write: refused, nothing of it written.
        const QString before = snapshot();
        const QString refusal = refusalOf([&] { c.post(djh); });
        EXPECT_TRUE(refusal.startsWith(QStringLiteral("该单据中至少一种商品库存不足"))) << refusal.toStdString();
        EXPECT_TRUE(refusal.contains(P2 + "”：") && refusal.contains(QString::fromUtf8(c.verb))) << refusal.toStdString();
        EXPECT_EQ(snapshot(), before);
        EXPECT_DOUBLE_EQ(num("select kc_sl from jxc_kcsp where g_sn=? and ck_sn=?", {P2, W1}), 15);
        // The stock back for the next kind.
        execSql("update jxc_kcsp set kc_sl=20,kc_zsl=20 where g_sn=? and ck_sn=?", {P2, W1});
        execSql("update jxc_tkc set t_sl=20 where g_sn=? and ck_sn=?", {P2, W1});
    }
}

// With negative stock allowed (cs_kc on) the book takes the posting below
// zero, as the operator's answer to the question before the write allows.
TEST_F(WriteRecheckTest, NegativeStockAllowedPostsBelowZero)
{
    csKc = "1";
    addSale({"XS24040110001", "2024-04-01 09:00", W1, {}, 250, 250}, {{P2, 25, 25, 10, 250}});
    EXPECT_EQ(refusalOf([] { checkXs("XS24040110001"); }), "");
    EXPECT_DOUBLE_EQ(num("select kc_sl from jxc_kcsp where g_sn=? and ck_sn=?", {P2, W1}), -5);
}

// Each kind that brought goods in, an audited document of it and its
// cancel, which takes them out again. Another workstation's damage takes
// them first: while A's cancel asks its question, or while A waits for the
// lock to write (after A's checks passed). A's cancel is refused naming the
// product, and leaves the book as it was.
TEST_F(WriteRecheckTest, EveryGoodsInCancelRefusesWhatTheWarehouseNoLongerHolds)
{
    ScriptedPrompter yes;
    yes.answerAllYes(true);
    const auto header = [this](const char *sql, const QString &djh, const QString &ck) {
        execSql(QString::fromUtf8(sql), {djh, ck, STAFF});
        return db().lastInsertId();
    };
    // A requisition of 10 of P2 from the first warehouse, for the department return.
    const auto requisition = [&](const QString &djh) {
        const qint64 id = header("insert into jxc_bmlyd (gl_djh,ck_sn,de_sn,ly_rq,ly_zje,ly_status,ly_checker,ly_chkrq,u_sn,"
                                 "ly_note,ly_flag,a_name) values (?,?,'100002','2024-04-01 08:00',50,0,'','',?,'',1,'admin')",
                                 djh, W1);
        execSql("insert into jxc_bmlysp (gl_djh,g_sn,ly_sl,ly_zsl,g_zhxs,ly_dj,ly_zje,dw_name,a_name,ly_flag,t_ph,t_ph2,t_yxq,"
                "t_scrq,t_mjph,idck,gl_djh2) values (?,?,10,10,1,5,50,'台','admin',1,'','','','','',0,'')",
                {djh, P2});
        const qint64 line = db().lastInsertId();
        EXPECT_TRUE(auditLy(id, djh, yes).posted());
        return line;
    };
    struct Case {
        const char *prefix;
        // Makes and audits the document `djh`, which brings `qty` of `gSn` into `ckSn`.
        std::function<void(const QString &)> audited;
        Cancel cancel;
        QString gSn = P2, ckSn = W1;
        double qty = 10;
    };
    const Case cases[] = {
        {"CJ",
         [&](const QString &djh) {
             addReceipt({djh, "2024-04-01 09:00", W1, {}, 50, 50}, {{P2, 10, 10, 5, 50}});
             ASSERT_EQ(auditCj(djh), "");
         },
         unCheckCj},
        {"XT",
         [&](const QString &djh) {
             addSalesReturn({djh, "2024-04-01 09:00", W1, {}, 100, 100}, {{P2, 10, 10, 10, 100, -1, {}, {}, 50}});
             ASSERT_EQ(auditXt(djh), "");
         },
         unCheckXt},
        {"BY",
         [&](const QString &djh) {
             const qint64 id = header("insert into jxc_byd (gl_djh,ck_sn,by_byrq,by_status,by_checker,by_chkrq,u_sn,by_note,"
                                      "a_name) values (?,?,'2024-04-01 09:00',0,'','',?,'','admin')",
                                      djh, W1);
             execSql("insert into jxc_bysp (gl_djh,g_sn,by_sl,by_dj,by_zje,by_note,idck,gl_djh2,a_name,t_ph,t_yxq,t_scrq,"
                     "t_mjph) values (?,?,10,5,50,'',0,'','admin','','','','')",
                     {djh, P2});
             ASSERT_TRUE(auditBy(id, djh, yes).posted());
         },
         unCheckBy},
        {"SC",
         [&](const QString &djh) {
             const qint64 id = header("insert into jxc_scrkd (gl_djh,ghs_sn,ck_sn,de_sn,u_sn,a_name,sc_flag,sc_rq,sc_note,"
                                      "sc_yfje,sc_sfje,sc_status,sc_checker,sc_chkrq) values (?,'',?,'100002',?,'admin',1,"
                                      "'2024-04-01 09:00','',50,50,0,'','')",
                                      djh, W1);
             execSql("insert into jxc_scrksp (gl_djh,g_sn,sc_sl,sc_dj,sc_zje,sc_flag,a_name,sc_bz,t_ph,t_yxq,t_scrq,t_mjph,"
                     "idck) values (?,?,10,5,50,1,'admin','','','','','',0)",
                     {djh, P2});
             ASSERT_TRUE(auditSc(id, djh).posted());
         },
         unCheckSc},
        {"LT",
         [&](const QString &djh) {
             const qint64 line = requisition("LY" + djh.mid(2));
             const qint64 id = header("insert into jxc_bmlyd (gl_djh,ck_sn,de_sn,ly_rq,ly_zje,ly_status,ly_checker,ly_chkrq,"
                                      "u_sn,ly_note,ly_flag,a_name) values (?,?,'100002','2024-04-01 09:00',50,0,'','',?,'',"
                                      "-1,'admin')",
                                      djh, W1);
             execSql("insert into jxc_bmlysp (gl_djh,g_sn,ly_sl,ly_zsl,g_zhxs,ly_dj,ly_zje,dw_name,a_name,ly_flag,t_ph,t_ph2,"
                     "t_yxq,t_scrq,t_mjph,idck,gl_djh2,id2) values (?,?,10,10,1,5,50,'台','admin',-1,'','','','','',0,'',?)",
                     {djh, P2, line});
             ASSERT_TRUE(auditLt(id, djh, yes).posted());
         },
         unCheckLt},
        {"DB",
         [&](const QString &djh) {
             execSql("insert into jxc_kcdbd (gl_djh,ck_out,ck_in,db_dbrq,db_status,db_checker,db_chkrq,u_sn,db_note,a_name) "
                     "values (?,?,?,'2024-04-01 09:00',0,'','',?,'','admin')",
                     {djh, W1, W2, STAFF});
             const qint64 id = db().lastInsertId();
             execSql("insert into jxc_dbsp (gl_djh,g_sn,db_sl,db_zsl,db_dj,db_sj,db_zje,dw_name,a_name,t_ph,t_yxq,t_scrq,t_mjph,"
                     "idck,gl_djh2) values (?,?,10,10,5,0,50,'台','admin','','','','',0,'')",
                     {djh, P2});
             ASSERT_TRUE(auditDb(id, djh, yes).posted());
         },
         unCheckDb, P2, W2},
        {"CF", // 2 of P2 split into 1 of P1
         [&](const QString &djh) {
             const qint64 id = header("insert into jxc_cfd (gl_djh,ck_sn,cf_cfrq,g_sn,cf_cbj,cf_sl,cf_status,cf_checker,"
                                      "cf_chkrq,u_sn,a_name,cf_note,t_ph,t_scrq,t_yxq,t_mjph,gl_djh2) values (?,?,"
                                      "'2024-04-01 09:00','10010002',5,2,0,'','',?,'admin','','','','','','')",
                                      djh, W1);
             execSql("insert into jxc_cfsp (gl_djh,g_sn,cf_dj,cf_sl,cf_zje,ck_sn,a_name,t_ph,t_scrq,t_yxq,t_mjph,gl_djh2) "
                     "values (?,?,10,1,10,?,'admin','','','','','')",
                     {djh, P1, W1});
             ASSERT_EQ(auditCf(id, djh), "");
         },
         unCheckCf, P1, W1, 1},
        {"KB", // 10 of P2 bundled into 1 of P3
         [&](const QString &djh) {
             const qint64 id = header("insert into jxc_kbd (gl_djh,ck_sn,kb_kbrq,g_sn,kb_cbj,kb_sl,kb_status,kb_checker,"
                                      "kb_chkrq,u_sn,a_name,kb_note,t_ph,t_scrq,t_yxq,t_mjph,gl_djh2) values (?,?,"
                                      "'2024-04-01 09:00','10010003',50,1,0,'','',?,'admin','','','','','','')",
                                      djh, W1);
             execSql("insert into jxc_kbsp (gl_djh,g_sn,kb_dj,kb_sl,kb_zje,ck_sn,a_name,t_ph,t_scrq,t_yxq,t_mjph,gl_djh2) "
                     "values (?,?,5,10,50,?,'admin','','','','','')",
                     {djh, P2, W1});
             ASSERT_EQ(auditKb(id, djh), "");
         },
         unCheckKb, P3, W1, 1},
        {"HH", // 10 of P3 given back on a customer's loan, as an older book holds it
         [&](const QString &djh) {
             execSql("insert into jxc_khjh (gl_djh,kh_sn,ck_sn,jh_rq,jh_status,jh_checker,jh_chkrq,a_name) "
                     "values (?,?,?,'2024-04-01 09:00',1,'admin','2024-04-01','admin')",
                     {djh, CUS, W2});
             execSql("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,ck_sn,gl_sl,gl_je,gl_zje,gl_dj,gl_zcb,"
                     "gl_fdmc,t_ph,t_yxq,t_scrq,t_mjph) values ('hh',?,'2024-04-01 09:00',?,?,10,50,50,5,50,'hh','','','','')",
                     {djh, P3, W2});
             const QString id = QString::number(db().lastInsertId());
             execSql("update jxc_kcsp set kc_sl=kc_sl+10,kc_zsl=kc_zsl+10 where g_sn=? and ck_sn=?", {P3, W2});
             execSql("update jxc_goods set g_kc=g_kc+10 where g_sn=?", {P3});
             recalcGoodsList(id, "0");
             // The warehouse's batch rows hold the goods as well (a loan return moves none itself).
             addTkcsl(P3, W2, "10", "", "", "", "");
         },
         unCheckHh, P3, W2},
    };
    Workstation b;
    int n = 0;
    for (const Case &c : cases) {
        for (const bool whileWaiting : {false, true}) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.prefix, whileWaiting ? "waiting for the lock" : "asking").toStdString());
            const QString djh = QStringLiteral("%1240401%2").arg(c.prefix).arg(++n, 5, 10, QLatin1Char('0'));
            c.audited(djh);
            if (HasFatalFailure()) return;
            // B's damage leaves one unit less than the cancel takes out.
            const auto stock = [&] { return num("select kc_sl from jxc_kcsp where g_sn=? and ck_sn=?", {c.gSn, c.ckSn}); };
            const QString bs = QStringLiteral("BS2404019%1").arg(n, 4, 10, QLatin1Char('0'));
            const qint64 bsId = damage(bs, stock() - (c.qty - 1), c.gSn, c.ckSn);
            QString before;
            QString refusal;
            if (!whileWaiting) {
                // A asks; meanwhile B's damage is audited; A answers Yes.
                ScriptedPrompter ask;
                ask.expect("确认吗？", true).meanwhile([&] {
                    ASSERT_TRUE(b.run([&] { return auditBs(bsId, bs, yes); }).posted());
                    before = snapshot();
                });
                refusal = refusalOf([&] { c.cancel(djh, ask, {}); });
                EXPECT_EQ(ask.pending(), 0);
            } else {
                // A's checks pass while B's damage is not yet committed; B
                // commits while A waits for the lock.
                Transaction held(b.connection());
                ASSERT_TRUE(b.run([&] { return auditBs(bsId, bs, yes); }).posted());
                bool committed = false;
                const LockWaitObserver old = setLockWaitObserver([&](qint64) {
                    if (committed) return;
                    committed = true;
                    held.commit();
                    before = b.run([&] { return snapshot(); });
                });
                refusal = refusalOf([&] { c.cancel(djh, yes, {.confirm = false}); });
                setLockWaitObserver(old);
                EXPECT_TRUE(committed);
                if (!committed) held.commit();
            }
            EXPECT_TRUE(refusal.startsWith(QStringLiteral("该单据中至少一种商品库存不足，\r\n\r\n“") + c.gSn + "”：不能出库！"))
                << refusal.toStdString();
            EXPECT_EQ(snapshot(), before);
            EXPECT_DOUBLE_EQ(stock(), c.qty - 1);
            // B's damage cancelled: the stock back for the next case.
            ASSERT_EQ(unCheckBs(bs, yes, {.confirm = false}), UnCheckResult::Cancelled);
        }
    }
}

// Sales taking one sales order of 10 of P2. What is left of the order is
// read inside each write: the import of a sale takes what the other
// pending sales leave of it, and a posting that would deliver more than is
// left (its lines imported before another sale took the rest) is refused,
// the order as it was.
TEST_F(WriteRecheckTest, SalesOfOneOrderDeliverNoMoreThanItHolds)
{
    sysParams.salesOrders = true;
    const QString xd = "XD24040110001";
    execSql("insert into jxc_xsd (gl_djh,kh_sn,ck_sn,ls_xsrq,u_sn,a_name,ls_status,ls_qk) "
            "values (?,?,?,'2024-04-01 09:00',?,'admin',1,0)",
            {xd, CUS, W1, STAFF});
    execSql("insert into jxc_xssp (gl_djh,g_sn,ls_sl,ls_zsl,g_zhxs,ls_cksl,ls_dhbz,ls_dj,ls_taxdj,ls_dzl,ls_tax,ls_cbj,ls_zcb,"
            "dw_name,a_name,t_ph,t_yxq,t_scrq,t_mjph) values (?,?,10,10,1,0,0,10,10,1,0,5,50,'台','admin','','','','')",
            {xd, P2});
    execSql("update jxc_xssp set id2=id");
    const auto importInto = [&](const QString &no) {
        orderimport::Target t;
        t.kind = docKind(QStringLiteral("XS"));
        t.docNo = no;
        t.date = "2024-04-02";
        t.handler = QStringLiteral("管理员");
        t.receivedColumn = "ls_cksl";
        t.sameColumns = {"cbj", "zcb", "g_zhxs"};
        t.extras = {"t_zp=''"};
        return orderimport::importWhole(*docKind(QStringLiteral("XD")), t, xd, false);
    };
    const auto taken = [&](const QString &no) { return num("select coalesce(sum(ls_sl),0) from jxc_lsxssp where gl_djh=?", {no}); };
    const auto saved = [&](const QString &no) { addSale({no, "2024-04-02 09:00", W1, {}, 0, 0}, {}); };
    const QString a = "XS24040210001", b = "XS24040210002", c = "XS24040210003", d = "XS24040210004";
    // D takes the whole order and is not saved yet; A takes it too, keeps 6
    // and saves; B, at the other workstation, takes the 4 left; C finds
    // nothing.
    ASSERT_EQ(importInto(d), d);
    ASSERT_EQ(taken(d), 10);
    ASSERT_EQ(importInto(a), a);
    ASSERT_EQ(taken(a), 10);
    execSql("update jxc_lsxssp set ls_sl=6,ls_zsl=6,ls_cksl=6,ls_je=60,ls_zje=60 where gl_djh=?", {a});
    saved(a);
    Workstation other;
    other.run([&] { return importInto(b); });
    EXPECT_EQ(taken(b), 4);
    saved(b);
    importInto(c);
    EXPECT_EQ(taken(c), 0);
    // A and B are audited at the other workstation; D's posting finds the
    // order delivered and is refused, nothing of it written.
    ASSERT_EQ(other.run([&] { return auditXs(a); }), "");
    ASSERT_EQ(other.run([&] { return auditXs(b); }), "");
    EXPECT_EQ(text("select ls_cksl||'|'||ls_dhbz from jxc_xssp"), "10|1");
    saved(d);
    const QString before = snapshot();
    EXPECT_EQ(auditXs(d), "该单据中商品“" + P2 + "”的数量超过订单“" + xd + "”的剩余数量，不能审核！");
    EXPECT_EQ(snapshot(), before);
}

} // namespace
