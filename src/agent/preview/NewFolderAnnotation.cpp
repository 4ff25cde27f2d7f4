/*
 * Corrects create-folders previews once the whole plan is previewed, since only the steps after
 * one show whether its folders get filled. Each new folder is matched by key with the destinations
 * of later moves and copies; idle ones are moved to the skipped lines, and the summary is reworded
 * if the number differs.
 */
#include "agent/preview/NewFolderAnnotation.h"

#include "agent/planner/AgentSimulation.h"
#include "agent/services/Counted.h"
#include "core/files/FolderPaths.h"
#include "platform/text/Localization.h"

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

// Whether later move or copy steps were to fill the folder and none does.
bool isIdle(const QList<Preview>& previews, qsizetype after, const QString& folderKey)
{
    // Stays false when no later step aims at the folder, so such a folder is kept: idle means
    // aimed at and left empty each time.
    bool aimed = false;
    for (qsizetype index = after + 1; index < previews.size(); ++index) {
        const Preview& later = previews[index];
        if ((later.step.tool != Tool::move && later.step.tool != Tool::copy) || !later.destination
            || Simulation::key(*later.destination) != folderKey)
            continue;
        // One step that brings something settles it, whatever the others do.
        if (!later.targets.isEmpty())
            return false;
        aimed = true;
    }
    return aimed;
}

void annotate(QList<Preview>& previews, qsizetype index)
{
    Preview& preview = previews[index];
    QList<QUrl> idle;
    for (const QUrl& folder : std::as_const(preview.newFolders)) {
        if (isIdle(previews, index, Simulation::key(folder)))
            idle.append(folder);
    }
    // Collected first and removed here, as removing inside the loop above would upset its
    // iteration.
    preview.newFolders.removeIf([&](const QUrl& folder) { return idle.contains(folder); });
    for (const QUrl& folder : std::as_const(idle))
        preview.skipped.append(displayName(folder) + localized(u" (nothing goes into it)"_s));

    // Measured against the names asked for, not against the idle ones: with three names and two
    // folders left, the summary is reworded to count two.
    if (!preview.destination || preview.newFolders.size() == preview.step.folders.size())
        return;
    const QString in = displayName(*preview.destination);
    if (preview.newFolders.isEmpty())
        preview.summary = localized(u"No new folders needed"_s);
    else if (preview.newFolders.size() == 1)
        preview.summary = localized(u"Create folder “%1” in %2"_s).arg(displayName(preview.newFolders.front()), in);
    else
        preview.summary = localized(u"Create %1 in “%2”"_s).arg(counted(preview.newFolders.size(), u"folder"_s), in);
}

} // namespace

QList<Preview> annotateNewFolders(QList<Preview> previews)
{
    for (qsizetype index = 0; index < previews.size(); ++index) {
        if (previews[index].step.tool == Tool::createFolders && previews[index].step.source == Source::none)
            annotate(previews, index);
    }
    return previews;
}

} // namespace tarnwick::Agent
