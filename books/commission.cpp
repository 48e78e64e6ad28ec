#include "books/commission.h"
#include "books/movement_kinds.h"

#include <QMap>
#include <QStringList>

namespace {

bool builds(const CommissionQuery &q, CommissionKinds k) { return q.kinds == CommissionKinds::All || q.kinds == k; }

// The "from ... where ..." of every source, each binding the period, the
// salesman, the warehouse restriction and the gift filter where it takes
// them. Summary and detail select from the same texts.
struct Sources {
    explicit Sources(const CommissionQuery &q, BoundSql &b) : q(q), b(b)
    {
        from = b.bind(q.from);
        until = b.bind(q.until);
        if (!q.salesman.isEmpty()) salesman = b.bind(q.salesman);
    }
    QString period(const QString &col) const { return QStringLiteral(" and %1>=%2 and %1<%3 ").arg(col, from, until); }
    QString ofSalesman(const QString &col) const
    {
        return salesman.isEmpty() ? QString() : QStringLiteral(" and %1=%2 ").arg(col, salesman);
    }
    QString gifts() const { return q.giftsExcluded ? QStringLiteral(" and x.g_name not like '%(赠品)' ") : QString(); }
    // Salesmen of the sales-money scheme (u, the staff row) and of the
    // profit scheme (x, a row of "sold", which carries its salesman's).
    static QString moneyScheme() { return QStringLiteral(" and u.u_tcfs=0 and u.u_tc>0 "); }
    static QString profitScheme() { return QStringLiteral(" and x.u_tcfs=1 and x.u_tc>0 "); }

