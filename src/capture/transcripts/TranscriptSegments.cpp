/*
 * Formats transcripts as text with time stamps and splits long ones into overlapping windows of
 * segment indices.
 */
#include "capture/transcripts/TranscriptSegments.h"

#include <cmath>
#include <cstdint>

using namespace Qt::StringLiterals;

namespace tarnwick::ClipFinder {

QString timeText(double seconds)
{
    // A time that is not a number also fails the comparison and becomes 0.
    const auto whole = seconds > 0 ? int64_t(std::floor(seconds)) : int64_t(0);
    const auto twoDigits = [](int64_t value) { return u"%1"_s.arg(value, 2, 10, QChar(u'0')); };
    if (whole < 3600)
        return u"%1:%2"_s.arg(whole / 60).arg(twoDigits(whole % 60));
    return u"%1:%2:%3"_s.arg(whole / 3600).arg(twoDigits(whole / 60 % 60), twoDigits(whole % 60));
}

QString transcriptText(std::span<const Segment> segments)
{
    QString text;
    for (const Segment& segment : segments)
        text += u'[' + timeText(segment.start) + u"] "_s + segment.text + u'\n';
    return text;
}

// With 20 s segments from 0 to 80 s, a span of 60 and an overlap of 20, the windows are (0, 3) and
// (2, 4).
std::vector<Window> windows(std::span<const Segment> segments, double span, double overlap)
{
    std::vector<Window> found;
    const auto count = qsizetype(segments.size());
    qsizetype first = 0;
    while (first < count) {
        const double limit = segments[size_t(first)].start + span;
        qsizetype end = first + 1;
        while (end < count && segments[size_t(end)].end <= limit)
            ++end;
        found.emplace_back(first, end);
        // Without this stop, the overlap would add a last window lying wholly inside this one.
        if (end == count)
            break;
        // Back from the last segment while each began in the overlap.
        const double from = segments[size_t(end - 1)].end - overlap;
        qsizetype next = end;
        // Stopping short of first moves each window on by at least one segment, even when the
        // overlap exceeds the span.
        while (next - 1 > first && segments[size_t(next - 1)].start >= from)
            --next;
        first = std::max(next, first + 1);
    }
    return found;
}

} // namespace tarnwick::ClipFinder
