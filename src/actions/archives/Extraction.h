#pragma once

#include "actions/archives/ArchiveEngines.h"
#include "actions/archives/StagedOutput.h"
#include "core/files/ArchiveEntry.h"
#include "platform/Error.h"

#include <QList>
#include <QStringList>
#include <QUrl>

#include <optional>

// Writing an archive's members to disk. Every engine writes into a fresh
// private folder ".tarnwick-unpack-XXXXXX" inside the destination; only when
// nothing there is a link leading out of the destination (each resolved in
// the staged tree, through the links staged beside it) does the output move
// in, through ArchiveEngines::flatten, which never removes what the user
// already has. Before any engine runs, the archive's listing is read
// and an archive naming a member outside its own tree, or holding a link
// whose target the listing cannot tell, is refused.
//
// All blocking: the tools run on the calling thread, so callers use a
// background thread. Failures are thrown: ArchiveEngines::Failure when no
// engine is installed, ArchiveError from a tool, UnsafeMember or
// UnreadableLink for a refused archive, PosixError from the file system.
namespace tarnwick::Archive {

// An archive refused because a member would land outside the destination.
class UnsafeMember : public Error {
public:
    UnsafeMember(const QString& archiveName, const QString& member);
};

// An archive refused because it holds a link member whose target could not
// be read: extracting it blind could let an engine write through the link.
class UnreadableLink : public Error {
public:
    UnreadableLink(const QString& archiveName, const QString& member);
};

// Whether a member path stays inside the folder it is extracted into: not
// absolute, no ".." component.
bool staysInside(const QString& memberPath);

// Whether the link at `relative` below `root` leads out of `root` when its
// target is resolved inside the tree, following every link met on the way
// as the system would. Past a component that is no folder there (missing,
// or a file) the rest is read as text, and a ".." there counts as leading
// out: what will stand at that name (a link of the user's, or one
// extracted later) decides where it climbs to.
bool resolvesOutside(const QByteArray& root, QByteArrayView relative);

// Refuses an archive (by its name, for the message) whose members, as its
// listing gives them, name one outside the archive's own tree, hold a link
// that leads out of it or whose target is not known, or pass through a link
// member: whatever writes them would otherwise write through that link.
// Throws UnsafeMember or UnreadableLink.
void checkMembers(const QString& archiveName, const QList<Entry>& members);

// The whole archive, as it is, into `destination` (made with its parents).
// When bsdtar fails the fallback engine tries. A destination this call made
// is removed again when the call fails and left it empty. Returns the
// members that went in under a free name because their own was taken.
QList<ArchiveEngines::Renamed> extract(const QUrl& archive, const QUrl& destination,
                                       const ArchiveEngines::Locate& locate = ArchiveEngines::find);

// The same dropping `stripComponents` leading folder levels; "__MACOSX"
// folders are left out.
QList<ArchiveEngines::Renamed> extract(const QUrl& archive, const QUrl& destination,
                                       int stripComponents,
                                       const ArchiveEngines::Locate& locate = ArchiveEngines::find);

// The members at `entries` (paths as the listing gives them; a folder brings
// what lies below it) into `destination`, keeping their paths.
QList<ArchiveEngines::Renamed> extract(const QUrl& archive, const QStringList& entries,
                                       const QUrl& destination,
                                       const ArchiveEngines::Locate& locate = ArchiveEngines::find);

// A file that is only compressed, into `folder` under the free name of what
// it holds ("Report.txt", else "Report 2.txt"); returns the file written. A
// failed run leaves no file. Throws ArchiveError::notReadable when the
// archive is not a single compressed file or its tool is not installed.
QUrl decompress(const QUrl& archive, const QUrl& folder,
                const ArchiveEngines::Locate& locate = ArchiveEngines::find);

// The one top-level folder every member of every archive lies in ("./"
// prefixes and "__MACOSX" ignored), or none when they differ or no member
// lies inside a folder. Throws ArchiveError when bsdtar cannot list one.
std::optional<QString> commonTopFolder(const QList<QUrl>& archives);

} // namespace tarnwick::Archive
