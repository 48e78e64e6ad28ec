// Extra barcodes and auxiliary units of a product in the four modes of their
// dialogs: the uniqueness tests and their order, the prices scaled by the
// factor and the product's packing fields.
#include "books/login_state.h"
#include "masterdata/product_codes.h"
#include "masterdata/product_entry.h"
#include "masterdata/tf_spxxgl_dw.h"
#include "masterdata/tf_spxxgl_tm.h"
#include "masterdata/units.h"
#include "ui/dataset.h"
#include "ui/keyed_combo.h"
#include "tests/support/test_support.h"
#include "tests/support/workstation.h"

#include <QLineEdit>

namespace {
class ProductCodesTest : public AdminDbTest {
protected:
    void SetUp() override
    {
        AdminDbTest::SetUp();
        // Product 1 "盒" with barcode 111, an extra barcode 112 and an auxiliary unit 箱 (113);
        // product 2 with barcode 211; another operator's scratch rows with 911 and 瓶.
        execSql("insert into jxc_goods (g_sn,g_name,dw_name,g_sptm,g_zhxs,dw_name2,g_sj) values "
                "('1','纱布','盒','111',1,'盒',2.5),('2','棉签','袋','211',1,'袋',1)");
        execSql("insert into jxc_goodstm (g_sn,g_sptm,g_tmbz) values ('1','112','大'),('2','212','小')");
        execSql("insert into jxc_goodsdw (g_sn,dw_name,g_sptm,g_zhxs) values ('1','箱','113',10)");
        execSql("insert into jxc_goodstmp (g_sn,g_sptm,a_name) values ('-1','911','小王'),('-1','811','admin')");
        execSql("insert into jxc_goodsdwtmp (g_sn,dw_name,g_sptm,g_zhxs,a_name) values "
                "('-1','瓶','912',6,'小王'),('-1','箱','812',12,'admin')");
    }
    // Looks up a row id by barcode in the named table. The table name is spliced into the SQL
    // text, while the barcode is bound as a parameter.
    qlonglong idOf(const char *table, const char *barcode)
    {
        return queryScalar(QStringLiteral("select id from %1 where g_sptm=?").arg(QLatin1String(table)), {QLatin1String(barcode)})
            .toLongLong();
    }
};
} // namespace

TEST_F(ProductCodesTest, ExtraBarcodeModes)
{
    // `own` is this operator's scratch row 811 and `saved` is product 1's extra barcode 112. The
    // modify modes pass these ids as rowId so the check leaves the edited row out, which is why
    // re-entering 811 or 112 below is accepted.
    const qlonglong own = idOf("jxc_goodstmp", "811"), saved = idOf("jxc_goodstm", "112");
    // The fields are mode, product code, the product's main barcode and rowId. The add modes use
    // rowId -1 and the unsaved modes an empty product code.
    const BarcodeDlgArg addNew{kModeAddNew, "", "", -1}, modiNew{kModeModiNew, "", "", own};
    const BarcodeDlgArg addSaved{kModeAddSaved, "1", "111", -1}, modiSaved{kModeModiSaved, "1", "111", saved};
    // Each case gives the dialog argument, the typed code and the expected refusal text, where an
    // empty text means accepted.
    const struct {
        const BarcodeDlgArg *arg;
        const char *code;
        QString refusal;
    } cases[] = {
        {&addNew, "  ", kBarcodeRequired},
        {&addNew, "211", ""},             // another product's main barcode: only scratch rows count
        {&addNew, "911", kBarcodeTaken},  // another operator's scratch row
        {&modiNew, "811", ""},            // its own row is left out
        {&modiNew, "911", kBarcodeTaken},
        {&addSaved, "111", kBarcodeTaken}, // the product's own main barcode
        {&addSaved, "211", kBarcodeTaken}, // another product's main barcode
        {&addSaved, "212", kBarcodeTaken}, // an extra barcode
        {&addSaved, "113", kBarcodeTaken}, // an auxiliary unit's barcode
        {&addSaved, "911", ""},
        {&modiSaved, "112", ""},           // remark changed, code kept
        {&modiSaved, "111", kBarcodeTaken},
        {&modiSaved, "212", kBarcodeTaken},
    };
    // The streamed mode and code name the failing case, because one loop checks every row.
    for (const auto &c : cases)
        EXPECT_EQ(extraBarcodeRefusal(*c.arg, c.code), c.refusal) << c.arg->mode.toStdString() << " " << c.code;
}

