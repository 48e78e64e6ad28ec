// The header and date edit of sales and sales returns: an audited sale
// moved to another date from the query's road (its number, lines, ledger
// rows and the return lines taken from it follow, stock unchanged); a note-only edit of an audited sale
// that took the last units (its own goods counted back); No to the cancel
// and a refused warehouse leave everything as it was, and no question is
// put while a transaction is open; a return's amounts shown positive and
// stored negated.
#include "tests/sales/sales_fixture.h"
#include "engine/header_edit.h"
#include "sales/forms.h"
#include "sales/sales_docs.h"
#include "sales/tf_modidatexs.h"
#include "tests/support/outside_tx_prompter.h"
#include "tests/support/workstation.h"
#include "ui/doc_form/header_fields.h"
#include "ui/doc_form/partner_panel.h"
#include "ui/form_registry.h"
#include "ui/keyed_combo.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {
class SalesHeaderEdit : public SalesTest {
protected:
    void SetUp() override
    {
        SalesTest::SetUp();
        registerSalesForms();
        execSql("insert into jxc_ckxx (ck_sn,ck_name,ck_asn) values ('100002','二号库','')");
    }
    double stockOf(const QString &gSn, const QString &ck = WH)
    {
        return num("select kc_sl from jxc_kcsp where g_sn=? and ck_sn=?", {gSn, ck});
    }
};
} // namespace

// From the query (the editor opened with an audited number): a new date
// shows a number of that date, the old date the old number again; the save
// cancels keeping the header audited and posts again under the new number.
TEST_F(SalesHeaderEdit, AnAuditedSaleMovedToAnotherDateTakesItsRowsAlong)
{
    const QString no = auditedSale(S1, 20, 3);
    ASSERT_EQ(stockOf(S1), 7);
    const QString goodsBefore = text("select g_kc from jxc_goods where g_sn=?", {S1});
    // A return line taken from the sale names it.
    execSql("insert into jxc_xsthsp (gl_djh,g_sn,a_name,th_sl,th_zsl,gl_djh2) values ('XT24070110001',?,'admin',1,1,?)", {S1, no});
    dialogs.expect("F_ModiDateXs", [&](QDialog *d) {
        auto *f = static_cast<TF_ModiDateXs *>(d);
        EXPECT_EQ(f->gldjh->text(), no);
        EXPECT_EQ(f->partner->box->objectName(), "tKhName");
        EXPECT_EQ(f->header->payable(), 60);
        f->dateCg->setDate(QDate(2024, 6, 20));
        EXPECT_EQ(f->gldjh->text(), "XS24062010001");
        f->dateCg->setDate(QDate(2024, 6, 30));
        EXPECT_EQ(f->gldjh->text(), no);
        f->dateCg->setDate(QDate(2024, 6, 20));
        boxes.expect(QStringLiteral("您的操作将取消当前选中的已审核单据：%1，确认吗？").arg(no), Msg::Answer::Yes);
        ui::key(d, Qt::Key_F5);
    });
    EXPECT_EQ(openForm("TF_ModiDateXs", nullptr, no).toString(), "XS24062010001");
    EXPECT_EQ(text("select gl_djh||'|'||ls_status||'|'||ls_xsrq from jxc_lsxsd"), "XS24062010001|1|2024-06-20 10:00");
    EXPECT_EQ(text("select count(*) from jxc_lsxssp where gl_djh='XS24062010001'"), "1");
    EXPECT_EQ(text("select count(*) from jxc_goodslist where gl_djh=?", {no}), "0");
    EXPECT_EQ(text("select count(*)||'|'||min(gl_kdrq) from jxc_goodslist where gl_djh='XS24062010001'"), "1|2024-06-20 10:00");
    EXPECT_EQ(text("select count(*) from jxc_ysyfk where gl_djh=?", {no}), "0");
    EXPECT_EQ(text("select count(*) from jxc_ysyfk where gl_djh='XS24062010001'"), "1");
    EXPECT_EQ(stockOf(S1), 7);
    EXPECT_EQ(text("select g_kc from jxc_goods where g_sn=?", {S1}), goodsBefore);
    EXPECT_EQ(text("select gl_djh2 from jxc_xsthsp"), "XS24062010001");
}

