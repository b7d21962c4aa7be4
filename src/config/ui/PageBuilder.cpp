#include "config/ui/PageBuilder.h"

#include "config/model/Section.h"
#include "config/model/SettingsModel.h"
#include "config/ui/DeviceColumns.h"
#include "config/ui/PageDeclarations.h"
#include "config/ui/SettingWidgets.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLCDNumber>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSet>
#include <QSpinBox>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <map>

namespace orbel::config::ui {
namespace {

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

// The caption of the innermost box of a group path ("outer > inner").
QString InnerGroup(const QString& path)
{
    const int at = int(path.lastIndexOf(kPathSeparator));
    return at < 0 ? path : path.mid(at + kPathSeparator.size());
}

QSpinBox* MakeSpin(const Descriptor& d)
{
    auto* spin = new SpinField;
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

QWidget* MakeCommand(const Descriptor& d)
{
    auto* button = new QPushButton(d.caption);
    if (ShowsClearIcon(d.name)) {
        button->setIcon(button->style()->standardIcon(QStyle::SP_LineEditClearButton));
        button->setFixedWidth(button->sizeHint().height());
    } else {
        // A short caption ("ID") needs less than a push button's usual width in a tight row.
        button->setMinimumWidth(button->fontMetrics().horizontalAdvance(d.caption) + 12);
    }
    return button;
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
        // Wide enough for a mask or up to 16 characters (a 1-Wire identifier), however tight the row.
        const int chars = d.kind == ControlKind::MaskEdit ? int(d.initial.toString().size()) + 2
                                                          : std::clamp(d.edit.maxLength, 5, 16);
        edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QString(chars, u'0')) + 8);
        if (IsSecret(d.name, d.caption))
            edit->setEchoMode(QLineEdit::PasswordEchoOnEdit);
        w = edit;
        if (OffersChoices(d.name)) {
            auto* box = new ChoiceBox;
            box->setEditable(true);
            box->setLineEdit(edit);
            // Typing goes through the form's key filter alone: no completion, no
            // new entries from Return.
            box->setCompleter(nullptr);
            box->setInsertPolicy(QComboBox::NoInsert);
            box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
            box->setMinimumContentsLength(8);
            w = box;
        }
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
        auto* display = new QLCDNumber(2);
        display->setObjectName(EchoDisplayName(d.name));
        display->setAccessibleName(d.caption.trimmed());
        display->setSegmentStyle(QLCDNumber::Flat);
        auto* slider = new TrackBar(display);
        slider->setRange(int(d.edit.spinMin), int(d.edit.spinMax));
        slider->setPageStep(1);
        slider->setMinimumWidth(140);
        auto* box = new QWidget;
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(slider);
        row->addWidget(display);
        *field = box;
        return slider;
    }
    case ControlKind::ToggleLabel: {
        auto* toggle = new ToggleLabel;
        // Wide enough for its longest value, so that a row does not clip it.
        int width = toggle->minimumWidth();
        for (const QString& item : d.items)
            width = std::max(width, toggle->fontMetrics().horizontalAdvance(item) + 2 * toggle->frameWidth() + 8);
        toggle->setMinimumWidth(width);
        w = toggle;
        break;
    }
    case ControlKind::ToggleButton:
        w = new QPushButton;
        break;
    case ControlKind::Label:
        if (IsMemo(d.name)) {
            auto* memo = new QPlainTextEdit;
            memo->setReadOnly(true);
            memo->setMinimumHeight(120);
            w = memo;
        } else {
            w = IsCommand(d.name) ? MakeCommand(d) : new QLabel(d.caption);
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
        *field = box;
    }
    if (!d.hint.isEmpty())
        w->setToolTip(d.hint);
    return w;
}

// A caption or unit that keeps one line while there is room and takes more
// lines rather than widen a narrow page (a plain word-wrapping label asks for
// several lines even where one fits).
class WrappingLabel : public QLabel {
public:
    explicit WrappingLabel(const QString& text)
        : QLabel(text)
    {
        setWordWrap(true);
    }
    QSize sizeHint() const override
    {
        const QMargins m = contentsMargins();
        const int line = fontMetrics().horizontalAdvance(text()) + 2 * margin() + m.left() + m.right() + 2;
        return {std::max(line, minimumSizeHint().width()), minimumSizeHint().height()};
    }
};

