/*
 * Runs an update check as a chain of network requests: arm() with tick(), or checkNow(), chooses
 * what to look for, and start() resets the records, checks the server address, sets the proxy and
 * sends a HEAD probe. If the probe succeeds, checkProgram, checkFirmware and checkModule each
 * fetch a list or pass straight to the next step, and every path ends in conclude(). conclude()
 * may emit resultReady and always emits finished. send() tracks every reply and tags its handler
 * with m_generation, so abortRequests() stops a running chain before any further callback runs.
 */
#include "update/UpdateCheck.h"

#include "core/TerminalModel.h"
#include "program_settings/ProgramSettingsStore.h"

#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <algorithm>

Q_LOGGING_CATEGORY(lcUpdate, "orbelconf.update", QtWarningMsg)

namespace orbel::update {

namespace {

// "192.168.001.010" as a host address: the groups' leading zeros would
// otherwise read as octal.
QString ProxyHost(QString address)
{
    address.replace(u' ', u'0');
    const QStringList groups = address.split(u'.');
    // Host names and anything else without exactly four dotted groups are returned with only the
    // spaces replaced.
    if (groups.size() != 4)
        return address;
    QStringList numbers;
    for (const QString& g : groups) {
        bool ok = false;
        const int n = g.toInt(&ok);
        // One group that is not a number from 0 to 255 leaves the whole address unrounded.
        if (!ok || n < 0 || n > 255)
            return address;
        numbers << QString::number(n);
    }
    return numbers.join(u'.');
}

} // namespace

QUrl FullLink(const QUrl& server, const QString& path)
{
    QUrl url = server;
    QString base = server.path();
    while (base.endsWith(u'/'))
        base.chop(1);
    url.setPath(base + path);
    return url;
}

UpdateCheck::UpdateCheck(ProgramSettingsStore& settings, QString programVersion, QObject* parent)
    : QObject(parent)
    , m_settings(settings)
    , m_programVersion(std::move(programVersion))
    , m_clock([] { return QDateTime::currentDateTime(); })
    , m_network(new QNetworkAccessManager(this))
{
    // Registration lets UpdateResult be passed through queued signal connections.
    qRegisterMetaType<UpdateResult>();
}

UpdateCheck::~UpdateCheck()
{
    // Aborting makes the replies finish; the generation bump makes their handlers return before
    // any chained step runs.
    abortRequests();
}

void UpdateCheck::setTerminalVersions(std::function<TerminalVersions()> versions)
{
    m_terminal = std::move(versions);
}

void UpdateCheck::setClock(std::function<QDateTime()> clock)
{
    m_clock = std::move(clock);
}

// Returns an empty QUrl on any failure, and start() relies on that; the scheme is compared
// case-insensitively.
QUrl UpdateCheck::ServerUrl(const QString& text, QString* error)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        if (error)
            *error = kNoServerText;
        return {};
    }
    const QUrl url(trimmed, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != u"http" && scheme != u"https")) {
        if (error)
            *error = QStringLiteral("Адрес сервера обновлений должен начинаться с http:// или https://: %1")
                         .arg(trimmed);
        return {};
    }
    return url;
}

bool UpdateCheck::arm(bool connected)
{
    // An automatic check looks for the program only if autoUpdate is set, and for firmware only
    // with a terminal connected.
    m_ticks = 0;
    m_manual = false;
    m_selectProgram = m_settings.values().autoUpdate;
    m_selectFirmware = connected;
    const bool wasPending = m_pending;
    m_pending = true;
    // With a terminal the main timer runs already; without one it is started
    // only for a check that was armed before.
    return !connected && wasPending;
}

// Counts calls after arm(); the check starts on the call made with m_ticks equal to kArmedTicks,
// and only that call returns true.
bool UpdateCheck::tick()
{
    if (!m_pending)
        return false;
    bool started = false;
    if (m_ticks >= kArmedTicks) {
        m_pending = false;
        started = true;
        start();
    }
    ++m_ticks;
    return started;
}

// A manual check selects everything, skips the delay and always reports its outcome, including
// errors.
void UpdateCheck::checkNow()
{
    m_ticks = 0;
    m_pending = false;
    m_selectProgram = true;
    m_selectFirmware = true;
    m_manual = true;
    start();
}

