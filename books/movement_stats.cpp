/*
 * Builds, without running them, the SELECT statements of the movement statistics windows from a
 * MovementQuery. Each public builder starts an empty BoundSql, writes its select text and appends
 * the shared conditions (period, counterparty, warehouse, key, class), each binding its values
 * through the same BoundSql as it is called. The helpers are called in the order their text stands
 * in the statement. The two summaries group the ledger rows in an inner select and join product,
 * class and counterparty outside it, so the class condition is bound after every inner one.
 */
#include "books/movement_stats.h"
#include "base/text_safe.h"

namespace {

// The ledger columns the windows show or read (not a.*: a year of sales is
// a long list, and every column more is loaded for every row).
const QString kRowColumns = QStringLiteral(
    "a.id,a.gl_flag,a.gl_djh,a.gl_kdrq,a.g_sn,a.g_name,a.g_jm,a.dw_name,a.gg_name,a.color_name,a.gl_dj,a.gl_sl,"
    "a.gl_zje,a.gl_je,a.gl_dzl,a.gl_tax,a.gl_taxdj,a.gl_taxje,a.gl_cbj,a.gl_zcb,a.gl_lr,a.ghs_sn,a.ghs_name,a.ck_sn,"
    "a.ck_name,a.u_name,a.gl_bz,a.gl_note,a.t_scrq,a.t_ph,a.t_yxq,a.t_mjph");

// "'xs','xt'": the kinds are the windows' own constants, never typed text.
QString kindList(const QStringList &kinds)
{
    QStringList quoted;
    for (const QString &k : kinds) quoted << QLatin1Char('\'') + k + QLatin1Char('\'');
    return quoted.join(QLatin1Char(','));
}

QString kindsIn(const QString &col, const QStringList &kinds)
{
    // An empty list gives "0=1", so the condition matches no row instead of producing "in ()",
    // which is not valid SQL.
    if (kinds.isEmpty()) return QStringLiteral("0=1");
    return col + QStringLiteral(" in (") + kindList(kinds) + QLatin1Char(')');
}

// The counterparty: every one of both lists, a department's kinds, or a
// trading partner's.
QString partnerCondition(BoundSql &b, const MovementQuery &q, const QString &t)
{
    const QString flag = t + QStringLiteral("gl_flag"), sn = t + QStringLiteral("ghs_sn");
    // No counterparty chosen: rows of any kind in either list, so kinds in neither list never
    // appear.
    if (q.partner.isEmpty())
        return QStringLiteral(" and (") + kindsIn(flag, q.tradeKinds + q.deptKinds) + QStringLiteral(") ");
    // A department is kept in ghs_sn like a trading partner, so "d" followed by a code checks the
    // code after the "d" against ghs_sn among the department kinds only.
    if (q.partner.startsWith(QLatin1Char('d')))
        return QStringLiteral(" and ") + kindsIn(flag, q.deptKinds) + QStringLiteral(" and ") + sn + QLatin1Char('=') +
               b.bind(q.partner.mid(1)) + QLatin1Char(' ');
    // Any other code is a trading partner and is checked among the trading kinds only, so a
    // department with the same code brings in none of its rows.
    return QStringLiteral(" and ") + kindsIn(flag, q.tradeKinds) + QStringLiteral(" and ") + sn + QLatin1Char('=') +
           b.bind(q.partner) + QLatin1Char(' ');
}

QString periodCondition(BoundSql &b, const MovementQuery &q, const QString &t)
{
    // %1 is the alias and appears twice; the upper bound is strict, which makes the period
    // half-open.
    return QStringLiteral(" and %1gl_kdrq>=%2 and %1gl_kdrq<%3 ").arg(t, b.bind(q.from), b.bind(q.until));
}

QString warehouseCondition(BoundSql &b, const MovementQuery &q, const QString &t)
{
    // The operator's own-warehouse condition is always added; a chosen warehouse only narrows it
    // further.
    QString s = ownWarehousesCondition(b, t + QStringLiteral("ck_sn"));
    if (!q.warehouse.isEmpty()) s += QStringLiteral(" and ") + t + QStringLiteral("ck_sn=") + b.bind(q.warehouse) + QLatin1Char(' ');
    return s;
}

// The key over the window's columns, "%key%" bound once.
QString keyCondition(BoundSql &b, const MovementQuery &q)
{
    // The key is trimmed before it is made SQL-safe; a blank key or a window without key columns
    // adds no condition at all.
    const QString key = sqlSafe(q.key.trimmed());
    if (key.isEmpty() || q.keyColumns.isEmpty()) return QString();
    const QString v = b.bind(QLatin1Char('%') + key + QLatin1Char('%'));
    QStringList parts;
    // The key matches when it occurs anywhere in any one of the columns, so the column conditions
    // are joined with "or".
    for (const QString &c : q.keyColumns) parts << c + QStringLiteral(" like ") + v;
    return QStringLiteral(" and (") + parts.join(QStringLiteral(" or ")) + QStringLiteral(") ");
}

QString classCondition(BoundSql &b, const MovementQuery &q, const QString &col)
{
    if (q.classCode.isEmpty()) return QString();
    // A prefix match: a class code such as "01" also takes "0102" and every deeper code that
    // starts with it.
    return QStringLiteral(" and ") + col + QStringLiteral(" like ") + b.bind(q.classCode + QLatin1Char('%')) + QLatin1Char(' ');
}

// profit × 100 / amount, 0 when the amount is 0 (within the stored decimals).
QString rate(const QString &profit, const QString &amount)
{
    // A null profit counts as 0 and a null amount falls to the else branch; for example a profit
    // of 25 on an amount of 200 gives 12.5.
    return QStringLiteral("case when abs(coalesce(%2,0))>=0.000000005 then coalesce(%1,0)*100.0/%2 else 0 end")
        .arg(profit, amount);
}

} // namespace

