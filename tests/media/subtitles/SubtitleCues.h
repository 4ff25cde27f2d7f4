#pragma once

#include "media/subtitles/SubtitleCue.h"

#include <QList>

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

namespace tarnwick::SubtitleConvert {

inline std::ostream& operator<<(std::ostream& out, const Cue& cue)
{
    return out << cue.start << "–" << cue.end << " \"" << cue.text.toStdString() << '"';
}

// Whether two lists hold the same cues in the same order, times equal to a
// microsecond (a frame count divided by its rate is no exact decimal).
inline testing::AssertionResult sameCues(const QList<Cue>& actual, const QList<Cue>& expected)
{
    bool same = actual.size() == expected.size();
    for (qsizetype index = 0; same && index < actual.size(); ++index)
        same = std::fabs(actual[index].start - expected[index].start) < 1e-6
               && std::fabs(actual[index].end - expected[index].end) < 1e-6 && actual[index].text == expected[index].text;
    if (same)
        return testing::AssertionSuccess();
    testing::AssertionResult failure = testing::AssertionFailure();
    failure << "got";
    for (const Cue& cue : actual)
        failure << "\n  " << cue;
    failure << "\nexpected";
    for (const Cue& cue : expected)
        failure << "\n  " << cue;
    return failure;
}

} // namespace tarnwick::SubtitleConvert
