// Reading the pages of a 40-page brand book whose pages all carry text (so
// nothing is recognised), beside Poppler's own text of the same 40 pages.
// The reading adds the running-line removal and the documents' names to
// Poppler's work, so it should take at most 1.3 times the bare text.
#include "BesideBaseline.h"

#include "checks/brand/BookPages.h"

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

// A brand book's pages: a heading, thirty lines of guidance and the same
// footer on every page.
void writeBook()
{
    QPdfWriter writer(book());
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(72);
    QPainter painter(&writer);
    painter.setFont(QFont(u"DejaVu Sans"_s, 9));
    for (int page = 1; page <= kPages; ++page) {
        if (page > 1)
            writer.newPage();
        painter.drawText(QPointF(40, 40), u"Chapter %1: colours, typography and the logo"_s.arg(page));
        for (int line = 0; line < 30; ++line)
            painter.drawText(QPointF(40, 70 + 20 * line),
                             u"Rule %1.%2: use Ocean Blue #0A3D62 (C100 M60 Y0 K40) for headlines, never tilted."_s
                                 .arg(page)
                                 .arg(line));
        painter.drawText(QPointF(40, 800), u"© Acme 2026 · Brand guidelines"_s);
    }
}

void popplerText(benchmark::State& state)
{
    for (auto _ : state) {
        const std::unique_ptr<Poppler::Document> document = Poppler::Document::load(book());
        qsizetype characters = 0;
        for (int index = 0; index < document->numPages(); ++index)
            characters += document->page(index)->text(QRectF()).size();
        if (characters == 0)
            state.SkipWithError("no text was read");
        benchmark::DoNotOptimize(characters);
    }
}

void bookPages(benchmark::State& state)
{
    const CancelFlag going;
    int recognised = 0;
    const BrandImport::Recognizer counting = [&](const QImage&) {
        ++recognised;
        return QStringList();
    };
    for (auto _ : state) {
        const QList<BrandAnalyzer::Page> pages = BrandAnalyzer::pages({QUrl::fromLocalFile(book())}, going, counting);
        if (pages.size() != kPages || recognised != 0)
            state.SkipWithError("the pages were not read as text");
        benchmark::DoNotOptimize(pages);
    }
}

BENCHMARK(popplerText)->Iterations(5)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(bookPages)->Iterations(5)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    bench::runBesideBaseline(&argc, argv, writeBook, "bookPages/iterations:5/repeats:5",
                             "popplerText/iterations:5/repeats:5", 1.3);
    return 0;
}
