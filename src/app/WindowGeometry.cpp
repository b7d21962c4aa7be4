/*
 * Keeps top-level window geometry in an INI file, under a key built from each window's object
 * name. RememberGeometry applies any stored value once, then installs a filter object, parented to
 * the window, that writes the current geometry on every hide or close.
 */
#include "app/WindowGeometry.h"

#include "app/StateFiles.h"

#include <QEvent>
#include <QSettings>
#include <QWidget>

namespace orbel::app {
namespace {

QString Key(const QWidget& window)
{
    return QStringLiteral("Windows/%1/geometry").arg(window.objectName());
}

class GeometryKeeper : public QObject {
public:
    GeometryKeeper(QWidget& window, QString iniPath)
        : QObject(&window)
        , m_window(window)
        , m_iniPath(std::move(iniPath))
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The isWindow check skips the event while the widget is not a top-level window.
        if (watched == &m_window && (event->type() == QEvent::Hide || event->type() == QEvent::Close)
            && m_window.isWindow()) {
            const QByteArray geometry = m_window.saveGeometry();
            ChangeStateFile(m_iniPath, [&](QSettings& ini) { ini.setValue(Key(m_window), geometry); });
        }
        // Returns false so that the hide or close event still reaches the window.
        return false;
    }

private:
    QWidget& m_window;
    QString m_iniPath;
};

} // namespace

void RememberGeometry(QWidget& window, const QString& iniPath)
{
    const QSettings ini(iniPath, QSettings::IniFormat);
    // A missing key yields an empty array, and the window then keeps its default geometry.
    if (const QByteArray stored = ini.value(Key(window)).toByteArray(); !stored.isEmpty())
        window.restoreGeometry(stored);
    window.installEventFilter(new GeometryKeeper(window, iniPath));
}

} // namespace orbel::app
