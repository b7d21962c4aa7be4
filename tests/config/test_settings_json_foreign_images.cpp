#include "ConfigTestSupport.h"
#include "FormTestSupport.h"

#include "config/io/Encodings.h"
#include "config/model/ModelViews.h"
#include "config/io/SettingsJson.h"

#include <QJsonDocument>

#include <algorithm>
#include <bit>
#include <cmath>
#include <random>

using namespace orbel::config;
using orbel::TerminalModel;
using namespace orbel::config::test;

namespace {

const TerminalModel kModels[] = {TerminalModel::Other, TerminalModel::M2611, TerminalModel::M2612, TerminalModel::M2614};

// Fills every stored setting of the model with a value from the whole range of
// its bytes, not only what the pages produce: all zeros, all ones or random.
ConfigImage ForeignImage(TerminalModel terminal, unsigned seed)
{
    FormFixture f;
    ResetToDefaultsForTest(f, terminal);
    ConfigImage image = Build(f.model, terminal);
    std::mt19937 random(seed);
    for (int i = 0; i < f.model.size(); ++i) {
        const Descriptor& d = f.model.descriptor(i);
        if (d.offset < 0 || !IsJsonSetting(f.model, i, terminal))
            continue;
        const unsigned pick = seed == 1 ? 0 : seed == 2 ? 1 : random() % 3;
        if (d.encoding == Encoding::Bit) {
            const std::uint8_t bit = std::uint8_t(1u << d.bit);
            image[std::size_t(d.offset)] = (pick == 1 || (pick == 2 && random() % 2)) ? image[std::size_t(d.offset)] | bit
                                                                                       : image[std::size_t(d.offset)] & ~bit;
            continue;
        }
        // A server address is a text "ddd.ddd.ddd.ddd:ddddd", each group of any digits.
        if (d.kind == ControlKind::MaskEdit && d.width >= 21) {
            for (int k = 0; k < 21; ++k)
                image[std::size_t(d.offset + k)] = k == 15 ? ':' : k % 4 == 3 && k < 15 ? '.' : '0' + random() % 10;
            continue;
        }
        // Geozone corners are signed ten-thousandths of a minute, here within ±83°20'.
        if (d.kind == ControlKind::MaskEdit && d.width <= 8 && d.encoding != Encoding::Digits) {
            for (int half = 0; half < d.width / 4; ++half)
                WriteUnsigned(image, d.offset + 4 * half, 4,
                              std::uint32_t(pick == 0 ? 0 : std::int32_t(random() % 100000001) - 50000000));
            continue;
        }
        // Texts hold printable characters up to a terminating zero, digit masks digits.
        const bool text = d.encoding == Encoding::Text || (d.kind == ControlKind::Edit && d.width > 8);
        const bool digits = d.encoding == Encoding::Digits || d.kind == ControlKind::MaskEdit;
        const int length = text ? int(random() % unsigned(d.width)) : d.width;
        for (int k = 0; k < d.width; ++k) {
            std::uint8_t byte = pick == 0 ? 0 : pick == 1 ? 0xFF : std::uint8_t(random());
            if (text)
                byte = k < length && pick != 0 ? std::uint8_t('a' + byte % 26) : 0;
            else if (digits)
                byte = pick == 0 ? 0 : std::uint8_t('0' + byte % 10);
            image[std::size_t(d.offset + k)] = byte;
        }
    }
    SealConfigImage(image);
    return image;
}

} // namespace

// Images read from terminals hold values the pages never produce (bytes 3921 and
// 3922 at 0 dump "TimeAvaregingEditText": "0"); dump then build gives the image
// back as a read-and-write in the window does (which writes flags as 0 or 1,
// a list position beyond the list as none, a double that is no number as 0).
TEST(SettingsJson, DumpThenBuildKeepsForeignImages)
{
    int written = 0;
    for (TerminalModel terminal : kModels) {
        for (unsigned seed = 1; seed <= 12; ++seed) {
            SCOPED_TRACE(testing::Message() << "model " << int(terminal) << " seed " << seed);
            const ConfigImage image = ForeignImage(terminal, seed);
            SettingsModel dumped;
            ApplyModelView(dumped, terminal, {});
            ApplyConfigImage(dumped, image, terminal);
            const QJsonObject json = SettingsToJson(dumped, QStringLiteral("m"), terminal);

            FormFixture window;
            ResetToDefaultsForTest(window, terminal);
            ApplyConfigImage(window.model, image, terminal);
            ConfigImage windowImage{};
            const QString windowFails = EncodeConfigImage(window.model, windowImage, terminal);

            FormFixture built;
            ResetToDefaultsForTest(built, terminal);
            QStringList notes;
            const QString problem = SettingsFromJson(built.form, json, terminal, &notes);
            ConfigImage jsonImage{};
            const QString jsonFails = problem.isEmpty() ? EncodeConfigImage(built.model, jsonImage, terminal) : problem;
            if (!windowFails.isEmpty()) {
                // A value the window cannot write back either (a corner beyond the poles): the build refuses it too.
                EXPECT_FALSE(jsonFails.isEmpty()) << windowFails.toStdString();
                continue;
            }
            ++written;
            EXPECT_EQ(jsonFails.toStdString(), "");
            EXPECT_EQ(notes.join('\n').toStdString(), "") << "a dumped value is taken as it came";
            EXPECT_EQ(Differences(windowImage, jsonImage), std::vector<int>{});
        }
    }
    EXPECT_GT(written, 4 * 6);
}

