// Writes a seed corpus of real inputs for every fuzz target: the reset images
// of each model, event logs, the error log and an acceleration profile as the
// terminal stores them, version lists as the update server holds them, and the
// bytes of every reply family the simulated terminal sends. Long runs start
// from these and so reach the real sizes and code paths at once.
//
// Usage: fuzz_seeds OUTDIR   (one sub-folder per fuzz target)
#include "config/io/ConfigImage.h"
#include "config/io/ImageCodec.h"
#include "config/model/ModelViews.h"
#include "config/model/ResetDefaults.h"
#include "config/model/SettingsForm.h"
#include "config/io/SettingsJson.h"
#include "config/model/SettingsModel.h"
#include "core/Prompts.h"
#include "core/SaveFile.h"
#include "link/Packet.h"
#include "link/ReplyRecord.h"
#include "sim/BlackBox.h"
#include "sim/DeviceFiles.h"
#include "sim/PacedWriter.h"
#include "sim/Scheduler.h"
#include "sim/StatusReplies.h"
#include "sim/TerminalDevice.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTextStream>

#include <algorithm>
#include <functional>
#include <utility>

namespace {

using Seeds = QList<std::pair<QString, QByteArray>>;

// Start time handed to every simulated terminal, error log, profile and event log here. The
// interval request and the event log boxes are built as offsets from it, so they are fixed numbers
// rather than readings of the clock.
constexpr std::uint32_t kStart = 1'700'000'000;
// Big enough for a few records, a whole image and a configuration in chunks.
constexpr qsizetype kMaxSeed = 24 * 1024;

// Prompts that show nothing and answer every question with false, so a reset to defaults can run
// with no desktop and no user.
class SilentPrompts : public orbel::Prompts {
public:
    void warning(const QString&, const QString&) override {}
    void information(const QString&, const QString&) override {}
    bool question(const QString&, const QString&) override { return false; }
};

// Collects every byte the simulated terminal sends, ignoring the int arguments; dropQueued
// discards nothing. take() hands back what has gathered since the last call and empties the
// buffer, so each request family gets only its own replies.
class Capture : public orbel::sim::ByteSink {
public:
    void send(const QByteArray& bytes, int) override { bytes_ += bytes; }
    void dropQueued(int) override {}
    QByteArray take() { return std::exchange(bytes_, {}); }

private:
    QByteArray bytes_;
};

// Each name serves both as the seed name suffix and as the model text SmallTerminal passes to the
// simulator.
const QList<std::pair<QString, orbel::TerminalModel>> kModels = {
    {"2611", orbel::TerminalModel::M2611},
    {"2612", orbel::TerminalModel::M2612},
    {"2614", orbel::TerminalModel::M2614},
    {"other", orbel::TerminalModel::Other},
};

// Lowest byte first: 0x01020304 gives the bytes 04 03 02 01.
QByteArray U32(std::uint32_t v)
{
    QByteArray bytes;
    for (int k = 0; k < 4; ++k)
        bytes += char((v >> (8 * k)) & 0xFF);
    return bytes;
}

// Each value keeps only its low eight bits, so 0x1FF becomes 0xFF.
QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (int v : values)
        bytes += char(v);
    return bytes;
}

// The reset values go through a form onto a fresh model, and that model is encoded into a zeroed
// image. The whole image is copied out, byte for byte, as a config image seed.
QByteArray DefaultImage(orbel::TerminalModel terminal)
{
    orbel::config::SettingsModel model;
    SilentPrompts prompts;
    orbel::config::SettingsForm form(model, prompts);
    orbel::config::ResetToDefaults(form, terminal, QString());
    orbel::config::ConfigImage image{};
    orbel::config::EncodeConfigImage(model, image, terminal);
    return QByteArray(reinterpret_cast<const char*>(image.data()), qsizetype(image.size()));
}

// Every request the program sends, named by its family, as request payloads.
QList<std::pair<QString, QList<QByteArray>>> Requests(const QByteArray& image)
{
    // The image goes out in 1000-byte chunks, each behind two bytes, and only the last chunk's
    // second byte differs. A 2500-byte image gives chunks at 0, 1000 and 2000, the last holding
    // 500 bytes; an empty image gives no chunk.
    QList<QByteArray> write;
    for (qsizetype at = 0; at < image.size(); at += 1000) {
        const bool last = at + 1000 >= image.size();
        write.append(Bytes({0x03, last ? 0x81 : 0x01}) + image.mid(at, 1000));
    }
    // Each family becomes one seed, with all of its requests sent in a row. log_text sends two
    // requests and config_write sends every chunk.
    return {
        {"identity", {Bytes({0x01, 0x81})}},
        {"modules", {Bytes({0x01, 0x83})}},
        {"live_state", {Bytes({0x01, 0x84})}},
        {"key_id", {Bytes({0x01, 0x86})}},
        {"balance", {Bytes({0x01, 0x87})}},
        {"can_values", {Bytes({0x01, 0x92})}},
        {"log_text", {Bytes({0x01, 0x91, 0x01}), Bytes({0x01, 0x91, 0x00})}},
        {"config_read", {Bytes({0x02, 0x01})}},
        {"raw_files", {Bytes({0x02, 0x02})}},
        {"profiles", {Bytes({0x02, 0x03})}},
        {"error_log", {Bytes({0x02, 0x05})}},
        {"ephemerides", {Bytes({0x02, 0x06})}},
        {"fuel_limits", {Bytes({0x02, 0x07})}},
        {"config_write", write},
        {"bad_write", {Bytes({0x03, 0x8F, 0x00})}},
        {"restart", {Bytes({0x04, 0x00, 0x04})}},
        {"event_log", {Bytes({0x07, 0x01}) + U32(0) + U32(0)}},
        {"event_log_interval", {Bytes({0x07, 0x01}) + U32(kStart + 60) + U32(kStart + 240)}},
        {"images", {Bytes({0x07, 0x02}) + U32(0) + U32(0)}},
        {"can_program", {Bytes({0x08, 0x05, 0x00})}},
        {"can_scan", {Bytes({0x09})}},
    };
}

