#pragma once

#include "program_settings/SecretStore.h"

namespace orbel {

// The proxy password in the desktop's secret store. Without a secret store
// the password lives for this run only and saved() says why.
class ProxyPasswordStore : public SecretStore {
    Q_OBJECT
public:
    explicit ProxyPasswordStore(QObject* parent = nullptr);

    void load() override;
    void save(const QString& password) override;
};

} // namespace orbel
