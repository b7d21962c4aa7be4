/*
 * Reads a settings JSON document from a device and refuses it, with a Russian message naming the
 * line and column where that applies, when it is too large, does not parse, is not an object,
 * repeats a name within one object, or nests too deep. ReadSettingsDocument makes one bounded read
 * and parses the text. Once the parser has accepted it, CheckNamesAndDepth walks the same bytes
 * again to catch repeated names and depth. At turns a byte offset into that position.
 */
#include "config/io/SettingsDocument.h"

#include <QIODevice>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QSet>

#include <vector>

namespace orbel::config {
namespace {

QString Bad(const QString& why) { return QStringLiteral("Неправильный файл параметров: %1").arg(why); }

QString At(const QByteArray& text, qsizetype offset)
{
    const QByteArray before = text.left(offset);
    const qsizetype lineStart = before.lastIndexOf('\n') + 1;
    const int column = int(QString::fromUtf8(before.mid(lineStart)).size()) + 1;
    return QStringLiteral("строка %1, столбец %2").arg(before.count('\n') + 1).arg(column);
}

QString ParseProblem(QJsonParseError::ParseError error)
{
    switch (error) {
    case QJsonParseError::NoError: return {};
    case QJsonParseError::UnterminatedObject: return QStringLiteral("объект не закрыт");
    case QJsonParseError::MissingNameSeparator: return QStringLiteral("нет «:» после имени");
    case QJsonParseError::UnterminatedArray: return QStringLiteral("массив не закрыт");
    case QJsonParseError::MissingValueSeparator: return QStringLiteral("нет «,» между значениями");
    case QJsonParseError::IllegalValue: return QStringLiteral("недопустимое значение");
    case QJsonParseError::TerminationByNumber: return QStringLiteral("текст оборван на числе");
    case QJsonParseError::IllegalNumber: return QStringLiteral("недопустимое число");
    case QJsonParseError::IllegalEscapeSequence: return QStringLiteral("недопустимая последовательность с «\\»");
    case QJsonParseError::IllegalUTF8String: return QStringLiteral("строка не в UTF-8");
    case QJsonParseError::UnterminatedString: return QStringLiteral("строка не закрыта");
    case QJsonParseError::MissingObject: return QStringLiteral("ожидается объект JSON");
    case QJsonParseError::DeepNesting: return QStringLiteral("вложенность слишком глубока");
    case QJsonParseError::DocumentTooLarge: return QStringLiteral("документ слишком велик");
    case QJsonParseError::GarbageAtEnd: return QStringLiteral("лишний текст после документа");
    }
    // Reached only for an error code the switch does not list.
    return QStringLiteral("ошибка разбора");
}

// The string literal starting at `start` (a quote), as JSON reads it.
QString StringAt(const QByteArray& text, qsizetype start, qsizetype end)
{
    // The literal keeps both quotes. Without a backslash its inner bytes are the name itself;
    // otherwise it is wrapped in an array so the parser resolves the escapes exactly as it did for
    // the stored name.
    const QByteArray literal = text.mid(start, end - start + 1);
    if (!literal.contains('\\'))
        return QString::fromUtf8(literal.mid(1, literal.size() - 2));
    return QJsonDocument::fromJson('[' + literal + ']').array().first().toString();
}

// Walks a document the parser has taken, for what the parser does not report;
// it stays inside any text, taken or not.
QString CheckNamesAndDepth(const QByteArray& text)
{
    // `object` is true for a level opened by '{'. `expectName` is true at an object's start and
    // after each comma in it. `names` holds the names already seen at that level.
    struct Level {
        bool object;
        bool expectName;
        QSet<QString> names;
    };
    std::vector<Level> levels;
    for (qsizetype at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '"') {
            qsizetype end = at + 1;
            while (end < text.size() && text[end] != '"')
                end += text[end] == '\\' ? 2 : 1;
            // A string with no closing quote ends the walk without reporting a problem.
            if (end >= text.size())
                break;
            // A string counts as a name only when the innermost level is an object waiting for
            // one; values, and strings inside arrays, pass by.
            if (!levels.empty() && levels.back().object && levels.back().expectName) {
                const QString name = StringAt(text, at, end);
                if (levels.back().names.contains(name))
                    return Bad(QStringLiteral("имя «%1» повторяется (%2)").arg(name, At(text, at)));
                levels.back().names.insert(name);
                levels.back().expectName = false;
            }
            at = end;
        } else if (c == '{' || c == '[') {
            // The check comes before the push, so kMaxSettingsDepth open levels are allowed and
            // only the next opener is refused: with 16, the 17th nested bracket fails.
            if (int(levels.size()) == kMaxSettingsDepth)
                return Bad(QStringLiteral("вложенность глубже %1 (%2)").arg(kMaxSettingsDepth).arg(At(text, at)));
            levels.push_back({c == '{', c == '{', {}});
        } else if ((c == '}' || c == ']') && !levels.empty()) {
            levels.pop_back();
        } else if (c == ',' && !levels.empty() && levels.back().object) {
            levels.back().expectName = true;
        }
    }
    return {};
}

} // namespace

std::optional<QJsonObject> ReadSettingsDocument(QIODevice& in, QString* error)
{
    // Reading one byte past the limit tells a document of exactly kMaxSettingsDocument bytes,
    // which passes, from a longer one, which is refused.
    const QByteArray text = in.read(kMaxSettingsDocument + 1);
    if (text.size() > kMaxSettingsDocument) {
        *error = Bad(QStringLiteral("больше %1 байт").arg(kMaxSettingsDocument));
        return std::nullopt;
    }
    QJsonParseError parse;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &parse);
    if (parse.error != QJsonParseError::NoError) {
        *error = Bad(QStringLiteral("%1 (%2)").arg(ParseProblem(parse.error), At(text, parse.offset)));
        return std::nullopt;
    }
    if (!doc.isObject()) {
        *error = Bad(QStringLiteral("ожидается объект JSON"));
        return std::nullopt;
    }
    // Runs only on text the parser accepted, so the walk sees well-formed JSON.
    if (const QString problem = CheckNamesAndDepth(text); !problem.isEmpty()) {
        *error = problem;
        return std::nullopt;
    }
    return doc.object();
}

} // namespace orbel::config
