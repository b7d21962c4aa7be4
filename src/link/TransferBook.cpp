/*
 * Maps each file transfer to its failure message and keeps the session's bookkeeping around a
 * TransferState. begin asks the state first and only then resets the stall watch and the fuel
 * limits direction. chunkArrived clears the stall count. failureTexts turns whatever still runs
 * into messages.
 */
#include "link/TransferBook.h"

namespace orbel {

namespace {

struct Failure {
    Transfer transfer;
    const char* text;
};
// EventLog, Images and Firmware have no entry, so FailureText returns an empty string for them and
// failureTexts skips them.
constexpr Failure kFailures[] = {
    {Transfer::ErrorLog, "Ошибка при получении файла \"журнал ошибок\"!"},
    {Transfer::ConfigWrite, "Ошибка при записи файла конфигурации!"},
    {Transfer::ConfigRead, "Ошибка при получении файла конфигурации!"},
    {Transfer::AccelProfiles, "Ошибка при получении файла профиля ускорения!"},
    {Transfer::RawMeasurements, "Ошибка при получении файла сырых измерений!"},
    {Transfer::FuelLimits, "Ошибка при получении файла лимитов топлива!"},
    {Transfer::Ephemerides, "Ошибка при получении файла эфемерид!"},
};

} // namespace

QString FailureText(Transfer t)
{
    for (const Failure& f : kFailures) {
        if (f.transfer == t)
            return QString::fromUtf8(f.text);
    }
    return {};
}

bool TransferBook::begin(Transfer t, bool watch)
{
    if (!m_state.begin(t))
        return false;
    // This reset happens only after the state accepts t, so a refused begin keeps the old
    // direction. markFuelLimitsDownload has to come after begin to make the transfer a download.
    if (t == Transfer::FuelLimits)
        m_fuelLimitsDownload = false;
    if (watch) {
        m_watched = true;
        m_stallCount = 0;
        m_dataArrived = false;
    }
    return true;
}

void TransferBook::chunkArrived()
{
    m_stallCount = 0;
    m_dataArrived = true;
}

QStringList TransferBook::failureTexts() const
{
    QStringList texts;
    for (const Failure& f : kFailures) {
        if (!m_state.running(f.transfer))
            continue;
        // A fuel limits transfer not marked as a download reports the upload message instead of
        // the table's text.
        const bool upload = f.transfer == Transfer::FuelLimits && !m_fuelLimitsDownload;
        texts << (upload ? kFuelLimitsUploadFailed : QString::fromUtf8(f.text));
    }
    return texts;
}

} // namespace orbel
