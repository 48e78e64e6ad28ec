// Goods going out take the batches of the warehouse first expiring first,
// on every road that proposes a batch: a quantity more than one batch holds
// fills it and goes on with the next batch, what the document's own lines
// take already counted, and only once every batch is used up does the rest
// go negative (on the last batch, where cs_kc allows it; refused where it
// does not). After the posting and its cancel the stock row, the batch rows
// and the ledger agree.
#include "tests/support/posting_fixture.h"
#include "tests/support/outside_tx_prompter.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/workstation.h"
#include "base/clock.h"
#include "base/refusal.h"
#include "books/combos.h"
#include "books/doc_cart.h"
#include "books/doc_import.h"
#include "books/doc_kinds.h"
#include "books/doc_scan.h"
#include "books/doc_lines.h"
#include "books/login_state.h"
#include "engine/audit.h"
#include "engine/header_edit.h"
#include "engine/post_docs.h"
#include "engine/un_check.h"
#include "members/gift_redemption.h"
#include "pos/checkout.h"
#include "pos/held_bills.h"
#include "pos/open_bill.h"
#include "production/dept_docs.h"
#include "purchase/returns.h"
#include "sales/orders.h"
#include "sales/sales_order_import.h"
#include "sales/sales_docs.h"
#include "sales/sales_returns.h"
#include "stock/split_docs.h"
#include "stock/stock_docs.h"

#include <functional>

namespace {

class OutboundBatchesTest : public PostingTest {
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        adminSn = "100001";
        roleSn = kAdminRole;
        adminName = "admin";
        csShdj = "1";
        csPossk = "0";
        csFzdw = "0";
        execSql("update jxc_goods set g_sj=20,g_lsj=20,g_sptm='6900001',g_jy=0,g_dzll=1 where g_sn=?", {P1});
        execSql("insert into jxc_kcjs (js_rq,ck_sn,js_sl,js_zje) values ('2024-06',?,0,0)", {W1});
        // Received out of expiry order; A1's expiry is a bare month.
        addReceipt({"CJ24060110001", "2024-06-01 09:00", W1, {}, 150, 150},
                   {{P1, 5, 5, 10, 50, -1, "A1", "2026-12"},
                    {P1, 5, 5, 10, 50, -1, "A0", "2025-06-30"},
                    {P1, 5, 5, 10, 50, -1, "A2", "2027-01-31"}});
        ask.answerAllYes(true);
        EXPECT_EQ(auditCj("CJ24060110001"), "");
    }
    void TearDown() override
    {
        resetLoginState();
        PostingTest::TearDown();
    }
    ScriptedPrompter ask;

    // The batches of the main warehouse: "A0=5 A1=5 A2=5".
    QString batches()
    {
        return text("select group_concat(f,' ') from (select t_ph||'='||t_sl as f from jxc_tkc where g_sn=? and ck_sn=? "
                    "order by t_ph)",
                    {P1, W1});
    }
    // What the lines of a document take per batch ("A0=5 A1=1") and how many lines.
    QString taken(const QString &table, const QString &qty, const QString &ph, const QString &djh)
    {
        return text(QStringLiteral("select group_concat(f,' ') from (select %3||'='||sum(%2) as f from %1 where gl_djh=? "
                                   "group by %3 order by %3)")
                        .arg(table, qty, ph),
                    {djh}) +
               " / " + text(QStringLiteral("select count(*) from %1 where gl_djh=?").arg(table), {djh});
    }
    // Each warehouse's stock row holds what its batches hold and what its
    // ledger ends with; the product's total is theirs.
    void expectAgreement()
    {
        const ResultSet k = openSelect("select ck_sn,kc_sl,kc_zcb from jxc_kcsp where g_sn=?", {P1});
        double total = 0;
        for (int i = 0; i < k.rowCount(); ++i) {
            const QString ck = k.text(i, 0);
            SCOPED_TRACE(ck.toStdString());
            total += k.num(i, 1);
            EXPECT_NEAR(num("select ifnull(sum(t_sl),0) from jxc_tkc where g_sn=? and ck_sn=?", {P1, ck}), k.num(i, 1), 1e-9);
            const ResultSet last = openSelect("select gl_kc,gl_kczje from jxc_goodslist where g_sn=? and ck_sn=? "
                                              "order by gl_kdrq desc,id desc limit 1",
                                              {P1, ck});
            if (last.isEmpty()) {
                EXPECT_EQ(k.num(i, 1), 0);
                continue;
            }
            EXPECT_NEAR(last.num(0, 0), k.num(i, 1), 1e-9);
            EXPECT_NEAR(last.num(0, 1), k.num(i, 2), 1e-9);
        }
        EXPECT_NEAR(num("select g_kc from jxc_goods where g_sn=?", {P1}), total, 1e-9);
    }
    // A sale of 6 to the customer, audited: A0 5 + A1 1.
    void sellSix(const QString &today)
    {
        sale::CartAdd a{P1, W1, CUS, today, "默认员工"};
        a.qty = 6;
        a.docNo = "XS24063010001";
        ASSERT_NE(sale::addCartRow(a), 0);
        const QString sold = cart::copyTo(sale::xs(), "XS24063010001", today, true, true, false);
        sale::SaleHeader h{sold, today, CUS, "普通客户", W1, "主仓库", STAFF, "默认员工", 0, 0};
        h.account = CASH;
        qint64 id = 0;
        const QString saved = sale::saveSale(h, &id);
        ASSERT_EQ(sale::checkDj(id, saved, ask), "");
    }
    // The documents of the stock and department kinds and the carts gone:
    // the next case starts afresh.
    static void clearStockDocs()
    {
        for (const char *t : {"jxc_thsp", "jxc_thd", "jxc_dbsp", "jxc_kcdbd", "jxc_bssp", "jxc_bsd", "jxc_bmlysp", "jxc_bmlyd",
                              "jxc_scrksp", "jxc_scrkd", "jxc_kbsp", "jxc_kbd", "jxc_tempspxf", "jxc_tempspxf2"})
            execSql(QStringLiteral("delete from %1").arg(QString::fromLatin1(t)));
    }
    static QString refusalOf(const std::function<void()> &f)
    {
        try {
            f();
        } catch (const Refusal &r) {
            return r.text();
        }
        return {};
    }    // A box of 10 pieces of P1 (barcode 6900010) at 0 quantity decimals;
    // the base unit's name.
    QString boxOfTen()
    {
        cbjsNum = 0;
        csFzdw = "1";
        execSql("insert into jxc_goodsdw (g_sn,dw_name,g_zhxs,g_sptm,g_lsj) values (?,'箱',10,'6900010',200)", {P1});
        return text("select dw_name from jxc_goods where g_sn=?", {P1});
    }
    // The box scanned at the till and sold at once: the bill's number.
    static QString scanBoxAtTill()
    {
        pos::Till t{"XS24063010001", W1, {}, {}};
        const pos::Lookup l = pos::lookupGoods("6900010", W1);
        EXPECT_TRUE(l.sellAtOnce());
        pos::addLine(t, l.rows, 0);
        return t.djh;
    }
    // A document saved and audited at 10:00 out of W1: "" when posted, else
    // the refusal ("pending" when it stays unaudited). Transfers go to W2.
    QString postStockDoc(const DocKind &k, const QString &no, const QString &today)
    {
        return refusalOf([&] {
            const stockdocs::Saved s =
                stockdocs::save(k, {no, today, W1, "主仓库", W2, "二号仓库", STAFF, "默认员工", ""}, "10:00", ask);
            if (!s.audited) throw Refusal(s.notice.isEmpty() ? QStringLiteral("pending") : s.notice);
        });
    }
    QString postDeptDoc(const DocKind &k, const QString &no, const QString &today)
    {
        return refusalOf([&] {
            const deptdocs::Saved s =
                deptdocs::save(k, {no, today, W1, "主仓库", "100001", "默认部门", STAFF, "默认员工", ""}, "10:00", ask);
            if (!s.audited) throw Refusal(s.notice.isEmpty() ? QStringLiteral("pending") : s.notice);
        });
    }
    // A sale to CUS, a purchase return to SUP, paid in cash.
    QString postSale(const QString &no, const QString &today)
    {
        return refusalOf([&] {
            sale::SaleHeader h{no, today, CUS, "普通客户", W1, "主仓库", STAFF, "默认员工", 0, 0};
            h.account = CASH;
            qint64 id = 0;
            const QString saved = sale::saveSale(h, &id);
            if (const QString r = sale::checkDj(id, saved, ask); !r.isEmpty()) throw Refusal(r);
        });
    }
    QString postReturn(const QString &no, const QString &today)
    {
        return refusalOf([&] {
            preturn::ReturnHeader h{no, today, SUP, "供货商", W1, "主仓库", STAFF, "默认员工"};
            h.account = CASH;
            qint64 id = 0;
            const QString saved = preturn::saveReturn(h, &id);
            if (const QString r = preturn::checkDj(id, saved, ask); !r.isEmpty()) throw Refusal(r);
        });
    }
    // The sales order entered under `order` to CUS out of W1, saved and
    // audited, imported whole into a sale: the sale's number.
    QString importOrder(const QString &order, const QString &today)
    {
        sorder::OrderHeader h;
        h.docNo = order;
        h.date = today;
        h.khSn = CUS;
        h.ckSn = W1;
        h.uSn = STAFF;
        qint64 id = 0;
        const QString saved = sorder::saveOrder(h, true, &id);
        EXPECT_EQ(sorder::checkDj(id, saved), "");
        return simport::importWholeOrder({"XS24063010001", today, "默认员工"}, saved, false);
    }
    // The till's bill paid in cash to the amount of its lines: the sale's number.
    QString payAtTill(const QString &no)
    {
        pos::Sale s;
        s.djh = no;
        s.ckSn = W1;
        s.uSn = STAFF;
        s.pay.due = s.pay.cash = num("select sum(ls_zje) from jxc_lsxssp where gl_djh=?", {no});
        return pos::postSale(s).djh;
    }

};

// One road: puts `qty` on a document the way the road does and returns the
// number it stands under; the lines it wrote; the save and audit ("" when
// posted, else the refusal).
enum class Lines { PerUnit, PerBatch, Any };
struct Road {
    const char *name;
    Lines count; // one line per unit added, one per batch, or as the road splits
    std::function<QString(double)> add;
    std::function<QString(const QString &)> lines;
    std::function<QString(const QString &)> post;
};

} // namespace

