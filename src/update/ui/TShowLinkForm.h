#pragma once

#include "update/UpdateCheck.h"

#include <QDialog>

#include <array>
#include <functional>

class QLabel;

namespace orbel::update {

// The update notification: a title and, when something is newer, one row per
// product with its version and its file as a link to the update server.
class TShowLinkForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHeightWithRows = 220;
    static constexpr int kHeightTitleOnly = 120;

    explicit TShowLinkForm(QWidget* parent = nullptr);

    void showResult(const UpdateResult& result);
    // What opens a link (the desktop's web browser by default).
    void setLinkOpener(std::function<bool(const QUrl&)> opener) { m_opener = std::move(opener); }

private:
    void openLink(const QString& address);

    QLabel* m_title = nullptr;
    std::array<QWidget*, kUpdateRows> m_rows{};
    std::array<QLabel*, kUpdateRows> m_versions{};
    std::array<QLabel*, kUpdateRows> m_links{};
    std::function<bool(const QUrl&)> m_opener;
};

} // namespace orbel::update
