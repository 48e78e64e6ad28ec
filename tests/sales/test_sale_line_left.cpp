// What is left to return of a sale line, by the sales road's entry roads:
// a return line never takes more of a sale line than is left of it, a
// pending return of a sale deleted meanwhile is refused at its audit, and a
// sale a return took goods of keeps its customer.
#include "tests/sales/sales_fixture.h"
#include "books/doc_cart.h"
#include "books/doc_kinds.h"
#include "books/doc_lines.h"
#include "books/line_owner.h"
#include "engine/header_edit.h"
#include "engine/post_docs.h"
#include "engine/un_check.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/workstation.h"

#include <functional>
#include <gtest/gtest.h>

namespace {
const QString kDate = QStringLiteral("2024-06-30");

class SaleLineLeft : public SalesTest {
protected:
    // An audited sale of `qty` of `gSn` at `dj` to the walk-in customer.
    QString auditedSale(const QString &gSn, double dj, double qty, qint64 *headerId = nullptr)
    {
        const QString no = sale::provisionalNo(kDate);
        line(no, gSn, dj, qty);
        qint64 id = 0;
        const QString saved = sale::saveSale(saleHeader(no, KH, dj * qty, dj * qty), &id);
        ScriptedPrompter ask;
        EXPECT_EQ(sale::checkDj(id, saved, ask), QString());
        if (headerId) *headerId = id;
        return saved;
    }
    // The return's lines by the sale they name: "sale:quantity ...".
    QString bySale(const QString &no)
    {
        return text("select group_concat(gl_djh2||':'||sl,' ') from (select gl_djh2,sum(th_sl) as sl from jxc_xsthsp "
                    "where gl_djh=? group by gl_djh2 order by gl_djh2)",
                    {no});
    }
    QString fromCart(const QString &no)
    {
        return cart::copyTo(sreturn::kind(), no, kDate, true, false, false, QStringLiteral("jxc_tempspxf2"));
    }
};
} // namespace

// Two sales of one 血压计 each to the walk-in customer; a return of two
// entered by each road names both sale lines, one each (never two of the
// later sale), and once audited it holds both sales: the earlier one no
// longer cancels (stock 10, not 11).
TEST_F(SaleLineLeft, EveryRoadSplitsALineOverTheSaleLinesItTakesBack)
{
    const auto scanTwice = [this](const QString &no) {
        params({{"cs_possk", "1"}});
        sreturn::ScanContext c{no, kDate, WH, KH, false};
        QString at = no;
        for (int i = 0; i < 2; ++i) {
            c.docNo = at;
            const sreturn::ScanResult r = sreturn::scanBarcode(c, QStringLiteral("6901"));
            EXPECT_EQ(r.message, QString());
            at = r.docNo;
        }
        params({{"cs_possk", "0"}});
        return at;
    };
    const auto quickAddTypedToTwo = [this](const QString &no) {
        const qint64 row = sreturn::addCartRow(S1, WH, KH, kDate, no);
        EXPECT_EQ(editLineValue(cartLineTable(sreturn::kind()), row, QStringLiteral("sl"), QStringLiteral("2"), LineRounding::TwoStep),
                  QString());
        sreturn::spreadEditedLine(true, row, KH, no);
        return fromCart(no);
    };
    const auto lineEditor = [this](const QString &no) {
        // 商品信息(销售退货) → 确定: a cart row of two naming no sale.
        execSql("insert into jxc_tempspxf2 (g_sn,a_name,a_owner,ts_dj,ts_sl,ts_zje,ts_dzl,ts_je,ts_tax,ts_taxdj,ts_taxje,ts_zsl,"
                "dw_name,ts_cbj,ts_zcb,ts_zhdj,gl_djh2,idck,t_ph,t_yxq,t_scrq,t_mjph) "
                "values (?,?,?,20,2,40,1,40,0,20,0,2,'台',10,20,1,'',0,'','','','')",
                {S1, adminName, lineOwner()});
        sreturn::spreadEditedLine(true, db().lastInsertId(), KH, no);
        return fromCart(no);
    };
    const auto enteredLine = [this](const QString &no) {
        // The entry grid's quantity typed up to two: split at the save.
        const QString at = sreturn::scanBarcode({no, kDate, WH, KH, false}, QStringLiteral("6901")).docNo;
        execSql("update jxc_xsthsp set th_sl=2,th_zsl=2,th_zje=40,th_je=40 where gl_djh=?", {at});
        return at;
    };
    const struct {
        const char *road;
        std::function<QString(const QString &)> enter;
    } roads[] = {{"barcode twice with 累加", scanTwice},
                 {"quick add typed up to 2", quickAddTypedToTwo},
                 {"picker line editor", lineEditor},
                 {"entry grid typed up to 2", enteredLine}};
    ScriptedPrompter ask;
    ask.answerAllYes(true);
    for (const auto &road : roads) {
        SCOPED_TRACE(road.road);
        const QString a = auditedSale(S1, 20, 1), b = auditedSale(S1, 20, 1);
        const double stock = num("select kc_sl from jxc_kcsp where g_sn=? and ck_sn=?", {S1, WH});
        const QString no = auditedReturn(road.enter(sreturn::provisionalNo(kDate)), 40, 40);
        EXPECT_EQ(bySale(no), a + ":1 " + b + ":1");
        EXPECT_EQ(num("select kc_sl from jxc_kcsp where g_sn=? and ck_sn=?", {S1, WH}), stock + 2);
        for (const QString &s : {a, b}) EXPECT_TRUE(refusalOf([&] { unCheckXs(s, ask); }).startsWith("销售退货单" + no)) << s.toStdString();
        // Both sales taken back: a third unit has no sale line left.
        const QString more = sreturn::scanBarcode({sreturn::provisionalNo(kDate), kDate, WH, KH, false}, QStringLiteral("6901")).message;
        EXPECT_EQ(more, sreturn::kQtyAboveSold);
    }
}

