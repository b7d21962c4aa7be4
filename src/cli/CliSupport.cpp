/*
 * Supplies the plumbing the commands share: argument parsing, argument-shape checks, error and
 * usage reports with their exit statuses, bounded reading of input files, the help text, prompts
 * on stderr and stdin, and a progress line. A command usually calls ParseCommand, which runs
 * ParseArguments, ShapeProblem, the call-option step and the required-option check in that order,
 * and passes any problem to UsageError. Input files go through CheckInputFile or ReadInputFile
 * before their contents are used. The only state lives per object: CliPrompts's answer mode and
 * ProgressLine's timers.
 */
#include "cli/CliSupport.h"

#include "cli/CallOptions.h"
#include "cli/CliCommands.h"
#include "cli/InterruptWatch.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <algorithm>
#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace orbel::cli {

std::optional<Arguments> ParseArguments(const QStringList& args, const QSet<QString>& valueOptions,
                                        const QSet<QString>& flagOptions, QString* problem)
{
    // The lambda returns std::nullopt_t, which converts to std::optional<Arguments> at each
    // return; problem is left untouched when the caller passes null.
    const auto refuse = [problem](const QString& why) {
        if (problem)
            *problem = why;
        return std::nullopt;
    };
    Arguments parsed;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        // The word after a value option is taken as its value whatever it looks like, so "-o -x"
        // stores "-x". A repeated option appends its value, and Arguments::value returns the first
        // one.
        if (valueOptions.contains(arg)) {
            if (i + 1 >= args.size())
                return refuse(QStringLiteral("%1 needs a value").arg(arg));
            parsed.values[arg] << args[++i];
        } else if (flagOptions.contains(arg)) {
            parsed.flags.insert(arg);
        } else if (arg.startsWith(u'-') && arg.size() > 1) {
            return refuse(QStringLiteral("unknown option %1").arg(arg));
        } else {
            parsed.positional << arg;
        }
    }
    return parsed;
}

int UsageError(const QString& command, const QString& problem)
{
    QTextStream(stderr) << "orbelconf-cli: " << problem << '\n' << HelpText(command);
    return 2;
}

int Fail(const QString& message)
{
    QTextStream(stderr) << message << '\n';
    return 1;
}

int FailFile(const QString& message, const QString& path, const QString& reason)
{
    return Fail(QStringLiteral("%1 %2: %3").arg(message, path, reason));
}

namespace {

const QString kNotRegular = QStringLiteral("не обычный файл (устройство, канал или папка)");

bool Refuse(const QString& message, const QString& path, const QString& reason)
{
    FailFile(message, path, reason);
    return false;
}

bool TooLarge(const QString& path, qint64 size, qint64 maxBytes)
{
    return Refuse(QStringLiteral("Файл слишком велик!"), path,
                  QStringLiteral("%1 байт, допустимо не более %2 байт").arg(size).arg(maxBytes));
}

} // namespace

bool CheckInputFile(const QString& path, qint64 maxBytes, const QString& cannotOpen)
{
    // Not even opened when it is no file: a FIFO would wait for a writer.
    const QFileInfo info(path);
    // Only a path that exists is refused here. A missing path falls through to open, whose error
    // string then gives the reason.
    if (info.exists() && !info.isFile())
        return Refuse(cannotOpen, path, kNotRegular);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Refuse(cannotOpen, path, file.errorString());
    struct stat st { };
    // The file is checked again on the opened descriptor, so a path replaced between the QFileInfo
    // check and open is still refused unless it is a regular file.
    if (::fstat(file.handle(), &st) != 0 || !S_ISREG(st.st_mode))
        return Refuse(cannotOpen, path, kNotRegular);
    if (st.st_size > maxBytes)
        return TooLarge(path, st.st_size, maxBytes);
    return true;
}

std::optional<QByteArray> ReadInputFile(const QString& path, qint64 maxBytes)
{
    if (!CheckInputFile(path, maxBytes))
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Refuse(kCannotOpenFile, path, file.errorString());
        return std::nullopt;
    }
    // Never more than the limit, even from a file that grew since the check.
    QByteArray bytes = file.read(maxBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        Refuse(kCannotOpenFile, path, file.errorString());
        return std::nullopt;
    }
    if (bytes.size() > maxBytes) {
        TooLarge(path, file.size(), maxBytes);
        return std::nullopt;
    }
    return bytes;
}

