// The rules of the sales documents: in-place edits, the whole-document
// discount, the customer's price, the sales expiry rule, barcode entry, the
// save with its balancing and the audit with its questions; a sales return
// saved as the whole return of a sale and gone with its last line.
#include "tests/sales/sales_fixture.h"
#include "books/batch_expiry.h"
#include "books/doc_cart.h"
#include "books/doc_kinds.h"
#include "books/doc_refit.h"
#include "books/line_owner.h"
#include "books/whole_return.h"
#include "engine/audit.h"
#include "engine/post_docs.h"
#include "engine/un_check.h"
#include "sales/sales_docs.h"
#include "sales/orders.h"
#include "sales/sales_returns.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/workstation.h"

#include <gtest/gtest.h>

namespace {
const QString NO = QStringLiteral("XS24063010001");

sale::SaleHeader header(double payable, double paid, int settle = 0)
{
    sale::SaleHeader h;
    h.docNo = NO;
    h.date = QStringLiteral("2024-06-30");
    h.khSn = KH;
    h.khName = QStringLiteral("零售客户");
    h.ckSn = WH;
    h.ckName = QStringLiteral("主仓库");
    h.uSn = QStringLiteral("100001");
    h.uName = QStringLiteral("管理员");
    h.payable = payable;
    h.paid = paid;
    h.settle = settle;
    h.account = QStringLiteral("现金");
    return h;
}
} // namespace

using SalesRules = SalesTest;

TEST_F(SalesRules, GridEditsFallBackAndKeepTheLowestDiscount)
{
    params({{"cs_zdzk", "0.8"}});
    struct Case {
        const char *field, *typed, *zjews;
        const char *column;
        double stored;
        bool notice;
    } cases[] = {
        {"sl", "0", "0", "ls_sl", 1, false},      {"sl", "", "1", "ls_sl", 1, false},
        {"sl", "-3", "0", "ls_sl", 1, false},     {"dj", "-5", "0", "ls_dj", 0, false},
        {"tax", "", "1", "ls_tax", 0, false},     {"taxdj", "-1", "0", "ls_taxdj", 0, false},
        {"dzl", "0", "0", "ls_dzl", 1, false},    {"dzl", "0.79", "1", "ls_dzl", 1, true},
        {"dzl", "0.8", "0", "ls_dzl", 0.8, false}, {"sl", "3", "1", "ls_cksl", 3, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.field) + "=" + c.typed + " zjews " + c.zjews);
        params({{"cs_zjews", c.zjews}});
        execSql("delete from jxc_lsxssp");
        const qint64 id = line(NO, S1, 20, 2);
        bool written = false;
        const QString msg = sale::setChange(id, QString::fromLatin1(c.field), QString::fromLatin1(c.typed), &written, {NO});
        EXPECT_TRUE(written);
        EXPECT_EQ(msg.contains(QStringLiteral("打折率不能低于最低折扣！")), c.notice) << msg.toStdString();
        EXPECT_DOUBLE_EQ(num(QStringLiteral("select %1 from jxc_lsxssp where id=?").arg(QLatin1String(c.column)), {id}), c.stored);
    }
    const qint64 id = line(NO, S1, 20, 2);
    bool written = true;
    EXPECT_FALSE(sale::setChange(id, QStringLiteral("sl"), QStringLiteral("abc"), &written, {NO}).isEmpty());
    EXPECT_FALSE(written);
    // The quantity's cost follows it.
    sale::setChange(id, QStringLiteral("sl"), QStringLiteral("4"), &written, {NO});
    EXPECT_DOUBLE_EQ(num("select ls_zcb from jxc_lsxssp where id=?", {id}), 4);
    EXPECT_DOUBLE_EQ(num("select ls_zje from jxc_lsxssp where id=?", {id}), 80);
}

