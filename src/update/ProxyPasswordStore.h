#pragma once

#include <QObject>
#include <QString>

namespace orbel {

// The proxy password in the desktop's secret store. Without a secret store
// the password lives for this run only and error() says why.
class ProxyPasswordStore : public QObject {
    Q_OBJECT
public:
    explicit ProxyPasswordStore(QObject* parent = nullptr);

    void load();                           // answers with loaded()
    void save(const QString& password);    // empty deletes the entry; answers with saved()

signals:
    void loaded(const QString& password);
    void saved(bool ok, const QString& error);
};

} // namespace orbel
