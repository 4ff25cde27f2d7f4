// Painting the brand preview's side-by-side picture with six marked spots
// into a 1000 × 424 picture, beside drawing the same page picture scaled
// into its place alone. The markers, leader lines and rows add to the
// scaled page, so the whole should take at most 1.5 times as long: both
// the first paint of a picture just made and a repaint of one shown.
//   build/relwithdebinfo/bench/brand_spot_picture_bench
#include "TimesReporter.h"

#include "ui/brand/BrandSpotPicture.h"

#include <QApplication>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

QImage pagePicture()
{
    // A page drawn at 100 dpi: A4, with blocks of colour.
    QImage page(827, 1169, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    for (int block = 0; block < 6; ++block)
        painter.fillRect(60 + (block % 2) * 380, 80 + (block / 2) * 360, 320, 300, QColor::fromHsv(block * 55, 200, 220));
    return page;
}

QList<BrandPreview::Spot> sixSpots()
{
    QList<BrandPreview::Spot> spots;
    for (int index = 0; index < 6; ++index) {
        BrandPreview::Spot spot;
        spot.hex = QColor::fromHsv(index * 55, 200, 220).name().toUpper();
        spot.point = QPointF(0.1 + (index % 2) * 0.45, 0.2 + (index / 2) * 0.3);
        if (index % 2 == 0) {
            BrandGuide::Color match;
            match.hex = spot.hex;
            match.name = u"Brand colour %1"_s.arg(index + 1);
            match.role = u"primary"_s;
            spot.match = match;
        }
        spots.append(spot);
    }
    return spots;
}

std::unique_ptr<BrandSpotPicture> shown;

void prepare()
{
    shown = std::make_unique<BrandSpotPicture>(QUrl::fromLocalFile(u"/work/Spring Poster.pdf"_s), pagePicture(),
                                               sixSpots(), BrandSpotPicture::Layout::sideBySide);
    shown->resize(1000, 424);
    shown->ensurePolished();
}

void pageAlone(benchmark::State& state)
{
    const QImage page = pagePicture();
    const QRectF area = BrandSpotGeometry::sideBySide(QSizeF(1000, 424), page.size(), 6, 64).picture;
    for (auto _ : state) {
        QImage target(1000, 424, QImage::Format_ARGB32_Premultiplied);
        target.fill(Qt::transparent);
        QPainter painter(&target);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(area, page);
        painter.end();
        benchmark::DoNotOptimize(target);
    }
}

void markedPicture(benchmark::State& state)
{
    for (auto _ : state) {
        QImage target(1000, 424, QImage::Format_ARGB32_Premultiplied);
        target.fill(Qt::transparent);
        shown->render(&target, QPoint(), QRegion(), QWidget::DrawChildren);
        benchmark::DoNotOptimize(target);
    }
}

// The paint the page first shows: a picture just made, laid out and
// drawn once, so nothing it keeps between paints is made yet. Making the
// widget is left out of the time.
void firstPaint(benchmark::State& state)
{
    const QImage page = pagePicture();
    const QList<BrandPreview::Spot> spots = sixSpots();
    for (auto _ : state) {
        state.PauseTiming();
        auto fresh = std::make_unique<BrandSpotPicture>(QUrl::fromLocalFile(u"/work/Spring Poster.pdf"_s), page,
                                                        spots, BrandSpotPicture::Layout::sideBySide);
        fresh->resize(1000, 424);
        state.ResumeTiming();
        QImage target(1000, 424, QImage::Format_ARGB32_Premultiplied);
        target.fill(Qt::transparent);
        fresh->render(&target, QPoint(), QRegion(), QWidget::DrawChildren);
        benchmark::DoNotOptimize(target);
        state.PauseTiming();
        fresh.reset();
        state.ResumeTiming();
    }
}

BENCHMARK(pageAlone)->Iterations(20)->Apply(fiveRuns);
BENCHMARK(markedPicture)->Iterations(20)->Apply(fiveRuns);
BENCHMARK(firstPaint)->Iterations(20)->Apply(fiveRuns);

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    prepare();
    runBeside(&argc, argv,
              {{"pageAlone/iterations:20", "firstPaint/iterations:20",
                "first paint beside the page picture alone (goal: at most 1.5x)"},
               {"pageAlone/iterations:20", "markedPicture/iterations:20",
                "repaint beside the page picture alone (goal: at most 1.5x)"}});
    shown.reset();
    return 0;
}
