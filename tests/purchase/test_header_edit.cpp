// The header and date edit of saved receipts and returns: a pending
// receipt re-dated (number over the line table, every operator's lines,
// time of day kept on the same date, balancing by the amount paid); an
// audited receipt moved to another date and warehouse with a payment
// against it; an audited return whose own goods are the only stock; a
// declined or refused cancel that leaves every table as it was; no question
// put while a transaction is open; the dialog's future date and refusals.
#include "base/prompter.h"
#include "engine/un_check.h"
#include "engine/header_edit.h"
#include "purchase/receipts.h"
#include "purchase/returns.h"
#include "purchase/tf_modidatejh.h"
#include "tests/purchase/receipt_fixture.h"
#include "tests/support/outside_tx_prompter.h"
#include "ui/doc_form/header_fields.h"
#include "ui/doc_form/partner_panel.h"
#include "ui/form_registry.h"
#include "ui/keyed_combo.h"

#include <QDateEdit>
#include <QLineEdit>

namespace {
class HeaderEditTest : public ReceiptTest {
protected:
    void SetUp() override
    {
        ReceiptTest::SetUp();
        ck1 = queryScalar("select ck_sn from jxc_ckxx order by id limit 1");
        execSql("insert into jxc_ckxx (ck_sn,ck_name,ck_asn) values ('100002','二号库','')");
        uSn = queryScalar("select u_sn from jxc_user order by id limit 1");
    }
    // A receipt of `qty` P1 at 10 from supplier 100002 into `ck`, saved and,
    // when `audit`, audited.
    QString receipt(double qty, bool audit, const QString &ck = QString())
    {
        const QString date = QStringLiteral("2024-06-30");
        const QString no = receipt::insertLines(receipt::provisionalNo(date), date, {{P1, "台", "6901", 10, qty, 1, 0, 1}}, QString());
        receipt::ReceiptHeader h;
        h.docNo = no;
        h.date = date;
        h.ghsSn = "100002";
        h.ckSn = ck.isEmpty() ? ck1 : ck;
        h.uSn = uSn;
        h.payable = h.paid = qty * 10;
        qint64 id = 0;
        const QString saved = receipt::saveReceipt(h, &id);
        if (audit) EXPECT_EQ(receipt::checkDj(id, saved), "");
        return saved;
    }
    // An audited return of `qty` P1 at 10 to supplier 100002 from ck1.
    QString returned(double qty)
    {
        const QString date = QStringLiteral("2024-06-30");
        const QString no = preturn::provisionalNo(date);
        execSql("insert into jxc_thsp (gl_djh,g_sn,a_name,th_dj,th_sl,th_je,th_zje,th_tax,th_taxdj,th_taxje,th_zsl,dw_name,th_dzl,id2) "
                "values (?,?,'admin',10,?,?,?,0,10,0,?,'台',1,0)",
                {no, P1, qty, qty * 10, qty * 10, qty});
        preturn::ReturnHeader h;
        h.docNo = no;
        h.date = date;
        h.ghsSn = "100002";
        h.ckSn = ck1;
        h.uSn = uSn;
        h.payable = h.paid = qty * 10;
        qint64 id = 0;
        const QString saved = preturn::saveReturn(h, &id);
        FixedAnswer yes(true);
        EXPECT_EQ(preturn::checkDj(id, saved, yes), "");
        return saved;
    }
    double stock(const QString &ck) { return num("select ifnull(sum(kc_sl),0) from jxc_kcsp where g_sn=? and ck_sn=?", {P1, ck}); }
    QString ck1, uSn;
};
} // namespace

