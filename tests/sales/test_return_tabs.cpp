// The return's pending totals with the discount product, a repeated scan
// under cs_possk raising the cost total, a price typed in the pending tab's
// or the picker cart's grid held to what was paid, and the query tab: the
// key named 客户/单据号 finding a customer or a number in 单据表, and the
// cancel outside 单据表 refused with its second line.
#include "tests/sales/sales_fixture.h"
#include "base/numbers.h"
#include "books/doc_kinds.h"
#include "books/doc_rules.h"
#include "books/sale_line_left.h"
#include "sales/sales_returns.h"
#include "books/doc_cart.h"
#include "sales/tf_xsth.h"
#include "sales/tf_xsth_add.h"
#include "ui/data_grid.h"
#include "ui/doc_form/pending_tab.h"
#include "ui/doc_form/query_tab.h"
#include "tests/support/scripted_prompter.h"

#include <QCoreApplication>

#include <QLabel>
#include <QPushButton>

namespace {
const QString XT1 = QStringLiteral("XT24063010001");

class ReturnTabs : public SalesTest {
protected:
    sreturn::ReturnHeader header(const QString &no)
    {
        return returnHeader(no, 0, 0, KH2, QStringLiteral("乙医院"));
    }
    // A 体温计 scanned into a new return; its number.
    QString scannedThermometer()
    {
        return sreturn::scanBarcode({sreturn::provisionalNo("2024-06-30"), "2024-06-30", WH, KH, false}, "6902").docNo;
    }
    void returnLine(const QString &no, const QString &gSn, double zje)
    {
        execSql("insert into jxc_xsthsp (gl_djh,g_sn,a_name,th_dj,th_sl,th_zje,th_zsl) values (?,?,'admin',?,1,?,1)",
                {no, gSn, zje, zje});
    }
};
} // namespace

// 体温计 ×2 sold at 19.50 (39.00 paid); one piece taken back, 30.00 typed
// for it in a grid: in the pending return's lines on the pending tab (the
// price or the price with tax), or in the picker's cart. As the line
// editor does, the price comes down to the 19.50 paid for the piece; the
// audit gives back 19.50, and the other piece then comes back at 19.50 too
// (not 30.00 and then 9.00).
TEST_F(ReturnTabs, APriceTypedInAGridComesDownToWhatWasPaid)
{
    auditedSale(S2, 19.5, 2);
    const struct {
        const char *road;
        const char *field; // the grid's column
        bool cart;
    } roads[] = {{"pending tab, price", "th_dj", false}, {"pending tab, price with tax", "th_taxdj", false},
                 {"picker's cart, price", "ts_dj", true}};
    for (const auto &road : roads) {
        SCOPED_TRACE(road.road);
        QString xt;
        qint64 id = 0;
        if (road.cart) {
            TF_Xsth_Add picker;
            const QString at = sreturn::provisionalNo("2024-06-30");
            picker.setTarget({at, "2024-06-30", WH, KH});
            const qint64 row = sreturn::addCartRow(S2, WH, KH, "2024-06-30", at);
            EXPECT_EQ(picker.cartChange(row, "dj", "30"), QString());
            EXPECT_EQ(text("select printf('%.2f',ts_zje) from jxc_tempspxf2 where id=?", {row}), "19.50");
            const QString copied = cart::copyTo(sreturn::kind(), at, "2024-06-30", true, false, false, "jxc_tempspxf2");
            sreturn::ReturnHeader h = returnHeader(copied, sreturn::payable(copied), sreturn::payable(copied));
            h.account = QStringLiteral("现金");
            xt = sreturn::saveReturn(h, &id);
        } else {
            sreturn::ReturnHeader h = returnHeader(scannedThermometer(), 19.5, 19.5);
            h.account = QStringLiteral("现金");
            xt = sreturn::saveReturn(h, &id);
            inForm<TF_Xsth>("F_Xsth", [&](TF_Xsth *f) {
                f->showTab(1);
                DocPendingTab *p = f->pendingTab;
                ASSERT_TRUE(p->qShdj.locate("gl_djh", xt));
                ASSERT_EQ(p->qShsp.recordCount(), 1);
                p->cxGrid3View->setCellValue(0, QString::fromLatin1(road.field), QStringLiteral("30"));
                QCoreApplication::processEvents();
                EXPECT_DOUBLE_EQ(p->qShsp.num("th_zje"), 19.5);
                EXPECT_DOUBLE_EQ(p->qShdj.num("th_yfje"), -19.5);
            });
        }
        EXPECT_EQ(text("select printf('%.2f',th_dj)||'/'||printf('%.2f',th_zje) from jxc_xsthsp where gl_djh=?", {xt}), "19.50/19.50");
        ASSERT_EQ(sreturn::checkDj(id, xt), QString());
        const QString rest = scannedThermometer();
        EXPECT_EQ(text("select printf('%.2f',th_zje) from jxc_xsthsp where gl_djh=?", {rest}), "19.50");
        execSql("delete from jxc_xsthsp where gl_djh=?", {rest});
        // The piece goes back out for the next road.
        execSql("delete from jxc_xsthsp where gl_djh=?", {xt});
        execSql("delete from jxc_xsthd where gl_djh=?", {xt});
    }
}

