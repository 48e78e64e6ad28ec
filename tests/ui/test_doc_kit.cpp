// The document-form kit over every document kind the entry forms serve: the
// kit builds the entry, pending and query columns and the pending, query
// and lines statements from the kind's row; every statement runs, on a
// fresh book, on a book holding one pending and one audited document of
// the kind and on the reference book's small copy, and yields every field
// its grid shows. The cart, the line writer
// and the in-place edit write the kind's own line columns.
#include "bench/book_gen.h"
#include "books/doc_cart.h"
#include "books/doc_kinds.h"
#include "books/doc_lines.h"
#include "books/doc_rules.h"
#include "books/doc_scan.h"
#include "books/login_state.h"
#include "engine/audit.h"
#include "engine/doc_pending.h"
#include "tests/support/test_support.h"
#include "ui/data_grid.h"
#include "ui/doc_form/doc_lines.h"
#include "ui/doc_form/doc_form.h"
#include "ui/doc_form/doc_tab_set.h"
#include "ui/doc_form/goods_picker.h"
#include "ui/doc_form/doc_tabs.h"
#include "ui/doc_form/header_fields.h"
#include "ui/doc_form/line_editor.h"
#include "ui/doc_form/partner_panel.h"
#include "ui/keyed_combo.h"
#include "ui/doc_form/pending_tab.h"
#include "ui/doc_form/query_tab.h"
#include "engine/post_docs.h"
#include "ui/data_grid.h"
#include "ui/date_ranges.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QDoubleSpinBox>

namespace {

const char *const kKinds[] = {"CJ", "CT", "CD", "XS", "XT", "XD", "XH", "DB", "PD",
                              "BS", "BY", "CF", "KB", "SC", "ST", "LY", "LT"};
const QString kProduct = QStringLiteral("10010001");

class DocKitTest : public AdminDbTest {
protected:
    void SetUp() override
    {
        AdminDbTest::SetUp();
        execSql("insert into jxc_goods (g_sn,g_name,g_jm,dw_name,g_kc,g_pjjj,g_scjj,g_jj,g_cgpl,g_xspl,g_zhxs,g_jy,gc_sn,gc_cid,g_sptm) "
                "values (?,'血压计','XYJ','台',0,8,9,10,0,0,1,0,'1000',2,'6901')",
                {kProduct});
        loadSysParams();
    }

    // A header of the kind under `no` (partner, warehouse, handler the
    // book's defaults), with one line and, audited, one ledger row.
    void addDocument(const DocKind &k, const QString &no, int status)
    {
        QStringList cols{L(k.number), L(k.date), L(k.status), QStringLiteral("u_sn"), QStringLiteral("a_name"), L(k.warehouse)};
        Params ps{no, QStringLiteral("2024-06-30 10:00"), status, QStringLiteral("100001"), QStringLiteral("admin"),
                  QStringLiteral("100001")};
        if (*k.partner) {
            cols << L(k.partner);
            ps << QStringLiteral("100001");
        }
        QStringList marks;
        for (int i = 0; i < cols.size(); ++i) marks << QStringLiteral("?");
        execSql(QStringLiteral("insert or ignore into %1 (%2) values (%3)").arg(L(k.header), cols.join(','), marks.join(',')), ps);
        QStringList lc{L(k.number), QStringLiteral("g_sn"), QStringLiteral("a_name")};
        Params lv{no, kProduct, QStringLiteral("admin")};
        for (const char *c : {"sl", "zsl", "dj", "zje", "je"})
            if (const QString col = lineColumnIf(k, c); !col.isEmpty()) {
                lc << col;
                lv << 2;
            }
        execSql(QStringLiteral("insert into %1 (%2) values (?%3)").arg(L(k.lines), lc.join(','), QStringLiteral(",?").repeated(lc.size() - 1)),
                lv);
        if (status == 1 && *k.flag)
            execSql("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,gl_sl,ck_sn,ghs_sn,ghs_name) "
                    "values (?,?,'2024-06-30 10:00',?,'血压计',2,'100001','100001','x')",
                    {L(k.flag), no, kProduct});
    }

    // Every field of the columns is a field of the statement's result.
    void expectFields(const std::vector<LineColumn> &cols, const QString &sql, const Params &ps, const char *what)
    {
        ResultSet rs;
        try {
            rs = openSelect(sql, ps);
        } catch (const SqlError &e) {
            ADD_FAILURE() << what << ": " << e.message().toStdString() << "\n" << sql.toStdString();
            return;
        }
        for (const LineColumn &c : cols) EXPECT_GE(rs.col(QString::fromLatin1(c.field)), 0) << what << " lacks " << c.field;
    }

    void checkStatements(const DocKind &k, const QString &docNo)
    {
        const BoundSql entry = docs::entryLines(k, docNo);
        expectFields(entryColumns(k), entry.sql, entry.params, "entry lines");
        expectFields(entryColumns(k), docs::allLinesSql(k), {docNo}, "pending lines");
        docs::DocFilter f;
        f.from = QStringLiteral("2024-01-01");
        f.toExclusive = QStringLiteral("2025-01-01");
        f.key = QStringLiteral("2406");
        Params ps;
        for (bool own : {false, true}) {
            f.ownWarehouses = own;
            QString sql = docs::pendingSql(k, f, ps);
            expectFields(pendingColumns(k), sql, ps, "pending list");
            sql = docs::querySql(k, docs::QueryView::Documents, f, ps);
            expectFields(documentColumns(k), sql, ps, "documents");
            sql = docs::querySql(k, docs::QueryView::Summary, f, ps);
            expectFields(summaryColumns(), sql, ps, "summary");
            sql = docs::querySql(k, docs::QueryView::Lines, f, ps);
            expectFields(ledgerColumns(k), sql, ps, "ledger lines");
            sql = docs::productLinesSql(k, kProduct, f, ps);
            expectFields(ledgerColumns(k), sql, ps, "product lines");
        }
        expectFields({}, docs::documentLinesSql(k), {docNo}, "document lines");
    }
};

} // namespace