TEST_F(HeaderEditTest, APendingReceiptTakesANumberOfItsNewDateWithEveryOperatorsLines)
{
    const QString no = receipt(3, false);
    line(no, P2, 5, 2, "other"); // another operator's line under the number
    execSql("update jxc_jhd set j_jhrq='2024-06-30 08:15' where gl_djh=?", {no});
    // A number of 2024-06-20 already used by lines.
    line("CJ24062010001", P1, 1, 1, "other");
    hedit::Header open = hedit::load(no);
    ASSERT_FALSE(open.audited);
    EXPECT_EQ(hedit::numberForDate(open, "2024-06-30"), no);
    EXPECT_EQ(hedit::numberForDate(open, "2024-06-20"), "CJ24062010002");

    // Same date: the number and the time of day stay; the paid amount below
    // the payable (settled by the amount paid) rescales the lines.
    hedit::Header e = open;
    e.note = "改过";
    e.paid = 35;
    e.payable = 40;
    ScriptedPrompter none;
    EXPECT_EQ(hedit::save(open, e, none), no);
    EXPECT_EQ(text("select j_jhrq from jxc_jhd where gl_djh=?", {no}), "2024-06-30 08:15");
    EXPECT_EQ(text("select j_note from jxc_jhd where gl_djh=?", {no}), "改过");
    EXPECT_NEAR(num("select sum(jh_zje) from jxc_jhsp where gl_djh=?", {no}), 35, 1e-6);

    // A new date: the number drawn is taken meanwhile, a further one is used.
    open = hedit::load(no);
    e = open;
    e.storedDate = "2024-06-20";
    e.no = hedit::numberForDate(open, "2024-06-20");
    line(e.no, P1, 1, 1, "third");
    const QString moved = hedit::save(open, e, none);
    EXPECT_EQ(moved, "CJ24062010003");
    EXPECT_EQ(text("select j_jhrq from jxc_jhd where gl_djh=?", {moved}), "2024-06-20 10:00");
    EXPECT_EQ(text("select count(*) from jxc_jhsp where gl_djh=?", {moved}), "3"); // the discount line too
    EXPECT_EQ(text("select count(*) from jxc_jhsp where gl_djh=?", {no}), "0");
    EXPECT_EQ(text("select j_status from jxc_jhd where gl_djh=?", {moved}), "0");
    EXPECT_EQ(none.asked().size(), 0u);
}

TEST_F(HeaderEditTest, AnAuditedReceiptMovesDateAndWarehouseAndItsPaymentStays)
{
    const QString no = receipt(5, true);
    // A payment registered against the receipt.
    execSql("insert into jxc_ysyfk_dj (gl_djh,gl_djh2,k_ghskh,k_type,k_djlx,k_sfje,k_check) values ('FK24063010001',?,'100002','ghs','FK',20,0)", {no});
    execSql("update jxc_jhd set j_hkje=20 where gl_djh=?", {no});
    ASSERT_EQ(stock(ck1), 5);
    const hedit::Header open = hedit::load(no);
    ASSERT_TRUE(open.audited);
    hedit::Header e = open;
    e.storedDate = "2024-06-25";
    e.no = hedit::numberForDate(open, "2024-06-25");
    e.ckSn = "100002";
    OutsideTxPrompter ask;
    ask.expect("确认吗？", true);
    const QString moved = hedit::save(open, e, ask);
    EXPECT_EQ(ask.pending(), 0);
    EXPECT_EQ(moved, "CJ24062510001");
    EXPECT_EQ(stock(ck1), 0);
    EXPECT_EQ(stock("100002"), 5);
    EXPECT_EQ(text("select count(*) from jxc_goodslist where gl_djh=?", {no}), "0");
    EXPECT_EQ(text("select ck_sn||'|'||substr(gl_kdrq,1,10) from jxc_goodslist where gl_djh=?", {moved}), "100002|2024-06-25");
    EXPECT_EQ(text("select count(*) from jxc_ysyfk where gl_djh=?", {no}), "0");
    EXPECT_EQ(text("select count(*) from jxc_ysyfk where gl_djh=?", {moved}), "1");
    EXPECT_EQ(text("select j_status||'|'||j_hkje||'|'||ck_sn from jxc_jhd where gl_djh=?", {moved}), "1|20|100002");
    EXPECT_EQ(text("select gl_djh2 from jxc_ysyfk_dj where gl_djh='FK24063010001'"), moved);
}

