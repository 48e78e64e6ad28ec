/*
 * Member-card writes on the connection db(): batch top-ups through bookTopUp, stored-value
 * transfers between two cards, card replacement, and password, points and spend changes, together
 * with the mobile-number list and the advanced-search conditions. Refusals come back as text with
 * nothing written. Updates run inside a Transaction that is committed only at the end, and SMS
 * notices, when csSms is on, are queued only after that commit. The batch dialog's ticks live in a
 * table of this connection that fillBatchTicks creates, tickAllBatch and the grid change,
 * batchTicksSql reads and dropBatchTicks removes.
 */
#include "members/card_services.h"
#include "books/card_numbers.h"
#include "base/clock.h"
#include "base/numbers.h"
#include "base/text_safe.h"
#include "books/card_passwords.h"
#include "books/data_module.h"
#include "books/login_state.h"
#include "books/rights.h"
#include "books/serials.h"
#include "engine/member_postings.h"
#include "members/member_records.h"
#include "members/sms_send.h"

#include <QFile>

namespace members {
namespace {

// Records one message under the batch's number and sends it beside the window.
void sendAndRecord(const QString &smDjh, const QString &hySn, const QString &mobile, const QString &text)
{
    sms::sendMemberSmsLater(hySn, mobile, text, {}, smDjh);
}

// Next SM number of the day from jxc_smshy.gl_djh. A batch or a transfer takes one, so all of its
// messages share it.
QString smsNumber() { return nextDocNoToday(QStringLiteral("jxc_smshy"), QStringLiteral("gl_djh"), QStringLiteral("SM")); }

// Appends the configured signature smsSign, in 【】 brackets, after the message text.
QString signed_(const QString &text) { return text + QStringLiteral("【") + smsSign + QStringLiteral("】"); }

} // namespace

// ---------------------------------------------------------------- batch top-up

namespace {
const char *const kTicks = "temp.hv_hyplxf";
QString ticks() { return QLatin1String(kTicks); }
} // namespace

void fillBatchTicks()
{
    Transaction tx(db());
    db().exec(QStringLiteral("drop table if exists %1").arg(ticks()));
    db().exec(QStringLiteral("create table %1 (id integer primary key,hy_sn varchar(8),hy_bh varchar(32),"
                             "hy_name nvarchar(32),hy_jf numeric(28,8),hy_zje numeric(28,8),hy_zhje numeric(28,8),"
                             "hy_chk bit,hl_name nvarchar(32),hh_name nvarchar(32),hy_mobile varchar(16))")
                  .arg(ticks()));
    // Every copy starts unticked (hy_chk 0). The inner joins leave out a member whose level or
    // scheme row is missing, and the walk-in member 100001 is never copied. Keeping the member's
    // id lets batchTicksSql list the highest ids first.
    db().exec(QStringLiteral("insert into %1 select a.id,a.hy_sn,a.hy_bh,a.hy_name,a.hy_jf,a.hy_zje,a.hy_zhje,0,b.hl_name,"
                             "c.hh_name,a.hy_mobile from jxc_hyxx a,jxc_hyfl b,jxc_hyyh c where a.hl_sn=b.hl_sn and "
                             "a.hh_sn=c.hh_sn and a.hy_sn<>'100001'")
                  .arg(ticks()));
    tx.commit();
}

void tickAllBatch(bool ticked) { db().exec(QStringLiteral("update %1 set hy_chk=?").arg(ticks()), {ticked ? 1 : 0}); }

void dropBatchTicks() { db().exec(QStringLiteral("drop table if exists %1").arg(ticks())); }

QString batchTicksSql() { return QStringLiteral("select * from %1 order by id desc").arg(ticks()); }

QString batchTopUp(const QStringList &hySns, double typedAmount, const QString &note, BatchTopUp *out)
{
    // The card holds whole cents, as a single top-up books them.
    const double amount = roundN(typedAmount, 2);
    // For example, 10.004 is taken as 10.00, while 0.004 becomes 0 and is refused here.
    if (amount <= 0) return QStringLiteral("储值金额不能为零或负数！");
    BatchTopUp done;
    // Read once, so the whole batch either sends notices or sends none.
    const bool sending = isTrue(csSms);
    QList<sms::LaterMessage> messages;
    // Each member's top-up is its own unit (a savepoint); the batch commits
    // once, which saves a disk flush per member. A member that fails is
    // undone alone: those before it are committed, and their messages sent,
    // before the failure passes on.
    auto finish = [&](Transaction &tx) {
        tx.commit();
        if (sending && !messages.isEmpty()) {
            done.smDjh = smsNumber();
            sms::sendMemberSmsBatchLater(messages, done.smDjh);
        }
        if (out) *out = done;
    };
    Transaction tx(db());
    for (const QString &sn : hySns) {
        TopUpRequest req;
        req.hySn = sn;
        req.amount = amount;
        req.pay.due = amount;
        req.pay.cash = amount;
        req.note = note;
        TopUpBooked booked;
        try {
            // A member that bookTopUp refuses is skipped: it is not counted, it is sent nothing,
            // and the batch goes on.
            if (!bookTopUp(req, &booked).isEmpty()) continue; // the walk-in member or one deleted meanwhile
            ++done.count;
            if (!sending) continue;
            // A member who is counted but has no mobile number gets no message. The points from
            // this booking go into the text.
            const QString mobile = db().scalar(QStringLiteral("select hy_mobile from jxc_hyxx where hy_sn=?"), {sn}).trimmed();
            if (!mobile.isEmpty()) messages.push_back({sn, mobile, topUpMessage(sn, amount, booked.points)});
        } catch (...) {
            // finish commits the members booked before the failure, sends their messages under one
            // SM number and fills out, then the exception goes on.
            finish(tx);
            throw;
        }
    }
    finish(tx);
    return {};
}

// ---------------------------------------------------------------- transfer

QString transferStoredValue(const TransferRequest &typedReq, QString *djh)
{
    // The cards hold whole cents: less than a cent is no amount.
    TransferRequest req = typedReq;
    // For example, 5.004 becomes 5.00, while 0.004 becomes 0 and is refused below, after the
    // target card checks.
    req.amount = roundN(req.amount, 2);
    const ResultSet src =
        db().select(QStringLiteral("select hy_bh,hy_name,hy_mobile from jxc_hyxx where hy_sn=?"), {req.sourceSn});
    // The checks run in this order: source gone, no taken card, same card, target not found,
    // target not the taken card, amount, balance. The first one that fails is returned.
    if (src.isEmpty()) return kMemberGone;
    const QString sourceBh = src.text(0, "hy_bh");
    if (req.takenBh.trimmed().isEmpty()) return QStringLiteral("请选择转入会员！");
    // The typed card number is looked up in the form it is stored in.
    const QString typed = cardKey(req.typedBh);
    // The target query below also excludes the source's number and the walk-in member 100001, so
    // neither can receive the money.
    if (typed == sourceBh) return QStringLiteral("转入会员不能与转出会员相同，请重新输入！");
    // The target lookup, the balance read and the writes share one transaction, and the refusals
    // below return before anything is written.
    Transaction tx(db());
    const ResultSet dst = db().select(QStringLiteral("select hy_sn,hy_bh,hy_name,hy_mobile from jxc_hyxx where hy_bh=? and "
                                                     "hy_bh<>? and hy_sn<>'100001' limit 1"),
                                      {typed, sourceBh});
    if (dst.isEmpty()) return QStringLiteral("转入会员不存在，请重新输入！");
    // The money goes only to the card shown as taken.
    if (dst.text(0, "hy_bh") != req.takenBh.trimmed()) return QStringLiteral("请选择转入会员！");
    if (req.amount <= 0) return QStringLiteral("转账金额必须大于0！");
    // A card cannot pay out more than it holds.
    const double stored = strToFloatDef(
        db().scalar(QStringLiteral("select hy_zhje from jxc_hyxx where hy_sn=?"), {req.sourceSn}), 0);
    // The 1e-9 lets an amount equal to the balance pass despite floating error: a balance of
    // 100.00 allows 100.00 but refuses 100.01.
    if (req.amount > stored + 1e-9) return QStringLiteral("转账金额不能大于卡内金额！");
    const QString targetSn = dst.text(0, "hy_sn");
    const QString targetBh = dst.text(0, "hy_bh");
    const QString now = nowText();
    const QString amount = numText(req.amount);
    // Both history rows share this XF number of the day. xf_je and xf_xj are negative on the
    // source row and positive on the target's, and the other amount columns are 0.
    const QString number = nextDocNo(QStringLiteral("jxc_hyxf"), QStringLiteral("gl_djh"), QStringLiteral("XF"), todayText());
    const QString insert = QStringLiteral("insert into jxc_hyxf (gl_djh,hy_sn,xf_rq,xf_je,xf_xj,xf_yhje,xf_czk,xf_xyk,"
                                          "xf_djq,a_name,xf_note,xf_zt) values (?,?,?,?,?,0,0,0,0,?,?,'会员转帐')");
    db().exec(insert, {number, req.sourceSn, now, -req.amount, -req.amount, adminName,
                       now + QStringLiteral(":向会员") + targetBh + QStringLiteral("转出") + amount + QStringLiteral("元")});
    db().exec(insert, {number, targetSn, now, req.amount, req.amount, adminName,
                       now + QStringLiteral(":由会员") + sourceBh + QStringLiteral("转入") + amount + QStringLiteral("元")});
    // coalesce counts an empty balance as 0, and round keeps both balances to whole cents.
    db().exec(QStringLiteral("update jxc_hyxx set hy_zhje=round(coalesce(hy_zhje,0)-?,2) where hy_sn=?"), {req.amount, req.sourceSn});
    db().exec(QStringLiteral("update jxc_hyxx set hy_zhje=round(coalesce(hy_zhje,0)+?,2) where hy_sn=?"), {req.amount, targetSn});
    tx.commit();
    // djh is filled only once the transfer is committed.
    if (djh) *djh = number;
    // Notices follow the commit under one SM number, and each side is sent one only when its
    // stored mobile number is not blank.
    if (isTrue(csSms)) {
        const QString sm = smsNumber();
        const QString srcMobile = src.text(0, "hy_mobile").trimmed();
        if (!srcMobile.isEmpty())
            sendAndRecord(sm, req.sourceSn, srcMobile,
                          signed_(src.text(0, "hy_name") + QStringLiteral(" 您好：您的会员卡：") + sourceBh +
                                  QStringLiteral(" 转出金额：") + amount + QStringLiteral("元到其他会员卡。特此提醒！")));
        const QString dstMobile = dst.text(0, "hy_mobile").trimmed();
        if (!dstMobile.isEmpty())
            sendAndRecord(sm, targetSn, dstMobile,
                          signed_(dst.text(0, "hy_name") + QStringLiteral(" 您好：您的会员卡：") + targetBh +
                                  QStringLiteral(" 收到从其他会员卡转入的金额：") + amount +
                                  QStringLiteral("元。特此提醒！")));
    }
    return {};
}

// ---------------------------------------------------------------- card maintenance

QString replaceCard(const QString &hySn, const QString &newBh, const QString &oldPassword, const QString &newPassword,
                    const QString &confirmation)
{
    // cardKey turns the typed number into its stored form, which must not be empty.
    const QString bh = cardKey(newBh);
    if (bh.isEmpty()) return QStringLiteral("会员编号必须填写！");
    if (newPassword.trimmed() != confirmation.trimmed()) return QStringLiteral("两次密码输入不一致！");
    // All three passwords are trimmed before use, and the old one must pass checkCardPassword for
    // this member.
    if (!checkCardPassword(hySn, oldPassword.trimmed())) return QStringLiteral("旧卡密码不正确！");
    // The duplicate check runs inside the transaction and excludes the member itself, so keeping
    // its own card number passes.
    Transaction tx(db());
    // A card number is one member's: the till finds members by it.
    if (!db().scalar(QStringLiteral("select hy_sn from jxc_hyxx where hy_bh=? and hy_sn<>? limit 1"), {bh, hySn}).isEmpty())
        return QStringLiteral("会员卡号不能重复！");
    // No row updated means the member was deleted meanwhile. The new password is stored in the
    // form cardPasswordValue gives it.
    if (db().exec(QStringLiteral("update jxc_hyxx set hy_bh=?,hy_mm=? where hy_sn=?"),
                  {bh, cardPasswordValue(newPassword.trimmed()), hySn}) == 0)
        return kMemberGone;
    tx.commit();
    return {};
}

QString changeCardPassword(const QString &hySn, const QString &password, const QString &confirmation)
{
    // Only the typed pair must agree here. If no row is updated, the member is gone.
    if (password.trimmed() != confirmation.trimmed()) return QStringLiteral("两次密码输入不一致！");
    if (db().exec(QStringLiteral("update jxc_hyxx set hy_mm=? where hy_sn=?"), {cardPasswordValue(password.trimmed()), hySn}) ==
        0)
        return kMemberGone;
    return {};
}

void adjustPoints(const QString &hySn, qint64 value, const QString &typed)
{
    if (value == 0) return;
    Transaction tx(db());
    const ResultSet m = db().select(QStringLiteral("select hy_bh,hy_name,hy_jf,hy_zjf from jxc_hyxx where hy_sn=?"), {hySn});
    if (m.isEmpty()) return;
    // The level follows hy_zjf after the change, not hy_jf: hy_zjf 900 plus 150 looks up the level
    // for 1050, while both columns grow by 150.
    const qint64 total = qint64(m.num(0, "hy_zjf")) + value;
    const QString level = member::getHyfl(QString::number(total));
    db().exec(QStringLiteral("update jxc_hyxx set hy_zjf=coalesce(hy_zjf,0)+?,hy_jf=coalesce(hy_jf,0)+?,hl_sn=? where hy_sn=?"),
              {value, value, level, hySn});
    // The log keeps hy_jf from before the change and the value as typed.
    writeLog(QStringLiteral("修改会员积分‘") + m.text(0, "hy_bh") + QStringLiteral("，") + m.text(0, "hy_name") +
             QStringLiteral("’，原积分：") + numText(m.num(0, "hy_jf")) + QStringLiteral("，增加积分：") + typed);
    tx.commit();
}

void adjustSpend(const QString &hySn, double value, const QString &typed)
{
    if (value == 0) return;
    Transaction tx(db());
    const ResultSet m = db().select(QStringLiteral("select hy_bh,hy_name,hy_zje from jxc_hyxx where hy_sn=?"), {hySn});
    if (m.isEmpty()) return;
    // Only hy_zje changes here, and the member's level is left as it is.
    db().exec(QStringLiteral("update jxc_hyxx set hy_zje=coalesce(hy_zje,0)+? where hy_sn=?"), {value, hySn});
    writeLog(QStringLiteral("修改会员消费金额‘") + m.text(0, "hy_bh") + QStringLiteral("，") + m.text(0, "hy_name") +
             QStringLiteral("’，原消费金额?") + numText(m.num(0, "hy_zje")) + QStringLiteral("，增加消费金额：") + typed);
    tx.commit();
}

QStringList mobileLines(MobileChoice choice, qint64 minPoints)
{
    QString cond;
    Params p;
    switch (choice) {
    case MobileChoice::PointsAtLeast:
        cond = QStringLiteral(" and hy_jf>=?");
        p << minPoints;
        break;
    case MobileChoice::NoPoints: cond = QStringLiteral(" and coalesce(hy_jf,0)<=0"); break;
    case MobileChoice::BirthdayToday:
        cond = QStringLiteral(" and hy_sr like ?");
        // The pattern ends in today's month and day, so a stored birthday of 1990-03-07 matches on
        // any 7 March.
        p << QStringLiteral("%") + sysToday().toString(QStringLiteral("MM-dd"));
        break;
    case MobileChoice::All: break;
    }
    const ResultSet rs = db().select(
        QStringLiteral("select hy_bh,hy_name,hy_mobile from jxc_hyxx where hy_mobile<>'' and hy_mobile is not null") + cond +
            QStringLiteral(" order by id"),
        p);
    QStringList out;
    for (int r = 0; r < rs.rowCount(); ++r)
        out << rs.text(r, 0) + QLatin1Char(' ') + rs.text(r, 1) + QLatin1Char(' ') + rs.text(r, 2);
    return out;
}

int exportMobiles(const QString &path, const QStringList &lines)
{
    if (lines.isEmpty()) return 0;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return -1;
    QByteArray text;
    // Two lines give three "\r\n": one after each line and the blank one at the end.
    for (const QString &l : lines) text += l.toUtf8() + "\r\n";
    text += "\r\n";
    if (f.write(text) != text.size()) return -1;
    return int(lines.size());
}

// ---------------------------------------------------------------- advanced search

QString criteriaCondition(const AdvancedCriteria &c, Params &params)
{
    auto op = [](AdvancedCriteria::Op o) {
        return o == AdvancedCriteria::Gt ? QStringLiteral(">") : o == AdvancedCriteria::Lt ? QStringLiteral("<")
                                                                                          : QStringLiteral("=");
    };
    QString s;
    // Each condition and its values are appended in step, so the caller must place the returned
    // text after any placeholders whose values are already in params.
    auto add = [&](const QString &cond, std::initializer_list<QVariant> values) {
        s += cond;
        for (const QVariant &v : values) params << v;
    };
    if (c.byScheme) add(QStringLiteral(" and a.hh_sn=? "), {c.hhSn});
    if (c.byPoints) add(QStringLiteral(" and a.hy_jf") + op(c.pointsOp) + QStringLiteral("? "), {c.points});
    if (c.bySpend) add(QStringLiteral(" and a.hy_zje") + op(c.spendOp) + QStringLiteral("? "), {c.spend});
    if (c.byStored) add(QStringLiteral(" and a.hy_zhje") + op(c.storedOp) + QStringLiteral("? "), {c.stored});
    // The ranges include both ends and compare as text, which matches date order for "yyyy-MM-dd"
    // values.
    if (c.byBirthday) add(QStringLiteral(" and a.hy_sr>=? and a.hy_sr<=? "), {c.birthday1, c.birthday2});
    if (c.byJoined) add(QStringLiteral(" and a.hy_jrrq>=? and a.hy_jrrq<=? "), {c.joined1, c.joined2});
    if (c.byExpiry) add(QStringLiteral(" and a.hy_dqrq>=? and a.hy_dqrq<=? "), {c.expiry1, c.expiry2});
    if (c.byIdNo) add(QStringLiteral(" and a.hy_zjhm like ? "), {QStringLiteral("%") + sqlSafe(c.idNo.trimmed()) + QStringLiteral("%")});
    if (c.byAddress)
        add(QStringLiteral(" and a.hy_address like ? "), {QStringLiteral("%") + sqlSafe(c.address.trimmed()) + QStringLiteral("%")});
    return s;
}

} // namespace members
