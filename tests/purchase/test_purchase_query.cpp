// The purchase query over receipts and returns: a table of kind filters by
// views on receipts and returns paid, unpaid and overpaid ("qk" included);
// the payment refusals; and from the 采购退货 entry: 整单退货 opens the
// query, the receipts filter and the advanced filter by class,
// the whole return of a receipt with its batches and links, saved, the same
// receipt refused next; a payment from the query.
#include "base/prompter.h"
#include "masterdata/class_tree.h"
#include "purchase/purchase_query.h"
#include "purchase/receipts.h"
#include "purchase/returns.h"
#include "purchase/tf_cgth.h"
#include "purchase/tf_cgth_zdth_search.h"
#include "purchase/tf_cgth_zdth_search_ghssele.h"
#include "purchase/tf_jthcx.h"
#include "shell/tf_main_form.h"
#include "tests/purchase/receipt_fixture.h"
#include "tests/shell/shell_fixture.h"
#include "ui/data_grid.h"
#include "ui/doc_form/query_tab.h"
#include "ui/keyed_combo.h"

#include <QAction>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

namespace {
// Audited documents of supplier 100002 in the first warehouse, P1 at 10.
struct Docs {
    // Saves and audits one receipt of P1 at price 10, dated 2024-06-30. The payable is qty times
    // 10, so receipt(4, 0, 1, "B7") owes 40 with nothing paid. It returns the number the save
    // hands back, and the audit runs under that number too.
    static QString receipt(double qty, double paid, int settle, const QString &ph = QString())
    {
        const QString date = QStringLiteral("2024-06-30");
        const QString no = receipt::insertLines(receipt::provisionalNo(date), date, {{P1, "台", "6901", 10, qty, 1, 0, 1}}, QString());
        // Each line gets its own id copied into id2 and the given batch. The expiry 2026-01 is
        // written only when a batch is given, so an empty batch leaves both empty.
        execSql("update jxc_jhsp set id2=id,t_ph=?,t_yxq=? where gl_djh=?", {ph, ph.isEmpty() ? QString() : QStringLiteral("2026-01"), no});
        receipt::ReceiptHeader h;
        h.docNo = no;
        h.date = date;
        h.ghsSn = "100002";
        // Takes the first warehouse and the first user by id.
        h.ckSn = queryScalar("select ck_sn from jxc_ckxx order by id limit 1");
        h.uSn = queryScalar("select u_sn from jxc_user order by id limit 1");
        h.payable = qty * 10;
        h.paid = paid;
        h.settle = settle;
        qint64 id = 0;
        // The audit and the caller both use the number saveReceipt returns, not the provisional
        // one. An empty result from checkDj means the audit went through.
        const QString saved = receipt::saveReceipt(h, &id);
        EXPECT_EQ(receipt::checkDj(id, saved), "");
        return saved;
    }
    // Writes one return line of P1 straight into jxc_thsp, with qty units at 10 and amounts
    // qty*10, then saves and audits the header. returned(1, 0) leaves a refund of 10 open.
    static QString returned(double qty, double paid)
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
        h.ckSn = queryScalar("select ck_sn from jxc_ckxx order by id limit 1");
        h.uSn = queryScalar("select u_sn from jxc_user order by id limit 1");
        h.payable = qty * 10;
        h.paid = paid;
        qint64 id = 0;
        const QString saved = preturn::saveReturn(h, &id);
        // Answers yes to any question the return's audit asks, so it runs without a dialog.
        FixedAnswer yes(true);
        EXPECT_EQ(preturn::checkDj(id, saved, yes), "");
        return saved;
    }
};

class PurchaseQueryTest : public ReceiptTest {};

