/*
 * Holds the command table and the shared option list that the help text reads. Each Command pairs
 * a first word with its entry function and the help lines of its forms. HelpText walks the table
 * in order, printing every form, or only the forms of the family whose name matches, and then the
 * common options. Both lists are function-local statics, so each is built once on first use and
 * the returned reference stays valid for the rest of the program.
 */
#include "cli/CliCommands.h"

namespace orbel::cli {

// Entries are printed in this order. A name should appear once, since HelpText prints the forms of
// every entry whose name equals the requested command.
const QList<Command>& Commands()
{
    // HelpText pads each synopsis to 56 columns without truncating it, so a longer one, like the
    // can scan form, pushes its summary further right instead of being cut. A family with several
    // forms picks the form from its own first argument, as ConfigCommand does for read, write,
    // history, dump, build, defaults and diff.
    static const QList<Command> commands = {
        {"ports", PortsCommand, {
            {"ports [--port P]...", "candidate terminal ports, one per line"},
            {"ports --probe [--port P]...", "the port search: the ports that answer as terminals, with IMEI and model, as JSON"},
        }},
        {"identify", IdentifyCommand, {
            {"identify --port P", "the terminal's identity as JSON"},
        }},
        {"config", ConfigCommand, {
            {"config read --port P -o F.cfg", "read, check and save the terminal's configuration"},
            {"config write --port P F.cfg", "check the file and write it to the terminal"},
            {"config dump F.cfg [--model M]", "the settings of an image as JSON"},
            {"config build S.json [--base F.cfg] [--model M] -o F.cfg", "an image from the reset defaults (or the base) and the given settings"},
            {"config defaults [--model M] -o F.cfg", "the reset defaults as an image"},
            {"config diff A.cfg B.cfg [--model M]", "the settings that differ, one per line (exit 1 when they differ)"},
            {"config history [IMEI]", "the configurations kept from the terminal: time, file, settings changed since the previous one (JSON); without IMEI the terminals kept"},
        }},
        {"errorlog", ErrorlogCommand, {
            {"errorlog --port P -o F.txt", "the terminal's error log, annotated as the error log window saves it"},
        }},
        {"files", FilesCommand, {
            {"files download --port P --kind profiles|raw|ephemeris -o DIR", "the stored files into DIR, as the window names them; lists the files"},
        }},
        {"telemetry", TelemetryCommand, {
            {"telemetry --port P [--count N]", "one JSON object per live state reply, as the telemetry window shows it; until Ctrl+C without --count"},
        }},
        {"can", CanCommand, {
            {"can scan --port P [--mode user|fms|nav-read] [--csv F.csv]", "scan the CAN bus as the CAN tab does; JSON with the memo lines, the frames and, by mode, the FMS rows or navigation texts; --csv: the frames as \"Сохранить скан\" saves them"},
            {"can converter --port P [--count N]", "one JSON object per CAN converter report, as the CAN window shows it; until Ctrl+C without --count"},
            {"can program --port P N", "set the CAN-LOG program number N (0 to 65535)"},
        }},
        {"firmware", FirmwareCommand, {
            {"firmware upload --port P --kind terminal|gnss|rtk [--yes] FILE", "check the file against the terminal, ask (unless --yes), upload, follow the restart, print the new version"},
        }},
        {"fuel", FuelCommand, {
            {"fuel download --port P -o F.db", "the terminal's fuel limits table into F.db, byte for byte"},
            {"fuel upload --port P F.db", "the file as the terminal's fuel limits table"},
        }},
        {"profile", ProfileCommand, {
            {"profile show F.apr [--csv OUT]", "the acceleration profile window's texts as JSON; --csv: the three axes"},
        }},
        {"eventlog", EventlogCommand, {
            {"eventlog csv F.bbx -o F.csv", "the CSV export of an event log file"},
            {"eventlog download --port P [--from T --to T] -o F.bbx", "download the event log (all of it, or the records of an interval)"},
            {"eventlog download --port P --images -o DIR", "download the stored images into DIR and list them"},
            {"eventlog download --port P [--from T --to T] --resume -o F.bbx", "continue a stopped download from F.bbx.part"},
            {"eventlog export F.bbx --gpx OUT.gpx | --geojson OUT.json", "the track as GPX 1.1 or GeoJSON"},
            {"eventlog export --sqlite DB [--imei IMEI] F.bbx [F2.bbx ...]", "the records and parameters of the logs into one SQLite database"},
        }},
        {"service", ServiceMenuCommand, {
            {"service --port P clear-basket|clear-log|restart|restart-gnss|format-flash|format-sd [--yes]", "one command of the \"Управление\" menu: asks (unless --yes), sends, prints the terminal's acknowledgement; a restart waits until the terminal answers again"},
        }},
        {"balance", BalanceCommand, {
            {"balance --port P", "the SIM account balance text (exit 1 when none comes within 12 s)"},
        }},
        {"key", KeyCommand, {
            {"key --port P", "the identifier of the key or tag at the terminal, as the \"ID\" buttons write it"},
        }},
        {"textlog", TextlogCommand, {
            {"textlog --port P [--seconds N] [-o F.txt]", "the terminal's text log, a line per piece, for N seconds or until Ctrl+C; -o: saved as the LOG window saves it"},
        }},
        {"update", UpdateCommand, {
            {"update check [--server URL] [--port P]", "ask the update server as a manual check does; the notification's title and rows as JSON (with --port the terminal's firmware and module too); exit 1 when the server did not answer"},
        }},
    };
    // Initialisation of a static local runs once and is thread-safe under C++11, so concurrent
    // first calls all see one fully built list.
    return commands;
}

// These lines are printed after the command forms, whether the help covers all families or one.
const QList<HelpLine>& CommonOptions()
{
    // The lines only document the options. Each command parses them itself through ParseCommand,
    // which adds the call options only when the command takes --port.
    static const QList<HelpLine> options = {
        {"--port P", "the terminal's serial port (a link to it names the same port)"},
        {"--modem M --dial NUMBER",
         "in place of --port P: a terminal far away, through a GSM data call the modem on port M dials as the CSD "
         "window does (NUMBER: digits, a + in front, at most 13 characters); hung up when the command ends"},
        {"--modem-baud B", "the modem port's speed, also the CONNECT speed expected (4800 to 921600; 9600)"},
        {"--attempts N", "dialling attempts on NO CARRIER (1 to 9; 3)"},
        {"--model M", "2611, 2612, 2614 or other: the model used where no terminal is connected"},
        {"-o PATH", "the output file; never one of the inputs"},
        {"--from T, --to T", "ISO 8601 date and time (2026-12-11T08:00:00), UTC unless it carries an offset (+03:00)"},
        {"--help", "this text; after a command, the forms of that command"},
        {"--version", "the program's version"},
    };
    // Same lifetime as the command table: one list, built on the first call.
    return options;
}

} // namespace orbel::cli
