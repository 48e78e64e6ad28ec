// The cash and bank window and the expense and income window end to end, as
// their menu entries open them: accounts, vouchers, audits, cancels,
// recalculation and prints.
#include "accounts/bank_accounts.h"
#include "accounts/expenses.h"
#include "accounts/forms.h"
#include "accounts/tf_fyjsr.h"
#include "accounts/tf_xjyh.h"
#include "accounts/vouchers.h"
#include "accounts/voucher_print.h"
#include "books/rights.h"
#include "engine/cash_vouchers.h"
#include "engine/expense_audit.h"
#include "printing/report.h"
#include "shell/tf_main_form.h"
#include "ui/data_grid.h"
#include "ui/dataset.h"
#include "ui/form_registry.h"
#include "ui/keyed_combo.h"
#include "tests/accounts/window_fixture.h"

#include <QDateEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>

namespace {

// Fixture for the cash and bank window and the expense window: it extends the accounts window
// fixture with form registration, the company strings the prints read, and teardown of the two
// window globals.
class CashWindowTest : public AccountsWindowTest {
protected:
    // The base setup runs first, then registerAccountsForms, so that inWindow and inWindowFromMenu
    // can find the forms by name. companyJc becomes the prefix of cash voucher titles, as in
    // "海川付款单". csHbfh is the currency sign that the first test finds in the "wan" amount box.
    void SetUp() override
    {
        AccountsWindowTest::SetUp();
        registerAccountsForms();
        companyJc = QStringLiteral("海川");
        companyName = QStringLiteral("海川医疗器械");
        csHbfh = QStringLiteral("￥");
    }
    // Deletes the window globals F_Xjyh and F_Fyjsr and nulls them before the base teardown, so
    // the next test cannot reach a stale window. Deleting a null pointer does nothing, so tests
    // that never opened one of these windows tear down the same way.
    void TearDown() override
    {
        delete F_Xjyh;
        F_Xjyh = nullptr;
        delete F_Fyjsr;
        F_Fyjsr = nullptr;
        AccountsWindowTest::TearDown();
    }
    // Adds a pending cash-out voucher of 80 on 现金 for 张三, dated 2026-06-15, and returns its
    // document number.
    QString addVoucherForTest()
    {
        return addVoucher(VoucherKind::CashOut, {"现金", "", 80, "张三", "", QDate(2026, 6, 15)});
    }
};

} // namespace

