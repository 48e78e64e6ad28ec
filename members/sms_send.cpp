/*
 * Sends SMS messages to a gateway as HTTP form posts and records each member message with its
 * outcome in jxc_smshy. notSendable checks the login settings and builds the URL and body, and
 * sendSmsAsync hands them to a self-deleting GatewayCall, which reports one Result; sendSms waits
 * for that Result in a nested event loop. Messages sent later are first written as rows with an
 * unknown outcome, then wait in one file-wide queue that pump drains one request at a time. Each
 * answer updates its row by id and raises a notice where the operator was when the message was
 * queued. The time-out, the queue, its busy flag and the notice handler are shared state for the
 * whole file.
 */
#include "members/sms_send.h"
#include "base/clock.h"
#include "books/data_module.h"
#include "books/login_state.h"
#include "books/rights.h"
#include "books/serials.h"
#include "ui/notice_pane.h"

#include <QApplication>
#include <QEventLoop>
#include <QRegularExpression>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <deque>

#include <iconv.h>

namespace sms {
namespace {

// Read only when a GatewayCall is built, so a change affects later requests, not one already
// running.
int g_timeoutMs = 10000;

// Function-local static: an empty handler means notices go to the notice pane of their origin.
std::function<void(const QString &)> &noticeHandler()
{
    static std::function<void(const QString &)> h;
    return h;
}

// One request to the gateway, beside the window: a socket of our own, so
// that we know whether the connection was ever made. A request that may have
// reached the gateway is never sent again (neither by us nor by a library's
// own resend); its lost answer is an outcome of its own.
class GatewayCall : public QObject {
public:
    using Done = std::function<void(const Result &, bool connectFailed)>;
    // The request is built by hand as HTTP/1.1 with "Connection: close", so nothing else sends it
    // again. Its target is the URL's path and query only, for example "/shortMessage?".
    GatewayCall(const QUrl &url, const QByteArray &body, Done done) : m_done(std::move(done))
    {
        const bool tls = url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
        // url.port(default) returns the explicit port when there is one, else 443 for https or 80
        // otherwise. The Host header names the port only when the URL gives one.
        const quint16 port = quint16(url.port(tls ? 443 : 80));
        QByteArray host = url.host(QUrl::FullyEncoded).toUtf8();
        if (url.port() > 0) host += ':' + QByteArray::number(url.port());
        m_request = "POST " + url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment) +
                    " HTTP/1.1\r\nHost: " + host +
                    "\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                    QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
        m_socket = tls ? new QSslSocket(this) : new QTcpSocket(this);
        // The request is written only once the link is up: after the TLS handshake for https,
        // after the TCP connect otherwise. m_connected marks the point after which the request may
        // have reached the gateway.
        auto connected = [this] {
            m_connected = true;
            m_socket->write(m_request);
        };
        if (tls)
            connect(static_cast<QSslSocket *>(m_socket), &QSslSocket::encrypted, this, connected);
        else
            connect(m_socket, &QTcpSocket::connected, this, connected);
        connect(m_socket, &QTcpSocket::readyRead, this, &GatewayCall::read);
        // Errors, a disconnect and the time-out all lead to lost(), and finish() lets only the
        // first of them count.
        connect(m_socket, &QAbstractSocket::errorOccurred, this, [this] { lost(); });
        connect(m_socket, &QAbstractSocket::disconnected, this, [this] { lost(); });
        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, this, [this] { lost(); });
        m_timer.start(g_timeoutMs);
        if (tls)
            static_cast<QSslSocket *>(m_socket)->connectToHostEncrypted(url.host(), port);
        else
            m_socket->connectToHost(url.host(), port);
    }

private:
    // Waits until the whole status line has arrived, then decides from its second word alone and
    // ignores the rest of the answer. For example, "HTTP/1.1 200 OK" gives Sent and "HTTP/1.1 500
    // ..." gives Failed. An unparseable status is 0, which counts as Unknown because the request
    // had already gone out.
    void read()
    {
        m_in += m_socket->readAll();
        const int eol = m_in.indexOf("\r\n");
        if (eol < 0) return;
        const int status = m_in.left(eol).split(' ').value(1).toInt();
        Result r;
        if (status >= 200 && status < 300) {
            r.outcome = Outcome::Sent;
        } else if (status > 0) {
            r.outcome = Outcome::Failed;
            r.reason = QStringLiteral("网关返回 HTTP %1").arg(status);
        } else {
            r.outcome = Outcome::Unknown;
            r.reason = kUnknownOutcome;
        }
        finish(r, false);
    }
    // The connection failed, broke off or the time-out passed.
    void lost()
    {
        Result r;
        // Once connected, the request may have reached the gateway, so the result is Unknown and
        // is not retried. Before that, the result is Failed and connectFailed is set, which allows
        // the single retry in sendSmsAsync.
        if (m_connected) {
            r.outcome = Outcome::Unknown;
            r.reason = kUnknownOutcome;
        } else {
            r.outcome = Outcome::Failed;
            r.reason = QStringLiteral("无法连接网关");
        }
        finish(r, !m_connected);
    }
    void finish(const Result &r, bool connectFailed)
    {
        // Runs once per call. Detaching the socket's signals before abort() keeps the disconnected
        // signal that abort() emits from calling lost() again. deleteLater only defers the
        // deletion, so m_done can still be called safely afterwards.
        if (m_finished) return;
        m_finished = true;
        m_timer.stop();
        m_socket->disconnect(this);
        m_socket->abort();
        deleteLater();
        m_done(r, connectFailed);
    }

