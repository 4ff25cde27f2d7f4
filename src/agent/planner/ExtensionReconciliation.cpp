/*
 * Compares the extensions a command names with the masks and kinds in one match, and edits the
 * match until both agree. The extensions the match excludes are taken out first, and if none are
 * left the match goes back untouched. Otherwise one decision step may append masks directly to the
 * match, and its outcome tells the caller whether to stop, to empty the kinds, or to go on. Only
 * the last path replaces the kinds with those of the command's own words and then drops masks that
 * have become redundant.
 */
#include "agent/planner/ExtensionReconciliation.h"

#include "agent/lexicon/FileLexicon.h"
#include "agent/planner/ExclusionClause.h"
#include "agent/planner/KindLists.h"
#include "platform/text/SplitWords.h"
#include "core/files/FileKind.h"

#include <QStringList>

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

// The lower-case extension of a mask "*.ext" with no other "*"; none for
// an exact name or a wider mask.
std::optional<QString> maskExtension(const QString& name)
{
    // Only the first two characters are fixed, so "*.TAR.gz" gives "tar.gz", while "*.jp*" and
    // "report.pdf" give none.
    if (!name.startsWith(u"*."_s))
        return std::nullopt;
    const QString extension = name.sliced(2);
    if (extension.contains(u'*'))
        return std::nullopt;
    return extension.toLower();
}

QSet<QString> maskExtensions(const QStringList& names)
{
    QSet<QString> extensions;
    for (const QString& name : names)
        if (const auto extension = maskExtension(name))
            extensions.insert(*extension);
    return extensions;
}

// With no kinds the answer is false, so an empty kind list never counts as covering an extension.
bool covered(const QString& extension, const QList<Kind>& kinds)
{
    const FileKind fileKind = FileKind::fromExtension(extension);
    return std::any_of(kinds.begin(), kinds.end(), [&](Kind kind) { return kind.matches(fileKind); });
}

void appendMasks(QStringList& names, const QSet<QString>& extensions)
{
    // A QSet has no defined iteration order; sorting keeps the added masks the same from run to
    // run.
    QStringList sorted(extensions.begin(), extensions.end());
    sorted.sort();
    for (const QString& extension : sorted)
        names.append(u"*."_s + extension);
}

// With rewritten the masks are already in the match when decide returns; with kindsEmptied the
// caller still has to clear the kinds.
enum class Outcome { unchanged, kindsEmptied, rewritten };

// What the extensions the command names do to the model's masks and kinds.
Outcome decide(Match& match, const QSet<QString>& extra, bool soleMatchStep)
{
    const QSet<QString> positive = maskExtensions(match.names);
    const QList<Kind>& kinds = match.kinds;
    if (!positive.isEmpty()) {
        // With several match steps the command's extensions may belong to another step, so no mask
        // is added here. The kinds go only if they cover none of the masks: "*.png" beside a video
        // kind leaves the mask alone to decide.
        if (!soleMatchStep) {
            const bool kindCoversMask = std::any_of(positive.begin(), positive.end(),
                                                    [&](const QString& extension) { return covered(extension, kinds); });
            return kindCoversMask ? Outcome::unchanged : Outcome::kindsEmptied;
        }
        // Masks for png and a command naming jpg and png add only "*.jpg", so no mask is doubled.
        appendMasks(match.names, extra - positive);
        return Outcome::rewritten;
    }
    // From here on the match has no extension mask. The general file kind is set aside because it
    // says nothing about which extensions are meant.
    QList<Kind> others = kinds;
    others.removeAll(Kind(Kind::file));
    bool rewrite = soleMatchStep;
    if (others.isEmpty()) {
        rewrite = rewrite || kinds.isEmpty() || kinds == QList<Kind>{Kind::file};
    } else if (std::all_of(extra.begin(), extra.end(), [&](const QString& extension) { return covered(extension, others); })) {
        // A kind such as psd is its extension already; a wider kind is
        // narrowed to what the command names.
        rewrite = !std::all_of(others.begin(), others.end(),
                               [](Kind kind) { return singleExtensionKinds().contains(kind); });
    }
    // The branch above can also turn a rewrite off for the only match step: kinds {psd} with the
    // extension psd stay as they are, without a "*.psd" mask.
    if (!rewrite)
        return Outcome::unchanged;
    appendMasks(match.names, extra);
    return Outcome::rewritten;
}

} // namespace

const QSet<Kind>& singleExtensionKinds()
{
    static const QSet<Kind> kinds{Kind::psd, Kind::pdf};
    return kinds;
}

Match reconcilingExtensions(Match match, const QString& command, bool soleMatchStep)
{
    const QSet<QString> extra = FileLexicon::extensions(command) - maskExtensions(match.excludeNames);
    if (extra.isEmpty())
        return match;
    // A folder word in the command brings in the folder kind only if the match already had it.
    const bool folderBefore = match.kinds.contains(Kind(Kind::folder));
    switch (decide(match, extra, soleMatchStep)) {
    case Outcome::unchanged: return match;
    case Outcome::kindsEmptied: match.kinds.clear(); return match;
    case Outcome::rewritten: break;
    }
    const QList<Kind> commandKinds = folderBefore ? kindWords(command) : withoutFolders(kindWords(command));
    QSet<QString> said;
    for (const QString& word : splitWords(command))
        said.insert(word);
    for (const QString& family : FileLexicon::familyNames(command))
        said.insert(family.toLower());
    // A mask the kind word already covers adds nothing, unless the user
    // said the extension itself ("картинки png").
    match.names.removeIf([&](const QString& name) {
        const auto extension = maskExtension(name);
        return extension && !said.contains(*extension) && covered(*extension, commandKinds);
    });
    // If the command names no kind, this list is empty, the filter above removed nothing, and the
    // masks alone restrict the match.
    match.kinds = commandKinds;
    return match;
}

} // namespace tarnwick::Agent