// A place that holds rows: a page, a group box, a panel or one column of a
// column page.
struct Container {
    QWidget* widget = nullptr;
    QGridLayout* grid = nullptr;   // caption | control | unit
    QBoxLayout* row = nullptr;     // one after another: side by side, or down a column
    int rows = 0;
    const PanelDeclaration* table = nullptr; // cells of a table instead of rows
};

// A group box made for a group caption shows while any of its rows does: a
// group whose settings are all hidden leaves no empty frame.
class ShownWithRows : public QObject {
public:
    explicit ShownWithRows(QWidget* box)
        : QObject(box)
        , m_box(box)
    {
        for (QWidget* w : rows())
            w->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent) {
            const QList<QWidget*> shown = rows();
            m_box->setVisible(std::any_of(shown.begin(), shown.end(), [](QWidget* w) { return !w->isHidden(); }));
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QList<QWidget*> rows() const { return m_box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly); }

    QWidget* m_box;
};

void KeepTabTexts(QTabWidget* tabs)
{
    // Scroll the tabs rather than shorten their captions when the window is narrow.
    tabs->tabBar()->setElideMode(Qt::ElideNone);
    tabs->setUsesScrollButtons(true);
}

class Builder {
public:
    Builder(const SettingsModel& model, QTabWidget* area)
        : m_model(model)
    {
        m_result.controls.resize(std::size_t(model.size()));
        m_result.pageControls.insert(QString(), area);
        KeepTabTexts(area);
        CheckDeclaredNames(ConfigLayout().indexByName, PanelDeclarations());
        for (const PanelDeclaration& p : PanelDeclarations()) {
            m_panels.insert(p.name, &p);
            for (const QString& m : p.members)
                m_panelOf.insert(m, p.name);
        }
    }

