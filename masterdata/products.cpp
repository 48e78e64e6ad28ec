/*
 * Serves the product list and its stock footer, the deletion checks and deletes, enabling and
 * disabling, bulk field changes and the price-tag rows, all through the shared db() connection or
 * the execSql/openSelect helpers. Deleting is two-staged: goodsDeleteRefusal looks for any use of
 * the product, and deleteGoods runs the same check again inside its own transaction before
 * removing rows and, after the commit, the photo. batchDeleteGoods calls both for each id, so
 * every product is deleted in its own transaction and a refusal for one never stops the rest.
 */
#include "masterdata/products.h"
#include "books/data_module.h"
#include "books/login_state.h"
#include "books/settlement.h"
#include "base/text_safe.h"
#include "masterdata/photos.h"
#include "masterdata/product_entry.h"
#include "ui/dataset.h"

#include <QFile>

namespace {
// The document line tables that name a product (scratch lines are no documents).
const char *const kLineTables[] = {
    "jxc_jhsp",   "jxc_lsxssp", "jxc_cgsp",  "jxc_thsp",   "jxc_xssp",   "jxc_xsthsp", "jxc_xshhsp", "jxc_posxssp",
    "jxc_dbsp",   "jxc_bssp",   "jxc_bysp",  "jxc_kcpdsp", "jxc_cfsp",   "jxc_kbsp",   "jxc_cfd",    "jxc_kbd",
    "jxc_bmlysp", "jxc_scrksp", "jxc_jgrksp", "jxc_shsp",  "jxc_wxsp",   "jxc_khjhsp", "jxc_dhzp",   "jxc_cksp",
    "jxc_rksp",   "jxc_cklist", "jxc_rklist", "jxc_jhgl",  "jxc_planlb", "jxc_planpl", "jxc_scjgdlb", "jxc_scjgdpl",
    "jxc_wfjgd",  "jxc_wfjgdpl", "jxc_wfshd", "jxc_wftzdpl",
};

// Wraps the key for a match anywhere in the column: "AB" becomes "%AB%".
QString likeKey(const QString &key) { return QStringLiteral("%") + key + QStringLiteral("%"); }
} // namespace

void openGoodsList(Dataset &q, const QString &key, bool showDisabled, const QString &classSn, const QString &orderBy)
{
    // Stock in the second unit is g_kc divided by g_zhxs and rounded to cbjsNum places: g_kc 10,
    // g_zhxs 4 and cbjsNum 2 give 2.50.
    QString sql = QStringLiteral("select a.*,b.gc_name,round(g_kc/g_zhxs+0.000000001,%1) as fzkc from jxc_goods a,"
                                 "jxc_goodsclass b where a.gc_sn=b.gc_sn ")
                      .arg(cbjsNum);
    Params p;
    // The pseudo product is hidden along with the disabled ones, so it is listed only when
    // showDisabled is set.
    if (!showDisabled) sql += QStringLiteral(" and a.g_jy=0 and a.g_sn<>'00000000' ");
    const QString k = key.trimmed().toUpper();
    if (!k.isEmpty()) {
        sql += QStringLiteral(" and (a.g_sn like ? or a.g_name like ? or a.g_jm like ? or a.g_tym like ? "
                              " or a.g_sptm like ? or a.gg_name like ? or a.color_name like ?) ");
        // One bound value per LIKE in the clause above; the seven must stay in step with the seven
        // columns.
        for (int i = 0; i < 7; ++i) p << likeKey(k);
    } else if (!classSn.isEmpty()) {
        sql += QStringLiteral(" and a.gc_sn like ? ");
        p << classSn + QLatin1Char('%');
    }
    // orderBy is spliced into the text rather than bound, so it must be a column of the list.
    sql += QStringLiteral(" order by ") + orderBy;
    q.setTable(QStringLiteral("jxc_goods"));
    q.open(sql, p);
}

QString goodsStockTotal(const QString &key, const QString &classSn)
{
    QString sql = QStringLiteral("select sum(g_kc) as gkc from jxc_goods where g_jy=0 ");
    Params p;
    const QString k = key.trimmed().toUpper();
    // Unlike the list, the key and the class both apply here, and the generic name is not
    // searched.
    if (!k.isEmpty()) {
        sql += QStringLiteral(" and (g_sn like ? or g_name like ? or g_jm like ? or g_sptm like ? or gg_name like ? or "
                              "color_name like ?) ");
        for (int i = 0; i < 6; ++i) p << likeKey(k);
    }
    if (!classSn.isEmpty()) {
        sql += QStringLiteral(" and gc_sn like ? ");
        p << classSn + QLatin1Char('%');
    }
    const QString total = queryScalar(sql, p);
    // A sum over no rows comes back empty, and the footer shows "0" for it.
    return total.isEmpty() ? QStringLiteral("0") : total;
}

