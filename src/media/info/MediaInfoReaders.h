#pragma once

#include "media/info/DocInfo.h"
#include "media/info/ImageInfo.h"
#include "media/info/VideoInfo.h"

#include <QString>

#include <optional>

// The readers behind the media info cache: each reads the facts of one
// file at `path` (path text, NativePath.h) from the file itself. Only a
// regular file is read, also behind a link (a named pipe or a device, or a
// link to one, gives nothing).
// Blocking; any thread but the main one, several at once.
namespace tarnwick::MediaInfoReaders {

// Pictures from their heads alone, nothing decoded (ImageProbe.h): the
// size, resolution, colour model, profile, bits per sample and alpha. None
// without a size.
std::optional<ImageInfo> readImageInfo(const QString& path);

// Videos through the decoding helper, under its limits; none without a
// video track or when the helper gives none.
std::optional<VideoInfo> readVideoInfo(const QString& path);

// PDFs through the decoding helper, office documents through the unzip
// program; every fact that cannot be read stays absent.
DocInfo readDocInfo(const QString& path);

} // namespace tarnwick::MediaInfoReaders
