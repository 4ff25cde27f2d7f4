/*
 * Turns an area in points into the display, pixels and movie size of a recording. A snapshot of
 * the displays is taken first, and the rest works from that snapshot alone, without asking the
 * window system again. Both loggedArea and captureGeometry choose their display through screenFor,
 * so with one snapshot they agree on it.
 */
#include "capture/recorder/RecorderScreens.h"

#include "capture/recorder/RecorderError.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace tarnwick {

namespace {

// The least side, in points, a region or window is recorded at.
constexpr double kLeastSide = 16;

// Half-open, so neighbouring displays never both claim a point: x = 1920 belongs to the display
// that starts there, not to the one that ends there.
bool holds(const QRectF& frame, const QPointF& point)
{
    return point.x() >= frame.left() && point.x() < frame.right() && point.y() >= frame.top()
           && point.y() < frame.bottom();
}

// The shared surface in square points, 0 when the two are apart or only touch.
double overlap(const QRectF& a, const QRectF& b)
{
    const QRectF both = a.intersected(b);
    return both.isValid() ? both.width() * both.height() : 0;
}

} // namespace

RecorderScreens RecorderScreens::current()
{
    RecorderScreens screens;
    const QList<QScreen*> all = QGuiApplication::screens();
    for (QScreen* screen : all) {
        const QRect geometry = screen->geometry();
        const double scale = screen->devicePixelRatio();
        // The corner is scaled by the display's own factor and rounded: x = 1280 at scale 1.5
        // gives pixel 1920.
        screens.displays.append({QRectF(geometry),
                                 scale,
                                 QPoint(int(std::lround(geometry.x() * scale)), int(std::lround(geometry.y() * scale)))});
    }
    // Without a primary screen indexOf gives -1, which becomes the first display.
    screens.mainIndex = std::max<qsizetype>(0, all.indexOf(QGuiApplication::primaryScreen()));
    screens.pointer = QCursor::pos();
    return screens;
}

std::optional<qsizetype> RecorderScreens::screenFor(const RecorderArea& area) const
{
    if (displays.isEmpty())
        return std::nullopt;
    // The fields are public, so a snapshot filled in by hand may hold an index outside the list.
    const qsizetype main = std::clamp<qsizetype>(mainIndex, 0, displays.size() - 1);
    if (area.kind == RecorderArea::fullScreen) {
        for (qsizetype index = 0; index < displays.size(); ++index)
            if (holds(displays[index].frame, pointer))
                return index;
        return main;
    }
    // Stays -1 while nothing overlaps; an area that lies off every display then goes to the main
    // one.
    qsizetype best = -1;
    double bestArea = 0;
    for (qsizetype index = 0; index < displays.size(); ++index) {
        const double each = overlap(displays[index].frame, area.rect);
        if (each > bestArea) {
            best = index;
            bestArea = each;
        }
    }
    return best < 0 ? main : best;
}

QRectF RecorderScreens::loggedArea(const RecorderArea& area) const
{
    const std::optional<qsizetype> screen = screenFor(area);
    switch (area.kind) {
    case RecorderArea::region: {
        if (!screen)
            return area.rect;
        const QRectF cut = area.rect.intersected(displays[*screen].frame);
        return cut.isEmpty() ? area.rect : cut;
    }
    case RecorderArea::window: return area.rect;
    case RecorderArea::fullScreen: break;
    }
    return screen ? displays[*screen].frame : QRectF();
}

CaptureGeometry captureGeometry(const RecorderArea& area, const RecorderScreens& screens, RecordingFormat format)
{
    const std::optional<qsizetype> index = screens.screenFor(area);
    if (!index)
        throw RecorderError::noDisplay();
    const RecorderScreens::Display& display = screens.displays[*index];
    QRectF points;
    switch (area.kind) {
    case RecorderArea::window:
        if (area.rect.width() < kLeastSide || area.rect.height() < kLeastSide)
            throw RecorderError::regionTooSmall();
        // A window keeps its whole frame, even the part beyond the display, which here supplies
        // only the scale.
        points = area.rect;
        break;
    case RecorderArea::fullScreen: points = display.frame; break;
    case RecorderArea::region: {
        points = area.rect.intersected(display.frame);
        if (!points.isValid())
            points = QRectF();
        // Tested after the cut: a region 200 points wide with only 10 of them on the display is
        // refused.
        if (points.width() < kLeastSide || points.height() < kLeastSide)
            throw RecorderError::regionTooSmall();
        break;
    }
    }
    CaptureGeometry geometry;
    // Fractions of a pixel are dropped: 100.5 points at scale 1.5 are 150.75, so 150 pixels.
    geometry.pixels = {int(points.width() * display.scale), int(points.height() * display.scale)};
    if (area.kind != RecorderArea::window) {
        // The offset is measured from the display's corner, then scaled and added to its pixel
        // origin. With a frame at x = 1280, scale 1.5 and origin 1920, a region at x = 1380 starts
        // at 1920 + 150 = 2070.
        const QPointF offset = (points.topLeft() - display.frame.topLeft()) * display.scale;
        geometry.source = QRect(display.pixelOrigin + QPoint(int(offset.x()), int(offset.y())),
                                QSize(geometry.pixels.width, geometry.pixels.height));
        geometry.screen = QRect(display.pixelOrigin, QSize(int(display.frame.width() * display.scale),
                                                           int(display.frame.height() * display.scale)));
    }
    geometry.output = outputSize(geometry.pixels.width, geometry.pixels.height, format);
    return geometry;
}

} // namespace tarnwick
