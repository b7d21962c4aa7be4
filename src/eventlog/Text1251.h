#pragma once

#include <QString>

#include <string>

namespace orbel::eventlog {

// The event log texts and the CSV export are single-byte Windows-1251.
std::string To1251(const QString& text);
QString From1251(const std::string& bytes);

} // namespace orbel::eventlog
