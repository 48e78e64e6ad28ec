// The one entry that audits a pending document of any kind: the kinds
// registry names each kind's routine, the program that links every feature
// has them all, and the outcome says posted, declined or refused alike for
// every kind.
#include "tests/support/posting_fixture.h"
#include "tests/support/scripted_prompter.h"
#include "base/prompter.h"
#include "books/doc_kinds.h"
#include "books/login_state.h"
#include "engine/audit.h"

namespace {

class AuditEntryTest : public PostingTest {
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        adminName = "admin";
    }
    void TearDown() override
    {
        EXPECT_EQ(ask.pending(), 0);
        resetLoginState();
        PostingTest::TearDown();
    }
    qint64 headerId(const DocKind &k, const QString &djh)
    {
        return qint64(num(QStringLiteral("select id from %1 where gl_djh=?").arg(L(k.header)), {djh}));
    }
    ScriptedPrompter ask;
};

} // namespace

// Every kind whose row names an audit routine can be audited where every
// feature is linked; the kinds without one (loans, exchanges, money
// vouchers, the till's own kinds) offer no audit.
TEST(AuditEntryKinds, EveryKindTheRegistryAuditsHasItsRoutine)
{
    int audited = 0;
    for (const DocKind &k : docKinds()) {
        SCOPED_TRACE(k.prefix);
        EXPECT_EQ(kindAudits(k), k.audit != DocAudit::None);
        audited += k.audit != DocAudit::None;
    }
    EXPECT_EQ(audited, 17);
    for (const char *p : {"JH", "HH", "XH", "SK", "FY", "XF"}) EXPECT_FALSE(kindAudits(*docKind(QString::fromLatin1(p)))) << p;
}

// A sale of more than the warehouse holds, through the entry: No to the
// stock question declines and changes nothing; with negative stock refused
// the shortage comes back as the refusal and changes nothing; once a
// receipt (audited through the same entry) brought the goods it posts, and
// a second audit is refused.
TEST_F(AuditEntryTest, OneEntryPostsDeclinesAndRefusesBySaleAndReceiptAlike)
{
    const DocKind &xs = *docKind("XS"), &cj = *docKind("CJ");
    // Settled at once (jsfs 0): no prepayment question.
    addSale({"XS24060310001", "2024-06-03 09:00", W1, {}, 100, 100, 0, 0, 0, 0}, {{P2, 5, 5, 20, 100}});
    const qint64 sale = headerId(xs, "XS24060310001");
    const QString before = snapshot();

    csKc = "1";
    ask.expect("销售将会出现负库存，是否继续？", false);
    const AuditOutcome no = auditDoc(sale, "XS24060310001", ask);
    EXPECT_TRUE(no.declined);
    EXPECT_FALSE(no.posted() || no.refused());
    EXPECT_EQ(snapshot(), before);

    csKc = "0";
    const AuditOutcome shortage = auditDoc(sale, "XS24060310001", ask);
    EXPECT_TRUE(shortage.refused());
    EXPECT_FALSE(shortage.declined);
    EXPECT_TRUE(shortage.refusal.endsWith("不能销售！")) << shortage.refusal.toStdString();
    EXPECT_EQ(snapshot(), before);

    addReceipt({"CJ24060110001", "2024-06-01 09:00", W1, {}, 100, 100}, {{P2, 10, 10, 10, 100}});
    EXPECT_TRUE(auditDoc(headerId(cj, "CJ24060110001"), "CJ24060110001", ask).posted());
    const AuditOutcome posted = auditDoc(sale, "XS24060310001", ask);
    EXPECT_TRUE(posted.posted()) << posted.refusal.toStdString();
    EXPECT_EQ(text("select ls_status from jxc_lsxsd where id=?", {sale}), "1");
    EXPECT_EQ(num("select kc_sl from jxc_kcsp where g_sn=? and ck_sn=?", {P2, W1}), 5);

    EXPECT_EQ(auditDoc(sale, "XS24060310001", ask).refusal, "单据XS24060310001已审核，不能重复审核！");
}
