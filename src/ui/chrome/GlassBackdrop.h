#pragma once

#include "core/theme/GlassGlow.h"
#include "ui/chrome/StretchedPicture.h"

#include <QImage>
#include <QList>
#include <QRectF>
#include <QWidget>

namespace tarnwick {

// The soft field of coloured glows behind a glass window. The picture is
// rendered once per key and kept: a quarter of the window's point size in
// 64-point steps (16 pixels each, at least 32 × 32), so a window being
// resized rarely makes a new one; the key also names the scheme, the base
// and every glow's colour and opacity. The cache holds at most 13 pictures
// and is emptied whole before a 14th is stored. Parts drawn apart from the
// window body (the title strip, a floating panel) take pieces of the same
// picture so their pixels meet the body's.
//
// The widget lies behind everything, stretching the picture over itself
// (smoothly, which also softens it), or filling itself with the theme's
// base when there is no picture (a theme without glass). It paints the
// stretched picture it made for its size and the picture until either
// changes, takes no clicks and redraws on theme and appearance changes.
//
// A null image stands for "none" throughout. Main thread only.
class GlassBackdrop : public QWidget {
    Q_OBJECT
public:
    // The picture for a window of `width` × `height` points in the dark or
    // light scheme under the resolved theme; none without glows (glass off)
    // or below one point either way.
    static QImage image(bool dark, double width, double height);
    // Draws a picture of `width` × `height` pixels: the base, then each glow
    // in order over it.
    static QImage render(int width, int height, ThemeColor base, const QList<GlassGlow>& glows);
    // The part of the picture under `rect` (window points), rounded outward
    // to whole pixels and cut to the picture; none when nothing is left.
    static QImage crop(bool dark, double width, double height, const QRectF& rect);
    // The picture's top rows for a strip `stripHeight` points high: its share
    // of the window's height, at least one row and at most all.
    static QImage titlebarStrip(bool dark, double width, double height, double stripHeight);
    // The top rows of `picture` that a strip `stripHeight` of a window
    // `height` points high shows.
    static QImage topRows(const QImage& picture, double height, double stripHeight);

    // How many pictures were rendered so far in this process.
    static int renders();

    explicit GlassBackdrop(QWidget* parent = nullptr);

    // How often the widget painted; for the tests of what moves it.
    int paints() const { return paints_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    StretchedPicture stretched_;
    int paints_ = 0;
};

} // namespace tarnwick
