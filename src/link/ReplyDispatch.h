#pragma once

#include "core/Prompts.h"
#include "link/OperationFlags.h"
#include "link/TransferState.h"
#include "link/PacketParser.h"
#include "link/ReplyRecord.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace orbel {

// The single entry for received bytes (ReceiveByte): owns the parser and the
// reply record, and routes each completed reply through a table. For one
// code, the handlers of this class run first, then the plugged-in routes in
// the order they were added; routes check the operation flags themselves.
// Bytes handed in while a block is being routed (from a route, or an event
// loop a route runs) wait behind it, so replies are always parsed in the
// order their bytes arrived.
// A key identifier request whose answer goes to no edit, only to keyIdReceived.
inline constexpr int kKeyIdTextOnly = -1;

class ReplyDispatch : public QObject {
    Q_OBJECT
public:
    using Action = std::function<void()>;

    // What the acknowledgement and balance handling asks of their owners.
    struct Callbacks {
        Action byteReceived;         // clears the link-loss counter
        Action firmwareChunkAccepted; // 03 00 while a firmware update runs
        Action configChunkAccepted;  // 03 00 while a configuration write is pending
        Action fuelLimitsChunkAccepted; // 03 00 while a fuel limits upload runs
        Action firmwareSignal;       // 03 04 while a firmware update runs
    };

    ReplyDispatch(OperationFlags& flags, const TransferState& transfers, QObject* parent = nullptr);

    void setCallbacks(Callbacks callbacks) { m_callbacks = std::move(callbacks); }
    void addRoute(std::uint8_t code, Action route);

    void receive(const QByteArray& block);

    const ReplyRecord& record() const { return m_record; }
    std::uint32_t droppedPackets() const { return m_parser.droppedPackets(); }

    // The identifier edit the next key identifier reply goes to: 1 to 4 the
    // iButton key edits, 5 to 7 the identification sensor edits,
    // kKeyIdTextOnly the text alone (no edit); 0 none.
    void setIdTarget(int target) { m_idTarget = target; }
    int idTarget() const { return m_idTarget; }

signals:
    // A line of the main message list.
    void message(const QString& line);
    void debugLine(const QString& line);
    void keyIdReceived(int target, const QString& text);
    // A report for the user (acknowledged service commands, refusals, balance).
    void notice(const orbel::Notice& notice);
    // A pending service command (its bit of 04 00 ff) was answered: done
    // (ok) or failed, with the text of its notice.
    void serviceCommandReported(int bit, bool ok, const QString& text);
    // Any acknowledgement of group 4, after the reports it made.
    void serviceAcknowledged(int result);
    // The balance answer while one was asked for.
    void balanceReceived(const QString& text);

private:
    void receiveByte(std::uint8_t byte);
    void route(int code);
    void handleAck();
    void handleKeyId();
    void handleBalance();

    OperationFlags& m_flags;
    const TransferState& m_transfers;
    ReplyRecord m_record;
    PacketParser m_parser{m_record};
    Callbacks m_callbacks;
    std::array<std::vector<Action>, 256> m_routes;
    int m_idTarget = 0;
    QByteArray m_backlog;
    bool m_receiving = false;
};

// The key identifier as sixteen upper-case hex digits, most significant first.
QString KeyIdText(const ReplyRecord& record);
// The balance slot's text up to its first zero byte.
QString BalanceText(const ReplyRecord& record);

} // namespace orbel
