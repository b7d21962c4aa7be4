#pragma once

#include "program_settings/ProgramSettings.h"

#include <QObject>
#include <QPointer>

#include <optional>

namespace orbel {

class SecretStore;

// The program's settings as the program holds them: the settings file for
// everything but the proxy password, which goes to the secret store before
// the file (whose password key stays empty) is rewritten.
class ProgramSettingsStore : public QObject {
    Q_OBJECT
public:
    // Without a secret store the desktop's (QtKeychain) is used.
    explicit ProgramSettingsStore(const QString& filePath = ProgramSettings::defaultPath(),
                                  SecretStore* secrets = nullptr, QObject* parent = nullptr);
    ~ProgramSettingsStore() override;

    const ProgramSettings& file() const { return m_file; }
    bool exists() const { return m_file.exists(); }
    QString readStyle() const { return m_file.readStyle(); }

    ProgramSettingsValues& values() { return m_values; }
    const ProgramSettingsValues& values() const { return m_values; }

    // Every key of the file over the held values; the password comes from
    // the secret store when the proxy needs authorization. loaded() follows.
    void readAll();
    // The password to the secret store when it changed, then the file.
    // written() follows. A read-only store (the command line) writes nothing.
    void write();
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }

signals:
    void loaded();
    // The file was rewritten (or could not be: ok false, nothing shown).
    void written(bool ok);
    // The secret store refused the password: it lives for this run only.
    // Said once a run.
    void passwordNotStored(const QString& error);

private:
    void writeNext();
    void onSaved(bool ok, const QString& error);

    ProgramSettings m_file;
    ProgramSettingsValues m_values;
    QPointer<SecretStore> m_secrets;
    // What the secret store holds, as far as this run knows.
    QString m_storedPassword;
    QString m_refusedPassword;
    bool m_refusalReported = false;
    bool m_readOnly = false;
    bool m_loading = false;
    bool m_saving = false;
    std::optional<ProgramSettingsValues> m_pendingWrite;
    ProgramSettingsValues m_inFlight;
};

} // namespace orbel