TEST_F(ProductCodesTest, ExtraBarcodeDialogAddsAndChangesRows)
{
    // This is the dataset the dialog saves into. It lists only the signed-in operator's scratch
    // rows, so before the dialog it holds the single 811 row.
    Dataset &rows = dmSet("Q_GoodsTmp");
    rows.open("select * from jxc_goodstmp where a_name=? order by id", {adminName});
    // The handler runs once the modal dialog shows. The first F5 with 911 is refused and the
    // dialog stays open. The second, with the padded code, is saved and closes it.
    dialogs.expect("F_Spxxgl_Tm", [this](QDialog *d) {
        EXPECT_EQ(ui::text(d, "g_sptm"), "");
        boxes.expect(kBarcodeTaken);
        ui::setText(d, "g_sptm", "911");
        ui::key(d, Qt::Key_F5);
        EXPECT_TRUE(d->isVisible());
        // The surrounding spaces are trimmed before saving, as the 990 expected below shows.
        ui::setText(d, "g_sptm", " 990 ");
        ui::setText(d, "g_tmbz", "单支");
        d->grab();
        ui::key(d, Qt::Key_F5);
    });
    TF_Spxxgl_Tm add(BarcodeDlgArg{kModeAddNew, "", "", -1});
    EXPECT_EQ(add.showModal(), QDialog::Accepted);
    // Two rows means the existing 811 plus the new 990. The save shows up in this shared dataset
    // without it being reopened here.
    EXPECT_EQ(rows.recordCount(), 2);
    // A row added before the product exists is stored under product code -1.
    EXPECT_EQ(rows.text("g_sptm") + "|" + rows.text("g_tmbz") + "|" + rows.text("g_sn"), "990|单支|-1");

    const qlonglong saved = idOf("jxc_goodstm", "112");
    dialogs.expect("F_Spxxgl_Tm", [](QDialog *d) {
        EXPECT_EQ(ui::text(d, "g_sptm"), "112");
        EXPECT_EQ(ui::text(d, "g_tmbz"), "大");
        ui::setText(d, "g_tmbz", "大包");
        ui::key(d, Qt::Key_F5);
    });
    // Modifying a saved barcode loads its code and remark into the boxes. Only the remark is
    // changed, so the unchanged 112 passes the uniqueness test.
    TF_Spxxgl_Tm modi(BarcodeDlgArg{kModeModiSaved, "1", "111", saved});
    EXPECT_EQ(modi.showModal(), QDialog::Accepted);
    EXPECT_EQ(queryScalar("select g_tmbz from jxc_goodstm where g_sptm='112'"), "大包");
}

TEST_F(ProductCodesTest, AuxiliaryUnitModes)
{
    const qlonglong own = idOf("jxc_goodsdwtmp", "812"), saved = idOf("jxc_goodsdw", "113");
    // The fields are mode, product code, base unit, main barcode, prices and rowId. All four
    // arguments use 盒 as the base unit.
    const AuxUnitDlgArg addNew{kModeAddNew, "", "盒", "", {}, -1}, modiNew{kModeModiNew, "", "盒", "", {}, own};
    const AuxUnitDlgArg addSaved{kModeAddSaved, "1", "盒", "111", {}, -1};
    const AuxUnitDlgArg modiSaved{kModeModiSaved, "1", "盒", "111", {}, saved};
    // The cases list the unit, factor and barcode typed, with the expected refusal. They show the
    // order of the tests: a missing unit (the new-unit item counts as none), then a non-positive
    // factor, then the base unit itself in every mode, then a taken barcode or unit.
    const struct {
        const AuxUnitDlgArg *arg;
        const char *unit;
        double factor;
        const char *barcode;
        QString refusal;
    } cases[] = {
        {&addNew, "", 10, "", kAuxUnitRequired},
        {&addNew, "增加新单位...", 10, "", kAuxUnitRequired},
        {&addNew, "袋", 0, "", kAuxFactorPositive},
        {&addNew, "袋", -2, "", kAuxFactorPositive},
        {&addNew, "盒", 10, "", kAuxUnitIsBase},
        {&modiNew, "盒", 10, "", kAuxUnitIsBase},
        {&addSaved, "盒", 10, "", kAuxUnitIsBase},
        {&modiSaved, "盒", 10, "", kAuxUnitIsBase},
        {&addNew, "袋", 10, "812", kBarcodeTaken},
        {&addNew, "袋", 10, "212", ""},        // unsaved: only the operator's own scratch rows
        {&addNew, "瓶", 10, "912", ""},        // another operator's scratch rows are not looked at
        {&addNew, "箱", 10, "", kAuxUnitTaken},
        {&modiNew, "箱", 12, "812", ""},       // unchanged unit and barcode
        {&modiNew, "瓶", 6, "", ""},           // another workstation's product holds 瓶
        {&addSaved, "袋", 10, "212", kBarcodeTaken}, // another product's extra barcode
        {&addSaved, "袋", 10, "111", kBarcodeTaken}, // its own main barcode
        {&addSaved, "箱", 10, "", kAuxUnitTaken},
        {&addSaved, "袋", 10, "", ""},
        {&modiSaved, "箱", 10, "113", ""},     // unchanged unit and barcode
        {&modiSaved, "箱", 10, "211", kBarcodeTaken},
    };
    for (const auto &c : cases) {
        // A fresh entry per case keeps fields from the previous case out of the check.
        AuxUnitEntry e;
        e.unit = c.unit;
        e.factor = c.factor;
        e.barcode = c.barcode;
        EXPECT_EQ(auxUnitRefusal(*c.arg, e), c.refusal) << c.arg->mode.toStdString() << " " << c.unit << " " << c.barcode;
    }
}

