#pragma once

#include "program_settings/SecretStore.h"

namespace orbel::test {

// An in-memory secret store shared by every "run" of a test; answers at once.
class FakeSecretStore : public SecretStore {
public:
    void load() override
    {
        ++loads;
        emit loaded(secret);
    }
    void save(const QString& password) override
    {
        ++saves;
        if (refuse) {
            emit saved(false, QStringLiteral("no secret service"));
            return;
        }
        secret = password;
        emit saved(true, {});
    }

    QString secret;
    bool refuse = false;
    int loads = 0;
    int saves = 0;
};

} // namespace orbel::test
