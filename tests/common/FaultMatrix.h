#pragma once

#include "common/FileSizeLimit.h"

#include "sim/Scheduler.h"
#include "sim/Simulator.h"
#include "sim/TerminalDevice.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

namespace orbel::test {

// One run of the command line against a simulated terminal: the cell of a
// row (what is run) and a column (the terminal's fault) of a fault matrix.
struct MatrixCell {
    std::size_t row = 0;
    std::size_t column = 0;
    QTemporaryDir dir;
    std::unique_ptr<sim::Simulator> sim;
    QProcess process;
    QList<QByteArray> requests; // what the terminal received
    QByteArray storedBefore;    // the terminal's configuration before the run
    qint64 startedAt = 0;
};

// What a cell runs: the terminal (unpaced), and the command's arguments for
// the terminal's port.
struct CellRun {
    sim::TerminalOptions options;
    std::function<QStringList(const QString& port)> args;
    qint64 fileSizeLimit = 0; // when set, the command's disk is full past it
};

// Every cell of rows x columns in row order, run side by side (most of their
// time is the terminal's silence); a cell still running after hungMs is
// killed, so it shows as hung, not as a stuck test.
class FaultMatrix {
public:
    // Sets up a cell (it may fill the cell's folder) and says what it runs.
    using Setup = std::function<CellRun(MatrixCell&)>;

    FaultMatrix(std::size_t rows, std::size_t columns)
        : m_cells(rows * columns)
    {
        for (std::size_t i = 0; i < m_cells.size(); ++i) {
            m_cells[i].row = i / columns;
            m_cells[i].column = i % columns;
        }
    }

    std::vector<MatrixCell>& run(const Setup& setup, std::size_t atOnce, qint64 hungMs)
    {
        QElapsedTimer timer;
        timer.start();
        // Wakes the loop to look for hung cells when nothing else happens.
        QTimer hungCheck;
        hungCheck.start(int(hungMs));
        std::size_t next = 0;
        for (;;) {
            std::size_t running = 0;
            for (std::size_t i = 0; i < next; ++i) {
                MatrixCell& cell = m_cells[i];
                if (cell.process.state() == QProcess::NotRunning)
                    continue;
                ++running;
                if (timer.elapsed() - cell.startedAt > hungMs)
                    cell.process.kill();
            }
            for (; next < m_cells.size() && running < atOnce; ++next, ++running) {
                start(m_cells[next], setup);
                m_cells[next].startedAt = timer.elapsed();
            }
            if (running == 0 && next == m_cells.size())
                return m_cells;
            // Sleeps until a command or a terminal has news: a busy loop would
            // take the cores from the commands.
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
    }

private:
    void start(MatrixCell& cell, const Setup& setup)
    {
        CellRun run = setup(cell);
        run.options.baud = 0;
        cell.sim = std::make_unique<sim::Simulator>(run.options, m_clock);
        cell.storedBefore = cell.sim->device().configImage();
        QObject::connect(&cell.sim->device(), &sim::TerminalDevice::requestReceived,
                         [&cell](const QByteArray& payload) { cell.requests << payload; });
        if (run.fileSizeLimit > 0)
            LimitChildFileSize(cell.process, run.fileSizeLimit);
        cell.process.start(QStringLiteral(ORBELCONF_CLI), run.args(cell.sim->slavePath()));
    }

    sim::Scheduler m_clock;
    std::vector<MatrixCell> m_cells;
};

} // namespace orbel::test