// Small counts of records, images, profiles and raw files keep each reply stream short. The
// restart silence and the log interval are no longer than the 150 ms the replies are given per
// request.
orbel::sim::TerminalOptions SmallTerminal(const QString& model)
{
    orbel::sim::TerminalOptions options;
    options.model = model;
    options.baud = 0;
    options.startTime = kStart;
    options.records = 6;
    options.images = 2;
    options.profiles = 1;
    options.rawFiles = 1;
    options.restartSilenceMs = 10;
    options.logIntervalMs = 100;
    return options;
}

// The reply stream the simulated terminal sends for each request family.
Seeds ReplyStreams(const QString& model)
{
    // With the manual clock, time moves only through advanceMs, so the replies to each family are
    // in the capture before take() is called.
    orbel::sim::Scheduler clock(orbel::sim::Scheduler::Clock::Manual);
    Capture capture;
    orbel::sim::TerminalDevice device(SmallTerminal(model), clock);
    device.setSink(&capture);
    Seeds seeds;
    for (const auto& [family, requests] : Requests(device.configImage())) {
        for (const QByteArray& request : requests) {
            // Each request is framed as a packet and followed by 150 ms of simulated time. After
            // the family, another 100 ms passes before its bytes are taken.
            device.receive(orbel::FramePacket(request));
            clock.advanceMs(150);
        }
        clock.advanceMs(100);
        seeds.append({family + "_" + model, capture.take()});
    }
    return seeds;
}

// The parser target reads a control byte before each piece: 0x3F passes 63
// bytes through as they are.
QByteArray AsParserInput(const QByteArray& stream)
{
    // A 100-byte stream gives two pieces: 0x3F and 63 bytes, then 0x3F and the last 37 bytes
    // padded with 26 zero bytes, 128 bytes in all.
    QByteArray input;
    for (qsizetype at = 0; at < stream.size(); at += 63)
        input += char(0x3F) + stream.mid(at, 63).leftJustified(63, '\0');
    return input;
}

// The simulator target's well-framed mode: 1, then length-prefixed requests.
QByteArray AsSimInput(const QList<QByteArray>& requests)
{
    // Each request is preceded by its length, low byte first, so a 300-byte request carries 0x2C
    // then 0x01.
    QByteArray input(1, char(1));
    for (const QByteArray& r : requests)
        input += char(r.size() & 0xFF) + char(r.size() >> 8) + r;
    return input;
}

// Frames of a reply stream, without their packet envelope.
QList<QByteArray> Payloads(const QByteArray& stream)
{
    // Each frame is read as a header with a 16-bit length, low byte first, at offsets 4 and 5,
    // then the payload from offset 6, then two more bytes. A length of 3 takes bytes 6 to 8 and
    // moves on to offset 11. A tail shorter than 8 bytes is dropped, and a length that runs past
    // the end gives a shorter payload through mid.
    QList<QByteArray> payloads;
    for (qsizetype at = 0; at + 8 <= stream.size();) {
        const auto length = qsizetype(std::uint8_t(stream[at + 4]) | (std::uint8_t(stream[at + 5]) << 8));
        payloads.append(stream.mid(at + 6, length));
        at += 8 + length;
    }
    return payloads;
}

// What `config dump` prints for the reset image, cut to its first settings to fit a seed.
QByteArray SettingsDocument(orbel::TerminalModel terminal, qsizetype count)
{
    // The reset image is read back into a model given the terminal's view first, as for an image
    // from the terminal.
    const QByteArray bytes = DefaultImage(terminal);
    orbel::config::ConfigImage image{};
    std::copy(bytes.begin(), bytes.end(), image.begin());
    orbel::config::SettingsModel model;
    orbel::config::ApplyModelView(model, terminal, QString());
    orbel::config::ApplyConfigImage(model, image, terminal);
    QJsonObject json = orbel::config::SettingsToJson(model, QStringLiteral("other"), terminal);
    const QJsonObject all = json.value("settings").toObject();
    QJsonObject settings;
    // QJsonObject keeps its keys sorted, so the count settings kept are the alphabetically first
    // ones.
    for (auto it = all.begin(); it != all.end() && settings.size() < count; ++it)
        settings.insert(it.key(), it.value());
    json.insert("settings", settings);
    return QJsonDocument(json).toJson(QJsonDocument::Indented);
}