BoundSql movementRowsSql(const MovementQuery &q)
{
    BoundSql b;
    // With needProduct the inner joins drop rows whose product or class is gone; otherwise left
    // joins keep them, with the product columns null.
    const QString join = q.needProduct ? QStringLiteral(" join ") : QStringLiteral(" left join ");
    // The customer join is limited to xs and xt rows, so the ghs_sn of other kinds never picks up
    // a customer row; zje and glcbj both carry gl_zcb under the names the windows read.
    b.sql = QStringLiteral("select ") + kRowColumns + QStringLiteral(",c.gc_name,d.g_bz,d.g_sccs,e.kh_address,e.kh_tele,e.z_name,"
                           "a.gl_zcb as zje,a.gl_zcb as glcbj,a.gl_lr as xslr,") +
            rate(QStringLiteral("a.gl_lr"), QStringLiteral("a.gl_zje")) +
            QStringLiteral(" as lrl from jxc_goodslist a") + join + QStringLiteral("jxc_goods d on d.g_sn=a.g_sn") + join +
            QStringLiteral("jxc_goodsclass c on c.gc_sn=d.gc_sn"
                           " left join jxc_khxx e on a.gl_flag in ('xs','xt') and e.kh_sn=a.ghs_sn"
                           " where a.gl_djh<>''");
    b.sql += periodCondition(b, q, QStringLiteral("a."));
    b.sql += partnerCondition(b, q, QStringLiteral("a."));
    // Rows of the listed kinds pass only when the customer join found a row; rows of every other
    // kind pass by the "not in" branch.
    if (!q.needCustomerFor.isEmpty())
        b.sql += QStringLiteral(" and (not ") + kindsIn(QStringLiteral("a.gl_flag"), q.needCustomerFor) +
                 QStringLiteral(" or e.kh_sn is not null) ");
    if (!q.handler.isEmpty()) b.sql += QStringLiteral(" and a.u_name=") + b.bind(q.handler) + QLatin1Char(' ');
    b.sql += classCondition(b, q, QStringLiteral("d.gc_sn"));
    b.sql += warehouseCondition(b, q, QStringLiteral("a."));
    b.sql += keyCondition(b, q);
    b.sql += q.latestFirst ? QStringLiteral(" order by a.id desc") : QStringLiteral(" order by a.gl_kdrq desc,a.id");
    return b;
}

