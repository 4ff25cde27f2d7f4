// Reading a one-hour pointer track (216,000 points at 60 a second, a click
// every few seconds, 40 cursor images) from its JSON text, beside
// QJsonDocument::fromJson of the same text alone, in the same run. The
// reading parses once and converts what it parsed, so it should take at
// most 1.5 times the bare parse.
#include "BesideBaseline.h"

#include "capture/studio/CursorTrack.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QJsonDocument>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>

using namespace tarnwick;

namespace {

constexpr int kPoints = 216000;
constexpr int kCursors = 40;

const QByteArray& text()
{
    static QByteArray made;
    if (!made.isEmpty())
        return made;
    CursorTrack track;
    track.areaWidth = 1440;
    for (int index = 0; index < kPoints; ++index) {
        const double t = index / 60.0;
        // A wandering pointer: every coordinate a different fraction.
        track.points.append({t, 0.5 + 0.45 * std::sin(t * 0.37), 0.5 + 0.45 * std::cos(t * 0.23), index % kCursors});
        if (index % 240 == 0)
            track.clicks.append({t, track.points.last().x, track.points.last().y, -1});
    }
    for (int shape = 0; shape < kCursors; ++shape) {
        QImage picture(32, 32, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setBrush(QColor::fromHsv(shape * 9, 200, 220));
        painter.drawEllipse(QRect(2, 2, 20 + shape % 10, 20));
        painter.end();
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        track.cursors.append({png, 0.1, 0.1, 16, 16});
    }
    made = track.toJson();
    return made;
}

void parseOnly(benchmark::State& state)
{
    for (auto _ : state) {
        const QJsonDocument document = QJsonDocument::fromJson(text());
        if (!document.isObject())
            state.SkipWithError("the text did not parse");
        benchmark::DoNotOptimize(document);
    }
}

void load(benchmark::State& state)
{
    for (auto _ : state) {
        const std::optional<CursorTrack> track = CursorTrack::fromJson(text());
        if (!track || track->points.size() != kPoints || track->cursors.size() != kCursors)
            state.SkipWithError("the track did not read");
        benchmark::DoNotOptimize(track);
    }
}

BENCHMARK(parseOnly)->Iterations(5)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(load)->Iterations(5)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    bench::runBesideBaseline(&argc, argv, [] { text(); }, "load/iterations:5/repeats:5",
                             "parseOnly/iterations:5/repeats:5", 1.5);
    return 0;
}
