#pragma once

#include <QObject>

class QSocketNotifier;

namespace orbel::app {

// SIGINT, SIGTERM and SIGHUP end the desktop program as leaving its event
// loop does, so it cleans up after itself (its temporary files) as on a normal
// exit. A second signal ends it at once.
class QuitOnSignals : public QObject {
    Q_OBJECT
public:
    explicit QuitOnSignals(QObject* parent = nullptr);
    ~QuitOnSignals() override;

private:
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace orbel::app
