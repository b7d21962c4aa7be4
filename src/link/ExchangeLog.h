#pragma once

#include "link/OperationFlags.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <functional>

namespace orbel {

class ReplyDispatch;

// The exchange log: asks the terminal to stream its text log and keeps the
// pieces as entries with a byte count. The window is a view over this.
class ExchangeLog : public QObject {
    Q_OBJECT
public:
    using Send = std::function<void(const QByteArray& payload)>;

    // A full list is emptied and counting starts again.
    static constexpr qsizetype kMaxEntries = 100000;

    ExchangeLog(OperationFlags& flags, Send send, QObject* parent = nullptr);

    // Routes the log text replies here while the stream is on.
    void attach(ReplyDispatch& dispatch);

    void windowShown();  // clears the count and starts the stream
    void windowClosed(); // stops a running stream and clears the entries
    void toggle();       // the start/stop button
    void startLog();
    void stopLog();
    void clear();

    // One received piece: text up to its first zero byte, trimmed of blanks
    // and control characters; the count grows by the whole data length.
    void addLogText(const std::uint8_t* data, std::size_t length);

    bool streaming() const { return m_streaming; }
    QString buttonText() const;
    QString statusText() const;
    const QStringList& entries() const { return m_entries; }
    quint64 byteCount() const { return m_byteCount; }

    // "Log_data__" and the date and time, with ':' made '.'.
    static QString proposedFileName(const QDateTime& now);
    // The entries as Windows-1251 lines; the file is replaced only when
    // complete. False with the reason in *error when it could not be.
    bool save(const QString& path, QString* error = nullptr) const;

signals:
    void changed();

private:
    OperationFlags& m_flags;
    Send m_send;
    QStringList m_entries;
    quint64 m_byteCount = 0;
    bool m_streaming = false;
};

} // namespace orbel
