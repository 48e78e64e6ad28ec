// A line's total cost on every road that writes one, against costs worked
// out by hand: totals rounded to whole numbers (cs_zjews on, cs_jews 0) and
// costs with cents, so a road that forgets the rounding, or keeps the cost
// of a quantity or a date that is no longer the line's, shows. The till
// keeps its product unrounded. Then a typed quantity on every kind's road:
// kept to the quantity decimals (cs_cbjs 2) where the line is written, and
// one that rounds to 0 refused as 0 is.
#include "tests/sales/sales_fixture.h"
#include "books/doc_cart.h"
#include "books/doc_kinds.h"
#include "books/line_cost.h"
#include "engine/header_edit.h"
#include "engine/post_docs.h"
#include "engine/stock_rows.h"
#include "pos/checkout.h"
#include "pos/open_bill.h"
#include "production/dept_docs.h"
#include "sales/orders.h"
#include "sales/sales_order_import.h"
#include "sales/sales_returns.h"
#include "stock/split_docs.h"
#include "sales/tf_spxs_sele.h"
#include "stock/stock_docs.h"
#include "tests/support/dialogs.h"
#include "tests/support/outside_tx_prompter.h"
#include "ui/doc_form/line_dialog.h"

#include <QLineEdit>
#include <cctype>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>

namespace {
const QString NO = QStringLiteral("XS24063010001");
const QString DAY = QStringLiteral("2024-06-30");

class LineCost : public SalesTest {
public:
    using SalesTest::batch;
    using SalesTest::num;
    using SalesTest::params;
    using SalesTest::text;

protected:
    void SetUp() override
    {
        SalesTest::SetUp();
        params({{"cs_zjews", "1"}, {"cs_jews", "0"}, {"cs_fzdw", "1"}});
        stock(S1, 20, 10.37);
        stock(S3, 30, 60.37);
    }

public:
    sale::ScanContext scanContext() const { return {NO, DAY, WH, KH, QStringLiteral("管理员")}; }
    double lineZcb(qint64 id) { return num("select ls_zcb from jxc_lsxssp where id=?", {id}); }
    double cartZcb(qint64 id) { return num("select ts_zcb from jxc_tempspxf2 where id=?", {id}); }

