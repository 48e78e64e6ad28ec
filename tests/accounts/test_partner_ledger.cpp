// The receivable and payable ledger windows: the three views over a period,
// settling one document from the 单据表, reprinting it and recalculating.
#include "accounts/forms.h"
#include "accounts/partner_ledger.h"
#include "accounts/tf_yskgl.h"
#include "engine/balances.h"
#include "engine/collections.h"
#include "ui/data_grid.h"
#include "ui/dataset.h"
#include "base/workbook/workbook_writer.h"
#include "tests/accounts/window_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QRadioButton>

namespace {

// Fixture with three more customers and ledger rows for customers 100001 to 100004, whose running
// balances are rebuilt before each test.
class PartnerLedgerTest : public AccountsWindowTest {
protected:
    void SetUp() override
    {
        AccountsWindowTest::SetUp();
        registerAccountsForms();
        // Customer 100003 has kh_forbid 1, which is why it is missing from every view below.
        execSql("insert into jxc_khxx (kh_sn,kh_name,kh_jm,kh_forbid,ck_sn,kt_sn) values "
                "('100002','甲医院','JYY',0,'-1','100001'),('100003','乙诊所','YZS',1,'-1','100001'),"
                "('100004','丙药房','BYF',0,'-1','100001')");
        // Customer 100001 has a May sale of 300, then in June a sale of 100 with 40 received at
        // once by handler 100002, and a collection of 60.
        row("100001", "2026-05-10 09:00", 300, 0, "XS26051010001", "XS", "100001");
        row("100001", "2026-06-05 09:00", 100, 40, "XS26060510001", "XS", "100002");
        row("100001", "2026-06-10 09:00", 0, 60, "SK26061010001", "SK", "100001");
        // Customer 100002 is owed 50 and pays 50 in June, so its period closes at 0.
        row("100002", "2026-06-03 09:00", 50, 0, "YS26060310001", "YS", "100001");
        row("100002", "2026-06-08 09:00", 0, 50, "SK26060810001", "SK", "100001");
        row("100003", "2026-06-01 09:00", 10, 0, "XS26060110001", "XS", "100001");
        // Customer 100004 has only an April row, so in June it shows only as an opening balance.
        row("100004", "2026-04-01 09:00", 80, 0, "XS26040110001", "XS", "100001");
        // k_qcje and k_ljje are inserted as 0; recalcYsyfk fills in each customer's running
        // balances from this early date.
        for (const char *p : {"100001", "100002", "100003", "100004"}) recalcYsyfk(p, "kh", "2000-01-01");
        // The goods line of the June sale, which the detail view lists as that sale.
        execSql("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,gl_sl,gl_dj,gl_zje,gl_je,ghs_sn,u_name,a_name) "
                "values ('xs','XS26060510001','2026-06-05 09:00','10010001','血压计',2,50,100,100,'100001','张三','admin')");
    }
    // The ledger windows that the menu tests open are deleted, and their globals reset to null, so
    // each test starts without one.
    void TearDown() override
    {
        delete F_Yskgl;
        delete F_Yfkgl;
        F_Yskgl = nullptr;
        F_Yfkgl = nullptr;
        AccountsWindowTest::TearDown();
    }
    // Inserts one customer ledger row and uses the document kind as its text too; the balance
    // columns stay 0 until the next recalcYsyfk.
    void row(const QString &partner, const QString &rq, double yfje, double sfje, const QString &djh, const QString &djlx,
             const QString &staff)
    {
        execSql("insert into jxc_ysyfk (k_ghskh,k_type,k_rq,k_yfje,k_sfje,k_qcje,k_ljje,gl_djh,u_sn,k_djlx,k_djtxt,a_name) "
                "values (?,'kh',?,?,?,0,0,?,?,?,?,'admin')",
                {partner, rq, yfje, sfje, djh, staff, djlx, djlx});
    }
    // The first half of June, the period that every view below uses.
    LedgerFilter june() const
    {
        LedgerFilter f;
        f.from = "2026-06-01";
        f.to = "2026-06-15";
        return f;
    }
    // The rows as "field|field|..." lines.
    static QStringList lines(Dataset &q, const QStringList &fields)
    {
        // One line per record, with the fields in the order given, so whole result sets can be
        // compared as lists.
        QStringList out;
        for (int r = 0; r < q.recordCount(); ++r) {
            QStringList v;
            for (const QString &f : fields) v << q.textAt(r, f);
            out << v.join('|');
        }
        return out;
    }
    // One dataset reused by every open call, and read by lines() after each call.
    Dataset q;
};

} // namespace

