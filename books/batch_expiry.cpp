#include "books/batch_expiry.h"
#include "base/prompter.h"
#include "base/refusal.h"
#include "books/data_module.h"
#include "books/login_state.h"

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

OutboundBatch firstExpiringBatch(const QString &gSn, const QString &ckSn)
{
    const ResultSet r = openSelect(QStringLiteral("select t_ph,t_yxq,t_scrq,t_mjph,t_sl from jxc_tkc where t_sl>0 and g_sn=? "
                                                  "and ck_sn=? order by t_yxq,id desc limit 1"),
                                   {gSn, ckSn});
    OutboundBatch b;
    if (r.isEmpty()) return b;
    b.found = true;
    b.sl = r.num(0, 4);
    b.ph = r.text(0, 0).trimmed();
    if (b.ph.isEmpty()) return b;
    b.yxq = r.text(0, 1);
    b.scrq = r.text(0, 2);
    b.mjph = r.text(0, 3);
    return b;
}

bool outboundBatchExpired(const QString &ph, const QString &yxq, const QDate &today)
{
    if (ph.trimmed().isEmpty()) return false;
    if (yxq.isEmpty() || yxq == QLatin1String("0000-00")) return false;
    return yxq < today.toString(QStringLiteral("yyyy-MM"));
}

bool salesExpiryAllows(const QString &ph, const QString &yxq, const QDate &today, Prompter &prompter)
{
    if (!outboundBatchExpired(ph, yxq, today)) return true;
    if (isTrue(csCs017)) throw Refusal(kSaleExpiredRefused);
    return prompter.yesNo(kSaleExpiredAsk, kQuestionCaption);
}
