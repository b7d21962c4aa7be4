#pragma once

#include "firmware/FirmwareLoad.h"

#include <QFrame>

class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;

namespace orbel {
class FileChooser;
}

namespace orbel::firmware::ui {

// The firmware panel of the main window, hidden until a firmware menu item
// opens it. One group at a time: the file with its browse button and
// "Обновить"; the progress of the parts with Cancel; after the last part the
// status with the blinking "Не отключайте терминал!". A view of FirmwareLoad.
class FirmwareLoadPanel : public QFrame {
    Q_OBJECT
public:
    FirmwareLoadPanel(FirmwareLoad& load, FileChooser& files, QWidget* parent = nullptr);

    QLabel* captionLabel() const { return m_caption; }
    QGroupBox* chooseGroup() const { return m_choose; }
    QGroupBox* sendGroup() const { return m_send; }
    QGroupBox* endGroup() const { return m_end; }
    QLineEdit* fileEdit() const { return m_fileEdit; }
    QPushButton* browseButton() const { return m_browse; }
    QPushButton* updateButton() const { return m_update; }
    QPushButton* closeButton() const { return m_close; }
    QPushButton* cancelButton() const { return m_cancel; }
    QLabel* sendingLabel() const { return m_sending; }
    QProgressBar* progressBar() const { return m_progress; }
    QLabel* statusLabel() const { return m_status; }
    QLabel* blinkingLabel() const { return m_blinking; }
    QTimer* blinkTimer() const { return m_blink; }
    // Whether the warning is drawn in its colour in this half of the blink.
    bool warningLit() const { return m_lit; }
    // One half-period of the blink.
    void blink();

private:
    void showGroup(QGroupBox* group);
    void onOpened(FirmwareKind kind);
    void onPhase(FirmwareLoad::Phase phase);
    void onProgress(int percent);
    void onStatus(const QString& text);
    void onClosed();
    void browse();

    FirmwareLoad& m_load;
    FileChooser& m_files;
    QLabel* m_caption = nullptr;
    QGroupBox* m_choose = nullptr;
    QGroupBox* m_send = nullptr;
    QGroupBox* m_end = nullptr;
    QLineEdit* m_fileEdit = nullptr;
    QPushButton* m_browse = nullptr;
    QPushButton* m_update = nullptr;
    QPushButton* m_close = nullptr;
    QPushButton* m_cancel = nullptr;
    QLabel* m_sending = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_status = nullptr;
    QLabel* m_blinking = nullptr;
    QTimer* m_blink = nullptr;
    bool m_lit = true;
};

} // namespace orbel::firmware::ui
