#include "sales/sales_query.h"
#include "books/data_module.h"
#include "books/login_state.h"
#include "books/rights.h"
#include "sales/sales_docs.h"

#include <cmath>

namespace squery {

namespace {
QString like(const QString &s) { return QLatin1Char('%') + s + QLatin1Char('%'); }

QString own(bool on, const QString &col, Params &ps)
{
    if (!on) return QString();
    ps << adminSn;
    return QStringLiteral(" and ") + operatorListedIn(col) + QLatin1Char(' ');
}

// The movement kinds of the ledger views; "qk" keeps the rows of the
// documents with an open balance.
QString kinds(const Filter &f, const QString &rows)
{
    if (f.type == QLatin1String("xs")) return QStringLiteral(" and %1.gl_flag='xs'").arg(rows);
    if (f.type == QLatin1String("xt")) return QStringLiteral(" and %1.gl_flag='xt'").arg(rows);
    QString s = QStringLiteral(" and %1.gl_flag in ('xs','xt')").arg(rows);
    if (f.type == QLatin1String("qk"))
        s += QStringLiteral(" and %1.gl_djh in (select gl_djh from jxc_lsxsd where ls_status=1 and "
                            "ifnull(ls_yfje,0)-ifnull(ls_sfje,0)-ifnull(ls_yhje,0)-ifnull(ls_hkje,0)>0 union "
                            "select gl_djh from jxc_xsthd where th_status=1 and ifnull(th_yfje,0)-ifnull(th_sfje,0)-ifnull(th_hkje,0)>0)")
                 .arg(rows);
    return s;
}

// Warehouse and operator of the advanced filter on rows `a`, the class on
// the product `b` ("" none).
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

// The key on ledger rows `a` with their customer `e`.
QString ledgerKey(const Filter &f, Params &ps)
{
    if (f.key.isEmpty()) return QString();
    for (int i = 0; i < 6; ++i) ps << like(f.key);
    return QStringLiteral(" and (a.gl_djh like ? or e.kh_name like ? or e.kh_jm like ? or e.kh_tele like ? or e.kh_sn like ? "
                          "or ifnull(a.gl_note,'') like ?)");
}

// The ledger rows of the period (one product when gSn is given).
QString ledgerRows(const Filter &f, const QString &gSn, Params &ps)
{
    ps.clear();
    QString sql = QStringLiteral(
        "select a.*,c.gc_name,b.hj_name,e.kh_address,e.kh_lxr,e.kh_tele,a.gl_lr as lr,"
        "case when a.gl_je<>0 then a.gl_lr*100.00/a.gl_je else 0 end as lrl "
        "from jxc_goodslist a,jxc_goods b,jxc_goodsclass c,jxc_ckxx d,jxc_khxx e "
        "where a.g_sn=b.g_sn and b.gc_sn=c.gc_sn and a.ck_sn=d.ck_sn and a.ghs_sn=e.kh_sn ");
    sql += own(f.ownWarehouses, QStringLiteral("d.ck_asn"), ps);
    sql += kinds(f, QStringLiteral("a"));
    if (!gSn.isEmpty()) {
        sql += QStringLiteral(" and a.g_sn=?");
        ps << gSn;
    }
    sql += QStringLiteral(" and a.%1>=? and a.%1<?").arg(ledgerDate(f));
    ps << f.from << f.toExclusive;
    sql += ledgerKey(f, ps);
    sql += advanced(f, QStringLiteral("a"), QStringLiteral("b"), ps);
    const QString d = ledgerDate(f);
    return sql + (f.descending ? QStringLiteral(" order by a.%1 desc,a.gl_flag,a.gl_djh desc,a.id desc").arg(d)
                               : QStringLiteral(" order by a.%1,a.gl_flag,a.gl_djh,a.id").arg(d));
}

// One side of the documents' union: the audited headers of the period.
struct Side {
    const char *table, *date, *status, *checker, *chkrq, *columns;
};
const Side kSale = {
    "jxc_lsxsd", "ls_xsrq", "ls_status", "ls_checker", "ls_chkrq",
    "a.ls_yfje as yfje,a.ls_sfje as sfje,(ifnull(a.ls_yfje,0)-ifnull(a.ls_sfje,0)-ifnull(a.ls_yhje,0)-ifnull(a.ls_hkje,0)) "
    "as wfje,a.ls_yhje as yhje,'商品销售' as gtype,a.ls_note as dnote,a.gl_djh2,a.ls_th,'1' as dsort,a.ht_sn,"
    "a.ls_hkje as hkje,a.ls_yf,a.ls_bzf,a.ls_yffs,a.ls_lr"};
const Side kReturn = {
    "jxc_xsthd", "th_xsrq", "th_status", "th_checker", "th_chkrq",
    "a.th_yfje as yfje,a.th_sfje as sfje,(ifnull(a.th_yfje,0)-ifnull(a.th_sfje,0)-ifnull(a.th_hkje,0)) as wfje,0 as yhje,"
    "'顾客退货' as gtype,a.th_note as dnote,'' as gl_djh2,'' as ls_th,'2' as dsort,'' as ht_sn,a.th_hkje as hkje,"
    "0 as ls_yf,0 as ls_bzf,'' as ls_yffs,a.th_lr as ls_lr"};

QString side(const Side &s, const Filter &f, Params &ps)
{
    QString sql = QStringLiteral(
                      "select a.gl_djh as djh,a.gl_djh,a.kh_sn,a.ck_sn,a.%1 as rq,%2,a.u_sn,a.a_name,b.kh_name,b.kh_jm,b.kh_tele,"
                      "c.u_name,d.ck_name,a.%3 as checker,a.%4 as chkrq from %5 a,jxc_khxx b,jxc_user c,jxc_ckxx d "
                      "where a.kh_sn=b.kh_sn and a.u_sn=c.u_sn and a.ck_sn=d.ck_sn and a.%6=1 and a.%7>=? and a.%7<? ")
                      .arg(QLatin1String(s.date), QString::fromUtf8(s.columns), QLatin1String(s.checker), QLatin1String(s.chkrq),
                           QLatin1String(s.table), QLatin1String(s.status),
                           QLatin1String(f.byCheckDate ? s.chkrq : s.date));
    ps << f.from << f.toExclusive;
    sql += own(f.ownWarehouses, QStringLiteral("d.ck_asn"), ps);
    return sql;
}
} // namespace

QString documentsSql(const Filter &f, Params &ps)
{
    ps.clear();
    const bool xs = f.type != QLatin1String("xt"), xt = f.type != QLatin1String("xs");
    QString sql = QStringLiteral("select * from (");
    if (xs) sql += side(kSale, f, ps);
    if (xs && xt) sql += QStringLiteral(" union all ");
    if (xt) sql += side(kReturn, f, ps);
    sql += QStringLiteral(") t where 1=1");
    if (!f.key.isEmpty()) {
        sql += QStringLiteral(" and (kh_sn like ? or kh_name like ? or ifnull(kh_jm,'') like ? or ifnull(kh_tele,'') like ? or "
                              "djh like ? or ifnull(dnote,'') like ?)");
        for (int i = 0; i < 6; ++i) ps << like(f.key);
    }
    if (f.type == QLatin1String("qk")) sql += QStringLiteral(" and wfje>0");
    sql += advanced(f, QStringLiteral("t"), QString(), ps);
    const QString d = f.byCheckDate ? QStringLiteral("chkrq") : QStringLiteral("rq");
    return sql + (f.descending ? QStringLiteral(" order by %1 desc,dsort,djh desc").arg(d) : QStringLiteral(" order by %1,dsort,djh").arg(d));
}

QString summarySql(const Filter &f, Params &ps)
{
    ps.clear();
    QString sql = QStringLiteral(
        "select g.g_sn,g.g_name,g.dw_name,g.g_kc,g.gg_name,g.color_name,g.g_sccs,g.g_bz,b.sl,b.zje,b.je,b.taxje,h.gc_name "
        "from jxc_goods g,jxc_goodsclass h,(select a.g_sn,sum(a.gl_sl) as sl,sum(a.gl_zje) as zje,sum(a.gl_je) as je,"
        "sum(a.gl_taxje) as taxje from jxc_goodslist a,jxc_khxx e,jxc_ckxx d where a.ghs_sn=e.kh_sn and a.ck_sn=d.ck_sn ");
    sql += own(f.ownWarehouses, QStringLiteral("d.ck_asn"), ps);
    sql += kinds(f, QStringLiteral("a"));
    sql += QStringLiteral(" and a.%1>=? and a.%1<?").arg(ledgerDate(f));
    ps << f.from << f.toExclusive;
    sql += ledgerKey(f, ps);
    sql += advanced(f, QStringLiteral("a"), QString(), ps);
    sql += QStringLiteral(" group by a.g_sn) b where g.g_sn=b.g_sn and g.gc_sn=h.gc_sn");
    if (!f.classSn.isEmpty()) {
        sql += QStringLiteral(" and g.gc_sn like ?");
        ps << f.classSn + QLatin1Char('%');
    }
    return sql + QStringLiteral(" order by g.id");
}

QString linesSql(const Filter &f, Params &ps) { return ledgerRows(f, QString(), ps); }

QString productLinesSql(const QString &gSn, const Filter &f, Params &ps) { return ledgerRows(f, gSn, ps); }

QString chartSql(const Filter &f, Params &ps)
{
    ps.clear();
    QString sql = QStringLiteral(
        "select substr(a.gl_kdrq,1,10) as ls_xsrq,sum(a.gl_sl) as xssl,sum(a.gl_zje) as xsje,sum(a.gl_lr) as xslr "
        "from jxc_goodslist a,jxc_khxx e,jxc_ckxx c where a.ghs_sn=e.kh_sn and a.ck_sn=c.ck_sn "
        "and a.gl_flag in ('xs','xt') and a.gl_kdrq>=? and a.gl_kdrq<?");
    ps << f.from << f.toExclusive;
    if (!f.key.isEmpty()) {
        sql += QStringLiteral(" and (a.gl_djh like ? or e.kh_sn like ? or e.kh_jm like ? or e.kh_name like ? or e.kh_tele like ?)");
        for (int i = 0; i < 5; ++i) ps << like(f.key);
    }
    sql += own(f.ownWarehouses, QStringLiteral("c.ck_asn"), ps);
    return sql + QStringLiteral(" group by substr(a.gl_kdrq,1,10) order by substr(a.gl_kdrq,1,10)");
}

QString productChartSql(const QString &gSn, const QString &from, const QString &toDay, Params &ps)
{
    ps = {gSn, from, toDay};
    return QStringLiteral(
        "select substr(b.ls_xsrq,1,10) as ls_xsrq,sum(a.ls_sl) as xssl,sum(a.ls_zje) as xsje,"
        "sum(a.ls_zje-a.ls_sl*ifnull(c.g_jj,0)) as xslr from jxc_lsxssp a,jxc_lsxsd b,jxc_goods c "
        "where a.gl_djh=b.gl_djh and a.g_sn=c.g_sn and a.g_sn=? and b.ls_xsrq>=? and b.ls_xsrq<=? "
        "group by substr(b.ls_xsrq,1,10) order by substr(b.ls_xsrq,1,10)");
}

QString chartGoodsSql()
{
    return QStringLiteral("select a.g_sn,a.g_name,a.g_jm,a.dw_name,a.gg_name,a.color_name,a.g_bz,b.gc_name from jxc_goods a "
                          "left join jxc_goodsclass b on a.gc_sn=b.gc_sn order by a.id");
}

QString receiptRefusal(const QString &no, double yfje, double sfje, double yhje, double hkje)
{
    if (no.startsWith(QLatin1String("XS")) && std::abs(yfje) <= std::abs(sfje + yhje + hkje)) return kNoReceiptNeeded;
    if (no.startsWith(QLatin1String("XT")) && sfje + hkje <= yfje) return kNoReceiptNeeded;
    return QString();
}

QString wholeReturnRefusal(const QString &no)
{
    if (!no.startsWith(QLatin1String("XS")))
        return QStringLiteral("单据") + no + QStringLiteral("不能退货，只有“XS”开头的单据才能退货！");
    if (!queryScalar(QStringLiteral("select gl_djh from jxc_lsxsd where gl_djh=? and ls_th=1"), {no}).isEmpty())
        return sale::kReturnedWhole;
    return QString();
}

} // namespace squery
