// Colouring a 1 MiB Swift source and a 1 MiB HTML page, each beside reading
// the same file with TextFile::load (open, read, decode, line breaks), the
// work the editor does before it colours. Goal: colouring at most 10x the
// load. Beside them, the first coloured screen: the editor colours the
// lines on screen and 200 either side at once, before the whole file (here
// the top of the file, 50 lines on screen); goal: at most 16 ms.
//   build/bench/syntax_highlight_bench
#include "TimesReporter.h"

#include "files/text/SyntaxHighlighter.h"
#include "files/text/TextFile.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

using namespace tarnwick;

namespace {

// Just under the colouring limit, made of ordinary lines of each language.
QString filled(const QString& lines)
{
    QString text;
    while (text.toUtf8().size() + lines.toUtf8().size() <= SyntaxHighlighter::kLimit)
        text += lines;
    return text;
}

const QTemporaryDir& folder()
{
    static const QTemporaryDir dir;
    return dir;
}

struct Sample {
    QString path;
    QString text;
    SyntaxLanguage language;
};

const Sample& swift()
{
    static const Sample sample = [] {
        const QString text = filled(QStringLiteral(
            "/// A shot of the day's list.\n"
            "struct Shot: Codable {\n"
            "    let name: String // the take's name\n"
            "    var frames = 0x1F + 24_000\n"
            "    @MainActor func title() -> String { return \"Shot \\(name), take 2\" }\n"
            "}\n\n"));
        return Sample{folder().filePath(QStringLiteral("Shots.swift")), text, SyntaxLanguage::swift};
    }();
    return sample;
}

const Sample& html()
{
    static const Sample sample = [] {
        const QString text = filled(QStringLiteral(
            "<!-- one card of the list -->\n"
            "<div class=\"card\" data-id='42'>\n"
            "  <a href=\"shots/take-2.html\" title=\"Take 2\">Take <b>2</b></a>\n"
            "  <img src=\"poster.jpg\" alt=\"poster\"/>\n"
            "</div>\n"));
        return Sample{folder().filePath(QStringLiteral("list.html")), text, SyntaxLanguage::html};
    }();
    return sample;
}

void write(const Sample& sample)
{
    QFile file(sample.path);
    if (file.open(QIODevice::WriteOnly))
        file.write(sample.text.toUtf8());
}

void load(benchmark::State& state, const Sample* sample)
{
    const QUrl url = QUrl::fromLocalFile(sample->path);
    for (auto _ : state)
        benchmark::DoNotOptimize(TextFile::load(url));
}

void highlight(benchmark::State& state, const Sample* sample)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(SyntaxHighlighter::highlight(sample->text, sample->language));
}

// The text's first 250 lines, as the editor colours them when it opens the file.
void firstScreen(benchmark::State& state, const Sample* sample)
{
    qsizetype end = 0;
    for (int line = 0; line < 250 && end >= 0; ++line)
        end = sample->text.indexOf(u'\n', end + 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(SyntaxHighlighter::highlightLines(sample->text, sample->language, 0, end));
}

BENCHMARK_CAPTURE(load, swift, &swift())->Repetitions(5)->DisplayAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(highlight, swift, &swift())->Repetitions(5)->DisplayAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(load, html, &html())->Repetitions(5)->DisplayAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(highlight, html, &html())->Repetitions(5)->DisplayAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(firstScreen, swift, &swift())->Repetitions(5)->DisplayAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(firstScreen, html, &html())->Repetitions(5)->DisplayAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    write(swift());
    write(html());
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* language : {"swift", "html"}) {
        const double loaded = reporter.time(std::string("load/") + language + "/repeats:5");
        const double coloured = reporter.time(std::string("highlight/") + language + "/repeats:5");
        if (loaded > 0)
            std::printf("colouring 1 MiB of %s beside loading it: %.1f ms / %.1f ms = %.1fx (median, goal <= 10x)\n",
                        language, coloured, loaded, coloured / loaded);
        const double screen = reporter.time(std::string("firstScreen/") + language + "/repeats:5");
        std::printf("first coloured screen of %s: %.2f ms (median, goal <= 16 ms)\n", language, screen);
    }
    benchmark::Shutdown();
    return 0;
}
