// Purchase order audit and cancel: the audit prepares the lines for
// receiving and keeps another workstation's pending order under the same
// number; an order with goods received against it is not cancelled (the
// next audit would reset what was received), one without receipts cancels
// and audits again.
#include "purchase/orders.h"
#include "tests/purchase/receipt_fixture.h"

namespace {
class OrderRulesTest : public ReceiptTest {
protected:
    qint64 order(const QString &no, const QString &op)
    {
        execSql("insert into jxc_cgsp (gl_djh,g_sn,a_name,jh_dj,jh_sl,jh_zje,jh_rksl,jh_qxsl) values (?,?,?,10,3,30,0,0)",
                {no, P1, op});
        execSql("insert into jxc_cgd (gl_djh,ghs_sn,ck_sn,j_jhrq,j_yfje,j_sfje,u_sn,a_name,j_status,j_qk) "
                "values (?,'100002','001','2024-06-30 10:00',30,30,'001',?,0,0)",
                {no, op});
        return db().lastInsertId();
    }
};
} // namespace

TEST_F(OrderRulesTest, AuditPreparesLinesAndCancelIsRefusedOnceGoodsWereReceived)
{
    const QString no = QStringLiteral("CD24063010001");
    const qint64 id = order(no, "admin");
    EXPECT_EQ(porder::checkDj(id, no), "");
    EXPECT_EQ(text("select j_status from jxc_cgd where id=?", {id}), "1");
    EXPECT_EQ(text("select id2=id from jxc_cgsp where gl_djh=?", {no}), "1");
    // Nothing received: the cancel goes through and the audit runs again.
    EXPECT_EQ(porder::unCheck(no), "");
    EXPECT_EQ(text("select j_status from jxc_cgd where id=?", {id}), "0");
    EXPECT_EQ(porder::checkDj(id, no), "");
    // Goods received against it: refused, nothing changes.
    execSql("update jxc_cgsp set jh_rksl=2 where gl_djh=?", {no});
    EXPECT_EQ(porder::unCheck(no), porder::kReceivedAgainst);
    EXPECT_EQ(text("select j_status from jxc_cgd where id=?", {id}), "1");
    EXPECT_DOUBLE_EQ(num("select jh_rksl from jxc_cgsp where gl_djh=?", {no}), 2);
    // Voiding marks the audited order.
    porder::setVoid(no, true);
    EXPECT_TRUE(isTrue(text("select j_qk from jxc_cgd where id=?", {id})));
}

TEST_F(OrderRulesTest, TwoPendingOrdersOnOneNumberSurviveTheAudit)
{
    const QString no = QStringLiteral("CD24063010001");
    const qint64 mine = order(no, "admin");
    const qint64 theirs = order(no, "other");
    EXPECT_EQ(porder::checkDj(mine, no), "");
    EXPECT_EQ(text("select j_status from jxc_cgd where id=?", {mine}), "1");
    // The other operator's pending order stays, under a number of its own, with its line.
    const QString moved = text("select gl_djh from jxc_cgd where id=?", {theirs});
    ASSERT_FALSE(moved.isEmpty());
    EXPECT_EQ(text("select j_status from jxc_cgd where id=?", {theirs}), "0");
    EXPECT_EQ(text("select count(*) from jxc_cgsp where gl_djh=? and a_name='other'", {moved}), "1");
}

TEST_F(OrderRulesTest, SaveAuditsByParameterAndStoresThePaidAmountAsPayableForSettlementZero)
{
    const struct {
        const char *shdj;
        bool audits;
    } shdj[] = {{"0", false}, {"False", false}, {"", false}, {"1", true}};
    for (const auto &c : shdj) {
        execSql("update jxc_xtcs set cs_shdj=?", {QString::fromLatin1(c.shdj)});
        loadSysParams();
        EXPECT_EQ(porder::auditOnSave(), c.audits) << c.shdj;
    }
    params({{"cs_shdj", "0"}});
    const struct {
        const char *xsjgts;
        int settle;
        double stored;
    } cases[] = {{"0", 0, 25}, {"1", 0, 30}, {"0", 1, 30}};
    int n = 0;
    for (const auto &c : cases) {
        execSql("update jxc_xtcs set cs_xsjgts=?", {QString::fromLatin1(c.xsjgts)});
        loadSysParams();
        const QString date = QStringLiteral("2024-06-30");
        const QString no = porder::provisionalNo(date);
        execSql("insert into jxc_cgsp (gl_djh,g_sn,a_name,jh_dj,jh_sl,jh_zsl,jh_je,jh_zje,jh_tax,jh_taxdj,jh_taxje,jh_dzl) "
                "values (?,?,'admin',10,3,3,30,30,0,10,0,1)",
                {no, P1});
        porder::OrderHeader h;
        h.docNo = no;
        h.date = date;
        h.ghsSn = "100002";
        h.ghsName = "甲医疗器械";
        h.ckSn = "001";
        h.ckName = "x";
        h.uSn = "001";
        h.uName = "x";
        h.payable = 30;
        h.paid = 25;
        h.settle = c.settle;
        EXPECT_EQ(porder::saveRefusal(h, 1), "");
        const QString saved = porder::saveOrder(h);
        EXPECT_DOUBLE_EQ(num("select j_yfje from jxc_cgd where gl_djh=?", {saved}), c.stored) << ++n;
        EXPECT_EQ(text("select j_status from jxc_cgd where gl_djh=?", {saved}), "0");
    }
    porder::OrderHeader none;
    EXPECT_EQ(porder::saveRefusal(none, 0), "单据中没有业务发生，不能保存！");
    EXPECT_EQ(porder::saveRefusal(none, 1), "请选择供货商！");
}
