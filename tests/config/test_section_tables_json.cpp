/*
 * Checks the JSON export and import of the control point list and the CAN table. An import returns
 * an empty string on success and a message otherwise, and a rejected import leaves the model as it
 * was. A successful import must give the same ConfigImage bytes as the form that exported it.
 */
#include "ConfigTestSupport.h"
#include "FormTestSupport.h"

#include "config/io/Encodings.h"
#include "config/model/FormState.h"
#include "config/io/TablesJson.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace orbel::config;
using namespace orbel::config::test;

namespace {

// Text that does not parse as a JSON array yields an empty array.
QJsonArray Array(const char* json) { return QJsonDocument::fromJson(json).array(); }

} // namespace

TEST(TablesJson, ControlPointsAndCanRowsRoundTrip)
{
    FormFixture f;
    f.form.type("InputNumberCPEdit", "5");
    f.form.type("MaskEdit_sh", "55450000N");
    f.form.type("MaskEdit_dl", "037370000E");
    f.form.type("CPCommentEdit", "abc");
    f.form.click("AddCP");
    f.form.select("CANFilterComboBox", "Пользовательский");
    f.form.type("CANComboBox1", "18FEF100");
    f.form.leave("CANComboBox1");
    f.form.click("BitCAN1Label0");
    const QJsonArray points = ControlPointsToJson(f.model);
    const QJsonArray rows = CanTableToJson(f.model);
    ASSERT_EQ(points.size(), 1);
    const QJsonObject point = points[0].toObject();
    EXPECT_EQ(point.value("number").toInt(), 5);
    // The latitude is exported in the editor's display form; the longitude keeps the leading zero
    // it was typed with.
    EXPECT_EQ(point.value("latitude").toString(), QStringLiteral("55°45.0000N"));
    EXPECT_EQ(point.value("longitude").toString(), QStringLiteral("037°37.0000E")); // as typed
    EXPECT_EQ(point.value("comment").toString(), QStringLiteral("abc"));
    // All ten CAN rows are exported; the typed ID lands in row 1, and bit label 0 sets byte mask
    // 1.
    ASSERT_EQ(rows.size(), 10);
    EXPECT_EQ(rows[1].toObject().value("id").toDouble(), double(0x18FEF100));
    EXPECT_EQ(rows[1].toObject().value("byteMask").toInt(), 1);

    SettingsModel other;
    other.setIndex(ListCtl<"CANFilterComboBox">, 1);
    EXPECT_TRUE(ControlPointsFromJson(other, points).isEmpty());
    EXPECT_TRUE(CanTableFromJson(other, rows).isEmpty());
    EXPECT_EQ(other.control("CPListBox").items, QStringList{"КТ №05 / abc"});
    EXPECT_EQ(other.text(TextCtl<"BitCAN1Label0">), QStringLiteral("1"));
    EXPECT_EQ(Bytes(Build(other), 2110, 518), Bytes(Build(f.model), 2110, 518));
    EXPECT_EQ(Bytes(Build(other), 2922, 100), Bytes(Build(f.model), 2922, 100));
}

TEST(TablesJson, BadInputChangesNothing)
{
    // Rejected points: numbers 0, 33 and 2.5, a decimal latitude, a comment of eight characters, a
    // comment holding ﬀ, and a repeated number.
    const char* badPoints[] = {
        R"([{"number":0,"latitude":"55°45.0000N","longitude":" 37°37.0000E","comment":""}])",
        R"([{"number":33,"latitude":"55°45.0000N","longitude":" 37°37.0000E","comment":""}])",
        R"([{"number":2.5,"latitude":"55°45.0000N","longitude":" 37°37.0000E","comment":""}])",
        R"([{"number":3,"latitude":"55.75","longitude":" 37°37.0000E","comment":""}])",
        R"([{"number":3,"latitude":"55°45.0000N","longitude":" 37°37.0000E","comment":"12345678"}])",
        R"([{"number":3,"latitude":"55°45.0000N","longitude":" 37°37.0000E","comment":"ﬀ"}])",
        R"([{"number":3,"latitude":"55°45.0000N","longitude":" 37°37.0000E"},
            {"number":3,"latitude":"55°45.0000N","longitude":" 37°37.0000E"}])",
    };
    for (const char* json : badPoints) {
        SettingsModel model;
        ASSERT_TRUE(ControlPointsFromJson(model, Array(R"([{"number":1,"latitude":"01°00.0000N",
            "longitude":"001°00.0000E","comment":"x"}])")).isEmpty());
        EXPECT_FALSE(ControlPointsFromJson(model, Array(json)).isEmpty()) << json;
        // The point imported first must keep its comment, so a failed import changes nothing.
        EXPECT_EQ(model.formState().points.entries[0].comment, QStringLiteral("x")) << json;
    }
    // Rejected rows: an ID below 0 or above 32 bits, a byte mask over 255, a string ID, and eleven
    // rows for a ten-row table.
    const char* badRows[] = {
        R"([{"id":-1,"byteMask":0}])",
        R"([{"id":4294967296,"byteMask":0}])",
        R"([{"id":1,"byteMask":256}])",
        R"([{"id":"1","byteMask":1}])",
        R"([{},{},{},{},{},{},{},{},{},{},{}])",
    };
    for (const char* json : badRows) {
        SettingsModel model;
        model.formState().can.rows[0].id = 7;
        EXPECT_FALSE(CanTableFromJson(model, Array(json)).isEmpty()) << json;
        EXPECT_EQ(model.formState().can.rows[0].id, 7u) << json;
    }
}
