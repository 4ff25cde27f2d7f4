#pragma once

#include "media/convert/MediaConvert.h"

#include <QString>
#include <QUrl>

#include <optional>

// Where the media converter writes a new file. Any thread.
namespace tarnwick::MediaConvert {

// The extension a sound file of the format gets: AAC and ALAC are "m4a",
// every other format its raw value.
QString fileExtension(AudioFormat format);

// The first free file for `name` and `ext` in `folder`: "<name>.<ext>",
// else the copy rule ("<name> (copy).<ext>", "<name> (copy 2).<ext>" …). Only
// asks the disk (any entry, a dangling link too, takes a name). Throws
// FileOps::NoFreeName when every name the rule tries is taken.
QUrl outputURL(const QString& name, const QString& ext, const QUrl& folder);

// Deletes the file at `file`, when one is given; a failure is ignored. For
// a conversion's own intermediate file, whatever the outcome.
void removeTemporary(const std::optional<QUrl>& file);

} // namespace tarnwick::MediaConvert