TEST_F(DocKitTest, EveryKindOnAFreshBookAndWithDocuments)
{
    for (const char *prefix : kKinds) {
        SCOPED_TRACE(prefix);
        const DocKind *k = docKind(QString::fromLatin1(prefix));
        ASSERT_TRUE(k);
        ASSERT_TRUE(*k->lines && *k->status && *k->date);
        const QString pending = QString::fromLatin1(prefix) + QStringLiteral("24063010001");
        const QString audited = QString::fromLatin1(prefix) + QStringLiteral("24063010002");
        EXPECT_EQ(docs::provisionalNo(*k, QStringLiteral("2024-06-30")), pending);
        checkStatements(*k, pending);

        addDocument(*k, pending, 0);
        addDocument(*k, audited, 1);
        checkStatements(*k, pending);
        docs::DocFilter f;
        Params ps;
        const ResultSet list = openSelect(docs::pendingSql(*k, f, ps), ps);
        ASSERT_EQ(list.rowCount(), 1);
        EXPECT_EQ(list.text(0, L(k->number)), pending);
        f.from = QStringLiteral("2024-06-30");
        f.toExclusive = QStringLiteral("2024-07-01");
        EXPECT_EQ(rowsText(openSelect(docs::querySql(*k, docs::QueryView::Documents, f, ps), ps)).section('|', 0, 0), audited);
        EXPECT_EQ(openSelect(docs::querySql(*k, docs::QueryView::Lines, f, ps), ps).rowCount(), *k->flag ? 1 : 0);
        EXPECT_EQ(docs::pendingRefusal(*k, pending), "");
        EXPECT_EQ(docs::pendingRefusal(*k, audited), "该单据已被审核，不能修改！");
        EXPECT_EQ(docs::linesRefusal(*k, pending), "");

        // The cart's copy, the line writer and the in-place edit write the
        // kind's own columns (under a number nobody holds: no refit).
        cart::clear();
        cart::add(kProduct, 3, false, QString());
        const QString fresh = QString::fromLatin1(prefix) + QStringLiteral("24063010009");
        EXPECT_EQ(cart::copyTo(*k, fresh, "2024-06-30", true, true, false), fresh);
        LineValues v;
        v.gSn = kProduct;
        v.dj = v.taxdj = 4;
        v.sl = v.zsl = 2;
        v.zje = v.je = 8;
        v.dzl = 1;
        v.bz = QStringLiteral("备注");
        EXPECT_EQ(writeLine(*k, LineEditMode::DocNew, 0, fresh, "2024-06-30", v, true, true), fresh);
        const QString sl = lineColumn(*k, "sl");
        EXPECT_EQ(rowsText(openSelect(QStringLiteral("select %1 from %2 where %3=? order by id").arg(sl, L(k->lines), L(k->number)),
                                      {fresh})),
                  "3\n2");
        const qint64 line = queryScalar(QStringLiteral("select max(id) from %1").arg(L(k->lines))).toLongLong();
        EXPECT_EQ(editLineValue(docLineTable(*k), line, "sl", "5", LineRounding::TwoStep), "");
        EXPECT_EQ(queryScalar(QStringLiteral("select %1 from %2 where id=?").arg(sl, L(k->lines)), {line}), "5");
        if (const QString zje = lineColumnIf(*k, "zje"); !zje.isEmpty())
            EXPECT_EQ(queryScalar(QStringLiteral("select %1 from %2 where id=?").arg(zje, L(k->lines)), {line}), "20");
    }
}

// The same statements on the reference book's small copy (the benchmarks'
// generator at a shop's size: months of receipts and sales in the ledger,
// stock and batch rows, collections and cash): every kind's statements run
// there and yield every field their grids show.
TEST_F(DocKitTest, EveryKindOnTheReferenceBooksSmallCopy)
{
    const QString path = dir() + QStringLiteral("small.mdb");
    book::generateBook(path, book::kSmallSize);
    db().open(path, false);
    loadSysParams();
    for (const char *prefix : kKinds) {
        SCOPED_TRACE(prefix);
        const DocKind *k = docKind(QString::fromLatin1(prefix));
        ASSERT_TRUE(k);
        checkStatements(*k, docs::provisionalNo(*k, QStringLiteral("2024-12-31")));
    }
}

