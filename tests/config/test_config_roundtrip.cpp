/*
 * Round-trip tests. RandomModel fills each control of the covered sections with a random value its
 * encoding can hold, then makes the gates agree with their fields. The tests check that building,
 * applying and building again gives the same bytes, and that control values survive the trip.
 * Normalised applies an image once first, since the view rules run while decoding may change
 * values that contradict each other. The uncompared set names controls whose value the image
 * cannot bring back, and the value tests skip them.
 */
#include "ConfigTestSupport.h"

#include "config/sections/CompositeFields.h"
#include "config/io/Encodings.h"
#include "config/model/Section.h"

#include <QRandomGenerator>
#include <QSet>

using namespace orbel::config;
using namespace orbel::config::test;

namespace {

// Sections whose every encoding the generator below knows.
const QSet<QString> kCoveredSections = {"header", "reporting", "gsm", "gnss", "modes", "emergency call", "rtk base"};

// The length is drawn from 0 to maxLength inclusive, so empty text is possible.
QString RandomText(QRandomGenerator& rng, const QString& alphabet, int maxLength)
{
    QString text;
    const int length = rng.bounded(maxLength + 1);
    for (int k = 0; k < length; ++k)
        text += alphabet[rng.bounded(int(alphabet.size()))];
    return text;
}

QString RandomDigits(QRandomGenerator& rng, int count)
{
    QString text;
    for (int k = 0; k < count; ++k)
        text += QChar(u'0' + rng.bounded(10));
    return text;
}

// The field's largest raw value times its divisor, lowered to the edit's changeMax for non-decimal
// edits; for example a maximum of 255 with divisor 10 gives 2550, cut to 1000 if changeMax is
// 1000.
std::int64_t FieldMax(const Descriptor& d)
{
    std::int64_t max = std::int64_t(MaxUnsigned(d.width)) * d.divisor;
    if (d.edit.changeMax && !d.edit.decimal)
        max = std::min<std::int64_t>(max, std::int64_t(*d.edit.changeMax));
    return max;
}

// A valid value for every control of the covered sections, in the form that
// decoding gives back (canonical number texts, padded network codes).
struct RandomModel {
    SettingsModel model;
    QSet<QString> uncompared; // controls whose value the image does not carry back
    QSet<QString> generated;  // controls of the covered sections

