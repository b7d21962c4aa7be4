#pragma once

#include <QHash>
#include <QObject>
#include <QSet>
#include <QTimer>
#include <QVariant>

#include <functional>
#include <vector>

class QWidget;

namespace orbel {
class Prompts;
}

namespace orbel::config {
class SettingsModel;
}

namespace orbel::config::ui {

inline const QString kUnsavedQuestion = QStringLiteral("Изменённые параметры не сохранены. Продолжить?");

// The settings that differ from the configuration last read from the
// terminal, loaded from a file or saved: their widgets carry the property
// "unsaved" (QLineEdit keeps a "modified" of its own), and the count is
// reported for the status bar.
class ModifiedMarks : public QObject {
    Q_OBJECT
public:
    using WidgetOf = std::function<QWidget*(int)>;
    ModifiedMarks(SettingsModel& model, WidgetOf widgetOf, QObject* parent = nullptr);

    // The model's values become the saved state (read, load, save).
    void markSaved();
    // The values taken earlier become the saved state: a write is saved once
    // the terminal has accepted all of it, and edits made meanwhile stay marked.
    std::vector<QVariant> values() const;
    void markSaved(const std::vector<QVariant>& values);
    // Runs a change the program makes itself (the view of a connected model):
    // what it changes becomes the saved state, so it is never taken for an edit.
    void takeOver(const std::function<void()>& change);
    int count() const { return int(m_modified.size()); }
    bool isModified(int index) const { return m_modified.contains(index); }
    QStringList modifiedNames() const;

    // Over unsaved edits, asks "Изменённые параметры не сохранены. Продолжить?";
    // true when there is nothing to lose or the user goes on.
    bool confirmDiscard(Prompts& prompts) const;

signals:
    void countChanged(int count);

private:
    void check(int index);
    void mark(int index, bool modified);
    void repolish();

    SettingsModel& m_model;
    WidgetOf m_widgetOf;
    std::vector<QVariant> m_saved;
    QSet<int> m_modified;
    // Re-polishing is slow, so it waits for the event loop: a whole image
    // decoded and then saved re-polishes nothing.
    QTimer m_repolishTimer;
    QSet<int> m_repolishPending;
    QHash<int, bool> m_polishedAs;
};

} // namespace orbel::config::ui
