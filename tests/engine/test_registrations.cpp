// Audit of receivable and payable registrations and the cancel of every kind
// of partner voucher: balances at the voucher's date, one posting per
// voucher, and a cancel that gives back the whole book.
#include "tests/support/posting_fixture.h"
#include "tests/support/scripted_prompter.h"
#include "engine/balances.h"
#include "engine/collections.h"
#include "engine/post_docs.h"
#include "engine/registrations.h"
#include "books/data_module.h"

namespace {

class RegistrationTest : public PostingTest {
protected:
    // Inserts a ledger row with its opening and running amounts at 0. recalcYsyfk fills the
    // running balance k_ljje afterwards, so rows added here count only once the partner is
    // recomputed.
    void ledgerRow(const QString &type, const QString &partner, const QString &rq, double yfje, double sfje,
                   const QString &djh)
    {
        execSql("insert into jxc_ysyfk (k_ghskh,k_type,k_rq,k_yfje,k_sfje,k_qcje,k_ljje,gl_djh,u_sn) values (?,?,?,?,?,0,0,?,?)",
                {partner, type, rq, yfje, sfje, djh, STAFF});
    }
    // Inserts an unaudited (k_check 0) registration whose kind follows its number. A "YS" number
    // makes a customer receivable and any other number a supplier payable. k_djlx takes the
    // number's first two letters.
    void registration(const QString &djh, const QString &partner, const QString &rq, double amount)
    {
        const bool ys = djh.startsWith("YS");
        execSql("insert into jxc_ysyfk_dj (gl_djh,k_type,k_ghskh,k_rq,k_fkfs,k_sfje,k_yfje,k_yhje,k_qcje,k_ljje,k_mlje,"
                "k_flag,k_djlx,k_djtxt,k_note,k_check,k_checker,k_chkrq,u_sn,a_name) "
                "values (?,?,?,?,?,0,?,0,0,0,0,1,?,?,'备注',0,'','',?,'clerk')",
                {djh, ys ? "kh" : "ghs", partner, rq, ys ? QStringLiteral("应收款") : QStringLiteral("应付款"), amount,
                 djh.left(2), ys ? QStringLiteral("增加应收款") : QStringLiteral("增加应付款"), STAFF});
    }
    // A customer and a supplier with business before and after June 10, balances recomputed.
    void someBusiness()
    {
        // Rows fall on June 1 and after June 10, so a registration dated June 10 lands between
        // them. The customer has 300, then 50 less 20. The supplier has 400 less 100, then 40.
        ledgerRow("kh", CUS, "2024-06-01 09:00", 300, 0, "XS24060110001");
        ledgerRow("kh", CUS, "2024-06-20 09:00", 50, 20, "XS24062010001");
        ledgerRow("ghs", SUP, "2024-06-01 09:00", 400, 100, "CJ24060110001");
        ledgerRow("ghs", SUP, "2024-06-25 09:00", 40, 0, "CJ24062510001");
        recalcYsyfk(CUS, "kh", "2000-01-01");
        recalcYsyfk(SUP, "ghs", "2000-01-01");
        // A cash journal row dated after the registrations, recomputed from the start, so the book
        // also holds cash rows dated later than any voucher posted here.
        execSql("insert into jxc_xjyh (xj_kmmc,xj_rq,xj_je,xj_chk,xj_ljje,gl_djh) values (?,'2024-06-20',10,'1',0,'LATER')",
                {CASH});
        recalcXjyh(CASH, "2000-01-01");
    }
    QString bookNow()
    {
        // The book without the registration's audit stamp columns. The tests check k_check on its
        // own and leave the checker and check date out of the compare.
        return book({"jxc_ysyfk_dj.k_check", "jxc_ysyfk_dj.k_checker", "jxc_ysyfk_dj.k_chkrq"});
    }
    QString balances(const QString &type)
    {
        // Running balances of one partner kind in ledger order (date, then id), as
        // "number=balance" pairs joined by spaces.
        return text("select group_concat(gl_djh||'='||k_ljje,' ') from (select gl_djh,k_ljje from jxc_ysyfk where k_type=? "
                    "order by k_rq,id)",
                    {type});
    }
    ScriptedPrompter ask;
};

} // namespace

