/*
 * Builds the SQL text and bound values behind the stock window's lists; each builder returns a
 * StockSelect whose params follow the order of the ? marks in sql. currentStockSelect joins
 * products to a per-product stock subquery, either summed over warehouses or read from one
 * warehouse's rows, and then appends the filter conditions. stockAtDateSelect picks, for each
 * stock row, its latest ledger row before a day's end. batchStockSelect lists batch rows with an
 * amount at the warehouse's cost. The QueryForm helpers append their own condition text and
 * values, so each call must come where its marks fall in the text.
 */
#include "stock/stock_queries.h"
#include "books/data_module.h"
#include "books/login_state.h"
#include "engine/post_env.h"
#include "ui/date_ranges.h"
#include "ui/query_form/query_form.h"

namespace {
// Decimal places as text for the %n slots of round().
QString n(int places) { return QString::number(places); }

// The only comparison operators qtyOp may splice into the statement; any other text, "" included,
// adds no quantity condition.
const QStringList kOperators = {QStringLiteral("="), QStringLiteral(">="), QStringLiteral("<="), QStringLiteral("<>"),
                                QStringLiteral(">"), QStringLiteral("<")};
} // namespace

StockSelect currentStockSelect(const StockFilter &f)
{
    // N is the places for costs, T for totals and Q for the fzkc column. The tiny 0.000000001
    // added before each round pushes a value stored just under a half over it: 2.675 held as
    // 2.67499999… rounds to 2.67 alone but to 2.68 with the addend.
    const QString N = n(csXsws), T = n(postenv::totalDecimals()), Q = n(cbjsNum);
    // Both "" and "-1" select every warehouse.
    const bool all = f.ckSn.isEmpty() || f.ckSn == QLatin1String("-1");
    StockSelect s;
    QString stock;
    QString cost, value;
    if (all) {
        // Sums over the stock rows of warehouses that still exist (the
        // operator's own when he is bound to them).
        stock = QStringLiteral("select k.g_sn,sum(k.kc_sl) as kcsl,sum(k.kc_zsl) as kczsl,sum(k.kc_xssl) as xssl,"
                               "sum(k.kc_zcb) as zje from jxc_kcsp k join jxc_ckxx w on w.ck_sn=k.ck_sn "
                               "where k.g_sn<>'00000000'");
        // Appends the warehouse condition on k.ck_sn to the subquery text and its values to
        // s.params. It goes before the group by, so it filters rows rather than groups, and its
        // values come first because the subquery sits before every later mark in the final
        // statement.
        QueryForm::warehouseCondition(QString(), QStringLiteral("k.ck_sn"), stock, s.params);
        stock += QStringLiteral(" group by k.g_sn");
        // The book stock divides the value, not the current stock; the
        // product's own average cost where the book stock sums to nothing.
        cost = QStringLiteral("case when b.kczsl<>0 then abs(round(b.zje*1.0/b.kczsl+0.000000001,%1)) else a.g_pjjj end").arg(N);
        value = QStringLiteral("round(b.zje+0.000000001,%1)").arg(T);
    } else {
        stock = QStringLiteral("select g_sn,kc_sl as kcsl,kc_zsl as kczsl,kc_xssl as xssl,kc_cbj,kc_zcb from jxc_kcsp "
                               "where ck_sn=? and g_sn<>'00000000'");
        // The warehouse is the first bound value, matching the subquery's only mark.
        s.params << f.ckSn;
        cost = QStringLiteral("round(b.kc_cbj+0.000000001,%1)").arg(N);
        value = QStringLiteral("round(b.kc_zcb+0.000000001,%1)").arg(T);
    }
    // The stock text fills %4 inside the from clause, so its marks precede those of the conditions
    // appended below. xszje is the sale price times the current stock, unrounded; fzkc is the
    // stock over g_zhxs, rounded to Q places.
    s.sql = QStringLiteral("select a.*,c.gc_name,b.kcsl,b.kczsl,b.xssl,%1 as cbjj,%2 as kczje,a.g_sj*b.kcsl as xszje,"
                           "round(b.kcsl*1.0/a.g_zhxs+0.000000001,%3) as fzkc "
                           "from jxc_goods a join (%4) b on b.g_sn=a.g_sn "
                           "left join jxc_goodsclass c on c.gc_sn=a.gc_sn where a.g_sn<>'00000000'")
                .arg(cost, value, Q, stock);
    QueryForm::classCondition({f.classSn, QString()}, QStringLiteral("a.gc_sn"), s.sql, s.params);
    QueryForm::keyCondition(f.key,
                            {QStringLiteral("a.g_sn"), QStringLiteral("a.g_jm"), QStringLiteral("a.g_name"),
                             QStringLiteral("a.g_sccs"), QStringLiteral("a.gg_name"), QStringLiteral("a.g_sptm"),
                             QStringLiteral("a.color_name")},
                            s.sql, s.params);
    // This tests the subquery's stock, so over all warehouses a product whose rows cancel to 0 is
    // hidden too.
    if (f.hideZero) s.sql += QStringLiteral(" and b.kcsl<>0");
    if (!f.showDisabled) s.sql += QStringLiteral(" and coalesce(a.g_jy,0)=0");
    if (!f.ghsSn.isEmpty()) {
        s.sql += QStringLiteral(" and a.ghs_sn=?");
        s.params << f.ghsSn;
    }
    if (kOperators.contains(f.qtyOp)) {
        // The operator is spliced in as text only after the whitelist check; the quantity itself
        // is bound.
        s.sql += QStringLiteral(" and b.kcsl") + f.qtyOp + QStringLiteral("?");
        s.params << f.qty;
    }
    s.sql += QStringLiteral(" order by a.g_sn");
    return s;
}

