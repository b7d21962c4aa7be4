/*
 * Turns the terminal's error log bytes into annotated lines and writes lines back out as a file.
 * DecodeErrorLog runs the chain: ErrorLogText decodes the bytes, and ErrorLogLines splits the text
 * at CR LF. AnnotateErrorLogLine then finds each line's code with ErrorLogCode and appends the
 * table's description when there is one. ErrorLogWindowLines and ErrorLogFileText shape the lines
 * for the window and for saving.
 */
#include "device_files/ErrorLog.h"

#include "core/SaveFile.h"
#include "link/SafeName.h"
#include "link/TerminalText.h"

#include <QStringEncoder>

#include <array>
#include <climits>

namespace orbel::devicefiles {

namespace {

struct CodeText {
    int code;
    const char* text;
};

// Most descriptions start with an en dash; 114, 143, 144 and 151 with a
// hyphen, and 128 lacks its closing bracket, as the terminal's manual has them.
constexpr std::array kCodeTexts{
    CodeText{31, " – отсутствие связи"},
    CodeText{41, " – сработал датчик"},
    CodeText{111, " – отсутствие связи с приемником GNSS"},
    CodeText{112, " – ошибка антенны GNSS"},
    CodeText{113, " – нет подтверждения целостности данных RAIM"},
    CodeText{114, " - работоспособность интерфейса с СБИС ЦУПП"},
    CodeText{119, " – определение помехи GNSS"},
    CodeText{121, " – ошибка связи с модемом GSM (UART)"},
    CodeText{122, " – некорректный дескриптор сокета (TCP/IP)"},
    CodeText{123, " – некорректный адрес (TCP/IP)"},
    CodeText{124, " – некорректная операция (TCP/IP)"},
    CodeText{125, " – запрошенный дескриптор сокета занят (TCP/IP)"},
    CodeText{126, " – операция блокируется (TCP/IP)"},
    CodeText{127, " – обработка операции предыдущего запроса (TCP/IP)"},
    CodeText{128, " – сокет не создан (TCP/IP"},
    CodeText{129, " – определение помехи GSM/предоставленный буфер слишком мал/велик (TCP/IP)"},
    CodeText{131, " – ошибка образа ПО"},
    CodeText{132, " – ошибка проверки ОЗУ"},
    CodeText{133, " – ошибка интерфейса NAND"},
    CodeText{141, " – ошибка АКБ"},
    CodeText{142, " – превышение допустимой температуры АКБ"},
    CodeText{143, " - невозможность зарядки при данной температуре АКБ"},
    CodeText{144, " - невозможность зарядки при данном напряжении бортовой сети ТС"},
    CodeText{151, " - ошибка часов реального времени"},
    CodeText{211, " – ошибка интерфейса с датчиком аварии"},
    CodeText{212, " – ошибка интерфейса с акселерометром"},
    CodeText{1210, " – недопустимый флаг (TCP/IP)"},
    CodeText{1211, " – недопустимая операция (TCP/IP)"},
    CodeText{1212, " – повторное использование адреса   (TCP/IP)"},
    CodeText{1213, " – сеть недоступна (TCP/IP)"},
    CodeText{1214, " – таймаут приёмапередачи или ошибка протокола (TCP/IP)"},
    CodeText{1215, " – удалённый хост сбросил соединение (TCP/IP)"},
    CodeText{1216, " – нет доступного места в буфере (TCP/IP)"},
    CodeText{1217, " – сокет уже подключён (TCP/IP)"},
    CodeText{1218, " – сокет не подключён (TCP/IP)"},
    CodeText{1219, " – сокет закрыт (TCP/IP)"},
    CodeText{1220, " – таймаут  соединения (TCP/IP)"},
    CodeText{1221, " – удалённый хост разорвал соединение (TCP/IP)"},
    CodeText{1222, " – удалённый хост не доступен (TCP/IP)"},
    CodeText{1223, " – непредвиденная ошибка (TCP/IP)"},
    CodeText{1224, " – хост не найден (DNS)"},
    CodeText{1225, " – случайная ошибка (DNS)"},
    CodeText{1226, " – неисправность (DNS)"},
    CodeText{1227, " – нет авторизации (OrbelTrack)"},
    CodeText{1228, " – отсутствует APN"},
    CodeText{1229, " – запрет регистрации в сети (GSM)"},
    CodeText{1246, " – неизвестная ошибка (критическая)"},
    CodeText{1248, " – удалённый сервер закрыл соединение"},
    CodeText{1249, " – недостаточно памяти для работы сервиса (критическая)"},
    CodeText{1250, " – внутренняя ошибка сервиса (критическая)"},
};

// The blanks a C "%d" conversion skips.
bool isCSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

// A "%d" conversion at pos: blanks, an optional sign, at least one digit.
// A value beyond int reads as no value.
bool readInteger(QStringView line, qsizetype& pos, std::optional<int>& value)
{
    // Example: in " -12;" the blank is skipped, the sign sets negative, 12 is read, and pos stops
    // at ';' with value -12.
    while (pos < line.size() && isCSpace(line[pos]))
        ++pos;
    bool negative = false;
    if (pos < line.size() && (line[pos] == u'-' || line[pos] == u'+'))
        negative = line[pos++] == u'-';
    const qsizetype digitsStart = pos;
    long long magnitude = 0;
    bool overflow = false;
    // Accumulation stops once the magnitude exceeds INT_MAX + 1, so long long cannot overflow
    // however many digits follow; the remaining digits are still consumed.
    while (pos < line.size() && line[pos] >= u'0' && line[pos] <= u'9') {
        if (!overflow) {
            magnitude = magnitude * 10 + (line[pos].unicode() - u'0');
            // INT_MAX + 1 itself is allowed, so "-2147483648" still reads as INT_MIN.
            overflow = magnitude > (long long)INT_MAX + 1;
        }
        ++pos;
    }
    // A sign with no digits after it counts as no conversion.
    if (pos == digitsStart)
        return false;
    const long long signedValue = negative ? -magnitude : magnitude;
    // An out-of-range number still counts as read, so parsing goes on, but it leaves no value:
    // "2147483648" gives true and an empty value.
    if (overflow || signedValue > INT_MAX || signedValue < INT_MIN)
        value.reset();
    else
        value = int(signedValue);
    return true;
}

} // namespace

QString ErrorCodeDescription(int code)
{
    // A linear search of the table. An unknown code gives empty text, which AnnotateErrorLogLine
    // takes as no description.
    for (const CodeText& entry : kCodeTexts) {
        if (entry.code == code)
            return QString::fromUtf8(entry.text);
    }
    return {};
}

std::optional<int> ErrorLogCode(QStringView line)
{
    qsizetype pos = 0;
    std::optional<int> value;
    // Example: "1 2 3 4 5 6 121" reads six integers, each followed by one skipped character, then
    // 121 as the code. A line that ends right after one of the first six integers gives no code.
    for (int i = 0; i < 6; ++i) {
        if (!readInteger(line, pos, value) || pos >= line.size())
            return std::nullopt;
        ++pos; // the one separator character
    }
    if (!readInteger(line, pos, value))
        return std::nullopt;
    // An overflowing seventh integer gives an empty optional here too.
    return value;
}

ErrorLogEntry AnnotateErrorLogLine(const QString& line)
{
    // The entry starts as the bare line with no description; its text grows only when the code is
    // in the table.
    ErrorLogEntry entry{line, ErrorLogCode(line), false};
    if (entry.code) {
        const QString description = ErrorCodeDescription(*entry.code);
        if (!description.isEmpty()) {
            entry.text += description;
            entry.described = true;
        }
    }
    return entry;
}

QString ErrorLogText(const QByteArray& bytes)
{
    return TerminalText(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size()));
}

