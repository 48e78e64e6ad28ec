/*
 * Builds the SQL and bound values of the reminder pages and reads the warehouse list, narrowed to
 * the operator's warehouses when the login state calls for it. The routines read roleSn, adminSn,
 * csCgyh and csShtc at call time, so they give the right rows only after sign-in. When a
 * restriction applies, the receivables and supplier queries bind the trimmed operator code ahead
 * of their other values.
 */
#include "shell/reminders.h"
#include "base/text_safe.h"
#include "books/batch_expiry.h"
#include "books/data_module.h"
#include "books/login_state.h"

namespace {

// ck_asn holds operator codes separated by commas; a code counts only whole.
const QString kOwnWarehouse = QStringLiteral("instr(','||replace(%1.ck_asn,' ','')||',', ','||?||',')>0");

// Substring match on both sides, e.g. "ab" becomes "%ab%"; an empty key gives "%%", which matches
// every non-null value.
QString like(const QString &key) { return QLatin1Char('%') + key + QLatin1Char('%'); }

} // namespace

// The administrator role is never bound, even when csCgyh is "1".
bool remindersWarehouseBound() { return csCgyh == QLatin1String("1") && roleSn != kAdminRole; }
bool remindersPartnersRestricted() { return isTrue(csShtc) && roleSn != kAdminRole; }

QList<QPair<QString, QString>> reminderWarehouses()
{
    QList<QPair<QString, QString>> out;
    ResultSet rs;
    if (remindersWarehouseBound()) {
        // kOwnWarehouse wraps both sides in commas after removing blanks: ck_asn "01, 02" becomes
        // ",01,02," and code "02" is sought as ",02,", which matches, while "0" would not.
        rs = openSelect(QStringLiteral("select ck_name,ck_sn from jxc_ckxx c where ") + kOwnWarehouse.arg(QStringLiteral("c")) +
                            QStringLiteral(" order by id"),
                        {adminSn.trimmed()});
    } else {
        // "-1" is the key the stock and expiry queries read as every warehouse, so only unbound
        // operators get this choice.
        out.append({QStringLiteral("所有仓库"), QStringLiteral("-1")});
        rs = openSelect(QStringLiteral("select ck_name,ck_sn from jxc_ckxx order by id"));
    }
    for (int r = 0; r < rs.rowCount(); ++r) out.append({rs.text(r, 0), rs.text(r, 1)});
    return out;
}

QString reminderKey(const QString &typed) { return sqlSafe(typed.trimmed()); }

int reminderDays(const QString &typed)
{
    bool ok = false;
    const int n = typed.trimmed().toInt(&ok);
    // Worked cases: "" and "abc" give 1, " 7 " gives 7; "0" and negative numbers pass through
    // unchanged.
    return ok ? n : 1;
}

ReminderQuery stockAlarmQuery(const QString &ck, const QString &key)
{
    const QString k = like(key);
    // The total g_kc for every warehouse; otherwise kc_sl joined from jxc_kcsp, so a product with
    // no stock row in that warehouse is not listed. Both forms name the stock column kc for the
    // page.
    if (ck == QLatin1String("-1"))
        return {QStringLiteral("select g_sn,g_name,dw_name,gg_name,color_name,g_zdkc,g_kc as kc from jxc_goods "
                               "where g_kc<g_zdkc and g_sn<>'00000000' and g_jy=0 "
                               "and (g_sn like ? or g_name like ? or g_jm like ?) order by g_kc"),
                {k, k, k}};
    return {QStringLiteral("select a.g_sn,a.g_name,a.dw_name,a.gg_name,a.color_name,a.g_zdkc,b.kc_sl as kc "
                           "from jxc_goods a,jxc_kcsp b where a.g_sn=b.g_sn and b.kc_sl<a.g_zdkc and a.g_sn<>'00000000' "
                           "and a.g_jy=0 and b.ck_sn=? and (a.g_sn like ? or a.g_name like ? or a.g_jm like ?) "
                           "order by b.kc_sl"),
            {ck, k, k, k}};
}

