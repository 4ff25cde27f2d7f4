#pragma once

#include <QByteArray>
#include <QString>

namespace tarnwick::Compressor {

// How many pictures the file `content` holds, for a file whose lower-case
// extension is `extension`: the pages of a TIFF, the frames of an animation,
// the top-level pictures of a HEIC burst, the JPEG files one after another
// in a multi-picture JPEG. 1 for data no reader knows. Any thread.
int pictureCount(const QByteArray& content, const QString& extension);

} // namespace tarnwick::Compressor