// The whole-document discount takes the window's lines only. Under the
// number A's entry shows, another workstation of the same operator has an
// unsaved sale, a sale saved pending or audited, or A's own till its open
// bill, or another operator a line: A's discount leaves that line at
// 1 / 16.00, A's grid, total and delete never reach it, and A's own lines
// (if any) go to a number of their own with the discount.
TEST_F(SalesRules, WholeDiscountRewritesOnlyTheWindowsLines)
{
    enum class Their { Unsaved, Pending, Audited, Till, OtherOperator };
    const struct {
        const char *name;
        Their their;
    } cases[] = {{"another workstation's unsaved sale", Their::Unsaved},
                 {"a pending sale", Their::Pending},
                 {"an audited sale", Their::Audited},
                 {"the till's open bill", Their::Till},
                 {"another operator's line", Their::OtherOperator}};
    const DocKind &xs = sale::xs();
    for (const auto &c : cases)
        for (const bool aHasLine : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (aHasLine ? ", A with a line" : ", A without lines"));
            execSql("delete from jxc_lsxssp");
            execSql("delete from jxc_lsxsd");
            qint64 mine = 0;
            if (aHasLine) {
                mine = line(NO, S1, 20, 2);
                markOwnLines(xs, NO);
            }
            Workstation b(QStringLiteral("admin"));
            qint64 theirs = 0;
            switch (c.their) {
            case Their::Till:
                theirs = line(NO, S2, 16, 1);
                execSql("update jxc_lsxssp set a_owner=? where id=?", {tillOwner(), theirs});
                break;
            case Their::OtherOperator:
                theirs = line(NO, S2, 16, 1, QStringLiteral("clerk"));
                break;
            default:
                theirs = b.run([&] {
                    const qint64 id = line(NO, S2, 16, 1);
                    execSql("update jxc_lsxssp set a_owner=? where id=?", {lineOwner(), id});
                    return id;
                });
            }
            if (c.their == Their::Pending || c.their == Their::Audited)
                execSql("insert into jxc_lsxsd (gl_djh,kh_sn,ck_sn,ls_xsrq,ls_yfje,ls_status,a_name) values (?,?,?,'2024-06-30',16,?,'admin')",
                        {NO, KH, WH, c.their == Their::Audited ? 1 : 0});
            const auto lineOf = [&](qint64 id) {
                const ResultSet r = openSelect("select gl_djh,ls_dzl,ls_zje from jxc_lsxssp where id=?", {id});
                return r.isEmpty() ? QString() : QStringLiteral("%1|%2|%3").arg(r.text(0, 0)).arg(r.num(0, 1)).arg(r.num(0, 2));
            };

            EXPECT_EQ(sale::applyWholeDiscount(NO, "2024-06-30", 0), "");
            const QString no = sale::applyWholeDiscount(NO, "2024-06-30", 0.5);
            EXPECT_EQ(lineOf(theirs), NO + "|1|16");
            EXPECT_EQ(windowLineCount(xs, NO), 0);
            EXPECT_EQ(sale::payable(NO), 0);
            EXPECT_FALSE(deleteWindowLine(xs, NO, theirs));
            const BoundSql grid = sale::entryLines(no);
            const ResultSet shown = openSelect(grid.sql, grid.params);
            if (aHasLine) {
                EXPECT_NE(no, NO);
                EXPECT_EQ(lineOf(mine), no + "|0.5|20");
                ASSERT_EQ(shown.rowCount(), 1);
                EXPECT_EQ(shown.text(0, "id").toLongLong(), mine);
                EXPECT_DOUBLE_EQ(sale::payable(no), 20);
            } else {
                EXPECT_EQ(shown.rowCount(), 0);
            }
            EXPECT_EQ(text("select count(*) from jxc_lsxssp"), aHasLine ? "2" : "1");
        }
}

TEST_F(SalesRules, CustomerPriceFollowsLevelAndUnit)
{
    EXPECT_DOUBLE_EQ(sale::customerPrice(KH, S1), 20);
    EXPECT_DOUBLE_EQ(sale::customerPrice(KH2, S1), 18);
    EXPECT_DOUBLE_EQ(sale::customerPrice(KH2, S2), 8); // no level price: the preset one
    EXPECT_DOUBLE_EQ(sale::customerPrice(KH2, S3, QStringLiteral("箱")), 950);
    EXPECT_DOUBLE_EQ(sale::customerPrice(KH, S3, QStringLiteral("箱")), 950);
}

TEST_F(SalesRules, ExpiryRuleByMonth)
{
    const QDate june(2024, 6, 30);
    struct Case {
        const char *ph, *yxq;
        bool expired;
    } cases[] = {{"B1", "2024-05-31", true}, {"B1", "2024-05", true}, {"B1", "2024-06-01", false}, {"B1", "2024-06", false},
                 {"B1", "0000-00", false},   {"B1", "", false},       {"", "2020-01-01", false},   {"  ", "2020-01", false}};
    for (const Case &c : cases)
        EXPECT_EQ(outboundBatchExpired(QString::fromLatin1(c.ph), QString::fromLatin1(c.yxq), june), c.expired) << c.yxq;
    ScriptedPrompter ask;
    ask.expect(QStringLiteral("已经过期"), false);
    EXPECT_FALSE(salesExpiryAllows(QStringLiteral("B1"), QStringLiteral("2024-05"), june, ask));
    params({{"cs_cs017", "1"}});
    EXPECT_EQ(refusalOf([&] { salesExpiryAllows(QStringLiteral("B1"), QStringLiteral("2024-05"), june, ask); }),
              kSaleExpiredRefused);

    batch(S1, QStringLiteral("B2"), QStringLiteral("2025-01"), 4);
    batch(S1, QStringLiteral("B1"), QStringLiteral("2024-12"), 0); // no stock left
    batch(S1, QStringLiteral("B3"), QStringLiteral("2024-12"), 6);
    const OutboundBatch b = firstExpiringBatch(S1, WH);
    EXPECT_TRUE(b.found);
    EXPECT_EQ(b.ph, QStringLiteral("B3"));
    EXPECT_DOUBLE_EQ(b.sl, 6);
    // Stock kept without a batch number is offered as such; no stock, nothing.
    const OutboundBatch plain = firstExpiringBatch(S2, WH);
    EXPECT_TRUE(plain.found);
    EXPECT_EQ(plain.ph, QString());
    execSql("delete from jxc_tkc where g_sn=?", {S2});
    EXPECT_FALSE(firstExpiringBatch(S2, WH).found);
}

