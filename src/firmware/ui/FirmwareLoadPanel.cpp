/*
 * Builds the firmware panel as three stacked group boxes and shows only one of them at a time,
 * switching from FirmwareLoad's signals. `opened` clears the file field and shows the file group,
 * `phaseChanged` shows the progress group for BackingUp and Sending, `statusChanged` shows the end
 * group and starts the blinking warning, and `closed` stops the blink and hides the panel. User
 * input goes the other way: edits of the file field call setFile, and Update and both Cancel
 * buttons call start and requestClose. So the panel keeps no upload state of its own beyond the
 * blink.
 */
#include "firmware/ui/FirmwareLoadPanel.h"

#include "core/FileChooser.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace orbel::firmware::ui {

namespace {

const QString kSendingText = QStringLiteral("Идет загрузка файла обновления ПО в терминал....");
const QString kBackingUpText = QStringLiteral("Сохраняется конфигурация терминала...");
const QString kWarningLit = QStringLiteral("color: #d01010; font-weight: bold;");
// Only the colour goes transparent and the weight stays bold, so the label keeps the same size in
// both halves of the blink.
const QString kWarningDark = QStringLiteral("color: transparent; font-weight: bold;");
// Each timeout flips the warning once, so a full lit-and-dark cycle takes 1000 ms.
constexpr int kBlinkMs = 500;

// The object name comes from a C string through QLatin1String, so names passed here must be
// Latin-1.
QPushButton* Button(const QString& text, const char* name, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

QGroupBox* Group(const char* name, QWidget* parent)
{
    auto* group = new QGroupBox(parent);
    group->setObjectName(QLatin1String(name));
    return group;
}

// Word wrap lets a long status text wrap inside the panel instead of widening it.
QLabel* CentredLabel(const QString& text, const char* name, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

} // namespace

FirmwareLoadPanel::FirmwareLoadPanel(FirmwareLoad& load, FileChooser& files, QWidget* parent)
    : QFrame(parent)
    , m_load(load)
    , m_files(files)
{
    setObjectName(QStringLiteral("FirmwareLoadPanel"));
    setFrameShape(QFrame::StyledPanel);

    // Left empty here; onOpened fills it from the kind that was chosen.
    m_caption = CentredLabel({}, "FirmwareLoadFileLabel", this);
    QFont bold = m_caption->font();
    bold.setBold(true);
    m_caption->setFont(bold);

    m_choose = Group("FirmLoadGroupBox1", this);
    auto* fileCaption = new QLabel(QStringLiteral("Файл обновления:"), m_choose);
    m_fileEdit = new QLineEdit(m_choose);
    m_fileEdit->setObjectName(QStringLiteral("FirmButtonEdit"));
    fileCaption->setBuddy(m_fileEdit);
    m_browse = Button(QStringLiteral("..."), "FirmButtonEditButton", m_choose);
    m_browse->setAccessibleName(QStringLiteral("Выбрать файл обновления"));
    m_update = Button(QStringLiteral("Обновить"), "FirmUpdateButton", m_choose);
    m_close = Button(QStringLiteral("Отмена"), "CloseFirmwareLoadButton", m_choose);
    auto* chooseLayout = new QHBoxLayout(m_choose);
    chooseLayout->addWidget(fileCaption);
    chooseLayout->addWidget(m_fileEdit, 1);
    chooseLayout->addWidget(m_browse);
    chooseLayout->addWidget(m_update);
    chooseLayout->addWidget(m_close);

    m_send = Group("FirmLoadGroupBox2", this);
    m_sending = new QLabel(kSendingText, m_send);
    m_sending->setObjectName(QStringLiteral("FirmwareSendingLabel"));
    m_progress = new QProgressBar(m_send);
    m_progress->setObjectName(QStringLiteral("FirmwareSendFileProgressBar"));
    // The 0–100 range matches the percent that FirmwareLoad reports through `progress`.
    m_progress->setRange(0, 100);
    m_progress->setAccessibleName(kSendingText);
    m_sending->setBuddy(m_progress);
    m_cancel = Button(QStringLiteral("Отмена"), "CanchelFirmFileLoadButton", m_send);
    auto* sendLayout = new QHBoxLayout(m_send);
    sendLayout->addWidget(m_sending);
    sendLayout->addWidget(m_progress, 1);
    sendLayout->addWidget(m_cancel);

    m_end = Group("FirmLoadGroupBox3", this);
    m_status = CentredLabel({}, "ShowEndSenFileLabel", m_end);
    m_blinking = CentredLabel(QStringLiteral("Не отключайте терминал!"), "FirmBlinkingLabel", m_end);
    m_blinking->setAccessibleName(m_blinking->text());
    // Starts lit, in step with m_lit's initial value of true.
    m_blinking->setStyleSheet(kWarningLit);
    auto* endLayout = new QVBoxLayout(m_end);
    endLayout->addWidget(m_status);
    endLayout->addWidget(m_blinking);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_caption);
    layout->addWidget(m_choose);
    layout->addWidget(m_send);
    layout->addWidget(m_end);

    // The warning fades in and out rather than hiding, so it keeps its place
    // and stays in the accessibility tree.
    m_blink = new QTimer(this);
    m_blink->setObjectName(QStringLiteral("FirmBlinkTimer"));
    m_blink->setInterval(kBlinkMs);
    // The timer is only configured here: onStatus starts it and onClosed stops it.
    connect(m_blink, &QTimer::timeout, this, &FirmwareLoadPanel::blink);

    connect(m_browse, &QPushButton::clicked, this, &FirmwareLoadPanel::browse);
    // Every change, whether typed or set by browse, reaches FirmwareLoad at once. Update is
    // enabled only for a non-empty path, which matches fileChosen().
    connect(m_fileEdit, &QLineEdit::textChanged, this, [this](const QString& path) {
        m_load.setFile(path);
        m_update->setEnabled(!path.isEmpty());
    });
    // The results of start and requestClose are ignored: the panel follows only the signals those
    // calls emit, so a refused start leaves the file group as it is.
    connect(m_update, &QPushButton::clicked, this, [this] { m_load.start(); });
    connect(m_close, &QPushButton::clicked, this, [this] { m_load.requestClose(); });
    // Both Cancel buttons take the same route; FirmwareLoad decides whether to ask before closing.
    connect(m_cancel, &QPushButton::clicked, this, [this] { m_load.requestClose(); });

    connect(&load, &FirmwareLoad::opened, this, &FirmwareLoadPanel::onOpened);
    connect(&load, &FirmwareLoad::phaseChanged, this, &FirmwareLoadPanel::onPhase);
    connect(&load, &FirmwareLoad::progress, this, &FirmwareLoadPanel::onProgress);
    connect(&load, &FirmwareLoad::statusChanged, this, &FirmwareLoadPanel::onStatus);
    connect(&load, &FirmwareLoad::closed, this, &FirmwareLoadPanel::onClosed);
    // Hidden until FirmwareLoad emits `opened`.
    hide();
}

void FirmwareLoadPanel::blink()
{
    // Flips the state first and then applies it, so onStatus can force the first half to be lit by
    // setting m_lit to false before calling this.
    m_lit = !m_lit;
    m_blinking->setStyleSheet(m_lit ? kWarningLit : kWarningDark);
}

void FirmwareLoadPanel::showGroup(QGroupBox* group)
{
    // Shows the given group and hides the other two; a group that is not one of the three hides
    // all of them.
    for (QGroupBox* g : {m_choose, m_send, m_end})
        g->setVisible(g == group);
}

void FirmwareLoadPanel::onOpened(FirmwareKind kind)
{
    // Clearing the field emits textChanged, which passes an empty path to setFile. The next line
    // still disables Update, because an edit that is already empty emits nothing.
    m_fileEdit->clear();
    m_update->setEnabled(false);
    // Resets the bar and its accessible description left over from an earlier upload.
    onProgress(0);
    m_caption->setText(QString::fromUtf8(KindInfo(kind).panelCaption));
    m_caption->setAccessibleName(m_caption->text());
    showGroup(m_choose);
    show();
}

void FirmwareLoadPanel::onPhase(FirmwareLoad::Phase phase)
{
    switch (phase) {
    case FirmwareLoad::Phase::Choosing:
        showGroup(m_choose);
        break;
    case FirmwareLoad::Phase::BackingUp:
    case FirmwareLoad::Phase::Sending:
        // BackingUp and Sending share the progress group and differ only in the label. The bar's
        // accessible name follows the label, so it names the current activity.
        m_sending->setText(phase == FirmwareLoad::Phase::Sending ? kSendingText : kBackingUpText);
        m_progress->setAccessibleName(m_sending->text());
        showGroup(m_send);
        break;
    // These phases keep whatever group is showing; the end group appears only through
    // `statusChanged`.
    case FirmwareLoad::Phase::Idle:
    case FirmwareLoad::Phase::Restarting:
    case FirmwareLoad::Phase::Confirm:
    case FirmwareLoad::Phase::Verifying:
        break;
    }
}

void FirmwareLoadPanel::onProgress(int percent)
{
    m_progress->setValue(percent);
    // For example, 42 gives the description "42 %".
    m_progress->setAccessibleDescription(QString::number(percent) + QStringLiteral(" %"));
}

void FirmwareLoadPanel::onStatus(const QString& text)
{
    m_status->setText(text);
    m_status->setAccessibleName(text);
    showGroup(m_end);
    // m_lit is set to false and then flipped by blink(), so the warning appears lit at once.
    // Restarting the timer puts the next flip a full 500 ms later.
    m_lit = false;
    blink();
    m_blink->start();
}

void FirmwareLoadPanel::onClosed()
{
    // m_lit is not reset here; onStatus sets it again before the next blink.
    m_blink->stop();
    hide();
}

void FirmwareLoadPanel::browse()
{
    // The caption serves as the dialog title, and the filter comes from the current kind. A
    // cancelled dialog returns an empty path and leaves the field untouched. Otherwise setText
    // triggers textChanged, and that calls setFile.
    const QString path =
        m_files.openFile(m_caption->text(), QString::fromUtf8(KindInfo(m_load.kind()).fileFilter), m_fileEdit->text());
    if (!path.isEmpty())
        m_fileEdit->setText(path);
}

} // namespace orbel::firmware::ui