QString goodsDeleteRefusal(const QString &gSn)
{
    if (gSn == kPseudoGoods) return kGoodsBuiltIn;
    Connection &c = db();
    auto used = [&](const QString &number) {
        return QStringLiteral("该商品已发生过业务，单据号：") + number + QStringLiteral(" 不能删除！");
    };
    // Checks run in a fixed order (line tables, non-opening ledger rows, carried-forward stock,
    // unexplained stock), and the first hit is the refusal returned.
    for (const char *t : kLineTables) {
        // Line tables this database lacks are skipped rather than queried.
        if (!c.tableExists(QLatin1String(t))) continue;
        const ResultSet rs = c.select(QStringLiteral("select gl_djh from %1 where g_sn=? order by id limit 1").arg(QLatin1String(t)), {gSn});
        if (!rs.isEmpty()) return used(rs.text(0, 0));
    }
    const ResultSet ledger =
        c.select(QStringLiteral("select gl_djh from jxc_goodslist where gl_flag<>'qc' and g_sn=? order by id limit 1"), {gSn});
    if (!ledger.isEmpty()) return used(ledger.text(0, 0));
    // Stock a settlement carried forward is the business settled, never
    // opening stock: it has no document number to name. A product sold out
    // before the settlement carried 0 forward, which keeps nothing.
    if (!c.scalar(QStringLiteral("select 1 from jxc_goodslist where g_sn=? and %1 and gl_kc<>0 limit 1").arg(carriedForwardRow()),
                  {gSn, kCarryForward})
             .isEmpty())
        return kGoodsCarriedForward;
    // Stock the opening brought (the only ledger rows left are opening rows)
    // goes with the product; stock on hand that no ledger row brought is kept.
    if (!c.select(QStringLiteral("select 1 from jxc_tkc where g_sn=? and t_sl<>0 union select 1 from jxc_kcsp where g_sn=? "
                                 "and kc_sl<>0 limit 1"),
                  {gSn, gSn})
             .isEmpty() &&
        c.scalar(QStringLiteral("select 1 from jxc_goodslist where g_sn=? limit 1"), {gSn}).isEmpty())
        return used(QStringLiteral("（库存）"));
    return {};
}

QString deleteGoods(const QString &gSn)
{
    Connection &c = db();
    {
        Transaction tx(c);
        // Checked again under the write lock: another workstation may have
        // used the product since the question was asked.
        const QString refusal = goodsDeleteRefusal(gSn);
        if (!refusal.isEmpty()) return refusal;
        // Removes the product row together with its barcodes, units, ledger, stock and batch rows,
        // all in the same transaction as the recheck.
        for (const char *t : {"jxc_goods", "jxc_goodstm", "jxc_goodsdw", "jxc_goodslist", "jxc_kcsp", "jxc_tkc"})
            c.exec(QStringLiteral("delete from %1 where g_sn=?").arg(QLatin1String(t)), {gSn});
        tx.commit();
    }
    // Runs only after the commit, so a refusal or a failed transaction leaves the photo in place.
    QFile::remove(picturePath(gSn + QStringLiteral(".jpg")));
    return {};
}

void setGoodsDisabled(qlonglong id, bool disabled)
{
    // Disabling has no guard, but enabling skips the pseudo product through its where clause.
    if (disabled) execSql(QStringLiteral("update jxc_goods set g_jy=1 where id=?"), {id});
    else execSql(QStringLiteral("update jxc_goods set g_jy=0 where g_sn<>'00000000' and id=?"), {id});
}

void toggleGoodsDisabled(const QList<qlonglong> &ids)
{
    Connection &c = db();
    Transaction tx(c);
    for (qlonglong id : ids)
        c.exec(QStringLiteral("update jxc_goods set g_jy=case when g_jy<>0 and g_sn<>'00000000' then 0 else 1 end where id=?"), {id});
    tx.commit();
}

int setFixedCost(const QList<qlonglong> &ids, bool on)
{
    Connection &c = db();
    Transaction tx(c);
    int n = 0;
    // Adds up the affected rows, so an id deleted in the meantime adds 0 to the count.
    for (qlonglong id : ids) n += c.exec(QStringLiteral("update jxc_goods set g_gdcbj=? where id=?"), {on ? 1 : 0, id});
    tx.commit();
    return n;
}

QString changeGoodsClass(const QList<qlonglong> &ids, const QString &gcSn)
{
    Connection &c = db();
    Transaction tx(c);
    const ResultSet cls = c.select(QStringLiteral("select gc_cid from jxc_goodsclass where gc_sn=? limit 1"), {gcSn});
    // The list joins the class: products of a class deleted meanwhile would vanish.
    if (gcSn.isEmpty() || cls.isEmpty()) return kClassGone;
    const QString cid = cls.text(0, 0);
    // gc_cid is read as text and written back as an integer.
    for (qlonglong id : ids) c.exec(QStringLiteral("update jxc_goods set gc_sn=?,gc_cid=? where id=?"), {gcSn, cid.toInt(), id});
    tx.commit();
    return {};
}

