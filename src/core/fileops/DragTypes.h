#pragma once

#include <QLatin1StringView>
#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>
#include <utility>

class QMimeData;

namespace tarnwick {

// The private types a drag started inside the application carries besides
// its file URLs. Each is the MIME type "application/x-" followed by the
// type's fixed identifier, so other programs pass it through untouched.
namespace DragTypes {

// The drag started in one of our own lists (empty payload).
inline constexpr QLatin1StringView drag{"application/x-io.local.velloran.drag"};
// The item is an entry inside a browsed archive; the payload is the entry's
// absolute URL text, while the item's file URL points at an extracted copy.
inline constexpr QLatin1StringView archiveEntry{"application/x-io.local.velloran.archive-entry"};
// The item is an entry on a server; the payload is its absolute URL text.
inline constexpr QLatin1StringView serverEntry{"application/x-io.local.velloran.server-entry"};

// Marks the drag as internal.
void markInternal(QMimeData& data);
bool isInternal(const QMimeData& data);

// Writes `entry` as the payload of `type` (archiveEntry or serverEntry).
void setEntry(QMimeData& data, QLatin1StringView type, const QUrl& entry);
// The entry URL carried under `type`; nothing when the type is absent or its
// payload is not a valid absolute URL.
std::optional<QUrl> entry(const QMimeData& data, QLatin1StringView type);

} // namespace DragTypes

// How the archive browser splits a URL that passes through an archive: the
// archive file and the path inside it, the archive part accepted only when
// `isFile` holds for it; nothing when the URL does not pass through one.
using ArchiveSplitter = std::function<std::optional<std::pair<QUrl, QString>>(
    const QUrl& url, const std::function<bool(const QUrl&)>& isFile)>;

// The archive file for a URL inside an archive, else the URL itself. Only an
// existing file counts as the archive, so a folder whose name merely ends in
// an archive extension is a folder.
QUrl realLocation(const QUrl& url, const ArchiveSplitter& split);

// False when `target` is one of the dragged items or lies inside one of them,
// comparing standardized paths with symbolic links resolved on both sides.
// True for an empty list.
bool canDrop(const QList<QUrl>& dragged, const QUrl& target);

// The volume an item lives on: items on the same volume are moved by a drop,
// items on different volumes copied. A symbolic link is placed on the volume
// that holds the link.
struct VolumeIdentifier {
    quint64 device = 0;

    bool operator==(const VolumeIdentifier&) const = default;
};

// Nothing when the item cannot be read (it no longer exists).
std::optional<VolumeIdentifier> volumeIdentifier(const QUrl& url);

} // namespace tarnwick
