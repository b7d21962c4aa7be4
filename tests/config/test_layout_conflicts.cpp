/*
 * Checks LayoutConflicts against small hand-built layouts, each a list of Field descriptors placed
 * at byte offsets, sizes or bits. A case either expects an empty result, meaning the layout is
 * sound, or expects one exact message among those returned, so the wording of each message is part
 * of what is tested.
 */
#include "ConfigTestSupport.h"

#include "config/model/Field.h"
#include "config/model/Section.h"

#include <gtest/gtest.h>

using namespace orbel::config;
using namespace orbel::config::test;

TEST(LayoutConflicts, NamesBothSettingsOfAnUndeclaredSharing)
{
    struct Case {
        const char* what;
        std::vector<Descriptor> fields;
        QString expected; // empty: the layout is sound
    };
    // Ranges are inclusive: uint(100, 2) takes bytes 100 and 101, so a one-byte field at 101
    // overlaps while a two-byte one at 102 only touches. A part on bytes that another field covers
    // passes only when that field lists it in joining. Fields limited to disjoint models
    // (except2612 against only2612) never collide.
    const Case cases[] = {
        {"overlapping numbers", {Field::edit("A").uint(100, 2), Field::edit("B").uint(101, 1)},
         "A and B share byte 101"},
        {"adjacent numbers", {Field::edit("A").uint(100, 2), Field::edit("B").uint(102, 2)}, {}},
        {"same bit", {Field::check("A").bit(50, 3), Field::check("B").bit(50, 3)}, "A and B share bit 3 of byte 50"},
        {"other bits", {Field::check("A").bit(50, 3), Field::check("B").bit(50, 4)}, {}},
        {"bit in a whole byte", {Field::check("A").bit(50, 3), Field::check("B").flag(50, FlagDecode::One)},
         "A and B share byte 50"},
        {"a part no codec joins", {Field::edit("A").uint(100, 2), Field::edit("B").part(100, 1)},
         "A and B share byte 100"},
        {"a joined part", {Field::edit("A").uint(100, 2).joining({"B"}), Field::edit("B").part(100, 1)}, {}},
        {"two parts of one codec",
         {Field::edit("A").uint(100, 4).joining({"B", "C"}), Field::edit("B").part(100, 4), Field::edit("C").part(100, 4)},
         {}},
        {"the other model's controls", {Field::edit("A").uint(100, 2).except2612(), Field::edit("B").part(100, 2).only2612()},
         {}},
        {"one model and all models", {Field::edit("A").uint(100, 2), Field::edit("B").part(100, 2).only2612()},
         "A and B share byte 100"},
        {"into the CRC", {Field::edit("A").uint(4093, 2)}, "A lies outside the image (bytes 4093 to 4094)"},
        {"into the version", {Field::edit("A").uint(5, 1)}, "A lies outside the image (bytes 5 to 5)"},
        {"a join that is no control", {Field::edit("A").uint(100, 2).joining({"Nobody"})},
         "A joins Nobody, which is not a control"},
        {"a control joined twice",
         {Field::edit("A").uint(100, 1).joining({"C"}), Field::edit("B").uint(101, 1).joining({"C"}),
          Field::edit("C").part(100, 1)},
         "C is joined by both A and B"},
    };
    for (const Case& c : cases) {
        // Failing cases only need to contain the expected message, so other messages from the same
        // layout do not fail them; a sound layout must give an empty list.
        const QStringList conflicts = LayoutConflicts(Pointers(c.fields));
        if (c.expected.isEmpty())
            EXPECT_TRUE(conflicts.isEmpty()) << c.what << ": " << conflicts.join("; ").toStdString();
        else
            EXPECT_TRUE(conflicts.contains(c.expected)) << c.what << ": " << conflicts.join("; ").toStdString();
    }
}
