// One studio frame at 1920 × 1080 with everything on it that moves — a
// zoom, a text mark, a blur mark, two click rings, the drawn cursor, the
// camera bubble and a caption — beside a single smooth-scaled
// QPainter::drawImage of the same screen frame into the video's rectangle
// of a canvas, in the same run. The render should cost at most five times
// that one scaled copy.
#include "BesideBaseline.h"

#include "capture/studio/StudioScene.h"
#include "capture/studio/StudioTextBox.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

// Times two ways of filling a canvas from the same synthetic 1080p picture: the full scene render
// and a bare scaled draw into the scene's video rectangle. The helper functions build the inputs
// in code, and one lazily made fixture holds them with the scene, so both benchmarks share the
// same pixels and geometry. The scene covers ten seconds but is rendered at one fixed instant,
// chosen to fall inside the marks and the caption and just after both clicks. The main function
// names the two registered benchmarks by string, so the registrations and those strings have to
// change together.
constexpr double kTime = 5.3;

QImage screenFrame()
{
    // Decoded video frames are opaque.
    QImage frame(1920, 1080, QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels, but 16 columns and 9 rows of 120-pixel tiles cover
    // exactly 1920 by 1080, so no fill is needed first.
    QPainter painter(&frame);
    for (int row = 0; row < 9; ++row)
        for (int column = 0; column < 16; ++column)
            painter.fillRect(column * 120, row * 120, 120, 120,
                             QColor::fromHsv((column * 23 + row * 41) % 360, 120, 200));
    painter.setPen(Qt::black);
    painter.setFont(QFont(u"DejaVu Sans"_s, 18));
    for (int line = 0; line < 40; ++line)
        painter.drawText(40, 30 + line * 26, u"A line of text on the recorded screen, number %1"_s.arg(line));
    return frame;
}

QImage cameraFrame()
{
    QImage frame(1280, 720, QImage::Format_RGB32);
    frame.fill(QColor(180, 140, 120));
    return frame;
}

CursorTrack track()
{
    CursorTrack made;
    // 601 points at 60 a second run from 0 to 10 seconds, the length given to the scene. At 5.3
    // seconds (step 318) x is 0.4 + 318 * 0.0003 = 0.4954.
    for (int step = 0; step <= 600; ++step)
        made.points.append({step / 60.0, 0.4 + step * 0.0003, 0.5, 0});
    made.clicks = {{5.0, 0.45, 0.5, -1}, {5.2, 0.46, 0.5, -1}};
    QImage arrow(32, 32, QImage::Format_ARGB32);
    // The triangle leaves most pixels untouched, so they must be cleared first or the PNG would
    // carry uninitialised memory around the arrow.
    arrow.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the arrow is encoded.
        QPainter painter(&arrow);
        painter.setBrush(Qt::black);
        painter.drawPolygon(QPolygon({QPoint(0, 0), QPoint(0, 24), QPoint(16, 16)}));
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    arrow.save(&buffer, "PNG");
    made.cursors = {{png, 0, 0, 16, 16}};
    made.areaWidth = 1920;
    made.cursorSeparate = true;
    return made;
}

StudioStyle style()
{
    StudioStyle look;
    look.captions = true;
    StudioMark text;
    text.kind = StudioMark::Kind::text;
    text.text = u"Click Export"_s;
    text.color = 0xE03050;
    text.start = 4;
    text.end = 8;
    text.x = 0.3;
    text.y = 0.3;
    text.x2 = 0.55;
    text.y2 = 0.4;
    text.motion = StudioMark::Motion::pop;
    // The copy keeps the text mark's times, 4 to 8, and its motion, so both marks span the
    // rendered instant; a change to those fields above reaches the blur too.
    StudioMark blur = text;
    blur.kind = StudioMark::Kind::blur;
    blur.x = 0.5;
    blur.y = 0.55;
    blur.x2 = 0.7;
    blur.y2 = 0.65;
    look.annotations = {text, blur};
    return look;
}

struct Fixture {
    QImage screen = screenFrame();
    QImage camera = cameraFrame();
    // Filled in by fixture(), after the member initialisers have drawn the two pictures.
    std::unique_ptr<StudioRender::Scene> scene;
};

Fixture& fixture()
{
    // Built on the first call, which must come after the QGuiApplication exists, because drawing
    // text needs its font support.
    static Fixture made = [] {
        Fixture each;
        const QList<CaptionLine> captions{{5, 6, u"So this is where the export starts"_s}};
        each.scene = std::make_unique<StudioRender::Scene>(style(), track(), captions, QSizeF(1920, 1080), 10,
                                                           StudioRender::studioFont());
        return each;
    }();
    return made;
}

void scaledCopy(benchmark::State& state)
{
    Fixture& each = fixture();
    const QRect frame = each.scene->frame();
    QImage canvas(each.scene->canvas(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&canvas);
        // Without this hint the scaling would use the nearest pixel, a much cheaper baseline.
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(frame), each.screen);
        painter.end();
        benchmark::DoNotOptimize(canvas.constBits());
    }
}

void render(benchmark::State& state)
{
    Fixture& each = fixture();
    for (auto _ : state) {
        const QImage out = each.scene->render(each.screen, &each.camera, kTime);
        // A null image has size 0 by 0 and is caught here too. The rest of the iteration still
        // runs after the error is set.
        if (out.size() != each.scene->canvas())
            state.SkipWithError("no frame");
        benchmark::DoNotOptimize(out.constBits());
    }
}

BENCHMARK(scaledCopy)->Iterations(20)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(render)->Iterations(20)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    // The name suffixes repeat Iterations(20) and Repetitions(5) from the registrations.
    bench::runBesideBaseline(
        &argc, argv, [] { fixture().scene->render(fixture().screen, &fixture().camera, kTime); },
        "render/iterations:20/repeats:5", "scaledCopy/iterations:20/repeats:5", 5);
    return 0;
}