    // Received 10 of S2 at 10.20 on 06-01 and 10 at 12.80 on 06-10, its
    // stock row laid anew by the receipts.
    void twoReceipts()
    {
        execSql("delete from jxc_kcsp where g_sn=?", {S2});
        receipt("CJ24060110001", "2024-06-01 09:00", S2, 10, 10.2);
        receipt("CJ24061010001", "2024-06-10 09:00", S2, 10, 12.8);
    }
    // The sale of the lines `no` saved and audited on 06-20, `amount` paid.
    void auditedOn0620(const QString &no, double amount)
    {
        sale::SaleHeader h = saleHeader(no, KH, amount, amount);
        h.date = QStringLiteral("2024-06-20");
        qint64 id = 0;
        const QString saved = sale::saveSale(h, &id);
        ScriptedPrompter yes;
        EXPECT_EQ(sale::checkDj(id, saved, yes), "");
    }
    // The sale `no` moved back to 06-05 in the header editor: its new number.
    QString movedTo0605(const QString &no)
    {
        const hedit::Header open = hedit::load(no);
        hedit::Header e = open;
        e.storedDate = QStringLiteral("2024-06-05");
        e.no = hedit::numberForDate(open, e.storedDate);
        OutsideTxPrompter ask;
        ask.expect(QStringLiteral("确认吗？"), true);
        return hedit::save(open, e, ask);
    }
    // An audited receipt of `qty` of `gSn` at `price`.
    void receipt(const QString &no, const QString &when, const QString &gSn, double qty, double price)
    {
        execSql("insert into jxc_jhd (gl_djh,ghs_sn,ck_sn,j_jhrq,j_yfje,j_sfje,u_sn,j_note,a_name,j_fpje,j_fpno,j_yf,j_bzf,"
                "j_yffs,j_status,j_jsfs,j_kmmc) values (?,'100001',?,?,?,?,'100001','','admin',0,'',0,0,'',0,1,'现金')",
                {no, WH, when, qty * price, qty * price});
        execSql("insert into jxc_jhsp (gl_djh,g_sn,jh_sl,jh_zsl,jh_dj,jh_je,jh_zje,jh_tax,jh_taxje,jh_dzl,jh_rksl,jh_qxsl,"
                "a_name,t_ph,t_yxq,t_scrq,t_mjph) values (?,?,?,?,?,?,?,0,0,1,?,0,'admin','','','','')",
                {no, gSn, qty, qty, price, qty * price, qty * price, qty});
        ASSERT_EQ(auditCj(no), "");
    }
};

struct CostCase {
    const char *road;
    double zcb; // worked out by hand
    std::function<double(LineCost &)> run;
};

const CostCase kCostCases[] = {
    // 1 added to the picker's cart, 8 typed in the cart: 8 × 10.37 = 82.96.
    {"sale cart quantity typed", 83,
     [](LineCost &t) {
         sale::CartAdd a;
         a.gSn = S1;
         a.ckSn = WH;
         a.khSn = KH;
         a.date = DAY;
         const qint64 id = sale::addCartRow(a);
         EXPECT_EQ(t.cartZcb(id), 10);
         EXPECT_EQ(cart::setChange(id, "sl", "8", cart::Rounding::TwoStep), "");
         EXPECT_EQ(cart::setChange(id, "dj", "25", cart::Rounding::TwoStep), ""); // a price leaves it
         return t.cartZcb(id);
     }},
    // The return picker's cart: 3 × 10.37 = 31.11.
    {"return cart quantity typed", 31,
     [](LineCost &t) {
         const qint64 id = sreturn::addCartRow(S1, WH, KH, DAY);
         EXPECT_EQ(cart::setChange(id, "sl", "3", cart::Rounding::TwoStep), "");
         return t.cartZcb(id);
     }},
    // A line of the document edited in its grid: 4 × 10.37 = 41.48.
    {"sale line quantity typed", 41,
     [](LineCost &t) {
         sale::NewLine l;
         l.gSn = S1;
         l.cost = 10.37;
         l.price = 20;
         const QString no = sale::insertLines(NO, DAY, {l}, QStringLiteral("管理员"));
         const qint64 id = t.num("select id from jxc_lsxssp where gl_djh=?", {no});
         bool written = false;
         sale::setChange(id, "sl", "4", &written, {no});
         EXPECT_TRUE(written);
         return t.lineZcb(id);
     }},
    // The box of 10 scanned: 10 × 60.37 = 603.7.
    {"scan of a unit's barcode", 604,
     [](LineCost &t) {
         ScriptedPrompter ask;
         return t.lineZcb(sale::scanBarcode(t.scanContext(), "6913", ask).lineId);
     }},
    // Repeated scans adding up: 2 × 10.37 = 20.74.
    {"repeated scan", 21,
     [](LineCost &t) {
         t.params({{"cs_possk", "1"}});
         ScriptedPrompter ask;
         sale::scanBarcode(t.scanContext(), "6901", ask);
         return t.lineZcb(sale::scanBarcode(t.scanContext(), "6901", ask).lineId);
     }},
    // A gift of 3: 31.11.
    {"gift", 31,
     [](LineCost &t) {
         sale::GiftLine g;
         g.gSn = S1;
         g.ckSn = WH;
         g.date = DAY;
         g.qty = 3;
         EXPECT_EQ(sale::writeGift(g), "");
         return t.num("select ts_zcb from jxc_tempspxf2 where t_zp='(赠品)'");
     }},
    // An order of 3 taken into the sale at the order warehouse's cost: 31.11.
    {"order import", 31,
     [](LineCost &t) {
         const QString xd = QStringLiteral("XD24062010001");
         execSql("insert into jxc_xssp (gl_djh,g_sn,a_name,ls_dj,ls_sl,ls_zsl,g_zhxs,dw_name,ls_dzl,ls_tax,ls_taxdj,ls_je,"
                 "ls_taxje,ls_zje,ls_zhje,ls_cksl,ls_cbj,ls_zcb,ls_cbj2,ls_lsj,ls_bz,t_ph,t_yxq,t_scrq,t_mjph) "
                 "values (?,?,'admin',20,3,3,1,'台',1,0,20,60,0,60,60,0,3,9,3,0,'','','','','')",
                 {xd, S1});
         execSql("insert into jxc_xsd (gl_djh,kh_sn,ck_sn,ls_xsrq,ls_yfje,ls_sfje,u_sn,a_name,ls_status,ls_qk,ls_note,ls_kmmc,"
                 "ls_jsfs) values (?,?,?,'2024-06-20 09:00',60,60,'100001','admin',0,0,'','现金',1)",
                 {xd, KH, WH});
         EXPECT_EQ(sorder::checkDj(db().lastInsertId(), xd), "");
         const QString no = simport::importWholeOrder({NO, DAY, QStringLiteral("管理员")}, xd, false);
         return t.num("select ls_zcb from jxc_lsxssp where gl_djh=?", {no});
     }},
    // The till: 3 × 10.37 kept as it is, whatever the totals setting.
    {"till", 31.11,
     [](LineCost &t) {
         t.batch(S1, QStringLiteral("B1"), QStringLiteral("2026-12"), 20);
         pos::Till till;
         till.djh = NO;
         till.ckSn = WH;
         const qint64 id = pos::addLine(till, pos::lookupGoods("6901", WH).rows, 0);
         pos::PanelInput in;
         in.id = id;
         in.gSn = S1;
         in.spyj = in.spdj = 20;
         in.xsl = 3;
         EXPECT_EQ(pos::confirmPanel(till.djh, in), "");
         pos::Sale s;
         s.djh = till.djh;
         s.ckSn = WH;
         s.uSn = QStringLiteral("100001");
         s.pay.due = s.pay.cash = 60;
         return t.num("select ls_zcb from jxc_lsxssp where gl_djh=?", {pos::postSale(s).djh});
     }},
    // Received 10 at 10.20 on 06-01 and 10 at 12.80 on 06-10; 3 sold on
    // 06-20 at the average 11.50 (34.5), then moved back to 06-05, where
    // the average was 10.20: 30.6.
    {"header editor re-post at an earlier date", 31,
     [](LineCost &t) {
         t.twoReceipts();
         sale::NewLine l;
         l.gSn = S2;
         l.qty = 3;
         l.price = 20;
         l.cost = costPrice(S2, WH, "2024-06-20");
         EXPECT_EQ(l.cost, 11.5);
         const QString no = sale::insertLines(sale::provisionalNo("2024-06-20"), "2024-06-20", {l}, QStringLiteral("管理员"));
         t.auditedOn0620(no, 60);
         EXPECT_EQ(t.num("select ls_zcb from jxc_lsxssp where gl_djh=?", {no}), 35);
         const QString moved = t.movedTo0605(no);
         EXPECT_EQ(t.text("select ls_cbj||'|'||ls_cbj2 from jxc_lsxssp where gl_djh=?", {moved}), "10.2|10.2");
         // The margin and the ledger follow the line.
         EXPECT_EQ(t.num("select ls_lr from jxc_lsxsd where gl_djh=?", {moved}), 60 - 31);
         EXPECT_EQ(t.num("select gl_zcb from jxc_goodslist where gl_djh=?", {moved}), 31);
         return t.num("select ls_zcb from jxc_lsxssp where gl_djh=?", {moved});
     }},
    // The same receipts; a box of 10 sold on 06-20 on a line that lost its
    // factor, moved back to 06-05: 10 × 10.20 = 102, by the box.
    {"header editor re-post of a box without its factor", 102,
     [](LineCost &t) {
         t.twoReceipts();
         sale::NewLine l;
         l.gSn = S2;
         l.qty = 1;
         l.factor = 10;
         l.price = 200;
         l.cost = costPrice(S2, WH, "2024-06-20");
         const QString no = sale::insertLines(sale::provisionalNo("2024-06-20"), "2024-06-20", {l}, QStringLiteral("管理员"));
         execSql("update jxc_lsxssp set g_zhxs=null where gl_djh=?", {no});
         t.auditedOn0620(no, 200);
         const QString moved = t.movedTo0605(no);
         EXPECT_EQ(t.text("select ls_cbj||'|'||ls_cbj2 from jxc_lsxssp where gl_djh=?", {moved}), "102|10.2");
         return t.num("select ls_zcb from jxc_lsxssp where gl_djh=?", {moved});
     }},
};

class LineCostRoads : public LineCost, public ::testing::WithParamInterface<int> {
};
} // namespace

