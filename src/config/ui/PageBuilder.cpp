#include "config/ui/PageBuilder.h"

#include "config/SettingsModel.h"
#include "config/ui/PageDeclarations.h"
#include "config/ui/SettingWidgets.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLCDNumber>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSet>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

namespace orbel::config::ui {
namespace {

// Labels that the user clicks to start an action.
bool IsCommand(const QString& name)
{
    static const QSet<QString> names{"AddCP", "DeleteCPButton", "IDSensorButton1", "IDSensorButton2",
                                     "IDSensorButton3", "IDSensorButton4", "IDSensorButton5",
                                     "IDSensorButton6", "IDSensorButton7", "ClearIDSensor1", "ClearIDSensor2",
                                     "ClearIDSensor3", "ClearIDSensor4", "ClearIDSensor5", "ClearIDSensor6",
                                     "ClearIDSensor7"};
    return names.contains(name);
}

bool IsListBox(const QString& name) { return name.endsWith(QLatin1String("ListBox")); }

// Kinds that show their caption themselves.
bool OwnCaption(const Descriptor& d)
{
    switch (d.kind) {
    case ControlKind::CheckBox:
    case ControlKind::RadioButton:
    case ControlKind::GroupBox:
    case ControlKind::Group:
    case ControlKind::Label:
        return true;
    default:
        return false;
    }
}

bool IsContainer(const Descriptor& d) { return d.kind == ControlKind::GroupBox || d.kind == ControlKind::Group; }

QSpinBox* MakeSpin(const Descriptor& d)
{
    auto* spin = new QSpinBox;
    if (d.edit.spinStep > 0) {
        spin->setRange(int(d.edit.spinMin), int(d.edit.spinMax));
        spin->setSingleStep(std::max(1, int(d.edit.spinStep)));
        spin->setWrapping(d.edit.spinWraps);
    } else {
        const long long top = d.width >= 4 ? INT_MAX : (1LL << (8 * d.width)) - 1;
        spin->setRange(0, int(std::min<long long>(INT_MAX, top * d.divisor)));
    }
    return spin;
}

// The control's own widget; `field` receives what goes in the control column
// (the widget with its spin buttons or number display).
QWidget* MakeWidget(const Descriptor& d, QWidget** field)
{
    QWidget* w = nullptr;
    switch (d.kind) {
    case ControlKind::Edit:
    case ControlKind::MaskEdit: {
        auto* edit = new FieldEdit;
        if (d.edit.maxLength > 0)
            edit->setMaxLength(d.edit.maxLength);
        edit->setMaximumWidth(d.kind == ControlKind::MaskEdit || d.edit.maxLength > 20 || d.width > 20 ? 320 : 160);
        if (d.kind == ControlKind::MaskEdit)
            edit->setFont(QFont(QStringLiteral("monospace")));
        if (IsSecret(d.name, d.caption))
            edit->setEchoMode(QLineEdit::PasswordEchoOnEdit);
        w = edit;
        break;
    }
    case ControlKind::CheckBox:
        w = new QCheckBox(d.caption);
        break;
    case ControlKind::RadioButton: {
        auto* radio = new QRadioButton(d.caption);
        radio->setAutoExclusive(false); // the model keeps a group exclusive
        w = radio;
        break;
    }
    case ControlKind::GroupBox: {
        auto* box = new QGroupBox(d.caption);
        box->setCheckable(true);
        w = box;
        break;
    }
    case ControlKind::Group:
        if (d.caption.isEmpty()) {
            auto* panel = new QFrame;
            panel->setFrameShape(QFrame::NoFrame);
            w = panel;
        } else {
            w = new QGroupBox(d.caption);
        }
        break;
    case ControlKind::ComboBox:
        if (IsListBox(d.name)) {
            auto* list = new QListWidget;
            list->setMinimumHeight(120);
            w = list;
        } else {
            auto* box = new ChoiceBox;
            box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
            w = box;
        }
        break;
    case ControlKind::SpinEdit:
        w = MakeSpin(d);
        break;
    case ControlKind::TrackBar: {
        auto* slider = new QSlider(Qt::Horizontal);
        slider->setRange(int(d.edit.spinMin), int(d.edit.spinMax));
        slider->setPageStep(1);
        slider->setMinimumWidth(140);
        auto* display = new QLCDNumber(2);
        display->setSegmentStyle(QLCDNumber::Flat);
        QObject::connect(slider, &QSlider::valueChanged, display, qOverload<int>(&QLCDNumber::display));
        QObject::connect(slider, &QSlider::sliderMoved, display, qOverload<int>(&QLCDNumber::display));
        auto* box = new QWidget;
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(slider);
        row->addWidget(display);
        *field = box;
        return slider;
    }
    case ControlKind::ToggleLabel:
        w = new ToggleLabel;
        break;
    case ControlKind::ToggleButton:
        w = new QPushButton;
        break;
    case ControlKind::Label:
        if (IsCommand(d.name)) {
            w = new QPushButton(d.caption);
        } else {
            w = new QLabel(d.caption);
        }
        break;
    }
    *field = w;
    if (d.edit.spinStep > 0 && (d.kind == ControlKind::Edit || d.kind == ControlKind::MaskEdit)) {
        auto* box = new QWidget;
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(1);
        row->addWidget(w);
        auto* spin = new SpinButtons;
        spin->setObjectName(d.name + QStringLiteral("SpinButtons"));
        row->addWidget(spin);
        row->addStretch();
        *field = box;
    }
    if (!d.hint.isEmpty())
        w->setToolTip(d.hint);
    return w;
}

// A place that holds rows: a page, a group box or a panel.
struct Container {
    QWidget* widget = nullptr;
    QGridLayout* grid = nullptr;   // caption | control | unit
    QHBoxLayout* row = nullptr;    // side by side
    int rows = 0;
};

class Builder {
public:
    Builder(const SettingsModel& model, QTabWidget* area)
        : model_(model)
        , area_(area)
    {
        result_.controls.resize(std::size_t(model.size()));
        result_.pageControls.insert(QString(), area);
        for (const PanelDeclaration& p : PanelDeclarations()) {
            panels_.insert(p.name, &p);
            for (const QString& m : p.members)
                panelOf_.insert(m, p.name);
        }
    }

