/*
 * Keeps the folder that terminal files are read into, and wires the error log reader, its tool
 * window and a status bar transfer progress into the main window. The folder is read from
 * Folders.ini on each dataFolder call, falling back to OrbelConf under Documents or the home
 * folder. It is pushed to the session at construction and again whenever the user picks another.
 */
#include "app/DeviceReadsDesk.h"

#include "app/StateFiles.h"
#include "app/TMainForm.h"
#include "app/ToolWindows.h"
#include "app/TransferProgress.h"
#include "core/FileChooser.h"
#include "device_files/ErrorLogReader.h"
#include "device_files/ui/TErrorLogForm.h"
#include "link/TerminalSession.h"

#include <QAction>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>

namespace orbel::app {

namespace {

const QString kDataFolderKey = QStringLiteral("Files/DataFolder");

// QStandardPaths returns an empty string when it cannot determine a location; the home folder is
// then used instead.
QString defaultDataFolder()
{
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty())
        documents = QDir::homePath();
    return QDir(documents).filePath(QStringLiteral("OrbelConf"));
}

} // namespace

DeviceReadsDesk::DeviceReadsDesk(TerminalSession& session, TMainForm& main, Prompts& prompts, FileChooser& files,
                                 const QString& settingsFolder)
    : m_session(session)
    , m_main(main)
    , m_files(files)
    , m_foldersIni(QDir(settingsFolder).filePath(QStringLiteral("Folders.ini")))
    , m_reader(std::make_unique<devicefiles::ErrorLogReader>(session))
{
    // Reads never land in whatever folder the program was started from.
    m_session.setWorkingDirectory(dataFolder());

    // m_reader is created in the initializer list, so the form receives a live reader; the desk
    // owns the reader, and the form is parented to the main window.
    m_form = new devicefiles::ui::TErrorLogForm(*m_reader, session, prompts, files, &main);
    MakeToolWindow(*m_form, main);
    // The terminal's log goes with the terminal, as its other tool windows do.
    connect(&session, &TerminalSession::disconnected, m_form, [this] {
        // A hidden form is left alone on disconnect; only a visible one is closed.
        if (m_form->isVisible())
            m_form->close();
    });

    m_progress = new TransferProgress(session, &main);
    main.statusBar()->addPermanentWidget(m_progress);

    // A null action, for a name the menu lacks, is skipped instead of being connected.
    if (QAction* item = main.menuAction(QStringLiteral("ErrorLogItem")))
        connect(item, &QAction::triggered, this, [this] { m_reader->request(); });
    if (QAction* item = main.menuAction(QStringLiteral("DataFolderItem")))
        connect(item, &QAction::triggered, this, &DeviceReadsDesk::chooseDataFolder);
}

DeviceReadsDesk::~DeviceReadsDesk() = default;

QString DeviceReadsDesk::dataFolder() const
{
    // The INI is opened afresh on every call, and this object caches nothing.
    const QSettings ini(m_foldersIni, QSettings::IniFormat);
    const QString stored = ini.value(kDataFolderKey).toString();
    // A missing or empty key gives the default; a stored folder is returned even if it no longer
    // exists on disk.
    return stored.isEmpty() ? defaultDataFolder() : stored;
}

void DeviceReadsDesk::chooseDataFolder()
{
    const QString chosen = m_files.chooseFolder(QStringLiteral("Папка для файлов терминала"), dataFolder());
    // A cancelled dialog returns an empty string: nothing is stored, and the session keeps its
    // folder.
    if (chosen.isEmpty())
        return;
    // The choice is stored before the session is switched to it.
    ChangeStateFile(m_foldersIni, [&](QSettings& ini) { ini.setValue(kDataFolderKey, chosen); });
    m_session.setWorkingDirectory(chosen);
    m_main.statusBar()->showMessage(QStringLiteral("Файлы терминала сохраняются в папку ") + QDir::toNativeSeparators(chosen));
}

} // namespace orbel::app
