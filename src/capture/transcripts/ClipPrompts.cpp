/*
 * Words what the clip finder asks the model and the length range shown to the user. prompt and
 * lengthText both take their lower bound from shortestSeconds, so the two ranges agree, and
 * virality measures short clips against the same bound. The line numbers that numberedLines writes
 * are the ones start_line and end_line in the reply refer to.
 */
#include "capture/transcripts/ClipPrompts.h"

#include "capture/transcripts/CallNotesLanguage.h"
#include "platform/text/Localization.h"

#include <QStringBuilder>
#include <QStringList>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace tarnwick::ClipFinder {
namespace {

QString minutesAndSeconds(qint64 seconds)
{
    // Minutes are not split into hours: 3600 seconds give "60:00".
    return u"%1:%2"_s.arg(seconds / 60).arg(seconds % 60, 2, 10, QChar(u'0'));
}

} // namespace

qint64 shortestSeconds(double maxSeconds)
{
    // 90 gives 22.5 and so 23; 30 gives 7.5, rounded to 8 and raised to 10.
    return std::max<qint64>(10, std::llround(maxSeconds / 4));
}

QString prompt(double maxSeconds)
{
    // The upper bound loses its fraction while the lower is rounded: 90.7 asks for "23–90"
    // seconds.
    return u"You pick clips from a video transcript for social media. Each line is \"L<number> [time] text\".\n"
           u"Find up to 5 self-contained segments, each "_s
        % QString::number(shortestSeconds(maxSeconds)) % u'–' % QString::number(qint64(maxSeconds))
        % u" seconds long, that would work as a separate short video:\n"
          u"it starts at the beginning of a thought (never mid-sentence) and ends where the thought is complete —\n"
          u"not on a lead-in to the next topic (\"here's my advice\", \"let me tell you…\"), and without small talk "
          u"or filler.\n"
          u"Never stretch a segment into the next topic to reach the length: a shorter, complete segment is better.\n"
          u"Prefer strong opening lines, surprising facts, humour, emotion, clear advice, memorable phrases.\n"
          u"For each segment give: start_line and end_line (line numbers), a short title (max 8 words, in the "
          u"transcript's language),\n"
          u"hook (the most striking sentence, quoted exactly from the transcript), and scores 0–10:\n"
          u"hook (the first sentence grabs attention), emotion (strong feeling, humour, surprise),\n"
          u"insight (new, useful or surprising idea), standalone (understandable without the rest of the video),\n"
          u"quotable (has a memorable line). Be strict: average material scores 4–6. Return only JSON."_s;
}

QString withLanguage(const QString& text, const std::optional<QString>& code)
{
    if (!code || CallNotes::isAuto(*code))
        return text;
    // Only the title is asked for in the chosen language; the hook has to remain a quotation from
    // the transcript.
    QString asked = text % u"\n\nWrite title in "_s % CallNotes::englishLanguageName(*code)
        % u"; hook must be quoted exactly as in the transcript."_s;
    if (const std::optional<QString> own = CallNotes::languageReminder(*code))
        asked += u' ' + *own;
    return asked;
}

QString numberedLines(std::span<const Segment> segments, qsizetype first, qsizetype end)
{
    QStringList lines;
    // Both bounds are clamped, so a range partly outside the transcript is trimmed and one wholly
    // outside gives an empty string. The lower clamp also keeps the conversion to size_t below
    // from seeing a negative index.
    end = std::min(end, qsizetype(segments.size()));
    for (qsizetype at = std::max(first, qsizetype(0)); at < end; ++at) {
        const Segment& segment = segments[size_t(at)];
        // A part starting at segment 40 begins with "L40", not "L0"; parseClips expects numbers
        // counted this way.
        lines.append(u'L' % QString::number(at) % u" ["_s % timeText(segment.start) % u"] "_s % segment.text);
    }
    return lines.join(u'\n');
}

QString lengthText(double maxSeconds)
{
    const auto longest = qint64(maxSeconds);
    const qint64 shortest = shortestSeconds(maxSeconds);
    if (longest <= 60)
        return QString::number(shortest) % u'–' % QString::number(longest) % u" s"_s;
    // Whole minutes get the shorter wording only if the lower bound suits it: 120 gives "30 s – 2
    // min" and 240 gives "1–4 min". For 300 the lower bound is 75, neither under a minute nor a
    // whole one, so it falls through to "1:15 – 5:00".
    if (longest % 60 == 0) {
        if (shortest < 60 && shortest % 60 != 0)
            return pseudoMarked(localizedNumbers(u"%lld s – %lld min"_s, {shortest, longest / 60}));
        if (shortest % 60 == 0)
            return pseudoMarked(localizedNumbers(u"%lld–%lld min"_s, {shortest / 60, longest / 60}));
    }
    return minutesAndSeconds(shortest) % u" – "_s % minutesAndSeconds(longest);
}

} // namespace tarnwick::ClipFinder
