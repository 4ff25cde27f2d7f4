#pragma once

#include "capture/studio/CursorTrack.h"
#include "capture/studio/StudioScene.h"
#include "capture/studio/StudioStyle.h"
#include "capture/studio/StudioTextBox.h"
#include "support/MediaFixtures.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRectF>

#include <cmath>
#include <cstdlib>
#include <memory>

// Pictures and scenes the studio's renderer tests draw with.
namespace tarnwick::test {

// A screen frame of cells `cell` pixels square, cell (column, row) in the
// colour that numbers it: red 15 × column + 10, green 15 × row + 10, blue
// 128 (up to 16 columns and rows); so a pixel tells which cell of the
// recording it shows.
inline QColor cellColor(int column, int row) { return QColor(15 * column + 10, 15 * row + 10, 128); }

inline QImage gridFrame(QSize size, int cell = 40)
{
    QImage frame(size, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&frame);
    for (int row = 0; row * cell < size.height(); ++row)
        for (int column = 0; column * cell < size.width(); ++column)
            painter.fillRect(column * cell, row * cell, cell, cell, cellColor(column, row));
    return frame;
}

// A mark of `kind` from the unit point (x, y), the rectangle's top-left,
// to (x2, y2), its bottom-right, shown from `start` to `end`.
inline StudioMark markOf(StudioMark::Kind kind, const QRectF& unit, double start = 0, double end = 60,
                         const QString& text = {}, quint32 color = 0)
{
    StudioMark mark;
    mark.kind = kind;
    mark.x = unit.left();
    mark.y = unit.top();
    mark.x2 = unit.right();
    mark.y2 = unit.bottom();
    mark.start = start;
    mark.end = end;
    mark.text = text;
    mark.color = color;
    return mark;
}

inline QImage solidFrame(QSize size, QColor color)
{
    QImage frame(size, QImage::Format_ARGB32_Premultiplied);
    frame.fill(color);
    return frame;
}

inline QByteArray pngOf(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A style that draws only the video: no padding, corners, shadow, zoom,
// rings or captions, at the source's own size.
inline StudioStyle plainStyle()
{
    StudioStyle style;
    style.padding = 0;
    style.corner = 0;
    style.shadow = 0;
    style.autoZoom = false;
    style.clickRings = false;
    style.outputSize = 0;
    style.background = StudioStyle::Background::color;
    style.color = 0x204060;
    return style;
}

inline std::unique_ptr<StudioRender::Scene> sceneOf(const StudioStyle& style, const std::optional<CursorTrack>& track,
                                                    QSizeF source, const QList<CaptionLine>& captions = {},
                                                    double duration = 60)
{
    return std::make_unique<StudioRender::Scene>(style, track, captions, source, duration,
                                                 StudioRender::fallbackStudioFont());
}

// How far two colours lie apart on their farthest channel (alpha too).
inline int channelDistance(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b)),
                     std::abs(qAlpha(a) - qAlpha(b))});
}

inline QRgb pixelAt(const QImage& image, QPointF at) { return image.pixel(int(std::floor(at.x())), int(std::floor(at.y()))); }

// The number of pixels inside `area` where the two pictures differ by more
// than `tolerance` on some channel.
inline int differingPixels(const QImage& a, const QImage& b, QRect area, int tolerance = 2)
{
    int count = 0;
    area &= a.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (channelDistance(a.pixel(x, y), b.pixel(x, y)) > tolerance)
                ++count;
    return count;
}

// The smallest rectangle holding every pixel where the two pictures differ
// by more than `tolerance`; empty when they do not.
inline QRect changedArea(const QImage& a, const QImage& b, int tolerance = 2)
{
    QRect area;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (channelDistance(a.pixel(x, y), b.pixel(x, y)) > tolerance)
                area |= QRect(x, y, 1, 1);
    return area;
}

// A clip of 30 frames at 10 a second, 64 × 64, each frame one colour that
// codes its number: red in steps of 50 counts ones, green in steps of 50
// counts sixes, far enough apart to survive the coding.
inline bool makeIndexClip(const QString& path)
{
    return makeWithFfmpeg(path, {"-f", "lavfi", "-i", "color=c=black:s=64x64:r=10:d=3", "-vf",
                                 "geq=r='mod(N,6)*50':g='trunc(N/6)*50':b=128", "-c:v", "libx264", "-preset",
                                 "ultrafast", "-pix_fmt", "yuv420p"});
}

// The number a frame of that clip shows.
inline int frameNumber(QRgb colour)
{
    return int(std::lround(qRed(colour) / 50.0)) + 6 * int(std::lround(qGreen(colour) / 50.0));
}

} // namespace tarnwick::test
