/*
 * A style chooser with live preview. showFor records the style currently applied and selects the
 * held name. Each click applies the clicked style at once. OK emits styleChosen with the last
 * choice. Any reject puts back the recorded style.
 */
#include "app/TStyleForm.h"

#include "app/Styles.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace orbel::app {

TStyleForm::TStyleForm(QWidget* parent)
    : QDialog(parent, Qt::Tool)
    , m_list(new QListWidget(this))
    , m_ok(new QPushButton(QStringLiteral("OK"), this))
    , m_cancel(new QPushButton(QStringLiteral("Отмена"), this))
{
    setObjectName(QStringLiteral("TStyleForm"));
    setWindowTitle(QStringLiteral("Стиль"));
    setWindowModality(Qt::WindowModal);

    auto* caption = new QLabel(QStringLiteral("Выбирите стиль интерфейса"), this);
    caption->setBuddy(m_list);
    m_list->setObjectName(QStringLiteral("StyleListBox"));
    m_list->setAccessibleName(caption->text());
    m_list->addItems(availableStyles());
    m_ok->setObjectName(QStringLiteral("OkButton"));
    m_ok->setDefault(true);
    m_cancel->setObjectName(QStringLiteral("CloseButton"));

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(m_ok, QDialogButtonBox::AcceptRole);
    buttons->addButton(m_cancel, QDialogButtonBox::RejectRole);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(caption);
    layout->addWidget(m_list);
    layout->addWidget(buttons);

    connect(m_list, &QListWidget::itemClicked, this, &TStyleForm::onItemClicked);
    connect(m_ok, &QPushButton::clicked, this, &TStyleForm::onOk);
    connect(m_cancel, &QPushButton::clicked, this, &TStyleForm::reject);
}

void TStyleForm::showFor(const QString& heldStyle)
{
    // The style applied now, not the held name, is what reject restores, so a held name missing
    // from the list cannot leave a preview on screen.
    m_shownBefore = appliedStyle();
    m_choice = heldStyle;
    // MatchFixedString compares whole names without regard to case. With no match the selection is
    // cleared while m_choice keeps the held name, so OK without a click emits it unchanged.
    const auto matches = m_list->findItems(heldStyle, Qt::MatchFixedString);
    m_list->setCurrentItem(matches.isEmpty() ? nullptr : matches.first());
    if (parentWidget()) {
        // Sized first so that rect() is the final size when centring on the parent.
        adjustSize();
        move(parentWidget()->geometry().center() - rect().center());
    }
    show();
    raise();
    activateWindow();
}

void TStyleForm::onItemClicked()
{
    if (const QListWidgetItem* item = m_list->currentItem()) {
        m_choice = item->text();
        applyStyle(m_choice);
    }
}

void TStyleForm::onOk()
{
    // m_choice is the last clicked style, or the held name if nothing was clicked.
    emit styleChosen(m_choice);
    accept();
}

void TStyleForm::reject()
{
    // Reached from Cancel, from Escape and from closing the window, since QDialog routes all three
    // to reject.
    applyStyle(m_shownBefore);
    QDialog::reject();
}

} // namespace orbel::app
