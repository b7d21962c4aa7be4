#pragma once

#include "link/ChunkedWrite.h"

#include <QObject>
#include <QString>

namespace orbel {
class TerminalSession;
}

namespace orbel {

// The fuel limits table between a PC file and the terminal, byte for byte:
// the upload sends it as acknowledged write chunks of file type 7, the
// download reads file type 7 into a ".db" file that appears only once the
// last chunk has arrived. Runs on the session's thread; time-outs come from
// the session's main tick; reports go out as the session's notices.
class FuelLimitsTransfer : public QObject {
    Q_OBJECT
public:
    enum class Direction { None, Upload, Download };

    explicit FuelLimitsTransfer(TerminalSession& session, QObject* parent = nullptr);

    // Reads the whole file for an upload. False, with a warning notice of
    // the session, when the file cannot be read or is empty.
    bool load(const QString& path);
    // Sends the first chunk of the loaded file.
    void startUpload();
    // load() and, when it succeeds, startUpload(); nothing is sent otherwise.
    bool upload(const QString& path);
    // Reads the table into target; empty: the name the program gives it in
    // the session's working directory.
    void download(const QString& target = {});

    Direction running() const { return m_direction; }
    const ChunkedWrite& writer() const { return m_writer; }

signals:
    // Bytes of the upload acknowledged or in flight, of total.
    void progress(qint64 bytes, qint64 total);
    // The transfer is over: ok when every chunk was acknowledged (upload) or
    // the whole table was saved under path (download).
    void finished(bool ok, const QString& path);

private:
    void onAck();
    void onChunkAccepted();
    void sendNext();
    void finish(bool ok, const QString& path = {});

    TerminalSession& m_session;
    ChunkedWrite m_writer;
    Direction m_direction = Direction::None;
    QString m_path;
};

inline const QString kFuelLimitsFilter = QStringLiteral("fuellimits file (*.db)");

} // namespace orbel
