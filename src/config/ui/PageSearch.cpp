/*
 * Keeps the searchable entries in the order they were added and answers a search with copies of
 * those whose caption, control name or page path holds the text, with captions that begin with it
 * moved to the front.
 */
#include "config/ui/PageSearch.h"

#include <algorithm>

namespace orbel::config::ui {

QString SearchEntry::display() const { return caption + QStringLiteral(" — ") + path; }

void PageSearch::add(SearchEntry entry) { m_entries.push_back(std::move(entry)); }

std::vector<SearchEntry> PageSearch::find(const QString& text) const
{
    // simplified() trims the ends and turns each inner run of blanks into one space: "  baud
    // rate " searches for "baud rate". A text of blanks only finds nothing.
    const QString needle = text.simplified();
    std::vector<SearchEntry> found;
    if (needle.isEmpty())
        return found;
    for (const SearchEntry& e : m_entries) {
        if (e.caption.contains(needle, Qt::CaseInsensitive) || e.name.contains(needle, Qt::CaseInsensitive)
            || e.path.contains(needle, Qt::CaseInsensitive))
            found.push_back(e);
    }
    // The stable sort moves only the entries whose caption begins with the text ahead of the
    // others. Both groups keep the order in which their entries were added.
    std::stable_sort(found.begin(), found.end(), [&](const SearchEntry& a, const SearchEntry& b) {
        return a.caption.startsWith(needle, Qt::CaseInsensitive) && !b.caption.startsWith(needle, Qt::CaseInsensitive);
    });
    return found;
}

} // namespace orbel::config::ui