// Opens the main window signed in as admin, with the clock fixed on the Docs' date and the receipt
// goods and supplier in place.
class PurchaseQueryFormTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        setFixedNow(QDateTime(QDate(2024, 6, 30), QTime(10, 0, 0)));
        execSql("update jxc_xtcs set cs_xsws=2, cs_jews=2, cs_zjews=0, cs_shdj=1, cs_cgje=0, cs_xsjgts=1, cs_cs007=0, "
                "cs_cs016=0, cs_cs011=0, cs_sprk=0, cs_kc=0, cs_barunique=1, cs_xjyh=0");
        addReceiptGoodsAndSupplier();
        main = std::make_unique<TF_MainForm>();
        dialogs.expect("F_Login", [](QDialog *d) {
            ui::select(d, "comAdmin", "admin");
            ui::click(d, "btnOK");
        });
        main->FormShow();
        // Runs after sign-in, once the jxc_xtcs update above is in the table.
        loadSysParams();
    }
    void TearDown() override
    {
        // The main window goes first. After it, the kept return form F_Cgth is deleted and nulled
        // so the next test opens a fresh one.
        main.reset();
        delete F_Cgth;
        F_Cgth = nullptr;
        setFixedNow(QDateTime());
        ShellTest::TearDown();
    }
    std::unique_ptr<TF_MainForm> main;
};
} // namespace

