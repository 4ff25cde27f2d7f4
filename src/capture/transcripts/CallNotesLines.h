#pragma once

#include "capture/transcripts/TranscriptSegments.h"

#include <QString>

#include <optional>
#include <span>
#include <vector>

// The lines of a call's transcript, with who spoke them when the call was
// recorded as two tracks. Pure; any thread.
namespace tarnwick::CallNotes {

// The person recording, from the microphone.
inline QString meSpeaker() { return QStringLiteral("Me"); }
// The other side, from the sound the desktop played.
inline QString themSpeaker() { return QStringLiteral("Them"); }

struct Line {
    double start = 0;
    double end = 0;
    std::optional<QString> speaker;  // none for one mixed or imported track
    QString text;

    friend bool operator==(const Line&, const Line&) = default;
};

// The segments as lines in the same order, without a speaker.
std::vector<Line> lines(std::span<const ClipFinder::Segment> segments);

// The two tracks of a call as one: the system segments shifted by
// `systemOffset` as "Them", the microphone segments as "Me", sorted by start
// (a "Me" line first at equal starts). A microphone segment is dropped as
// the far side's echo when it overlaps a system line in time (touching is
// not overlapping) and at least half of the distinct words of the two,
// lower-cased and of two or more letters or digits, are shared.
std::vector<Line> mergedLines(std::span<const ClipFinder::Segment> mic, std::span<const ClipFinder::Segment> system,
                              double systemOffset);

// Lines `first` to `end` (exclusive), one a text line with no line feed at
// the end: "[1:05] Them: Can we move it to Friday?", "[0:07] text" without
// a speaker.
QString transcript(std::span<const Line> lines, qsizetype first, qsizetype end);

// The lines in the windows the language model reads them in: 480 s,
// overlapping by the lines of their last 60 s (see ClipFinder::windows).
std::vector<ClipFinder::Window> windows(std::span<const Line> lines);

} // namespace tarnwick::CallNotes
