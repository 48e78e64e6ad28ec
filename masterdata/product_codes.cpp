/*
 * Checks and writes a product's extra barcodes and auxiliary units. The dialog argument's mode
 * decides the tables: the scratch tables for a product not saved yet, the real tables for a saved
 * one. The refusal functions only read and return a message, or an empty string when the entry may
 * go in. The save functions do not repeat those uniqueness tests. Inside one transaction they
 * refuse a saved product that has vanished, then insert or update, and commit only when the write
 * found its row.
 */
#include "masterdata/product_codes.h"
#include "books/data_module.h"
#include "books/line_owner.h"
#include "books/login_state.h"
#include "books/prices.h"
#include "masterdata/product_entry.h"
#include "masterdata/units.h"
#include "ui/dataset.h"

namespace {
// True when the query returns at least one row; the selected column only has to exist.
bool found(Connection &c, const QString &sql, const Params &p) { return !c.select(sql, p).isEmpty(); }

// The two saved modes act on a product that already has a jxc_goods row; the two "New" modes act
// on scratch rows whose g_sn is '-1', so there is nothing to look up.
bool savedMode(const QString &mode) { return mode == kModeAddSaved || mode == kModeModiSaved; }

// A saved product deleted at another workstation meanwhile takes no rows:
// nothing would ever list or delete them.
QString goneRefusal(Connection &c, const QString &mode, const QString &gSn)
{
    if (savedMode(mode) && !found(c, QStringLiteral("select id from jxc_goods where g_sn=? limit 1"), {gSn}))
        return kGoodsGone;
    return {};
}

// Barcode of a saved product's new or changed row, against every product's
// main, extra and auxiliary-unit barcodes; exceptTable's row exceptId is left out.
bool barcodeAnywhere(Connection &c, const QString &code, const QString &exceptTable, qlonglong exceptId)
{
    // Builds one select per table, and only the table named by exceptTable gets " and id<>?". For
    // example, with exceptTable jxc_goodstm its part reads "select g_sptm from jxc_goodstm where
    // g_sptm=? and id<>?".
    auto part = [&](const char *table) {
        const QString t = QLatin1String(table);
        return QStringLiteral("select g_sptm from %1 where g_sptm=?%2").arg(t, t == exceptTable ? QStringLiteral(" and id<>?") : QString());
    };
    Params p;
    // The parameters must follow the placeholders of the union in order: the code for each table,
    // with exceptId right after the code of the excluded table. An empty exceptTable matches no
    // table name, so only the three codes are bound.
    for (const char *t : {"jxc_goodstm", "jxc_goods", "jxc_goodsdw"}) {
        p << code;
        if (QLatin1String(t) == exceptTable) p << exceptId;
    }
    return found(c, part("jxc_goodstm") + QStringLiteral(" union ") + part("jxc_goods") + QStringLiteral(" union ") +
                        part("jxc_goodsdw"),
                 p);
}
} // namespace

QString extraBarcodeRefusal(const BarcodeDlgArg &arg, const QString &typed)
{
    const QString code = typed.trimmed();
    if (code.isEmpty()) return kBarcodeRequired;
    Connection &c = db();
    if (arg.mode == kModeAddNew) {
        // Any operator's scratch rows: two products being created never share a barcode.
        if (found(c, QStringLiteral("select g_sptm from jxc_goodstmp where g_sptm=?"), {code})) return kBarcodeTaken;
    } else if (arg.mode == kModeModiNew) {
        // Leaves out the scratch row being edited, so saving a row with its own barcode unchanged
        // is not refused.
        if (found(c, QStringLiteral("select g_sptm from jxc_goodstmp where g_sptm=? and id<>?"), {code, arg.rowId}))
            return kBarcodeTaken;
    } else {
        // Saved modes also compare against the main barcode passed in the dialog argument. When
        // modifying, barcodeAnywhere leaves out this row of jxc_goodstm. When adding, nothing is
        // left out.
        if (code == arg.mainBarcode.trimmed()) return kBarcodeTaken;
        if (barcodeAnywhere(c, code, arg.mode == kModeModiSaved ? QStringLiteral("jxc_goodstm") : QString(), arg.rowId))
            return kBarcodeTaken;
    }
    return {};
}

