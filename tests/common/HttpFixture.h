#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QTcpServer>

#include <memory>

namespace orbel::test {

// A small HTTP server on 127.0.0.1 inside the test process: serves the given
// files (HEAD and GET; "/" always answers), 404 for the rest. As a proxy it
// also takes absolute request targets and, when a login is required, answers
// 407 to any request without the matching Basic Proxy-Authorization header.
class HttpFixture : public QObject {
    Q_OBJECT
public:
    // With tls, HTTPS with a self-signed certificate for 127.0.0.1 (see
    // fixtureCertificatePem()).
    explicit HttpFixture(bool tls = false);
    ~HttpFixture() override;

    static QByteArray fixtureCertificatePem();
    quint16 port() const { return m_server->serverPort(); }
    QString baseUrl() const;
    void setFile(const QString& path, const QByteArray& body) { m_files.insert(path, body); }
    // GET of path is answered with its headers (a long body announced), then
    // one byte every half second, never finishing.
    void setTrickle(const QString& path) { m_trickled.insert(path); }
    void requireProxyLogin(const QString& user, const QString& password);

    struct Request {
        QByteArray method;
        QByteArray target;
        QByteArray proxyAuthorization;
    };
    // Every request answered, in order of arrival.
    QList<Request> requests;
    // Paths of the requests answered with a file or "/".
    QStringList servedPaths() const;
    int authRefusals = 0;

private:
    void onConnection();
    void answer(QTcpSocket* socket, const QByteArray& head);

    bool m_tls;
    std::unique_ptr<QTcpServer> m_server;
    QHash<QString, QByteArray> m_files;
    QSet<QString> m_trickled;
    QByteArray m_expectedAuth;
    QStringList m_served;
};

// A port on 127.0.0.1 on which nothing listens.
quint16 ClosedPort();

} // namespace orbel::test
