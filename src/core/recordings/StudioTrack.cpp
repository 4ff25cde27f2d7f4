/*
 * Maps a recording's URL to a hashed file stem and moves or deletes the files sharing that stem.
 * relocate and clear build folder, key and suffix into a path and walk one suffix list, so a kind
 * absent from that list is neither moved nor removed. No state is kept between calls.
 */
#include "core/recordings/StudioTrack.h"

#include "core/files/ResolvedPath.h"
#include "core/recordings/MediaVideoCheck.h"
#include "core/recordings/TrackFolder.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"

#include <QCryptographicHash>

#include <array>

namespace tarnwick::StudioTrack {
namespace {

constexpr qsizetype kKeyBytes = 12;

// Each suffix brings its own dot and is appended straight to the 24-digit key.
constexpr std::array<QLatin1StringView, 4> kSuffixes{
    QLatin1StringView(".json"),
    QLatin1StringView(".style.json"),
    QLatin1StringView(".camera.mov"),
    QLatin1StringView(".transcript.json"),
};

} // namespace

QString key(const QUrl& url)
{
    const QByteArray digest =
        QCryptographicHash::hash(standardizedPath(url).toUtf8(), QCryptographicHash::Sha256);
    return QString::fromLatin1(digest.first(kKeyBytes).toHex());
}

void relocate(const QUrl& from, const QUrl& to, const QUrl& trackFolder)
{
    const QString folder = standardizedPath(trackFolder) + u'/';
    const QString oldKey = key(from);
    const QString newKey = key(to);
    // With equal keys the loop would delete the very track it is about to rename.
    if (oldKey == newKey)
        return;
    for (const QLatin1StringView suffix : kSuffixes) {
        const QByteArray oldTrack = nativePath(folder + oldKey + suffix);
        // Checked before removeTree, so a missing old track costs the new key nothing.
        if (!entryStatus(oldTrack))
            continue;
        const QByteArray newTrack = nativePath(folder + newKey + suffix);
        removeTree(newTrack);
        renameItem(oldTrack, newTrack, false);
    }
}

void clear(const QUrl& recording, const QUrl& trackFolder)
{
    const QString stem = standardizedPath(trackFolder) + u'/' + key(recording);
    for (const QLatin1StringView suffix : kSuffixes)
        removeTree(nativePath(stem + suffix));
}

void followMove(const QUrl& from, const QUrl& to)
{
    if (MediaConvert::isVideo(to))
        relocate(from, to, FileOps::trackFolder());
}

} // namespace tarnwick::StudioTrack
