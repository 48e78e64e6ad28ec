// The sales line editor's checks (which message comes first), the editor
// on a cart row and on a line under a whole-document discount, and the
// price-level picker; the sales return's editor.
#include "tests/sales/sales_fixture.h"
#include "books/doc_lines.h"
#include "sales/sales_docs.h"
#include "sales/tf_price.h"
#include "sales/tf_spxs_sele.h"
#include "sales/tf_spxs_sele2.h"
#include "sales/tf_xsth_sele.h"
#include "ui/doc_form/batch_page.h"
#include "ui/doc_form/tf_prinsele.h"
#include "tests/support/dialogs.h"
#include "tests/support/scripted_prompter.h"

#include <QCheckBox>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {
// The document number that every line check and editor target in these tests is tied to; lines
// inserted straight into jxc_lsxssp are filed under it as well.
const QString NO = QStringLiteral("XS24063010001");
}

using SalesEditors = SalesTest;

// Each case is built so that one check fires first. A refusal comes back as the returned text. A
// question goes through the prompter, which declines it, so checkLine returns empty and sets
// declined. For example, the 0.7 rate is under the cs_zdzk of 0.8, so the refusal quotes "0.8".
TEST_F(SalesEditors, ChecksComeInTheirOrder)
{
    params({{"cs_zdzk", "0.8"}});
    // The last two cases compare against this figure: 18 × 0.8 = 14.4 and 9 × 1 = 9, and both are
    // under 15, so each asks the same question.
    execSql("update jxc_goods set g_jj=15 where g_sn=?", {S1});
    struct Case {
        double discount, qty, stock, price;
        const char *ph, *yxq;
        const char *first; // the refusal, or the first question's part ("" none)
        // This separates cases answered by the returned text from cases answered through the
        // prompter and the declined flag.
        bool refusal;
    } cases[] = {
        {0, 0, 0, 20, "", "", "打折率错误", true},
        {1, -1, 0, 20, "", "", "数量不能为0或负数", true},
        {0.7, 1, 10, 20, "", "", "最低折扣为：“0.8”", true},
        {1, 11, 10, 20, "", "", "库存数量小于销售数量，不能出库！", true},
        {1, 1, 10, 20, "B1", "2024-05", "已经过期", false},
        {1, 1, 10, 20, "B1", "2024-06", "", false},
        {0.8, 1, 10, 18, "", "", "打折后售价小于进价", false},
        {1, 1, 10, 9, "", "", "打折后售价小于进价", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.first);
        sale::LineCheck lc;
        lc.gSn = S1;
        lc.discount = c.discount;
        lc.qty = c.qty;
        lc.stock = c.stock;
        lc.price = c.price;
        lc.ph = QString::fromLatin1(c.ph);
        lc.yxq = QString::fromLatin1(c.yxq);
        lc.docNo = NO;
        ScriptedPrompter ask;
        // Only question cases script an answer, and that answer is no. So the check stops at that
        // question, and declined tells whether it was reached.
        if (!c.refusal && *c.first) ask.expect(QString::fromUtf8(c.first), false);
        bool declined = false;
        const QString r = sale::checkLine(lc, ask, &declined);
        if (c.refusal) {
            // The check is contains, not equality, because the refusal may wrap the expected part
            // in more text, as the quoted 0.8 shows.
            EXPECT_TRUE(r.contains(QString::fromUtf8(c.first))) << r.toStdString();
        } else {
            EXPECT_EQ(r, QString());
            // The 2024-06 batch case expects no question. There declined must stay false while the
            // 2024-05 batch is declined, so this compares against whether a question text was
            // given.
            EXPECT_EQ(declined, *c.first != 0);
        }
    }
}

