#pragma once

#include <QObject>
#include <QString>

#include <functional>

namespace orbel {

struct ReplyRecord;

// Follows the connected terminal through a restart, one step per main tick
// (the session ticks it while it is active):
// - the terminal itself: polls the identity until three ticks in a row pass
//   without an answer, then closes its port and reopens it every tick until
//   the terminal sends anything (at most 30 ticks); a terminal that answers
//   again after a poll went unanswered restarted quickly and is back;
// - a GNSS or RTK module installing its firmware: polls the identity until
//   the module reports a version.
// The caller keeps linkReady clear meanwhile, so the session neither polls
// nor counts the silence as a lost link.
class RestartFollower : public QObject {
    Q_OBJECT
public:
    enum class Phase { Idle, AwaitSilence, Reconnect, ModuleVersion };

    static constexpr int kSilentTicks = 3;
    static constexpr int kReconnectTicks = 30;

    // What the follower does with the terminal's link, which its owner keeps.
    struct Link {
        // Sends the identity query.
        std::function<void()> askIdentity;
        // Whether a data call carries the link (its port stays open).
        std::function<bool()> callUp;
        std::function<void()> closePort;
        // Opens the terminal's port again; false when it does not open yet.
        std::function<bool()> reopenPort;
        // The terminal sent something on the reopened port.
        std::function<void()> portAlive;
    };

    // Reads the module version from the identity in `replies`.
    RestartFollower(Link link, const ReplyRecord& replies, QObject* parent = nullptr);

    // answeringLimit > 0: a terminal still answering after that many polls
    // did not restart and counts as back (a configuration write); 0 waits
    // for the silence however long it answers (a firmware update).
    void followTerminal(int answeringLimit = 0);
    // The module's version is read from the identity only after more than
    // firstRead polls; with none by limit polls the module counts as failed.
    void followModule(int firstRead, int limit);
    void stop();
    // Ends an active follow as failed (a different device answered).
    void abandon();

    bool active() const { return m_phase != Phase::Idle; }
    Phase phase() const { return m_phase; }
    // The module version the last module follow ended with (empty: failed).
    QString moduleVersion() const { return m_moduleVersion; }

    void tick();
    // An identity reply of the terminal, and any block from its port.
    void onIdentity();
    void onData();

signals:
    // A line for the debug window.
    void debugLine(const QString& line);
    // The terminal answers again (true), or did not within the limit (false);
    // for a module: it reported a version (true) or never did (false).
    void finished(bool ok);

private:
    void finish(bool ok);

    Link m_link;
    const ReplyRecord& m_replies;
    Phase m_phase = Phase::Idle;
    int m_ticks = 0;
    int m_polls = 0;
    int m_firstRead = 0;
    int m_limit = 0;
    int m_answeringLimit = 0;
    QString m_moduleVersion;
};

} // namespace orbel