// Takes the cash and bank window through an opening balance, a back-dated receipt, a transfer, a
// cancel, a printed payment and a recalculation; only the payment reaches PdfOutput.
TEST_F(CashWindowTest, CashAndBankFromItsMenuEntry)
{
    copyTemplates({"xjyhd.fr3", "xjyhmxb.fr3"});
    // PdfOutput collects the report variables and PDFs written under dir(); they are checked after
    // the window closes.
    PdfOutput out(dir());
    inWindowFromMenu("btn_Menu8_Btn7", "F_Xjyh", [this](QDialog *w) {
        auto *f = static_cast<TF_Xjyh *>(w);
        // The window opens on the detail tab, so the test switches to tab 1 before working on
        // pending vouchers.
        EXPECT_EQ(f->cxPageControl->currentWidget(), f->cxTab2); // opens on the detail
        EXPECT_TRUE(f->RzPanel_Mx->isVisible());
        f->cxPageControl->setCurrentWidget(f->cxTab1);

        // 期初建账: an account with 1,000 a year back.
        dialogs.expect("F_Yhzh", [this](QDialog *list) {
            // A dialog handler must be registered before the click that opens the dialog, so the
            // add-dialog handler is set up inside the list handler, ahead of btnAdd.
            dialogs.expect("F_Yhzh_Add", [](QDialog *a) {
                ui::setText(a, "ttype", "农行");
                ui::setText(a, "tname", "农行帐号");
                for (const char *bad : {"1000元", "1e20"}) {
                    ui::setText(a, "tje", bad); // an amount editor takes no such text
                    // Streaming the bad value names the case that failed.
                    EXPECT_EQ(ui::text(a, "tje"), "") << bad;
                }
                ui::setText(a, "tje", "1000");
                // The opening date lies a year before the postings, and recalcAccounts below
                // starts from this same date.
                setDate(a, "dateQc", QDate(2025, 6, 15));
                // grab renders the dialog to a pixmap once before F5 saves it.
                a->grab();
                ui::key(a, Qt::Key_F5);
            });
            list->grab();
            ui::click(list, "btnAdd");
            auto *g = static_cast<DataGrid *>(ui::findWidget(list, "cxGrid1"));
            // The fixture's six accounts plus 农行帐号 make 7 rows; the footer shows that count under
            // yh_type and the total label under yh_sn.
            EXPECT_EQ(g->rowCount(), 7);
            EXPECT_EQ(g->footerText("yh_sn"), "合计：");
            EXPECT_EQ(g->footerText("yh_type"), "7");
            // A settlement carried 支付宝's opening row forward: nothing to ask, nothing to change.
            execSql("update jxc_xjyh set xj_dlx='数据结算结转' where xj_kmmc='支付宝'");
            ASSERT_TRUE(dmSet("Q_Yhzh").locate("yh_name", "支付宝"));
            boxes.expect(kNoOpeningRow);
            ui::click(list, "btnQcjz");
            // Another workstation books on 建行帐号 meanwhile: it can no longer be deleted.
            execSql("insert into jxc_jhd (gl_djh,j_kmmc) values ('CJ26061510001','建行帐号')");
            ASSERT_TRUE(dmSet("Q_Yhzh").locate("yh_name", "建行帐号"));
            boxes.expect(kAccountHasBusiness);
            ui::click(list, "btnDele");
            // Escape closes the list, which lets the click on btnQcjz in the window return.
            ui::key(list, Qt::Key_Escape);
        });
        ui::click(w, "btnQcjz");
        // Picking the new account proves the filter combo was refilled. Resetting it to 全部账户 keeps
        // every account in the later lists.
        ui::select(w, "comZh2", "农行帐号"); // the filter lists know the new account
        ui::select(w, "comZh2", "全部账户");
        // An audited posting of 200 on 农行帐号, recalculated from the opening date, gives a running
        // balance of 1000 + 200 = 1200.
        posted("农行帐号", "2026-03-01 09:00", 200);
        recalcAccounts({"农行帐号"}, "2025-06-15");
        EXPECT_EQ(ljje("xj_rq='2026-03-01 09:00'"), 1200);

        // A 进款 of 500 dated back, pending, audited from tab 1.
        dialogs.expect("F_Xjyh_Jk", [](QDialog *d) {
            ui::select(d, "comZh", "农行帐号");
            ui::setText(d, "tje", "500");
            // The receipt is dated 2025-12-01, before the posting, so auditing it must raise the
            // posting's later balance as well.
            setDate(d, "dateFs", QDate(2025, 12, 1));
            d->grab();
            ui::key(d, Qt::Key_F5);
        });
        ui::click(w, "btnJk");
        // The pending list defaults to the current month and the voucher falls outside it. Moving
        // dateBegin1 back and pressing F2 runs the query again.
        ASSERT_EQ(f->cxGrid2->rowCount(), 0); // the list shows this month only
        setDate(w, "dateBegin1", QDate(2025, 1, 1));
        ui::key(w, Qt::Key_F2);
        ASSERT_EQ(f->cxGrid2->rowCount(), 1);
        // After Yes the voucher leaves the pending list, and the posting's balance becomes 1200 +
        // 500 = 1700.
        boxes.expect("您确定要审核当前信息吗！", Msg::Answer::Yes);
        ui::click(w, "btnCheck");
        EXPECT_EQ(f->cxGrid2->rowCount(), 0);
        EXPECT_EQ(ljje("xj_rq='2026-03-01 09:00'"), 1700);

        // A transfer of one cent more than the balance is refused, exactly the balance passes.
        dialogs.expect("F_Xjyh_Zz", [this](QDialog *d) {
            ui::select(d, "comZh1", "农行帐号");
            ui::select(d, "comZh2", "现金");
            ui::setText(d, "tje", "1700.01");
            boxes.expect("转出的金额不能大于出款账户中的金额！");
            ui::key(d, Qt::Key_F5);
            EXPECT_TRUE(d->isVisible());
            ui::setText(d, "tje", "1700");
            ui::key(d, Qt::Key_F5);
        });
        ui::click(w, "btnZz");
        // A transfer writes two pending rows: one out of 农行帐号 and one into 现金.
        ASSERT_EQ(f->cxGrid2->rowCount(), 2);
        // The document number of the current row is used to query both rows of the transfer.
        const QString xz = dmSet("Q_Xjyh2").text("gl_djh");
        boxes.expect("您确定要审核当前信息吗！", Msg::Answer::Yes);
        ui::click(w, "btnCheck");
        // Once audited, 农行帐号's row ends at 1700 − 1700 = 0 and 现金's row at 1700, which shows 现金
        // started from 0.
        EXPECT_EQ(queryScalar("select group_concat(xj_ljje) from jxc_xjyh where gl_djh=? order by id", {xz}), "0,1700");
        EXPECT_EQ(ljje("xj_kmmc='农行帐号' and gl_djh=?", {xz}), 0);

        // Cancelled from 明细表: both rows pending, balances back.
        f->cxPageControl->setCurrentWidget(f->cxTab2);
        // The detail tab has its own start date, so it is widened separately before F2.
        setDate(w, "dateBegin2", QDate(2025, 1, 1));
        ui::key(w, Qt::Key_F2);
        ASSERT_TRUE(dmSet("Q_Dhxssp").locate("gl_djh", xz));
        boxes.expect("您确定要取消审核当前信息吗！", Msg::Answer::Yes);
        ui::click(w, "btnUnCheck");
        // Cancelling resets both rows of the transfer to pending. 现金's latest audited row is back
        // at 0, so its balance no longer counts the 1700.
        EXPECT_EQ(queryScalar("select group_concat(xj_chk) from jxc_xjyh where gl_djh=?", {xz}), "0,0");
        EXPECT_EQ(queryScalar("select xj_ljje from jxc_xjyh where xj_kmmc='现金' and xj_chk='1' order by xj_rq desc,id desc limit 1"), "0");
        // A posting's row is not a voucher.
        ASSERT_TRUE(dmSet("Q_Dhxssp").locate("xj_dlx", "采购进货"));
        boxes.expect("只能取消审核出款、入款和转账信息！");
        ui::click(w, "btnUnCheck");

        // A 出款 of 1234.5 printed from its dialog, with its amount boxes.
        f->cxPageControl->setCurrentWidget(f->cxTab1);
        dialogs.expect("F_Xjyh_Ck", [](QDialog *d) {
            ui::setText(d, "tje", "1234.5");
            ui::setText(d, "tnote", "备用金");
            // F4 prints from the dialog and Escape then closes it. This is the one print checked
            // after the window: amount 1234.5, note 备用金.
            ui::key(d, Qt::Key_F4);
            ui::key(d, Qt::Key_Escape);
        });
        ui::click(w, "btnCk");

        // 重新计算 puts a spoilt balance right.
        f->cxPageControl->setCurrentWidget(f->cxTab2);
        // Zeroing the stored balance gives recalculation something to repair. Its two boxes are
        // answered in the order they appear, and the value returns to 1700.
        execSql("update jxc_xjyh set xj_ljje=0 where xj_rq='2026-03-01 09:00'");
        boxes.expect("重新计算可能会修改期末金额", Msg::Answer::Yes);
        boxes.expect("重新计算完成！");
        ui::click(w, "btnRecalc");
        EXPECT_EQ(ljje("xj_rq='2026-03-01 09:00'"), 1700);
    });
    // Exactly one set of variables: the list and menu actions above printed nothing.
    ASSERT_EQ(out.vars.size(), 1);
    const auto &v = out.vars[0];
    EXPECT_EQ(v["bTitle"], "海川付款单");
    EXPECT_EQ(v["fymc"], "现金(出款)");
    EXPECT_EQ(v["sf"], "壹仟贰佰叁拾肆元伍角");
    // For 1234.50 the boxes from qian down to fen read 1,2,3,4,5,0. The wan box, one place above
    // the highest digit, holds csHbfh, which gives "123450￥".
    EXPECT_EQ(QStringList({v["qian"], v["bai"], v["shi"], v["yuan"], v["jiao"], v["fen"], v["wan"]}).join(""), "123450￥");
    // The text inside the PDF is checked only when the pdftotext tool is available; the variable
    // checks above apply in every case.
    if (pdfToTextAvailable()) {
        const QString text = pdfText(out.pdfs[0]);
        for (const QString &e : {QStringLiteral("海川付款单"), QStringLiteral("备用金"), QStringLiteral("2026-06-15")})
            EXPECT_TRUE(text.contains(e)) << e.toStdString() << text.toStdString();
    }
}