TEST_F(ProductCodesTest, AuxiliaryUnitDialogScalesPricesAndSetsThePacking)
{
    // With level prices on, the sj1 box is in play. With csXsws at 2 the prices below are expected
    // with two decimals.
    sysParams.levelPrices = true;
    csXsws = 2;
    Dataset &rows = dmSet("Q_GoodsDw");
    rows.open("select * from jxc_goodsdw where g_sn='2' order by id");
    AuxUnitDlgArg arg{kModeAddSaved, "2", "袋", "211", {}, -1};
    arg.prices.sj = 2.5;
    arg.prices.jj = 1.2;
    arg.prices.sj1 = 2;
    dialogs.expect("F_Spxxgl_Dw", [this](QDialog *d) {
        // The factor starts at 1 and the first combo item is the new-unit entry. Pressing F5
        // straight away is therefore refused as having no unit.
        EXPECT_EQ(ui::text(d, "g_zhxs"), "1");
        EXPECT_EQ(ui::find<KeyedCombo>(d, "ComDw")->itemText(0), kNewUnitItem);
        boxes.expect(kAuxUnitRequired);
        ui::key(d, Qt::Key_F5);
        ui::select(d, "ComDw", "箱");
        // In add mode, typing the factor scales the product's prices. 2.5×12 gives 30.00, 1.2×12
        // gives 14.40 and 2×12 gives 24.00.
        ui::setText(d, "g_zhxs", "12");
        EXPECT_EQ(ui::text(d, "g_sj"), "30.00");
        EXPECT_EQ(ui::text(d, "g_jj"), "14.40");
        EXPECT_EQ(ui::text(d, "g_sj1"), "24.00");
        ui::setText(d, "g_zhxs", "10");
        ui::setText(d, "g_sptm", "299");
        d->grab();
        ui::key(d, Qt::Key_F5);
    });
    TF_Spxxgl_Dw dlg(arg);
    EXPECT_EQ(dlg.showModal(), QDialog::Accepted);
    EXPECT_EQ(rows.recordCount(), 1);
    // With the factor changed to 10, the sale price is stored as 25. The purchase price 12 also
    // fills the three cost fields g_cbj, g_scjj and g_pjjj.
    EXPECT_EQ(queryScalar("select dw_name||'|'||g_zhxs||'|'||g_sptm||'|'||g_sj||'|'||g_jj||'|'||g_cbj||'|'||g_scjj||'|'||g_pjjj "
                          "from jxc_goodsdw where g_sn='2'"),
              "箱|10|299|25|12|12|12|12");
    // Saving an auxiliary unit also writes its factor and name into the product's packing fields.
    EXPECT_EQ(queryScalar("select g_zhxs||'|'||dw_name2 from jxc_goods where g_sn='2'"), "10|箱");

    // Modifying keeps the prices as stored; the factor does not rescale them.
    arg.mode = kModeModiSaved;
    // The id is taken from the dataset's current row, which is the row just saved.
    arg.rowId = rows.integer("id");
    dialogs.expect("F_Spxxgl_Dw", [](QDialog *d) {
        EXPECT_EQ(ui::find<KeyedCombo>(d, "ComDw")->currentText(), "箱");
        // The stored factor is shown with four decimals.
        EXPECT_EQ(ui::text(d, "g_zhxs"), "10.0000");
        ui::setText(d, "g_zhxs", "20");
        // Although the factor goes from 10 to 20, the sale price stays 25.00 in modify mode.
        EXPECT_EQ(ui::text(d, "g_sj"), "25.00");
        ui::key(d, Qt::Key_F5);
    });
    TF_Spxxgl_Dw modi(arg);
    EXPECT_EQ(modi.showModal(), QDialog::Accepted);
    // The product's packing still follows the factor changed in this dialog.
    EXPECT_EQ(queryScalar("select g_zhxs||'|'||dw_name2 from jxc_goods where g_sn='2'"), "20|箱");

    // Values with more decimals than the boxes show stay as stored when left alone.
    execSql("update jxc_goodsdw set g_zhxs=0.33333,g_sj=0.83333 where g_sn='2'");
    dialogs.expect("F_Spxxgl_Dw", [](QDialog *d) {
        ui::setText(d, "g_sptm", "298");
        ui::key(d, Qt::Key_F5);
    });
    TF_Spxxgl_Dw again(arg);
    EXPECT_EQ(again.showModal(), QDialog::Accepted);
    EXPECT_EQ(queryScalar("select g_zhxs||'|'||g_sj||'|'||g_sptm from jxc_goodsdw where g_sn='2'"), "0.33333|0.83333|298");
}

