/*
 * Runs one main-window test per terminal model and hardware revision. Each case builds the
 * fixture's simulated terminal with that model and revision, connects, and checks whether SD
 * formatting is enabled and the RTK update item is visible. It then checks that disconnecting
 * brings both items back.
 */
#include "app_gui_fixture.h"

#include <QAction>

namespace orbel::guitest {
namespace {

struct ModelCase {
    const char* model;
    const char* hardware;
    bool formatSd;
    bool rtkUpdate;
};

sim::TerminalOptions terminalFor(const ModelCase& c)
{
    sim::TerminalOptions options = MainWindowFixture::defaultTerminalOptions();
    options.model = QString::fromLatin1(c.model);
    options.hardware = QString::fromLatin1(c.hardware);
    return options;
}

class ModelMenuTest : public MainWindowFixture, public ::testing::WithParamInterface<ModelCase> {
protected:
    // GetParam is already usable in the constructor, so the simulated terminal is chosen before
    // the fixture builds the window.
    ModelMenuTest()
        : MainWindowFixture(terminalFor(GetParam()))
    {
    }
};

TEST_P(ModelMenuTest, MenusFollowTheModelAndHardware)
{
    connectTerminal();
    EXPECT_EQ(action("FormatSdItem")->isEnabled(), GetParam().formatSd);
    EXPECT_EQ(action("UpdateRtkItem")->isVisible(), GetParam().rtkUpdate);

    m_session->disconnectTerminal();
    EXPECT_TRUE(action("FormatSdItem")->isEnabled()) << "the general view after disconnecting";
    EXPECT_TRUE(action("UpdateRtkItem")->isVisible());
}

// For example, model 2614 with hardware 1.5 keeps SD formatting disabled while the RTK item stays
// visible; with hardware 2.0 both are on.
INSTANTIATE_TEST_SUITE_P(Models, ModelMenuTest,
                         ::testing::Values(ModelCase{"2611", "2.1", false, false},
                                           ModelCase{"2611", "2.0", false, false},
                                           ModelCase{"2612", "2.1", false, false},
                                           ModelCase{"2614", "2.0", true, true},
                                           ModelCase{"2614", "1.5", false, true},
                                           ModelCase{"2613", "2.0", true, true}));

} // namespace
} // namespace orbel::guitest
