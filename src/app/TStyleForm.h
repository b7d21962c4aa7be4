#pragma once

#include <QDialog>

class QListWidget;
class QPushButton;

namespace orbel::app {

// Style choice with live preview: a click applies the style at once, OK keeps
// it, Cancel (or closing the window) puts back the style shown before, even
// when the held name is one this platform cannot apply.
class TStyleForm : public QDialog {
    Q_OBJECT
public:
    explicit TStyleForm(QWidget* parent = nullptr);

    // Selects the held style name and shows the window over the main window.
    void showFor(const QString& heldStyle);
    QString choice() const { return m_choice; }

signals:
    void styleChosen(const QString& name);

protected:
    void reject() override;

private:
    void onItemClicked();
    void onOk();

    QListWidget* m_list;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    QString m_shownBefore;
    QString m_choice;
};

} // namespace orbel::app
