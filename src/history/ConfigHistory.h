#pragma once

#include "config/model/ModelViews.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace orbel {

// One configuration kept from a terminal: when it was read, the model that
// decodes it, and its file (the image byte for byte).
struct HistoryEntry {
    QDateTime time; // UTC, to the millisecond
    TerminalModel model = TerminalModel::Other;
    QString path;
    qint64 size = 0;
};

// How much the history keeps; the oldest go first.
struct HistoryLimits {
    int perTerminal = 50;
    qint64 totalBytes = 4 * 1024 * 1024; // all terminals together
};

// Every configuration read from a terminal, kept per terminal in the user's
// data folder: "<root>/<terminal>/<UTC time>_<model>.cfg". The folder of a
// terminal is its IMEI reduced to safe characters, so nothing the terminal
// sends picks a path. Files of any other name are neither listed nor removed;
// a terminal folder that is a symbolic link is refused, not written through.
class ConfigHistory {
public:
    explicit ConfigHistory(QString root = defaultRoot(), HistoryLimits limits = {});

    // "history" in the program's data folder.
    static QString defaultRoot();
    // The folder name of a terminal: the IMEI, else the device type, reduced
    // to safe characters; "unknown" when neither leaves anything.
    static QString terminalKey(const QString& imei, const QString& deviceType = {});

    QString root() const { return m_root; }
    const HistoryLimits& limits() const { return m_limits; }

    // Keeps the image read at `time` and drops the oldest beyond the limits
    // (never the one just kept). Returns the new file, or empty with the
    // reason in `error`.
    QString keep(const QString& key, TerminalModel model, const QByteArray& image,
                 const QDateTime& time = QDateTime::currentDateTimeUtc(), QString* error = nullptr) const;

    // The kept configurations of a terminal, oldest first. Names that are not
    // safe keys have none.
    QList<HistoryEntry> entries(const QString& key) const;
    // Terminals with at least one kept configuration, sorted.
    QStringList terminals() const;

private:
    QList<HistoryEntry> images(const QString& key) const;
    void prune(const QString& key, const QString& kept) const;

    QString m_root;
    HistoryLimits m_limits;
};

} // namespace orbel
