#include "books/batch_expiry.h"
#include "base/clock.h"
#include "base/prompter.h"
#include "base/refusal.h"
#include "base/text_safe.h"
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

BatchOrder batchProposalOrder(const QString &a, const QDate &today, double wanted)
{
    // Expired as outboundBatchExpired has it: a batch number and an expiry
    // before this month.
    const QString expired = QStringLiteral("trim(ifnull(%1t_ph,''))<>'' and ifnull(%1t_yxq,'') not in ('','0000-00') and %1t_yxq<?")
                                .arg(a);
    const QString undated = QStringLiteral("trim(ifnull(%1t_ph,''))='' or ifnull(%1t_yxq,'') in ('','0000-00')").arg(a);
    const QString sql = QStringLiteral("order by case when ifnull(%1t_sl,0)<=0 then 3 when %2 then 2 when %1t_sl>=? then 0 "
                                       "else 1 end,case when %3 then 1 else 0 end,%1t_yxq,%1id")
                            .arg(a, expired, undated);
    return {sql, {today.toString(QStringLiteral("yyyy-MM")), wanted > 0 ? wanted : 0.0}};
}

OutboundBatch firstExpiringBatch(const QString &gSn, const QString &ckSn, double wanted)
{
    const BatchOrder order = batchProposalOrder(QString(), sysToday(), wanted);
    Params ps{gSn, ckSn};
    ps += order.params;
    const ResultSet r = openSelect(QStringLiteral("select t_ph,t_yxq,t_scrq,t_mjph,t_sl from jxc_tkc where t_sl>0 and g_sn=? "
                                                  "and ck_sn=? %1 limit 1")
                                       .arg(order.sql),
                                   ps);
    OutboundBatch b;
    if (r.isEmpty()) return b;
    b.found = true;
    b.sl = r.num(0, 4);
    b.ph = r.text(0, 0);
    b.yxq = r.text(0, 1);
    b.scrq = r.text(0, 2);
    b.mjph = r.text(0, 3);
    return b;
}

namespace {
// A stored date text and a shown one name the same day: "yyyy-MM" is the
// month's first day, a longer text its first ten characters.
bool sameDay(const QString &stored, const QString &shown)
{
    if (stored == shown) return true;
    const auto day = [](const QString &s) { return s.size() == 7 ? s + QStringLiteral("-01") : s.left(10); };
    return !stored.isEmpty() && !shown.isEmpty() && day(stored) == day(shown);
}
} // namespace

LineBatchTexts lineBatchTexts(const QString &gSn, const LineBatchTexts &shown)
{
    LineBatchTexts t;
    const QString ph = shown.ph.trimmed();
    if (ph.isEmpty()) return t;
    const QString mjph = shown.mjph.trimmed();
    // The rows of the batch, one with the sterilisation batch shown first.
    const ResultSet rows = openSelect(QStringLiteral("select t_ph,t_mjph,t_yxq,t_scrq from jxc_tkc where g_sn=? and t_ph in (?,?) "
                                                     "order by case when t_ph=? then 0 else 1 end,"
                                                     "case when ifnull(t_mjph,'') in (?,?) then 0 else 1 end,id desc"),
                                      {gSn, ph, shown.ph, ph, mjph, shown.mjph});
    if (rows.isEmpty()) {
        t.ph = sqlSafe(ph);
        t.mjph = sqlSafe(mjph);
        t.yxq = shown.yxq;
        t.scrq = shown.scrq;
        return t;
    }
    t.ph = rows.text(0, 0);
    const QString storedMjph = rows.text(0, 1);
    t.mjph = storedMjph.trimmed() == mjph ? storedMjph : sqlSafe(mjph);
    t.yxq = shown.yxq;
    t.scrq = shown.scrq;
    // The row whose dates the editor shows gives its texts.
    for (int r = 0; r < rows.rowCount(); ++r) {
        if (rows.text(r, 0) != t.ph) continue;
        if (sameDay(rows.text(r, 2), shown.yxq)) t.yxq = rows.text(r, 2);
        if (sameDay(rows.text(r, 3), shown.scrq)) t.scrq = rows.text(r, 3);
        if (t.yxq == rows.text(r, 2)) break;
    }
    return t;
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
    if (sysParams.refuseExpiredSale) throw Refusal(kSaleExpiredRefused);
    return prompter.yesNo(kSaleExpiredAsk, kQuestionCaption);
}
