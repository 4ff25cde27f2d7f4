#pragma once

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

// Whether a description of what pictures show already names files: "sunset
// beach" is Sunset_Beach_01.jpg, found by its name without asking a model.
// Pure text work on the names; any thread.
namespace tarnwick::Agent {

// The files, in order, whose name words (Relations::stemTokens) cover every
// significant word of the description: each word of more than three
// characters that is no generic command word and starts with none of four
// characters or more, cut to its stem (transliterated to Latin, then its
// first four characters, or all but the last two when that leaves five or
// more), is met by a name word of at least four characters that begins with
// the stem or that the stem begins with. None when the description has no
// significant word or no file qualifies.
std::optional<QList<QUrl>> filesNamed(const QString& description, const QList<QUrl>& files);

} // namespace tarnwick::Agent
