#pragma once

#include <QByteArrayView>
#include <QFile>
#include <QString>

#include <functional>

class QIODevice;
class QSettings;

namespace orbel {

// Every file the program writes goes through here. Each write, the flush and
// the final rename are checked: Qt 6.4's QSaveFile::commit() reports success
// after a buffered write failed on a full disk, leaving an empty target.

// Writes a whole file at once: the old file stays as it was unless every byte
// reached the disk. On failure `error` gets the reason.
bool SaveWhole(const QString& path, QByteArrayView bytes, QString* error = nullptr);

// The same for data written piece by piece into a device: `write` returns
// false to drop the file (a failed write, or the user cancelled).
bool SaveThrough(const QString& path, const std::function<bool(QIODevice&)>& write, QString* error = nullptr);

// An INI file changed through QSettings, which saves through QSaveFile and
// shares its blind spot. The change is made on a copy; what reached the disk
// is read back, and only a copy that holds every value replaces the file.
bool SaveSettings(const QString& path, const std::function<void(QSettings&)>& change, QString* error = nullptr);

// "NAME.part": where a stream collects its data beside the target "NAME".
QString PartPath(const QString& target);
// "Не могу сохранить файл!" with the file and the reason, for a message box.
QString CannotSaveText(const QString& path, const QString& reason);
// The message line that says where the data of a stopped download was kept.
QString PartKeptText(const QString& part);

// A file written as its data arrives (downloads). The data goes to the part
// file beside the target, unbuffered, so a full disk fails the write that
// hit it; commit() moves the part over the target. A stream that fails or
// stops either drops its part or keeps what arrived in it for the user; the
// target itself changes only on a successful commit.
class SaveStream {
public:
    SaveStream() = default;
    SaveStream(const SaveStream&) = delete;
    SaveStream& operator=(const SaveStream&) = delete;
    // An open stream that was neither committed nor kept is dropped.
    ~SaveStream();

    // Starts (or restarts) the stream for `target`, replacing an old part.
    bool open(const QString& target);
    // Continues the part kept beside `target`: new data goes after what it holds.
    bool openPart(const QString& target);
    // False once a write failed; the stream then takes nothing more.
    bool append(QByteArrayView bytes);
    // Moves the part over the target (or over `target` when given: a name
    // known only at the end).
    bool commit(const QString& target = {});
    void discard();
    // Keeps what arrived, cut to a whole number of `unit`s; returns the part's
    // path, or an empty text when nothing whole arrived (no file is left).
    QString keepPart(qint64 unit = 1);

    // Opened, and neither committed, dropped nor kept.
    bool isOpen() const { return m_active; }
    QString target() const { return m_target; }
    // Bytes that reached the part so far.
    qint64 size() const { return m_size; }
    QString errorString() const { return m_error; }

private:
    QString m_target;
    QFile m_file;
    qint64 m_size = 0;
    bool m_active = false;
    bool m_failed = false;
    QString m_error;
};

} // namespace orbel
