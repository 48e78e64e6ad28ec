#pragma once
// The SMS gateway client: one HTTP form post per message to
// http://<gateway address>/shortMessage? with the fields username, passwd,
// phone, msg, needstatus=true, port= and sendtime=, in that order, each
// value percent-encoded in the configured character set (UTF-8 or GBK).
//
// A request runs beside the window, up to the time-out (10 s). Only a
// connection that was never made is tried once more: a request that may have
// reached the gateway is never sent again. Every outcome is told apart: sent
// (the gateway answered with a success status), failed (no connection, an
// error status), unknown (the connection broke off or the gateway did not
// answer after the request was sent) and not sent (sending switched off, no
// account, password, address or mobile). The
// gateway password goes only into the request body: never into a URL, a log
// line or a reason.
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

namespace sms {

enum class Outcome { Sent, Failed, Unknown, NotSent };

inline const QString kUnknownOutcome = QStringLiteral("发送结果未知");

struct Result {
    Outcome outcome = Outcome::NotSent;
    QString reason; // empty when sent
    bool sent() const { return outcome == Outcome::Sent; }
    // Failed, or possibly not received: worth a notice and a log line.
    bool failed() const { return outcome == Outcome::Failed || outcome == Outcome::Unknown; }
    // The text stored with the message: "已发送", "发送失败：<reason>",
    // "发送结果未知" or "未发送：<reason>".
    QString statusText() const;
};

// The gateway's address ("host" or "host:port"; port 8500 when none is
// given) and character set ("UTF-8" or "GBK"), as jxc_smscs keeps them.
struct Gateway {
    QString host;
    QString charset;
};
Gateway loadGateway();
// "http://host:port/shortMessage?" for an address (empty for an empty one);
// an address written "https://..." keeps its scheme and port.
QString gatewayUrl(const QString &address);

// Sends one message with the account of the login state (smsUser, smsPwd)
// when sending is on (csSms), beside the window: returns at once, `done`
// runs with the outcome (never before this call returned). Writes nothing.
void sendSmsAsync(const QString &text, const QString &mobile, std::function<void(const Result &)> done);
// The same, waiting for the outcome (window events keep running; typed
// input waits).
Result sendSms(const QString &text, const QString &mobile);

// The form body of one message (exposed for tests).
QByteArray formBody(const QString &user, const QString &pwd, const QString &mobile, const QString &text,
                    const QString &charset);
// Text in the character set ("GBK" through iconv, anything else UTF-8);
// characters GBK cannot hold become '?'.
QByteArray encodeText(const QString &text, const QString &charset);

// Replaces every placeholder ("{hyname}" ...), letters compared without
// regard to case, then appends "【" + smsSign + "】".
QString fillTemplate(const QString &tmpl, const std::vector<std::pair<QString, QString>> &values);

// Sends one message to a member and records it in jxc_smshy under its own
// "SM" number with its outcome. A failure shows a notice in the notice pane
// of the window the operator is on and writes a log line.
Result sendMemberSms(const QString &hySn, const QString &mobile, const QString &text);

// The same beside the window: the row is written at once as "发送结果未知",
// the message joins the queue of messages sent one after another, and its
// outcome is stored and shown in the status line when known; `done` then
// runs. The caller (a top-up dialog) closes without waiting.
// `djh` is the number of the message's batch; empty: a number of its own.
void sendMemberSmsLater(const QString &hySn, const QString &mobile, const QString &text,
                        const std::function<void(const Result &)> &done = {}, const QString &djh = {});
// A batch of such messages under one number `djh`, all on record (in one
// transaction) before the first leaves.
struct LaterMessage {
    QString hySn, mobile, text;
};
void sendMemberSmsBatchLater(const QList<LaterMessage> &messages, const QString &djh);
// Messages queued by sendMemberSmsLater and not yet answered.
int queuedSms();

// Writes the row of one message (number, member, mobile, time, text,
// operator, outcome).
void recordSms(const QString &djh, const QString &hySn, const QString &mobile, const QString &text,
               const Result &r);

// Reports a failed message: the notice and the log line.
void reportFailure(const QString &mobile, const Result &r);

// Time-out of one request in milliseconds (tests shorten it).
void setTimeoutMs(int ms);
int timeoutMs();

// Where notices go; by default the notice pane (ui/notice_pane.h) of the
// window the message was sent from (the till's status line when the till sent
// it), else of the main window: beside its panes, never over them.
void setNoticeHandler(std::function<void(const QString &)> handler);
void showNotice(const QString &text);

} // namespace sms
