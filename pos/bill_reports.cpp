/*
 * Builds the SQL of the POS sales reports as BoundSql, with every user value bound rather than
 * spliced in. Each builder starts from "where 1=1", so the helpers can always append fragments
 * beginning with " and ". They add nothing when their value is empty. Every query is limited to
 * the user's own warehouses through ownWarehousesCondition.
 */
#include "pos/bill_reports.h"
#include "base/text_safe.h"

namespace pos {
namespace {

QString period(BoundSql &b, const QString &from, const QString &until)
{
    // Half-open range: rows at from are included, rows at until are not.
    return QStringLiteral(" and n.pos_xsrq>=%1 and n.pos_xsrq<%2 ").arg(b.bind(from), b.bind(until));
}

QString equals(BoundSql &b, const QString &col, const QString &value)
{
    // An empty value adds no condition, so an empty salesman or cashier means all of them.
    return value.isEmpty() ? QString() : QStringLiteral(" and %1=%2 ").arg(col, b.bind(value));
}

// " and (c1 like ?k or c2 like ?k ...)" for a key as typed; "" for none.
QString contains(BoundSql &b, const QString &key, const QStringList &cols)
{
    const QString k = sqlSafe(key.trimmed());
    if (k.isEmpty()) return QString();
    // One bound pattern is shared by every column: the key "01" becomes "%01%" and is matched with
    // or against each listed column.
    const QString v = b.bind(QLatin1Char('%') + k + QLatin1Char('%'));
    QStringList parts;
    for (const QString &c : cols) parts << c + QStringLiteral(" like ") + v;
    return QStringLiteral(" and (") + parts.join(QStringLiteral(" or ")) + QStringLiteral(") ");
}

// Leaves out bills whose note is 'gd'. ifnull keeps bills with no note. The journal queries do not
// append it, so their lists include those bills.
const char *const kNotHeld = " and ifnull(n.pos_note,'')<>'gd' ";

} // namespace

BoundSql journalBillsSql(const QString &from, const QString &until, const QString &salesman, const QString &cashier)
{
    BoundSql b;
    b.sql = QStringLiteral("select n.*,u.u_name,c.ck_name,h.hy_bh,h.hy_name from jxc_posxsd n left join jxc_user u on "
                           "u.u_sn=n.u_sn left join jxc_ckxx c on c.ck_sn=n.ck_sn left join jxc_hyxx h on h.hy_sn=n.hy_sn "
                           "where 1=1") +
            period(b, from, until) + ownWarehousesCondition(b, QStringLiteral("n.ck_sn")) +
            equals(b, QStringLiteral("n.u_sn"), salesman) + equals(b, QStringLiteral("n.a_name"), cashier) +
            QStringLiteral(" order by n.pos_xsrq desc,n.id desc");
    return b;
}

BoundSql journalLinesSql(const QString &from, const QString &until, const QString &key)
{
    BoundSql b;
    b.sql = QStringLiteral("select m.id,m.gl_djh,m.g_sn,m.pos_dj,m.pos_sl,m.pos_zje,m.a_name,m.pos_dzl,m.pos_zhje,m.dw_name,"
                           "m.g_xlh,m.pos_lsj,m.pos_zsl,m.g_sptm,m.t_ph,m.t_yxq,m.pos_cbj,m.pos_zcb,"
                           "g.g_name||ifnull(m.t_zp,'') as g_name,g.gg_name,g.color_name,n.pos_xsrq,n.hy_sn,h.hy_bh,h.hy_name "
                           "from jxc_posxssp m join jxc_posxsd n on n.gl_djh=m.gl_djh left join jxc_goods g on g.g_sn=m.g_sn "
                           "left join jxc_hyxx h on h.hy_sn=n.hy_sn where 1=1") +
            period(b, from, until) + ownWarehousesCondition(b, QStringLiteral("n.ck_sn")) +
            contains(b, key, {QStringLiteral("m.gl_djh"), QStringLiteral("h.hy_bh"), QStringLiteral("h.hy_name"),
                              QStringLiteral("m.g_sn"), QStringLiteral("g.g_name||ifnull(m.t_zp,'')")}) +
            QStringLiteral(" order by n.pos_xsrq desc,m.id");
    return b;
}

BoundSql productSalesSql(const QString &from, const QString &until, const QString &key)
{
    BoundSql b;
    b.sql = QStringLiteral("select m.g_sn,max(g.g_name) as gname,sum(m.pos_sl) as sl,sum(m.pos_zje) as zje from jxc_posxssp m "
                           "join jxc_posxsd n on n.gl_djh=m.gl_djh join jxc_goods g on g.g_sn=m.g_sn where 1=1") +
            QLatin1String(kNotHeld) + period(b, from, until) + ownWarehousesCondition(b, QStringLiteral("n.ck_sn")) +
            contains(b, key, {QStringLiteral("g.g_name"), QStringLiteral("g.g_jm"), QStringLiteral("g.g_sn")}) +
            QStringLiteral(" group by m.g_sn order by m.g_sn");
    return b;
}

BoundSql productLinesSql(const QString &gSn, const QString &from, const QString &until, const QString &cashier)
{
    BoundSql b;
    b.sql = QStringLiteral("select m.*,n.pos_xsrq from jxc_posxssp m join jxc_posxsd n on n.gl_djh=m.gl_djh where m.g_sn=") +
            b.bind(gSn) + QLatin1String(kNotHeld) + period(b, from, until) +
            ownWarehousesCondition(b, QStringLiteral("n.ck_sn")) + equals(b, QStringLiteral("m.a_name"), cashier) +
            QStringLiteral(" order by n.pos_xsrq desc,m.id");
    return b;
}

BoundSql rankingSql(RankingBy by, const QString &from, const QString &until, const QString &filter)
{
    BoundSql b;
    // lrl is margin as a percentage of the amount, rounded to two decimals: a profit of 30 on an
    // amount of 120 gives 25.00. A zero total amount gives 0 instead of dividing by zero.
    const QString sums = QStringLiteral("sum(a.gl_sl) as sl,sum(a.gl_zje) as zje,sum(a.gl_lr) as lr,case when sum(a.gl_zje)<>0 then "
                                        "round(sum(a.gl_lr)*100.0/sum(a.gl_zje),2) else 0 end as lrl");
    // A product without a class (or of a class deleted meanwhile) counts under "未分类".
    const QString joins = by == RankingBy::ProductClass ? QStringLiteral(" left join jxc_goods g on g.g_sn=a.g_sn left join "
                                                                         "jxc_goodsclass c on c.gc_sn=g.gc_sn and c.gc_sn<>''")
                                                        : QString();
    // Only rows flagged xs or xt, with gl_fdmc '99', inside the half-open date range and with an
    // existing warehouse, are summed.
    const QString rows = QStringLiteral(" from jxc_goodslist a join jxc_ckxx d on d.ck_sn=a.ck_sn%1 where a.gl_flag in ('xs','xt') and "
                                        "a.gl_fdmc='99' and a.gl_kdrq>=%2 and a.gl_kdrq<%3 ")
                             .arg(joins, b.bind(from), b.bind(until)) +
                         ownWarehousesCondition(b, QStringLiteral("a.ck_sn"));
    switch (by) {
    case RankingBy::Product:
        b.sql = QStringLiteral("select a.g_sn,max(a.g_name) as gname,") + sums + rows +
                contains(b, filter, {QStringLiteral("a.g_sn"), QStringLiteral("a.g_name"), QStringLiteral("a.g_jm")}) +
                QStringLiteral(" group by a.g_sn order by a.g_sn");
        break;
    case RankingBy::Cashier:
        // Totals per cashier name, then inner-joins the admin table, so names without an admin
        // record drop out. Results are sorted by margin, highest first.
        b.sql = QStringLiteral("select s.*,m.a_sn from (select a.a_name,") + sums + rows + equals(b, QStringLiteral("a.a_name"), filter) +
                QStringLiteral(" group by a.a_name) s join jxc_admin m on m.a_name=s.a_name order by s.lrl desc,s.a_name");
        break;
    case RankingBy::ProductClass:
        // A class code of '' in the join finds no class, so such products group under '' with the
        // name 未分类. The filter matches class codes that start with it.
        b.sql = QStringLiteral("select ifnull(c.gc_sn,'') as gc_sn,ifnull(max(c.gc_name),'未分类') as gcname,") + sums + rows +
                (filter.isEmpty() ? QString() : QStringLiteral(" and c.gc_sn like ") + b.bind(filter + QLatin1Char('%'))) +
                QStringLiteral(" group by ifnull(c.gc_sn,'') order by lrl desc,1");
        break;
    }
    return b;
}

} // namespace pos