    Done m_done;
    QByteArray m_request, m_in;
    QTcpSocket *m_socket = nullptr;
    QTimer m_timer;
    bool m_connected = false, m_finished = false;
};

// Messages sent one after another beside the window (top-ups, enrolments).
struct Queued {
    QString text, mobile;
    std::function<void(const Result &)> done;
};
// The queue of messages sent later, shared by every caller. The busy flag below says whether one
// of them is in flight.
std::deque<Queued> &queue()
{
    static std::deque<Queued> q;
    return q;
}
bool g_queueBusy = false;

// Starts the next queued message unless one is in flight. Its callback clears the flag, reports to
// the job, and then calls pump() again, so the messages go out strictly in order. The job is
// copied into the callback, which keeps its text and done alive after pop_front.
void pump()
{
    if (g_queueBusy || queue().empty()) return;
    g_queueBusy = true;
    Queued job = std::move(queue().front());
    queue().pop_front();
    sendSmsAsync(job.text, job.mobile, [job](const Result &r) {
        g_queueBusy = false;
        if (job.done) job.done(r);
        pump();
    });
}

} // namespace

QString Result::statusText() const
{
    switch (outcome) {
    case Outcome::Sent:
        return QStringLiteral("已发送");
    case Outcome::Failed:
        return QStringLiteral("发送失败：") + reason;
    case Outcome::Unknown:
        return kUnknownOutcome;
    case Outcome::NotSent:
        // NotSent falls through to the line after the switch, which also covers any other value.
        break;
    }
    return QStringLiteral("未发送：") + reason;
}

Gateway loadGateway()
{
    Gateway g;
    // An older book without the sms_host column yields an empty gateway, which notSendable reports
    // as having no address.
    if (!db().columnExists(QStringLiteral("jxc_smscs"), QStringLiteral("sms_host"))) return g;
    const ResultSet rs = db().select(QStringLiteral("select sms_host,sms_charset from jxc_smscs order by id limit 1"));
    if (rs.isEmpty()) return g;
    g.host = rs.text(0, 0).trimmed();
    g.charset = rs.text(0, 1).trimmed();
    return g;
}