TEST_F(CashWindowTest, VoucherPendingListEditsAndViews)
{
    copyTemplates({"xjyhd.fr3"});
    PdfOutput out(dir());
    // This voucher is the only pending row, hence the single row below.
    const QString xc = addVoucherForTest();
    inWindow("TF_Xjyh", "F_Xjyh", [&](QDialog *w) {
        auto *f = static_cast<TF_Xjyh *>(w);
        f->cxPageControl->setCurrentWidget(f->cxTab1);
        ASSERT_EQ(f->cxGrid2->rowCount(), 1);
        // Changed: the amount shows positive and is stored negated.
        dialogs.expect("F_Xjyh_Ck", [](QDialog *d) {
            EXPECT_EQ(ui::text(d, "tje"), "80.00");
            ui::setText(d, "tje", "90");
            ui::key(d, Qt::Key_F5);
        });
        ui::click(w, "btnModi");
        EXPECT_EQ(queryScalar("select xj_je from jxc_xjyh where gl_djh=?", {xc}), "-90");
        // An incoming transfer row prints as a receipt with its own amount.
        execSql("insert into jxc_xjyh (gl_djh,xj_rq,xj_dlx,xj_je,xj_chk,xj_kmmc) values "
                "('XZ26061510001','2026-06-15 10:30','现金银行转账',-40,'0','工行帐号'),"
                "('XZ26061510001','2026-06-15 10:30','现金银行转账',40,'0','现金')");
        ui::key(w, Qt::Key_F2);
        // Locating by account and then by number lands on 现金's row of the transfer. Modify is
        // refused, and btnView prints that row as a receipt of 40, the only print of this test.
        ASSERT_TRUE(dmSet("Q_Xjyh2").locate("xj_kmmc", "现金"));
        ASSERT_TRUE(dmSet("Q_Xjyh2").locate("gl_djh", "XZ26061510001"));
        boxes.expect("只能修改出款和入款信息！");
        ui::click(w, "btnModi");
        ui::click(w, "btnView");
        boxes.expect("您确定要删除该信息吗！", Msg::Answer::Yes);
        // Deleting removes both rows of the transfer, not just the current one.
        ui::click(w, "btnDele");
        EXPECT_EQ(queryScalar("select count(*) from jxc_xjyh where gl_djh='XZ26061510001'"), "0");
        // A quote in the key is searched for, not run.
        ui::setText(w, "tkey1", "a'b");
        ui::key(w, Qt::Key_F2);
        EXPECT_EQ(f->cxGrid2->rowCount(), 0);
        // The key is cleared so later refreshes are not filtered.
        ui::setText(w, "tkey1", "");

        // Audit on save: a new voucher is audited as its dialog closes; no print before saving.
        csShdj = QStringLiteral("1");
        csBcqdy = QStringLiteral("1");
        dialogs.expect("F_Xjyh_Jk", [this](QDialog *d) {
            EXPECT_FALSE(ui::isShown(d, "btnPrint"));
            // "abc" is refused with 金额必须填写！ and the dialog stays open; 25 then saves and audits.
            ui::setText(d, "tje", "abc");
            boxes.expect("金额必须填写！");
            ui::key(d, Qt::Key_F5);
            ui::setText(d, "tje", "25");
            ui::key(d, Qt::Key_F5);
        });
        ui::click(w, "btnJk");
        // xj_chk '1' joined with a balance of 25 gives "125": the −90 voucher is still pending, so
        // 现金 goes from 0 to 25.
        EXPECT_EQ(queryScalar("select xj_chk||xj_ljje from jxc_xjyh where gl_djh like 'XJ%'"), "125");
        // Closed without saving: nothing audited, nothing written.
        dialogs.expect("F_Xjyh_Zz", [](QDialog *d) { ui::key(d, Qt::Key_Escape); });
        ui::click(w, "btnZz");
        // No XZ rows at all: the inserted transfer pair was deleted above and the closed dialog
        // wrote nothing.
        EXPECT_EQ(queryScalar("select count(*) from jxc_xjyh where gl_djh like 'XZ%'"), "0");
    });
    ASSERT_EQ(out.vars.size(), 1);
    EXPECT_TRUE(out.vars[0]["bTitle"].endsWith("收款单"));
    EXPECT_EQ(out.vars[0]["sf"], "肆拾元整");
}

