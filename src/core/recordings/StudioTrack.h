#pragma once

#include <QString>
#include <QUrl>

// The side tracks a recording keeps next to its video in the track folder
// (FileOps::trackFolder): its edit data, style, camera clip and transcript,
// filed under a key made from the video's path. When the video moves, its
// side tracks must be filed under the new path's key or they are lost to it.
namespace tarnwick::StudioTrack {

// The key of the recording at `url`: the first 12 bytes of the SHA-256
// digest of its standardized path, as 24 lower-case hexadecimal digits.
QString key(const QUrl& url);

// Refiles the side tracks of the recording that moved from `from` to `to`
// inside `trackFolder`: each side track under the old key replaces the one of
// its kind under the new key; kinds the recording lacks are passed over.
// Failures are ignored. Any thread.
void relocate(const QUrl& from, const QUrl& to, const QUrl& trackFolder);

// Removes every side track filed under the key of `recording` inside
// `trackFolder`: a new recording at a path an earlier one had (its side
// tracks outlive it in the trash) starts with none of the earlier edits.
// Failures are ignored. Any thread.
void clear(const QUrl& recording, const QUrl& trackFolder);

// After any move of an item from `from` to `to`: when `to` is a video
// (MediaConvert::isVideo), relocates its side tracks in the track folder.
// Fits JournalUndo::AfterMove, so an undo carries them back too. Any thread.
void followMove(const QUrl& from, const QUrl& to);

} // namespace tarnwick::StudioTrack
