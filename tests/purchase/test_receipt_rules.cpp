// The receipt's rules without a window: the arithmetic of grid edits, cart
// edits and the line editor on stored columns, expiry, the number refit of
// two operators, barcode entry, saving, the audit with its discount,
// deleting a pending receipt and a posting that fails half-way.
#include "books/doc_cart.h"
#include "books/doc_import.h"
#include "books/doc_kinds.h"
#include "books/doc_lines.h"
#include "books/doc_refit.h"
#include "books/serials.h"
#include "engine/post_docs.h"
#include "engine/un_check.h"
#include "base/prompter.h"
#include "purchase/receipts.h"
#include "tests/purchase/receipt_fixture.h"

#include <functional>
#include <limits>

using namespace receipt;

namespace {
const DocKind &cj() { return *docKind(QStringLiteral("CJ")); }
} // namespace

TEST_F(ReceiptTest, WorkedExamplesOnStoredColumns)
{
    // Line editor: 10 at 13 % tax, discount 0.9, quantity 3.
    LineCalc c;
    c.price = 10;
    c.tax = 13;
    c.discount = 0.9;
    c.qty = 3;
    c.taxChanged();
    EXPECT_DOUBLE_EQ(c.taxPrice, 11.30);
    EXPECT_DOUBLE_EQ(c.total, 30.51);
    LineValues v;
    completeLineAmounts(v, c);
    EXPECT_DOUBLE_EQ(v.je, 27);
    EXPECT_NEAR(v.taxje, 3.51, 1e-9);

    // Only a total typed: 10 for 4 with price 0.
    LineCalc t;
    t.qty = 4;
    t.total = 10;
    t.deriveFromTotal();
    LineValues tv;
    completeLineAmounts(tv, t);
    EXPECT_EQ(QStringList({QString::number(tv.dj), QString::number(tv.tax), QString::number(tv.dzl), QString::number(tv.taxdj),
                           QString::number(tv.je), QString::number(tv.taxje)}),
              QStringList({"2.5", "0", "1", "2.5", "10", "0"}));

    // The receipt picker's cart: 1.005 × 3 rounds per unit first (3.03), the
    // order picker's once (3.02).
    cart::clear();
    const qint64 row = cart::add(P1, 3, true, "默认员工");
    EXPECT_EQ(cart::setChange(row, "dj", "1.005", cart::Rounding::TwoStep), "");
    EXPECT_DOUBLE_EQ(num("select ts_je from jxc_tempspxf2 where id=?", {row}), 3.03);
    EXPECT_EQ(cart::setChange(row, "dj", "1.005", cart::Rounding::OneStep), "");
    EXPECT_DOUBLE_EQ(num("select ts_je from jxc_tempspxf2 where id=?", {row}), 3.02);

    // Grid edits: the fall-backs of empty, zero and negative values, and a
    // text that is not a number changes nothing.
    const qint64 id = line(NO1, P1, 10, 2);
    struct Case {
        const char *field, *typed, *column;
        double stored;
    };
    const Case cases[] = {
        {"sl", "-5", "jh_sl", 1}, {"sl", "", "jh_sl", 1},   {"sl", "0", "jh_sl", 1},      {"dzl", "0", "jh_dzl", 1},
        {"dzl", "", "jh_dzl", 1}, {"dj", "-3", "jh_dj", 0}, {"tax", "-1", "jh_tax", 0},   {"taxdj", "", "jh_taxdj", 0},
        {"sl", "4", "jh_zsl", 4}, {"sl", "4", "jh_rksl", 4}, {"dj", "2.5", "jh_zje", 10},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(std::string(k.field) + "=" + k.typed);
        EXPECT_EQ(setChange(id, k.field, k.typed, {NO1}), "");
        EXPECT_DOUBLE_EQ(num(QStringLiteral("select %1 from jxc_jhsp where id=?").arg(QLatin1String(k.column)), {id}), k.stored);
    }
    const QString before = snapshot();
    EXPECT_FALSE(setChange(id, "sl", "abc", {NO1}).isEmpty());
    EXPECT_FALSE(setChange(id, "dj", "1e999", {NO1}).isEmpty());
    EXPECT_EQ(snapshot(), before);

    // A tax change keeps the amount before tax.
    setChange(id, "dj", "10", {NO1});
    setChange(id, "sl", "2", {NO1});
    setChange(id, "tax", "13", {NO1});
    EXPECT_EQ(rowsText(openSelect("select jh_je,jh_taxdj,jh_zje,jh_taxje from jxc_jhsp where id=?", {id})), "20|11.3|22.6|2.6");

    // Received separately: a quantity edit leaves the received quantity at 0.
    params({{"cs_sprk", "1"}});
    setChange(id, "sl", "5", {NO1});
    EXPECT_DOUBLE_EQ(num("select jh_rksl from jxc_jhsp where id=?", {id}), 0);

    // Totals to whole units (cs_zjews, cs_jews 0): unit prices keep two places.
    params({{"cs_sprk", "0"}, {"cs_zjews", "1"}, {"cs_jews", "0"}});
    setChange(id, "tax", "0", {NO1});
    setChange(id, "dj", "1.25", {NO1});
    setChange(id, "sl", "3", {NO1});
    EXPECT_EQ(rowsText(openSelect("select jh_dj,jh_je,jh_zje from jxc_jhsp where id=?", {id})), "1.25|4|4");
}

