#pragma once

#include "platform/files/PlaceholderTest.h"

#include <QUrl>

// The video test of the media conversion, as the file operations need it to
// decide whether a moved file may have recording side tracks to carry along.
// Reads at most the first 189 bytes of the file; no side effects, no
// failure, any thread.
namespace tarnwick::MediaConvert {

// True when the lower-cased extension is a video extension of the media
// conversion (mov, mp4, m4v, mxf, avi, mkv, webm, mpg, mpeg, mts, m2ts, 3gp,
// hevc, ts, vob, dv, mod, tod, 3g2, m2v). A "ts" file must also be an MPEG
// transport stream: its first 189 bytes can be read and bytes 0 and 188 are
// both the sync byte 0x47, unless the caller's test says it is a placeholder
// whose data is missing (without a test every "ts" file is read).
bool isVideo(const QUrl& url, const PlaceholderTest& isPlaceholder = {});
// The same with the file's lower-cased extension read by the caller, who
// tries it against several kinds of file.
bool isVideo(const QUrl& url, const QString& lowerExtension, const PlaceholderTest& isPlaceholder = {});

} // namespace tarnwick::MediaConvert
