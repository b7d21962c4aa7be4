/*
 * Drives the main window through a fixed sequence of states, advanced by session signals and
 * single-shot timers, and saves a PNG of each window. When the search finishes it pictures the
 * search list and connects to the first terminal found. After a successful configuration read it
 * takes the tabs, the main window, then the log, CSD, debug, style and error-log windows, the
 * remaining tool windows one at a time, and finally the main window in the Graphite theme before
 * exiting with 0. A 60-second timer exits with 1 instead; m_done lets only the first finish take
 * effect.
 */
#include "app/ScreenshotTour.h"

#include "app/Styles.h"
#include "app/TMainForm.h"
#include "app/TStyleForm.h"
#include "app/ToolWindows.h"
#include "link/TerminalSession.h"
#include "link/ui/TCSDForm.h"
#include "link/ui/TDebugForm.h"
#include "link/ui/TLogForm.h"
#include "link/ui/TStartForm.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTabWidget>
#include <QTimer>

namespace orbel::app {

namespace {
// The pause before each picture lets windows lay out and paint. The log waits 2500 ms and the
// error log twice this pause.
constexpr int kSettleMs = 700;
constexpr int kGiveUpMs = 60000;
// Object names of the tool windows that have their own steps, so the generic visit skips them.
const QStringList kPictured{QStringLiteral("TLogForm"), QStringLiteral("TCSDForm"), QStringLiteral("TDebugForm"),
                            QStringLiteral("TErrorLogForm")};

// "TTelemetriaForm" -> "telemetria.png", "CANForm" -> "can.png".
QString PictureName(const QWidget& window)
{
    // "TTelemetriaForm" loses "Form", then its leading T because the next letter 'T' is upper
    // case, giving "telemetria.png". A name like "Test" keeps its T because 'e' is lower case.
    QString name = window.objectName();
    if (name.endsWith(QLatin1String("Form")))
        name.chop(4);
    if (name.size() > 1 && name.front() == u'T' && name.at(1).isUpper())
        name.remove(0, 1);
    return name.toLower() + QStringLiteral(".png");
}
} // namespace

ScreenshotTour::ScreenshotTour(TMainForm& main, TerminalSession& session, QString folder)
    : m_main(main)
    , m_session(session)
    , m_folder(std::move(folder))
{
    QDir().mkpath(m_folder);
    connect(&m_session, &TerminalSession::searchFinished, this, [this] {
        QTimer::singleShot(kSettleMs, this, [this] {
            grab(m_main.startForm(), QStringLiteral("search.png"));
            // Connects to the first terminal in the found list.
            m_session.connectFound(0);
        });
    });
    connect(&m_session, &TerminalSession::configReadFinished, this, [this](bool ok) {
        // A failed read starts no further step, so the give-up timer ends the program with 1.
        if (ok)
            QTimer::singleShot(kSettleMs, this, &ScreenshotTour::afterConfigRead);
    });
    // Once the tour has finished, m_done makes this call do nothing.
    QTimer::singleShot(kGiveUpMs, this, [this] { finish(1); });
}

void ScreenshotTour::grab(QWidget* window, const QString& name)
{
    window->raise();
    // Lets the raise and any tab switch be painted before the window is grabbed.
    QApplication::processEvents();
    window->grab().save(QDir(m_folder).filePath(name));
}

void ScreenshotTour::afterConfigRead()
{
    // Every configuration tab, then the first one back for the main picture.
    QTabWidget* tabs = m_main.pageArea();
    for (int i = 0; i < tabs->count(); ++i) {
        // Hidden tabs are skipped, but the file number still follows the tab index, so numbers can
        // have gaps.
        if (!tabs->isTabVisible(i))
            continue;
        tabs->setCurrentIndex(i);
        grab(&m_main, QStringLiteral("tab-%1.png").arg(i + 1));
    }
    tabs->setCurrentIndex(0);
    grab(&m_main, QStringLiteral("main.png"));
    // Each window is opened through its menu item, as a user would, and its picture is taken in
    // the next timer step.
    m_main.menuAction(QStringLiteral("ViewLogItem"))->trigger();
    QTimer::singleShot(2500, this, [this] {
        grab(m_main.logForm(), QStringLiteral("log.png"));
        m_main.logForm()->close();
        m_main.menuAction(QStringLiteral("CSDItem"))->trigger();
        QTimer::singleShot(kSettleMs, this, [this] {
            grab(m_main.csdForm(), QStringLiteral("csd.png"));
            m_main.csdForm()->close();
            m_main.toggleDebugWindow();
            m_main.styleForm()->showFor(m_main.styleName());
            QTimer::singleShot(kSettleMs, this, [this] {
                grab(m_main.debugForm(), QStringLiteral("debug.png"));
                grab(m_main.styleForm(), QStringLiteral("style.png"));
                m_main.styleForm()->close();
                m_main.menuAction(QStringLiteral("ErrorLogItem"))->trigger();
                QTimer::singleShot(2 * kSettleMs, this, [this] {
                    // Looked up by object name among the main window's children. If it is not
                    // found, no picture is taken and the tour goes on.
                    if (auto* errorLog = m_main.findChild<QWidget*>(QStringLiteral("TErrorLogForm"))) {
                        grab(errorLog, QStringLiteral("errorlog.png"));
                        errorLog->hide();
                    }
                    // The tool windows not pictured above.
                    QList<QWidget*> rest;
                    for (QWidget* w : ToolWindowsOf(m_main)) {
                        if (!kPictured.contains(w->objectName()))
                            rest << w;
                    }
                    visitToolWindows(rest);
                });
            });
        });
    });
}

void ScreenshotTour::visitToolWindows(QList<QWidget*> remaining)
{
    if (remaining.isEmpty()) {
        // A false result (unknown theme) is ignored, and the picture is taken in whatever style is
        // current.
        applyStyle(QStringLiteral("Graphite"));
        QTimer::singleShot(kSettleMs, this, [this] {
            grab(&m_main, QStringLiteral("main-graphite.png"));
            finish(0);
        });
        return;
    }
    QWidget* window = remaining.takeFirst();
    // The history lists the connected terminal's reads only when its menu item opens it.
    if (window->objectName() == QLatin1String("ConfigHistoryForm"))
        m_main.menuAction(QStringLiteral("ConfigHistoryItem"))->trigger();
    else
        BringToFront(*window);
    // remaining is captured by value, and each window waits its own pause before it is grabbed,
    // closed and the next one visited.
    QTimer::singleShot(kSettleMs, this, [this, window, remaining] {
        grab(window, PictureName(*window));
        window->close();
        visitToolWindows(remaining);
    });
}

void ScreenshotTour::finish(int status)
{
    if (m_done)
        return;
    m_done = true;
    QCoreApplication::exit(status);
}

} // namespace orbel::app
