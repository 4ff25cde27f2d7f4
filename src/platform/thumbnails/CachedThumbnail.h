#pragma once

#include <QByteArray>
#include <QImage>
#include <QUrl>

#include <optional>

// The stand-in for the system's thumbnail of a file whose content is not on
// this computer: the thumbnail the desktop has already cached for it under
// $XDG_CACHE_HOME/thumbnails ("x-large", then "large", then "normal"), named
// by the MD5 of the file's URI. The file itself is never opened or read,
// so a cloud placeholder is never downloaded by asking. Blocking (one small
// PNG is read); any thread.
namespace tarnwick::CachedThumbnail {

// The URI the cache names a file's thumbnail by: "file://" and the path's
// bytes with everything but letters, digits and "/!$&'()*+,-.:=@_~"
// percent-encoded, as the desktop's own thumbnailers write it.
QByteArray thumbnailURI(const QByteArray& path);

// The cached thumbnail of the local file, fitted inside `side` × `side`
// pixels (never enlarged); none when the cache holds none, or the one it
// holds records another modification time than the file's now.
std::optional<QImage> lookUp(const QUrl& file, int side);

} // namespace tarnwick::CachedThumbnail