// A stored batch whose texts hold "-", "/", "(", ",", quotes and full-width
// marks, taken in the kit's line editor of every kind with a batch column
// (expiry shown by the day, stored by the month): the line keeps the batch
// row's texts exactly, so its posting moves that batch and no other; a
// batch no row holds is a new one, kept as typed batches are.
TEST_F(DocKitTest, LineEditorKeepsAStoredBatchOfEveryKind)
{
    execSql("update jxc_xtcs set cs_posrq=1, cs_fzdw=0");
    loadSysParams();
    const QString odd = QStringLiteral("2405-01/A(甲),\"q\"'，（乙）");
    execSql("insert into jxc_tkc (g_sn,ck_sn,t_ph,t_yxq,t_scrq,t_mjph,t_sl) values (?,'100001',?,'2026-12','2024-01-05','M-1/2',5)",
            {kProduct, odd});
    const LineEditorStyle style{"F_Test_Sele", "商品信息", false, "jxc_jhsp", "jxc_jhd", false};
    for (const char *prefix : kKinds) {
        const DocKind &k = *docKind(QString::fromLatin1(prefix));
        if (QLatin1String(k.lineBatch) != QLatin1String("t_ph") || !tableHasColumn(L(k.lines), "t_yxq")) continue;
        SCOPED_TRACE(prefix);
        for (const QString &typed : {odd, QStringLiteral("N-2/3")}) {
            const QString no = QString::fromLatin1(prefix) + QStringLiteral("24063010005");
            DocLineEditor editor(k, style, LineTarget{LineEditMode::DocNew, kProduct, 0, no, "2024-06-30", "100001", "100001"});
            dialogs.expect("F_Test_Sele", [&](QDialog *d) {
                auto *e = static_cast<DocLineEditor *>(d);
                e->tph->setText(typed);
                e->tmjph->setText("M-1/2");
                e->chkYxq->setChecked(false);
                e->tdate1->setDate(QDate(2024, 1, 5)); // first: its change derives an expiry
                e->tyxq->setDate(QDate(2026, 12, 1));
                ui::click(d, "btnOK");
            });
            editor.showModal();
            ASSERT_TRUE(editor.written());
            const bool stored = typed == odd;
            EXPECT_EQ(rowsText(openSelect(QStringLiteral("select t_ph,t_mjph,t_yxq,t_scrq from %1 where %2=?").arg(L(k.lines), L(k.number)),
                                          {editor.docNo()})),
                      stored ? odd + "|M-1/2|2026-12|2024-01-05" : QStringLiteral("N－2／3|M－1／2|2026-12-01|2024-01-05"));
            execSql(QStringLiteral("delete from %1").arg(L(k.lines)));
        }
    }
}

// The picker's partner filter reads the audited documents of its kind:
// every kind with a partner serves it.
TEST_F(DocKitTest, PickerPartnerFilterOfEveryKindWithAPartner)
{
    for (const char *prefix : kKinds) {
        const DocKind &k = *docKind(QString::fromLatin1(prefix));
        if (!*k.partner) continue;
        SCOPED_TRACE(prefix);
        addDocument(k, QString::fromLatin1(prefix) + QStringLiteral("24063010002"), 1);
        const PickerStyle style{"F_Test_Add", "增加商品", cart::Rounding::TwoStep, false, prefix, false};
        DocGoodsPicker picker(k, style);
        PickTarget t;
        t.ckSn = t.ghsSn = QStringLiteral("100001");
        picker.setTarget(t);
        picker.chkGhs->setChecked(true);
        for (bool byWarehouse : {false, true}) {
            picker.chkCk->setChecked(byWarehouse);
            picker.loadGoods();
            EXPECT_EQ(picker.qGoods.recordCount(), byWarehouse ? 0 : 1) << byWarehouse; // no stock row in the warehouse
        }
    }
}

// A picker opened on a pending document copies into that document only:
// once another workstation deleted it and saved a new one, which drew the
// number again, the confirmation is refused and the new document keeps its
// lines. Every kind.
TEST_F(DocKitTest, APickerCopiesOnlyIntoTheDocumentItWasOpenedFor)
{
    for (const char *prefix : kKinds) {
        const DocKind &k = *docKind(QString::fromLatin1(prefix));
        SCOPED_TRACE(prefix);
        const QString no = QString::fromLatin1(prefix) + QStringLiteral("24063010001");
        const QString lines = QStringLiteral("select count(*) from %1 where %2=?").arg(L(k.lines), L(k.number));
        const QString headerOf = QStringLiteral("select max(id) from %1 where %2=?").arg(L(k.header), L(k.number));
        addDocument(k, no, 0);
        const qint64 opened = queryScalar(headerOf, {no}).toLongLong();
        const auto confirm = [&] {
            const PickerStyle style{"F_Test_Add", "增加商品", cart::Rounding::TwoStep, false, prefix, false};
            DocGoodsPicker picker(k, style);
            PickTarget t;
            t.docNo = no;
            t.date = QStringLiteral("2024-06-30");
            t.ckSn = QStringLiteral("100001");
            t.saved = true;
            t.headerId = opened;
            picker.setTarget(t);
            cart::add(kProduct, 1, false, QString());
            picker.btnOKClick();
            EXPECT_EQ(cart::count(), 0);
        };
        confirm();
        ASSERT_EQ(queryScalar(lines, {no}), "2");
        // At another workstation: the document deleted, a new one saved under its number.
        execSql(QStringLiteral("delete from %1 where %2=?").arg(L(k.lines), L(k.number)), {no});
        execSql(QStringLiteral("delete from %1 where id=?").arg(L(k.header)), {opened});
        addDocument(k, no, 0);
        ASSERT_NE(queryScalar(headerOf, {no}).toLongLong(), opened);
        boxes.expect("该单据已被删除，不能修改！");
        confirm();
        EXPECT_EQ(queryScalar(lines, {no}), "1");
        execSql(QStringLiteral("delete from %1 where %2=?").arg(L(k.lines), L(k.number)), {no});
        execSql(QStringLiteral("delete from %1 where %2=?").arg(L(k.header), L(k.number)), {no});
    }
}

