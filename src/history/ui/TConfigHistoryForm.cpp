/*
 * A window that lists the configurations kept for one terminal and compares the selected one with
 * the pages. fillTerminals rebuilds the terminal box from the history and calls showTerminal,
 * which describes the entries into m_rows, rebuilds the table from them and selects the newest
 * row. A table selection and a settled page edit both end in showDifferences, which decodes the
 * selected entry and fills the list and m_differenceLines. Each row lookup relies on m_rows and
 * the table's top-level items sharing indexes, since both are rebuilt together.
 */
#include "history/ui/TConfigHistoryForm.h"

#include "config/io/SettingsJson.h"
#include "config/model/SettingsModel.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace orbel::history::ui {
namespace {

// The decode problem comes first, then a dash for the first decodable entry (it has no list), then
// "без изменений" for an empty list, else the count: three changed settings give "3".
QString ChangesText(const HistoryRow& row)
{
    if (!row.problem.isEmpty())
        return row.problem;
    if (!row.changes)
        return QStringLiteral("—");
    return row.changes->isEmpty() ? QStringLiteral("без изменений") : QString::number(row.changes->size());
}

} // namespace

TConfigHistoryForm::TConfigHistoryForm(const config::SettingsModel& pages,
                                       std::function<TerminalModel()> pagesModel, config::SettingNames names,
                                       QWidget* parent)
    : QWidget(parent)
    , m_pages(pages)
    , m_pagesModel(std::move(pagesModel))
    , m_names(std::move(names))
{
    setObjectName(QStringLiteral("ConfigHistoryForm"));
    setWindowTitle(QStringLiteral("История конфигураций"));
    resize(720, 560);

    auto* terminalCaption = new QLabel(QStringLiteral("Терминал (IMEI):"), this);
    m_terminals = new QComboBox(this);
    m_terminals->setObjectName(QStringLiteral("TerminalComboBox"));
    m_terminals->setAccessibleName(QStringLiteral("Терминал"));
    terminalCaption->setBuddy(m_terminals);
    auto* top = new QHBoxLayout;
    top->addWidget(terminalCaption);
    top->addWidget(m_terminals, 1);

    auto* tableCaption = new QLabel(QStringLiteral("Считанные конфигурации:"), this);
    m_table = new QTreeWidget(this);
    m_table->setObjectName(QStringLiteral("HistoryTable"));
    m_table->setAccessibleName(QStringLiteral("Считанные конфигурации"));
    m_table->setRootIsDecorated(false);
    m_table->setHeaderLabels({QStringLiteral("Время чтения"), QStringLiteral("Модель"),
                              QStringLiteral("Изменено параметров"), QStringLiteral("Файл")});
    m_table->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tableCaption->setBuddy(m_table);

    m_differencesCaption = new QLabel(QStringLiteral("Отличия от текущей конфигурации:"), this);
    m_differences = new QListWidget(this);
    m_differences->setObjectName(QStringLiteral("DifferencesList"));
    m_differences->setAccessibleName(QStringLiteral("Отличия от текущей конфигурации"));
    m_differencesCaption->setBuddy(m_differences);

    auto* buttons = new QDialogButtonBox(this);
    m_open = buttons->addButton(QStringLiteral("Открыть"), QDialogButtonBox::AcceptRole);
    m_open->setObjectName(QStringLiteral("OpenHistoryButton"));
    m_open->setToolTip(QStringLiteral("Загрузить выбранную конфигурацию на страницы"));
    QPushButton* close = buttons->addButton(QStringLiteral("Закрыть"), QDialogButtonBox::RejectRole);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(tableCaption);
    layout->addWidget(m_table, 3);
    layout->addWidget(m_differencesCaption);
    layout->addWidget(m_differences, 2);
    layout->addWidget(buttons);

    // fillTerminals blocks this signal while it refills the box and calls showTerminal itself, so
    // the table is rebuilt once per refill.
    connect(m_terminals, &QComboBox::currentIndexChanged, this, [this] { showTerminal(); });
    connect(m_table, &QTreeWidget::currentItemChanged, this, [this] { showDifferences(); });
    // Activating a row goes through the button's handler, so the same row checks apply.
    connect(m_table, &QTreeWidget::itemActivated, m_open, &QPushButton::click);
    connect(m_open, &QPushButton::clicked, this, [this] {
        // No current item gives -1, and a row whose file does not decode is never handed on.
        const int row = m_table->indexOfTopLevelItem(m_table->currentItem());
        if (row >= 0 && row < m_rows.size() && m_rows[row].problem.isEmpty())
            emit openRequested(m_rows[row].entry);
    });
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    // Many edits at once (a file opened, defaults) compare once.
    m_pagesSettled = new QTimer(this);
    m_pagesSettled->setSingleShot(true);
    m_pagesSettled->setInterval(0);
    connect(m_pagesSettled, &QTimer::timeout, this, &TConfigHistoryForm::showDifferences);
    // Run once here so the Open button starts disabled while nothing is selected.
    showDifferences();
}

