#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

namespace orbel {

// The debug window's lines (AddDebugLine): kept whether or not the window is
// shown, the oldest dropped beyond a bound so a long session cannot grow it
// without limit.
class DebugLog : public QObject {
    Q_OBJECT
public:
    static constexpr qsizetype kMaxLines = 20000;

    explicit DebugLog(QObject* parent = nullptr);

    void addLine(const QString& line);
    void clear();
    const QStringList& lines() const { return m_lines; }

signals:
    void lineAdded(const QString& line);
    void cleared();

private:
    QStringList m_lines;
};

// "Send (id 0x1  request 0x81  cmd 0x1)" for a request's payload; bytes a
// short payload lacks show as "-".
QString SendDebugLine(const QByteArray& payload);

} // namespace orbel