    explicit RandomModel(quint32 seed)
    {
        QRandomGenerator rng(seed);
        const QString latin = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_");
        const QString cyrillic = latin + QStringLiteral("абвгдеёжзийклмнопрстуфхцчшщъыьэюяАБВЯ-.*# ");
        QSet<QString> radioGroupsDone;
        for (const Section& section : ConfigSections()) {
            if (!kCoveredSections.contains(section.name))
                continue;
            for (const Descriptor& d : section.descriptors) {
                const int i = model.indexOf(d.name);
                generated.insert(d.name);
                switch (d.encoding) {
                case Encoding::Unsigned: {
                    // Rounding down to a multiple of the divisor gives a value that encodes
                    // without loss.
                    const std::int64_t v = rng.bounded(qint64(FieldMax(d) + 1)) / d.divisor * d.divisor;
                    // An empty edit is stored as 0 and comes back as "0".
                    const bool empty = rng.bounded(8) == 0;
                    model.setText(i, empty ? QString() : QString::number(v));
                    if (empty)
                        uncompared.insert(d.name);
                    break;
                }
                case Encoding::Scaled: {
                    // An unsigned field spans 0 to the field maximum; a signed one is shifted down
                    // by half the span, so a maximum of 65535 gives -32768 to 32767.
                    const std::int64_t span = std::int64_t(MaxUnsigned(d.width));
                    std::int64_t v = rng.bounded(qint64(span + 1));
                    if (d.isSigned)
                        v -= (span + 1) / 2;
                    model.setText(i, FormatScaled(v, d.decimals));
                    break;
                }
                case Encoding::Number:
                    model.setNumber(i, int(rng.bounded(qint64(MaxUnsigned(d.width)) + 1) * d.divisor));
                    break;
                case Encoding::Choice:
                    model.setIndex(i, rng.bounded(int(d.items.size())));
                    break;
                case Encoding::Flag:
                case Encoding::InvertedFlag:
                case Encoding::Bit:
                    // Radio buttons are left to the loop after the section.
                    if (d.radioGroup.isEmpty())
                        model.setChecked(i, rng.bounded(2) == 1);
                    break;
                case Encoding::Text:
                    // A phone field gets digits only, up to the field width.
                    model.setText(i, RandomText(rng, d.edit.keyFilter == KeyFilter::Phone ? "0123456789" : cyrillic,
                                                d.width));
                    break;
                case Encoding::Digits:
                    model.setText(i, RandomDigits(rng, d.width));
                    break;
                case Encoding::Double:
                    model.setText(i, FormatDecimalDouble((rng.generateDouble() - 0.5) * std::pow(10.0, rng.bounded(12))));
                    break;
                case Encoding::Custom:
                    // Custom encoders are fed the value shapes each one stores, filling the
                    // controls they join as well.
                    if (d.encode == EncodeAccessPoint) {
                        model.setText(i, RandomText(rng, latin + "-.", 31));
                        model.setText(d.joins[0], RandomText(rng, latin, 15));
                        model.setText(d.joins[1], RandomText(rng, latin, 15));
                    } else if (d.encode == EncodeServerAddress) {
                        QStringList octets;
                        for (int k = 0; k < 4; ++k)
                            octets << RandomDigits(rng, 3);
                        model.setText(i, octets.join(u'.'));
                        model.setText(d.joins[0], RandomDigits(rng, 5));
                    } else if (d.encode == EncodeNetworkEntry) {
                        for (const QString& name : {d.name, d.joins[0]}) {
                            // A code of zero to three digits is padded with blanks to three places
                            // unless empty, as decoding returns it.
                            const QString code = RandomDigits(rng, rng.bounded(4));
                            model.setText(name, code.isEmpty() ? code : code.rightJustified(3, u' '));
                        }
                    } else if (d.encode == EncodeRadioCode) {
                        const QStringList all = QStringList{d.name} + d.joins;
                        model.setChecked(all[rng.bounded(int(all.size()))], true);
                        // Marking the group keeps the radio loop below from checking a second
                        // button in it.
                        radioGroupsDone.insert(d.radioGroup);
                    } else if (d.encode == EncodeToggle) {
                        model.setText(i, d.items[rng.bounded(2)]);
                    } else if (d.kind == ControlKind::GroupBox || d.kind == ControlKind::CheckBox) {
                        model.setChecked(i, rng.bounded(2) == 1);
                        for (const QString& part : d.joins) {
                            model.setChecked(part, rng.bounded(2) == 1);
                            // A part under an unchecked box is not carried back by the image.
                            if (!model.control(i).checked)
                                uncompared.insert(part);
                        }
                    } else if (HoldsText(d.kind)) {
                        model.setText(i, QString::number(rng.bounded(int(MaxUnsigned(d.width)) + 1)));
                    }
                    break;
                case Encoding::None:
                    break;
                }
            }
            // Radio buttons stored one flag each: one of each group is checked.
            for (const Descriptor& d : section.descriptors)
                if (!d.radioGroup.isEmpty() && !radioGroupsDone.contains(d.radioGroup) && rng.bounded(2) == 1)
                    model.setChecked(model.indexOf(d.name), true);
        }
        // Runs after every section is filled, since a gate and its fields may be set in any order.
        MakeGatesConsistent();
    }

    // A gate decodes as on exactly when all its fields are non-zero, and an
    // off gate leaves its fields out of the image.
    void MakeGatesConsistent()
    {
        const SectionLayout& layout = ConfigLayout();
        for (int i = 0; i < model.size(); ++i) {
            const Descriptor& d = model.descriptor(i);
            if (!d.gate)
                continue;
            const int gate = layout.gateIndex[std::size_t(i)];
            // A gate that does not decode only hides its fields while it is unchecked.
            if (!d.gate->decodesGate) {
                if (!model.control(gate).checked)
                    uncompared.insert(d.name);
                continue;
            }
            // One zero field is enough to uncheck the gate.
            if (!model.control(gate).checked || IsZero(i))
                model.setChecked(gate, false);
        }
        // A second pass is needed, because a field seen later may turn a gate off after its
        // earlier fields were passed as comparable.
        for (int i = 0; i < model.size(); ++i) {
            const Descriptor& d = model.descriptor(i);
            if (d.gate && d.gate->decodesGate && !model.control(layout.gateIndex[std::size_t(i)]).checked)
                uncompared.insert(d.name);
        }
    }

