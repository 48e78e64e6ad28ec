#pragma once
// The member messages without their windows: the batch an operator composes
// (the unsent rows of jxc_smshy under a number of the batch date, with the
// operator's name), the batch sent (its jxc_sms row and each member's row
// with the text and time it went at), the history, and the gateway account
// (the one row of jxc_smscs). Each write of several statements is one
// transaction.
#include "base/sql_conn.h"

#include <QString>
#include <QStringList>
#include <QVariant>

namespace members {

// True where the book keeps each message's outcome (jxc_smshy.sms_zt).
bool smsHasOutcome();

// The members of `codes` join the operator's batch `djh` (each once, the
// mobile as stored). Returns the batch's number: a new one of `date` when
// another workstation's batch or a single message took `djh` meanwhile (the
// operator's unsent rows move to it).
QString addSmsMembers(const QString &djh, const QString &date, const QStringList &codes);
// One row of the batch goes.
void removeSmsMember(const QVariant &id);
// The operator's unsent rows of `djh` move to a new number of `date`, which
// is returned.
QString redateSmsBatch(const QString &djh, const QString &date);
// The batch's jxc_sms row with its text and the log line for `members`
// members, under the number returned (claimed as addSmsMembers does).
QString startSmsBatch(const QString &djh, const QString &date, const QString &text, int members);
// One message's row: sent at now with its text, and its outcome where the
// book keeps it; `failureLog` (not empty) goes into the log with it. Raises
// SqlError when the book cannot take it.
void recordSmsMessage(const QVariant &id, const QString &text, const QString &outcome, const QString &failureLog = {});
// The operator's unsent rows of `djh` go (a batch stopped); with its
// jxc_sms rows too (a batch abandoned).
void dropUnsentSms(const QString &djh);
void discardSmsBatch(const QString &djh);

// One sent message of the history goes, and its batch's jxc_sms row with
// the last one; the whole history (the batches being composed stay).
void deleteSentSms(const QVariant &id, const QString &djh);
void deleteSmsHistory();

// The gateway account as "短信参数设置" stores it.
struct SmsAccount {
    QString sign, user, pwd, czNote, xfNote, host, charset;
};
// Stores the account as the one row (address and character set where the
// book has their columns).
void saveSmsAccount(const SmsAccount &a);

} // namespace members
