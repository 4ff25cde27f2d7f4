/*
 * Judges whether two file names belong together by comparing their lower-case words without the
 * extension. Names are split into tokens, tokens that only mark a variant are filtered out, and
 * what is left is compared as a list or as a set. The stem functions drop marker words, versions,
 * short numbers and image sizes, while nameTokens drops the sizes and resolutions alone.
 */
#include "files/relations/NameStems.h"

#include "platform/text/SplitWords.h"
#include "files/relations/RelationTables.h"
#include "platform/files/FileResources.h"
#include "platform/text/IcuRegex.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarnwick::Relations {
namespace {

QStringList tokens(const QString& fileName)
{
    const QString extension = pathExtension(fileName);
    // The extra 1 takes off the dot before the extension.
    const QString stem = extension.isEmpty() ? fileName : fileName.chopped(extension.size() + 1);
    return splitWords(stem.toLower());
}

bool isSizeOrResolution(const QString& token)
{
    // Both sides need two to five digits, so "1920x1080" and "64x64px" match but "5x7" does not.
    // The static expressions here and below are built once, on first use.
    static const IcuRegex pixelSize(u"^\\d{2,5}x\\d{2,5}(px)?$"_s);
    static const IcuRegex resolution(u"^\\d{2,4}(dpi|ppi)$"_s);
    return pixelSize.matches(token) || resolution.matches(token);
}

bool isVersionOrShortNumber(const QString& token)
{
    static const IcuRegex version(u"^v(er)?\\d{1,3}$"_s);
    // One or two digits only, so "07" is dropped from a stem while a year such as "2024" stays.
    static const IcuRegex shortNumber(u"^\\d{1,2}$"_s);
    return version.matches(token) || shortNumber.matches(token);
}

QSet<QString> asSet(const QStringList& tokens)
{
    return QSet<QString>(tokens.begin(), tokens.end());
}

double overlap(const QStringList& first, const QStringList& second)
{
    if (first.isEmpty() || second.isEmpty())
        return 0;
    const QSet<QString> a = asSet(first);
    const QSet<QString> b = asSet(second);
    const qsizetype both = std::count_if(a.begin(), a.end(), [&](const QString& token) { return b.contains(token); });
    // Shared tokens over distinct tokens in both: {a, b, c} and {b, c, d} share 2 of 4, giving
    // 0.5. The early return for an empty list also keeps the divisor above zero.
    return double(both) / double(a.size() + b.size() - both);
}

} // namespace

QStringList stemTokens(const QString& fileName)
{
    QStringList stem = tokens(fileName);
    stem.removeIf([](const QString& token) {
        return markerWords().contains(token) || isVersionOrShortNumber(token) || isSizeOrResolution(token);
    });
    return stem;
}

QSet<QString> nameTokens(const QString& fileName)
{
    QStringList kept = tokens(fileName);
    kept.removeIf(isSizeOrResolution);
    return asSet(kept);
}

double nameOverlap(const QString& first, const QString& second)
{
    return overlap(stemTokens(first), stemTokens(second));
}

bool isSimilarName(const QString& reference, const QString& name)
{
    const QStringList first = stemTokens(reference);
    const QStringList second = stemTokens(name);
    // A name made up entirely of dropped tokens resembles nothing, not even itself.
    if (first.isEmpty() || second.isEmpty())
        return false;
    if (first == second)
        return true;
    const bool firstShorter = first.size() <= second.size();
    const QStringList& shorter = firstShorter ? first : second;
    const QStringList& longer = firstShorter ? second : first;
    const QSet<QString> inLonger = asSet(longer);
    const bool contained = std::all_of(shorter.begin(), shorter.end(),
                                       [&](const QString& token) { return inLonger.contains(token); });
    // Two tokens contained in four pass at 0.5, but two in five fail at 0.4. A single shared word
    // is not enough here: "report" against "report budget" falls through to the overlap, which is
    // 0.5 and fails.
    if (shorter.size() >= 2 && contained && double(shorter.size()) / double(longer.size()) >= 0.5)
        return true;
    // Catches names that each have a word of their own: two stems of seven distinct tokens sharing
    // six give 6 / 8 = 0.75 and just pass.
    return overlap(first, second) >= 0.75;
}

} // namespace tarnwick::Relations
