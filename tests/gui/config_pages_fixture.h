#pragma once

#include "config/FormTestSupport.h"
#include "config/ui/ConfigPages.h"

#include <QTabWidget>
#include <QVariant>

#include <gtest/gtest.h>

namespace orbel::config::ui::test {

// The pages built into a page control over a fresh form, as the main window holds them.
class ConfigPagesTest : public ::testing::Test {
protected:
    config::test::FormFixture f;
    QTabWidget area;
    ConfigPages pages{f.form, &area};

    void SetUp() override { area.show(); }

    SettingsModel& model() { return f.model; }
    // Opens the control's page and clicks it with the mouse.
    void click(const QString& name);
    template <typename W>
    W* widget(const QString& name)
    {
        auto* w = qobject_cast<W*>(pages.widget(name));
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
};

// What a bound widget shows, in the form of SettingsModel::value.
QVariant ShownValue(QWidget* widget);

} // namespace orbel::config::ui::test
