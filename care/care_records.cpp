/*
 * Maintenance and service records are collected in a per-run cart, checked, and saved from it,
 * using plain SQL through the shared connection. The cart lives in jxc_tempspxf, scoped by
 * operator name and a run tag that starts with kTagPrefix. Lines are added to it from one of two
 * batch lists: a warehouse's stock (openStockBatches) or a customer's sales (openSoldBatches).
 * batchAt reads a batch from the list's current row, and stockBatchInfo or productInfo fill the
 * line dialog. The refusal checks run before saveMaintenance or saveService, which copy every cart
 * line into the record table and empty the cart in one transaction.
 */
#include "care/care_records.h"
#include "base/numbers.h"
#include "base/text_safe.h"
#include "books/combos.h"
#include "books/data_module.h"
#include "books/line_owner.h"
#include "books/login_state.h"
#include "books/rights.h"
#include "ui/dataset.h"

#include <cmath>

namespace {
// Marks cart tags as belonging to these forms. clear() reads the part after this prefix, up to the
// next colon, as the workstation part of the tag.
const QString kTagPrefix = QStringLiteral("care:");

// The product columns both batch lists show. They are shared so both lists give the grids the same
// field names.
const QString kBatchCols = QStringLiteral(
    "g.g_sn,g.g_name,g.g_jm,g.dw_name,g.gg_name,g.g_sccs");
// A null g_jy counts as 0, so products with no flag stay in the lists.
const QString kProductKept = QStringLiteral("coalesce(g.g_jy,0)=0 and g.g_sn<>'00000000'");
} // namespace

// ---------------------------------------------------------------- cart

CareCart CareCart::thisRun() { return {adminName, kTagPrefix + workstationRunTag()}; }

// The table name is set before open so the dataset knows which table its rows come from. Lines are
// matched by both operator name and tag, which keeps other runs' lines out.
void CareCart::open(Dataset &q) const
{
    q.setTable(QStringLiteral("jxc_tempspxf"));
    q.open(QStringLiteral("select c.id,c.g_sn,g.g_name,g.dw_name,g.color_name,c.ts_sl,c.t_ph,c.t_scrq,c.t_yxq,c.t_mjph "
                          "from jxc_tempspxf c left join jxc_goods g on g.g_sn=c.g_sn "
                          "where c.a_name=? and c.ts_bz2=? order by c.id desc"),
           {operatorName, tag});
}

// Counts from the database on each call, not from an open dataset. The refusal checks rely on
// this.
int CareCart::count() const
{
    return queryScalar(QStringLiteral("select count(*) from jxc_tempspxf where a_name=? and ts_bz2=?"), {operatorName, tag})
        .toInt();
}

// The coalesce makes a stored null batch number or expiry match an empty value passed in. For
// example, a CareBatch with ph "" finds a line whose t_ph is null.
bool CareCart::has(const CareBatch &b) const
{
    return !queryScalar(QStringLiteral("select id from jxc_tempspxf where a_name=? and ts_bz2=? and g_sn=? and "
                                       "coalesce(t_ph,'')=? and coalesce(t_yxq,'')=? limit 1"),
                        {operatorName, tag, b.gSn, b.ph, b.yxq})
                .isEmpty();
}

// The duplicate check and the insert share one transaction. Without it, two quick adds of one
// batch could both pass has(). On a duplicate the function returns before commit and writes
// nothing.
bool CareCart::add(const CareBatch &b, double qty) const
{
    Transaction tx(db());
    if (has(b)) return false;
    execSql(QStringLiteral("insert into jxc_tempspxf (a_name,ts_bz2,a_owner,g_sn,ts_sl,t_ph,t_mjph,t_scrq,t_yxq) "
                           "values (?,?,?,?,?,?,?,?,?)"),
            {operatorName, tag, lineOwner(), b.gSn, qty, b.ph, b.mjph, b.scrq, b.yxq});
    tx.commit();
    return true;
}

