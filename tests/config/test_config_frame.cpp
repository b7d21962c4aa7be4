/*
 * Checks the framing of an encoded image: the head bytes and the fields written with them, the
 * order in which CheckConfigImage reports signature, version and CRC faults, that the CRC covers
 * every byte from 6 on, how spans shorter than the image are judged, and the text of the version
 * message.
 */
#include "config/io/ConfigImage.h"
#include "config/io/ImageCodec.h"
#include "config/model/SettingsModel.h"

#include <gtest/gtest.h>

using namespace orbel::config;

namespace {

// Encodes a default model; the empty error string shows the build succeeded.
ConfigImage BuiltDefaults()
{
    SettingsModel model;
    ConfigImage image{};
    EXPECT_EQ(EncodeConfigImage(model, image), QString());
    return image;
}

} // namespace

TEST(ConfigFrame, BuildWritesSignatureVersionPinAndValidCrc)
{
    const ConfigImage image = BuiltDefaults();
    // Bytes 0 to 3 are the signature and bytes 4 and 5 the version, minor then major, as the cases
    // below and the version message show.
    const std::uint8_t head[] = {0x47, 0x46, 0x43, 0x24, 0x03, 0x02};
    EXPECT_TRUE(std::equal(std::begin(head), std::end(head), image.begin()));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(&image[14]), 4), "6281");
    EXPECT_EQ(image[18], 1);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(&image[19]), 4), "6281");
    EXPECT_EQ(CheckConfigImage(image), ImageCheck::Ok);
}

TEST(ConfigFrame, ChecksRunInOrderSignatureVersionCrc)
{
    const ConfigImage valid = BuiltDefaults();
    struct Case {
        int offset;
        std::uint8_t value;
        ImageCheck expected;
    };
    // A wrong version is reported although the CRC no longer matches either.
    const Case cases[] = {
        {0, 'X', ImageCheck::BadSignature}, {3, 0, ImageCheck::BadSignature}, {4, 2, ImageCheck::BadVersion},
        {5, 1, ImageCheck::BadVersion},     {100, 0xFF, ImageCheck::BadCrc},  {4093, 0x5A, ImageCheck::BadCrc},
        {4094, 0, ImageCheck::BadCrc},      {4095, 0, ImageCheck::BadCrc},
    };
    for (const Case& c : cases) {
        ConfigImage image = valid;
        // A value of 0 stands for flipping the whole byte, so that every case changes its byte.
        image[std::size_t(c.offset)] ^= c.value == 0 ? 0xFF : c.value;
        EXPECT_EQ(CheckConfigImage(image), c.expected) << "byte " << c.offset;
    }
}

TEST(ConfigFrame, EveryByteOfTheBodyIsCoveredByTheCrc)
{
    const ConfigImage valid = BuiltDefaults();
    // Flipping one bit of any byte from 6 to the end, the CRC bytes included, must be caught.
    for (std::size_t i = 6; i < kConfigImageSize; ++i) {
        ConfigImage image = valid;
        image[i] ^= 0x01;
        ASSERT_EQ(CheckConfigImage(image), ImageCheck::BadCrc) << "byte " << i;
    }
}

TEST(ConfigFrame, ShortInputsAreCheckedInsideTheirLength)
{
    const ConfigImage valid = BuiltDefaults();
    // Three bytes cannot hold the signature, five hold it but not the whole version, and ten pass
    // both and fail on the CRC.
    EXPECT_EQ(CheckConfigImage(std::span(valid.data(), 3)), ImageCheck::BadSignature);
    EXPECT_EQ(CheckConfigImage(std::span(valid.data(), 5)), ImageCheck::BadVersion);
    EXPECT_EQ(CheckConfigImage(std::span(valid.data(), 10)), ImageCheck::BadCrc);
}

TEST(ConfigFrame, VersionMessageShowsMajorPointMinor)
{
    ConfigImage image = BuiltDefaults();
    image[5] = 1;
    image[4] = 9;
    EXPECT_EQ(VersionMismatchMessage(image),
              QStringLiteral("Ошибка версии файла кофнигурации.\r\n\r\nЗагружаемая версия файла:\t1.9"
                             "\r\nTребуемая версия файла:\t2.3"));
}
