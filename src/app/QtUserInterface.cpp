#include "app/QtUserInterface.h"

#include <QClipboard>
#include <QFileDialog>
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

} // namespace

void QtPrompts::warning(const QString& title, const QString& text)
{
    QMessageBox::warning(m_parent, BoxTitle(title), text);
}

void QtPrompts::information(const QString& title, const QString& text)
{
    QMessageBox::information(m_parent, BoxTitle(title), text);
}

bool QtPrompts::question(const QString& title, const QString& text)
{
    return ask(QMessageBox::Question, title, text);
}

bool QtPrompts::warningQuestion(const QString& title, const QString& text)
{
    return ask(QMessageBox::Warning, title, text);
}

bool QtPrompts::ask(QMessageBox::Icon icon, const QString& title, const QString& text)
{
    QMessageBox box(icon, BoxTitle(title), text, QMessageBox::NoButton, m_parent);
    QPushButton* yes = box.addButton(QStringLiteral("Да"), QMessageBox::YesRole);
    // Questions guard formats, clears, a cancelled update and lost edits: an
    // Enter pressed by habit must not say yes.
    QPushButton* no = box.addButton(QStringLiteral("Нет"), QMessageBox::NoRole);
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

void QtPrompts::notify(const Notice& notice)
{
    const auto icon = notice.kind == Notice::Kind::Warning ? QMessageBox::Warning : QMessageBox::Information;
    auto* box = new QMessageBox(icon, BoxTitle(notice.title), notice.text, QMessageBox::Ok, m_parent);
    box->setObjectName(QStringLiteral("NoticeBox"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->show();
}

QString QtFileChooser::openFile(const QString& title, const QString& filter, const QString& proposedPath)
{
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
    const QString chosen = QFileDialog::getSaveFileName(m_parent, title, m_folders.proposal(title, filter, proposedPath),
                                                        filter, nullptr, QFileDialog::DontConfirmOverwrite);
    m_folders.remember(title, filter, chosen);
    return chosen;
}

QString QtFileChooser::chooseFolder(const QString& title, const QString& proposedPath)
{
    return QFileDialog::getExistingDirectory(m_parent, title, proposedPath);
}

void QtClipboard::setText(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
}

} // namespace orbel::app