TEST_F(SalesRules, BarcodeEntry)
{
    params({{"cs_fzdw", "1"}});
    ScriptedPrompter ask;
    sale::ScanContext c{NO, QStringLiteral("2024-06-30"), WH, KH2, QStringLiteral("管理员"), false};
    // A box of 10: one box, ten base units, the unit's customer price.
    sale::ScanResult r = sale::scanBarcode(c, QStringLiteral("6913"), ask);
    ASSERT_TRUE(r.message.isEmpty()) << r.message.toStdString();
    EXPECT_EQ(text("select dw_name||'/'||ls_sl||'/'||ls_zsl||'/'||ls_dj from jxc_lsxssp where id=?", {r.lineId}),
              QStringLiteral("箱/1/10/950"));
    // The extra barcode sells in the base unit with its remark.
    r = sale::scanBarcode(c, QStringLiteral("6923"), ask);
    EXPECT_EQ(text("select dw_name||g_tmbz from jxc_lsxssp where id=?", {r.lineId}), QStringLiteral("台 礼盒"));
    // Level price for the customer of level 1002.
    r = sale::scanBarcode(c, QStringLiteral("6901"), ask);
    EXPECT_DOUBLE_EQ(num("select ls_dj from jxc_lsxssp where id=?", {r.lineId}), 18);
    // Repeat scans raise the line with cs_possk.
    params({{"cs_possk", "1"}});
    const sale::ScanResult again = sale::scanBarcode(c, QStringLiteral("6901"), ask);
    EXPECT_EQ(again.lineId, r.lineId);
    EXPECT_EQ(text("select ls_sl||'/'||ls_zje||'/'||ls_cksl from jxc_lsxssp where id=?", {r.lineId}), QStringLiteral("2/36/2"));
    // A repeat is refused only on the window's own lines: another operator's
    // line of the product under the number does not count.
    line(NO, S2, 8, 1, QStringLiteral("clerk"));
    c.noDuplicates = true;
    r = sale::scanBarcode(c, QStringLiteral("6902"), ask);
    EXPECT_EQ(r.message, "");
    c.docNo = r.docNo;
    r = sale::scanBarcode(c, QStringLiteral("6902"), ask);
    EXPECT_EQ(r.message, sale::kScanDuplicate);
    EXPECT_TRUE(r.clearBox);
    // Unknown, or with a quote.
    EXPECT_EQ(sale::scanBarcode(c, QStringLiteral("69'01"), ask).message, sale::kScanNotFound);
    EXPECT_FALSE(sale::scanBarcode(c, QStringLiteral("69'01"), ask).clearBox);
}

TEST_F(SalesRules, BarcodeExpiryAndStock)
{
    ScriptedPrompter ask;
    sale::ScanContext c{NO, QStringLiteral("2024-06-30"), WH, KH, QStringLiteral("管理员"), false};
    // Only an expired batch holds the product.
    execSql("delete from jxc_tkc where g_sn=?", {S1});
    batch(S1, QStringLiteral("OLD"), QStringLiteral("2024-05"), 3);
    ask.expect(QStringLiteral("已经过期"), false);
    sale::ScanResult r = sale::scanBarcode(c, QStringLiteral("6901"), ask);
    EXPECT_TRUE(r.clearBox);
    EXPECT_EQ(r.lineId, 0);
    params({{"cs_cs017", "1"}});
    EXPECT_EQ(sale::scanBarcode(c, QStringLiteral("6901"), ask).message, kSaleExpiredRefused);
    execSql("update jxc_tkc set t_yxq='2024-06'");
    r = sale::scanBarcode(c, QStringLiteral("6901"), ask);
    EXPECT_EQ(text("select t_ph||'/'||t_yxq from jxc_lsxssp where id=?", {r.lineId}), QStringLiteral("OLD/2024-06"));
    // No stock: not found with cs_kc off; asked with it on.
    stock(S2, 0, 4);
    EXPECT_EQ(sale::scanBarcode(c, QStringLiteral("6902"), ask).message, sale::kScanNotFound);
    params({{"cs_kc", "1"}});
    ask.expect(QStringLiteral("负库存"), false);
    EXPECT_EQ(sale::scanBarcode(c, QStringLiteral("6902"), ask).lineId, 0);
    EXPECT_EQ(ask.pending(), 0);
}

TEST_F(SalesRules, SaveRefusalsInOrder)
{
    sale::SaleHeader h = header(0, 0);
    EXPECT_EQ(sale::saveRefusal(h, 0), sale::kSaveNoLines);
    h.khName = QStringLiteral(" ");
    EXPECT_EQ(sale::saveRefusal(h, 1), sale::kSaveNoCustomer);
    h.khName = QStringLiteral("零售客户");
    h.uName.clear();
    EXPECT_EQ(sale::saveRefusal(h, 1), sale::kSaveNoHandler);
    h.uName = QStringLiteral("管理员");
    h.ckName.clear();
    EXPECT_EQ(sale::saveRefusal(h, 1), sale::kSaveNoWarehouse);
}

TEST_F(SalesRules, SaveThenAuditSettlementZeroGivesTheDiscount)
{
    line(NO, S1, 20, 5); // 100
    qint64 id = 0;
    const QString no = sale::saveSale(header(100, 80), &id);
    EXPECT_EQ(no, NO);
    EXPECT_DOUBLE_EQ(num("select ls_yfje from jxc_lsxsd where id=?", {id}), 80); // cs_xsjgts 0: the received amount
    EXPECT_DOUBLE_EQ(num("select sum(ls_zje) from jxc_lsxssp where gl_djh=?", {no}), 80);
    ScriptedPrompter ask;
    EXPECT_EQ(sale::checkDj(id, no, ask), QString());
    EXPECT_EQ(text("select ls_status from jxc_lsxsd where id=?", {id}), QStringLiteral("1"));
    EXPECT_DOUBLE_EQ(num("select kc_sl from jxc_kcsp where g_sn=? and ck_sn=?", {S1, WH}), 5);
    EXPECT_EQ(text("select count(*) from jxc_goodslist where gl_djh=? and gl_flag='xs'", {no}), QStringLiteral("1"));
    EXPECT_EQ(sale::wholeReturnRefusal(no), QString());
    execSql("update jxc_lsxsd set ls_th=1 where id=?", {id});
    EXPECT_EQ(sale::wholeReturnRefusal(no), sale::kReturnedWhole);
}

