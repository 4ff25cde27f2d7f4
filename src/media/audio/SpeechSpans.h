#pragma once

#include <cstdint>
#include <span>
#include <vector>

// The stretches of a mono recording louder than its own noise floor,
// padded, joined across short pauses and cut into pieces no longer than a
// limit, so that a long transcription sends only those to the recogniser.
// Pure; any thread.
namespace tarnwick::SpeechSpans {

// One stretch of the recording in samples: `start` the first, `end` one
// past the last.
struct Span {
    int64_t start = 0;
    int64_t end = 0;

    friend bool operator==(const Span&, const Span&) = default;
};

// The spans of `samples` at `rate` samples a second, ascending, measured
// on 20 ms frames: a frame is loud above its level 10 dB over the
// recording's 10th percentile, held between −52 and −35 dB; loud frames at
// most `gap` seconds apart belong to one span; spans shorter than
// `minimum` seconds are dropped, the rest widened by `pad` seconds at both
// ends (within the recording), joined where they touch, and cut into
// pieces of at most `maximum` seconds. `rate` is at least 50 and the four
// durations finite; samples after the last whole frame are ignored.
std::vector<Span> detect(std::span<const float> samples, int rate, double gap, double pad, double minimum,
                         double maximum);

} // namespace tarnwick::SpeechSpans
