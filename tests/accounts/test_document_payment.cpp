// A payment against one receipt or return: the proposed amount, the FK
// voucher and its audit with audit on save, the document's later payments
// and note (cut at 200), a refund against a return, the refusals, and the
// dialog's date that only the right changes; a receipt against a sale (SK
// voucher, ls_hkje, note) on the same rules, in one transaction.
#include "accounts/document_payments.h"
#include "accounts/forms.h"
#include "accounts/tf_yfkgl_fk.h"
#include "accounts/tf_yskgl_sk.h"
#include "base/sql_conn.h"
#include "books/rights.h"
#include "tests/accounts/cash_fixture.h"
#include "ui/form_registry.h"
#include "ui/keyed_combo.h"

#include <QDateEdit>
#include <QLineEdit>

namespace {
// Fixture that adds one supplier, one open purchase (CJ26061010001) and one return (CT26061110001)
// to CashTest's data, so each test below pays against these documents.
class DocumentPaymentTest : public CashTest {
protected:
    void SetUp() override
    {
        CashTest::SetUp();
        // The accounts forms are registered before any test opens TF_Yfkgl_Fk or TF_Yskgl_Sk by
        // name.
        registerAccountsForms();
        execSql("insert into jxc_ghsxx (ghs_sn,ghs_name,ghs_jm,ghs_forbid,ck_sn,ck_name,ghs_lwje) values ('100002','甲医疗器械','JY',0,'-1','所有仓库',0)");
        // The purchase owes 100, with 30 paid at once and nothing discounted or paid later, so 100
        // - 30 = 70 stays open.
        execSql("insert into jxc_jhd (gl_djh,ghs_sn,ck_sn,u_sn,j_jhrq,j_yfje,j_sfje,j_yhje,j_hkje,j_note,j_status,j_kmmc,a_name) "
                "values ('CJ26061010001','100002','100001','100002','2026-06-10 09:00',100,30,0,0,'首批',1,'',"
                "'admin')");
        // The return carries a negative amount (-40) with nothing refunded yet, so its open amount
        // is -40.
        execSql("insert into jxc_thd (gl_djh,ghs_sn,ck_sn,u_sn,th_thrq,th_yfje,th_sfje,th_hkje,th_note,th_status,a_name) "
                "values ('CT26061110001','100002','100001','100002','2026-06-11 09:00',-40,0,0,'',1,'admin')");
    }
    // Sets the audit-on-save parameter in jxc_xtcs, then reloads the system parameters so the next
    // payment sees the new value.
    void auditOnSave(bool on)
    {
        execSql("update jxc_xtcs set cs_shdj=?", {on ? "1" : "0"});
        loadSysParams();
    }
};
} // namespace

TEST_F(DocumentPaymentTest, AReceiptIsPaidWithAnAuditedVoucherAndItsNoteGrows)
{
    auditOnSave(true);
    // found is asserted before proposed() is used, because a number that is not found has nothing
    // to propose.
    const docpay::Document d = docpay::document("CJ26061010001");
    ASSERT_TRUE(d.found);
    EXPECT_EQ(d.proposed(), 70);
    // The entry gives the document, payment date, amount, handler and a note that is appended to
    // both the voucher note and the document note.
    const QString fk = docpay::pay({"CJ26061010001", QDate(2026, 6, 15), 50, "100002", "", "电汇"});
    // The number is the FK prefix, the payment date and the day's first sequence; the second
    // payment on that day below becomes FK26061510002.
    EXPECT_EQ(fk, "FK26061510001");
    // With audit on save, k_check is 1 at once, and gl_djh2 links the voucher back to the purchase
    // it pays.
    EXPECT_EQ(queryScalar("select gl_djh2||'|'||k_djtxt||'|'||k_sfje||'|'||k_check||'|'||k_rq||'|'||k_note from jxc_ysyfk_dj"),
              "CJ26061010001|单据付款|50|1|2026-06-15 10:30|单据【CJ26061010001】付款 电汇");
    // Auditing posts exactly one ledger row under the voucher's number.
    EXPECT_EQ(queryScalar("select count(*) from jxc_ysyfk where gl_djh=?", {fk}), "1");
    // j_hkje goes from 0 to 50, and the note gains a line with the voucher number, amount, date
    // and the entered note.
    EXPECT_EQ(queryScalar("select j_hkje||'|'||j_note from jxc_jhd"),
              "50|首批  付款:FK26061510001金额:50，付款日期：2026-06-15 10:30 电汇");
    EXPECT_EQ(queryScalar("select count(*) from jxc_log where log_note='增加付款，供货商：甲医疗器械，金额：50'"), "1");

    // Without audit on save the voucher waits; a long note is cut at 200.
    auditOnSave(false);
    // A 190-character note leaves room for only the first 10 characters of the appended line.
    execSql("update jxc_jhd set j_note=?", {QString(190, QChar(u'备'))});
    docpay::pay({"CJ26061010001", QDate(2026, 6, 15), 5, "100002", "", ""});
    // An unaudited voucher reads back as False.
    EXPECT_EQ(queryScalar("select k_check from jxc_ysyfk_dj where gl_djh='FK26061510002'"), "False");
    // The note stops at exactly 200 characters while the amount is still added: 50 + 5 = 55.
    EXPECT_EQ(queryScalar("select length(j_note)||'|'||j_hkje from jxc_jhd"), "200|55");
}

