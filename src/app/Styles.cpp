#include "app/Styles.h"

#include <QApplication>
#include <QFile>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

#include <array>

// Resources of a static library must be registered by name.
static void initAppResources()
{
    Q_INIT_RESOURCE(app);
}

namespace orbel::app {

namespace {

struct Theme {
    const char* name;
    const char* window;
    const char* base;
    const char* button;
    const char* text;
    const char* muted;
    const char* border;
    const char* accent;
    const char* accentText;
};

// Shipped themes; each fills the one style sheet template.
constexpr std::array kThemes{
    Theme{"Graphite", "#2b2d31", "#1f2023", "#3a3c41", "#e6e6e6", "#808389", "#4a4d53", "#5aa0e6", "#ffffff"},
    Theme{"Steel", "#e9edf1", "#ffffff", "#dde3ea", "#1d2733", "#8a96a3", "#a9b4c0", "#2f6db3", "#ffffff"},
    Theme{"Ocean", "#0f2a3d", "#0b1f2e", "#17405c", "#dcecf7", "#6f8ea3", "#2a5878", "#33b5a6", "#06151f"},
    Theme{"Sand", "#f3ecdf", "#fffaf0", "#e8dcc6", "#3b2f1e", "#9b8b72", "#c9b793", "#b5651d", "#ffffff"},
    Theme{"High Contrast", "#000000", "#000000", "#101010", "#ffffff", "#a0a0a0", "#ffffff", "#ffd400", "#000000"},
};

const Theme* findTheme(const QString& name)
{
    for (const Theme& t : kThemes) {
        if (name.compare(QLatin1String(t.name), Qt::CaseInsensitive) == 0)
            return &t;
    }
    return nullptr;
}

QString themeSheet(const Theme& t)
{
    initAppResources();
    QFile file(QStringLiteral(":/themes/theme.qss"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString sheet = QString::fromUtf8(file.readAll());
    const std::array<std::pair<const char*, const char*>, 8> fields{{
        {"@window@", t.window}, {"@base@", t.base}, {"@button@", t.button}, {"@text@", t.text},
        {"@muted@", t.muted}, {"@border@", t.border}, {"@accentText@", t.accentText}, {"@accent@", t.accent},
    }};
    for (const auto& [key, value] : fields)
        sheet.replace(QLatin1String(key), QLatin1String(value));
    // Arrows and check marks drawn in a tone that stands out from the theme's fields.
    const bool lightText = QColor(QLatin1String(t.text)).lightness() > 128;
    sheet.replace(QLatin1String("@tone@"), lightText ? QLatin1String("light") : QLatin1String("dark"));
    return sheet;
}

QPalette themePalette(const Theme& t)
{
    QPalette p;
    p.setColor(QPalette::Window, QColor(QLatin1String(t.window)));
    p.setColor(QPalette::WindowText, QColor(QLatin1String(t.text)));
    p.setColor(QPalette::Base, QColor(QLatin1String(t.base)));
    p.setColor(QPalette::AlternateBase, QColor(QLatin1String(t.button)));
    p.setColor(QPalette::Text, QColor(QLatin1String(t.text)));
    p.setColor(QPalette::Button, QColor(QLatin1String(t.button)));
    p.setColor(QPalette::ButtonText, QColor(QLatin1String(t.text)));
    p.setColor(QPalette::Highlight, QColor(QLatin1String(t.accent)));
    p.setColor(QPalette::HighlightedText, QColor(QLatin1String(t.accentText)));
    p.setColor(QPalette::ToolTipBase, QColor(QLatin1String(t.base)));
    p.setColor(QPalette::ToolTipText, QColor(QLatin1String(t.text)));
    p.setColor(QPalette::PlaceholderText, QColor(QLatin1String(t.muted)));
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, QColor(QLatin1String(t.muted)));
    return p;
}

QString& appliedName()
{
    static QString name = kDefaultStyleName;
    return name;
}

QString qtStyleKey(const QString& name)
{
    for (const QString& key : QStyleFactory::keys()) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return key;
    }
    return {};
}

void setBaseStyle(const QString& key)
{
    QStyle* style = QStyleFactory::create(key);
    QApplication::setStyle(style);
    QApplication::setPalette(style->standardPalette());
}

// Leaving an application sheet leaves the colours it was polished with behind:
// widgets that inherit their palette keep the previous theme's (a black menu
// bar), and a widget with a sheet of its own keeps its old polish. Inherited
// palettes are taken again and own sheets set again, as at start-up.
void renewWidgetColours()
{
    for (QWidget* w : QApplication::allWidgets()) {
        if (!w->testAttribute(Qt::WA_SetPalette))
            w->setPalette(QPalette());
        if (const QString own = w->styleSheet(); !own.isEmpty()) {
            w->setStyleSheet(QString());
            w->setStyleSheet(own);
        }
    }
}

} // namespace

QStringList availableStyles()
{
    QStringList names = QStyleFactory::keys();
    for (const Theme& t : kThemes)
        names << QLatin1String(t.name);
    return names;
}

bool applyStyle(const QString& name)
{
    if (const QString key = qtStyleKey(name); !key.isEmpty()) {
        qApp->setStyleSheet(QString());
        setBaseStyle(key);
        renewWidgetColours();
        appliedName() = name;
        return true;
    }
    const Theme* theme = findTheme(name);
    if (!theme)
        return false;
    const QString sheet = themeSheet(*theme);
    if (sheet.isEmpty())
        return false;
    // Clearing the old theme's sheet first is several times faster than
    // replacing one sheet by another over every widget.
    qApp->setStyleSheet(QString());
    setBaseStyle(QStringLiteral("Fusion"));
    QApplication::setPalette(themePalette(*theme));
    qApp->setStyleSheet(sheet);
    renewWidgetColours();
    appliedName() = name;
    return true;
}

QString appliedStyle()
{
    return appliedName();
}

} // namespace orbel::app
