#pragma once

#include "core/Prompts.h"
#include "update/VersionLists.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <array>
#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

namespace orbel {
class ProgramSettingsStore;
}

namespace orbel::update {

enum UpdateRow { ProgramRow = 0, TerminalRow = 1, ModuleRow = 2 };
inline constexpr int kUpdateRows = 3;

// Each row's product key (command line) and caption (notification window).
struct UpdateRowText {
    const char* product;
    const char* caption;
};
inline constexpr std::array<UpdateRowText, kUpdateRows> kUpdateRowTexts{{
    {"program", "Программа конфигуратора версия"},
    {"terminal", "Обновление ПО терминала версия"},
    {"module", "Обновление ПО приемника версия"},
}};
// A row without an update shows this in place of its file.
inline const QString kNoUpdateText = QStringLiteral("отсутствует");

struct UpdateRecord {
    bool available = false;
    QString current;    // the installed version compared
    QString newVersion; // shown to the user
    QString fileName;   // shown as the link
    QString link;       // path on the update server
};

// What the terminal's identity says, as the information panel shows it
// ("---" when no terminal is connected).
struct TerminalVersions {
    QString type;
    QString hardware;
    QString software;
    QString gnss;
};

// The notification: title and the three rows (shown when any is available).
struct UpdateResult {
    QString title;
    bool reachable = false;
    bool anyAvailable = false;
    std::array<UpdateRecord, kUpdateRows> records;
    QUrl server; // base address the links are relative to
};

inline const QString kTitleAvailable = QStringLiteral("Доступно обновление!");
inline const QString kTitleNone = QStringLiteral("Обновления отсутствуют!");
inline const QString kTitleFailed = QStringLiteral("Ошибка обновления!");
inline const QString kNoServerText =
    QStringLiteral("Адрес сервера обновлений не задан: проверка обновлений отключена.");

// A path of the update server as a full address.
QUrl FullLink(const QUrl& server, const QString& path);

// Connect and read limits of every request, in milliseconds.
inline constexpr int kRequestTimeoutMs = 1000;
// The whole of one request, however slowly the server keeps sending: a check
// makes at most four (the server, the program, firmware and module lists),
// so it ends within kCheckDeadlineMs.
inline constexpr int kRequestDeadlineMs = 3000;
inline constexpr int kCheckDeadlineMs = 4 * kRequestDeadlineMs;
// A version list is a few lines; anything longer is not one.
inline constexpr qint64 kMaxListBytes = 64 * 1024;
// Main-timer ticks after arming before the automatic check starts.
inline constexpr int kArmedTicks = 10;

// The update check: which products to check, the automatic check armed when
// the connection dialog closes, the requests (asynchronous, on the calling
// thread) and the comparisons. The notification is left to whoever shows it.
class UpdateCheck : public QObject {
    Q_OBJECT
public:
    UpdateCheck(ProgramSettingsStore& settings, QString programVersion, QObject* parent = nullptr);
    ~UpdateCheck() override;

    // Read when a check starts.
    void setTerminalVersions(std::function<TerminalVersions()> versions);
    // "now" for the period and the stored last-check date (tests).
    void setClock(std::function<QDateTime()> clock);

    // The connection dialog closed (connected or not). True when the main
    // timer should be started for the check.
    bool arm(bool connected);
    // One main-timer tick. True when the check started on this tick; the
    // main timer then stops if no terminal port is open.
    bool tick();
    // "Проверить обновление": everything, with the result shown in any case.
    void checkNow();

    bool pending() const { return m_pending; }
    bool running() const { return m_running; }
    const std::array<UpdateRecord, kUpdateRows>& records() const { return m_records; }

    // The update server from the settings: empty (with the reason) when it
    // is unset or not an http or https address.
    static QUrl ServerUrl(const QString& text, QString* error = nullptr);

signals:
    // The result step ran: show the notification.
    void resultReady(const orbel::update::UpdateResult& result);
    // A check ended, whether or not anything was shown.
    void finished(bool reachable);
    // Something the user asked for cannot be done (no server set).
    void notice(const orbel::Notice& notice);

private:
    void start();
    void setUpProxy();
    void head(const QUrl& url, std::function<void(bool)> done);
    void get(const QString& path, std::function<void(const QString&)> done);
    void send(QNetworkReply* reply, std::function<void(QNetworkReply*)> done);
    void checkProgram();
    void checkFirmware();
    void checkModule();
    void conclude();
    void abortRequests();

    ProgramSettingsStore& m_settings;
    QString m_programVersion;
    std::function<TerminalVersions()> m_terminal;
    std::function<QDateTime()> m_clock;
    QNetworkAccessManager* m_network;

    bool m_selectProgram = false;
    bool m_programCheckedThisRun = false;
    bool m_selectFirmware = false;
    bool m_manual = false;
    bool m_pending = false;
    int m_ticks = 0;

    bool m_running = false;
    quint64 m_generation = 0;
    bool m_reachable = false;
    QUrl m_server;
    TerminalVersions m_versions;
    double m_hardware = 0;
    std::array<UpdateRecord, kUpdateRows> m_records;
    QList<QPointer<QNetworkReply>> m_replies;
};

} // namespace orbel::update

Q_DECLARE_METATYPE(orbel::update::UpdateResult)