TEST_F(RegistrationTest, BackDatedRegistrationPostsAtItsDateOnce)
{
    someBusiness();
    registration("YS24061010001", CUS, "2024-06-10 08:30", 100);
    // The first check posts the registration and returns true. Each check of a registration that
    // is already posted must return false and change nothing, so a registration posts only once.
    ASSERT_TRUE(checkRegistration("YS24061010001"));
    // The back-dated 100 goes between the two sales: 300, then 300+100=400, then the later sale's
    // 50-20 on top gives 430. That is also the customer's balance on its record.
    EXPECT_EQ(balances("kh"), "XS24060110001=300 YS24061010001=400 XS24062010001=430");
    EXPECT_EQ(num("select kh_lwje from jxc_khxx where kh_sn=?", {CUS}), 430);
    EXPECT_EQ(text("select k_fkfs||'|'||k_djtxt||'|'||k_note||'|'||a_name||'|'||k_flag from jxc_ysyfk where gl_djh='YS24061010001'"),
              "应收款|增加应收款|备注|clerk|1");
    EXPECT_EQ(text("select k_check||'|'||k_checker||'|'||k_chkrq from jxc_ysyfk_dj"), "1|admin|2024-06-30");
    EXPECT_EQ(text("select log_note from jxc_log order by id desc limit 1"), "审核应收款，客户：普通客户，金额：100");
    const QString once = snapshot();
    EXPECT_FALSE(checkRegistration("YS24061010001"));
    EXPECT_EQ(snapshot(), once);

    // A negative payable lowers the supplier's balance.
    registration("YF24061010001", SUP, "2024-06-10 08:30", -30.5);
    ASSERT_TRUE(checkRegistration("YF24061010001"));
    // Supplier: 400-100=300, then -30.5 gives 269.5, then the later 40 gives 309.5.
    EXPECT_EQ(balances("ghs"), "CJ24060110001=300 YF24061010001=269.5 CJ24062510001=309.5");
    EXPECT_EQ(num("select ghs_lwje from jxc_ghsxx where ghs_sn=?", {SUP}), 309.5);
    EXPECT_EQ(text("select log_note from jxc_log order by id desc limit 1"), "审核应付款，供货商：普通供货商，金额：-30.5");
}

TEST_F(RegistrationTest, PostThenCancelGivesBackTheBook)
{
    someBusiness();
    // One case per partner voucher kind, with the confirmation question its cancel asks and the
    // log line it writes.
    const struct { const char *djh; const char *question, *log; } cases[] = {
        {"YS24061010001", "您确定要取消审核该应收款信息吗！", "取消审核应收款，客户：普通客户，金额：100"},
        {"YF24061010001", "您确定要取消审核该应付款信息吗！", "取消审核应付款，供货商：普通供货商，金额：100"},
        {"SK24061010001", "您确定要取消审核该收款信息吗！", "取消审核收款，单据号：SK24061010001，客户：普通客户，金额：100"},
        {"FK24061010001", "您确定要取消审核该付款信息吗！", "取消审核付款，供货商：普通供货商，金额：100"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.djh);
        const QString djh = QString::fromLatin1(c.djh);
        // Collections (SK) and payments (FK) are made with addRegistration and posted with their
        // own check. Registrations (YS, YF) are made with the local helper and posted with
        // checkRegistration.
        const bool money = djh.startsWith("SK") || djh.startsWith("FK");
        if (money)
            addRegistration(djh, djh.startsWith("SK") ? CUS : SUP, "2024-06-10 08:30", 100, 2.5);
        else
            registration(djh, djh.startsWith("YS") ? CUS : SUP, "2024-06-10 08:30", 100);
        const QString before = bookNow();
        ASSERT_TRUE(djh.startsWith("SK") ? checkSk(djh) : djh.startsWith("FK") ? checkFk(djh) : checkRegistration(djh));
        ASSERT_NE(bookNow(), before);

        // No leaves everything posted.
        ask.expect(QString::fromUtf8(c.question), false);
        // A declined question must leave the voucher posted, or the confirmed cancel that follows
        // could not report Cancelled.
        EXPECT_EQ(unCheckPartnerVoucher(djh, ask), UnCheckResult::Declined);
        ask.expect(QString::fromUtf8(c.question), true);
        EXPECT_EQ(unCheckPartnerVoucher(djh, ask), UnCheckResult::Cancelled);
        // The book after the cancel equals the one taken before posting, so every amount the
        // posting moved came back.
        EXPECT_EQ(bookDiff(bookNow(), before), "");
        EXPECT_EQ(text("select k_check from jxc_ysyfk_dj where gl_djh=?", {djh}), "False");
        EXPECT_EQ(text("select log_note from jxc_log order by id desc limit 1"), QString::fromUtf8(c.log));

        // Cancelled already: a registration asks nothing, a collection asks first.
        if (money) ask.expect(QString::fromUtf8(c.question), true);
        EXPECT_EQ(unCheckPartnerVoucher(djh, ask), UnCheckResult::NothingToCancel);
        // Every scripted question must have been asked.
        EXPECT_EQ(ask.pending(), 0);
    }
}

