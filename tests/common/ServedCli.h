#pragma once

#include "common/WaitFor.h"

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>

namespace orbel::test {

struct ServedCliRun {
    int exitCode = -1;
    QProcess::ExitStatus exitStatus = QProcess::CrashExit;
    QByteArray out;
    QString err;

    // The non-empty lines of the output.
    QList<QByteArray> lines() const
    {
        QList<QByteArray> lines = out.split('\n');
        lines.removeAll(QByteArray());
        return lines;
    }
};

// Sees the output so far while the command runs; may signal the process.
using CliPoke = std::function<void(QProcess&, const QByteArray& out)>;

// Runs orbelconf-cli while this process's event loop serves the simulated
// terminal; its data folder is dataHome when given.
inline ServedCliRun RunServedCli(const QStringList& args, const QString& dataHome = {}, const CliPoke& poke = {})
{
    QProcess process;
    if (!dataHome.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
        process.setProcessEnvironment(env);
    }
    process.start(QStringLiteral(ORBELCONF_CLI), args);
    EXPECT_TRUE(process.waitForStarted());
    QByteArray out;
    EXPECT_TRUE(ServeUntil([&] {
        out += process.readAllStandardOutput();
        if (poke)
            poke(process, out);
        return process.state() == QProcess::NotRunning;
    })) << "the command hung";
    out += process.readAllStandardOutput();
    return {process.exitCode(), process.exitStatus(), out, QString::fromUtf8(process.readAllStandardError())};
}

} // namespace orbel::test
