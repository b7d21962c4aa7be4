#pragma once

#include "firmware/FirmwareKind.h"
#include "link/Identity.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace orbel {

inline constexpr qsizetype kFirmwarePartSize = 1024;
// The largest file the terminal's flash takes for one update.
inline constexpr qsizetype kFirmwareMaxBytes = 8 * 1024 * 1024;
inline constexpr qsizetype kFirmwareHeaderSize = 8;

// A ".bin" file: its name ends in exactly ".bin" (an upper-case extension
// does not count).
bool IsBinFileName(const QString& path);
// Terminal and GNSS ".bin" files travel behind the length-and-sum header.
bool TakesHeader(FirmwareKind kind, const QString& path);
// The sum of all bytes, each unsigned, in a 32-bit total that wraps around.
std::uint32_t FirmwareByteSum(QByteArrayView bytes);
// The bytes that are sent: the file, behind the 8-byte header (length and
// sum, little-endian) when asked for.
QByteArray FirmwareUploadBuffer(const QByteArray& file, bool header);

// The 24-byte version block of a terminal firmware, as text up to its first
// zero byte, at the place the connected terminal's type and hardware version
// give it; bin: the file is a ".bin" file read without its header.
QString FirmwareVersionBlock(const QByteArray& file, const QString& type, const QString& hardware, bool bin);
// Up to count characters after the first occurrence of tag; empty without it.
QString VersionBlockField(const QString& block, const QString& tag, int count);

// A file refused before anything is read from the terminal: empty, or larger
// than kFirmwareMaxBytes. Empty when the size is fine.
QString FirmwareSizeProblem(qsizetype size);

// The terminal file check against the connected terminal's identity texts.
struct FirmwareFileCheck {
    enum class Verdict { Refuse, Ask, Accept };
    Verdict verdict = Verdict::Accept;
    QString text;           // the refusal or the question
    QString currentVersion; // with Ask: the terminal's and the file's versions
    QString newVersion;
};
FirmwareFileCheck CheckTerminalFirmware(const QString& block, const Identity& terminal);

} // namespace orbel