// 查看单据 on a journal row: money that came in prints as a receipt with
// its amount, money that went out as a payment with its amount, whatever
// document wrote the row; a voucher keeps its own kind, and a row of 0 the
// way its kind moves money.
TEST_F(CashWindowTest, AJournalRowPrintsMoneyInAsAReceipt)
{
    copyTemplates({"xjyhd.fr3"});
    PdfOutput out(dir());
    // Each case gives the row's kind and signed amount and the title and amount in words expected
    // on the print.
    const struct { const char *dlx; double je; const char *title, *sf; } cases[] = {
        {"商品销售", 1040, "海川收款单", "壹仟零肆拾元整"},
        {"采购退货", 200, "海川收款单", "贰佰元整"},
        {"现金银行转账", 40, "海川收款单", "肆拾元整"},
        {"现金银行收款", 25, "海川收款单", "贰拾伍元整"},
        {"采购进货", -300, "海川付款单", "叁佰元整"},
        {"顾客退货", -50.5, "海川付款单", "伍拾元伍角"},
        {"现金银行转账", -40, "海川付款单", "肆拾元整"},
        {"现金银行付款", -80, "海川付款单", "捌拾元整"},
        // A row of 0 by its kind: a sale on credit took nothing, a purchase on credit paid nothing.
        {"商品销售", 0, "海川收款单", "零元整"},
        {"采购进货", 0, "海川付款单", "零元整"},
    };
    for (const auto &c : cases) {
        // Each case adds an audited 现金 row under the same number X1. max(id) picks the row just
        // added, so earlier cases do not interfere.
        execSql("insert into jxc_xjyh (gl_djh,xj_rq,xj_dlx,xj_je,xj_chk,xj_kmmc) values ('X1','2026-06-15 10:30',?,?,'1','现金')",
                {QString::fromUtf8(c.dlx), c.je});
        const qlonglong id = queryScalar("select max(id) from jxc_xjyh").toLongLong();
        // Each print appends to out.vars, so last() belongs to the current case.
        printJournalRow(id, nullptr);
        ASSERT_FALSE(out.vars.isEmpty());
        const auto &v = out.vars.last();
        EXPECT_EQ(v["bTitle"], QString::fromUtf8(c.title)) << c.dlx << " " << c.je;
        EXPECT_EQ(v["sf"], QString::fromUtf8(c.sf)) << c.dlx << " " << c.je;
        // No amount box holds "-": for −50.5 the sign picks the payment title, and the boxes hold
        // the digits only.
        for (const QString &box : amountBoxNames()) EXPECT_NE(v[box], "-") << c.dlx << " " << c.je;
    }
}

