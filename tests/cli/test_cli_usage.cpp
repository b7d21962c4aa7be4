// The command line's own surface: help, version, usage errors that name the
// argument, and outputs that would overwrite an input.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// status keeps -1 only until Cli() fills it from the exit code.
struct CliRun {
    int status = -1;
    QString out;
    QString err;
};

// Blocks for up to 60 s, because nothing in this file needs this process to keep serving while the
// command runs.
CliRun Cli(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(ORBELCONF_CLI), args);
    p.waitForFinished(60000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// Gives an empty array when the file cannot be opened, so a content comparison fails instead of
// the test stopping.
QByteArray Read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(CliUsage, HelpListsEveryCommandAndOption)
{
    const CliRun help = Cli({"--help"});
    ASSERT_EQ(help.status, 0);
    // Each usage line must appear verbatim in the help text, so rewording any of them fails this
    // test.
    for (const char* line :
         {"ports", "identify --port P", "config read --port P -o F.cfg", "config write --port P F.cfg",
          "config dump F.cfg", "config build S.json", "config defaults", "config diff A.cfg B.cfg",
          "eventlog csv F.bbx -o F.csv", "eventlog download --port P", "--images -o DIR",
          "service --port P clear-basket|clear-log|restart|restart-gnss|format-flash|format-sd [--yes]",
          "balance --port P", "key --port P", "textlog --port P [--seconds N] [-o F.txt]",
          "ports --probe [--port P]...", "--model M", "--from T, --to T", "--version"})
        EXPECT_TRUE(help.out.contains(QString::fromUtf8(line))) << line;

    // Help for a command group lists only that group: "config dump" is present but "eventlog csv"
    // is not.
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
    // The output path several cases name; the check after the loop shows that no rejected command
    // created it.
    const QString out = dir.filePath("x.cfg");
    struct Case { QStringList args; const char* named; };
    // Each case pairs arguments with the text standard error must contain. In the last case "--to
    // 03:00+03:00" is 00:00Z, an hour before "--from 01:00Z", so the times are compared after
    // converting their offsets.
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
        // A usage error exits with 2, names the offending argument and prints the usage text.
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
    // 512 zero bytes serve as the event-log input; the test needs only fixed contents to compare
    // afterwards.
    const QByteArray log(512, '\0');
    for (const auto& [name, contents] : {std::pair{"s.json", json}, std::pair{"l.bbx", log}}) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contents);
    }
    // A symbolic link to l.bbx. Together with the "/./" spelling below, it means the refusal must
    // compare the file that the output resolves to, not its text.
    ASSERT_TRUE(QFile::link(dir.filePath("l.bbx"), dir.filePath("link.bbx")));
    const QList<QStringList> cases = {
        {"config", "build", dir.filePath("s.json"), "-o", dir.filePath("s.json")},
        {"eventlog", "csv", dir.filePath("l.bbx"), "-o", dir.filePath("l.bbx")},
        {"eventlog", "csv", dir.filePath("l.bbx"), "-o", dir.filePath("link.bbx")},
        {"eventlog", "csv", dir.filePath("l.bbx"), "-o", dir.path() + "/./l.bbx"},
    };
    for (const QStringList& args : cases) {
        const CliRun run = Cli(args);
        // Refused as a usage error (2) before anything is written.
        EXPECT_EQ(run.status, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains("is the input file")) << run.err.toStdString();
    }
    // Both inputs must be byte for byte as they were written.
    EXPECT_EQ(Read(dir.filePath("s.json")), json);
    EXPECT_EQ(Read(dir.filePath("l.bbx")), log);
}

