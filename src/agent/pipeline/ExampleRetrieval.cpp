/*
 * Ranks the example table against a command by shared word stems. tokens() turns a text into a set
 * of stems; examples() runs it on the command and on each table entry, scores the overlap, sorts
 * and copies out the best. The stop words and the word pattern are built once and reused by later
 * calls.
 */
#include "agent/pipeline/ExampleRetrieval.h"

#include "platform/text/IcuRegex.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

namespace tarnwick::AgentPipeline {

namespace {

constexpr qsizetype kStemLength = 5;

const QSet<QString>& stopWords()
{
    static const QSet<QString> words{
        QStringLiteral("и"), QStringLiteral("в"), QStringLiteral("во"), QStringLiteral("на"),
        QStringLiteral("с"), QStringLiteral("со"), QStringLiteral("по"), QStringLiteral("к"),
        QStringLiteral("из"), QStringLiteral("все"), QStringLiteral("всё"), QStringLiteral("мне"),
        QStringLiteral("the"), QStringLiteral("a"), QStringLiteral("an"), QStringLiteral("to"),
        QStringLiteral("in"), QStringLiteral("of"), QStringLiteral("and"), QStringLiteral("all"),
        QStringLiteral("do"), QStringLiteral("na"), QStringLiteral("v"), QStringLiteral("se"),
        QStringLiteral("их"), QStringLiteral("them"),
    };
    return words;
}

// Where each user-perceived character of `word` ends, so a letter with a
// combining accent counts once.
QList<qsizetype> characterEnds(const QString& word)
{
    QList<qsizetype> ends;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, word);
    // toNextBoundary gives -1 once the end is passed, which stops the loop; the positions are
    // UTF-16 offsets into the word.
    while (finder.toNextBoundary() > 0)
        ends.append(finder.position());
    return ends;
}

} // namespace

QSet<QString> tokens(const QString& text)
{
    static const IcuRegex word(QStringLiteral("[\\p{L}\\p{N}]+"));
    QSet<QString> stems;
    for (const IcuRegex::Match& match : word.allMatches(text.toLower())) {
        const QString& found = match.groups.first();
        if (stopWords().contains(found))
            continue;
        const QList<qsizetype> ends = characterEnds(found);
        if (ends.size() <= 1)
            continue;
        // ends[4] is the offset just after the fifth character, so "folder" and "folders" both
        // become "folde".
        stems.insert(ends.size() > kStemLength ? found.left(ends[kStemLength - 1]) : found);
    }
    return stems;
}

QList<Example> examples(const QString& command, qsizetype limit)
{
    const QSet<QString> wanted = tokens(command);
    if (wanted.isEmpty())
        return {};
    struct Scored {
        double score;
        const Example* example;
    };
    QList<Scored> scored;
    for (const Example& example : exampleTable()) {
        const QSet<QString> stems = tokens(example.command);
        // intersect changes the set it is called on, so a copy keeps `wanted` whole for the next
        // example.
        const double shared = double(QSet<QString>(wanted).intersect(stems).size());
        // Two command stems, both found among an example's eight, give 2 / sqrt(2 * 8) = 0.5. The
        // max keeps the divisor above zero for an example without stems.
        const double score = shared / std::sqrt(double(wanted.size()) * double(std::max<qsizetype>(stems.size(), 1)));
        if (score > 0)
            scored.append({score, &example});
    }
    std::stable_sort(scored.begin(), scored.end(),
                     [](const Scored& left, const Scored& right) { return left.score > right.score; });
    QList<Example> best;
    // first() must not be asked for more entries than the list has, hence the min.
    for (const Scored& entry : scored.first(std::min(scored.size(), limit)))
        best.append(*entry.example);
    return best;
}

} // namespace tarnwick::AgentPipeline
