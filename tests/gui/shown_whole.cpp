/*
 * Finds labels whose text the user cannot see in full. A label fails if its widest line is wider
 * than its contents, or if its wrapped text needs more height than it has. It also fails if some
 * ancestor up to its window cuts it off. Reach() widens a scroll-area viewport by what its visible
 * scroll bars can still scroll to. CutText() walks up the parents and compares the label with each
 * reach. CutLabels() applies CutText() to every shown, non-empty label of a window.
 */
#include "shown_whole.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace orbel::guitest {
namespace {

// What of `parent` the user can see, or scroll into view when it is a scroll area's viewport.
QRect Reach(const QWidget* parent)
{
    // Starts from the parent's own rectangle, in the parent's coordinates.
    QRect reach = parent->rect();
    const auto* area = qobject_cast<const QScrollArea*>(parent->parentWidget());
    if (!area || area->viewport() != parent)
        return reach;
    if (const QScrollBar* bar = area->horizontalScrollBar(); bar->isVisible())
        reach.adjust(-bar->value(), 0, bar->maximum() - bar->value(), 0);
    if (const QScrollBar* bar = area->verticalScrollBar(); bar->isVisible())
        reach.adjust(0, -bar->value(), 0, bar->maximum() - bar->value());
    return reach;
}

} // namespace

QString CutText(const QLabel* label)
{
    const QRect room = label->contentsRect();
    if (label->wordWrap()) {
        // The height the label would need at its current width, compared with the height it
        // actually has.
        const int needed = label->heightForWidth(label->width());
        if (needed > label->height())
            return QStringLiteral("%1 px tall in %2 px").arg(needed).arg(label->height());
    } else {
        // Without word wrap, each '\n' line is measured on its own and the widest must fit the
        // contents rectangle, which leaves out the margins.
        int widest = 0;
        for (const QString& line : label->text().split(u'\n'))
            widest = std::max(widest, label->fontMetrics().horizontalAdvance(line));
        if (widest > room.width())
            return QStringLiteral("%1 px wide in %2 px").arg(widest).arg(room.width());
    }
    // Past a scroll area's viewport only the viewport itself has to be in view.
    const QWidget* shown = label;
    for (const QWidget* parent = label->parentWidget(); parent; parent = parent->parentWidget()) {
        // The tested widget's rectangle, mapped into this ancestor's coordinates.
        const QRect rect(shown->mapTo(parent, QPoint(0, 0)), shown->size());
        const QRect reach = Reach(parent);
        if (!reach.contains(rect))
            return QStringLiteral("out of view in %1").arg(parent->objectName());
        // Nothing above the window is checked.
        if (parent->isWindow())
            break;
        // Only a viewport with scroll room differs from its own rect. Past it, the ancestors must
        // hold the viewport instead of the label.
        if (reach != parent->rect())
            shown = parent;
    }
    return {};
}

QStringList CutLabels(const QWidget* window, int* checked)
{
    QStringList cut;
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        if (!label->isVisible() || label->text().isEmpty())
            continue;
        // Adds to the caller's count rather than resetting it, so checked must point at an
        // initialised int.
        ++*checked;
        if (const QString why = CutText(label); !why.isEmpty())
            cut << label->objectName() + u' ' + label->text() + QStringLiteral(": ") + why;
    }
    return cut;
}

} // namespace orbel::guitest