// The barcode box of every kind: an unknown code and a duplicate are
// refused, the product's barcode makes a line of quantity 1 in the kind's
// own columns, and with cs_possk the same code again adds 1 to it, its
// amounts following.
TEST_F(DocKitTest, BarcodeScanOfEveryKind)
{
    execSql("update jxc_xtcs set cs_possk=1, cs_fzdw=0, cs_sprk=0, cs_xsws=2, cs_cgdj=1");
    loadSysParams();
    for (const char *prefix : kKinds) {
        SCOPED_TRACE(prefix);
        const DocKind &k = *docKind(QString::fromLatin1(prefix));
        const QString no = QString::fromLatin1(prefix) + QStringLiteral("24063010001");
        EXPECT_EQ(docs::scanBarcode(k, no, "2024-06-30", "0000").message, docs::kScanNoProduct);
        docs::ScanHooks hooks;
        hooks.price = [](const QString &, const QString &) { return 7.5; };
        // A kind whose goods leave by batch needs the warehouse they leave.
        hooks.ckSn = QStringLiteral("100001");
        const docs::ScanResult first = docs::scanBarcode(k, no, "2024-06-30", "6901", hooks);
        EXPECT_EQ(first.message, "");
        EXPECT_EQ(first.docNo, no);
        ASSERT_NE(first.lineId, 0);
        const docs::ScanResult again = docs::scanBarcode(k, no, "2024-06-30", "6901", hooks);
        EXPECT_EQ(again.lineId, first.lineId);
        const QString sl = lineColumn(k, "sl"), zje = lineColumnIf(k, "zje");
        EXPECT_EQ(queryScalar(QStringLiteral("select count(*)||'|'||max(%1)||'|'||max(%2) from %3 where %4=?")
                                  .arg(sl, zje.isEmpty() ? sl : zje, L(k.lines), L(k.number)),
                              {no}),
                  zje.isEmpty() ? "1|2|2" : "1|2|15");
        hooks.noDuplicates = true;
        EXPECT_EQ(docs::scanBarcode(k, no, "2024-06-30", "6901", hooks).message, docs::kScanDuplicate);
    }
}

// The kit's pending and query tabs built for every kind: the pending tab
// lists the kind's pending document with its line, the query tab's three
// views show the audited one, and both paint.
TEST_F(DocKitTest, PendingAndQueryTabsOfEveryKind)
{
    for (const char *prefix : kKinds) {
        SCOPED_TRACE(prefix);
        const DocKind &k = *docKind(QString::fromLatin1(prefix));
        const QString pending = QString::fromLatin1(prefix) + QStringLiteral("24063010001");
        const QString audited = QString::fromLatin1(prefix) + QStringLiteral("24063010002");
        addDocument(k, pending, 0);
        addDocument(k, audited, 1);
        DocPendingTab p(k);
        p.applyRights();
        p.applyVisibility();
        p.activate();
        ASSERT_EQ(p.qShdj.recordCount(), 1);
        EXPECT_EQ(p.currentNo(), pending);
        EXPECT_EQ(p.qShsp.recordCount(), 1);
        EXPECT_EQ(p.partnerBox() != nullptr, *k.partner != 0);
        ui::render(&p);
        DocQueryTab q(k);
        q.applyRights();
        q.applyVisibility();
        q.tdate1->setDate(QDate(2024, 6, 1));
        q.tdate2->setDate(QDate(2024, 6, 30));
        q.activate();
        ASSERT_EQ(q.qGhsDJ.recordCount(), 1);
        EXPECT_EQ(q.qGhsDJ.text("djh"), audited);
        EXPECT_EQ(q.qJhsp2.recordCount(), 1); // its ledger row, or its line
        q.showView(docs::QueryView::Summary);
        EXPECT_EQ(q.qGoodsHZ.recordCount(), *k.flag ? 1 : 0);
        EXPECT_EQ(q.qGoodsList.recordCount(), *k.flag ? 1 : 0);
        q.showView(docs::QueryView::Lines);
        EXPECT_EQ(q.qGoodsList.recordCount(), *k.flag ? 1 : 0);
        ui::render(&q);
    }
}

// Each kind's pending list and line grid show the kind's own columns in its
// own words, never another kind's: no amount owed where nothing is due, no
// price after discount where lines take no discount, the kind's date and
// the warehouse goods leave from where another receives them.
TEST_F(DocKitTest, EachKindListsItsOwnColumns)
{
    const auto captions = [](const std::vector<LineColumn> &cols) {
        QStringList c;
        for (const LineColumn &x : cols) c << QString::fromUtf8(x.caption);
        return c;
    };
    const struct {
        const char *kind;
        QStringList listHas, listLacks, linesHas, linesLacks;
    } cases[] = {
        {"DB", {"单据号", "调出仓库", "调入仓库", "调拨日期", "经办人", "操作员", "备注"}, {"仓库名称", "开单日期", "欠款金额"},
         {"单价", "售价", "数量", "总金额"}, {"折后价"}},
        {"PD", {"单据号", "盘点日期", "仓库名称", "操作员", "备注"}, {"开单日期", "欠款金额", "调出仓库"}, {"数量"}, {"折后价", "售价"}},
        {"BS", {"开单日期", "仓库名称"}, {"欠款金额", "调出仓库"}, {"单价", "总金额"}, {"折后价", "售价"}},
        {"CJ", {"开单日期", "仓库名称", "欠款金额"}, {}, {"单价", "折后价"}, {"售价"}},
        {"XS", {"开单日期", "欠款金额"}, {}, {"折后价"}, {"售价"}},
        {"CF", {"开单日期", "仓库名称"}, {"欠款金额"}, {}, {"折后价"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        const DocKind &k = *docKind(QLatin1String(c.kind));
        const QStringList list = captions(pendingColumns(k)), lines = captions(entryColumns(k));
        for (const QString &t : c.listHas) EXPECT_TRUE(list.contains(t)) << t.toStdString() << " in " << list.join(',').toStdString();
        for (const QString &t : c.listLacks) EXPECT_FALSE(list.contains(t)) << t.toStdString() << " in " << list.join(',').toStdString();
        for (const QString &t : c.linesHas) EXPECT_TRUE(lines.contains(t)) << t.toStdString() << " in " << lines.join(',').toStdString();
        for (const QString &t : c.linesLacks) EXPECT_FALSE(lines.contains(t)) << t.toStdString() << " in " << lines.join(',').toStdString();
    }
}

// The query tab's 明细表 lists each line's remark and its document's and no
// shelf; the second number reads as the kind keeps it: a return's original
// number (cs_ysdh), a sale's order (cs_cs008).
TEST_F(DocKitTest, TheLinesViewShowsTheKindsColumns)
{
    const struct {
        const char *kind;
        bool ysdh, purchaseOrders, salesOrders;
        QStringList has, lacks;
    } cases[] = {
        {"CT", true, false, false, {"商品备注", "单据备注", "原始单号"}, {"货架", "订单编号"}},
        {"CT", false, true, false, {"商品备注", "单据备注"}, {"货架", "原始单号", "订单编号"}},
        {"XS", false, false, true, {"商品备注", "单据备注", "订单编号"}, {"货架", "原始单号"}},
        {"XS", true, true, false, {"商品备注", "单据备注"}, {"货架", "订单编号", "原始单号"}},
    };
    sysParams.shelves = true;
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.kind) + (c.ysdh ? " cs_ysdh" : "") + (c.purchaseOrders ? " cs_cs007" : "") +
                     (c.salesOrders ? " cs_cs008" : ""));
        csYsdh = c.ysdh ? QStringLiteral("1") : QStringLiteral("0");
        sysParams.purchaseOrders = c.purchaseOrders;
        sysParams.salesOrders = c.salesOrders;
        DocQueryTab q(*docKind(QLatin1String(c.kind)));
        q.reset();
        q.applyVisibility();
        QStringList shown;
        for (const QString &f : q.cxGrid35View->visibleFields()) shown << q.cxGrid35View->column(f)->caption;
        for (const QString &t : c.has) EXPECT_TRUE(shown.contains(t)) << t.toStdString() << " in " << shown.join(',').toStdString();
        for (const QString &t : c.lacks) EXPECT_FALSE(shown.contains(t)) << t.toStdString() << " in " << shown.join(',').toStdString();
    }
}