// 10 received, 4 sold and returned whole by a pending return; the sale is
// cancelled and deleted: the return's audit is refused as for a sale no
// longer audited (stock 10, not 14; the customer not credited 400).
TEST_F(SaleLineLeft, APendingReturnOfASaleCancelledAndDeletedIsRefused)
{
    ScriptedPrompter ask;
    ask.answerAllYes(true);
    qint64 saleId = 0;
    const QString s = auditedSale(S1, 100, 4, &saleId);
    sreturn::ReturnHeader h = returnHeader(sreturn::copyWholeReturn(s, sreturn::provisionalNo(kDate), kDate), 400, 400);
    h.saleNo = s;
    qint64 id = 0;
    const QString xt = sreturn::saveReturn(h, &id);
    ASSERT_EQ(unCheckXs(s, ask), UnCheckResult::Cancelled);
    ASSERT_EQ(sale::deletePending(saleId), QString());
    const QString before = snapshot();
    Workstation other;
    EXPECT_EQ(other.run([&] { return sreturn::checkDj(id, xt); }), kReturnedSaleGone.arg(s));
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(num("select kc_sl from jxc_kcsp where g_sn=? and ck_sn=?", {S1, WH}), 10);
}

// A sale partly returned (a pending return, then the same audited) keeps
// its customer in the header editor: the change is refused with the
// return's number and nothing changes; without a return it passes.
TEST_F(SaleLineLeft, ASaleAReturnTookGoodsOfKeepsItsCustomer)
{
    ScriptedPrompter ask;
    ask.answerAllYes(true);
    const QString s = auditedSale(S1, 100, 4);
    const auto changeCustomer = [&](const QString &no) {
        const hedit::Header open = hedit::load(no);
        hedit::Header e = open;
        e.storedDate = open.date();
        e.partnerSn = KH2;
        return refusalOf([&] { hedit::save(open, e, ask); });
    };
    const QString at = sreturn::scanBarcode({sreturn::provisionalNo(kDate), kDate, WH, KH, false}, QStringLiteral("6901")).docNo;
    sreturn::ReturnHeader h = returnHeader(at, 100, 100);
    qint64 id = 0;
    const QString xt = sreturn::saveReturn(h, &id);
    EXPECT_EQ(changeCustomer(s), hedit::kPendingReturnKeepsCustomer.arg(xt, s));
    ASSERT_EQ(sreturn::checkDj(id, xt), QString());
    EXPECT_EQ(changeCustomer(s), hedit::kReturnedKeepsCustomer.arg(xt, s));
    EXPECT_EQ(text("select kh_sn from jxc_lsxsd where gl_djh=?", {s}), KH);
    EXPECT_EQ(changeCustomer(auditedSale(S1, 100, 1)), QString());
}
