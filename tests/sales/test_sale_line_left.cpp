// What is left to return of a sale line, by the sales road's entry roads:
// a return line never takes more of a sale line than is left of it, a
// pending return of a sale deleted meanwhile is refused at its audit, and a
// sale a return took goods of keeps its customer.
#include "tests/sales/sales_fixture.h"
#include "base/numbers.h"
#include "books/doc_cart.h"
#include "books/doc_kinds.h"
#include "books/doc_lines.h"
#include "books/line_owner.h"
#include "books/sale_line_left.h"
#include "engine/header_edit.h"
#include "engine/post_docs.h"
#include "engine/un_check.h"
#include "sales/tf_xsth.h"
#include "ui/doc_form/header_fields.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/workstation.h"

#include <algorithm>
#include <functional>
#include <vector>
#include <gtest/gtest.h>

namespace {
const QString kDate = QStringLiteral("2024-06-30");

class SaleLineLeft : public SalesTest {
protected:
    // The return's lines by the sale they name: "sale:quantity ...".
    QString bySale(const QString &no)
    {
        return text("select group_concat(gl_djh2||':'||sl,' ') from (select gl_djh2,sum(th_sl) as sl from jxc_xsthsp "
                    "where gl_djh=? group by gl_djh2 order by gl_djh2)",
                    {no});
    }
    // An audited sale to the walk-in customer of the lines "unit, factor,
    // quantity, amount, batch" of `gSn`.
    struct Sold {
        const char *unit;
        double factor, qty, zje;
        const char *ph;
    };
    QString soldInUnits(const QString &gSn, const std::vector<Sold> &lines)
    {
        const QString no = sale::provisionalNo(kDate);
        double total = 0;
        for (const Sold &l : lines) {
            execSql("insert into jxc_lsxssp (gl_djh,g_sn,a_name,ls_dj,ls_sl,ls_je,ls_zje,ls_tax,ls_taxdj,ls_taxje,ls_cksl,ls_zsl,"
                    "g_zhxs,dw_name,ls_dzl,ls_cbj,ls_zcb,ls_cbj2,t_zp,g_tmbz,t_ph,t_yxq,t_scrq,t_mjph) "
                    "values (?,?,'admin',?,?,?,?,0,?,0,?,?,?,?,1,1,?,1,'','',?,'2026-01-01','2023-01-01','M1')",
                    {no, gSn, l.zje / l.qty, l.qty, l.zje, l.zje, l.zje / l.qty, l.qty, l.qty * l.factor, l.factor,
                     QString::fromUtf8(l.unit), l.qty, QString::fromLatin1(l.ph)});
            total += l.zje;
        }
        qint64 id = 0;
        const QString saved = sale::saveSale(saleHeader(no, KH, total, total), &id);
        ScriptedPrompter ask;
        ask.answerAllYes(true);
        EXPECT_EQ(sale::checkDj(id, saved, ask), QString());
        return saved;
    }
    // The lines of the return: "unit quantity @ price = amount batch sale:line" in id order.
    QString returnLines(const QString &no)
    {
        return rowsText(openSelect("select dw_name||' '||th_sl||' @ '||printf('%.2f',th_dj)||' = '||printf('%.2f',th_zje)||' '||"
                                   "ifnull(t_ph,'')||' '||ifnull(gl_djh2,'')||':'||ifnull(idck,0) from jxc_xsthsp "
                                   "where gl_djh=? order by id",
                                   {no}));
    }
    QString lineOf(const QString &saleNo, int nth)
    {
        return text("select id2 from jxc_lsxssp where gl_djh=? order by id limit 1 offset ?", {saleNo, nth});
    }
    // An audited sale of 2 血压计 at `dj1` and 5 体温计 at `dj2` with a
    // discount line of `discount` (none at 0): 79 paid at the defaults.
    // Empty when its audit is refused.
    QString discountedSale(double dj1 = 20, double dj2 = 8, double discount = -1)
    {
        params({{"cs_xsjgts", "1"}});
        const QString no = sale::provisionalNo(kDate);
        line(no, S1, dj1, 2);
        line(no, S2, dj2, 5);
        if (discount != 0)
            execSql("insert into jxc_lsxssp (gl_djh,g_sn,a_name,ls_dj,ls_sl,ls_je,ls_zje,ls_dzl,ls_zsl,g_zhxs,ls_cbj,ls_zcb) "
                    "values (?,'00000000','admin',0,0,?,?,1,0,1,0,0)",
                    {no, discount, discount});
        const double paid = 2 * dj1 + 5 * dj2 + discount;
        qint64 id = 0;
        const QString s = sale::saveSale(saleHeader(no, KH, paid, paid), &id);
        ScriptedPrompter ask;
        ask.answerAllYes(true);
        const QString refused = sale::checkDj(id, s, ask);
        EXPECT_EQ(refused, QString());
        return refused.isEmpty() ? s : QString();
    }
    // A box of 10 轮椅 under batch `ph` at `price` written in the picker's
    // line editor (商品信息(销售退货) → 确定) and spread as its 确定 spreads it.
    void editedBox(double price, const char *ph)
    {
        execSql("insert into jxc_tempspxf2 (g_sn,a_name,a_owner,ts_dj,ts_sl,ts_zje,ts_dzl,ts_je,ts_tax,ts_taxdj,ts_taxje,ts_zsl,"
                "dw_name,g_sptm,ts_cbj,ts_zcb,ts_zhdj,gl_djh2,idck,t_ph,t_yxq,t_scrq,t_mjph) "
                "values (?,?,?,?,1,?,1,?,0,?,0,10,'箱','6913',600,600,10,'',0,?,'2026-01-01','2023-01-01','M1')",
                {S3, adminName, lineOwner(), price, price, price, price, QString::fromLatin1(ph)});
        sreturn::spreadEditedLine(true, db().lastInsertId(), KH, sreturn::provisionalNo(kDate));
    }
    // Auxiliary units on, 轮椅 (boxes of 10) in stock under batches A0 and A1.
    void boxesOverTwoBatches()
    {
        params({{"cs_fzdw", "1"}});
        stock(S3, 100, 60);
        batch(S3, "A0", "2026-01-01", 50);
        batch(S3, "A1", "2026-01-01", 50);
    }
    // The cart's rows and the lines of returns never saved.
    void dropEntries()
    {
        execSql("delete from jxc_tempspxf2");
        execSql("delete from jxc_xsthsp where gl_djh not in (select gl_djh from jxc_xsthd)");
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
// its customer, its warehouse and what it was paid in the header editor: the change is
// refused with the return's number and nothing changes (moved, its lines
// would be allocated again there and the return's links lost: 8 of 10
// back, then 5 more by a whole return); without a return it passes.
TEST_F(SaleLineLeft, ASaleAReturnTookGoodsOfKeepsItsCustomerAndWarehouse)
{
    ScriptedPrompter ask;
    ask.answerAllYes(true);
    stock(S1, 30, 10);
    execSql("insert into jxc_ckxx (ck_sn,ck_name,ck_asn) values ('100002','二号库','')");
    execSql("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_cbj,kc_zsl,kc_xssl,kc_zcb) values (?,'100002',20,10,20,0,200)", {S1});
    execSql("insert into jxc_tkc (g_sn,ck_sn,t_ph,t_yxq,t_scrq,t_mjph,t_sl) values (?,'100002','','','','',20)", {S1});
    const struct {
        const char *what;
        std::function<void(hedit::Header &)> change;
        QString pending, audited;
    } changes[] = {{"customer", [](hedit::Header &e) { e.partnerSn = KH2; }, hedit::kPendingReturnKeepsCustomer,
                    hedit::kReturnedKeepsCustomer},
                   {"warehouse", [](hedit::Header &e) { e.ckSn = QStringLiteral("100002"); e.ckName = QStringLiteral("二号库"); },
                    hedit::kPendingReturnKeepsWarehouse, hedit::kReturnedKeepsWarehouse},
                   // Booked below what its returns gave back (160 of 200), the
                   // sale would hold 150 against 160 refunded.
                   {"paid", [](hedit::Header &e) { e.payable = e.paid = 150; }, hedit::kPendingReturnKeepsPaid,
                    hedit::kReturnedKeepsPaid}};
    for (const auto &c : changes) {
        SCOPED_TRACE(c.what);
        const QString s = auditedSale(S1, 20, 10);
        const auto edit = [&](const QString &no) {
            const hedit::Header open = hedit::load(no);
            hedit::Header e = open;
            e.storedDate = open.date();
            c.change(e);
            return refusalOf([&] { hedit::save(open, e, ask); });
        };
        const QString at = sreturn::provisionalNo(kDate);
        for (int i = 0; i < 8; ++i) sreturn::scanBarcode({at, kDate, WH, KH, false}, QStringLiteral("6901"));
        sreturn::ReturnHeader h = returnHeader(at, 160, 160);
        qint64 id = 0;
        const QString xt = sreturn::saveReturn(h, &id);
        EXPECT_EQ(edit(s), c.pending.arg(xt, s));
        ASSERT_EQ(sreturn::checkDj(id, xt), QString());
        const QString before = snapshot();
        EXPECT_EQ(edit(s), c.audited.arg(xt, s));
        EXPECT_EQ(snapshot(), before);
        // Two are left of the sale, and it stays where they left from.
        const QVector<saleleft::SaleLine> left = saleleft::saleLines(s, {});
        ASSERT_EQ(left.size(), 1);
        EXPECT_DOUBLE_EQ(left.first().left(), 2);
        EXPECT_EQ(edit(auditedSale(S1, 20, 1)), QString());
    }
}

// A sale of 100.00 on credit (余款记入应收帐) with nothing paid, one piece
// returned: its lines are not balanced to what was paid, so recording 50 or
// 100 paid moves nothing a return gives back and passes, what is left of
// the line staying 90.00 at 10.00 a piece. Settled at once in the same
// edit, its lines would follow what was paid: that stays refused.
TEST_F(SaleLineLeft, ACreditSaleAReturnTookGoodsOfRecordsWhatWasPaid)
{
    ScriptedPrompter ask;
    ask.answerAllYes(true);
    const QString no = sale::provisionalNo(kDate);
    line(no, S1, 10, 10);
    qint64 id = 0;
    const QString s = sale::saveSale(saleHeader(no, KH, 100, 0, 1), &id);
    ASSERT_EQ(sale::checkDj(id, s, ask), QString());
    const QString at = sreturn::provisionalNo(kDate);
    sreturn::scanBarcode({at, kDate, WH, KH, false}, QStringLiteral("6901"));
    const QString xt = auditedReturn(at, 10, 10);
    const auto edit = [&](int settle, double paid) {
        const hedit::Header open = hedit::load(s);
        hedit::Header e = open;
        e.storedDate = open.date();
        e.settle = settle;
        e.paid = paid;
        return refusalOf([&] { hedit::save(open, e, ask); });
    };
    const auto left = [&] {
        const QVector<saleleft::SaleLine> lines = saleleft::saleLines(s, {});
        if (lines.size() != 1) return QStringLiteral("lines: %1").arg(lines.size());
        const saleleft::PiecePaid p = saleleft::paidFor(s, lines.first().id2, lines.first().left(), {});
        return QStringLiteral("%1 %2 / %3").arg(lines.first().left()).arg(p.zje, 0, 'f', 2).arg(p.pieceZje, 0, 'f', 2);
    };
    for (const double paid : {50.0, 100.0}) {
        SCOPED_TRACE(paid);
        EXPECT_EQ(edit(1, paid), QString());
        EXPECT_DOUBLE_EQ(num("select ls_sfje from jxc_lsxsd where gl_djh=?", {s}), paid);
        EXPECT_EQ(left(), "9 90.00 / 10.00");
    }
    const QString before = snapshot();
    for (const double paid : {50.0, 100.0}) {
        SCOPED_TRACE(paid);
        EXPECT_EQ(edit(0, paid), hedit::kReturnedKeepsPaid.arg(xt, s));
        EXPECT_EQ(snapshot(), before);
    }
    EXPECT_EQ(left(), "9 90.00 / 10.00");
}

// A barcode of any unit takes back a sale line that has the unit left whole,
// the line's batch with it, at what was paid for it by the piece: never the
// list price, nor the price of the customer's latest line of that batch.
TEST_F(SaleLineLeft, AScannedUnitTakesBackWhatItsSaleLineGaveForIt)
{
    execSql("insert into jxc_goodsdw (g_sn,dw_name,g_zhxs,g_sptm,g_sj,g_lsj,g_jj,g_pjjj,g_scjj) "
            "values (?,'盒',5,'6933',70,75,0,0,0)",
            {S3});
    params({{"cs_fzdw", "1"}});
    stock(S3, 100, 60);
    for (const char *ph : {"A0", "A1"}) batch(S3, ph, "2026-01-01", 50);
    const auto scan = [&](const QString &code, int times = 1) {
        QString at = sreturn::provisionalNo(kDate);
        for (int i = 0; i < times; ++i) {
            const sreturn::ScanResult r = sreturn::scanBarcode({at, kDate, WH, KH, false}, code);
            EXPECT_EQ(r.message, QString());
            at = r.docNo;
        }
        return at;
    };
    {
        SCOPED_TRACE("a box sold in pieces, one piece back");
        const QString s = soldInUnits(S3, {{"台", 1, 6, 168, "A0"}, {"台", 1, 4, 112, "A1"}});
        const QString xt = scan("6903");
        EXPECT_EQ(returnLines(xt), "台 1 @ 28.00 = 28.00 A1 " + s + ":" + lineOf(s, 1));
        execSql("delete from jxc_xsthsp where gl_djh=?", {xt});
    }
    {
        SCOPED_TRACE("a dozen at 100 in pieces, twelve scans");
        const QString s = soldInUnits(S3, {{"台", 1, 12, 100, "A0"}});
        const QString xt = scan("6903", 12);
        // Amounts kept unrounded here (cs_zjews off): a twelfth each, 100 in all.
        EXPECT_EQ(num("select count(*) from jxc_xsthsp where gl_djh=? and abs(th_zje-100.0/12)<0.0001 and gl_djh2=?", {xt, s}), 12);
        EXPECT_NEAR(num("select sum(th_zje) from jxc_xsthsp where gl_djh=?", {xt}), 100, 0.0001);
        execSql("delete from jxc_xsthsp where gl_djh=?", {xt});
    }
    {
        SCOPED_TRACE("a box back by its barcode after a later sale of loose pieces");
        const QString box = soldInUnits(S3, {{"箱", 10, 1, 200, "A0"}});
        const QString loose = soldInUnits(S3, {{"台", 1, 3, 75, "A0"}});
        const QString xt = scan("6913");
        EXPECT_EQ(returnLines(xt), "箱 1 @ 200.00 = 200.00 A0 " + box + ":" + lineOf(box, 0));
        const QString no = auditedReturn(xt, 200, 200);
        EXPECT_EQ(returnLines(no), "箱 1 @ 200.00 = 200.00 A0 " + box + ":" + lineOf(box, 0));
        EXPECT_DOUBLE_EQ(saleleft::saleLines(loose, {}).first().left(), 3);
    }
    {
        SCOPED_TRACE("two auxiliary units on one sale");
        const QString s = soldInUnits(S3, {{"盒", 5, 1, 60, "A0"}, {"台", 1, 2, 20, "A0"}, {"台", 1, 8, 80, "A1"}});
        const QString xt = scan("6933");
        EXPECT_EQ(returnLines(xt), "盒 1 @ 60.00 = 60.00 A0 " + s + ":" + lineOf(s, 0));
        auditedReturn(xt, 60, 60);
        const sreturn::WholeSource rest = sreturn::wholeSource(s);
        EXPECT_NEAR(rest.payable, 100, 0.001);
    }
}

// 2箱 sold, 5 pieces back by their barcode: the whole return of the rest
// writes one box and five pieces (not 1.5箱, which no quantity of whole
// units carries), each at what was paid, and is saved and audited.
TEST_F(SaleLineLeft, AWholeReturnGivesWhatIsLeftOfABoxLineInBoxesAndPieces)
{
    params({{"cs_fzdw", "1"}, {"cs_cbjs", "0"}});
    stock(S3, 100, 60);
    batch(S3, "A0", "2026-01-01", 50);
    const QString s = soldInUnits(S3, {{"箱", 10, 2, 1900, "A0"}});
    const QString line = s + ":" + lineOf(s, 0);
    QString at = sreturn::provisionalNo(kDate);
    for (int i = 0; i < 5; ++i) at = sreturn::scanBarcode({at, kDate, WH, KH, false}, QStringLiteral("6903")).docNo;
    EXPECT_EQ(returnLines(at), QString("台 1 @ 95.00 = 95.00 A0 " + line + "\n").repeated(5).chopped(1));
    auditedReturn(at, 475, 475);
    const QString whole = sreturn::copyWholeReturn(s, sreturn::provisionalNo(kDate), kDate);
    EXPECT_EQ(returnLines(whole), "箱 1 @ 950.00 = 950.00 A0 " + line + "\n台 5 @ 95.00 = 475.00 A0 " + line);
    EXPECT_EQ(text("select group_concat(th_zsl||'/'||g_zhxs||'/'||ifnull(g_sptm,''),' ') from jxc_xsthsp where gl_djh=?", {whole}),
              "10/10/ 5/1/6903");
    const double before = num("select kc_sl from jxc_kcsp where g_sn=? and ck_sn=?", {S3, WH});
    EXPECT_NEAR(sreturn::wholeSource(s).payable, 1425, 0.001);
    auditedReturn(whole, 1425, 1425, s);
    EXPECT_DOUBLE_EQ(num("select kc_sl from jxc_kcsp where g_sn=? and ck_sn=?", {S3, WH}), before + 15);
    EXPECT_DOUBLE_EQ(saleleft::saleLines(s, {}).first().left(), 0);
}

// A sale of 40 + 40 with a discount line of −1 (79 paid); its whole return
// with the 体温计 line deleted gives back the 血压计 with its half of the
// discount: 39.50 shown, refunded and held by the lines (not 40 refunded
// against lines of 39).
TEST_F(SaleLineLeft, ADiscountLineComesBackWithTheGoodsItWasGivenOn)
{
    const QString s = discountedSale();
    ASSERT_FALSE(s.isEmpty());
    const QString at = sreturn::copyWholeReturn(s, sreturn::provisionalNo(kDate), kDate);
    EXPECT_NEAR(sreturn::payable(at), 79, 0.001);
    // Its 血压计 line opened and confirmed in the picker's line editor keeps
    // what it was charged: the discount line beside it takes its part.
    sreturn::spreadEditedLine(false, text("select id from jxc_xsthsp where gl_djh=? and g_sn=?", {at, S1}).toLongLong(), KH, at);
    EXPECT_NEAR(sreturn::payable(at), 79, 0.001);
    execSql("delete from jxc_xsthsp where gl_djh=? and g_sn=?", {at, S2});
    EXPECT_NEAR(sreturn::payable(at), 39.5, 0.001);
    const QString xt = auditedReturn(at, sreturn::payable(at), sreturn::payable(at), s);
    EXPECT_NEAR(num("select sum(th_zje) from jxc_xsthsp where gl_djh=?", {xt}), 39.5, 0.001);
    EXPECT_NEAR(num("select th_yfje from jxc_xsthd where gl_djh=?", {xt}), -39.5, 0.001);
}

// The same sale: a whole return of one of the two 血压计 (19.75 back, its
// discount line beside it) and then the other scanned back: the last one
// takes what is left of the 39.50 paid for the line (19.75), not of it
// less what the first was charged before its discount (19.50).
TEST_F(SaleLineLeft, TheLastOfALineAfterAReturnWithItsDiscountLineTakesWhatIsLeftOfWhatWasPaid)
{
    const QString s = discountedSale();
    ASSERT_FALSE(s.isEmpty());
    const QString at = sreturn::copyWholeReturn(s, sreturn::provisionalNo(kDate), kDate);
    execSql("delete from jxc_xsthsp where gl_djh=? and g_sn=?", {at, S2});
    execSql("update jxc_xsthsp set th_sl=1,th_zsl=1,th_zje=20,th_je=20 where gl_djh=? and g_sn=?", {at, S1});
    ASSERT_NEAR(sreturn::payable(at), 19.75, 0.001);
    auditedReturn(at, 19.75, 19.75, s);
    const QString back = sreturn::scanBarcode({sreturn::provisionalNo(kDate), kDate, WH, KH, false}, QStringLiteral("6901")).docNo;
    EXPECT_NEAR(num("select sum(th_zje) from jxc_xsthsp where gl_djh=?", {back}), 19.75, 0.001);
}

// A sale whose batch A2 was picked by hand is moved to a warehouse that
// holds the product under B1 only: every line takes its batches there
// again, picked ones too (not refused for A2 there, nor A2 left at −1 in a
// warehouse that never held it).
TEST_F(SaleLineLeft, ASaleMovedToAnotherWarehouseTakesItsBatchesThere)
{
    stock(S3, 100, 60);
    batch(S3, "A2", "2026-01-01", 50);
    execSql("insert into jxc_ckxx (ck_sn,ck_name,ck_asn) values ('100002','二号库','')");
    execSql("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_cbj,kc_zsl,kc_xssl,kc_zcb) values (?,'100002',20,60,20,0,1200)", {S3});
    execSql("insert into jxc_tkc (g_sn,ck_sn,t_ph,t_yxq,t_scrq,t_mjph,t_sl) values (?,'100002','B1','2026-06-30','2023-01-01','',20)",
            {S3});
    const QString s = soldInUnits(S3, {{"台", 1, 3, 300, "A2"}});
    ScriptedPrompter ask;
    ask.answerAllYes(true);
    const hedit::Header open = hedit::load(s);
    hedit::Header e = open;
    e.storedDate = open.date();
    e.ckSn = QStringLiteral("100002");
    e.ckName = QStringLiteral("二号库");
    EXPECT_EQ(refusalOf([&] { EXPECT_EQ(hedit::save(open, e, ask), s); }), QString());
    EXPECT_EQ(text("select group_concat(ifnull(t_ph,'')||':'||ls_sl,' ') from jxc_lsxssp where gl_djh=?", {s}), "B1:3");
    EXPECT_EQ(rowsText(openSelect("select ck_sn||':'||t_ph||':'||t_sl from jxc_tkc where g_sn=? and t_ph in ('A2','B1') "
                                  "order by ck_sn,t_ph",
                                  {S3})),
              "100001:A2:50\n100002:B1:17");
}

// Two sales of one 血压计, at 20 and then at 15 (the customer's price is
// 20). The picker's quick add takes back the later one at 15. A scanned
// line names the later sale too; another workstation returns that sale
// meanwhile, so the save moves the line to the earlier sale, and it then
// takes back the 20 paid there (not 15 against a sale line of 20).
TEST_F(SaleLineLeft, EveryRoadTakesBackWhatItsSaleLineGave)
{
    const QString a = auditedSale(S1, 20, 1), b = auditedSale(S1, 15, 1);
    const qint64 row = sreturn::addCartRow(S1, WH, KH, kDate, sreturn::provisionalNo(kDate));
    EXPECT_EQ(rowsText(openSelect("select ts_dj||'/'||ts_zje||'/'||gl_djh2 from jxc_tempspxf2 where id=?", {row})),
              "15/15/" + b);
    execSql("delete from jxc_tempspxf2");
    const QString at = sreturn::scanBarcode({sreturn::provisionalNo(kDate), kDate, WH, KH, false}, QStringLiteral("6901")).docNo;
    EXPECT_EQ(returnLines(at), "台 1 @ 15.00 = 15.00  " + b + ":" + lineOf(b, 0));
    Workstation other;
    other.run([&] {
        const QString mine = sreturn::scanBarcode({sreturn::provisionalNo(kDate), kDate, WH, KH, false}, QStringLiteral("6901")).docNo;
        return auditedReturn(mine, 15, 15);
    });
    const QString xt = auditedReturn(at, 20, 20);
    EXPECT_EQ(returnLines(xt), "台 1 @ 20.00 = 20.00  " + a + ":" + lineOf(a, 0));
}

// Two 血压计 sold at 50 (100 charged); two pending returns of one each,
// typed up to 60: each is under what the sale charged at its save, but
// once the first is audited the second would give 120 back for 100. Its
// audit is refused with what is left (40) and changes nothing.
TEST_F(SaleLineLeft, TheAuditHoldsPendingReturnsToWhatIsLeftOfWhatTheSaleCharged)
{
    const QString s = auditedSale(S1, 50, 2);
    const auto pending = [&](qint64 *id) {
        const QString at = sreturn::scanBarcode({sreturn::provisionalNo(kDate), kDate, WH, KH, false}, QStringLiteral("6901")).docNo;
        execSql("update jxc_xsthsp set th_dj=60,th_taxdj=60,th_zje=60,th_je=60 where gl_djh=?", {at});
        sreturn::ReturnHeader h = returnHeader(at, 60, 60);
        h.account = QStringLiteral("现金");
        return sreturn::saveReturn(h, id);
    };
    qint64 a = 0, b = 0;
    const QString first = pending(&a), second = pending(&b);
    ASSERT_EQ(sreturn::checkDj(a, first), QString());
    const QString before = snapshot();
    EXPECT_EQ(sreturn::checkDj(b, second), saleleft::kMoneyAboveLeft.arg("40.00"));
    EXPECT_EQ(snapshot(), before);
    EXPECT_NEAR(saleleft::chargedLeft(s), 40, 0.001);
}

// A dozen 血压计 sold in pieces for 100.00 (amounts at cents): taken back
// one piece at a time by each road, the pieces take 8.33 each and the last
// one the 8.37 left, so that all of them come to the 100 paid (not 99.96).
TEST_F(SaleLineLeft, TheLastPieceOfASaleLineTakesWhatIsLeftOfWhatWasPaid)
{
    params({{"cs_zjews", "1"}});
    stock(S3, 100, 60);
    batch(S3, "A0", "2026-01-01", 50);
    const auto scans = [&](int times) {
        QString at = sreturn::provisionalNo(kDate);
        for (int i = 0; i < times; ++i) at = sreturn::scanBarcode({at, kDate, WH, KH, false}, QStringLiteral("6903")).docNo;
        return at;
    };
    // "the last piece's amount / all twelve's"
    const auto lastAndAll = [&](const char *table, const char *zje, const QString &where, const Params &ps, double before = 0) {
        return text(QStringLiteral("select printf('%.2f',(select %2 from %1 where %3 order by id desc limit 1))||' / '||"
                                   "printf('%.2f',?+(select sum(%2) from %1 where %3))")
                        .arg(QLatin1String(table), QLatin1String(zje), where),
                    ps + Params{before} + ps);
    };
    const struct {
        const char *road;
        std::function<QString()> back;
    } roads[] = {
        {"barcode", [&] { return lastAndAll("jxc_xsthsp", "th_zje", "gl_djh=?", {scans(12)}); }},
        {"picker's quick add",
         [&] {
             const QString at = sreturn::provisionalNo(kDate);
             for (int i = 0; i < 12; ++i) sreturn::addCartRow(S3, WH, KH, kDate, at);
             return lastAndAll("jxc_tempspxf2", "ts_zje", "1=1", {});
         }},
        {"整单退货 of the last piece",
         [&] {
             auditedReturn(scans(11), 91.63, 91.63);
             const QString sale = text("select max(gl_djh) from jxc_lsxsd");
             EXPECT_NEAR(sreturn::wholeSource(sale).payable, 8.37, 0.001);
             const QString whole = sreturn::copyWholeReturn(sale, sreturn::provisionalNo(kDate), kDate);
             return lastAndAll("jxc_xsthsp", "th_zje", "gl_djh=?", {whole}, 91.63);
         }},
    };
    for (const auto &road : roads) {
        SCOPED_TRACE(road.road);
        soldInUnits(S3, {{"台", 1, 12, 100, "A0"}});
        EXPECT_EQ(road.back(), "8.37 / 100.00");
        dropEntries();
    }
}

// A box of 10 轮椅 entered in the picker's line editor under A0 where the
// customer's sale lines hold it only in pieces goes back as the pieces of
// those lines, each at what was paid, at whole pieces or at 2 quantity
// places, neither refused nor written as parts of a box: 5 A0 + 5 A1 sold
// by the piece at 95 (475 each); or two sales of 6 A0 + 4 A1 (the customer
// bought 12 of A0, no line has a box): 6 of the later sale's A0 line and 4
// of the earlier's.
TEST_F(SaleLineLeft, ABoxTheSaleLinesGiveOnlyInPiecesComesBackInPieces)
{
    boxesOverTwoBatches();
    const struct {
        const char *what;
        std::vector<std::vector<Sold>> sales;
        const char *back; // "%1", "%2": the first and second sale
    } cases[] = {
        {"one sale over two batches", {{{"台", 1, 5, 475, "A0"}, {"台", 1, 5, 475, "A1"}}}, "台 5 A0 475.00 %1\n台 5 A1 475.00 %1"},
        {"two sales of a batch",
         {{{"台", 1, 6, 570, "A0"}, {"台", 1, 4, 380, "A1"}}, {{"台", 1, 6, 570, "A0"}, {"台", 1, 4, 380, "A1"}}},
         "台 6 A0 570.00 %2\n台 4 A0 380.00 %1"},
    };
    for (const auto &c : cases)
        for (const char *places : {"0", "2"}) {
            SCOPED_TRACE(QStringLiteral("%1, %2 places").arg(QLatin1String(c.what), QLatin1String(places)).toStdString());
            params({{"cs_cbjs", places}});
            QStringList sales;
            for (const auto &lines : c.sales) sales << soldInUnits(S3, lines);
            EXPECT_EQ(refusalOf([&] { editedBox(950, "A0"); }), QString());
            EXPECT_EQ(rowsText(openSelect("select dw_name||' '||ts_sl||' '||t_ph||' '||printf('%.2f',ts_zje)||' '||gl_djh2 "
                                          "from jxc_tempspxf2 order by t_ph,gl_djh2 desc")),
                      QString::fromUtf8(c.back).arg(sales.first(), sales.last()));
            execSql("delete from jxc_tempspxf2");
            for (const QString &sale : sales) execSql("delete from jxc_lsxssp where gl_djh=?", {sale});
        }
}

// One 血压计 sold at 20: a price typed in the picker's line editor above
// what was paid on the sale line the row takes back comes down to it (80
// typed, 20 back, not 80); a lower one stays (15).
TEST_F(SaleLineLeft, APriceTypedAboveWhatTheSaleLineGaveComesDownToIt)
{
    const struct {
        int typed;
        const char *kept;
    } cases[] = {{80, "20/20/"}, {15, "15/15/"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        const QString s = auditedSale(S1, 20, 1);
        // 商品信息(销售退货) → 确定: a cart row of one at the typed price.
        execSql("insert into jxc_tempspxf2 (g_sn,a_name,a_owner,ts_dj,ts_sl,ts_zje,ts_dzl,ts_je,ts_tax,ts_taxdj,ts_taxje,ts_zsl,"
                "dw_name,ts_cbj,ts_zcb,ts_zhdj,gl_djh2,idck,t_ph,t_yxq,t_scrq,t_mjph) "
                "values (?,?,?,?,1,?,1,?,0,?,0,1,'台',10,10,1,'',0,'','','','')",
                {S1, adminName, lineOwner(), c.typed, c.typed, c.typed, c.typed});
        sreturn::spreadEditedLine(true, db().lastInsertId(), KH, sreturn::provisionalNo(kDate));
        EXPECT_EQ(rowsText(openSelect("select ts_dj||'/'||ts_zje||'/'||gl_djh2 from jxc_tempspxf2")), QString(c.kept) + s);
        execSql("delete from jxc_tempspxf2");
    }
}

// 10 轮椅 sold by the piece for 100.00; nine come back at a price typed
// down to 1.00 (it stands) and are audited. The last piece then gives back
// the 10.00 paid for it by every road, not the 91.00 the nine left of the
// 100: an earlier return's shortfall is not the last piece's.
TEST_F(SaleLineLeft, AnEarlierReturnAtALowerPriceLeavesTheLastPieceWhatWasPaidForIt)
{
    stock(S3, 100, 60);
    batch(S3, "A0", "2026-01-01", 50);
    const struct {
        const char *road;
        std::function<QString(const QString &)> last;
        const char *back;
    } roads[] = {
        {"barcode",
         [&](const QString &) {
             const QString at = sreturn::scanBarcode({sreturn::provisionalNo(kDate), kDate, WH, KH, false}, QStringLiteral("6903")).docNo;
             return text("select printf('%.2f',sum(th_zje)) from jxc_xsthsp where gl_djh=?", {at});
         },
         "10.00"},
        {"picker's quick add",
         [&](const QString &) {
             sreturn::addCartRow(S3, WH, KH, kDate, sreturn::provisionalNo(kDate));
             return text("select printf('%.2f',sum(ts_zje)) from jxc_tempspxf2");
         },
         "10.00"},
        {"整单退货",
         [&](const QString &s) {
             const QString whole = sreturn::copyWholeReturn(s, sreturn::provisionalNo(kDate), kDate);
             return QString::number(sreturn::wholeSource(s).payable, 'f', 2) + " " + QString::number(sreturn::payable(whole), 'f', 2);
         },
         "10.00 10.00"},
    };
    for (const auto &road : roads) {
        SCOPED_TRACE(road.road);
        const QString s = soldInUnits(S3, {{"台", 1, 10, 100, "A0"}});
        QString at = sreturn::provisionalNo(kDate);
        for (int i = 0; i < 9; ++i) at = sreturn::scanBarcode({at, kDate, WH, KH, false}, QStringLiteral("6903")).docNo;
        execSql("update jxc_xsthsp set th_dj=1,th_taxdj=1,th_je=1,th_zje=1 where gl_djh=?", {at});
        auditedReturn(at, 9, 9);
        EXPECT_EQ(road.last(s), QString::fromUtf8(road.back));
        dropEntries();
    }
}

// A box of 10 轮椅 sold twice to one customer in pieces, 6 of A0 and 4 of
// A1 each time: the box's barcode takes back the pieces of the latest
// sale's lines, each in its batch at what was paid (4 A1 + 6 A0 = 950),
// not one box on A0 at what its line of 6 was paid (570) against a line of
// 6; saved and audited, the stock of each batch gets back what it gave.
TEST_F(SaleLineLeft, ABoxScannedBackComesFromTheSaleLinesItsPiecesLeft)
{
    boxesOverTwoBatches();
    soldInUnits(S3, {{"台", 1, 6, 570, "A0"}, {"台", 1, 4, 380, "A1"}});
    const QString later = soldInUnits(S3, {{"台", 1, 6, 570, "A0"}, {"台", 1, 4, 380, "A1"}});
    const QString at = sreturn::scanBarcode({sreturn::provisionalNo(kDate), kDate, WH, KH, false}, QStringLiteral("6913")).docNo;
    EXPECT_EQ(returnLines(at), "台 4 @ 95.00 = 380.00 A1 " + later + ":" + lineOf(later, 1) + "\n台 6 @ 95.00 = 570.00 A0 " + later +
                                   ":" + lineOf(later, 0));
    const auto batch = [&](const char *ph) { return num("select t_sl from jxc_tkc where g_sn=? and t_ph=?", {S3, ph}); };
    const double c0 = batch("A0"), c1 = batch("A1");
    auditedReturn(at, 950, 950);
    EXPECT_DOUBLE_EQ(batch("A0"), c0 + 6);
    EXPECT_DOUBLE_EQ(batch("A1"), c1 + 4);
    EXPECT_NEAR(saleleft::chargedLeft(later), 0, 0.001);
}

// A return naming two sales: the whole return of a sale with a discount
// line (79 paid for 80) with its 体温计 line deleted, and a 轮椅 of another
// sale scanned in. What it gave back (39.50 + 100) is counted sale by sale
// so that the parts add up to it (not 39.36 + 99.64): each sale has left
// what was not given back of it, and the second 轮椅 takes back its 100.
TEST_F(SaleLineLeft, AReturnNamingTwoSalesCountsWhatItGaveBackOfEach)
{
    const QString a = discountedSale();
    ASSERT_FALSE(a.isEmpty());
    const QString b = auditedSale(S3, 100, 2);
    QString at = sreturn::copyWholeReturn(a, sreturn::provisionalNo(kDate), kDate);
    execSql("delete from jxc_xsthsp where gl_djh=? and g_sn=?", {at, S2});
    at = sreturn::scanBarcode({at, kDate, WH, KH, false}, QStringLiteral("6903")).docNo;
    ASSERT_NEAR(sreturn::payable(at), 139.5, 0.001);
    auditedReturn(at, 139.5, 139.5, a);
    EXPECT_NEAR(saleleft::refundedOf(a) + saleleft::refundedOf(b), 139.5, 0.001);
    EXPECT_NEAR(saleleft::chargedLeft(a), 39.5, 0.001);
    EXPECT_NEAR(saleleft::chargedLeft(b), 100, 0.001);
    const QString last = sreturn::scanBarcode({sreturn::provisionalNo(kDate), kDate, WH, KH, false}, QStringLiteral("6903")).docNo;
    EXPECT_NEAR(sreturn::payable(last), 100, 0.001);
    auditedReturn(last, 100, 100);
    EXPECT_NEAR(saleleft::chargedLeft(b), 0, 0.001);
}

// Sale A: a 血压计 at 35.86 and two 体温计 at 20.00, 0.86 on the discount
// line (75.00 paid); sale B: a 轮椅 at 100.00. 整单退货 of A with its 血压计
// deleted and B's 轮椅 scanned in: 20 + 20 - 0.4535 + 100 = 139.5465,
// saved at the form's 139.55 or at the lines' sum. Neither sale gives back
// more than is left of it: the audit passes (it refused "可退金额为：
// 100.00", laying the header's 0.0035 on B), A has 39.55 back and B 100.00
// at the cent; the 血压计 then brings back the 35.45 left of A's 75.00.
TEST_F(SaleLineLeft, AReturnNamingTwoSalesPassesItsAuditWithItsHeadersRounding)
{
    for (const double header : {139.55, 139.5465}) {
        SCOPED_TRACE(header);
        params({{"cs_xsjgts", "1"}});
        const QString no = sale::provisionalNo(kDate);
        line(no, S1, 35.86, 1);
        line(no, S2, 20, 2);
        execSql("insert into jxc_lsxssp (gl_djh,g_sn,a_name,ls_dj,ls_sl,ls_je,ls_zje,ls_dzl,ls_zsl,g_zhxs,ls_cbj,ls_zcb) "
                "values (?,'00000000','admin',0,0,-0.86,-0.86,1,0,1,0,0)",
                {no});
        qint64 id = 0;
        const QString a = sale::saveSale(saleHeader(no, KH, 75, 75), &id);
        ScriptedPrompter ask;
        ASSERT_EQ(sale::checkDj(id, a, ask), QString());
        const QString b = auditedSale(S3, 100, 1);
        QString at = sreturn::copyWholeReturn(a, sreturn::provisionalNo(kDate), kDate);
        execSql("delete from jxc_xsthsp where gl_djh=? and g_sn=?", {at, S1});
        at = sreturn::scanBarcode({at, kDate, WH, KH, false}, QStringLiteral("6903")).docNo;
        ASSERT_NEAR(sreturn::payable(at), 139.5465, 0.0001);
        auditedReturn(at, header, header, a);
        if (HasFailure()) return;
        EXPECT_NEAR(roundN(saleleft::refundedOf(a), 2), 39.55, 0.001);
        EXPECT_NEAR(roundN(saleleft::refundedOf(b), 2), 100, 0.001);
        EXPECT_NEAR(roundN(saleleft::chargedLeft(b), 2), 0, 0.001);
        const QString rest = sreturn::scanBarcode({sreturn::provisionalNo(kDate), kDate, WH, KH, false}, QStringLiteral("6901")).docNo;
        EXPECT_NEAR(roundN(sreturn::payable(rest), 2), 35.45, 0.001);
        auditedReturn(rest, roundN(sreturn::payable(rest), 2), roundN(sreturn::payable(rest), 2));
        EXPECT_NEAR(roundN(saleleft::refundedOf(a), 2), 75, 0.001);
        dropEntries();
    }
}

// Two 体温计 paid 39 and a pending whole return of the sale: a 体温计
// scanned into another return meanwhile takes back what was paid for it
// (19.50, not 0.00: the pending return reserves nothing). Audited first, it
// leaves the whole return refused on its quantity; that one deleted, the
// rest comes back at the 19.50 left.
TEST_F(SaleLineLeft, APieceScannedBesideAPendingReturnTakesWhatWasPaidForIt)
{
    const QString s = auditedSale(S2, 19.5, 2);
    const QString whole = sreturn::copyWholeReturn(s, sreturn::provisionalNo(kDate), kDate);
    sreturn::ReturnHeader h = returnHeader(whole, 39, 39);
    h.saleNo = s;
    qint64 pending = 0;
    const QString xt = sreturn::saveReturn(h, &pending);
    const QString at = sreturn::scanBarcode({sreturn::provisionalNo(kDate), kDate, WH, KH, false}, QStringLiteral("6902")).docNo;
    EXPECT_EQ(returnLines(at), "台 1 @ 19.50 = 19.50  " + s + ":" + lineOf(s, 0));
    auditedReturn(at, 19.5, 19.5);
    const QString before = snapshot();
    EXPECT_EQ(sreturn::checkDj(pending, xt), sreturn::kQtyAboveSold);
    EXPECT_EQ(snapshot(), before);
    ASSERT_EQ(sreturn::deletePending(pending), QString());
    EXPECT_NEAR(sreturn::wholeSource(s).payable, 19.5, 0.001);
    const QString rest = sreturn::copyWholeReturn(s, sreturn::provisionalNo(kDate), kDate);
    EXPECT_NEAR(sreturn::payable(rest), 19.5, 0.001);
}

// Three 血压计 sold for 100.00 (33.3333 each), one given back: 66.6667 is
// left of what the sale charged. A return of the other two typed up to
// 66.67 is refused with the amount that passes (66.66), not with 66.67,
// which it refuses.
TEST_F(SaleLineLeft, TheRefusalOfMoneyAboveWhatIsLeftTellsTheAmountThatPasses)
{
    const QString s = soldInUnits(S1, {{"台", 1, 3, 100, ""}});
    const auto scans = [&](int times) {
        QString at = sreturn::provisionalNo(kDate);
        for (int i = 0; i < times; ++i) at = sreturn::scanBarcode({at, kDate, WH, KH, false}, QStringLiteral("6901")).docNo;
        return at;
    };
    const QString first = scans(1);
    auditedReturn(first, sreturn::payable(first), sreturn::payable(first));
    ASSERT_NEAR(saleleft::chargedLeft(s), 66.6667, 0.0001);
    const QString rest = scans(2);
    execSql("update jxc_xsthsp set th_dj=33.335,th_taxdj=33.335,th_je=33.335,th_zje=33.335 where gl_djh=?", {rest});
    sreturn::ReturnHeader h = returnHeader(rest, 66.67, 66.67);
    h.account = QStringLiteral("现金");
    qint64 id = 0;
    const QString xt = sreturn::saveReturn(h, &id);
    EXPECT_EQ(sreturn::checkDj(id, xt), saleleft::kMoneyAboveLeft.arg("66.66"));
}

// Under 手工实收 a whole return of a sale paid 39 for two lines, one line
// deleted, pays back what was paid for the line it keeps (19.50), not the
// whole sale's 39 for goods of 19.50: in the return form (its 实收 follows
// the delete, and the return is saved at it) as by the rule.
TEST_F(SaleLineLeft, AWholeReturnPaysBackWhatWasPaidForTheLinesItKeeps)
{
    params({{"cs_xsje", "1"}});
    const QString no = sale::provisionalNo(kDate);
    line(no, S1, 19.5, 1);
    line(no, S2, 19.5, 1);
    qint64 id = 0;
    const QString s = sale::saveSale(saleHeader(no, KH, 39, 39), &id);
    ScriptedPrompter ask;
    ASSERT_EQ(sale::checkDj(id, s, ask), QString());
    const sreturn::WholeSource src = sreturn::wholeSource(s);
    EXPECT_NEAR(sreturn::wholePaid(src, 39), 39, 0.001);
    dialogs.expect("F_Xsth", [&](QDialog *d) {
        auto *f = static_cast<TF_Xsth *>(d);
        ASSERT_EQ(f->qXsth.recordCount(), 2);
        const auto shown = [&] { return QString(f->tyfje->text() + " " + f->tssje->text()).remove(QLatin1Char(',')); };
        EXPECT_EQ(shown(), "39.00 39.00");
        ASSERT_TRUE(f->qXsth.locate("g_sn", S2));
        boxes.expect("您确定要删除当前选中的商品吗！", Msg::Answer::Yes);
        ui::click(f, "btnDel");
        ASSERT_EQ(f->qXsth.recordCount(), 1);
        EXPECT_EQ(shown(), "19.50 19.50");
        boxes.expect(sreturn::saveConfirmation(), Msg::Answer::Yes);
        ui::key(f, Qt::Key_F5);
        ui::render(f);
        ui::key(f, Qt::Key_Escape);
    });
    TF_Xsth form;
    form.setWholeReturn(s);
    form.showModal();
    EXPECT_EQ(text("select group_concat(th_yfje||'/'||th_sfje) from jxc_xsthd"), "-19.5/-19.5");
}

// 10 轮椅 sold by the piece for 95.54, cut over A0 3 (28.66) and A1 7
// (66.88). A box written in the picker's line editor comes back as the
// pieces each sale line gave, each at what was paid for them (28.66 +
// 66.88 = 95.54, not 28.65 + 66.85 at the rounded piece price 9.55); a box
// typed below that parts what was typed in that proportion (90: 27 + 63).
// Sold with 13% tax and amounts kept at the money places, each part's
// amount before tax is kept at them too.
TEST_F(SaleLineLeft, ABoxEditedBackOverTheSaleLinesItsPiecesLeftGivesWhatWasPaid)
{
    boxesOverTwoBatches();
    params({{"cs_cbjs", "2"}});
    const struct {
        double typed;
        bool taxed;
        const char *back;
    } cases[] = {{950, false, "A0 3 28.66\nA1 7 66.88"},
                 {95.54, false, "A0 3 28.66\nA1 7 66.88"},
                 {90, false, "A0 3 27.00\nA1 7 63.00"},
                 {90, true, "A0 3 27.00\nA1 7 63.00"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        params({{"cs_zjews", c.taxed ? "1" : "0"}});
        const QString s = soldInUnits(S3, {{"台", 1, 3, 28.66, "A0"}, {"台", 1, 7, 66.88, "A1"}});
        if (c.taxed) execSql("update jxc_lsxssp set ls_tax=13,ls_je=round(ls_zje/1.13,2) where gl_djh=?", {s});
        editedBox(c.typed, "A0");
        EXPECT_EQ(rowsText(openSelect("select t_ph||' '||ts_zsl||' '||printf('%.2f',ts_zje) from jxc_tempspxf2 order by t_ph")),
                  c.back);
        if (c.taxed)
            EXPECT_EQ(rowsText(openSelect("select printf('%.4f',ts_je)||' '||printf('%.4f',ts_taxje) from jxc_tempspxf2 "
                                          "order by t_ph")),
                      "23.8900 3.1100\n55.7600 7.2400");
        EXPECT_EQ(text("select group_concat(distinct gl_djh2) from jxc_tempspxf2"), s);
        execSql("delete from jxc_tempspxf2");
        execSql("delete from jxc_lsxssp where gl_djh=?", {s});
    }
}

// Sales of 2 血压计 and 5 体温计 (with a discount line, settled to the
// whole yuan, at a member's rates, or after an earlier sale of a 血压计 to
// the same customer) returned by every road in several orders, each return
// audited as the form saves it, and at last whatever is left of each sale
// by 整单退货: no return gives back more than was paid for what comes back
// (by its sale lines); an earlier piece given back at a lower typed price
// leaves its shortfall with nobody (the last pieces take only their line's
// cents); every sale's returns come to what it was paid, less that
// shortfall, and nothing is left of its lines.
TEST_F(SaleLineLeft, EveryRoadInAnyOrderGivesBackWhatTheSaleWasPaid)
{
    const struct {
        const char *what;
        std::function<QStringList()> sell; // the sales, the latest last
    } fixtures[] = {
        {"a discount line (79 of 80)", [&] { return QStringList{discountedSale()}; }},
        {"settled to the whole yuan (80 of 80.70)", [&] { return QStringList{discountedSale(20, 8.14, -0.7)}; }},
        {"a member's rates (18, 7.20)", [&] { return QStringList{discountedSale(18, 7.2, 0)}; }},
        {"two sales of the 血压计 to one customer",
         [&] {
             const QString first = auditedSale(S1, 19.5, 1);
             return QStringList{first, discountedSale()};
         }},
    };
    struct Step {
        const char *road; // "scan", "quick", "lower" (a scan typed down to 1.00) or "pending"
        const char *code; // the barcode (scan, lower) or product (quick)
        int times;
    };
    const struct {
        const char *order;
        std::vector<Step> steps;
    } orders[] = {
        {"whole", {}},
        {"a piece scanned", {{"scan", "6901", 1}}},
        {"scans in three returns", {{"scan", "6902", 2}, {"scan", "6901", 2}, {"scan", "6902", 3}}},
        {"quick adds", {{"quick", "10010001", 1}, {"quick", "10010002", 5}}},
        {"a scan and a quick add", {{"scan", "6902", 1}, {"quick", "10010001", 1}}},
        {"a piece at a lower typed price", {{"lower", "6901", 1}}},
        {"a piece scanned beside a pending whole return", {{"pending", "6902", 1}}},
    };
    // What was paid for the goods a return takes back, by the sale lines it names.
    const auto paidFor = [&](const QString &at) {
        return num(QStringLiteral("select total(r.th_zsl*%1) from jxc_xsthsp r join jxc_lsxssp s on s.gl_djh=r.gl_djh2 and "
                                  "s.id2=r.idck where r.gl_djh=? and r.g_sn<>'00000000'")
                       .arg(saleleft::paidPerPieceSql(QStringLiteral("s"))),
                   {at});
    };
    for (const auto &f : fixtures)
        for (const auto &o : orders) {
            SCOPED_TRACE(QStringLiteral("%1; %2").arg(QString::fromUtf8(f.what), QString::fromUtf8(o.order)).toStdString());
            const QStringList sales = f.sell();
            ASSERT_FALSE(sales.contains(QString()));
            QHash<QString, double> paid, shortfall;
            for (const QString &s : sales) paid[s] = num("select ls_sfje from jxc_lsxsd where gl_djh=?", {s});
            // A return audited at the cents the form's 应收 box holds; one
            // typed `lower` leaves what it gives back below what was paid
            // with nobody, any other gives back what was paid for its pieces
            // but their rounding (half a cent, and half a cent a unit).
            const auto back = [&](const QString &at, const QString &saleNo = {}, bool lower = false) {
                const double given = roundN(sreturn::payable(at), 2), due = paidFor(at);
                EXPECT_LE(given, due + 0.005);
                const QString sale = text("select max(gl_djh2) from jxc_xsthsp where gl_djh=?", {at});
                const double units = num("select total(th_sl) from jxc_xsthsp where gl_djh=? and g_sn<>'00000000'", {at});
                if (lower) shortfall[sale] += due - given;
                else EXPECT_GE(given, due - 0.005 * (1 + units) - 0.000001);
                auditedReturn(at, given, given, saleNo);
            };
            for (const Step &step : o.steps) {
                const QString road = QString::fromLatin1(step.road), code = QString::fromLatin1(step.code);
                qint64 pending = 0;
                if (road == "pending") {
                    sreturn::ReturnHeader h = returnHeader(sreturn::copyWholeReturn(sales.last(), sreturn::provisionalNo(kDate), kDate));
                    h.payable = h.paid = sreturn::payable(h.docNo);
                    h.saleNo = sales.last();
                    sreturn::saveReturn(h, &pending);
                }
                QString at = sreturn::provisionalNo(kDate);
                if (road == "quick") {
                    for (int i = 0; i < step.times; ++i) sreturn::addCartRow(code, WH, KH, kDate, at);
                    at = fromCart(at);
                } else {
                    for (int i = 0; i < step.times; ++i) at = sreturn::scanBarcode({at, kDate, WH, KH, false}, code).docNo;
                }
                if (road == "lower")
                    execSql("update jxc_xsthsp set th_dj=1,th_taxdj=1,th_je=th_sl,th_zje=th_sl where gl_djh=?", {at});
                back(at, {}, road == "lower");
                if (pending) EXPECT_EQ(sreturn::deletePending(pending), QString());
            }
            const auto anyLeft = [](const QString &s) {
                const QVector<saleleft::SaleLine> lines = saleleft::saleLines(s, {});
                return std::any_of(lines.cbegin(), lines.cend(), [](const saleleft::SaleLine &l) { return l.left() > 0.000001; });
            };
            for (const QString &s : sales)
                if (anyLeft(s)) back(sreturn::copyWholeReturn(s, sreturn::provisionalNo(kDate), kDate), s);
            for (const QString &s : sales) {
                SCOPED_TRACE(s.toStdString());
                // The refunds are whole cents: the last return's header
                // rounds what is left, the shortfall with it.
                EXPECT_NEAR(saleleft::refundedOf(s), roundN(paid[s] - shortfall[s], 2), 0.001);
                EXPECT_FALSE(anyLeft(s));
            }
            dropEntries();
        }
}