QStringList ErrorLogLines(const QString& text)
{
    // A lone CR or LF stays inside a line. An empty text splits into one empty piece, which the
    // next step drops, so it gives no lines.
    QStringList lines = text.split(QStringLiteral("\r\n"));
    // A text that ends with CR LF has no empty line after it.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QList<ErrorLogEntry> DecodeErrorLog(const QByteArray& bytes)
{
    const QStringList lines = ErrorLogLines(ErrorLogText(bytes));
    QList<ErrorLogEntry> entries;
    entries.reserve(lines.size());
    for (const QString& line : lines)
        entries.append(AnnotateErrorLogLine(line));
    return entries;
}

QStringList ErrorLogWindowLines(const QList<ErrorLogEntry>& entries)
{
    QStringList lines;
    // Two lines per entry, the same pairing that ErrorLogModel shows as an entry row and a spacer
    // row.
    lines.reserve(entries.size() * 2);
    for (const ErrorLogEntry& entry : entries) {
        lines.append(entry.text);
        lines.append(QStringLiteral(" "));
    }
    return lines;
}

QByteArray ErrorLogFileText(const QStringList& lines)
{
    QStringEncoder encode("windows-1251");
    QByteArray out;
    for (const QString& line : lines) {
        out += encode(line);
        // Every line, the last one included, ends with CR LF.
        out += "\r\n";
    }
    return out;
}

bool WriteErrorLogFile(const QString& path, const QStringList& lines, QString* error)
{
    return SaveWhole(path, ErrorLogFileText(lines), error);
}

QString SuggestedErrorLogName(const QString& imei)
{
    const QString safe = SafeNameComponent(imei);
    // When SafeNameComponent leaves nothing of the IMEI, the generic name is used rather than one
    // starting with "_".
    return safe.isEmpty() ? QStringLiteral("LogError.txt") : safe + QStringLiteral("_LogError.txt");
}

} // namespace orbel::devicefiles
