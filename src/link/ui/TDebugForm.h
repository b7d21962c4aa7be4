#pragma once

#include "link/DebugLog.h"

#include <QWidget>

class QPlainTextEdit;

namespace orbel {

// "Debug": a view over the debug lines, which are kept whether or not the
// window is shown.
class TDebugForm : public QWidget {
    Q_OBJECT
public:
    explicit TDebugForm(QWidget* parent = nullptr);

    DebugLog& log() { return m_log; }
    void addDebugLine(const QString& line) { m_log.addLine(line); }
    // Shows the window at the top edge of mainWindow, right beside it.
    void showBeside(const QWidget* mainWindow);

protected:
    void showEvent(QShowEvent* event) override;

private:
    DebugLog m_log;
    QPlainTextEdit* m_memo;
};

} // namespace orbel
