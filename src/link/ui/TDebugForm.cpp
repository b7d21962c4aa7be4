#include "link/ui/TDebugForm.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orbel {

TDebugForm::TDebugForm(QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_memo(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("TDebugForm"));
    setWindowTitle(QStringLiteral("Debug"));
    m_memo->setObjectName(QStringLiteral("DebugMemo"));
    m_memo->setReadOnly(true);
    m_memo->setMaximumBlockCount(int(DebugLog::kMaxLines));
    m_memo->setAccessibleName(QStringLiteral("Debug"));
    auto* clear = new QPushButton(QStringLiteral("Очистить окно"), this);
    clear->setObjectName(QStringLiteral("ClearMemoButton"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_memo);
    layout->addWidget(clear, 0, Qt::AlignRight);
    resize(420, 520);

    connect(clear, &QPushButton::clicked, &m_log, &DebugLog::clear);
    connect(&m_log, &DebugLog::cleared, m_memo, &QPlainTextEdit::clear);
    // Lines go to the widget only while it is shown; showing catches up.
    connect(&m_log, &DebugLog::lineAdded, this, [this](const QString& line) {
        if (isVisible())
            m_memo->appendPlainText(line);
    });
}

void TDebugForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_memo->setPlainText(m_log.lines().join(QLatin1Char('\n')));
}

void TDebugForm::showBeside(const QWidget* mainWindow)
{
    const QRect frame = mainWindow->frameGeometry();
    move(frame.right() + 1, frame.top());
    show();
}

} // namespace orbel
