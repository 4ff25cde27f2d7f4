/*
 * Decides whether a drop moves or copies, from the held keys, the drag marker and the volumes
 * involved. DropKeys captures the first two; dropMoves and archiveDropMoves then test them in
 * order and read volumes from disk only when those leave the answer open. An unreadable volume
 * then leads to a copy.
 */
#include "core/fileops/DropKeys.h"

#include "core/fileops/DragTypes.h"
#include "core/files/ArchiveSplit.h"

#include <QGuiApplication>

#include <algorithm>
#include <optional>

namespace tarnwick {
namespace {

std::optional<VolumeIdentifier> volumeOf(const QUrl& url)
{
    return volumeIdentifier(realLocation(url, ArchiveBrowser::split));
}

bool everyVolumeReadable(const QList<QUrl>& sources)
{
    return std::ranges::all_of(sources, [](const QUrl& source) { return volumeOf(source).has_value(); });
}

} // namespace

DropKeys DropKeys::from(Qt::KeyboardModifiers modifiers, const QMimeData& data)
{
    return DropKeys{modifiers.testFlag(Qt::ControlModifier), modifiers.testFlag(Qt::ShiftModifier),
                    DragTypes::isInternal(data)};
}

DropKeys DropKeys::current(const QMimeData& data)
{
    return from(QGuiApplication::queryKeyboardModifiers(), data);
}

bool dropMoves(const DropKeys& keys, const QList<QUrl>& sources, const QUrl& destination)
{
    if (keys.copyHeld)
        return false;
    if (keys.moveHeld)
        return true;
    const std::optional<VolumeIdentifier> target = volumeOf(destination);
    if (!target)
        return false;
    if (keys.internal)
        return everyVolumeReadable(sources);
    // A source whose volume is unreadable compares unequal to the target, so it too forces a copy;
    // an empty list counts as a move.
    return std::ranges::all_of(sources, [&](const QUrl& source) { return volumeOf(source) == target; });
}

bool archiveDropMoves(const DropKeys& keys, const QList<QUrl>& sources, const QUrl& archive)
{
    if (!keys.internal || keys.copyHeld)
        return false;
    if (keys.moveHeld)
        return true;
    if (!volumeOf(archive))
        return false;
    return everyVolumeReadable(sources);
}

} // namespace tarnwick
