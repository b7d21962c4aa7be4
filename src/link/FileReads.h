#pragma once

#include <QString>

#include <cstdint>
#include <span>

namespace orbel {

class TerminalSession;

// Reads that land in files under the working directory: acceleration
// profiles and raw measurements (0x90 chunks, numbered files), ephemerides
// and the fuel limits table (0x82 chunks). Each chunk is appended as it
// arrives; nothing is buffered.
class FileReads {
public:
    explicit FileReads(TerminalSession& session);

    // A new transfer chooses its folder or file again.
    void reset() { m_fileChosen = false; }

    void onAccelProfileChunk(std::uint8_t type, std::uint8_t number, std::span<const std::uint8_t> data);
    void onRawChunk(std::uint8_t type, std::uint8_t number, std::span<const std::uint8_t> data);
    void onEphemerisChunk(std::uint8_t type, std::span<const std::uint8_t> data);
    void onFuelLimitsChunk(std::uint8_t type, std::span<const std::uint8_t> data);

    QString currentFolder() const { return m_folder; }
    QString currentFile() const { return m_file; }

private:
    void chooseNumberedFolder(const QString& suffix);
    bool append(const QString& path, std::span<const std::uint8_t> data);
    QString terminalName() const;

    TerminalSession& m_session;
    bool m_fileChosen = false;
    QString m_folder;
    QString m_file;
};

// "dd.MM.yyyy hh:mm:ss" of a count of seconds since 1970, without time zone.
QString TerminalDateTimeText(std::uint32_t seconds);

} // namespace orbel
