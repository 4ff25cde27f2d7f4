// The candidate typeface names of a 16,000-character brand guide text that
// embeds 40 fonts, beside one ICU find-all of capitalised words over the
// same text. The names take two expressions, 22 well-known families and
// the fonts over the text, so they should take at most 10 times the one
// find-all.
#include "BesideBaseline.h"

#include "checks/brand/TypefaceNames.h"
#include "platform/text/IcuRegex.h"

#include <benchmark/benchmark.h>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

constexpr qsizetype kCharacters = 16'000;
constexpr int kFonts = 40;

QList<BrandAnalyzer::Page> guidePages;
QStringList embeddedFonts;

// Typography pages as a brand book words them: roles, faces with weights,
// well-known fallbacks, percentages and many capitalised words between.
void writeGuide()
{
    const QStringList sentences{
        u"Headlines are set in Acme Grotesk Bold and never tracked tighter than the Brand Team allows. "_s,
        u"Body copy: Acme Serif Regular at 10 pt on 14 pt, ragged right, Sentence case throughout. "_s,
        u"Subheads are 60–70 % of the headline size; Captions use Acme Grotesk Light in Deep Blue. "_s,
        u"Where Acme fonts are missing, Arial stands in on Windows and Helvetica Neue on the Mac. "_s,
        u"Use Open Sans for the Web Shop, Roboto in the Android App and Segoe UI on Office slides. "_s,
        u"The Sans Serif family covers Greek and Cyrillic; Do not use Comic Sans or Papyrus. "_s,
    };
    QString text;
    for (qsizetype index = 0; text.size() < kCharacters; ++index)
        text += sentences[index % sentences.size()];
    text.truncate(kCharacters);
    for (qsizetype start = 0, page = 1; start < text.size(); start += 2000, ++page)
        guidePages.append({u"Acme Brand Book"_s, page, text.mid(start, 2000)});
    for (int font = 0; font < kFonts; ++font)
        embeddedFonts.append(u"ABC%1+AcmeFace%2-SemiBold"_s.arg(100 + font).arg(font));
}

void capitalisedWords(benchmark::State& state)
{
    static const IcuRegex capitalised(u"\\p{Lu}\\p{L}+"_s);
    QStringList texts;
    for (const BrandAnalyzer::Page& page : guidePages)
        texts.append(page.text);
    const QString text = texts.join(u'\n');
    for (auto _ : state) {
        const QList<IcuRegex::Match> words = capitalised.allMatches(text);
        if (words.isEmpty())
            state.SkipWithError("no capitalised word was found");
        benchmark::DoNotOptimize(words);
    }
}

void typefaceNames(benchmark::State& state)
{
    for (auto _ : state) {
        const QStringList names = BrandAnalyzer::typefaceNames(guidePages, embeddedFonts);
        if (names.size() != 30)
            state.SkipWithError("the names were not capped at 30");
        benchmark::DoNotOptimize(names);
    }
}

BENCHMARK(capitalisedWords)->Iterations(20)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(typefaceNames)->Iterations(20)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    bench::runBesideBaseline(&argc, argv, writeGuide, "typefaceNames/iterations:20/repeats:5",
                             "capitalisedWords/iterations:20/repeats:5", 10);
    return 0;
}
