/*
 * Builds the session's five parts once, from the constructor, and joins their signals to the
 * session's own. PortSearch and RestartFollower get no pointer to the session. They get lambdas
 * that open and close the terminal's port, check for a denied open and send the identity query, so
 * every probe and poll goes through openTerminalPort, closeTerminalPort and sendPacket. FileReads
 * and RestartFollower are built on the session's ReplyDispatch, which must already exist; the
 * constructor's initializer list makes it before this runs.
 */
#include "link/TerminalSession.h"

#include "link/ConfigTransfer.h"
#include "link/DataCall.h"
#include "link/FileReads.h"
#include "link/PortSearch.h"
#include "link/ReplyDispatch.h"
#include "link/Requests.h"
#include "link/RestartFollower.h"
#include "link/SerialComm.h"

namespace orbel {

// The parts know nothing of the session: each reports through its own
// signals, which are joined here to the session's signals and bookkeeping.
void TerminalSession::makeParts()
{
    m_dataCall = std::make_unique<DataCall>(m_realTimers);
    connect(m_dataCall.get(), &DataCall::debugLine, this, &TerminalSession::addDebugLine);
    connect(m_dataCall.get(), &DataCall::notice, this, &TerminalSession::notify);
    // Bytes from the data call enter feedBytes, the same parser input as the terminal's port, so
    // replies over a data call take the same routes. Unlike onPortData, this path does not raise
    // portDataArrived.
    connect(m_dataCall.get(), &DataCall::terminalData, this, &TerminalSession::feedBytes);
    connect(m_dataCall.get(), &DataCall::callStarted, this, &TerminalSession::onDataCallUp);
    connect(m_dataCall.get(), &DataCall::callEnded, this, &TerminalSession::onDataCallHungUp);
    // The last lambda is the probe. While the search is active, routeIdentity hands each complete
    // answer to recordAnswer together with the port being probed.
    m_search = std::make_unique<PortSearch>(PortSearch::Port{
        [this](const QString& name) { return openTerminalPort(name); },
        [this] { closeTerminalPort(); },
        [this] { return m_port->lastOpenError() == SerialComm::OpenError::PermissionDenied; },
        [this] { sendPacket(QueryRequest(kReplyIdent)); },
    });
    connect(m_search.get(), &PortSearch::listed, this, &TerminalSession::searchFinished);
    connect(m_search.get(), &PortSearch::restarted, this, &TerminalSession::searchRestarted);
    connect(m_search.get(), &PortSearch::passEmpty, this, &TerminalSession::searchPassEmpty);
    connect(m_search.get(), &PortSearch::portsMissing, this, &TerminalSession::searchPortsMissing);
    connect(m_search.get(), &PortSearch::portDenied, this, &TerminalSession::searchPortDenied);
    m_configTransfer = std::make_unique<ConfigTransfer>();
    connectConfigTransfer();
    // FileReads works on the same dispatch that the routes below are added to.
    m_fileReads = std::make_unique<FileReads>(*m_dispatch);
    connectFileReads();
    // The follower is parented to the session rather than held by a unique_ptr, so Qt deletes it
    // with the session. Its link polls with the identity query, reopens the port by its current
    // name and can mark the port open without opening it.
    m_restartFollower = new RestartFollower(
        RestartFollower::Link{
            [this] { sendPacket(QueryRequest(kReplyIdent)); },
            [this] { return dataCallUp(); },
            [this] { closeTerminalPort(); },
            [this] { return openTerminalPort(portName()); },
            [this] { m_flags.portOpen = true; },
        },
        m_dispatch->record(), this);
    // The follower hears of replies before anyone outside the session.
    connect(this, &TerminalSession::identityReceived, m_restartFollower, &RestartFollower::onIdentity);
    // Every raw block reaches the follower, after the parser has filed it; see onPortData.
    connect(this, &TerminalSession::portDataArrived, m_restartFollower, &RestartFollower::onData);
    connect(m_restartFollower, &RestartFollower::debugLine, this, &TerminalSession::addDebugLine);
    connect(m_restartFollower, &RestartFollower::finished, this, &TerminalSession::onRestartFollowed);
}

void TerminalSession::connectConfigTransfer()
{
    ConfigTransfer* transfer = m_configTransfer.get();
    connect(transfer, &ConfigTransfer::message, this, &TerminalSession::addMessage);
    connect(transfer, &ConfigTransfer::notice, this, &TerminalSession::notify);
    connect(transfer, &ConfigTransfer::sendRequested, this, [this](const QByteArray& payload) { sendPacket(payload); });
    connect(transfer, &ConfigTransfer::readStarted, this, &TerminalSession::configReadStarted);
    connect(transfer, &ConfigTransfer::progress, this, &TerminalSession::configProgress);
    connect(transfer, &ConfigTransfer::imageReceived, this, &TerminalSession::configImageReceived);
    // A write the terminal stored leads into followWriteRestart, which stops polling until the
    // follower reports the terminal back or gone.
    connect(transfer, &ConfigTransfer::writeStored, this, &TerminalSession::followWriteRestart);
    connect(transfer, &ConfigTransfer::finished, this, &TerminalSession::endTransfer);
}

void TerminalSession::connectFileReads()
{
    FileReads* reads = m_fileReads.get();
    connect(reads, &FileReads::message, this, &TerminalSession::addMessage);
    connect(reads, &FileReads::sendRequested, this, [this](const QByteArray& payload) { sendPacket(payload); });
    connect(reads, &FileReads::progress, this, &TerminalSession::fileReadProgress);
    connect(reads, &FileReads::failed, this, &TerminalSession::failFileRead);
    // This handles success only. A failed read reaches failFileRead through failed, which ends it
    // with ok false itself.
    connect(reads, &FileReads::finished, this, [this](Transfer read) { endTransfer(read, true); });
    connect(reads, &FileReads::downloadFinished, this, &TerminalSession::downloadFinished);
    connect(reads, &FileReads::fuelLimitsSaved, this, &TerminalSession::fuelLimitsFileSaved);
    connect(reads, &FileReads::errorLogComplete, this, [this](const QString& path) {
        // No further chunk is taken, but the link and the menus stay held until
        // the stall time-out ends the read, as "Запрос" and the menu wait for it.
        m_transfers.end(Transfer::ErrorLog);
        emit errorLogReceived(path);
    });
}

} // namespace orbel
