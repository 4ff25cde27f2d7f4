/*
 * Works out where each item of a move or copy lands and notes it in the simulated state, so that
 * later steps are planned against the result. One pool job does it all: it finds the destination,
 * looks at the targets, sets locked ones aside for a move, keys the rest, drops those that stay,
 * and gives each remaining item a place. The keys tie these stages together, as the staying test,
 * the name reservations and the simulation all compare by key.
 */
#include "agent/preview/MoveCopyPreview.h"

#include "agent/preview/Destinations.h"
#include "agent/preview/LookedAtTargets.h"
#include "agent/preview/ObjectPhrase.h"
#include "agent/services/Counted.h"
#include "agent/services/PreviewTargetGuards.h"
#include "core/fileops/PlacementChecks.h"
#include "core/files/FolderPaths.h"
#include "core/files/ResolvedPath.h"
#include "platform/files/FolderPlaces.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"
#include "platform/threads/WorkPool.h"

#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <QHash>

#include <optional>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

// Whether the destination is inside the target, is it, or already holds it.
// Keys tell it for places the plan itself makes or removes; the places on
// disk tell it by identity, as a link or another spelling may lead into the
// target by a path that shares nothing with the target's own. A link target
// is placed as a link, never followed, so only its path counts.
class Staying {
public:
    // Keeps references to both arguments, so they must outlive the object; moveOrCopy holds them
    // as locals declared before it.
    Staying(const QUrl& destination, const QString& destinationKey)
        : destination_(destination), destinationKey_(destinationKey)
    {
    }

    bool operator()(const LookedAtTarget& target)
    {
        const QString& key = target.key;
        // A shared prefix alone proves nothing: with the key "/a/doc", the destination "/a/docs"
        // has "s" at position 6 and is outside, while "/a/doc/x" has "/" there and is inside. A
        // key that ends in "/" brings its own separator.
        if ((destinationKey_.size() > key.size() && destinationKey_.startsWith(key)
             && (key.endsWith(u'/') || destinationKey_.at(key.size()) == u'/'))
            || key == destinationKey_ || target.folderKey == destinationKey_)
            return true;
        const std::optional<EntryStatus>& entry = target.look.entry;
        // Without an entry on disk there is no identity to compare, so the keys alone have
        // decided.
        if (!entry)
            return false;
        if (entry->isFolder() && FileOps::isSameOrInside(target.url, destination_))
            return true;
        // The targets of one folder come together: the folder is looked at once.
        auto holds = holding_.constFind(target.folderKey);
        if (holds == holding_.cend())
            holds = holding_.insert(target.folderKey,
                                    FileOps::isSameLocation(fileURL(parentPath(target.url)), destination_));
        return *holds;
    }

private:
    const QUrl& destination_;
    const QString& destinationKey_;
    QHash<QString, bool> holding_;
};