TEST_F(OutboundBatchesTest, EveryRoadTakesTheBatchesFirstExpiringFirst)
{
    const QString today = "2024-06-30";
    const auto times = [](double qty, const std::function<void()> &f) {
        for (int i = 0; i < int(qty); ++i) f();
    };
    // The till: a scan of the barcode, sold at once.
    const auto tillScan = [&](pos::Till &t) {
        const pos::Lookup l = pos::lookupGoods("6900001", W1);
        ASSERT_TRUE(l.sellAtOnce());
        pos::addLine(t, l.rows, 0);
    };
    const auto tillLines = [&](const QString &no) { return taken("jxc_lsxssp", "ls_zsl", "t_ph", no); };
    const auto tillPay = [&](const QString &no) {
        return refusalOf([&] {
            pos::Sale s;
            s.djh = no;
            s.ckSn = W1;
            s.uSn = STAFF;
            s.pay.due = s.pay.cash = num("select sum(ls_zje) from jxc_lsxssp where gl_djh=?", {no});
            pos::postSale(s);
        });
    };
    const auto tillScans = [&](double qty) {
        pos::Till t{"XS24063010001", W1, {}, {}};
        times(qty, [&] { tillScan(t); });
        return t.djh;
    };
    const auto tillNewQty = [&](double qty) {
        pos::Till t{"XS24063010001", W1, {}, {}};
        tillScan(t);
        pos::PanelInput in;
        in.id = qint64(num("select id from jxc_lsxssp where gl_djh=?", {t.djh}));
        in.gSn = P1;
        in.ckSn = W1;
        in.spyj = in.spdj = 20;
        in.xsl = qty;
        EXPECT_EQ(pos::confirmPanel(t.djh, in), "");
        return t.djh;
    };
    // The sales document.
    const auto saleLines = [&](const QString &no) { return taken("jxc_lsxssp", "ls_zsl", "t_ph", no); };
    const auto saleSave = [&](const QString &no) {
        return refusalOf([&] {
            sale::SaleHeader h{no, today, CUS, "普通客户", W1, "主仓库", STAFF, "默认员工", 0, 0};
            h.account = CASH;
            qint64 id = 0;
            const QString saved = sale::saveSale(h, &id);
            const QString r = sale::checkDj(id, saved, ask);
            if (!r.isEmpty()) throw Refusal(r);
        });
    };
    const auto barcodeBox = [&](double qty) {
        QString no = "XS24063010001";
        times(qty, [&] {
            const sale::ScanResult r = sale::scanBarcode({no, today, W1, CUS, "默认员工"}, "6900001", ask);
            EXPECT_EQ(r.message, "");
            no = r.docNo;
        });
        return no;
    };
    // Stock documents.
    const stockdocs::Head stockHead{"", today, W1, "主仓库", W2, "二号仓库", STAFF, "默认员工", ""};
    const auto stockSave = [&](const DocKind &k, const QString &no) {
        return refusalOf([&] {
            stockdocs::Head h = stockHead;
            h.djh = no;
            const stockdocs::Saved s = stockdocs::save(k, h, "10:00", ask);
            if (!s.audited) throw Refusal(s.notice.isEmpty() ? QStringLiteral("pending") : s.notice);
        });
    };
    const DocKind &db = *docKind("DB");
    const DocKind &bs = stockdocs::damageKind(false);
    // Requisitions and production returns.
    const deptdocs::Head deptHead{"", today, W1, "主仓库", "100001", "默认部门", STAFF, "默认员工", ""};
    const auto deptSave = [&](const DocKind &k, const QString &no) {
        return refusalOf([&] {
            deptdocs::Head h = deptHead;
            h.djh = no;
            const deptdocs::Saved s = deptdocs::save(k, h, "10:00", ask);
            if (!s.audited) throw Refusal(s.notice.isEmpty() ? QStringLiteral("pending") : s.notice);
        });
    };
    const DocKind &ly = deptdocs::requisitionKind();
    const DocKind &st = deptdocs::productionReturnKind();
    // Purchase returns.
    const DocKind &ct = preturn::kind();
    const auto returnLines = [&](const QString &no) { return taken("jxc_thsp", "th_zsl", "t_ph", no); };
    const auto returnSave = [&](const QString &no) {
        return refusalOf([&] {
            preturn::ReturnHeader h{no, today, SUP, "供货商", W1, "主仓库", STAFF, "默认员工"};
            h.account = CASH;
            qint64 id = 0;
            const QString saved = preturn::saveReturn(h, &id);
            const QString r = preturn::checkDj(id, saved, ask);
            if (!r.isEmpty()) throw Refusal(r);
        });
    };
    // A line editor's write: `qty` on the batch it proposes (A0), then the
    // kind's spread of the written row.
    const auto editorLine = [&](double qty) {
        LineValues v;
        v.gSn = P1;
        v.dj = v.taxdj = 20;
        v.sl = qty;
        v.zsl = qty;
        v.je = v.zje = 20 * qty;
        v.dw = "台";
        v.ph = "A0";
        v.yxq = "2025-06-30";
        return v;
    };
    const auto saleEditor = [&](LineEditMode mode, const QString &no, qint64 rowId, double qty) {
        const QString used = writeLine(sale::xs(), mode, rowId, no, today, editorLine(qty), false, true);
        const qint64 id = rowId ? rowId : qint64(::db().lastInsertId());
        sale::spreadEditedLine(mode == LineEditMode::CartAdd || mode == LineEditMode::CartModi, id, W1, used);
        return used;
    };

    const Road roads[] = {
        {"till scans", Lines::PerUnit, tillScans, tillLines, tillPay},
        {"till scans adding up", Lines::PerBatch,
         [&](double qty) {
             csPossk = "1";
             return tillScans(qty);
         },
         tillLines, tillPay},
        {"till new quantity", Lines::PerBatch, tillNewQty, tillLines, tillPay},
        {"sales barcode box", Lines::PerUnit, barcodeBox, saleLines, saleSave},
        {"sales barcode box adding up", Lines::PerBatch,
         [&](double qty) {
             csPossk = "1";
             return barcodeBox(qty);
         },
         saleLines, saleSave},
        {"sales picker quick add", Lines::PerBatch,
         [&](double qty) {
             sale::CartAdd a{P1, W1, CUS, today, "默认员工"};
             a.qty = qty;
             a.docNo = "XS24063010001";
             EXPECT_NE(sale::addCartRow(a), 0);
             return cart::copyTo(sale::xs(), "XS24063010001", today, true, true, false);
         },
         saleLines, saleSave},
        {"transfer quick add", Lines::PerBatch,
         [&](double qty) {
             EXPECT_NE(stockdocs::addTransferCartRow(P1, W1, today, qty, "DB24063010001"), 0);
             return cart::copyTo(db, "DB24063010001", today, true, false, false);
         },
         [&](const QString &no) { return taken("jxc_dbsp", "db_zsl", "t_ph", no); },
         [&](const QString &no) { return stockSave(db, no); }},
        {"transfer barcode", Lines::PerUnit,
         [&](double qty) {
             QString no = "DB24063010001";
             times(qty, [&] {
                 const stockdocs::ScanResult r = stockdocs::scanTransfer(no, today, W1, "6900001", false, ask);
                 EXPECT_EQ(r.message, "");
                 no = r.djh;
             });
             return no;
         },
         [&](const QString &no) { return taken("jxc_dbsp", "db_zsl", "t_ph", no); },
         [&](const QString &no) { return stockSave(db, no); }},
        {"damage quick add", Lines::PerUnit,
         [&](double qty) {
             times(qty, [&] { EXPECT_NE(stockdocs::addDamageCartRow(bs, P1, W1, "BS24063010001"), 0); });
             return cart::copyTo(bs, "BS24063010001", today, true, false, false, "jxc_tempspxf");
         },
         [&](const QString &no) { return taken("jxc_bssp", "bs_sl", "t_ph", no); },
         [&](const QString &no) { return stockSave(bs, no); }},
        {"requisition quick add", Lines::PerUnit,
         [&](double qty) {
             times(qty, [&] { EXPECT_NE(deptdocs::addRequisitionCartRow(P1, W1, today, "LY24063010001"), 0); });
             return cart::copyTo(ly, "LY24063010001", today, true, false, false);
         },
         [&](const QString &no) { return taken("jxc_bmlysp", "ly_zsl", "t_ph2", no); },
         [&](const QString &no) { return deptSave(ly, no); }},
        {"requisition barcode", Lines::PerUnit,
         [&](double qty) {
             QString no = "LY24063010001";
             times(qty, [&] {
                 const docs::ScanResult r = deptdocs::scanRequisition(no, today, W1, "6900001", false, ask);
                 EXPECT_EQ(r.message, "");
                 no = r.docNo;
             });
             return no;
         },
         [&](const QString &no) { return taken("jxc_bmlysp", "ly_zsl", "t_ph2", no); },
         [&](const QString &no) { return deptSave(ly, no); }},
        {"production return quick add", Lines::PerUnit,
         [&](double qty) {
             times(qty, [&] { EXPECT_NE(deptdocs::addProductionCartRow(st, P1, W1, "ST24063010001"), 0); });
             return cart::copyTo(st, "ST24063010001", today, true, false, false);
         },
         [&](const QString &no) { return taken("jxc_scrksp", "sc_sl", "t_ph", no); },
         [&](const QString &no) { return deptSave(st, no); }},
        {"purchase return quick add", Lines::PerUnit,
         [&](double qty) {
             // Beyond what the supplier delivered: the stock rule answers.
             sysParams.returnsOnlySupplied = false;
             times(qty, [&] { EXPECT_NE(preturn::addCartRow(P1, W1, "CT24063010001"), 0); });
             return cart::copyTo(ct, "CT24063010001", today, true, false, false);
         },
         returnLines, returnSave},
        {"purchase return line editor", Lines::PerBatch,
         [&](double qty) {
             sysParams.returnsOnlySupplied = false;
             writeLine(ct, LineEditMode::CartAdd, 0, "CT24063010001", today, editorLine(qty), false, false);
             preturn::spreadEditedLine(true, qint64(::db().lastInsertId()), W1, "CT24063010001");
             return cart::copyTo(ct, "CT24063010001", today, true, false, false);
         },
         returnLines, returnSave},
        {"sales line editor", Lines::PerBatch,
         [&](double qty) {
             saleEditor(LineEditMode::CartAdd, "XS24063010001", 0, qty);
             return cart::copyTo(sale::xs(), "XS24063010001", today, true, true, false);
         },
         saleLines, saleSave},
        {"sales line raised", Lines::PerBatch,
         [&](double qty) {
             const QString no = saleEditor(LineEditMode::DocNew, "XS24063010001", 0, 5);
             const qint64 id = qint64(num("select id from jxc_lsxssp where gl_djh=?", {no}));
             return saleEditor(LineEditMode::DocModi, no, id, qty);
         },
         saleLines, saleSave},
        {"sales line import", Lines::Any,
         [&](double qty) {
             // Rows of 4 as a workbook stages them, none naming a batch.
             for (double left = qty; left > 0; left -= 4) {
                 const double q = std::min(left, 4.0);
                 execSql("insert into jxc_tempspxf2 (g_sn,ts_dj,ts_sl,ts_zsl,ts_je,ts_zje,ts_dzl,ts_tax,ts_taxdj,ts_taxje,"
                         "a_name,dw_name,ghs_sn,t_ph) values (?,20,?,?,?,?,1,0,20,0,?,'台','1','')",
                         {P1, q, q, 20 * q, 20 * q, adminName});
             }
             docimport::CopySpec spec;
             spec.batchesFrom = W1;
             return docimport::copyImportable(sale::xs(), "XS24063010001", today, spec);
         },
         saleLines, saleSave},
        {"gift line editor", Lines::PerBatch,
         [&](double qty) {
             // The editor's new gift on the batch it proposes.
             sale::GiftLine g;
             g.gSn = P1;
             g.ckSn = W1;
             g.date = today;
             g.handler = "默认员工";
             g.docNo = "XS24063010001";
             g.qty = qty;
             const OutboundBatch b = sale::giftProposal(g);
             g.ph = b.ph;
             g.yxq = b.yxq;
             g.scrq = b.scrq;
             g.mjph = b.mjph;
             g.proposed = true;
             EXPECT_EQ(sale::writeGift(g), "");
             // Every share stays the allocation's, for the write to take again.
             EXPECT_EQ(num("select count(*) from jxc_tempspxf2 where ifnull(t_phfp,0)<>1"), 0);
             return cart::copyTo(sale::xs(), "XS24063010001", today, true, true, false);
         },
         saleLines, saleSave},
    };
    struct Case {
        const char *kc; // cs_kc: negative stock refused ("0") or allowed ("1")
        double qty;
        const char *lines;   // what the document's lines take of each batch
        const char *after;   // the batches after the posting; nullptr: refused
    };
    const Case cases[] = {
        {"0", 6, "A0=5 A1=1", "A0=0 A1=4 A2=5"},
        {"1", 6, "A0=5 A1=1", "A0=0 A1=4 A2=5"},
        {"0", 15, "A0=5 A1=5 A2=5", "A0=0 A1=0 A2=0"},
        {"0", 16, "A0=5 A1=5 A2=6", nullptr},
        {"1", 16, "A0=5 A1=5 A2=6", "A0=0 A1=0 A2=-1"},
    };
    const QString before = batches();
    ASSERT_EQ(before, "A0=5 A1=5 A2=5");
    for (const Road &road : roads) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(road.name) + ", cs_kc " + c.kc + ", " + std::to_string(int(c.qty)));
            csKc = QString::fromLatin1(c.kc);
            csPossk = "0";
            const QString no = road.add(c.qty);
            const int batchCount = QString::fromLatin1(c.lines).count('=');
            const QString got = road.lines(no);
            if (road.count == Lines::Any)
                EXPECT_EQ(got.section(" / ", 0, 0), QString::fromLatin1(c.lines));
            else
                EXPECT_EQ(got, QString::fromLatin1(c.lines) + " / " +
                                   QString::number(road.count == Lines::PerBatch ? batchCount : int(c.qty)));
            const QString refusal = road.post(no);
            if (!c.after) {
                EXPECT_NE(refusal, "");
                EXPECT_EQ(batches(), before);
                expectAgreement();
            } else {
                ASSERT_EQ(refusal, "");
                EXPECT_EQ(batches(), QString::fromLatin1(c.after));
                expectAgreement();
                ASSERT_EQ(unCheckDoc(no, ask, UnCheckOptions{.confirm = false}), UnCheckResult::Cancelled);
                EXPECT_EQ(batches(), before);
                expectAgreement();
            }
            // The next case starts from an empty book of documents.
            for (const char *t : {"jxc_lsxssp", "jxc_lsxsd", "jxc_posxssp", "jxc_posxsd", "jxc_dbsp", "jxc_kcdbd", "jxc_bssp",
                                  "jxc_bsd", "jxc_bmlysp", "jxc_bmlyd", "jxc_scrksp", "jxc_scrkd", "jxc_tempspxf",
                                  "jxc_tempspxf2", "jxc_thsp", "jxc_thd"})
                execSql(QStringLiteral("delete from %1").arg(QString::fromLatin1(t)));
        }
    }
}

// Every kind whose goods leave takes the batches the allocation proposed to
// its lines again inside its write, as a sale does: a cart row proposed on A0
// and raised to 6 in the picker's grid leaves A0 5 + A1 1, whether negative
// stock is refused (no refusal while A1 holds it) or allowed (A0 never -1).
TEST_F(OutboundBatchesTest, EveryOutboundKindTakesItsProposedBatchesAgainInItsWrite)
{
    const QString today = "2024-06-30";
    const auto stockSave = [&](const DocKind &k, const QString &no) { return postStockDoc(k, no, today); };
    const auto deptSave = [&](const DocKind &k, const QString &no) { return postDeptDoc(k, no, today); };
    const DocKind &ct = preturn::kind(), &db = *docKind("DB"), &bs = stockdocs::damageKind(false);
    const DocKind &ly = deptdocs::requisitionKind(), &st = deptdocs::productionReturnKind(), &kb = splitdocs::bundleKind();
    struct Kind {
        const char *name;
        const DocKind &k;
        QString cart, no;
        std::function<void(const QString &)> add; // one unit into the cart under the number, proposed
        std::function<QString(const QString &)> post;
        const char *qty, *ph; // the lines' base quantity and batch columns
    };
    const Kind kinds[] = {
        {"purchase return", ct, cart::kTable, "CT24063010001",
         [&](const QString &no) {
             sysParams.returnsOnlySupplied = false;
             EXPECT_NE(preturn::addCartRow(P1, W1, no), 0);
         },
         [&](const QString &no) { return postReturn(no, today); },
         "th_zsl", "t_ph"},
        {"transfer", db, cart::kTable, "DB24063010001",
         [&](const QString &no) { EXPECT_NE(stockdocs::addTransferCartRow(P1, W1, today, 1, no), 0); },
         [&](const QString &no) { return stockSave(db, no); }, "db_zsl", "t_ph"},
        {"damage", bs, "jxc_tempspxf", "BS24063010001",
         [&](const QString &no) { EXPECT_NE(stockdocs::addDamageCartRow(bs, P1, W1, no), 0); },
         [&](const QString &no) { return stockSave(bs, no); }, "bs_sl", "t_ph"},
        {"requisition", ly, cart::kTable, "LY24063010001",
         [&](const QString &no) { EXPECT_NE(deptdocs::addRequisitionCartRow(P1, W1, today, no), 0); },
         [&](const QString &no) { return deptSave(ly, no); }, "ly_zsl", "t_ph2"},
        {"production return", st, cart::kTable, "ST24063010001",
         [&](const QString &no) { EXPECT_NE(deptdocs::addProductionCartRow(st, P1, W1, no), 0); },
         [&](const QString &no) { return deptSave(st, no); }, "sc_sl", "t_ph"},
        {"bundle parts", kb, "jxc_tempspxf", "KB24063010001",
         [&](const QString &no) { EXPECT_EQ(splitdocs::addComponentCartRow(P1, W1, today, no, 15), ""); },
         [&](const QString &no) {
             return refusalOf([&] {
                 splitdocs::Head h{no, today, W1, STAFF, P2, "体温计", 0, 1, "", "", "", "", ""};
                 const splitdocs::Saved s = splitdocs::save(kb, h, "10:00");
                 if (!s.audited) throw Refusal(s.notice.isEmpty() ? QStringLiteral("pending") : s.notice);
             });
         },
         "kb_sl", "t_ph"},
    };
    for (const Kind &kind : kinds) {
        for (const char *kc : {"0", "1"}) {
            SCOPED_TRACE(std::string(kind.name) + ", cs_kc " + kc);
            csKc = QLatin1String(kc);
            kind.add(kind.no);
            const qint64 row = qint64(num(QStringLiteral("select max(id) from %1").arg(kind.cart)));
            ASSERT_EQ(text(QStringLiteral("select t_ph from %1 where id=?").arg(kind.cart), {row}), "A0");
            ASSERT_EQ(cart::setChange(row, "sl", "6", cart::Rounding::TwoStep, kind.cart), "");
            const QString no = cart::copyTo(kind.k, kind.no, today, true, false, false, kind.cart);
            ASSERT_EQ(kind.post(no), "");
            EXPECT_EQ(taken(QString::fromLatin1(kind.k.lines), QString::fromLatin1(kind.qty), QString::fromLatin1(kind.ph), no),
                      "A0=5 A1=1 / 2");
            EXPECT_EQ(batches(), "A0=0 A1=4 A2=5");
            expectAgreement();
            ASSERT_EQ(unCheckDoc(no, ask, UnCheckOptions{.confirm = false}), UnCheckResult::Cancelled);
            EXPECT_EQ(batches(), "A0=5 A1=5 A2=5");
            clearStockDocs();
        }
    }
}

