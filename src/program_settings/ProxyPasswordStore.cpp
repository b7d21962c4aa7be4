/*
 * Implements SecretStore over QtKeychain. Each call starts one job for a fixed service and key,
 * parented to this store, and answers with loaded() or saved() when the job finishes. A failed
 * read is reported as an empty password, and saving an empty password deletes the entry.
 */
#include "program_settings/ProxyPasswordStore.h"

#include <QLoggingCategory>
#include <qt6keychain/keychain.h>

Q_LOGGING_CATEGORY(lcSecret, "orbelconf.update.secret", QtWarningMsg)

namespace orbel {

namespace {
const QString kService = QStringLiteral("orbelconf");
const QString kKey = QStringLiteral("proxy-password");
}

ProxyPasswordStore::ProxyPasswordStore(QObject* parent)
    : SecretStore(parent)
{
}

void ProxyPasswordStore::load()
{
    auto* job = new QKeychain::ReadPasswordJob(kService, this);
    job->setKey(kKey);
    connect(job, &QKeychain::Job::finished, this, [this, job] {
        if (job->error() != QKeychain::NoError)
            qCDebug(lcSecret) << "read failed:" << job->errorString();
        // An error yields an empty password, the same answer as when nothing is stored; the error
        // itself only reaches the debug log.
        emit loaded(job->error() == QKeychain::NoError ? job->textData() : QString());
    });
    job->start();
}

void ProxyPasswordStore::save(const QString& password)
{
    QKeychain::Job* job = nullptr;
    if (password.isEmpty()) {
        job = new QKeychain::DeletePasswordJob(kService, this);
    } else {
        auto* write = new QKeychain::WritePasswordJob(kService, this);
        write->setTextData(password);
        job = write;
    }
    job->setKey(kKey);
    connect(job, &QKeychain::Job::finished, this, [this, job, empty = password.isEmpty()] {
        // When deleting, a missing entry counts as success, since the aim of an empty password is
        // that no entry remains.
        const bool ok = job->error() == QKeychain::NoError
            || (empty && job->error() == QKeychain::EntryNotFound);
        if (!ok)
            qCDebug(lcSecret) << "write failed:" << job->errorString();
        emit saved(ok, ok ? QString() : job->errorString());
    });
    job->start();
}

} // namespace orbel
