#pragma once

#include <QList>
#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

namespace orbel::app {

// A window of the program beside the main window: it belongs to the main
// window (the window manager keeps it above it and it never hides behind it),
// keeps a normal frame with minimise and maximise buttons, and opens inside
// the main window's screen.
void MakeToolWindow(QWidget& window, QWidget& mainWindow);

// The tool windows made by MakeToolWindow for this main window.
QList<QWidget*> ToolWindowsOf(const QWidget& mainWindow);

// The menu item of a tool window: shows a hidden or minimised window and
// brings it to the front; hides a window that is already in view.
void ToggleToolWindow(QWidget& window);

// Shows the window in front (restoring it when minimised).
void BringToFront(QWidget& window);

// Gives the window its preferred size, or less where the screen's available
// area (with room for a frame and title bar) is smaller, and centres it there.
void FitOnScreen(QWidget& window, QSize preferred);

// Moves the window so that its frame lies within the available area of the
// screen it is on (or the primary screen).
void KeepOnScreen(QWidget& window);

// Where a window of client `size`, with `frame` margins around it, opens beside
// the main window (`mainFrame`) within `area`: at its right, else at its left,
// where there is room; else in the area's lower right corner, below
// `keepClear` (the main window's menus and buttons), made lower if it must.
// Returns the client geometry: the frame, title bar too, lies within `area`.
QRect PlaceBeside(const QRect& mainFrame, const QRect& keepClear, QSize size, const QMargins& frame,
                  const QRect& area);

} // namespace orbel::app