    // Receivables of audited sales (doc "jxc_lsxsd", status "ls_status") or
    // returns; k: the receivable, d: the document, u: the salesman.
    // `joins` adds tables the caller reads beside them.
    QString receivablesOf(const char *doc, const char *status, const QString &joins = QString())
    {
        return QStringLiteral(" from jxc_ysyfk k join %1 d on d.gl_djh=k.gl_djh and d.%2=1 join jxc_user u on u.u_sn=k.u_sn %3 "
                              "where k.k_type='kh' ")
                   .arg(QLatin1String(doc), QLatin1String(status), joins) +
               period(QStringLiteral("k.k_rq")) + moneyScheme() + ownWarehousesCondition(b, QStringLiteral("d.ck_sn")) +
               ofSalesman(QStringLiteral("k.u_sn"));
    }
    // Registrations and collections of customers (no warehouse).
    QString registrations(const QString &joins = QString())
    {
        return QStringLiteral(" from jxc_ysyfk k join jxc_user u on u.u_sn=k.u_sn %1 where k.k_type='kh' and "
                              "k.k_djlx in ('YS','SK') ")
                   .arg(joins) +
               period(QStringLiteral("k.k_rq")) + moneyScheme() + ofSalesman(QStringLiteral("k.u_sn"));
    }
    // Lines of goods with a goods scheme on audited sales or returns of a
    // sales-money salesman (the header's); l: line, d: header, g: product.
    QString schemeLines(bool returns)
    {
        const QString lines = returns ? QStringLiteral("jxc_xsthsp") : QStringLiteral("jxc_lsxssp");
        const QString head = returns ? QStringLiteral("jxc_xsthd") : QStringLiteral("jxc_lsxsd");
        const QString status = returns ? QStringLiteral("th_status") : QStringLiteral("ls_status");
        const QString date = returns ? QStringLiteral("d.th_xsrq") : QStringLiteral("d.ls_xsrq");
        return QStringLiteral(" from %1 l join %2 d on d.gl_djh=l.gl_djh and d.%3=1 join jxc_goods g on g.g_sn=l.g_sn "
                              "join jxc_user u on u.u_sn=d.u_sn left join jxc_khxx c on c.kh_sn=d.kh_sn where ifnull(g.g_tclb,0)<>0 ")
                   .arg(lines, head, status) +
               (returns ? QString() : QStringLiteral(" and ifnull(l.t_zp,'')='' ")) + period(date) + moneyScheme() +
               ownWarehousesCondition(b, QStringLiteral("d.ck_sn")) + ofSalesman(QStringLiteral("d.u_sn"));
    }
    // Ledger rows of sales and returns, matched to the staff by name, with
    // their product's commission class and their salesman's scheme. They are
    // read from the ledger and joined once into "sold" (the rows no kind pays
    // on left out: a product without a class sold by a salesman without the
    // profit scheme), which every kind that pays on them reads: a year of
    // sales is neither read nor looked up once per kind.
    QString ledger(const QString &extra)
    {
        if (!with.contains(QLatin1String("sold")))
            with[QStringLiteral("sold")] =
                QStringLiteral("sold as materialized (select x.g_sn,x.g_name,x.dw_name,x.gg_name,x.color_name,x.gl_djh,x.gl_kdrq,"
                               "x.ghs_sn,x.ghs_name,x.gl_sl,x.gl_taxdj,x.gl_zje,x.gl_lr,x.gl_cbj,x.gl_zcb,x.gl_dj,x.gl_dzl,"
                               "x.gl_flag,u.u_sn,u.u_name,u.u_tcfs,u.u_tc,u.u_zdlr,ifnull(g.g_tclb,0) as g_tclb,g.g_tc "
                               "from jxc_goodslist x join jxc_goods g on g.g_sn=x.g_sn join jxc_user u on u.u_name=x.u_name "
                               "where x.gl_flag in ('xs','xt') and (ifnull(g.g_tclb,0)<>0 or (u.u_tcfs=1 and u.u_tc>0)) ") +
                period(QStringLiteral("x.gl_kdrq")) + ownWarehousesCondition(b, QStringLiteral("x.ck_sn")) +
                ofSalesman(QStringLiteral("u.u_sn")) + QLatin1Char(')');
        return QStringLiteral(" from sold x where 1=1 ") + extra + ofSalesman(QStringLiteral("x.u_sn"));
    }
    // The common table expressions the parts read ("with a as (...),b as (...) "), "" for none.
    QString withClause() const
    {
        return with.isEmpty() ? QString() : QStringLiteral("with ") + QStringList(with.values()).join(QLatin1Char(',')) + QLatin1Char(' ');
    }
    // The profit per unit the profit scheme pays on, and the minimum it must pass.
    static QString unitPrice() { return QStringLiteral("x.gl_dj*x.gl_dzl"); }
    static QString passesMinimum() { return QStringLiteral("(x.u_zdlr=0 or %1-x.gl_cbj>x.u_zdlr)").arg(unitPrice()); }
    QString profitRows()
    {
        return ledger(QStringLiteral(" and x.g_tclb=0 ") + profitScheme() + QStringLiteral(" and ") + passesMinimum() + gifts());
    }
    static QString commissionableProfit() { return QStringLiteral("(%1-x.gl_cbj-x.u_zdlr)*x.gl_sl").arg(unitPrice()); }
    // The till's: sales of the pseudo-product and of gifts that the minimum
    // kept out of the profit rows (those it let through count there).
    QString pseudoAndGiftRows()
    {
        return ledger(QStringLiteral(" and x.gl_flag='xs' and x.g_tclb=0 and (x.g_sn='%1' or x.g_name like '%(赠品)') ")
                          .arg(kPseudoProduct) +
                      profitScheme() + QStringLiteral(" and not ") + passesMinimum() + gifts());
    }
    QString goodsRows(int tclb, bool giftFilter)
    {
        return ledger(QStringLiteral(" and x.g_tclb=%1 ").arg(tclb) + (giftFilter ? gifts() : QString()));
    }

