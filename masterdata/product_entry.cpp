/*
 * Checks and writes a product entered in the add and modify dialogs against the jxc_goods table.
 * productEntryRefusal, mainBarcodeTaken and productNameTaken run the checks before a save, outside
 * any transaction. addProduct and modifyProduct then repeat the code and class checks inside their
 * own transaction, because another workstation may have changed the rows in between. Both writes
 * take their values from values(), which follows kCols, so the insert columns, the update sets and
 * productStamp's compared columns stay aligned. addProduct moves the operator's scratch auxiliary
 * units and barcodes (g_sn '-1', selected by ownScratchRows) into the product's tables and then
 * empties them; clearScratchCodes only empties them.
 */
#include "masterdata/product_entry.h"
#include "base/pinyin.h"
#include "base/text_safe.h"
#include "books/data_module.h"
#include "books/line_owner.h"
#include "books/login_state.h"
#include "books/prices.h"
#include "books/rights.h"

#include <QRegularExpression>

namespace {
// The ledger and stock rows first: a product that moved is found at once.
const char *const kLineTables[] = {
    "jxc_goodslist", "jxc_kcsp", "jxc_tkc", "jxc_jhsp",   "jxc_lsxssp", "jxc_cgsp",  "jxc_thsp",   "jxc_xssp",   "jxc_xsthsp", "jxc_xshhsp", "jxc_posxssp",
    "jxc_dbsp",   "jxc_bssp",   "jxc_bysp",  "jxc_kcpdsp", "jxc_cfsp",   "jxc_kbsp",   "jxc_cfd",    "jxc_kbd",
    "jxc_bmlysp", "jxc_scrksp", "jxc_jgrksp", "jxc_shsp",  "jxc_wxsp",   "jxc_khjhsp", "jxc_dhzp",   "jxc_cksp",
    "jxc_rksp",   "jxc_cklist", "jxc_rklist", "jxc_jhgl",  "jxc_planlb", "jxc_planpl", "jxc_scjgdlb", "jxc_scjgdpl",
    "jxc_wfjgd",  "jxc_wfjgdpl", "jxc_wfshd", "jxc_wftzdpl",
};

// Trims before sqlSafeName, so names that differ only by surrounding spaces are stored the same.
// productNameTaken and modifyProduct's ledger renames compare against this same stored form.
QString storedName(const QString &s) { return sqlSafeName(s.trimmed()); }

// The values shared by the insert and the update, in this column order.
const QStringList kCols{"gc_cid", "gc_sn", "g_name", "g_sn", "g_jm", "g_sptm", "gg_name", "dw_name", "color_name", "g_zdkc",
                        "g_jj", "g_sj", "g_sj1", "g_sj2", "g_sj3", "g_sj4", "g_sj5", "g_lsj", "g_sccs", "g_bz", "g_tym",
                        "gg_jm", "color_jm", "g_zczh1", "g_zczh2", "g_zczh3", "g_ybbh", "g_spm", "g_zczh5", "hj_name",
                        "g_clxs", "g_yjlx", "g_bzq", "g_gdcbj", "g_iszp", "g_tclb", "g_tc", "g_zczhyxq", "g_sy", "g_zpjf"};

// Yields exactly one value per kCols entry, in the same order; a column added to one and not the
// other shifts every later value into the wrong column. Options that are off store neutral values:
// clxs is 0 unless cl is set, tc is 0 when tclb is 0, and the flags become 1 or 0.
Params values(const ProductEntry &e)
{
    const QString name = e.name.trimmed();
    // The initials come from the trimmed name as typed, not from its stored form, and are cut to
    // 32 characters.
    return {e.gcCid.toInt(), e.gcSn, storedName(e.name), e.code.trimmed(), pinyinInitialsAnsi(name).left(32),
            e.barcode.trimmed(), sqlSafeSpec(e.spec.trimmed()), e.unit, e.colorName.trimmed(), e.zdkc, e.jj, e.sj, e.sj1,
            e.sj2, e.sj3, e.sj4, e.sj5, e.lsj, storedName(e.sccs), storedName(e.bz), e.tym.trimmed(), e.ggJm.trimmed(),
            e.colorJm.trimmed(), e.zczh1.trimmed(), e.zczh2.trimmed(), e.zczh3.trimmed(), e.ybbh.trimmed(), e.spm.trimmed(),
            e.zczh5.trimmed(), e.hjName.trimmed(), e.cl ? e.clxs : 0.0, e.yjlx, e.bzq, e.gdcbj ? 1 : 0, e.zp ? 1 : 0,
            e.tclb, e.tclb != 0 ? e.tc : 0.0, e.zczhyxq, e.sy ? 1 : 0, e.zpjf};
}
} // namespace