TEST_F(HeaderEditTest, AnAuditedReturnWhoseOwnGoodsAreTheOnlyStock)
{
    receipt(4, true);
    const QString ret = returned(4); // nothing of P1 left in ck1
    ASSERT_EQ(stock(ck1), 0);
    const hedit::Header open = hedit::load(ret);
    ASSERT_TRUE(open.audited);
    EXPECT_EQ(open.payable, 40);
    // To another warehouse, which holds nothing: refused, nothing written.
    hedit::Header e = open;
    e.ckSn = "100002";
    OutsideTxPrompter ask;
    const QString before = snapshot();
    EXPECT_EQ(refusalOf([&] { hedit::save(open, e, ask); }), QStringLiteral("该单据中至少一种商品库存不足，\r\n\r\n“%1”：不能退货！").arg(P1));
    EXPECT_EQ(snapshot(), before);
    // The same warehouse, a new date: its own goods count back.
    e = open;
    e.storedDate = "2024-06-29";
    e.no = hedit::numberForDate(open, "2024-06-29");
    e.payable = e.paid = 40;
    ask.expect("确认吗？", true);
    const QString moved = hedit::save(open, e, ask);
    EXPECT_EQ(moved, "CT24062910001");
    EXPECT_EQ(stock(ck1), 0);
    EXPECT_EQ(text("select th_yfje||'|'||th_status from jxc_thd where gl_djh=?", {moved}), "-40|1");
    EXPECT_EQ(text("select count(*) from jxc_goodslist where gl_djh=?", {moved}), "1");
}

// A receipt settled at once whose payable and paid are typed 1000 on lines
// of 1,026.36, pending or audited, under both balancing settings: the
// header, the lines (their amounts before tax too), the ledger and the cash
// say 1000, nothing is left unpaid, and the 26.36 is taken off the lines
// (spread) or by the discount line.
TEST_F(HeaderEditTest, ATypedPayableBooksWhatWasPaidOnBalancedLines)
{
    for (const char *jgts : {"0", "1"})
        for (bool audited : {false, true}) {
            params({{"cs_xsjgts", jgts}});
            const std::string at = std::string("jgts ") + jgts + (audited ? " audited" : " pending");
            const QString no = receipt(1, false);
            line(no, P2, 1016.36, 1);
            execSql("update jxc_jhd set j_yfje=1026.36,j_sfje=1026.36 where gl_djh=?", {no});
            if (audited) ASSERT_EQ(receipt::checkDj(text("select id from jxc_jhd where gl_djh=?", {no}).toLongLong(), no), "");
            const hedit::Header open = hedit::load(no);
            hedit::Header e = open;
            e.payable = e.paid = 1000;
            OutsideTxPrompter ask;
            if (audited) ask.expect("确认吗？", true);
            EXPECT_EQ(hedit::save(open, e, ask), no) << at;
            EXPECT_EQ(rowsText(openSelect("select round(j_sfje,4),round(abs(j_yfje-j_sfje-ifnull(j_yhje,0)),4),"
                                          "(select round(sum(jh_zje),4) from jxc_jhsp where gl_djh=a.gl_djh) "
                                          "from jxc_jhd a where gl_djh=?",
                                          {no})),
                      "1000|0|1000")
                << at;
            EXPECT_EQ(text("select round(sum(jh_zje),4) from jxc_jhsp where gl_djh=? and g_sn='00000000'", {no}),
                      QLatin1String(jgts) == QLatin1String("1") ? "-26.36" : "")
                << at;
            // At a rate of 0 each line's amount before tax is its total: no tax, and the stock takes 1000.
            EXPECT_EQ(text("select count(*) from jxc_jhsp where gl_djh=? and (jh_je<>jh_zje or jh_taxje<>0)", {no}), "0") << at;
            if (audited) {
                EXPECT_EQ(text("select round(sum(gl_zje),4) from jxc_goodslist where gl_djh=?", {no}), "1000") << at;
                EXPECT_EQ(text("select round(sum(gl_je),4) from jxc_goodslist where gl_djh=?", {no}), "1000") << at;
                EXPECT_EQ(text("select round(abs(sum(xj_je)),4) from jxc_xjyh where gl_djh=?", {no}), "1000") << at;
            }
        }
}