TEST_F(SalesRules, SettlementZeroOnAuditWritesTheUnreceivedRest)
{
    params({{"cs_xsjgts", "2"}}); // lines kept as they are
    line(NO, S1, 20, 5);
    qint64 id = 0;
    sale::saveSale(header(100, 80), &id);
    ScriptedPrompter ask;
    EXPECT_EQ(sale::checkDj(id, NO, ask), QString());
    EXPECT_DOUBLE_EQ(num("select ls_yhje from jxc_lsxsd where id=?", {id}), 20);
}

// Settled at once for another amount than the lines: the amount received is
// what the sale stores, what its lines add up to and what its posting books
// in the cash journal, the receivable and the ledger, under either
// balancing; the unreceived rest of the discount-line setting is whole
// cents; an amount above the lines raises the sale by the discount line
// under both settings.
TEST_F(SalesRules, TheAmountReceivedIsWhatTheSaleStoresAndBooks)
{
    struct Line {
        QString gSn;
        double dj, sl;
    };
    std::vector<Line> tenLines;
    for (int i = 0; i < 10; ++i) tenLines.push_back({S1, 10.01, 1});
    const struct {
        const char *name, *xsjgts;
        std::vector<Line> lines;
        double received;
        const char *yhje;      // ls_yhje as stored
        const char *discount;  // the discount line's amount, "" when there is none
    } cases[] = {
        {"spread, shares rounded up", "0", {{S1, 147.77, 3}, {S2, 116.61, 5}}, 605.55, "0", ""},
        {"spread, shares of a cent", "0", tenLines, 100.05, "0", ""},
        {"spread, a share that rounds to 0", "0", {{S3, 100, 3}}, 299.99, "0", ""},
        {"discount line", "1", {{S1, 147.77, 3}, {S2, 116.61, 5}}, 605.55, "420.81", "-420.81"},
        {"discount line, a rest of 5 cents", "1", {{S1, 121.12, 5}}, 605.55, "0.05", "-0.05"},
        {"received above the lines, spread", "0", {{S3, 100, 3}}, 300.5, "0", "0.5"},
        {"received above the lines, discount line", "1", {{S3, 100, 3}}, 300.5, "-0.5", "0.5"},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        params({{"cs_xsjgts", c.xsjgts}});
        sale::SaleHeader h = header(0, c.received);
        h.docNo = QStringLiteral("XS2406301%1").arg(++n, 4, 10, QLatin1Char('0'));
        for (const Line &l : c.lines) {
            line(h.docNo, l.gSn, l.dj, l.sl);
            h.payable += l.dj * l.sl;
        }
        qint64 id = 0;
        const QString no = sale::saveSale(h, &id);
        ScriptedPrompter ask;
        ASSERT_EQ(sale::checkDj(id, no, ask), QString());
        const QString received = numText(c.received);
        EXPECT_EQ(text("select ls_sfje from jxc_lsxsd where id=?", {id}), received);
        EXPECT_EQ(text("select round(sum(ls_zje),2) from jxc_lsxssp where gl_djh=?", {no}), received);
        EXPECT_EQ(text("select xj_je from jxc_xjyh where gl_djh=? and xj_dlx='商品销售'", {no}), received);
        EXPECT_EQ(text("select k_sfje||'|'||k_yfje from jxc_ysyfk where gl_djh=?", {no}), received + '|' + received);
        EXPECT_EQ(text("select round(sum(gl_zje),2) from jxc_goodslist where gl_djh=?", {no}), received);
        EXPECT_EQ(text("select ls_yhje from jxc_lsxsd where id=?", {id}), c.yhje);
        EXPECT_EQ(text("select group_concat(ls_zje) from jxc_lsxssp where gl_djh=? and g_sn='00000000'", {no}), c.discount);
        // No line of the spread went below nothing.
        EXPECT_EQ(text("select count(*) from jxc_lsxssp where gl_djh=? and g_sn<>'00000000' and ls_zje<0", {no}), "0");
        stock(S1, 10, 10);
        stock(S2, 5, 4);
        stock(S3, 30, 60);
    }
}

TEST_F(SalesRules, ShortStockAsksBeforeAnythingIsWritten)
{
    line(NO, S1, 20, 12); // 10 in stock
    qint64 id = 0;
    sale::saveSale(header(240, 240), &id);
    const QString before = snapshot();
    ScriptedPrompter ask;
    // cs_kc off: refused, the document stays pending.
    EXPECT_FALSE(sale::checkDj(id, NO, ask).isEmpty());
    EXPECT_EQ(snapshot(), before);
    // cs_kc on: asked; No leaves it pending and the book unchanged.
    params({{"cs_kc", "1"}});
    ask.expect(QStringLiteral("库存不足"), false);
    const AuditOutcome a = auditDoc(id, NO, ask);
    EXPECT_TRUE(a.declined);
    EXPECT_FALSE(a.refused());
    EXPECT_EQ(snapshot(), before);
}