TEST_F(ReceiptTest, ExpiryFromShelfLifeAndThePriceGuard)
{
    struct Case {
        QDate made;
        int months;
        bool posrq;
        QDate expiry;
    };
    const Case cases[] = {
        {QDate(2024, 1, 15), 24, true, QDate(2026, 1, 14)}, {QDate(2024, 1, 15), 24, false, QDate(2026, 1, 15)},
        {QDate(2024, 1, 31), 1, false, QDate(2024, 2, 29)}, {QDate(2024, 1, 31), 1, true, QDate(2024, 2, 28)},
        {QDate(2024, 3, 10), 0, false, QDate(2024, 3, 10)}, {QDate(2024, 3, 10), 0, true, QDate(2024, 3, 9)},
    };
    for (const Case &k : cases) EXPECT_EQ(expiryFrom(k.made, k.months, k.posrq), k.expiry) << k.made.toString().toStdString();

    // A unit change raises the guard for its own price only: a price typed
    // afterwards recomputes the tax-inclusive price and the total again.
    LineCalc c;
    c.tax = 13;
    c.qty = 2;
    c.setPrice(10);
    c.unitChanged(20);
    EXPECT_DOUBLE_EQ(c.taxPrice, 22.6);
    c.price = 30;
    c.priceChanged();
    EXPECT_DOUBLE_EQ(c.taxPrice, 33.9);
    EXPECT_DOUBLE_EQ(c.total, 67.8);
    // After a key in the total (discounts off) the guard holds back exactly
    // the next price change, then gives way.
    c.total = 113;
    c.totalTyped(false);
    EXPECT_DOUBLE_EQ(c.price, 50);
    c.price = 40;
    c.priceChanged();
    EXPECT_DOUBLE_EQ(c.taxPrice, 56.5);
    c.price = 40;
    c.priceChanged();
    EXPECT_DOUBLE_EQ(c.taxPrice, 45.2);
    EXPECT_FALSE(c.priceGuard);
}

