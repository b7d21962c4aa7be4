/*
 * A notification window, built once, with a title and three product rows; each row has a caption,
 * a version label and a link label. showResult fills them from one UpdateResult. Rows appear only
 * when some update is available, and each available row links its file at the server address.
 * Activated links pass through openLink, which hands web addresses to m_opener, set here to the
 * desktop's URL opener.
 */
#include "update/ui/TShowLinkForm.h"

#include <QDesktopServices>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace orbel::update {

TShowLinkForm::TShowLinkForm(QWidget* parent)
    : QDialog(parent)
    , m_opener([](const QUrl& url) { return QDesktopServices::openUrl(url); })
{
    setObjectName(QStringLiteral("TShowLinkForm"));
    setWindowTitle(QStringLiteral("Обновление"));
    // The automatic check's notice comes in the middle of other work: the main
    // window's own controls ("Отключить устройство", a panel's "Закрыть") stay usable.
    setWindowModality(Qt::NonModal);

    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("TitleLabel"));
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    m_title->setAlignment(Qt::AlignCenter);

    auto* rows = new QVBoxLayout;
    for (int i = 0; i < kUpdateRows; ++i) {
        auto* row = new QWidget(this);
        // The captions are UTF-8 byte strings, hence fromUtf8.
        auto* caption = new QLabel(QString::fromUtf8(kUpdateRowTexts[std::size_t(i)].caption), row);
        auto* version = new QLabel(row);
        // Object names count from 1: LabelVersion1 to LabelVersion3 and LabelLink1 to LabelLink3.
        version->setObjectName(QStringLiteral("LabelVersion%1").arg(i + 1));
        auto* link = new QLabel(row);
        link->setObjectName(QStringLiteral("LabelLink%1").arg(i + 1));
        link->setTextFormat(Qt::RichText);
        // Links are followed only through linkActivated, which reaches openLink; the label does
        // not open them itself.
        link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        caption->setBuddy(version);
        version->setAccessibleName(caption->text());
        link->setAccessibleName(caption->text() + QStringLiteral(": файл"));
        connect(link, &QLabel::linkActivated, this, &TShowLinkForm::openLink);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->addWidget(caption);
        line->addWidget(version);
        line->addWidget(link, 1);
        rows->addWidget(row);
        m_rows[std::size_t(i)] = row;
        m_versions[std::size_t(i)] = version;
        m_links[std::size_t(i)] = link;
    }

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OkButton"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_title);
    layout->addLayout(rows);
    layout->addStretch(1);
    layout->addWidget(ok, 0, Qt::AlignCenter);
    setMinimumWidth(420);
}

void TShowLinkForm::showResult(const UpdateResult& result)
{
    m_title->setText(result.title);
    m_title->setAccessibleName(result.title);
    for (int i = 0; i < kUpdateRows; ++i) {
        const UpdateRecord& r = result.records[std::size_t(i)];
        QLabel* version = m_versions[std::size_t(i)];
        QLabel* link = m_links[std::size_t(i)];
        // With nothing available every row is hidden and only the title shows, at the smaller
        // fixed height below.
        m_rows[std::size_t(i)]->setVisible(result.anyAvailable);
        version->setVisible(r.available);
        version->setText(r.available ? r.newVersion : QString());
        version->setAccessibleDescription(version->text());
        if (r.available) {
            const QUrl url = FullLink(result.server, r.link);
            // Both the encoded address and the file name are HTML-escaped, so a name containing <
            // or & is shown as text rather than read as markup.
            link->setText(QStringLiteral("<a href=\"%1\">%2</a>")
                              .arg(url.toString(QUrl::FullyEncoded).toHtmlEscaped(), r.fileName.toHtmlEscaped()));
            link->setAccessibleDescription(r.fileName + QLatin1Char(' ') + url.toString());
        } else {
            link->setText(kNoUpdateText);
            link->setAccessibleDescription(kNoUpdateText);
        }
        // A row without an update shows the fixed text, disabled, with no link to activate.
        link->setEnabled(r.available);
    }
    setFixedHeight(result.anyAvailable ? kHeightWithRows : kHeightTitleOnly);
    if (parentWidget())
        move(parentWidget()->geometry().center() - rect().center());
    show();
    raise();
    activateWindow();
}

void TShowLinkForm::openLink(const QString& address)
{
    // Only web addresses go to the desktop, whatever the server sent.
    const QUrl url(address);
    const QString scheme = url.scheme().toLower();
    // Any other scheme, such as file or ftp, is dropped without a message.
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        m_opener(url);
}

} // namespace orbel::update