// The transfer's lines show 售价 only where the transfer is priced at the
// sale price (cs_dbdj "1"); the stocktake picker's cart shows the batch, its
// book quantity and the count, never prices, discounts or amounts.
TEST_F(DocKitTest, PricesShowWhereTheKindUsesThem)
{
    csJhzk = QStringLiteral("1");
    const auto shownCaptions = [](const std::vector<LineColumn> &cols, const LineVisibility &vis) {
        QStringList c;
        for (const LineColumn &x : cols)
            if (vis.shows(x.vis)) c << QString::fromUtf8(x.caption);
        return c;
    };
    const DocKind &db = *docKind("DB");
    for (const char *dbdj : {"0", "1", "2"}) {
        SCOPED_TRACE(dbdj);
        csDbdj = QLatin1String(dbdj);
        EXPECT_EQ(shownCaptions(entryColumns(db), kindLineVisibility(db)).contains("售价"), qstrcmp(dbdj, "1") == 0);
    }
    const DocKind &pd = *docKind("PD");
    EXPECT_EQ(shownCaptions(cartColumns(pd), kindLineVisibility(pd)),
              QStringList({"商品编号", "商品名称", "单位", "库存数量", "盘点数量", "生产批号", "生产日期", "有效期至", "灭菌批号"}));
    // The trade kinds keep their prices, discount and amount.
    const QStringList cj = shownCaptions(cartColumns(*docKind("CJ")), kindLineVisibility(*docKind("CJ")));
    for (const char *t : {"单价", "折扣", "折后价", "总金额"}) EXPECT_TRUE(cj.contains(QString::fromUtf8(t))) << t;
}

// "所有时间" ends on 9999-12-31: its day after was "10000-01-01", which
// sorts before every date, so the query found nothing.
TEST_F(DocKitTest, AllTimeFindsTheAuditedDocuments)
{
    const DocKind &k = *docKind("CJ");
    addDocument(k, "CJ24063010002", 1);
    DocQueryTab q(k);
    q.reset();
    q.activate();
    for (QAction *a : q.btnDate->menu()->actions())
        if (a->text().startsWith("所有时间")) a->trigger();
    EXPECT_EQ(q.tdate2->date(), QDate(9999, 12, 31));
    EXPECT_EQ(q.qGhsDJ.recordCount(), 1);
}

namespace {

// Two pending receipts under one number, saved at two workstations: admin's
// of 10.00 and op2's of 1,000.00.
class PendingPairTabTest : public DocKitTest {
protected:
    void SetUp() override
    {
        DocKitTest::SetUp();
        mineHeader = header("admin", 10);
        theirHeader = header("op2", 1000);
        mine = line("admin", 10, 1);
        theirs = line("op2", 100, 10);
        tab.setHooks(hooks());
        tab.applyRights();
        tab.activate();
    }
    qint64 header(const char *op, double amount)
    {
        execSql("insert into jxc_jhd (gl_djh,ghs_sn,ck_sn,j_jhrq,j_yfje,j_sfje,u_sn,a_name,j_status,j_jsfs,j_kmmc,j_yhje,j_hkje,ht_sn) "
                "values ('CJ24063010001','100001','100001','2024-06-30 10:00',?,0,'100001',?,0,1,'现金',0,0,'')",
                {amount, QString::fromLatin1(op)});
        return db().lastInsertId();
    }
    qint64 line(const char *op, double dj, double sl)
    {
        execSql("insert into jxc_jhsp (gl_djh,g_sn,a_name,jh_dj,jh_sl,jh_je,jh_zje,jh_tax,jh_taxdj,jh_taxje,jh_rksl,jh_zsl,"
                "dw_name,jh_dzl) values ('CJ24063010001',?,?,?,?,?,?,0,?,0,?,?,'台',1)",
                {kProduct, QString::fromLatin1(op), dj, sl, dj * sl, dj * sl, dj, sl, sl});
        return db().lastInsertId();
    }
    DocTabHooks hooks()
    {
        // The receipt's audit as the kit's entry reaches it, without the purchase rules.
        installAuditRoutine(DocAudit::Cj, [](const DocKind &kind, qint64 id, const QString &no, Prompter &) {
            return docs::checkDoc(kind, id, no, {}, [](qint64 hid, const QString &n) { return auditCj(hid, n); });
        });
        return {};
    }
    bool select(qint64 headerId) { return tab.qShdj.locateId(headerId); }
    // "operator|payable|lines of its number"
    QString of(qint64 headerId)
    {
        return rowsText(openSelect("select h.a_name,h.j_yfje,(select group_concat(a_name) from jxc_jhsp l where l.gl_djh=h.gl_djh) "
                                   "from jxc_jhd h where h.id=?",
                                   {headerId}));
    }
    const DocKind &k = *docKind("CJ");
    DocPendingTab tab{k};
    qint64 mine = 0, theirs = 0, mineHeader = 0, theirHeader = 0;
};

} // namespace

