#include "config/Section.h"
#include "config/SettingsModel.h"

#include <gtest/gtest.h>

using namespace orbel::config;

namespace {

// Cyrillic UTF-8 read as Latin-1 starts with these two letters.
bool LooksMisdecoded(const QString& text)
{
    return text.contains(QChar(0x00D0)) || text.contains(QChar(0x00D1));
}

} // namespace

TEST(SectionCaptions, EveryTextOfTheDescriptorsIsReadable)
{
    for (const Descriptor* d : ConfigLayout().descriptors) {
        for (const QString& text : QStringList{d->caption, d->group, d->unit, d->hint} + d->items)
            EXPECT_FALSE(LooksMisdecoded(text)) << d->name.toStdString() << ": " << text.toStdString();
    }
}

TEST(SectionCaptions, NumberedCaptionsKeepTheirWords)
{
    const SettingsModel model;
    const std::pair<const char*, const char*> cases[] = {
        {"UseWireSensorGroupBox2", "Датчик №2 "},
        {"ConnectedSensorCheckBox3", "Датчик 3"},
        {"UseDigOutCheckBox4", "Выход 4"},
    };
    for (const auto& [name, caption] : cases)
        EXPECT_EQ(model.control(QString::fromLatin1(name)).caption, QString::fromUtf8(caption)) << name;
}
