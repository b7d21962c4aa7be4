/*
 * Checks ReadSettingsDocument, which reads a settings file into a QJsonObject or fills in an error
 * that begins with a fixed Russian prefix. It must reject what a lenient parser would accept,
 * reporting line and column where given. This covers repeated names even when spelled with
 * escapes, nesting over 16 levels, trailing commas and oversized input.
 */
#include "config/io/SettingsDocument.h"

#include <QBuffer>

#include <gtest/gtest.h>

using namespace orbel::config;

namespace {

std::optional<QJsonObject> Read(const QByteArray& text, QString* error)
{
    // Wraps the bytes in a QBuffer opened read-only, since the reader takes a device.
    QBuffer buffer;
    buffer.setData(text);
    buffer.open(QIODevice::ReadOnly);
    return ReadSettingsDocument(buffer, error);
}

} // namespace

TEST(SettingsDocument, RefusesWhatAParserWouldTakeSilentlyOrAtAnyCost)
{
    struct Case {
        QByteArray text;
        const char* reason;
    };
    const Case cases[] = {
        {R"({"settings": {"CourseEdit": "10", "CourseEdit": "90"}})", "имя «CourseEdit» повторяется (строка 1, столбец 35)"},
        {"{\"settings\": {\"CourseEdit\": \"10\",\n  \"Course\\u0045dit\": \"90\"}}", "имя «CourseEdit» повторяется (строка 2, столбец 3)"},
        {R"({"model": "2611", "model": "2612"})", "имя «model» повторяется"},
        {R"({"canTable": [{"id": 1, "id": 2}]})", "имя «id» повторяется"},
        {"{\"a\": " + QByteArray(20, '[') + QByteArray(20, ']') + "}", "вложенность глубже 16 (строка 1, столбец 22)"},
        {"{\"settings\": {\n\"CourseEdit\": 10,,\n}}", "объект не закрыт (строка 2, столбец 19)"},
        {"[1, 2]", "ожидается объект JSON"},
        {"", "недопустимое значение (строка 1, столбец 1)"},
        {"{\"settings\":\n tru}", "недопустимое значение (строка 2, столбец"},
        {QByteArray(kMaxSettingsDocument + 1, ' '), "больше 1048576 байт"},
    };
    for (const Case& c : cases) {
        QString error;
        EXPECT_FALSE(Read(c.text, &error)) << c.text.left(80).toStdString();
        EXPECT_TRUE(error.startsWith(QStringLiteral("Неправильный файл параметров: "))) << error.toStdString();
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.reason))) << error.toStdString();
    }
}

TEST(SettingsDocument, TakesADocumentUpToTheLimit)
{
    // The same names in different objects, strings holding braces and quotes.
    QByteArray text = R"({"settings": {"id": "{[\"}"}, "canTable": [{"id": 1}, {"id": 2}], "b": {"id": "]"}})";
    // Padding with spaces brings the text to exactly kMaxSettingsDocument bytes, one below the
    // size rejected above.
    text += QByteArray(kMaxSettingsDocument - text.size(), ' ');
    QString error;
    const auto json = Read(text, &error);
    ASSERT_TRUE(json) << error.toStdString();
    EXPECT_EQ(json->value("settings").toObject().value("id").toString(), QStringLiteral("{[\"}"));
}
