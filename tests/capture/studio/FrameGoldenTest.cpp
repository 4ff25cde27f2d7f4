// Whole frames at 320 × 180 against pictures kept beside the tests, each
// channel within 2: what the pixel checks of the other tests do not pin,
// the look as a whole, stays as it was looked at. The text face is DejaVu
// Sans Bold, which every installation has. When a frame differs, it is
// written to the temporary folder to be looked at.
#include "capture/studio/StudioScene.h"

#include "StudioFixtures.h"

#include <QDir>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

using namespace Qt::StringLiterals;

// How many pixels differ by more than 2 on some channel.
int pixelsOff(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return a.width() * a.height();
    return test::differingPixels(a, b, a.rect(), 2);
}

void expectGolden(const QImage& frame, const QString& name)
{
    const QImage golden(QStringLiteral(TARNWICK_TEST_SOURCE_DIR "/studio/goldens/") + name);
    const QImage expected = golden.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int off = pixelsOff(frame, expected);
    if (off > 0) {
        const QString written = QDir::temp().filePath(name);
        frame.save(written);
        ADD_FAILURE() << name.toStdString() << ": " << off << " pixels differ; the frame is in "
                      << written.toStdString();
    }
}

CursorTrack pointerTrack()
{
    CursorTrack track;
    for (int second = 0; second <= 60; ++second)
        track.points.append({double(second), 0.5, 0.5, 0});
    track.clicks = {{3.0, 0.5, 0.5, -1}, {3.1, 0.55, 0.45, -1}};
    QImage cursor(10, 15, QImage::Format_ARGB32);
    cursor.fill(Qt::transparent);
    {
        QPainter painter(&cursor);
        painter.setBrush(Qt::black);
        painter.setPen(Qt::white);
        painter.drawPolygon(QPolygonF({QPointF(0.5, 0.5), QPointF(0.5, 13), QPointF(9, 9)}));
    }
    track.cursors = {{test::pngOf(cursor), 0.05, 0.03, 10, 15}};
    track.areaWidth = 320;
    track.cursorSeparate = true;
    return track;
}

StudioStyle goldenStyle()
{
    StudioStyle style;
    style.outputSize = 180;
    style.captions = true;
    style.cameraMirror = true;
    style.annotations = {
        test::markOf(StudioMark::Kind::text, QRectF(QPointF(0.1, 0.1), QPointF(0.45, 0.3)), 0, 60, u"Export"_s,
                     0xE03050),
        test::markOf(StudioMark::Kind::arrow, QRectF(QPointF(0.3, 0.35), QPointF(0.48, 0.48)), 0, 60, {}, 0xFFCC00),
        test::markOf(StudioMark::Kind::blur, QRectF(QPointF(0.6, 0.1), QPointF(0.9, 0.35)), 0, 60),
    };
    return style;
}

QImage cameraPicture()
{
    QImage camera(160, 120, QImage::Format_RGB32);
    camera.fill(QColor(200, 150, 120));
    QPainter painter(&camera);
    painter.fillRect(20, 0, 30, 120, Qt::blue);
    return camera;
}

TEST(FrameRender, MatchesItsGoldenFrames)
{
    const QList<CaptionLine> captions{{0, 60, u"A caption"_s}};
    const auto scene = test::sceneOf(goldenStyle(), pointerTrack(), {320, 180}, captions);
    const QImage grid = test::gridFrame({320, 180}, 20);
    const QImage camera = cameraPicture();
    // Still: no zoom, no ring.
    expectGolden(scene->render(grid, &camera, 20), u"studio-still.png"_s);
    // Zooming in towards the clicks, with both rings and the larger cursor.
    expectGolden(scene->render(grid, &camera, 3.15), u"studio-zooming.png"_s);
    // Square output, rounded bubble at the top, the caption on top.
    StudioStyle square = goldenStyle();
    square.aspect = StudioStyle::Aspect::square;
    square.cameraSpot = CameraSpot::top;
    square.cameraShape = StudioStyle::CameraShape::rounded;
    square.captionPlace = StudioStyle::CaptionPlace::top;
    square.background = StudioStyle::Background::color;
    square.color = 0xF2F0EA;
    expectGolden(test::sceneOf(square, pointerTrack(), {320, 180}, captions)->render(grid, &camera, 20),
                 u"studio-square.png"_s);
}

} // namespace
} // namespace tarnwick
