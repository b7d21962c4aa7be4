/*
 * Shows the converter's view and polls for it. The timer runs only between showEvent and
 * hideEvent, each timeout calls CanConverter::tick, and each reportReceived repaints every label
 * from view(). The value labels of each column are kept in an array indexed by row, which
 * valueLabel reads. The program number is typed into an edit that is held to 0–255 as the user
 * types, and the "Задать" button sends it.
 */
#include "can/ui/TCANForm.h"

#include "can/CanConverter.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

namespace orbel::can::ui {
namespace {

constexpr int kProgramNumberMax = 255;

// A value a screen reader reads out: the text is also its description.
void ShowValue(QLabel* label, const QString& text)
{
    label->setText(text);
    label->setAccessibleDescription(text);
}

} // namespace

// The edit loses its focus while the base class destroys the children; its
// handlers must not run on a form that is already gone.
TCANForm::~TCANForm()
{
    // Both numberEdited and the editingFinished lambda were connected with this form as receiver,
    // so this one call removes both.
    m_numberEdit->disconnect(this);
}

TCANForm::TCANForm(CanConverter& engine, QWidget* parent)
    : QWidget(parent)
    , m_engine(engine)
    , m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("CANForm"));
    setWindowTitle(QStringLiteral("CAN"));
    m_timer->setObjectName(QStringLiteral("CANTimer"));
    m_timer->setInterval(1000);
    // Each tick asks the engine for a report, and the reply comes back through reportReceived to
    // showView.
    connect(m_timer, &QTimer::timeout, &m_engine, &CanConverter::tick);
    connect(&m_engine, &CanConverter::reportReceived, this, &TCANForm::showView);

    auto* panel = new QGroupBox(QStringLiteral(" CAN-преобразователь"), this);
    auto* grid = new QGridLayout(panel);
    grid->addWidget(new QLabel(QStringLiteral(" CANLOG "), panel), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral(" CANTEC "), panel), 0, 2);
    for (int row = 0; row < kConverterRows; ++row) {
        const QString caption = ConverterCaptions()[std::size_t(row)];
        auto* name = new QLabel(caption, panel);
        grid->addWidget(name, row + 1, 0);
        // The type number is used directly as the grid column for the value label.
        for (int type : {kCanLog, kCantec}) {
            auto* value = new QLabel(panel);
            value->setAccessibleName(caption + (type == kCanLog ? QStringLiteral(", CAN-LOG") : QStringLiteral(", CANTEC")));
            value->setTextInteractionFlags(Qt::TextSelectableByMouse);
            // The minimum width comes from a fifteen-character sample, so the column does not
            // change size as the values change.
            value->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("WA0000000000000")));
            grid->addWidget(value, row + 1, type);
            (type == kCanLog ? m_canLog : m_cantec)[std::size_t(row)] = value;
        }
        // The row caption's buddy is the CAN-LOG value label, not the CANTEC one.
        name->setBuddy(m_canLog[std::size_t(row)]);
    }

    auto* programRow = new QHBoxLayout;
    auto* programCaption = new QLabel(QStringLiteral("Номер выдаваемой программы CAN-LOG"), this);
    m_programNumber = new QLabel(this);
    m_programNumber->setObjectName(QStringLiteral("CANNumbLabel"));
    m_programNumber->setAccessibleName(programCaption->text());
    m_programNumber->setAutoFillBackground(true);
    m_programNumber->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("000000")));
    programCaption->setBuddy(m_programNumber);
    m_numberEdit = new QLineEdit(QStringLiteral("0"), this);
    m_numberEdit->setObjectName(QStringLiteral("CANNumbEdit"));
    m_numberEdit->setAccessibleName(QStringLiteral("Новый номер программы CAN-LOG"));
    // Three characters of digits only allow up to "999"; numberEdited lowers anything above 255 to
    // 255.
    m_numberEdit->setMaxLength(3);
    m_numberEdit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_numberEdit));
    connect(m_numberEdit, &QLineEdit::textEdited, this, &TCANForm::numberEdited);
    // The edit may be empty while the user is typing; leaving it empty puts back "0", which the
    // Set button then sends as 0.
    connect(m_numberEdit, &QLineEdit::editingFinished, this, [this] {
        if (m_numberEdit->text().isEmpty())
            m_numberEdit->setText(QStringLiteral("0"));
    });
    auto* set = new QPushButton(QStringLiteral("Задать"), this);
    set->setObjectName(QStringLiteral("SetNumbCANButton"));
    connect(set, &QPushButton::clicked, this,
            [this] { m_engine.sendProgramNumber(std::uint16_t(m_numberEdit->text().toUInt())); });
    programRow->addWidget(programCaption);
    programRow->addWidget(m_programNumber);
    programRow->addWidget(m_numberEdit);
    programRow->addWidget(set);
    programRow->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel);
    layout->addLayout(programRow);
    // Fills the labels from the engine's current view before any report has arrived.
    showView();
}

QLabel* TCANForm::valueLabel(int row, int type) const
{
    if (row < 0 || row >= kConverterRows)
        return nullptr;
    // A row outside 0 to kConverterRows-1, or a type that is neither kCanLog nor kCantec, gives
    // nullptr.
    return type == kCanLog ? m_canLog[std::size_t(row)] : type == kCantec ? m_cantec[std::size_t(row)] : nullptr;
}

bool TCANForm::polling() const { return m_timer->isActive(); }

void TCANForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Polling starts only while the form is visible; hideEvent stops it again, and polling()
    // reports which state it is in.
    m_timer->start();
}

void TCANForm::hideEvent(QHideEvent* event)
{
    m_timer->stop();
    QWidget::hideEvent(event);
}

void TCANForm::showView()
{
    const ConverterView& view = m_engine.view();
    ShowValue(m_programNumber, view.programNumber);
    // Cream and grey in turn, so that arriving reports can be seen.
    QPalette palette = m_programNumber->palette();
    // The colour follows the parity of the report count: 3 reports give cream, 4 give grey.
    palette.setColor(QPalette::Window, view.reports % 2 ? QColor(0xFF, 0xFB, 0xF0) : QColor(Qt::lightGray));
    m_programNumber->setPalette(palette);
    for (int row = 0; row < kConverterRows; ++row) {
        ShowValue(m_canLog[std::size_t(row)], view.canLog[std::size_t(row)]);
        ShowValue(m_cantec[std::size_t(row)], view.cantec[std::size_t(row)]);
    }
}

void TCANForm::numberEdited(const QString& text)
{
    // Typing "300" gives 300 > 255, so the text becomes "255". setText does not emit textEdited,
    // so this handler is not called again.
    if (text.toInt() > kProgramNumberMax)
        m_numberEdit->setText(QString::number(kProgramNumberMax));
}

} // namespace orbel::can::ui