TEST_F(ReceiptTest, TwoOperatorsOnOneProvisionalNumber)
{
    EXPECT_EQ(provisionalNo("2024-06-30"), NO1);
    line(NO1, P1, 10, 1);                 // mine
    line(NO1, P2, 5, 1, "op2");           // the other operator's, same number
    const BoundSql grid = entryLines(NO1);
    ResultSet mine = openSelect(grid.sql, grid.params);
    EXPECT_EQ(mine.rowCount(), 1);

    // A scan moves my lines to a free number; the other's stay.
    const ScanResult r = scanBarcode(NO1, "2024-06-30", "6903", false, "默认员工");
    EXPECT_EQ(r.docNo, "CJ24063010002");
    EXPECT_EQ(rowsText(openSelect("select gl_djh,g_sn,a_name from jxc_jhsp order by id")),
              "CJ24063010002|10010001|admin\nCJ24063010001|10010002|op2\nCJ24063010002|10010003|admin");

    // The picker's confirmation: the other operator now takes 10002 too.
    line("CJ24063010002", P2, 5, 1, "op2");
    cart::clear();
    cart::add(P2, 2, true, "默认员工");
    const QString no = cart::copyTo(cj(), "CJ24063010002", "2024-06-30", true, true, true);
    EXPECT_EQ(no, "CJ24063010003");
    EXPECT_EQ(text("select count(*) from jxc_jhsp where gl_djh=? and a_name='admin'", {no}), "3");
    EXPECT_EQ(cart::count(), 0);

    // A header saved meanwhile under my number: the save moves my lines.
    execSql("insert into jxc_jhd (gl_djh,ghs_sn,ck_sn,j_jhrq,a_name,j_status) values (?,'100001','100001','2024-06-30 09:00','op2',0)",
            {no});
    ReceiptHeader h;
    h.docNo = no;
    h.date = "2024-06-30";
    h.ghsSn = "100002";
    h.ghsName = "甲医疗器械";
    h.ckSn = "100001";
    h.ckName = "主仓库";
    h.uSn = "100001";
    h.uName = "默认员工";
    h.payable = h.paid = payable(no);
    h.settle = 1;
    const QString saved = saveReceipt(h);
    EXPECT_EQ(saved, "CJ24063010004");
    EXPECT_EQ(text("select count(*) from jxc_jhsp where gl_djh=? and a_name='admin'", {saved}), "3");
    EXPECT_EQ(text("select a_name from jxc_jhd where gl_djh=?", {no}), "op2"); // the other's header stays

    // A date change moves my lines to the new date's first free number.
    line(provisionalNo("2024-06-30"), P1, 1, 1);
    EXPECT_EQ(redateDocNo("CJ24063010005", "2024-06-29"), "CJ24062910001");
    EXPECT_EQ(text("select count(*) from jxc_jhsp where gl_djh='CJ24062910001'"), "1");
}

TEST_F(ReceiptTest, BarcodeEntry)
{
    // Not found, also with a quote in the scan: the message, nothing written.
    for (const char *code : {"0000", "69'01"}) {
        const ScanResult r = scanBarcode(NO1, "2024-06-30", code, false, "默认员工");
        EXPECT_EQ(r.message, "没有找到与该条码匹配的商品，请检查！");
        EXPECT_FALSE(r.clearBox);
    }
    EXPECT_EQ(text("select count(*) from jxc_jhsp"), "0");

    // Preset price, acceptance defaults, the handler as inspector.
    ScanResult r = scanBarcode(NO1, "2024-06-30", " 6901 ", false, "默认员工");
    EXPECT_TRUE(r.clearBox);
    EXPECT_EQ(rowsText(openSelect("select jh_dj,jh_sl,jh_zsl,jh_rksl,jh_zje,dw_name,g_sptm,t_zlzk,t_ysr,t_jhrq from jxc_jhsp")),
              "10|1|1|1|10|台|6901|良好|默认员工|2024-06-30");
    // Repeated scans make new lines unless cs_possk adds them up.
    scanBarcode(NO1, "2024-06-30", "6901", false, "默认员工");
    EXPECT_EQ(text("select count(*) from jxc_jhsp"), "2");
    params({{"cs_possk", "1"}});
    r = scanBarcode(NO1, "2024-06-30", "6902", false, "默认员工");
    scanBarcode(NO1, "2024-06-30", "6902", false, "默认员工");
    EXPECT_EQ(rowsText(openSelect("select jh_sl,jh_zje,jh_rksl from jxc_jhsp where id=?", {r.lineId})), "2|10|2");
    // The duplicate option refuses a product already on the document.
    r = scanBarcode(NO1, "2024-06-30", "6902", true, "默认员工");
    EXPECT_EQ(r.message, "该商品已添加，不能重复添加，\r\n\r\n可以修改已添加商品的数量！");
    EXPECT_TRUE(r.clearBox);
    // An auxiliary unit's barcode with auxiliary units on: the box, its price, 12 base units.
    params({{"cs_fzdw", "1"}, {"cs_possk", "0"}});
    r = scanBarcode(NO1, "2024-06-30", "6913", false, "默认员工");
    EXPECT_EQ(rowsText(openSelect("select dw_name,jh_dj,jh_zsl,g_sn from jxc_jhsp where id=?", {r.lineId})), "箱|1100|12|10010003");
}