TEST_F(SalesRules, ProductWithoutStockRowCountsAsNone)
{
    execSql("delete from jxc_kcsp where g_sn=?", {S2});
    line(NO, S2, 8, 1);
    ScriptedPrompter ask;
    EXPECT_FALSE(refusalOf([&] { sale::stockAllows(NO, WH, ask); }).isEmpty());
    params({{"cs_kc", "1"}});
    ask.expect(QStringLiteral("库存不足"), true);
    EXPECT_TRUE(sale::stockAllows(NO, WH, ask));
}

TEST_F(SalesRules, FailureInsideTheAuditLeavesItPending)
{
    line(NO, S1, 20, 2);
    qint64 id = 0;
    sale::saveSale(header(40, 40), &id);
    const QString before = snapshot();
    // A product gone meanwhile: the engine refuses, nothing stays written.
    execSql("update jxc_lsxssp set g_sn='99999999' where gl_djh=?", {NO});
    const QString mid = snapshot();
    ScriptedPrompter ask;
    ask.answerAllYes(true);
    EXPECT_FALSE(sale::checkDj(id, NO, ask).isEmpty());
    EXPECT_EQ(snapshot(), mid);
    EXPECT_EQ(text("select ls_status from jxc_lsxsd where id=?", {id}), QStringLiteral("0"));
    Q_UNUSED(before);
}

TEST_F(SalesRules, PrepaymentGuard)
{
    params({{"cs_cs001", "1"}});
    execSql("insert into jxc_ysyfk (gl_djh,k_ghskh,k_type,k_rq,k_yfje,k_sfje,k_ljje,k_flag) values ('SK1',?,'kh','2024-06-01',0,100,-100,1)",
            {KH});
    const QString q = sale::prepaymentQuestion(KH, 1, 120, 0);
    EXPECT_TRUE(q.startsWith(QStringLiteral("该客户当前的预付款余额为：100"))) << q.toStdString();
    EXPECT_EQ(sale::prepaymentQuestion(KH, 1, 100, 0), QString());
    EXPECT_EQ(sale::prepaymentQuestion(KH, 0, 120, 0), QString());
}

TEST_F(SalesRules, QuickAddWithoutABatchTakesTheProductsUnitAndPrices)
{
    sale::CartAdd a;
    a.gSn = S2;
    a.ckSn = WH;
    a.khSn = KH;
    a.date = QStringLiteral("2024-06-30");
    a.handler = QStringLiteral("管理员");
    a.qty = 2;
    a.discount = 0.9;
    const qint64 id = sale::addCartRow(a);
    EXPECT_EQ(text("select dw_name||'/'||g_sptm||'/'||ts_lsj||'/'||ts_dj||'/'||ts_dzl||'/'||ts_zje||'/'||ifnull(t_ph,'')||'/'||t_zp "
                   "from jxc_tempspxf2 where id=?",
                   {id}),
              QStringLiteral("台/6902/9/8/0.9/14.4//"));
}

// A quick add fills the first-expiring batch and goes on with the next,
// counting what the cart takes already: 5 take SOON (2) and 3 of LATE (10);
// 2 more find SOON used up; an expired batch with stock comes only after
// every valid one and the stock without batch (5): 12 take LATE's last 5,
// those 5 and 2 of OLD.
TEST_F(SalesRules, QuickAddFillsTheFirstExpiringBatchesInTurn)
{
    batch(S2, QStringLiteral("OLD"), QStringLiteral("2024-05"), 20);
    batch(S2, QStringLiteral("SOON"), QStringLiteral("2024-09"), 2);
    batch(S2, QStringLiteral("LATE"), QStringLiteral("2025-06"), 10);
    sale::CartAdd a;
    a.gSn = S2;
    a.ckSn = WH;
    a.khSn = KH;
    a.date = QStringLiteral("2024-06-30");
    for (const auto &c : {std::pair{5.0, "SOON=2 LATE=3"}, std::pair{2.0, "LATE=2"}, std::pair{12.0, "LATE=5 =5 OLD=2"}}) {
        a.qty = c.first;
        const qint64 first = sale::addCartRow(a);
        EXPECT_EQ(text("select group_concat(t_ph||'='||ts_sl,' ') from (select t_ph,ts_sl from jxc_tempspxf2 where id>=? "
                       "order by id)",
                       {first}),
                  QString::fromLatin1(c.second))
            << c.first;
    }
}

// A gift keeps the texts of the batch it names, punctuation and all
// (they passed sqlSafe before and named a batch nobody holds).
TEST_F(SalesRules, GiftKeepsTheBatchItNames)
{
    const QString odd = QStringLiteral("2405-01/(甲),\"q\"'，");
    batch(S2, odd, QStringLiteral("2026-12"), 5);
    sale::GiftLine g;
    g.target = sale::GiftTarget::CartAdd;
    g.gSn = S2;
    g.ckSn = WH;
    g.date = QStringLiteral("2024-06-30");
    g.qty = 2;
    g.ph = odd;
    g.yxq = QStringLiteral("2026-12");
    g.scrq = QStringLiteral("2023-01-01");
    g.mjph = QStringLiteral("M1");
    ASSERT_EQ(sale::writeGift(g), "");
    EXPECT_EQ(text("select t_ph||'|'||t_yxq||'|'||t_scrq||'|'||t_mjph from jxc_tempspxf2"), odd + "|2026-12|2023-01-01|M1");
}

