// Every document kind whose audit the engine posts and cancels: post, then
// cancel, gives back the whole book, header amounts included. The trading
// kinds are cancelled through the kinds' own dispatch (unCheckDoc), the cash
// vouchers and expense records through theirs; the stock kinds compared to
// the last digit stored.
#include "tests/support/posting_fixture.h"
#include "tests/support/scripted_prompter.h"
#include "books/data_module.h"
#include "books/doc_kinds.h"
#include "books/login_state.h"
#include "engine/cash_kinds.h"
#include "engine/cash_vouchers.h"
#include "engine/expense_audit.h"
#include "engine/post_docs.h"
#include "engine/post_production.h"
#include "engine/post_split_docs.h"
#include "engine/post_stock_docs.h"
#include "engine/un_check.h"

#include <QSet>
#include <functional>

namespace {

class RoundTripTest : public PostingTest {
protected:
    // Logs in as the admin role and sets parameters. It opens a bank account with a zero balance,
    // then posts receipts into both warehouses on March 1, a sale on June 1 and a cash receipt on
    // June 2. The April documents below are therefore back-dated under later business.
    void SetUp() override
    {
        PostingTest::SetUp();
        // Restored by resetLoginState in TearDown.
        adminSn = "100001";
        roleSn = kAdminRole;
        setParam("cs_kp", "1");
        setParam("cs_cs007", "1");
        setParam("cs_cs008", "1");
        execSql("insert into jxc_yhzh (yh_sn,yh_name,yh_zje) values ('100002','工行',0)");
        // Stock and money dated before everything, and later business the
        // back-dated documents push around.
        for (const QString &ck : {W1, W2}) {
            const QString no = ck == W1 ? QStringLiteral("CJ24030110001") : QStringLiteral("CJ24030110002");
            addReceipt({no, "2024-03-01 09:00", ck, {}, 1600, 1600},
                       {{P1, 10, 10, 100, 1000, -1, "B1"}, {P2, 20, 20, 5, 100}, {P3, 10, 10, 50, 500}});
            // The trading audits return refusal text, and the test expects none, meaning the
            // receipt posted.
            EXPECT_EQ(auditCj(no), "");
        }
        addSale({"XS24060110001", "2024-06-01 09:00", W1, {}, 500, 200}, {{P1, 2, 2, 250, 500, -1, "B1", {}, 200}});
        EXPECT_EQ(auditXs("XS24060110001"), "");
        execSql("insert into jxc_xjyh (gl_djh,xj_rq,xj_dlx,xj_je,xj_ljje,xj_chk,u_name,xj_kmmc,a_name) "
                "values ('XJ24060210001','2024-06-02 08:00','现金银行收款',300,0,'0','默认员工','工行','admin')");
        EXPECT_TRUE(auditCashVoucher("XJ24060210001"));
    }
    void TearDown() override
    {
        // Every question scripted into ask must have been asked by the end of each test.
        EXPECT_EQ(ask.pending(), 0);
        // Clears the admin login set in SetUp so it does not carry into the next test.
        resetLoginState();
        PostingTest::TearDown();
    }

    ScriptedPrompter ask;

    // Every table but the log, without what a posting leaves behind on
    // purpose: staff counters, a product's last purchase price and supplier,
    // the line links and margins the postings stamp, the sales count a
    // return adds, the point-of-sale mark a sale's cancel clears.
    QString book()
    {
        static const QSet<QString> skip = {"jxc_user.u_cgpl",    "jxc_user.u_xspl",    "jxc_goods.g_scjj",
                                           "jxc_goods.ghs_sn",   "jxc_goods.g_xspl",   "jxc_jhsp.id2",
                                           "jxc_jhsp.jh_qxsl",   "jxc_lsxssp.id2",     "jxc_lsxssp.ls_qxsl",
                                           "jxc_lsxsd.ls_lr",    "jxc_xsthd.th_lr",    "jxc_lsxsd.ls_dhbz"};
        return PostingTest::book(skip);
    }
};

} // namespace

