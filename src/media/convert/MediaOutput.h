#pragma once

#include "media/convert/MediaConvert.h"

#include <QString>
#include <QUrl>

// Where the media converter writes a new file. Any thread.
namespace tarnwick::MediaConvert {

// The extension a sound file of the format gets: AAC and ALAC are "m4a",
// every other format its raw value.
QString fileExtension(AudioFormat format);

// The first free file for `name` and `ext` in `folder`: "<name>.<ext>",
// else the copy rule ("<name> copy.<ext>", "<name> copy 2.<ext>" …). Only
// asks the disk (any entry, a dangling link too, takes a name). Throws
// FileOps::NoFreeName when every name the rule tries is taken.
QUrl outputURL(const QString& name, const QString& ext, const QUrl& folder);

} // namespace tarnwick::MediaConvert