bool isShelfMonthsText(const QString &text)
{
    // Matches plain digits, optionally followed by a point and zeros only. "6" and "6.00" pass;
    // "6.5", "-3", "1e2" and an empty text fail. The value is then capped, so "10000" also fails.
    static const QRegularExpression digits(QStringLiteral("^[0-9]+(\\.0*)?$"));
    const QString months = text.trimmed();
    return digits.match(months).hasMatch() && months.toDouble() <= kMaxShelfMonths;
}

QString productEntryRefusal(const ProductEntry &e, qlonglong exceptId)
{
    // The checks run in this order and only the first failure is returned, so a form that lacks
    // both class and code reports only the class.
    if (e.className.trimmed().isEmpty()) return kClassRequired;
    if (e.code.trimmed().isEmpty()) return kCodeRequired;
    if (e.name.trimmed().isEmpty()) return kNameRequired;
    if (e.unit.isEmpty() || e.unit == QStringLiteral("增加新单位...")) return kUnitRequired;
    // When adding, exceptId is -1 and excludes no row. When modifying, the product's own row is
    // excluded, so keeping its code passes. The sign of exceptId picks which of the two messages
    // is returned.
    if (!queryScalar(QStringLiteral("select id from jxc_goods where g_sn=? and id<>? limit 1"), {e.code.trimmed(), exceptId}).isEmpty())
        return exceptId < 0 ? kCodeTakenAdd : kCodeTakenModi;
    return {};
}

bool mainBarcodeTaken(const QString &barcode, qlonglong exceptId)
{
    // An empty barcode never counts as taken, so products without a barcode never clash with each
    // other.
    const QString b = barcode.trimmed();
    return !b.isEmpty() &&
           !queryScalar(QStringLiteral("select id from jxc_goods where g_sptm=? and id<>? limit 1"), {b, exceptId}).isEmpty();
}

bool productNameTaken(const QString &name, qlonglong exceptId)
{
    // As typed and in the form the product row stores (a quote is stored full-width).
    return !queryScalar(QStringLiteral("select id from jxc_goods where (g_name=? or g_name=?) and id<>? limit 1"),
                        {name.trimmed(), storedName(name), exceptId})
                .isEmpty();
}

bool productInUse(const QString &code)
{
    Connection &c = db();
    // A table this database lacks is skipped. The loop stops at the first table that holds a row
    // for the code.
    for (const char *t : kLineTables)
        if (c.tableExists(QLatin1String(t)) &&
            !c.select(QStringLiteral("select 1 from %1 where g_sn=? limit 1").arg(QLatin1String(t)), {code}).isEmpty())
            return true;
    return false;
}

void clearScratchCodes()
{
    Connection &c = db();
    // Both scratch tables are emptied in one transaction, so the operator never keeps scratch rows
    // in one table without the other.
    Transaction tx(c);
    c.exec(QStringLiteral("delete from jxc_goodsdwtmp where ") + ownScratchRows(), ownScratchParams());
    c.exec(QStringLiteral("delete from jxc_goodstmp where ") + ownScratchRows(), ownScratchParams());
    tx.commit();
}