StockSelect stockAtDateSelect(const QString &ckSn, const QString &day, const QString &classSn, const QString &key)
{
    // Half-open: every row stamped before the next day began, so a row at
    // 23:59:30 of the day counts.
    const QString end = DateRange::dayAfter(day);
    StockSelect s;
    // Per stock row of the warehouse, its latest ledger row before the end
    // straight from the index on (g_sn, ck_sn, gl_kdrq).
    s.sql = QStringLiteral(
        "select a.g_sn,a.g_name,c.gc_name,a.dw_name,a.g_pjjj,k.kc_sl,k.kc_zsl,k.ck_sn,l.ck_name,a.gg_name,a.color_name,"
        "l.gl_pjjj,l.gl_kc,l.gl_kczje "
        "from jxc_kcsp k "
        "join jxc_goodslist l on l.id=(select x.id from jxc_goodslist x where x.g_sn=k.g_sn and x.ck_sn=k.ck_sn "
        "      and x.gl_kdrq<? order by x.gl_kdrq desc,x.id desc limit 1) "
        "join jxc_goods a on a.g_sn=k.g_sn "
        "left join jxc_goodsclass c on c.gc_sn=a.gc_sn "
        "where k.ck_sn=? and coalesce(a.g_jy,0)=0 and a.g_sn<>'00000000'");
    // Values in the order of the marks: the end bound inside the join's subquery comes before the
    // warehouse in the where clause. The inner join drops stock rows that have no ledger row
    // before the end, and disabled products are always left out.
    s.params << end << ckSn;
    // Class and key conditions follow, so their values come after end and ckSn; the key also
    // matches the ledger row's warehouse name.
    QueryForm::classCondition({classSn, QString()}, QStringLiteral("a.gc_sn"), s.sql, s.params);
    QueryForm::keyCondition(key,
                            {QStringLiteral("a.g_sn"), QStringLiteral("a.g_name"), QStringLiteral("a.g_jm"),
                             QStringLiteral("a.gg_name"), QStringLiteral("a.color_name"), QStringLiteral("l.ck_name")},
                            s.sql, s.params);
    s.sql += QStringLiteral(" order by a.g_sn");
    return s;
}

StockSelect batchStockSelect(const QString &ckSn, const QString &classSn, const QString &key, bool withZero)
{
    StockSelect s;
    // Each batch row is priced at its warehouse's current kc_cbj. With no jxc_kcsp row, the left
    // join leaves kc_cbj null and zje falls back to 0. The inner join on jxc_ckxx leaves out
    // batches whose warehouse has no jxc_ckxx row.
    s.sql = QStringLiteral(
                "select t.id,'' as gl_djh,a.g_sn,a.g_name,a.dw_name,a.gg_name,a.color_name,t.t_jhrq as gl_kdrq,t.t_sl,"
                "t.ck_sn,e.kc_cbj,coalesce(round(t.t_sl*e.kc_cbj+0.000000001,%1),0) as zje,c.gc_name,t.t_ph,t.t_scrq,"
                "t.t_yxq,t.t_mjph,w.ck_name,'' as dnote,a.g_sccs,a.g_bz,a.hj_name "
                "from jxc_tkc t join jxc_goods a on a.g_sn=t.g_sn "
                "left join jxc_goodsclass c on c.gc_sn=a.gc_sn "
                "join jxc_ckxx w on w.ck_sn=t.ck_sn "
                "left join jxc_kcsp e on e.g_sn=t.g_sn and e.ck_sn=t.ck_sn "
                "where coalesce(a.g_jy,0)=0 and a.g_sn<>'00000000'")
                .arg(n(postenv::totalDecimals()));
    // Without withZero only non-zero batches are listed, negative ones included.
    if (!withZero) s.sql += QStringLiteral(" and t.t_sl<>0");
    QueryForm::classCondition({classSn, QString()}, QStringLiteral("a.gc_sn"), s.sql, s.params);
    QueryForm::keyCondition(key, {QStringLiteral("a.g_sn"), QStringLiteral("a.g_jm"), QStringLiteral("a.g_name")}, s.sql,
                            s.params);
    // Appended last, so its values follow the class and key values; ckSn is handed on as given.
    QueryForm::warehouseCondition(ckSn, QStringLiteral("t.ck_sn"), s.sql, s.params);
    s.sql += QStringLiteral(" order by a.g_sn,t.id");
    return s;
}

// Removes every batch row whose quantity is exactly 0, in every warehouse.
void deleteEmptyBatches() { execSql(QStringLiteral("delete from jxc_tkc where t_sl=0")); }
