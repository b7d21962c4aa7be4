#pragma once

#include <QObject>
#include <QString>

namespace orbel {

// Where the proxy password is kept instead of the settings file. Both calls
// answer by signal, possibly before they return.
class SecretStore : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void load() = 0;                        // answers with loaded()
    virtual void save(const QString& password) = 0; // empty deletes; answers with saved()

signals:
    // Empty when nothing is stored or the store cannot be read.
    void loaded(const QString& password);
    void saved(bool ok, const QString& error);
};

} // namespace orbel