ReminderQuery expiryQuery(const QString &ck, const QString &key, int days, const QDate &today)
{
    // The expiry query of the stock windows uses the same rule.
    const BatchExpirySelect s = batchExpirySelect(ck, key, days, today);
    return {s.sql, s.params};
}

ReminderQuery receivablesQuery(const QString &khSn)
{
    // The latest date per customer, then the highest id on that date: one
    // grouped pass each, joined back, in place of comparing concatenated texts.
    QString sql = QStringLiteral(
        "with lastday as (select k_ghskh,max(k_rq) as rq from jxc_ysyfk where k_type='kh' group by k_ghskh), "
        "lastrow as (select y.k_ghskh,max(y.id) as id from jxc_ysyfk y join lastday d on y.k_ghskh=d.k_ghskh and y.k_rq=d.rq "
        "where y.k_type='kh' group by y.k_ghskh) "
        "select a.*,b.kh_name,b.kh_tele,b.kh_address,c.u_name from lastrow t join jxc_ysyfk a on a.id=t.id ");
    Params p;
    // The operator code's placeholder sits in the join, ahead of the khSn placeholder added below,
    // so values are appended to p in that order.
    if (remindersPartnersRestricted()) {
        sql += QStringLiteral("join (select distinct m.* from jxc_khxx m,jxc_ckxx n where (m.ck_sn=n.ck_sn or m.ck_sn='-1') "
                              "and m.kh_forbid=0 and ") +
               kOwnWarehouse.arg(QStringLiteral("n")) + QStringLiteral(") b on a.k_ghskh=b.kh_sn ");
        p << adminSn.trimmed();
    } else {
        sql += QStringLiteral("join jxc_khxx b on a.k_ghskh=b.kh_sn ");
    }
    // a debt stays listed even when its row names no staff member
    sql += QStringLiteral("left join jxc_user c on a.u_sn=c.u_sn where b.kh_forbid=0 and a.k_ljje<>0");
    if (!khSn.isEmpty()) {
        sql += QStringLiteral(" and a.k_ghskh=?");
        p << khSn;
    }
    // Rows come grouped by customer.
    sql += QStringLiteral(" order by a.k_ghskh,a.k_rq,a.id");
    return {sql, p};
}

ReminderQuery supplierLicenceQuery(const QString &key, int days, const QDate &today)
{
    // The cutoff is compared as yyyy-MM-dd text, which sorts like the dates it holds; days 30
    // gives the day thirty days after today.
    const QString e = today.addDays(days).toString(QStringLiteral("yyyy-MM-dd"));
    const QString k = like(key);
    QString sql;
    Params p;
    if (remindersPartnersRestricted()) {
        sql = QStringLiteral("select distinct a.* from jxc_ghsxx a,jxc_ckxx b where (a.ck_sn=b.ck_sn or a.ck_sn='-1') "
                             "and a.ghs_forbid=0 and ") +
              kOwnWarehouse.arg(QStringLiteral("b")) + QLatin1Char(' ');
        p << adminSn.trimmed();
    } else {
        sql = QStringLiteral("select a.* from jxc_ghsxx a where a.ghs_forbid=0 ");
    }
    // SQL binds AND before OR, so each licence counts only when its number is filled in and its
    // date is on or before the cutoff.
    sql += QStringLiteral("and (a.ghs_sn like ? or a.ghs_name like ? or a.ghs_jm like ?) and ("
                          "a.ghs_yyzzh<>'' and a.ghs_yyrq<=? or a.ghs_xkzh<>'' and a.ghs_xkrq<=? "
                          "or a.ghs_gsp<>'' and a.ghs_gsprq<=? or a.ghs_gmp<>'' and a.ghs_gmprq<=? "
                          "or a.ghs_wtsh<>'' and a.ghs_wtrq<=? or a.ghs_zlbzxy<>'' and a.ghs_zlrq<=? "
                          "or a.ghs_zlrzqk<>'' and a.ghs_zlrzrq<=?) order by a.ghs_sn");
    p << k << k << k;
    // The same cutoff once for each of the seven licence dates, after the three search values.
    for (int i = 0; i < 7; ++i) p << e;
    return {sql, p};
}