TEST_F(ReceiptTest, SavingRefusalsBalancingAndPendingLog)
{
    ReceiptHeader h;
    h.docNo = NO1;
    h.date = "2024-06-30";
    EXPECT_EQ(saveRefusal(h, 0), kSaveNoLines);
    EXPECT_EQ(saveRefusal(h, 1), kSaveNoSupplier);
    h.ghsName = "普通供货商";
    h.ghsSn = "100001";
    EXPECT_EQ(saveRefusal(h, 1), kSaveNoHandler);
    h.uName = "默认员工";
    h.uSn = "100001";
    EXPECT_EQ(saveRefusal(h, 1), kSaveNoWarehouse);
    h.ckName = "主仓库";
    h.ckSn = "100001";
    EXPECT_EQ(saveRefusal(h, 1), "");

    struct Case {
        const char *xsjgts;
        int settle;
        double freight;
        const char *header; // j_yfje|j_sfje|j_yffs
        const char *lines;  // sum of the lines, discount line
    };
    const Case cases[] = {
        {"1", 0, 5, "100|90|我方付运费", "90|-10"},
        {"0", 0, 0, "90|90|", "90|"},
        {"1", 1, 0, "100|90|", "100|"},
    };
    int n = 0;
    for (const Case &k : cases) {
        SCOPED_TRACE(n);
        params({{"cs_xsjgts", k.xsjgts}});
        h.docNo = provisionalNo("2024-06-30");
        line(h.docNo, P1, 10, 6);
        line(h.docNo, P2, 5, 8);
        h.payable = 100;
        h.paid = 90;
        h.settle = k.settle;
        h.freight = k.freight;
        const QString no = saveReceipt(h);
        EXPECT_EQ(rowsText(openSelect("select j_yfje,j_sfje,j_yffs from jxc_jhd where gl_djh=?", {no})), k.header);
        EXPECT_EQ(text("select sum(jh_zje) from jxc_jhsp where gl_djh=?", {no}) + "|" +
                      text("select jh_zje from jxc_jhsp where gl_djh=? and g_sn='00000000'", {no}),
                  k.lines);
        EXPECT_EQ(text("select j_status from jxc_jhd where gl_djh=?", {no}), "0");
        EXPECT_EQ(text("select log_note from jxc_log order by id desc limit 1"), "增加未审核进货单" + no + "，共2种商品");
        ++n;
    }
    // Received separately: the save leaves the received quantities alone.
    params({{"cs_sprk", "1"}});
    h.docNo = provisionalNo("2024-06-30");
    line(h.docNo, P1, 10, 6);
    execSql("update jxc_jhsp set jh_rksl=0 where gl_djh=?", {h.docNo});
    h.settle = 1;
    EXPECT_EQ(text("select jh_rksl from jxc_jhsp where gl_djh=?", {saveReceipt(h)}), "0");
}

