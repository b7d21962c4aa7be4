#include "cli/CliSupport.h"

#include <QTextStream>

namespace orbel::cli {

std::optional<Arguments> ParseArguments(const QStringList& args, const QSet<QString>& valueOptions,
                                        const QSet<QString>& flagOptions)
{
    Arguments parsed;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (valueOptions.contains(arg)) {
            if (i + 1 >= args.size())
                return std::nullopt;
            parsed.values[arg] << args[++i];
        } else if (flagOptions.contains(arg)) {
            parsed.flags.insert(arg);
        } else if (arg.startsWith(u'-') && arg.size() > 1) {
            return std::nullopt;
        } else {
            parsed.positional << arg;
        }
    }
    return parsed;
}

std::optional<PollArguments> ParsePollArguments(const QStringList& args)
{
    const auto parsed = ParseArguments(args, {QStringLiteral("--port"), QStringLiteral("--count")});
    if (!parsed || !parsed->positional.isEmpty() || parsed->value(QStringLiteral("--port")).isEmpty())
        return std::nullopt;
    PollArguments poll{parsed->value(QStringLiteral("--port"))};
    if (parsed->has(QStringLiteral("--count"))) {
        bool ok = false;
        poll.count = parsed->value(QStringLiteral("--count")).toInt(&ok);
        if (!ok || poll.count < 1)
            return std::nullopt;
    }
    return poll;
}

int Usage(const QString& usage)
{
    QTextStream(stderr) << "usage: orbelconf-cli " << usage << '\n';
    return 2;
}

int Fail(const QString& message)
{
    QTextStream(stderr) << message << '\n';
    return 1;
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
    const QString answer = QTextStream(stdin).readLine().trimmed().toLower();
    static const QStringList kYes = {QStringLiteral("да"), QStringLiteral("д"), QStringLiteral("yes"), QStringLiteral("y")};
    return kYes.contains(answer);
}

} // namespace orbel::cli
