/*
 * Reads and writes the program's INI settings file at the path fixed at construction. The read
 * helpers parse trimmed text and fall back to the value the caller already holds. write() rebuilds
 * the file through SaveSettings, using a callback that fills a QSettings: proxy address and port
 * have their blanks turned into zeros, and the password key is always written empty. A failed
 * write is logged under the settings category and returned as false.
 */
#include "program_settings/ProgramSettings.h"

#include "core/SaveFile.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSettings>
#include <QStandardPaths>

// The category enables warnings and above by default, so the qCDebug message in write() stays
// silent unless debug output is turned on for it.
Q_LOGGING_CATEGORY(lcSettings, "orbelconf.update.settings", QtWarningMsg)

namespace orbel {

namespace {

const QString kFileName = QStringLiteral("SettingsUpdate.ini");

// A value is true when it parses to a nonzero integer. For example, "0" gives false and " 2 "
// gives true, while "yes", an empty value or a missing key gives the fallback.
bool readBool(const QSettings& ini, const QString& key, bool fallback)
{
    bool ok = false;
    const int value = ini.value(key).toString().trimmed().toInt(&ok);
    return ok ? value != 0 : fallback;
}

// A missing key reads as empty text, which fails toInt, so the fallback is returned; "7x" falls
// back in the same way.
int readInt(const QSettings& ini, const QString& key, int fallback)
{
    bool ok = false;
    const int value = ini.value(key).toString().trimmed().toInt(&ok);
    return ok ? value : fallback;
}

// The test uses contains(), so a key that is present but empty replaces the fallback with an empty
// string.
QString readText(const QSettings& ini, const QString& key, const QString& fallback)
{
    return ini.contains(key) ? ini.value(key).toString() : fallback;
}

QString blanksToZeros(QString text)
{
    return text.replace(QLatin1Char(' '), QLatin1Char('0'));
}

} // namespace

ProgramSettings::ProgramSettings(QString filePath)
    : m_path(std::move(filePath))
{
}

QString ProgramSettings::defaultPath()
{
    // One folder for the window and the command line, whatever the running
    // program is called.
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // The file is "orbelconf/SettingsUpdate.ini" under the generic config location.
    return QDir(dir).filePath(QStringLiteral("orbelconf/") + kFileName);
}

bool ProgramSettings::exists() const
{
    return QFileInfo::exists(m_path);
}

QString ProgramSettings::readStyle() const
{
    // A missing file gives an empty style without opening QSettings.
    if (!exists())
        return {};
    const QSettings ini(m_path, QSettings::IniFormat);
    return ini.value(QStringLiteral("Form/Style")).toString();
}

void ProgramSettings::readAll(ProgramSettingsValues& v) const
{
    // readAll() does not check that the file exists; with no file every key is missing, so every
    // value keeps what it held.
    const QSettings ini(m_path, QSettings::IniFormat);
    v.autoUpdate = readBool(ini, QStringLiteral("Update/AutoUpdate"), v.autoUpdate);
    v.timeUpdate = readInt(ini, QStringLiteral("Update/TimeUpdate"), v.timeUpdate);
    v.dateTimeLastUpdate = readText(ini, QStringLiteral("Update/DateTimeLastUpdate"), v.dateTimeLastUpdate);
    v.updateServer = readText(ini, QStringLiteral("Update/Server"), v.updateServer);
    v.useProxy = readBool(ini, QStringLiteral("Proxy/UseProxy"), v.useProxy);
    v.proxyAddress = readText(ini, QStringLiteral("Proxy/IPserverProxy"), v.proxyAddress);
    v.proxyPort = readText(ini, QStringLiteral("Proxy/PortServerProxy"), v.proxyPort);
    v.proxyAuthorization = readBool(ini, QStringLiteral("Proxy/AuthorizationProxy"), v.proxyAuthorization);
    v.proxyLogin = readText(ini, QStringLiteral("Proxy/LoginProxy"), v.proxyLogin);
    // The password is taken only when the key is non-empty, so the empty key written by write()
    // never overwrites a held password.
    const QString legacyPassword = ini.value(QStringLiteral("Proxy/ParolProxy")).toString();
    if (!legacyPassword.isEmpty())
        v.proxyPassword = legacyPassword;
    v.style = readText(ini, QStringLiteral("Form/Style"), v.style);
}

// A new file replaces the old one only when every value reached the disk;
// unknown sections are dropped.
bool ProgramSettings::write(const ProgramSettingsValues& v) const
{
    // The parent folder is created first. The result of mkpath is not checked, and a failure shows
    // up as a failed SaveSettings.
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QString error;
    const bool saved = SaveSettings(
        m_path,
        [&](QSettings& ini) {
            // clear() drops every existing key before the known groups are written back.
            ini.clear();
            ini.beginGroup(QStringLiteral("Update"));
            ini.setValue(QStringLiteral("AutoUpdate"), v.autoUpdate ? 1 : 0);
            ini.setValue(QStringLiteral("TimeUpdate"), v.timeUpdate);
            ini.setValue(QStringLiteral("DateTimeLastUpdate"), v.dateTimeLastUpdate);
            ini.setValue(QStringLiteral("Server"), v.updateServer);
            ini.endGroup();
            ini.beginGroup(QStringLiteral("Proxy"));
            ini.setValue(QStringLiteral("UseProxy"), v.useProxy ? 1 : 0);
            ini.setValue(QStringLiteral("IPserverProxy"), blanksToZeros(v.proxyAddress));
            ini.setValue(QStringLiteral("PortServerProxy"), blanksToZeros(v.proxyPort));
            ini.setValue(QStringLiteral("AuthorizationProxy"), v.proxyAuthorization ? 1 : 0);
            ini.setValue(QStringLiteral("LoginProxy"), v.proxyLogin);
            // The password key is always written, and always empty.
            ini.setValue(QStringLiteral("ParolProxy"), QString());
            ini.endGroup();
            ini.setValue(QStringLiteral("Form/Style"), v.style);
        },
        &error);
    if (!saved)
        qCDebug(lcSettings) << "cannot write" << m_path << error;
    return saved;
}

} // namespace orbel