TEST_F(ReceiptTest, AuditDiscountBySettlementAndAlreadyAudited)
{
    struct Case {
        int jsfs;
        const char *yhje;
    };
    for (const Case k : {Case{0, "20"}, Case{1, "0"}}) {
        const QString no = provisionalNo("2024-06-30");
        line(no, P1, 10, 10);
        execSql("insert into jxc_jhd (gl_djh,ghs_sn,ck_sn,j_jhrq,j_yfje,j_sfje,u_sn,a_name,j_status,j_jsfs,j_kmmc,j_yhje,j_hkje) "
                "values (?,'100001','100001','2024-06-30 10:00',100,80,'100001','admin',0,?,'现金',0,0)",
                {no, k.jsfs});
        const qint64 id = db().lastInsertId();
        EXPECT_EQ(checkDj(id, no), "");
        EXPECT_EQ(rowsText(openSelect("select j_status,j_yhje,j_checker,j_chkrq from jxc_jhd where gl_djh=?", {no})),
                  QStringLiteral("1|%1|admin|2024-06-30").arg(QLatin1String(k.yhje)));
        // Audited once more: only a leftover pending copy goes, silently.
        execSql("insert into jxc_jhd (gl_djh,ghs_sn,ck_sn,j_jhrq,a_name,j_status) values (?,'100001','100001','2024-06-30','admin',0)",
                {no});
        const qint64 copy = db().lastInsertId();
        const QString ledger = text("select count(*) from jxc_goodslist where gl_djh=?", {no});
        EXPECT_EQ(checkDj(copy, no), "");
        EXPECT_EQ(text("select count(*) from jxc_jhd where gl_djh=?", {no}), "1");
        EXPECT_EQ(text("select count(*) from jxc_goodslist where gl_djh=?", {no}), ledger);
        // The audited document itself is refused, naming it.
        EXPECT_EQ(checkDj(id, no), "单据" + no + "已审核，不能重复审核！");
    }
    EXPECT_EQ(checkDj(1, "CJ24063099999"), ""); // no lines: nothing
}

TEST_F(ReceiptTest, FailedPostingLeavesThePendingReceiptAndEveryTable)
{
    line(NO1, P1, 10, 3);
    execSql("insert into jxc_jhd (gl_djh,ghs_sn,ck_sn,j_jhrq,j_yfje,j_sfje,u_sn,a_name,j_status,j_jsfs,j_kmmc,j_yhje,j_hkje) "
            "values (?,'100001','100001','2024-06-30 10:00',30,20,'100001','admin',0,0,'现金',0,0)",
            {NO1});
    const qint64 id = db().lastInsertId();
    execSql("create trigger fail_cash before insert on jxc_xjyh begin select raise(abort,'disk full'); end");
    const QString before = snapshot();
    EXPECT_ANY_THROW(checkDj(id, NO1));
    EXPECT_EQ(snapshot(), before);
    execSql("drop trigger fail_cash");
    EXPECT_EQ(checkDj(id, NO1), "");
    EXPECT_EQ(text("select j_status||'/'||j_yhje from jxc_jhd where gl_djh=?", {NO1}), "1/10");
}

TEST_F(ReceiptTest, DeletingAPendingReceiptSparesAnotherWorkstationsDuplicate)
{
    line(NO1, P1, 10, 1);
    line(NO1, P2, 5, 1, "op2");
    execSql("insert into jxc_jhd (gl_djh,ghs_sn,ck_sn,j_jhrq,a_name,j_status,ht_sn) values (?,'100001','100001','2024-06-30 09:00','admin',0,''),"
            "(?,'100001','100001','2024-06-30 09:01','op2',0,'')",
            {NO1, NO1});
    deletePending(NO1);
    EXPECT_EQ(rowsText(openSelect("select h.a_name,count(l.id) from jxc_jhd h join jxc_jhsp l on l.gl_djh=h.gl_djh group by h.id")),
              "op2|1");
    EXPECT_NE(text("select gl_djh from jxc_jhd"), NO1);
    EXPECT_EQ(text("select log_note from jxc_log order by id desc limit 1"), "删除采购进货单：" + NO1);

    // The last line of a pending receipt takes its header with it.
    const QString other = text("select gl_djh from jxc_jhd");
    deletePendingLine(other, text("select id from jxc_jhsp where gl_djh=?", {other}).toLongLong());
    EXPECT_EQ(text("select count(*) from jxc_jhd"), "0");
    EXPECT_EQ(text("select log_note from jxc_log order by id desc limit 1"), "因删除单据的所有商品而删除采购进货单：" + other);
}

