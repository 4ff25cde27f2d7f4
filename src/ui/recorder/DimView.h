#pragma once

#include <QRectF>
#include <QWidget>

#include <optional>

namespace tarnwick {

// The region dimmer's window over one screen where a compositor blends
// windows: black at 15 % over the whole screen but for the hole (the part of
// the region on this screen, in its own coordinates), which stays clear
// with a 1-wide white outline at 35 % just outside it. Click-through, never
// focused. Main thread.
class DimView : public QWidget {
    Q_OBJECT
public:
    // A click-through window that never takes focus, above normal windows.
    // Left to no window manager: its frame round the window would take the
    // clicks the window lets through.
    static constexpr Qt::WindowFlags windowFlags = Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
        | Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus | Qt::X11BypassWindowManagerHint;

    explicit DimView(std::optional<QRectF> hole);

    const std::optional<QRectF>& hole() const { return hole_; }

    // Gives a window of the dimmer its flags and attributes.
    static void makeClickThrough(QWidget& window);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QRectF> hole_;
};

// One side of the region's outline where no compositor runs: an opaque band
// two wide, its inner line white and its outer line black. `side` says
// which edge of the region it lies on, so the light line faces the region.
class OutlineBand : public QWidget {
    Q_OBJECT
public:
    enum class Side { top, bottom, left, right };

    explicit OutlineBand(Side side);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Side side_;
};

} // namespace tarnwick
