/*
 * Parses the simulator tool's arguments into a ToolSettings holding terminal, fault and modem
 * options. It returns either settings, help text or a single error message. Integer options come
 * from a table of name, help, target and minimum. Their parser options are created in the same
 * order, so index i pairs the two. Unsigned and text options replace a default only when they are
 * given. NumberedTerminal() derives a distinct identity for each terminal from one set of options.
 */
#include "sim/SimCommandLine.h"

#include <QCommandLineParser>

#include <limits>
#include <type_traits>

namespace orbel::sim {

namespace {

// Describes one integer option: a value below minimum is rejected, and an accepted one is written
// through target.
struct IntOption {
    const char* name;
    const char* help;
    int* target;
    int minimum;
};

} // namespace

ParsedCommandLine ParseSimCommandLine(const QStringList& arguments)
{
    ToolSettings s;
    TerminalOptions& t = s.terminal;
    FaultOptions& f = t.faults;
    ModemOptions& m = s.modemOptions;

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Simulated terminal (and GSM modem) on pseudo-terminals. Prints each pty path on its own line: "
        "the terminals first, then the modem."));
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help."));
    parser.addOption(help);

    // Registers an option that takes a value and returns it, so its presence and value can be
    // queried after parsing.
    const auto text = [&parser](const char* name, const char* helpText) {
        QCommandLineOption option(QString::fromLatin1(name), QString::fromLatin1(helpText), QStringLiteral("value"));
        parser.addOption(option);
        return option;
    };
    const QCommandLineOption model = text("model", "Device type: 2611, 2612, 2614 or any text.");
    const QCommandLineOption hw = text("hw", "Hardware platform version text.");
    const QCommandLineOption sw = text("sw", "Terminal software version text.");
    const QCommandLineOption gnss = text("gnss", "GNSS module version text.");
    const QCommandLineOption gsm = text("gsm", "GSM module version text.");
    const QCommandLineOption imei = text("imei", "IMEI text.");
    const QCommandLineOption id = text("id", "Device identifier (unsigned 32-bit).");
    const QCommandLineOption mileage = text("mileage", "Mileage at start, km.");
    const QCommandLineOption seed = text("seed", "Seed of the generated content.");
    const QCommandLineOption startTime = text("start-time", "Terminal clock at start, seconds since 1970 (default: now).");
    const QCommandLineOption moduleVersion = text("module-version", "GNSS module version reported after a module update.");
    const QCommandLineOption balance = text("balance", "Balance answer text.");
    const QCommandLineOption otherImei =
        text("imei-after-restart", "Fault: after a restart another device with this IMEI answers.");
    const QCommandLineOption noCarrierNumber = text("no-carrier-number", "Number answered NO CARRIER (repeatable).");
    const QCommandLineOption modemError = text("modem-error", "Modem command answered ERROR, e.g. AT (repeatable).");
    const QCommandLineOption link = text("link", "Symlink to a pty, in the order of the printed paths (repeatable).");
    const QCommandLineOption modem(QStringLiteral("modem"), QStringLiteral("Also serve a GSM modem pty in front of one more terminal."));
    const QCommandLineOption flashFails(QStringLiteral("flash-format-fails"), QStringLiteral("Answer a flash format with 80 04 04."));
    const QCommandLineOption noEcho(QStringLiteral("no-echo"), QStringLiteral("The modem does not echo commands."));
    const QCommandLineOption noCarrierAlways(QStringLiteral("no-carrier-always"),
                                             QStringLiteral("Modem fault: every dial gets NO CARRIER."));
    const QCommandLineOption modemSilent(QStringLiteral("modem-silent"),
                                         QStringLiteral("Modem fault: commands are read and never answered."));
    const QCommandLineOption modemGarbage(QStringLiteral("modem-garbage"),
                                          QStringLiteral("Modem fault: every command is answered with garbage."));
    parser.addOption(noCarrierAlways);
    parser.addOption(modemSilent);
    parser.addOption(modemGarbage);
    parser.addOption(modem);
    parser.addOption(flashFails);
    const QCommandLineOption duplicateReplies(QStringLiteral("duplicate-replies"),
                                              QStringLiteral("Fault: every reply packet is sent twice."));
    parser.addOption(duplicateReplies);
    const QCommandLineOption noServiceAck(
        QStringLiteral("no-service-ack"),
        QStringLiteral("Fault: service commands are carried out but never acknowledged."));
    parser.addOption(noServiceAck);
    parser.addOption(noEcho);

    // These are copied into the fault and modem fields after parsing. Their minimum of -1 lets the
    // option keep the fault off.
    int silenceAfter = -1;
    int unplugAfter = -1;
    int dropCallAfter = -1;
    // Options that are not given leave their target at its default.
    const IntOption ints[] = {
        {"count", "Number of terminals, one pty each.", &s.count, 1},
        {"records", "Event records in the black box.", &t.records, 0},
        {"records-per-time", "Consecutive event records that carry the same time.", &t.recordsPerTime, 1},
        {"profiles", "Acceleration profiles stored.", &t.profiles, 0},
        {"raw-files", "Raw measurement files stored.", &t.rawFiles, 0},
        {"images", "Stored images (the last is not a JPEG).", &t.images, 0},
        {"baud", "Line rate in bit/s; 0 sends unpaced.", &t.baud, 0},
        {"can-converter", "CAN converter type in 0x92 reports (1 CAN-LOG, 2 CANTEC).", &t.canConverterType, 0},
        {"restart-silence", "Silence after a configuration write or restart, ms.", &t.restartSilenceMs, 0},
        {"firmware-silence", "Silence after a terminal firmware upload, ms.", &t.firmwareSilenceMs, 0},
        {"module-queries", "Identity queries before a module update reports its version.", &t.moduleVersionQueries, 1},
        {"log-interval", "Interval of text log pieces, ms.", &t.logIntervalMs, 1},
        {"noise", "Fault: random bytes before every reply packet.", &f.noiseBytes, 0},
        {"corrupt-crc-every", "Fault: every N-th reply packet has a wrong CRC.", &f.corruptCrcEvery, 0},
        {"silence-after", "Fault: the line goes silent after N bytes.", &silenceAfter, -1},
        {"unplug-after", "Fault: the terminal is unplugged (pty closed) after N bytes.", &unplugAfter, -1},
        {"duplicate-chunk", "Fault: the N-th file chunk reply is sent twice.", &f.duplicateChunk, 0},
        {"ack-delay", "Fault: acknowledgements delayed by ms.", &f.ackDelayMs, 0},
        {"answer-delay", "Fault: every reply delayed by ms.", &f.answerDelayMs, 0},
        {"refuse-chunk", "Fault: write chunk K of each transfer is refused.", &f.refuseWriteChunk, 0},
        {"refuse-result", "Result code of the refusal (default 1).", &f.refuseResult, 0},
        {"unanswered-query", "Fault: queries 01 QQ with this code are never answered (146 = 0x92, the CAN converter).",
         &f.unansweredQuery, 0},
        {"connect-speed", "Modem: speed in the CONNECT line.", &m.connectSpeed, 0},
        {"connect-delay", "Modem: delay before CONNECT, ms.", &m.connectDelayMs, 0},
        {"no-carrier-attempts", "Modem: the first N dials get NO CARRIER.", &m.noCarrierAttempts, 0},
        {"escape-guard", "Modem: quiet time before +++, ms.", &m.escapeGuardMs, 0},
        {"drop-call-after", "Modem fault: the carrier drops after N bytes of a call reached the PC.", &dropCallAfter,
         -1},
    };
    QList<QCommandLineOption> intOptions;
    // Options are appended in table order, so intOptions[i] belongs to ints[i].
    for (const IntOption& o : ints)
        intOptions.append(text(o.name, o.help));

    ParsedCommandLine result;
    // On failure, settings stays empty and error carries the parser's message.
    if (!parser.parse(arguments)) {
        result.error = parser.errorText();
        return result;
    }
    // Help is answered before any value is checked.
    if (parser.isSet(help)) {
        result.help = true;
        result.helpText = parser.helpText();
        return result;
    }
    if (!parser.positionalArguments().isEmpty()) {
        result.error = QStringLiteral("unexpected argument: %1").arg(parser.positionalArguments().first());
        return result;
    }

    // Values are checked in table order, not command-line order, and the first bad one ends
    // parsing. For example, --count 0 fails the minimum of 1.
    for (qsizetype i = 0; i < intOptions.size(); ++i) {
        if (!parser.isSet(intOptions[i]))
            continue;
        bool ok = false;
        const int value = parser.value(intOptions[i]).toInt(&ok);
        if (!ok || value < ints[i].minimum) {
            result.error = QStringLiteral("--%1: not a number of at least %2: %3")
                               .arg(QString::fromLatin1(ints[i].name))
                               .arg(ints[i].minimum)
                               .arg(parser.value(intOptions[i]));
            return result;
        }
        *ints[i].target = value;
    }
    f.silenceAfterBytes = silenceAfter;
    f.unplugAfterBytes = unplugAfter;

    // Works for any unsigned target and rejects values above that type's maximum. For example,
    // --seed 4294967296 is refused for the 32-bit seed. It returns false once error is set.
    const auto unsignedValue = [&](const QCommandLineOption& option, auto& target) {
        if (!parser.isSet(option))
            return true;
        bool ok = false;
        const qulonglong value = parser.value(option).toULongLong(&ok);
        using T = std::remove_reference_t<decltype(target)>;
        if (!ok || value > std::numeric_limits<T>::max()) {
            result.error = QStringLiteral("--%1: not a valid number: %2").arg(option.names().first(), parser.value(option));
            return false;
        }
        target = static_cast<T>(value);
        return true;
    };
    // The start time is parsed as 32-bit seconds and then widened. A value of 0 leaves startTime
    // at 0, which means the PC's clock.
    std::uint32_t startSeconds = 0;
    // Parsing stops at the first invalid value, since its error is already in result.
    if (!unsignedValue(id, t.identifier) || !unsignedValue(mileage, t.mileageKm) || !unsignedValue(seed, t.seed)
        || !unsignedValue(startTime, startSeconds))
        return result;
    if (startSeconds != 0)
        t.startTime = startSeconds;

    const auto textValue = [&parser](const QCommandLineOption& option, QString& target) {
        if (parser.isSet(option))
            target = parser.value(option);
    };
    textValue(model, t.model);
    textValue(hw, t.hardware);
    textValue(sw, t.software);
    textValue(gnss, t.gnss);
    textValue(gsm, t.gsm);
    textValue(imei, t.imei);
    textValue(moduleVersion, t.moduleVersionAfterUpdate);
    textValue(balance, t.balanceText);
    textValue(otherImei, f.imeiAfterRestart);
    f.flashFormatFails = parser.isSet(flashFails);
    f.duplicateReplies = parser.isSet(duplicateReplies);
    f.serviceUnacknowledged = parser.isSet(noServiceAck);

    s.modem = parser.isSet(modem);
    m.echo = !parser.isSet(noEcho);
    m.noCarrierAlways = parser.isSet(noCarrierAlways);
    m.silent = parser.isSet(modemSilent);
    m.garbage = parser.isSet(modemGarbage);
    m.dropCallAfterBytes = dropCallAfter;
    // Each repeatable option yields every occurrence, in order.
    m.noCarrierNumbers = parser.values(noCarrierNumber);
    m.errorCommands = parser.values(modemError);
    // The modem's terminal takes index s.count, after the 0-based indices of the --count
    // terminals, so its identity differs from all of theirs.
    m.terminal = NumberedTerminal(t, s.count);
    s.links = parser.values(link);
    // One link is allowed per pty. For example, --count 2 --modem allows three.
    if (s.links.size() > s.count + (s.modem ? 1 : 0)) {
        result.error = QStringLiteral("more --link paths than ptys");
        return result;
    }
    // settings is set only here, once every check has passed.
    result.settings = s;
    return result;
}

TerminalOptions NumberedTerminal(const TerminalOptions& base, int index)
{
    TerminalOptions t = base;
    // Terminal 0 keeps the given identity unchanged.
    if (index == 0)
        return t;
    // Step above the low byte: it must stay zero, or the type text runs on into it.
    t.identifier = base.identifier + (static_cast<std::uint32_t>(index) << 8);
    t.seed = base.seed + static_cast<std::uint32_t>(index);
    // Count the IMEI's last digits up, keeping its length.
    bool ok = false;
    // A numeric IMEI gets the index added and is zero-padded to its old width. For example,
    // 861234567890123 with index 1 becomes 861234567890124, and a carry past the top digit
    // lengthens it. Other text gets the index appended.
    const qulonglong imei = base.imei.toULongLong(&ok);
    t.imei = ok ? QStringLiteral("%1").arg(imei + static_cast<qulonglong>(index), base.imei.size(), 10, QLatin1Char('0'))
                : base.imei + QString::number(index);
    return t;
}

} // namespace orbel::sim
