#pragma once

#include "media/convert/MediaProbe.h"

#include <QSet>
#include <QString>
#include <QUrl>

// Which media files a conversion accepts, and what it says of the others.
namespace tarnwick::MediaConvert {

// The extensions, lower case, of the video containers whose files are told
// to be re-saved elsewhere when they cannot be read: mkv, webm, mxf, flv,
// wmv, ogv, rm, rmvb, vob. Built once; any thread.
const QSet<QString>& foreignVideoExtensions();

// The streams of the source, checked in this order: no entry at the path
// throws ConvertError::missing; a file the probe cannot read throws
// foreignContainer (with the extension in upper case) for a foreign
// container, `failed` with re-saving advice for an AVI, else
// `unreadable`. The name in the errors is the source's last path component.
// Blocking (reads the file); not on the main thread.
MediaProbe::Media readableMedia(const QUrl& source);

} // namespace tarnwick::MediaConvert