TEST_F(SalesRules, AuditAllOverThreeWithTheSecondShortAndDeletesOfAuditedOnes)
{
    const QString nos[] = {QStringLiteral("XS24063010001"), QStringLiteral("XS24063010002"), QStringLiteral("XS24063010003")};
    const double qty[] = {2, 50, 3};
    qint64 ids[3];
    for (int i = 0; i < 3; ++i) {
        line(nos[i], S1, 20, qty[i]);
        sale::SaleHeader h = header(20 * qty[i], 20 * qty[i]);
        h.docNo = nos[i];
        sale::saveSale(h, &ids[i]);
    }
    ScriptedPrompter ask;
    QStringList refused;
    for (int i = 0; i < 3; ++i)
        if (!sale::checkDj(ids[i], nos[i], ask).isEmpty()) refused << nos[i];
    EXPECT_EQ(refused, QStringList{nos[1]});
    EXPECT_EQ(rowsText(openSelect("select gl_djh,ls_status from jxc_lsxsd order by gl_djh")),
              nos[0] + "|1\n" + nos[1] + "|0\n" + nos[2] + "|1");
    EXPECT_DOUBLE_EQ(num("select kc_sl from jxc_kcsp where g_sn=? and ck_sn=?", {S1, WH}), 5);
    // A delete of an audited one takes nothing; the pending one goes whole.
    EXPECT_FALSE(sale::deletePending(ids[0]).isEmpty());
    EXPECT_EQ(text("select count(*) from jxc_lsxssp where gl_djh=?", {nos[0]}), QStringLiteral("1"));
    EXPECT_EQ(sale::deletePending(ids[1]), QString());
    EXPECT_EQ(text("select count(*) from jxc_lsxsd where gl_djh=?", {nos[1]}), QStringLiteral("0"));
    EXPECT_EQ(text("select count(*) from jxc_lsxssp where gl_djh=?", {nos[1]}), QStringLiteral("0"));
}

TEST_F(SalesRules, AWholeReturnMarksTheSaleOnceAndFreesItWithItsLastLine)
{
    const QString XT = QStringLiteral("XT24063010001");
    execSql("insert into jxc_lsxsd (gl_djh,kh_sn,ck_sn,ls_xsrq,ls_status,ls_th,ls_fdmc) values (?,?,?,'2024-06-30',1,0,'')", {NO, KH, WH});
    execSql("insert into jxc_xsthsp (gl_djh,g_sn,a_name,th_dj,th_sl,th_zje,th_zsl,gl_djh2) values (?,?,'admin',20,1,20,1,?)", {XT, S1, NO});
    const qint64 lineId = db().lastInsertId();
    sreturn::ReturnHeader h = returnHeader(XT, 20, 20);
    h.saleNo = NO;
    qint64 id = 0;
    EXPECT_EQ(sreturn::saveReturn(h, &id), XT);
    EXPECT_EQ(text("select ls_th||'/'||ls_fdmc from jxc_lsxsd where gl_djh=?", {NO}), "1/" + XT);
    EXPECT_EQ(text("select th_yfje||'/'||th_sfje||'/'||th_jsfs from jxc_xsthd where id=?", {id}), QStringLiteral("-20/-20/1"));
    // A second whole return of the sale, from a form that loaded it before
    // the first was saved, is refused and writes nothing.
    {
        sreturn::ReturnHeader again = h;
        again.docNo = QStringLiteral("XT24063010002");
        execSql("insert into jxc_xsthsp (gl_djh,g_sn,a_name,th_dj,th_sl,th_zje,th_zsl,gl_djh2) values (?,?,'admin',20,1,20,1,?)",
                {again.docNo, S1, NO});
        const QString before = snapshot();
        EXPECT_EQ(refusalOf([&] { sreturn::saveReturn(again); }), sale::kReturnedWhole);
        EXPECT_EQ(snapshot(), before);
        execSql("delete from jxc_xsthsp where gl_djh=?", {again.docNo});
    }
    EXPECT_EQ(sreturn::deletePendingLine(id, lineId), QString());
    EXPECT_EQ(text("select count(*) from jxc_xsthd"), QStringLiteral("0"));
    EXPECT_EQ(text("select ls_th||'/'||ls_fdmc from jxc_lsxsd where gl_djh=?", {NO}), QStringLiteral("0/"));
}

