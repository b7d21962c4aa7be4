#pragma once

#include <QString>

namespace orbel {

// The program's own settings: update check, HTTP proxy and visual style.
// Defaults are the values a fresh start shows.
struct ProgramSettingsValues {
    bool autoUpdate = true;
    int timeUpdate = 0; // 0 every start, 1 daily, 2 weekly, 3 monthly
    QString dateTimeLastUpdate;
    // Base address of the update server (http or https); empty disables the check.
    QString updateServer;
    bool useProxy = false;
    QString proxyAddress = QStringLiteral("000.000.000.000");
    QString proxyPort = QStringLiteral("00000");
    bool proxyAuthorization = false;
    QString proxyLogin;
    // Lives in the desktop's secret store (ProxyPasswordStore); the file
    // only ever holds an empty value.
    QString proxyPassword;
    QString style = QStringLiteral("Windows");

    bool operator==(const ProgramSettingsValues&) const = default;
};

// "SettingsUpdate.ini" in INI format, booleans as 1 and 0.
class ProgramSettings {
public:
    explicit ProgramSettings(QString filePath = defaultPath());

    // The user's configuration folder: the program's own folder is not
    // writable for ordinary users here.
    static QString defaultPath();

    const QString& filePath() const { return m_path; }
    bool exists() const;

    // Start-up read: only "Form"/"Style"; empty when the file or key is missing.
    QString readStyle() const;

    // Every key, each falling back to the value already held when it is
    // missing or does not parse. A password left in the file by an older
    // version is taken over so that the next write moves it out.
    void readAll(ProgramSettingsValues& values) const;

    // Rewrites the whole file from scratch: sections and keys the program
    // does not know are dropped. False when the file cannot be written; no
    // message is shown for that.
    bool write(const ProgramSettingsValues& values) const;

private:
    QString m_path;
};

} // namespace orbel
