#include "common/HttpFixture.h"

#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

namespace orbel::test {

namespace {

// Self-signed, for 127.0.0.1 only; trusted by nobody unless a test says so.
const char kCertificate[] =
    "-----BEGIN CERTIFICATE-----\n"
    "MIIBkDCCATagAwIBAgIUFugHGeSem39DR7zhT2BJiH39i3MwCgYIKoZIzj0EAwIw\n"
    "FDESMBAGA1UEAwwJMTI3LjAuMC4xMCAXDTI2MTIxMzEyMjE0M1oYDzIxMjYxMTE5\n"
    "MTIyMTQzWjAUMRIwEAYDVQQDDAkxMjcuMC4wLjEwWTATBgcqhkjOPQIBBggqhkjO\n"
    "PQMBBwNCAAR4N6WLY5hG7HlbG3ihSNxmuwrspJzNJSJ4XMmlodTyWuPQ1muh1+Iv\n"
    "RVPbJX0x42ocQJYJrSkxbzGtFNG2wWdCo2QwYjAdBgNVHQ4EFgQUM5mFT/PId9tj\n"
    "tueVOXWT8kYLzrswHwYDVR0jBBgwFoAUM5mFT/PId9tjtueVOXWT8kYLzrswDwYD\n"
    "VR0TAQH/BAUwAwEB/zAPBgNVHREECDAGhwR/AAABMAoGCCqGSM49BAMCA0gAMEUC\n"
    "IQDcM9Ir2gmkcls06eoyenGLcsDMh7LIalw0mD/REGDLiQIgCtsm+F4OqoawUrA9\n"
    "HNwaDDijHZNyDLxGaQLaECGLPw0=\n"
    "-----END CERTIFICATE-----\n";

const char kKey[] =
    "-----BEGIN PRIVATE KEY-----\n"
    "MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgNRHq6Bx/vuU7Mhle\n"
    "BqMqQlfwhph1QF+LRQeARKW03BihRANCAAR4N6WLY5hG7HlbG3ihSNxmuwrspJzN\n"
    "JSJ4XMmlodTyWuPQ1muh1+IvRVPbJX0x42ocQJYJrSkxbzGtFNG2wWdC\n"
    "-----END PRIVATE KEY-----\n";

} // namespace

HttpFixture::HttpFixture(bool tls)
    : m_tls(tls)
{
    if (tls) {
        auto server = std::make_unique<QSslServer>();
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.setLocalCertificate(QSslCertificate(fixtureCertificatePem()));
        config.setPrivateKey(QSslKey(QByteArray(kKey), QSsl::Ec));
        server->setSslConfiguration(config);
        m_server = std::move(server);
    } else {
        m_server = std::make_unique<QTcpServer>();
    }
    m_server->listen(QHostAddress::LocalHost);
    // Emitted once a connection is ready: after the handshake for TLS.
    connect(m_server.get(), &QTcpServer::pendingConnectionAvailable, this, &HttpFixture::onConnection);
}

HttpFixture::~HttpFixture() = default;

QByteArray HttpFixture::fixtureCertificatePem()
{
    return QByteArray(kCertificate);
}

QString HttpFixture::baseUrl() const
{
    return QStringLiteral("%1://127.0.0.1:%2").arg(m_tls ? QStringLiteral("https") : QStringLiteral("http")).arg(port());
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
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
            QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
            // Not HTTP (a TLS handshake on a plain port, for one): hang up at once.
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
        if (m_trickled.contains(path) && request.method != "HEAD") {
            m_served << path;
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 1000000\r\n\r\n");
            auto* timer = new QTimer(socket);
            connect(timer, &QTimer::timeout, socket, [socket] { socket->write("1"); });
            timer->start(500);
            return;
        }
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
