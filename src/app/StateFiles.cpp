/*
 * Writes the window-state INI files through SaveSettings and reports a failing file through a
 * callback that can be set. Both the callback and the set of files already reported are
 * function-local statics shared by every call.
 */
#include "app/StateFiles.h"

#include "core/SaveFile.h"

#include <QDir>
#include <QSet>

namespace orbel::app {
namespace {

std::function<void(const QString&)>& Report()
{
    static std::function<void(const QString&)> report;
    return report;
}

QSet<QString>& Reported()
{
    static QSet<QString> reported;
    return reported;
}

} // namespace

void ChangeStateFile(const QString& iniPath, const std::function<void(QSettings&)>& change)
{
    QString error;
    // A file enters Reported on its first failure even when no callback is set. A later success
    // does not remove it, so the same file is never reported twice in a run.
    if (SaveSettings(iniPath, change, &error) || Reported().contains(iniPath))
        return;
    Reported().insert(iniPath);
    if (Report())
        Report()(QStringLiteral("Не удалось сохранить файл %1: %2").arg(QDir::toNativeSeparators(iniPath), error));
}

void SetStateFileReport(std::function<void(const QString& line)> report) { Report() = std::move(report); }

} // namespace orbel::app
