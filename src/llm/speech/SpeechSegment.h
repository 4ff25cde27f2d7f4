#pragma once

#include <QString>

namespace tarnwick {

// One timed stretch of a transcript: what was said from `start` to `end`
// seconds on the recording's time line (`end` never before `start`). The
// unit of every transcript, whoever recognised it.
struct SpeechSegment {
    double start = 0;
    double end = 0;
    QString text;

    friend bool operator==(const SpeechSegment&, const SpeechSegment&) = default;
};

} // namespace tarnwick
