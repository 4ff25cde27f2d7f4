#pragma once

#include "llm/speech/SpeechSegment.h"

#include <QString>

#include <span>
#include <utility>
#include <vector>

// Transcripts as the call and clip tools use them: time stamps, the plain
// text with time stamps, and the overlapping windows a long transcript is
// handed to the language model in. Pure; any thread.
namespace tarnwick::ClipFinder {

using Segment = SpeechSegment;

// "0:05", "1:05", "1:02:05": whole seconds (the fraction dropped, a
// negative time as 0) as minutes and seconds below an hour, else hours,
// minutes and seconds.
QString timeText(double seconds);

// One line a segment, "[0:05] text", each ended by a line feed.
QString transcriptText(std::span<const Segment> segments);

// A window: the first segment's index and the index one past its last.
using Window = std::pair<qsizetype, qsizetype>;

// The segments cut into windows of at most `span` seconds (from the window's
// first start to its last end; a longer segment forms a window of its own),
// each next window starting again at the unbroken run of segments that began
// in the last `overlap` seconds of the window before, or right after it when
// its last segment began earlier; every window starts after the one before.
std::vector<Window> windows(std::span<const Segment> segments, double span, double overlap);

} // namespace tarnwick::ClipFinder