// The batch total counts lines already on the document and, in cart mode, only the signed-in
// operator's cart rows of the same batch, ph, yxq and scrq.
TEST_F(SalesEditors, SameBatchCountsOtherLinesAndOnlyTheOperatorsCart)
{
    // Two lines of batch B1 (6 + 3) against a stock of 8.
    execSql("insert into jxc_lsxssp (gl_djh,g_sn,a_name,ls_sl,ls_zsl,t_ph,t_yxq,t_scrq) values (?,?,'clerk',6,6,'B1','2025-01','2023-01-01')",
            {NO, S1});
    sale::LineCheck c;
    c.gSn = S1;
    c.qty = 3;
    c.stock = 8;
    c.price = 20;
    c.ph = QStringLiteral("B1");
    c.yxq = QStringLiteral("2025-01");
    c.scrq = QStringLiteral("2023-01-01");
    c.docNo = NO;
    ScriptedPrompter ask;
    // The 6 already on the stored line plus the 3 asked make 9, which is more than the stock of 8,
    // so the check refuses.
    EXPECT_TRUE(sale::checkLine(c, ask, nullptr).contains(QStringLiteral("库存不足")));
    // Another operator's cart rows of the batch do not count.
    execSql("insert into jxc_tempspxf2 (g_sn,a_name,ts_sl,ts_zsl,t_ph,t_yxq,t_scrq,ts_dzl) values (?,'clerk',6,6,'B1','2025-01','2023-01-01',1)",
            {S1});
    // In cart mode neither the stored line of 6 nor clerk's cart row counts, so 3 against 8
    // passes.
    c.cart = true;
    EXPECT_EQ(sale::checkLine(c, ask, nullptr), QString());
    // A row under admin, the operator of these tests, does count: 6 + 3 = 9 against 8 is refused
    // again.
    execSql("insert into jxc_tempspxf2 (g_sn,a_name,ts_sl,ts_zsl,t_ph,t_yxq,t_scrq,ts_dzl) values (?,'admin',6,6,'B1','2025-01','2023-01-01',1)",
            {S1});
    EXPECT_TRUE(sale::checkLine(c, ask, nullptr).contains(QStringLiteral("库存不足")));
}

// The picker returns the price of the level whose button was clicked, or an empty optional when
// closed without a choice.
TEST_F(SalesEditors, PricePickerChoosesALevelOrNothing)
{
    // Level 3 is given a price of its own, so the returned 16.5 can only come from btnSpsj3.
    execSql("update jxc_goods set g_sj3=16.5 where g_sn=?", {S1});
    dialogs.expect("F_Price", [](QDialog *d) { ui::click(d, "btnSpsj3"); });
    EXPECT_EQ(TF_Price::ask(S1, nullptr), std::optional<double>(16.5));
    // Esc closes without a choice, and ask returns no value.
    dialogs.expect("F_Price", [](QDialog *d) { ui::key(d, Qt::Key_Escape); });
    EXPECT_FALSE(TF_Price::ask(S1, nullptr).has_value());
}