TEST_F(PartnerLedgerTest, StatementsOverAPeriod)
{
    // dsort separates opening rows (1) from entries (2).
    const QStringList rowFields{"k_ghskh", "gl_djh", "k_rq", "k_qcje", "k_ljje", "dsort"};
    LedgerFilter f = june();
    // For 100001: 300 opening, plus 100 sold less 40 received gives 360, then the 60 collection
    // brings it back to 300; for 100002 it is 50, then 0.
    openLedgerRows(q, LedgerSide::Receivable, f);
    // An opening row per customer with earlier rows (one with only an earlier
    // row too), dated at the start; the forbidden customer is left out.
    EXPECT_EQ(lines(q, rowFields), QStringList({"100001||2026-06-01|300|300|1",
                                                "100001|XS26060510001|2026-06-05 09:00|0|360|2",
                                                "100001|SK26061010001|2026-06-10 09:00|0|300|2",
                                                "100002|YS26060310001|2026-06-03 09:00|0|50|2",
                                                "100002|SK26060810001|2026-06-08 09:00|0|0|2",
                                                "100004||2026-06-01|80|80|1"}));
    // The filters build up on f until it is reset with june().
    f.hideZero = true;
    openLedgerRows(q, LedgerSide::Receivable, f);
    EXPECT_EQ(q.recordCount(), 4); // 甲医院 closes at 0
    f = june();
    // Only the handler's own rows are kept: the single sale entered by 100002, without an opening
    // row.
    f.staff = "100002";
    openLedgerRows(q, LedgerSide::Receivable, f);
    EXPECT_EQ(lines(q, rowFields), QStringList({"100001|XS26060510001|2026-06-05 09:00|0|360|2"}));
    f = june();
    // A key containing a single quote has to open without error; its rows are not checked.
    f.key = "SK2606'";
    openLedgerRows(q, LedgerSide::Receivable, f); // a quote is only text
    // The lowercase key still matches the SK numbers, and the opening rows of the matching
    // customers stay.
    f.key = "sk2606";
    openLedgerRows(q, LedgerSide::Receivable, f);
    EXPECT_EQ(q.recordCount(), 4); // two opening rows and the two collections

    // qcje is the opening balance, yfje what was owed, sfje what was received and wfje the closing
    // balance.
    const QStringList sumFields{"k_ghskh", "kh_name", "qcje", "yfje", "sfje", "wfje"};
    f = june();
    // For 100001: 300 opening, 100 owed, 40 + 60 = 100 received and 300 closing; 100004 has no
    // June movement and is left out.
    openLedgerSummary(q, LedgerSide::Receivable, f);
    EXPECT_EQ(lines(q, sumFields), QStringList({"100001|普通客户|300|100|100|300", "100002|甲医院|0|50|50|0"}));
    // allPartners adds customers that have only an opening balance, such as 100004; the forbidden
    // 100003 is still absent.
    f.allPartners = true;
    openLedgerSummary(q, LedgerSide::Receivable, f);
    EXPECT_EQ(lines(q, sumFields),
              QStringList({"100001|普通客户|300|100|100|300", "100002|甲医院|0|50|50|0", "100004|丙药房|80|0|0|80"}));
    // hideZero drops 100002, which closes at 0, and leaves two rows.
    f.hideZero = true;
    openLedgerSummary(q, LedgerSide::Receivable, f);
    EXPECT_EQ(q.recordCount(), 2);
    // 期末 is the latest balance up to the end date.
    for (int r = 0; r < q.recordCount(); ++r)
        EXPECT_EQ(q.numAt(r, "wfje"), getYsyfkLjjeBefore(q.textAt(r, "k_ghskh"), "kh", "0", "2026-06-15 23:59:00").toDouble());
    f = june();
    // Under the handler filter there is no opening balance: 100 owed and 40 received leave 60.
    f.staff = "100002";
    openLedgerSummary(q, LedgerSide::Receivable, f);
    EXPECT_EQ(lines(q, sumFields), QStringList({"100001|普通客户|0|100|40|60"})); // the handler's own rows only

    // The sale appears as its goods line of 100, and the 40 received with it as a separate
    // collection; the opening and closing rows carry dsort 1 and 3, and the closing row is dated
    // 23:59 on the last day.
    openLedgerDetail(q, LedgerSide::Receivable, june());
    EXPECT_EQ(lines(q, {"k_ghskh", "djlx", "k_rq", "gl_djh", "g_name", "gl_zje", "dsort"}),
              QStringList({"100001|上期应收|2026-06-01|||300|1", "100001|商品销售|2026-06-05 09:00|XS26060510001|血压计|100|2",
                           "100001|收款|2026-06-05 09:00|XS26060510001||-40|2",
                           "100001|收款|2026-06-10 09:00|SK26061010001||-60|2", "100001|期末应收|2026-06-15 23:59|||300|3",
                           "100002|应收款|2026-06-03 09:00|YS26060310001||50|2", "100002|收款|2026-06-08 09:00|SK26060810001||-50|2",
                           "100002|期末应收|2026-06-15 23:59|||0|3"}));
    f = june();
    f.partner = "100001"; // one partner: its goods lines by the partner's index
    openLedgerDetail(q, LedgerSide::Receivable, f);
    EXPECT_EQ(lines(q, {"k_ghskh", "djlx", "gl_djh", "gl_zje"}),
              QStringList({"100001|上期应收||300", "100001|商品销售|XS26060510001|100", "100001|收款|XS26060510001|-40",
                           "100001|收款|SK26061010001|-60",
                           "100001|期末应收||300"}));
}