TEST_F(RoundTripTest, EveryKindTheEnginePostsComesBackWhole)
{
    // Order lines the receipt and the sale take over.
    execSql("insert into jxc_cgsp (gl_djh,g_sn,jh_sl,jh_rksl,jh_qxsl) values ('CD24030110001',?,10,4,0)", {P1});
    execSql("insert into jxc_xssp (gl_djh,g_sn,ls_sl,ls_cksl,ls_dhbz) values ('XD24030110001',?,10,1,0)", {P1});
    // Each order line's id2 is set to its own id.
    execSql("update jxc_cgsp set id2=id");
    execSql("update jxc_xssp set id2=id");
    const qint64 orderLine = num("select id from jxc_cgsp"), saleOrderLine = num("select id from jxc_xssp");
    // Amounts already collected against the documents stay on their headers.
    const auto collected = [](const char *table, const char *col, const char *djh) {
        execSql(QStringLiteral("update %1 set %2=40 where gl_djh=?").arg(QLatin1String(table), QLatin1String(col)),
                {QString::fromLatin1(djh)});
    };

    struct Case {
        const char *djh;
        std::function<void()> make;
        std::function<void(const QString &)> post;
    };
    // Turns an audit that returns refusal text into a posting step that fails the test on any
    // refusal.
    const auto trade = [](QString (*audit)(const QString &)) {
        return [audit](const QString &djh) { ASSERT_EQ(audit(djh), ""); };
    };
    const auto cash = [](const QString &djh) { ASSERT_TRUE(auditCashVoucher(djh)); };
    const auto record = [](const QString &djh) { ASSERT_TRUE(auditExpenseRecord(djh)); };
    // Inserts an unaudited cash journal row dated April 5 with the given kind, signed amount and
    // account.
    const auto voucher = [](const char *djh, const char *kind, double je, const char *account) {
        execSql("insert into jxc_xjyh (gl_djh,xj_rq,xj_dlx,xj_je,xj_ljje,xj_chk,u_name,ghs_name,ghs_sn,ck_name,xj_kmmc,"
                "xj_note,a_name) values (?,'2024-04-05 09:00',?,?,0,'0','默认员工','','','',?,'',?)",
                {QString::fromLatin1(djh), QString::fromUtf8(kind), je, QString::fromUtf8(account), adminName});
    };
    // Inserts an unaudited expense record dated April 6 with a signed amount. The flag is "1" for
    // the FY case and "2" for the SR case.
    const auto expense = [](const char *djh, const char *flag, double je) {
        execSql("insert into jxc_yyfy (gl_djh,fy_rq,fy_lx,u_sn,de_sn,fy_kmmc,fy_chk,fy_je,fy_note,a_name,fy_sc,fy_flag) "
                "values (?,'2024-04-06 09:00','办公费','100001','100001','现金','0',?,'',?,'',?)",
                {QString::fromLatin1(djh), je, adminName, QString::fromLatin1(flag)});
    };
    // Each case makes one document and posts it with the step for its kind. The number both names
    // the case and drives the cancel dispatch below.
    const Case cases[] = {
        {"CJ24040110001",
         [&] {
             addReceipt({"CJ24040110001", "2024-04-01 09:00", W1, {}, 705, 300, 705, 30, 0, 1, QStringLiteral("我方付运费")},
                        {{P1, 5, 5, 120, 600, -1, "B1", {}, 0, -1, {}, orderLine}, {P3, 2, 20, 50, 110},
                         {"00000000", 0, 0, 0, -5}});
             collected("jxc_jhd", "j_hkje", "CJ24040110001");
         },
         trade(auditCj)},
        {"CT24040210001",
         [&] {
             addPurchaseReturn({"CT24040210001", "2024-04-02 09:00", W2, {}, -210, -100, -210, 0, 0, 1},
                               {{P1, 2, 2, 100, 200, -1, "B1"}, {P2, 2, 2, 5, 10}});
             collected("jxc_thd", "th_hkje", "CT24040210001");
         },
         trade(auditCt)},
        {"XS24040310001",
         [&] {
             addSale({"XS24040310001", "2024-04-03 09:00", W1, {}, 680, 680, 680, 0, 12, 0, QStringLiteral("我方付运费")},
                     {{P1, 3, 3, 200, 600, -1, "B1", {}, 300, -1, {}, saleOrderLine},
                      {P2, 1, 1, 0, 0, -1, {}, {}, 5, -1, QStringLiteral("赠品")},
                      {"00000000", 0, 0, 0, 80}});
             collected("jxc_lsxsd", "ls_hkje", "XS24040310001");
         },
         trade(auditXs)},
        {"XT24040410001",
         [&] {
             addSalesReturn({"XT24040410001", "2024-04-04 09:00", W1, {}, -250, -250, -250, 0, 0, 0},
                            {{P1, 1, 1, 250, 250, -1, "B1", {}, 100}});
             collected("jxc_xsthd", "th_hkje", "XT24040410001");
         },
         trade(auditXt)},
        {"XJ24040510001", [&] { voucher("XJ24040510001", "现金银行收款", 120, "现金"); }, cash},
        {"XC24040510001", [&] { voucher("XC24040510001", "现金银行付款", -80, "工行"); }, cash},
        {"XZ24040510001",
         [&] {
             // A transfer is two journal rows under one number: 50 out of the bank account and 50
             // into cash.
             voucher("XZ24040510001", "现金银行转账", -50, "工行");
             voucher("XZ24040510001", "现金银行转账", 50, "现金");
         },
         cash},
        {"FY24040610001", [&] { expense("FY24040610001", "1", -60); }, record},
        {"SR24040610001", [&] { expense("SR24040610001", "2", 90); }, record},
    };

    QSet<QString> covered;
    for (const Case &c : cases) {
        const QString djh = QString::fromLatin1(c.djh);
        SCOPED_TRACE(c.djh);
        // Every number used here must resolve to a registry kind. Its prefix is collected for the
        // coverage check at the end.
        const DocKind *k = docKindOf(djh);
        ASSERT_TRUE(k);
        covered.insert(QString::fromLatin1(k->prefix));
        c.make();
        // Taken after the document is made but before it posts, so the compare after the cancel
        // covers only what the posting did.
        const QString before = book();
        c.post(djh);
        ASSERT_NE(book(), before);
        // Kinds with a registry cancel go through unCheckDoc without a question. Every other case
        // must be a cash voucher or an expense record, each cancelled by its own function.
        if (k->cancel != DocCancel::None) {
            EXPECT_EQ(unCheckDoc(djh, ask, UnCheckOptions{.confirm = false}), UnCheckResult::Cancelled);
        } else if (isCashVoucherNo(djh)) {
            EXPECT_TRUE(cancelCashVoucher(djh));
        } else {
            ASSERT_TRUE(isExpenseRecordNo(djh));
            EXPECT_TRUE(cancelExpenseRecord(djh));
        }
        EXPECT_EQ(bookDiff(book(), before), "");
    }

    // Every kind of the registry that the engine posts has its case: the
    // trading kinds it cancels (an exchange is never posted here) and the
    // kinds kept in the cash journal and the expense table.
    for (const DocKind &k : docKinds()) {
        const QString prefix = QString::fromLatin1(k.prefix);
        // A trading kind here is one the registry cancels and that posts to the partner ledger,
        // with "XH" left out.
        const bool trading = k.cancel != DocCancel::None && k.posts(PartnerLedger) && prefix != QLatin1String("XH");
        // The cash and expense checks take a number, so the prefix is tested with a "0" appended.
        if (trading || isCashVoucherNo(prefix + QStringLiteral("0")) || isExpenseRecordNo(prefix + QStringLiteral("0")))
            EXPECT_TRUE(covered.contains(prefix)) << k.prefix;
    }
}