qlonglong saveExtraBarcode(const BarcodeDlgArg &arg, const QString &typed, const QString &remark, QString *refusal)
{
    const QString code = typed.trimmed();
    Connection &c = db();
    // The vanished-product test runs inside the same transaction as the write that depends on it.
    Transaction tx(c);
    const QString gone = goneRefusal(c, arg.mode, arg.gSn);
    if (!gone.isEmpty()) {
        if (refusal) *refusal = gone;
        return -1;
    }
    if (arg.mode == kModeAddNew) {
        // Scratch rows get g_sn '-1' plus the operator and owner tags that mark them as this
        // window's rows of an unsaved product.
        c.exec(QStringLiteral("insert into jxc_goodstmp (g_sn,g_sptm,g_tmbz,a_name,a_owner) values ('-1',?,?,?,?)"),
               {code, remark.trimmed(), adminName, lineOwner()});
        // The new id is read before commit and is returned as the row's id.
        const qlonglong id = c.lastInsertId();
        tx.commit();
        return id;
    }
    if (arg.mode == kModeAddSaved) {
        c.exec(QStringLiteral("insert into jxc_goodstm (g_sn,g_sptm,g_tmbz) values (?,?,?)"), {arg.gSn, code, remark.trimmed()});
        const qlonglong id = c.lastInsertId();
        tx.commit();
        return id;
    }
    // The remaining modes are the two modify modes: ModiNew edits a scratch row, ModiSaved a saved
    // one, and both are found by arg.rowId.
    const QString table = arg.mode == kModeModiNew ? QStringLiteral("jxc_goodstmp") : QStringLiteral("jxc_goodstm");
    // Zero rows changed means the row was deleted meanwhile. The function then returns -1 without
    // committing.
    if (c.exec(QStringLiteral("update %1 set g_sptm=?,g_tmbz=? where id=?").arg(table), {code, remark.trimmed(), arg.rowId}) == 0) {
        if (refusal) *refusal = kRowGone;
        return -1;
    }
    tx.commit();
    return arg.rowId;
}

// The checks run in a fixed order, and the first one that fails gives the message.
QString auxUnitRefusal(const AuxUnitDlgArg &arg, const AuxUnitEntry &e)
{
    const QString unit = e.unit.trimmed();
    // The combo's "new unit" item counts as no unit chosen.
    if (unit.isEmpty() || unit == kNewUnitItem) return kAuxUnitRequired;
    if (e.factor <= 0) return kAuxFactorPositive;
    const QString barcode = e.barcode.trimmed();
    const bool isBase = unit == arg.baseUnit.trimmed();
    Connection &c = db();
    if (arg.mode == kModeAddNew || arg.mode == kModeModiNew) {
        const bool modi = arg.mode == kModeModiNew;
        const QString except = modi ? QStringLiteral(" and id<>?") : QString();
        auto params = [&](const QString &v) {
            // Parameter order matches the SQL: the value, then the placeholders of ownScratchRows,
            // then rowId for the " and id<>?" clause when modifying.
            Params p = Params{v} + ownScratchParams();
            if (modi) p << arg.rowId;
            return p;
        };
        // In the scratch modes the base-unit clash is tested first; in the saved modes it is
        // tested last, after the barcode and unit duplicates.
        if (isBase) return kAuxUnitIsBase;
        // An empty barcode skips the barcode test, so a unit may have no barcode at all.
        if (!barcode.isEmpty() &&
            found(c, QStringLiteral("select g_sptm from jxc_goodsdwtmp where g_sptm=? and ") + ownScratchRows() + except,
                  params(barcode)))
            return kBarcodeTaken;
        // Only the window's own scratch rows: another workstation's product is another product.
        if (found(c, QStringLiteral("select dw_name from jxc_goodsdwtmp where dw_name=? and ") + ownScratchRows() + except,
                  params(unit)))
            return kAuxUnitTaken;
        return {};
    }
    const bool modi = arg.mode == kModeModiSaved;
    // For a saved product, the barcode is tested against the main barcode and against every
    // product's barcodes in the three tables. When modifying, this unit's own jxc_goodsdw row is
    // left out.
    if (!barcode.isEmpty() &&
        (barcode == arg.mainBarcode.trimmed() ||
         barcodeAnywhere(c, barcode, modi ? QStringLiteral("jxc_goodsdw") : QString(), arg.rowId)))
        return kBarcodeTaken;
    // Unit names only have to be unique within one product (same g_sn); other products may use the
    // same unit.
    if (found(c,
              QStringLiteral("select dw_name from jxc_goodsdw where dw_name=? and g_sn=?") +
                  (modi ? QStringLiteral(" and id<>?") : QString()),
              modi ? Params{unit, arg.gSn, arg.rowId} : Params{unit, arg.gSn}))
        return kAuxUnitTaken;
    if (isBase) return kAuxUnitIsBase;
    return {};
}

