#pragma once

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace orbel::config {

inline constexpr std::size_t kConfigImageSize = 4096;
inline constexpr std::size_t kConfigCrcOffset = 4094;
inline constexpr std::uint8_t kFormatMinor = 3;
inline constexpr std::uint8_t kFormatMajor = 2;
inline const QString kFormatVersionText = QStringLiteral("2.3");

using ConfigImage = std::array<std::uint8_t, kConfigImageSize>;

// An image from received or stored bytes: at most the first 4096, the rest zero.
inline ConfigImage ConfigImageFrom(const QByteArray& bytes)
{
    ConfigImage image{};
    std::copy_n(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                std::min(image.size(), std::size_t(bytes.size())), image.begin());
    return image;
}

enum class ImageCheck { Ok, BadSignature, BadVersion, BadCrc };

// Signature, then format version, then CRC over the first length - 2 bytes
// (4096 for a file, the received length for a transfer).
ImageCheck CheckConfigImage(std::span<const std::uint8_t> image);

// Writes signature, format version and constant byte 18 into a zeroed image.
void WriteConfigHeader(ConfigImage& image);

// Stores the CRC of bytes 0..4093 at 4094, little-endian.
void SealConfigImage(ConfigImage& image);

// The version text of an image ("major.minor" from bytes 5 and 4).
QString ImageVersionText(std::span<const std::uint8_t> image);

// "Ошибка версии файла кофнигурации. ..." with the loaded and required versions.
QString VersionMismatchMessage(std::span<const std::uint8_t> image);

} // namespace orbel::config