// The editor opens at the second customer's level price of 18. The picker then lowers it to 16.5,
// and OK writes the operator's cart row with that price.
TEST_F(SalesEditors, EditorAddsACartRowAtTheCustomersLevelRepricedByThePicker)
{
    // Batch B7 with 10 units is the batch the editor proposes, as the tph check inside the dialog
    // shows.
    batch(S1, QStringLiteral("B7"), QStringLiteral("2026-01"), 10);
    execSql("update jxc_goods set g_sj3=16.5 where g_sn=?", {S1});
    LineTarget t;
    t.mode = LineEditMode::CartAdd;
    t.gSn = S1;
    t.docNo = NO;
    t.date = QStringLiteral("2024-06-30");
    t.ckSn = WH;
    t.ghsSn = KH2;
    t.qty = 2;
    TF_Spxs_Sele dlg(t);
    dialogs.expect("F_Spxs_Sele", [](QDialog *d) {
        EXPECT_EQ(ui::text(d, "tgsj"), QStringLiteral("18"));
        EXPECT_EQ(ui::text(d, "tph"), QStringLiteral("B7"));
        // Another batch taken from the batch page, then back to B7.
        auto *e = static_cast<TF_Spxs_Sele *>(d);
        // A batch taken from the page replaces both the batch text and the stock label, so the
        // label shows B8's 3. Taking B7 back, with 10, makes the written row carry B7.
        emit e->batches->taken(StockBatch{QStringLiteral("B8"), QStringLiteral("2027-01"), QStringLiteral("2025-01-01"), QString(), 3});
        EXPECT_EQ(ui::text(d, "tph"), QStringLiteral("B8"));
        EXPECT_EQ(e->gkc->text(), QStringLiteral("3"));
        emit e->batches->taken(StockBatch{QStringLiteral("B7"), QStringLiteral("2026-01"), QString(), QString(), 10});
        ui::click(d, "btnSpsj");
        ui::setText(d, "tsl", QStringLiteral("2"));
        ui::click(d, "btnOK");
    });
    // This is queued before showModal. It is consumed when btnSpsj is clicked inside the editor,
    // so the editor's price becomes level 3's 16.5.
    dialogs.expect("F_Price", [](QDialog *d) { ui::click(d, "btnSpsj3"); });
    dlg.showModal();
    EXPECT_TRUE(dlg.written());
    // The written row reads 16.5/2/33/B7/10/: price 16.5, quantity 2, total 2 × 16.5 = 33, batch
    // B7, cost 10. The trailing empty part, not "-", means t_zp is stored as an empty string, not
    // null.
    EXPECT_EQ(text("select ts_dj||'/'||ts_sl||'/'||ts_zje||'/'||t_ph||'/'||ts_cbj2||'/'||ifnull(t_zp,'-') from jxc_tempspxf2 where a_name='admin'"),
              QStringLiteral("16.5/2/33/B7/10/"));
    // Both the editor and the price picker were opened, and each queued expectation was used.
    EXPECT_EQ(dialogs.pending(), 0);
}

// A document line edited under a whole-document rate takes that rate, not its own.
TEST_F(SalesEditors, EditorOnALineUnderAWholeDiscountWritesTheDocumentsRate)
{
    const qint64 id = line(NO, S1, 20, 1);
    LineTarget t;
    t.mode = LineEditMode::DocModi;
    t.gSn = S1;
    t.rowId = id;
    t.docNo = NO;
    t.date = QStringLiteral("2024-06-30");
    t.ckSn = WH;
    t.ghsSn = KH;
    // The 0.9 passed here is the document's rate, shown in tdzl and written to the line.
    TF_Spxs_Sele dlg(t, 0.9);
    dialogs.expect("F_Spxs_Sele", [](QDialog *d) {
        EXPECT_EQ(ui::text(d, "tdzl"), QStringLiteral("0.9"));
        ui::click(d, "btnOK");
    });
    dlg.showModal();
    // Price 20 and quantity 1 at rate 0.9 give ls_zje 18. ls_cksl follows the quantity, 1.
    EXPECT_EQ(text("select ls_dzl||'/'||ls_zje||'/'||ls_cksl from jxc_lsxssp where id=?", {id}), QStringLiteral("0.9/18/1"));
}

// A gift line is priced 0 but still carries its cost, and the gift refusals come before any write.
TEST_F(SalesEditors, GiftLinesAreFreeWithTheirCost)
{
    ScriptedPrompter ask;
    // A first argument of 0 draws the quantity refusal.
    EXPECT_EQ(sale::giftRefusal(0, 10, ask, nullptr), QStringLiteral("数量不能为0或负数，重新输入！"));
    // A first argument of 3 with a second of 2 draws the kGiftShortRefused text.
    EXPECT_EQ(sale::giftRefusal(3, 2, ask, nullptr), sale::kGiftShortRefused);
    // A line priced before keeps price 0, total 0 and discount 1 as a gift.
    const qint64 id = line(NO, S1, 20, 1);
    // The line is marked as a gift and given a 0.5 rate, so the write must reset the rate and not
    // keep it.
    execSql("update jxc_lsxssp set t_zp='(赠品)',ls_dzl=0.5 where id=?", {id});
    sale::GiftLine g;
    g.target = sale::GiftTarget::Line;
    g.rowId = id;
    g.gSn = S1;
    g.ckSn = WH;
    g.date = QStringLiteral("2024-06-30");
    g.qty = 3;
    g.docNo = NO;
    EXPECT_EQ(sale::writeGift(g), QString());
    // The result 0/0/1/3/30 means price and total 0, rate back to 1, quantity 3 from g.qty, and
    // ls_zcb 30, which is three units at the cost of 10 the cart row above also shows.
    EXPECT_EQ(text("select ls_dj||'/'||ls_zje||'/'||ls_dzl||'/'||ls_sl||'/'||ls_zcb from jxc_lsxssp where id=?", {id}),
              QStringLiteral("0/0/1/3/30"));
}

