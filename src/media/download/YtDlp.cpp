/*
 * Looks up the yt-dlp program by passing both the folder list and the search to MediaConvert's
 * shared tool lookup.
 */
#include "media/download/YtDlp.h"

#include "media/convert/MediaTools.h"

using namespace Qt::StringLiterals;

namespace tarnwick::VideoDownload {

QStringList ytDlpFolders() { return MediaConvert::toolFolders(); }

std::optional<QUrl> ytDlpURL(const QStringList& folders) { return MediaConvert::toolURL(u"yt-dlp"_s, folders); }

} // namespace tarnwick::VideoDownload