TEST_F(CashWindowTest, ExpensesFromTheirMenuEntry)
{
    copyTemplates({"fyd.fr3"});
    PdfOutput out(dir());
    // cs_shdj=1 in jxc_xtcs turns on audit-on-save, so the expense below is audited when its
    // dialog saves.
    execSql("update jxc_xtcs set cs_shdj=1");
    // A 现金 posting of 1000 on 2026-05-01, recalculated from 2020, is the balance the expense is
    // measured against.
    posted("现金", "2026-05-01 09:00", 1000);
    recalcAccounts({"现金"}, "2020-01-01");
    inWindowFromMenu("btn_Menu8_Btn8", "F_Fyjsr", [this](QDialog *w) {
        auto *f = static_cast<TF_Fyjsr *>(w);
        f->cxPageControl->setCurrentWidget(f->cxTab1);
        // An expense of 300 from "现金" dated back, audited on save.
        dialogs.expect("F_Fyjsr_Add", [this](QDialog *d) {
            // "添加新部门..." closed without a choice leaves no department.
            dialogs.expect("F_Dept", [](QDialog *dept) { ui::key(dept, Qt::Key_Escape); });
            // 添加新部门... opens F_Dept. Escaping it leaves index −1, so the first F5 is refused with
            // 请选择部门！.
            ui::select(d, "comDept", "添加新部门...");
            EXPECT_EQ(ui::find<KeyedCombo>(d, "comDept")->currentIndex(), -1);
            ui::setText(d, "tje", "300");
            ui::select(d, "comUser", "张三");
            ui::select(d, "comZh", "现金");
            setDate(d, "dateFs", QDate(2025, 6, 15));
            boxes.expect("请选择部门！");
            ui::key(d, Qt::Key_F5);
            ui::select(d, "comDept", "财务部");
            d->grab();
            ui::key(d, Qt::Key_F5);
        });
        ui::click(w, "btnAddFy");
        // fy_flag '1' marks an expense. It is stored as −300 and audited, and its cash row carries
        // the department in ghs_name.
        const QString fy = queryScalar("select gl_djh from jxc_yyfy where fy_flag='1'");
        EXPECT_EQ(queryScalar("select fy_je||'|'||fy_chk from jxc_yyfy where gl_djh=?", {fy}), "-300|1");
        EXPECT_EQ(rowsText(openSelect("select xj_dlx,xj_je,ghs_name from jxc_xjyh where gl_djh=?", {fy})), "费用付款|-300|财务部");
        // The back-dated expense lowers the later posting's balance: 1000 − 300 = 700.
        EXPECT_EQ(ljje("xj_rq='2026-05-01 09:00'"), 700);

        // Cancelled from 明细表: the cash row is gone.
        f->cxPageControl->setCurrentWidget(f->cxTab2);
        setDate(w, "dateBegin2", QDate(2025, 1, 1));
        ui::key(w, Qt::Key_F2);
        ASSERT_TRUE(dmSet("Q_Fysr1").locate("gl_djh", fy));
        boxes.expect("您确定要取消审核当前信息吗！", Msg::Answer::Yes);
        // Cancelling the audit deletes the expense's cash row, and the posting's balance returns
        // to 1000.
        ui::click(w, "btnUnCheck");
        EXPECT_EQ(queryScalar("select count(*) from jxc_xjyh where gl_djh=?", {fy}), "0");
        EXPECT_EQ(ljje("xj_rq='2026-05-01 09:00'"), 1000);

        // An income to "不记入账户", printed from its dialog: saved, audited, then printed.
        f->cxPageControl->setCurrentWidget(f->cxTab1);
        dialogs.expect("F_Fyjsr_Add1", [](QDialog *d) {
            ui::setText(d, "tje", "50");
            ui::select(d, "comUser", "张三");
            ui::select(d, "comZh", "不记入账户");
            ui::select(d, "comDept", "财务部");
            // F4 alone saves, audits and prints this income; no Escape follows.
            ui::key(d, Qt::Key_F4);
        });
        ui::click(w, "btnAddSr");
    });
    // Checked after the window closes: the number starts with SR and the yymmdd digits of
    // 2026-06-15.
    const QString sr = queryScalar("select gl_djh from jxc_yyfy where fy_flag='2'");
    EXPECT_TRUE(sr.startsWith("SR260615"));
    EXPECT_EQ(rowsText(openSelect("select fy_sc,fy_je,fy_flag from jxc_yyfy where gl_djh=?", {sr})), "收入|50|2");
    EXPECT_EQ(queryScalar("select fy_chk from jxc_yyfy where gl_djh=?", {sr}), "1");
    // 不记入账户 writes no cash row; the income itself is stored positive with flag 2.
    EXPECT_EQ(queryScalar("select count(*) from jxc_xjyh where gl_djh=?", {sr}), "0");
    ASSERT_EQ(out.vars.size(), 1);
    EXPECT_EQ(out.vars[0]["gldjh"], sr);
    // Unlike cash vouchers, this title carries no company prefix.
    EXPECT_EQ(out.vars[0]["bTitle"], "收款单");
    EXPECT_EQ(out.vars[0]["sf"], "伍拾元整");
    if (pdfToTextAvailable()) EXPECT_TRUE(pdfText(out.pdfs[0]).contains(sr)) << pdfText(out.pdfs[0]).toStdString() << out.texts[0].toStdString();
}

