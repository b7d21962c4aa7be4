#pragma once

#include "config/io/SettingsDocument.h"
#include "core/FileChooser.h"
#include "core/Prompts.h"

#include <QElapsedTimer>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace orbel::cli {

using orbel::GivenPath;

// Command arguments: options that take a value ("--port P", "-o F"; some may
// repeat), plain flags ("--images") and the positional rest.
struct Arguments {
    QMap<QString, QStringList> values;
    QSet<QString> flags;
    QStringList positional;

    QString value(const QString& option) const { return values.value(option).value(0); }
    bool has(const QString& option) const { return values.contains(option) || flags.contains(option); }
};

// Empty when an option is unknown or lacks its value; `problem` then names it.
std::optional<Arguments> ParseArguments(const QStringList& args, const QSet<QString>& valueOptions,
                                        const QSet<QString>& flagOptions = {}, QString* problem = nullptr);

// Prints what was wrong and the forms of the command family (from the command
// table) on stderr; returns the usage exit status 2.
int UsageError(const QString& command, const QString& problem);
// Prints the program's message on stderr; returns the failure exit status 1.
int Fail(const QString& message);
// A failure about a file: the program's message, the file and the reason.
int FailFile(const QString& message, const QString& path, const QString& reason);

// Every input file is checked here before a byte of it is read: a regular
// file (not a device, a pipe or a folder) of at most maxBytes. False, with a
// message naming the file and the limit on stderr, otherwise; a file that
// does not open is reported in the command's own words.
inline const QString kCannotOpenFile = QStringLiteral("Не могу открыть файл!");
bool CheckInputFile(const QString& path, qint64 maxBytes, const QString& cannotOpen = kCannotOpenFile);
// CheckInputFile, then the whole file (never more than maxBytes); empty (the
// message shown) when either fails.
std::optional<QByteArray> ReadInputFile(const QString& path, qint64 maxBytes);

// The limits the commands state for their inputs.
inline constexpr qint64 kSettingsJsonMaxBytes = config::kMaxSettingsDocument;
inline constexpr qint64 kFuelTableMaxBytes = 1024 * 1024;

// The help of every command (or of one family) and the common options.
QString HelpText(const QString& command = {});

// Empty when `a` holds exactly `inputs` positional arguments and carries -o
// exactly when `output` is set; otherwise what is wrong, naming the argument.
QString ShapeProblem(const Arguments& a, qsizetype inputs, bool output);

// The common shape of a command in one call: the options as ParseArguments
// takes them, then ShapeProblem, then each option of `required` present.
// Empty (and `problem` set, naming the argument) when anything is wrong.
std::optional<Arguments> ParseCommand(const QStringList& args, const QSet<QString>& valueOptions,
                                      const QSet<QString>& flagOptions, qsizetype inputs, bool output,
                                      const QStringList& required, QString& problem);

// A polling command's "--port PATH [--count N]"; count 0 runs until interrupted.
struct PollArguments {
    QString port;
    int count = 0;
};
// Empty (and `problem` set) when the arguments do not have that form.
std::optional<PollArguments> ParsePollArguments(const QStringList& args, QString& problem);
// An option's positive whole number into `value`, left as it is when the
// option is absent; false (and `problem` set, naming it) for anything else.
bool PositiveOption(const Arguments& a, const QString& option, int& value, QString& problem);

// True when both paths name one existing file (links and other spellings included).
bool SameFile(const QString& a, const QString& b);

// Messages go to stderr after their title; questions get the scripted answer.
class CliPrompts : public Prompts {
public:
    // How questions are answered: always no, always yes (--yes), or by the
    // user on stdin.
    enum class Answer { No, Yes, AskUser };

    explicit CliPrompts(bool answerYes = false)
        : m_answer(answerYes ? Answer::Yes : Answer::No)
    {
    }
    explicit CliPrompts(Answer answer)
        : m_answer(answer)
    {
    }
    void warning(const QString& title, const QString& text) override;
    void information(const QString& title, const QString& text) override;
    bool question(const QString& title, const QString& text) override;

private:
    Answer m_answer;
};

// Exit status of a command stopped by SIGINT or SIGTERM (128 + SIGINT, as shells report it).
inline constexpr int kInterruptedStatus = 130;

// Progress of a long transfer on stderr: on a terminal one line, rewritten,
// with the percent and the time left; otherwise the first report and then a
// line every few seconds.
class ProgressLine {
public:
    ProgressLine();
    void show(double fraction, const QString& detail);
    // Ends the rewritten line.
    void finish();

private:
    bool m_tty;
    bool m_shown = false;
    QElapsedTimer m_started;
    QElapsedTimer m_lastLine;
};

} // namespace orbel::cli
