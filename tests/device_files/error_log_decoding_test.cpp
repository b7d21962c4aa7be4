/*
 * Tests error-log decoding along its whole path: annotating one line by its numeric code,
 * splitting raw bytes into lines, decoding bytes into entries, and turning entries into window
 * lines and back into saved file bytes. It also covers the suggested file name. Most cases are
 * tables run in loops under SCOPED_TRACE, so a failure names its input. One test decodes a log of
 * 100000 lines cut by a zero byte, to check the cut on a large input.
 */
#include "device_files/ErrorLog.h"

#include <QStringDecoder>

#include <gtest/gtest.h>

#include <optional>

namespace orbel::devicefiles {
namespace {

// Encodes with windows-1251 so the window-and-save test starts from code-page bytes rather than
// UTF-8.
QByteArray Cp1251(const QString& text)
{
    QStringEncoder encode("windows-1251");
    return encode(text);
}

TEST(ErrorLogDecoding, LinesAreAnnotatedByTheirSeventhInteger)
{
    struct Case {
        const char* line;
        std::optional<int> code;
        const char* shown;
    };
    // A code is taken only from a seventh integer that follows six others. Runs of spaces before
    // it are accepted, but a doubled dot is not. A sign counts: +128 gives 128, and -121 gives
    // -121, which has no description. 4294967417 does not fit in 32 bits and gives no code. A
    // known code adds its description after the line, joined by an en dash for most codes and a
    // hyphen for 143. An unknown code such as 999 leaves the text as it was.
    const Case cases[] = {
        {"11.12.26 14:05:09 121", 121, "11.12.26 14:05:09 121 – ошибка связи с модемом GSM (UART)"},
        {"11.12.26 14:05:09 999", 999, "11.12.26 14:05:09 999"},
        {"11.12.26 14:05:09 143 tail", 143, "11.12.26 14:05:09 143 tail - невозможность зарядки при данной температуре АКБ"},
        {"11.12.26 14:05:09    31", 31, "11.12.26 14:05:09    31 – отсутствие связи"},
        {"1-2-3-4-5-6-1250", 1250, "1-2-3-4-5-6-1250 – внутренняя ошибка сервиса (критическая)"},
        {"1 2 3 4 5 6 -121", -121, "1 2 3 4 5 6 -121"},
        {"1 2 3 4 5 6 +128", 128, "1 2 3 4 5 6 +128 – сокет не создан (TCP/IP"},
        {"перезапуск терминала", std::nullopt, "перезапуск терминала"},
        {"11.12.26 14:05:09", std::nullopt, "11.12.26 14:05:09"},
        {"11.12.26 14:05:09 ", std::nullopt, "11.12.26 14:05:09 "},
        {"11..12.26 14:05:09 121", std::nullopt, "11..12.26 14:05:09 121"},
        {"11.12.26 14:05:09 4294967417", std::nullopt, "11.12.26 14:05:09 4294967417"},
        {"", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const ErrorLogEntry entry = AnnotateErrorLogLine(QString::fromUtf8(c.line));
        EXPECT_EQ(entry.code, c.code);
        EXPECT_EQ(entry.text, QString::fromUtf8(c.shown));
        // described is true exactly when annotation changed the text, so lines with an unknown
        // code or with no code count as undescribed.
        EXPECT_EQ(entry.described, entry.text != QString::fromUtf8(c.line));
    }
}

TEST(ErrorLogDecoding, TextEndsAtZeroByteAndAtTheData)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        QStringList lines;
    };
    // Only a CR LF pair splits lines. A trailing CR LF adds no empty last line, but an empty line
    // in the middle is kept. The explicit length 9 keeps the embedded zero and the bytes after it
    // in the QByteArray; without it, the literal would stop at the zero.
    const Case cases[] = {
        {"last line without CR LF", "1.1.1 1:1:1 111\r\nlast", {"1.1.1 1:1:1 111", "last"}},
        {"trailing CR LF", "a\r\nb\r\n", {"a", "b"}},
        {"empty line inside", "a\r\n\r\nb", {"a", "", "b"}},
        {"lone CR and LF stay in the line", "a\rb\nc\r\nd", {"a\rb\nc", "d"}},
        {"zero byte ends the text", QByteArray("a\r\nb\0c\r\nd", 9), {"a", "b"}},
        {"empty", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ErrorLogLines(ErrorLogText(c.bytes)), c.lines);
    }
    // A byte the code page leaves undefined does not end or break the line.
    const QList<ErrorLogEntry> odd = DecodeErrorLog(QByteArray("1.1.1 1:1:1 112 \x98\xff\r\n"));
    ASSERT_EQ(odd.size(), 1);
    EXPECT_TRUE(odd[0].described);
    EXPECT_TRUE(odd[0].text.endsWith(QString::fromUtf8(" – ошибка антенны GNSS")));
}

TEST(ErrorLogDecoding, MegabytesCutByAZeroByte)
{
    QByteArray log;
    for (int i = 0; i < 100000; ++i)
        log += "11.12.26 14:05:09 " + QByteArray::number(i % 2 ? 121 : 999) + "\r\n";
    // The zero byte falls five characters into a line.
    const qsizetype cut = log.indexOf("\r\n", log.size() / 2) + 2 + 5;
    // Overwriting one byte keeps the array's size, so everything after the zero stays in the
    // buffer and only the decoder's stop at the zero drops it.
    log[cut] = '\0';
    const QList<ErrorLogEntry> entries = DecodeErrorLog(log);
    ASSERT_EQ(entries.size(), log.left(cut).count("\r\n") + 1); // the cut line is a line too
    EXPECT_EQ(entries.last().text, QStringLiteral("11.12"));
    // Entry index 1 comes from i = 1, which is odd, so it holds code 121 with its description.
    EXPECT_EQ(entries[1].text, QStringLiteral("11.12.26 14:05:09 121 – ошибка связи с модемом GSM (UART)"));
}

TEST(ErrorLogDecoding, WindowLinesAndSavedText)
{
    const QList<ErrorLogEntry> entries =
        DecodeErrorLog(Cp1251(QStringLiteral("11.12.26 14:05:09 121\r\n11.12.26 14:05:10 999\r\nтекст")));
    // Each entry is followed by a line holding a single space, so three entries give six lines.
    const QStringList lines = ErrorLogWindowLines(entries);
    EXPECT_EQ(lines, (QStringList{QStringLiteral("11.12.26 14:05:09 121 – ошибка связи с модемом GSM (UART)"),
                                  QStringLiteral(" "), QStringLiteral("11.12.26 14:05:10 999"),
                                  QStringLiteral(" "), QStringLiteral("текст"), QStringLiteral(" ")}));
    // Saving encodes to the code page and ends every line, the last included, with CR LF. The
    // equal counts of CR LF and LF show that no bare LF is written.
    const QByteArray saved = ErrorLogFileText(lines);
    // The en dash is byte 96 of the code page; every line ends with CR LF.
    EXPECT_TRUE(saved.startsWith(QByteArray("11.12.26 14:05:09 121 \x96 ")));
    EXPECT_TRUE(saved.endsWith(QByteArray("\xf2\xe5\xea\xf1\xf2\r\n \r\n")));
    EXPECT_EQ(saved.count("\r\n"), 6);
    EXPECT_EQ(saved.count('\n'), 6);
}

TEST(ErrorLogDecoding, SuggestedNameCarriesTheImei)
{
    EXPECT_EQ(SuggestedErrorLogName(QStringLiteral("861234567890123")), QStringLiteral("861234567890123_LogError.txt"));
    EXPECT_EQ(SuggestedErrorLogName(QString()), QStringLiteral("LogError.txt"));
    // The '../..' text is not carried into the name; like an empty identifier, it gives the bare
    // file name.
    EXPECT_EQ(SuggestedErrorLogName(QStringLiteral("../..")), QStringLiteral("LogError.txt"));
}

} // namespace
} // namespace orbel::devicefiles