// The id is matched together with operator and tag, so an id from another run's cart changes
// nothing.
void CareCart::setQty(qlonglong id, double qty) const
{
    execSql(QStringLiteral("update jxc_tempspxf set ts_sl=? where id=? and a_name=? and ts_bz2=?"), {qty, id, operatorName, tag});
}

// As with setQty, only a line of this cart can be removed by its id.
void CareCart::remove(qlonglong id) const
{
    execSql(QStringLiteral("delete from jxc_tempspxf where id=? and a_name=? and ts_bz2=?"), {id, operatorName, tag});
}

// The delete of this cart and of abandoned carts happen in one transaction.
void CareCart::clear() const
{
    Transaction tx(db());
    execSql(QStringLiteral("delete from jxc_tempspxf where a_name=? and ts_bz2=?"), {operatorName, tag});
    // One copy of the program runs per workstation: carts of its earlier runs are abandoned.
    const int colon = tag.indexOf(QLatin1Char(':'), kTagPrefix.size());
    // Example: for a tag such as "care:A:7", colon is 6 and prefix is "care:A:". Lines tagged
    // "care:A:3" are deleted, while "care:A:7" (already emptied) and "care:B:3" are kept. A tag
    // without a second colon skips this step.
    if (tag.startsWith(kTagPrefix) && colon > 0) {
        const QString prefix = tag.left(colon + 1);
        execSql(QStringLiteral("delete from jxc_tempspxf where substr(ts_bz2,1,?)=? and ts_bz2<>?"),
                {prefix.size(), prefix, tag});
    }
    tx.commit();
}

// ---------------------------------------------------------------- batch lists

void openStockBatches(Dataset &q, const QString &ckSn, const std::optional<QString> &gcSn)
{
    // ckSn is the first placeholder. gcSn is appended only when given, in the same order its " and
    // g.gc_sn=?" is appended.
    Params p{ckSn};
    // t.id is selected so each stock row keeps its own identity. Zero and negative quantities are
    // not filtered out.
    QString sql = QStringLiteral("select t.id,t.t_sl as kc_sl,t.t_yxq,t.t_ph,t.t_scrq,t.t_mjph,") + kBatchCols +
                  QStringLiteral(" from jxc_tkc t join jxc_goods g on g.g_sn=t.g_sn where t.ck_sn=? and ") + kProductKept;
    if (gcSn) {
        sql += QStringLiteral(" and g.gc_sn=?");
        p << *gcSn;
    }
    sql += QStringLiteral(" order by g.g_sn,t.id");
    q.setTable(QStringLiteral("jxc_tkc"));
    q.open(sql, p);
}

// Rows come from sales lines, so there is no stock id. distinct merges lines that repeat the same
// batch and quantity.
void openSoldBatches(Dataset &q, const QString &khSn, const std::optional<QString> &gcSn)
{
    Params p{khSn};
    QString sql = QStringLiteral("select distinct s.ls_zsl as kc_sl,s.t_yxq,s.t_ph,s.t_scrq,s.t_mjph,") + kBatchCols +
                  QStringLiteral(" from jxc_lsxsd d join jxc_lsxssp s on s.gl_djh=d.gl_djh join jxc_goods g on g.g_sn=s.g_sn "
                                 "where d.kh_sn=? and d.ls_status=1 and ") +
                  kProductKept;
    if (gcSn) {
        sql += QStringLiteral(" and g.gc_sn=?");
        p << *gcSn;
    }
    // Ordering by kc_sl last keeps the rows of one batch sold in different quantities next to each
    // other.
    sql += QStringLiteral(" order by g.g_sn,s.t_ph,s.t_yxq,kc_sl");
    q.setTable(QStringLiteral("jxc_lsxssp"));
    q.open(sql, p);
}