    BuiltPages build()
    {
        const std::vector<QString> names = AccessibleNames(m_model);
        for (int i = 0; i < m_model.size(); ++i)
            m_result.controls[std::size_t(i)].accessibleName = names[std::size_t(i)];
        createPages();
        createWidgets();
        for (int i = 0; i < m_model.size(); ++i)
            place(i);
        // Rows keep their widgets' own widths, so the columns of a table line up.
        // A last empty column takes the width left, so captions, fields and units
        // keep their places in every group.
        for (auto& [key, box] : m_containers) {
            if (box.table) {
                box.grid->setColumnStretch(firstCell(*box.table) + 2 * box.table->columns, 1);
                box.grid->setRowStretch(box.grid->rowCount(), 1);
            } else if (box.grid) {
                box.grid->setRowStretch(box.rows, 1);
                box.grid->setColumnStretch(3, 1);
            } else if (box.row) {
                box.row->addStretch();
            }
        }
        for (QWidget* box : m_madeBoxes)
            new ShownWithRows(box);
        alignCaptionColumns();
        arrangeColumns();
        return std::move(m_result);
    }

private:
    // The page a control's descriptor names, and whether it stands for a page or page control.
    void createPages()
    {
        QStringList leaves;
        QSet<QString> pageBound; // controls that stand for a whole page
        for (const QString& path : PageOrder())
            pageBound.insert(PageControlName(path));
        for (int i = 0; i < m_model.size(); ++i) {
            const Descriptor& d = m_model.descriptor(i);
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
        for (int i = 0; i < m_model.size(); ++i) {
            const Descriptor& d = m_model.descriptor(i);
            BuiltControl& c = m_result.controls[std::size_t(i)];
            if (d.name == PageSwitchName(d.page) && m_result.pageControls.contains(d.page)) {
                c = {m_result.pageControls.value(d.page),
                     m_result.pageControls.value(d.page),
                     BoundAs::PageSwitch,
                     d.page,
                     c.accessibleName,
                     {}};
                continue;
            }
            for (auto it = m_result.pages.begin(); it != m_result.pages.end(); ++it) {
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
        return m_result.pageControls.value(at < 0 ? QString() : path.left(at));
    }

    void createPage(const QString& path)
    {
        const QStringList parts = path.split(kPathSeparator);
        QString parent;
        for (int k = 0; k + 1 < parts.size(); ++k) {
            const QString node = parent.isEmpty() ? parts[k] : parent + kPathSeparator + parts[k];
            if (!m_result.pageControls.contains(node)) {
                auto* tabs = new QTabWidget;
                tabs->setAccessibleName(parts[k]);
                tabs->setDocumentMode(true);
                KeepTabTexts(tabs);
                m_result.pageControls.value(parent)->addTab(tabs, parts[k]);
                m_result.pageControls.insert(node, tabs);
            }
            parent = node;
        }
        auto* scroll = new QScrollArea;
        scroll->setAccessibleName(parts.last());
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        auto* content = new QWidget;
        scroll->setWidget(content);
        m_result.pageControls.value(parent)->addTab(scroll, parts.last());
        m_result.pages.insert(path, scroll);
        Container& page = m_containers[pageKey(path)] = Container{content, new QGridLayout(content)};
        page.grid->setColumnStretch(3, 1);
        if (path == kHousingPicturePage) {
            auto* picture = new QLabel;
            picture->setObjectName(kHousingPictureName);
            picture->setPixmap(QPixmap(QStringLiteral(":/config/JpgImage_21"), "SVG"));
            picture->setAccessibleName(QStringLiteral("Корпус терминала и оси акселерометра X, Y, Z"));
            page.grid->addWidget(picture, 0, 4, 20, 1, Qt::AlignTop);
        }
        if (const ColumnDeclaration* columns = ColumnsOf(path)) {
            // The columns are layouts of one panel: a group moves between them
            // without a new parent.
            auto* panel = new QWidget;
            auto* columnsRow = new QHBoxLayout(panel);
            columnsRow->setContentsMargins(0, 0, 0, 0);
            for (int k = 0; k < columns->heads.size(); ++k) {
                auto* column = new QVBoxLayout;
                columnsRow->addLayout(column, 1);
                m_containers[columnKey(path, k)] = Container{panel, nullptr, column};
            }
            addRow(page, panel, nullptr, {}, {});
        } else if (const QStringList& breaks = ColumnBreaks(path); !breaks.isEmpty()) {
            auto* panel = new QWidget;
            auto* columnsRow = new QHBoxLayout(panel);
            columnsRow->setContentsMargins(0, 0, 0, 0);
            for (int k = 0; k <= breaks.size(); ++k) {
                auto* column = new QWidget;
                auto* grid = new QGridLayout(column);
                grid->setContentsMargins(0, 0, 0, 0);
                columnsRow->addWidget(column, 0, Qt::AlignTop);
                m_containers[columnKey(path, k)] = Container{column, grid};
            }
            addRow(page, panel, nullptr, {}, {});
        }
    }

    static QString pageKey(const QString& path) { return QStringLiteral("page:") + path; }
    static QString columnKey(const QString& path, int k)
    {
        return QStringLiteral("column%1:").arg(k) + path;
    }

    void createWidgets()
    {
        for (int i = 0; i < m_model.size(); ++i) {
            BuiltControl& c = m_result.controls[std::size_t(i)];
            const Descriptor& d = m_model.descriptor(i);
            if (c.widget || d.page.isEmpty())
                continue;
            QWidget* field = nullptr;
            c.widget = MakeWidget(d, &field);
            c.path = d.page;
            c.widget->setAccessibleName(c.accessibleName);
            m_fields.insert(i, field);
            if (IsContainer(d)) {
                m_containers[d.name] = makeContainer(c.widget, d.kind == ControlKind::GroupBox, m_panels.value(d.name));
                if (!d.caption.isEmpty() && !m_boxByCaption.contains(d.page + QStringLiteral("\n") + d.caption))
                    m_boxByCaption.insert(d.page + QStringLiteral("\n") + d.caption, d.name);
            }
        }
    }

    static Container makeContainer(QWidget* widget, bool checkable, const PanelDeclaration* panel)
    {
        QWidget* content = widget;
        if (checkable) {
            // Qt enables and disables the direct children of a box with a check
            // box; the rows sit one level lower, so that a row the model enables
            // stays disabled while the box is unchecked.
            content = new QWidget;
            auto* frame = new QVBoxLayout(widget);
            frame->addWidget(content);
        }
        Container box{content};
        if (panel && panel->row) {
            box.row = new QHBoxLayout(content);
            box.row->setContentsMargins(0, 0, 0, 0);
        } else {
            box.grid = new QGridLayout(content);
            if (content != widget || !qobject_cast<QGroupBox*>(widget))
                box.grid->setContentsMargins(0, 0, 0, 0);
        }
        return box;
    }

    // Where a container or control of the page goes (`key`: a group caption or a
    // control name): the column it heads or follows, or the page.
    Container& pageSlot(const QString& page, const QString& key)
    {
        if (const ColumnDeclaration* columns = ColumnsOf(page)) {
            if (const int k = int(columns->heads.indexOf(key)); k >= 0)
                return m_containers.at(columnKey(page, k));
        }
        const QStringList& breaks = ColumnBreaks(page);
        if (breaks.isEmpty())
            return m_containers.at(pageKey(page));
        if (const int k = int(breaks.indexOf(key.trimmed())); k >= 0)
            m_column[page] = k + 1;
        return m_containers.at(columnKey(page, m_column.value(page)));
    }

    // A model container or declared panel by name.
    Container& containerNamed(const QString& name, const QString& page)
    {
        if (m_panels.contains(name))
            openPanel(name, page);
        const auto it = m_containers.find(name);
        return it != m_containers.end() ? it->second : pageSlot(page, {});
    }

    // The container a control goes into.
    Container& parentOf(const Descriptor& d)
    {
        if (const QString panel = m_panelOf.value(d.name); !panel.isEmpty())
            return containerNamed(panel, d.page);
        if (const PanelDeclaration* decl = m_panels.value(d.name); decl && !decl->parent.isEmpty())
            return containerNamed(decl->parent, d.page);
        return homeOf(d);
    }

    // The group box or page column the descriptor names.
    Container& homeOf(const Descriptor& d)
    {
        if (!d.group.isEmpty())
            return groupContainer(d.page, d.group, d.name);
        return pageSlot(d.page, IsContainer(d) ? d.caption : d.name);
    }

    // The first model control a panel holds, looking into its panels.
    const Descriptor* firstControl(const PanelDeclaration& decl) const
    {
        for (const QString& member : decl.members) {
            if (const int j = m_model.indexOf(member); j >= 0 && !m_panels.contains(member))
                return &m_model.descriptor(j);
            if (const PanelDeclaration* inner = m_panels.value(member))
                if (const Descriptor* d = firstControl(*inner))
                    return d;
        }
        return nullptr;
    }

    // The box of a group path ("outer > inner"): a model box of that caption,
    // or a plain box made when first used inside the box of the outer path.
    Container& groupContainer(const QString& page, const QString& path, const QString& self)
    {
        const QString key = page + QStringLiteral("\n") + path;
        if (const QString box = m_boxByCaption.value(key); !box.isEmpty() && box != self)
            return m_containers.at(box);
        if (const auto it = m_containers.find(key); it != m_containers.end())
            return it->second;
        const int cut = int(path.lastIndexOf(kPathSeparator));
        Container& parent = cut < 0 ? pageSlot(page, path) : groupContainer(page, path.left(cut), {});
        addNote(parent, page, path);
        auto* box = new QGroupBox(InnerGroup(path));
        m_madeBoxes.push_back(box);
        Container made{box};
        if (SideBySide(page, path))
            made.row = new QHBoxLayout(box);
        else
            made.grid = new QGridLayout(box);
        Container& c = m_containers[key] = made;
        addRow(parent, box, nullptr, {}, {});
        return c;
    }

    // Opens a declared panel: makes it if no model control stands for it and
    // lays out its members in their declared order.
    void openPanel(const QString& name, const QString& page)
    {
        if (m_opened.contains(name))
            return;
        const PanelDeclaration* decl = m_panels.value(name);
        if (m_panels.contains(decl->parent) && !m_opened.contains(decl->parent)) {
            openPanel(decl->parent, page); // which opens this one in its own order
            if (m_opened.contains(name))
                return;
        }
        m_opened.insert(name);
        if (!m_containers.contains(name)) {
            QWidget* panel = decl->caption.isEmpty() ? new QWidget : new QGroupBox(decl->caption);
            panel->setObjectName(name);
            Container box{panel};
            if (decl->row)
                box.row = new QHBoxLayout(panel);
            else
                box.grid = new QGridLayout(panel);
            if (decl->columns > 0)
                box.table = decl;
            if (decl->caption.isEmpty())
                panel->layout()->setContentsMargins(0, 0, 0, 0);
            m_containers[name] = box;
            const Descriptor* first = decl->parent.isEmpty() ? firstControl(*decl) : nullptr;
            Container& parent = !decl->parent.isEmpty() ? containerNamed(decl->parent, page)
                : first                                 ? homeOf(*first)
                                                        : pageSlot(page, {});
            addRow(parent, panel, nullptr, {}, {});
        }
        for (const QString& member : decl->members) {
            if (m_panels.contains(member))
                openPanel(member, page);
            if (const int j = m_model.indexOf(member); j >= 0)
                place(j);
        }
    }

    void place(int i)
    {
        const BuiltControl& c = m_result.controls[std::size_t(i)];
        if (c.as != BoundAs::Widget || !c.widget || m_placed.contains(i))
            return;
        const Descriptor& d = m_model.descriptor(i);
        if (const QString panel = m_panelOf.value(d.name); !panel.isEmpty() && !m_opened.contains(panel))
            return openPanel(panel, d.page); // places this control among the panel's members
        m_placed.insert(i);
        QWidget* field = m_fields.value(i);
        if (BesideTabs(d.name)) {
            placeBesideTabs(d.page, field);
            return;
        }
        if (const ColumnDeclaration* columns = ColumnsOf(d.page); columns && columns->movable.contains(d.name)) {
            m_movable.insert(d.page + QStringLiteral("\n") + d.name, field);
            return;
        }
        Container& parent = parentOf(d);
        addNote(parent, d.page, d.name);
        const QString captionLabel = CaptionLabelOf(d.name);
        // A panel's title already names the member of the same caption.
        const PanelDeclaration* panel = m_panels.value(m_panelOf.value(d.name));
        const bool titled = panel && !panel->caption.isEmpty() && panel->caption == d.caption;
        std::vector<QWidget*> companions;
        if (parent.table)
            companions = addCell(parent, d, field, c.widget);
        else if (!captionLabel.isEmpty())
            companions = addBesideLabel(parent, field, c.widget, captionLabel, d.unit);
        else
            companions = addRow(parent, field, c.widget, OwnCaption(d) || titled ? QString() : d.caption, d.unit);
        if (field != c.widget)
            companions.push_back(field);
        m_result.controls[std::size_t(i)].companions = std::move(companions);
    }

    // Above the tab bar of the page's tabs, at its own size: a corner widget
    // would be cut to the height of the tabs. The tabs and the control share
    // the page of the outer tabs.
    void placeBesideTabs(const QString& page, QWidget* field)
    {
        const int cut = int(page.lastIndexOf(kPathSeparator));
        QTabWidget* tabs = tabsOf(page);
        QTabWidget* outer = tabsOf(cut < 0 ? QString() : page.left(cut));
        const int at = outer && tabs ? outer->indexOf(tabs) : -1;
        if (at < 0)
            return;
        const QString caption = outer->tabText(at);
        auto* holder = new QWidget;
        auto* column = new QVBoxLayout(holder);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        outer->removeTab(at);
        column->addWidget(field, 0, Qt::AlignRight);
        column->addWidget(tabs, 1);
        tabs->show(); // the outer tabs hid it as a page not shown
        outer->insertTab(at, holder, caption);
    }

    // An edit whose caption a label control shows: beside that label, with no
    // caption of its own.
    std::vector<QWidget*> addBesideLabel(Container& box, QWidget* field, QWidget* control, const QString& labelName,
                                         const QString& unit)
    {
        const int at = m_model.indexOf(labelName);
        auto* label = at < 0 ? nullptr : qobject_cast<QLabel*>(m_result.controls[std::size_t(at)].widget);
        if (label && !label->buddy())
            label->setBuddy(control);
        const int cell = box.grid && label ? box.grid->indexOf(label) : -1;
        if (cell < 0)
            return addRow(box, field, control, {}, unit);
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        box.grid->getItemPosition(cell, &row, &column, &rowSpan, &columnSpan);
        box.grid->removeWidget(label);
        box.grid->addWidget(label, row, 0);
        box.grid->addWidget(field, row, 1);
        if (unit.isEmpty())
            return {};
        auto* unitLabel = new QLabel(unit);
        box.grid->addWidget(unitLabel, row, 2);
        return {unitLabel};
    }

    // The grid column of a table's first cells: a numbered table's row captions stand before them.
    static int firstCell(const PanelDeclaration& table) { return table.numbered ? 1 : 0; }

    // A member of a table in its cell; its caption heads its column unless a
    // row above has put one there. A numbered table's caption "<row> <n>" is
    // split: the row caption before the row, the number above the column.
    static std::vector<QWidget*> addCell(Container& box, const Descriptor& d, QWidget* field, QWidget* control)
    {
        const int at = int(box.table->members.indexOf(d.name));
        const int row = at / box.table->columns + 1;
        const int column = firstCell(*box.table) + 2 * (at % box.table->columns);
        box.grid->addWidget(field, row, column);
        QString heading = d.caption.trimmed();
        std::vector<QWidget*> made;
        const auto addLabel = [&](const QString& text, int r, int c) {
            auto* label = new QLabel(text);
            label->setWordWrap(r == 0); // a long heading takes two lines rather than widen its column
            label->setBuddy(control);
            label->setToolTip(control->toolTip());
            box.grid->addWidget(label, r, c);
            made.push_back(label);
        };
        if (box.table->numbered) {
            const int space = int(heading.lastIndexOf(u' '));
            if (!box.grid->itemAtPosition(row, 0))
                addLabel(heading.left(space), row, 0);
            heading = heading.mid(space + 1);
        }
        if (!OwnCaption(d) && !heading.isEmpty() && !box.grid->itemAtPosition(0, column))
            addLabel(heading, 0, column);
        if (!d.unit.isEmpty()) {
            auto* unit = new QLabel(d.unit);
            box.grid->addWidget(unit, row, column + 1);
            made.push_back(unit);
        }
        return made;
    }

    void addNote(Container& box, const QString& page, const QString& before)
    {
        const QString text = NoteBefore(page, before);
        if (text.isEmpty())
            return;
        auto* note = new QLabel(text);
        note->setWordWrap(true);
        addRow(box, note, nullptr, {}, {});
    }

    // The groups standing one under another in a page column give their caption
    // column one width, so that their fields start at the same x.
    void alignCaptionColumns()
    {
        QSet<QWidget*> columns;  // pages and page columns
        QSet<QWidget*> holders;  // every container's widget
        for (const auto& [key, box] : m_containers) {
            holders.insert(box.widget);
            if (key.startsWith(QLatin1String("page:")) || key.startsWith(QLatin1String("column")))
                columns.insert(box.widget);
        }
        QHash<QWidget*, std::vector<QGridLayout*>> grids; // page column -> its groups' grids
        for (const auto& [key, box] : m_containers) {
            if (!box.grid || box.table || columns.contains(box.widget))
                continue;
            QWidget* up = box.widget->parentWidget();
            while (up && !columns.contains(up) && !holders.contains(up))
                up = up->parentWidget();
            if (up && columns.contains(up))
                grids[up].push_back(box.grid);
        }
        for (const std::vector<QGridLayout*>& column : std::as_const(grids)) {
            int width = 0;
            for (QGridLayout* grid : column)
                width = std::max(width, captionWidth(*grid));
            for (QGridLayout* grid : column)
                if (captionWidth(*grid) > 0)
                    grid->setColumnMinimumWidth(0, width);
        }
    }

    // The widest caption label of a caption | control | unit grid (0: none).
    static int captionWidth(const QGridLayout& grid)
    {
        int width = 0;
        for (int k = 0; k < grid.count(); ++k) {
            int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
            grid.getItemPosition(k, &row, &column, &rowSpan, &columnSpan);
            if (column == 0 && columnSpan == 1)
                if (auto* label = qobject_cast<QLabel*>(grid.itemAt(k)->widget()))
                    width = std::max(width, label->sizeHint().width());
        }
        return width;
    }

    // The movable groups of a column page stand where the form state puts them.
    void arrangeColumns()
    {
        for (auto it = m_result.pages.cbegin(); it != m_result.pages.cend(); ++it) {
            const ColumnDeclaration* columns = ColumnsOf(it.key());
            if (!columns)
                continue;
            std::vector<QBoxLayout*> layouts;
            for (int k = 0; k < columns->heads.size(); ++k) {
                layouts.push_back(m_containers.at(columnKey(it.key(), k)).row);
                layouts.back()->addStretch();
            }
            std::vector<QWidget*> groups;
            for (const QString& name : columns->movable)
                groups.push_back(m_movable.value(it.key() + QStringLiteral("\n") + name));
            QWidget* panel = m_containers.at(columnKey(it.key(), 0)).widget;
            new DeviceColumns(m_model, *columns, std::move(layouts), std::move(groups), panel);
        }
    }

    // Returns the caption and unit labels made for the row.
    static std::vector<QWidget*> addRow(Container& box, QWidget* field, QWidget* control, const QString& caption,
                                        const QString& unit)
    {
        QLabel* label = caption.isEmpty() ? nullptr : new WrappingLabel(caption.trimmed());
        QLabel* unitLabel = unit.isEmpty() ? nullptr : new WrappingLabel(unit);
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
        if (!unitLabel) {
            box.grid->addWidget(field, r, 1);
            return made;
        }
        // The unit right after the field, however wide the other fields of the column.
        auto* withUnit = new QHBoxLayout;
        withUnit->addWidget(field);
        withUnit->addWidget(unitLabel, 1);
        box.grid->addLayout(withUnit, r, 1, 1, 2);
        return made;
    }

    const SettingsModel& m_model;
    BuiltPages m_result;
    QHash<QString, const PanelDeclaration*> m_panels;
    QHash<QString, QString> m_panelOf;
    std::map<QString, Container> m_containers; // node-based: a parent's reference survives making its children
    QHash<int, QWidget*> m_fields;
    QHash<QString, QString> m_boxByCaption; // page + caption -> the box control of that caption
    QSet<QString> m_opened; // panels whose members are laid out
    QSet<int> m_placed;
    QHash<QString, QWidget*> m_movable; // page + group -> the widget the column page places
    QHash<QString, int> m_column; // page -> the column its next items go to
    std::vector<QWidget*> m_madeBoxes; // group boxes made for captions
};

} // namespace

BuiltPages BuildPages(const SettingsModel& model, QTabWidget* area) { return Builder(model, area).build(); }

namespace {

// The name of a control that shows no caption of its own, from what stands
// around it on the page: its hint, the captioned control stored in the same
// bytes, its CAN table cell, its panel's title or the captioned control of its
// row, the box a panel stands in, its group, its unit, its page.
class UncaptionedNames {
public:
    explicit UncaptionedNames(const SettingsModel& model)
        : m_model(model)
    {
        for (const PanelDeclaration& p : PanelDeclarations()) {
            m_panels.insert(p.name, &p);
            for (const QString& m : p.members)
                m_panelOf.insert(m, &p);
        }
        for (int i = 0; i < model.size(); ++i) {
            const Descriptor& d = model.descriptor(i);
            const QString key = BytesKey(d);
            if (d.offset >= 0 && !d.caption.trimmed().isEmpty() && !m_byBytes.contains(key))
                m_byBytes.insert(key, d.caption.trimmed());
        }
    }

    QString operator()(const Descriptor& d) const
    {
        if (!d.hint.isEmpty())
            return d.hint;
        if (d.offset >= 0 && !IsContainer(d))
            if (const QString shared = m_byBytes.value(BytesKey(d)); !shared.isEmpty())
                return shared;
        if (const QString cell = CanCellCaption(d.name); !cell.isEmpty())
            return cell;
        if (const QString panel = panelCaption(d.name); !panel.isEmpty())
            return panel;
        if (const QString group = InnerGroup(d.group).trimmed(); !group.isEmpty())
            return group;
        if (!d.unit.isEmpty())
            return d.unit;
        return InnerGroup(d.page).trimmed();
    }

private:
    static QString BytesKey(const Descriptor& d)
    {
        return QStringLiteral("%1:%2").arg(d.offset).arg(int(d.kind));
    }

    // The title of the panel holding the control, or the caption of the first
    // captioned control of its row; for a panel, the caption of the box it stands in.
    QString panelCaption(const QString& name) const
    {
        if (const PanelDeclaration* self = m_panels.value(name)) {
            const int box = m_model.indexOf(self->parent);
            if (box >= 0 && !m_model.descriptor(box).caption.trimmed().isEmpty())
                return m_model.descriptor(box).caption.trimmed();
        }
        const PanelDeclaration* p = m_panelOf.value(name);
        if (!p)
            return {};
        if (!p->caption.isEmpty())
            return p->caption;
        if (!p->row || p->columns > 0)
            return {};
        for (const QString& member : p->members) {
            const int j = m_model.indexOf(member);
            if (member != name && j >= 0 && !m_model.descriptor(j).caption.trimmed().isEmpty())
                return m_model.descriptor(j).caption.trimmed();
        }
        return {};
    }

    const SettingsModel& m_model;
    QHash<QString, const PanelDeclaration*> m_panels;
    QHash<QString, const PanelDeclaration*> m_panelOf;
    QHash<QString, QString> m_byBytes; // offset and kind -> the first caption stored there
};

} // namespace

std::vector<QString> AccessibleNames(const SettingsModel& model)
{
    const int n = model.size();
    const UncaptionedNames uncaptioned(model);
    std::vector<QString> names(static_cast<std::size_t>(n));
    std::vector<QString> heading(static_cast<std::size_t>(n));
    QHash<QString, QString> lastHeading; // per page and group: the check above
    for (int i = 0; i < n; ++i) {
        const Descriptor& d = model.descriptor(i);
        const QString where = d.page + QStringLiteral("\n") + d.group;
        heading[std::size_t(i)] = lastHeading.value(where);
        const QString caption = d.caption.trimmed();
        names[std::size_t(i)] = caption.isEmpty() ? uncaptioned(d) : caption;
        if (d.kind == ControlKind::CheckBox && !caption.isEmpty())
            lastHeading.insert(where, caption);
    }
    // A table cell is named by its row and its column: "Вход  DIN3: Активный уровень".
    for (const PanelDeclaration& table : PanelDeclarations()) {
        if (table.columns <= 0 || table.numbered)
            continue;
        const auto captionAt = [&](qsizetype at) {
            const int j = at < table.members.size() ? model.indexOf(table.members[at]) : -1;
            return j < 0 ? QString() : model.descriptor(j).caption.trimmed();
        };
        for (qsizetype at = 0; at < table.members.size(); ++at) {
            const int i = model.indexOf(table.members[at]);
            const qsizetype column = at % table.columns;
            if (i < 0 || column == 0)
                continue;
            QString heading;
            for (qsizetype above = column; above < table.members.size() && heading.isEmpty(); above += table.columns)
                heading = captionAt(above);
            if (heading.isEmpty())
                heading = names[std::size_t(i)]; // a column without a heading on the page
            const QString row = captionAt(at - column);
            if (!row.isEmpty() && !heading.isEmpty())
                names[std::size_t(i)] = row + QStringLiteral(": ") + heading;
        }
    }
    // Two controls of a page with one name get their group's caption, then
    // the caption of the check above them in their group. A label showing an edit's
    // caption is no twin of that edit.
    const auto key = [&](int i) {
        const Descriptor& d = model.descriptor(i);
        return d.page + (d.kind == ControlKind::Label ? QStringLiteral("\nlabel\n") : QStringLiteral("\n"))
            + names[std::size_t(i)];
    };
    const auto disambiguate = [&](auto prefix) {
        QHash<QString, int> count;
        for (int i = 0; i < n; ++i)
            ++count[key(i)];
        for (int i = 0; i < n; ++i) {
            const QString p = prefix(i);
            if (count.value(key(i)) > 1 && !p.isEmpty() && p != names[std::size_t(i)])
                names[std::size_t(i)] = p + QStringLiteral(": ") + names[std::size_t(i)];
        }
    };
    disambiguate([&](int i) { return InnerGroup(model.descriptor(i).group).trimmed(); });
    disambiguate([&](int i) { return heading[std::size_t(i)]; });
    return names;
}

} // namespace orbel::config::ui