QString gatewayUrl(const QString &address)
{
    QString a = address.trimmed();
    if (a.isEmpty()) return {};
    // An https address is used as written (its own port or https's); any
    // other goes to the gateway's plain port unless it names one.
    const bool tls = a.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
    if (tls)
        a = a.mid(8);
    else if (a.startsWith(QLatin1String("http://"), Qt::CaseInsensitive))
        a = a.mid(7);
    while (a.endsWith(QLatin1Char('/'))) a.chop(1);
    const bool hasPort = tls || a.contains(QRegularExpression(QStringLiteral(":\\d+$")));
    return (tls ? QStringLiteral("https://") : QStringLiteral("http://")) + a +
           (hasPort ? QString() : QStringLiteral(":8500")) + QStringLiteral("/shortMessage?");
}

QByteArray encodeText(const QString &text, const QString &charset)
{
    // Only "GBK" (any case) goes through iconv. Any other charset, and an iconv that cannot be
    // opened, both give UTF-8.
    if (charset.compare(QLatin1String("GBK"), Qt::CaseInsensitive) != 0) return text.toUtf8();
    iconv_t cd = iconv_open("GBK", "UTF-8");
    if (cd == iconv_t(-1)) return text.toUtf8();
    QByteArray out;
    // Character by character, so that one GBK cannot hold becomes '?'.
    for (const QChar *p = text.constData(), *e = p + text.size(); p < e;) {
        // A surrogate pair is converted as one character, so an emoji becomes a single '?' rather
        // than two.
        const int n = (p->isHighSurrogate() && p + 1 < e) ? 2 : 1;
        QByteArray in = QString(p, n).toUtf8();
        char buf[16];
        char *inp = in.data();
        size_t inLeft = size_t(in.size());
        char *outp = buf;
        size_t outLeft = sizeof buf;
        // The conversion state is reset before each character, so a failed character leaves
        // nothing behind for the next one. A partly converted character (inLeft not 0) also
        // becomes '?'.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd, &inp, &inLeft, &outp, &outLeft) == size_t(-1) || inLeft != 0)
            out += '?';
        else
            out.append(buf, int(sizeof buf - outLeft));
        p += n;
    }
    iconv_close(cd);
    return out;
}

QByteArray formBody(const QString &user, const QString &pwd, const QString &mobile, const QString &text,
                    const QString &charset)
{
    // The fields go out in this fixed order. Empty values still appear, as "port=" and
    // "sendtime=".
    const std::pair<const char *, QString> fields[] = {
        {"username", user},    {"passwd", pwd}, {"phone", mobile}, {"msg", text},
        {"needstatus", QStringLiteral("true")}, {"port", QString()}, {"sendtime", QString()},
    };
    QByteArray body;
    for (const auto &f : fields) {
        if (!body.isEmpty()) body += '&';
        // Each value is encoded in the gateway's charset before percent-encoding, so the gateway
        // receives GBK or UTF-8 bytes.
        body += QByteArray(f.first) + '=' + encodeText(f.second, charset).toPercentEncoding();
    }
    return body;
}

namespace {
// The reason nothing can be sent, or "" with the request's address and body.
QString notSendable(const QString &text, const QString &mobile, QUrl &url, QByteArray &body)
{
    // The checks run in this order and the first one that fails gives the reason. The gateway row
    // is read afresh for every message, so a change in jxc_smscs applies to the next send.
    if (!isTrue(csSms)) return QStringLiteral("短信发送没有开启");
    if (smsUser.trimmed().isEmpty()) return QStringLiteral("没有短信账号");
    if (smsPwd.isEmpty()) return QStringLiteral("没有短信密码");
    if (mobile.trimmed().isEmpty()) return QStringLiteral("没有手机号码");
    const Gateway g = loadGateway();
    const QString address = gatewayUrl(g.host);
    if (address.isEmpty()) return QStringLiteral("没有网关地址");
    url = QUrl(address);
    body = formBody(smsUser.trimmed(), smsPwd, mobile.trimmed(), text, g.charset);
    return {};
}
} // namespace

