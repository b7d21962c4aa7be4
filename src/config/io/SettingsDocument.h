#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

class QIODevice;

namespace orbel::config {

// A dump of every setting is some tens of kilobytes; a document beyond this is
// refused before it is read, so a huge or endless input costs no memory.
inline constexpr qint64 kMaxSettingsDocument = 1024 * 1024;
// The document is three levels deep ({"settings": {...}}, the tables' rows).
inline constexpr int kMaxSettingsDepth = 16;

// Reads a settings JSON document: at most kMaxSettingsDocument bytes, one
// object, no name twice in one object (a JSON parser would keep only the last
// of them), nesting no deeper than kMaxSettingsDepth. On failure `error` says
// why, with the line and column where it applies.
std::optional<QJsonObject> ReadSettingsDocument(QIODevice& in, QString* error);

} // namespace orbel::config
