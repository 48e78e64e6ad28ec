/*
 * Builds SQL text and binds for the combined sales and returns query screens. Documents, summary
 * and line views pass the XS/XT pair to the shared pair-query kit, while the two charts, the
 * chart's product list and two refusal checks are written here. Each builder appends to `ps` in
 * placeholder order; chartSql and productChartSql reset it first. The refusal functions return an
 * empty string when the action is allowed.
 */
#include "sales/sales_query.h"
#include "books/data_module.h"
#include "books/login_state.h"
#include "books/rights.h"
#include "sales/sales_docs.h"

#include <cmath>

namespace squery {

namespace {
// Wrapped in % on both sides so the key matches anywhere in the column.
QString like(const QString &s) { return QLatin1Char('%') + s + QLatin1Char('%'); }

// With `on` false nothing is bound or appended. Otherwise the operator is bound here, so the
// caller must splice the returned fragment where that placeholder falls in order.
QString own(bool on, const QString &col, Params &ps)
{
    if (!on) return QString();
    ps << adminSn;
    return QStringLiteral(" and ") + operatorListedIn(col) + QLatin1Char(' ');
}
} // namespace

const pairq::Pair &pair()
{
    // Built once on first call and shared by every query of this file.
    static const pairq::Pair p{.forward = "XS", .back = "XT", .keyByTelephone = true, .lineMargins = true};
    return p;
}

QString documentsSql(const Filter &f, Params &ps) { return pairq::documentsSql(pair(), f, ps); }

QString summarySql(const Filter &f, Params &ps) { return pairq::summarySql(pair(), f, ps); }

QString linesSql(const Filter &f, Params &ps) { return pairq::linesSql(pair(), f, ps); }

QString productLinesSql(const QString &gSn, const Filter &f, Params &ps) { return pairq::productLinesSql(pair(), gSn, f, ps); }

QString chartSql(const Filter &f, Params &ps)
{
    ps.clear();
    QString sql = QStringLiteral(
        "select substr(a.gl_kdrq,1,10) as ls_xsrq,sum(a.gl_sl) as xssl,sum(a.gl_zje) as xsje,sum(a.gl_lr) as xslr "
        "from jxc_goodslist a,jxc_khxx e,jxc_ckxx c where a.ghs_sn=e.kh_sn and a.ck_sn=c.ck_sn "
        "and a.gl_flag in ('xs','xt') and a.gl_kdrq>=? and a.gl_kdrq<?");
    // Half-open period: `from` included, `toExclusive` left out.
    ps << f.from << f.toExclusive;
    if (!f.key.isEmpty()) {
        sql += QStringLiteral(" and (a.gl_djh like ? or e.kh_sn like ? or e.kh_jm like ? or e.kh_name like ? or e.kh_tele like ?)");
        // One bind per LIKE, five in all.
        for (int i = 0; i < 5; ++i) ps << like(f.key);
    }
    sql += own(f.ownWarehouses, QStringLiteral("c.ck_asn"), ps);
    // Days are grouped by the first ten characters of the date text.
    return sql + QStringLiteral(" group by substr(a.gl_kdrq,1,10) order by substr(a.gl_kdrq,1,10)");
}

QString productChartSql(const QString &gSn, const QString &from, const QString &toDay, Params &ps)
{
    // Replaces any earlier binds. The bound `toDay` is compared as text, so a date carrying a
    // time, such as toDay followed by " 10:00", is greater than it and falls outside. A missing
    // g_jj counts as 0 in the margin.
    ps = {gSn, from, toDay};
    return QStringLiteral(
        "select substr(b.ls_xsrq,1,10) as ls_xsrq,sum(a.ls_sl) as xssl,sum(a.ls_zje) as xsje,"
        "sum(a.ls_zje-a.ls_sl*ifnull(c.g_jj,0)) as xslr from jxc_lsxssp a,jxc_lsxsd b,jxc_goods c "
        "where a.gl_djh=b.gl_djh and a.g_sn=c.g_sn and a.g_sn=? and b.ls_xsrq>=? and b.ls_xsrq<=? "
        "group by substr(b.ls_xsrq,1,10) order by substr(b.ls_xsrq,1,10)");
}

QString chartGoodsSql(const QString &orderField, bool descending)
{
    // Only the list's own columns; the names are the program's, never the caller's text.
    static const char *const kOrders[][2] = {{"g_sn", "a.g_sn"},         {"g_name", "a.g_name"}, {"gc_name", "b.gc_name"},
                                             {"dw_name", "a.dw_name"},   {"gg_name", "a.gg_name"},
                                             {"color_name", "a.color_name"}, {"g_bz", "a.g_bz"}};
    // Default and tie-breaker is the product id. An unknown field keeps the id order, so caller
    // text never enters the SQL.
    QString order = QStringLiteral("a.id");
    for (const auto &o : kOrders)
        if (orderField == QLatin1String(o[0]))
            order = QLatin1String(o[1]) + (descending ? QStringLiteral(" desc,a.id") : QStringLiteral(",a.id"));
    return QStringLiteral("select a.g_sn,a.g_name,a.g_jm,a.dw_name,a.gg_name,a.color_name,a.g_bz,b.gc_name from jxc_goods a "
                          "left join jxc_goodsclass b on a.gc_sn=b.gc_sn order by ") +
           order;
}

QString receiptRefusal(const QString &no, double yfje, double sfje, double yhje, double hkje)
{
    // For a sale: yfje 100 with sfje 60, yhje 10 and hkje 30 gives 100 ≤ 100, so the receipt is
    // refused. Numbers with any other prefix fall through to no refusal.
    if (no.startsWith(QLatin1String("XS")) && std::abs(yfje) <= std::abs(sfje + yhje + hkje)) return kNoReceiptNeeded;
    // For a return: yfje -50 with sfje -50 and hkje 0 gives -50 ≤ -50, so it is refused.
    if (no.startsWith(QLatin1String("XT")) && sfje + hkje <= yfje) return kNoReceiptNeeded;
    return QString();
}

QString wholeReturnRefusal(const QString &no)
{
    // The kit's kind check comes first; only a document that passes it is looked up as a sale.
    const QString kind = pairq::wholeReturnKindRefusal(pair(), no);
    if (!kind.isEmpty()) return kind;
    // ls_th=1 marks a sale already returned whole.
    if (!queryScalar(QStringLiteral("select gl_djh from jxc_lsxsd where gl_djh=? and ls_th=1"), {no}).isEmpty())
        return sale::kReturnedWhole;
    return QString();
}

} // namespace squery
