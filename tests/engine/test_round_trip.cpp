// Every document kind whose audit the engine posts and cancels: post, then
// cancel, gives back the whole book, header amounts included. The trading
// kinds are cancelled through the kinds' own dispatch (unCheckDoc), the cash
// vouchers and expense records through theirs.
#include "tests/support/posting_fixture.h"
#include "tests/support/scripted_prompter.h"
#include "books/data_module.h"
#include "books/doc_kinds.h"
#include "books/login_state.h"
#include "engine/cash_kinds.h"
#include "engine/cash_vouchers.h"
#include "engine/expense_audit.h"
#include "engine/post_docs.h"
#include "engine/un_check.h"

#include <QSet>
#include <functional>

namespace {

class RoundTripTest : public PostingTest {
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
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
        EXPECT_EQ(ask.pending(), 0);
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
    const auto trade = [](QString (*audit)(const QString &)) {
        return [audit](const QString &djh) { ASSERT_EQ(audit(djh), ""); };
    };
    const auto cash = [](const QString &djh) { ASSERT_TRUE(auditCashVoucher(djh)); };
    const auto record = [](const QString &djh) { ASSERT_TRUE(auditExpenseRecord(djh)); };
    const auto voucher = [](const char *djh, const char *kind, double je, const char *account) {
        execSql("insert into jxc_xjyh (gl_djh,xj_rq,xj_dlx,xj_je,xj_ljje,xj_chk,u_name,ghs_name,ghs_sn,ck_name,xj_kmmc,"
                "xj_note,a_name) values (?,'2024-04-05 09:00',?,?,0,'0','默认员工','','','',?,'',?)",
                {QString::fromLatin1(djh), QString::fromUtf8(kind), je, QString::fromUtf8(account), adminName});
    };
    const auto expense = [](const char *djh, const char *flag, double je) {
        execSql("insert into jxc_yyfy (gl_djh,fy_rq,fy_lx,u_sn,de_sn,fy_kmmc,fy_chk,fy_je,fy_note,a_name,fy_sc,fy_flag) "
                "values (?,'2024-04-06 09:00','办公费','100001','100001','现金','0',?,'',?,'',?)",
                {QString::fromLatin1(djh), je, adminName, QString::fromLatin1(flag)});
    };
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
        const DocKind *k = docKindOf(djh);
        ASSERT_TRUE(k);
        covered.insert(QString::fromLatin1(k->prefix));
        c.make();
        const QString before = book();
        c.post(djh);
        ASSERT_NE(book(), before);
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
        const bool trading = k.cancel != DocCancel::None && k.posts(PartnerLedger) && prefix != QLatin1String("XH");
        if (trading || isCashVoucherNo(prefix + QStringLiteral("0")) || isExpenseRecordNo(prefix + QStringLiteral("0")))
            EXPECT_TRUE(covered.contains(prefix)) << k.prefix;
    }
}
