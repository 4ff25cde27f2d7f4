#pragma once

#include <QString>

// The sentences of the download engine that speak of this computer and its
// player, in one place, localised.
namespace tarnwick::VideoDownload::Sentences {

// "This computer can't read the downloaded streams."
QString cannotReadStreams();
// "This computer can't read the downloaded file."
QString cannotReadFile();
// "This computer can't open this file, so the player won't play it."
QString cannotOpen();
// "The player can't play its VP9 video." / "… its Opus sound."
QString cannotPlay(const QString& codec, bool picture);
// "The file has no picture."
QString noPicture();
// "The file has no sound — the site sent the picture only."
QString noSound();

} // namespace tarnwick::VideoDownload::Sentences