// The values are read from the dataset's current row, in CareBatch's field order: gSn, ph, mjph,
// scrq, yxq. Reordering the struct would silently swap fields.
CareBatch batchAt(const Dataset &q)
{
    return {q.text(QStringLiteral("g_sn")), q.text(QStringLiteral("t_ph")), q.text(QStringLiteral("t_mjph")),
            q.text(QStringLiteral("t_scrq")), q.text(QStringLiteral("t_yxq"))};
}

namespace {
// Only the first row is used. An empty result gives a default info with an empty gSn and kcSl 0,
// which stockBatchInfo uses as its "not found" signal.
CareBatchInfo infoOf(const ResultSet &rs)
{
    CareBatchInfo i;
    if (rs.isEmpty()) return i;
    i.gSn = rs.text(0, QStringLiteral("g_sn"));
    i.gName = rs.text(0, QStringLiteral("g_name"));
    i.ggName = rs.text(0, QStringLiteral("gg_name"));
    i.dwName = rs.text(0, QStringLiteral("dw_name"));
    i.colorName = rs.text(0, QStringLiteral("color_name"));
    i.sccs = rs.text(0, QStringLiteral("g_sccs"));
    i.bz = rs.text(0, QStringLiteral("g_bz"));
    // kcSl is read only when the query selected kc_sl. productInfo's query does not select it, so
    // there kcSl stays 0.
    if (rs.col(QStringLiteral("kc_sl")) >= 0) i.kcSl = rs.num(0, QStringLiteral("kc_sl"));
    return i;
}
const QString kInfoCols = QStringLiteral("g.g_sn,g.g_name,g.gg_name,g.dw_name,g.color_name,g.g_sccs,g.g_bz");
} // namespace

CareBatchInfo stockBatchInfo(const QString &ckSn, const CareBatch &b)
{
    // The batch is matched the same way as in CareCart::has: empty batch number or expiry matches
    // null. When several stock rows match, the lowest id wins.
    CareBatchInfo i = infoOf(openSelect(QStringLiteral("select t.t_sl as kc_sl,") + kInfoCols +
                                            QStringLiteral(" from jxc_tkc t join jxc_goods g on g.g_sn=t.g_sn where t.ck_sn=? "
                                                           "and t.g_sn=? and coalesce(t.t_ph,'')=? and coalesce(t.t_yxq,'')=? "
                                                           "order by t.id limit 1"),
                                        {ckSn, b.gSn, b.ph, b.yxq}));
    // With no stock row for the batch, the dialog still gets the product data, with a stock of 0.
    if (i.gSn.isEmpty()) i = productInfo(b.gSn);
    return i;
}

CareBatchInfo productInfo(const QString &gSn)
{
    return infoOf(openSelect(QStringLiteral("select ") + kInfoCols + QStringLiteral(" from jxc_goods g where g.g_sn=?"), {gSn}));
}

ResultSet careWarehouses()
{
    // This branch applies only when cs_cgyh is "1" and the operator is not in the administrator's
    // role. Everyone else gets every warehouse.
    if (csCgyh == QLatin1String("1") && roleSn != kAdminRole)
        return openSelect(QStringLiteral("select ck_name,ck_sn from jxc_ckxx where ") + operatorListedIn() +
                              QStringLiteral(" order by id"),
                          {adminSn.trimmed()});
    return openSelect(QStringLiteral("select ck_name,ck_sn from jxc_ckxx order by id"));
}

// qty is written only on success, so on a refusal the caller's value is left as it was.
QString parseCareQty(const QString &text, double &qty)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v)) return kCareQtyNotNumber;
    if (v < 0) return kCareNegativeQty;
    // Example: "3.14159" is stored as 3.14.
    qty = roundN(v, 2); // kept as the editors show it: two decimals
    return {};
}

// Backslashes are doubled first. Otherwise the backslashes added before '%' and '_' would be
// doubled again. Example: "5%_a\b" becomes "5\%\_a\\b".
QString likeEscaped(const QString &text)
{
    QString e = text;
    e.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('%'), QStringLiteral("\\%")).replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return e;
}