// A batch the operator picks in a kind's line editor over the one the
// picker proposed (A0), on a cart row, on the entry's line or on a pending
// document's line, is the batch that leaves: the audit takes A2, not A0.
TEST_F(OutboundBatchesTest, ABatchPickedInTheLineEditorLeavesAsPicked)
{
    const QString today = "2024-06-30";
    csShdj = "0"; // saved pending; audited by auditDoc
    sysParams.returnsOnlySupplied = false;
    const ResultSet a2 = openSelect("select t_ph,ifnull(t_yxq,''),ifnull(t_scrq,''),ifnull(t_mjph,'') from jxc_tkc where g_sn=? "
                                    "and ck_sn=? and t_ph='A2'",
                                    {P1, W1});
    ASSERT_EQ(a2.rowCount(), 1);
    const QString ph = a2.text(0, 0), yxq = a2.text(0, 1), scrq = a2.text(0, 2), mjph = a2.text(0, 3);
    const QString unit = text("select dw_name from jxc_goods where g_sn=?", {P1});
    enum class Where { Cart, Entry, Pending };
    const auto generic = [&](const DocKind &k, Where w, qint64 row, const QString &no) {
        LineValues v;
        v.gSn = P1;
        v.dj = v.taxdj = v.zje = v.je = 10;
        v.sl = v.zsl = 1;
        v.dw = unit;
        v.ph = ph;
        v.yxq = yxq;
        v.scrq = scrq;
        v.mjph = mjph;
        const LineEditMode m = w == Where::Cart ? LineEditMode::CartModi : w == Where::Entry ? LineEditMode::DocModi : LineEditMode::PendingModi;
        return refusalOf([&] { writeLine(k, m, row, no, today, v, false, false); });
    };
    const DocKind &ct = preturn::kind(), &db = *docKind("DB"), &bs = stockdocs::damageKind(false);
    const DocKind &ly = deptdocs::requisitionKind(), &st = deptdocs::productionReturnKind(), &kb = splitdocs::bundleKind();
    const auto stockSave = [&](const DocKind &k, const QString &no) {
        return stockdocs::save(k, {no, today, W1, "主仓库", W2, "二号仓库", STAFF, "默认员工", ""}, "10:00", ask).id;
    };
    const auto deptSave = [&](const DocKind &k, const QString &no) {
        return deptdocs::save(k, {no, today, W1, "主仓库", "100001", "默认部门", STAFF, "默认员工", ""}, "10:00", ask).id;
    };
    struct Kind {
        const char *name;
        const DocKind &k;
        QString cart, no;
        std::function<void(const QString &)> add;   // one unit into the cart, proposed
        std::function<qint64(const QString &)> save; // saved pending: its header row
        std::function<QString(Where, qint64, const QString &)> pick; // the line's batch made A2 in the kind's editor
        const char *qty, *ph; // the lines' base quantity and batch columns
    };
    const Kind kinds[] = {
        {"purchase return", ct, cart::kTable, "CT24063010001", [&](const QString &no) { EXPECT_NE(preturn::addCartRow(P1, W1, no), 0); },
         [&](const QString &no) {
             preturn::ReturnHeader h{no, today, SUP, "供货商", W1, "主仓库", STAFF, "默认员工"};
             h.account = CASH;
             qint64 id = 0;
             preturn::saveReturn(h, &id);
             return id;
         },
         [&](Where w, qint64 row, const QString &no) { return generic(ct, w, row, no); }, "th_zsl", "t_ph"},
        {"production return", st, cart::kTable, "ST24063010001",
         [&](const QString &no) { EXPECT_NE(deptdocs::addProductionCartRow(st, P1, W1, no), 0); },
         [&](const QString &no) { return deptSave(st, no); }, [&](Where w, qint64 row, const QString &no) { return generic(st, w, row, no); },
         "sc_sl", "t_ph"},
        {"transfer", db, cart::kTable, "DB24063010001",
         [&](const QString &no) { EXPECT_NE(stockdocs::addTransferCartRow(P1, W1, today, 1, no), 0); },
         [&](const QString &no) { return stockSave(db, no); },
         [&](Where w, qint64 row, const QString &no) {
             using M = stockdocs::TransferLineMode;
             return stockdocs::writeTransferLine(w == Where::Cart ? M::CartModi : w == Where::Entry ? M::Line : M::PendingLine, row,
                                                 {P1, 1, 10, 20, 1, unit, {}, 0, ph, yxq, scrq, mjph, no});
         },
         "db_zsl", "t_ph"},
        {"damage", bs, "jxc_tempspxf", "BS24063010001", [&](const QString &no) { EXPECT_NE(stockdocs::addDamageCartRow(bs, P1, W1, no), 0); },
         [&](const QString &no) { return stockSave(bs, no); },
         [&](Where w, qint64 row, const QString &no) {
             using M = stockdocs::DamageLineMode;
             return stockdocs::writeDamageLine(bs, w == Where::Cart ? M::CartModi : w == Where::Entry ? M::Line : M::PendingLine, row,
                                               {P1, 1, 10, {}, {}, 0, ph, yxq, scrq, mjph, no});
         },
         "bs_sl", "t_ph"},
        {"requisition", ly, cart::kTable, "LY24063010001",
         [&](const QString &no) { EXPECT_NE(deptdocs::addRequisitionCartRow(P1, W1, today, no), 0); },
         [&](const QString &no) { return deptSave(ly, no); },
         [&](Where w, qint64 row, const QString &no) {
             using M = deptdocs::LineMode;
             return deptdocs::writeRequisitionLine(w == Where::Cart ? M::CartModi : w == Where::Entry ? M::Line : M::PendingLine, row,
                                                   {P1, 1, 10, 1, unit, {}, {}, 0, ph, yxq, scrq, mjph, no});
         },
         "ly_zsl", "t_ph2"},
        {"bundle parts", kb, "jxc_tempspxf", "KB24063010001",
         [&](const QString &no) { EXPECT_EQ(splitdocs::addComponentCartRow(P1, W1, today, no, 15), ""); },
         [&](const QString &no) {
             return splitdocs::save(kb, {no, today, W1, STAFF, P2, "体温计", 0, 1, "", "", "", "", ""}, "10:00").id;
         },
         [&](Where w, qint64 row, const QString &no) {
             using M = splitdocs::LineMode;
             return splitdocs::writeLine(kb, w == Where::Cart ? M::CartModi : w == Where::Entry ? M::Line : M::PendingLine, row,
                                         {P1, W1, 1, 10, ph, yxq, scrq, mjph, {}, 0, no});
         },
         "kb_sl", "t_ph"},
    };
    for (const Kind &kind : kinds) {
        for (const Where w : {Where::Cart, Where::Entry, Where::Pending}) {
            SCOPED_TRACE(std::string(kind.name) + (w == Where::Cart ? ", cart row" : w == Where::Entry ? ", entry line" : ", pending line"));
            const QString lines = QString::fromLatin1(kind.k.lines), batch = QString::fromLatin1(kind.ph);
            kind.add(kind.no);
            const qint64 cartRow = qint64(num(QStringLiteral("select max(id) from %1").arg(kind.cart)));
            ASSERT_EQ(text(QStringLiteral("select t_ph||'/'||t_phfp from %1 where id=?").arg(kind.cart), {cartRow}), "A0/1");
            if (w == Where::Cart) ASSERT_EQ(kind.pick(w, cartRow, kind.no), "");
            const QString no = cart::copyTo(kind.k, kind.no, today, true, false, false, kind.cart);
            const auto line = [&] { return qint64(num(QStringLiteral("select max(id) from %1 where gl_djh=?").arg(lines), {no})); };
            if (w == Where::Entry) ASSERT_EQ(kind.pick(w, line(), no), "");
            const qint64 id = kind.save(no);
            ASSERT_NE(id, 0);
            if (w == Where::Pending) ASSERT_EQ(kind.pick(w, line(), QString()), "");
            EXPECT_EQ(text(QStringLiteral("select %1||'/'||ifnull(t_phfp,0) from %2 where gl_djh=?").arg(batch, lines), {no}), "A2/0");
            ASSERT_TRUE(auditDoc(id, no, ask).posted());
            EXPECT_EQ(taken(lines, QString::fromLatin1(kind.qty), batch, no), "A2=1 / 1");
            EXPECT_EQ(batches(), "A0=5 A1=5 A2=4");
            expectAgreement();
            ASSERT_EQ(unCheckDoc(no, ask, UnCheckOptions{.confirm = false}), UnCheckResult::Cancelled);
            EXPECT_EQ(batches(), "A0=5 A1=5 A2=5");
            clearStockDocs();
        }
    }
}

// A header edit of an audited document (a note, an invoice number) posts it
// again with the batches its goods left from: neither A0 expired since
// (expired sales allowed or refused) nor an earlier-expiring Z0 received
// since moves it; a till sale's bill, its sale and the ledger keep naming
// one batch. Moved to another warehouse, the goods leave from there.
TEST_F(OutboundBatchesTest, AHeaderEditPostsAgainFromTheBatchesTheGoodsLeftFrom)
{
    const QString today = "2024-06-30";
    csKc = "0";
    struct Kind {
        const char *name;
        std::function<QString()> post; // one unit, proposed A0, audited: the number
        const char *lines, *qty;
    };
    const Kind kinds[] = {
        {"sale",
         [&] {
             sale::CartAdd a{P1, W1, CUS, today, "默认员工"};
             a.docNo = "XS24063010001";
             EXPECT_NE(sale::addCartRow(a), 0);
             const QString no = cart::copyTo(sale::xs(), a.docNo, today, true, true, false);
             sale::SaleHeader h{no, today, CUS, "普通客户", W1, "主仓库", STAFF, "默认员工", 0, 0};
             h.settle = 1;
             h.account = CASH;
             qint64 id = 0;
             const QString saved = sale::saveSale(h, &id);
             EXPECT_EQ(sale::checkDj(id, saved, ask), "");
             return saved;
         },
         "jxc_lsxssp", "ls_zsl"},
        {"till sale",
         [&] {
             pos::Till t{"XS24063010001", W1, {}, {}};
             pos::addLine(t, pos::lookupGoods("6900001", W1).rows, 0);
             return payAtTill(t.djh);
         },
         "jxc_lsxssp", "ls_zsl"},
        {"purchase return",
         [&] {
             sysParams.returnsOnlySupplied = false;
             EXPECT_NE(preturn::addCartRow(P1, W1, "CT24063010001"), 0);
             const QString no = cart::copyTo(preturn::kind(), "CT24063010001", today, true, false, false);
             preturn::ReturnHeader h{no, today, SUP, "供货商", W1, "主仓库", STAFF, "默认员工"};
             h.account = CASH;
             qint64 id = 0;
             const QString saved = preturn::saveReturn(h, &id);
             EXPECT_EQ(preturn::checkDj(id, saved, ask), "");
             return saved;
         },
         "jxc_thsp", "th_zsl"},
    };
    struct Since {
        const char *name;
        bool refuseExpired;
        std::function<void()> happen;
        QString ck;        // the warehouse the edit names
        const char *batch; // the batch the document's goods leave from after the edit
        const char *after; // the batches of the main warehouse after it
    };
    const auto expireA0 = [] { setFixedNow(QDateTime(QDate(2025, 8, 1), QTime(10, 0))); };
    const auto receive = [&](const QString &ck, const char *ph, const char *yxq) {
        return [&, ck, ph, yxq] {
            addReceipt({"CJ24063010002", "2024-06-30 11:00", ck, {}, 50, 50},
                       {{P1, 5, 5, 10, 50, -1, QString::fromLatin1(ph), QString::fromLatin1(yxq)}});
            EXPECT_EQ(auditCj("CJ24063010002"), "");
        };
    };
    const Since since[] = {
        {"A0 expired, expired sales allowed", false, expireA0, W1, "A0", "A0=4 A1=5 A2=5"},
        {"A0 expired, expired sales refused", true, expireA0, W1, "A0", "A0=4 A1=5 A2=5"},
        {"Z0 received, expiring first", false, receive(W1, "Z0", "2024-12-31"), W1, "A0", "A0=4 A1=5 A2=5 Z0=5"},
        {"moved to the second warehouse", false, receive(W2, "B9", "2026-01-31"), W2, "B9", "A0=5 A1=5 A2=5"},
        // Expired sales allowed, and asked: the goods leave from the only
        // batch there, expired (not the batch of the first warehouse).
        {"moved to a warehouse holding only an expired batch", false, receive(W2, "E0", "2024-01-31"), W2, "E0",
         "A0=5 A1=5 A2=5"},
    };
    for (const Kind &kind : kinds) {
        for (const Since &s : since) {
            SCOPED_TRACE(std::string(kind.name) + ", " + s.name);
            setFixedNow(QDateTime(QDate(2024, 6, 30), QTime(10, 0)));
            sysParams.refuseExpiredSale = s.refuseExpired;
            const QString lines = QString::fromLatin1(kind.lines), qty = QString::fromLatin1(kind.qty);
            const QString no = kind.post();
            ASSERT_EQ(taken(lines, qty, "t_ph", no), "A0=1 / 1");
            s.happen();
            const hedit::Header open = hedit::load(no);
            ASSERT_TRUE(open.audited);
            hedit::Header e = open;
            e.storedDate = open.date();
            e.ckSn = s.ck;
            e.note = QStringLiteral("补开发票");
            e.invoiceNo = QStringLiteral("FP0001");
            ASSERT_EQ(refusalOf([&] { EXPECT_EQ(hedit::save(open, e, ask), no); }), "");
            EXPECT_EQ(text("select group_concat(n) from (select gl_djh||'/'||ifnull(th_note,'') as n from jxc_thd union all "
                           "select gl_djh||'/'||ifnull(ls_note,'') from jxc_lsxsd)"),
                      no + "/补开发票");
            const QString batch = QString::fromLatin1(s.batch);
            EXPECT_EQ(taken(lines, qty, "t_ph", no), batch + "=1 / 1");
            EXPECT_EQ(text("select group_concat(ck_sn||':'||t_ph) from jxc_goodslist where gl_djh=?", {no}), s.ck + ":" + batch);
            // The till's bill of a sale whose goods stay where they left.
            if (kind.name == std::string("till sale") && s.ck == W1)
                EXPECT_EQ(text("select group_concat(t_ph) from jxc_posxssp where gl_djh=?", {no}), "A0");
            EXPECT_EQ(batches(), s.after);
            expectAgreement();
            ASSERT_EQ(unCheckDoc(no, ask, UnCheckOptions{.confirm = false}), UnCheckResult::Cancelled);
            if (num("select count(*) from jxc_jhd where gl_djh='CJ24063010002'") > 0) {
                ASSERT_EQ(unCheckDoc("CJ24063010002", ask, UnCheckOptions{.confirm = false}), UnCheckResult::Cancelled);
                execSql("delete from jxc_jhsp where gl_djh='CJ24063010002'");
                execSql("delete from jxc_jhd where gl_djh='CJ24063010002'");
                execSql("delete from jxc_tkc where t_ph in ('Z0','B9','E0')");
            }
            for (const char *t : {"jxc_lsxssp", "jxc_lsxsd", "jxc_posxssp", "jxc_posxsd", "jxc_thsp", "jxc_thd"})
                execSql(QStringLiteral("delete from %1").arg(QString::fromLatin1(t)));
            EXPECT_EQ(batches(), "A0=5 A1=5 A2=5");
        }
    }
    setFixedNow(QDateTime(QDate(2024, 6, 30), QTime(10, 0)));
}

// Roads that propose without posting, or refuse rather than go below zero:
// each unit takes the first-expiring batch still holding it after what the
// document or cart takes already.
TEST_F(OutboundBatchesTest, OrderScansBundleAddsAndTheLineEditorTakeTheNextBatch)
{
    const QString today = "2024-06-30";
    const auto lines = [&](const QString &table, const QString &qty, const QString &where) {
        return text(QStringLiteral("select group_concat(f,' ') from (select t_ph||'='||sum(%2) as f from %1 where %3 "
                                   "group by t_ph order by t_ph)")
                        .arg(table, qty, where));
    };
    // The sales order by barcode: six scans.
    QString no = "XD24063010001";
    for (int i = 0; i < 6; ++i) {
        const docs::ScanResult r = sorder::scanBarcode({no, today, W1, CUS}, "6900001", ask);
        ASSERT_EQ(r.message, "");
        no = r.docNo;
    }
    EXPECT_EQ(lines("jxc_xssp", "ls_zsl", "gl_djh='" + no + "'"), "A0=5 A1=1");

    // The bundle's component add: one unit per add after what the
    // document's lines of that warehouse take (4 of A0; a line of another
    // warehouse takes nothing here), refused only when the batches hold no more.
    const QString kb = "KB24063010001";
    execSql("insert into jxc_kbsp (gl_djh,g_sn,kb_sl,ck_sn,a_name,t_ph,t_yxq) values (?,?,4,?,?,'A0','2025-06-30')",
            {kb, P1, W1, adminName});
    execSql("insert into jxc_kbsp (gl_djh,g_sn,kb_sl,ck_sn,a_name,t_ph,t_yxq) values (?,?,5,?,?,'A1','2026-12')", {kb, P1, W2, adminName});
    for (int i = 0; i < 11; ++i) ASSERT_EQ(splitdocs::addComponentCartRow(P1, W1, today, kb, 15), "") << i;
    EXPECT_EQ(lines("jxc_tempspxf", "ts_sl", "1=1"), "A0=1 A1=5 A2=5");
    EXPECT_EQ(splitdocs::addComponentCartRow(P1, W1, today, kb, 15), "被捆绑商品的数量不不足，不能添加！");
    execSql("delete from jxc_tempspxf");
    execSql("delete from jxc_kbsp");

    // The sales line editor's check of 6 on the proposed A0: the batches
    // hold it; 16 is short by cs_kc.
    for (const char *kc : {"0", "1"}) {
        csKc = QLatin1String(kc);
        sale::LineCheck c;
        c.gSn = P1;
        c.price = 20;
        c.qty = 6;
        c.stock = 5; // A0's, as the editor shows it
        c.ph = "A0";
        c.yxq = "2025-06";
        c.cart = true;
        c.docNo = "XS24063010001";
        c.spreads = true;
        c.ckSn = W1;
        c.stored = {"A0", "", "2025-06-30", ""};
        const OutboundBatch proposed = sale::proposedBatch(P1, W1, true, c.docNo);
        EXPECT_EQ(proposed.ph, "A0");
        ScriptedPrompter prompts;
        bool declined = false;
        EXPECT_EQ(sale::checkLine(c, prompts, &declined), "") << kc;
        EXPECT_FALSE(declined);
        EXPECT_TRUE(prompts.asked().empty());
        c.qty = 16;
        if (kc == QLatin1String("1")) prompts.expect(sale::kShortAsk, false);
        EXPECT_EQ(sale::checkLine(c, prompts, &declined), kc == QLatin1String("0") ? sale::kShortRefused : QString()) << kc;
        EXPECT_EQ(declined, kc == QLatin1String("1"));
    }
}

// A gift redemption beyond every batch: the rest on the last batch, no
// batchless stock row.
TEST_F(OutboundBatchesTest, GiftRedemptionTakesTheBatchesAndGoesBelowOnTheLast)
{
    execSql("update jxc_goods set g_zpjf=0 where g_sn=?", {P1});
    csKc = "1";
    QString djh = members::newRedemptionNumber();
    ASSERT_EQ(members::addGiftLine(djh, {P1, 0, 15}, true), "");
    ASSERT_EQ(members::setGiftQuantity(djh, qint64(num("select id from jxc_dhzp where gl_djh=?", {djh})), 16), "");
    members::Redemption r{djh, "", true, false, W1};
    ASSERT_EQ(members::confirmRedemption(r, ask), members::RedeemOutcome::Done);
    EXPECT_EQ(batches(), "A0=0 A1=0 A2=-1");
    EXPECT_EQ(text("select group_concat(f,' ') from (select t_ph||'='||gl_sl as f from jxc_goodslist where gl_djh=? "
                   "order by id)",
                   {r.djh}),
              "A0=5 A1=5 A2=6");
    expectAgreement();
}

