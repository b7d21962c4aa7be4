#include "program_settings/ProgramSettingsStore.h"

#include "program_settings/ProxyPasswordStore.h"

#include <utility>

namespace orbel {

ProgramSettingsStore::ProgramSettingsStore(const QString& filePath, SecretStore* secrets, QObject* parent)
    : QObject(parent)
    , m_file(filePath)
    , m_secrets(secrets ? secrets : new ProxyPasswordStore(this))
{
    connect(m_secrets, &SecretStore::loaded, this, [this](const QString& password) {
        if (!m_loading)
            return;
        m_loading = false;
        m_storedPassword = password;
        m_values.proxyPassword = password;
        emit loaded();
    });
    connect(m_secrets, &SecretStore::saved, this, &ProgramSettingsStore::onSaved);
}

ProgramSettingsStore::~ProgramSettingsStore() = default;

void ProgramSettingsStore::readAll()
{
    const QString held = m_values.proxyPassword;
    m_values.proxyPassword.clear();
    m_file.readAll(m_values);
    if (!m_values.proxyPassword.isEmpty()) {
        // A password an older version left in the file; the next write
        // moves it to the secret store.
        emit loaded();
        return;
    }
    m_values.proxyPassword = held;
    if (!m_values.proxyAuthorization) {
        emit loaded();
        return;
    }
    m_loading = true;
    m_secrets->load();
}

void ProgramSettingsStore::write()
{
    if (m_readOnly)
        return;
    m_pendingWrite = m_values;
    if (!m_saving)
        writeNext();
}

void ProgramSettingsStore::writeNext()
{
    while (m_pendingWrite) {
        m_inFlight = *m_pendingWrite;
        m_pendingWrite.reset();
        // Without authorization the proxy needs no secret: the store is left
        // alone. A password the store refused is not offered again this run.
        if (m_inFlight.proxyAuthorization && m_inFlight.proxyPassword != m_storedPassword
            && m_inFlight.proxyPassword != m_refusedPassword) {
            m_saving = true;
            m_secrets->save(m_inFlight.proxyPassword);
            return; // onSaved() writes the file and goes on
        }
        emit written(m_file.write(m_inFlight));
    }
}

void ProgramSettingsStore::onSaved(bool ok, const QString& error)
{
    if (!m_saving)
        return;
    m_saving = false;
    if (ok) {
        m_storedPassword = m_inFlight.proxyPassword;
    } else {
        m_refusedPassword = m_inFlight.proxyPassword;
        if (!std::exchange(m_refusalReported, true))
            emit passwordNotStored(error);
    }
    emit written(m_file.write(m_inFlight));
    writeNext();
}

} // namespace orbel
