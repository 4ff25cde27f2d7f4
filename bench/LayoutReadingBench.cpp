// The layout reading of a 20-page text PDF (the runs of every page with
// their fonts, sizes, colours and places, and page 1 drawn) beside
// Poppler's word list of the same 20 pages alone. The reading asks the
// library for the same layout of the text once more with its attributes,
// so it should take at most twice as long.
#include "BesideBaseline.h"

#include "checks/brand/LayoutReading.h"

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
    return folder.path() + u"/Brochure.pdf"_s;
}

// A brochure of text: a headline, a subhead and 40 lines of body text in
// two colours on every A4 page.
void writeLayout()
{
    QPdfWriter writer(layout());
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(72);
    QPainter painter(&writer);
    for (int page = 1; page <= kPages; ++page) {
        if (page > 1)
            writer.newPage();
        painter.setPen(Qt::black);
        painter.setFont(QFont(u"DejaVu Sans"_s, 30, QFont::Bold));
        painter.drawText(QPointF(40, 80), u"Autumn collection, page %1"_s.arg(page));
        painter.setFont(QFont(u"DejaVu Sans"_s, 18));
        painter.drawText(QPointF(40, 120), u"Everything for the long evenings"_s);
        painter.setFont(QFont(u"DejaVu Serif"_s, 10));
        for (int line = 0; line < 40; ++line) {
            painter.setPen(line % 8 == 0 ? QColor(0x00, 0x55, 0xA4) : QColor(0x1A, 0x1A, 0x1A));
            painter.drawText(QPointF(40, 160 + 15 * line),
                             u"Line %1 of the body copy, set in the brand's serif at ten points."_s.arg(line));
        }
    }
}

void wordList(benchmark::State& state)
{
    for (auto _ : state) {
        const std::unique_ptr<Poppler::Document> document = Poppler::Document::load(layout());
        qsizetype words = 0;
        for (int index = 0; index < document->numPages(); ++index)
            words += qsizetype(document->page(index)->textList().size());
        if (words == 0)
            state.SkipWithError("the pages had no words");
        benchmark::DoNotOptimize(words);
    }
}

void reading(benchmark::State& state)
{
    for (auto _ : state) {
        const std::optional<BrandCheck::Layout> read = BrandCheck::readLayout(QUrl::fromLocalFile(layout()));
        if (!read || read->runs.isEmpty() || read->pages.size() != kPages - 1 || read->image.isNull())
            state.SkipWithError("the layout was not read");
        benchmark::DoNotOptimize(read);
    }
}

BENCHMARK(wordList)->Iterations(5)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(reading)->Iterations(5)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    bench::runBesideBaseline(&argc, argv, writeLayout, "reading/iterations:5/repeats:5", "wordList/iterations:5/repeats:5",
                             2);
    return 0;
}
