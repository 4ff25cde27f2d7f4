#pragma once

#include "agent/planner/AgentContext.h"
#include "agent/planner/AgentMatch.h"
#include "agent/planner/AgentSimulation.h"
#include "agent/planner/AgentStep.h"
#include "agent/planner/AgentTool.h"
#include "agent/services/AgentFolderItems.h"
#include "platform/files/FileSystem.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <functional>

#include <optional>

// The checks the plan preview and the run make on a step's folder and
// targets before describing or changing anything. Blocking reads of the
// disk; nothing fails: an entry that cannot be examined is no link and not
// locked. Any thread.
namespace tarnwick::Agent {

// Whether the entry itself, not followed, is a symbolic link.
bool isSymbolicLink(const QUrl& url);

// The path with the home folder at its start written "~" ("~/Work"); any
// other path as it is. Pure.
QString homeAbbreviated(const QString& path, const QUrl& home);

struct KeptTargets {
    QList<QUrl> kept;
    qsizetype dropped = 0;
};

// Whether the tool writes metadata and so never takes a symbolic link:
// tag, untag, comment, set_field, auto_tag.
bool dropsSymlinks(Tool tool);

// For tag, untag, comment, set_field and auto_tag, the targets without the
// symbolic links (a link is never given metadata meant for what it points
// to); any other tool gets them all back. A target in `listed` is told by
// the status read there, any other by the disk.
KeptTargets droppingSymlinks(const QList<QUrl>& targets, Tool tool, const ListedStatuses& listed = {});

struct LockedSplit {
    QList<QUrl> unlocked;
    QList<QUrl> locked;
};

// The targets split by the immutable flag of the entry itself, each part in
// input order.
LockedSplit partitionLocked(const QList<QUrl>& targets);
// The test partitionLocked makes of each target, for a caller that has read
// the entry's own status (none: nothing there, which is not locked).
bool isLocked(const std::optional<EntryStatus>& entry);

// The sentence that stops a step naming a folder (`inside`) whose resolved
// folder is a symbolic link to a folder: it would act somewhere the user
// did not open. None for the open tool, without a folder, or for a real
// folder. The target is shown with `home` as "~".
std::optional<QString> folderLinkRefusal(const Step& step, const std::optional<QUrl>& folder,
                                         const QUrl& home);
// That sentence for any folder that is a symbolic link to a folder; none
// for a real folder, a link to anything else, or nothing there.
std::optional<QString> linkRefusal(const QUrl& folder, const QUrl& home);

// Whether the match narrows nothing down: no names, kinds only file or
// folder (or none), no date, size, emptiness, version, text, colour, tag or
// picture condition. Looking into subfolders and exclusions do not count.
bool isBroad(const Match& match);

struct RecentVideo {
    QUrl url;
    QString wording;  // how the preview names it

    friend bool operator==(const RecentVideo&, const RecentVideo&) = default;
};

// What "the video" means without a selection: the newest video of the open
// folder changed within a day of the context's time (a future time counts
// as recent), or, when the open folder has none or there is no open folder,
// the only recent video in ~/Downloads. None when neither gives exactly that.
std::optional<RecentVideo> recentVideo(const Context& context, const Simulation& simulation);

// The font files below a folder a font tool is given, in the deep listing's
// order (folderItems): hidden ones skipped, kept when the font engine finds
// a face in them or when `dataless` says they are only in the cloud, whose
// faces cannot be read without a download.
QList<QUrl> fontFiles(const QUrl& folder, const std::function<bool(const QUrl&)>& dataless);

// The font files a font step takes from a folder it is given, by the same
// test: every folder below it at any depth, packages entered like folders,
// no cap; hidden items left out and hidden folders not entered, a link to
// a folder never followed. Each folder's fonts come before those of its
// subfolders; a folder that cannot be read adds nothing. Paths stay as
// found.
QList<QUrl> filesInside(const QUrl& folder, const std::function<bool(const QUrl&)>& dataless);

} // namespace tarnwick::Agent