    BuiltPages build()
    {
        const std::vector<QString> names = AccessibleNames(model_);
        for (int i = 0; i < model_.size(); ++i)
            result_.controls[std::size_t(i)].accessibleName = names[std::size_t(i)];
        createPages();
        createWidgets();
        for (int i = 0; i < model_.size(); ++i)
            place(i);
        for (auto it = containers_.begin(); it != containers_.end(); ++it)
            if (it->grid)
                it->grid->setRowStretch(it->rows, 1);
        return std::move(result_);
    }

private:
    // The page a control's descriptor names, and whether it stands for a page or page control.
    void createPages()
    {
        QStringList leaves;
        QSet<QString> pageBound; // controls that stand for a whole page
        for (const QString& path : PageOrder())
            pageBound.insert(PageControlName(path));
        for (int i = 0; i < model_.size(); ++i) {
            const Descriptor& d = model_.descriptor(i);
            if (d.page.isEmpty() || pageBound.contains(d.name) || d.name == PageSwitchName(d.page))
                continue;
            if (!leaves.contains(d.page))
                leaves << d.page;
        }
        std::stable_sort(leaves.begin(), leaves.end(), [](const QString& a, const QString& b) {
            const auto rank = [](const QString& p) {
                const int at = int(PageOrder().indexOf(p));
                return at < 0 ? int(PageOrder().size()) : at;
            };
            return rank(a) < rank(b);
        });
        for (const QString& path : leaves)
            createPage(path);
        for (int i = 0; i < model_.size(); ++i) {
            const Descriptor& d = model_.descriptor(i);
            BuiltControl& c = result_.controls[std::size_t(i)];
            if (d.name == PageSwitchName(d.page) && result_.pageControls.contains(d.page)) {
                c = {result_.pageControls.value(d.page), result_.pageControls.value(d.page), BoundAs::PageSwitch,
                     d.page, c.accessibleName, {}};
                continue;
            }
            for (auto it = result_.pages.begin(); it != result_.pages.end(); ++it) {
                if (PageControlName(it.key()) == d.name) {
                    c = {it.value(), tabsOf(it.key()), BoundAs::Page, it.key(), c.accessibleName, {}};
                    break;
                }
            }
        }
    }

    QTabWidget* tabsOf(const QString& path) const
    {
        const int at = int(path.lastIndexOf(kPathSeparator));
        return result_.pageControls.value(at < 0 ? QString() : path.left(at));
    }