TEST_F(PartnerLedgerTest, SettlingADocumentIsRefusedWhereNothingIsOwed)
{
    // XS1 leaves 60 open, XS2 had that 60 collected later, and XT1 is a return.
    execSql("insert into jxc_lsxsd (gl_djh,ls_yfje,ls_sfje,ls_yhje,ls_hkje) values ('XS1',100,40,0,0),('XS2',100,40,0,60)");
    execSql("insert into jxc_xsthd (gl_djh,th_yfje,th_sfje,th_hkje) values ('XT1',-50,-80,-10)");
    execSql("insert into jxc_jhd (gl_djh,j_yfje,j_sfje,j_yhje,j_hkje) values ('CJ1',100,0,0,0)");
    // owes is empty: an empty refusal means settling may go ahead.
    const QString owes, none = "该单据不欠款，不需要收款！";
    // Each case gives the side, the document, the owed and settled amounts of its row, and the
    // expected refusal text.
    const struct { LedgerSide side; const char *djh; double yfje, sfje; QString refusal; } cases[] = {
        {LedgerSide::Receivable, "XS1", 100, 40, owes},
        {LedgerSide::Receivable, "XS1", 100, 100, none}, // paid in full at the sale: the header is not read
        {LedgerSide::Receivable, "XS2", 100, 40, none},  // the rest collected later against it
        {LedgerSide::Receivable, "XT1", -50, -20, owes},
        {LedgerSide::Receivable, "XT1", -50, -60, none},
        {LedgerSide::Receivable, "CJ1", 100, 0, "只能对销售单或退货单进行收款！"},
        {LedgerSide::Payable, "CJ1", 100, 0, owes},
        {LedgerSide::Payable, "XS1", 100, 0, "只能对采购单或采购退货单进行付款！"},
        {LedgerSide::Payable, "CT9", 0, 10, "该单据不欠款，不需要付款！"},
    };
    // Streaming the number names the failing case.
    for (const auto &c : cases) EXPECT_EQ(settleRefusal(c.side, c.djh, c.yfje, c.sfje), c.refusal) << c.djh;
}