TEST_F(ProductCodesTest, NewUnitFromTheAuxiliaryUnitDialog)
{
    // Handlers are registered before the action that opens each dialog. Choosing the new-unit item
    // opens the unit list, and its add button opens the entry dialog for 支.
    dialogs.expect("F_Spxxgl_Dw", [this](QDialog *d) {
        dialogs.expect("F_Dwgl", [this](QDialog *list) {
            dialogs.expect("F_Dwgl_Add", [](QDialog *a) {
                ui::setText(a, "tname", "支");
                ui::key(a, Qt::Key_F5);
            });
            ui::click(list, "btnAdd");
            ui::click(list, "btnOK");
        });
        ui::select(d, "ComDw", kNewUnitItem);
        // After the list closes, the newly added unit becomes the combo's current choice.
        EXPECT_EQ(ui::find<KeyedCombo>(d, "ComDw")->currentText(), "支");
        ui::key(d, Qt::Key_F5);
    });
    TF_Spxxgl_Dw dlg(AuxUnitDlgArg{kModeAddNew, "", "盒", "", {}, -1});
    EXPECT_EQ(dlg.showModal(), QDialog::Accepted);
    // An unsaved product's unit goes to the operator's scratch table under product code -1.
    EXPECT_EQ(queryScalar("select count(*) from jxc_goodsdwtmp where a_name='admin' and dw_name='支' and g_sn='-1'"), "1");
}

TEST_F(ProductCodesTest, RowsOfAProductOrARowDeletedMeanwhileAreRefused)
{
    AuxUnitDlgArg unit;
    unit.mode = kModeAddSaved;
    unit.gSn = "2";
    unit.baseUnit = "袋";
    BarcodeDlgArg code;
    code.mode = kModeAddSaved;
    code.gSn = "2";
    // Product 2 is deleted after its arguments are built. Adding rows for it must then fail
    // without writing anything.
    execSql("delete from jxc_goods where g_sn='2'");
    QString refusal;
    AuxUnitEntry e;
    e.unit = "箱";
    e.factor = 10;
    // Failure is reported by the return value -1 together with the refusal text.
    EXPECT_EQ(saveAuxUnit(unit, e, &refusal), -1);
    EXPECT_EQ(refusal, kGoodsGone);
    EXPECT_EQ(saveExtraBarcode(code, "213", "", &refusal), -1);
    EXPECT_EQ(queryScalar("select count(*) from jxc_goodsdw where g_sn='2'"), "0");
    EXPECT_EQ(queryScalar("select count(*) from jxc_goodstm where g_sptm='213'"), "0");
    // A changed row deleted meanwhile is not reported as saved.
    unit.mode = kModeModiSaved;
    unit.gSn = "1";
    unit.rowId = idOf("jxc_goodsdw", "113");
    execSql("delete from jxc_goodsdw");
    // The refusal is cleared so that each expectation can only pass on a value set by this call.
    refusal.clear();
    EXPECT_EQ(saveAuxUnit(unit, e, &refusal), -1);
    EXPECT_EQ(refusal, kRowGone);
    code.mode = kModeModiSaved;
    code.gSn = "1";
    code.rowId = idOf("jxc_goodstm", "112");
    execSql("delete from jxc_goodstm");
    // Without this clear, a call that left the refusal untouched would still match the earlier
    // kRowGone.
    refusal.clear();
    EXPECT_EQ(saveExtraBarcode(code, "114", "", &refusal), -1);
    EXPECT_EQ(refusal, kRowGone);
}