QString addProduct(const ProductEntry &e, const QString &mainBarcode, QString *refusal)
{
    Connection &c = db();
    const QString code = e.code.trimmed();
    Transaction tx(c);
    // The dialog's check ran before this transaction began. Repeating it here means a code stored
    // since then is refused before anything is written.
    if (!c.scalar(QStringLiteral("select id from jxc_goods where g_sn=? limit 1"), {code}).isEmpty()) {
        if (refusal) *refusal = kCodeTakenAdd;
        return {};
    }
    // The list joins the class: a product of a class deleted meanwhile would vanish.
    if (c.scalar(QStringLiteral("select id from jxc_goodsclass where gc_sn=? limit 1"), {e.gcSn}).isEmpty()) {
        if (refusal) *refusal = kClassGone;
        return {};
    }
    // These columns are set only on insert: g_zhxs is 1, dw_name2 is the base unit, and the three
    // cost columns all start at the preset purchase price jj. The remaining columns are 0, except
    // g_dzll, which is 1, and ghs_sn, which is the default supplier. cols and v must grow in step.
    QStringList cols = kCols;
    Params v = values(e);
    cols << "g_zhxs" << "dw_name2" << "g_scjj" << "g_cbj" << "g_pjjj" << "g_kc" << "g_tjsp" << "g_cgpl" << "g_xspl" << "g_jy"
         << "g_tssp" << "g_tsjf" << "g_tcje" << "g_tjqx" << "g_dxdz" << "g_tj" << "g_hyj" << "g_sy" << "g_dzll" << "ghs_sn";
    v << 1 << e.unit << e.jj << e.jj << e.jj << 0 << 0 << 0 << 0 << 0 << 0 << 0 << 0 << 0 << 0 << 0 << 0 << 0 << 1
      << c.scalar(QStringLiteral("select ghs_sn from jxc_ghsxx where ghs_default<>0"));
    QStringList marks;
    // One placeholder per column, so the count follows cols wherever it grows.
    for (int i = 0; i < cols.size(); ++i) marks << QStringLiteral("?");
    c.exec(QStringLiteral("insert into jxc_goods (%1) values (%2)").arg(cols.join(','), marks.join(',')), v);
    const QString main = mainBarcode.trimmed();
    // Extra barcodes found anywhere (the new product's own barcode included) are left out.
    c.exec(QStringLiteral("update jxc_goodstmp set g_sn='' where %1 and g_sn='-1' and (g_sptm=? or exists "
                          "(select 1 from jxc_goods g where g.g_sptm=jxc_goodstmp.g_sptm) or exists (select 1 from jxc_goodstm t "
                          "where t.g_sptm=jxc_goodstmp.g_sptm) or exists (select 1 from jxc_goodsdwtmp d where "
                          "d.g_sptm=jxc_goodstmp.g_sptm) or exists (select 1 from jxc_goodsdw d where d.g_sptm=jxc_goodstmp.g_sptm))")
               .arg(ownScratchRows()),
           ownScratchParams() << main);
    // Scratch units are detached in the same way when their barcode matches the main barcode, any
    // product's main barcode or a stored extra barcode. A unit without a barcode is detached when
    // its name equals the base unit; for example, base unit "box" plus a barcode-less scratch
    // "box" is dropped.
    c.exec(QStringLiteral("update jxc_goodsdwtmp set g_sn='' where %1 and g_sn='-1' and ((coalesce(g_sptm,'')<>'' and "
                          "(g_sptm=? or exists (select 1 from jxc_goods g where g.g_sptm=jxc_goodsdwtmp.g_sptm) or exists "
                          "(select 1 from jxc_goodstm t where t.g_sptm=jxc_goodsdwtmp.g_sptm))) or (coalesce(g_sptm,'')='' and "
                          "dw_name=?))")
               .arg(ownScratchRows()),
           ownScratchParams() << main << e.unit);
    // Only rows still marked '-1' are copied, in the order they were entered. updateGoodsDw2 runs
    // only when at least one unit was copied.
    if (c.exec(QStringLiteral("insert into jxc_goodsdw (g_sn,dw_name,g_sptm,g_zhxs,g_jj,g_sj,g_sj1,g_sj2,g_sj3,g_sj4,g_sj5,g_lsj,"
                              "g_scjj,g_cbj,g_pjjj) select ?,dw_name,g_sptm,g_zhxs,g_jj,g_sj,g_sj1,g_sj2,g_sj3,g_sj4,g_sj5,g_lsj,"
                              "g_scjj,g_cbj,g_pjjj from jxc_goodsdwtmp where %1 and g_sn='-1' order by id")
                   .arg(ownScratchRows()),
               Params{code} + ownScratchParams()) > 0)
        updateGoodsDw2(code);
    // Extra barcodes that survived the detaching step above are copied under the new code in their
    // entry order.
    c.exec(QStringLiteral("insert into jxc_goodstm (g_sn,g_sptm,g_tmbz) select ?,g_sptm,g_tmbz from jxc_goodstmp where %1 "
                          "and g_sn='-1' order by id")
               .arg(ownScratchRows()),
           Params{code} + ownScratchParams());
    // The rows are the product's now: the next product starts with none.
    c.exec(QStringLiteral("delete from jxc_goodsdwtmp where ") + ownScratchRows(), ownScratchParams());
    c.exec(QStringLiteral("delete from jxc_goodstmp where ") + ownScratchRows(), ownScratchParams());
    tx.commit();
    // Returns the trimmed code; *refusal is left untouched on success.
    return code;
}

