#pragma once

#include <QImage>

namespace tarnwick {

// The pictures of one edited time line, drawn when asked: the preview
// player asks from a worker thread, one picture at a time per source, for
// any time in any order, so a source may keep its decoders open between
// calls. A picture that cannot be drawn is a null image; it never throws.
class PreviewFrames {
public:
    virtual ~PreviewFrames();
    virtual QImage frame(double seconds) = 0;
};

} // namespace tarnwick