TEST_F(DocumentPaymentTest, AReturnsRefundIsNegativeAndBadInputWritesNothing)
{
    const docpay::Document d = docpay::document("CT26061110001");
    // -40 owed with nothing refunded gives a proposed refund of -40.
    EXPECT_EQ(d.proposed(), -40);
    // The proposal is paid unchanged, so the voucher and th_hkje both hold -40.
    docpay::pay({"CT26061110001", QDate(2026, 6, 15), d.proposed(), "100002", "", ""});
    EXPECT_EQ(queryScalar("select k_sfje from jxc_ysyfk_dj"), "-40");
    EXPECT_EQ(queryScalar("select th_hkje from jxc_thd"), "-40");
    // Each row pairs bad input with its expected refusal: a zero amount, an empty handler and a
    // handler number that does not exist.
    const struct {
        double amount;
        const char *staff;
        QString refusal;
    } bad[] = {{0, "100002", docpay::kZeroAmount}, {10, "", docpay::kNoHandler}, {10, "999999", docpay::kNoHandler}};
    for (const auto &b : bad) {
        try {
            // Each attempt targets the purchase; the counts checked after the loop show that no
            // attempt wrote anything.
            docpay::pay({"CJ26061010001", QDate(2026, 6, 15), b.amount, QLatin1String(b.staff), "", ""});
            ADD_FAILURE() << "not refused";
        } catch (const Refusal &r) {
            EXPECT_EQ(r.text(), b.refusal);
        }
    }
    // Only the return's refund voucher exists, and the purchase's j_hkje is still 0.
    EXPECT_EQ(queryScalar("select count(*) from jxc_ysyfk_dj"), "1");
    EXPECT_EQ(queryScalar("select j_hkje from jxc_jhd"), "0");
}

TEST_F(DocumentPaymentTest, TheDialogProposesTheOpenAmountAndKeepsTheDateWithoutTheRight)
{
    // With only these positions set in the role's rights, the dialog's date edit is disabled, as
    // checked inside the dialog below.
    execSql("update jxc_role set wlzk='1111111111'"); // up to position 10
    // Rights are read again after the role row changes.
    rightsChanged();
    // Runs once the dialog is shown: it checks the proposed 70, the supplier, the default handler
    // and the locked date, then tries 0 and 20.
    dialogs.expect("F_Yfkgl_Fk", [this](QDialog *d) {
        auto *f = static_cast<TF_Yfkgl_Fk *>(d);
        EXPECT_EQ(f->tje->text().toDouble(), 70);
        EXPECT_EQ(f->ghs_name->text(), "甲医疗器械");
        EXPECT_EQ(f->comUser->currentText(), "张三");
        EXPECT_FALSE(f->dateCg->isEnabled());
        f->tje->setText("0");
        // A zero amount raises this message box, and the dialog stays open.
        boxes.expect(docpay::kZeroAmount);
        ui::key(d, Qt::Key_F5);
        EXPECT_TRUE(d->isVisible());
        f->tje->setText("20");
        // 20 passes, so this second F5 saves the payment and closes the dialog.
        ui::key(d, Qt::Key_F5);
    });
    // openForm hands back the amount that was paid.
    EXPECT_EQ(openForm("TF_Yfkgl_Fk", nullptr, QString("CJ26061010001")).toDouble(), 20);
    // j_hkje was 0 before, so it now holds the 20 just paid.
    EXPECT_EQ(queryScalar("select j_hkje from jxc_jhd"), "20");
}

