#pragma once

#include "link/TransferState.h"

#include <QString>
#include <QStringList>

namespace orbel {

// The stall time-out of a fuel limits upload (a download has its own text).
inline const QString kFuelLimitsUploadFailed = QStringLiteral("Ошибка при передаче файла лимитов топлива!");

// The failure message of a read or write of a file, empty for a transfer
// that reports its own failures.
QString FailureText(Transfer t);

// What the session keeps about its transfers beside what runs: whether the
// stall time-out watches them, the ticks since their last chunk, whether any
// chunk came, and which way a fuel limits transfer goes.
class TransferBook {
public:
    const TransferState& state() const { return m_state; }
    bool running(Transfer t) const { return m_state.running(t); }
    bool idle() const { return m_state.idle(); }
    bool mayBegin(Transfer t) const { return m_state.mayBegin(t); }
    // Starts t (see TransferState); with `watch` the stall time-out watches
    // it from a count of nought, and no chunk has come yet. A fuel limits
    // transfer starts as an upload.
    bool begin(Transfer t, bool watch);
    bool end(Transfer t) { return m_state.end(t); }
    void clear() { m_state.clear(); }
    void markFuelLimitsDownload() { m_fuelLimitsDownload = true; }

    bool watched() const { return m_watched; }
    void unwatch() { m_watched = false; }
    int stallCount() const { return m_stallCount; }
    void restartStallCount() { m_stallCount = 0; }
    bool stalled(int limit) const { return m_watched && m_stallCount == limit; }
    void countStallTick() { ++m_stallCount; }
    void chunkArrived();
    bool dataArrived() const { return m_dataArrived; }

    // The failure messages of the transfers still running, one each.
    QStringList failureTexts() const;

private:
    TransferState m_state;
    bool m_watched = false;
    int m_stallCount = 0;
    bool m_dataArrived = false;
    bool m_fuelLimitsDownload = false;
};

} // namespace orbel
