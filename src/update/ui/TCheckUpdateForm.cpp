/*
 * A settings window with two panels, update and proxy, only one of them visible at a time.
 * showPanel fills the controls from the held settings values. Every later toggle or edit copies
 * all controls back into those values and marks them changed, while m_loading keeps the filling
 * itself from counting as an edit. Closing by any route passes through done, which writes the
 * settings file once if something changed. The check button starts the check, writes the file and
 * closes the window.
 */
#include "update/ui/TCheckUpdateForm.h"

#include "program_settings/ProgramSettingsStore.h"
#include "update/UpdateCheck.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orbel::update {

namespace {

// Login and password fields accept at most this many characters.
constexpr int kProxyTextLength = 15;
const QStringList kPeriods{
    QStringLiteral("При каждом запуске"),
    QStringLiteral("Ежедневно"),
    QStringLiteral("Еженедельно"),
    QStringLiteral("Ежемесячно"),
};

QLineEdit* Edit(QWidget* parent, const char* name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    return edit;
}

// A caption and its field on one row; the caption names the field for screen readers.
void AddRow(QFormLayout* form, const QString& caption, QWidget* field)
{
    // The label belongs to the field's panel, since the form layout has no widget of its own yet
    // when rows are added.
    auto* label = new QLabel(caption, field->parentWidget());
    label->setBuddy(field);
    field->setAccessibleName(caption);
    form->addRow(label, field);
}

QPushButton* CloseButton(QWidget* parent, const char* name)
{
    auto* button = new QPushButton(QStringLiteral("Закрыть"), parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

// A masked field's groups with their digits right-aligned and zero-filled:
// "192.168.1  .10 " is 192.168.001.010, whichever end the blanks are at.
QString ZeroFilled(const QString& display, int groupWidth)
{
    QStringList groups = display.split(u'.');
    for (QString& g : groups)
        g = g.remove(u' ').rightJustified(groupWidth, u'0');
    return groups.join(u'.');
}

} // namespace

TCheckUpdateForm::TCheckUpdateForm(ProgramSettingsStore& settings, UpdateCheck& check, QWidget* parent)
    : QDialog(parent)
    , m_settings(settings)
    , m_check(check)
{
    setObjectName(QStringLiteral("TCheckUpdateForm"));
    // The main window stays disabled while this one is open.
    setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(this);
    m_updatePanel = buildUpdatePanel();
    m_proxyPanel = buildProxyPanel();
    layout->addWidget(m_updatePanel);
    layout->addWidget(m_proxyPanel);
    // The proxy panel starts hidden; showPanel decides which panel is seen.
    m_proxyPanel->hide();
}

QWidget* TCheckUpdateForm::buildUpdatePanel()
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("UpdatePanel"));
    m_autoUpdate = new QCheckBox(QStringLiteral("Проверять обновления автоматически"), panel);
    m_autoUpdate->setObjectName(QStringLiteral("AutoUpdateCheckBox"));
    m_period = new QComboBox(panel);
    m_period->setObjectName(QStringLiteral("TimeUpdateComboBox"));
    m_period->addItems(kPeriods);
    m_period->setAccessibleName(QStringLiteral("Период проверки"));
    m_server = Edit(panel, "UpdateServerEdit");
    m_server->setPlaceholderText(QStringLiteral("https://"));
    auto* check = new QPushButton(QStringLiteral("Проверить обновление"), panel);
    check->setObjectName(QStringLiteral("CheckUpdateButton"));
    auto* close = CloseButton(panel, "CloseButton");

    auto* form = new QFormLayout;
    AddRow(form, QStringLiteral("Сервер обновлений"), m_server);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(check);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_autoUpdate);
    layout->addWidget(m_period);
    layout->addLayout(form);
    layout->addStretch(1);
    layout->addLayout(buttons);

    // A change to any control stores every control, not only the one that changed.
    connect(m_autoUpdate, &QCheckBox::toggled, this, &TCheckUpdateForm::storeControls);
    connect(m_period, &QComboBox::currentIndexChanged, this, &TCheckUpdateForm::storeControls);
    connect(m_server, &QLineEdit::textEdited, this, &TCheckUpdateForm::storeControls);
    connect(check, &QPushButton::clicked, this, &TCheckUpdateForm::checkUpdateButtonClick);
    connect(close, &QPushButton::clicked, this, &TCheckUpdateForm::close);
    return panel;
}