// Changes the stage in place: its preview, the simulation and the origin map. Both early exits
// come before anything is noted as created or gone, so a step with a problem plans no changes.
HandedOn moveOrCopy(ToolStage& stage)
{
    const bool isMove = stage.step.tool == Tool::move;
    Preview& preview = stage.preview;
    Simulation& simulation = stage.run.simulation;
    const HandedOn unchanged{stage.run.previousOutputs, stage.run.afterCheck};

    const std::optional<QUrl> folder = destination(stage.context, stage.step, simulation);
    if (!folder) {
        // A problem the preview already carries is kept rather than overwritten by the general
        // message.
        if (!preview.problem)
            preview.problem = noDestinationMessage(stage.step);
        return unchanged;
    }
    preview.destination = folder;
    // Tested before createsDestination is set: a file is no folder either, and would otherwise be
    // planned as a folder to make.
    if (simulation.isFile(*folder)) {
        preview.problem = localized(u"“%1” is a file, not a folder."_s).arg(displayName(*folder));
        return unchanged;
    }
    preview.createsDestination = !simulation.isFolder(*folder);

    QList<LookedAtTarget> targets = lookedAt(preview.targets);
    if (isMove && !preview.afterCheck) {
        preview.locked.clear();
        for (const LookedAtTarget& target : std::as_const(targets)) {
            if (isLocked(target.look.entry))
                preview.locked.append(target.url);
        }
        // Done before keyTargets, so no key is made for an item that stays locked in place.
        targets.removeIf([](const LookedAtTarget& target) { return isLocked(target.look.entry); });
    }
    // Must come before the staying test and the placing loop: both read the keys, which lookedAt
    // leaves empty.
    keyTargets(targets);

    const QString destinationKey = Simulation::key(*folder);
    Staying stays(*folder, destinationKey);
    QList<LookedAtTarget> going;
    going.reserve(targets.size());
    for (LookedAtTarget& target : targets) {
        if (stays(target))
            preview.skipped.append(displayName(target.url));
        else
            going.append(std::move(target));
    }
    preview.targets.clear();
    preview.targets.reserve(going.size());
    for (const LookedAtTarget& target : std::as_const(going))
        preview.targets.append(target.url);
    if (preview.createsDestination)
        simulation.noteCreated(withDirectoryFlag(*folder, true));

    const FolderPlaces arriving(standardizedPath(*folder));
    // The keys of places given out in this step, so two items of the same name cannot get one
    // place.
    QSet<QString> reserved;
    reserved.reserve(going.size());
    QList<QUrl> arrivals;
    arrivals.reserve(going.size());
    // Each item adds a place, and a move an origin and a removal.
    simulation.created.reserve(simulation.created.size() + going.size());
    if (isMove) {
        stage.run.origins.reserve(stage.run.origins.size() + going.size());
        simulation.gone.reserve(simulation.gone.size() + going.size());
    }
    for (const LookedAtTarget& item : std::as_const(going)) {
        // Asked before the item is noted as gone below, while the simulation still has it at its
        // old place.
        const bool isFolder = simulation.isFolder(item.key, item.look);
        const QString name = item.path.sliced(item.path.lastIndexOf(u'/') + 1);
        const FolderPlaces::Place there = arriving.place(name);
        QString placeKey = there.key;
        QUrl place;
        // Two items called "a.txt" from different folders: the first takes the plain name if it is
        // free and reserves its key; the second finds that key reserved, counts as numbered and
        // gets its name from freeName. The key goes in by address, so what is reserved and noted
        // below belongs to the numbered place.
        if (reserved.contains(placeKey) || simulation.exists(placeKey, there.taken)) {
            ++preview.numbered;
            place = simulation.freeName(arriving, name, isFolder, reserved, &placeKey);
        } else {
            place = isFolder ? fileURL(there.native + '/', there.path + u'/') : fileURL(there.native, there.path);
        }
        reserved.insert(placeKey);
        arrivals.append(place);
        if (isMove) {
            // Follows a chain of moves back to its start: if an earlier step took A to B and this
            // one takes B to C, the lookup of B gives A, so C is recorded with origin A. An item
            // with no record is its own origin.
            stage.run.origins.insert(placeKey, stage.run.origins.value(item.key, item.url));
            simulation.noteGone(item.key);
        }
        simulation.noteCreated(place, placeKey);
    }

    const QString summary = isMove ? localized(u"Move %1 to %2"_s) : localized(u"Copy %1 to %2"_s);
    preview.summary = summary.arg(objectPhrase(stage, going.size()), placeName(stage.context, *folder));
    // Replaces the summary just made, which would otherwise speak of moving no items.
    if (going.isEmpty() && !preview.locked.isEmpty() && !preview.afterCheck)
        preview.summary = localized(u"Nothing is moved — the locked items stay in place"_s);
    if (preview.numbered > 0) {
        const QString warning =
            isMove ? localized(u"%1 already taken there — the moved copies get a number; nothing is replaced."_s)
                   : localized(u"%1 already taken there — the new copies get a number; nothing is replaced."_s);
        preview.warning = warning.arg(counted(preview.numbered, u"name"_s));
    }
    return {arrivals, false};
}

} // namespace

QCoro::Task<HandedOn> previewMoveOrCopy(ToolStage& stage)
{
    // The job holds the stage by reference, so the stage must stay alive and untouched by others
    // until the await below ends.
    auto previewing = QtConcurrent::run(&workPool(), [&stage] { return moveOrCopy(stage); });
    co_return co_await previewing;
}

} // namespace tarnwick::Agent
