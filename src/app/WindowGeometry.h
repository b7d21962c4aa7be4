#pragma once

#include <QString>

class QWidget;

namespace orbel::app {

// Restores a window's size and position (and maximised state) from the INI
// file, and stores them there each time the window is closed or hidden. The
// window's object name is its key, so every window calls this once with its
// own name set.
void RememberGeometry(QWidget& window, const QString& iniPath);

} // namespace orbel::app
