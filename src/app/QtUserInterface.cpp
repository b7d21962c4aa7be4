/*
 * Implements the Qt side of the prompt, file chooser and clipboard interfaces. Every message box
 * gets a title from BoxTitle and is widened by FitTitle so that title shows whole. All yes/no and
 * three-way questions go through choose, which makes the last answer the default for Enter and Esc
 * and returns the index of the clicked button. Each file dialog takes its starting folder from
 * DialogFolders and hands the result back to it afterwards.
 */
#include "app/QtUserInterface.h"

#include <QClipboard>
#include <QFileDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>

namespace orbel::app {

namespace {

// A box without a title of its own would show the executable's name.
QString BoxTitle(const QString& title)
{
    return title.isEmpty() ? QStringLiteral("Конфигуратор терминала OrbelConf") : title;
}

// A box no narrower than its title: the window manager cuts a longer title
// in the middle ("Счи... йла!"). Room for the title bar's icon and buttons too.
void FitTitle(QMessageBox& box)
{
    constexpr int kTitleBarExtra = 140;
    QFont font = box.font();
    font.setBold(true);
    const int width = QFontMetrics(font).horizontalAdvance(box.windowTitle()) + kTitleBarExtra;
    // The spacer goes in a new row spanning all columns of the box's grid, which sets the box's
    // minimum width. For example, a title measuring 300 pixels in bold gives a 440-pixel spacer. A
    // box whose layout is not a QGridLayout gets no spacer.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                      grid->columnCount());
}

void ShowModal(QMessageBox::Icon icon, QWidget* parent, const QString& title, const QString& text)
{
    QMessageBox box(icon, BoxTitle(title), text, QMessageBox::Ok, parent);
    FitTitle(box);
    box.exec();
}

} // namespace

void QtPrompts::warning(const QString& title, const QString& text)
{
    ShowModal(QMessageBox::Warning, m_parent, title, text);
}

void QtPrompts::information(const QString& title, const QString& text)
{
    ShowModal(QMessageBox::Information, m_parent, title, text);
}

bool QtPrompts::question(const QString& title, const QString& text)
{
    return ask(QMessageBox::Question, title, text);
}

bool QtPrompts::warningQuestion(const QString& title, const QString& text)
{
    return ask(QMessageBox::Warning, title, text);
}

// Questions guard formats, clears, a cancelled update and lost edits: an
// Enter pressed by habit must not say yes, so the last answer ("Нет") is the
// default for Enter and Esc. The index of the answer clicked.
int QtPrompts::choose(QMessageBox::Icon icon, const QString& title, const QString& text, const QList<Answer>& answers)
{
    QMessageBox box(icon, BoxTitle(title), text, QMessageBox::NoButton, m_parent);
    QList<QPushButton*> buttons;
    for (const Answer& answer : answers)
        buttons << box.addButton(answer.text, answer.role);
    box.setDefaultButton(buttons.last());
    box.setEscapeButton(buttons.last());
    FitTitle(box);
    box.exec();
    // A box left without any of these buttons gives indexOf -1. ask treats that as no, and
    // saveQuestion treats it as Stay.
    return int(buttons.indexOf(qobject_cast<QPushButton*>(box.clickedButton())));
}

bool QtPrompts::ask(QMessageBox::Icon icon, const QString& title, const QString& text)
{
    // Only index 0, "Да", returns true, so "Нет" and the Enter and Esc defaults all answer no.
    return choose(icon, title, text,
                  {{QStringLiteral("Да"), QMessageBox::YesRole}, {QStringLiteral("Нет"), QMessageBox::NoRole}})
        == 0;
}

Prompts::SaveAnswer QtPrompts::saveQuestion(const QString& title, const QString& text)
{
    // The order fixes the indices: 0 saves to a file, 1 goes on without saving, and "Нет" comes
    // last so that Enter and Esc both stay.
    switch (choose(QMessageBox::Question, title, text,
                   {{QStringLiteral("Сохранить в файл..."), QMessageBox::AcceptRole},
                    {QStringLiteral("Да"), QMessageBox::DestructiveRole},
                    {QStringLiteral("Нет"), QMessageBox::RejectRole}})) {
    case 0:
        return SaveAnswer::Save;
    case 1:
        return SaveAnswer::GoOn;
    default:
        return SaveAnswer::Stay;
    }
}

void QtPrompts::notify(const Notice& notice)
{
    const auto icon = notice.kind == Notice::Kind::Warning ? QMessageBox::Warning : QMessageBox::Information;
    // Allocated on the heap because show() returns at once. WA_DeleteOnClose frees the box when
    // the user closes it, and the object name lets it be found among the parent's children.
    auto* box = new QMessageBox(icon, BoxTitle(notice.title), notice.text, QMessageBox::Ok, m_parent);
    box->setObjectName(QStringLiteral("NoticeBox"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    FitTitle(*box);
    box->show();
}

QString QtFileChooser::openFile(const QString& title, const QString& filter, const QString& proposedPath)
{
    // The dialog opens at DialogFolders' proposal for this title and filter. The result, empty
    // when cancelled, is passed to remember unchanged.
    const QString chosen = QFileDialog::getOpenFileName(m_parent, title, m_folders.proposal(title, filter, proposedPath), filter);
    m_folders.remember(title, filter, chosen);
    return chosen;
}

QString QtFileChooser::saveFile(const QString& title, const QString& filter, const QString& proposedPath)
{
    const QString chosen = QFileDialog::getSaveFileName(m_parent, title, m_folders.proposal(title, filter, proposedPath), filter);
    m_folders.remember(title, filter, chosen);
    return chosen;
}

QString QtFileChooser::fileToAddTo(const QString& title, const QString& filter, const QString& proposedPath)
{
    // The chosen file is meant to be added to, so picking an existing one raises no overwrite
    // question.
    const QString chosen = QFileDialog::getSaveFileName(m_parent, title, m_folders.proposal(title, filter, proposedPath),
                                                        filter, nullptr, QFileDialog::DontConfirmOverwrite);
    m_folders.remember(title, filter, chosen);
    return chosen;
}

QString QtFileChooser::chooseFolder(const QString& title, const QString& proposedPath)
{
    // Unlike the file dialogs, this one starts at proposedPath and its choice is not remembered.
    return QFileDialog::getExistingDirectory(m_parent, title, proposedPath);
}

void QtClipboard::setText(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
}

} // namespace orbel::app
