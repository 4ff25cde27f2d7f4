// Painting a labelled file icon (the instrument style's "pdf" at 64 pixels)
// beside the same tile and text painted with a font made once: the cost a
// list pays per icon it paints.
#include "core/artwork/InstrumentFileIcon.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <benchmark/benchmark.h>

using namespace tarnwick;

namespace {

// Both benchmarks draw into a 64 by 64 image in memory, clearing it and opening a new painter in
// each iteration, so that work weighs the same on either side. The first leaves the rest to
// InstrumentFileIcon::draw; the second fills a rounded tile and centres the text itself.
constexpr int kSide = 64;

void BM_InstrumentLabelIcon(benchmark::State& state)
{
    QImage image(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        InstrumentFileIcon::draw(painter, FileKind::pdf, std::nullopt, QRectF(0, 0, kSide, kSide));
    }
}
BENCHMARK(BM_InstrumentLabelIcon)->Unit(benchmark::kMicrosecond);

void BM_PlainTileAndText(benchmark::State& state)
{
    QImage image(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setWeight(QFont::Medium);
    // Turns a pixel height into points: 0.26 * 64 is 16.64 pixels, which at 96 dpi is 12.48
    // points.
    font.setPointSizeF(0.26 * kSide * 72 / image.logicalDpiY());
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath tile;
        // These are fractions of a 64-pixel side worked out by hand (2.56 is 0.04 of it, 58.88 is
        // 0.92), so they must change together with kSide.
        tile.addRoundedRect(QRectF(2.56, 3.84, 58.88, 56.32), 11.52, 11.52);
        painter.fillPath(tile, QColor(0x242424));
        painter.setFont(font);
        painter.setPen(QColor(0xFF4F18));
        painter.drawText(QRectF(0, 0, kSide, kSide), Qt::AlignCenter, QStringLiteral("pdf"));
    }
}
BENCHMARK(BM_PlainTileAndText)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // Qt needs the application object before it can look up fonts or paint text, even into an
    // image.
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
