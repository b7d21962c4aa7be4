/*
 * Writes and checks the fixed frame of a configuration image: a four-byte signature, the format
 * version in bytes 4 (minor) and 5 (major), and a little-endian CRC16 in the last two bytes. A
 * writer calls WriteConfigHeader on a zeroed image, fills in the fields, and calls SealConfigImage
 * last, because the CRC covers every byte before it.
 */
#include "config/io/ConfigImage.h"

#include "core/Crc16.h"

#include <algorithm>

namespace orbel::config {
namespace {

constexpr std::array<std::uint8_t, 4> kSignature = {'G', 'F', 'C', '$'};

} // namespace

ImageCheck CheckConfigImage(std::span<const std::uint8_t> image)
{
    // The checks run in order and the first one that fails decides the result. A wrong signature
    // is reported even when the version is also wrong.
    if (image.size() < kSignature.size() || !std::equal(kSignature.begin(), kSignature.end(), image.begin()))
        return ImageCheck::BadSignature;
    if (image.size() < 6 || image[4] != kFormatMinor || image[5] != kFormatMajor)
        return ImageCheck::BadVersion;
    if (image.size() < 2)
        return ImageCheck::BadCrc;
    // The CRC's position follows the span's length. For a 100-byte received image, the CRC sits at
    // bytes 98–99 and covers bytes 0..97.
    const std::size_t length = image.size() - 2;
    const std::uint16_t stored = static_cast<std::uint16_t>(image[length] | (image[length + 1] << 8));
    return Crc16(image.data(), length) == stored ? ImageCheck::Ok : ImageCheck::BadCrc;
}

void WriteConfigHeader(ConfigImage& image)
{
    std::copy(kSignature.begin(), kSignature.end(), image.begin());
    image[4] = kFormatMinor;
    image[5] = kFormatMajor;
    image[18] = 1;
}

void SealConfigImage(ConfigImage& image)
{
    // Must run after every field is written; any later change to bytes 0..4093 leaves the stored
    // CRC stale.
    const std::uint16_t crc = Crc16(image.data(), kConfigCrcOffset);
    image[kConfigCrcOffset] = static_cast<std::uint8_t>(crc & 0xFF);
    image[kConfigCrcOffset + 1] = static_cast<std::uint8_t>(crc >> 8);
}

QString ImageVersionText(std::span<const std::uint8_t> image)
{
    // A byte the span does not reach shows as 0.
    const int major = image.size() > 5 ? image[5] : 0;
    const int minor = image.size() > 4 ? image[4] : 0;
    return QStringLiteral("%1.%2").arg(major).arg(minor);
}

QString VersionMismatchMessage(std::span<const std::uint8_t> image)
{
    return QStringLiteral("Ошибка версии файла кофнигурации.\r\n\r\nЗагружаемая версия файла:\t")
        + ImageVersionText(image) + QStringLiteral("\r\nTребуемая версия файла:\t") + kFormatVersionText;
}

} // namespace orbel::config
