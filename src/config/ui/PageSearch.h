#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace orbel::config::ui {

// One searchable setting: what the user reads on the page and where.
struct SearchEntry {
    QString name;     // control name
    QString caption;  // accessible name (caption, with group where needed)
    QString path;     // page path
    QString display() const; // "caption — path"
};

// Finds settings by part of their caption, page or control name, ignoring
// case and surrounding blanks. Captions that begin with the text come first.
class PageSearch {
public:
    void add(SearchEntry entry);
    std::vector<SearchEntry> find(const QString& text) const;
    const std::vector<SearchEntry>& entries() const { return m_entries; }

private:
    std::vector<SearchEntry> m_entries;
};

} // namespace orbel::config::ui
