// Finding the logo of a 40-page brand book whose only coloured mark is on
// its last page, beside drawing the same 40 pages at the search's 40 dpi
// with the page renderer the visual comparison uses. The search adds each
// page's text, its image areas, a 200-pixel raster and one sharper crop to
// those drawings, so it should take at most 1.5 times as long.
#include "BesideBaseline.h"

#include "checks/brand/GuideLogo.h"
#include "search/visual/VisualDiffPages.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <poppler-qt6.h>

#include <benchmark/benchmark.h>

#include <memory>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

constexpr int kPages = 40;

QString book()
{
    static QTemporaryDir folder;
    return folder.path() + u"/Brand Book.pdf"_s;
}

// A brand book's pages: a heading, twenty lines of guidance, a black
// diagram and, on the last page only, a red mark.
void writeBook()
{
    QPdfWriter writer(book());
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(72);
    QPainter painter(&writer);
    painter.setFont(QFont(u"DejaVu Sans"_s, 9));
    for (int page = 1; page <= kPages; ++page) {
        if (page > 1)
            writer.newPage();
        painter.drawText(QPointF(40, 40), u"Chapter %1: colours, typography and imagery"_s.arg(page));
        for (int line = 0; line < 20; ++line)
            painter.drawText(QPointF(40, 70 + 20 * line),
                             u"Rule %1.%2: headlines stand on the grid, never tilted or outlined."_s.arg(page).arg(line));
        painter.fillRect(QRectF(40, 520, 200, 8), Qt::black);
        painter.drawEllipse(QRectF(300, 500, 120, 120));
        if (page == kPages)
            painter.fillRect(QRectF(200, 640, 180, 120), QColor(230, 20, 30));
    }
}

void renderPages(benchmark::State& state)
{
    for (auto _ : state) {
        const std::unique_ptr<Poppler::Document> document = Poppler::Document::load(book());
        document->setRenderHint(Poppler::Document::Antialiasing);
        document->setRenderHint(Poppler::Document::TextAntialiasing);
        qint64 pixels = 0;
        for (int index = 0; index < document->numPages(); ++index) {
            if (const std::optional<QImage> drawn = VisualDiff::render(*document->page(index), BrandCheck::kSearchDpi))
                pixels += drawn->width() * drawn->height();
        }
        if (pixels == 0)
            state.SkipWithError("no page was drawn");
        benchmark::DoNotOptimize(pixels);
    }
}

void findLogo(benchmark::State& state)
{
    const CancelFlag going;
    for (auto _ : state) {
        const std::optional<QImage> logo = BrandCheck::logoImage(QUrl::fromLocalFile(book()), kPages, going);
        if (!logo)
            state.SkipWithError("the mark on the last page was not found");
        benchmark::DoNotOptimize(logo);
    }
}

BENCHMARK(renderPages)->Iterations(3)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(findLogo)->Iterations(3)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    bench::runBesideBaseline(&argc, argv, writeBook, "findLogo/iterations:3/repeats:5",
                             "renderPages/iterations:3/repeats:5", 1.5);
    return 0;
}
