/*
 * Builds the salesman sales report's SQL with BoundSql, where each bind call adds a value and
 * yields the text that stands for it, so values follow the order in which the text is built.
 * Documents come from the sales and sales-return headers through the Header table, which maps each
 * kind's column names and fills what the return header lacks with constants so both selects unite.
 * The goods summary, goods lines and detail read jxc_goodslist rows flagged xs or xt through
 * ledgerRows. docType drops one kind when it equals 销售单 or 退货单; any other value keeps both.
 */
#include "reports/salesman_sales.h"
#include "base/text_safe.h"

namespace {

const QString kSale = QStringLiteral("销售单");
const QString kReturn = QStringLiteral("退货单");

// Half-open range on col: on or after f.from and before f.until.
QString period(BoundSql &b, const QString &col, const SalesmanSalesFilter &f)
{
    return QStringLiteral(" and %1>=%2 and %1<%3 ").arg(col, b.bind(f.from), b.bind(f.until));
}

// An empty value adds no condition, so an empty filter field matches every row.
QString equals(BoundSql &b, const QString &col, const QString &value)
{
    return value.isEmpty() ? QString() : QStringLiteral(" and %1=%2 ").arg(col, b.bind(value));
}

// One kind of header: its table, the date and money columns, and what the
// header of the other kind lacks.
struct Header {
    // Raw SQL fragments pasted into the text: most are column names qualified with a. where used,
    // while unpaid and discount are whole expressions and extra is a column list.
    const char *table, *status, *date, *due, *paid, *unpaid, *discount, *refund, *note, *checker, *checked, *profit;
    const char *fktype, *dsort, *extra;
};

// Sales: unpaid is due minus paid, discount and refund, each null counted as 0; e.g. due 100, paid
// 60, discount 5, refund null gives 35.
const Header kSales = {"jxc_lsxsd", "ls_status", "ls_xsrq", "ls_yfje", "ls_sfje",
                       "ifnull(a.ls_yfje,0)-ifnull(a.ls_sfje,0)-ifnull(a.ls_yhje,0)-ifnull(a.ls_hkje,0)", "ifnull(a.ls_yhje,0)", "ls_hkje", "ls_note", "ls_checker",
                       "ls_chkrq", "ls_lr", "销售付款", "1",
                       "a.gl_djh2,a.ls_th,a.ht_sn,a.ls_yf,a.ls_bzf,a.ls_yffs"};
// Returns have no discount, so yhje is 0 and unpaid leaves it out; extra gives constants under the
// sales-only names so both selects have the same columns in the same order.
const Header kReturns = {"jxc_xsthd", "th_status", "th_xsrq", "th_yfje", "th_sfje",
                         "ifnull(a.th_yfje,0)-ifnull(a.th_sfje,0)-ifnull(a.th_hkje,0)", "0", "th_hkje", "th_note", "th_checker",
                         "th_chkrq", "th_lr", "退货支出", "2",
                         "'' as gl_djh2,0 as ls_th,'' as ht_sn,0 as ls_yf,0 as ls_bzf,'' as ls_yffs"};

QString headerSelect(BoundSql &b, const Header &h, const SalesmanSalesFilter &f)
{
    // fktype is read as UTF-8 since it holds Chinese text; the other fragments are read as
    // Latin-1.
    QString sql = QStringLiteral(
                      "select a.gl_djh as djh,a.kh_sn as khsn,a.ck_sn,a.%1 as rq,a.%2 as yfje,a.%3 as sfje,%4 as wfje,"
                      "%5 as yhje,'%6' as fktype,a.u_sn,a.%7 as dnote,a.a_name as aname,%8,b.kh_name as khname,b.kh_jm,"
                      "b.kh_tele,c.u_name as uname,d.ck_name as ckname,'%9' as dsort,")
                      .arg(QLatin1String(h.date), QLatin1String(h.due), QLatin1String(h.paid), QLatin1String(h.unpaid),
                           QLatin1String(h.discount), QString::fromUtf8(h.fktype), QLatin1String(h.note),
                           QLatin1String(h.extra), QLatin1String(h.dsort));
    // Only rows with status 1; customer, user and warehouse are left joins, so a row whose
    // partner, user or warehouse is gone still appears with empty names.
    sql += QStringLiteral("a.%1 as checker,a.%2 as chkrq,ifnull(a.%3,0) as hkje,a.%4 as lr from %5 a "
                          "left join jxc_khxx b on b.kh_sn=a.kh_sn left join jxc_user c on c.u_sn=a.u_sn "
                          "left join jxc_ckxx d on d.ck_sn=a.ck_sn where a.%6=1 ")
               .arg(QLatin1String(h.checker), QLatin1String(h.checked), QLatin1String(h.refund), QLatin1String(h.profit),
                    QLatin1String(h.table), QLatin1String(h.status));
    // Salesman and warehouse are matched by name, the customer by code; each bind happens as its
    // condition is built.
    sql += period(b, QStringLiteral("a.") + QLatin1String(h.date), f) + ownWarehousesCondition(b, QStringLiteral("a.ck_sn")) +
           equals(b, QStringLiteral("c.u_name"), f.salesmanName) + equals(b, QStringLiteral("a.kh_sn"), f.customer) +
           equals(b, QStringLiteral("d.ck_name"), f.warehouseName);
    return sql;
}

// Sales and return rows of the ledger in the period, on the operator's own
// warehouses while bound, of the named salesman.
QString ledgerRows(BoundSql &b, const SalesmanSalesFilter &f)
{
    // Ledger rows match the salesman on the row's own u_name, with no join to the user table.
    return QStringLiteral(" from jxc_goodslist a where a.gl_flag in ('xs','xt') ") + period(b, QStringLiteral("a.gl_kdrq"), f) +
           ownWarehousesCondition(b, QStringLiteral("a.ck_sn")) + equals(b, QStringLiteral("a.u_name"), f.salesmanName);
}

const char *const kLineCols = "a.gl_djh,a.gl_kdrq,a.dw_name,a.gl_dj,a.gl_sl,a.gl_zje,a.gl_lr,a.gl_tax,a.gl_taxdj,a.gl_je,"
                              "a.gl_taxje,a.gg_name,a.color_name,a.ghs_name,a.gl_cbj,a.gl_zcb";

} // namespace

