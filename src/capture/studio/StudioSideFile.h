#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>

// The side files of a recording in the track folder, named by the
// recording's key (StudioTrack::key) and a suffix: written whole and
// atomically, read only when regular and at most JsonFile's limit. Any
// thread.
namespace tarnwick::StudioSideFile {

// The path of the recording's side file with `suffix` (".json",
// ".style.json", ".camera.mov", ".transcript.json") in `folder`.
QString path(const QUrl& recording, const QUrl& folder, const QString& suffix);

// Writes `text` as that file, making the folder when missing; false, and
// logged naming `what`, when that fails. The file already there stays as it
// was on failure.
bool write(const QUrl& recording, const QUrl& folder, const QString& suffix, const QByteArray& text,
           const char* what);

// The file's bytes; none when it is missing or cannot be read.
std::optional<QByteArray> read(const QUrl& recording, const QUrl& folder, const QString& suffix);

} // namespace tarnwick::StudioSideFile
