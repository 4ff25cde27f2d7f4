#pragma once

#include <QRectF>
#include <QString>

namespace tarnwick {

// What a screen recording captures: a region of the screen, one window or
// a whole display (the one under the pointer). Rectangles are in Qt's
// global coordinates, points, top-left origin.
struct RecorderArea {
    enum Case { region, window, fullScreen };

    Case kind = fullScreen;
    QRectF rect;          // the region, or the window's frame
    quint32 windowId = 0;  // the window system's number of the window
    QString title;         // the window's title

    static RecorderArea ofRegion(const QRectF& rect) { return {region, rect, 0, {}}; }
    static RecorderArea ofWindow(quint32 id, const QRectF& frame, const QString& title)
    {
        return {window, frame, id, title};
    }
    static RecorderArea ofFullScreen() { return {}; }

    // "Region 800×600" (points, truncated), the window's title, or
    // "Full screen"; localized.
    QString label() const;

    friend bool operator==(const RecorderArea& a, const RecorderArea& b)
    {
        if (a.kind != b.kind)
            return false;
        switch (a.kind) {
        case region: return a.rect == b.rect;
        case window: return a.windowId == b.windowId && a.rect == b.rect && a.title == b.title;
        case fullScreen: return true;
        }
        return false;
    }
};

} // namespace tarnwick
