// The brand check's sample of a 20-page PDF layout beside the bare drawing
// of the same 20 pages at 50 dpi. The sample adds the swatches of each
// drawn page, the text, the fonts and the painted colours (read by the PDF
// colour helper) to the drawing, so it should take at most 1.5 times as
// long. The drawing and the pages' text together are a second reference:
// the sample must hand over every page's text, which Poppler gives only by
// reading each page's content a second time, so no sample through Poppler
// can cost less than both.
#include "BesideBaseline.h"

#include "checks/brand/LayoutSample.h"
#include "media/documents/PdfPageRender.h"
#include "search/visual/LayoutReaders.h"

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

constexpr int kPages = 20;

QString layout()
{
    static QTemporaryDir folder;
    return folder.path() + u"/Campaign.pdf"_s;
}

// A campaign layout: a coloured band, a headline, body text and a few
// boxes of the palette on every page.
void writeLayout()
{
    QPdfWriter writer(layout());
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(72);
    QPainter painter(&writer);
    const QColor palette[] = {QColor(0xE3, 0x06, 0x13), QColor(0x00, 0x57, 0xB8), QColor(0xF2, 0xA9, 0x00)};
    for (int page = 1; page <= kPages; ++page) {
        if (page > 1)
            writer.newPage();
        painter.fillRect(QRectF(0, 0, 595, 160), palette[page % 3]);
        painter.setFont(QFont(u"DejaVu Sans"_s, 28, QFont::Bold));
        painter.drawText(QPointF(40, 220), u"Summer campaign, page %1"_s.arg(page));
        painter.setFont(QFont(u"DejaVu Serif"_s, 10));
        for (int line = 0; line < 24; ++line)
            painter.drawText(QPointF(40, 260 + 16 * line), u"Body copy of the layout, line %1, set in the brand's serif."_s.arg(line));
        for (int box = 0; box < 3; ++box)
            painter.fillRect(QRectF(40 + 180 * box, 680, 150, 100), palette[box]);
    }
}

std::unique_ptr<Poppler::Document> openLayout()
{
    std::unique_ptr<Poppler::Document> document = Poppler::Document::load(layout());
    document->setRenderHint(Poppler::Document::Antialiasing);
    document->setRenderHint(Poppler::Document::TextAntialiasing);
    return document;
}

void render(benchmark::State& state)
{
    for (auto _ : state) {
        const std::unique_ptr<Poppler::Document> document = openLayout();
        int drawn = 0;
        for (int index = 0; index < document->numPages(); ++index)
            drawn += PdfPageRender::render(*document->page(index), BrandCheck::kSampleDpi) ? 1 : 0;
        if (drawn != kPages)
            state.SkipWithError("the pages were not drawn");
        benchmark::DoNotOptimize(drawn);
    }
}

void renderAndText(benchmark::State& state)
{
    for (auto _ : state) {
        const std::unique_ptr<Poppler::Document> document = openLayout();
        int drawn = 0;
        qsizetype letters = 0;
        for (int index = 0; index < document->numPages(); ++index) {
            const std::unique_ptr<Poppler::Page> page = document->page(index);
            drawn += PdfPageRender::render(*page, BrandCheck::kSampleDpi) ? 1 : 0;
            letters += page->text(QRectF()).size();
        }
        if (drawn != kPages || letters == 0)
            state.SkipWithError("the pages were not drawn and read");
        benchmark::DoNotOptimize(letters);
    }
}

void sample(benchmark::State& state)
{
    const BrandCheck::VisualReaders readers = VisualAnalysis::layoutReaders();
    for (auto _ : state) {
        const std::optional<BrandCheck::Sample> sampled = BrandCheck::sample(QUrl::fromLocalFile(layout()), readers);
        if (!sampled || sampled->colors.isEmpty() || !sampled->vector)
            state.SkipWithError("the layout was not sampled");
        benchmark::DoNotOptimize(sampled);
    }
}

BENCHMARK(render)->Iterations(5)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(renderAndText)->Iterations(5)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(sample)->Iterations(5)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    bench::runBesideBaselines(&argc, argv, writeLayout, "sample/iterations:5/repeats:5",
                              {"render/iterations:5/repeats:5", "renderAndText/iterations:5/repeats:5"}, 1.5);
    return 0;
}