// Returned goods go back under the batches the customer bought, never more
// into a batch than was bought from it, on every road; more than the
// customer bought in all is refused and adds nothing.
TEST_F(OutboundBatchesTest, ReturnsGoBackUnderTheBatchesBought)
{
    const QString today = "2024-06-30";
    csKc = "0";
    sellSix(today);
    ASSERT_EQ(batches(), "A0=0 A1=4 A2=5");
    const DocKind &xt = sreturn::kind();
    const QString XT = "XT24063010001";
    const auto returned = [&](const QString &table, const QString &qty, const QString &where, const QString &no) {
        return text(QStringLiteral("select group_concat(f,' ') from (select ifnull(t_ph,'')||'='||sum(%2) as f from %1 where %3 "
                                   "group by t_ph order by t_ph)")
                        .arg(table, qty, where),
                    {no});
    };
    const auto cartTakes = [&](const QString &) { return returned("jxc_tempspxf2", "ts_zsl", "a_name=?", adminName); };
    const auto lineTakes = [&](const QString &no) { return returned("jxc_xsthsp", "th_zsl", "gl_djh=?", no); };
    // A scan of the barcode box: "" or the refusal; the number in `no`.
    const auto scan = [&](QString &no) {
        const sreturn::ScanResult r = sreturn::scanBarcode({no, today, W1, CUS}, "6900001");
        if (r.message.isEmpty()) no = r.docNo;
        return r.message;
    };
    // The line editor: a line of 1 on A1, picked by hand, raised to `qty`
    // as the editor writes it (refused: nothing stays).
    qint64 editorRow = 0;
    const auto editorWrite = [&](double qty) {
        return refusalOf([&] {
            LineValues v;
            v.gSn = P1;
            v.dj = v.taxdj = 20;
            v.sl = v.zsl = qty;
            v.je = v.zje = 20 * qty;
            v.dw = "台";
            v.ph = "A1";
            v.yxq = "2026-12";
            Transaction tx(::db());
            writeLine(xt, editorRow ? LineEditMode::CartModi : LineEditMode::CartAdd, editorRow, XT, today, v, false, false);
            const qint64 id = editorRow ? editorRow : qint64(::db().lastInsertId());
            sreturn::spreadEditedLine(true, id, CUS, XT);
            tx.commit();
            editorRow = id;
        });
    };
    struct ReturnRoad {
        const char *name;
        // Adds the next unit (or raises the line by one): "" or the refusal.
        std::function<QString(QString &)> addOne;
        std::function<QString(const QString &)> takes;
        bool cart; // copied into the return's lines before the save
    };
    const ReturnRoad roads[] = {
        {"picker quick add", [&](QString &) { return refusalOf([&] { sreturn::addCartRow(P1, W1, CUS, today, XT); }); }, cartTakes,
         true},
        {"barcode box", scan, lineTakes, false},
        {"barcode box adding up",
         [&](QString &no) {
             csPossk = "1";
             return scan(no);
         },
         lineTakes, false},
        {"line editor raised",
         [&](QString &) {
             // The row the editor wrote raised by one (the rows it spread to stay).
             return editorWrite(editorRow ? num("select ts_sl from jxc_tempspxf2 where id=?", {editorRow}) + 1 : 1);
         },
         cartTakes, true},
    };
    struct Case {
        double before; // returned and audited earlier: A0 so many
        int adds;      // units added before the refusal
        const char *takes;
    };
    const Case cases[] = {
        {0, 6, "A0=5 A1=1"},
        {2, 4, "A0=3 A1=1"},
    };
    for (const Case &c : cases) {
        QString earlier;
        if (c.before > 0) {
            // An audited return of A0 picked by hand.
            LineValues v;
            v.gSn = P1;
            v.dj = v.taxdj = 20;
            v.sl = v.zsl = c.before;
            v.je = v.zje = 20 * c.before;
            v.dw = "台";
            v.ph = "A0";
            v.yxq = "2025-06-30";
            earlier = writeLine(xt, LineEditMode::DocNew, 0, "XT24063010009", today, v, false, false);
            qint64 id = 0;
            sreturn::ReturnHeader h{earlier, today, CUS, "普通客户", W1, "主仓库", STAFF, "默认员工"};
            earlier = sreturn::saveReturn(h, &id);
            ASSERT_EQ(sreturn::checkDj(id, earlier), "");
        }
        const QString start = batches();
        for (const ReturnRoad &road : roads) {
            SCOPED_TRACE(std::string(road.name) + ", returned before " + std::to_string(int(c.before)));
            csPossk = "0";
            editorRow = 0;
            QString no = XT;
            for (int i = 0; i < c.adds; ++i) ASSERT_EQ(road.addOne(no), "") << i;
            const QString taken = road.takes(no);
            EXPECT_EQ(taken, QString::fromLatin1(c.takes));
            // One more than bought: refused in the system's words, nothing added.
            EXPECT_EQ(road.addOne(no), sreturn::kQtyAboveSold);
            EXPECT_EQ(road.takes(no), taken);
            if (road.cart) no = cart::copyTo(xt, XT, today, true, false, false);
            EXPECT_EQ(num("select count(*) from jxc_xsthsp where gl_djh=? and ifnull(t_ph,'')=''", {no}), 0);
            // Saved and audited: every batch back to what it held before the sale.
            qint64 id = 0;
            sreturn::ReturnHeader h{no, today, CUS, "普通客户", W1, "主仓库", STAFF, "默认员工"};
            const QString saved = sreturn::saveReturn(h, &id);
            ASSERT_EQ(sreturn::checkDj(id, saved), "");
            EXPECT_EQ(batches(), "A0=5 A1=5 A2=5");
            expectAgreement();
            ASSERT_EQ(unCheckDoc(saved, ask, UnCheckOptions{.confirm = false}), UnCheckResult::Cancelled);
            EXPECT_EQ(batches(), start);
            execSql("delete from jxc_xsthsp where gl_djh=?", {saved});
            execSql("delete from jxc_xsthd where gl_djh=?", {saved});
            cart::clear();
        }
        if (!earlier.isEmpty()) ASSERT_EQ(unCheckDoc(earlier, ask, UnCheckOptions{.confirm = false}), UnCheckResult::Cancelled);
    }

    // A product the customer never bought goes back as before: under the
    // warehouse's first-expiring batch, any quantity.
    execSql("update jxc_lsxsd set kh_sn='999999'");
    const QVector<BatchShare> never = sreturn::returnShares(P1, W1, CUS, 20, 1, XT);
    ASSERT_EQ(never.size(), 1);
    EXPECT_EQ(never.first().ph, "A1");
    EXPECT_EQ(never.first().qty, 20);
}

// Two clerks return the same customer's goods at once: the return saved
// (or audited) last takes back under each batch only what the other left
// of it, and more than the customer bought in all is refused with nothing
// written.
TEST_F(OutboundBatchesTest, ReturnsOfTheSameBatchesAtTwoWorkstations)
{
    const QString today = "2024-06-30";
    csKc = "0";
    sellSix(today); // A0 5 + A1 1
    const DocKind &xt = sreturn::kind();
    struct Case {
        int otherUnits;       // the other clerk's quick adds, saved and audited meanwhile
        bool savedBefore;     // this return saved before the other's audit (audited after it)
        const char *refusal;  // this return's save or audit
        const char *lines;    // this return's lines after it
        const char *after;    // the batches after both
    };
    const Case cases[] = {
        {2, false, "", "A0=3", "A0=4 A1=5 A2=5"},
        {2, true, "", "A0=3", "A0=4 A1=5 A2=5"},
        {4, false, "退货数量不能大于销售数量！", "A0=2 A1=1", "A0=3 A1=5 A2=5"},
        {4, true, "退货数量不能大于销售数量！", "A0=2 A1=1", "A0=3 A1=5 A2=5"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.otherUnits) + (c.savedBefore ? ", saved before" : ", saved after"));
        const QString start = batches();
        // This clerk's three units: A1's one, then A0's.
        for (int i = 0; i < 3; ++i) ASSERT_NE(sreturn::addCartRow(P1, W1, CUS, today, "XT24063010001"), 0);
        const QString mine = cart::copyTo(xt, "XT24063010001", today, true, false, false);
        sreturn::ReturnHeader h{mine, today, CUS, "普通客户", W1, "主仓库", STAFF, "默认员工"};
        qint64 id = 0;
        QString saved;
        if (c.savedBefore) saved = sreturn::saveReturn(h, &id);
        // Meanwhile at the other workstation, under the same operator name.
        Workstation other(adminName);
        QString theirs;
        other.run([&] {
            for (int i = 0; i < c.otherUnits; ++i) ASSERT_NE(sreturn::addCartRow(P1, W1, CUS, today, "XT24063010002"), 0);
            theirs = cart::copyTo(xt, "XT24063010002", today, true, false, false);
            sreturn::ReturnHeader o{theirs, today, CUS, "普通客户", W1, "主仓库", STAFF, "默认员工"};
            qint64 oid = 0;
            theirs = sreturn::saveReturn(o, &oid);
            ASSERT_EQ(sreturn::checkDj(oid, theirs), "");
        });
        QString refusal;
        if (c.savedBefore) {
            refusal = sreturn::checkDj(id, saved);
        } else {
            refusal = refusalOf([&] { saved = sreturn::saveReturn(h, &id); });
            if (refusal.isEmpty()) refusal = sreturn::checkDj(id, saved);
        }
        EXPECT_EQ(refusal, QString::fromUtf8(c.refusal));
        EXPECT_EQ(text("select group_concat(f,' ') from (select t_ph||'='||sum(th_zsl) as f from jxc_xsthsp where gl_djh=? "
                       "group by t_ph order by t_ph)",
                       {mine}),
                  QString::fromLatin1(c.lines));
        EXPECT_EQ(batches(), QString::fromLatin1(c.after));
        if (*c.refusal && !c.savedBefore) EXPECT_EQ(num("select count(*) from jxc_xsthd where gl_djh=?", {mine}), 0);
        expectAgreement();
        // Both undone for the next case.
        for (const QString &no : {saved, theirs})
            if (!no.isEmpty() && num("select count(*) from jxc_xsthd where gl_djh=? and th_status=1", {no}) > 0)
                ASSERT_EQ(unCheckDoc(no, ask, UnCheckOptions{.confirm = false}), UnCheckResult::Cancelled);
        EXPECT_EQ(batches(), start);
        execSql("delete from jxc_xsthsp");
        execSql("delete from jxc_xsthd");
        cart::clear();
    }
}

// What another workstation of the operator entered under the number this
// window's return still shows is not this return's: its proposal counts
// only the window's own lines as coming back.
TEST_F(OutboundBatchesTest, AReturnsProposalCountsOnlyTheWindowsOwnLines)
{
    const QString today = "2024-06-30";
    sellSix(today); // A0 5 + A1 1
    const QString no = "XT24063010001";
    Workstation other(adminName);
    other.run([&] {
        ASSERT_NE(sreturn::addCartRow(P1, W1, CUS, today, no), 0);
        ASSERT_EQ(cart::copyTo(sreturn::kind(), no, today, true, false, false), no);
    });
    ASSERT_EQ(text("select group_concat(t_ph) from jxc_xsthsp where gl_djh=?", {no}), "A1");
    const qint64 row = sreturn::addCartRow(P1, W1, CUS, today, no);
    ASSERT_NE(row, 0);
    EXPECT_EQ(text("select t_ph from jxc_tempspxf2 where id=?", {row}), "A1");
    cart::clear();
    execSql("delete from jxc_xsthsp");
}

// A box of 10 at 0 quantity decimals from batches holding 5 pieces each:
// no batch gives a whole box, so the box goes in pieces over the batches
// (A0 5 + A1 5) rather than one batch going below zero.
TEST_F(OutboundBatchesTest, ABoxNoBatchHoldsGoesInPiecesOverTheBatches)
{
    const QString today = "2024-06-30";
    const QString baseUnit = boxOfTen();
    const auto lines = [&](const QString &no) {
        return text("select group_concat(f,' ') from (select t_ph||'='||ls_sl||dw_name||'/'||ls_zsl as f from jxc_lsxssp "
                    "where gl_djh=? order by t_ph)",
                    {no});
    };
    struct BoxRoad {
        const char *name;
        std::function<QString()> scan; // the number the line stands under
        std::function<QString(const QString &)> post;
    };
    const BoxRoad roads[] = {
        {"till",
         scanBoxAtTill,
         [&](const QString &no) { return refusalOf([&] { payAtTill(no); }); }},
        {"sales barcode box",
         [&] {
             const sale::ScanResult r = sale::scanBarcode({"XS24063010001", today, W1, CUS, "默认员工"}, "6900010", ask);
             EXPECT_EQ(r.message, "");
             return r.docNo;
         },
         [&](const QString &no) {
             return refusalOf([&] {
                 sale::SaleHeader h{no, today, CUS, "普通客户", W1, "主仓库", STAFF, "默认员工", 0, 0};
                 h.account = CASH;
                 qint64 id = 0;
                 const QString saved = sale::saveSale(h, &id);
                 const QString r = sale::checkDj(id, saved, ask);
                 if (!r.isEmpty()) throw Refusal(r);
             });
         }},
    };
    for (const BoxRoad &road : roads) {
        for (const char *kc : {"0", "1"}) {
            SCOPED_TRACE(std::string(road.name) + ", cs_kc " + kc);
            csKc = QLatin1String(kc);
            const QString no = road.scan();
            EXPECT_EQ(lines(no), QStringLiteral("A0=5%1/5 A1=5%1/5").arg(baseUnit));
            ASSERT_EQ(road.post(no), "");
            EXPECT_EQ(batches(), "A0=0 A1=0 A2=5");
            expectAgreement();
            if (road.name == std::string("sales barcode box")) {
                // The box scanned back goes under the batches bought, in pieces.
                const sreturn::ScanResult r = sreturn::scanBarcode({"XT24063010001", today, W1, CUS}, "6900010");
                ASSERT_EQ(r.message, "");
                EXPECT_EQ(text("select group_concat(f,' ') from (select t_ph||'='||th_sl||dw_name||'/'||th_zsl as f from jxc_xsthsp "
                               "where gl_djh=? order by t_ph)",
                               {r.docNo}),
                          QStringLiteral("A0=5%1/5 A1=5%1/5").arg(baseUnit));
                execSql("delete from jxc_xsthsp");
            }
            ASSERT_EQ(unCheckDoc(no, ask, UnCheckOptions{.confirm = false}), UnCheckResult::Cancelled);
            EXPECT_EQ(batches(), "A0=5 A1=5 A2=5");
            for (const char *t : {"jxc_lsxssp", "jxc_lsxsd", "jxc_posxssp", "jxc_posxsd"})
                execSql(QStringLiteral("delete from %1").arg(QString::fromLatin1(t)));
        }
    }
}