// Deleting one's own pending receipt from the tab deletes that header and
// its lines only, never the other workstation's under the same number.
TEST_F(PendingPairTabTest, DeletingOnesOwnLeavesTheOthers)
{
    ASSERT_EQ(tab.qShdj.recordCount(), 2);
    ASSERT_TRUE(select(mineHeader));
    boxes.expect("您确定要删除“待审核”单据吗！", Msg::Answer::Yes);
    tab.deleteSelected();
    EXPECT_EQ(of(mineHeader), "");
    EXPECT_EQ(of(theirHeader), "op2|1000|op2");
    EXPECT_EQ(tab.qShdj.recordCount(), 1);
}

// An edit of a pending line in the tab writes that header's own total, and
// its audit posts that payable (it was 10.00 of goods and 1,010.00 payable).
TEST_F(PendingPairTabTest, AnEditWritesAndTheAuditPostsTheHeadersOwnTotal)
{
    ASSERT_TRUE(select(mineHeader));
    int row = -1;
    for (int r = 0; r < tab.cxGrid3View->rowCount(); ++r)
        if (tab.cxGrid3View->cellText(r, "a_name") == "admin") row = r;
    ASSERT_GE(row, 0);
    tab.cxGrid3View->setCellValue(row, lineColumn(k, "sl"), "2");
    QCoreApplication::processEvents();
    EXPECT_EQ(queryScalar("select j_yfje from jxc_jhd where id=?", {mineHeader}), "20");
    EXPECT_EQ(queryScalar("select j_yfje from jxc_jhd where id=?", {theirHeader}), "1000");
    ASSERT_TRUE(select(mineHeader));
    boxes.expect("您的操作将审核当前选中的单据", Msg::Answer::Yes);
    tab.checkSelected();
    EXPECT_EQ(queryScalar("select j_status||'/'||j_yfje from jxc_jhd where id=?", {mineHeader}), "1/20");
    EXPECT_EQ(queryScalar("select j_status||'/'||j_yfje from jxc_jhd where id=?", {theirHeader}), "0/1000");
}

namespace {

// A form showing the split's and the bundle's pending documents on two tabs,
// the query tab of the split, and a tab of its own after the query tab.
class TwoKindsForm : public DocForm {
public:
    TwoKindsForm() : DocForm(*docKind("CF"))
    {
        setObjectName("F_TwoKinds");
        auto *lay = new QVBoxLayout(this);
        lay->addWidget(cxPage);
        (new QVBoxLayout(cxTab2))->addWidget(split);
        cxPage->insertTab(2, bundle, "待审核捆绑单");
        (new QVBoxLayout(cxTab3))->addWidget(query);
        own = new QWidget;
        cxPage->addTab(own, "综合查询");
        setTabCaptions("商品拆分", "待审核拆分单", "拆分单查询");
        // An audit that only marks the header, for the split and the bundle alike.
        installAuditRoutine(DocAudit::Split, [](const DocKind &kind, qint64 id, const QString &, Prompter &) {
            execSql(QStringLiteral("update %1 set %2=1 where id=?").arg(L(kind.header), L(kind.status)), {id});
            return AuditOutcome();
        });
        for (DocPendingTab *t : {split, bundle}) {
            DocTabHooks h;
            t->setHooks(h);
            t->applyRights();
        }
    }
    DocPendingTab *split = new DocPendingTab(*docKind("CF"));
    DocPendingTab *bundle = new DocPendingTab(*docKind("KB"));
    DocQueryTab *query = new DocQueryTab(*docKind("CF"));
    QWidget *own;
    QList<int> shown;

protected:
    int operatorLineCount() const override { return 0; }
    void saveDocument() override {}
    void openGridViewData(const QString &) override {}
    void tabShown(int index) override
    {
        shown << index;
        if (index == 1) split->activate();
        if (index == 2) bundle->activate();
        if (index == 3) query->activate();
    }
};

} // namespace