qlonglong saveAuxUnit(const AuxUnitDlgArg &arg, const AuxUnitEntry &e, QString *refusal)
{
    Connection &c = db();
    const ProductPrices &p = e.prices;
    // The single price jj fills the first four price columns. The eleven values follow the order
    // of priceCols.
    const Params prices{p.jj, p.jj, p.jj, p.jj, p.sj, p.sj1, p.sj2, p.sj3, p.sj4, p.sj5, p.lsj};
    const QString priceCols = QStringLiteral("g_jj,g_cbj,g_scjj,g_pjjj,g_sj,g_sj1,g_sj2,g_sj3,g_sj4,g_sj5,g_lsj");
    const bool scratch = arg.mode == kModeAddNew || arg.mode == kModeModiNew;
    const QString table = scratch ? QStringLiteral("jxc_goodsdwtmp") : QStringLiteral("jxc_goodsdw");
    Transaction tx(c);
    const QString gone = goneRefusal(c, arg.mode, arg.gSn);
    if (!gone.isEmpty()) {
        if (refusal) *refusal = gone;
        return -1;
    }
    // The modify modes keep the row's own id as the result.
    qlonglong id = arg.rowId;
    if (arg.mode == kModeAddNew || arg.mode == kModeAddSaved) {
        Params v{scratch ? QStringLiteral("-1") : arg.gSn, e.unit.trimmed(), e.barcode.trimmed(), e.factor};
        v += prices;
        QString cols = QStringLiteral("g_sn,dw_name,g_sptm,g_zhxs,") + priceCols;
        // Fifteen marks: four for g_sn, dw_name, g_sptm and g_zhxs, then the eleven price columns.
        QString marks = QStringLiteral("?,?,?,?,?,?,?,?,?,?,?,?,?,?,?");
        // Only scratch rows carry the a_name and a_owner tags, so both the column list and the
        // marks grow by two.
        if (scratch) {
            cols += QStringLiteral(",a_name,a_owner");
            marks += QStringLiteral(",?,?");
            v << adminName << lineOwner();
        }
        c.exec(QStringLiteral("insert into %1 (%2) values (%3)").arg(table, cols, marks), v);
        id = c.lastInsertId();
    } else {
        Params v{e.unit.trimmed(), e.barcode.trimmed(), e.factor};
        v += prices;
        // rowId is bound last, for the where id=? that follows the fourteen set columns.
        v << arg.rowId;
        if (c.exec(QStringLiteral("update %1 set dw_name=?,g_sptm=?,g_zhxs=?,g_jj=?,g_cbj=?,g_scjj=?,g_pjjj=?,g_sj=?,g_sj1=?,"
                                  "g_sj2=?,g_sj3=?,g_sj4=?,g_sj5=?,g_lsj=? where id=?")
                       .arg(table),
                   v) == 0) {
            if (refusal) *refusal = kRowGone;
            return -1;
        }
    }
    // A saved product's fields that depend on its units are refreshed before commit, so the units
    // and the product change together; scratch rows skip this.
    if (savedMode(arg.mode)) updateGoodsDw2(arg.gSn);
    tx.commit();
    return id;
}

ProductPrices scaledPrices(const ProductPrices &p, double f)
{
    // Each price is multiplied by the factor, in the member order jj, sj, sj1 to sj5, lsj. For
    // example, sj 2.5 with factor 12 gives 30.
    return {p.jj * f, p.sj * f, p.sj1 * f, p.sj2 * f, p.sj3 * f, p.sj4 * f, p.sj5 * f, p.lsj * f};
}
