#pragma once
// A gateway for the SMS tests: an HTTP server on 127.0.0.1 that records
// every request and answers with the status it is told (or never answers).
#include <QByteArray>
#include <QList>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>

struct GatewayRequest {
    QByteArray method, path, contentType, body;
    // Field names in order, and the decoded values in the given charset.
    QList<QByteArray> names() const;
    QByteArray rawValue(const QByteArray &name) const;
};

class GatewayServer : public QObject {
public:
    GatewayServer()
    {
        m_server.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = m_server.nextPendingConnection()) {
                s->setParent(this);
                QObject::connect(s, &QTcpSocket::readyRead, this, [this, s] { onRead(s); });
            }
        });
    }
    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(m_server.serverPort()); }
    // Status of the answer to a request, by its number from 0 (-1: no answer,
    // -2: the connection is dropped once the request is read).
    std::function<int(int n, const GatewayRequest &)> status = [](int, const GatewayRequest &) { return 200; };
    QList<GatewayRequest> requests;

private:
    void onRead(QTcpSocket *s)
    {
        QByteArray &buf = m_buffers[s];
        buf += s->readAll();
        const int headEnd = buf.indexOf("\r\n\r\n");
        if (headEnd < 0) return;
        const QList<QByteArray> lines = buf.left(headEnd).split('\n');
        GatewayRequest r;
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        r.method = first.value(0);
        r.path = first.value(1);
        int length = 0;
        for (const QByteArray &l : lines) {
            const int colon = l.indexOf(':');
            if (colon < 0) continue;
            const QByteArray key = l.left(colon).trimmed().toLower();
            if (key == "content-length") length = l.mid(colon + 1).trimmed().toInt();
            if (key == "content-type") r.contentType = l.mid(colon + 1).trimmed();
        }
        if (buf.size() < headEnd + 4 + length) return;
        r.body = buf.mid(headEnd + 4, length);
        buf.clear();
        const int code = status(int(requests.size()), r);
        requests << r;
        if (code == -2) {
            s->abort();
            return;
        }
        if (code < 0) return; // never answers
        const QByteArray text = code == 200 ? "OK" : "Error";
        s->write("HTTP/1.1 " + QByteArray::number(code) + ' ' + text + "\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
        s->flush();
        s->disconnectFromHost();
    }
    QTcpServer m_server;
    QHash<QTcpSocket *, QByteArray> m_buffers;
};

inline QList<QByteArray> GatewayRequest::names() const
{
    QList<QByteArray> out;
    for (const QByteArray &kv : body.split('&')) out << kv.left(kv.indexOf('='));
    return out;
}

inline QByteArray GatewayRequest::rawValue(const QByteArray &name) const
{
    for (const QByteArray &kv : body.split('&'))
        if (kv.left(kv.indexOf('=')) == name) return QByteArray::fromPercentEncoding(kv.mid(kv.indexOf('=') + 1));
    return {};
}