namespace {

// Every row of every table but the log, each stored value with its type and
// every digit it holds: a cancel must give back the very numbers.
QString exactBook(const QSet<QString> &skip)
{
    QString out;
    // Every jxc table but the log, in name order, with each one's rows in id order, so two books
    // of the same data compare line for line.
    const ResultSet tables =
        openSelect("select name from sqlite_master where type='table' and name like 'jxc%' and name<>'jxc_log' order by name");
    for (int t = 0; t < tables.rowCount(); ++t) {
        const QString name = tables.text(t, 0);
        const ResultSet rs = openSelect(QStringLiteral("select * from [%1] order by id").arg(name));
        for (int r = 0; r < rs.rowCount(); ++r) {
            out += name + QLatin1Char(':');
            for (int c = 0; c < rs.colCount(); ++c) {
                // A skipped column is left out of the row entirely, name and value.
                if (skip.contains(name + "." + rs.columns[c])) continue;
                const QVariant v = rs.value(r, c);
                out += rs.columns[c] + "=";
                if (v.isNull()) out += "null";
                else if (v.typeId() == QMetaType::Double) out += "r" + QString::number(v.toDouble(), 'g', 17);
                else out += v.toString();
                out += "|";
            }
            out += QLatin1Char('\n');
        }
    }
    return out;
}

} // namespace

