#pragma once

#include <QString>

#include <functional>

class QSettings;

namespace orbel::app {

// The window-state INI files (Windows.ini, Folders.ini, the recent files):
// a change goes through the checked settings save. Losing a window's place
// is no reason to interrupt the user, so a failed save is only a line in the
// main message list, once per file while the program runs.
void ChangeStateFile(const QString& iniPath, const std::function<void(QSettings&)>& change);

// Where those lines go; empty: nowhere.
void SetStateFileReport(std::function<void(const QString& line)> report);

} // namespace orbel::app