// 体温计 ×2 sold for 70.77 (35.385 a piece, amounts kept unrounded). One
// piece scanned back and saved pending at the 35.39 the form shows; 50.00
// typed for it in the pending tab comes down to what was paid, and the
// tab's totals keep the header and its money at the cents the form saves
// (not 35.385). The other piece then gives back the 35.38 left: the sale
// comes back 70.77, neither 70.765 nor 70.78.
TEST_F(ReturnTabs, APriceCappedInThePendingTabKeepsTheHeaderAtTheCents)
{
    const QString saleNo = auditedSale(S2, 35.385, 2);
    const QString at = scannedThermometer();
    ASSERT_NEAR(roundN(sreturn::payable(at), 2), 35.39, 0.000001);
    sreturn::ReturnHeader h = returnHeader(at, 35.39, 35.39);
    h.account = QStringLiteral("现金");
    qint64 id = 0;
    const QString xt = sreturn::saveReturn(h, &id);
    inForm<TF_Xsth>("F_Xsth", [&](TF_Xsth *f) {
        f->showTab(1);
        DocPendingTab *p = f->pendingTab;
        ASSERT_TRUE(p->qShdj.locate("gl_djh", xt));
        p->cxGrid3View->setCellValue(0, QStringLiteral("th_dj"), QStringLiteral("50"));
        QCoreApplication::processEvents();
        EXPECT_NEAR(p->qShsp.num("th_zje"), 35.385, 0.000001);
    });
    EXPECT_EQ(text("select th_yfje||'/'||th_sfje from jxc_xsthd where id=?", {id}), "-35.39/-35.39");
    ASSERT_EQ(sreturn::checkDj(id, xt), QString());
    const QString last = auditedReturn(scannedThermometer(), 35.38, 35.38);
    EXPECT_EQ(text("select th_yfje from jxc_xsthd where gl_djh=?", {last}), "-35.38");
    EXPECT_NEAR(saleleft::refundedOf(saleNo), 70.77, 0.000001);
}

TEST_F(ReturnTabs, PendingTotalsCountTheDiscountProduct)
{
    returnLine(XT1, S1, 20);
    returnLine(XT1, "00000000", -2);
    sreturn::ReturnHeader h = header(XT1);
    h.payable = h.paid = 18;
    qint64 id = 0;
    sreturn::saveReturn(h, &id);
    execSql("update jxc_xsthd set th_yfje=0,th_sfje=0 where id=?", {id});
    sreturn::updatePendingTotals(id);
    EXPECT_EQ(text("select th_yfje||'/'||th_sfje from jxc_xsthd where id=?", {id}), "-18/-18");
}

TEST_F(ReturnTabs, ARepeatedScanRaisesTheCostTotal)
{
    params({{"cs_possk", "1"}, {"cs_xt", "0"}});
    const sreturn::ScanContext c{XT1, "2024-06-30", WH, KH2};
    for (int i = 0; i < 2; ++i) EXPECT_EQ(sreturn::scanBarcode(c, "6901").message, QString());
    EXPECT_EQ(text("select th_sl||'/'||th_cbj||'/'||th_zcb from jxc_xsthsp where gl_djh=?", {XT1}), "2/10/20");
}