TEST_F(CashWindowTest, ExpenseListsTypesAndChanges)
{
    copyTemplates({"fyjsrmxb.fr3", "fyjsrhzb.fr3", "fyjsrdsh.fr3"});
    PdfOutput out(dir());
    // Rows other postings write: a requisition's cost and a gift, both audited.
    execSql("insert into jxc_yyfy (gl_djh,fy_rq,fy_lx,fy_je,fy_flag,fy_chk,fy_kmmc,fy_sc,u_sn,de_sn,fy_note,a_name) values "
            "('LY26060110001','2026-06-01 09:00','费用',-40,'1','1','现金','费用','100002','100002','领用单LY26060110001成本支出','admin'),"
            "('','2026-06-02 09:00','费用',-5,'1','1','现金','费用','100001','100001','兑换赠品数量 1 的成本费用','admin')");
    // The RecordInput is reused, and only type changes before the second addRecord, so both
    // pending rows share amount 10, staff, department, account and 2026-06-10.
    RecordInput in;
    in.type = "运费";
    in.amount = 10;
    in.staffSn = "100002";
    in.staffName = "张三";
    in.deptSn = "100002";
    in.deptName = "财务部";
    in.account = "现金";
    in.date = QDate(2026, 6, 10);
    addRecord(RecordSide::Expense, in);
    in.type = "费用";
    addRecord(RecordSide::Expense, in);
    // FileAsks records the filters the file dialog offers; xlsx is the expected export path.
    const QString xlsx = dir() + "fy.xlsx";
    FileAsks asks;
    inWindow("TF_Fyjsr", "F_Fyjsr", [&](QDialog *w) {
        auto *f = static_cast<TF_Fyjsr *>(w);
        // Detail: both rows of other postings; the key searches the staff name there.
        EXPECT_EQ(f->cxGrid1->rowCount(), 2);
        ui::setText(w, "tkey2", "张三");
        ui::key(w, Qt::Key_F2);
        // Only staff 100002's requisition row matches 张三.
        EXPECT_EQ(f->cxGrid1->rowCount(), 1);
        ASSERT_TRUE(dmSet("Q_Fysr1").locate("gl_djh", "LY26060110001"));
        // kOnlyOwnRecords: a row written by another posting cannot be cancelled from this window.
        boxes.expect(kOnlyOwnRecords);
        ui::click(w, "btnUnCheck");
        // This print becomes out.texts[0]. The export typed without an extension is saved as
        // fy.xlsx.
        ui::click(w, "btnPrint2");
        dialogs.expectFile(dir() + "fy"); // typed without extension
        ui::click(w, "btnExport2");
        // Summary per type and department.
        ui::setText(w, "tkey2", "");
        ui::click(w, "rbHz");
        // The gift's staff 100001 falls under 默认部门 and the requisition's under 财务部, one summary
        // row each.
        EXPECT_EQ(rowsText(openSelect(dmSet("Q_DhxsHZ").sql(), dmSet("Q_DhxsHZ").params())), "费用|费用支出|-5|默认部门\n费用|费用支出|-40|财务部");

        // Pending: "审核全部" audits the rows listed.
        f->cxPageControl->setCurrentWidget(f->cxTab1);
        // The two addRecord rows are pending. Filtering to 运费 leaves one, and 审核全部 audits only
        // that listed row, leaving 费用 at 0.
        ASSERT_EQ(f->cxGrid2->rowCount(), 2);
        ui::select(w, "comLx1", "运费");
        ui::key(w, Qt::Key_F2);
        ASSERT_EQ(f->cxGrid2->rowCount(), 1);
        boxes.expect("您的操作将审核当前列表中所有未审核的单据", Msg::Answer::Yes);
        ui::click(w, "btnCheckAll");
        EXPECT_EQ(queryScalar("select group_concat(fy_lx||fy_chk) from jxc_yyfy where gl_djh like 'FY%' order by id"), "运费1,费用0");
        ui::select(w, "comLx1", "全部项目");
        ui::key(w, Qt::Key_F2);
        // With the filter back to all types, only the 费用 row is still pending.
        ASSERT_EQ(f->cxGrid2->rowCount(), 1);

        // Changed: shown positive, stored negated; a new type from the type button.
        dialogs.expect("F_Fyjsr_Add", [this](QDialog *d) {
            // The edit dialog shows the stored −10 as "10.00" and restores the department 财务部.
            EXPECT_EQ(ui::text(d, "tje"), "10.00");
            EXPECT_EQ(ui::find<KeyedCombo>(d, "comDept")->currentText(), "财务部");
            dialogs.expect("F_Fylx", [this](QDialog *t) {
                dialogs.expect("F_Fylx_Sele", [](QDialog *s) {
                    // An empty name is ignored and the dialog stays open; 房租 then saves.
                    ui::key(s, Qt::Key_F5); // an empty name: nothing happens
                    EXPECT_TRUE(s->isVisible());
                    ui::setText(s, "tname", "房租");
                    ui::key(s, Qt::Key_F5);
                });
                ui::click(t, "btnAdd");
                ASSERT_TRUE(dmSet("Q_Fylx").locate("fy_lx", "费用"));
                // The type list refuses to delete the built-in 费用 with kTypeBuiltIn.
                boxes.expect(kTypeBuiltIn);
                ui::click(t, "btnDele");
                t->grab();
                ui::key(t, Qt::Key_Escape);
            });
            ui::click(d, "btnType");
            // The new type can be picked as soon as the type dialog closes. 20 is stored as −20.
            ui::select(d, "comLx", "房租");
            ui::setText(d, "tje", "20");
            ui::key(d, Qt::Key_F5);
        });
        ui::click(w, "btnModi");
        EXPECT_EQ(queryScalar("select fy_lx||fy_je from jxc_yyfy where gl_djh like 'FY%' and fy_chk='0'"), "房租-20");
        // This print becomes out.texts[1], and its date1 variable is checked after the window
        // closes.
        ui::click(w, "btnPrint1");
        boxes.expect("您确定要删除该信息吗！", Msg::Answer::Yes);
        ui::click(w, "btnDele");
        // Deleting the last pending row empties the pending grid.
        EXPECT_EQ(f->cxGrid2->rowCount(), 0);
    });
    EXPECT_TRUE(QFile::exists(xlsx));
    // The detail export offers both Excel formats in one filter.
    EXPECT_EQ(asks.filters, QStringList{"*.xlsx *.xls"});
    ASSERT_EQ(out.texts.size(), 2);
    EXPECT_TRUE(out.texts[0].contains("领用单LY26060110001成本支出"));
    EXPECT_TRUE(out.texts[1].contains("房租"));
    EXPECT_EQ(out.vars[1]["date1"], "2026-06-01");
}

