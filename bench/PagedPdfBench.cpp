// Laying a 2 MB plain text out on A4 pages into a PDF, beside handing the
// same text to QTextDocument::setPlainText alone: the least any layout of
// the text must do. The paged PDF should stay within 4 times that.
//   QT_QPA_PLATFORM=offscreen build/bench/paged_pdf_bench
#include "TimesReporter.h"

#include "media/documents/PagedPDF.h"

#include <QGuiApplication>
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

BENCHMARK(setPlainTextAlone)->Repetitions(3)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(setPlainTextAndPageLayout)->Repetitions(3)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(renderPDFOfTheText)->Repetitions(3)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    text(); // before any timing
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double baseline = reporter.time("setPlainTextAlone/repeats:3");
    const double measured = reporter.time("renderPDFOfTheText/repeats:3");
    if (baseline > 0)
        std::printf("renderPDF beside setPlainText of 2 MB: %.1f ms / %.1f ms = %.2fx (median)\n", measured, baseline,
                    measured / baseline);
    return 0;
}
