// Receivable and payable vouchers: saving, changing and deleting them (with
// the document a collection or payment was made against), and their windows
// end to end from the menu entries.
#include "accounts/forms.h"
#include "accounts/partner_panel.h"
#include "accounts/partner_vouchers.h"
#include "base/numbers.h"
#include "books/row_stamp.h"
#include "accounts/tf_yskdj.h"
#include "accounts/tf_ysksk.h"
#include "engine/balances.h"
#include "engine/post_docs.h"
#include "masterdata/partners.h"
#include "books/rights.h"
#include "ui/data_grid.h"
#include "ui/dataset.h"
#include "tests/accounts/window_fixture.h"
#include "tests/support/scripted_prompter.h"

#include <QAction>
#include <QLabel>

namespace {

// The customer and the supplier both use number 100001, in separate tables.
const QString CUS = QStringLiteral("100001"), SUP = QStringLiteral("100001");

class PartnerVoucherTest : public AccountsWindowTest {
protected:
    void SetUp() override
    {
        AccountsWindowTest::SetUp();
        registerAccountsForms();
        companyName = QStringLiteral("海川医疗器械");
    }
    void TearDown() override
    {
        delete F_Yskdj;
        delete F_Yfkdj;
        delete F_Ysksk;
        delete F_Yfkfk;
        F_Yskdj = nullptr;
        F_Yfkdj = nullptr;
        F_Ysksk = nullptr;
        F_Yfkfk = nullptr;
        AccountsWindowTest::TearDown();
    }
    // The ledger kind is taken from the first two characters of the number, and the side's
    // balances are rebuilt after each insert.
    void ledgerRow(const QString &type, const QString &partner, const QString &rq, double yfje, double sfje,
                   const QString &djh)
    {
        execSql("insert into jxc_ysyfk (k_ghskh,k_type,k_rq,k_yfje,k_sfje,k_qcje,k_ljje,gl_djh,u_sn,k_djlx) "
                "values (?,?,?,?,?,0,0,?,'100001',?)",
                {partner, type, rq, yfje, sfje, djh, djh.left(2)});
        recalcYsyfk(partner, type, "2000-01-01");
    }
    // Every running balance of one side as number=balance, in date order then id order, so the
    // ledger can be compared as a whole.
    QString balances(const QString &type = "kh")
    {
        return queryScalar("select group_concat(gl_djh||'='||k_ljje,' ') from (select gl_djh,k_ljje from jxc_ysyfk "
                           "where k_type=? order by k_rq,id)",
                           {type});
    }
    QString lastLog() { return queryScalar("select log_note from jxc_log order by id desc limit 1"); }
    // The note is padded with spaces; the saved voucher keeps it trimmed.
    VoucherEntry entry(double amount, const QString &partner = CUS)
    {
        VoucherEntry e;
        e.partner = partner;
        e.date = QDate(2026, 6, 15);
        e.amount = amount;
        e.staff = "100002";
        e.account = "现金";
        e.note = " 备注 ";
        return e;
    }
    // A collection or payment saved against a document, as the document's
    // own receipt dialog writes it.
    qlonglong against(const QString &prefix, const QString &doc, double amount)
    {
        const QString djh = addPartnerVoucher(*partnerVoucherKind(prefix), entry(amount));
        execSql("update jxc_ysyfk_dj set gl_djh2=? where gl_djh=?", {doc, djh});
        return queryScalar("select id from jxc_ysyfk_dj where gl_djh=?", {djh}).toLongLong();
    }
};

} // namespace