QString HelpText(const QString& command)
{
    QString text;
    QTextStream out(&text);
    // leftJustified pads to 56 columns and does not truncate.
    const auto line = [&out](const HelpLine& l) { out << "  " << l.synopsis.leftJustified(56) << ' ' << l.summary << '\n'; };
    out << "usage: orbelconf-cli <command> [options]\n";
    for (const Command& c : Commands()) {
        // An empty command lists every family. A name that matches no entry lists no forms, only
        // the options and the exit statuses.
        if (command.isEmpty() || c.name == command)
            for (const HelpLine& form : c.forms)
                line(form);
    }
    out << "options:\n";
    for (const HelpLine& option : CommonOptions())
        line(option);
    out << "exit status: 0 done, 1 failed (the reason on stderr), 2 usage error, 130 stopped by Ctrl+C, SIGTERM or "
           "SIGHUP\n";
    return text;
}

QString ShapeProblem(const Arguments& a, qsizetype inputs, bool output)
{
    // Surplus arguments are reported before a shortage, naming the first extra one. With inputs 1
    // and "a b", the problem is "unexpected argument b".
    if (a.positional.size() > inputs)
        return QStringLiteral("unexpected argument %1").arg(a.positional[inputs]);
    if (a.positional.size() < inputs)
        return QStringLiteral("%1 input file(s) expected, %2 given").arg(inputs).arg(a.positional.size());
    // An empty value counts as missing, so -o '' is reported as required.
    if (output && a.value(QStringLiteral("-o")).isEmpty())
        return QStringLiteral("-o PATH is required");
    if (!output && a.has(QStringLiteral("-o")))
        return QStringLiteral("-o is not taken here");
    return {};
}

std::optional<Arguments> ParseCommand(const QStringList& args, const QSet<QString>& valueOptions,
                                      const QSet<QString>& flagOptions, qsizetype inputs, bool output,
                                      const QStringList& required, QString& problem)
{
    // Whatever takes the terminal's port takes a data call in its place.
    const bool takesPort = valueOptions.contains(QStringLiteral("--port"));
    // The call options are accepted only by commands that take --port; elsewhere --modem is an
    // unknown option.
    auto parsed = ParseArguments(args, takesPort ? valueOptions + kCallOptions : valueOptions, flagOptions, &problem);
    if (!parsed)
        return std::nullopt;
    problem = ShapeProblem(*parsed, inputs, output);
    if (problem.isEmpty() && takesPort)
        problem = TakeCallOptions(*parsed);
    for (const QString& option : required) {
        // A given data call, as GivenCall reports it, satisfies --port. Each check runs only while
        // problem is empty, so only the first problem found is kept.
        const bool called = option == QLatin1String("--port") && GivenCall();
        if (problem.isEmpty() && !called && parsed->value(option).isEmpty())
            problem = QStringLiteral("%1 is required").arg(option);
    }
    if (!problem.isEmpty())
        return std::nullopt;
    return parsed;
}

std::optional<PollArguments> ParsePollArguments(const QStringList& args, QString& problem)
{
    const auto parsed = ParseCommand(args, {"--port", "--count"}, {}, 0, false, {"--port"}, problem);
    if (!parsed)
        return std::nullopt;
    PollArguments poll{parsed->value(QStringLiteral("--port"))};
    if (!PositiveOption(*parsed, QStringLiteral("--count"), poll.count, problem))
        return std::nullopt;
    return poll;
}

bool PositiveOption(const Arguments& a, const QString& option, int& value, QString& problem)
{
    if (!a.has(option))
        return true;
    bool ok = false;
    // toInt fails on anything but a whole number in int range, and 0 or less is refused too, so
    // "--count 0" is a problem.
    const int given = a.value(option).toInt(&ok);
    if (!ok || given < 1) {
        problem = QStringLiteral("%1 %2: a positive number expected").arg(option, a.value(option));
        return false;
    }
    value = given;
    return true;
}