// Sale 1000, 600 received at once and 100 later: 300 is proposed; the
// receipt writes an audited SK voucher, raises ls_hkje and adds the note
// line (cut at 200); the dialog hands the amount back.
TEST_F(DocumentPaymentTest, AReceiptAgainstASaleRaisesItsLaterReceiptsAndNote)
{
    auditOnSave(true);
    // The sale owes 1000, with 600 received at once and 100 later, so 300 is open; its
    // 195-character note leaves 5 characters for the new line.
    execSql("insert into jxc_lsxsd (gl_djh,kh_sn,ck_sn,u_sn,ls_xsrq,ls_yfje,ls_sfje,ls_hkje,ls_note,ls_status,ls_kmmc,a_name) "
            "values ('XS26061010001','100001','100001','100002','2026-06-10 09:00',1000,600,100,?,1,'','admin')",
            {QString(195, QChar(u'注'))});
    dialogs.expect("F_Yskgl_Sk", [](QDialog *d) {
        auto *f = static_cast<TF_Yskgl_Sk *>(d);
        EXPECT_EQ(f->windowTitle(), "单据收款");
        // The proposal is 1000 - 600 - 100 = 300.
        EXPECT_EQ(f->tje->text().toDouble(), 300);
        // thkje shows what was already received after the sale.
        EXPECT_EQ(f->thkje->text().toDouble(), 100);
        EXPECT_FALSE(f->kh_name->text().isEmpty());
        EXPECT_EQ(f->comUser->currentText(), "张三");
        // F5 saves the proposal unchanged.
        ui::key(d, Qt::Key_F5);
    });
    EXPECT_EQ(openForm("TF_Yskgl_Sk", nullptr, QString("XS26061010001")).toDouble(), 300);
    // The SK voucher has kind kh and links back to the sale; its note ends in a space because no
    // note was entered.
    EXPECT_EQ(queryScalar("select gl_djh||'|'||gl_djh2||'|'||k_type||'|'||k_djlx||'|'||k_djtxt||'|'||k_sfje||'|'||k_check||'|'||k_note "
                          "from jxc_ysyfk_dj"),
              "SK26061510001|XS26061010001|kh|SK|单据收款|300|1|单据【XS26061010001】收款 ");
    EXPECT_EQ(queryScalar("select count(*) from jxc_ysyfk where gl_djh='SK26061510001'"), "1");
    // 100 + 300 = 400, and characters 196 to 200 of the cut note are the first five of the new
    // line: two spaces, then the receipt label.
    EXPECT_EQ(queryScalar("select ls_hkje||'|'||length(ls_note)||'|'||substr(ls_note,196) from jxc_lsxsd"), "400|200|  收款:");
    EXPECT_EQ(queryScalar("select count(*) from jxc_log where log_note like '增加收款，客户：%，金额：300'"), "1");

    // A short note shows the whole line.
    execSql("update jxc_lsxsd set ls_note='首批'");
    // Replacing the long note with a short one lets the whole appended line fit.
    docpay::pay({"XS26061010001", QDate(2026, 6, 15), 50, "100002", "", "尾款"});
    // 400 + 50 = 450, and this second SK voucher of the day is numbered 10002.
    EXPECT_EQ(queryScalar("select ls_hkje||'|'||ls_note from jxc_lsxsd"),
              "450|首批  收款:SK26061510002金额:50，收款日期：2026-06-15 10:30 尾款");
}

// A failure after the voucher was written (here the document's update)
// takes the voucher and its postings back: nothing is written and nothing
// is handed back.
TEST_F(DocumentPaymentTest, AFailureAfterTheVoucherLeavesNothing)
{
    auditOnSave(true);
    execSql("insert into jxc_lsxsd (gl_djh,kh_sn,ck_sn,u_sn,ls_xsrq,ls_yfje,ls_sfje,ls_hkje,ls_note,ls_status,a_name) "
            "values ('XS26061010001','100001','100001','100002','2026-06-10 09:00',1000,600,100,'',1,'admin')");
    // Ledger and cash-bank row counts taken before the failing payment, compared with the counts
    // afterwards.
    const QString before = queryScalar("select count(*) from jxc_ysyfk") + "|" + queryScalar("select count(*) from jxc_xjyh");
    // The trigger makes any update of jxc_lsxsd abort with an SQL error.
    execSql("create trigger fail_lsxsd before update on jxc_lsxsd begin select raise(abort,'injected'); end");
    // The error reaches the caller as SqlError rather than a Refusal.
    EXPECT_THROW(docpay::pay({"XS26061010001", QDate(2026, 6, 15), 300, "100002", "", ""}), SqlError);
    // No transaction is left open after the failure.
    EXPECT_EQ(db().txDepth(), 0);
    EXPECT_EQ(queryScalar("select count(*) from jxc_ysyfk_dj"), "0");
    // The voucher's ledger and cash postings were undone along with the voucher.
    EXPECT_EQ(queryScalar("select count(*) from jxc_ysyfk") + "|" + queryScalar("select count(*) from jxc_xjyh"), before);
    // The sale's later-received amount keeps its 100.
    EXPECT_EQ(queryScalar("select ls_hkje from jxc_lsxsd"), "100");
    EXPECT_EQ(queryScalar("select count(*) from jxc_log where log_note like '增加收款%'"), "0");
}
