#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <utility>
#include <vector>

namespace orbel::config {
class SettingsForm;
}

// The byte layout of the configuration image, written down on its own, one
// row per stored setting, for checking the descriptors against.
namespace orbel::config::test {

enum class Models { All, Only2612, Except2612 };

struct LayoutRow {
    QString name;
    int offset = 0;
    int width = 1;
    int bit = -1;                 // -1: whole bytes
    Models models = Models::All;  // the terminals whose image holds the setting
    QVariant value;               // set through the form; a list takes the text of its entry
    QByteArray bytes;             // what whole-byte fields then hold
    void (*act)(SettingsForm&) = nullptr; // sets the value where a single control value cannot
    std::vector<std::pair<QString, QVariant>> given; // set first, in the image before and after
    // Further bytes that the same setting writes (its rules included): the bits
    // it flips there, or -1 where the new byte depends on other settings.
    std::vector<std::pair<int, int>> also;
    bool fixed = false;           // no value of its own: the field holds `bytes` whatever is set

    LayoutRow& only2612()
    {
        models = Models::Only2612;
        return *this;
    }
    LayoutRow& except2612()
    {
        models = Models::Except2612;
        return *this;
    }
    LayoutRow& with(const QString& control, const QVariant& v)
    {
        given.emplace_back(control, v);
        return *this;
    }
    LayoutRow& alsoWrites(const std::vector<int>& offsets)
    {
        for (int offset : offsets)
            also.emplace_back(offset, -1);
        return *this;
    }
    LayoutRow& alsoFlips(int offset, int bits)
    {
        also.emplace_back(offset, bits);
        return *this;
    }
};

const std::vector<LayoutRow>& ByteLayoutTable();

} // namespace orbel::config::test