// The stamp covers only kCols, so stock or cost changes made elsewhere do not make modifyProduct's
// rowUnchanged check fail.
QString productStamp(qlonglong id) { return rowStamp(QStringLiteral("jxc_goods"), kCols, QStringLiteral("id"), id); }

QString modifyProduct(qlonglong id, const ProductEntry &e, bool sameCommission, const QString &seen)
{
    Connection &c = db();
    Transaction tx(c);
    // The old code, name, unit, spec and color are read before the update, because the renames
    // below need them.
    const ResultSet old = c.select(QStringLiteral("select g_sn,g_name,dw_name,gg_name,color_name from jxc_goods where id=?"), {id});
    if (old.isEmpty()) return kGoodsGone;
    if (!rowUnchanged(seen, QStringLiteral("jxc_goods"), kCols, QStringLiteral("id"), id)) return kRowChangedElsewhere;
    const QString oldCode = old.text(0, 0), oldName = old.text(0, 1), oldUnit = old.text(0, 2), oldSpec = old.text(0, 3),
                  oldColor = old.text(0, 4);
    const QString code = e.code.trimmed();
    // Checked again under the write lock: another workstation may have
    // stored the code, deleted the class or used the product meanwhile.
    if (!c.scalar(QStringLiteral("select id from jxc_goods where g_sn=? and id<>? limit 1"), {code, id}).isEmpty())
        return kCodeTakenModi;
    if (c.scalar(QStringLiteral("select id from jxc_goodsclass where gc_sn=? limit 1"), {e.gcSn}).isEmpty()) return kClassGone;
    // Only a product that never moved takes the preset purchase price as its costs.
    const bool moved = productInUse(oldCode);
    // A product that moved keeps its code, because its lines name the old one. A product that
    // never moved may change its code, and its units and barcodes follow below.
    if (moved && code != oldCode) return kCodeInUse;
    QStringList sets;
    for (const QString &col : kCols) sets << col + QStringLiteral("=?");
    Params v = values(e);
    if (!moved) {
        // Unlike addProduct, g_cbj is never reset here.
        sets << QStringLiteral("g_scjj=?") << QStringLiteral("g_pjjj=?");
        v << e.jj << e.jj;
    }
    // The id is bound last, since it matches the where clause that follows all the sets.
    v << id;
    c.exec(QStringLiteral("update jxc_goods set %1 where id=?").arg(sets.join(',')), v);
    const QString newName = storedName(e.name), newSpec = sqlSafeSpec(e.spec.trimmed());
    // The log shows the new name and spec as typed (trimmed), while the old values appear as
    // stored.
    writeLog(QStringLiteral("修改商品，原商品信息，编号：") + oldCode + QStringLiteral("，名称：") + oldName +
             QStringLiteral("，规格型号：") + oldSpec + QStringLiteral("。新商品信息，编号：") + code + QStringLiteral("，名称：") +
             e.name.trimmed() + QStringLiteral("，规格型号：") + e.spec.trimmed() + QStringLiteral("。"));
    if (code != oldCode) {
        c.exec(QStringLiteral("update jxc_goodsdw set g_sn=? where g_sn=?"), {code, oldCode});
        c.exec(QStringLiteral("update jxc_goodstm set g_sn=? where g_sn=?"), {code, oldCode});
    }
    // Runs whether or not the code changed.
    updateGoodsDw2(code);
    // The ledger carries the forms the product row stores.
    if (newName != oldName)
        c.exec(QStringLiteral("update jxc_goodslist set g_name=? where g_name=? and g_sn=?"), {newName, oldName, code});
    if (e.unit != oldUnit)
        c.exec(QStringLiteral("update jxc_goodslist set dw_name=? where dw_name=? and g_sn=?"), {e.unit, oldUnit, code});
    if (newSpec != oldSpec) c.exec(QStringLiteral("update jxc_goodslist set gg_name=? where g_sn=?"), {newSpec, code});
    if (e.colorName.trimmed() != oldColor)
        c.exec(QStringLiteral("update jxc_goodslist set color_name=? where color_name=? and g_sn=?"),
               {e.colorName.trimmed(), oldColor, code});
    // Gives every product of the same class, this one included, the entered commission; as in
    // values(), tc becomes 0 when tclb is 0.
    if (sameCommission)
        c.exec(QStringLiteral("update jxc_goods set g_tclb=?,g_tc=? where gc_sn=?"), {e.tclb, e.tclb != 0 ? e.tc : 0.0, e.gcSn});
    tx.commit();
    return {};
}