void UpdateCheck::start()
{
    // Earlier replies are aborted first so they cannot write into the records reset next.
    abortRequests();
    for (UpdateRecord& r : m_records)
        r = UpdateRecord{};
    const ProgramSettingsValues& s = m_settings.values();
    // An automatic check looks for the program once a run at most: every
    // connection arms one, and "При каждом запуске" means each start.
    if (m_selectProgram)
        m_selectProgram =
            !m_programCheckedThisRun && ProgramCheckDue(s.autoUpdate, s.timeUpdate, s.dateTimeLastUpdate, m_clock());
    // Only an automatic check uses up the once-per-run allowance, so a later manual check is still
    // possible.
    if (m_selectProgram && !m_manual)
        m_programCheckedThisRun = true;
    // A filled current version is what makes checkProgram query the list; a manual check always
    // includes the program, even when no automatic check is due.
    if (m_selectProgram || m_manual)
        m_records[ProgramRow].current = m_programVersion;
    m_versions = m_selectFirmware && m_terminal ? m_terminal() : TerminalVersions{};
    m_hardware = 0;
    if (m_selectFirmware) {
        m_records[TerminalRow].current = CurrentFirmwareVersion(m_versions.software);
        m_records[ModuleRow].current = CurrentModuleVersion(m_versions.gnss);
    }

    QString error;
    m_server = ServerUrl(s.updateServer, &error);
    // With a bad address no resultReady is sent; only a manual check shows the warning.
    if (m_server.isEmpty()) {
        qCDebug(lcUpdate) << "no check:" << error;
        if (m_manual)
            emit notice(Notice::warning(error));
        emit finished(false);
        return;
    }
    setUpProxy();
    m_running = true;
    m_reachable = false;
    // The HEAD probe tests whether the server is reachable; on failure conclude() gets records
    // that hold only the current versions.
    head(m_server, [this](bool ok) {
        m_reachable = ok;
        if (!ok) {
            conclude();
            return;
        }
        // The hardware number is derived only when a firmware or module list will be queried.
        if (!m_records[TerminalRow].current.isEmpty() || !m_records[ModuleRow].current.isEmpty())
            m_hardware = HardwareNumber(m_versions.hardware);
        checkProgram();
    });
}

void UpdateCheck::setUpProxy()
{
    const ProgramSettingsValues& s = m_settings.values();
    if (!s.useProxy) {
        m_network->setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
        return;
    }
    // The port also has its spaces replaced by zeros; text that is not a number gives port 0.
    QNetworkProxy proxy(QNetworkProxy::HttpProxy, ProxyHost(s.proxyAddress),
                        quint16(QString(s.proxyPort).replace(u' ', u'0').toUInt()));
    if (s.proxyAuthorization) {
        proxy.setUser(s.proxyLogin);
        proxy.setPassword(s.proxyPassword);
    }
    m_network->setProxy(proxy);
}

void UpdateCheck::send(QNetworkReply* reply, std::function<void(QNetworkReply*)> done)
{
    // The reply serves as the timer's context, so the deadline timer is dropped when the reply is
    // deleted.
    m_replies << reply;
    // The per-read limit restarts with every byte; this one does not.
    QTimer::singleShot(kRequestDeadlineMs, reply, [reply] {
        if (reply->isRunning())
            reply->abort();
    });
    connect(reply, &QNetworkReply::readyRead, reply, [reply] {
        // A body larger than kMaxListBytes is cut off as soon as the bytes arrive, rather than
        // once the reply has finished.
        if (reply->bytesAvailable() > kMaxListBytes)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, done = std::move(done), gen = m_generation] {
        reply->deleteLater();
        m_replies.removeAll(reply);
        // A reply from a check that has since been aborted or restarted is discarded without
        // calling done.
        if (gen != m_generation)
            return;
        if (reply->error() != QNetworkReply::NoError)
            qCDebug(lcUpdate) << reply->url() << reply->errorString();
        done(reply);
    });
}