TEST_F(PartnerLedgerTest, LedgerWindowFromItsMenuEntry)
{
    // The report templates that viewing and printing load.
    copyTemplates({"yskglmxb.fr3", "spxs.fr3"});
    // Collects each printout's variables and text, so the tests can read them.
    PdfOutput out(dir());
    // The sale header: 100 owed, 40 received at once, nothing later.
    execSql("insert into jxc_lsxsd (gl_djh,kh_sn,ls_yfje,ls_sfje,ls_yhje,ls_hkje) values ('XS26060510001','100001',100,40,0,0)");
    // A collection with a write-off, audited: it shows in all three views.
    execSql("insert into jxc_ysyfk_dj (gl_djh,k_type,k_ghskh,k_rq,k_fkfs,k_sfje,k_yfje,k_mlje,k_flag,k_djlx,k_djtxt,k_check,"
            "u_sn,a_name) values ('SK26061210001','kh','100001','2026-06-12 09:00','现金',100,0,2,-1,'SK','收款',0,'100001','admin')");
    // Auditing posts the collection and its write-off to the ledger, which is what the views read.
    ASSERT_TRUE(checkSk("SK26061210001"));
    // The sales side's collection dialog, until it is built: a stand-in.
    QStringList asked;
    // Records the document numbers the window asks about, and reports 60 as collected.
    registerForm("TF_Yskgl_Sk", [&asked](QWidget *, const QVariant &arg) {
        asked << arg.toString();
        return QVariant(QStringLiteral("60"));
    });
    // The second lambda sets csZerocost to 1 for this window run.
    inWindowFromMenu(
        "btn_Menu8_Btn3", "F_Yskgl",
        [&](QDialog *w) {
            auto *f = static_cast<TF_Yskgl *>(w);
            // The window opens on the 单据表 view, where the all-partners box is hidden.
            EXPECT_TRUE(f->rDjb->isChecked());
            EXPECT_FALSE(f->chkAll->isVisible());
            Dataset &rows = dmSet("Q_Ysk");
            EXPECT_TRUE(rows.locate("gl_djh", "SK26061210001"));
            // The write-off of 2 is a ledger row of its own, with -2 owed.
            ASSERT_TRUE(rows.locate("k_djtxt", "增加应收款(抹零)"));
            EXPECT_EQ(rows.num("k_yfje"), -2);

            // 销售收款 on the sale: the dialog gets the number, the list is read again.
            ASSERT_TRUE(rows.locate("gl_djh", "XS26060510001"));
            // Showing the popup updates which actions apply to the current row.
            emit f->cxGrid1->popupAboutToShow();
            EXPECT_TRUE(f->btnRSk->isEnabled());
            // A ledger row is deleted outside the window, so the list read again after the dialog
            // is one row shorter.
            const int reads = rows.recordCount();
            execSql("delete from jxc_ysyfk where gl_djh='SK26061010001'");
            ui::click(w, "btn_Fukuan");
            // The dialog was asked once, for the sale's number.
            EXPECT_EQ(asked, QStringList{"XS26060510001"});
            EXPECT_EQ(rows.recordCount(), reads - 1);
            // A registration voucher is neither a sale nor a return, so settling it is refused.
            ASSERT_TRUE(rows.locate("gl_djh", "YS26060310001"));
            boxes.expect("只能对销售单或退货单进行收款！");
            ui::click(w, "btn_Fukuan");
            ui::click(w, "btn_ChaKan"); // a registration has no document to show
            ASSERT_TRUE(rows.locate("gl_djh", "XS26060510001"));
            // Viewing a sale prints one document.
            ui::click(w, "btn_ChaKan");
            ASSERT_EQ(out.vars.size(), 1);

            // In the detail view the write-off is a sale line of the pseudo product 00000000, at
            // -2.
            ui::click(w, "rMxb");
            EXPECT_FALSE(f->chkZero->isVisible());
            Dataset &detail = dmSet("Q_Jhsp2");
            ASSERT_TRUE(detail.locate("g_sn", "00000000"));
            EXPECT_EQ(detail.text("djlx"), "商品销售");
            EXPECT_EQ(detail.num("gl_zje"), -2);
            // This view only refuses settling; settling is offered on the 单据表 alone.
            boxes.expect("收款只能在“单据表”进行！");
            ui::click(w, "btn_Fukuan");
            // Printing the detail adds a second output, titled for all customers because no
            // customer was chosen.
            ui::click(w, "btn_Prin");
            ASSERT_EQ(out.vars.size(), 2);
            EXPECT_EQ(out.vars[1].value("kh"), "所有客户");
            // The printed total counts the entries, not the balance rows around them.
            int entries = 0;
            // Rows without a document number are the opening and closing balances.
            for (int r = 0; r < detail.recordCount(); ++r) entries += detail.textAt(r, "gl_djh").isEmpty() ? 0 : 1;
            // There is at least one balance row, so a count of all rows would differ from the
            // count of entries.
            ASSERT_LT(entries, detail.recordCount());
            EXPECT_TRUE(out.texts[1].contains(QStringLiteral("合计（%1笔）").arg(entries))) << out.texts[1].toStdString();

            // The summary shows the all-partners box.
            ui::click(w, "rHzb");
            EXPECT_TRUE(f->chkAll->isVisible());
            ASSERT_TRUE(dmSet("Q_Yskhz").locate("k_ghskh", "100001"));
            // 40 received at the sale plus the 100 collection; the 60 collection's ledger row was
            // deleted earlier.
            EXPECT_EQ(dmSet("Q_Yskhz").num("sfje"), 140);

            // 重新计算 repairs a balance another program left wrong.
            execSql("update jxc_ysyfk set k_ljje=999 where gl_djh='XS26060510001'");
            dialogs.expect("F_Yskgl_Js", [this](QDialog *d) {
                EXPECT_EQ(ui::text(d, "khName"), "所有客户");
                EXPECT_EQ(ui::text(d, "startDate"), "2026-06-01");
                // The warning is confirmed with Yes, then the completion message follows.
                boxes.expect("重新计算可能会修改期末应收金额", Msg::Answer::Yes);
                boxes.expect("重新计算完成！");
                ui::key(d, Qt::Key_F5);
            });
            ui::click(w, "btn_Cxjs");
            // Back to 360: 300 opening plus 100 less 40.
            EXPECT_EQ(queryScalar("select k_ljje from jxc_ysyfk where gl_djh='XS26060510001'"), "360");
            // 360 less the 100 collection and its 2 write-off leaves 258.
            EXPECT_EQ(queryScalar("select kh_lwje from jxc_khxx where kh_sn='100001'"), "258");
        },
        [] { csZerocost = QStringLiteral("1"); });
}

