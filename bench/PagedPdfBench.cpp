// Laying a 2 MB plain text out on A4 pages into a PDF, beside handing the
// same text to QTextDocument::setPlainText alone, and beside Qt's own
// QTextDocument::print of the same text to a QPdfWriter of the same pages:
// the fair floor for paging a text into a PDF. Goal: renderPDF at most 1.3
// times the print.
//   QT_QPA_PLATFORM=offscreen build/bench/paged_pdf_bench
#include "TimesReporter.h"

#include "media/documents/PagedPDF.h"

#include <QGuiApplication>
#include <QPageLayout>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace tarnwick;

namespace {

const QString& text()
{
    static const QString built = [] {
        QString lines;
        lines.reserve(2 << 20);
        for (int line = 0; lines.size() < (2 << 20); ++line)
            lines += QStringLiteral("Line %1 of the report, with a few more words to fill it to about eighty.\n")
                         .arg(line);
        return lines;
    }();
    return built;
}

void setPlainTextAlone(benchmark::State& state)
{
    for (auto _ : state) {
        QTextDocument document;
        document.setPlainText(text());
        benchmark::DoNotOptimize(document.characterCount());
    }
}

// Not part of the ratio: the layout alone, to tell how much of the PDF's
// time is spent laying the text out and how much writing it.
void setPlainTextAndPageLayout(benchmark::State& state)
{
    for (auto _ : state) {
        QTextDocument document;
        document.setDefaultFont(QFont(QStringLiteral("Helvetica"), 11));
        document.setPlainText(text());
        document.setPageSize(DocumentConvert::kA4Portrait - QSizeF(113.4, 113.4));
        benchmark::DoNotOptimize(document.pageCount());
    }
}

void renderPDFOfTheText(benchmark::State& state)
{
    const QTemporaryDir folder;
    for (auto _ : state) {
        QTextDocument document;
        document.setDefaultFont(QFont(QStringLiteral("Helvetica"), 11));
        document.setPlainText(text());
        benchmark::DoNotOptimize(DocumentConvert::renderPDF(document, folder.filePath(QStringLiteral("out.pdf")),
                                                            QStringLiteral("out.pdf"), DocumentConvert::kA4Portrait));
    }
}

// The same text, font, pages and margins, printed by Qt to a PDF.
void printToPdfWriter(benchmark::State& state)
{
    const QTemporaryDir folder;
    for (auto _ : state) {
        QTextDocument document;
        document.setDefaultFont(QFont(QStringLiteral("Helvetica"), 11));
        document.setPlainText(text());
        QPdfWriter writer(folder.filePath(QStringLiteral("printed.pdf")));
        writer.setResolution(72);
        writer.setPageLayout(QPageLayout(QPageSize(DocumentConvert::kA4Portrait, QPageSize::Point, {},
                                                   QPageSize::ExactMatch),
                                         QPageLayout::Portrait, QMarginsF(56.7, 56.7, 56.7, 56.7), QPageLayout::Point));
        document.print(&writer);
    }
}

BENCHMARK(setPlainTextAlone)->Repetitions(3)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(setPlainTextAndPageLayout)->Repetitions(3)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(printToPdfWriter)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(renderPDFOfTheText)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    text(); // before any timing
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double baseline = reporter.time("setPlainTextAlone/repeats:3");
    const double measured = reporter.time("renderPDFOfTheText/repeats:5");
    const double printed = reporter.time("printToPdfWriter/repeats:5");
    if (baseline > 0)
        std::printf("renderPDF beside setPlainText of 2 MB: %.1f ms / %.1f ms = %.2fx (median)\n", measured, baseline,
                    measured / baseline);
    if (printed > 0)
        std::printf("renderPDF beside QTextDocument::print of 2 MB: %.1f ms / %.1f ms = %.2fx (median, goal <= 1.3x)\n",
                    measured, printed, measured / printed);
    return 0;
}