// The whole return gives back what the sale charged and only what is left
// of it: a sale of 100 settled at 90 with a discount line of -10 comes back
// at 90 with the customer owing what he owed before; after a part came back
// linked to its lines (the till's way) the rest comes back; once all came
// back the whole return is refused.
TEST_F(SalesRules, AWholeReturnGivesBackWhatTheSaleChargedAndOnlyWhatIsLeft)
{
    const auto owed = [this] { return num("select ifnull(sum(k_yfje-k_sfje),0) from jxc_ysyfk where k_ghskh=?", {KH}); };
    const auto stockOf = [this](const QString &g) { return num("select kc_sl from jxc_kcsp where g_sn=? and ck_sn=?", {g, WH}); };
    const double owedBefore = owed();
    params({{"cs_xsjgts", "1"}});
    line(NO, S1, 20, 5); // 100
    qint64 id = 0;
    sale::saveSale(header(100, 90), &id);
    ScriptedPrompter ask;
    ASSERT_EQ(sale::checkDj(id, NO, ask), QString());
    ASSERT_EQ(num("select sum(ls_zje) from jxc_lsxssp where gl_djh=?", {NO}), 90);
    const sreturn::WholeSource w = sreturn::wholeSource(NO);
    EXPECT_EQ(w.payable, 90);
    EXPECT_EQ(w.paid, 90);
    const QString xt = sreturn::copyWholeReturn(NO, QStringLiteral("XT24063010001"), QStringLiteral("2024-06-30"));
    EXPECT_EQ(text("select group_concat(g_sn||':'||th_sl||':'||th_zje,' ') from jxc_xsthsp where gl_djh=?", {xt}),
              S1 + ":5:100 00000000:0:-10");
    auditedReturn(xt, w.payable, w.paid, NO);
    EXPECT_EQ(owed(), owedBefore);
    EXPECT_EQ(stockOf(S1), 10);

    // Sold 6 with 3 given away; 3 sold come back linked to their line.
    const QString sale2 = QStringLiteral("XS24063010002");
    params({{"cs_xsjgts", "0"}});
    const qint64 sold = line(sale2, S1, 20, 6);
    const qint64 gift = line(sale2, S2, 0, 3);
    execSql("update jxc_lsxssp set t_zp='(赠品)' where id=?", {gift});
    sale::SaleHeader h2 = header(120, 120);
    h2.docNo = sale2;
    sale::saveSale(h2, &id);
    ASSERT_EQ(sale::checkDj(id, sale2, ask), QString());
    const auto back = [&](const QString &xt, qint64 lineId, const QString &g, double sl, double dj) {
        execSql("insert into jxc_xsthsp (gl_djh,g_sn,a_name,th_dj,th_sl,th_je,th_zje,th_zsl,g_zhxs,th_dzl,th_cbj,th_zcb,gl_djh2,"
                "idck) values (?,?,'admin',?,?,?,?,?,1,1,10,?,?,?)",
                {xt, g, dj, sl, dj * sl, dj * sl, sl, 10 * sl, sale2, lineId});
    };
    back("XT24063010002", sold, S1, 3, 20);
    auditedReturn("XT24063010002", 60, 60);
    EXPECT_EQ(sale::wholeReturnRefusal(sale2), QString());
    const sreturn::WholeSource w2 = sreturn::wholeSource(sale2);
    EXPECT_EQ(w2.payable, 60);
    EXPECT_EQ(w2.paid, 60);
    const QString xt3 = sreturn::copyWholeReturn(sale2, QStringLiteral("XT24063010003"), QStringLiteral("2024-06-30"));
    EXPECT_EQ(text("select group_concat(g_sn||':'||th_sl||':'||th_zje||':'||th_zsl,' ') from jxc_xsthsp where gl_djh=?", {xt3}),
              S1 + ":3:60:3 " + S2 + ":3:0:3");
    // Taken back by the till meanwhile: nothing is left, the whole return is refused.
    back("XT24063010004", sold, S1, 3, 20);
    back("XT24063010004", gift, S2, 3, 0);
    auditedReturn("XT24063010004", 60, 60);
    execSql("delete from jxc_xsthsp where gl_djh=?", {xt3});
    EXPECT_EQ(sale::wholeReturnRefusal(sale2), wholereturn::kAllReturned);
    EXPECT_EQ(refusalOf([&] { sreturn::copyWholeReturn(sale2, QStringLiteral("XT24063010005"), QStringLiteral("2024-06-30")); }),
              wholereturn::kAllReturned);
    EXPECT_EQ(stockOf(S1), 10);
    EXPECT_EQ(stockOf(S2), 5);
}

// What came back before is counted in pieces: a sale of 20 pieces of which
// a box of 10 came back linked to its line leaves 10 pieces for the whole
// return (not 19), and the stock ends where it started.
TEST_F(SalesRules, AWholeReturnAfterABoxCameBackTakesWhatIsLeftInPieces)
{
    const auto stockOf = [this] { return num("select kc_sl from jxc_kcsp where g_sn=? and ck_sn=?", {S3, WH}); };
    const qint64 sold = line(NO, S3, 10, 20);
    qint64 id = 0;
    sale::saveSale(header(200, 200), &id);
    ScriptedPrompter ask;
    ASSERT_EQ(sale::checkDj(id, NO, ask), QString());
    ASSERT_EQ(stockOf(), 10);
    execSql("insert into jxc_xsthsp (gl_djh,g_sn,a_name,th_dj,th_sl,th_je,th_zje,th_zsl,g_zhxs,dw_name,th_dzl,th_cbj,th_zcb,"
            "gl_djh2,idck) values ('XT24063010001',?,'admin',100,1,100,100,10,10,'箱',1,10,10,?,?)",
            {S3, NO, sold});
    auditedReturn(QStringLiteral("XT24063010001"), 100, 100);
    ASSERT_EQ(stockOf(), 20);
    const sreturn::WholeSource w = sreturn::wholeSource(NO);
    EXPECT_EQ(w.payable, 100);
    const QString xt = sreturn::copyWholeReturn(NO, QStringLiteral("XT24063010002"), QStringLiteral("2024-06-30"));
    EXPECT_EQ(text("select group_concat(th_sl||'/'||th_zsl||'/'||th_zje,' ') from jxc_xsthsp where gl_djh=?", {xt}), "10/10/100");
    auditedReturn(xt, w.payable, w.paid, NO);
    EXPECT_EQ(stockOf(), 30);
    EXPECT_TRUE(wholereturn::nothingLeft(sale::xs(), *docKind("XT"), NO));
}

