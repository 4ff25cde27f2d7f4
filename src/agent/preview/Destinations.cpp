/*
 * Resolves a step's place and inner folder name to one folder, and words such folders for step
 * texts. A base is picked from the context or the simulated state, then narrowed by matching names
 * on disk and names earlier steps plan; the wording side goes the other way, from a folder back to
 * a phrase. The simulated state is only read here, so a caller that needs a missing folder must
 * record it itself.
 */
#include "agent/preview/Destinations.h"

#include "agent/lexicon/FileLexiconNames.h"
#include "core/files/FolderPaths.h"
#include "core/files/ResolvedPath.h"
#include "platform/files/DirectoryContents.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"
#include "platform/text/TextFolding.h"

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

using Place = VoiceCommand::Place;

// `folder` is the path component that gets compared and `word` is what goes through localized(),
// so a translation can't break the path match.
struct PlaceWord {
    const char16_t* word;
    const char16_t* folder;
};

// The folders right under home that step texts call by a word of their own.
constexpr std::array<PlaceWord, 3> placeWords{{
    {u"Desktop", u"Desktop"},
    {u"Downloads", u"Downloads"},
    {u"Documents", u"Documents"},
}};

QUrl folderIn(const QUrl& base, const QString& name)
{
    return withDirectoryFlag(childURL(base, name), true);
}

std::optional<QUrl> baseFolder(const Context& context, Place place, const Simulation& simulation)
{
    switch (place) {
    case Place::current: return simulation.here;
    case Place::otherPane: return context.other;
    case Place::desktop: return folderIn(context.home, u"Desktop"_s);
    case Place::downloads: return folderIn(context.home, u"Downloads"_s);
    case Place::documents: return folderIn(context.home, u"Documents"_s);
    case Place::home: return context.home;
    // Both sides are optional, so this too can give none.
    case Place::lastDestination: return context.lastDestination ? context.lastDestination : context.other;
    }
    return std::nullopt;
}

} // namespace

std::optional<QUrl> destination(const Context& context, const Step& step, const Simulation& simulation)
{
    const std::optional<QUrl> base = baseFolder(context, step.place, simulation);
    if (!base || step.inside.isEmpty())
        return base;

    // Disk names go in before planned ones and each search takes the first hit, so between equal
    // matches the existing entry wins. Files are not filtered out: the result may name one, and
    // callers have to check.
    QStringList candidates = directoryContents(localPath(*base)).names;
    for (const QUrl& planned : simulation.createdItems(*base, false))
        candidates.append(lastPathComponent(planned));

    const QString wanted = foldedForMatching(step.inside);
    // The strict pass covers the whole list before the loose one starts, so a loose match near the
    // front can't beat an equal name further down. "resume" finds "Résumé" here.
    auto chosen = std::find_if(candidates.cbegin(), candidates.cend(),
                               [&](const QString& name) { return foldedForMatching(name) == wanted; });
    if (chosen == candidates.cend())
        chosen = std::find_if(candidates.cbegin(), candidates.cend(),
                              [&](const QString& name) { return FileLexicon::namesMatch(step.inside, name); });
    return folderIn(*base, chosen == candidates.cend() ? step.inside : *chosen);
}

QString placeName(const Context& context, const QUrl& folder)
{
    const QString path = standardizedPath(folder);
    const QString home = standardizedPath(context.home);
    // With home "/h", "/h/Downloads" gives the localized word, while "/h/Downloads/Old" matches no
    // row and ends up as its quoted name.
    for (const PlaceWord& row : placeWords) {
        if (path == childPath(home, QString::fromUtf16(row.folder)))
            return localized(QString::fromUtf16(row.word));
    }
    if (path == home)
        return localized(u"your home folder"_s);
    return u"“"_s + displayName(folder) + u"”"_s;
}

QString noDestinationMessage(const Step& step)
{
    if (step.place == Place::otherPane)
        return localized(u"The other pane has no folder to put files in."_s);
    return localized(u"Open a folder first — there's no place for this."_s);
}

QString intoPhrase(const Context& context, const QUrl& folder)
{
    return localized(u" into "_s) + placeName(context, folder);
}

QString intoNewFoldersPhrase(const Context& context, const QUrl& folder)
{
    return localized(u" into new folders in "_s) + placeName(context, folder);
}

} // namespace tarnwick::Agent