// The payable twin: suppliers, their own kinds and labels.
TEST_F(PartnerLedgerTest, PayableTwinReadsSuppliers)
{
    // Supplier 100001: a May purchase of 500, then in June a payment of 200 and an adjustment of
    // -20.
    execSql("insert into jxc_ysyfk (k_ghskh,k_type,k_rq,k_yfje,k_sfje,k_qcje,k_ljje,gl_djh,u_sn,k_djlx) values "
            "('100001','ghs','2026-05-01 09:00',500,0,0,0,'CJ26050110001','100001','CJ'),"
            "('100001','ghs','2026-06-02 09:00',0,200,0,0,'FK26060210001','100001','FK'),"
            "('100001','ghs','2026-06-04 09:00',-20,0,0,0,'YF26060410001','100001','YF')");
    recalcYsyfk("100001", "ghs", "2000-01-01");
    // A return goods line of -30, flagged ct, with no ledger row of its own.
    execSql("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,gl_zje,ghs_sn) values "
            "('ct','CT26060610001','2026-06-06 09:00','10010001','血压计',-30,'100001')");
    // Running balances: 500 opening, 500 - 200 = 300, then 300 - 20 = 280.
    openLedgerRows(q, LedgerSide::Payable, june());
    EXPECT_EQ(lines(q, {"ghs_name", "gl_djh", "k_djtxt", "k_ljje"}),
              QStringList({"普通供货商||期初应付|500", "普通供货商|FK26060210001||300", "普通供货商|YF26060410001||280"}));
    openLedgerSummary(q, LedgerSide::Payable, june());
    // 500 opening, -20 owed, 200 paid, 280 closing.
    EXPECT_EQ(lines(q, {"ghs_name", "qcje", "yfje", "sfje", "wfje"}), QStringList({"普通供货商|500|-20|200|280"}));
    openLedgerDetail(q, LedgerSide::Payable, june());
    // The detail lists the return's goods line next to the ledger rows.
    EXPECT_EQ(lines(q, {"djlx", "gl_zje"}),
              QStringList({"上期应付|500", "付款|-200", "应付款|-20", "采购退货|-30", "期末应付|280"}));
}