// Two pending tabs in one form each serve their own kind; a tab added after
// the query tab shows without disturbing them.
TEST_F(DocKitTest, TwoPendingTabsAndATabAfterTheQueryTab)
{
    for (const char *p : {"CF", "KB"}) {
        addDocument(*docKind(p), QString::fromLatin1(p) + "24063010001", 0);
        addDocument(*docKind(p), QString::fromLatin1(p) + "24063010002", 0);
    }
    TwoKindsForm f;
    f.show();
    f.showTab(1);
    f.showTab(2);
    ASSERT_EQ(f.split->qShdj.recordCount(), 2);
    ASSERT_EQ(f.bundle->qShdj.recordCount(), 2);
    EXPECT_EQ(f.bundle->currentNo(), "KB24063010001");
    boxes.expect("您确定要删除“待审核”单据吗！", Msg::Answer::Yes);
    f.bundle->deleteSelected();
    boxes.expect("您的操作将审核当前选中的单据", Msg::Answer::Yes);
    f.split->checkSelected();
    EXPECT_EQ(rowsText(openSelect("select gl_djh,kb_status from jxc_kbd order by gl_djh")), "KB24063010002|0");
    EXPECT_EQ(rowsText(openSelect("select gl_djh,cf_status from jxc_cfd order by gl_djh")), "CF24063010001|1\nCF24063010002|0");
    EXPECT_EQ(f.split->qShdj.recordCount(), 1);
    EXPECT_EQ(f.bundle->qShdj.recordCount(), 1);

    f.showTab(4);
    ui::key(&f, Qt::Key_F2); // nothing of the kit's on the form's own tab
    f.showTab(3);
    f.query->tdate1->setDate(QDate(2024, 6, 1));
    f.query->tdate2->setDate(QDate(2024, 6, 30));
    f.query->search();
    EXPECT_EQ(f.query->qGhsDJ.text("djh"), "CF24063010001");
    EXPECT_EQ(f.shown, (QList<int>{1, 2, 4, 3}));
    ui::render(&f);
    f.hide();
}

namespace {
// A stocktake-like picker: the goods list holds one row per batch, the cart
// keyed by product and batch.
class BatchPicker : public DocGoodsPicker {
public:
    BatchPicker(const DocKind &k, const PickerStyle &s) : DocGoodsPicker(k, s) {}

protected:
    QString goodsSql(bool, bool, bool, Params &) override
    {
        return QStringLiteral("select a.*,'A' as t_ph from jxc_goods a where g_sn='10010001' union all "
                              "select a.*,'B' as t_ph from jxc_goods a where g_sn='10010001' order by t_ph");
    }
    qint64 addToCart(const QString &gSn) override
    {
        const qint64 id = DocGoodsPicker::addToCart(gSn);
        execSql(QStringLiteral("update %1 set t_ph=? where id=?").arg(cartTable()), {rowBatch(), id});
        return id;
    }
};
} // namespace

// The picker keyed by batch: two batches of one product go into the cart
// without the duplicate question; the same batch again asks it.
TEST_F(DocKitTest, PickerKeyedByBatch)
{
    const DocKind &k = *docKind("PD");
    PickerStyle style{"F_Test_Add", "增加商品", cart::Rounding::TwoStep, false, "PD", false};
    style.batchKey = {"t_ph", "t_ph", "t_ph"};
    BatchPicker picker(k, style);
    PickTarget t;
    t.docNo = QStringLiteral("PD24063010001");
    t.ckSn = QStringLiteral("100001");
    picker.setTarget(t);
    cart::clear();
    picker.tsl->setValue(1);
    picker.loadGoods();
    ASSERT_EQ(picker.qGoods.recordCount(), 2);
    picker.cxGridView->selectRows({0, 1});
    picker.btnSeleClick();
    ASSERT_EQ(queryScalar("select group_concat(t_ph) from (select t_ph from jxc_tempspxf2 order by t_ph)"), "A,B");
    picker.cxGridView->selectRows({0});
    picker.qGoods.moveTo(0);
    boxes.expect("该商品已添加，需要重复添加吗？", Msg::Answer::No);
    picker.btnSeleClick();
    EXPECT_EQ(queryScalar("select count(*) from jxc_tempspxf2"), "2");
    cart::clear();
}

// A form of two kinds on the kit's tab set: one pending list of both kinds
// takes the hooks of no kind, each query tab its own kind's; the query page
// shows behind the kind chooser and, shown again, starts from the first
// kind; F2 searches the tab shown on its page and no other.
TEST_F(DocKitTest, TabSetOfTwoKinds)
{
    const DocKind &bs = *docKind("BS"), &by = *docKind("BY");
    HvForm form;
    auto *page = new QTabWidget(&form);
    QWidget *pages[3];
    for (QWidget *&w : pages) {
        w = new QWidget;
        page->addTab(w, QString());
    }
    DocTabSet set(&form, page);
    DocPendingTab *pending = set.addPending(bs, pages[1], nullptr, &by);
    const QList<DocQueryTab *> queries = set.addQueriesByKind({&bs, &by}, {"商品报损", "商品报溢"}, pages[2]);
    ASSERT_EQ(queries.size(), 2);
    QStringList hooked, searched;
    set.setHooks([&](const DocKind *kind) {
        const QString name = kind ? QString::fromLatin1(kind->prefix) : QStringLiteral("-");
        hooked << name;
        DocTabHooks h;
        h.narrow = [&searched, name](docs::DocFilter &) { searched << name; };
        return h;
    });
    EXPECT_EQ(hooked, QStringList({"-", "BS", "BY"}));
    EXPECT_EQ(set.pendingTabs(), QList<DocPendingTab *>{pending});
    set.activate();

    set.kindChooser()->setCurrentIndex(1);
    EXPECT_EQ(searched.takeLast(), "BY");
    searched.clear();
    set.shown(2);
    EXPECT_EQ(set.kindChooser()->currentIndex(), 0);
    EXPECT_EQ(searched, QStringList{"BS"});
    page->setCurrentIndex(2);
    searched.clear();
    EXPECT_TRUE(set.search(2));
    EXPECT_EQ(searched, QStringList{"BS"});
    EXPECT_FALSE(set.search(0));
}


