#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace orbel {
class ProgramSettingsStore;
}

namespace orbel::update {

class UpdateCheck;

// The update settings window: the update panel (automatic checking, period,
// server, "Проверить обновление") or the proxy panel. Every change goes into
// the held settings at once; closing writes the settings file if anything
// changed.
class TCheckUpdateForm : public QDialog {
    Q_OBJECT
public:
    TCheckUpdateForm(ProgramSettingsStore& settings, UpdateCheck& check, QWidget* parent = nullptr);

    void showUpdatePanel();
    void showProxyPanel();
    bool changed() const { return m_changed; }

public slots:
    void done(int result) override;

private:
    QWidget* buildUpdatePanel();
    QWidget* buildProxyPanel();
    void showPanel(QWidget* panel, const QString& title, QSize size);
    void loadControls();
    void storeControls();
    void updateEnabledStates();
    void checkUpdateButtonClick();

    ProgramSettingsStore& m_settings;
    UpdateCheck& m_check;
    bool m_changed = false;
    bool m_loading = false;

    QWidget* m_updatePanel = nullptr;
    QCheckBox* m_autoUpdate = nullptr;
    QComboBox* m_period = nullptr;
    QLineEdit* m_server = nullptr;

    QWidget* m_proxyPanel = nullptr;
    QCheckBox* m_useProxy = nullptr;
    QLineEdit* m_proxyAddress = nullptr;
    QLineEdit* m_proxyPort = nullptr;
    QCheckBox* m_authorization = nullptr;
    QLineEdit* m_login = nullptr;
    QLineEdit* m_password = nullptr;
};

} // namespace orbel::update