// A box proposed on a batch that another sale took pieces of meanwhile, so
// that no batch holds a whole box any more though together they do: the
// audit and the till's payment write it in pieces over the batches (A0 8 +
// A1 2), the base unit and factor 1, the box's price by the piece and its
// amount kept, whether negative stock is refused or allowed.
TEST_F(OutboundBatchesTest, ABoxNoBatchHoldsAnyMoreGoesInPiecesOverTheBatches)
{
    const QString today = "2024-06-30";
    const QString baseUnit = boxOfTen();
    addReceipt({"CJ24060210001", "2024-06-02 09:00", W1, {}, 50, 50}, {{P1, 5, 5, 10, 50, -1, "A0", "2025-06-30"}});
    ASSERT_EQ(auditCj("CJ24060210001"), "");
    QStringList saved;
    const auto saveAndAudit = [&](const QString &no) {
        sale::SaleHeader h{no, today, CUS, "普通客户", W1, "主仓库", STAFF, "默认员工", 0, 0};
        h.account = CASH;
        qint64 id = 0;
        saved << sale::saveSale(h, &id);
        return sale::checkDj(id, saved.last(), ask);
    };
    struct BoxRoad {
        const char *name;
        std::function<QString()> scan; // the number the box stands under
        std::function<QString(const QString &)> post;
    };
    const BoxRoad roads[] = {
        {"sales audit",
         [&] {
             const sale::ScanResult r = sale::scanBarcode({"XS24063010001", today, W1, CUS, "默认员工"}, "6900010", ask);
             EXPECT_EQ(r.message, "");
             return r.docNo;
         },
         saveAndAudit},
        {"till payment",
         scanBoxAtTill,
         [&](const QString &no) { return refusalOf([&] { saved << payAtTill(no); }); }},
    };
    for (const BoxRoad &road : roads) {
        for (const char *kc : {"0", "1"}) {
            SCOPED_TRACE(std::string(road.name) + ", cs_kc " + kc);
            csKc = QLatin1String(kc);
            const QString mine = road.scan();
            ASSERT_EQ(text("select group_concat(t_ph||'='||ls_sl||'/'||ls_zsl) from jxc_lsxssp where gl_djh=?", {mine}), "A0=1/10");
            const double amount = num("select ls_zje from jxc_lsxssp where gl_djh=?", {mine});
            const double boxPrice = num("select ls_dj from jxc_lsxssp where gl_djh=?", {mine});
            sale::CartAdd a{P1, W1, CUS, today, "默认员工"};
            a.qty = 2;
            a.docNo = "XS24063010002";
            ASSERT_NE(sale::addCartRow(a), 0);
            const QString other = cart::copyTo(sale::xs(), "XS24063010002", today, true, true, false);
            ASSERT_EQ(saveAndAudit(other), "");
            ASSERT_EQ(batches(), "A0=8 A1=5 A2=5");
            EXPECT_EQ(road.post(mine), "");
            const QString no = saved.last();
            EXPECT_EQ(text("select group_concat(f,' ') from (select t_ph||'='||ls_sl||dw_name||'/'||ls_zsl||'x'||g_zhxs as f "
                           "from jxc_lsxssp where gl_djh=? order by t_ph)",
                           {no}),
                      QStringLiteral("A0=8%1/8x1 A1=2%1/2x1").arg(baseUnit));
            EXPECT_NEAR(num("select sum(ls_zje) from jxc_lsxssp where gl_djh=?", {no}), amount, 1e-9);
            EXPECT_NEAR(num("select max(ls_dj) from jxc_lsxssp where gl_djh=?", {no}), boxPrice / 10, 1e-9);
            EXPECT_NEAR(num("select min(ls_dj) from jxc_lsxssp where gl_djh=?", {no}), boxPrice / 10, 1e-9);
            EXPECT_EQ(batches(), "A0=0 A1=3 A2=5");
            expectAgreement();
            for (const QString &n : saved)
                if (num("select count(*) from jxc_lsxsd where gl_djh=? and ls_status=1", {n}) > 0)
                    ASSERT_EQ(unCheckDoc(n, ask, UnCheckOptions{.confirm = false}), UnCheckResult::Cancelled);
            saved.clear();
            EXPECT_EQ(batches(), "A0=10 A1=5 A2=5");
            for (const char *t : {"jxc_lsxssp", "jxc_lsxsd", "jxc_posxssp", "jxc_posxsd"})
                execSql(QStringLiteral("delete from %1").arg(QString::fromLatin1(t)));
        }
    }
}

// A box of 10 no batch holds whole (A0 5 / A1 5) goes in pieces on the
// sales form's scan as at the till: for the box's price spread over them
// (the cents to the first), a member's rate on top; a return by the box's
// barcode takes back what was paid for them, never the piece price.
TEST_F(OutboundBatchesTest, ABoxInPiecesIsPricedAndTakenBackAsABox)
{
    const QString today = "2024-06-30";
    boxOfTen();
    csPosfkws = "2"; // the till takes its bills to the cent
    const struct {
        const char *road;
        double boxPrice;
        const char *rate; // the till's member ("": a walk-in customer)
        const char *lines, *paid;
    } cases[] = {
        {"sales", 280, "", "A0=5/28/140.00 A1=5/28/140.00", "280.00"},
        {"sales", 280.05, "", "A0=5/28.005/140.03 A1=5/28.005/140.02", "280.05"},
        {"till", 280, "", "A0=5/28/140.00 A1=5/28/140.00", "280.00"},
        {"till", 280, "0.9", "A0=5/28/126.00 A1=5/28/126.00", "252.00"},
        {"till", 280.05, "0.9", "A0=5/28.005/126.03 A1=5/28.005/126.02", "252.05"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.road) + " " + c.lines);
        execSql("update jxc_goodsdw set g_sj=? where g_sn=?", {c.boxPrice, P1});
        QString no;
        if (c.road == std::string("sales")) {
            const sale::ScanResult r = sale::scanBarcode({"XS24063010001", today, W1, CUS, "默认员工"}, "6900010", ask);
            ASSERT_EQ(r.message, "");
            no = r.docNo;
        } else {
            pos::Till t{"XS24063010001", W1, c.rate[0] ? "2024-001" : "", QString::fromLatin1(c.rate)};
            pos::addLine(t, pos::lookupGoods("6900010", W1).rows, 0);
            no = t.djh;
        }
        EXPECT_EQ(text("select group_concat(f,' ') from (select t_ph||'='||ls_sl||'/'||ls_dj||'/'||printf('%.2f',ls_zje) as f "
                       "from jxc_lsxssp where gl_djh=? order by id)",
                       {no}),
                  c.lines);
        if (c.road == std::string("sales")) {
            // The receivable the form shows, received in full.
            const double payable = sale::payable(no);
            sale::SaleHeader h{no, today, CUS, "普通客户", W1, "主仓库", STAFF, "默认员工", payable, payable};
            h.account = CASH;
            qint64 id = 0;
            no = sale::saveSale(h, &id);
            ASSERT_EQ(sale::checkDj(id, no, ask), "");
        } else {
            no = payAtTill(no);
        }
        EXPECT_EQ(text("select printf('%.2f',ls_yfje) from jxc_lsxsd where gl_djh=?", {no}), c.paid);
        const sreturn::ScanResult r = sreturn::scanBarcode({"XT24063010001", today, W1, CUS}, "6900010");
        ASSERT_EQ(r.message, "");
        EXPECT_EQ(text("select printf('%.2f',sum(th_zje)) from jxc_xsthsp where gl_djh=?", {r.docNo}), c.paid);
        EXPECT_EQ(text("select group_concat(f) from (select t_ph||'='||th_sl as f from jxc_xsthsp where gl_djh=? order by t_ph)",
                       {r.docNo}),
                  "A0=5,A1=5");
        execSql("delete from jxc_xsthsp");
        ASSERT_EQ(unCheckDoc(no, ask, UnCheckOptions{.confirm = false}), UnCheckResult::Cancelled);
        for (const char *t : {"jxc_lsxssp", "jxc_lsxsd", "jxc_posxssp", "jxc_posxsd"})
            execSql(QStringLiteral("delete from %1").arg(QString::fromLatin1(t)));
        ASSERT_EQ(batches(), "A0=5 A1=5 A2=5");
    }
}

// A sale whose proposed batch was sold meanwhile, when only expired batches
// hold the rest: its audit takes them only as the sales picker would, asked
// with the expiry setting off, refused with it on; never below zero on the
// batch it proposed.
TEST_F(OutboundBatchesTest, TheAuditTakesExpiredBatchesOnlyAsTheExpiryRuleSays)
{
    const QString today = "2024-06-30";
    execSql("update jxc_tkc set t_yxq='2024-01-31' where t_ph='A1'");
    execSql("update jxc_tkc set t_yxq='2024-02-29' where t_ph='A2'");
    struct Case {
        const char *kc, *refuseExpired;
        int answer; // to the expiry question: 1 yes, 0 no, -1 not asked
        const char *refusal;
        const char *after;
    };
    const Case cases[] = {
        {"0", "1", -1, "该批次商品已经过期，不能销售！", "A0=1 A1=5 A2=5"},
        {"1", "1", -1, "该批次商品已经过期，不能销售！", "A0=1 A1=5 A2=5"},
        {"0", "0", 1, "", "A0=0 A1=3 A2=5"},
        {"1", "0", 1, "", "A0=0 A1=3 A2=5"},
        {"0", "0", 0, "", "A0=1 A1=5 A2=5"},
        {"1", "0", 0, "", "A0=1 A1=5 A2=5"},
    };
    const auto quickSale = [&](const QString &no, double qty) {
        sale::CartAdd a{P1, W1, CUS, today, "默认员工"};
        a.qty = qty;
        a.docNo = no;
        EXPECT_NE(sale::addCartRow(a), 0);
        const QString lines = cart::copyTo(sale::xs(), no, today, true, true, false);
        sale::SaleHeader h{lines, today, CUS, "普通客户", W1, "主仓库", STAFF, "默认员工", 0, 0};
        h.account = CASH;
        qint64 id = 0;
        const QString saved = sale::saveSale(h, &id);
        return std::make_pair(saved, id);
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string("cs_kc ") + c.kc + ", cs_cs017 " + c.refuseExpired + ", answer " + std::to_string(c.answer));
        csKc = QLatin1String(c.kc);
        csShdj = "0";
        // This sale proposes A0 3 and waits; another takes A0 4 meanwhile.
        const auto mine = quickSale("XS24063010001", 3);
        ASSERT_EQ(text("select group_concat(t_ph||'='||ls_sl) from jxc_lsxssp where gl_djh=?", {mine.first}), "A0=3");
        const auto other = quickSale("XS24063010002", 4);
        ASSERT_EQ(sale::checkDj(other.second, other.first, ask), "");
        ASSERT_EQ(batches(), "A0=1 A1=5 A2=5");
        sysParams.refuseExpiredSale = c.refuseExpired == QLatin1String("1");
        ScriptedPrompter asked;
        if (c.answer >= 0) asked.expect(kSaleExpiredAsk, c.answer == 1);
        EXPECT_EQ(sale::checkDj(mine.second, mine.first, asked), QString::fromUtf8(c.refusal));
        EXPECT_EQ(asked.pending(), 0);
        EXPECT_EQ(int(asked.asked().size()), c.answer >= 0 ? 1 : 0);
        EXPECT_EQ(batches(), QString::fromLatin1(c.after));
        expectAgreement();
        sysParams.refuseExpiredSale = false;
        for (const QString &no : {mine.first, other.first})
            if (num("select count(*) from jxc_lsxsd where gl_djh=? and ls_status=1", {no}) > 0)
                ASSERT_EQ(unCheckDoc(no, ask, UnCheckOptions{.confirm = false}), UnCheckResult::Cancelled);
        EXPECT_EQ(batches(), "A0=5 A1=5 A2=5");
        for (const char *t : {"jxc_lsxssp", "jxc_lsxsd"}) execSql(QStringLiteral("delete from %1").arg(QString::fromLatin1(t)));
    }

    // The form's save asks the same question before it writes, and its write
    // takes the batches as answered.
    csKc = "0";
    sale::CartAdd a{P1, W1, CUS, today, "默认员工"};
    a.qty = 3;
    a.docNo = "XS24063010001";
    ASSERT_NE(sale::addCartRow(a), 0);
    const QString mine = cart::copyTo(sale::xs(), a.docNo, today, true, true, false);
    const auto other = quickSale("XS24063010002", 4);
    ASSERT_EQ(sale::checkDj(other.second, other.first, ask), "");
    ScriptedPrompter asked;
    asked.expect(kSaleExpiredAsk, true);
    QSet<QString> expiredAnswered;
    ASSERT_TRUE(sale::stockAllows(mine, W1, asked, &expiredAnswered));
    EXPECT_EQ(expiredAnswered.size(), 1);
    sale::SaleHeader h{mine, today, CUS, "普通客户", W1, "主仓库", STAFF, "默认员工", 0, 0};
    h.account = CASH;
    h.expiredTaken = !expiredAnswered.isEmpty();
    qint64 id = 0;
    const QString saved = sale::saveSale(h, &id);
    EXPECT_EQ(text("select group_concat(f) from (select t_ph||'='||ls_sl as f from jxc_lsxssp where gl_djh=? order by t_ph)", {saved}),
              "A0=1,A1=2");
}

// A batch good through June, proposed on 30 June and leaving on 1 July,
// keeps its line (no batch holds stock unexpired), and is judged where the
// goods leave all the same: refused with 过期商品不能销售 on, asked with it
// off (Yes sells it, No leaves the stock alone). The sales audit of a sale
// saved the day before, a till bill scanned at 23:58 and paid at 00:02, a
// bill held on 30 June and recalled on 1 July.
TEST_F(OutboundBatchesTest, AnExpiredBatchIsJudgedWhereTheGoodsLeaveMovedOrNot)
{
    execSql("update jxc_tkc set t_yxq='2024-06' where t_ph='A0'");
    execSql("update jxc_tkc set t_yxq='2024-06-30' where t_ph in ('A1','A2')");
    const auto at = [](int month, int day, int h, int m) { setFixedNow(QDateTime(QDate(2024, month, day), QTime(h, m))); };
    struct Road {
        const char *name;
        // Scans one unit on 30 June, then on 1 July lets it leave with the
        // prompter's answers: "" posted or declined, else the refusal; the
        // numbers posted under go into `posted`.
        std::function<QString(Prompter &, QStringList &)> run;
    };
    const auto tillPay = [&](const QString &no, Prompter &p, QStringList &posted) {
        QSet<QString> toAsk;
        const QString q = pos::expiredQuestion(no, W1, {}, &toAsk);
        if (!q.isEmpty() && !p.yesNo(q, "信息提醒")) return QString();
        return refusalOf([&] {
            pos::Sale s;
            s.djh = no;
            s.ckSn = W1;
            s.uSn = STAFF;
            s.expiredAnswered = toAsk;
            s.pay.due = s.pay.cash = num("select sum(ls_zje) from jxc_lsxssp where gl_djh=?", {no});
            posted << pos::postSale(s).djh;
        });
    };
    const auto tillScan = [&] {
        pos::Till t{"XS24063010001", W1, {}, {}};
        pos::addLine(t, pos::lookupGoods("6900001", W1).rows, 0);
        return t.djh;
    };
    const Road roads[] = {
        {"sales audit",
         [&](Prompter &p, QStringList &posted) {
             csShdj = "0";
             const sale::ScanResult r = sale::scanBarcode({"XS24063010001", "2024-06-30", W1, CUS, "默认员工"}, "6900001", ask);
             EXPECT_EQ(r.message, "");
             sale::SaleHeader h{r.docNo, "2024-06-30", CUS, "普通客户", W1, "主仓库", STAFF, "默认员工", 0, 0};
             h.account = CASH;
             qint64 id = 0;
             const QString saved = sale::saveSale(h, &id);
             csShdj = "1";
             at(7, 1, 9, 0);
             posted << saved;
             return sale::checkDj(id, saved, p);
         }},
        {"till scanned before midnight, paid after",
         [&](Prompter &p, QStringList &posted) {
             at(6, 30, 23, 58);
             const QString no = tillScan();
             at(7, 1, 0, 2);
             return tillPay(no, p, posted);
         }},
        {"till bill held and recalled the next day",
         [&](Prompter &p, QStringList &posted) {
             const QString no = tillScan();
             pos::holdBill(no, {}, pos::billTotal(no), "100001", W1);
             at(7, 1, 9, 0);
             pos::recallBill(no);
             return tillPay(no, p, posted);
         }},
    };
    struct Case {
        bool refuse;
        int answer; // to the expiry question: 1 yes, 0 no, -1 not asked
        const char *refusal, *after;
    };
    const Case cases[] = {
        {true, -1, "该批次商品已经过期，不能销售！", "A0=5 A1=5 A2=5"},
        {false, 1, "", "A0=4 A1=5 A2=5"},
        {false, 0, "", "A0=5 A1=5 A2=5"},
    };
    for (const Road &road : roads) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(road.name) + ", refuse " + (c.refuse ? "on" : "off") + ", answer " + std::to_string(c.answer));
            at(6, 30, 10, 0);
            sysParams.refuseExpiredSale = c.refuse;
            ScriptedPrompter asked;
            if (c.answer >= 0) asked.expect(kSaleExpiredAsk, c.answer == 1);
            QStringList posted;
            EXPECT_EQ(road.run(asked, posted), QString::fromUtf8(c.refusal));
            EXPECT_EQ(asked.pending(), 0);
            EXPECT_EQ(int(asked.asked().size()), c.answer >= 0 ? 1 : 0);
            EXPECT_EQ(batches(), QString::fromLatin1(c.after));
            expectAgreement();
            sysParams.refuseExpiredSale = false;
            for (const QString &no : posted)
                if (num("select count(*) from jxc_lsxsd where gl_djh=? and ls_status=1", {no}) > 0)
                    ASSERT_EQ(unCheckDoc(no, ask, UnCheckOptions{.confirm = false}), UnCheckResult::Cancelled);
            EXPECT_EQ(batches(), "A0=5 A1=5 A2=5");
            for (const char *t : {"jxc_lsxssp", "jxc_lsxsd", "jxc_posxssp", "jxc_posxsd"})
                execSql(QStringLiteral("delete from %1").arg(QString::fromLatin1(t)));
        }
    }
    at(6, 30, 10, 0);
}

