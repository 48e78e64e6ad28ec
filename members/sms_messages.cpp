/*
 * Keeps the member message tables in step. jxc_smshy holds one row per member and message, unsent
 * while sms_rq is empty; jxc_sms holds one row per started batch; both are keyed by gl_djh.
 * Composing works on the operator's own unsent rows (a_name is adminName). addSmsMembers and
 * startSmsBatch first confirm the batch number is still the operator's and renumber when it is
 * not, so callers must use the number they return from then on.
 */
#include "members/sms_messages.h"
#include "base/clock.h"
#include "books/data_module.h"
#include "books/login_state.h"
#include "books/rights.h"
#include "books/serials.h"

namespace members {

// The column is probed at each call, so books with and without sms_zt both work; recordSmsMessage
// chooses its update by the result.
bool smsHasOutcome() { return db().columnExists(QStringLiteral("jxc_smshy"), QStringLiteral("sms_zt")); }

namespace {
// Only this operator's unsent rows move to the fresh SM number of date. Sent rows and other
// operators' rows keep djh.
QString renumber(const QString &djh, const QString &date)
{
    const QString next = nextDocNo(QStringLiteral("jxc_smshy"), QStringLiteral("gl_djh"), QStringLiteral("SM"), date);
    db().exec(QStringLiteral("update jxc_smshy set gl_djh=? where gl_djh=? and a_name=? and coalesce(sms_rq,'')=''"),
              {next, djh, adminName});
    return next;
}

// Inside the caller's transaction. The number was drawn when the window
// opened; another workstation's batch or a single message may have taken it
// since. The operator's own unsent rows then move to a new number of the
// batch date.
QString claim(const QString &djh, const QString &date)
{
    // The number counts as taken when any of its jxc_smshy rows belongs to another operator or has
    // been sent, or when jxc_sms already holds it.
    const bool taken =
        !db().scalar(QStringLiteral("select 1 from jxc_smshy where gl_djh=? and (a_name<>? or coalesce(sms_rq,'')<>'') "
                                    "limit 1"),
                     {djh, adminName})
             .isEmpty() ||
        !db().scalar(QStringLiteral("select 1 from jxc_sms where gl_djh=? limit 1"), {djh}).isEmpty();
    return taken ? renumber(djh, date) : djh;
}
} // namespace

QString addSmsMembers(const QString &djh, const QString &date, const QStringList &codes)
{
    Transaction tx(db());
    // The number is claimed once, and every insert below uses the possibly new number.
    const QString no = claim(djh, date);
    // A member already in the batch is not added twice (the message would go out twice).
    for (const QString &sn : codes)
        db().exec(QStringLiteral("insert into jxc_smshy (gl_djh,hy_sn,hy_mobile,a_name) select ?,hy_sn,hy_mobile,? from "
                                 "jxc_hyxx where hy_sn=? and not exists (select 1 from jxc_smshy where gl_djh=? and "
                                 "hy_sn=? and a_name=? and coalesce(sms_rq,'')='')"),
                  {no, adminName, sn, no, sn, adminName});
    tx.commit();
    return no;
}

void removeSmsMember(const QVariant &id) { db().exec(QStringLiteral("delete from jxc_smshy where id=?"), {id}); }

QString redateSmsBatch(const QString &djh, const QString &date)
{
    Transaction tx(db());
    const QString no = renumber(djh, date);
    tx.commit();
    return no;
}

QString startSmsBatch(const QString &djh, const QString &date, const QString &text, int members)
{
    Transaction tx(db());
    const QString no = claim(djh, date);
    // The header takes the batch date as sms_rq. The member rows stay unsent until
    // recordSmsMessage stamps them.
    db().exec(QStringLiteral("insert into jxc_sms (gl_djh,sms_rq,sms_note,a_name) values (?,?,?,?)"), {no, date, text, adminName});
    writeLog(QStringLiteral("增加短信单") + no + QStringLiteral("，共") + QString::number(members) + QStringLiteral("个会员"));
    tx.commit();
    return no;
}

void recordSmsMessage(const QVariant &id, const QString &text, const QString &outcome, const QString &failureLog)
{
    Transaction tx(db());
    // The outcome is stored only where sms_zt exists; otherwise it is dropped.
    if (smsHasOutcome())
        db().exec(QStringLiteral("update jxc_smshy set sms_rq=?,sms_note=?,sms_zt=? where id=?"), {nowText(), text, outcome, id});
    else
        db().exec(QStringLiteral("update jxc_smshy set sms_rq=?,sms_note=? where id=?"), {nowText(), text, id});
    if (!failureLog.isEmpty()) writeLog(failureLog);
    tx.commit();
}

void dropUnsentSms(const QString &djh)
{
    // Only this operator's unsent rows go; rows already sent under djh stay in the history.
    db().exec(QStringLiteral("delete from jxc_smshy where gl_djh=? and a_name=? and coalesce(sms_rq,'')=''"), {djh, adminName});
}

void discardSmsBatch(const QString &djh)
{
    Transaction tx(db());
    dropUnsentSms(djh);
    // The jxc_sms row goes only when this operator wrote it.
    db().exec(QStringLiteral("delete from jxc_sms where gl_djh=? and a_name=?"), {djh, adminName});
    tx.commit();
}

void deleteSentSms(const QVariant &id, const QString &djh)
{
    Transaction tx(db());
    db().exec(QStringLiteral("delete from jxc_smshy where id=?"), {id});
    // The scalar's text is compared with "0", so the header goes when no member row of the batch
    // is left.
    if (db().scalar(QStringLiteral("select count(*) from jxc_smshy where gl_djh=?"), {djh}) == QLatin1String("0"))
        db().exec(QStringLiteral("delete from jxc_sms where gl_djh=?"), {djh});
    tx.commit();
}

void deleteSmsHistory()
{
    Transaction tx(db());
    // The batch being composed is not history.
    db().exec(QStringLiteral("delete from jxc_smshy where coalesce(sms_rq,'')<>''"));
    // Every jxc_sms row goes, since every header belongs to a started batch.
    db().exec(QStringLiteral("delete from jxc_sms"));
    tx.commit();
}

void saveSmsAccount(const SmsAccount &a)
{
    Transaction tx(db());
    // Deleting before inserting keeps exactly one account row. The sms_host column decides whether
    // host and charset are stored; in a book without it they are not saved.
    db().exec(QStringLiteral("delete from jxc_smscs"));
    if (db().columnExists(QStringLiteral("jxc_smscs"), QStringLiteral("sms_host")))
        db().exec(QStringLiteral("insert into jxc_smscs (sms_sign,sms_user,sms_pwd,sms_cznote,sms_xfnote,sms_host,"
                                 "sms_charset) values (?,?,?,?,?,?,?)"),
                  {a.sign, a.user, a.pwd, a.czNote, a.xfNote, a.host, a.charset});
    else
        db().exec(QStringLiteral("insert into jxc_smscs (sms_sign,sms_user,sms_pwd,sms_cznote,sms_xfnote) values "
                                 "(?,?,?,?,?)"),
                  {a.sign, a.user, a.pwd, a.czNote, a.xfNote});
    tx.commit();
}

} // namespace members