    void createPage(const QString& path)
    {
        const QStringList parts = path.split(kPathSeparator);
        QString parent;
        for (int k = 0; k + 1 < parts.size(); ++k) {
            const QString node = parent.isEmpty() ? parts[k] : parent + kPathSeparator + parts[k];
            if (!result_.pageControls.contains(node)) {
                auto* tabs = new QTabWidget;
                tabs->setDocumentMode(true);
                result_.pageControls.value(parent)->addTab(tabs, parts[k]);
                result_.pageControls.insert(node, tabs);
            }
            parent = node;
        }
        auto* scroll = new QScrollArea;
        scroll->setAccessibleName(parts.last());
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        auto* content = new QWidget;
        scroll->setWidget(content);
        result_.pageControls.value(parent)->addTab(scroll, parts.last());
        result_.pages.insert(path, scroll);
        Container page{content, new QGridLayout(content)};
        page.grid->setColumnStretch(3, 1);
        containers_.insert(pageKey(path), page);
        if (path == kHousingPicturePage) {
            auto* picture = new QLabel;
            picture->setObjectName(kHousingPictureName);
            picture->setPixmap(QPixmap(QStringLiteral(":/config/JpgImage_21"), "SVG"));
            picture->setAccessibleName(QStringLiteral("Корпус терминала и оси акселерометра X, Y, Z"));
            page.grid->addWidget(picture, 0, 4, 20, 1, Qt::AlignTop);
        }
    }

    static QString pageKey(const QString& path) { return QStringLiteral("page:") + path; }

    void createWidgets()
    {
        for (int i = 0; i < model_.size(); ++i) {
            BuiltControl& c = result_.controls[std::size_t(i)];
            const Descriptor& d = model_.descriptor(i);
            if (c.widget || d.page.isEmpty())
                continue;
            QWidget* field = nullptr;
            c.widget = MakeWidget(d, &field);
            c.path = d.page;
            c.widget->setAccessibleName(c.accessibleName);
            fields_.insert(i, field);
            if (IsContainer(d)) {
                Container box{c.widget};
                const PanelDeclaration* panel = panels_.value(d.name);
                if (panel && panel->row) {
                    box.row = new QHBoxLayout(c.widget);
                    box.row->setContentsMargins(0, 0, 0, 0);
                } else {
                    box.grid = new QGridLayout(c.widget);
                    if (!qobject_cast<QGroupBox*>(c.widget))
                        box.grid->setContentsMargins(0, 0, 0, 0);
                }
                containers_.insert(d.name, box);
                if (!d.caption.isEmpty() && !boxByCaption_.contains(d.page + QStringLiteral("\n") + d.caption))
                    boxByCaption_.insert(d.page + QStringLiteral("\n") + d.caption, d.name);
            }
        }
    }

    // The container a control goes into.
    Container& parentOf(const Descriptor& d)
    {
        if (const QString panel = panelOf_.value(d.name); !panel.isEmpty())
            return panelContainer(panel, d.page);
        if (!d.group.isEmpty()) {
            const QString box = boxByCaption_.value(d.page + QStringLiteral("\n") + d.group);
            if (!box.isEmpty() && box != d.name)
                return containers_[box];
            const QString key = d.page + QStringLiteral("\n") + d.group;
            if (!containers_.contains(key)) {
                auto* box = new QGroupBox(d.group);
                Container c{box, new QGridLayout(box)};
                containers_.insert(key, c);
                addRow(containers_[pageKey(d.page)], box, nullptr, {}, {});
            }
            return containers_[key];
        }
        return containers_[pageKey(d.page)];
    }

    // Panels that are no control of the model (table rows) are made when first used.
    Container& panelContainer(const QString& name, const QString& page)
    {
        if (!containers_.contains(name)) {
            const PanelDeclaration* decl = panels_.value(name);
            auto* panel = new QWidget;
            panel->setObjectName(name);
            Container c{panel};
            if (decl->row) {
                c.row = new QHBoxLayout(panel);
                c.row->setContentsMargins(0, 0, 0, 0);
            } else {
                c.grid = new QGridLayout(panel);
            }
            containers_.insert(name, c);
            Container& parent = decl->parent.isEmpty() ? containers_[pageKey(page)] : containers_[decl->parent];
            addRow(parent, panel, nullptr, {}, {});
        }
        return containers_[name];
    }