// The audit of a pending sale asks first and writes after: a batch good
// through June, asked nothing about at 23:59 on 30 June (only the
// prepayment question), expires while that question waits and is not sold
// unasked at 00:01 on 1 July. Refused, nothing written; the next audit asks
// and Yes sells it (with 过期商品不能销售 on it is refused again).
TEST_F(OutboundBatchesTest, TheAuditRefusesABatchExpiredSinceItsQuestions)
{
    execSql("update jxc_tkc set t_yxq='2024-06' where t_ph='A0'");
    execSql("update jxc_tkc set t_yxq='2024-06-30' where t_ph in ('A1','A2')");
    const auto at = [](int month, int day, int h, int m) { setFixedNow(QDateTime(QDate(2024, month, day), QTime(h, m))); };
    sysParams.warnLowPrepayment = true;
    for (const bool refuse : {false, true}) {
        SCOPED_TRACE(refuse ? "refused" : "asked");
        at(6, 30, 23, 58);
        csShdj = "0";
        const sale::ScanResult r = sale::scanBarcode({"XS24063010001", "2024-06-30", W1, CUS, "默认员工"}, "6900001", ask);
        ASSERT_EQ(r.message, "");
        sale::SaleHeader h{r.docNo, "2024-06-30", CUS, "普通客户", W1, "主仓库", STAFF, "默认员工", 20, 0};
        h.settle = 1; // on account: the prepayment question
        h.account = CASH;
        qint64 id = 0;
        const QString saved = sale::saveSale(h, &id);
        csShdj = "1";
        at(6, 30, 23, 59);
        sysParams.refuseExpiredSale = refuse;
        OutsideTxPrompter first;
        first.expect(QStringLiteral("不足以支付本单的金额"), true).meanwhile([&] { at(7, 1, 0, 1); });
        EXPECT_EQ(sale::checkDj(id, saved, first), kSaleExpiredRefused);
        EXPECT_EQ(first.pending(), 0);
        EXPECT_EQ(batches(), "A0=5 A1=5 A2=5");
        EXPECT_EQ(text("select ls_status from jxc_lsxsd where id=?", {id}), "0");
        OutsideTxPrompter again;
        if (!refuse) again.expect(kSaleExpiredAsk, true);
        if (!refuse) again.expect(QStringLiteral("不足以支付本单的金额"), true);
        EXPECT_EQ(sale::checkDj(id, saved, again), refuse ? kSaleExpiredRefused : QString());
        EXPECT_EQ(again.pending(), 0);
        EXPECT_EQ(batches(), refuse ? "A0=5 A1=5 A2=5" : "A0=4 A1=5 A2=5");
        expectAgreement();
        sysParams.refuseExpiredSale = false;
        if (!refuse) ASSERT_EQ(unCheckDoc(saved, ask, UnCheckOptions{.confirm = false}), UnCheckResult::Cancelled);
        for (const char *t : {"jxc_lsxssp", "jxc_lsxsd"}) execSql(QStringLiteral("delete from %1").arg(QString::fromLatin1(t)));
    }
    at(6, 30, 10, 0);
}

// A workbook row more than one batch holds is split where it stands: the
// document's lines keep the workbook's order.
TEST_F(OutboundBatchesTest, AnImportedRowsSharesStandInItsPlace)
{
    const QString today = "2024-06-30";
    csKc = "0";
    for (double q : {4.0, 4.0, 4.0, 3.0})
        execSql("insert into jxc_tempspxf2 (g_sn,ts_dj,ts_sl,ts_zsl,ts_je,ts_zje,ts_dzl,ts_tax,ts_taxdj,ts_taxje,"
                "a_name,dw_name,ghs_sn,t_ph) values (?,20,?,?,?,?,1,0,20,0,?,'台','1','')",
                {P1, q, q, 20 * q, 20 * q, adminName});
    docimport::CopySpec spec;
    spec.batchesFrom = W1;
    const QString no = docimport::copyImportable(sale::xs(), "XS24063010001", today, spec);
    EXPECT_EQ(text("select group_concat(f,' ') from (select t_ph||'='||ls_sl as f from jxc_lsxssp where gl_djh=? order by id)", {no}),
              "A0=4 A0=1 A1=3 A1=2 A2=2 A2=3");
    EXPECT_EQ(num("select count(*) from jxc_tempspxf2"), 0);
}

// A box on a line of any outbound kind leaves as its pieces: the line's
// factor is where the kind keeps it (a factor column, or the base quantity
// over the quantity). Two boxes of 10 proposed on A0 over batches of 15
// (and over A0 sold down to 1 before the write): at 0 quantity decimals a
// box from each batch that holds one whole; with decimals the first
// expiring first, written in pieces, as no batch gives the boxes whole.
// Stock, batch rows, ledger, the lines' base quantity and the average
// agree, negative stock refused or allowed, and after the cancel again.
TEST_F(OutboundBatchesTest, ABoxLeavesAsItsPiecesOnEveryOutboundKind)
{
    const QString today = "2024-06-30";
    const QString baseUnit = boxOfTen();
    // Each batch 15.
    addReceipt({"CJ24060210001", "2024-06-02 09:00", W1, {}, 300, 300},
               {{P1, 10, 10, 10, 100, -1, "A1", "2026-12"},
                {P1, 10, 10, 10, 100, -1, "A0", "2025-06-30"},
                {P1, 10, 10, 10, 100, -1, "A2", "2027-01-31"}});
    ASSERT_EQ(auditCj("CJ24060210001"), "");
    ASSERT_EQ(batches(), "A0=15 A1=15 A2=15");
    const double average = num("select g_pjjj from jxc_goods where g_sn=?", {P1});
    const auto stockSave = [&](const DocKind &k, const QString &no) { return postStockDoc(k, no, today); };
    struct Kind {
        const char *name;
        const DocKind &k;
        std::function<QString()> addBoxes; // two boxes proposed on A0: the number
        std::function<QString(const QString &)> post;
    };
    const DocKind &ct = preturn::kind(), &db = *docKind("DB"), &ly = deptdocs::requisitionKind();
    // A kind's line editor making its row two boxes on A0.
    const auto twoBoxesOnA0 = [](auto l) {
        l.gSn = P1;
        l.sl = 2;
        l.dj = 100;
        l.factor = 10;
        l.dw = "箱";
        l.ph = "A0";
        l.yxq = "2025-06-30";
        return l;
    };
    const Kind kinds[] = {
        {"purchase return", ct,
         [&] {
             // The picker proposes A0; the line editor makes it two boxes there.
             sysParams.returnsOnlySupplied = false;
             const qint64 row = preturn::addCartRow(P1, W1, "CT24063010001");
             LineValues v;
             v.gSn = P1;
             v.dj = v.taxdj = 100;
             v.sl = 2;
             v.zsl = 20;
             v.je = v.zje = 200;
             v.dw = "箱";
             v.ph = "A0";
             v.yxq = "2025-06-30";
             writeLine(ct, LineEditMode::CartModi, row, "CT24063010001", today, v, false, false);
             return cart::copyTo(ct, "CT24063010001", today, true, false, false);
         },
         [&](const QString &no) { return postReturn(no, today); }},
        {"transfer", db,
         [&] {
             const qint64 row = stockdocs::addTransferCartRow(P1, W1, today, 1, "DB24063010001");
             EXPECT_EQ(stockdocs::writeTransferLine(stockdocs::TransferLineMode::CartModi, row, twoBoxesOnA0(stockdocs::TransferLine{})),
                       "");
             return cart::copyTo(db, "DB24063010001", today, true, false, false);
         },
         [&](const QString &no) { return stockSave(db, no); }},
        {"requisition", ly,
         [&] {
             const qint64 row = deptdocs::addRequisitionCartRow(P1, W1, today, "LY24063010001");
             EXPECT_EQ(deptdocs::writeRequisitionLine(deptdocs::LineMode::CartModi, row, twoBoxesOnA0(deptdocs::Line{})), "");
             return cart::copyTo(ly, "LY24063010001", today, true, false, false);
         },
         [&](const QString &no) { return postDeptDoc(ly, no, today); }},
    };
    struct Case {
        int decimals;
        bool soldDown; // A0 sold down to 1 after the lines were written
        const char *lines; // batch=quantity unit/base quantity, %1 the base unit
        const char *after;
    };
    const Case cases[] = {
        {0, false, "A0=1箱/10 A1=1箱/10", "A0=5 A1=5 A2=15"},
        {0, true, "A1=1箱/10 A2=1箱/10", "A0=1 A1=5 A2=5"},
        {2, false, "A0=15%1/15 A1=5%1/5", "A0=0 A1=10 A2=15"},
        {2, true, "A0=1%1/1 A1=15%1/15 A2=4%1/4", "A0=0 A1=0 A2=11"},
    };
    for (const Kind &kind : kinds) {
        const QString L = QString::fromLatin1(kind.k.lines), ph = QString::fromLatin1(kind.k.lineBatch);
        const QString sl = lineQtyColumn(kind.k), zsl = lineBaseColumn(kind.k);
        for (const Case &c : cases) {
            for (const char *kc : {"0", "1"}) {
                SCOPED_TRACE(std::string(kind.name) + ", decimals " + std::to_string(c.decimals) + (c.soldDown ? ", A0 sold down" : "") +
                             ", cs_kc " + kc);
                csKc = QLatin1String(kc);
                cbjsNum = c.decimals;
                const QString no = kind.addBoxes();
                ASSERT_EQ(text(QStringLiteral("select group_concat(%1||'='||%2||dw_name||'/'||%3||'/'||t_phfp) from %4 where gl_djh=?")
                                   .arg(ph, sl, zsl, L),
                               {no}),
                          "A0=2箱/20/1");
                QString sale;
                if (c.soldDown) {
                    sale::CartAdd a{P1, W1, CUS, today, "默认员工"};
                    a.qty = 14;
                    a.docNo = "XS24063010001";
                    ASSERT_NE(sale::addCartRow(a), 0);
                    sale = cart::copyTo(sale::xs(), "XS24063010001", today, true, true, false);
                    sale::SaleHeader h{sale, today, CUS, "普通客户", W1, "主仓库", STAFF, "默认员工", 0, 0};
                    h.account = CASH;
                    qint64 id = 0;
                    sale = sale::saveSale(h, &id);
                    ASSERT_EQ(sale::checkDj(id, sale, ask), "");
                    ASSERT_EQ(batches(), "A0=1 A1=15 A2=15");
                }
                ASSERT_EQ(kind.post(no), "");
                EXPECT_EQ(text(QStringLiteral("select group_concat(f,' ') from (select %1||'='||%2||dw_name||'/'||%3 as f from %4 "
                                              "where gl_djh=? order by %1)")
                                   .arg(ph, sl, zsl, L),
                               {no}),
                          QString::fromUtf8(c.lines).replace(QStringLiteral("%1"), baseUnit));
                EXPECT_EQ(batches(), c.after);
                EXPECT_NEAR(num("select abs(sum(gl_sl)) from jxc_goodslist where gl_djh=? and ck_sn=?", {no, W1}), 20, 1e-9);
                // The rows' prices are by the piece, as their quantities.
                EXPECT_EQ(num("select count(*) from jxc_goodslist where gl_djh=? and abs(ifnull(gl_taxdj,gl_dj)-gl_dj)>1e-9", {no}), 0);
                EXPECT_NEAR(num("select ifnull(sum(t_sl),0) from jxc_tkc where g_sn=? and ck_sn=?", {P1, W2}),
                            kind.name == std::string("transfer") ? 20 : 0, 1e-9);
                EXPECT_NEAR(num("select g_pjjj from jxc_goods where g_sn=?", {P1}), average, 1e-9);
                expectAgreement();
                ASSERT_EQ(unCheckDoc(no, ask, UnCheckOptions{.confirm = false}), UnCheckResult::Cancelled);
                if (!sale.isEmpty()) ASSERT_EQ(unCheckDoc(sale, ask, UnCheckOptions{.confirm = false}), UnCheckResult::Cancelled);
                EXPECT_EQ(batches(), "A0=15 A1=15 A2=15");
                expectAgreement();
                for (const char *t : {"jxc_thsp", "jxc_thd", "jxc_dbsp", "jxc_kcdbd", "jxc_bmlysp", "jxc_bmlyd", "jxc_lsxssp",
                                      "jxc_lsxsd", "jxc_tempspxf2"})
                    execSql(QStringLiteral("delete from %1").arg(QString::fromLatin1(t)));
            }
        }
    }
}

// At quantity decimals a box no batch holds whole is not written as parts of
// a box (0.5 箱 + 0.5 箱): the requisition's scan writes it in pieces, as the
// sale's does, and its audit takes them.
TEST_F(OutboundBatchesTest, ARequisitionBoxNoBatchHoldsWholeIsWrittenInPieces)
{
    const QString today = "2024-06-30";
    const QString baseUnit = boxOfTen();
    cbjsNum = 1;
    const docs::ScanResult r = deptdocs::scanRequisition("LY24063010001", today, W1, "6900010", false, ask);
    ASSERT_EQ(r.message, "");
    const auto lines = [&] {
        return text("select group_concat(f,' ') from (select t_ph2||'='||ly_sl||dw_name||'/'||ly_zsl||'x'||g_zhxs as f "
                    "from jxc_bmlysp where gl_djh=? order by t_ph2)",
                    {r.docNo});
    };
    EXPECT_EQ(lines(), QStringLiteral("A0=5%1/5x1 A1=5%1/5x1").arg(baseUnit));
    EXPECT_NEAR(num("select sum(ly_zje) from jxc_bmlysp where gl_djh=?", {r.docNo}), 100, 1e-9);
    const deptdocs::Saved s =
        deptdocs::save(deptdocs::requisitionKind(), {r.docNo, today, W1, "主仓库", "100001", "默认部门", STAFF, "默认员工", ""}, "10:00", ask);
    ASSERT_TRUE(s.audited);
    EXPECT_EQ(lines(), QStringLiteral("A0=5%1/5x1 A1=5%1/5x1").arg(baseUnit));
    EXPECT_EQ(batches(), "A0=0 A1=0 A2=5");
    expectAgreement();
}

