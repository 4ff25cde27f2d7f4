#pragma once

#include <QObject>
#include <QPainterPath>
#include <QRectF>
#include <QWidget>

namespace tarnwick {

// Outlines a frameless top-level widget (a menu level, a popover, a
// panel) as a rounded rectangle of a radius. Where a compositor blends
// windows (Wayland; X11 while the selection _NET_WM_CM_S<n> of the screen
// has an owner) the window is translucent and its content paints the
// rounded shape; elsewhere (a bare X server paints translucent pixels
// black, and the offscreen platform) the window is masked to the rounded
// path, kept as the window resizes. A window whose children paint up to its
// edges cannot show a shape it paints itself, and asks to be masked always.
// A radius of 0 or less leaves the window square. Made before the window is
// first shown; it lives as the window's child. Main thread.
class RoundedWindow : public QObject {
    Q_OBJECT
public:
    enum class Shaping { byCompositor, masked };

    RoundedWindow(QWidget& window, double radius, Shaping shaping = Shaping::byCompositor);

    double radius() const { return radius_; }
    void setRadius(double radius);
    bool isTranslucent() const { return translucent_; }

    // The rounded rectangle the window shows.
    static QPainterPath outline(const QRectF& rect, double radius);
    // Whether windows are blended by a compositor now.
    static bool compositorRuns();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateMask();

    QWidget& window_;
    double radius_;
    bool translucent_;
};

} // namespace tarnwick
