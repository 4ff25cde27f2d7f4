// Painting the safe-zone card of a 1920 × 1080 snapshot with 40 boxes,
// beside QPainter::drawImage of the same decoded frame at the size the card
// shows it, in the same run. Goal: at most 1.5 times the plain drawing.
// A card's paint after its first blits the frame's drawing made then; the
// first paint, which makes it, is timed on its own, beside what any first
// paint of the card must at least do: draw its header, caption and legend
// for the first time (as a card whose frame does not decode draws them, and
// nothing else) and scale the frame to the picture's size.
#include "TimesReporter.h"

#include "checks/safezone/SafeZoneSnapshot.h"
#include "ui/preflight/SafeZoneFramePicture.h"
#include "ui/preflight/SafeZoneFrameView.h"

#include <QApplication>
#include <QBuffer>
#include <QLayout>
#include <QLinearGradient>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

struct Scene {
    SafeZoneSnapshot shot;
    QImage frame;
    std::unique_ptr<SafeZoneFrameView> card;
    QSize pictureSize;
};

Scene& scene()
{
    static Scene made;
    return made;
}

void prepare()
{
    Scene& s = scene();
    QImage frame(1920, 1080, QImage::Format_RGB32);
    QPainter painter(&frame);
    QLinearGradient sky(0, 0, 0, 1080);
    sky.setColorAt(0, QColor(40, 70, 140));
    sky.setColorAt(1, QColor(230, 140, 90));
    painter.fillRect(frame.rect(), sky);
    painter.end();
    QBuffer buffer(&s.shot.jpeg);
    buffer.open(QIODevice::WriteOnly);
    frame.save(&buffer, "JPEG", 80);
    s.shot.width = 1920;
    s.shot.height = 1080;
    s.shot.time = 12;
    s.shot.safe = QRectF(0.1, 0.1, 0.8, 0.8);
    s.shot.action = QRectF(0.05, 0.05, 0.9, 0.9);
    for (int index = 0; index < 40; ++index) {
        const double x = 0.02 + 0.023 * index;
        const double y = 0.05 + 0.022 * index;
        s.shot.boxes.append({QRectF(x, y, 0.08, 0.04), index % 3 == 0, index % 10 == 0});
    }
    s.shot.caption = u"Frame at 00:12 · inside title safe 90% (action safe 95%)"_s;
    s.frame = QImage::fromData(s.shot.jpeg, "JPEG");
    s.card = std::make_unique<SafeZoneFrameView>(s.shot);
    s.card->resize(820, s.card->heightForWidth(820));
    s.card->show();
    QApplication::processEvents();
    s.pictureSize = s.card->picture()->pictureRect().size().toSize();
}

void card(benchmark::State& state)
{
    Scene& s = scene();
    QImage target(s.card->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        target.fill(Qt::transparent);
        s.card->render(&target, QPoint(), QRegion(), QWidget::DrawChildren);
        benchmark::DoNotOptimize(target.constBits());
    }
}

// `frame` drawn over `target` where the card shows its picture.
void drawFrame(QImage& target, const QImage& frame)
{
    QPainter painter(&target);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(QPointF(22, 50), QSizeF(scene().pictureSize)), frame);
    painter.end();
}

void drawImage(benchmark::State& state)
{
    QImage target(scene().card->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        target.fill(Qt::transparent);
        drawFrame(target, scene().frame);
        benchmark::DoNotOptimize(target.constBits());
    }
}

// A card of `shot` painted for the first time, laid out beforehand, with
// the frame drawn after it when `withFrame`: a frame decoded beforehand as
// well, as a card decodes its own when it is made, so that both draw a
// frame fresh from the decoder rather than one every run has kept warm.
void paintFresh(benchmark::State& state, const SafeZoneSnapshot& shot, bool withFrame)
{
    Scene& s = scene();
    QImage target(s.card->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        state.PauseTiming();
        SafeZoneFrameView fresh(shot);
        fresh.setAttribute(Qt::WA_DontShowOnScreen);
        fresh.resize(s.card->size());
        fresh.layout()->activate();
        const QImage frame = withFrame ? QImage::fromData(s.shot.jpeg, "JPEG") : QImage();
        target.fill(Qt::transparent);
        state.ResumeTiming();
        fresh.render(&target, QPoint(), QRegion(), QWidget::DrawChildren);
        if (withFrame)
            drawFrame(target, frame);
        benchmark::DoNotOptimize(target.constBits());
    }
}

// A card painted for the first time: the frame's drawing made at its size.
void firstPaint(benchmark::State& state)
{
    paintFresh(state, scene().shot, false);
}

// The least a first paint does: the card's texts and legend, painted for
// the first time (its frame does not decode), and a frame just decoded
// drawn at the picture's size.
void firstPaintFloor(benchmark::State& state)
{
    SafeZoneSnapshot bare = scene().shot;
    bare.jpeg = "no picture";
    paintFresh(state, bare, true);
}

BENCHMARK(drawImage)->Apply(fiveRuns);
BENCHMARK(card)->Apply(fiveRuns);
BENCHMARK(firstPaint)->Iterations(20)->Apply(fiveRuns);
BENCHMARK(firstPaintFloor)->Iterations(20)->Apply(fiveRuns);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    prepare();
    runBeside(&argc, argv,
              {{"drawImage", "card", "safe-zone card beside drawImage of its frame (goal: at most 1.5x)"},
               {"drawImage", "firstPaint/iterations:20", "its first paint beside drawImage"},
               {"firstPaintFloor/iterations:20", "firstPaint/iterations:20",
                "its first paint beside the least a first paint draws (goal: at most 1.5x)"}});
    // Widgets go before the application does.
    scene().card.reset();
    return 0;
}
