#pragma once

#include <QSet>
#include <QString>

namespace tarnwick::VideoPreviewTranscode {

// The video extensions (lower case, without the dot) the desktop's players
// cannot be counted on to play, so a preview of them is made by transcoding:
// webm, mkv, avi, flv, f4v, wmv, asf, ogv, ogm, mpg, mpeg, m2v, vob, ts,
// mts, m2ts, rm, rmvb, divx, mxf.
const QSet<QString>& unplayableExtensions();

} // namespace tarnwick::VideoPreviewTranscode