TEST_F(PartnerVoucherTest, SavedNumberedAndRefused)
{
    // The receivable registration kind, YS, used for the voucher saved here.
    const PartnerVoucherKind &ys = voucherKindOf(LedgerSide::Receivable, false);
    EXPECT_EQ(addPartnerVoucher(ys, entry(100)), "YS26061510001");
    EXPECT_EQ(lastLog(), "增加应收款，客户：普通客户，金额：100");
    // A write-off row took the next number in the ledger: it is never given again.
    execSql("insert into jxc_ysyfk (gl_djh,k_type,k_ghskh,k_rq) values ('YS26061510002','kh','100001','2026-06-15 10:00')");
    EXPECT_EQ(addPartnerVoucher(ys, entry(-20.5)), "YS26061510003");
    // A registration keeps the amount in k_yfje and 0 in k_sfje, with flag 1, the note trimmed and
    // the voucher unaudited.
    EXPECT_EQ(queryScalar("select k_rq||'|'||k_yfje||'|'||k_sfje||'|'||k_fkfs||'|'||k_djtxt||'|'||k_flag||'|'||k_note||'|'||"
                          "a_name||'|'||k_check from jxc_ysyfk_dj where gl_djh='YS26061510003'"),
              "2026-06-15 10:30|-20.5|0|应收款|增加应收款|1|备注|admin|0");
    // The payable money kind, FK.
    const PartnerVoucherKind &fk = voucherKindOf(LedgerSide::Payable, true);
    VoucherEntry pay = entry(80, SUP);
    pay.writeOff = 1.5;
    pay.account = "工行帐号";
    EXPECT_EQ(addPartnerVoucher(fk, pay), "FK26061510001");
    // A money voucher keeps the amount in k_sfje and the write-off in k_mlje, with flag -1.
    EXPECT_EQ(queryScalar("select k_type||'|'||k_sfje||'|'||k_yfje||'|'||k_mlje||'|'||k_fkfs||'|'||k_flag||'|'||k_djtxt "
                          "from jxc_ysyfk_dj where gl_djh='FK26061510001'"),
              "ghs|80|0|1.5|工行帐号|-1|付款");
    EXPECT_EQ(lastLog(), "增加付款，供货商：普通供货商，金额：80");

    // Bad input says why and writes nothing.
    const QString before = queryScalar("select group_concat(gl_djh||k_yfje||k_sfje) from jxc_ysyfk_dj");
    // A zero amount is refused with each kind's own wording; an empty handler and an unknown
    // handler get the same refusal.
    const struct { const char *prefix; double amount; const char *staff; const char *refusal; } bad[] = {
        {"YS", 0, "100002", "应收款不能为0！"}, {"YF", 0, "100002", "应付款不能为0！"},
        {"SK", 0, "100002", "收款不能为0！"},   {"FK", 0, "100002", "付款不能为0！"},
        {"YS", 5, "", "经办人不能为空！"},       {"SK", 5, "999999", "经办人不能为空！"},
    };
    for (const auto &b : bad) {
        VoucherEntry e = entry(b.amount);
        e.staff = b.staff;
        EXPECT_EQ(refusalOf([&] { addPartnerVoucher(*partnerVoucherKind(b.prefix), e); }), QString::fromUtf8(b.refusal))
            << b.prefix;
    }
    // An amount this large is refused too; only the presence of a refusal is checked.
    EXPECT_FALSE(refusalOf([&] { addPartnerVoucher(ys, entry(1e300)); }).isEmpty());
    EXPECT_EQ(queryScalar("select group_concat(gl_djh||k_yfje||k_sfje) from jxc_ysyfk_dj"), before);

    // An edit keeps number and partner, takes the new date with the time of saving.
    const qlonglong id = queryScalar("select id from jxc_ysyfk_dj where gl_djh='YS26061510001'").toLongLong();
    VoucherEntry e = entry(120);
    e.date = QDate(2026, 5, 3);
    // A different partner in the edit is ignored.
    e.partner = "other";
    // The edit takes its time of day from this clock: 11:05.
    setFixedNow(QDateTime(QDate(2026, 6, 15), QTime(11, 5)));
    modifyPartnerVoucher(ys, id, e);
    EXPECT_EQ(queryScalar("select gl_djh||'|'||k_ghskh||'|'||k_rq||'|'||k_yfje from jxc_ysyfk_dj where id=?", {id}),
              "YS26061510001|100001|2026-05-03 11:05|120");
    EXPECT_EQ(lastLog(), "修改应收款，客户：普通客户，金额：120");

    // Audited (here or on another workstation): neither changed nor deleted.
    execSql("update jxc_ysyfk_dj set k_check=1 where id=?", {id});
    EXPECT_EQ(refusalOf([&] { modifyPartnerVoucher(ys, id, entry(5)); }), "该单据已审核，不能修改！");
    EXPECT_EQ(refusalOf([&] { deletePartnerVoucher(ys, id); }), "该单据已审核，不能删除！");
    // The refused change left 120 in place.
    EXPECT_EQ(queryScalar("select k_yfje from jxc_ysyfk_dj where id=?", {id}), "120");
}

