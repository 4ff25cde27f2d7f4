#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// The name a saved clip gets: "Interview 01 – Why we ship.mp4". The title
// comes from the language model, so it is outside input: characters that
// other systems refuse in names are dropped, control characters and line
// breaks become spaces, it is cut at 60 user-perceived characters, and the
// whole name is shortened to the 255 bytes a name may hold (the title
// first, then the video's name; the number and extension stay). Pure; any
// thread.
namespace tarnwick::ClipFinder {

// The name for clip `index` (from 0) of `video` with `title` and the file
// extension `ext`; none when the name fails the one name check all the
// same (an extension holding "/" or NUL).
std::optional<QString> fileName(const QUrl& video, qsizetype index, const QString& title, const QString& ext);

} // namespace tarnwick::ClipFinder