bool SameFile(const QString& a, const QString& b)
{
    struct stat sa {};
    struct stat sb {};
    // stat follows links, so a link and its target compare equal. A path that does not exist, such
    // as a new output file, makes the result false.
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 && ::stat(QFile::encodeName(b).constData(), &sb) == 0
        && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

namespace {

// A CR inside a message would overwrite its first line on a terminal.
QString Lines(const QString& text) { return QString(text).replace(u'\r', u'\n'); }

// A box without a title shows its text alone.
QString Titled(const QString& title, const QString& text)
{
    return title.isEmpty() ? Lines(text) : title + u' ' + Lines(text);
}

} // namespace

void CliPrompts::warning(const QString& title, const QString& text)
{
    QTextStream(stderr) << Titled(title, text) << '\n';
}

void CliPrompts::information(const QString& title, const QString& text)
{
    QTextStream(stderr) << Titled(title, text) << '\n';
}

bool CliPrompts::question(const QString& title, const QString& text)
{
    if (m_answer != Answer::AskUser) {
        const bool yes = m_answer == Answer::Yes;
        QTextStream(stderr) << title << ' ' << Lines(text) << (yes ? " -> да\n" : " -> нет\n");
        return yes;
    }
    QTextStream(stderr) << title << ' ' << Lines(text) << " [да/нет] " << Qt::flush;
    // Byte by byte from the descriptor: a signal ends the wait (as "нет")
    // instead of leaving it for a line that may never come.
    QByteArray line;
    char c = 0;
    for (;;) {
        const ssize_t n = ::read(STDIN_FILENO, &c, 1);
        // A read interrupted by a signal is retried unless InterruptWatch reports an interruption;
        // in that case the loop ends with what was typed so far.
        if (n < 0 && errno == EINTR && !InterruptWatch::interrupted())
            continue;
        // End of input, a read error or a newline ends the answer.
        if (n != 1 || c == '\n')
            break;
        line += c;
    }
    // Trimming drops the CR of a CRLF line. Any other word, an empty answer included, counts as
    // no.
    const QString answer = QString::fromUtf8(line).trimmed().toLower();
    static const QStringList kYes = {QStringLiteral("да"), QStringLiteral("д"), QStringLiteral("yes"), QStringLiteral("y")};
    return kYes.contains(answer);
}

ProgressLine::ProgressLine()
    : m_tty(::isatty(STDERR_FILENO))
{
    m_started.start();
}

void ProgressLine::show(double fraction, const QString& detail)
{
    constexpr qint64 kLineEveryMs = 5000;
    // Off a terminal, the first report always prints because m_lastLine is not yet valid, and
    // later ones print at most every 5 s. On a terminal, every call rewrites the line.
    if (!m_tty && m_lastLine.isValid() && m_lastLine.elapsed() < kLineEveryMs)
        return;
    m_lastLine.start();
    fraction = std::clamp(fraction, 0.0, 1.0);
    QString line = QStringLiteral("%1% %2").arg(int(fraction * 100), 3).arg(detail);
    if (fraction > 0 && fraction < 1) {
        // The time so far is scaled by the part remaining. For example, 30 s elapsed at 0.25 gives
        // 30000 × 0.75 / 0.25 = 90000 ms, which is 90 s and is shown as 1:30. At 0 or 1 no
        // estimate is shown, which also avoids a division by zero.
        const qint64 leftS = qint64(double(m_started.elapsed()) * (1 - fraction) / fraction / 1000);
        line += QStringLiteral(", осталось %1:%2").arg(leftS / 60).arg(leftS % 60, 2, 10, QLatin1Char('0'));
    }
    QTextStream err(stderr);
    if (m_tty) {
        // The carriage return goes back to the start of the line, and the ANSI
        // erase-to-end-of-line sequence clears what a longer earlier line left.
        err << '\r' << line << "\x1b[K" << Qt::flush;
        m_shown = true;
    } else {
        err << line << '\n';
    }
}

void ProgressLine::finish()
{
    // Only a rewritten terminal line gets a closing newline; lines written off a terminal already
    // end in one.
    if (m_shown)
        QTextStream(stderr) << '\n';
    m_shown = false;
}

} // namespace orbel::cli
