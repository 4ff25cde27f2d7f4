/*
 * Turns the model's reply into clips that sit on transcript segments, and ranks them. parseClips
 * checks the form of the whole reply before it touches the tally, then hands each proposal to
 * placed, which can refuse one without affecting the others. placed reads numbers through integer,
 * fits the lines to the part and the longest length, adds the margins and has virality score the
 * result. select needs finished clips, as it compares their times and virality.
 */
#include "capture/transcripts/ClipProposals.h"

#include "llm/schemas/LenientReply.h"
#include "platform/text/Trimming.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <charconv>
#include <cmath>

using namespace Qt::StringLiterals;

namespace tarnwick::ClipFinder {
namespace {

// Doubles beyond this do not fit a 64-bit integer once rounded.
constexpr double kLargest = 9.2e18;

std::optional<qint64> rounded(double number)
{
    // llround has no defined result for a value that is not finite or does not fit, so those are
    // turned away first.
    if (!std::isfinite(number) || std::abs(number) > kLargest)
        return std::nullopt;
    return std::llround(number);
}

std::optional<qint64> integerOfText(const QString& value)
{
    const QByteArray text = trimmedOf(value, u" \t").toUtf8();
    double number = 0;
    const char* const end = text.constData() + text.size();
    // from_chars reads a point as the decimal sign in every locale, but accepts no leading blanks,
    // hence the trimming above.
    const auto [stop, error] = std::from_chars(text.constData(), end, number);
    // Only text that is a number to its last character counts here: "41.6" becomes 42, while "L42"
    // goes on to the digits below. Without the range check "1e400" would also go on and read as
    // 1400.
    if (!text.isEmpty() && stop == end) {
        // A number too large for a double is out of range, not its digits.
        if (error != std::errc())
            return std::nullopt;
        return rounded(number);
    }
    QByteArray digits;
    for (const char c : text) {
        if (c >= '0' && c <= '9')
            digits.append(c);
    }
    qint64 whole = 0;
    const char* const last = digits.constData() + digits.size();
    const auto [read, failed] = std::from_chars(digits.constData(), last, whole);
    // Text without digits, or with more than fit 64 bits, gives none.
    if (digits.isEmpty() || failed != std::errc() || read != last)
        return std::nullopt;
    return whole;
}

qint64 score(const QJsonObject& proposal, const QString& key)
{
    // The default covers unreadable values as well as missing ones; readable ones are clamped, so
    // 12 becomes 10.
    return std::clamp<qint64>(integer(proposal.value(key)).value_or(5), 0, 10);
}

QString trimmedText(const QJsonValue& value)
{
    return value.isString() ? value.toString().trimmed() : QString();
}

// One proposal placed on the segments of the part lo…hi (exclusive).
std::optional<Clip> placed(const QJsonObject& proposal, std::span<const Segment> segments, qsizetype lo,
                           qsizetype hi, double maxSeconds, double mediaDuration)
{
    const std::optional<qint64> startLine = integer(proposal.value(u"start_line"_s));
    const std::optional<qint64> endLine = integer(proposal.value(u"end_line"_s));
    if (!startLine || !endLine)
        return std::nullopt;
    // The model may give the two lines in reverse order.
    qint64 a = std::min(*startLine, *endLine);
    qint64 b = std::max(*startLine, *endLine);
    const auto inside = [&](qint64 line) { return line >= lo && line < hi; };
    // The model counted the part's lines from 0.
    if (!inside(a) && lo > 0 && !inside(b) && b < hi - lo) {
        a += lo;
        b += lo;
    }
    if (!inside(a) && !inside(b))
        return std::nullopt;
    // One end inside the part is enough, and the other is pulled to its edge: 78 to 85 in a part
    // of 40 to 80 becomes 78 to 79. This relies on the caller passing a part that is not empty and
    // ends within the segments.
    const auto s = size_t(std::min(std::max(a, qint64(lo)), qint64(hi - 1)));
    auto e = size_t(std::min(std::max(b, qint64(lo)), qint64(hi - 1)));
    // Measured without the margins, so a clip that fits can still end up to 0.45 s over the limit.
    // A first line that is too long by itself stays.
    while (e > s && segments[e].end - segments[s].start > maxSeconds)
        --e;

    // Neighbours are looked up in the whole transcript, not just the part, so margins also respect
    // lines on the other side of a part's edge.
    const double previousEnd = s > 0 ? segments[s - 1].end : 0;
    double nextStart = segments[e].end + 0.3;
    if (e + 1 < segments.size())
        nextStart = segments[e + 1].start;
    else if (mediaDuration > 0)
        nextStart = mediaDuration;
    Clip clip;
    clip.start = std::max({segments[s].start - 0.15, previousEnd, 0.0});
    // With the last line ending at 20.0 and the next starting at 20.1, the clip ends at 20.1. The
    // outer max keeps the last line whole when the next one starts before it ends, or when the
    // media duration is shorter.
    clip.end = std::max(std::min(segments[e].end + 0.3, nextStart), segments[e].end);
    if (clip.end - clip.start < 3)
        return std::nullopt;

    // The order must match the fields of Scores. The hook's score has its own key because "hook"
    // holds the quoted sentence.
    clip.scores = {score(proposal, u"hook_score"_s), score(proposal, u"emotion"_s), score(proposal, u"insight"_s),
                   score(proposal, u"standalone"_s), score(proposal, u"quotable"_s)};
    clip.title = trimmedText(proposal.value(u"title"_s));
    clip.hook = trimmedText(proposal.value(u"hook"_s));
    const std::span<const Segment> spoken = segments.subspan(s, e - s + 1);
    QStringList texts;
    for (const Segment& segment : spoken)
        texts.append(segment.text);
    clip.text = texts.join(u' ');
    Virality judged = virality(clip.scores, spoken, clip.end - clip.start, maxSeconds);
    clip.virality = judged.score;
    clip.breakdown = std::move(judged.breakdown);
    return clip;
}

} // namespace

QString Clip::id() const
{
    // Clips whose times agree to the hundredth share an id.
    return QString::asprintf("%.2f-%.2f", start, end);
}

std::optional<qint64> integer(const QJsonValue& value)
{
    if (value.isDouble())
        return rounded(value.toDouble());
    if (value.isString())
        return integerOfText(value.toString());
    return std::nullopt;
}

std::vector<Clip> parseClips(const QString& reply, std::span<const Segment> segments, qsizetype first,
                             qsizetype end, Tally& tally, double maxSeconds, double mediaDuration)
{
    end = std::min(end, qsizetype(segments.size()));
    first = std::max(first, qsizetype(0));
    if (segments.empty() || first >= end)
        return {};
    const std::optional<QJsonDocument> document = LenientReply::json(reply);
    if (!document || !document->isObject())
        return {};
    const QJsonValue listed = document->object().value(u"clips"_s);
    if (!listed.isArray())
        return {};
    const QJsonArray proposals = listed.toArray();
    if (!std::all_of(proposals.begin(), proposals.end(), [](const QJsonValue& item) { return item.isObject(); }))
        return {};

    // Reached only by a reply of the right form, so an empty "clips" list counts as answered with
    // nothing proposed.
    tally.answered = true;
    tally.proposed += proposals.size();
    std::vector<Clip> clips;
    for (const QJsonValue& proposal : proposals) {
        if (std::optional<Clip> clip = placed(proposal.toObject(), segments, first, end, maxSeconds, mediaDuration))
            clips.push_back(std::move(*clip));
    }
    tally.accepted += qint64(clips.size());
    return clips;
}

std::vector<Clip> select(std::vector<Clip> clips)
{
    // With the best first, each clip needs comparing only with those already kept.
    std::stable_sort(clips.begin(), clips.end(), [](const Clip& a, const Clip& b) { return a.virality > b.virality; });
    std::vector<Clip> kept;
    for (Clip& clip : clips) {
        const bool overlapping = std::any_of(kept.begin(), kept.end(), [&](const Clip& better) {
            const double overlap = std::min(clip.end, better.end) - std::max(clip.start, better.start);
            // Clips at 10–40 and 30–50 share 10 s; the shorter lasts 20 s, so the limit is 6.6 and
            // the lower-ranked one goes. For clips apart from each other the overlap is negative.
            // A clip that overlaps only a dropped one stays.
            return overlap > 0.33 * std::min(clip.end - clip.start, better.end - better.start);
        });
        if (!overlapping)
            kept.push_back(std::move(clip));
    }
    return kept;
}

} // namespace tarnwick::ClipFinder