// Another workstation cancels while the question is open: the conditional
// status change finds nothing to do and nothing is reversed twice.
TEST_F(RegistrationTest, CancelledElsewhereWhileAskingReversesNothing)
{
    someBusiness();
    addRegistration("SK24061010001", CUS, "2024-06-10 08:30", 100, 0);
    ASSERT_TRUE(checkSk("SK24061010001"));
    class Elsewhere : public Prompter {
    public:
        bool yesNo(const QString &, const QString &) override
        {
            // Clears the audit flag on every registration while the question is open, as a cancel
            // done on another workstation would.
            execSql("update jxc_ysyfk_dj set k_check=0");
            return true;
        }
    } elsewhere;
    const QString before = snapshot();
    EXPECT_EQ(unCheckPartnerVoucher("SK24061010001", elsewhere), UnCheckResult::NothingToCancel);
    // Puts the flag back, so the snapshot compare shows only whether any amount was reversed.
    execSql("update jxc_ysyfk_dj set k_check=1");
    EXPECT_EQ(snapshot(), before);
}

TEST_F(RegistrationTest, FailingHalfWayChangesNothing)
{
    someBusiness();
    registration("YS24061010001", CUS, "2024-06-10 08:30", 100);
    // Makes every log insert abort. The log line is written during the posting, so the throw
    // checks that the steps before it are rolled back.
    execSql("create trigger fail_log before insert on jxc_log begin select raise(abort,'injected'); end");
    const QString before = snapshot();
    EXPECT_THROW(checkRegistration("YS24061010001"), SqlError);
    EXPECT_EQ(snapshot(), before);
    execSql("drop trigger fail_log");
    ASSERT_TRUE(checkRegistration("YS24061010001"));

    execSql("create trigger fail_log before insert on jxc_log begin select raise(abort,'injected'); end");
    const QString posted = snapshot();
    // Answers yes, so the cancel gets past its question and reaches the failing log write.
    ask.answerAllYes(true);
    EXPECT_THROW(unCheckPartnerVoucher("YS24061010001", ask), SqlError);
    EXPECT_EQ(snapshot(), posted);

    // A registration whose customer is gone is refused and leaves nothing.
    execSql("drop trigger fail_log");
    // A partner number with no customer row.
    registration("YS24061010002", "999999", "2024-06-10 08:30", 100);
    const QString refused = snapshot();
    EXPECT_THROW(checkRegistration("YS24061010002"), PostingRefused);
    EXPECT_EQ(snapshot(), refused);
}

// Each registration is within the storable range, but the second would take
// the customer's running balance (and kh_lwje) past it: refused, nothing
// written; a back-dated one that pushes later balances past it likewise.
TEST_F(RegistrationTest, RunningBalancePastTheStorableRangeIsRefused)
{
    someBusiness();
    registration("YS24061010001", CUS, "2024-06-10 08:30", 5e13);
    ASSERT_TRUE(checkRegistration("YS24061010001"));
    const QString lwje = text("select kh_lwje from jxc_khxx where kh_sn=?", {CUS});
    for (const char *rq : {"2024-06-30 08:30", "2024-06-05 08:30"}) {
        SCOPED_TRACE(rq);
        // 5e13 already posted plus 4.5e13 plus the 430 owed passes 9e13. Dated June 30, the new
        // row is last and its own balance is too large. Dated June 5, its own balance 4.5e13+300
        // is fine, but the June 10 row after it rises to 9.5e13+400.
        registration("YS24061010002", CUS, QString::fromLatin1(rq), 4.5e13);
        const QString before = snapshot();
        try {
            checkRegistration("YS24061010002");
            ADD_FAILURE() << "posted past the range";
        } catch (const Refusal &r) {
            EXPECT_TRUE(r.text().startsWith("累计欠款“")) << r.text().toStdString();
            EXPECT_TRUE(r.text().endsWith("”不是有效的数值（绝对值须小于90万亿），不能保存！")) << r.text().toStdString();
        }
        EXPECT_EQ(snapshot(), before);
        EXPECT_EQ(text("select kh_lwje from jxc_khxx where kh_sn=?", {CUS}), lwje);
        // Removes the refused registration so the next date can reuse its number.
        execSql("delete from jxc_ysyfk_dj where gl_djh='YS24061010002'");
    }
}
