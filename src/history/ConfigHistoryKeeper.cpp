/*
 * Stores configuration images read from a session's terminal in a ConfigHistory, keyed by the
 * terminal's IMEI and device type and tagged with the session's model and the current UTC time.
 * The functions build on each other: the notifying variant calls the plain one and turns an empty
 * path into a warning notice. The QObject routes the session's configImageReceived signal down
 * that path and emits kept for each image that was stored.
 */
#include "history/ConfigHistoryKeeper.h"

#include "core/Prompts.h"
#include "link/TerminalSession.h"

namespace orbel {

QString SessionHistoryKey(const TerminalSession& session)
{
    return ConfigHistory::terminalKey(session.imeiRaw(), session.deviceTypeRaw());
}

QString KeepSessionImage(const ConfigHistory& history, const TerminalSession& session, const QByteArray& image,
                         QString* error)
{
    return history.keep(SessionHistoryKey(session), session.flags().model, image,
                        QDateTime::currentDateTimeUtc(), error);
}

QString KeepSessionImageOrNotify(const ConfigHistory& history, TerminalSession& session, const QByteArray& image)
{
    QString error;
    const QString path = KeepSessionImage(history, session, image, &error);
    // An empty path is the only sign of failure; error then holds the reason from keep.
    if (path.isEmpty())
        session.notify(Notice::warning(QStringLiteral("Конфигурация не сохранена в историю: ") + error));
    return path;
}

ConfigHistoryKeeper::ConfigHistoryKeeper(TerminalSession& session, ConfigHistory history, QObject* parent)
    : QObject(parent)
    , m_session(session)
    , m_history(std::move(history))
{
    connect(&session, &TerminalSession::configImageReceived, this, &ConfigHistoryKeeper::keep);
}

void ConfigHistoryKeeper::keep(const QByteArray& image)
{
    const QString path = KeepSessionImageOrNotify(m_history, m_session, image);
    if (!path.isEmpty())
        emit kept(path);
}

} // namespace orbel