// A box whose factor does not divide what a batch holds leaves in pieces
// over the batches (never as parts of a box that keep a part of a piece on
// the batch), on every road that shares it out: the transfer's, till's,
// sale's and requisition's scans, the line editors (cart row, entry line,
// pending line) and a sales order's scan imported into a sale. Boxes of 3, 6, 7, 10 and 12 over
// A0 holding 5 or less, at 0, 1 and 2 quantity decimals, negative stock
// refused or allowed: the batch rows stay whole, the pieces that left are
// the box's, the values agree, and the cancel gives every batch back.
// Priced so that its pieces do not divide it to the cent (10.00 in 3, 6, 7
// and 12, 100.00 in 12), at 0, 2 and 4 price places, totals rounded or
// not, the pieces come to the box's price, the document's payable is what
// its lines showed and the stock value that left is what the lines say.
TEST_F(OutboundBatchesTest, ABoxABatchDoesNotDivideLeavesNoPartOfAPiece)
{
    const QString today = "2024-06-30";
    csFzdw = "1";
    const QString baseUnit = text("select dw_name from jxc_goods where g_sn=?", {P1});
    const auto saveSale = [&](const QString &no) { return postSale(no, today); };
    const auto saveReturn = [&](const QString &no) { return postReturn(no, today); };
    // The case's price of the box.
    double price = 0;
    // A line editor's write of one box on A0 at the box's price and its
    // pieces' cost, and the kind's spread of it.
    const double average = num("select g_pjjj from jxc_goods where g_sn=?", {P1});
    const auto boxOnA0 = [&](double factor) {
        LineValues v;
        v.gSn = P1;
        v.dj = v.taxdj = v.je = v.zje = price;
        // The cost the sales editor writes: by the box, and by the piece.
        for (const QString p : {"ts", "ls"}) {
            v.extra.push_back({p + "_cbj", average * factor});
            v.extra.push_back({p + "_zcb", average * factor});
            v.extra.push_back({p + "_cbj2", average});
        }
        v.extra.push_back({"ts_zhdj", factor});
        v.extra.push_back({"g_zhxs", factor});
        v.sl = 1;
        v.zsl = factor;
        v.dw = "箱";
        v.ph = "A0";
        v.yxq = "2025-06-30";
        return v;
    };
    // The transfer's and the requisition's line editors: one box on A0.
    const auto stockBoxOnA0 = [&](auto l, double factor) {
        l.gSn = P1;
        l.sl = 1;
        l.dj = price;
        l.factor = factor;
        l.dw = "箱";
        l.ph = "A0";
        l.yxq = "2025-06-30";
        return l;
    };
    // A sale of the product written in the editor: its number.
    const auto saleEntry = [&] {
        sale::CartAdd a{P1, W1, CUS, today, "默认员工"};
        sale::addCartRow(a);
        return cart::copyTo(sale::xs(), "XS24063010001", today, true, true, false);
    };
    const DocKind &ct = preturn::kind(), &db = *docKind("DB");
    struct Road {
        const char *name;
        const char *lines, *qty, *base; // the kind's line table, quantity and base quantity
        std::function<QString(double)> add; // one box: the number it stands under
        std::function<QString(const QString &)> post;
        // Priced at the pieces' cost (the transfer's and requisition's
        // scans), not at the box's price.
        bool atCost = false;
    };
    const Road roads[] = {
        {"transfer scan", "jxc_dbsp", "db_sl", "db_zsl",
         [&](double) {
             const stockdocs::ScanResult r = stockdocs::scanTransfer("DB24063010001", today, W1, "6900010", false, ask);
             EXPECT_EQ(r.message, "");
             return r.djh;
         },
         [&](const QString &no) { return postStockDoc(db, no, today); }, true},
        {"transfer editor, cart row", "jxc_dbsp", "db_sl", "db_zsl",
         [&](double f) {
             const qint64 row = stockdocs::addTransferCartRow(P1, W1, today, 1, "DB24063010001");
             EXPECT_EQ(stockdocs::writeTransferLine(stockdocs::TransferLineMode::CartModi, row, stockBoxOnA0(stockdocs::TransferLine{}, f)),
                       "");
             return cart::copyTo(db, "DB24063010001", today, true, false, false);
         },
         [&](const QString &no) { return postStockDoc(db, no, today); }},
        {"requisition editor, cart row", "jxc_bmlysp", "ly_sl", "ly_zsl",
         [&](double f) {
             const qint64 row = deptdocs::addRequisitionCartRow(P1, W1, today, "LY24063010001");
             EXPECT_EQ(deptdocs::writeRequisitionLine(deptdocs::LineMode::CartModi, row, stockBoxOnA0(deptdocs::Line{}, f)), "");
             return cart::copyTo(deptdocs::requisitionKind(), "LY24063010001", today, true, false, false);
         },
         [&](const QString &no) { return postDeptDoc(deptdocs::requisitionKind(), no, today); }},
        {"sales workbook import", "jxc_lsxssp", "ls_sl", "ls_zsl",
         [&](double f) {
             // A row as a workbook stages it, naming no batch.
             execSql("insert into jxc_tempspxf2 (g_sn,ts_dj,ts_sl,ts_zsl,ts_je,ts_zje,ts_dzl,ts_tax,ts_taxdj,ts_taxje,ts_cbj,ts_zcb,"
                     "ts_cbj2,ts_zhdj,a_name,dw_name,ghs_sn,t_ph) values (?,?,1,?,?,?,1,0,?,0,?,?,?,?,?,'箱','1','')",
                     {P1, price, f, price, price, price, average * f, average * f, average, f, adminName});
             docimport::CopySpec spec;
             spec.batchesFrom = W1;
             return docimport::copyImportable(sale::xs(), "XS24063010001", today, spec);
         },
         saveSale},
        {"sales editor, cart row", "jxc_lsxssp", "ls_sl", "ls_zsl",
         [&](double f) {
             sale::CartAdd a{P1, W1, CUS, today, "默认员工"};
             const qint64 row = sale::addCartRow(a);
             writeLine(sale::xs(), LineEditMode::CartModi, row, "XS24063010001", today, boxOnA0(f), false, true);
             sale::spreadEditedLine(true, row, W1, "XS24063010001");
             return cart::copyTo(sale::xs(), "XS24063010001", today, true, true, false);
         },
         saveSale},
        {"sales editor, entry line", "jxc_lsxssp", "ls_sl", "ls_zsl",
         [&](double f) {
             const QString no = saleEntry();
             const qint64 id = qint64(num("select id from jxc_lsxssp where gl_djh=?", {no}));
             writeLine(sale::xs(), LineEditMode::DocModi, id, no, today, boxOnA0(f), false, true);
             sale::spreadEditedLine(false, id, W1, no);
             return no;
         },
         saveSale},
        {"purchase return editor, cart row", "jxc_thsp", "th_sl", "th_zsl",
         [&](double f) {
             sysParams.returnsOnlySupplied = false;
             const qint64 row = preturn::addCartRow(P1, W1, "CT24063010001");
             writeLine(ct, LineEditMode::CartModi, row, "CT24063010001", today, boxOnA0(f), false, false);
             preturn::spreadEditedLine(true, row, W1, "CT24063010001");
             return cart::copyTo(ct, "CT24063010001", today, true, false, false);
         },
         saveReturn},
        {"sales editor, pending line", "jxc_lsxssp", "ls_sl", "ls_zsl",
         [&](double f) {
             const QString entry = saleEntry();
             csShdj = "0";
             sale::SaleHeader h{entry, today, CUS, "普通客户", W1, "主仓库", STAFF, "默认员工", 0, 0};
             h.account = CASH;
             qint64 header = 0;
             const QString no = sale::saveSale(h, &header);
             csShdj = "1";
             const qint64 id = qint64(num("select id from jxc_lsxssp where gl_djh=?", {no}));
             writeLine(sale::xs(), LineEditMode::PendingModi, id, no, today, boxOnA0(f), false, true);
             sale::spreadEditedLine(false, id, W1, no);
             return no;
         },
         [&](const QString &no) {
             const qint64 header = qint64(num("select id from jxc_lsxsd where gl_djh=?", {no}));
             return sale::checkDj(header, no, ask);
         }},
        {"till scan", "jxc_lsxssp", "ls_sl", "ls_zsl", [&](double) { return scanBoxAtTill(); },
         [&](const QString &no) { return refusalOf([&] { payAtTill(no); }); }},
        {"sales barcode scan", "jxc_lsxssp", "ls_sl", "ls_zsl",
         [&](double) {
             const sale::ScanResult r = sale::scanBarcode({"XS24063010001", today, W1, CUS, "默认员工"}, "6900010", ask);
             EXPECT_EQ(r.message, "");
             return r.docNo;
         },
         saveSale},
        {"purchase return editor, entry line", "jxc_thsp", "th_sl", "th_zsl",
         [&](double f) {
             sysParams.returnsOnlySupplied = false;
             preturn::addCartRow(P1, W1, "CT24063010001");
             const QString no = cart::copyTo(ct, "CT24063010001", today, true, false, false);
             const qint64 id = qint64(num("select id from jxc_thsp where gl_djh=?", {no}));
             writeLine(ct, LineEditMode::DocModi, id, no, today, boxOnA0(f), false, false);
             preturn::spreadEditedLine(false, id, W1, no);
             return no;
         },
         saveReturn},
        {"requisition scan", "jxc_bmlysp", "ly_sl", "ly_zsl",
         [&](double) {
             const docs::ScanResult r = deptdocs::scanRequisition("LY24063010001", today, W1, "6900010", false, ask);
             EXPECT_EQ(r.message, "");
             return r.docNo;
         },
         [&](const QString &no) { return postDeptDoc(deptdocs::requisitionKind(), no, today); }, true},
        {"sales order scan imported", "jxc_lsxssp", "ls_sl", "ls_zsl",
         [&](double) {
             const docs::ScanResult r = sorder::scanBarcode({"XD24063010001", today, W1, CUS}, "6900010", ask);
             EXPECT_EQ(r.message, "");
             return importOrder(r.docNo, today);
         },
         saveSale},
    };
    struct Case {
        double factor;
        double a0; // what A0 holds (A1 and A2 hold 5)
        int decimals;
        const char *after;
        double price; // of the box
        int places;   // price places (cs_xsws)
        bool rounded; // totals rounded to 2 places (cs_zjews)
    };
    const Case cases[] = {
        {12, 5, 0, "A0=0 A1=0 A2=3", 10, 2, false},  {12, 5, 1, "A0=0 A1=0 A2=3", 100, 2, true},
        {12, 5, 2, "A0=0 A1=0 A2=3", 10, 4, false},  {12, 5, 0, "A0=0 A1=0 A2=3", 100, 0, false},
        {12, 5, 2, "A0=0 A1=0 A2=3", 100, 4, true},  {6, 5, 0, "A0=0 A1=4 A2=5", 10, 0, false},
        {6, 5, 2, "A0=0 A1=4 A2=5", 10, 2, true},    {7, 5, 0, "A0=0 A1=3 A2=5", 10, 2, false},
        {7, 5, 2, "A0=0 A1=3 A2=5", 10, 4, true},    {10, 5, 2, "A0=0 A1=0 A2=5", 100, 2, false},
        // At 0 decimals a box from the first batch holding one whole.
        {3, 2, 0, "A0=2 A1=2 A2=5", 10, 2, false},   {3, 2, 1, "A0=0 A1=4 A2=5", 10, 0, true},
        {3, 2, 2, "A0=0 A1=4 A2=5", 10, 4, false},   {3, 3, 2, "A0=0 A1=5 A2=5", 10, 2, true},
    };
    for (const Road &road : roads) {
        const QString L = QString::fromLatin1(road.lines), sl = QString::fromLatin1(road.qty), zsl = QString::fromLatin1(road.base);
        for (const Case &c : cases) {
            for (const char *kc : {"0", "1"}) {
                SCOPED_TRACE(std::string(road.name) + ", box of " + std::to_string(int(c.factor)) + " at " + std::to_string(c.price) +
                             " over A0 " + std::to_string(int(c.a0)) + ", decimals " + std::to_string(c.decimals) + ", price places " +
                             std::to_string(c.places) + (c.rounded ? ", totals rounded" : "") + ", cs_kc " + kc);
                cbjsNum = c.decimals;
                csKc = QLatin1String(kc);
                setParam("cs_xsws", QString::number(c.places));
                setParam("cs_zjews", c.rounded ? "1" : "0");
                price = c.price;
                execSql("delete from jxc_goodsdw where g_sn=?", {P1});
                execSql("insert into jxc_goodsdw (g_sn,dw_name,g_zhxs,g_sptm,g_lsj,g_sj) values (?,'箱',?,'6900010',?,?)",
                        {P1, c.factor, price, price});
                // A0 sold down to what the case has it hold.
                QString sold;
                if (c.a0 < 5) {
                    sale::CartAdd a{P1, W1, CUS, today, "默认员工"};
                    a.qty = 5 - c.a0;
                    a.docNo = "XS24063010009";
                    ASSERT_NE(sale::addCartRow(a), 0);
                    sold = cart::copyTo(sale::xs(), "XS24063010009", today, true, true, false);
                    sale::SaleHeader h{sold, today, CUS, "普通客户", W1, "主仓库", STAFF, "默认员工", 0, 0};
                    h.account = CASH;
                    qint64 id = 0;
                    sold = sale::saveSale(h, &id);
                    ASSERT_EQ(sale::checkDj(id, sold, ask), "");
                }
                const double valueBefore = num("select kc_zcb from jxc_kcsp where g_sn=? and ck_sn=?", {P1, W1});
                const QString no = road.add(c.factor);
                ASSERT_FALSE(no.isEmpty());
                // The lines come to the box's price, and the document's
                // payable to what its lines show.
                const QString amountCol = zsl.left(3) + "zje";
                const double box = road.atCost ? average * c.factor : c.price;
                EXPECT_NEAR(num(QStringLiteral("select sum(%1) from %2 where gl_djh=?").arg(amountCol, L), {no}), box, 1e-6);
                // (The entry's payable: the till and a pending sale show their lines.)
                const bool entry = road.name != std::string("till scan") && road.name != std::string("sales editor, pending line");
                if (L == "jxc_lsxssp" && entry) EXPECT_NEAR(sale::payable(no), box, 1e-6);
                if (L == "jxc_thsp") EXPECT_NEAR(preturn::payable(no), box, 1e-6);
                // The lines as batch=quantity unit/base quantity, for a failure.
                const auto written = [&] {
                    return text(QStringLiteral("select group_concat(t_ph||'='||%1||dw_name||'/'||%2,' ') from %3 where gl_djh=?")
                                    .arg(sl, zsl, L),
                                {no})
                        .toStdString();
                };
                ASSERT_EQ(road.post(no), "") << written();
                // Every line whole at the decimals, in boxes or in pieces.
                EXPECT_EQ(num(QStringLiteral("select count(*) from %1 where gl_djh=? and abs(%2-round(%2,0))>1e-9").arg(L, zsl), {no}), 0)
                    << written();
                EXPECT_NEAR(num(QStringLiteral("select sum(%1) from %2 where gl_djh=?").arg(zsl, L), {no}), c.factor, 1e-9);
                EXPECT_NEAR(num("select abs(sum(gl_sl)) from jxc_goodslist where gl_djh=? and ck_sn=?", {no, W1}), c.factor, 1e-9);
                EXPECT_EQ(batches(), c.after);
                // The pieces still come to the box's price; the value that
                // left is what the lines say it is: a sale's pieces at the
                // average, another kind's at its amount.
                EXPECT_NEAR(num(QStringLiteral("select sum(%1) from %2 where gl_djh=?").arg(amountCol, L), {no}), box, 1e-6);
                const bool sale = L == "jxc_lsxssp";
                const double valueOut = valueBefore - num("select kc_zcb from jxc_kcsp where g_sn=? and ck_sn=?", {P1, W1});
                EXPECT_NEAR(valueOut, num(QStringLiteral("select sum(%1) from %2 where gl_djh=?").arg(sale ? "ls_zcb" : amountCol, L), {no}),
                            1e-6);
                if (sale || road.atCost) {
                    EXPECT_NEAR(valueOut, c.factor * average, 1e-6);
                    EXPECT_NEAR(num("select g_pjjj from jxc_goods where g_sn=?", {P1}), average, 1e-9);
                }
                if (L == "jxc_dbsp") EXPECT_NEAR(num("select kc_zcb from jxc_kcsp where g_sn=? and ck_sn=?", {P1, W2}), valueOut, 1e-6);
                if (road.name == std::string("transfer scan")) {
                    // The receiving warehouse holds the same whole pieces.
                    EXPECT_EQ(num("select count(*) from jxc_tkc where g_sn=? and abs(t_sl-round(t_sl,0))>1e-9", {P1}), 0);
                    EXPECT_NEAR(num("select sum(t_sl) from jxc_tkc where g_sn=? and ck_sn=?", {P1, W2}), c.factor, 1e-9);
                }
                expectAgreement();
                ASSERT_EQ(unCheckDoc(no, ask, UnCheckOptions{.confirm = false}), UnCheckResult::Cancelled);
                if (!sold.isEmpty()) ASSERT_EQ(unCheckDoc(sold, ask, UnCheckOptions{.confirm = false}), UnCheckResult::Cancelled);
                EXPECT_EQ(batches(), "A0=5 A1=5 A2=5");
                EXPECT_NEAR(num("select kc_zcb from jxc_kcsp where g_sn=? and ck_sn=?", {P1, W1}), 15 * average, 1e-6);
                EXPECT_NEAR(num("select g_pjjj from jxc_goods where g_sn=?", {P1}), average, 1e-9);
                expectAgreement();
                clearStockDocs();
                for (const char *t : {"jxc_lsxssp", "jxc_lsxsd", "jxc_xssp", "jxc_xsd", "jxc_posxssp", "jxc_posxsd"})
                    execSql(QStringLiteral("delete from %1").arg(QString::fromLatin1(t)));
            }
        }
    }
}