void UpdateCheck::head(const QUrl& url, std::function<void(bool)> done)
{
    QNetworkRequest request(url);
    request.setTransferTimeout(kRequestTimeoutMs);
    send(m_network->head(request), [done = std::move(done)](QNetworkReply* reply) {
        done(reply->error() == QNetworkReply::NoError);
    });
}

void UpdateCheck::get(const QString& path, std::function<void(const QString&)> done)
{
    QNetworkRequest request(FullLink(m_server, path));
    request.setTransferTimeout(kRequestTimeoutMs);
    send(m_network->get(request), [done = std::move(done)](QNetworkReply* reply) {
        // A failed request holds no items.
        const bool ok = reply->error() == QNetworkReply::NoError;
        // One byte past the limit is read so an over-long body can be detected; it then counts as
        // an empty list.
        const QByteArray body = ok ? reply->read(kMaxListBytes + 1) : QByteArray();
        done(body.size() > kMaxListBytes ? QString() : QString::fromUtf8(body));
    });
}

void UpdateCheck::checkProgram()
{
    UpdateRecord& r = m_records[ProgramRow];
    if (r.current.isEmpty()) {
        checkFirmware();
        return;
    }
    get(kProgramListPath, [this](const QString& list) {
        UpdateRecord& r = m_records[ProgramRow];
        const QString newer = NewerProgramVersion(list, r.current);
        r.available = !newer.isEmpty();
        r.newVersion = newer;
        r.fileName = kProgramArchiveName;
        r.link = kProgramArchivePath;
        checkFirmware();
    });
}

void UpdateCheck::checkFirmware()
{
    const UpdateRecord& r = m_records[TerminalRow];
    const QString path = FirmwareListPath(m_versions.type);
    // With no firmware version or a type that has no list path, the chain moves on without a
    // request.
    if (r.current.isEmpty() || path.isEmpty()) {
        checkModule();
        return;
    }
    get(path, [this](const QString& list) {
        UpdateRecord& r = m_records[TerminalRow];
        if (const auto offer = FirmwareOffer(list, m_versions.type, r.current, m_hardware)) {
            r.available = true;
            r.newVersion = offer->newVersion;
            r.fileName = offer->fileName;
            r.link = offer->link;
        }
        checkModule();
    });
}

void UpdateCheck::checkModule()
{
    if (m_records[ModuleRow].current.isEmpty()) {
        conclude();
        return;
    }
    // M2614 terminals are checked against the RTK list using the hardware number; other models use
    // the GNSS list without it.
    const bool rtk = TerminalModelFromType(m_versions.type) == TerminalModel::M2614;
    get(rtk ? kRtkListPath : kGnssListPath, [this, rtk](const QString& list) {
        UpdateRecord& r = m_records[ModuleRow];
        const auto offer = rtk ? RtkOffer(list, r.current, m_hardware) : GnssOffer(list, r.current);
        if (offer) {
            r.available = true;
            r.newVersion = offer->newVersion;
            r.fileName = offer->fileName;
            r.link = offer->link;
        }
        conclude();
    });
}

void UpdateCheck::conclude()
{
    m_running = false;
    const bool any = std::any_of(m_records.begin(), m_records.end(), [](const UpdateRecord& r) { return r.available; });
    // An automatic check that finds nothing stays silent and leaves the last-check time untouched.
    if (any || m_manual) {
        if (m_reachable) {
            m_settings.values().dateTimeLastUpdate = LastCheckText(m_clock());
            m_settings.write();
        }
        UpdateResult result;
        result.reachable = m_reachable;
        result.anyAvailable = any;
        result.records = m_records;
        result.server = m_server;
        // If anything is available that title wins; otherwise reachability picks between "none"
        // and "failed".
        result.title = any ? kTitleAvailable : (m_reachable ? kTitleNone : kTitleFailed);
        emit resultReady(result);
    }
    emit finished(m_reachable);
}

void UpdateCheck::abortRequests()
{
    ++m_generation;
    m_running = false;
    // The list is copied and cleared first because an abort can emit finished at once, and its
    // handler then edits m_replies; QPointer skips replies that are already deleted.
    const auto replies = m_replies;
    m_replies.clear();
    for (const QPointer<QNetworkReply>& reply : replies) {
        if (reply)
            reply->abort();
    }
}

} // namespace orbel::update