    const CommissionQuery &q;
    BoundSql &b;
    QString from, until, salesman;
    QMap<QString, QString> with; // name -> "name as (...)"
};

// The working rows of the sales-money scheme: salesman, due and received.
QString moneyRows(Sources &s)
{
    QStringList parts;
    parts << QStringLiteral("select u.u_sn,u.u_name,u.u_tc,k.k_yfje as due,k.k_sfje as received") +
                 s.receivablesOf("jxc_lsxsd", "ls_status");
    parts << QStringLiteral("select u.u_sn,u.u_name,u.u_tc,k.k_yfje,k.k_sfje") + s.receivablesOf("jxc_xsthd", "th_status");
    parts << QStringLiteral("select u.u_sn,u.u_name,u.u_tc,k.k_yfje,k.k_sfje") + s.registrations();
    parts << QStringLiteral("select u.u_sn,u.u_name,u.u_tc,-l.ls_zje,-l.ls_zje") + s.schemeLines(false);
    parts << QStringLiteral("select u.u_sn,u.u_name,u.u_tc,l.th_zje,l.th_zje") + s.schemeLines(true);
    return parts.join(QStringLiteral(" union all "));
}

// The unpaid part of a salesman's money rows, negative.
const char *kUnpaid = "-sum(due-received)";

} // namespace

BoundSql commissionSummarySql(const CommissionQuery &q)
{
    BoundSql b;
    Sources s(q, b);
    QStringList parts;
    const QString cols = QStringLiteral(" as g_sn,%1 as hz_txt1,'%2' as hz_txt2,'%3' as hz_flag,");
    // The money rows feed two kinds: read once.
    if (builds(q, CommissionKinds::SalesMoney)) {
        s.with[QStringLiteral("money")] = QStringLiteral("money as materialized (") + moneyRows(s) + QLatin1Char(')');
        const QString w = QStringLiteral("money");
        parts << QStringLiteral("select u_sn") + cols.arg(QStringLiteral("u_name"), QStringLiteral("业务员按销售额提成"), kCommissionSales) +
                     QStringLiteral("sum(due),sum(received),0,0,0,sum(received)*max(u_tc)*0.01,0,max(u_tc) from ") + w +
                     QStringLiteral(" group by u_sn");
        parts << QStringLiteral("select u_sn") + cols.arg(QStringLiteral("u_name"), QStringLiteral("业务员按销售额提成欠款"), kCommissionUnpaid) +
                     QStringLiteral("0,%1,0,0,0,%1*max(u_tc)*0.01,0,max(u_tc) from ").arg(QLatin1String(kUnpaid)) + w +
                     QStringLiteral(" group by u_sn having round(%1*max(u_tc)*0.01,8)<>0").arg(QLatin1String(kUnpaid));
    }
    if (builds(q, CommissionKinds::SalesProfit)) {
        QString rows = QStringLiteral("select x.u_sn,x.u_name,x.u_tc,x.u_zdlr,x.gl_lr as lr,") + s.commissionableProfit() +
                       QStringLiteral(" as tclr") + s.profitRows();
        if (q.pseudoAndGiftProfit)
            rows += QStringLiteral(" union all select x.u_sn,x.u_name,x.u_tc,x.u_zdlr,x.gl_lr,x.gl_lr") + s.pseudoAndGiftRows();
        parts << QStringLiteral("select u_sn") + cols.arg(QStringLiteral("u_name"), QStringLiteral("业务员按利润提成"), kCommissionProfit) +
                     QStringLiteral("0,0,sum(lr),sum(tclr),0,sum(tclr)*max(u_tc)*0.01,max(u_zdlr),max(u_tc) from (") + rows +
                     QStringLiteral(") group by u_sn");
    }
    const QString goodsHead = QStringLiteral("select x.u_sn") + cols;
    if (builds(q, CommissionKinds::Piece))
        parts << goodsHead.arg(QStringLiteral("x.u_name"), QStringLiteral("商品按件提成"), kCommissionPiece) +
                     QStringLiteral("0,0,0,0,sum(x.gl_sl),sum(x.gl_sl*x.g_tc),0,0") + s.goodsRows(1, true) +
                     QStringLiteral(" group by x.u_sn");
    if (builds(q, CommissionKinds::Amount))
        parts << goodsHead.arg(QStringLiteral("x.u_name"), QStringLiteral("商品按金额提成"), kCommissionAmount) +
                     QStringLiteral("sum(x.gl_zje),sum(x.gl_zje),0,0,0,sum(x.gl_zje*x.g_tc)*0.01,0,0") + s.goodsRows(2, false) +
                     QStringLiteral(" group by x.u_sn");
    if (builds(q, CommissionKinds::GoodsProfit))
        parts << goodsHead.arg(QStringLiteral("x.u_name"), QStringLiteral("商品按利润提成"), kCommissionGoodsProfit) +
                     QStringLiteral("0,0,sum(x.gl_lr),sum(x.gl_lr),0,sum(x.gl_lr*x.g_tc)*0.01,0,0") + s.goodsRows(3, true) +
                     QStringLiteral(" group by x.u_sn");
    b.sql = s.withClause() + QStringLiteral("select g_sn,hz_txt1,hz_txt2,hz_flag,hz_kc,hz_kczje,hz_rksl,hz_rkzje,hz_cksl,hz_ckzje,hz_glkc,hz_glkczje "
                           "from (select '' as g_sn,'' as hz_txt1,'' as hz_txt2,'' as hz_flag,0 as hz_kc,0 as hz_kczje,"
                           "0 as hz_rksl,0 as hz_rkzje,0 as hz_cksl,0 as hz_ckzje,0 as hz_glkc,0 as hz_glkczje where 0");
    for (const QString &p : parts) b.sql += QStringLiteral(" union all ") + p;
    b.sql += QStringLiteral(") order by g_sn,hz_flag");
    return b;
}

