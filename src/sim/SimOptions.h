#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

namespace orbel::sim {

// Faults a test can switch on; all off by default.
struct FaultOptions {
    // Random bytes (never starting a packet magic) written before every reply packet.
    int noiseBytes = 0;
    // Every N-th reply packet goes out with a wrong checksum (0 = never).
    int corruptCrcEvery = 0;
    // After this many bytes the line goes silent for good (-1 = never).
    qint64 silenceAfterBytes = -1;
    // Extra delay of every acknowledgement 0x80, in milliseconds.
    int ackDelayMs = 0;
    // Delay of every reply, in milliseconds (a terminal that answers late).
    int answerDelayMs = 0;
    // Write chunk number K (1-based, counted within each write transfer) is
    // refused with result R and the transfer is dropped (0 = never).
    int refuseWriteChunk = 0;
    int refuseResult = 1;
    // A flash format (04 00 with bit 0) is answered 80 04 04.
    bool flashFormatFails = false;
    // Service commands (04 00 ff) are carried out but never acknowledged.
    bool serviceUnacknowledged = false;
    // The N-th file chunk reply (0x82, 0x89 or 0x90) goes out twice (0 = never).
    int duplicateChunk = 0;
    // After this many bytes the terminal is unplugged: the line goes silent
    // and the pty closes, as a pulled USB cable takes its port away (-1 = never).
    qint64 unplugAfterBytes = -1;
    // After a restart another device answers on the same port: this IMEI
    // (empty = the terminal itself comes back).
    QString imeiAfterRestart = {};
    // Queries "01 QQ ..." with this code are never answered, the rest are
    // (0 = all answered; 0x92: a terminal without its CAN converter).
    int unansweredQuery = 0;
    // Every reply packet goes out twice.
    bool duplicateReplies = false;
};

// The simulated terminal: identity, generated content, timing and faults.
struct TerminalOptions {
    QString model = QStringLiteral("2611"); // device type text; any text is sent as it is
    // The low byte is zero: a four-character type text runs on into it.
    std::uint32_t identifier = 0x0003E900;
    QString hardware = QStringLiteral("2.1");
    QString software = QStringLiteral("01.07 12.11.2026");
    QString gnss = QStringLiteral("0123.45");
    QString gsm = QStringLiteral("SIM800C R14.18");
    QString imei = QStringLiteral("861234567890123");
    std::uint32_t mileageKm = 12000;
    QString balanceText = QStringLiteral("Баланс: 123,45 р.");
    std::uint64_t keyId = 0x0100001A2B3C4D01ULL;

    int records = 200;                // event records in the black box
    int recordsPerTime = 1;           // consecutive records that carry one time
    int profiles = 3;                 // acceleration profiles (type 3)
    int rawFiles = 2;                 // raw measurement files (type 2)
    int images = 4;                   // stored images, the last one not a JPEG
    std::uint32_t seed = 1;
    // Seconds since 1970 at which the simulated clock starts (0 = the PC's clock).
    std::int64_t startTime = 0;

    // Line rate in bit/s (10 bits per byte); 0 sends without pacing.
    int baud = 115200;
    // The PC's bytes reach the terminal at the line rate too, each when a line
    // of `baud` would have delivered it (benches: a pty carries them at once).
    bool paceInput = false;
    // Converter type in 0x92 reports: 1 CAN-LOG, 2 CANTEC.
    int canConverterType = 1;

    // Silence after a configuration write or a restart command.
    int restartSilenceMs = 3000;
    // Silence after the last part of a terminal firmware upload.
    int firmwareSilenceMs = 8000;
    // After a module upload (kinds 11, 12) the GNSS version stays empty for
    // this many identity queries, then reads moduleVersionAfterUpdate.
    int moduleVersionQueries = 15;
    QString moduleVersionAfterUpdate = QStringLiteral("0201.07");
    // Interval of the text log pieces (0x91) while the stream runs.
    int logIntervalMs = 500;

    FaultOptions faults;
};

// The simulated GSM modem in front of a terminal.
struct ModemOptions {
    // Speed in the "CONNECT <speed>" line.
    int connectSpeed = 9600;
    int connectDelayMs = 1500;
    // Numbers (as dialled, without blanks) answered "NO CARRIER".
    QStringList noCarrierNumbers;
    // The first N dial attempts are answered "NO CARRIER".
    int noCarrierAttempts = 0;
    // Commands (the text before CR, e.g. "AT" or "AT\Q0") answered "ERROR".
    QStringList errorCommands;
    bool echo = true;
    // Quiet time before "+++" that makes it an escape rather than data.
    int escapeGuardMs = 200;
    // Faults: every dial is answered "NO CARRIER"; the modem reads but never
    // answers; every command line is answered with garbage instead of its
    // echo and result; the carrier drops after this many bytes of a call
    // have reached the PC (-1: never).
    bool noCarrierAlways = false;
    bool silent = false;
    bool garbage = false;
    int dropCallAfterBytes = -1;
    TerminalOptions terminal;
};

} // namespace orbel::sim
