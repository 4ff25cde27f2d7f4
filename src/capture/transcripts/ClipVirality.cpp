/*
 * Rates a passage from 0 to 100 by weighing the model's five judgements and then adding or taking
 * points for pace, filler words, the opening and the length. Each correction leaves an entry in
 * the breakdown next to the five judgements. The running score is a double that may leave the
 * range on the way; clamping and rounding happen once, at the end.
 */
#include "capture/transcripts/ClipVirality.h"

#include "capture/transcripts/ClipPrompts.h"
#include "platform/text/CharacterRuns.h"

#include <QSet>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace tarnwick::ClipFinder {
namespace {

// The minus sign, as the breakdown shows losses.
constexpr char16_t kMinus = u'\u2212';

QString lost(const QString& reason, qint64 points)
{
    return reason + u' ' + kMinus + QString::number(points);
}

} // namespace

QStringList words(const QString& text)
{
    // The apostrophe keeps "don't" one word; the typographic one is not included and splits it in
    // two, which raises the word count.
    return characterRuns(text, [](char32_t character) { return QChar::isLetterOrNumber(character) || character == U'\''; });
}

bool isFillerWord(const QString& word)
{
    static const QSet<QString> fillers{u"um"_s,    u"uh"_s,    u"erm"_s,    u"like"_s,    u"basically"_s,
                                       u"actually"_s, u"literally"_s, u"ну"_s, u"эээ"_s, u"ээ"_s,
                                       u"э"_s,     u"типа"_s,  u"короче"_s, u"вот"_s,     u"значит"_s,
                                       u"jako"_s,  u"prostě"_s, u"vlastně"_s, u"takže"_s, u"no"_s};
    // The comparison is exact, so the caller has to lower the case first, as virality does.
    return fillers.contains(word);
}

Virality virality(const Scores& scores, std::span<const Segment> segments, double duration, double maxSeconds)
{
    Virality result;
    result.breakdown = {u"hook %1"_s.arg(scores.hook), u"emotion %1"_s.arg(scores.emotion),
                        u"insight %1"_s.arg(scores.insight), u"clear alone %1"_s.arg(scores.standalone),
                        u"quote %1"_s.arg(scores.quotable)};
    // The weights add up to 1, so times 10 gives 0 to 100: judgements of 8, 6, 7, 9 and 5 make 71.
    double score = (0.3 * double(scores.hook) + 0.2 * double(scores.emotion) + 0.2 * double(scores.insight)
                    + 0.15 * double(scores.standalone) + 0.15 * double(scores.quotable))
        * 10;

    QStringList texts;
    for (const Segment& segment : segments)
        texts.append(segment.text);
    const QStringList spoken = words(texts.join(u' ').toLower());
    // Avoids dividing by zero and leaves a passage without words unjudged. 40 words in 30 s are
    // 1.33 a second and count as slow; exactly 1.4 or 4.2 costs nothing.
    if (duration > 0 && !spoken.isEmpty()) {
        const double pace = double(spoken.size()) / duration;
        if (pace < 1.4) {
            score -= 6;
            result.breakdown.append(lost(u"slow"_s, 6));
        } else if (pace > 4.2) {
            score -= 4;
            result.breakdown.append(lost(u"rushed"_s, 4));
        }
    }
    // A share means little in a handful of words. At 20 words one filler is 5 % and passes, two
    // are 10 % and cost points.
    if (spoken.size() >= 20) {
        const auto fillers = std::count_if(spoken.begin(), spoken.end(), isFillerWord);
        if (double(fillers) / double(spoken.size()) > 0.06) {
            score -= 5;
            result.breakdown.append(lost(u"fillers"_s, 5));
        }
    }
    if (!segments.empty()) {
        const QString& opener = segments.front().text;
        // Looks at the first segment only, and a question that also holds a digit still earns the
        // 3 points once.
        if (opener.contains(u'?') || std::any_of(opener.begin(), opener.end(), [](QChar c) { return c.isDigit(); })) {
            score += 3;
            result.breakdown.append(u"strong opener +3"_s);
        }
    }
    const auto shortest = double(shortestSeconds(maxSeconds));
    if (duration < shortest) {
        // With a longest length of 60 s the shortest is 15, so a 12 s clip loses 6 points; the cap
        // of 15 is reached at 7.5 s.
        const double penalty = std::min((shortest - duration) / shortest * 30, 15.0);
        score -= penalty;
        result.breakdown.append(lost(u"short"_s, qint64(penalty)));
    } else if (duration > maxSeconds) {
        const double penalty = std::min((duration - maxSeconds) / maxSeconds * 30, 15.0);
        score -= penalty;
        // The score loses the exact penalty while the breakdown drops its fraction: 63 s against
        // 60 costs 1.5 and shows as 1, and a very small excess shows as 0.
        result.breakdown.append(lost(u"long"_s, qint64(penalty)));
    }
    result.score = std::llround(std::clamp(score, 0.0, 100.0));
    return result;
}

} // namespace tarnwick::ClipFinder