// The stock, production and requisition kinds audited by the engine and
// cancelled: every stored figure comes back exactly, also where the audit
// added amounts that leave residues in binary sums (a stocktake's -37.2 and
// +12.4 on the month row, tenths of a unit on the stock rows).
TEST_F(RoundTripTest, EveryStockKindComesBackToTheDigit)
{
    // Parameters for this test only; the fixture's SetUp has already posted its March and June
    // business.
    setParam("cs_cbjs", "4");
    setParam("cs_zjews", "1");
    // Zero April month rows for both warehouses, the month every document below is dated in.
    for (const QString &ck : {W1, W2}) execSql("insert into jxc_kcjs (js_rq,ck_sn,js_sl,js_zje) values ('2024-04',?,0,0)", {ck});
    // A requisition the department return takes back.
    execSql("insert into jxc_bmlysp (gl_djh,g_sn,ly_sl,ly_zsl,g_zhxs,ly_dj,ly_zje,dw_name,a_name,ly_flag,t_ph,t_ph2,id2,idck,"
            "gl_djh2) values ('LY24030510001',?,3,3,1,12.4,37.2,'台','admin',1,'','',null,0,'')",
            {P2});
    execSql("insert into jxc_bmlyd (gl_djh,ck_sn,de_sn,ly_rq,ly_zje,ly_status,ly_checker,ly_chkrq,u_sn,ly_note,ly_flag,a_name) "
            "values ('LY24030510001',?,'100001','2024-03-05 09:00',37.2,0,'','',?,'',1,'admin')",
            {W1, STAFF});
    ASSERT_TRUE(auditLy(db().lastInsertId(), "LY24030510001", ask).posted());
    // The posted requisition line's id, stored as id2 on the LT case's line.
    const qint64 lyLine = qint64(num("select id from jxc_bmlysp where gl_djh='LY24030510001'"));

    // Runs a header insert and returns its row id, which each audit takes together with the
    // number.
    const auto header = [](const char *sql, const Params &p) {
        execSql(QString::fromLatin1(sql), p);
        return db().lastInsertId();
    };
    struct Case {
        const char *djh;
        std::function<qint64()> make;
        std::function<AuditOutcome(qint64, const QString &)> audit;
    };
    // Makes a one-line department document, with flag 1 for an issue and -1 for a return. The
    // header total is flag×quantity×price, so the return of 0.1 at 12.4 is stored negative. A zero
    // id2 is stored as null.
    const auto dept = [&](const char *djh, int flag, double sl, double dj, qint64 id2) {
        execSql("insert into jxc_bmlysp (gl_djh,g_sn,ly_sl,ly_zsl,g_zhxs,ly_dj,ly_zje,dw_name,a_name,ly_flag,t_ph,t_ph2,id2,idck,"
                "gl_djh2,ly_hhsl,ly_qxsl) values (?,?,?,?,1,?,?,'台','admin',?,'','',?,0,'',0,0)",
                {QString::fromLatin1(djh), P2, sl, sl, dj, sl * dj, flag, id2 ? QVariant(id2) : QVariant()});
        return header("insert into jxc_bmlyd (gl_djh,ck_sn,de_sn,ly_rq,ly_zje,ly_status,ly_checker,ly_chkrq,u_sn,ly_note,ly_flag,"
                      "a_name) values (?,?,'100001','2024-04-01 09:00',?,0,'','',?,'',?,'admin')",
                      {QString::fromLatin1(djh), W1, flag * sl * dj, STAFF, flag});
    };
    // Makes a one-line production document, with flag 1 in and -1 back. The header's amounts due
    // and paid both equal flag×quantity×price.
    const auto production = [&](const char *djh, int flag, double sl, double dj, const QString &g = P3) {
        execSql("insert into jxc_scrksp (gl_djh,g_sn,sc_sl,sc_dj,sc_zje,sc_flag,a_name,sc_bz,t_ph,t_yxq,t_scrq,t_mjph,idck) "
                "values (?,?,?,?,?,?,'admin','','','','','',0)",
                {QString::fromLatin1(djh), g, sl, dj, sl * dj, flag});
        return header("insert into jxc_scrkd (gl_djh,ghs_sn,ck_sn,de_sn,u_sn,a_name,sc_flag,sc_rq,sc_note,sc_yfje,sc_sfje,"
                      "sc_status,sc_checker,sc_chkrq) values (?,'',?,'100001',?,'admin',?,'2024-04-01 09:00','',?,?,0,'','')",
                      {QString::fromLatin1(djh), W1, STAFF, flag, flag * sl * dj, flag * sl * dj});
    };
    // Makes a CF or KB document. The prefix picks the tables (jxc_cfd/jxc_cfsp or
    // jxc_kbd/jxc_kbsp), the column prefix and the date column. The header carries the product,
    // its cost and quantity, and each part line is priced at 12.4 with amount quantity×12.4.
    const auto split = [&](const char *djh, const QString &g, double sl, double cbj, const std::vector<std::pair<QString, double>> &parts) {
        const bool cf = QByteArray(djh).startsWith("CF");
        const QString p = cf ? "cf" : "kb";
        const qint64 id = header(QStringLiteral("insert into %1 (gl_djh,ck_sn,%2_%3,g_sn,%2_cbj,%2_sl,%2_status,%2_checker,"
                                                "%2_chkrq,u_sn,a_name,%2_note,t_ph,t_scrq,t_yxq,t_mjph,gl_djh2) values "
                                                "(?,?,'2024-04-01 09:00',?,?,?,0,'','',?,'admin','','','','','','')")
                                     .arg(cf ? "jxc_cfd" : "jxc_kbd", p, cf ? "cfrq" : "kbrq")
                                     .toLatin1()
                                     .constData(),
                                 {QString::fromLatin1(djh), W1, g, cbj, sl, STAFF});
        for (const auto &[part, q] : parts)
            execSql(QStringLiteral("insert into %1 (gl_djh,g_sn,%2_dj,%2_sl,%2_zje,ck_sn,a_name,t_ph,t_scrq,t_yxq,t_mjph,gl_djh2) "
                                   "values (?,?,12.4,?,?,?,'admin','','','','','')")
                        .arg(cf ? "jxc_cfsp" : "jxc_kbsp", p),
                    {QString::fromLatin1(djh), part, q, q * 12.4, W1});
        return id;
    };
    // Wraps the refusal text that auditCf and auditKb return into the AuditOutcome the other
    // audits give.
    const auto posted = [](const QString &refusal) { return AuditOutcome{refusal}; };
    const Case cases[] = {
        {"DB24040110001",
         [&] {
             execSql("insert into jxc_dbsp (gl_djh,g_sn,db_sl,db_zsl,db_dj,db_sj,db_zje,dw_name,a_name,t_ph,t_yxq,t_scrq,t_mjph,"
                     "idck,gl_djh2) values ('DB24040110001',?,0.1,0.1,12.4,0,1.24,'台','admin','','','','',0,'')",
                     {P2});
             return header("insert into jxc_kcdbd (gl_djh,ck_out,ck_in,db_dbrq,db_status,db_checker,db_chkrq,u_sn,db_note,a_name) "
                           "values ('DB24040110001',?,?,'2024-04-01 09:00',0,'','',?,'','admin')",
                           {W1, W2, STAFF});
         },
         [&](qint64 id, const QString &n) { return auditDb(id, n, ask); }},
        {"BS24040110001",
         [&] {
             execSql("insert into jxc_bssp (gl_djh,g_sn,bs_sl,bs_dj,bs_zje,bs_note,idck,gl_djh2,a_name,t_ph,t_yxq,t_scrq,t_mjph) "
                     "values ('BS24040110001',?,0.3,12.4,3.72,'',0,'','admin','','','','')",
                     {P2});
             return header("insert into jxc_bsd (gl_djh,ck_sn,bs_bsrq,bs_status,bs_checker,bs_chkrq,u_sn,bs_note,a_name) "
                           "values ('BS24040110001',?,'2024-04-01 09:00',0,'','',?,'','admin')",
                           {W1, STAFF});
         },
         [&](qint64 id, const QString &n) { return auditBs(id, n, ask); }},
        {"BY24040110001",
         [&] {
             execSql("insert into jxc_bysp (gl_djh,g_sn,by_sl,by_dj,by_zje,by_note,idck,gl_djh2,a_name,t_ph,t_yxq,t_scrq,t_mjph) "
                     "values ('BY24040110001',?,0.7,37.2,26.04,'',0,'','admin','','','','')",
                     {P3});
             return header("insert into jxc_byd (gl_djh,ck_sn,by_byrq,by_status,by_checker,by_chkrq,u_sn,by_note,a_name) "
                           "values ('BY24040110001',?,'2024-04-01 09:00',0,'','',?,'','admin')",
                           {W1, STAFF});
         },
         [&](qint64 id, const QString &n) { return auditBy(id, n, ask); }},
        {"PD24040110001",
         [&] {
             // P2 counted 14 against 17 held gives -3×12.4 = -37.2. P3 counted 11 against 10 gives
             // +12.4. The header totals 25 counted against 27 held.
             execSql("insert into jxc_kcpdsp (gl_djh,g_sn,pd_sl,kc_sl,kc_zsl,pd_dj,pd_zje,a_name,t_ph,t_yxq,t_scrq,t_mjph) values "
                     "('PD24040110001',?,14,17,17,12.4,-37.2,'admin','','','',''),('PD24040110001',?,11,10,10,12.4,12.4,'admin',"
                     "'','','','')",
                     {P2, P3});
             return header("insert into jxc_kcpd (gl_djh,pd_sl,kc_sl,pd_status,pd_rq,pd_note,pd_checker,pd_chkrq,ck_sn,u_sn,a_name) "
                           "values ('PD24040110001',25,27,0,'2024-04-01 09:00','','','',?,?,'admin')",
                           {W1, STAFF});
         },
         [&](qint64 id, const QString &n) { return auditPd(id, n, ask); }},
        {"CF24040110001", [&] { return split("CF24040110001", P3, 1, 50, {{P2, 0.3}, {P2, 3}}); },
         [&](qint64 id, const QString &n) { return posted(auditCf(id, n)); }},
        {"KB24040110001", [&] { return split("KB24040110001", P3, 0.1, 37.2, {{P2, 0.3}}); },
         [&](qint64 id, const QString &n) { return posted(auditKb(id, n)); }},
        {"LY24040110001", [&] { return dept("LY24040110001", 1, 0.3, 12.4, 0); },
         [&](qint64 id, const QString &n) { return auditLy(id, n, ask); }},
        {"LT24040110001", [&] { return dept("LT24040110001", -1, 0.1, 12.4, lyLine); },
         [&](qint64 id, const QString &n) { return auditLt(id, n, ask); }},
        {"SC24040110001", [&] { return production("SC24040110001", 1, 0.3, 37.2); },
         [&](qint64 id, const QString &n) { return auditSc(id, n); }},
        {"ST24040110001", [&] { return production("ST24040110001", -1, 0.1, 37.2); },
         [&](qint64 id, const QString &n) { return auditSt(id, n, ask); }},
        // A product never held: its average stays 0.
        {"SC24040110002", [&] { return production("SC24040110002", 1, 3, 22.1, "10010009"); },
         [&](qint64 id, const QString &n) { return auditSc(id, n); }},
    };
    // The product the last case produces: no stock, no average.
    execSql("insert into jxc_goods (g_sn,g_name,g_kc,g_pjjj,g_cgpl,g_xspl,g_zhxs,g_jj) values ('10010009','新品',0,0,0,0,1,0)");
    // its stock and batch rows, at 0 (a posting that creates them leaves them at 0)
    execSql("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_zsl,kc_xssl,kc_cbj,kc_zcb) values ('10010009',?,0,0,0,0,0)", {W1});
    execSql("insert into jxc_tkc (g_sn,t_jhrq,t_ph,t_yxq,t_sl,ck_sn,t_scrq,t_mjph) values ('10010009','2024-06-30','','',0,?,'','')",
            {W1});
    // Averages the stock rows no longer give (goods since sold from the
    // dearer warehouse): a cancel gives back the average that stood, it does
    // not average the stock again.
    execSql("update jxc_goods set g_pjjj=9.83 where g_sn in (?,?)", {P2, P3});
    // Link, checker and idck columns left out of the exact compare.
    static const QSet<QString> skip = {"jxc_kcpdsp.id2", "jxc_kcpd.pd_checker", "jxc_kcpd.pd_chkrq", "jxc_bysp.idck", "jxc_cfd.idck", "jxc_cfsp.idck", "jxc_kbd.idck",
                                       "jxc_kbsp.idck", "jxc_bmlysp.id2"};
    for (const Case &c : cases) {
        const QString djh = QString::fromLatin1(c.djh);
        SCOPED_TRACE(c.djh);
        // make returns the header id the audit needs; the exact book is taken only after the
        // document exists.
        const qint64 id = c.make();
        const QString before = exactBook(skip);
        const AuditOutcome a = c.audit(id, djh);
        // On a refusal the message shows the refusal text.
        ASSERT_TRUE(a.posted()) << a.refusal.toStdString();
        ASSERT_NE(exactBook(skip), before);
        // Every stock kind is cancelled through unCheckDoc, without a question.
        ASSERT_EQ(unCheckDoc(djh, ask, UnCheckOptions{.confirm = false}), UnCheckResult::Cancelled);
        // The stock and batch rows a posting created stay, at 0.
        EXPECT_EQ(bookDiff(exactBook(skip), before), "");
    }
}
