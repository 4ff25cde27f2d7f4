#pragma once

#include "media/convert/MediaConvert.h"

#include <QString>
#include <QUrl>

#include <optional>

// The one line of facts the convert tool shows for each source: the size,
// resolution and colour of a picture, the page count of a PDF, a video's
// frame size, rate, length and codec, a sound's rate, channels, length and
// codec, a font's name and glyphs, a model's objects and triangles, a
// subtitle file's cues and the end of the last.
namespace tarnwick::SourceDetails {

// Files read whole (fonts) or loaded whole (models) for their line are at
// most this long; larger ones get no line rather than hold the memory.
inline constexpr qint64 kMostWholeBytes = qint64(64) << 20;

struct Found {
    std::optional<QString> line;  // none when no line could be made
    // A video's: the target format it already is, and whether it has no
    // sound track.
    std::optional<MediaConvert::VideoFormat> ownVideo;
    bool silent = false;

    bool operator==(const Found&) const = default;
};

// The line of `file`, decided by the convert tool's grouping of it; only
// metadata is read (nothing is decoded; a font, a model or a subtitle file
// of at most kMostWholeBytes is read whole), only from a regular file, and
// a file of no group gets none. Blocking; any thread but
// the main one.
Found describe(const QUrl& file);

} // namespace tarnwick::SourceDetails