// With four amount places and totals rounded to two, a typed 600.0049 is
// stored and booked as 600.00, the lines' total.
TEST_F(HeaderEditTest, ATypedAmountIsBookedAtTheTotalPlaces)
{
    params({{"cs_xsws", "4"}, {"cs_zjews", "1"}, {"cs_jews", "2"}});
    const QString no = receipt(60, true);
    const hedit::Header open = hedit::load(no);
    hedit::Header e = open;
    e.payable = e.paid = 600.0049;
    OutsideTxPrompter ask;
    ask.expect("确认吗？", true);
    EXPECT_EQ(hedit::save(open, e, ask), no);
    EXPECT_EQ(rowsText(openSelect("select j_yfje,j_sfje,(select sum(jh_zje) from jxc_jhsp where gl_djh=a.gl_djh),"
                                  "(select sum(gl_zje) from jxc_goodslist where gl_djh=a.gl_djh),"
                                  "(select abs(sum(xj_je)) from jxc_xjyh where gl_djh=a.gl_djh) from jxc_jhd a where gl_djh=?",
                                  {no})),
              "600|600|600|600|600");
}

TEST_F(HeaderEditTest, ADeclinedOrRefusedCancelLeavesEverythingAsItWas)
{
    const QString no = receipt(5, true);
    const hedit::Header open = hedit::load(no);
    hedit::Header e = open;
    e.storedDate = "2024-06-25";
    e.no = hedit::numberForDate(open, "2024-06-25");
    const QString before = snapshot();
    OutsideTxPrompter no1;
    no1.expect("确认吗？", false);
    EXPECT_EQ(hedit::save(open, e, no1), "");
    EXPECT_EQ(snapshot(), before);
    // Goods gone since (another document issued them): the cancel's stock
    // refusal with cs_kc off.
    execSql("update jxc_kcsp set kc_sl=1 where g_sn=?", {P1});
    const QString short1 = snapshot();
    OutsideTxPrompter yes;
    yes.expect("确认吗？", true);
    EXPECT_FALSE(refusalOf([&] { hedit::save(open, e, yes); }).isEmpty());
    EXPECT_EQ(snapshot(), short1);
    // No handler or warehouse chosen.
    e.uSn.clear();
    EXPECT_EQ(refusalOf([&] { hedit::save(open, e, yes); }), hedit::kNoHandler);
}

TEST_F(HeaderEditTest, TheDialogAsksAboutAFutureDateAndStaysOpenOnARefusal)
{
    const QString no = receipt(2, false);
    dialogs.expect("F_ModiDateJh", [this, no](QDialog *d) {
        auto *f = static_cast<TF_ModiDateJh *>(d);
        EXPECT_EQ(f->gldjh->text(), no);
        EXPECT_EQ(f->partner->box->text(), "甲医疗器械");
        boxes.expect("大于计算机的当前日期：2024-06-30", Msg::Answer::No);
        f->dateCg->setDate(QDate(2024, 7, 2));
        EXPECT_EQ(f->dateCg->date(), QDate(2024, 6, 30));
        EXPECT_EQ(f->gldjh->text(), no);
        f->dateCg->setDate(QDate(2024, 6, 1));
        EXPECT_EQ(f->gldjh->text(), "CJ24060110001");
        f->header->comUser->setCurrentIndex(-1);
        boxes.expect(hedit::kNoHandler);
        ui::key(d, Qt::Key_F5);
        EXPECT_TRUE(d->isVisible());
        f->header->comUser->setCurrentIndex(0);
        ui::key(d, Qt::Key_F5);
    });
    EXPECT_EQ(openForm("TF_ModiDateJh", nullptr, no).toString(), "CJ24060110001");
    EXPECT_EQ(text("select count(*) from jxc_jhsp where gl_djh='CJ24060110001'"), "1");
}
