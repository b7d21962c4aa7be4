#pragma once

#include <QString>
#include <QStringList>

namespace orbel::app {

// The platform's default style: what a fresh start shows.
inline const QString kDefaultStyleName = QStringLiteral("Windows");

// Qt's own styles followed by the themes shipped with the program.
QStringList availableStyles();

// Applies a style to the whole program. An unknown name changes nothing and
// returns false; callers ignore that silently.
bool applyStyle(const QString& name);

// The name last applied successfully ("Windows" before any).
QString appliedStyle();

} // namespace orbel::app