// Every input is checked before a byte of it is read: a device, a pipe or a
// folder is refused, and so is a file over the limit the command states
// (sparse here: nothing is read to find out), each naming the file and the
// limit; nothing is written.
TEST(CliUsage, InputFilesAreCheckedBeforeTheyAreRead)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath("pipe");
    // A named pipe with no writer: opening it for reading blocks, so a command that read before
    // checking would hang until Cli's 60 s wait ends.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // resize extends the file without writing data, so a file one byte over a limit costs no disk.
    // EXPECT is used because ASSERT cannot return from a lambda that returns a value.
    const auto sparse = [&](const char* name, qint64 size) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        EXPECT_TRUE(f.resize(size));
        return f.fileName();
    };
    const QString out = dir.filePath("out");
    const QString notRegular = QStringLiteral("не обычный файл");
    // Builds the expected wording, e.g. over(4097, 4096) gives "4097 байт, допустимо не более 4096
    // байт".
    const auto over = [](qint64 size, qint64 limit) {
        return QStringLiteral("%1 байт, допустимо не более %2 байт").arg(size).arg(limit);
    };
    struct Case {
        QStringList args;
        QString file;
        QString says;
    };
    const QString json = sparse("big.json", 1024 * 1024 + 1);
    const QString cfg = sparse("big.cfg", 4097);
    const QString db = sparse("big.db", 1024 * 1024 + 1);
    const QString apr = sparse("big.apr", 64 * 1024 + 1);
    const QString firmware = sparse("big.bin", 8 * 1024 * 1024 + 1);
    // (1 << 30) + 512 is 1073742336 bytes, 512 over 1024 MiB, the limit "eventlog csv" names.
    const QString log = sparse("big.bbx", (qint64(1) << 30) + 512);
    // A valid settings file, so the "--base" case can fail only on its base file.
    const QString settings = dir.filePath("s.json");
    {
        QFile f(settings);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(R"({"settings": {}})");
    }
    // The device commands get "/dev/null" as a port, yet the expected error concerns the file. In
    // the diff case both files are bad and only the first one, cfg, must be named.
    const Case cases[] = {
        {{"config", "build", "/dev/zero", "-o", out}, "/dev/zero", notRegular},
        {{"config", "build", fifo, "-o", out}, fifo, notRegular},
        {{"config", "build", dir.path(), "-o", out}, dir.path(), notRegular},
        {{"config", "build", json, "-o", out}, json, over(1024 * 1024 + 1, 1024 * 1024)},
        {{"config", "dump", "/dev/zero"}, "/dev/zero", notRegular},
        {{"config", "dump", cfg}, cfg, over(4097, 4096)},
        {{"config", "diff", cfg, "/dev/zero"}, cfg, over(4097, 4096)},
        {{"config", "build", settings, "--base", "/dev/zero", "-o", out}, "/dev/zero", notRegular},
        {{"config", "write", "--port", "/dev/null", fifo}, fifo, notRegular},
        {{"fuel", "upload", "--port", "/dev/null", "/dev/zero"}, "/dev/zero", notRegular},
        {{"fuel", "upload", "--port", "/dev/null", db}, db, over(1024 * 1024 + 1, 1024 * 1024)},
        {{"profile", "show", "/dev/zero"}, "/dev/zero", notRegular},
        {{"profile", "show", apr}, apr, over(64 * 1024 + 1, 64 * 1024)},
        {{"firmware", "upload", "--port", "/dev/null", "--kind", "terminal", "--yes", fifo}, fifo, notRegular},
        {{"firmware", "upload", "--port", "/dev/null", "--kind", "terminal", "--yes", firmware},
         firmware,
         over(8 * 1024 * 1024 + 1, 8 * 1024 * 1024)},
        {{"eventlog", "csv", "/dev/zero", "-o", out}, "/dev/zero", "not a regular file"},
        {{"eventlog", "csv", log, "-o", out}, log, "larger than 1024 MiB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CliRun run = Cli(c.args);
        // An unusable input is a failure (1), not a usage error (2).
        EXPECT_EQ(run.status, 1) << run.err.toStdString();
        // Each message begins with the file's path followed by a colon.
        EXPECT_TRUE(run.err.contains(c.file + u':')) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(c.says)) << run.err.toStdString();
    }
    // No case may leave an output file behind.
    EXPECT_FALSE(QFile::exists(out));
}

// Answers name the file and the reason, and the value that was wrong.
TEST(CliUsage, FailuresNameTheFileTheReasonAndTheValue)
{
    QTemporaryDir dir;
    const QString good = dir.filePath("good.cfg");
    // A default configuration written by the program itself is the valid image that the damaged
    // copies below start from.
    ASSERT_EQ(Cli({"config", "defaults", "-o", good}).status, 0);
    const QByteArray image = Read(good);
    const auto write = [&](const char* name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    // The first 4000 bytes of the image; the expected message gives 4096 as the needed size.
    const QString shortCfg = write("short.cfg", image.left(4000));
    const QString empty = write("empty.cfg", {});
    QByteArray damaged = image;
    // Flips the lowest bit of byte 100, so the size stays right and only the CRC check can catch
    // it.
    damaged[100] = char(damaged[100] ^ 1);
    const QString badCrc = write("crc.cfg", damaged);
    // The model is a JSON number rather than text, and the message quotes it as «2611».
    const QString numberModel = write("model.json", R"({"model": 2611})");
    // A raw NUL inside the text: the JSON reader takes it (an escaped one it refuses).
    const QString nul = write("nul.json", QByteArray("{\"settings\": {\"CourseEdit\": \"\0"
                                                     "45\"}}",
                                                     35));
    const QString out = dir.filePath("out.cfg");
    struct Case {
        QStringList args;
        QStringList says;
    };
    // Each case lists parts that must all appear in the error text.
    const Case cases[] = {
        // Each file is loaded on its own: the second one does not borrow the first one's tail.
        {{"config", "diff", good, shortCfg},
         {shortCfg + u':', "Ошибка CRC файла конфигурации!", "4000 байт, нужно 4096"}},
        {{"config", "diff", good, empty}, {empty + u':', "0 байт, нужно 4096"}},
        {{"config", "diff", badCrc, good}, {badCrc + u':', "Ошибка CRC файла конфигурации!"}},
        {{"config", "build", numberModel, "-o", out}, {"Неизвестная модель «2611»"}},
        {{"config", "build", nul, "-o", out}, {"Неверное значение параметра «CourseEdit»"}},
        {{"config", "defaults", "-o", dir.filePath("none/x.cfg")},
         {"Не могу сохранить файл! " + dir.filePath("none/x.cfg") + u':'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CliRun run = Cli(c.args);
        // A failure exits with 1 and prints nothing on standard output.
        EXPECT_EQ(run.status, 1) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
        for (const QString& part : c.says)
            EXPECT_TRUE(run.err.contains(part)) << run.err.toStdString();
    }
    EXPECT_FALSE(QFile::exists(out));
}

} // namespace