// ---------------------------------------------------------------- saving

QString maintenanceRefusal(const CareCart &cart, const QString &wgzl, const QString &csjg)
{
    // The checks stop at the first failure, empty cart first. An empty cart therefore wins over
    // empty texts.
    if (cart.count() == 0) return kYhjlEmpty;
    if (wgzl.trimmed().isEmpty()) return kYhjlNoWgzl;
    if (csjg.trimmed().isEmpty()) return kYhjlNoCsjg;
    return {};
}

QString serviceRefusal(const CareCart &cart, const QString &nr, const QString &cljg)
{
    if (cart.count() == 0) return kFwjlEmpty;
    if (nr.trimmed().isEmpty()) return kFwjlNoNr;
    if (cljg.trimmed().isEmpty()) return kFwjlNoCljg;
    return {};
}

namespace {
// Texts are trimmed before sqlSafe, so leading and trailing blanks are never stored.
QString safe(const QString &s) { return sqlSafe(s.trimmed()); }

// The worker's name now by his code (first parameter), else the name shown (second).
const QString kWorkerName = QStringLiteral("coalesce((select az_name from jxc_azg where az_sn=?),?)");

// The operator and tag are appended last because the WHERE clause added here holds the final two
// placeholders. The insert's own values must therefore come first in the caller's list.
int copyCart(const CareCart &cart, const QString &insert, Params values)
{
    Transaction tx(db());
    values << cart.operatorName << cart.tag;
    // n is what execSql returns for the insert, and it is passed back as the number of records
    // written.
    const int n = execSql(insert + QStringLiteral(" from jxc_tempspxf where a_name=? and ts_bz2=? order by g_sn,id"), values);
    // The cart is emptied in the same transaction as the copy, so a line is never both saved and
    // still in the cart.
    execSql(QStringLiteral("delete from jxc_tempspxf where a_name=? and ts_bz2=?"), {cart.operatorName, cart.tag});
    tx.commit();
    return n;
}
} // namespace

// Values line up with the placeholders: seven select values, then azSn and azName for
// kWorkerName's two placeholders. copyCart then adds operator and tag. The date and ckSn are
// stored without sqlSafe.
int saveMaintenance(const CareCart &cart, const MaintenanceFields &f)
{
    return copyCart(cart,
                    QStringLiteral("insert into jxc_yhjl (yh_rq,yh_wgzl,yh_wd,yh_sd,yh_csjg,ck_sn,a_name,az_name,yh_sl,g_sn,"
                                   "t_ph,t_mjph,t_scrq,t_yxq) select ?,?,?,?,?,?,?,") +
                        kWorkerName + QStringLiteral(",ts_sl,g_sn,t_ph,t_mjph,t_scrq,t_yxq"),
                    {f.date, safe(f.wgzl), safe(f.wd), safe(f.sd), safe(f.csjg), f.ckSn, cart.operatorName, f.azSn, f.azName});
}

// As in saveMaintenance, but with five select values before the worker's code and shown name.
int saveService(const CareCart &cart, const ServiceFields &f)
{
    return copyCart(cart,
                    QStringLiteral("insert into jxc_fwjl (fw_rq,fw_nr,fw_cljg,kh_sn,a_name,az_name,fw_sl,g_sn,t_ph,t_mjph,"
                                   "t_scrq,t_yxq) select ?,?,?,?,?,") +
                        kWorkerName + QStringLiteral(",ts_sl,g_sn,t_ph,t_mjph,t_scrq,t_yxq"),
                    {f.date, safe(f.nr), safe(f.cljg), f.khSn, cart.operatorName, f.azSn, f.azName});
}

// With no code chosen there is nothing to look up, and the shown name is returned without a query.
QString currentWorkerName(const QString &azSn, const QString &shown)
{
    if (azSn.isEmpty()) return shown;
    return queryScalar(QStringLiteral("select ") + kWorkerName, {azSn, shown});
}