void sendSmsAsync(const QString &text, const QString &mobile, std::function<void(const Result &)> done)
{
    QUrl url;
    QByteArray body;
    const QString reason = notSendable(text, mobile, url, body);
    if (!reason.isEmpty()) {
        Result r;
        r.reason = reason;
        // Deferred to the event loop even for a message that is not sent, so done never runs
        // before sendSmsAsync returns.
        QTimer::singleShot(0, qApp, [done, r] { done(r); });
        return;
    }
    // Only a connection that was never made is tried once more.
    new GatewayCall(url, body, [url, body, done](const Result &r, bool connectFailed) {
        if (!connectFailed) {
            done(r);
            return;
        }
        // The second attempt's connectFailed is ignored, so there is never a third attempt.
        new GatewayCall(url, body, [done](const Result &again, bool) { done(again); });
    });
}

Result sendSms(const QString &text, const QString &mobile)
{
    Result out;
    bool over = false;
    QEventLoop loop;
    // The flag stops exec() from being entered after quit() has already run, because a quit before
    // exec would be lost and the loop would never end. Excluding user input keeps typing from
    // reaching the window while the loop waits.
    sendSmsAsync(text, mobile, [&](const Result &r) {
        out = r;
        over = true;
        loop.quit();
    });
    if (!over) loop.exec(QEventLoop::ExcludeUserInputEvents);
    return out;
}

QString fillTemplate(const QString &tmpl, const std::vector<std::pair<QString, QString>> &values)
{
    QString s = tmpl;
    // Each pair is replaced in turn, so text that one value brings in can be replaced by a later
    // key.
    for (const auto &v : values) s.replace(v.first, v.second, Qt::CaseInsensitive);
    return s + QStringLiteral("【") + smsSign + QStringLiteral("】");
}

void recordSms(const QString &djh, const QString &hySn, const QString &mobile, const QString &text, const Result &r)
{
    // Books without sms_zt get the row without its outcome.
    const bool hasZt = db().columnExists(QStringLiteral("jxc_smshy"), QStringLiteral("sms_zt"));
    if (hasZt)
        db().exec(QStringLiteral("insert into jxc_smshy (gl_djh,hy_sn,hy_mobile,sms_rq,sms_note,a_name,sms_zt) values "
                                 "(?,?,?,?,?,?,?)"),
                  {djh, hySn, mobile, nowText(), text, adminName, r.statusText()});
    else
        db().exec(QStringLiteral("insert into jxc_smshy (gl_djh,hy_sn,hy_mobile,sms_rq,sms_note,a_name) values "
                                 "(?,?,?,?,?,?)"),
                  {djh, hySn, mobile, nowText(), text, adminName});
}

namespace {
QString failureLine(const QString &mobile, const Result &r)
{
    const QString line = QStringLiteral("短信发送失败：") + mobile + QStringLiteral("，") + r.reason;
    // A logging failure is swallowed, so the notice is still shown.
    try {
        writeLog(line);
    } catch (const std::exception &) {
    }
    return line;
}

void showNoticeAt(const QString &text, const notices::Origin &origin)
{
    // A handler that has been set takes every notice in place of the origin's pane.
    if (noticeHandler()) {
        noticeHandler()(text);
        return;
    }
    notices::showIn(origin.pane(), text);
}
} // namespace

void reportFailure(const QString &mobile, const Result &r) { showNotice(failureLine(mobile, r)); }

Result sendMemberSms(const QString &hySn, const QString &mobile, const QString &text)
{
    // The message is sent and its answer awaited before the row is written, so the row holds the
    // final outcome. reportFailure covers both Failed and Unknown.
    const Result r = sendSms(text, mobile);
    {
        // The number and its row under one write lock: two workstations never share a number.
        Transaction tx(db());
        const QString djh = nextDocNoToday(QStringLiteral("jxc_smshy"), QStringLiteral("gl_djh"), QStringLiteral("SM"));
        recordSms(djh, hySn, mobile, text, r);
        tx.commit();
    }
    if (r.failed()) reportFailure(mobile, r);
    return r;
}