TEST_F(ReceiptTest, WholeReturnOnlyOnce)
{
    execSql("insert into jxc_jhd (gl_djh,ghs_sn,ck_sn,j_jhrq,a_name,j_status,j_th) values (?,'100001','100001','2024-06-30','admin',1,0)",
            {NO1});
    EXPECT_EQ(wholeReturnRefusal(NO1), "");
    execSql("update jxc_jhd set j_th=1");
    EXPECT_EQ(wholeReturnRefusal(NO1), kReturnedWhole);
}

// A pending receipt audited or deleted at another workstation meanwhile: its
// lines are no longer changed from the pending tab (grid edit, line delete,
// picker copy, line editor) and it is not deleted; nothing is written.
TEST_F(ReceiptTest, PendingReceiptAuditedOrDeletedMeanwhileIsNotChanged)
{
    const qint64 id = line(NO1, P1, 10, 3);
    execSql("insert into jxc_jhd (gl_djh,ghs_sn,ck_sn,j_jhrq,j_yfje,j_sfje,u_sn,a_name,j_status,j_jsfs,j_kmmc,j_yhje,j_hkje) "
            "values (?,'100001','100001','2024-06-30 10:00',30,30,'100001','admin',0,0,'现金',0,0)",
            {NO1});
    const qint64 header = db().lastInsertId();
    EXPECT_EQ(pendingRefusal(NO1), "");
    EXPECT_EQ(setChange(id, "sl", "4", {NO1, true}), "");
    EXPECT_EQ(setChange(id, "sl", "5", {"CJ24063010009", true}), "该单据已被删除，不能修改！");
    ASSERT_EQ(checkDj(header, NO1), "");
    const QString audited = snapshot();
    for (const char *field : {"dj", "sl", "taxdj", "tax", "dzl"}) EXPECT_EQ(setChange(id, field, "2", {NO1, true}), "该单据已被审核，不能修改！");
    EXPECT_EQ(deletePendingLine(NO1, id), "该单据已被审核，不能修改！");
    EXPECT_EQ(deletePending(NO1), "该单据已被审核，不能删除！");
    EXPECT_EQ(snapshot(), audited);
    // The entry tab's own lines are edited as before.
    const qint64 mine = line("CJ24063010002", P2, 5, 1);
    EXPECT_EQ(setChange(mine, "sl", "2", {"CJ24063010002"}), "");
    EXPECT_EQ(text("select jh_zje from jxc_jhsp where id=?", {mine}), "10");
}

// The save refuses a supplier, warehouse, handler or product deleted at
// another workstation since they were chosen (the receipt would drop out of
// every list), and writes nothing.
TEST_F(ReceiptTest, SaveRefusesWhatWasDeletedMeanwhile)
{
    struct Case {
        const char *gone;
        QString refusal;
    };
    const Case cases[] = {{"delete from jxc_ghsxx where ghs_sn='100002'", kSaveSupplierGone},
                          {"delete from jxc_ckxx where ck_sn='100002'", kSaveWarehouseGone},
                          {"delete from jxc_user where u_sn='100002'", kSaveHandlerGone},
                          {"delete from jxc_goods where g_sn='10010009'", kSaveGoodsGone}};
    for (const Case &k : cases) {
        SCOPED_TRACE(k.gone);
        execSql("insert or ignore into jxc_ghsxx (ghs_sn,ghs_name,ghs_jm,ghs_forbid,ck_sn,ck_name) "
                "select '100002','甲医疗器械','JYLQX',0,'-1','所有仓库' where not exists (select 1 from jxc_ghsxx where ghs_sn='100002')");
        execSql("insert into jxc_ckxx (ck_sn,ck_name) select '100002','二号库' where not exists (select 1 from jxc_ckxx where ck_sn='100002')");
        execSql("insert into jxc_user (u_sn,u_name,u_cg) select '100002','张三',1 where not exists (select 1 from jxc_user where u_sn='100002')");
        execSql("insert into jxc_goods (g_sn,g_name,dw_name,g_jy,gc_sn) select '10010009','旧品','台',0,'1000' "
                "where not exists (select 1 from jxc_goods where g_sn='10010009')");
        execSql("delete from jxc_jhsp");
        line(NO1, P1, 10, 3);
        line(NO1, "10010009", 0, 1);
        ReceiptHeader h;
        h.docNo = NO1;
        h.date = "2024-06-30";
        h.ghsSn = "100002";
        h.ghsName = "甲医疗器械";
        h.ckSn = "100002";
        h.ckName = "二号库";
        h.uSn = "100002";
        h.uName = "张三";
        h.payable = h.paid = 30;
        execSql(k.gone);
        const QString before = snapshot();
        try {
            saveReceipt(h);
            ADD_FAILURE() << "saved";
        } catch (const Refusal &r) {
            EXPECT_EQ(r.text(), k.refusal);
        }
        EXPECT_EQ(snapshot(), before);
    }
}