TEST_F(SalesEditors, GiftEditorRefusesAnExpiredBatchWithTheExpiryRule)
{
    // With cs_cs017 set, an expired batch is refused at OK instead of being written.
    params({{"cs_cs017", "1"}});
    // Only an expired batch holds the product.
    execSql("delete from jxc_tkc where g_sn=?", {S1});
    // Batch OLD is the only stock, so the gift editor has no batch to propose but OLD.
    batch(S1, QStringLiteral("OLD"), QStringLiteral("2024-05"), 5);
    sale::GiftLine g;
    g.gSn = S1;
    g.ckSn = WH;
    g.date = QStringLiteral("2024-06-30");
    TF_Spxs_Sele2 dlg(g, KH);
    dialogs.expect("F_Spxs_Sele2", [this](QDialog *d) {
        EXPECT_EQ(ui::text(d, "tph"), QStringLiteral("OLD"));
        boxes.expect(QStringLiteral("该批次商品已经过期，不能销售！"));
        ui::click(d, "btnOK");
        // After the refusal the dialog stays open. Esc is what closes it, and nothing reaches
        // jxc_tempspxf2.
        EXPECT_TRUE(d->isVisible());
        ui::key(d, Qt::Key_Escape);
    });
    dlg.showModal();
    EXPECT_EQ(text("select count(*) from jxc_tempspxf2"), QStringLiteral("0"));
}

TEST_F(SalesEditors, PrintStylePickerOfSales)
{
    // The global style is preset so that the click has to change it.
    spxsFr3 = QStringLiteral("spxs.fr3");
    TF_PrinSele dlg(QStringLiteral("spxs"));
    dialogs.expect("F_PrinSele", [](QDialog *d) {
        EXPECT_TRUE(ui::isShown(d, "rPrin1"));
        EXPECT_TRUE(ui::isShown(d, "rPrin2"));
        EXPECT_TRUE(ui::isShown(d, "rPrin3"));
        // The rPrin2 click is expected to change the global style to spxs4.fr3.
        ui::click(d, "rPrin2");
        ui::key(d, Qt::Key_Escape);
    });
    dlg.showModal();
    EXPECT_EQ(spxsFr3, QStringLiteral("spxs4.fr3")); // the click holds, Esc only closes
}

