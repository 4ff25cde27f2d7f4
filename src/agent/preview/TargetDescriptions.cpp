/*
 * Puts into words what a previewed step's files are and what will happen to them.
 * targetDescription joins the notes with the cloud-only sentence; targetNotes picks the wording by
 * tool, one sentence for a share and a list of remarks for tools that change files. The remarks
 * come from the finished preview and the context, apart from the link test, which reads folder
 * statuses from the disk.
 */
#include "agent/preview/TargetDescriptions.h"

#include "agent/services/AgentFolderItems.h"
#include "agent/services/Counted.h"
#include "agent/services/PreviewTargetGuards.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"

#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

std::optional<QString> shareNotes(const Preview& preview)
{
    const Step& step = preview.step;
    if (preview.problem || (preview.targets.isEmpty() && step.source != Source::previous))
        return std::nullopt;
    // Empty targets get past the guard above only for a step that takes the previous one's files,
    // so this wording fits.
    QString sentence = preview.targets.isEmpty()
                           ? localized(u"The files of the previous step (known once it has run)"_s)
                           : counted(preview.targets.size(), u"item"_s);
    if (step.source == Source::match && step.match.isEmpty() && !preview.targets.isEmpty())
        sentence += localized(u" (no condition — everything in the folder)"_s);
    // This is the preview's copy of the step, where previewShare has written the storage it
    // settled on.
    const QString storage = step.options.share ? step.options.share->title()
                                               : localized(u"the share shelf’s storage"_s);
    return sentence + localized(u" leave this computer — uploaded to %1; anyone with the link can open them"_s).arg(storage);
}

// One shared file is enough for “them” to mean the previous command's result. A step waiting for a
// check is left out, since its files are not yet known.
bool takesLastResult(const Preview& preview, const Context& context)
{
    if (preview.step.source != Source::previous || preview.afterCheck)
        return false;
    const QSet<QUrl> targets(preview.targets.begin(), preview.targets.end());
    return std::any_of(context.lastResult.begin(), context.lastResult.end(),
                       [&](const QUrl& url) { return targets.contains(url); });
}

// Where the first target whose folder is a symbolic link leads.
std::optional<QString> linkedFolderNote(const Preview& preview, const Context& context)
{
    QSet<QString> seen; // many targets share one folder
    for (const QUrl& target : preview.targets) {
        const QString path = itemPath(target);
        // Cuts at the last slash but keeps at least one character: “/a/b” gives “/a”, and “/b”
        // gives “/” and not an empty path.
        const QString parent = path.left(std::max<qsizetype>(path.lastIndexOf(u'/'), 1));
        if (seen.contains(parent))
            continue;
        // Marked before the status is read, so a folder whose status can't be had is not tried
        // again for its next file.
        seen.insert(parent);
        const std::optional<EntryStatus> status = entryStatus(nativePath(parent));
        if (!status)
            continue;
        if (status->type == EntryStatus::Type::link) {
            const QString resolved = pathText(canonicalPath(nativePath(parent)));
            return localized(u"the folder is a link to %1"_s).arg(homeAbbreviated(resolved, context.home));
        }
    }
    return std::nullopt;
}

// Collects the remarks in a fixed order and joins them into one line; a step with a problem or
// nothing to do gets none.
std::optional<QString> changeNotes(const Preview& preview, const Context& context)
{
    const Step& step = preview.step;
    if (preview.problem || preview.doesNothing())
        return std::nullopt;
    QStringList notes;
    if (preview.afterCheck)
        notes.append(localized(u"“them” are known only after the previous step runs — the list can't be checked now"_s));
    if (step.source == Source::match && step.tool != Tool::organize && isBroad(step.match))
        notes.append(localized(u"no condition — everything in the folder"_s));
    if (!step.match.description.isEmpty())
        notes.append(localized(u"chosen by what the pictures show — check the list"_s));
    if (takesLastResult(preview, context))
        notes.append(localized(u"“them” are the files of the previous command"_s));
    if (step.match.version != Version::any)
        notes.append(localized(u"versions are told apart by name — check the list"_s));
    if (const std::optional<QString> link = linkedFolderNote(preview, context))
        notes.append(*link);
    const qsizetype count = preview.targets.size();
    // The limit itself passes: 20 items for the Trash get no note, 21 do.
    if (count > (step.tool == Tool::trash ? 20 : 100))
        notes.append(localized(u"%1 items at once"_s).arg(count));
    if (notes.isEmpty())
        return std::nullopt;
    // The Trash remark goes in front only once another one exists; with no other remark the
    // function has already returned. For files known after a check no count is given.
    if (step.tool == Tool::trash) {
        notes.prepend(preview.afterCheck ? localized(u"they go to the Trash"_s)
                                         : localized(u"%1 go to the Trash"_s).arg(counted(count, u"item"_s)));
    }
    return notes.join(u"; "_s);
}

} // namespace

std::optional<QString> targetNotes(const Preview& preview, const Context& context)
{
    switch (preview.step.tool) {
    case Tool::share:
        return shareNotes(preview);
    case Tool::trash:
    case Tool::move:
    case Tool::rename:
    case Tool::organize:
        return changeNotes(preview, context);
    default:
        return std::nullopt;
    }
}

std::optional<QString> targetDescription(const Preview& preview, const Context& context)
{
    QStringList parts;
    if (const std::optional<QString> notes = targetNotes(preview, context))
        parts.append(*notes);
    // This does not depend on the tool, so a step without notes can still have a description.
    if (preview.cloudOnly)
        parts.append(preview.cloudOnly->note());
    if (parts.isEmpty())
        return std::nullopt;
    return parts.join(u"; "_s);
}

} // namespace tarnwick::Agent
