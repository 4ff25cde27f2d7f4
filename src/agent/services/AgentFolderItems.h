#pragma once

#include "agent/planner/AgentSimulation.h"
#include "platform/files/FileSystem.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QStringView>
#include <QUrl>

// How the agent looks into folders, the same way for the match evaluation,
// the plan preview and the recent-video lookup. Blocking file-system reads
// that never fail: an unreadable folder lists as empty. Any thread.
namespace tarnwick::Agent {

// The most items a recursive listing returns.
inline constexpr qsizetype kMostFolderItems = 20000;

// The item's path text without a trailing "/", and its last component:
// planned folders carry the "/" (withDirectoryFlag), disk items do not.
QString itemPath(const QUrl& url);
QString itemName(const QUrl& url);

// Whether the URL's lower-cased extension is one of the folders the agent
// takes for one document: app, bundle, fcpbundle, photoslibrary, rtfd,
// pages, key, numbers, logicx. Reads nothing from the disk.
bool isPackageDocument(const QUrl& url);
// The same test of an item's name, its last path component.
bool isPackageDocumentName(QStringView name);

// Not recursive: the folder's direct items, folders and files, hidden ones
// (as the file model tells them) left out, sorted by the localized standard
// order of their names. Recursive: every non-hidden item below the folder
// in enumeration order (a folder before its contents), not entering the
// file model's packages nor following links to folders, at most
// kMostFolderItems of them.
QList<QUrl> folderItems(const QUrl& folder, bool recursive);

// An item as the listing read it: its own status (a link's, not its
// target's), so that whoever filters the listing asks the disk no second time.
struct ListedItem {
    QUrl url;
    QString name;
    EntryStatus status;
    QByteArray path; // the native path the listing read it by
};

// What a listing read of the entries it found, by their URLs: handed on
// with them, so that a later look at the same entries within one preview
// asks the disk no second time.
using ListedStatuses = QHash<QUrl, EntryStatus>;

// folderItems with what was read of each item, in the same order. The deep
// listing reads folders side by side on the listing threads; the order and
// the cap are those of a walk on one thread.
QList<ListedItem> listedItems(const QUrl& folder, bool recursive);

struct DatedVideo {
    QUrl url;
    QDateTime date;  // distantPast() when unreadable

    friend bool operator==(const DatedVideo&, const DatedVideo&) = default;
};

// The videos directly in the folder that still exist as the plan leaves
// them (a planned video that is not on disk is not listed, and folders and
// package documents are no videos), newest content modification first;
// equal dates keep name order.
QList<DatedVideo> videosNewestFirst(const QUrl& folder, const Simulation& simulation);

} // namespace tarnwick::Agent