BoundSql commissionDetailSql(const CommissionQuery &q)
{
    BoundSql b;
    Sources s(q, b);
    QStringList parts;
    // Columns: u_sn, u_name, tcfs, dsort, the product's five, gl_djh,
    // gl_kdrq, ghs_sn, ghs_name, gl_sl, gl_taxdj, gl_zje, gl_lr, gl_cbj,
    // gl_zcb, u_tc, u_zdlr, tcje.
    const QString head = QStringLiteral("select u.u_sn,u.u_name,'%1','%2',");
    const QString noProduct = QStringLiteral("'','','','','',");
    const QString ledgerCols = QStringLiteral("x.g_sn,x.g_name,x.dw_name,x.gg_name,x.color_name,x.gl_djh,x.gl_kdrq,x.ghs_sn,"
                                              "x.ghs_name,x.gl_sl,x.gl_taxdj,x.gl_zje,");
    if (builds(q, CommissionKinds::SalesMoney)) {
        const QString money = head.arg(QStringLiteral("业务员按销售额提成"), kCommissionSales) + noProduct +
                              QStringLiteral("k.gl_djh,k.k_rq,k.k_ghskh,c.kh_name,0,0,%1,0,0,0,u.u_tc,0,k.k_sfje*u.u_tc*0.01");
        // Receivables of documents and registrations that brought money.
        const QString customer = QStringLiteral(" left join jxc_khxx c on c.kh_sn=k.k_ghskh ");
        const QString received = QStringLiteral(" and k.k_sfje<>0");
        parts << money.arg(QStringLiteral("k.k_sfje")) + s.receivablesOf("jxc_lsxsd", "ls_status", customer) + received;
        parts << money.arg(QStringLiteral("k.k_sfje")) + s.receivablesOf("jxc_xsthd", "th_status", customer) + received;
        parts << money.arg(QStringLiteral("k.k_sfje-k.k_yfje")) + s.registrations(customer) + received;
        const QString deducted = head.arg(QStringLiteral("业务员按销售额提成-扣除商品提成"), kCommissionSales) +
                                 QStringLiteral("l.g_sn,g.g_name,g.dw_name,g.gg_name,g.color_name,l.gl_djh,%1,d.kh_sn,c.kh_name,%2,"
                                                "%3,%4,0,%5,%6,u.u_tc,0,%4*u.u_tc*0.01");
        parts << deducted.arg(QStringLiteral("d.ls_xsrq"), QStringLiteral("l.ls_zsl"), QStringLiteral("l.ls_taxdj"),
                              QStringLiteral("-l.ls_zje"), QStringLiteral("l.ls_cbj"), QStringLiteral("l.ls_zcb")) +
                     s.schemeLines(false);
        parts << deducted.arg(QStringLiteral("d.th_xsrq"), QStringLiteral("-l.th_zsl"), QStringLiteral("l.th_taxdj"),
                              QStringLiteral("l.th_zje"), QStringLiteral("l.th_cbj"), QStringLiteral("-l.th_zcb")) +
                     s.schemeLines(true);
        // The unpaid part, one row per salesman, dated the first day.
        parts << QStringLiteral("select u_sn,u_name,'业务员按销售额提成欠款','%1','','','','','','',%2,'','',0,0,%3,0,0,0,"
                                "max(u_tc),0,%3*max(u_tc)*0.01 from (")
                         .arg(kCommissionUnpaid, s.from, QLatin1String(kUnpaid)) +
                     moneyRows(s) +
                     QStringLiteral(") group by u_sn having round(%1*max(u_tc)*0.01,8)<>0").arg(QLatin1String(kUnpaid));
    }
    const QString soldHead = QStringLiteral("select x.u_sn,x.u_name,'%1','%2',");
    if (builds(q, CommissionKinds::SalesProfit)) {
        const QString profit = s.commissionableProfit();
        parts << soldHead.arg(QStringLiteral("业务员按利润提成"), kCommissionProfit) + ledgerCols + profit +
                     QStringLiteral(",x.gl_cbj,x.gl_zcb,x.u_tc,x.u_zdlr,") + profit + QStringLiteral("*x.u_tc*0.01") + s.profitRows();
        if (q.pseudoAndGiftProfit)
            parts << soldHead.arg(QStringLiteral("业务员按利润提成"), kCommissionProfit) + ledgerCols +
                         QStringLiteral("x.gl_lr,x.gl_cbj,x.gl_zcb,x.u_tc,x.u_zdlr,x.gl_lr*x.u_tc*0.01") + s.pseudoAndGiftRows();
    }
    if (builds(q, CommissionKinds::Piece))
        parts << soldHead.arg(QStringLiteral("商品按件提成"), kCommissionPiece) + ledgerCols +
                     QStringLiteral("0,x.gl_cbj,x.gl_zcb,x.g_tc,0,x.gl_sl*x.g_tc") + s.goodsRows(1, true);
    if (builds(q, CommissionKinds::Amount))
        parts << soldHead.arg(QStringLiteral("商品按金额提成"), kCommissionAmount) + ledgerCols +
                     QStringLiteral("0,x.gl_cbj,x.gl_zcb,x.g_tc,0,x.gl_zje*x.g_tc*0.01") + s.goodsRows(2, false);
    if (builds(q, CommissionKinds::GoodsProfit))
        parts << soldHead.arg(QStringLiteral("商品按利润提成"), kCommissionGoodsProfit) + ledgerCols +
                     QStringLiteral("x.gl_lr,x.gl_cbj,x.gl_zcb,x.g_tc,0,x.gl_lr*x.g_tc*0.01") + s.goodsRows(3, true);
    b.sql = s.withClause() + QStringLiteral("select * from (select '' as u_sn,'' as u_name,'' as tcfs,'' as dsort,'' as g_sn,'' as g_name,"
                           "'' as dw_name,'' as gg_name,'' as color_name,'' as gl_djh,'' as gl_kdrq,'' as ghs_sn,'' as ghs_name,"
                           "0 as gl_sl,0 as gl_taxdj,0 as gl_zje,0 as gl_lr,0 as gl_cbj,0 as gl_zcb,0 as u_tc,0 as u_zdlr,"
                           "0 as tcje where 0");
    for (const QString &p : parts) b.sql += QStringLiteral(" union all ") + p;
    b.sql += QStringLiteral(") order by u_sn,dsort,gl_kdrq desc");
    return b;
}
