// The command line's own surface: help, version, usage errors that name the
// argument, and outputs that would overwrite an input.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct CliRun {
    int status = -1;
    QString out;
    QString err;
};

CliRun Cli(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(ORBELCONF_CLI), args);
    p.waitForFinished(60000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

QByteArray Read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(CliUsage, HelpListsEveryCommandAndOption)
{
    const CliRun help = Cli({"--help"});
    ASSERT_EQ(help.status, 0);
    for (const char* line : {"ports", "identify --port P", "config read --port P -o F.cfg", "config write --port P F.cfg",
                             "config dump F.cfg", "config build S.json", "config defaults", "config diff A.cfg B.cfg",
                             "eventlog csv F.bbx -o F.csv", "eventlog download --port P", "--images -o DIR",
                             "--model M", "--from T, --to T", "--version"})
        EXPECT_TRUE(help.out.contains(QString::fromUtf8(line))) << line;

    const CliRun config = Cli({"config", "--help"});
    EXPECT_EQ(config.status, 0);
    EXPECT_TRUE(config.out.contains("config dump"));
    EXPECT_FALSE(config.out.contains("eventlog csv"));

    const CliRun version = Cli({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(version.out.startsWith("orbelconf-cli v")) << version.out.toStdString();
}

TEST(CliUsage, UsageErrorsNameTheArgument)
{
    QTemporaryDir dir;
    const QString out = dir.filePath("x.cfg");
    struct Case { QStringList args; const char* named; };
    const Case cases[] = {
        {{}, "no command"},
        {{"explode"}, "explode"},
        {{"config", "explode"}, "explode"},
        {{"config", "defaults", "--bogus", "-o", out}, "--bogus"},
        {{"config", "defaults", "-o"}, "-o"},
        {{"config", "defaults", "--model", "9999", "-o", out}, "9999"},
        {{"config", "dump"}, "1 input file"},
        {{"config", "dump", "a.cfg", "b.cfg"}, "b.cfg"},
        {{"config", "read", "-o", out}, "--port"},
        {{"identify"}, "--port"},
        {{"eventlog", "csv", "a.bbx"}, "-o"},
        {{"eventlog", "download", "--port", "/dev/null", "--from", "2026-12-11T00:00:00", "-o", out}, "--to"},
        {{"eventlog", "download", "--port", "/dev/null", "--from", "yesterday", "--to", "2026-12-11T00:00:00", "-o", out}, "--from yesterday"},
        {{"eventlog", "download", "--port", "/dev/null", "--from", "1969-12-31T23:59:59Z", "--to", "2026-12-11T00:00:00Z", "-o", out}, "--from 1969"},
        {{"eventlog", "download", "--port", "/dev/null", "--from", "2026-12-11T00:00:00Z", "--to", "2106-02-08T00:00:00Z", "-o", out}, "--to 2106"},
        {{"eventlog", "download", "--port", "/dev/null", "--from", "2026-12-11T01:00:00Z", "--to", "2026-12-11T03:00:00+03:00", "-o", out}, "later than --from"},
    };
    for (const Case& c : cases) {
        const CliRun run = Cli(c.args);
        EXPECT_EQ(run.status, 2) << c.args.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.named))) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains("usage:")) << run.err.toStdString();
    }
    EXPECT_FALSE(QFile::exists(out));
}

// Writing the output over the input would destroy the input as it is read:
// refused whatever name the output uses for it.
TEST(CliUsage, OutputThatIsTheInputIsRefused)
{
    QTemporaryDir dir;
    const QByteArray json = R"({"settings": {"CourseEdit": "45"}})";
    const QByteArray log(512, '\0');
    for (const auto& [name, contents] : {std::pair{"s.json", json}, std::pair{"l.bbx", log}}) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contents);
    }
    ASSERT_TRUE(QFile::link(dir.filePath("l.bbx"), dir.filePath("link.bbx")));
    const QList<QStringList> cases = {
        {"config", "build", dir.filePath("s.json"), "-o", dir.filePath("s.json")},
        {"eventlog", "csv", dir.filePath("l.bbx"), "-o", dir.filePath("l.bbx")},
        {"eventlog", "csv", dir.filePath("l.bbx"), "-o", dir.filePath("link.bbx")},
        {"eventlog", "csv", dir.filePath("l.bbx"), "-o", dir.path() + "/./l.bbx"},
    };
    for (const QStringList& args : cases) {
        const CliRun run = Cli(args);
        EXPECT_EQ(run.status, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains("is the input file")) << run.err.toStdString();
    }
    EXPECT_EQ(Read(dir.filePath("s.json")), json);
    EXPECT_EQ(Read(dir.filePath("l.bbx")), log);
}

} // namespace