BoundSql salesmanDocumentsSql(const SalesmanSalesFilter &f)
{
    BoundSql b;
    QStringList parts;
    // 销售单 drops the return select, 退货单 drops the sales select; any other value, empty included,
    // unites both.
    if (f.docType != kReturn) parts << headerSelect(b, kSales, f);
    if (f.docType != kSale) parts << headerSelect(b, kReturns, f);
    // Newest date first, and on the same date the higher number first.
    b.sql = QStringLiteral("select * from (") + parts.join(QStringLiteral(" union all ")) +
            QStringLiteral(") t order by rq desc,djh desc");
    return b;
}

BoundSql salesmanDocumentLinesSql(const QString &djh)
{
    BoundSql b;
    b.sql = QStringLiteral("select a.g_sn,a.g_name,a.dw_name,g.gg_name,a.gl_sl as sl,a.gl_dj as dj,a.gl_zje as zje,a.gl_tax as tax,"
                           "a.gl_je as je,a.gl_taxdj as taxdj,a.gl_taxje as taxje,a.gl_cbj as cbj,a.gl_zcb as zcb "
                           "from jxc_goodslist a left join jxc_goods g on g.g_sn=a.g_sn where a.gl_djh=") +
            b.bind(djh) + QStringLiteral(" order by a.id");
    return b;
}

BoundSql salesmanGoodsSummarySql(const SalesmanSalesFilter &f)
{
    BoundSql b;
    // The inner query sums per product and salesman, so one product sold by two salesmen gives two
    // rows; product data is joined after grouping.
    b.sql = QStringLiteral("select s.g_sn,g.g_name,g.dw_name,g.gg_name,g.color_name,g.g_sccs,g.g_bz,g.g_kc,s.sl,s.zje,s.lr,s.je,"
                           "s.taxje,s.u_name from (select a.g_sn,a.u_name,sum(a.gl_sl) as sl,sum(a.gl_zje) as zje,"
                           "sum(a.gl_lr) as lr,sum(a.gl_je) as je,sum(a.gl_taxje) as taxje") +
            ledgerRows(b, f) +
            QStringLiteral(" group by a.g_sn,a.u_name) s left join jxc_goods g on g.g_sn=s.g_sn order by s.g_sn,s.u_name");
    return b;
}

BoundSql salesmanGoodsLinesSql(const SalesmanSalesFilter &f, const QString &gSn)
{
    BoundSql b;
    // Text order puts ledgerRows' values before gSn, matching the order of their placeholders.
    b.sql = QStringLiteral("select ") + QLatin1String(kLineCols) + ledgerRows(b, f) + QStringLiteral(" and a.g_sn=") + b.bind(gSn) +
            QStringLiteral(" order by a.gl_djh,a.id");
    return b;
}

BoundSql salesmanGoodsDetailSql(const SalesmanSalesFilter &f)
{
    BoundSql b;
    // lrl is profit as a percent of gl_je, rounded to two places and 0 when gl_je is 0; e.g. lr 25
    // on je 200 gives 12.5.
    b.sql = QStringLiteral("select a.g_sn,a.g_name,a.u_name,") + QLatin1String(kLineCols) +
            QStringLiteral(",case when a.gl_je<>0 then round(a.gl_lr*100.0/a.gl_je,2) else 0 end as lrl") + ledgerRows(b, f) +
            equals(b, QStringLiteral("a.ghs_sn"), f.customer) + equals(b, QStringLiteral("a.ck_name"), f.warehouseName);
    // docType narrows by flag, compared in lower case; ledgerRows already limits rows to xs and
    // xt.
    if (f.docType == kSale) b.sql += QStringLiteral(" and lower(a.gl_flag)='xs' ");
    else if (f.docType == kReturn) b.sql += QStringLiteral(" and lower(a.gl_flag)='xt' ");
    // The key is trimmed and passed through sqlSafe before use; if nothing is left, no condition
    // is added.
    const QString key = sqlSafe(f.key.trimmed());
    if (!key.isEmpty()) {
        // Wrapped in % on both sides, the key matches as a substring of the code, g_jm or name.
        const QString k = b.bind(QLatin1Char('%') + key + QLatin1Char('%'));
        b.sql += QStringLiteral(" and (a.g_sn like %1 or a.g_jm like %1 or a.g_name like %1) ").arg(k);
    }
    b.sql += QStringLiteral(" order by a.gl_kdrq desc,a.gl_djh,a.id");
    return b;
}
