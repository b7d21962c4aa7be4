#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace orbel::devicefiles {

// One line of the terminal's error log with the description of its code
// appended when the code is known.
struct ErrorLogEntry {
    QString text;             // the line as shown, description included
    std::optional<int> code;  // the seventh integer of the line, if it has one
    bool described = false;   // a description was appended

    bool operator==(const ErrorLogEntry&) const = default;
};

// " – ..." for a known code, with its leading blank and dash; empty otherwise.
QString ErrorCodeDescription(int code);

// The error code of a line: the seventh integer after six integers each
// followed by exactly one character (blanks before a number are skipped).
std::optional<int> ErrorLogCode(QStringView line);

ErrorLogEntry AnnotateErrorLogLine(const QString& line);

// The received log as text: Windows-1251 up to the first zero byte, never
// past the data.
QString ErrorLogText(const QByteArray& bytes);
// The text split at CR LF; a last piece without CR LF is a line too.
QStringList ErrorLogLines(const QString& text);
QList<ErrorLogEntry> DecodeErrorLog(const QByteArray& bytes);

// The window's lines: each entry followed by a line holding one space.
QStringList ErrorLogWindowLines(const QList<ErrorLogEntry>& entries);
// Lines as a saved file: Windows-1251, each ended by CR LF.
QByteArray ErrorLogFileText(const QStringList& lines);

// Saves the lines as ErrorLogFileText, replacing the file only when the
// whole text is written. False with the reason in *error otherwise.
bool WriteErrorLogFile(const QString& path, const QStringList& lines, QString* error);

// "IMEI_LogError.txt", or "LogError.txt" while the IMEI is not known.
QString SuggestedErrorLogName(const QString& imei);

} // namespace orbel::devicefiles