// The damage and overflow kinds' scan writes a box as its pieces: damage
// over the batches of the warehouse the goods leave (refused without one),
// overflow as one line, the pieces coming to the box's price (10.00 in 12);
// saved and audited, the batches stay whole and the cancel gives them back.
TEST_F(OutboundBatchesTest, TheDamageAndOverflowScanWriteABoxAsItsPieces)
{
    const QString today = "2024-06-30";
    csFzdw = "1";
    cbjsNum = 2;
    execSql("insert into jxc_goodsdw (g_sn,dw_name,g_zhxs,g_sptm,g_lsj,g_sj,g_jj,g_scjj,g_pjjj) "
            "values (?,'箱',12,'6900010',240,240,10,10,10)",
            {P1});
    const DocKind &bs = stockdocs::damageKind(false), &by = stockdocs::damageKind(true);
    EXPECT_EQ(docs::scanBarcode(bs, "BS24063010001", today, "6900010").message, "请选择仓库！");
    EXPECT_EQ(num("select count(*) from jxc_bssp"), 0);
    const struct {
        const DocKind &k;
        const char *lines, *after;
    } cases[] = {
        {bs, "A0=5 A1=5 A2=2", "A0=0 A1=0 A2=3"},
        {by, "=12", "=12 A0=5 A1=5 A2=5"},
    };
    for (const auto &c : cases) {
        for (const char *kc : {"0", "1"}) {
            SCOPED_TRACE(std::string(c.k.prefix) + ", cs_kc " + kc);
            csKc = QLatin1String(kc);
            docs::ScanHooks h;
            h.ckSn = W1;
            const QString prefix = QString::fromLatin1(c.k.prefix);
            const docs::ScanResult r = docs::scanBarcode(c.k, prefix + "24063010001", today, "6900010", h);
            ASSERT_EQ(r.message, "");
            const QString L = QString::fromLatin1(c.k.lines), sl = lineQtyColumn(c.k);
            EXPECT_EQ(text(QStringLiteral("select group_concat(f,' ') from (select ifnull(t_ph,'')||'='||%1 as f from %2 where gl_djh=? "
                                          "order by t_ph)")
                               .arg(sl, L),
                           {r.docNo}),
                      c.lines);
            EXPECT_NEAR(num(QStringLiteral("select sum(%1) from %2 where gl_djh=?").arg(lineColumn(c.k, "zje"), L), {r.docNo}), 10, 1e-9);
            const stockdocs::Saved s = stockdocs::save(c.k, {r.docNo, today, W1, "主仓库", "", "", STAFF, "默认员工", ""}, "10:00", ask);
            ASSERT_TRUE(s.audited) << s.notice.toStdString();
            EXPECT_EQ(batches(), c.after);
            expectAgreement();
            ASSERT_EQ(unCheckDoc(s.djh, ask, UnCheckOptions{.confirm = false}), UnCheckResult::Cancelled);
            EXPECT_EQ(num("select count(*) from jxc_tkc where g_sn=? and ck_sn=? and abs(t_sl-round(t_sl,0))>1e-9", {P1, W1}), 0);
            EXPECT_NEAR(num("select sum(t_sl) from jxc_tkc where g_sn=? and ck_sn=?", {P1, W1}), 15, 1e-9);
            expectAgreement();
            clearStockDocs();
            execSql("delete from jxc_byd");
            execSql("delete from jxc_bysp");
        }
    }
}

// The till's quantity panel raising a box line beyond its batch: the boxes
// no batch gives whole are paid as pieces over the batches, none keeping a
// part of a piece, at 0 and 2 quantity decimals.
TEST_F(OutboundBatchesTest, TheTillPanelRaisingABoxLeavesNoPartOfAPiece)
{
    csFzdw = "1";
    execSql("insert into jxc_goodsdw (g_sn,dw_name,g_zhxs,g_sptm,g_lsj,g_sj) values (?,'箱',3,'6900010',60,60)", {P1});
    for (int decimals : {0, 2}) {
        for (const char *kc : {"0", "1"}) {
            SCOPED_TRACE("decimals " + std::to_string(decimals) + ", cs_kc " + kc);
            cbjsNum = decimals;
            csKc = QLatin1String(kc);
            const QString no = scanBoxAtTill();
            pos::PanelInput in;
            in.id = qint64(num("select id from jxc_lsxssp where gl_djh=?", {no}));
            in.gSn = P1;
            in.ckSn = W1;
            in.spyj = in.spdj = 60;
            in.xsl = 4;
            EXPECT_EQ(pos::confirmPanel(no, in), "");
            ASSERT_EQ(refusalOf([&] { payAtTill(no); }), "");
            EXPECT_NEAR(num("select sum(ls_zsl) from jxc_lsxssp where gl_djh=?", {no}), 12, 1e-9);
            EXPECT_EQ(num("select count(*) from jxc_tkc where g_sn=? and abs(t_sl-round(t_sl,0))>1e-9", {P1}), 0);
            EXPECT_NEAR(num("select sum(t_sl) from jxc_tkc where g_sn=? and ck_sn=?", {P1, W1}), 3, 1e-9);
            EXPECT_EQ(num("select count(*) from jxc_tkc where g_sn=? and t_sl<0", {P1}), 0) << batches().toStdString();
            expectAgreement();
            ASSERT_EQ(unCheckDoc(no, ask, UnCheckOptions{.confirm = false}), UnCheckResult::Cancelled);
            EXPECT_EQ(batches(), "A0=5 A1=5 A2=5");
            for (const char *t : {"jxc_lsxssp", "jxc_lsxsd", "jxc_posxssp", "jxc_posxsd"})
                execSql(QStringLiteral("delete from %1").arg(QString::fromLatin1(t)));
        }
    }
}

// A line that lost its unit's factor (0, empty or none, as an older book
// may hold) leaves stock as its pieces on every kind that posts it, read by
// the factor rule of the kind's lines (the base quantity over the
// quantity), and is never refused for it: a till bill held and recalled,
// a sale, a sales order imported into a sale (its lines costing their
// pieces), a requisition. A box of 5 a batch holds whole: one line, five
// pieces out of A0, the cancel gives them back.
TEST_F(OutboundBatchesTest, ALineWithoutItsFactorLeavesAsItsPieces)
{
    const QString today = "2024-06-30";
    csFzdw = "1";
    execSql("insert into jxc_goodsdw (g_sn,dw_name,g_zhxs,g_sptm,g_lsj,g_sj) values (?,'盒',5,'6900005',100,100)", {P1});
    struct Road {
        const char *name;
        const char *waiting, *qty, *base; // where the line waits for its posting: table, quantity, base quantity
        const char *lines, *posted;       // where the posted line stands: table, base quantity
        std::function<QString()> scan;    // the box: the number its line stands under
        std::function<QString(const QString &)> post; // the number posted
    };
    QString posted;
    const Road roads[] = {
        {"held till bill", "jxc_posxssp", "pos_sl", "pos_zsl", "jxc_lsxssp", "ls_zsl",
         [&] {
             pos::Till t{"XS24063010001", W1, {}, {}};
             pos::addLine(t, pos::lookupGoods("6900005", W1).rows, 0);
             pos::holdBill(t.djh, "", "100", STAFF, W1);
             return t.djh;
         },
         [&](const QString &no) {
             // The factor is lost on the held bill's line.
             EXPECT_EQ(pos::recallBill(no), "");
             return refusalOf([&] { posted = payAtTill(no); });
         }},
        {"sale", "jxc_lsxssp", "ls_sl", "ls_zsl", "jxc_lsxssp", "ls_zsl",
         [&] {
             const sale::ScanResult r = sale::scanBarcode({"XS24063010001", today, W1, CUS, "默认员工"}, "6900005", ask);
             EXPECT_EQ(r.message, "");
             return r.docNo;
         },
         [&](const QString &no) {
             posted = no;
             return postSale(no, today);
         }},
        {"sales order imported", "jxc_xssp", "ls_sl", "ls_zsl", "jxc_lsxssp", "ls_zsl",
         [&] {
             const docs::ScanResult r = sorder::scanBarcode({"XD24063010001", today, W1, CUS}, "6900005", ask);
             EXPECT_EQ(r.message, "");
             return r.docNo;
         },
         [&](const QString &order) {
             posted = importOrder(order, today);
             return postSale(posted, today);
         }},
        {"requisition", "jxc_bmlysp", "ly_sl", "ly_zsl", "jxc_bmlysp", "ly_zsl",
         [&] {
             const docs::ScanResult r = deptdocs::scanRequisition("LY24063010001", today, W1, "6900005", false, ask);
             EXPECT_EQ(r.message, "");
             return r.docNo;
         },
         [&](const QString &no) {
             posted = no;
             return postDeptDoc(deptdocs::requisitionKind(), no, today);
         }},
    };
    for (const Road &road : roads) {
        for (const QVariant &factor : {QVariant(0), QVariant(QString()), QVariant()}) {
            SCOPED_TRACE(std::string(road.name) + ", factor " + (factor.isNull() ? "null" : "'" + factor.toString().toStdString() + "'"));
            const QString waiting = QString::fromLatin1(road.waiting);
            const QString no = road.scan();
            const QString ph = waiting == "jxc_bmlysp" ? "t_ph2" : "t_ph";
            ASSERT_EQ(text(QStringLiteral("select group_concat(%4||'='||%1||'/'||%2) from %3 where gl_djh=?").arg(road.qty, road.base, waiting, ph),
                           {no}),
                      "A0=1/5");
            ASSERT_EQ(execSql(QStringLiteral("update %1 set g_zhxs=? where gl_djh=?").arg(waiting), {factor, no}), 1);
            ASSERT_EQ(road.post(no), "");
            EXPECT_NEAR(num(QStringLiteral("select sum(%1) from %2 where gl_djh=?").arg(road.posted, road.lines), {posted}), 5, 1e-9);
            EXPECT_NEAR(num("select abs(sum(gl_sl)) from jxc_goodslist where gl_djh=? and ck_sn=?", {posted, W1}), 5, 1e-9);
            // A sale's line costs its pieces.
            if (QLatin1String(road.lines) == "jxc_lsxssp")
                EXPECT_NEAR(num("select sum(ls_zcb) from jxc_lsxssp where gl_djh=?", {posted}),
                            5 * num("select g_pjjj from jxc_goods where g_sn=?", {P1}), 1e-6);
            EXPECT_EQ(batches(), "A0=0 A1=5 A2=5");
            expectAgreement();
            ASSERT_EQ(unCheckDoc(posted, ask, UnCheckOptions{.confirm = false}), UnCheckResult::Cancelled);
            EXPECT_EQ(batches(), "A0=5 A1=5 A2=5");
            expectAgreement();
            clearStockDocs();
            for (const char *t : {"jxc_lsxssp", "jxc_lsxsd", "jxc_posxssp", "jxc_posxsd", "jxc_xssp", "jxc_xsd"})
                execSql(QStringLiteral("delete from %1").arg(QString::fromLatin1(t)));
        }
    }
}

// With repeated scans adding up (cs_possk), a line that lost its factor (0,
// empty or none) counts the piece scanned again by the factor rule of the
// sale's lines, on the sales form as at the till: two pieces of 20.00 on
// one line, two leave A0.
TEST_F(OutboundBatchesTest, ARepeatedScanOfALineWithoutItsFactorAddsAPiece)
{
    const QString today = "2024-06-30";
    csPossk = "1";
    struct Road {
        const char *name;
        std::function<std::pair<QString, qint64>()> scan; // the number and the line scanned
        std::function<QString(const QString &)> post;     // the number posted
    };
    QString posted;
    const Road roads[] = {
        {"sales form",
         [&] {
             const sale::ScanResult r = sale::scanBarcode({"XS24063010001", today, W1, CUS, "默认员工"}, "6900001", ask);
             EXPECT_EQ(r.message, "");
             return std::pair{r.docNo, r.lineId};
         },
         [&](const QString &no) {
             posted = no;
             return postSale(no, today);
         }},
        {"till",
         [&] {
             pos::Till t{"XS24063010001", W1, {}, {}};
             const qint64 id = pos::addLine(t, pos::lookupGoods("6900001", W1).rows, 0);
             return std::pair{t.djh, id};
         },
         [&](const QString &no) { return refusalOf([&] { posted = payAtTill(no); }); }},
    };
    for (const Road &road : roads) {
        for (const QVariant &factor : {QVariant(0), QVariant(QString()), QVariant()}) {
            SCOPED_TRACE(std::string(road.name) + ", factor " + (factor.isNull() ? "null" : "'" + factor.toString().toStdString() + "'"));
            const auto [no, id] = road.scan();
            ASSERT_EQ(execSql("update jxc_lsxssp set g_zhxs=? where id=?", {factor, id}), 1);
            const auto [again, againId] = road.scan();
            EXPECT_EQ(again, no);
            EXPECT_EQ(againId, id);
            EXPECT_EQ(text("select ls_sl||'/'||ls_zsl||'/'||ls_zje from jxc_lsxssp where id=?", {id}), "2/2/40");
            ASSERT_EQ(road.post(no), "");
            EXPECT_NEAR(num("select sum(ls_zsl) from jxc_lsxssp where gl_djh=?", {posted}), 2, 1e-9);
            EXPECT_NEAR(num("select abs(sum(gl_sl)) from jxc_goodslist where gl_djh=? and ck_sn=?", {posted, W1}), 2, 1e-9);
            EXPECT_EQ(batches(), "A0=3 A1=5 A2=5");
            expectAgreement();
            ASSERT_EQ(unCheckDoc(posted, ask, UnCheckOptions{.confirm = false}), UnCheckResult::Cancelled);
            EXPECT_EQ(batches(), "A0=5 A1=5 A2=5");
            expectAgreement();
            for (const char *t : {"jxc_lsxssp", "jxc_lsxsd", "jxc_posxssp", "jxc_posxsd"})
                execSql(QStringLiteral("delete from %1").arg(QString::fromLatin1(t)));
        }
    }
}

// A line whose factor is below 0 (a damaged book) is no factor at all: every
// road that posts it is refused with the requisition's words, and no stock,
// batch or ledger row moves. The till's bill held and recalled (and scanned
// again) writes nothing at the payment, a sales order with such a line is
// not imported into a sale, a sale and a requisition stay pending.
TEST_F(OutboundBatchesTest, AFactorBelowZeroIsRefusedOnEveryRoadThatPostsALine)
{
    const QString today = "2024-06-30";
    struct Road {
        const char *name;
        const char *waiting;                          // where the line waits for its posting
        std::function<QString()> scan;                  // one piece: the number its line stands under
        std::function<void(const QString &)> recall;    // the damaged line back on the till, or nothing
        std::function<QString(const QString &)> post;   // the refusal
        const char *ending;                           // the refusal's last words
        bool nothingWritten;                          // not even a pending document
    };
    const auto tillScan = [&] {
        pos::Till t{"XS24063010001", W1, {}, {}};
        pos::addLine(t, pos::lookupGoods("6900001", W1).rows, 0);
        pos::holdBill(t.djh, "", pos::billTotal(t.djh), STAFF, W1);
        return t.djh;
    };
    const auto tillPay = [&](const QString &no) { return refusalOf([&] { payAtTill(no); }); };
    const Road roads[] = {
        {"held till bill", "jxc_posxssp", tillScan, [&](const QString &no) { EXPECT_EQ(pos::recallBill(no), ""); }, tillPay,
         "不能审核！", true},
        {"held till bill scanned again", "jxc_posxssp", tillScan,
         [&](const QString &no) {
             EXPECT_EQ(pos::recallBill(no), "");
             csPossk = "1";
             pos::Till t{no, W1, {}, {}};
             pos::addLine(t, pos::lookupGoods("6900001", W1).rows, 0);
             csPossk = "0";
             EXPECT_EQ(text("select count(*)||'/'||sum(ls_sl) from jxc_lsxssp where gl_djh=?", {no}), "1/2");
         },
         tillPay, "不能审核！", true},
        {"sale", "jxc_lsxssp",
         [&] { return sale::scanBarcode({"XS24063010001", today, W1, CUS, "默认员工"}, "6900001", ask).docNo; }, {},
         [&](const QString &no) { return postSale(no, today); }, "不能审核！", false},
        {"sales order imported", "jxc_xssp",
         [&] { return sorder::scanBarcode({"XD24063010001", today, W1, CUS}, "6900001", ask).docNo; }, {},
         [&](const QString &order) { return refusalOf([&] { importOrder(order, today); }); }, "不能导入！", false},
        {"requisition", "jxc_bmlysp",
         [&] { return deptdocs::scanRequisition("LY24063010001", today, W1, "6900001", false, ask).docNo; }, {},
         [&](const QString &no) { return postDeptDoc(deptdocs::requisitionKind(), no, today); }, "不能审核！", false},
    };
    const auto stockState = [&] {
        return batches() + " / " + text("select group_concat(ck_sn||'='||kc_sl||'/'||kc_zcb) from jxc_kcsp where g_sn=?", {P1}) + " / " +
               text("select g_kc from jxc_goods where g_sn=?", {P1}) + " / " + text("select count(*) from jxc_goodslist");
    };
    for (const Road &road : roads) {
        SCOPED_TRACE(road.name);
        const QString no = road.scan();
        ASSERT_FALSE(no.isEmpty());
        ASSERT_EQ(execSql(QStringLiteral("update %1 set g_zhxs=-1 where gl_djh=?").arg(QLatin1String(road.waiting)), {no}), 1);
        if (road.recall) road.recall(no);
        const QString stock = stockState();
        const QString before = snapshot();
        EXPECT_EQ(road.post(no), "单据" + no + "中商品“" + P1 + "”的单位换算系数无效，" + road.ending);
        EXPECT_EQ(stockState(), stock);
        EXPECT_EQ(batches(), "A0=5 A1=5 A2=5");
        if (road.nothingWritten) EXPECT_EQ(snapshot(), before);
        // Nothing of the order came into the sale.
        EXPECT_EQ(num("select count(*) from jxc_lsxssp where ifnull(gl_djh2,'')=?", {no}), 0);
        clearStockDocs();
        for (const char *t : {"jxc_lsxssp", "jxc_lsxsd", "jxc_posxssp", "jxc_posxsd", "jxc_xssp", "jxc_xsd"})
            execSql(QStringLiteral("delete from %1").arg(QString::fromLatin1(t)));
    }
}