// A sale that took the last units: the stock of its warehouse is 0, yet a
// note-only edit is allowed, since the cancel gives its own goods back.
// Every question is put before the transaction opens.
TEST_F(SalesHeaderEdit, ANoteOnlyEditOfASaleThatTookTheLastUnitsIsAllowed)
{
    const QString no = auditedSale(S2, 8, 5);
    ASSERT_EQ(stockOf(S2), 0);
    const hedit::Header open = hedit::load(no);
    ASSERT_TRUE(open.audited);
    hedit::Header e = open;
    e.storedDate = open.date();
    e.note = QStringLiteral("补开发票");
    OutsideTxPrompter ask;
    ask.expect(QStringLiteral("确认吗？"), true);
    EXPECT_EQ(hedit::save(open, e, ask), no);
    EXPECT_EQ(ask.pending(), 0);
    EXPECT_EQ(text("select ls_note||'|'||ls_status||'|'||ls_xsrq from jxc_lsxsd"), "补开发票|1|" + open.storedDate);
    EXPECT_EQ(stockOf(S2), 0);
    EXPECT_EQ(text("select count(*) from jxc_goodslist where gl_djh=?", {no}), "1");

    // Another warehouse is checked as it stands: refused with cs_kc off.
    execSql("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_cbj,kc_zsl,kc_xssl,kc_zcb) values (?,'100002',1,4,1,0,4)", {S2});
    e.ckSn = QStringLiteral("100002");
    const QString before = snapshot();
    EXPECT_EQ(refusalOf([&] { hedit::save(hedit::load(no), e, ask); }),
              QStringLiteral("该单据中至少一种商品库存不足，\r\n\r\n“%1”：不能销售！").arg(S2));
    EXPECT_EQ(snapshot(), before);
}

// No to the cancel's confirmation changes nothing, and so does a database
// error inside the one transaction.
TEST_F(SalesHeaderEdit, NoToTheCancelOrAnErrorChangesNothing)
{
    const QString no = auditedSale(S1, 20, 2);
    const QString before = snapshot();
    const hedit::Header open = hedit::load(no);
    hedit::Header e = open;
    e.no = hedit::numberForDate(open, "2024-06-25");
    e.storedDate = QStringLiteral("2024-06-25");
    OutsideTxPrompter no1;
    no1.expect(QStringLiteral("确认吗？"), false);
    EXPECT_EQ(hedit::save(open, e, no1), "");
    EXPECT_EQ(snapshot(), before);
    execSql("create trigger fail_lines before update on jxc_lsxssp begin select raise(abort,'injected'); end");
    OutsideTxPrompter yes;
    yes.expect(QStringLiteral("确认吗？"), true);
    EXPECT_THROW(hedit::save(open, e, yes), SqlError);
    EXPECT_EQ(snapshot(), before);
}

// A sale with money collected against it keeps its customer: however the
// collection shows (the sale's later-received amount, a registration naming
// it, a posted row naming it), moving it to another customer is refused with
// nothing written; the same customer, or another one before any
// collection, saves. A collection registered at another workstation while
// the cancel's question is open is seen inside the write.
TEST_F(SalesHeaderEdit, ASaleWithMoneyCollectedAgainstItKeepsItsCustomer)
{
    const QString refused = QStringLiteral("单据%1已有收款记录，不能修改客户！");
    const struct {
        const char *name;
        const char *collect; // "%1" the sale's number
    } ways[] = {
        {"later received", "update jxc_lsxsd set ls_hkje=600 where gl_djh='%1'"},
        {"registration", "insert into jxc_ysyfk_dj (gl_djh,gl_djh2,k_ghskh,k_type,k_sfje,k_check) values ('SK24063010001','%1','100001','kh',600,0)"},
        {"posted row", "insert into jxc_ysyfk (gl_djh,gl_djh2,k_ghskh,k_type,k_sfje,k_rq) values ('SK24063010001','%1','100001','kh',600,'2024-06-30')"},
    };
    for (const auto &w : ways) {
        SCOPED_TRACE(w.name);
        const QString no = auditedSale(S1, 20, 2);
        execSql(QString::fromLatin1(w.collect).arg(no));
        const hedit::Header open = hedit::load(no);
        hedit::Header e = open;
        e.storedDate = open.date();
        e.partnerSn = KH2;
        const QString before = snapshot();
        ScriptedPrompter ask;
        EXPECT_EQ(refusalOf([&] { hedit::save(open, e, ask); }), refused.arg(no));
        EXPECT_EQ(ask.asked().size(), 0u);
        EXPECT_EQ(snapshot(), before);
        // The same customer: a note edit saves.
        e.partnerSn = open.partnerSn;
        e.note = QStringLiteral("补开发票");
        ask.expect(QStringLiteral("确认吗？"), true);
        EXPECT_EQ(hedit::save(open, e, ask), no);
        EXPECT_EQ(text("select kh_sn||'|'||ls_note from jxc_lsxsd where gl_djh=?", {no}), KH + QStringLiteral("|补开发票"));
        execSql("delete from jxc_ysyfk_dj");
        execSql("delete from jxc_ysyfk where gl_djh2<>''");
    }

    // Collected at another workstation while the question is open.
    const QString no = auditedSale(S1, 20, 2);
    const hedit::Header open = hedit::load(no);
    hedit::Header e = open;
    e.storedDate = open.date();
    e.partnerSn = KH2;
    Workstation b;
    ScriptedPrompter ask;
    ask.expect(QStringLiteral("确认吗？"), true).meanwhile([&] {
        b.run([&] {
            execSql("insert into jxc_ysyfk_dj (gl_djh,gl_djh2,k_ghskh,k_type,k_sfje,k_check) values ('SK24063010002',?,?,'kh',600,0)",
                    {no, KH});
            execSql("update jxc_lsxsd set ls_hkje=600 where gl_djh=?", {no});
        });
    });
    EXPECT_EQ(refusalOf([&] { hedit::save(open, e, ask); }), refused.arg(no));
    EXPECT_EQ(ask.pending(), 0);
    EXPECT_EQ(text("select kh_sn||'|'||ls_status from jxc_lsxsd where gl_djh=?", {no}), KH + QStringLiteral("|1"));
    EXPECT_EQ(text("select group_concat(k_ghskh) from jxc_ysyfk where gl_djh=?", {no}), KH);
    EXPECT_EQ(text("select count(*) from jxc_goodslist where gl_djh=?", {no}), "1");

    // Before any collection it moves.
    const QString free = auditedSale(S2, 8, 1);
    hedit::Header moved = hedit::load(free);
    moved.storedDate = moved.date();
    moved.partnerSn = KH2;
    ScriptedPrompter yes;
    yes.expect(QStringLiteral("确认吗？"), true);
    EXPECT_EQ(hedit::save(hedit::load(free), moved, yes), free);
    EXPECT_EQ(text("select kh_sn from jxc_lsxsd where gl_djh=?", {free}), KH2);
    EXPECT_EQ(text("select k_ghskh from jxc_ysyfk where gl_djh=?", {free}), KH2);
}