// 10 received, 4 sold. A pending return does not hold its sale; the sale
// cancelled, the return's audit at another workstation is refused (stock 10,
// not 14). A return of the picker's quick add names the sale line it takes
// back, so once audited it holds the sale as a whole return does (7 stands,
// not 11 after a cancel).
TEST_F(SalesRules, AReturnOfACancelledSaleIsRefusedAndAQuickAddKeepsItsSale)
{
    const auto stockOf = [this] { return num("select kc_sl from jxc_kcsp where g_sn=? and ck_sn=?", {S1, WH}); };
    const auto saveAs = [](const QString &xt, double amount, qint64 *id) {
        sreturn::ReturnHeader h = returnHeader(xt, amount, amount);
        h.account = QStringLiteral("现金");
        return sreturn::saveReturn(h, id);
    };
    ScriptedPrompter ask;
    ask.answerAllYes(true);
    line(NO, S1, 100, 4);
    qint64 saleId = 0;
    sale::saveSale(header(400, 400), &saleId);
    ASSERT_EQ(sale::checkDj(saleId, NO, ask), QString());
    ASSERT_EQ(stockOf(), 6);

    qint64 id = 0;
    const QString whole = saveAs(sreturn::copyWholeReturn(NO, QStringLiteral("XT24063010001"), QStringLiteral("2024-06-30")), 400, &id);
    ASSERT_EQ(unCheckXs(NO, ask), UnCheckResult::Cancelled);
    ASSERT_EQ(stockOf(), 10);
    const QString before = snapshot();
    Workstation b;
    EXPECT_EQ(b.run([&] { return sreturn::checkDj(id, whole); }), kReturnedSaleNotAudited.arg(NO));
    EXPECT_EQ(snapshot(), before);
    ASSERT_EQ(sreturn::deletePending(id), QString());

    ASSERT_EQ(sale::checkDj(saleId, NO, ask), QString());
    const qint64 row = sreturn::addCartRow(S1, WH, KH, QStringLiteral("2024-06-30"));
    EXPECT_EQ(text("select a.gl_djh2||'/'||(a.idck=b.id2) from jxc_tempspxf2 a,jxc_lsxssp b where a.id=? and b.gl_djh=?", {row, NO}),
              NO + "/1");
    const QString quick = cart::copyTo(*docKind("XT"), QStringLiteral("XT24063010002"), QStringLiteral("2024-06-30"), true, false,
                                       false, QStringLiteral("jxc_tempspxf2"));
    const QString quickNo = saveAs(quick, 100, &id);
    ASSERT_EQ(sreturn::checkDj(id, quickNo), QString());
    ASSERT_EQ(stockOf(), 7);
    EXPECT_TRUE(refusalOf([&] { unCheckXs(NO, ask); }).startsWith("销售退货单" + quickNo));
    EXPECT_EQ(stockOf(), 7);
}

// Each kind's header amounts are within the storable range before anything
// is written: a sale, a sales return and a sales order with 1e21 in a box.
TEST_F(SalesRules, HeaderAmountsPastTheStorableRangeAreRefusedBeforeAnyWrite)
{
    line(NO, S1, 20, 5);
    struct Case { const char *kind, *what; std::function<QString()> save; };
    const auto sale = [](double sale::SaleHeader::*field) {
        return [field] {
            sale::SaleHeader h = header(100, 100);
            h.*field = 1e21;
            qint64 id = 0;
            return sale::saveSale(h, &id);
        };
    };
    const auto ret = [](double sreturn::ReturnHeader::*field) {
        return [field] {
            sreturn::ReturnHeader h;
            h.docNo = QStringLiteral("XT24063010001");
            h.date = QStringLiteral("2024-06-30");
            h.khSn = KH;
            h.ckSn = WH;
            h.uSn = QStringLiteral("100001");
            h.*field = 1e21;
            qint64 id = 0;
            return sreturn::saveReturn(h, &id);
        };
    };
    const auto order = [](double sorder::OrderHeader::*field) {
        return [field] {
            sorder::OrderHeader h;
            h.docNo = QStringLiteral("XD24063010001");
            h.date = QStringLiteral("2024-06-30");
            h.khSn = KH;
            h.ckSn = WH;
            h.uSn = QStringLiteral("100001");
            h.*field = 1e21;
            qint64 id = 0;
            return sorder::saveOrder(h, false, &id);
        };
    };
    const Case cases[] = {
        {"XS", "应收金额", sale(&sale::SaleHeader::payable)},
        {"XS", "实收金额", sale(&sale::SaleHeader::paid)},
        {"XS", "发票金额", sale(&sale::SaleHeader::invoiceAmount)},
        {"XS", "运费", sale(&sale::SaleHeader::freight)},
        {"XS", "包装费", sale(&sale::SaleHeader::packing)},
        {"XT", "应收金额", ret(&sreturn::ReturnHeader::payable)},
        {"XT", "实收金额", ret(&sreturn::ReturnHeader::paid)},
        {"XT", "发票金额", ret(&sreturn::ReturnHeader::invoiceAmount)},
        {"XD", "应收金额", order(&sorder::OrderHeader::payable)},
        {"XD", "实收金额", order(&sorder::OrderHeader::paid)},
    };
    const auto written = [this] {
        return snapshot() + text("select (select count(*) from jxc_xsthd)||'|'||(select count(*) from jxc_xsd)||'|'||"
                                 "(select count(*) from jxc_log)");
    };
    const QString before = written();
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.what);
        try {
            c.save();
            ADD_FAILURE() << "saved";
        } catch (const Refusal &r) {
            EXPECT_EQ(r.text(), QString::fromUtf8(c.what) + "“1e+21”不是有效的数值（绝对值须小于90万亿），不能保存！");
        }
        EXPECT_EQ(written(), before);
    }
}
