// Painting the brand preview's side-by-side picture with six marked spots
// into a 1000 × 424 picture, beside drawing the same page picture scaled
// into its place alone. The markers, leader lines and rows add to the
// scaled page, so the whole should take at most 1.5 times as long: both
// the first paint of a picture just made and a repaint of one shown. The
// page alone leaves out the rows, which the first paint must draw too:
// it is measured as well beside the same content drawn by bare painter
// calls.
//   build/relwithdebinfo/bench/brand_spot_picture_bench
#include "TimesReporter.h"

#include "core/theme/ThemeRoles.h"
#include "core/theme/Typography.h"
#include "ui/brand/BrandSpotPicture.h"
#include "ui/glyphs/SymbolCatalog.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPainter>
#include <QPainterPath>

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

// What the first paint must draw, by bare painter calls and nothing kept:
// the scaled page, the caption, each leader line and ring, and each row's
// swatch, two lines of text and verdict symbol. The rows are no part of
// the page picture alone, yet each costs as much to draw as a sixth of it.
void drawnAlone(benchmark::State& state)
{
    const QImage page = pagePicture();
    const QList<BrandPreview::Spot> spots = sixSpots();
    const BrandSpotGeometry geometry = BrandSpotGeometry::sideBySide(QSizeF(1000, 424), page.size(), 6, 64);
    QFont label = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    label.setPointSizeF(13);
    label.setWeight(QFont::Medium);
    for (auto _ : state) {
        QImage target(1000, 424, QImage::Format_ARGB32_Premultiplied);
        target.fill(Qt::transparent);
        QPainter painter(&target);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(geometry.picture, page);
        painter.setFont(Typography::contentFont(12));
        painter.setPen(Theme::textDim().resolve());
        painter.drawText(QPointF(0, 14), u"Spring Poster.pdf"_s);
        for (int index = 0; index < spots.size(); ++index) {
            const BrandPreview::Spot& spot = spots[index];
            const QPointF centre = geometry.marker(*spot.point);
            painter.setPen(QPen(Theme::textDim().resolve(), 1));
            painter.drawLine(centre, geometry.lineEnd(index));
            const QRectF ring = QRectF(centre - QPointF(8, 8), QSizeF(16, 16));
            painter.setPen(QPen(QColor(0, 0, 0, 89), 3));
            painter.drawEllipse(ring);
            painter.setPen(QPen(Qt::white, 2));
            painter.drawEllipse(ring);
            const QPointF row(geometry.listLeft, geometry.rowTop(index));
            const QRectF swatch(row, QSizeF(40, 40));
            QPainterPath shape;
            shape.addRoundedRect(swatch, 8, 8);
            painter.fillPath(shape, swatchColor(spot.hex));
            painter.setPen(QPen(QColor(0, 0, 0, 31), 1));
            painter.drawRoundedRect(swatch.adjusted(0.5, 0.5, -0.5, -0.5), 7.5, 7.5);
            painter.setPen(Theme::text().resolve());
            painter.setFont(label);
            painter.drawText(row + QPointF(54, 22), spot.label());
            painter.setFont(Typography::contentFont(11, spot.match ? QFont::DemiBold : QFont::Medium));
            painter.drawText(row + QPointF(54, 40), spot.match ? spot.match->name : u"not in the brand book"_s);
            SymbolCatalog::paint(painter, QRectF(978, row.y() + 9, 22, 22),
                                 spot.isOnBrand() ? u"checkmark.circle.fill"_s : u"xmark.circle.fill"_s,
                                 spot.isOnBrand() ? Theme::accent() : Theme::danger());
        }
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
BENCHMARK(drawnAlone)->Iterations(20)->Apply(fiveRuns);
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
               {"drawnAlone/iterations:20", "firstPaint/iterations:20",
                "first paint beside drawing the same by bare painter calls (goal: at most 1.5x)"},
               {"pageAlone/iterations:20", "markedPicture/iterations:20",
                "repaint beside the page picture alone (goal: at most 1.5x)"}});
    shown.reset();
    return 0;
}