    bool IsZero(int i) const
    {
        const Control& c = model.control(i);
        // Text that does not parse counts as 0; a value below the divisor also counts as zero
        // after the division.
        if (HoldsText(c.kind))
            return ParseInteger(c.text).value_or(0) / model.descriptor(i).divisor == 0;
        return c.number / model.descriptor(i).divisor == 0;
    }
};

// Decoding also runs the form's view rules, which may correct settings that
// contradict each other (a content box without its sensor); the image of the
// decoded model is a fixed point from then on.
ConfigImage Normalised(const SettingsModel& source)
{
    SettingsModel decoded;
    ApplyConfigImage(decoded, Build(source));
    return Build(decoded);
}

} // namespace

TEST(ConfigRoundTrip, ImagesBuiltByTheProgramComeBackByteForByte)
{
    // Fixed seeds keep each run the same, and a failure names its seed.
    for (quint32 seed = 1; seed <= 300; ++seed) {
        RandomModel source(seed);
        const ConfigImage image = Normalised(source.model);
        SettingsModel decoded;
        // The normalised image must be a fixed point: rebuilding its decoded model gives the same
        // bytes.
        ApplyConfigImage(decoded, image);
        ASSERT_EQ(Differences(Build(decoded), image), std::vector<int>{}) << "seed " << seed;
    }
}

TEST(ConfigRoundTrip, DefaultsComeBackByteForByte)
{
    SettingsModel defaults;
    const ConfigImage image = Normalised(defaults);
    SettingsModel decoded;
    ApplyConfigImage(decoded, image);
    EXPECT_EQ(Differences(Build(decoded), image), std::vector<int>{});
}

TEST(ConfigRoundTrip, ModelValuesSurviveBuildAndApply)
{
    for (quint32 seed = 1; seed <= 300; ++seed) {
        RandomModel source(seed);
        SettingsModel normalised;
        // Values are compared between two decoded models, so corrections by the view rules during
        // the first decode are not counted as losses.
        ApplyConfigImage(normalised, Build(source.model));
        SettingsModel decoded;
        ApplyConfigImage(decoded, Build(normalised));
        for (int i = 0; i < decoded.size(); ++i) {
            const Descriptor& d = decoded.descriptor(i);
            // A control counts as stored when it has an encoding or an offset.
            const bool stored = d.encoding != Encoding::None || d.offset >= 0;
            if (!stored || source.uncompared.contains(d.name))
                continue;
            ASSERT_EQ(decoded.value(i).toString().toStdString(), normalised.value(i).toString().toStdString())
                << "seed " << seed << " control " << d.name.toStdString();
        }
    }
}

TEST(ConfigRoundTrip, ValuesOfTheseSectionsNeedNoNormalising)
{
    // Apart from the boxes that the form derives from the connected devices,
    // every value of these sections comes back as it was set.
    const QSet<QString> derived = {"AnalogDigicCheckBox", "ValueCounterInCheckBox", "LiquidLevelSensorCheckBox",
                                   "PassengersCountersCheckBox"};
    // Here decoded values are compared with the generated ones directly, skipping the derived
    // boxes, the uncompared controls and controls outside the covered sections.
    for (quint32 seed = 1; seed <= 100; ++seed) {
        RandomModel source(seed);
        SettingsModel decoded;
        ApplyConfigImage(decoded, Build(source.model));
        for (int i = 0; i < decoded.size(); ++i) {
            const Descriptor& d = decoded.descriptor(i);
            const bool stored = d.encoding != Encoding::None || d.offset >= 0;
            if (!stored || source.uncompared.contains(d.name) || derived.contains(d.name) || !source.generated.contains(d.name))
                continue;
            ASSERT_EQ(decoded.value(i).toString().toStdString(), source.model.value(i).toString().toStdString())
                << "seed " << seed << " control " << d.name.toStdString();
        }
    }
}
