/*
 * Books member cards and their stored value against the database. Checks return a refusal text,
 * and each write runs in a Transaction whose commit is its last step, so an early return leaves it
 * uncommitted. Enrolment re-runs the add checks under the write lock, inserts the member, then
 * calls bookTopUp for the opening stored value, which writes the history row, the cash journal row
 * and the balance. Editing compares a stamp of the edited columns taken by memberStamp when the
 * form showed them. Top-ups, deletion and the list operations refuse or skip the walk-in member.
 */
#include "members/member_records.h"
#include "books/card_numbers.h"
#include "base/clock.h"
#include "base/numbers.h"
#include "base/pinyin.h"
#include "base/text_safe.h"
#include "books/card_passwords.h"
#include "books/data_module.h"
#include "books/login_state.h"
#include "books/rights.h"
#include "books/serials.h"
#include "engine/balances.h"
#include "engine/member_postings.h"
#include "masterdata/photos.h"
#include "members/sms_send.h"

#include <QFile>
#include <algorithm>
#include <cmath>

namespace members {
namespace {

// Truncates toward zero after a nudge of 1e-9 away from zero, so a quotient just under a whole
// number still counts. For example, 0.3/0.1 gives 2.9999999999999996, which plain truncation makes
// 2 and this makes 3.
double trunc0(double v) { return std::trunc(v + (v >= 0 ? 1e-9 : -1e-9)); }

// One account name serves both the journal row and recalcXjyh in bookTopUp, so the recalculation
// covers the row just written.
QString cashAccount() { return QStringLiteral("现金"); }

// Points earned by a top-up when points are earned on top-up.
qint64 topUpPoints(double amount)
{
    // Points come only when jfJfgz is "0". jfMfje is the amount per point, and a value of 0 or
    // unreadable text gives no points instead of a division by zero. For example, jfMfje "50" and
    // a top-up of 120 give trunc0(2.4) = 2 points.
    if (jfJfgz != QLatin1String("0")) return 0;
    const double mf = strToFloatDef(jfMfje, 0);
    return mf > 0 ? qint64(trunc0(amount / mf)) : 0;
}

QString placeholdersText(const QString &tmpl, const ResultSet &m, double amount, qint64 points)
{
    // {czkje}, {zjf} and the other member fields come from row 0 of m as it was read. {czje} and
    // {bcjf} come from the arguments.
    return sms::fillTemplate(tmpl, {{QStringLiteral("{hyname}"), m.text(0, "hy_name")},
                                    {QStringLiteral("{hybh}"), m.text(0, "hy_bh")},
                                    {QStringLiteral("{hysr}"), m.text(0, "hy_sr")},
                                    {QStringLiteral("{czje}"), numText(amount)},
                                    {QStringLiteral("{bcjf}"), QString::number(points)},
                                    {QStringLiteral("{czkje}"), m.text(0, "hy_zhje")},
                                    {QStringLiteral("{zjf}"), m.text(0, "hy_jf")}});
}

bool exists(const QString &sql, const QString &key)
{
    // An empty key answers false without a query, so an unset scheme or level code counts as gone.
    return !key.isEmpty() && !db().scalar(sql, {key}).isEmpty();
}

// The scheme and the chosen level still exist (the lists were filled when the
// dialog opened); a refusal otherwise.
QString choicesGone(const MemberInput &m)
{
    // The scheme is checked first, so when both are gone only kSchemeGone comes back. The level is
    // checked only when chosen by hand, because an automatic level comes from levelFor.
    if (!exists(QStringLiteral("select hh_sn from jxc_hyyh where hh_sn=? limit 1"), m.hhSn)) return kSchemeGone;
    if (!m.autoLevel && !exists(QStringLiteral("select hl_sn from jxc_hyfl where hl_sn=? limit 1"), m.hlSn))
        return kLevelGone;
    return {};
}

} // namespace

QString bookTopUp(const TopUpRequest &typed, TopUpBooked *out)
{
    // The card and the cash journal hold whole cents.
    TopUpRequest req = typed;
    for (double *v : {&req.amount, &req.pay.due, &req.pay.cash, &req.pay.card, &req.pay.alipay, &req.pay.wechat})
        *v = roundN(*v, 2);
    // These refusals run before the Transaction opens, so they write nothing. The walk-in member
    // is never topped up.
    if (req.amount <= 0) return QStringLiteral("储值金额不能为零或负数！");
    if (const QString bad = impossibleNumber(req.amount, QStringLiteral("储值金额")); !bad.isEmpty()) return bad;
    if (req.hySn == kWalkIn) return QStringLiteral("默认会员不能续费！");
    // Read under the write lock: the member and its scheme as they are when the top-up is booked.
    Transaction tx(db());
    // The left join still finds a member whose scheme row is gone. hh_zl and hh_yh1 are then
    // empty, and an empty hh_yh1 gives factor 1.
    const ResultSet m = db().select(QStringLiteral("select a.hy_name,b.hh_zl,b.hh_yh1 from jxc_hyxx a left join "
                                                   "jxc_hyyh b on a.hh_sn=b.hh_sn where a.hy_sn=?"),
                                    {req.hySn});
    if (m.isEmpty()) return QStringLiteral("该会员已被删除！");
    const int kind = intOfText(m.text(0, "hh_zl"));
    const double factor = m.text(0, "hh_yh1").isEmpty() ? 1 : m.num(0, "hh_yh1");

    double bonus = 0;
    int mode = 0;
    double myje = 0, zsje = 0;
    // An opening top-up always carries the fixed note. Otherwise the typed note is used, unless a
    // kind 2 plan with a mode other than 0 replaces it below.
    QString note = req.opening ? QStringLiteral("会员开户时充值") : req.note.trimmed();
    QString zsrq;
    // The card holds whole cents: the bonus is rounded before it is stored,
    // so the balance, the message and the receipt tell one amount.
    if (kind == 0) {
        // Kind 0 is a percentage bonus. Amount 200 with hh_yh1 1.05 gives bonus roundN(200 × 0.05,
        // 2) = 10.00, so the card gains 210. Any kind other than 0 or 2 gives no bonus.
        bonus = roundN(req.amount * (factor - 1), 2);
        zsje = bonus;
    } else if (kind == 2) {
        // Takes the first plan (lowest id) whose amount equals the top-up within 1e-6; with no
        // match there is no bonus. Mode 0 credits hs_zsje now. Any other mode credits nothing now
        // and instead stores hs_zsje, hs_myje, today's date as xf_zsrq and the plan's note on the
        // history row.
        const ResultSet plan = db().select(QStringLiteral("select hs_zsfs,hs_zsje,hs_myje,hs_note from jxc_hyczzs where "
                                                          "abs(hs_czje-?)<0.000001 order by id limit 1"),
                                           {req.amount});
        if (!plan.isEmpty()) {
            mode = intOfText(plan.text(0, "hs_zsfs"));
            zsje = plan.num(0, "hs_zsje");
            if (mode == 0) {
                bonus = roundN(zsje, 2);
            } else {
                myje = plan.num(0, "hs_myje");
                zsrq = todayText();
                note = plan.text(0, "hs_note");
            }
        }
    }
    const qint64 points = topUpPoints(req.amount);
    const QString today = todayText();

    // The XF number is drawn inside the transaction and is used by both the history row and the
    // cash row.
    const QString djh = nextDocNo(QStringLiteral("jxc_hyxf"), QStringLiteral("gl_djh"), QStringLiteral("XF"), today);
    // Overpayment becomes change, and change is never negative. Due 100 with 150 in cash gives 50;
    // paying 80 gives 0.
    const double change = std::max(0.0, roundN(req.pay.change(), 2));
    db().exec(QStringLiteral("insert into jxc_hyxf (gl_djh,hy_sn,xf_rq,xf_je,xf_yhje,xf_djq,xf_czk,xf_xj,xf_xyk,xf_wxje,"
                             "xf_zfbje,xf_zlje,a_name,xf_note,xf_zt,xf_zsrq,hs_zsfs,hs_myje,hs_zsje) values "
                             "(?,?,?,?,?,0,0,?,?,?,?,?,?,?,'储值卡续费',?,?,?,?)"),
              {djh, req.hySn, nowText(), req.amount, bonus, req.pay.cash, req.pay.card, req.pay.wechat, req.pay.alipay,
               change, adminName, note, zsrq.isEmpty() ? QVariant() : QVariant(zsrq), mode, myje, zsje});
    // The cash row records only the money taken (req.amount), never the bonus, and has no note on
    // an opening. recalcXjyh then runs for 现金 and today so the running balance takes this row in.
    db().exec(QStringLiteral("insert into jxc_xjyh (xj_rq,gl_djh,xj_dlx,xj_je,u_name,ghs_name,ghs_sn,ck_name,a_name,"
                             "xj_note,xj_kmmc,xj_chk,xj_ljje) values (?,?,?,?,'',?,?,'',?,?,?,'1',0)"),
              {today, djh, req.opening ? QStringLiteral("会员开户时充值") : QStringLiteral("储值卡续费"), req.amount,
               m.text(0, "hy_name"), req.hySn, adminName, req.opening ? QString() : req.note.trimmed(), cashAccount()});
    recalcXjyh(cashAccount(), today);
    // The new balance is computed before any write, so an impossible figure is refused without
    // changing hy_zhje. An opening sets the balance outright, replacing the stored × factor value
    // enrolMember inserted. A later top-up adds to the stored value, with NULL counting as 0.
    const double add = req.amount + bonus;
    const double balance =
        req.opening ? add : strToFloatDef(db().scalar(QStringLiteral("select hy_zhje from jxc_hyxx where hy_sn=?"), {req.hySn}), 0) + add;
    if (const QString bad = impossibleNumber(balance, QStringLiteral("卡内余额")); !bad.isEmpty()) return bad;
    if (req.opening)
        db().exec(QStringLiteral("update jxc_hyxx set hy_zhje=round(?,2) where hy_sn=?"), {add, req.hySn});
    else
        db().exec(QStringLiteral("update jxc_hyxx set hy_zhje=round(coalesce(hy_zhje,0)+?,2) where hy_sn=?"), {add, req.hySn});
    if (points > 0) {
        // The level member::getHyflAfter returns for these points is written. When it returns
        // empty text, nullif/coalesce keep the current hl_sn. Current and total points both grow
        // by the same amount.
        const QString level = member::getHyflAfter(req.hySn, points);
        db().exec(QStringLiteral("update jxc_hyxx set hy_jf=coalesce(hy_jf,0)+?,hy_zjf=coalesce(hy_zjf,0)+?,"
                                 "hl_sn=coalesce(nullif(?,''),hl_sn) where hy_sn=?"),
                  {points, points, level, req.hySn});
    }
    tx.commit();
    // The balance is read back after commit, so out shows the rounded value the table holds.
    if (out) {
        out->djh = djh;
        out->bonus = bonus;
        out->points = points;
        out->balance = strToFloatDef(db().scalar(QStringLiteral("select hy_zhje from jxc_hyxx where hy_sn=?"),
                                                 {req.hySn}),
                                     0);
    }
    return {};
}

QString topUpMessage(const QString &hySn, double amount, qint64 points)
{
    const ResultSet m = db().select(
        QStringLiteral("select hy_name,hy_bh,hy_sr,hy_zhje,hy_jf,hy_mobile from jxc_hyxx where hy_sn=?"), {hySn});
    if (m.isEmpty()) return {};
    return placeholdersText(smsCznote, m, amount, points);
}

// The checks stop at the first refusal, in the order shown. Passwords are compared trimmed. The
// card number is searched in the form cardKey gives, which is also the form enrolMember stores.
QString checkNewMember(const MemberInput &m)
{
    if (m.bh.trimmed().isEmpty()) return QStringLiteral("会员编号必须填写！");
    if (m.password.trimmed() != m.password2.trimmed()) return QStringLiteral("两次密码输入不一致！");
    if (m.name.trimmed().isEmpty()) return QStringLiteral("会员名称必须填写！");
    if (m.stored < 0) return QStringLiteral("储值金额不能为负数！");
    if (!db().scalar(QStringLiteral("select hy_bh from jxc_hyxx where hy_bh=? limit 1"), {cardKey(m.bh)})
             .isEmpty())
        return QStringLiteral("会员卡号不能重复！");
    return {};
}

// These are the checks of checkNewMember, except that the duplicate search leaves out this
// member's own row, so keeping one's own number passes.
QString checkEditedMember(const QString &hySn, const MemberInput &m)
{
    if (m.bh.trimmed().isEmpty()) return QStringLiteral("会员编号必须填写！");
    if (m.password.trimmed() != m.password2.trimmed()) return QStringLiteral("两次密码输入不一致！");
    if (m.name.trimmed().isEmpty()) return QStringLiteral("会员名称必须填写！");
    if (m.stored < 0) return QStringLiteral("储值金额不能为负数！");
    if (!db().scalar(QStringLiteral("select hy_bh from jxc_hyxx where hy_bh=? and hy_sn<>? limit 1"),
                     {cardKey(m.bh), hySn})
             .isEmpty())
        return QStringLiteral("会员编号不能重复！");
    return {};
}

// When no level holds the points, the level with the smallest hl_jfxx is used. "0" is used only
// when the level table is empty. A hand-chosen hlSn is returned unchecked.
QString levelFor(const MemberInput &m)
{
    if (!m.autoLevel) return m.hlSn;
    QString l = member::levelHolding(m.points);
    if (l.isEmpty()) l = db().scalar(QStringLiteral("select hl_sn from jxc_hyfl order by hl_jfxx limit 1"));
    return l.isEmpty() ? QStringLiteral("0") : l;
}

Enrolled enrolMember(const MemberInput &m, const Payment &pay)
{
    Enrolled e;
    // The name is made SQL-safe once, and the same text feeds hy_name and its pinyin initials
    // hy_jm.
    const QString name = sqlSafeName(m.name.trimmed());
    Transaction tx(db());
    // Checked again under the write lock: another workstation may have taken
    // the card number or deleted the scheme or level meanwhile.
    e.refusal = checkNewMember(m);
    if (e.refusal.isEmpty()) e.refusal = choicesGone(m);
    if (!e.refusal.isEmpty()) return e;
    // Both an empty hh_yh1 and unreadable text give factor 1.
    const double factor = [&] {
        const QString f = db().scalar(QStringLiteral("select hh_yh1 from jxc_hyyh where hh_sn=?"), {m.hhSn});
        return f.isEmpty() ? 1.0 : strToFloatDef(f, 1);
    }();
    // cols and vals pair by position, 32 of each, so any new column needs its value at the same
    // index. hy_sj takes autoLevel, hy_qx takes hasExpiry, hy_fsn starts empty and the spend
    // counters start at 0.
    const QStringList cols = {"hy_bh", "hy_name", "hy_mm", "hy_jm", "hl_sn", "hh_sn", "hy_jf", "hy_zjf", "hy_zhje",
                              "hy_status", "hy_sj", "hy_qx", "hy_dqrq", "hy_sr", "hy_jrrq", "hy_fsn", "hy_sex",
                              "hy_tele", "hy_mobile", "hy_email", "hy_zjlx", "hy_zjhm", "hy_dwzy", "hy_address",
                              "hy_qtxx", "hy_note", "hy_ye", "hy_zje", "hy_cs", "hy_cg", "hy_syje", "hy_xjsyje"};
    const Params vals = {cardKey(m.bh), name, cardPasswordValue(m.password), pinyinInitialsAnsi(name),
                         levelFor(m), m.hhSn, m.points, m.points, roundN(m.stored * factor, 8), m.enabled ? 1 : 0,
                         m.autoLevel ? 1 : 0, m.hasExpiry ? 1 : 0, m.hasExpiry ? QVariant(m.expiry) : QVariant(),
                         m.birthday, m.joinDate, QString(), m.sex, sqlSafeName(m.tele), sqlSafeName(m.mobile),
                         sqlSafeName(m.email), sqlSafeName(m.idKind), sqlSafeName(m.idNo), sqlSafeName(m.job),
                         sqlSafeName(m.address), sqlSafeName(m.other), sqlSafeName(m.note.trimmed()), 0, 0, 0, 0, 0, 0};
    e.hySn = insertWithSerial(QStringLiteral("jxc_hyxx"), QStringLiteral("hy_sn"), cols, vals);
    // Only a positive stored value is booked. A refusal from bookTopUp is thrown, so control
    // leaves before tx.commit and the new member row is not committed.
    if (m.stored > 0) {
        TopUpRequest req;
        req.hySn = e.hySn;
        req.amount = m.stored;
        req.pay = pay;
        req.opening = true;
        const QString refusal = bookTopUp(req, &e.topUp);
        if (!refusal.isEmpty()) throw SqlError::error(refusal);
    }
    writeLog(QStringLiteral("新添加会员：") + cardKey(m.bh));
    tx.commit();
    return e;
}

namespace {
// What the editor writes, but the level (the postings move it with the points).
const QStringList &editedColumns()
{
    // memberStamp and rowUnchanged compare exactly these columns, so adding a column here changes
    // what counts as an edit made elsewhere.
    static const QStringList c = {"hy_name", "hy_jm",   "hh_sn",    "hy_status", "hy_sj",   "hy_qx",    "hy_dqrq",
                                  "hy_sr",   "hy_jrrq", "hy_sex",   "hy_tele",   "hy_mobile", "hy_email", "hy_zjlx",
                                  "hy_zjhm", "hy_dwzy", "hy_address", "hy_qtxx", "hy_note"};
    return c;
}
} // namespace

QString memberStamp(const QString &hySn)
{
    return rowStamp(QStringLiteral("jxc_hyxx"), editedColumns(), QStringLiteral("hy_sn"), hySn);
}

QString updateMember(const QString &hySn, const MemberInput &m, const QString &seen)
{
    const QString name = sqlSafeName(m.name.trimmed());
    Transaction tx(db());
    // Refusals come in this order: member gone, then fields changed since seen, then scheme or
    // level gone. Each one returns before any write.
    if (!exists(QStringLiteral("select hy_sn from jxc_hyxx where hy_sn=? limit 1"), hySn)) return kMemberGone;
    if (!rowUnchanged(seen, QStringLiteral("jxc_hyxx"), editedColumns(), QStringLiteral("hy_sn"), hySn))
        return kRowChangedElsewhere;
    if (const QString gone = choicesGone(m); !gone.isEmpty()) return gone;
    // The level follows the total points as stored, as the postings do.
    QString level = m.hlSn;
    // m.points is not used here. A copy takes the stored hy_zjf, so levelFor sees the stored
    // total.
    if (m.autoLevel) {
        const QString zjf = db().scalar(QStringLiteral("select hy_zjf from jxc_hyxx where hy_sn=?"), {hySn});
        MemberInput byPoints = m;
        byPoints.points = strToFloatDef(zjf, 0);
        level = levelFor(byPoints);
    }
    db().exec(QStringLiteral("update jxc_hyxx set hy_name=?,hy_jm=?,hl_sn=?,hh_sn=?,hy_status=?,hy_sj=?,hy_qx=?,"
                             "hy_dqrq=?,hy_sr=coalesce(nullif(?,''),hy_sr),hy_jrrq=coalesce(nullif(?,''),hy_jrrq),hy_sex=?,"
                             "hy_tele=?,hy_mobile=?,hy_email=?,hy_zjlx=?,hy_zjhm=?,hy_dwzy=?,hy_address=?,hy_qtxx=?,hy_note=? "
                             "where hy_sn=?"),
              {name, pinyinInitialsAnsi(name), level, m.hhSn, m.enabled ? 1 : 0, m.autoLevel ? 1 : 0,
               m.hasExpiry ? 1 : 0, m.hasExpiry ? QVariant(m.expiry) : QVariant(), m.birthday, m.joinDate, m.sex,
               sqlSafeName(m.tele), sqlSafeName(m.mobile), sqlSafeName(m.email), sqlSafeName(m.idKind),
               sqlSafeName(m.idNo), sqlSafeName(m.job), sqlSafeName(m.address), sqlSafeName(m.other),
               sqlSafeName(m.note.trimmed()), hySn});
    // The password is rewritten only when one is typed; an empty box keeps the stored hy_mm.
    if (!m.password.trimmed().isEmpty())
        db().exec(QStringLiteral("update jxc_hyxx set hy_mm=? where hy_sn=?"), {cardPasswordValue(m.password), hySn});
    writeLog(QStringLiteral("更新会员信息：") + cardKey(m.bh));
    tx.commit();
    return {};
}

// Checks in order: the walk-in member, then any row on jxc_lsxsd or jxc_posxsd, then stored value.
QString deletionRefusal(const QString &hySn)
{
    if (hySn == kWalkIn) return QStringLiteral("该会员为系统默认会员，不能删除！");
    if (!db().scalar(QStringLiteral("select hy_sn from jxc_lsxsd where hy_sn=? limit 1"), {hySn}).isEmpty() ||
        !db().scalar(QStringLiteral("select hy_sn from jxc_posxsd where hy_sn=? limit 1"), {hySn}).isEmpty())
        return QStringLiteral("该会员已发生过业务，不能删除！");
    // Stored value is the member's money, booked in the cash journal at its
    // top-up: it is spent, transferred or paid back before the card goes.
    const double stored = roundN(db().scalar(QStringLiteral("select hy_zhje from jxc_hyxx where hy_sn=?"), {hySn}).toDouble(), 2);
    if (stored != 0)
        return QStringLiteral("该会员卡内还有金额：%1，不能删除！\r\n\r\n请先将卡内金额转出或用完，然后再删除！")
            .arg(QString::number(stored, 'f', 2));
    return {};
}

QString deleteMember(const QString &hySn)
{
    // Under the write lock: a sale saved meanwhile at another workstation still refuses.
    Transaction tx(db());
    if (const QString refusal = deletionRefusal(hySn); !refusal.isEmpty()) return refusal;
    // The referrer named in hy_fsn loses jfJsrjl points from both current and total points. With
    // no referrer, or a reward of 0, this is skipped.
    const QString fsn = db().scalar(QStringLiteral("select hy_fsn from jxc_hyxx where hy_sn=?"), {hySn});
    const double reward = strToFloatDef(jfJsrjl, 0);
    if (!fsn.isEmpty() && reward != 0)
        db().exec(QStringLiteral("update jxc_hyxx set hy_zjf=coalesce(hy_zjf,0)-?,hy_jf=coalesce(hy_jf,0)-? where "
                                 "hy_sn=?"),
                  {reward, reward, fsn});
    // The row is read before the delete so the log line can still name the card and its balance.
    const ResultSet gone =
        db().select(QStringLiteral("select hy_bh,hy_name,hy_zhje from jxc_hyxx where hy_sn=?"), {hySn});
    db().exec(QStringLiteral("delete from jxc_hyxx where hy_sn=?"), {hySn});
    db().exec(QStringLiteral("delete from jxc_hyxf where hy_sn=?"), {hySn});
    // Like every business change, the deletion leaves a line in the log (with
    // the stored value the card still held).
    if (!gone.isEmpty())
        writeLog(QStringLiteral("删除会员：") + gone.text(0, "hy_bh") + QStringLiteral("，") + gone.text(0, "hy_name") +
                 QStringLiteral("，卡内金额：") + gone.text(0, "hy_zhje"));
    tx.commit();
    // The photo goes only after commit, so a refusal keeps it. A missing file only makes
    // QFile::remove return false, which is not checked.
    QFile::remove(photoPath(hySn));
    return {};
}

namespace {
// Each listed member is updated on its own, and the walk-in member is skipped. The count adds up
// the rows changed, so codes no longer in the table add 0. set is spliced into the SQL text and
// comes only from clearSpend and clearPoints.
int clearListed(const QStringList &hySns, const QString &set)
{
    Transaction tx(db());
    int n = 0;
    for (const QString &sn : hySns) {
        if (sn == kWalkIn) continue;
        n += db().exec(QStringLiteral("update jxc_hyxx set %1 where hy_sn=?").arg(set), {sn});
    }
    tx.commit();
    return n;
}
} // namespace

int clearSpend(const QStringList &hySns) { return clearListed(hySns, QStringLiteral("hy_zje=0,hy_ye=0")); }
int clearPoints(const QStringList &hySns)
{
    // Clearing points also sets hl_sn back to '100001'.
    return clearListed(hySns, QStringLiteral("hy_zjf=0,hy_jf=0,hl_sn='100001'"));
}

bool toggleStatus(const QString &hySn)
{
    // A NULL status counts as 0 and becomes 1. The where clause leaves out '100001', so toggling
    // that member also returns false.
    return db().exec(QStringLiteral("update jxc_hyxx set hy_status=case when coalesce(hy_status,0)=0 then 1 else 0 end where "
                             "hy_sn=? and hy_sn<>'100001'"),
              {hySn}) > 0;
}

QString photoPath(const QString &hySn) { return picturePath(QStringLiteral("HY") + hySn + QStringLiteral(".jpg")); }

} // namespace members