namespace {
// Queues the message whose row `id` is on record; its outcome goes to that row.
void enqueue(qlonglong id, const QString &mobile, const QString &text, const std::function<void(const Result &)> &done)
{
    // The book's path is remembered so that an answer arriving after a switch to another book does
    // not update a row in the wrong book.
    const QString book = db().path();
    // The outcome is told where the operator who sent the message looks.
    const notices::Origin origin = notices::Origin::now();
    // The origin is captured now, at queue time, so the notice appears where the operator was when
    // the message was queued. NotSent gives no notice, but done still runs.
    queue().push_back({text, mobile, [id, book, mobile, done, origin](const Result &r) {
                           try {
                               if (db().path() == book &&
                                   db().columnExists(QStringLiteral("jxc_smshy"), QStringLiteral("sms_zt")))
                                   db().exec(QStringLiteral("update jxc_smshy set sms_zt=? where id=?"), {r.statusText(), id});
                           } catch (const std::exception &) {
                               // the book is gone or locked: the row keeps "发送结果未知"
                           }
                           if (r.failed())
                               showNoticeAt(failureLine(mobile, r), origin);
                           else if (r.sent())
                               showNoticeAt(QStringLiteral("短信已发送：") + mobile, origin);
                           if (done) done(r);
                       }});
}
} // namespace

void sendMemberSmsLater(const QString &hySn, const QString &mobile, const QString &text,
                        const std::function<void(const Result &)> &done, const QString &djh)
{
    // The row is there before the request leaves: whatever stops the program
    // meanwhile, the message is on record with an outcome nobody knows.
    Result pending;
    pending.outcome = Outcome::Unknown;
    pending.reason = kUnknownOutcome;
    // lastInsertId is read inside the transaction, straight after the insert, so it belongs to
    // this row. The later update finds the row by that id.
    qlonglong id = 0;
    {
        Transaction tx(db());
        const QString number =
            djh.isEmpty() ? nextDocNoToday(QStringLiteral("jxc_smshy"), QStringLiteral("gl_djh"), QStringLiteral("SM")) : djh;
        recordSms(number, hySn, mobile, text, pending);
        id = db().lastInsertId();
        tx.commit();
    }
    enqueue(id, mobile, text, done);
    // pump() returns at once if another message is in flight. This one then goes out after the
    // messages queued before it.
    pump();
}

void sendMemberSmsBatchLater(const QList<LaterMessage> &messages, const QString &djh)
{
    if (messages.isEmpty()) return;
    // Every row on record, under one write lock and one flush, before the first request leaves.
    QList<qlonglong> ids;
    {
        Result pending;
        pending.outcome = Outcome::Unknown;
        pending.reason = kUnknownOutcome;
        Transaction tx(db());
        for (const LaterMessage &m : messages) {
            // Every row uses the given djh as it stands, and the ids keep the order of messages,
            // so ids[i] belongs to messages[i].
            recordSms(djh, m.hySn, m.mobile, m.text, pending);
            ids << db().lastInsertId();
        }
        tx.commit();
    }
    for (int i = 0; i < messages.size(); ++i) enqueue(ids[i], messages[i].mobile, messages[i].text, {});
    pump();
}

// Counts the message in flight as one, besides those still waiting.
int queuedSms() { return int(queue().size()) + (g_queueBusy ? 1 : 0); }

// Zero or a negative value restores the 10-second default.
void setTimeoutMs(int ms) { g_timeoutMs = ms > 0 ? ms : 10000; }
int timeoutMs() { return g_timeoutMs; }

void setNoticeHandler(std::function<void(const QString &)> handler) { noticeHandler() = std::move(handler); }

void showNotice(const QString &text) { showNoticeAt(text, notices::Origin::now()); }

} // namespace sms
