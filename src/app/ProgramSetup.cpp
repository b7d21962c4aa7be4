#include "app/ProgramSetup.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace orbel::app {

void SetUpProgram()
{
    QCoreApplication::setApplicationName(QStringLiteral("orbelconf"));
    // The desktop entry and its icon, so the desktop shows the program as installed.
    QGuiApplication::setDesktopFileName(QStringLiteral("ru.orbel.orbelconf"));
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/desktop/ru.orbel.orbelconf.svg")));
    // No display name: the platform would append it to every window caption,
    // and the main window's caption already names the program.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

} // namespace orbel::app