BoundSql shipmentCostSummarySql(const MovementQuery &q)
{
    BoundSql b;
    // Quantity and cost are summed per product, kind and counterparty code, so two counterparties
    // with one name stay apart and max() picks one of the names their rows carry.
    QString inner = QStringLiteral("select a.g_sn,a.ghs_sn,a.gl_flag,max(a.ghs_name) as ghs_name,sum(a.gl_sl) as zsl,"
                                   "sum(a.gl_zcb) as zje from jxc_goodslist a where 1=1");
    inner += periodCondition(b, q, QStringLiteral("a."));
    inner += partnerCondition(b, q, QStringLiteral("a."));
    inner += warehouseCondition(b, q, QStringLiteral("a."));
    inner += QStringLiteral(" group by a.g_sn,a.gl_flag,a.ghs_sn");
    // The counterparty's name as it stands now, else as its rows carry it.
    b.sql = QStringLiteral("select x.ghs_sn,x.gl_flag,coalesce(case when ") + kindsIn(QStringLiteral("x.gl_flag"), q.deptKinds) +
            QStringLiteral(" then (select de_name from jxc_dept where de_sn=x.ghs_sn)"
                           " else (select kh_name from jxc_khxx where kh_sn=x.ghs_sn) end,x.ghs_name) as ghs_name,"
                           "x.g_sn,d.g_name,c.gc_name,d.dw_name,d.gg_name,d.color_name,x.zsl,x.zje from (") +
            inner +
            QStringLiteral(") x join jxc_goods d on d.g_sn=x.g_sn join jxc_goodsclass c on c.gc_sn=d.gc_sn where 1=1");
    // The class is checked on the outer query, against the product's current class.
    b.sql += classCondition(b, q, QStringLiteral("d.gc_sn"));
    b.sql += QStringLiteral(" order by x.g_sn,x.gl_flag,x.ghs_sn");
    return b;
}

BoundSql salesMarginSummarySql(const MovementQuery &q)
{
    BoundSql b;
    QString inner = QStringLiteral("select a.g_sn,a.ghs_sn,sum(a.gl_zcb) as glzcb,sum(a.gl_sl) as zsl,sum(a.gl_zje) as zje,"
                                   "sum(a.gl_lr) as zlr from jxc_goodslist a where 1=1");
    inner += periodCondition(b, q, QStringLiteral("a."));
    inner += partnerCondition(b, q, QStringLiteral("a."));
    inner += warehouseCondition(b, q, QStringLiteral("a."));
    inner += keyCondition(b, q);
    inner += QStringLiteral(" group by a.g_sn,a.ghs_sn");
    // The inner join to jxc_khxx keeps only customers still present. The rate comes from the sums,
    // not from row rates: profits 10 and 30 on amounts 100 and 100 give 40 × 100 / 200 = 20.
    b.sql = QStringLiteral("select e.kh_name,e.kh_address,e.kh_tele,x.g_sn,d.g_name,c.gc_name,d.dw_name,d.gg_name,"
                           "d.color_name,x.ghs_sn,x.zsl,x.zje,x.glzcb,x.zlr,") +
            rate(QStringLiteral("x.zlr"), QStringLiteral("x.zje")) + QStringLiteral(" as lrl from (") + inner +
            QStringLiteral(") x join jxc_goods d on d.g_sn=x.g_sn join jxc_goodsclass c on c.gc_sn=d.gc_sn"
                           " join jxc_khxx e on e.kh_sn=x.ghs_sn where 1=1");
    b.sql += classCondition(b, q, QStringLiteral("d.gc_sn"));
    // Product codes descending, then customer code.
    b.sql += QStringLiteral(" order by x.g_sn desc,x.ghs_sn");
    return b;
}
