#include "books/batch_expiry.h"

QDate batchExpiryHorizon(int days, const QDate &today)
{
    const QDate h = today.addDays(days);
    return h.isValid() && h.year() >= 1 && h.year() <= 9999 ? h : QDate();
}

BatchExpirySelect batchExpirySelect(const QString &ck, const QString &key, int days, const QDate &today)
{
    const QDate horizon = batchExpiryHorizon(days, today);
    const QString k = QLatin1Char('%') + key + QLatin1Char('%');
    const QString c = ck.isEmpty() ? QStringLiteral("-1") : ck;
    return {QStringLiteral("select a.*,b.g_name,b.dw_name,b.gg_name,b.g_sccs,c.ck_name "
                           "from jxc_tkc a,jxc_goods b,jxc_ckxx c where a.g_sn=b.g_sn and a.ck_sn=c.ck_sn and a.t_sl>0 "
                           "and (?='-1' or a.ck_sn=?) and (b.g_sn like ? or b.g_name like ? or b.g_jm like ?) "
                           "and a.t_ph<>'' and a.t_yxq<>'' and a.t_yxq<>'0000-00' "
                           "and (length(a.t_yxq)<=7 and a.t_yxq<=? or length(a.t_yxq)>7 and substr(a.t_yxq,1,10)<=?) "
                           "order by a.id"),
            {c, c, k, k, k, horizon.toString(QStringLiteral("yyyy-MM")), horizon.toString(QStringLiteral("yyyy-MM-dd"))}};
}
