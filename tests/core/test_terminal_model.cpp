/*
 * Checks the mapping between a terminal's device type text and TerminalModel in both directions.
 * Exact texts pick the three known models. Any other text, including empty, padded, shortened or
 * lengthened ones, gives Other and never None. The three known models give back a non-empty type
 * text that maps to themselves, while None and Other give an empty one.
 */
#include "core/TerminalModel.h"

#include <gtest/gtest.h>

namespace orbel {
namespace {

TEST(TerminalModelTest, DeviceTypeTextGivesTheModel)
{
    const struct {
        const char* type;
        TerminalModel model;
    } cases[] = {
        {"2611", TerminalModel::M2611},
        {"2612", TerminalModel::M2612},
        {"2614", TerminalModel::M2614},
        // Anything else is another model, never no terminal.
        {"", TerminalModel::Other},
        {"2613", TerminalModel::Other},
        {"261", TerminalModel::Other},
        {"26111", TerminalModel::Other},
        {"2611 ", TerminalModel::Other},
        {"other", TerminalModel::Other},
        {"err", TerminalModel::Other},
        {"---", TerminalModel::Other},
    };
    // The case text is streamed after each check so that a failure names the input that produced
    // it.
    for (const auto& c : cases)
        EXPECT_EQ(TerminalModelFromType(QString::fromLatin1(c.type)), c.model) << c.type;
}

TEST(TerminalModelTest, KnownModelsKeepTheirTypeText)
{
    for (const TerminalModel model : {TerminalModel::M2611, TerminalModel::M2612, TerminalModel::M2614}) {
        ASSERT_FALSE(TerminalModelType(model).isEmpty());
        EXPECT_EQ(TerminalModelFromType(QString(TerminalModelType(model))), model);
    }
    EXPECT_TRUE(TerminalModelType(TerminalModel::None).isEmpty());
    EXPECT_TRUE(TerminalModelType(TerminalModel::Other).isEmpty());
}

} // namespace
} // namespace orbel
