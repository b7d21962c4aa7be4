#include "common/HttpFixture.h"

#include <QTcpSocket>
#include <QUrl>

namespace orbel::test {

HttpFixture::HttpFixture()
{
    m_server.listen(QHostAddress::LocalHost);
    connect(&m_server, &QTcpServer::newConnection, this, &HttpFixture::onConnection);
}

QString HttpFixture::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(port());
}

void HttpFixture::requireProxyLogin(const QString& user, const QString& password)
{
    m_expectedAuth = "Basic " + (user + QLatin1Char(':') + password).toUtf8().toBase64();
}

QStringList HttpFixture::servedPaths() const
{
    return m_served;
}

void HttpFixture::onConnection()
{
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
            QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
            // Not HTTP (a TLS handshake, for one): hang up at once.
            if (!buffer.isEmpty() && !(buffer[0] >= 'A' && buffer[0] <= 'Z')) {
                socket->abort();
                return;
            }
            const qsizetype end = buffer.indexOf("\r\n\r\n");
            if (end < 0) {
                socket->setProperty("buffer", buffer);
                return;
            }
            answer(socket, buffer.left(end));
        });
    }
}

void HttpFixture::answer(QTcpSocket* socket, const QByteArray& head)
{
    const QList<QByteArray> lines = head.split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    Request request{requestLine.value(0), requestLine.value(1), {}};
    for (const QByteArray& line : lines.mid(1)) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == "proxy-authorization")
            request.proxyAuthorization = line.mid(colon + 1).trimmed();
    }
    requests << request;

    QByteArray response;
    if (!m_expectedAuth.isEmpty() && request.proxyAuthorization != m_expectedAuth) {
        ++authRefusals;
        response = "HTTP/1.1 407 Proxy Authentication Required\r\n"
                   "Proxy-Authenticate: Basic realm=\"fixture\"\r\n"
                   "Content-Length: 0\r\nConnection: close\r\n\r\n";
    } else {
        const QString path = QUrl(QString::fromLatin1(request.target)).path();
        const bool root = path.isEmpty() || path == QLatin1String("/");
        if (root || m_files.contains(path)) {
            m_served << path;
            const QByteArray body = root ? QByteArray("ok") : m_files.value(path);
            response = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: "
                + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n";
            if (request.method != "HEAD")
                response += body;
        } else {
            response = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        }
    }
    socket->write(response);
    socket->disconnectFromHost();
}

quint16 ClosedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

} // namespace orbel::test
