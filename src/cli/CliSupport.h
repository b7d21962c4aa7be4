#pragma once

#include "core/FileChooser.h"
#include "core/Prompts.h"

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace orbel::cli {

// Command arguments: options that take a value ("--port P", "-o F"; some may
// repeat), plain flags ("--images") and the positional rest.
struct Arguments {
    QMap<QString, QStringList> values;
    QSet<QString> flags;
    QStringList positional;

    QString value(const QString& option) const { return values.value(option).value(0); }
    bool has(const QString& option) const { return values.contains(option) || flags.contains(option); }
};

// Empty when an option is unknown or lacks its value.
std::optional<Arguments> ParseArguments(const QStringList& args, const QSet<QString>& valueOptions,
                                        const QSet<QString>& flagOptions = {});

// A polling command's "--port PATH [--count N]"; count 0 runs until interrupted.
struct PollArguments {
    QString port;
    int count = 0;
};
// Empty when the arguments do not have that form.
std::optional<PollArguments> ParsePollArguments(const QStringList& args);

// Prints the usage text on stderr; returns the usage exit status 2.
int Usage(const QString& usage);
// Prints the program's message on stderr; returns the failure exit status 1.
int Fail(const QString& message);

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

// The dialogs answered by the path given on the command line.
class GivenPath : public FileChooser {
public:
    explicit GivenPath(QString path)
        : path_(std::move(path))
    {
    }
    QString openFile(const QString&, const QString&, const QString&) override { return path_; }
    QString saveFile(const QString&, const QString&, const QString&) override { return path_; }

private:
    QString path_;
};

} // namespace orbel::cli
