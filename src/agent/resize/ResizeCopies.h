#pragma once

#include "agent/planner/AgentResizeSpec.h"
#include "media/images/ImageFormat.h"

#include <QString>
#include <QUrl>

// Resized copies of pictures, written next to their originals.
namespace tarnwick::Agent {

struct ResizeOutput {
    ImageFormat format;
    QString extension;

    friend bool operator==(const ResizeOutput&, const ResizeOutput&) = default;
};

// The format of the copy: a JPEG, PNG, TIFF, WebP, HEIC, AVIF or BMP source
// keeps its format and its own extension (letter case included); any other
// picture becomes PNG.
ResizeOutput resizeOutputFormat(const QUrl& source);

// The copy's name in the source's folder: the source's name without its
// extension, a blank, the spec's suffix and the output extension
// ("IMG_0042 1080w.HEIC", "logo 512x512.png").
QUrl resizedURL(const QUrl& source, const ResizeSpec& spec);

// Writes the resized copy and answers where. The picture is read with the
// image converter's loader (its errors pass on; `unreadable` also when it
// cannot be redrawn at the fitted size), redrawn in sRGB and encoded at
// quality 0.92 (the encoder's errors pass on). It goes to resizedURL, or
// with " 2", " 3" … after the name while that is taken by any entry,
// dangling links too. Written into a private file in the folder and linked
// to its name only if the name is still free, so nothing is ever replaced
// and nothing is left behind when a step fails: a name taken meanwhile,
// or a failed write, throws the converter's `writeFailed`; no free name in
// maximumNameTries numbers throws FileOps::NoFreeName. Blocking.
QUrl resizeImage(const QUrl& source, const ResizeSpec& spec);

} // namespace tarnwick::Agent