// Quantities in the summary add receipts and subtract returns. Receipts of 5, 3 and 2 give 10, the
// two returns give -2, and all kinds together give 8, over 5 lines.
TEST_F(PurchaseQueryTest, KindFiltersByViews)
{
    const QString paid = Docs::receipt(5, 50, 0);     // settled
    const QString unpaid = Docs::receipt(3, 0, 1);    // 30 open
    const QString over = Docs::receipt(2, 20, 0);     // paid later beyond
    // Records a later payment of 10 on top of the 20 already paid, so this receipt is overpaid.
    execSql("update jxc_jhd set j_hkje=10 where gl_djh=?", {over});
    const QString ret1 = Docs::returned(1, 10);       // refunded
    const QString ret2 = Docs::returned(1, 0);        // refund due: open below 0
    // Each case pairs a kind filter with the document numbers, summary quantity and line count
    // expected from the three SQL views.
    const struct {
        const char *type;
        QStringList docs;
        double summaryQty;
        int lines;
    } cases[] = {
        {"", {paid, unpaid, over, ret1, ret2}, 8, 5},
        {"cj", {paid, unpaid, over}, 10, 3},
        {"ct", {ret1, ret2}, -2, 2},
        {"qk", {unpaid}, 3, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        pquery::Filter f;
        f.type = QLatin1String(c.type);
        f.from = "2024-06-01";
        f.toExclusive = "2024-07-01";
        Params ps;
        const ResultSet docs = openSelect(pquery::documentsSql(f, ps), ps);
        QStringList got;
        for (int i = 0; i < docs.rowCount(); ++i) got << docs.text(i, "djh");
        // Both lists are sorted, so the check ignores the order the query returns.
        got.sort();
        QStringList want = c.docs;
        want.sort();
        EXPECT_EQ(got, want);
        const ResultSet sum = openSelect(pquery::summarySql(f, ps), ps);
        // A summary with no row counts as quantity 0.
        EXPECT_EQ(sum.isEmpty() ? 0.0 : sum.num(0, "sl"), c.summaryQty);
        EXPECT_EQ(openSelect(pquery::linesSql(f, ps), ps).rowCount(), c.lines);
    }
    // The supplier typed (here its short code) narrows the three views alike.
    {
        // The supplier is matched here by its short code, which this line sets.
        execSql("update jxc_ghsxx set ghs_jm='JYLQX' where ghs_sn='100002'");
        pquery::Filter f;
        f.from = "2024-06-01";
        f.toExclusive = "2024-07-01";
        f.partner = "JYLQX";
        Params ps;
        EXPECT_EQ(openSelect(pquery::documentsSql(f, ps), ps).rowCount(), 5);
        EXPECT_EQ(openSelect(pquery::summarySql(f, ps), ps).num(0, "sl"), 8);
        EXPECT_EQ(openSelect(pquery::linesSql(f, ps), ps).rowCount(), 5);
        // A partner matching no supplier leaves the lines view empty.
        f.partner = "nobody";
        EXPECT_EQ(openSelect(pquery::linesSql(f, ps), ps).rowCount(), 0);
    }
    // Receipts before returns on a day; the later day after the period is out.
    pquery::Filter f;
    // This covers a single day in ascending order. The last row being the return shows that
    // receipts sort before returns within a day.
    f.from = "2024-06-30";
    f.toExclusive = "2024-07-01";
    f.descending = false;
    Params ps;
    const ResultSet docs = openSelect(pquery::documentsSql(f, ps), ps);
    EXPECT_EQ(docs.text(docs.rowCount() - 1, "gtype"), "采购退货");
    // A document paid in full is refused whatever its sign. An open amount, whether 30 owed or 10
    // to refund, gives an empty refusal.
    EXPECT_EQ(pquery::paymentRefusal(paid, 50, 50, 0, 0), pquery::kNoPaymentNeeded);
    EXPECT_EQ(pquery::paymentRefusal(unpaid, 30, 0, 0, 0), "");
    EXPECT_EQ(pquery::paymentRefusal(ret1, -10, -10, 0, 0), pquery::kNoPaymentNeeded);
    EXPECT_EQ(pquery::paymentRefusal(ret2, -10, 0, 0, 0), "");
    // A whole return is refused for anything but a receipt, and the message names the document.
    EXPECT_EQ(pquery::wholeReturnRefusal(ret1), QStringLiteral("单据%1不能退货，只有“CJ”开头的单据才能退货！").arg(ret1));
}

TEST_F(PurchaseQueryFormTest, FromTheReturnEntryTheQueryPaysAndReturnsAReceiptWhole)
{
    // r1 owes 40 and carries batch B7; r2 is fully paid.
    const QString r1 = Docs::receipt(4, 0, 1, "B7");
    const QString r2 = Docs::receipt(2, 20, 0);
    // A class below the products' own, holding none of them.
    execSql("insert into jxc_goodsclass (gc_sn,gc_name,gc_key,gc_pid,gc_cid) "
            "select '1000100','下级',(select max(gc_key)+1 from jxc_goodsclass),gc_key,2 from jxc_goodsclass where gc_sn='1000'");
    // Each dialog handler must be registered before the click that opens it, so the handlers nest
    // in the order the dialogs appear.
    dialogs.expect("F_Cgth", [&](QDialog *d) {
        auto *f = static_cast<TF_Cgth *>(d);
        dialogs.expect("F_Jthcx", [&](QDialog *q) {
            auto *j = static_cast<TF_Jthcx *>(q);
            // Both audited receipts of the period are listed when the query opens from the return
            // entry.
            EXPECT_EQ(j->query->qGhsDJ.recordCount(), 2);
            // The advanced filter's supplier picker: 修改(F9) edits the
            // current supplier, 确定(F5) writes its name.
            dialogs.expect("F_Cgth_Zdth_Search", [this](QDialog *s) {
                dialogs.expect("F_Cgth_Zdth_Search_GhsSele", [this](QDialog *g) {
                    auto *p = static_cast<TF_Cgth_Zdth_Search_GhsSele *>(g);
                    ui::setText(g, "tkey", "JYLQ");
                    // The typed key must narrow the picker to exactly one supplier before F9 and
                    // F5 act on the current row.
                    ASSERT_EQ(p->grid->rowCount(), 1);
                    dialogs.expect("F_Ghsgl_Modi", [](QDialog *m) {
                        EXPECT_EQ(ui::text(m, "ghs_name"), "甲医疗器械");
                        ui::key(m, Qt::Key_Escape);
                    });
                    ui::key(g, Qt::Key_F9);
                    ui::key(g, Qt::Key_F5);
                });
                ui::click(s, "btnGhs");
                EXPECT_EQ(ui::text(s, "tghs"), "甲医疗器械");
                ui::key(s, Qt::Key_Escape);
            });
            ui::click(q, "btn_ChaZhao");
            // Leaving the advanced filter with Escape writes nothing into the query's key box.
            EXPECT_EQ(j->query->tKey3->text(), "");
            // The advanced filter by class: another class lists nothing in the summary.
            dialogs.expect("F_Cgth_Zdth_Search", [](QDialog *s) {
                auto *a = static_cast<TF_Cgth_Zdth_Search *>(s);
                a->DBTreeView->selectSn("1000100");
                a->chooseClass();
                ui::key(s, Qt::Key_F5);
            });
            ui::click(q, "btn_ChaZhao");
            // The chosen class reaches the query's filter. The summary is then empty because all
            // goods sit in class 1000, not in its new sub-class.
            EXPECT_EQ(j->filter().classSn, "1000100");
            j->query->showView(docs::QueryView::Summary);
            EXPECT_EQ(j->query->qGoodsHZ.recordCount(), 0);
            // Export: a menu of the view's two lists in the documents and
            // summary views, the ledger rows at once in the lines view.
            ASSERT_TRUE(j->query->btn_Export3->menu());
            EXPECT_EQ(j->query->btn_Export3->menu()->actions().value(1)->text(), "商品采购明细表(&Z)");
            j->query->showView(docs::QueryView::Lines);
            EXPECT_FALSE(j->query->btn_Export3->menu());
            j->query->showView(docs::QueryView::Documents);
            ASSERT_TRUE(j->query->btn_Export3->menu());
            ASSERT_EQ(ui::find<QPushButton>(q, "btn_Export"), j->query->btn_Export3);
            const QString xlsx = dir() + "docs.xlsx";
            // Answers the file dialog of the export with this path.
            dialogs.expectFile(xlsx);
            j->query->btn_Export3->menu()->actions().value(0)->trigger();
            EXPECT_TRUE(QFile::exists(xlsx));
            // Colours: the unpaid receipt's open amount in red.
            {
                auto *view = j->query->cxGrid1View->findChild<QTableView *>();
                ASSERT_TRUE(view);
                // Columns are found by caption rather than by position. The open-amount column
                // must exist; the payment column is checked only if shown.
                int wf = -1, hk = -1;
                for (int c = 0; c < view->model()->columnCount(); ++c) {
                    const QString cap = view->model()->headerData(c, Qt::Horizontal).toString();
                    if (cap == "欠款金额") wf = c;
                    if (cap == "付款金额") hk = c;
                }
                ASSERT_GE(wf, 0);
                ASSERT_TRUE(j->query->qGhsDJ.locate("djh", r1));
                // The record's position is mapped to the view row, since the grid's row order can
                // differ from the dataset's.
                const int r = j->query->cxGrid1View->viewRowOf(j->query->qGhsDJ.recNo());
                EXPECT_EQ(view->model()->data(view->model()->index(r, wf), Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
                if (hk >= 0) EXPECT_FALSE(view->model()->data(view->model()->index(r, hk), Qt::ForegroundRole).isValid());
            }
            // A payment against the unpaid receipt.
            ASSERT_TRUE(j->query->qGhsDJ.locate("djh", r1));
            dialogs.expect("F_Yfkgl_Fk", [](QDialog *p) { ui::key(p, Qt::Key_F5); });
            ui::click(q, "btn_Fukuan");
            // The confirmed payment is audited and pays r1's full 40 (4 units at 10).
            EXPECT_EQ(queryScalar("select k_check||'|'||k_sfje from jxc_ysyfk_dj where gl_djh2=?", {r1}), "1|40");
            ASSERT_TRUE(j->query->qGhsDJ.locate("djh", r1));
            // Once r1 is paid, a second payment is refused.
            boxes.expect(pquery::kNoPaymentNeeded);
            ui::click(q, "btn_Fukuan");
            // The receipts filter, then the whole return of the first.
            j->setType("cj");
            ASSERT_TRUE(j->query->qGhsDJ.locate("djh", r1));
            ui::render(q);
            ui::click(q, "btn_Zdth");
        });
        ui::click(d, "btnZdth");
        // The whole return of r1 brings its single line with batch B7, linked back to r1 through
        // gl_djh2.
        EXPECT_EQ(f->qThsp.recordCount(), 1);
        EXPECT_EQ(f->qThsp.text("t_ph"), "B7");
        EXPECT_EQ(f->qThsp.text("gl_djh2"), r1);
        boxes.expect("单据保存后将直接审核", Msg::Answer::Yes);
        ui::key(d, Qt::Key_F5);
        // The same receipt is refused next.
        dialogs.expect("F_Jthcx", [&](QDialog *q) {
            auto *j = static_cast<TF_Jthcx *>(q);
            ASSERT_TRUE(j->query->qGhsDJ.locate("djh", r1));
            // r1, already returned whole, is refused a second time.
            boxes.expect(receipt::kReturnedWhole);
            ui::click(q, "btn_Zdth");
            q->reject();
        });
        ui::click(d, "btnZdth");
        ui::render(d);
        d->reject();
    });
    // Opens the return form, whose handler above runs every step.
    main->entryClick("btn_Menu1_Btn2");
    // After the test, r1 is marked as returned and exactly one return has status 1.
    EXPECT_EQ(queryScalar("select j_th from jxc_jhd where gl_djh=?", {r1}), "1");
    EXPECT_EQ(queryScalar("select count(*) from jxc_thd where th_status=1"), "1");
}