// A quantity with more decimals than cs_cbjs is rounded once where its line
// is written, on every path (a workbook import too), so the stock row, the
// batch row and the ledger's running quantity agree: three receipts of 1.005
// left kc_sl 3.015 against a running quantity of 3.03 (after one cancel 2.01
// / 2.02).
TEST_F(ReceiptTest, QuantitiesRoundedToTheSettingWhereALineIsWritten)
{
    params({{"cs_cbjs", "2"}});
    execSql("insert into jxc_goods (g_sn,g_name,dw_name,g_jy,gc_sn,g_jj) values ('10010009','套装','套',0,'1000',0)");
    execSql("insert into jxc_plxx (g_sn,pl_gsn,pl_sl) values ('10010009',?,1.005)", {P1});
    const QString date = "2024-06-30";
    const struct {
        const char *path;
        std::function<void(const QString &no)> add;
    } paths[] = {
        {"insertLines", [&](const QString &no) { insertLines(no, date, {{P1, "台", "", 10, 1.005, 1}}, "默认员工"); }},
        {"kit", [&](const QString &no) { insertKit(no, date, "10010009", 1, "默认员工"); }},
        {"cart", [&](const QString &no) {
             cart::clear();
             cart::add(P1, 1.005, true, "默认员工");
             cart::copyTo(cj(), no, date, true, true, true);
         }},
        {"import", [&](const QString &no) {
             ResultSet sheet; // 商品编号, 商品名称, 单位, 单价, 数量
             sheet.columns = {"code", "name", "unit", "price", "qty"};
             sheet.declTypes = QVector<QByteArray>(5, "text");
             sheet.rows = {{P1, "", "台", "10", "1.005"}};
             EXPECT_EQ(docimport::stage(sheet, {}, {}).failed, 0);
             docimport::copyImportable(cj(), no, date, {});
         }},
        {"grid edit", [&](const QString &no) {
             const qint64 id = line(no, P1, 10, 2);
             EXPECT_EQ(editLineValue(docLineTable(cj()), id, "sl", "1.005", LineRounding::TwoStep), "");
         }},
        {"editor", [&](const QString &no) {
             LineValues v;
             v.gSn = P1;
             v.dj = 10;
             v.sl = v.zsl = 1.005;
             v.zje = v.je = 10.05;
             writeLine(cj(), LineEditMode::DocNew, 0, no, date, v, true, true);
         }},
    };
    int seq = 0;
    QStringList audited;
    for (const auto &p : paths) {
        SCOPED_TRACE(p.path);
        const QString no = QStringLiteral("CJ2406301%1").arg(++seq, 4, 10, QLatin1Char('0'));
        p.add(no);
        EXPECT_EQ(text("select group_concat(jh_sl||'/'||jh_zsl||'/'||jh_rksl) from jxc_jhsp where gl_djh=?", {no}),
                  "1.01/1.01/1.01");
        ReceiptHeader h;
        h.docNo = no;
        h.date = date;
        h.ghsSn = "100002";
        h.ghsName = "甲医疗器械";
        h.ckSn = h.uSn = "100001";
        h.ckName = "主仓库";
        h.uName = "默认员工";
        h.payable = h.paid = num("select sum(jh_zje) from jxc_jhsp where gl_djh=?", {no});
        h.settle = 1;
        const QString saved = saveReceipt(h);
        ASSERT_EQ(checkDj(qint64(num("select id from jxc_jhd where gl_djh=?", {saved})), saved), "");
        audited << saved;
    }
    const auto agree = [&](double expected) {
        EXPECT_DOUBLE_EQ(num("select kc_sl from jxc_kcsp where g_sn=? and ck_sn='100001'", {P1}), expected);
        EXPECT_DOUBLE_EQ(num("select gl_kc from jxc_goodslist where g_sn=? order by gl_kdrq desc,id desc limit 1", {P1}),
                         expected);
    };
    agree(6.06);
    FixedAnswer yes(true);
    ASSERT_EQ(unCheckCj(audited.first(), yes, {false, false}), UnCheckResult::Cancelled);
    agree(5.05);
}

