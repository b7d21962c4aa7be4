#include "link/ui/TStartForm.h"

#include "link/TerminalSession.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace orbel {

TStartForm::TStartForm(TerminalSession& session, QWidget* parent)
    : QDialog(parent)
    , m_session(session)
    , m_searchTitle(new QLabel(QStringLiteral("Поиск устройств"), this))
    , m_progress(new QProgressBar(this))
    , m_imeiTitle(new QLabel(QStringLiteral("IMEI устройства"), this))
    , m_radioLayout(new QVBoxLayout)
    , m_radios(new QButtonGroup(this))
    , m_ok(new QPushButton(QStringLiteral("Подключиться"), this))
    , m_cancel(new QPushButton(QStringLiteral("Отмена"), this))
{
    setObjectName(QStringLiteral("TStartForm"));
    setWindowTitle(QStringLiteral("Найденные устройства"));
    setWindowModality(Qt::WindowModal);
    m_searchTitle->setObjectName(QStringLiteral("SearchLabel"));
    m_progress->setObjectName(QStringLiteral("SearchProgressBar"));
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setAccessibleName(m_searchTitle->text());
    m_imeiTitle->setObjectName(QStringLiteral("IMEILabel"));
    m_ok->setObjectName(QStringLiteral("OkButton"));
    m_ok->setDefault(true);
    m_cancel->setObjectName(QStringLiteral("ChancelButton"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_searchTitle);
    layout->addWidget(m_progress);
    layout->addWidget(m_imeiTitle);
    layout->addLayout(m_radioLayout);
    layout->addStretch();
    layout->addLayout(buttons);
    setMinimumWidth(300);

    connect(m_ok, &QPushButton::clicked, this, &TStartForm::onConnect);
    connect(m_cancel, &QPushButton::clicked, this, &TStartForm::reject);
    connect(&m_session, &TerminalSession::searchFinished, this, &TStartForm::showFound);
    connect(&m_session, &TerminalSession::searchClosed, this, [this](bool connected) {
        // The session closed the search (connected, cancelled, or a failed
        // open that took the cancel path): the window goes with it.
        clearRadioButtons();
        if (isVisible() && !m_closing) {
            m_closing = true;
            done(connected ? Accepted : Rejected);
            m_closing = false;
        }
    });
    showSearching();
}

void TStartForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    showSearching();
    if (parentWidget())
        move(parentWidget()->geometry().center() - rect().center());
    m_session.startPortSearch();
}

void TStartForm::showSearching()
{
    clearRadioButtons();
    m_searchTitle->show();
    m_progress->show();
    m_imeiTitle->hide();
    m_ok->setEnabled(false);
}

void TStartForm::showFound(const QStringList& entries)
{
    clearRadioButtons();
    m_entries = entries;
    m_searchTitle->hide();
    m_progress->hide();
    m_imeiTitle->show();
    for (int i = 0; i < entries.size(); ++i) {
        const QString& entry = entries.at(i);
        const qsizetype eq = entry.lastIndexOf(QLatin1Char('='));
        auto* radio = new QRadioButton(entry.left(eq), this);
        radio->setObjectName(QStringLiteral("DeviceRadioButton%1").arg(i + 1));
        radio->setToolTip(entry.mid(eq + 1));
        m_radios->addButton(radio, i);
        m_radioLayout->addWidget(radio);
        radio->setChecked(i == 0);
    }
    m_ok->setEnabled(!entries.isEmpty());
    adjustSize();
}

void TStartForm::clearRadioButtons()
{
    for (QAbstractButton* b : m_radios->buttons()) {
        m_radios->removeButton(b);
        delete b;
    }
    m_entries.clear();
}

int TStartForm::checkedIndex() const
{
    return m_radios->checkedId();
}

void TStartForm::onConnect()
{
    const int index = checkedIndex();
    if (index >= 0)
        m_session.connectFound(index);
}

void TStartForm::reject()
{
    if (m_closing)
        return;
    m_session.cancelPortSearch();
    if (isVisible())
        QDialog::reject();
}

} // namespace orbel
