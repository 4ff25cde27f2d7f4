/*
 * Decides whether two names are close and describes where they differ. A ComparedName holds the
 * folded text, its tokens and its length, so that a name is prepared once and compared many times.
 * differences works on two of these and yields bare token pairs; nearMissOf then adds the kinds,
 * and suggestion words the result for the user. nearMiss runs these steps for a single pair of
 * names.
 */
#include "checks/specs/NearMiss.h"

#include "checks/specs/FoldedForm.h"
#include "platform/text/Graphemes.h"
#include "platform/text/IcuRegex.h"
#include "platform/text/Localization.h"
#include "platform/text/LocalizedFilled.h"

#include <algorithm>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace tarnwick::SpecCheck {
namespace {

const QString kLacking = u"—"_s;

bool isSeparator(QChar c)
{
    return c == u'_' || c == u'-' || c == u' ' || c == u'.';
}

QStringList tokensOfFolded(const QString& folded)
{
    QStringList found;
    qsizetype start = 0;
    // The loop runs one step past the end, so the end closes the last token as a separator would.
    // "a__b." gives "a" and "b", as empty pieces are skipped.
    for (qsizetype at = 0; at <= folded.size(); ++at) {
        if (at == folded.size() || isSeparator(folded.at(at))) {
            if (at > start)
                found.append(folded.sliced(start, at - start));
            start = at + 1;
        }
    }
    return found;
}

// How far apart two folded names may be, by the row's length: 2 up to 35
// characters, then one more for every 12.
qsizetype allowedEdits(qsizetype rowCharacters)
{
    return rowCharacters < 24 ? 2 : rowCharacters / 12;
}

QStringList distinct(QStringList list)
{
    list.sort();
    list.erase(std::unique(list.begin(), list.end()), list.end());
    return list;
}

} // namespace

QString NearMiss::suggestion() const
{
    if (tokens.isEmpty())
        return pseudoMarked(localizedFilled(u"did you mean “%@”?"_s, {row}));
    QStringList parts;
    for (const Token& token : tokens)
        parts.append(token.kind + u" “"_s + token.found + u"” → “"_s + token.expected + u"”"_s);
    return pseudoMarked(localizedFilled(u"did you mean “%@”? Differs: %@"_s, {row, parts.join(u", "_s)}));
}

QStringList tokens(const QString& text)
{
    return tokensOfFolded(SpecSheet::foldedForm(text));
}

// The order of the tests decides. One frame size is enough for "size", but "duration" needs both
// sides, so "15s" against an empty token falls through to the vendor test. The vendors must be
// folded tokens, as they are compared exactly.
QString tokenKind(const QString& rowToken, const QString& fileToken, const QSet<QString>& vendors)
{
    static const IcuRegex size(uR"(^\d{2,5}x\d{2,5}$)"_s);
    static const IcuRegex duration(uR"(^\d{1,3}s?$)"_s);
    if (size.matches(rowToken) || size.matches(fileToken))
        return u"size"_s;
    if (duration.matches(rowToken) && duration.matches(fileToken))
        return u"duration"_s;
    if (vendors.contains(rowToken) || vendors.contains(fileToken))
        return u"vendor"_s;
    return u"name"_s;
}

// Members are initialised in the order the class declares them. folded_ must stay declared before
// tokens_ and characters_, which are computed from it.
ComparedName::ComparedName(const QString& name)
    : name_(name), folded_(SpecSheet::foldedForm(name)), tokens_(tokensOfFolded(folded_)),
      characters_(characterCount(folded_))
{
}

std::optional<QList<Difference>> differences(const ComparedName& file, const ComparedName& row)
{
    const QStringList& x = row.tokens();
    const QStringList& y = file.tokens();
    if (x.size() == y.size()) {
        // Where they differ, up to a third place (which rules this out).
        qsizetype differing[3];
        qsizetype count = 0;
        for (qsizetype i = 0; i < x.size() && count < 3; ++i)
            if (x.at(i) != y.at(i))
                differing[count++] = i;
        // One or two differing places make a near miss only if at least one token agrees:
        // "spot_a_15s" and "spot_a_30s" differ in one of three. Otherwise the whole texts are
        // weighed below, as for "spota" and "spotb", which have a single token each.
        if (count >= 1 && count <= 2 && count < x.size()) {
            QList<Difference> found;
            for (qsizetype k = 0; k < count; ++k)
                found.append({x.at(differing[k]), y.at(differing[k])});
            return found;
        }
    }
    if (file.folded() == row.folded())
        return std::nullopt;
    const qsizetype allowed = allowedEdits(row.characters());
    // The difference in length is the least the edit distance can be.
    if (std::abs(file.characters() - row.characters()) > allowed
        || editDistance(row.folded(), file.folded(), allowed) > allowed)
        return std::nullopt;

    // Tokens are compared as sets here, so order and repeats do not show. The result can be empty
    // and still mean a near miss: "spot_a" and "spot-a" have the same tokens but lie one edit
    // apart.
    const QStringList rowTokens = distinct(x);
    const QStringList fileTokens = distinct(y);
    QStringList all = distinct(rowTokens + fileTokens);
    QList<Difference> found;
    for (const QString& token : all) {
        const bool inRow = std::binary_search(rowTokens.cbegin(), rowTokens.cend(), token);
        const bool inFile = std::binary_search(fileTokens.cbegin(), fileTokens.cend(), token);
        if (inRow != inFile)
            found.append(inRow ? Difference{token, QString()} : Difference{QString(), token});
    }
    return found;
}

NearMiss nearMissOf(const ComparedName& row, const QList<Difference>& differences, const QSet<QString>& vendors)
{
    NearMiss miss{row.name(), {}};
    // The kind is told from the tokens themselves, where a lacking one is empty, and not from the
    // dash put in for display.
    for (const Difference& difference : differences)
        miss.tokens.append({difference.rowToken.isEmpty() ? kLacking : difference.rowToken,
                            difference.fileToken.isEmpty() ? kLacking : difference.fileToken,
                            tokenKind(difference.rowToken, difference.fileToken, vendors)});
    return miss;
}

std::optional<NearMiss> nearMiss(const QString& name, const QString& row, const QSet<QString>& vendors)
{
    const ComparedName rowName(row);
    const std::optional<QList<Difference>> found = differences(ComparedName(name), rowName);
    if (!found)
        return std::nullopt;
    return nearMissOf(rowName, *found, vendors);
}

} // namespace tarnwick::SpecCheck
