#pragma once

#include "ui/chrome/StretchedPicture.h"

#include <QImage>
#include <QRectF>
#include <QWidget>

#include <optional>

namespace tarnwick {

// The halo of the theme's light round the active pane of a glass window:
// a soft rounded glow 42 points beyond the pane (the accent at 32 %,
// blurred by the one separable blur), cut away over the pane itself and
// faded out from the pane's lower corners to 6 points below its bottom
// edge. In the dark scheme a dim accent (luminance below 0.2) is lit 35 %
// toward white first. The picture is rendered at half the point size and
// one is kept: the active pane's.
//
// The widget lies over the backdrop and under the panes, stretching the
// picture over itself; it shows nothing without a frame, or under a theme
// without glass. It takes no clicks and redraws on theme and appearance
// changes. A null image stands for "none". Main thread only.
class GlassFocusLight : public QWidget {
    Q_OBJECT
public:
    // The picture for a window of `width` × `height` points and the pane at
    // `frame` (window points); none unless the theme has glass, the window
    // is at least a point either way and the frame has a width.
    static QImage image(bool dark, double width, double height, const QRectF& frame);
    // The picture's top rows for a strip `stripHeight` points high, for the
    // lit pane frame (LitPaneFrame); none without one.
    static QImage titlebarStrip(bool dark, double width, double height, double stripHeight);
    // Fades a picture at half size out from `corner` points above the
    // frame's bottom edge to 6 points below it, and clears all beneath.
    static void fadeBelowPane(QImage& picture, const QRectF& frame, double corner);
    // The colour of the light under the resolved theme.
    static QColor lightColor(bool dark);

    // How many pictures were rendered so far in this process.
    static int renders();

    explicit GlassFocusLight(QWidget* parent = nullptr);

    const std::optional<QRectF>& frame() const { return frame_; }
    // The active pane's frame in window points; none hides the light.
    void setFrame(const std::optional<QRectF>& frame);

    int paints() const { return paints_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    std::optional<QRectF> frame_;
    StretchedPicture stretched_;
    int paints_ = 0;
};

} // namespace tarnwick
