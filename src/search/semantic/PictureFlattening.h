#pragma once

#include <QImage>

namespace tarnwick {

// An opaque sRGB copy of the picture, of its pixel size, in which what is
// transparent lies on white when the visible content is dark (mean
// luminance below 0.5) and on black when it is light, so the encoders see
// the content's shape against a contrasting ground. A picture without
// transparency is redrawn as it is. The picture itself when no copy can be
// made. Any thread.
QImage flattenedSRGB(const QImage& picture);

} // namespace tarnwick
