#pragma once

#include <QList>
#include <QObject>
#include <QString>

namespace orbel {
class TerminalSession;
}

class QWidget;

namespace orbel::app {

class TMainForm;

// Walks the demo through connecting and the main windows, saving a picture
// of each into a folder, then ends the program (exit status 1 when the
// terminal was not reached in time).
class ScreenshotTour : public QObject {
    Q_OBJECT
public:
    ScreenshotTour(TMainForm& main, TerminalSession& session, QString folder);

private:
    void grab(QWidget* window, const QString& name);
    void afterConfigRead();
    // Shows each window in turn, saves "<name>.png" of it and closes it; then
    // the main window in another theme.
    void visitToolWindows(QList<QWidget*> remaining);
    void finish(int status);

    TMainForm& m_main;
    TerminalSession& m_session;
    QString m_folder;
    bool m_done = false;
};

} // namespace orbel::app
