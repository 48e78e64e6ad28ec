#pragma once
// The SMS gateway client: one HTTP form post per message to
// http://<gateway address>/shortMessage? with the fields username, passwd,
// phone, msg, needstatus=true, port= and sendtime=, in that order, each
// value percent-encoded in the configured character set (UTF-8 or GBK).
//
// A request never holds the window: the events keep running while it waits,
// up to the time-out (10 s). A connection that could not be made is tried
// once more. Every outcome is told apart: sent (the gateway answered with a
// success status), failed (no connection, an error status, no answer) and not
// sent (sending switched off, no account, password, address or mobile). The
// gateway password goes only into the request body: never into a URL, a log
// line or a reason.
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

namespace sms {

enum class Outcome { Sent, Failed, NotSent };

struct Result {
    Outcome outcome = Outcome::NotSent;
    QString reason; // empty when sent
    bool sent() const { return outcome == Outcome::Sent; }
    // The text stored with the message: "已发送", "发送失败：<reason>" or
    // "未发送：<reason>".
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
// when sending is on (csSms). Does not write anything.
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
// "SM" number with its outcome. A failure shows a notice in the status line
// of the window the operator is on and writes a log line.
Result sendMemberSms(const QString &hySn, const QString &mobile, const QString &text);

// Writes the row of one message (number, member, mobile, time, text,
// operator, outcome).
void recordSms(const QString &djh, const QString &hySn, const QString &mobile, const QString &text,
               const Result &r);

// Reports a failed message: the notice and the log line.
void reportFailure(const QString &mobile, const Result &r);

// Time-out of one request in milliseconds (tests shorten it).
void setTimeoutMs(int ms);
int timeoutMs();

// Where notices go; by default the status line of the active window (or of
// the main window when the active one has none).
void setNoticeHandler(std::function<void(const QString &)> handler);
void showNotice(const QString &text);

} // namespace sms