    void place(int i)
    {
        const BuiltControl& c = result_.controls[std::size_t(i)];
        if (c.as != BoundAs::Widget || !c.widget)
            return;
        const Descriptor& d = model_.descriptor(i);
        QWidget* field = fields_.value(i);
        if (BesideTabs(d.name)) {
            tabsOf(d.page)->setCornerWidget(field, Qt::TopRightCorner);
            return;
        }
        Container& parent = parentOf(d);
        std::vector<QWidget*> companions =
            addRow(parent, field, c.widget, OwnCaption(d) ? QString() : d.caption, d.unit);
        if (field != c.widget)
            companions.push_back(field);
        result_.controls[std::size_t(i)].companions = std::move(companions);
    }

    // Returns the caption and unit labels made for the row.
    static std::vector<QWidget*> addRow(Container& box, QWidget* field, QWidget* control, const QString& caption,
                                        const QString& unit)
    {
        QLabel* label = caption.isEmpty() ? nullptr : new QLabel(caption.trimmed());
        QLabel* unitLabel = unit.isEmpty() ? nullptr : new QLabel(unit);
        std::vector<QWidget*> made;
        for (QLabel* l : {label, unitLabel})
            if (l)
                made.push_back(l);
        if (label && control) {
            label->setBuddy(control);
            label->setToolTip(control->toolTip());
        }
        if (box.row) {
            for (QWidget* w : {static_cast<QWidget*>(label), field, static_cast<QWidget*>(unitLabel)})
                if (w)
                    box.row->addWidget(w);
            return made;
        }
        const int r = box.rows++;
        if (!label && !unitLabel) {
            box.grid->addWidget(field, r, 0, 1, 3);
            return made;
        }
        if (label)
            box.grid->addWidget(label, r, 0);
        box.grid->addWidget(field, r, 1);
        if (unitLabel)
            box.grid->addWidget(unitLabel, r, 2);
        return made;
    }

    const SettingsModel& model_;
    QTabWidget* area_;
    BuiltPages result_;
    QHash<QString, const PanelDeclaration*> panels_;
    QHash<QString, QString> panelOf_;
    QHash<QString, Container> containers_;
    QHash<int, QWidget*> fields_;
    QHash<QString, QString> boxByCaption_; // page + caption -> the box control of that caption
};

} // namespace

BuiltPages BuildPages(const SettingsModel& model, QTabWidget* area) { return Builder(model, area).build(); }

std::vector<QString> AccessibleNames(const SettingsModel& model)
{
    const int n = model.size();
    std::vector<QString> names(static_cast<std::size_t>(n));
    std::vector<QString> heading(static_cast<std::size_t>(n));
    QHash<QString, QString> lastHeading; // per page
    for (int i = 0; i < n; ++i) {
        const Descriptor& d = model.descriptor(i);
        QString name = d.caption.trimmed();
        if (name.isEmpty())
            name = !d.group.trimmed().isEmpty() ? d.group.trimmed() : !d.hint.isEmpty() ? d.hint : d.unit;
        if (name.isEmpty())
            name = d.name;
        names[std::size_t(i)] = name;
        heading[std::size_t(i)] = lastHeading.value(d.page);
        if ((d.kind == ControlKind::CheckBox || IsContainer(d)) && !d.caption.trimmed().isEmpty())
            lastHeading.insert(d.page, d.caption.trimmed());
    }
    // Two controls of a page with one name get their group's caption, then
    // the caption of the box or check above them.
    const auto disambiguate = [&](auto prefix) {
        QHash<QString, int> count;
        for (int i = 0; i < n; ++i)
            ++count[model.descriptor(i).page + '\n' + names[std::size_t(i)]];
        for (int i = 0; i < n; ++i) {
            const QString p = prefix(i);
            if (count.value(model.descriptor(i).page + '\n' + names[std::size_t(i)]) > 1 && !p.isEmpty())
                names[std::size_t(i)] = p + QStringLiteral(": ") + names[std::size_t(i)];
        }
    };
    disambiguate([&](int i) {
        const QString g = model.descriptor(i).group.trimmed();
        return g == names[std::size_t(i)] ? QString() : g;
    });
    disambiguate([&](int i) { return heading[std::size_t(i)]; });
    return names;
}

} // namespace orbel::config::ui
