#pragma once

#include "capture/transcripts/TranscriptSegments.h"

#include <QString>
#include <QStringList>

#include <span>

// How likely a passage is to work as a short video: the model's five
// judgements weighed, then corrected by what can be measured (pace, filler
// words, an opening question or number, length). Pure; any thread.
namespace tarnwick::ClipFinder {

// The model's judgements, each 0 to 10.
struct Scores {
    qint64 hook = 0;        // the first sentence grabs attention
    qint64 emotion = 0;
    qint64 insight = 0;
    qint64 standalone = 0;  // understandable without the rest of the video
    qint64 quotable = 0;

    friend bool operator==(const Scores&, const Scores&) = default;
};

struct Virality {
    qint64 score = 0;       // 0 to 100
    QStringList breakdown;  // "hook 8", …, "slow −6", "strong opener +3"
};

// The words of a text: runs of letters, digits and the plain apostrophe.
QStringList words(const QString& text);

// Whether a lower-case word is one of the fillers counted against a clip
// ("um", "like", "типа", "prostě" …).
bool isFillerWord(const QString& word);

// The score of the clip made of `segments` lasting `duration` seconds, with
// the longest length `maxSeconds`.
Virality virality(const Scores& scores, std::span<const Segment> segments, double duration, double maxSeconds);

} // namespace tarnwick::ClipFinder