// The return editor writes the quantity and the batch texts as stored, clearing them only for an
// empty batch, a ticked 空 or the 0000-00 expiry. A quantity of 0 is refused and the row is left as
// it was.
TEST_F(SalesEditors, ReturnEditorKeepsBatchTextsAndRefusesOnlyTheQuantity)
{
    const QString XT = QStringLiteral("XT24063010001");
    struct Case {
        const char *ph, *yxq, *scrq; // stored
        const char *qty;
        bool tickEmpty;               // "空" ticked
        const char *stored;           // sl/ph/yxq/scrq after, or the refusal
    } cases[] = {
        {"B1", "2025-03", "", "2", false, "2/B1/2025-03/"},
        {"B1", "2025-03-15", "2024-01-02", "3", false, "3/B1/2025-03-15/2024-01-02"},
        {"", "2025-03", "2024-01-02", "2", false, "2///"},
        {"B1", "2025-03", "", "2", true, "2/B1//"},
        {"B1", "0000-00", "", "2", false, "2/B1//"},
        {"B1", "2025-03", "", "0", false, "数量不能为0或负数，重新输入！"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        // The table is emptied on each pass, so the single-row select after the dialog reads only
        // this case's row.
        execSql("delete from jxc_xsthsp");
        execSql("insert into jxc_xsthsp (gl_djh,g_sn,a_name,th_dj,th_sl,th_zje,th_dzl,th_je,th_tax,th_taxdj,th_taxje,th_zsl,dw_name,"
                "g_zhxs,t_ph,t_yxq,t_scrq,t_mjph,gl_djh2,idck,th_cbj) values (?,?,'admin',20,1,20,1,20,0,20,0,1,'台',1,?,?,?,'','XS1',7,0)",
                {XT, S1, QString::fromLatin1(c.ph), QString::fromLatin1(c.yxq), QString::fromLatin1(c.scrq)});
        LineTarget t;
        t.mode = LineEditMode::DocModi;
        t.gSn = S1;
        // The row just inserted is the one the editor opens.
        t.rowId = db().lastInsertId();
        t.docNo = XT;
        t.date = QStringLiteral("2024-06-30");
        t.ckSn = WH;
        t.ghsSn = KH;
        // A refusal case is recognised by its expected text starting with 数量, the start of the
        // quantity refusal.
        const bool refused = QString::fromUtf8(c.stored).startsWith(QStringLiteral("数量"));
        if (refused) boxes.expect(QString::fromUtf8(c.stored));
        dialogs.expect("F_Xsth_Sele", [&](QDialog *d) {
            // A stored expiry of 0000-00 opens with the 空 box already ticked, so it saves as an
            // empty yxq without any tick from the test.
            if (QByteArray(c.yxq) == "0000-00") EXPECT_TRUE(ui::find<QCheckBox>(d, "chkYxq")->isChecked());
            if (c.tickEmpty) ui::check(d, "chkYxq", true);
            ui::setText(d, "tsl", QString::fromLatin1(c.qty));
            ui::click(d, "btnOK");
            // After the refused OK the dialog is still open, so Esc closes it without a write.
            if (refused) ui::key(d, Qt::Key_Escape);
        });
        TF_Xsth_Sele dlg(t);
        dlg.showModal();
        const QString after = text("select th_sl||'/'||t_ph||'/'||t_yxq||'/'||t_scrq||'/'||gl_djh2||'/'||idck||'/'||th_cbj from jxc_xsthsp");
        // When refused, the row keeps quantity 1, its own batch texts and th_cbj 0.
        if (refused)
            EXPECT_EQ(after, QStringLiteral("1/") + c.ph + "/" + c.yxq + "/" + c.scrq + "/XS1/7/0");
        else
            EXPECT_EQ(after, QString::fromUtf8(c.stored) + "/XS1/7/10");
    }
}

// If the expiry came from the production date plus the 24 months, it would be 2025-01. The stored
// 2025-08 shows the batch's own expiry wins.
TEST_F(SalesEditors, ABatchTakenKeepsItsExpiryOverTheShelfLife)
{
    // Produced 2023-01-01 with 24 months of shelf life, the batch says 2025-08.
    batch(S1, QStringLiteral("B1"), QStringLiteral("2025-08"), 10);
    // This update has no where clause, so it sets the production date on every stored batch.
    execSql("update jxc_tkc set t_scrq='2023-01-01'");
    LineTarget t{LineEditMode::CartAdd, S1, 0, NO, QStringLiteral("2024-06-30"), WH, KH};
    dialogs.expect("F_Spxs_Sele", [](QDialog *d) {
        EXPECT_EQ(ui::text(d, "tph"), QStringLiteral("B1"));
        ui::click(d, "btnOK");
    });
    TF_Spxs_Sele(t).showModal();
    // The cart row carries the batch's texts unchanged: B1, its 2025-08 expiry and the 2023-01-01
    // production date.
    EXPECT_EQ(text("select t_ph||'/'||t_yxq||'/'||t_scrq from jxc_tempspxf2 where g_sn=?", {S1}), QStringLiteral("B1/2025-08/2023-01-01"));
}