// A pending return: its amounts show positive and are stored negated; a
// new date gives a number of that date over the return lines.
TEST_F(SalesHeaderEdit, APendingReturnShowsItsAmountsPositive)
{
    execSql("insert into jxc_xsthsp (gl_djh,g_sn,a_name,th_dj,th_sl,th_zje,th_zsl,g_zhxs,th_dzl) "
            "values ('XT24063010001',?,'admin',20,1,20,1,1,1)",
            {S1});
    execSql("insert into jxc_xsthd (gl_djh,kh_sn,ck_sn,th_xsrq,th_yfje,th_sfje,u_sn,a_name,th_status,th_jsfs,th_fpje) "
            "values ('XT24063010001',?,?,'2024-06-30 09:00',-20,-20,'100001','admin',0,1,-20)",
            {KH, WH});
    const hedit::Header open = hedit::load("XT24063010001");
    EXPECT_EQ(open.payable, 20);
    EXPECT_EQ(open.paid, 20);
    EXPECT_EQ(open.invoiceAmount, 20);
    hedit::Header e = open;
    e.storedDate = QStringLiteral("2024-06-29");
    e.no = hedit::numberForDate(open, e.storedDate);
    e.paid = 15;
    ScriptedPrompter ask;
    EXPECT_EQ(hedit::save(open, e, ask), "XT24062910001");
    EXPECT_EQ(text("select th_yfje||'|'||th_sfje||'|'||th_fpje||'|'||th_status from jxc_xsthd"), "-20|-15|-20|0");
    EXPECT_EQ(text("select count(*) from jxc_xsthsp where gl_djh='XT24062910001'"), "1");
}

// Opened without a number the editor still is the sales one: customer,
// outgoing warehouse and the receiving captions, nothing of the purchase side.
TEST_F(SalesHeaderEdit, OpenedWithoutANumberItShowsTheSalesCaptions)
{
    dialogs.expect("F_ModiDateXs", [&](QDialog *d) {
        auto *f = static_cast<TF_ModiDateXs *>(d);
        EXPECT_EQ(f->gldjh->text(), "");
        EXPECT_EQ(f->partner->box->objectName(), "tKhName");
        QStringList captions;
        for (const QLabel *l : d->findChildren<QLabel *>()) captions << l->text();
        for (const char *c : {"客户名称：", "出货仓库：", "收款账户："})
            EXPECT_TRUE(captions.contains(QString::fromUtf8(c))) << c;
        for (const char *c : {"供货商名称：", "进货仓库：", "付款账户："})
            EXPECT_FALSE(captions.contains(QString::fromUtf8(c))) << c;
        ui::key(d, Qt::Key_Escape);
    });
    EXPECT_FALSE(openForm("TF_ModiDateXs", nullptr, QString()).isValid());
}
