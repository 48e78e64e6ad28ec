#include "purchase/purchase_query.h"
#include "books/data_module.h"
#include "books/login_state.h"
#include "books/rights.h"
#include "purchase/receipts.h"

namespace pquery {

namespace {
QString like(const QString &s) { return QLatin1Char('%') + s + QLatin1Char('%'); }

QString own(bool on, const QString &col, Params &ps)
{
    if (!on) return QString();
    ps << adminSn;
    return QStringLiteral(" and ") + operatorListedIn(col) + QLatin1Char(' ');
}

// The movement kinds of the summary and ledger views, and the open
// documents of "qk".
QString kinds(const Filter &f, const QString &rows)
{
    if (f.type == QLatin1String("cj")) return QStringLiteral(" and %1.gl_flag='cj'").arg(rows);
    if (f.type == QLatin1String("ct")) return QStringLiteral(" and %1.gl_flag='ct'").arg(rows);
    QString s = QStringLiteral(" and %1.gl_flag in ('cj','ct')").arg(rows);
    if (f.type == QLatin1String("qk"))
        s += QStringLiteral(" and %1.gl_djh in (select gl_djh from jxc_jhd where j_status=1 and "
                            "ifnull(j_yfje,0)-ifnull(j_sfje,0)-ifnull(j_yhje,0)-ifnull(j_hkje,0)>0 union "
                            "select gl_djh from jxc_thd where th_status=1 and ifnull(th_yfje,0)-ifnull(th_sfje,0)-ifnull(th_hkje,0)>0)")
                 .arg(rows);
    return s;
}

// Warehouse, operator and class of the advanced filter on ledger rows `a`
// (class on the product `b`).
QString advanced(const Filter &f, const QString &a, const QString &b, Params &ps)
{
    QString s;
    if (!f.ckSn.isEmpty()) {
        s += QStringLiteral(" and %1.ck_sn=?").arg(a);
        ps << f.ckSn;
    }
    if (!f.operatorName.isEmpty()) {
        s += QStringLiteral(" and %1.a_name=?").arg(a);
        ps << f.operatorName;
    }
    if (!f.classSn.isEmpty() && !b.isEmpty()) {
        s += QStringLiteral(" and %1.gc_sn like ?").arg(b);
        ps << f.classSn + QLatin1Char('%');
    }
    return s;
}

QString ledgerDate(const Filter &f) { return f.byCheckDate ? QStringLiteral("gl_chkrq") : QStringLiteral("gl_kdrq"); }

QString ledgerOrder(const Filter &f)
{
    const QString d = ledgerDate(f);
    return f.descending ? QStringLiteral(" order by a.%1 desc,a.gl_flag,a.gl_djh desc,a.id desc").arg(d)
                        : QStringLiteral(" order by a.%1,a.gl_flag,a.gl_djh,a.id").arg(d);
}

// The ledger rows of the period (one product when gSn is given).
QString ledgerRows(const Filter &f, const QString &gSn, Params &ps)
{
    ps.clear();
    QString sql = QStringLiteral("select a.*,c.gc_name,b.hj_name from jxc_goodslist a,jxc_goods b,jxc_goodsclass c,jxc_ckxx d "
                                 "where a.g_sn=b.g_sn and b.gc_sn=c.gc_sn and a.ck_sn=d.ck_sn ");
    sql += own(f.ownWarehouses, QStringLiteral("d.ck_asn"), ps);
    sql += kinds(f, QStringLiteral("a"));
    if (!gSn.isEmpty()) {
        sql += QStringLiteral(" and a.g_sn=?");
        ps << gSn;
    }
    sql += QStringLiteral(" and a.gl_djh<>'' and (a.gl_djh like ? or a.ghs_name like ? or a.gl_note like ?) and (a.ghs_name like ? "
                          "or a.ghs_sn like ?) and a.%1>=? and a.%1<?")
               .arg(ledgerDate(f));
    ps << like(f.key) << like(f.key) << like(f.key) << like(f.supplier) << like(f.supplier) << f.from << f.toExclusive;
    sql += advanced(f, QStringLiteral("a"), QStringLiteral("b"), ps);
    return sql + ledgerOrder(f);
}
} // namespace

QString documentsSql(const Filter &f, Params &ps)
{
    ps.clear();
    QString sql = QStringLiteral("select * from (");
    const bool cj = f.type != QLatin1String("ct"), ct = f.type != QLatin1String("cj");
    if (cj) {
        sql += QStringLiteral(
            "select a.gl_djh as djh,a.ghs_sn,a.ck_sn,a.j_jhrq as rq,a.j_yfje as yfje,a.j_sfje as sfje,"
            "(ifnull(a.j_yfje,0)-ifnull(a.j_sfje,0)-ifnull(a.j_yhje,0)-ifnull(a.j_hkje,0)) as wfje,a.j_yhje as yhje,"
            "'采购进货' as gtype,a.u_sn,a.j_note as dnote,a.a_name,a.gl_djh2,a.j_th,b.ghs_name,b.ghs_jm,c.u_name,d.ck_name,"
            "'1' as dsort,a.ht_sn,a.j_checker as checker,a.j_chkrq as chkrq,a.j_hkje as hkje,a.j_yf,a.j_bzf,a.j_yffs "
            "from jxc_jhd a,jxc_ghsxx b,jxc_user c,jxc_ckxx d where a.ghs_sn=b.ghs_sn and a.u_sn=c.u_sn and a.ck_sn=d.ck_sn "
            "and a.j_status=1 ");
        sql += own(f.ownWarehouses, QStringLiteral("d.ck_asn"), ps);
    }
    if (cj && ct) sql += QStringLiteral(" union all ");
    if (ct) {
        sql += QStringLiteral(
            "select a.gl_djh as djh,a.ghs_sn,a.ck_sn,a.th_thrq as rq,a.th_yfje as yfje,a.th_sfje as sfje,"
            "(ifnull(a.th_yfje,0)-ifnull(a.th_sfje,0)-ifnull(a.th_hkje,0)) as wfje,0 as yhje,'采购退货' as gtype,a.u_sn,"
            "a.th_note as dnote,a.a_name,'' as gl_djh2,'' as j_th,b.ghs_name,b.ghs_jm,c.u_name,d.ck_name,'2' as dsort,"
            "'' as ht_sn,a.th_checker as checker,a.th_chkrq as chkrq,a.th_hkje as hkje,0 as j_yf,0 as j_bzf,'' as j_yffs "
            "from jxc_thd a,jxc_ghsxx b,jxc_user c,jxc_ckxx d where a.ghs_sn=b.ghs_sn and a.u_sn=c.u_sn and a.ck_sn=d.ck_sn "
            "and a.th_status=1 ");
        sql += own(f.ownWarehouses, QStringLiteral("d.ck_asn"), ps);
    }
    const QString d = f.byCheckDate ? QStringLiteral("chkrq") : QStringLiteral("rq");
    sql += QStringLiteral(") t where %1>=? and %1<? and (ghs_sn like ? or ghs_name like ? or ghs_jm like ? or djh like ? or "
                          "ifnull(gl_djh2,'') like ? or ifnull(dnote,'') like ?) and (ghs_sn like ? or ghs_name like ? or ghs_jm like ?)")
               .arg(d);
    ps << f.from << f.toExclusive;
    for (int i = 0; i < 6; ++i) ps << like(f.key);
    for (int i = 0; i < 3; ++i) ps << like(f.supplier);
    if (f.type == QLatin1String("qk")) sql += QStringLiteral(" and wfje>0");
    sql += advanced(f, QStringLiteral("t"), QString(), ps);
    return sql + (f.descending ? QStringLiteral(" order by %1 desc,dsort,djh desc").arg(d)
                               : QStringLiteral(" order by %1,dsort,djh").arg(d));
}

QString summarySql(const Filter &f, Params &ps)
{
    ps.clear();
    QString sql = QStringLiteral(
        "select a.g_sn,a.g_name,a.dw_name,a.g_kc,a.gg_name,a.color_name,a.g_sccs,a.g_bz,b.sl,b.zje,b.je,b.taxje,g.gc_name "
        "from jxc_goods a,jxc_goodsclass g,(select c.g_sn,sum(c.gl_sl) as sl,sum(c.gl_zje) as zje,sum(c.gl_je) as je,"
        "sum(c.gl_taxje) as taxje from jxc_goodslist c,jxc_ghsxx d,jxc_ckxx e where c.ghs_sn=d.ghs_sn and c.ck_sn=e.ck_sn ");
    sql += own(f.ownWarehouses, QStringLiteral("e.ck_asn"), ps);
    sql += kinds(f, QStringLiteral("c"));
    sql += QStringLiteral(" and c.%1>=? and c.%1<? and (c.gl_djh like ? or d.ghs_name like ? or d.ghs_jm like ? or d.ghs_sn like ? "
                          "or c.gl_note like ?) and (d.ghs_name like ? or d.ghs_jm like ? or d.ghs_sn like ?)")
               .arg(ledgerDate(f));
    ps << f.from << f.toExclusive;
    for (int i = 0; i < 5; ++i) ps << like(f.key);
    for (int i = 0; i < 3; ++i) ps << like(f.supplier);
    Filter noClass = f;
    noClass.classSn.clear();
    sql += advanced(noClass, QStringLiteral("c"), QString(), ps);
    sql += QStringLiteral(" group by c.g_sn) b where a.g_sn=b.g_sn and a.gc_sn=g.gc_sn");
    if (!f.classSn.isEmpty()) {
        sql += QStringLiteral(" and g.gc_sn like ?");
        ps << f.classSn + QLatin1Char('%');
    }
    return sql + QStringLiteral(" order by a.id");
}

QString linesSql(const Filter &f, Params &ps) { return ledgerRows(f, QString(), ps); }

QString productLinesSql(const QString &gSn, const Filter &f, Params &ps) { return ledgerRows(f, gSn, ps); }

QString paymentRefusal(const QString &no, double yfje, double sfje, double yhje, double hkje)
{
    if (no.startsWith(QLatin1String("CJ")) && sfje + yhje + hkje >= yfje) return kNoPaymentNeeded;
    if (no.startsWith(QLatin1String("CT")) && sfje + hkje <= yfje) return kNoPaymentNeeded;
    return QString();
}

QString wholeReturnRefusal(const QString &no)
{
    if (!no.startsWith(QLatin1String("CJ")))
        return QStringLiteral("单据") + no + QStringLiteral("不能退货，只有“CJ”开头的单据才能退货！");
    return receipt::wholeReturnRefusal(no);
}

} // namespace pquery
