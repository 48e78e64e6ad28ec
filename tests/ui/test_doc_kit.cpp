// The document-form kit over every document kind the entry forms serve: the
// kit builds the entry, pending and query columns and the pending, query
// and lines statements from the kind's row; every statement runs, on a
// fresh book and on a book holding one pending and one audited document of
// the kind, and yields every field its grid shows. The cart, the line writer
// and the in-place edit write the kind's own line columns.
#include "books/doc_cart.h"
#include "books/doc_kinds.h"
#include "books/doc_lines.h"
#include "books/doc_rules.h"
#include "books/doc_scan.h"
#include "books/login_state.h"
#include "engine/doc_pending.h"
#include "tests/support/test_support.h"
#include "ui/doc_form/doc_lines.h"
#include "ui/doc_form/goods_picker.h"

#include <QCheckBox>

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
        expectFields(entryColumns(k), docs::entryLinesSql(k), {docNo, adminName}, "entry lines");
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
