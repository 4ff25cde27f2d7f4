#pragma once

#include "capture/transcripts/TranscriptSegments.h"

#include <QByteArray>
#include <QUrl>

#include <optional>
#include <vector>

// The transcript cache: one JSON file a media file, an array of segments
// ({"start", "end", "text"}), named after the file's path, size and
// modification time so that a changed file is transcribed again. Calls and
// interviews are private: the folder is 0700 and its files 0600. Reading and
// writing touch the disk: any thread but the main one.
namespace tarnwick::ClipFinder {

// "transcripts" in the application's data folder; named, not made.
QUrl cacheFolder();

// The cache file of `media` in `folder`: the first 24 lower-case hex digits
// of the SHA-256 of the path's bytes, the size in decimal and the
// modification time in seconds since 1970 (the shortest text that reads
// back as the same double, a whole number ending in ".0"), then ".json". A
// size or time that cannot be read counts as 0.
QUrl cacheURL(const QUrl& media, const QUrl& folder);

// The key hashed for `cacheURL`.
QByteArray cacheKey(const QByteArray& path, qint64 size, double modified);

// Writes the segments atomically to `file`, making its folder (0700, with
// its parents) when missing; an empty list writes nothing. Never fails
// towards the caller: a failure leaves no file or the one before.
void saveCache(const std::vector<Segment>& segments, const QUrl& file);

// The segments of a readable cache file holding at least one; none for a
// missing, unreadable, oversized or malformed file (a segment without its
// "start", "end" or "text" spoils the whole file).
std::optional<std::vector<Segment>> readCache(const QUrl& file);

} // namespace tarnwick::ClipFinder