TEST_P(LineCostRoads, TotalCostAsWorkedOutByHand)
{
    const CostCase &c = kCostCases[GetParam()];
    EXPECT_DOUBLE_EQ(c.run(*this), c.zcb) << c.road;
}
INSTANTIATE_TEST_SUITE_P(Roads, LineCostRoads, ::testing::Range(0, int(std::size(kCostCases))),
                         [](const ::testing::TestParamInfo<int> &i) {
                             std::string n = kCostCases[i.param].road;
                             for (char &ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

namespace {
using LineQuantities = LineCost;
// The stock and production line dialogs' quantity reader.
struct QtyReader : DocLineDialog {
    using DocLineDialog::readQuantity;
};
const QString kZero = QStringLiteral("数量不能为0或负数，重新输入！");
} // namespace

// 1.005 is kept as 1.01 and 0.001 refused, by the road's own words, on every
// kind's road; what is kept is what the stock row, the batch rows and the
// ledger all move.
TEST_F(LineQuantities, TypedQuantitiesKeptToTheQuantityDecimalsOrRefused)
{
    params({{"cs_cbjs", "2"}, {"cs_kc", "1"}});
    batch(S1, QStringLiteral("E1"), QStringLiteral("2026-12"), 20);
    ScriptedPrompter yes;
    yes.answerAllYes(true);
    // Each road writes what is typed and tells what it kept, or its refusal.
    const struct {
        const char *road;
        std::function<QString(double)> write;
        QString kept;    // of 1.005
        QString refusal; // of 0.001
        bool box = false; // said in a message box
    } roads[] = {
        {"sale line editor",
         [&](double q) {
             const QString before = text("select count(*) from jxc_tempspxf2");
             dialogs.expect("F_Spxs_Sele", [&](QDialog *d) {
                 ui::setText(d, "tsl", QString::number(q));
                 ui::click(d, "btnOK");
                 if (d->isVisible()) ui::key(d, Qt::Key_Escape);
             });
             LineTarget t;
             t.mode = LineEditMode::CartAdd;
             t.gSn = S1;
             t.docNo = NO;
             t.date = DAY;
             t.ckSn = WH;
             t.ghsSn = KH;
             TF_Spxs_Sele(t).showModal();
             if (text("select count(*) from jxc_tempspxf2") == before) return QStringLiteral("nothing written");
             return text("select ts_sl||'/'||ts_zsl||'/'||ts_zje||'/'||ts_zcb from jxc_tempspxf2 order by id desc limit 1");
         },
         "1.01/1.01/20/10", "nothing written", true},
        {"sale line check",
         [&](double q) {
             sale::LineCheck c;
             c.gSn = S1;
             c.qty = q;
             c.price = 20;
             c.stock = 20;
             return sale::checkLine(c, yes, nullptr); // passed: the kit's editor writes it rounded
         },
         "", kZero},
        {"gift",
         [&](double q) {
             if (const QString r = sale::giftRefusal(q, 20, yes, nullptr); !r.isEmpty()) return r;
             sale::GiftLine g;
             g.gSn = S1;
             g.ckSn = WH;
             g.date = DAY;
             g.qty = q;
             sale::writeGift(g);
             return text("select ts_sl||'/'||ts_zsl from jxc_tempspxf2 order by id desc limit 1");
         },
         "1.01/1.01", kZero},
        {"transfer",
         [&](double q) {
             stockdocs::TransferLine l;
             l.gSn = S1;
             l.sl = q;
             l.dj = 10;
             if (const QString r = stockdocs::writeTransferLine(stockdocs::TransferLineMode::CartAdd, 0, l); !r.isEmpty())
                 return r;
             return text("select ts_sl||'/'||ts_zsl from jxc_tempspxf2 order by id desc limit 1");
         },
         "1.01/1.01", kZero},
        {"overflow",
         [&](double q) {
             stockdocs::DamageLine l;
             l.gSn = S1;
             l.sl = q;
             l.dj = 10;
             if (const QString r =
                     stockdocs::writeDamageLine(stockdocs::damageKind(true), stockdocs::DamageLineMode::CartAdd, 0, l);
                 !r.isEmpty())
                 return r;
             return text("select ts_sl from jxc_tempspxf order by id desc limit 1");
         },
         "1.01", kZero},
        {"requisition",
         [&](double q) {
             deptdocs::Line l;
             l.gSn = S1;
             l.sl = q;
             l.dj = 10;
             if (const QString r = deptdocs::writeRequisitionLine(deptdocs::LineMode::CartAdd, 0, l); !r.isEmpty()) return r;
             return text("select ts_sl||'/'||ts_zsl from jxc_tempspxf2 order by id desc limit 1");
         },
         "1.01/1.01", kZero},
        {"split",
         [&](double q) {
             splitdocs::Line l;
             l.gSn = S1;
             l.ckSn = WH;
             l.sl = q;
             l.dj = 10;
             if (const QString r = splitdocs::writeLine(*docKind("CF"), splitdocs::LineMode::CartAdd, 0, l); !r.isEmpty())
                 return r;
             return text("select ts_sl from jxc_tempspxf order by id desc limit 1");
         },
         "1.01", kZero},
        {"stock line dialog",
         [&](double q) {
             QLineEdit e(QString::number(q));
             double kept = 0;
             if (!QtyReader::readQuantity(&e, kept)) return kZero;
             return QString::number(kept);
         },
         "1.01", kZero, true},
        {"till quantity box",
         [&](double q) {
             batch(S1, QStringLiteral("T") + QString::number(q), QStringLiteral("2026-12"), 20);
             pos::Till till;
             till.djh = NO;
             till.ckSn = WH;
             pos::PanelInput in;
             in.id = pos::addLine(till, pos::lookupGoods("6901", WH).rows, 0);
             in.gSn = S1;
             in.spyj = in.spdj = 20;
             in.xsl = q;
             if (const QString r = pos::confirmPanel(till.djh, in); !r.isEmpty()) return r;
             return text("select ls_sl||'/'||ls_zsl||'/'||ls_zje from jxc_lsxssp where id=?", {in.id});
         },
         "1.01/1.01/20.2", QStringLiteral("数量必须大于0，请重新输入！")},
    };
    for (const auto &r : roads) {
        EXPECT_EQ(r.write(1.005), r.kept) << r.road;
        if (r.box) boxes.expect(kZero);
        EXPECT_EQ(r.write(0.001), r.refusal) << r.road;
    }
    EXPECT_EQ(boxes.pending(), 0);
}

// A typed quantity's text, as every quantity box reads it: kept to the
// quantity decimals, or refused by the window's words for one not above 0,
// or as a figure no line can hold.
TEST_F(LineQuantities, ATypedQuantityIsReadByOneRule)
{
    params({{"cs_cbjs", "2"}});
    const QString impossible = QStringLiteral("，请重新输入！");
    const struct {
        const char *typed;
        const char *kept; // "" refused
        bool notAbove0;
    } cases[] = {
        {"1.005", "1.01", false}, {" 3 ", "3", false}, {"0.001", "", true}, {"0", "", true}, {"-2", "", true},
        {"", "", true},           {"abc", "", true},   {"1e20", "", false}, {"Inf", "", false}, {"99999999999999", "", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        double q = -7;
        const QString r = typedQtyRefusal(QString::fromUtf8(c.typed), &q, pos::kPanelQtyNotAbove0);
        if (*c.kept) {
            EXPECT_EQ(r, "");
            EXPECT_EQ(QString::number(q), c.kept);
        } else if (c.notAbove0) {
            EXPECT_EQ(r, pos::kPanelQtyNotAbove0);
            EXPECT_EQ(q, -7);
        } else {
            EXPECT_TRUE(r.startsWith(QStringLiteral("数量")) && r.endsWith(impossible)) << r.toStdString();
            EXPECT_EQ(q, -7);
        }
    }
    // the routines below the windows, given a figure
    EXPECT_EQ(lineQtyRefusal(0.004), kZero);
    EXPECT_TRUE(lineQtyRefusal(1e20).endsWith(impossible));
    EXPECT_EQ(lineQtyRefusal(0.006), "");
}