std::map<QString, Seeds> AllSeeds()
{
    std::map<QString, Seeds> seeds;
    for (const auto& [name, terminal] : kModels)
        seeds["fuzz_config_image"].append({"defaults_" + name, DefaultImage(terminal)});

    seeds["fuzz_settings_document"].append({"dump", SettingsDocument(orbel::TerminalModel::Other, 150)});
    // The same key appears twice, the second time spelled with a JSON escape, so the two match
    // only after unescaping. Inside canTable there is an empty object in a nested array.
    seeds["fuzz_settings_document"].append(
        {"names_twice", QByteArray(R"({"settings": {"CourseEdit": "10", "Course\u0045dit": "9\"0"}, "canTable": [[{}]]})")});

    seeds["fuzz_error_log"].append({"error_log", orbel::sim::ErrorLogText(kStart)});
    for (const int number : {1, 2, 3})
        seeds["fuzz_accel_profile"].append({QStringLiteral("profile_%1").arg(number), orbel::sim::AccelProfile(number, kStart, 7 * number)});

    // The first line is the current version, the rest a list as the update server holds it.
    seeds["fuzz_version_lists"].append({"program", QByteArray("2.3.55\n2.3.55\r\n2.4.0\r\n")});
    seeds["fuzz_version_lists"].append({"firmware", QByteArray("1.23 2.1\n20:2.00\r\n21:1.23\r\n21:1.30\r\n")});
    seeds["fuzz_version_lists"].append({"modules", QByteArray("CSM23 1.05\nCSM23:1.06\r\n2:3.04\r\n2:0.07\r\n")});

    // One, three and forty records, so the reader meets a single record, a few, and a long log.
    for (const int count : {1, 3, 40}) {
        const orbel::sim::BlackBox box(count, kStart + 60 * std::uint32_t(count), kStart);
        seeds["fuzz_eventlog"].append({QStringLiteral("records_%1").arg(count), box.select(0, 0)});
    }

    for (const auto& [model, terminal] : kModels) {
        for (const auto& [family, stream] : ReplyStreams(model)) {
            seeds["fuzz_parser"].append({family, AsParserInput(stream)});
            for (const QByteArray& payload : Payloads(stream)) {
                // An empty payload is read as code 0 instead of reading past its end. The first
                // byte picks the target, and the seed is the payload without that byte.
                const auto code = payload.isEmpty() ? 0 : std::uint8_t(payload[0]);
                if (code == orbel::kReplyIdent)
                    seeds["fuzz_identity"].append({family, payload.mid(1)});
                else if (code == orbel::kReplyCanScan)
                    seeds["fuzz_can_scan"].append({family, payload.mid(1)});
                else if (code == orbel::kReplyCanValues)
                    seeds["fuzz_can_converter"].append({family, payload.mid(1)});
                else if (code == orbel::kReplyTelemetry1 || code == orbel::kReplyTelemetry2)
                    seeds["fuzz_telemetry"].append({family, payload.mid(1)});
            }
        }
    }

    // This device is only asked for its config image, so the write chunks match a real image of
    // that model.
    orbel::sim::Scheduler clock(orbel::sim::Scheduler::Clock::Manual);
    const orbel::sim::TerminalDevice device(SmallTerminal("2611"), clock);
    QList<QByteArray> every;
    for (const auto& [family, requests] : Requests(device.configImage())) {
        seeds["fuzz_sim_requests"].append({family, AsSimInput(requests)});
        every += requests;
    }
    // Every request of every family in one input, in the order of Requests.
    seeds["fuzz_sim_requests"].append({"every_request", AsSimInput(every)});
    // Leading byte 2 instead of 1, followed by command lines each ended by a carriage return.
    seeds["fuzz_sim_requests"].append({"modem", QByteArray(1, char(2)) + "AT\rATE0\rAT+CBST=71,0,1\rATD+79161234567\r"});
    return seeds;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Exit code 2 means wrong usage and 1 means a folder or file could not be written.
    if (argc != 2) {
        QTextStream(stderr) << "usage: fuzz_seeds OUTDIR\n";
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    // std::map walks the targets in name order. mkpath also succeeds when the folder already
    // exists.
    for (const auto& [target, seeds] : AllSeeds()) {
        if (!out.mkpath(target)) {
            QTextStream(stderr) << "cannot create " << out.filePath(target) << '\n';
            return 1;
        }
        for (const auto& [name, bytes] : seeds) {
            // A family that drew no reply gives an empty seed and no file.
            if (bytes.isEmpty())
                continue;
            const QString path = out.filePath(target + "/" + name);
            QString error;
            // Seeds longer than kMaxSeed are cut to it, not skipped. The first failed write stops
            // the run.
            if (!orbel::SaveWhole(path, bytes.left(kMaxSeed), &error)) {
                QTextStream(stderr) << "cannot write " << path << ": " << error << '\n';
                return 1;
            }
        }
    }
    return 0;
}