QStringList batchDeleteGoods(const QList<qlonglong> &ids, int *deleted)
{
    QStringList lines;
    int n = 0;
    for (qlonglong id : ids) {
        const ResultSet rs = openSelect(QStringLiteral("select g_sn,g_name from jxc_goods where id=?"), {id});
        // An id already gone is skipped silently and neither listed nor counted.
        if (rs.isEmpty()) continue;
        const QString code = rs.text(0, 0), name = rs.text(0, 1);
        const QString head = QStringLiteral("商品编号：") + code + QStringLiteral(" 商品名称：") + name;
        // Tested before the refusal call so that the line gets its own wording.
        if (code == kPseudoGoods) {
            lines << head + QStringLiteral("  为系统内置商品，不能删除！");
            continue;
        }
        const QString refusal = goodsDeleteRefusal(code);
        if (!refusal.isEmpty()) {
            // The head already names the product, so "该商品" is cut from the refusal:
            // "该商品已发生过业务，单据号：X 不能删除！" becomes "已发生过业务，单据号：X 不能删除！".
            lines << head + QStringLiteral("  ") + QString(refusal).remove(QStringLiteral("该商品"));
            continue;
        }
        // A use that appeared after the check above is caught by deleteGoods' own recheck and
        // listed in the same way.
        const QString late = deleteGoods(code);
        if (!late.isEmpty()) {
            lines << head + QStringLiteral("  ") + QString(late).remove(QStringLiteral("该商品"));
            continue;
        }
        ++n;
    }
    if (deleted) *deleted = n;
    return lines;
}

int setMinStock(const QList<qlonglong> &ids, double value)
{
    Connection &c = db();
    Transaction tx(c);
    int n = 0;
    for (qlonglong id : ids) n += c.exec(QStringLiteral("update jxc_goods set g_zdkc=? where id=?"), {value, id});
    tx.commit();
    return n;
}

bool setShortCode(qlonglong id, const QString &text)
{
    // True only when a row was updated, which is false for a product that no longer exists.
    return execSql(QStringLiteral("update jxc_goods set g_jm=? where id=?"), {sqlSafeName(text.trimmed().toUpper()), id}) > 0;
}

void defineGoodsPrices(const QString &target, const QString &source, double ratio, const QString &classSn, bool allGoods)
{
    static const QStringList columns{"g_sj", "g_sj1", "g_sj2", "g_sj3", "g_sj4", "g_sj5", "g_lsj", "g_jj", "g_scjj", "g_pjjj"};
    // Both names are spliced into the statement, so anything outside the price columns makes the
    // call do nothing.
    if (!columns.contains(target) || !columns.contains(source)) return;
    QString sql = QStringLiteral("update jxc_goods set %1=%2*?").arg(target, source);
    // ratio 1.2 with a source value of 10 sets the target to 12.
    Params p{ratio};
    if (!allGoods) {
        // An exact class match; unlike the list, sub-classes are not included.
        sql += QStringLiteral(" where gc_sn=?");
        p << classSn;
    }
    execSql(sql, p);
}

ResultSet priceTagRows(const QList<qlonglong> &ids)
{
    QStringList marks;
    // companyJc is bound first because the first placeholder sits in the select list.
    Params p{companyJc};
    for (qlonglong id : ids) {
        marks << QStringLiteral("?");
        p << id;
    }
    // With no ids, a single bound 0 keeps the in-list well-formed.
    if (marks.isEmpty()) {
        marks << QStringLiteral("?");
        p << 0;
    }
    return openSelect(QStringLiteral("select a.*,b.gc_name,? as company from jxc_goods a,jxc_goodsclass b where a.gc_sn=b.gc_sn "
                                     "and a.id in (%1) order by a.g_sn")
                          .arg(marks.join(',')),
                      p);
}

ResultSet allPriceTagRows(const QString &key, const QString &classSn, bool showDisabled)
{
    QString sql = QStringLiteral("select a.*,b.gc_name,? as company from jxc_goods a,jxc_goodsclass b where a.gc_sn=b.gc_sn "
                                 "and g_sn<>'00000000' ");
    Params p{companyJc};
    // Unlike the list, the key is not upper-cased here.
    const QString k = key.trimmed();
    if (!k.isEmpty()) {
        sql += QStringLiteral(" and (g_name like ? or g_sn like ? or g_jm like ? or gg_name like ?) ");
        for (int i = 0; i < 4; ++i) p << likeKey(k);
    } else if (!classSn.isEmpty()) {
        sql += QStringLiteral(" and a.gc_sn=? ");
        p << classSn;
    }
    if (!showDisabled) sql += QStringLiteral(" and g_jy=0 ");
    return openSelect(sql + QStringLiteral(" order by a.g_sn"), p);
}
