#include "members/sms_send.h"
#include "base/clock.h"
#include "books/data_module.h"
#include "books/login_state.h"
#include "books/rights.h"
#include "books/serials.h"

#include <QApplication>
#include <QEventLoop>
#include <QMainWindow>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>

#include <iconv.h>

namespace sms {
namespace {

int g_timeoutMs = 10000;

std::function<void(const QString &)> &noticeHandler()
{
    static std::function<void(const QString &)> h;
    return h;
}

QNetworkAccessManager &manager()
{
    static QNetworkAccessManager *m = new QNetworkAccessManager(qApp);
    return *m;
}

// One attempt; `connectFailed` tells a connection that could not be made.
Result postOnce(const QUrl &url, const QByteArray &body, bool *connectFailed)
{
    *connectFailed = false;
    QNetworkRequest req(url);
    req.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    req.setTransferTimeout(g_timeoutMs);
    QPointer<QNetworkReply> reply = manager().post(req, body);
    QEventLoop loop;
    bool timedOut = false;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        loop.quit();
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    timer.start(g_timeoutMs + 200);
    if (!reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
    Result r;
    if (timedOut || !reply->isFinished()) {
        reply->abort();
        r.outcome = Outcome::Failed;
        r.reason = QStringLiteral("网关没有应答");
    } else {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QNetworkReply::NetworkError err = reply->error();
        reply->readAll();
        if (status >= 200 && status < 300) {
            r.outcome = Outcome::Sent;
        } else if (status != 0) {
            r.outcome = Outcome::Failed;
            r.reason = QStringLiteral("网关返回 HTTP %1").arg(status);
        } else if (err == QNetworkReply::OperationCanceledError || err == QNetworkReply::TimeoutError) {
            r.outcome = Outcome::Failed;
            r.reason = QStringLiteral("网关没有应答");
        } else {
            r.outcome = Outcome::Failed;
            r.reason = QStringLiteral("无法连接网关");
            *connectFailed = err == QNetworkReply::ConnectionRefusedError || err == QNetworkReply::HostNotFoundError ||
                             err == QNetworkReply::RemoteHostClosedError || err == QNetworkReply::UnknownNetworkError;
        }
    }
    reply->deleteLater();
    return r;
}

} // namespace

QString Result::statusText() const
{
    switch (outcome) {
    case Outcome::Sent:
        return QStringLiteral("已发送");
    case Outcome::Failed:
        return QStringLiteral("发送失败：") + reason;
    case Outcome::NotSent:
        break;
    }
    return QStringLiteral("未发送：") + reason;
}

Gateway loadGateway()
{
    Gateway g;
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
    if (charset.compare(QLatin1String("GBK"), Qt::CaseInsensitive) != 0) return text.toUtf8();
    iconv_t cd = iconv_open("GBK", "UTF-8");
    if (cd == iconv_t(-1)) return text.toUtf8();
    QByteArray out;
    // Character by character, so that one GBK cannot hold becomes '?'.
    for (const QChar *p = text.constData(), *e = p + text.size(); p < e;) {
        const int n = (p->isHighSurrogate() && p + 1 < e) ? 2 : 1;
        QByteArray in = QString(p, n).toUtf8();
        char buf[16];
        char *inp = in.data();
        size_t inLeft = size_t(in.size());
        char *outp = buf;
        size_t outLeft = sizeof buf;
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
    const std::pair<const char *, QString> fields[] = {
        {"username", user},    {"passwd", pwd}, {"phone", mobile}, {"msg", text},
        {"needstatus", QStringLiteral("true")}, {"port", QString()}, {"sendtime", QString()},
    };
    QByteArray body;
    for (const auto &f : fields) {
        if (!body.isEmpty()) body += '&';
        body += QByteArray(f.first) + '=' + encodeText(f.second, charset).toPercentEncoding();
    }
    return body;
}

Result sendSms(const QString &text, const QString &mobile)
{
    Result r;
    r.outcome = Outcome::NotSent;
    if (!isTrue(csSms)) {
        r.reason = QStringLiteral("短信发送没有开启");
        return r;
    }
    if (smsUser.trimmed().isEmpty()) {
        r.reason = QStringLiteral("没有短信账号");
        return r;
    }
    if (smsPwd.isEmpty()) {
        r.reason = QStringLiteral("没有短信密码");
        return r;
    }
    if (mobile.trimmed().isEmpty()) {
        r.reason = QStringLiteral("没有手机号码");
        return r;
    }
    const Gateway g = loadGateway();
    const QString url = gatewayUrl(g.host);
    if (url.isEmpty()) {
        r.reason = QStringLiteral("没有网关地址");
        return r;
    }
    const QByteArray body = formBody(smsUser.trimmed(), smsPwd, mobile.trimmed(), text, g.charset);
    bool connectFailed = false;
    r = postOnce(QUrl(url), body, &connectFailed);
    if (connectFailed) r = postOnce(QUrl(url), body, &connectFailed);
    return r;
}

QString fillTemplate(const QString &tmpl, const std::vector<std::pair<QString, QString>> &values)
{
    QString s = tmpl;
    for (const auto &v : values) s.replace(v.first, v.second, Qt::CaseInsensitive);
    return s + QStringLiteral("【") + smsSign + QStringLiteral("】");
}

void recordSms(const QString &djh, const QString &hySn, const QString &mobile, const QString &text, const Result &r)
{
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

void reportFailure(const QString &mobile, const Result &r)
{
    const QString line = QStringLiteral("短信发送失败：") + mobile + QStringLiteral("，") + r.reason;
    try {
        writeLog(line);
    } catch (const std::exception &) {
    }
    showNotice(line);
}

Result sendMemberSms(const QString &hySn, const QString &mobile, const QString &text)
{
    const Result r = sendSms(text, mobile);
    {
        // The number and its row under one write lock: two workstations never share a number.
        Transaction tx(db());
        const QString djh = nextDocNoToday(QStringLiteral("jxc_smshy"), QStringLiteral("gl_djh"), QStringLiteral("SM"));
        recordSms(djh, hySn, mobile, text, r);
        tx.commit();
    }
    if (r.outcome == Outcome::Failed) reportFailure(mobile, r);
    return r;
}

void setTimeoutMs(int ms) { g_timeoutMs = ms > 0 ? ms : 10000; }
int timeoutMs() { return g_timeoutMs; }

void setNoticeHandler(std::function<void(const QString &)> handler) { noticeHandler() = std::move(handler); }

void showNotice(const QString &text)
{
    if (noticeHandler()) {
        noticeHandler()(text);
        return;
    }
    QWidget *w = QApplication::activeWindow();
    QStatusBar *bar = w ? w->findChild<QStatusBar *>() : nullptr;
    if (!bar) {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (auto *mw = qobject_cast<QMainWindow *>(top)) {
                bar = mw->statusBar();
                break;
            }
        }
    }
    if (bar) bar->showMessage(text, 15000);
}

} // namespace sms
