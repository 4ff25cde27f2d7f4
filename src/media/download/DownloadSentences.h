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

// The download sheet's words on formats and sign-ins, which would otherwise
// name one maker's player, devices or system.
// The compact form's note on what video and audio downloads deliver.
QString formatNote();
// The second line under the video quality: "MP4 · H.264 + AAC · plays in
// every common player".
QString videoFormatLine();
// Under the M4A choice: the sound kept as the site gives it.
QString m4aNote();
// Under the sign-in offer: who reads the browser's sign-ins, and what may ask.
QString signInHint();

} // namespace tarnwick::VideoDownload::Sentences
