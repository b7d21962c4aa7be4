/*
 * Tests the style helpers and the style picker form. availableStyles lists seven distinct names,
 * and applyStyle switches between style-sheet themes and plain Qt styles, changing nothing for an
 * unknown name. TStyleForm previews a style on each click, restores the earlier style on Close,
 * and reports the choice only on OK. Every test resets the application to the default style in
 * TearDown, because the applied style is application-wide state that would otherwise carry into
 * the next test.
 */
#include "app/Styles.h"
#include "app/TStyleForm.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <gtest/gtest.h>

namespace orbel::app {
namespace {

class StylesTest : public ::testing::Test {
protected:
    void TearDown() override { applyStyle(kDefaultStyleName); }
};

TEST_F(StylesTest, SevenStylesWithTheDefaultAmongThem)
{
    const QStringList names = availableStyles();
    EXPECT_EQ(names.size(), 7) << names.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(names.contains(kDefaultStyleName));
    // removeDuplicates returns how many entries it dropped, so zero proves the names are distinct.
    // It runs on a copy, so names stays intact.
    EXPECT_EQ(QStringList(names).removeDuplicates(), 0);
}

TEST_F(StylesTest, EveryListedStyleApplies)
{
    for (const QString& name : availableStyles()) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(applyStyle(name));
        EXPECT_EQ(appliedStyle(), name);
    }
}

TEST_F(StylesTest, ThemesUseStyleSheetsAndQtStylesClearThem)
{
    ASSERT_TRUE(applyStyle(QStringLiteral("Graphite")));
    EXPECT_FALSE(qApp->styleSheet().isEmpty());
    // An "@" left in the sheet would mean a placeholder the theme did not fill.
    EXPECT_FALSE(qApp->styleSheet().contains(QLatin1Char('@'))) << "every placeholder filled";
    ASSERT_TRUE(applyStyle(QStringLiteral("Windows")));
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
    EXPECT_EQ(QApplication::style()->name().toLower(), QStringLiteral("windows"));
}

TEST_F(StylesTest, UnknownNameChangesNothing)
{
    ASSERT_TRUE(applyStyle(QStringLiteral("Sand")));
    const QString sheet = qApp->styleSheet();
    EXPECT_FALSE(applyStyle(QStringLiteral("NoSuchStyle")));
    EXPECT_EQ(qApp->styleSheet(), sheet);
    EXPECT_EQ(appliedStyle(), QStringLiteral("Sand"));
}

class StyleFormTest : public StylesTest {
protected:
    void clickStyle(const QString& name)
    {
        auto* list = m_form.findChild<QListWidget*>(QStringLiteral("StyleListBox"));
        ASSERT_NE(list, nullptr);
        const auto items = list->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        // The click lands at the centre of the item's rectangle in the viewport. A missing list or
        // item makes the asserts return from this helper only, not from the test.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(items.first()).center());
    }

    void clickButton(const char* name)
    {
        auto* button = m_form.findChild<QPushButton*>(QLatin1String(name));
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    TStyleForm m_form;
};

TEST_F(StyleFormTest, PreviewThenCancelRestoresTheStyleShownBefore)
{
    QSignalSpy chosen(&m_form, &TStyleForm::styleChosen);
    m_form.showFor(kDefaultStyleName);
    clickStyle(QStringLiteral("Graphite"));
    EXPECT_EQ(appliedStyle(), QStringLiteral("Graphite")) << "a click previews at once";
    clickStyle(QStringLiteral("Ocean"));
    clickButton("CloseButton");
    // Close goes back to the style held when the form was shown, here the default, not to the last
    // preview, Ocean.
    EXPECT_EQ(appliedStyle(), kDefaultStyleName);
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
    EXPECT_EQ(chosen.count(), 0);
    EXPECT_FALSE(m_form.isVisible());
}

TEST_F(StyleFormTest, CancelWithAnUnknownHeldNameStillUndoesThePreview)
{
    m_form.showFor(QStringLiteral("NoSuchStyle"));
    clickStyle(QStringLiteral("Sand"));
    clickButton("CloseButton");
    // With an unknown held name, Close still ends on kDefaultStyleName rather than leaving Sand
    // applied.
    EXPECT_EQ(appliedStyle(), kDefaultStyleName);
}

TEST_F(StyleFormTest, OkKeepsAndReportsTheChoice)
{
    QSignalSpy chosen(&m_form, &TStyleForm::styleChosen);
    m_form.showFor(kDefaultStyleName);
    clickStyle(QStringLiteral("Steel"));
    clickButton("OkButton");
    ASSERT_EQ(chosen.count(), 1);
    // at(0).at(0) is the first emission's first argument, the chosen style name.
    EXPECT_EQ(chosen.at(0).at(0).toString(), QStringLiteral("Steel"));
    EXPECT_EQ(appliedStyle(), QStringLiteral("Steel"));
}

TEST_F(StyleFormTest, HeldStyleIsSelectedWhenShown)
{
    m_form.showFor(QStringLiteral("Fusion"));
    auto* list = m_form.findChild<QListWidget*>(QStringLiteral("StyleListBox"));
    ASSERT_NE(list->currentItem(), nullptr);
    EXPECT_EQ(list->currentItem()->text(), QStringLiteral("Fusion"));
}

} // namespace
} // namespace orbel::app
