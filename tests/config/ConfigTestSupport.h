#pragma once

#include "config/io/ImageCodec.h"
#include "config/model/Section.h"
#include "config/model/SettingsModel.h"

#include <QByteArray>
#include <QVariant>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace orbel::config::test {

using Setting = std::pair<const char*, QVariant>;

inline void Set(SettingsModel& model, const std::vector<Setting>& settings)
{
    for (const auto& [name, value] : settings)
        model.setValue(model.indexOf(QString::fromUtf8(name)), value);
}

// Descriptors declared in a test, as the layout checks take them.
inline std::vector<const Descriptor*> Pointers(const std::vector<Descriptor>& descriptors)
{
    std::vector<const Descriptor*> out;
    for (const Descriptor& d : descriptors)
        out.push_back(&d);
    return out;
}

// Every section's descriptors, walked without building the layout (which
// stops the program on the faults these tests report).
inline std::vector<const Descriptor*> AllDescriptors()
{
    std::vector<const Descriptor*> out;
    for (const Section& section : ConfigSections())
        for (const Descriptor& d : section.descriptors)
            out.push_back(&d);
    return out;
}

inline ConfigImage Build(const SettingsModel& model, TerminalModel terminal = TerminalModel::None)
{
    ConfigImage image{};
    const QString failed = EncodeConfigImage(model, image, terminal);
    EXPECT_TRUE(failed.isEmpty()) << "cannot convert " << failed.toStdString();
    return image;
}

inline QByteArray Bytes(const ConfigImage& image, int offset, int length)
{
    return QByteArray(reinterpret_cast<const char*>(image.data() + offset), length);
}

// The offsets where two images differ, for readable failures.
inline std::vector<int> Differences(const ConfigImage& a, const ConfigImage& b)
{
    std::vector<int> out;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            out.push_back(int(i));
    return out;
}

} // namespace orbel::config::test
