/*
 * Asks the session for the error log and turns the received file into entries on a pool thread.
 * m_waiting marks an open request: request sets it and decode clears it. A transfer end or
 * disconnect while it is still set reports requestFailed once.
 */
#include "device_files/ErrorLogReader.h"

#include "core/SaveFile.h"
#include "link/TerminalSession.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QPromise>
#include <QThreadPool>

#include <memory>

namespace orbel::devicefiles {

ErrorLogReader::ErrorLogReader(TerminalSession& session, QObject* parent)
    : QObject(parent)
    , m_session(session)
{
    connect(&m_session, &TerminalSession::errorLogReceived, this, &ErrorLogReader::decode);
    connect(&m_session, &TerminalSession::transferEnded, this, [this] {
        if (!m_waiting)
            return;
        m_waiting = false;
        emit requestFailed();
    });
    connect(&m_session, &TerminalSession::disconnected, this, [this] {
        if (!m_waiting)
            return;
        m_waiting = false;
        emit requestFailed();
    });
}

void ErrorLogReader::request()
{
    m_waiting = true;
    m_session.readErrorLog();
}

QList<ErrorLogEntry> ErrorLogReader::DecodeFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = file.readAll();
    file.close();
    // The text ends at a zero byte, if any.
    if (const qsizetype zero = bytes.indexOf('\0'); zero >= 0)
        bytes.truncate(zero);
    // The truncated bytes plus CR LF are written as "raw_data" in the same folder; decoding does
    // not depend on this write.
    SaveWhole(QFileInfo(path).dir().filePath(QStringLiteral("raw_data")), bytes + "\r\n");
    return DecodeErrorLog(bytes);
}

void ErrorLogReader::decode(const QString& path)
{
    // Cleared first, so a transferEnded or disconnected that arrives after the log reports no
    // failure.
    m_waiting = false;
    auto promise = std::make_shared<QPromise<QList<ErrorLogEntry>>>();
    auto* watcher = new QFutureWatcher<QList<ErrorLogEntry>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        const auto future = watcher->future();
        watcher->deleteLater();
        // A finished future without a result yields an empty list. The watcher is released once
        // its future has been copied.
        emit logDecoded(future.resultCount() > 0 ? future.result() : QList<ErrorLogEntry>{});
    });
    watcher->setFuture(promise->future());
    QThreadPool::globalInstance()->start([promise, path] {
        promise->start();
        // DecodeFile is static and touches no member, so it can run on the pool thread.
        promise->addResult(DecodeFile(path));
        promise->finish();
    });
}

} // namespace orbel::devicefiles
