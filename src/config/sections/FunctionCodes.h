#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The codes stored for the functions of discrete inputs and outputs. The
// lists shown in the form change with the terminal model; the codes do not.
namespace orbel::config {

int InputFunctionCode(const QString& entry);
int OutputFunctionCode(const QString& entry);
std::optional<QString> InputFunctionText(int code);
std::optional<QString> OutputFunctionText(int code);

// The list position to select for a stored code: the entry whose text equals
// the code's table text, else the first entry.
int InputFunctionIndex(const QStringList& items, int code);
int OutputFunctionIndex(const QStringList& items, int code);

inline constexpr int kKeyDrivenOutputCode = 5; // "ID ключа"

// Function lists of the form.
QStringList GeneralInputFunctionList();   // DIN4/DIN5 in the general view
QStringList CountingInputFunctionList();  // DIN4/DIN5 of 2611 and 2614
QStringList FullInputFunctionList();      // DIN1-3, DIN6, DIN7 and the universal inputs
QStringList OutputFunctionList();
QString KeyDrivenOutputEntry();

inline constexpr int kCountingEntry1 = 7; // "счетный вход 1" in the counting lists
inline constexpr int kCountingEntry2 = 8;
QString CountingEntryText(int which); // 1 or 2

} // namespace orbel::config