// Money is kept in whole cents, by the save and by the change alike: a
// fraction of a cent never reaches the voucher, the ledger or a balance, and
// an amount that rounds to 0 is refused as 0 is.
TEST_F(PartnerVoucherTest, AmountsAreKeptInWholeCents)
{
    // Registrations keep the amount in k_yfje and money kinds in k_sfje: 100.005 becomes 100.01
    // and -20.504 becomes -20.5, a write-off of 1.499 becomes 1.5, and 0.004 becomes 0.
    const struct { const char *prefix; double amount, writeOff; const char *stored; } cases[] = {
        {"YS", 100.005, 0, "100.01|0|0"},
        {"YF", -20.504, 0, "-20.5|0|0"},
        {"SK", 0.333333, 1.499, "0|0.33|1.5"},
        {"FK", 80.1250001, 0.004, "0|80.13|0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.prefix);
        const PartnerVoucherKind &k = *partnerVoucherKind(c.prefix);
        // The partner is chosen by the kind's side.
        VoucherEntry e = entry(c.amount, k.kind == QByteArray("kh") ? CUS : SUP);
        e.writeOff = c.writeOff;
        const QString djh = addPartnerVoucher(k, e);
        const QString stored = "select k_yfje||'|'||k_sfje||'|'||k_mlje from jxc_ysyfk_dj where gl_djh=?";
        EXPECT_EQ(queryScalar(stored, {djh}), c.stored);
        // Changed to other fractions: the same cents.
        const qlonglong id = queryScalar("select id from jxc_ysyfk_dj where gl_djh=?", {djh}).toLongLong();
        e.amount = 2 * c.amount;
        e.writeOff = 2 * c.writeOff;
        modifyPartnerVoucher(k, id, e);
        const ResultSet r = openSelect("select k_yfje+k_sfje,k_mlje from jxc_ysyfk_dj where id=?", {id});
        // The doubled amount is stored at the cents that roundN gives.
        EXPECT_EQ(r.num(0, 0), roundN(2 * c.amount, 2));
        // Registration kinds keep no write-off at all.
        EXPECT_EQ(r.num(0, 1), k.money ? roundN(2 * c.writeOff, 2) : 0.0);
    }
    const PartnerVoucherKind &ys = voucherKindOf(LedgerSide::Receivable, false);
    // 0.004 rounds to 0 and is refused with the zero-amount text.
    EXPECT_EQ(refusalOf([&] { addPartnerVoucher(ys, entry(0.004)); }), "应收款不能为0！");
}

// A collection or payment made against a document moves the document's
// later-settled amount when it is changed or deleted, on the document's own
// table and never below 0.
TEST_F(PartnerVoucherTest, VouchersAgainstDocumentsGiveBackOnTheirTable)
{
    // Later-settled amounts: 50 on each document, 30 on the second sale.
    execSql("insert into jxc_lsxsd (gl_djh,ls_hkje) values ('XS26061010001',50),('XS26061010002',30)");
    execSql("insert into jxc_xsthd (gl_djh,th_hkje) values ('XT26061010001',50)");
    execSql("insert into jxc_jhd (gl_djh,j_hkje) values ('CJ26061010001',50)");
    execSql("insert into jxc_thd (gl_djh,th_hkje) values ('CT26061010001',50)");
    // Each document kind maps to its table and its later-settled column.
    const struct { const char *prefix, *doc, *table, *col; } cases[] = {
        {"SK", "XS26061010001", "jxc_lsxsd", "ls_hkje"},
        {"SK", "XT26061010001", "jxc_xsthd", "th_hkje"},
        {"FK", "CJ26061010001", "jxc_jhd", "j_hkje"},
        {"FK", "CT26061010001", "jxc_thd", "th_hkje"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.doc);
        const PartnerVoucherKind &k = *partnerVoucherKind(c.prefix);
        const QString hk = QStringLiteral("select %1 from %2 where gl_djh=?").arg(c.col, c.table);
        // The column starts at 50, the voucher's own amount: changing the voucher to 80 adds 30,
        // changing it to 70 takes 10 back, and deleting it takes 70, leaving 0.
        const qlonglong id = against(c.prefix, c.doc, 50);
        modifyPartnerVoucher(k, id, entry(80));
        EXPECT_EQ(queryScalar(hk, {c.doc}), "80");
        modifyPartnerVoucher(k, id, entry(70));
        EXPECT_EQ(queryScalar(hk, {c.doc}), "70");
        const QString djh = queryScalar("select gl_djh from jxc_ysyfk_dj where id=?", {id});
        EXPECT_TRUE(deletePartnerVoucher(k, id));
        EXPECT_EQ(queryScalar(hk, {c.doc}), "0");
        EXPECT_EQ(lastLog(), QStringLiteral("删除%1，单据号：%2，%3，金额：70")
                                 .arg(k.noun == QByteArray("收款") ? "收款" : "付款", djh,
                                      k.kind == QByteArray("kh") ? "客户：普通客户" : "供货商：普通供货商"));
        EXPECT_FALSE(deletePartnerVoucher(k, id)); // gone meanwhile
    }
    // Less collected on the sale than the voucher gives back: 0, not negative.
    const qlonglong id = against("SK", "XS26061010002", 50);
    EXPECT_TRUE(deletePartnerVoucher(*partnerVoucherKind("SK"), id));
    EXPECT_EQ(queryScalar("select ls_hkje from jxc_lsxsd where gl_djh='XS26061010002'"), "0");
    // The first sale still holds the 0 left by the loop.
    EXPECT_EQ(queryScalar("select ls_hkje from jxc_lsxsd where gl_djh='XS26061010001'"), "0");
}

// The opening balance a customer or supplier window wrote is kept by that
// window: the registration window neither cancels, changes nor deletes it,
// and says where it is changed; the ledger keeps it.
TEST_F(PartnerVoucherTest, TheOpeningVoucherIsKeptByThePartnerWindow)
{
    // Each side has the refusal that points to the partner window where its opening voucher is
    // changed.
    const struct { PartnerKind partner; const char *prefix, *type, *refusal; } sides[] = {
        {PartnerKind::Customer, "YS", "kh", "期初应收款只能在客户信息中修改！"},
        {PartnerKind::Supplier, "YF", "ghs", "期初应付款只能在供货商信息中修改！"},
    };
    for (const auto &s : sides) {
        SCOPED_TRACE(s.prefix);
        // The opening voucher for 100001 is written as the partner window writes it, audited.
        writeOpeningVoucher(s.partner, CUS, 1000, "opening");
        const PartnerVoucherKind &k = *partnerVoucherKind(s.prefix);
        const QString djh = queryScalar("select gl_djh from jxc_ysyfk_dj where k_type=? and k_ghskh=?", {s.type, CUS});
        const qlonglong id = queryScalar("select id from jxc_ysyfk_dj where gl_djh=?", {djh}).toLongLong();
        // The whole ledger of the side, to show afterwards that nothing moved.
        const QString ledger = balances(s.type);
        ScriptedPrompter ask; // refused before any question
        // Cancelling the audit is refused before any question is asked.
        EXPECT_EQ(refusalOf([&] { unCheckPartnerVoucher(djh, ask); }), s.refusal);
        EXPECT_EQ(refusalOf([&] { modifyPartnerVoucher(k, id, entry(5)); }), s.refusal);
        EXPECT_EQ(refusalOf([&] { deletePartnerVoucher(k, id); }), s.refusal);
        // A book where it was cancelled before: still not changed or deleted here.
        execSql("update jxc_ysyfk_dj set k_check=0 where id=?", {id});
        EXPECT_EQ(refusalOf([&] { deletePartnerVoucher(k, id); }), s.refusal);
        // Restored to audited, as the partner window left it.
        execSql("update jxc_ysyfk_dj set k_check=1 where id=?", {id});
        EXPECT_EQ(balances(s.type), ledger);
        EXPECT_EQ(queryScalar("select k_yfje||'|'||k_check from jxc_ysyfk_dj where id=?", {id}), "1000|1");
        // No question was put at any point.
        EXPECT_TRUE(ask.asked().empty());
    }
    // Another registration is cancelled and deleted as before, and the delete is logged.
    const PartnerVoucherKind &ys = *partnerVoucherKind("YS");
    const QString djh = addPartnerVoucher(ys, entry(40));
    // A plain registration, audited so it can be cancelled through the prompter.
    ASSERT_TRUE(checkRegistration(djh));
    ScriptedPrompter ask;
    ask.expect("您确定要取消审核该应收款信息吗！", true);
    // The prompter answers yes, so the audit is cancelled and the voucher can be deleted.
    EXPECT_EQ(unCheckPartnerVoucher(djh, ask), UnCheckResult::Cancelled);
    EXPECT_TRUE(deletePartnerVoucher(ys, queryScalar("select id from jxc_ysyfk_dj where gl_djh=?", {djh}).toLongLong()));
    EXPECT_EQ(lastLog(), "删除应收款，单据号：" + djh + "，客户：普通客户，金额：40");
    const QString yf = addPartnerVoucher(*partnerVoucherKind("YF"), entry(-7, SUP));
    EXPECT_TRUE(deletePartnerVoucher(*partnerVoucherKind("YF"),
                                     queryScalar("select id from jxc_ysyfk_dj where gl_djh=?", {yf}).toLongLong()));
    // An unaudited registration's delete is logged with its own wording, which names it as
    // unaudited.
    EXPECT_EQ(lastLog(), "删除未审核应付款，单据号：" + yf + "，供货商：普通供货商，金额：-7");
}

TEST_F(PartnerVoucherTest, RegistrationFromItsMenuEntry)
{
    copyTemplates({"ysyfysk.fr3"});
    PdfOutput out(dir());
    // Two customer sales, so the balance stands at 300 + 50 = 350.
    ledgerRow("kh", CUS, "2026-05-20 09:00", 300, 0, "XS26052010001");
    ledgerRow("kh", CUS, "2026-06-01 09:00", 50, 0, "XS26060110001");
    inWindowFromMenu(
        "btn_Menu8_Btn1", "F_Yskdj",
        [&](QDialog *w) {
            auto *f = static_cast<TF_Yskdj *>(w);
            // The list starts on the first day of the month.
            EXPECT_EQ(f->tdate11->date(), QDate(2026, 6, 1));
            // Adding a voucher before any customer is chosen is refused.
            boxes.expect("请选择客户！");
            ui::click(w, "btn_Add");

            // The customer from the panel, found by the typed initials.
            ui::setText(w, "tKhName1", "PT");
            EXPECT_TRUE(ui::isShown(w, "RzPanel_Kh"));
            EXPECT_EQ(f->panel->grid->rowCount(), 1);
            ui::key(w, Qt::Key_F5);
            EXPECT_FALSE(ui::isShown(w, "RzPanel_Kh"));
            EXPECT_EQ(ui::text(w, "tKhName1"), "普通客户");

            // Dated last month, before the customer's rows; audited on saving
            // although the list shows this month only, and printed.
            dialogs.expect("F_Yskdj_Sele", [](QDialog *d) {
                EXPECT_EQ(d->windowTitle(), "增加应收款");
                EXPECT_EQ(ui::text(d, "gldjh"), "YS26061510001");
                // The customer's current balance, 350.
                EXPECT_EQ(ui::find<QLabel>(d, "kh_ye")->text(), "350");
                setDate(d, "dateCg", QDate(2026, 5, 10));
                EXPECT_EQ(ui::text(d, "gldjh"), "YS26051010001"); // the preview follows the date
                ui::setText(d, "tgsj", "100");
                ui::setText(d, "tnote", "补登");
                ui::check(d, "chkDy", true);
                ui::key(d, Qt::Key_F5);
            });
            ui::click(w, "btn_Add");
            // Dated before both sales, the 100 comes first and the later balances are rebuilt:
            // 400, then 450.
            EXPECT_EQ(balances(), "YS26051010001=100 XS26052010001=400 XS26060110001=450");
            EXPECT_EQ(queryScalar("select kh_lwje from jxc_khxx where kh_sn=?", {CUS}), "450");
            ASSERT_EQ(out.vars.size(), 1);
            // The printed amount as moneyToChinese writes it.
            EXPECT_EQ(out.vars[0].value("yf"), moneyToChinese("100.00"));
            EXPECT_EQ(out.vars[0].value("ysyfje"), "450"); // audited: the balance as it stands
            EXPECT_TRUE(out.texts[0].contains("YS26051010001"));

            // Cancelled from the right-button menu: every balance back.
            setDate(w, "tdate11", QDate(2026, 5, 1));
            ui::key(w, Qt::Key_F2);
            ASSERT_EQ(f->cxGrid1->rowCount(), 1);
            emit f->cxGrid1->popupAboutToShow();
            // An audited voucher cannot be changed or deleted from the menu.
            EXPECT_FALSE(f->btnRModi->isEnabled());
            EXPECT_FALSE(f->btnRDele->isEnabled());
            EXPECT_EQ(f->btnRCheck->text(), "取消审核(&Z)");
            boxes.expect("您确定要取消审核该应收款信息吗！", Msg::Answer::Yes);
            f->btnRCheck->trigger();
            // Cancelling the audit removes the voucher's ledger row, and the later balances go
            // back to 300 and 350.
            EXPECT_EQ(balances(), "XS26052010001=300 XS26060110001=350");
            EXPECT_EQ(queryScalar("select kh_lwje from jxc_khxx where kh_sn=?", {CUS}), "350");
            emit f->cxGrid1->popupAboutToShow();
            EXPECT_EQ(f->btnRCheck->text(), "审核(&Z)");
            EXPECT_TRUE(f->btnRDele->isEnabled());

            // Pending now: a second one, then 审核全部 over the list of two.
            ledgerRow("kh", CUS, "2026-06-02 09:00", 0, 0, "XS26060210001");
            addPartnerVoucher(voucherKindOf(LedgerSide::Receivable, false), entry(-10));
            ui::key(w, Qt::Key_F2);
            boxes.expect("您的操作将审核当前列表中所有未审核的单据", Msg::Answer::Yes);
            boxes.expect("审核完成，共 2 个单据，\r\n\r\n审核成功 2 个单据。");
            ui::click(w, "btn_Check");
            // 350 + 100 - 10 = 440 once both vouchers are audited.
            EXPECT_EQ(queryScalar("select kh_lwje from jxc_khxx where kh_sn=?", {CUS}), "440");
            boxes.expect("该单据已审核，不能删除！");
            // Both vouchers are audited now, so deleting is refused.
            ui::click(w, "btn_Dele");
        },
        [] { csShdj = QStringLiteral("1"); });
}

TEST_F(PartnerVoucherTest, CollectionFromItsMenuEntry)
{
    copyTemplates({"ysyfskd.fr3", "ysksk.fr3"});
    PdfOutput out(dir());
    ledgerRow("kh", CUS, "2026-06-01 09:00", 300, 0, "XS26060110001");
    // The cash account's balance before the collection, compared after each step.
    const double cash = getXjyhLjje("现金").toDouble();
    inWindowFromMenu("btn_Menu8_Btn2", "F_Ysksk", [&](QDialog *w) {
        auto *f = static_cast<TF_Ysksk *>(w);
        ui::click(w, "btnGhsSele");
        // Confirming the choice fills the customer name.
        ui::click(w, "btnKhOK");
        ASSERT_EQ(ui::text(w, "tKhName1"), "普通客户");
        dialogs.expect("F_Ysksk_Sele", [](QDialog *d) {
            EXPECT_EQ(d->windowTitle(), "增加收款");
            EXPECT_EQ(ui::find<QLabel>(d, "kh_ye")->text(), "300");
            ui::setText(d, "tgsj", "100");
            // A write-off of 2 beside the 100 collected.
            ui::setText(d, "tmlje", "2");
            ui::select(d, "comYhzh", "现金");
            ui::key(d, Qt::Key_F5);
        });
        ui::click(w, "btn_Add");
        ASSERT_EQ(f->cxGrid1->rowCount(), 1);
        EXPECT_EQ(f->cxGrid1->footerText("gl_djh"), "记录数：1");
        // No audit on save is set for this run, so the voucher stays pending.
        EXPECT_EQ(queryScalar("select k_check from jxc_ysyfk_dj"), "False"); // no audit on saving

        emit f->cxGrid1->popupAboutToShow();
        boxes.expect("您确定要审核该收款信息吗！", Msg::Answer::Yes);
        f->btnRCheck->trigger();
        // 300 - 100 - 2 = 198; only the 100 reaches the cash account.
        EXPECT_EQ(queryScalar("select kh_lwje from jxc_khxx where kh_sn=?", {CUS}), "198");
        EXPECT_DOUBLE_EQ(getXjyhLjje("现金").toDouble(), cash + 100);
        // The write-off is posted as a sale goods line of the pseudo product, at -2.
        EXPECT_EQ(queryScalar("select g_sn||'|'||gl_flag||'|'||gl_je from jxc_goodslist where gl_djh2='SK26061510001'"),
                  "00000000|xs|-2");

        // Viewing prints the voucher, with the balance after the audit.
        ui::click(w, "btn_ChaKan");
        ASSERT_EQ(out.vars.size(), 1);
        EXPECT_EQ(out.vars[0].value("yf"), moneyToChinese("100.00"));
        EXPECT_EQ(out.vars[0].value("ysyfje"), "198");
        // Printing the list adds a second output containing the voucher's number.
        ui::click(w, "btn_Prin");
        ASSERT_EQ(out.texts.size(), 2);
        EXPECT_TRUE(out.texts[1].contains("SK26061510001"));
        // The export's file dialog is answered with this path.
        dialogs.expectFile(dir() + "sk.xls");
        ui::click(w, "btn_Export");
        EXPECT_TRUE(QFile::exists(dir() + "sk.xls"));

        boxes.expect("该单据已审核，不能修改！");
        ui::click(w, "btn_Modi");
        emit f->cxGrid1->popupAboutToShow();
        boxes.expect("您确定要取消审核该收款信息吗！", Msg::Answer::Yes);
        // Cancelling removes the ledger, goods and cash rows and restores both balances.
        f->btnRCheck->trigger();
        EXPECT_EQ(queryScalar("select count(*) from jxc_ysyfk where gl_djh='SK26061510001' or gl_djh2='SK26061510001'"), "0");
        EXPECT_EQ(queryScalar("select count(*) from jxc_goodslist where gl_djh2='SK26061510001'"), "0");
        EXPECT_EQ(queryScalar("select count(*) from jxc_xjyh where gl_djh='SK26061510001'"), "0");
        EXPECT_EQ(queryScalar("select kh_lwje from jxc_khxx where kh_sn=?", {CUS}), "300");
        EXPECT_DOUBLE_EQ(getXjyhLjje("现金").toDouble(), cash);

        // Pending again: deleted after the question, with its log line.
        boxes.expect("您确定要删除该应收款信息吗！", Msg::Answer::Yes);
        // The pending voucher is deleted once the question is answered yes.
        ui::click(w, "btn_Dele");
        EXPECT_EQ(f->cxGrid1->rowCount(), 0);
        EXPECT_EQ(lastLog(), "删除收款，单据号：SK26061510001，客户：普通客户，金额：100");
    });
}

// Without 修改收付款日期 the date of a collection or payment stays; without the
// audit right neither 审核全部 nor the menu's audit acts.
TEST_F(PartnerVoucherTest, PaymentWindowWithoutDateAndAuditRights)
{
    // A fifteen-position rights string with every position off except the one set next.
    QString wlzk(15, QLatin1Char('0'));
    wlzk[4] = QLatin1Char('1'); // 付款登记 without 付款登记审核 and 修改收付款日期
    execSql("insert into jxc_role (r_sn,r_name,cggl,xsgl,whgl,kcgl,wlzk,tjgl,rcgl,qtcz) values ('100002','出纳','','','','',?,'','','')",
            {wlzk});
    // The window runs under this role's rights.
    useRole("100002");
    inWindow("TF_Yfkfk", "F_Yfkfk", [this](QDialog *w) {
        auto *f = static_cast<TF_Yfkfk *>(w);
        // Without the audit right, audit-all is disabled.
        EXPECT_FALSE(f->btn_Check->isEnabled());
        boxes.expect("请选择供货商！");
        ui::click(w, "btn_Add");
        ui::setText(w, "tkey", "普通");
        ui::click(w, "btnGhs1OK");
        dialogs.expect("F_Yfkfk_Sele", [](QDialog *d) {
            EXPECT_EQ(d->windowTitle(), "增加付款");
            EXPECT_FALSE(ui::find<QWidget>(d, "dateCg")->isEnabled());
            ui::key(d, Qt::Key_F5); // nothing typed: refused, the dialog stays
            // A negative amount is accepted for a payment.
            ui::setText(d, "tgsj", "-30");
            ui::key(d, Qt::Key_F5);
        });
        // The box that the first, empty F5 raises.
        boxes.expect("付款不能为0！");
        ui::click(w, "btn_Add");
        ASSERT_EQ(f->cxGrid1->rowCount(), 1);
        // The saved payment keeps -30 in k_sfje.
        EXPECT_EQ(dmSet("Q_Yskdj").text("gl_djh"), "FK26061510001");
        EXPECT_EQ(dmSet("Q_Yskdj").num("k_sfje"), -30);
        emit f->cxGrid1->popupAboutToShow();
        // The menu's audit is disabled while changing stays allowed.
        EXPECT_FALSE(f->btnRCheck->isEnabled());
        EXPECT_TRUE(f->btnRModi->isEnabled());
    });
}

// A shows a pending voucher; B changes or deletes it on the same book; A's
// save says so and writes nothing.
TEST_F(PartnerVoucherTest, AVoucherChangedOrDeletedMeanwhileIsNotSaved)
{
    const PartnerVoucherKind &ys = voucherKindOf(LedgerSide::Receivable, false);
    const QString djh = addPartnerVoucher(ys, entry(100));
    const qlonglong id = queryScalar("select id from jxc_ysyfk_dj where gl_djh=?", {djh}).toLongLong();
    OtherWorkstation b;
    // A's view of the row: its stamp at the moment it was shown.
    QString seen = partnerVoucherStamp(id);
    b.exec("update jxc_ysyfk_dj set k_yfje=150 where id=?", {id});
    // The stamp no longer matches B's change, so A's save is refused and B's 150 stays.
    EXPECT_EQ(refusalOf([&] { modifyPartnerVoucher(ys, id, entry(120), seen); }), kRowChangedElsewhere);
    EXPECT_EQ(queryScalar("select k_yfje from jxc_ysyfk_dj where id=?", {id}), "150");
    // A fresh stamp; B then deletes the row.
    seen = partnerVoucherStamp(id);
    b.exec("delete from jxc_ysyfk_dj where id=?", {id});
    const QString logs = queryScalar("select count(*) from jxc_log");
    // A save against a row that no longer exists is refused with its own text.
    EXPECT_EQ(refusalOf([&] { modifyPartnerVoucher(ys, id, entry(120), seen); }), kVoucherGone);
    EXPECT_EQ(queryScalar("select count(*) from jxc_ysyfk_dj"), "0");
    EXPECT_EQ(queryScalar("select count(*) from jxc_log"), logs); // no "修改应收款" line for nothing
}