TEST_F(ReturnTabs, TheQueryKeyFindsCustomerOrNumberAndCancelIsOnlyInTheDocumentsView)
{
    returnLine(XT1, S1, 20);
    sreturn::saveReturn(header(XT1));
    execSql("update jxc_xsthd set th_status=1");
    for (const QString &key : {QStringLiteral("乙医院"), QStringLiteral("YYY"), XT1, QStringLiteral("甲")}) {
        docs::DocFilter f;
        f.from = "2024-06-01";
        f.toExclusive = "2024-07-01";
        f.key = key;
        Params ps;
        EXPECT_EQ(openSelect(sreturn::querySql(docs::QueryView::Documents, f, ps), ps).rowCount(),
                  key == QStringLiteral("甲") ? 0 : 1)
            << key.toStdString();
    }
    inForm<TF_Xsth>("F_Xsth", [&](TF_Xsth *f) {
        f->showTab(2);
        DocQueryTab *q = f->queryTab;
        EXPECT_EQ(q->lKey3->text(), "客户/单据号：");
        ui::setText(q, "tKey3", "乙医院");
        ui::click(q, "btnSearch3");
        EXPECT_EQ(q->qGhsDJ.recordCount(), 1);
        ui::click(q, "btnView2");
        boxes.expect("批量取消只能在单据表进行！\r\n\r\n（如需取消审核某个单据，请按右键！）");
        q->unCheckSelected();
    });
}

// The picker's quick add files the returned goods under the batch the
// customer bought: the product's line of the customer's latest audited sale,
// though the warehouse holds none of that batch now. A product the customer
// never bought takes the first-expiring batch in stock, expiry compared as a
// date (an undated batch sorts first as text, but comes last).
TEST_F(ReturnTabs, QuickAddProposesTheBatchTheCustomerBought)
{
    batch(S1, "A0", "2025-01", 4);
    batch(S1, "N0", "", 4);
    batch(S2, "N0", "", 4);
    batch(S2, "E1", "2027-01", 4);
    const auto sale = [&](const char *no, const char *when, int status, const char *ph, const char *yxq) {
        execSql("insert into jxc_lsxsd (gl_djh,kh_sn,ck_sn,ls_xsrq,ls_status) values (?,?,?,?,?)",
                {QString::fromLatin1(no), KH2, WH, QString::fromLatin1(when), status});
        execSql("update jxc_lsxssp set t_ph=?,t_yxq=?,t_scrq='2024-01-01',t_mjph='M9' where id=?",
                {QString::fromLatin1(ph), QString::fromLatin1(yxq), line(QString::fromLatin1(no), S1, 20, 1)});
    };
    sale("XS24050110001", "2024-05-01 09:00", 1, "B0", "2025-06");
    sale("XS24052010001", "2024-05-20 09:00", 1, "B1", "2026-06");
    sale("XS24062010001", "2024-06-20 09:00", 0, "B2", "2026-09"); // pending: nothing was sold
    const struct {
        QString gSn, khSn, batch;
    } cases[] = {
        {S1, KH2, "B1|2026-06|2024-01-01|M9"}, // bought, none left in stock
        {S1, KH, "A0|2025-01|2023-01-01|M1"},  // another customer: the stock's first to expire
        {S2, KH2, "E1|2027-01|2023-01-01|M1"}, // never bought: the dated batch before the undated
        {S3, KH2, "|||"},                      // no batch at all
    };
    for (const auto &c : cases) {
        SCOPED_TRACE((c.gSn + " " + c.khSn).toStdString());
        const qint64 id = sreturn::addCartRow(c.gSn, WH, c.khSn, "2024-06-30");
        EXPECT_EQ(text("select t_ph||'|'||t_yxq||'|'||t_scrq||'|'||t_mjph from jxc_tempspxf2 where id=?", {id}), c.batch);
    }
}