TConfigHistoryForm::~TConfigHistoryForm() = default;

QString TConfigHistoryForm::terminal() const
{
    return m_terminals->currentText();
}

void TConfigHistoryForm::showFor(const QString& terminalKey)
{
    fillTerminals(terminalKey);
    show();
    raise();
    activateWindow();
}

void TConfigHistoryForm::refresh()
{
    // Taken before fillTerminals clears the table, which loses the current item.
    const int row = m_table->indexOfTopLevelItem(m_table->currentItem());
    fillTerminals(terminal());
    // A new read lands at the end; the chosen row stays where it was.
    if (row >= 0)
        selectRow(std::min(row, int(m_rows.size()) - 1));
}

void TConfigHistoryForm::fillTerminals(const QString& wanted)
{
    // A wanted key with nothing kept yet is put first, so its empty table can still be shown.
    // indexOf gives -1 when wanted is absent (e.g. empty), and max turns that into the first
    // terminal.
    QStringList keys = m_history.terminals();
    if (!wanted.isEmpty() && !keys.contains(wanted))
        keys.prepend(wanted);
    // Without the blocker, clear, addItems and setCurrentIndex would each run showTerminal through
    // the index signal.
    const QSignalBlocker block(m_terminals);
    m_terminals->clear();
    m_terminals->addItems(keys);
    m_terminals->setCurrentIndex(std::max(0, int(keys.indexOf(wanted))));
    showTerminal();
}

void TConfigHistoryForm::showTerminal()
{
    // Rows come oldest first, so the last row is the newest read.
    m_rows = DescribeHistory(m_history.entries(terminal()), m_names);
    m_table->clear();
    for (const HistoryRow& row : m_rows) {
        const QString time = row.entry.time.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
        auto* item = new QTreeWidgetItem(m_table, {time, config::TerminalModelName(row.entry.model), ChangesText(row),
                                                   row.entry.path});
        // The count column's tooltip lists each changed setting on its own line.
        if (row.changes && !row.changes->isEmpty())
            item->setToolTip(2, row.changes->join(QLatin1Char('\n')));
    }
    if (!m_rows.isEmpty())
        selectRow(int(m_rows.size()) - 1);
    // Called directly so the list and the Open button are also reset when the table is empty and
    // no selection change fires.
    showDifferences();
}

void TConfigHistoryForm::selectRow(int row)
{
    // An out-of-range row, -1 included, finds no item and leaves the selection unchanged.
    if (QTreeWidgetItem* item = m_table->topLevelItem(row))
        m_table->setCurrentItem(item);
}

void TConfigHistoryForm::pagesChanged()
{
    // A hidden window skips the comparison; showFor rebuilds everything through showTerminal when
    // it is shown again.
    if (isVisible())
        m_pagesSettled->start();
}

void TConfigHistoryForm::showDifferences()
{
    m_differences->clear();
    m_differenceLines.clear();
    const int row = m_table->indexOfTopLevelItem(m_table->currentItem());
    // A row is usable only if it exists and its entry decoded when the rows were described; the
    // Open button follows this.
    const bool usable = row >= 0 && row < m_rows.size() && m_rows[row].problem.isEmpty();
    m_open->setEnabled(usable);
    if (!usable) {
        // A row with a problem shows that problem in place of the differences; with no row the
        // list stays empty.
        if (row >= 0 && row < m_rows.size())
            m_differences->addItem(m_rows[row].problem);
        return;
    }
    config::SettingsModel kept;
    // The entry is decoded again into a fresh model; if that fails now, the problem is shown and
    // Open is disabled even though the row looked usable.
    if (const QString problem = DecodeHistoryEntry(m_rows[row].entry, kept); !problem.isEmpty()) {
        m_differences->addItem(problem);
        m_open->setEnabled(false);
        return;
    }
    // Compared for the model the pages currently show, so the lines name settings as the pages do.
    m_differenceLines = config::DiffSettings(m_pages, kept, m_pagesModel(), m_names);
    const bool same = m_differenceLines.isEmpty();
    // The accessible description carries the count, e.g. four lines give "отличий: 4", so it can
    // be announced without reading the list.
    m_differences->addItems(same ? QStringList{QStringLiteral("Совпадает с текущей конфигурацией")} : m_differenceLines);
    m_differences->setAccessibleDescription(same ? QStringLiteral("совпадает")
                                                 : QStringLiteral("отличий: %1").arg(m_differenceLines.size()));
}

} // namespace orbel::history::ui
