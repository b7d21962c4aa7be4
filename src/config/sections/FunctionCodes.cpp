/*
 * Maps the function texts shown in the discrete input and output lists to the codes stored in the
 * configuration, and codes back to texts. Two static tables pair each code with its text, and
 * lookups scan them in order. A list position is found by text rather than by code, because each
 * form list is a different subset in a different order. An unknown text codes to 0, and a code
 * with no text selects position 0, which holds Undefined() in every list built here.
 */
#include "config/sections/FunctionCodes.h"

#include <utility>
#include <vector>

namespace orbel::config {
namespace {

using Table = std::vector<std::pair<int, QString>>;

const Table& InputTable()
{
    // Codes need not run without gaps: 16 has no entry, so InputFunctionText(16) gives no text.
    static const Table t{
        {0, QStringLiteral("- не определено -")},
        {1, QStringLiteral("постановка на охрану")},
        {2, QStringLiteral("снятие с охраны")},
        {3, QStringLiteral("концевик (двери)")},
        {4, QStringLiteral("концевик (капот)")},
        {5, QStringLiteral("концевик (багажник)")},
        {6, QStringLiteral("кнопка  дозвона")},
        {7, QStringLiteral("счетный вход 1")},
        {8, QStringLiteral("счетный вход 2")},
        {9, QStringLiteral("вход счисления 1")},
        {10, QStringLiteral("вход счисления 2")},
        {11, QStringLiteral("датчик движения")},
        {12, QStringLiteral("кнопка паники")},
        {13, QStringLiteral("контроль груза")},
        {14, QStringLiteral("состояние видеорегистратора")},
        {15, QStringLiteral("контроль положения дверей ПП")},
        {17, QStringLiteral("фиксация веса AXIS")},
        {18, QStringLiteral("СКПП дверь 1")},
        {19, QStringLiteral("СКПП дверь 2")},
        {20, QStringLiteral("СКПП дверь 3")},
    };
    return t;
}

const Table& OutputTable()
{
    // Codes 6 to 11 have no entry.
    static const Table t{
        {0, QStringLiteral("- не определено -")},
        {1, QStringLiteral("Экстренный вызов")},
        {2, QStringLiteral("Автосервис")},
        {3, QStringLiteral("Блокировка")},
        {4, QStringLiteral("Дополнительный канал")},
        {5, QStringLiteral("ID ключа")},
        {12, QStringLiteral("Управление СКПП")},
    };
    return t;
}

int CodeOf(const Table& t, const QString& entry)
{
    // The first entry with an equal text wins. Undefined() carries a trailing blank, so it matches
    // no table text and also codes to 0.
    for (const auto& [code, text] : t) {
        if (text == entry)
            return code;
    }
    return 0;
}

std::optional<QString> TextOf(const Table& t, int code)
{
    for (const auto& [c, text] : t) {
        if (c == code)
            return text;
    }
    return std::nullopt;
}

int IndexOf(const QStringList& items, const std::optional<QString>& text)
{
    // Falls back to position 0 when the code has no text or the list lacks that text. For example,
    // code 7 ("счетный вход 1") is not in GeneralInputFunctionList, so the index is 0.
    const int i = text ? items.indexOf(*text) : -1;
    return i < 0 ? 0 : i;
}

// The form writes the first entry with a trailing blank; it takes code 0.
QString Undefined() { return QStringLiteral("- не определено - "); }

} // namespace

int InputFunctionCode(const QString& entry) { return CodeOf(InputTable(), entry); }
int OutputFunctionCode(const QString& entry) { return CodeOf(OutputTable(), entry); }
std::optional<QString> InputFunctionText(int code) { return TextOf(InputTable(), code); }
std::optional<QString> OutputFunctionText(int code) { return TextOf(OutputTable(), code); }
int InputFunctionIndex(const QStringList& items, int code) { return IndexOf(items, InputFunctionText(code)); }
int OutputFunctionIndex(const QStringList& items, int code) { return IndexOf(items, OutputFunctionText(code)); }

QStringList GeneralInputFunctionList()
{
    // Leaves out the counting entries (codes 7 to 10) and the AXIS weight entry.
    return {Undefined(),
            QStringLiteral("постановка на охрану"),
            QStringLiteral("снятие с охраны"),
            QStringLiteral("концевик (двери)"),
            QStringLiteral("концевик (капот)"),
            QStringLiteral("концевик (багажник)"),
            QStringLiteral("кнопка  дозвона"),
            QStringLiteral("датчик направления движения"),
            QStringLiteral("кнопка паники"),
            QStringLiteral("контроль груза"),
            QStringLiteral("состояние видеорегистратора"),
            QStringLiteral("контроль положения дверей ПП"),
            QStringLiteral("СКПП дверь 1"),
            QStringLiteral("СКПП дверь 2"),
            QStringLiteral("СКПП дверь 3")};
}

QStringList CountingInputFunctionList()
{
    return {Undefined(),
            QStringLiteral("постановка на охрану"),
            QStringLiteral("снятие с охраны"),
            QStringLiteral("концевик (двери)"),
            QStringLiteral("концевик (капот)"),
            QStringLiteral("концевик (багажник)"),
            QStringLiteral("кнопка  дозвона"),
            QStringLiteral("счетный вход 1"),
            QStringLiteral("счетный вход 2"),
            QStringLiteral("вход счисления 1"),
            QStringLiteral("вход счисления 2"),
            QStringLiteral("кнопка паники"),
            QStringLiteral("контроль груза"),
            QStringLiteral("состояние видеорегистратора"),
            QStringLiteral("контроль положения дверей ПП"),
            QStringLiteral("СКПП дверь 1"),
            QStringLiteral("СКПП дверь 2"),
            QStringLiteral("СКПП дверь 3")};
}

QStringList FullInputFunctionList()
{
    // Follows the table in code order, with Undefined() in place of code 0's text, so a code added
    // to the table also appears in this list.
    QStringList items{Undefined()};
    for (const auto& [code, text] : InputTable()) {
        if (code != 0)
            items << text;
    }
    return items;
}

QStringList OutputFunctionList()
{
    // "ID ключа" (code 5) is left out; KeyDrivenOutputEntry gives that text on its own.
    return {Undefined(), QStringLiteral("Экстренный вызов"), QStringLiteral("Автосервис"),
            QStringLiteral("Блокировка"), QStringLiteral("Дополнительный канал"), QStringLiteral("Управление СКПП")};
}

QString KeyDrivenOutputEntry() { return QStringLiteral("ID ключа"); }

QString CountingEntryText(int which)
{
    // Any value other than 1 gives the second counter's text.
    return which == 1 ? QStringLiteral("счетный вход 1") : QStringLiteral("счетный вход 2");
}

} // namespace orbel::config