namespace {

// Writes a value from the whole range of the field's bytes, in the form its
// encoding gives them: any number, a text, a flag, a bit, a list position or a
// double. A field of a codec of its own keeps its bytes.
void WriteAnyValue(ConfigImage& image, const Descriptor& d, const Control& c, std::mt19937& random, unsigned pick)
{
    const std::size_t at = std::size_t(d.offset);
    switch (d.encoding) {
    case Encoding::Unsigned:
    case Encoding::Scaled:
    case Encoding::Number: {
        const std::uint32_t max = MaxUnsigned(d.width);
        WriteUnsigned(image, d.offset, d.width,
                      pick == 0 ? 0 : pick == 1 ? max : pick == 2 ? 1 : std::uint32_t(random()) % max);
        return;
    }
    case Encoding::Text: {
        const int length = pick == 0 ? 0 : pick == 1 ? d.width : int(random() % unsigned(d.width));
        for (int k = 0; k < d.width; ++k)
            image[at + std::size_t(k)] = k < length ? std::uint8_t(' ' + random() % 95) : 0;
        return;
    }
    case Encoding::Flag:
    case Encoding::InvertedFlag: image[at] = std::uint8_t(random() % 2); return;
    case Encoding::Bit:
        image[at] = random() % 2 ? image[at] | std::uint8_t(1u << d.bit) : image[at] & ~std::uint8_t(1u << d.bit);
        return;
    case Encoding::Choice: // an entry, or 0xFF for none
        image[at] = pick == 1 || c.items.isEmpty() ? 0xFF : std::uint8_t(random() % unsigned(c.items.size()));
        return;
    case Encoding::Double: {
        const double v = pick == 0 ? 0.0 : std::ldexp(double(std::int32_t(random())), int(random() % 64) - 40);
        const auto bits = std::bit_cast<std::uint64_t>(v);
        WriteUnsigned(image, d.offset, 4, std::uint32_t(bits));
        WriteUnsigned(image, d.offset + 4, 4, std::uint32_t(bits >> 32));
        return;
    }
    default: return;
    }
}

// The bytes a read and a write in the window change in such an image, and why:
// `count` fields of `width` bytes, `stride` apart.
struct WindowChange {
    int offset;
    int width;
    int count;
    int stride;
    const char* setting;
    const char* reason;
};
const WindowChange kWindowChanges[] = {
    {53, 1, 1, 0, "SATCheckBox", "bit 3 is stored only while NSCheckBox (bit 4) is set"},
    {1429, 1, 1, 0, "TimeSendGGASpinEdit", "stored only while PeriodicallyRadioButton is the chosen GGA mode"},
    {1531, 1, 1, 0, "UseInAccelerometerRadioButton", "with ExternalSensorRadioButton also set, the later radio button wins"},
    {2928, 4, 10, 10, "CAN rows' ID masks", "derived from CANFilterComboBox, as the CAN page derives them"},
    {3290, 1, 1, 0, "iButtonGroupBox", "the 1-Wire mode byte 0 reads as iButton keys and is written as 1"},
    {4094, 2, 1, 0, "CRC", "sealed again over the image"},
};

bool WindowChanges(int offset)
{
    return std::any_of(std::begin(kWindowChanges), std::end(kWindowChanges), [offset](const WindowChange& c) {
        for (int k = 0; k < c.count; ++k)
            if (offset >= c.offset + k * c.stride && offset < c.offset + k * c.stride + c.width)
                return true;
        return false;
    });
}

} // namespace

// Every field of a shared encoding in an image holding values from the whole
// range of its bytes (numbers 0, 1, all ones or random; texts of any length)
// dumps and builds back to the same bytes.
TEST(SettingsJson, DumpThenBuildKeepsStoredValuesOutsideTheEditingRange)
{
    for (TerminalModel terminal : kModels) {
        for (unsigned seed = 1; seed <= 8; ++seed) {
            SCOPED_TRACE(testing::Message() << "model " << int(terminal) << " seed " << seed);
            FormFixture f;
            ResetToDefaultsForTest(f, terminal);
            ConfigImage image = Build(f.model, terminal);
            std::mt19937 random(seed);
            for (int i = 0; i < f.model.size(); ++i)
                if (IsJsonSetting(f.model, i, terminal) && f.model.descriptor(i).offset >= 0)
                    WriteAnyValue(image, f.model.descriptor(i), f.model.control(i), random,
                                  seed <= 3 ? seed - 1 : random() % 4);
            SealConfigImage(image);
            SettingsModel dumped;
            ApplyModelView(dumped, terminal, {});
            ApplyConfigImage(dumped, image, terminal);
            FormFixture built;
            ResetToDefaultsForTest(built, terminal);
            QStringList notes;
            ASSERT_EQ(SettingsFromJson(built.form, SettingsToJson(dumped, "m", terminal), terminal, &notes).toStdString(), "");
            EXPECT_EQ(notes.join('\n').toStdString(), "");
            for (int offset : Differences(image, Build(built.model, terminal)))
                EXPECT_TRUE(WindowChanges(offset)) << "byte " << offset << " changed";
        }
    }
}