// Every amount of the header must be one the columns carry, as the lines'
// must, and so must the lines' total: each is refused by name before
// anything is written (a paid amount of 10^20 saved a receipt no audit could
// post; three storable lines totalled 2.994e15). The audit of a header stored
// anyway refuses the same.
TEST_F(ReceiptTest, SaveRefusesHeaderAmountsAndTotalsNoColumnCarries)
{
    const auto header = [] {
        ReceiptHeader h;
        h.docNo = NO1;
        h.date = "2024-06-30";
        h.ghsSn = "100002";
        h.ghsName = "甲医疗器械";
        h.ckSn = "100001";
        h.ckName = "主仓库";
        h.uSn = "100001";
        h.uName = "默认员工";
        h.payable = h.paid = 30;
        return h;
    };
    line(NO1, P1, 10, 3);
    const struct {
        double ReceiptHeader::*field;
        double value;
        const char *shown;
    } cases[] = {{&ReceiptHeader::paid, 123456789012345678901.0, "123456789012345680000"},
                 {&ReceiptHeader::freight, 1e21, "1e+21"},
                 {&ReceiptHeader::packing, -1e15, "-1e+15"},
                 {&ReceiptHeader::invoiceAmount, std::numeric_limits<double>::infinity(), "Inf"},
                 {&ReceiptHeader::payable, std::numeric_limits<double>::quiet_NaN(), "NaN"}};
    const char *names[] = {"实付金额", "运费", "包装费", "发票金额", "应付金额"};
    int i = 0;
    for (const auto &c : cases) {
        const QString what = QString::fromUtf8(names[i++]);
        SCOPED_TRACE(what.toStdString());
        ReceiptHeader h = header();
        h.*c.field = c.value;
        const QString before = snapshot();
        try {
            saveReceipt(h);
            ADD_FAILURE() << "saved";
        } catch (const Refusal &r) {
            EXPECT_EQ(r.text(), what + "“" + c.shown + "”不是有效的数值（绝对值须小于90万亿），不能保存！");
        }
        EXPECT_EQ(snapshot(), before);
    }

    // Stored anyway (an older program): the audit refuses it by name.
    const QString no = saveReceipt(header());
    execSql("update jxc_jhd set j_yf=1e21 where gl_djh=?", {no});
    const qint64 id = qint64(num("select id from jxc_jhd where gl_djh=?", {no}));
    EXPECT_EQ(checkDj(id, no), "单据" + no + "的运费“1e+21”不是有效的数值（绝对值须小于90万亿），不能审核！");
    EXPECT_EQ(num("select count(*) from jxc_goodslist"), 0);

    // Three lines each storable, their total not: refused at save naming the
    // total, and by the audit of the lines stored anyway.
    execSql("delete from jxc_jhsp");
    execSql("delete from jxc_jhd");
    for (const QString &g : {P1, P2, P3}) line(NO1, g, 3e13, 1);
    EXPECT_EQ(linesRefusal(NO1), "单据的合计金额“9e+13”不是有效的数值（绝对值须小于90万亿），不能保存！");
    const QString stored = saveReceipt(header());
    const qint64 storedId = qint64(num("select id from jxc_jhd where gl_djh=?", {stored}));
    EXPECT_EQ(checkDj(storedId, stored),
              "单据" + stored + "的合计金额“9e+13”不是有效的数值（绝对值须小于90万亿），不能审核！");
    EXPECT_EQ(num("select count(*) from jxc_goodslist"), 0);
}