TEST_F(CashWindowTest, SummaryBalanceIgnoresTheKey)
{
    copyTemplates({"xjyhhzb.fr3"});
    PdfOutput out(dir());
    // 100 and 50 fall inside the period, and 7 on 2026-07-01 falls after it.
    posted("现金", "2026-06-02 09:00", 100, "XJ26060210001");
    posted("现金", "2026-06-05 09:00", 50, "XC26060510001");
    posted("现金", "2026-07-01 09:00", 7, "XC26070110001"); // after the period
    // Recalculating from 2020-01-01 sets the running balances the summary reads.
    recalcAccounts({}, "2020-01-01");
    FileAsks asks;
    inWindow("TF_Xjyh", "F_Xjyh", [&](QDialog *w) {
        auto *f = static_cast<TF_Xjyh *>(w);
        ui::click(w, "rbHz");
        ui::setText(w, "tkey2", "XJ");
        ui::key(w, Qt::Key_F2);
        // The key "XJ" matches only the 100 posting, so the amount column reads 100. The balance
        // column ignores the key and reads 100 + 50 = 150, and the July 7 is left out.
        EXPECT_EQ(rowsText(openSelect(dmSet("Q_Xjyh1").sql(), dmSet("Q_Xjyh1").params())), "现金|100|150");
        EXPECT_EQ(f->cxGrid1->rowCount(), 1);
        ui::click(w, "btnPrint2");
        // Typed without an extension, the file is saved as hz.xls.
        dialogs.expectFile(dir() + "hz"); // only .xls is offered here
        ui::click(w, "btnExport2");
    });
    EXPECT_EQ(asks.filters, QStringList{"*.xls"});
    EXPECT_TRUE(QFile::exists(dir() + "hz.xls"));
    ASSERT_EQ(out.texts.size(), 1);
    EXPECT_TRUE(out.texts[0].contains("150.00"));
}