// A collection or payment with a write-off: the statement's closing balance
// is its opening plus its lines, the write-off counted once (as the pseudo
// product's goods line), on both sides.
TEST_F(PartnerLedgerTest, TheDetailClosesAtItsOpeningPlusItsLines)
{
    // The same steps run for customers and suppliers; each side has its own kind, prefix, voucher
    // text, goods-line label and audit function.
    const struct { LedgerSide side; const char *type, *prefix, *djlx, *goodsText; bool (*audit)(const QString &); } sides[] = {
        {LedgerSide::Receivable, "kh", "SK", "收款", "商品销售", checkSk},
        {LedgerSide::Payable, "ghs", "FK", "付款", "采购进货", checkFk},
    };
    for (const auto &s : sides) {
        SCOPED_TRACE(s.prefix);
        // Each side starts from empty ledger and goods tables, so the sums below cover only its
        // own rows.
        execSql("delete from jxc_ysyfk");
        execSql("delete from jxc_goodslist");
        // An opening balance of 500 in May.
        execSql("insert into jxc_ysyfk (k_ghskh,k_type,k_rq,k_yfje,k_sfje,k_qcje,k_ljje,gl_djh,u_sn,k_djlx) values "
                "('100001',?,'2026-05-01 09:00',500,0,0,500,'X','100001','X')",
                {s.type});
        const QString djh = QStringLiteral("%126061010001").arg(s.prefix);
        // A collection or payment of 100 with a write-off of 2, still unaudited until the audit
        // function runs.
        execSql("insert into jxc_ysyfk_dj (gl_djh,k_type,k_ghskh,k_rq,k_fkfs,k_sfje,k_yfje,k_mlje,k_flag,k_djlx,k_djtxt,"
                "k_check,u_sn,a_name) values (?,?,'100001','2026-06-10 09:00','现金',100,0,2,-1,?,?,0,'100001','admin')",
                {djh, s.type, s.prefix, s.djlx});
        ASSERT_TRUE(s.audit(djh));
        LedgerFilter f = june();
        f.partner = "100001";
        openLedgerDetail(q, s.side, f);
        // The rows are summed by dsort: 1 is the opening, 3 the closing, everything else a line.
        double opening = 0, lines = 0, closing = 0;
        int writeOffs = 0;
        for (int r = 0; r < q.recordCount(); ++r) {
            const int sort = int(q.numAt(r, "dsort"));
            (sort == 1 ? opening : sort == 3 ? closing : lines) += q.numAt(r, "gl_zje");
            // Only the pseudo product's goods line carries -2.
            if (q.numAt(r, "gl_zje") == -2) ++writeOffs;
        }
        EXPECT_EQ(opening, 500);
        // 500 - 100 - 2 = 398.
        EXPECT_EQ(closing, 398);
        EXPECT_EQ(opening + lines, closing);
        EXPECT_EQ(writeOffs, 1);
        ASSERT_TRUE(q.locate("g_sn", "00000000"));
        EXPECT_EQ(q.text("djlx"), QString::fromUtf8(s.goodsText));
    }
}