namespace {
// A sale entry on the kit's goods path: the picker is never shown, the
// target it would get is recorded and a number handed back.
class PickingForm : public DocForm {
public:
    PickingForm(bool keep) : DocForm(*docKind("XS")), m_keep(keep)
    {
        header = new DocHeaderFields(cxTab1, headerSpecOf(kind()));
        header->fillLists();
        setDocNo(QStringLiteral("XS24063010001"));
        setDocDate(QDate(2024, 6, 30));
    }
    QList<PickTarget> targets;
    int made = 0, reloads = 0;
    QString answer = QStringLiteral("XS24063010002");

protected:
    int operatorLineCount() const override { return 0; }
    void openGridViewData(const QString &) override { ++reloads; }
    DocGoodsPicker *makePicker() override
    {
        ++made;
        return new DocGoodsPicker(kind(), PickerStyle{"F_Test_Add", "增加商品", cart::Rounding::TwoStep, false, "XS", false}, this);
    }
    bool keepsPicker() const override { return m_keep; }
    QString runPicker(DocGoodsPicker &, const PickTarget &t) override
    {
        targets << t;
        return answer;
    }

private:
    bool m_keep;
};
} // namespace

// "老商品添加" on the kit: refused without warehouses; else the picker gets
// the entry document (number, date, warehouse, customer, handler) and the
// number the lines went under is taken; a pending document's target is its
// own and saved. A kept picker is made once, a per-pick one each time.
TEST_F(DocKitTest, AddOldGoodsTargetsTheEntryAndPendingDocuments)
{
    for (bool keep : {true, false}) {
        SCOPED_TRACE(keep);
        PickingForm f(keep);
        ASSERT_GT(f.header->comCk->count(), 0);
        f.partner->setPartner(QStringLiteral("100001"), QStringLiteral("零售客户"));
        f.btnAddOldClick();
        ASSERT_EQ(f.targets.size(), 1);
        const PickTarget &t = f.targets[0];
        EXPECT_EQ(QStringList({t.docNo, t.date, t.ckSn, t.ghsSn, t.inspector}),
                  QStringList({"XS24063010001", "2024-06-30", f.header->warehouseSn(), "100001", f.header->handlerName()}));
        EXPECT_FALSE(t.saved);
        EXPECT_EQ(f.docNo(), "XS24063010002");
        EXPECT_EQ(f.reloads, 1);

        PendingDoc d;
        d.no = QStringLiteral("XS24062910001");
        d.date = QStringLiteral("2024-06-29");
        d.ckSn = QStringLiteral("100002");
        d.partner = QStringLiteral("100003");
        f.answer.clear();
        EXPECT_FALSE(f.addPendingGoods(d));
        ASSERT_EQ(f.targets.size(), 2);
        const PickTarget &p = f.targets[1];
        EXPECT_EQ(QStringList({p.docNo, p.date, p.ckSn, p.ghsSn}), QStringList({d.no, d.date, d.ckSn, d.partner}));
        EXPECT_TRUE(p.saved);
        EXPECT_EQ(f.docNo(), "XS24063010002"); // the entry's number stays
        EXPECT_EQ(f.made, keep ? 1 : 2);

        f.header->comCk->clear();
        boxes.expect("请添加仓库信息！");
        f.btnAddOldClick();
        EXPECT_EQ(f.targets.size(), 2);
        EXPECT_EQ(f.reloads, 1);
    }
}

// Each kind's lists speak its own words and its entry grid shows its own
// columns: who pays names the amounts, goods coming in show their shelf,
// registrant and order, an order shows what is ordered, a sale its profit.
TEST_F(DocKitTest, CaptionsAndColumnsOfEachKind)
{
    const auto caption = [](const std::vector<LineColumn> &cols, const QString &field) {
        for (const LineColumn &c : cols)
            if (QLatin1String(c.field) == field) return QString::fromUtf8(c.caption);
        return QStringLiteral("-"); // not shown
    };
    const struct {
        const char *kind;
        const char *pending; // 应付金额|实付金额 of the pending list
        const char *documents; // yfje|sfje|hkje|ls_lr of the query's documents
        const char *entry;   // hj_name|g_zczh5|gl_djh2|g_yjlx|quantity of the entry grid
    } cases[] = {
        {"CJ", "应付金额|实付金额", "应付金额|实付金额|付款金额|-", "货架|注册人/备案|订单编号|器械类型|数量"},
        {"CT", "应收金额|实收金额", "应付金额|实付金额|-|-", "-|-|-|器械类型|数量"}, // no later payments listed
        {"CD", "应付金额|实付金额", "应付金额|实付金额|付款金额|-", "-|-|-|-|订单数量"},
        {"XS", "应收金额|实收金额", "应收金额|实收金额|回款金额|毛利", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        const DocKind &k = *docKind(QLatin1String(c.kind));
        EXPECT_EQ(caption(pendingColumns(k), headerColumn(k, "yfje")) + "|" + caption(pendingColumns(k), headerColumn(k, "sfje")),
                  QString::fromUtf8(c.pending));
        const std::vector<LineColumn> &docs = documentColumns(k);
        EXPECT_EQ(QStringList({caption(docs, "yfje"), caption(docs, "sfje"), caption(docs, "hkje"), caption(docs, "ls_lr")})
                      .join('|'),
                  QString::fromUtf8(c.documents));
        if (!c.entry) continue;
        const std::vector<LineColumn> &entry = entryColumns(k);
        EXPECT_EQ(QStringList({caption(entry, "hj_name"), caption(entry, "g_zczh5"), caption(entry, "gl_djh2"),
                               caption(entry, "g_yjlx"), caption(entry, lineColumn(k, "sl"))})
                      .join('|'),
                  QString::fromUtf8(c.entry));
    }
}
