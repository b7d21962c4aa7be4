/*
 * Helpers for the main window's secondary windows. MakeToolWindow reparents a window and tags it
 * with the "toolWindow" property, which ToolWindowsOf looks for. BringToFront and ToggleToolWindow
 * show, restore or close a window. FitOnScreen, KeepOnScreen and PlaceBeside size and place
 * windows within the screen's available area.
 */
#include "app/ToolWindows.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <QWidget>

namespace orbel::app {

void MakeToolWindow(QWidget& window, QWidget& mainWindow)
{
    // A dialog-type window is transient for its parent: it stays above the
    // main window without floating over other programs.
    const bool wasVisible = window.isVisible();
    // Reparenting hides a widget, so the visibility saved above is restored afterwards.
    window.setParent(&mainWindow, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                                      | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    window.setProperty("toolWindow", true);
    window.setVisible(wasVisible);
}

QList<QWidget*> ToolWindowsOf(const QWidget& mainWindow)
{
    QList<QWidget*> windows;
    // Direct children suffice, because MakeToolWindow parents each tool window to the main window
    // itself.
    for (QWidget* child : mainWindow.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isWindow() && child->property("toolWindow").toBool())
            windows << child;
    }
    return windows;
}

void BringToFront(QWidget& window)
{
    // Only the minimized bit is cleared, so a maximized window comes back maximized.
    if (window.isMinimized())
        window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.activateWindow();
}

void ToggleToolWindow(QWidget& window)
{
    // A visible but minimized window is brought back rather than closed.
    if (window.isVisible() && !window.isMinimized())
        window.close();
    else
        BringToFront(window);
}

void FitOnScreen(QWidget& window, QSize preferred)
{
    QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        window.resize(preferred);
        return;
    }
    // Room for a window frame and title bar the window manager adds.
    constexpr int kFrameAllowance = 40;
    const QRect area = screen->availableGeometry();
    // The sides get a quarter of the allowance and the height gets all of it. For example, an area
    // of 1920x1040 leaves room for 1910x1000.
    const QSize room(area.width() - kFrameAllowance / 4, area.height() - kFrameAllowance);
    // Preferred is clipped to the room but not below the minimum size hint. For example, preferred
    // 800x1200 with a hint of 600x400 gives 800x1000.
    const QSize size = preferred.boundedTo(room).expandedTo(window.minimumSizeHint().boundedTo(room));
    window.resize(size);
    window.move(area.left() + (area.width() - size.width()) / 2,
                area.top() + std::max(0, (area.height() - size.height() - kFrameAllowance) / 2));
}

void KeepOnScreen(QWidget& window)
{
    QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QRect frame = window.frameGeometry();
    QSize size = frame.size().boundedTo(area.size());
    // resize takes the client size, so the frame's extra is taken off the bounded frame size.
    const QSize frameExtra = frame.size() - window.size();
    if (size != frame.size())
        window.resize(size - frameExtra);
    QPoint topLeft = frame.topLeft();
    // QRect::right() is left+width-1, hence the +1. For an area spanning 0..1919 and a 500-wide
    // frame, x is at most 1420.
    topLeft.setX(std::clamp(topLeft.x(), area.left(), area.right() - size.width() + 1));
    topLeft.setY(std::clamp(topLeft.y(), area.top(), area.bottom() - size.height() + 1));
    window.move(topLeft);
}

QRect PlaceBeside(const QRect& mainFrame, const QRect& keepClear, QSize size, const QMargins& frame,
                  const QRect& area)
{
    // A window lower than this is of little use; it then covers what it must.
    constexpr int kLowest = 200;
    const int width = std::min(size.width() + frame.left() + frame.right(), area.width());
    int height = std::min(size.height() + frame.top() + frame.bottom(), area.height());
    int left = 0;
    int top = std::clamp(mainFrame.top(), area.top(), area.bottom() + 1 - height);
    // The right side of the main window is tried first, then the left. Otherwise the window goes
    // against the area's right edge, overlapping the main window.
    if (area.right() - mainFrame.right() >= width) {
        left = mainFrame.right() + 1;
    } else if (mainFrame.left() - area.left() >= width) {
        left = mainFrame.left() - width;
    } else {
        left = area.right() + 1 - width;
        const int below = std::max(area.top(), keepClear.bottom() + 1);
        // The window is kept below keepClear but made no lower than kLowest. For example, with an
        // area bottom of 1039, a keepClear bottom of 899 and a height of 600, the height becomes
        // 200 and the top 840.
        height = std::max(std::min(height, area.bottom() + 1 - below), std::min(kLowest, height));
        top = area.bottom() + 1 - height;
    }
    // The frame margins are removed, so the result is client geometry that fits the caller's
    // setGeometry.
    return QRect(left, top, width, height).marginsRemoved(frame);
}

} // namespace orbel::app
