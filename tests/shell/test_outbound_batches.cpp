// Goods going out take the batches of the warehouse first expiring first,
// on every road that proposes a batch: a quantity more than one batch holds
// fills it and goes on with the next batch, what the document's own lines
// take already counted, and only once every batch is used up does the rest
// go negative (on the last batch, where cs_kc allows it; refused where it
// does not). After the posting and its cancel the stock row, the batch rows
// and the ledger agree.
#include "tests/support/posting_fixture.h"
#include "tests/support/scripted_prompter.h"
#include "base/refusal.h"
#include "books/doc_cart.h"
#include "books/doc_kinds.h"
#include "books/login_state.h"
#include "engine/post_docs.h"
#include "engine/un_check.h"
#include "pos/checkout.h"
#include "pos/open_bill.h"
#include "production/dept_docs.h"
#include "sales/sales_docs.h"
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
    static QString refusalOf(const std::function<void()> &f)
    {
        try {
            f();
        } catch (const Refusal &r) {
            return r.text();
        }
        return {};
    }
};

// One road: puts `qty` on a document the way the road does and returns the
// number it stands under; the lines it wrote; the save and audit ("" when
// posted, else the refusal).
struct Road {
    const char *name;
    bool perBatch; // one line per batch (else one line per unit added)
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

    const Road roads[] = {
        {"till scans", false, tillScans, tillLines, tillPay},
        {"till scans adding up", true,
         [&](double qty) {
             csPossk = "1";
             return tillScans(qty);
         },
         tillLines, tillPay},
        {"till new quantity", true, tillNewQty, tillLines, tillPay},
        {"sales barcode box", false, barcodeBox, saleLines, saleSave},
        {"sales barcode box adding up", true,
         [&](double qty) {
             csPossk = "1";
             return barcodeBox(qty);
         },
         saleLines, saleSave},
        {"sales picker quick add", true,
         [&](double qty) {
             sale::CartAdd a{P1, W1, CUS, today, "默认员工"};
             a.qty = qty;
             a.docNo = "XS24063010001";
             EXPECT_NE(sale::addCartRow(a), 0);
             return cart::copyTo(sale::xs(), "XS24063010001", today, true, true, false);
         },
         saleLines, saleSave},
        {"transfer quick add", true,
         [&](double qty) {
             EXPECT_NE(stockdocs::addTransferCartRow(P1, W1, today, qty, "DB24063010001"), 0);
             return cart::copyTo(db, "DB24063010001", today, true, false, false);
         },
         [&](const QString &no) { return taken("jxc_dbsp", "db_zsl", "t_ph", no); },
         [&](const QString &no) { return stockSave(db, no); }},
        {"transfer barcode", false,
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
        {"damage quick add", false,
         [&](double qty) {
             times(qty, [&] { EXPECT_NE(stockdocs::addDamageCartRow(bs, P1, W1, "BS24063010001"), 0); });
             return cart::copyTo(bs, "BS24063010001", today, true, false, false, "jxc_tempspxf");
         },
         [&](const QString &no) { return taken("jxc_bssp", "bs_sl", "t_ph", no); },
         [&](const QString &no) { return stockSave(bs, no); }},
        {"requisition quick add", false,
         [&](double qty) {
             times(qty, [&] { EXPECT_NE(deptdocs::addRequisitionCartRow(P1, W1, today, "LY24063010001"), 0); });
             return cart::copyTo(ly, "LY24063010001", today, true, false, false);
         },
         [&](const QString &no) { return taken("jxc_bmlysp", "ly_zsl", "t_ph2", no); },
         [&](const QString &no) { return deptSave(ly, no); }},
        {"requisition barcode", false,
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
        {"production return quick add", false,
         [&](double qty) {
             times(qty, [&] { EXPECT_NE(deptdocs::addProductionCartRow(st, P1, W1, "ST24063010001"), 0); });
             return cart::copyTo(st, "ST24063010001", today, true, false, false);
         },
         [&](const QString &no) { return taken("jxc_scrksp", "sc_sl", "t_ph", no); },
         [&](const QString &no) { return deptSave(st, no); }},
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
            EXPECT_EQ(road.lines(no), QString::fromLatin1(c.lines) + " / " +
                                          QString::number(road.perBatch ? batchCount : int(c.qty)));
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
                                  "jxc_tempspxf2"})
                execSql(QStringLiteral("delete from %1").arg(QString::fromLatin1(t)));
        }
    }
}
