#pragma once

#include "config/io/ConfigImage.h"
#include "core/TerminalModel.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

class QWidget;

namespace orbel {
class Prompts;
}

namespace orbel::config {
class SettingsModel;
}

namespace orbel::config::ui {

inline const QString kUnsavedQuestion = QStringLiteral("Изменённые параметры не сохранены. Продолжить?");

// The settings whose stored value (what the configuration image would hold)
// differs from the configuration last read from the terminal, loaded from a
// file or saved, named as `config diff` names them: their widgets carry the
// property "unsaved" (QLineEdit keeps a "modified" of its own), and the count
// is reported for the status bar. A field shown otherwise but stored the same
// (an empty coordinate stored as 0) is no edit.
class ModifiedMarks : public QObject {
    Q_OBJECT
public:
    using WidgetOf = std::function<QWidget*(int)>;
    ModifiedMarks(SettingsModel& model, WidgetOf widgetOf, QObject* parent = nullptr);
    ~ModifiedMarks() override;

    // The model whose encoding and lists the stored values follow; the saved
    // image is read that model's way.
    void setModelView(TerminalModel terminal, const QString& hardware);

    // The model's values become the saved state (read, load, save).
    void markSaved();
    // An image becomes the saved state: a write is saved once the terminal has
    // accepted all of it, and edits made meanwhile stay marked.
    void markSaved(const ConfigImage& image);
    // Runs a change the program makes itself (the view of a connected model):
    // what it changes becomes the saved state, so it is never taken for an edit.
    void takeOver(const std::function<void()>& change);
    int count();
    // In image order, then the tables ("controlPoints", "canTable"); a value
    // that cannot be stored is among them.
    QStringList modifiedNames();

    // Over unsaved edits, asks "Изменённые параметры не сохранены. Продолжить?";
    // true when there is nothing to lose or the user goes on.
    bool confirmDiscard(Prompts& prompts);

signals:
    void countChanged(int count);

private:
    // Compares what is stored now with what was saved, once after any number
    // of changes: when the event loop runs or when asked.
    void settle();
    // The model's values as the image would hold them; names what cannot be stored.
    ConfigImage storedNow(QStringList* unconverted) const;
    std::unique_ptr<SettingsModel> decoded(const ConfigImage& image) const;
    QSet<int> widgetsOf(const QStringList& names, const SettingsModel& now) const;
    void mark(int index, bool modified);
    void repolish();

    SettingsModel& m_model;
    WidgetOf m_widgetOf;
    TerminalModel m_terminal = TerminalModel::None;
    QString m_hardware;
    ConfigImage m_savedImage{};
    std::unique_ptr<SettingsModel> m_saved; // m_savedImage decoded
    bool m_dirty = false;
    QTimer m_settleTimer;
    QStringList m_names;
    QSet<int> m_marked;
    // Re-polishing is slow, so it waits for the event loop: a whole image
    // decoded and then saved re-polishes nothing.
    QTimer m_repolishTimer;
    QSet<int> m_repolishPending;
    QHash<int, bool> m_polishedAs;
};

} // namespace orbel::config::ui
