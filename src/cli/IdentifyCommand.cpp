/*
 * Reads the terminal's identity and prints it as indented JSON. With a data call given on the
 * command line, QueryIdentity identifies through a TransferRun session. Otherwise it opens the
 * port itself, sends one ident query and waits in a local event loop until a ReplyDispatch route
 * marks the answer. A failure comes back as an empty optional with a message in *error; an empty
 * message means a signal stopped the wait.
 */
#include "cli/CallOptions.h"
#include "cli/CliCommands.h"
#include "cli/CliSupport.h"
#include "cli/InterruptWatch.h"
#include "cli/QueryIdentity.h"
#include "cli/TransferRun.h"

#include "link/Identity.h"
#include "link/Packet.h"
#include "link/ReplyDispatch.h"
#include "link/Requests.h"
#include "link/SerialComm.h"
#include "link/TerminalSession.h"

#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>
#include <QTimer>

namespace orbel::cli {
namespace {

constexpr int kAnswerWaitMs = 2000;
constexpr qint32 kTerminalBaud = 115200;

QJsonObject IdentityJson(const Identity& identity)
{
    // The id and mileage are converted to qint64, the integer type QJsonValue takes.
    return QJsonObject{
        {"type", identity.type},
        {"id", qint64(identity.id)},
        {"hw", identity.hardware},
        {"sw", identity.software},
        {"gnss", identity.gnss},
        {"gsm", identity.gsm},
        {"imei", identity.imei},
        {"mileage", qint64(identity.mileage)},
    };
}

// Through the data call: the session identifies the terminal as it does in
// the window, with the call's limits, and the call is hung up afterwards.
std::optional<Identity> QueryIdentityThroughCall(QString* error)
{
    TransferRun run({});
    if (!run.identify(error))
        return std::nullopt;
    const Identity identity = run.session().identity();
    run.close();
    return identity;
}

} // namespace

std::optional<Identity> QueryIdentity(const QString& portName, QString* error)
{
    if (portName.isEmpty() && GivenCall())
        return QueryIdentityThroughCall(error);
    SerialComm port;
    if (!port.open(portName, kTerminalBaud)) {
        *error = QStringLiteral("Не удается подключиться к устройству!");
        return std::nullopt;
    }

    OperationFlags flags;
    const TransferState transfers;
    // A fresh flags and transfer state, since this dispatch serves only the one ident reply.
    ReplyDispatch dispatch(flags, transfers);
    QEventLoop loop;
    bool answered = false;
    dispatch.addRoute(kReplyIdent, [&] {
        answered = true;
        loop.quit();
    });
    QObject::connect(&port, &SerialComm::dataAvailable, &dispatch, &ReplyDispatch::receive);
    // A vanished device cannot answer any more.
    QObject::connect(&port, &SerialComm::errorOccurred, &loop, [&] {
        if (!port.isOpen())
            loop.quit();
    });
    // The loop ends on whichever comes first: the ident route, the port closing after an error,
    // this 2000 ms timer, or a signal.
    QTimer::singleShot(kAnswerWaitMs, &loop, &QEventLoop::quit);
    bool interrupted = false;
    const StopOnInterrupt stop([&] {
        interrupted = true;
        loop.quit();
    });

    // The request is written only after the route, the error watch, the timer and the stop are in
    // place, so an early reply or signal finds its handler.
    port.write(FramePacket(QueryRequest(kReplyIdent)));
    loop.exec();
    port.close();
    if (interrupted) {
        error->clear();
        return std::nullopt;
    }
    if (!answered) {
        *error = QStringLiteral("Устройство не отвечает!");
        return std::nullopt;
    }
    // An answer came, but the received ident bytes fall short; the message quotes identLength and
    // the received size.
    if (!IdentityComplete(dispatch.record())) {
        *error = QStringLiteral("Неполный ответ устройства: %1 байт из %2")
                     .arg(dispatch.record().identLength)
                     .arg(dispatch.record().ident.size());
        return std::nullopt;
    }
    return DecodeIdentity(dispatch.record().ident);
}

int IdentifyCommand(const QStringList& args)
{
    QString problem;
    auto parsed = ParseCommand(args, {"--port"}, {}, 0, false, {}, problem);
    // Without a data call, exactly one --port value is required. With a call, the port may be left
    // out, and the empty value makes QueryIdentity use the call.
    if (parsed && !GivenCall() && parsed->values.value(QStringLiteral("--port")).size() != 1) {
        problem = QStringLiteral("one --port P is required");
        parsed.reset();
    }
    if (!parsed)
        return UsageError(QStringLiteral("identify"), problem);

    QString error;
    const auto identity = QueryIdentity(parsed->value(QStringLiteral("--port")), &error);
    if (!identity)
        return error.isEmpty() ? kInterruptedStatus : Fail(error);
    QTextStream(stdout) << QJsonDocument(IdentityJson(*identity)).toJson(QJsonDocument::Indented);
    return 0;
}

} // namespace orbel::cli