// What was settled with a document is a row of its own after the document's
// goods lines, on both sides: a sale of 1,596 with 596 received at once, a
// return of 150 (on the payable side with 100 refunded) and a collection of
// 600. The lines add up from the opening to the closing balance, and the
// window's footer and export add up the movements, not the balances.
TEST_F(PartnerLedgerTest, WhatWasSettledWithADocumentIsARowOfTheStatement)
{
    // Each side gives its partner, document prefixes, goods flags, what was refunded on the
    // return, the expected detail lines and the closing balance.
    const struct {
        LedgerSide side; const char *type, *partner, *sale, *ret, *money, *saleFlag, *retFlag;
        double retPaid; QStringList want; double closing;
    } sides[] = {
        {LedgerSide::Receivable, "kh", "100004", "XS", "XT", "SK", "xs", "xt", 0,
         {"上期应收||80", "商品销售|XS26060210001|1000", "商品销售|XS26060210001|596", "收款|XS26060210001|-596",
          "顾客退货|XT26060310001|-150", "收款|SK26060410001|-600", "期末应收||330"}, 330},
        {LedgerSide::Payable, "ghs", "100001", "CJ", "CT", "FK", "cj", "ct", -100,
         {"采购进货|CJ26060210001|1000", "采购进货|CJ26060210001|596", "付款|CJ26060210001|-596",
          "采购退货|CT26060310001|-150", "付款|CT26060310001|100", "付款|FK26060410001|-600", "期末应付||350"}, 350},
    };
    for (const auto &s : sides) {
        SCOPED_TRACE(s.type);
        // Builds a document number from a prefix and a one-digit June day, for example SK plus
        // 260604 plus 10001.
        const auto no = [](const char *prefix, int day) {
            return QLatin1String(prefix) + QStringLiteral("26060%1").arg(day) + QStringLiteral("10001");
        };
        // Ledger rows for the sale, the return and the collection or payment, on the 2nd, 3rd and
        // 4th of June.
        const struct { const char *rq, *kind; int day; double yfje, sfje; } ledger[] = {
            {"2026-06-02 09:00", s.sale, 2, 1596, 596}, {"2026-06-03 09:00", s.ret, 3, -150, s.retPaid},
            {"2026-06-04 09:00", s.money, 4, 0, 600}};
        for (const auto &l : ledger)
            execSql("insert into jxc_ysyfk (k_ghskh,k_type,k_rq,k_yfje,k_sfje,k_qcje,k_ljje,gl_djh,u_sn,k_djlx) "
                    "values (?,?,?,?,?,0,0,?,'100001',?)",
                    {s.partner, s.type, l.rq, l.yfje, l.sfje, no(l.kind, l.day), l.kind});
        recalcYsyfk(s.partner, s.type, "2000-01-01");
        // The sale is split into two goods lines of 1000 and 596, and the return has one line of
        // -150.
        const struct { const char *flag, *kind; int day; const char *gSn; double zje; } goods[] = {
            {s.saleFlag, s.sale, 2, "10010001", 1000}, {s.saleFlag, s.sale, 2, "10010002", 596}, {s.retFlag, s.ret, 3, "10010001", -150}};
        for (const auto &g : goods)
            execSql("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,gl_zje,ghs_sn) values (?,?,?,?,'血压计',?,?)",
                    {g.flag, no(g.kind, g.day), QStringLiteral("2026-06-0%1 09:00").arg(g.day), g.gSn, g.zje, s.partner});
        LedgerFilter f = june();
        f.partner = s.partner;
        openLedgerDetail(q, s.side, f);
        EXPECT_EQ(lines(q, {"djlx", "gl_djh", "gl_zje"}), s.want);
        double opening = 0, moved = 0, closing = 0;
        for (int r = 0; r < q.recordCount(); ++r)
            (q.numAt(r, "dsort") == 1 ? opening : q.numAt(r, "dsort") == 3 ? closing : moved) += q.numAt(r, "gl_zje");
        // The opening plus every line equals the closing balance.
        EXPECT_EQ(opening + moved, closing);
        EXPECT_EQ(closing, s.closing);
    }

    // The window runs over all customers; its footer and export are checked against the rows it
    // shows.
    inWindowFromMenu("btn_Menu8_Btn3", "F_Yskgl", [&](QDialog *w) {
        auto *f = static_cast<TF_Yskgl *>(w);
        ui::click(w, "rMxb");
        Dataset &detail = dmSet("Q_Jhsp2");
        double moved = 0, all = 0;
        for (int r = 0; r < detail.recordCount(); ++r) {
            all += detail.numAt(r, "gl_zje");
            if (detail.numAt(r, "dsort") == 2) moved += detail.numAt(r, "gl_zje");
        }
        ASSERT_NE(moved, all); // balances are listed
        // The footer sums only the dsort 2 rows; commas are removed before the number is parsed.
        EXPECT_DOUBLE_EQ(f->cxGrid3->footerText("gl_zje").remove(',').toDouble(), moved);
        const Workbook::ExportGrid sheet = f->cxGrid3->exportGrid();
        const QStringList fields = f->cxGrid3->visibleFields();
        const int zje = int(fields.indexOf("gl_zje"));
        ASSERT_GE(zje, 0);
        // The exported column's footer is the same text as the window's footer.
        EXPECT_EQ(sheet.columns[zje].footer, f->cxGrid3->footerText("gl_zje"));
    });
}
