#pragma once

#include <QString>

namespace tarnwick::SubtitleConvert {

// One timed subtitle. Nothing ties `end` to `start`: a cue that ends before
// it starts is kept and written as it is.
struct Cue {
    double start = 0; // seconds from the start of the media
    double end = 0;
    QString text;     // lines joined by "\n", no markup

    bool operator==(const Cue&) const = default;
};

} // namespace tarnwick::SubtitleConvert
