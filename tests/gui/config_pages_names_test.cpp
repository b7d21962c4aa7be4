/*
 * Checks the checking of panel declarations against the controls of ConfigLayout.
 * CheckDeclaredNames must abort the process and name the bad entry when a panel member, a member
 * of an inner panel, or a parent is not a control. DeclaredControlNames must list only real
 * controls, leaving out panel names and empty cells.
 */
#include "config/model/Section.h"
#include "config/ui/PageDeclarations.h"

#include <gtest/gtest.h>

namespace orbel::config::ui::test {
namespace {

// A name the pages declare that is no control stops the program, naming it,
// instead of leaving the control off its page.
TEST(PageDeclarationNames, StopTheProgramOnAMisspeltName)
{
    // The threadsafe death-test style re-executes the test binary for each death check instead of
    // forking the running process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* what;
        std::vector<PanelDeclaration> panels;
        const char* fatal;
    };
    const Case cases[] = {
        {"a member", {{"Row", {}, {"RoverRadioButton", "BaseRadioButon"}, true}}, "no control: BaseRadioButon"},
        {"a member of an inner panel",
         {{"Outer", {}, {"Inner"}}, {"Inner", "Outer", {"DGVCheckBox", "DGVEdti"}, true}},
         "no control: DGVEdti"},
        {"a parent", {{"Row", "iButtonGroupBx", {"DGVEdit"}}}, "no control: iButtonGroupBx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case must end the process with output matching its fatal text, which names the
        // misspelt entry.
        EXPECT_DEATH(CheckDeclaredNames(ConfigLayout().indexByName, c.panels), c.fatal);
    }
}

TEST(PageDeclarationNames, PanelsAndEmptyCellsAreNoControlNames)
{
    const std::vector<PanelDeclaration> panels{{"Outer", {}, {"Inner", "", "DGVCheckBox"}},
                                               {"Inner", "Outer", {"DGVEdit"}}};
    const QStringList names = DeclaredControlNames(panels);
    EXPECT_TRUE(names.contains(QStringLiteral("DGVCheckBox")));
    EXPECT_TRUE(names.contains(QStringLiteral("DGVEdit")));
    EXPECT_FALSE(names.contains(QStringLiteral("Inner")));
    EXPECT_FALSE(names.contains(QStringLiteral("Outer")));
    EXPECT_FALSE(names.contains(QString()));
    // Called outside EXPECT_DEATH, so a valid declaration must return without stopping the
    // process.
    CheckDeclaredNames(ConfigLayout().indexByName, panels);
}

} // namespace
} // namespace orbel::config::ui::test