QWidget* TCheckUpdateForm::buildProxyPanel()
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("ProxyPanel"));
    m_useProxy = new QCheckBox(QStringLiteral("Использовать прокси-сервер"), panel);
    m_useProxy->setObjectName(QStringLiteral("UseProxyCheckBox"));
    // Four groups of three; a blank stands for a missing digit.
    m_proxyAddress = Edit(panel, "ProxyAddressEdit");
    // The mask's blank fills the positions not yet typed, and displayText keeps those blanks for
    // ZeroFilled.
    m_proxyAddress->setInputMask(QStringLiteral("999.999.999.999; "));
    m_proxyPort = Edit(panel, "ProxyPortEdit");
    m_proxyPort->setInputMask(QStringLiteral("99999; "));
    m_authorization = new QCheckBox(QStringLiteral("Прокси-сервер требует авторизации"), panel);
    m_authorization->setObjectName(QStringLiteral("AuthorizationCheckBox"));
    m_login = Edit(panel, "LoginEdit");
    m_login->setMaxLength(kProxyTextLength);
    m_password = Edit(panel, "PasswordEdit");
    m_password->setMaxLength(kProxyTextLength);
    m_password->setEchoMode(QLineEdit::Password);
    auto* close = CloseButton(panel, "ProxyCloseButton");

    auto* server = new QFormLayout;
    AddRow(server, QStringLiteral("Адрес сервера"), m_proxyAddress);
    AddRow(server, QStringLiteral("Порт"), m_proxyPort);
    auto* login = new QFormLayout;
    AddRow(login, QStringLiteral("Имя пользователя"), m_login);
    AddRow(login, QStringLiteral("Пароль"), m_password);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_useProxy);
    layout->addLayout(server);
    layout->addWidget(m_authorization);
    layout->addLayout(login);
    layout->addStretch(1);
    layout->addWidget(close, 0, Qt::AlignRight);

    for (QCheckBox* box : {m_useProxy, m_authorization})
        connect(box, &QCheckBox::toggled, this, &TCheckUpdateForm::storeControls);
    for (QLineEdit* edit : {m_proxyAddress, m_proxyPort, m_login, m_password})
        connect(edit, &QLineEdit::textEdited, this, &TCheckUpdateForm::storeControls);
    connect(close, &QPushButton::clicked, this, &TCheckUpdateForm::close);
    return panel;
}

void TCheckUpdateForm::showUpdatePanel()
{
    showPanel(m_updatePanel, QStringLiteral("Обновления"), QSize(260, 190));
}

void TCheckUpdateForm::showProxyPanel()
{
    showPanel(m_proxyPanel, QStringLiteral("Прокси-сервер"), QSize(290, 220));
}

void TCheckUpdateForm::showPanel(QWidget* panel, const QString& title, QSize size)
{
    // Exactly one panel is visible; both stay in the same window.
    m_updatePanel->setVisible(panel == m_updatePanel);
    m_proxyPanel->setVisible(panel == m_proxyPanel);
    setWindowTitle(title);
    loadControls();
    // Loading the controls does not count as a change, so closing an untouched panel writes
    // nothing.
    m_changed = false;
    // The panel's size, or what its texts need in this style and font.
    resize(size.expandedTo(minimumSizeHint()));
    if (parentWidget())
        move(parentWidget()->geometry().center() - rect().center());
    show();
    raise();
    activateWindow();
}

void TCheckUpdateForm::loadControls()
{
    // setChecked and setCurrentIndex emit signals wired to storeControls. This flag makes those
    // calls return before half-loaded controls are copied back.
    m_loading = true;
    const ProgramSettingsValues& v = m_settings.values();
    m_autoUpdate->setChecked(v.autoUpdate);
    // A stored period outside the list clears the selection rather than picking an item.
    m_period->setCurrentIndex(v.timeUpdate >= 0 && v.timeUpdate < m_period->count() ? v.timeUpdate : -1);
    m_server->setText(v.updateServer);
    m_useProxy->setChecked(v.useProxy);
    m_proxyAddress->setText(v.proxyAddress);
    // The file keeps five zero-filled digits; the field shows the number, so
    // typing from its start gives the port the user sees.
    const int port = v.proxyPort.trimmed().toInt();
    // A stored "08080" shows as 8080; "00000" or an unreadable port shows as an empty field.
    m_proxyPort->setText(port > 0 ? QString::number(port) : QString());
    m_authorization->setChecked(v.proxyAuthorization);
    m_login->setText(v.proxyLogin);
    m_password->setText(v.proxyPassword);
    m_loading = false;
    updateEnabledStates();
}

void TCheckUpdateForm::storeControls()
{
    // Runs even while loading, so the enabled states follow the checkboxes as they are filled.
    updateEnabledStates();
    if (m_loading)
        return;
    ProgramSettingsValues& v = m_settings.values();
    v.autoUpdate = m_autoUpdate->isChecked();
    // With no period selected, the stored period is kept as it was.
    if (m_period->currentIndex() >= 0)
        v.timeUpdate = m_period->currentIndex();
    v.updateServer = m_server->text().trimmed();
    v.useProxy = m_useProxy->isChecked();
    // Stored zero-filled, with three digits per address group and five for the port, so a port
    // shown as "8080 " becomes "08080".
    v.proxyAddress = ZeroFilled(m_proxyAddress->displayText(), 3);
    v.proxyPort = ZeroFilled(m_proxyPort->displayText(), 5);
    v.proxyAuthorization = m_authorization->isChecked();
    v.proxyLogin = m_login->text();
    v.proxyPassword = m_password->text();
    m_changed = true;
}

void TCheckUpdateForm::updateEnabledStates()
{
    m_proxyAddress->setEnabled(m_useProxy->isChecked());
    m_proxyPort->setEnabled(m_useProxy->isChecked());
    m_login->setEnabled(m_authorization->isChecked());
    m_password->setEnabled(m_authorization->isChecked());
}

void TCheckUpdateForm::checkUpdateButtonClick()
{
    // The check is started first, then the file is written. Clearing m_changed keeps the close
    // below from writing the file a second time.
    m_check.checkNow();
    m_settings.write();
    m_changed = false;
    close();
}

// "Закрыть", the title bar and Escape all end here.
void TCheckUpdateForm::done(int result)
{
    // Writes only when a control changed since the panel was shown. The flag is cleared so a later
    // close does not write again.
    if (m_changed)
        m_settings.write();
    m_changed = false;
    QDialog::done(result);
}

} // namespace orbel::update