// Two workstations signed in as one operator each create a product with an
// auxiliary unit and an extra barcode: neither checks against, clears nor
// takes the other's unsaved rows.
TEST_F(ProductCodesTest, TwoWorkstationsOfOneOperatorKeepTheirOwnUnsavedUnitsAndBarcodes)
{
    // The products created below are filed under class 1001, so the class has to exist first.
    execSql("insert into jxc_goodsclass (gc_name,gc_pid,gc_cid,gc_sn,gc_key,gc_jm) values ('敷料',1,3,'1001',3,'FL')");
    // The operator's seeded scratch rows are removed, leaving only what workstation A saves next.
    execSql("delete from jxc_goodstmp where a_name='admin'");
    execSql("delete from jxc_goodsdwtmp where a_name='admin'");
    const AuxUnitDlgArg unitArg{kModeAddNew, "", "盒", "", {}, -1};
    const BarcodeDlgArg codeArg{kModeAddNew, "", "", -1};
    auto product = [](const QString &code) {
        ProductEntry e;
        e.gcSn = "1001";
        e.code = code;
        e.name = "绷带" + code;
        e.unit = "盒";
        return e;
    };
    AuxUnitEntry pack;
    pack.unit = "袋";
    pack.factor = 10;
    pack.barcode = "701";
    // This is workstation A, using the fixture's own session. Its unit 袋 with barcode 701 and
    // extra barcode 702 are unsaved scratch rows. A positive result is the new row's id.
    ASSERT_GT(saveAuxUnit(unitArg, pack), 0);
    ASSERT_GT(saveExtraBarcode(codeArg, "702", ""), 0);

    // A second session signs in as the same operator, and the code inside run executes as that
    // workstation.
    Workstation b("admin");
    b.run([&] {
        // B's product is another product: the same unit may be added to it.
        AuxUnitEntry own = pack;
        // B's copy carries no barcode, so B's saved unit shows an empty barcode below.
        own.barcode.clear();
        // A already has 袋 in its scratch rows under the same operator, yet B is not refused.
        EXPECT_EQ(auxUnitRefusal(unitArg, own), "");
        // Clearing scratch rows on B must leave A's rows alone, as the checks after B's save
        // confirm.
        clearScratchCodes(); // B opens 新增商品
        ASSERT_GT(saveAuxUnit(unitArg, own), 0);
        // B's scratch unit moves onto B's product. A's extra barcode does not, so the next check
        // finds no extra barcodes for 30000002.
        EXPECT_EQ(addProduct(product("30000002"), QString(), nullptr), "30000002");
    });
    EXPECT_EQ(queryScalar("select group_concat(dw_name||'/'||ifnull(g_sptm,'')) from jxc_goodsdw where g_sn='30000002'"), "袋/");
    EXPECT_EQ(queryScalar("select count(*) from jxc_goodstm where g_sn='30000002'"), "0");
    // A's rows are still there, and go with A's product.
    EXPECT_EQ(addProduct(product("30000001"), QString(), nullptr), "30000001");
    EXPECT_EQ(queryScalar("select group_concat(dw_name||'/'||g_sptm) from jxc_goodsdw where g_sn='30000001'"), "袋/701");
    EXPECT_EQ(queryScalar("select group_concat(g_sptm) from jxc_goodstm where g_sn='30000001'"), "702");
    // Once both products are saved, no scratch unit rows remain for the operator. Each workstation
    // took its own.
    EXPECT_EQ(queryScalar("select count(*) from jxc_goodsdwtmp where a_name='admin'"), "0");
}