TEST_F(CashWindowTest, AuditCommandsNeedTheirRightAndDatePresetsRunTheQuery)
{
    // wlzk is a 15-character flag string, all '0' except the two positions set below.
    QString wlzk(15, QLatin1Char('0'));
    wlzk[12] = QLatin1Char('1'); // 现金银行 without 现金银行审核
    wlzk[11] = QLatin1Char('1'); // 费用及收入 without 费用及收入审核
    // Role 100002 gets these flags and empty strings for every other module, and useRole switches
    // the session to it.
    execSql("insert into jxc_role (r_sn,r_name,cggl,xsgl,whgl,kcgl,wlzk,tjgl,rcgl,qtcz) values ('100002','出纳','','','','',?,'','','')",
            {wlzk});
    useRole("100002");
    // The posting is dated 2024-03-01, outside the default date range, so grid 3 starts empty.
    posted("现金", "2024-03-01 09:00", 10);
    inWindow("TF_Xjyh", "F_Xjyh", [](QDialog *w) {
        auto *f = static_cast<TF_Xjyh *>(w);
        EXPECT_FALSE(f->btnCheck->isEnabled());
        EXPECT_FALSE(f->btnUnCheck->isEnabled());
        EXPECT_FALSE(f->actCheck->isEnabled());
        EXPECT_TRUE(f->btnRecalc->isEnabled()); // no right needed
        EXPECT_EQ(f->cxGrid3->rowCount(), 0);
        // The last action in btnDate2's menu is the all-time preset. Triggering it sets dateBegin2
        // to 2000-01-01 and runs the query without F2.
        QAction *all = f->btnDate2->menu()->actions().last();
        EXPECT_EQ(all->text(), "所有时间(&A)");
        all->trigger();
        EXPECT_EQ(f->dateBegin2->date(), QDate(2000, 1, 1));
        EXPECT_EQ(f->cxGrid3->rowCount(), 7); // six opening rows and the posting
    });
    inWindow("TF_Fyjsr", "F_Fyjsr", [](QDialog *w) {
        auto *f = static_cast<TF_Fyjsr *>(w);
        // In the expense window the audit commands are off as well, while adding an expense stays
        // enabled.
        EXPECT_FALSE(f->btnCheckAll->isEnabled());
        EXPECT_FALSE(f->btnUnCheck->isEnabled());
        EXPECT_TRUE(f->btnAddFy->isEnabled());
    });
}
