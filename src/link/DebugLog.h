#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>

#include <deque>

namespace orbel {

// The debug window's lines (AddDebugLine), each with the time it was added:
// kept whether or not the window is shown, the oldest dropped beyond a bound so
// a long session cannot grow it without limit.
class DebugLog : public QObject {
    Q_OBJECT
public:
    static constexpr qsizetype kMaxLines = 20000;

    struct Entry {
        QDateTime time;
        QString text;
        // "hh:mm:ss.zzz  text", as the window shows and saves it.
        QString stamped() const;
    };

    explicit DebugLog(QObject* parent = nullptr);

    void addLine(const QString& line);
    void clear();
    // The texts without their times.
    QStringList lines() const;
    const std::deque<Entry>& entries() const { return m_entries; }
    // The stamped lines that contain filter (case ignored; all when empty).
    QStringList stampedLines(const QString& filter = {}) const;
    // Writes the stamped lines (UTF-8, one per line) atomically; false when
    // the file cannot be written completely.
    bool save(const QString& path, const QString& filter = {}) const;

signals:
    void lineAdded(const DebugLog::Entry& entry);
    void cleared();

private:
    std::deque<Entry> m_entries;
};

// "Send (id 0x1  request 0x81  cmd 0x1)" for a request's payload; bytes a
// short payload lacks show as "-".
QString SendDebugLine(const QByteArray& payload);

} // namespace orbel
