/*
 * Judges each frame's boxes against the zone, then folds the results into a level, a sentence and
 * the index of the frame to show. titlesVerdict and logoVerdict only reshape their frames into one
 * box list per frame; verdict does the shared work, calling judged for each list and choosing the
 * wording by level and by whether the frames are timed. The judged frames, box lists and measured
 * frames run in parallel, so an index must mean the same frame in each. Timed wording also relies
 * on frames arriving in rising time order.
 */
#include "checks/safezone/SafeZoneVerdict.h"

#include "checks/safezone/SafeZoneTexts.h"
#include "platform/text/Localization.h"

#include <QStringList>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarnwick::SafeZoneCheck {
namespace {

// Half a percent of the frame: a box that only grazes an edge does not
// name it.
constexpr double kEdgeTolerance = 0.005;
constexpr qsizetype kRunsNamed = 4;

struct JudgedFrame {
    Level level = Level::ok;
    QList<Edge> edges;   // of the boxes that are not ok, each once
    double outside = 0;  // the largest share outside among boxes with area
    qsizetype boxes = 0;
};

JudgedFrame judged(const QList<QRectF>& boxes, const PreflightProfile::SafeZone& zone)
{
    JudgedFrame frame;
    frame.boxes = boxes.size();
    const QRectF safe = safeRect(zone);
    for (const QRectF& box : boxes) {
        const Level boxLevel = level(box, zone);
        // Taking the maximum relies on the values of Level rising with gravity from ok.
        frame.level = std::max(frame.level, boxLevel);
        frame.outside = std::max(frame.outside, outsideShare(box, zone));
        if (boxLevel == Level::ok)
            continue;
        // If the tolerance leaves a box that is not ok without an edge, the frame still counts as
        // bad, and edgePhrase then says "the edge".
        for (Edge edge : edges(box, safe, kEdgeTolerance))
            if (!frame.edges.contains(edge))
                frame.edges.append(edge);
    }
    return frame;
}

qsizetype worstIndex(const QList<JudgedFrame>& frames)
{
    std::optional<qsizetype> candidate;
    for (qsizetype index = 0; index < frames.size(); ++index) {
        const JudgedFrame& frame = frames[index];
        if (frame.level == Level::ok)
            continue;
        // Strict comparisons keep the earlier frame on a tie: with equal levels and outside shares
        // of 0.2, 0.4 and 0.4, index 1 wins.
        if (!candidate || frame.level > frames[*candidate].level
            || (frame.level == frames[*candidate].level && frame.outside > frames[*candidate].outside))
            candidate = index;
    }
    return candidate.value_or(0);
}

qsizetype fullestIndex(const QList<JudgedFrame>& frames)
{
    qsizetype best = 0;
    // Box counts of 1, 3 and 3 give index 1. An empty list gives 0 as well, which is no valid
    // index, so the caller must check for frames first.
    for (qsizetype index = 1; index < frames.size(); ++index)
        if (frames[index].boxes > frames[best].boxes)
            best = index;
    return best;
}

QList<Edge> unionOf(const QList<JudgedFrame>& frames, const QList<Frame>& measured, double start, double end)
{
    QList<Edge> edges;
    for (qsizetype index = 0; index < frames.size(); ++index) {
        // A run is known only by its times, so its frames are found again through them, both ends
        // included.
        if (measured[index].time < start || measured[index].time > end)
            continue;
        for (Edge edge : frames[index].edges)
            if (!edges.contains(edge))
                edges.append(edge);
    }
    return edges;
}

QString timedSentence(const QList<JudgedFrame>& frames, const QList<Frame>& measured, const QString& verb)
{
    QList<double> times;
    QList<bool> flags;
    for (qsizetype index = 0; index < frames.size(); ++index) {
        times.append(measured[index].time);
        flags.append(frames[index].level != Level::ok);
    }
    const QList<std::pair<double, double>> runs = badRuns(times, flags);
    QStringList pieces;
    // The verb goes into the first piece only. Six runs give four pieces and then "; +2 more".
    for (qsizetype k = 0; k < std::min(runs.size(), kRunsNamed); ++k) {
        const auto [start, end] = runs[k];
        const QString phrase = edgePhrase(unionOf(frames, measured, start, end));
        pieces.append(rangeLabel(start, end) + u": "_s + (k == 0 ? verb + u' ' + phrase : phrase));
    }
    QString sentence = pieces.join(u"; "_s);
    if (runs.size() > kRunsNamed)
        sentence += u"; +"_s + QString::number(runs.size() - kRunsNamed) + u" more"_s;
    return sentence;
}

Verdict verdict(const QList<Frame>& frames, const QList<QList<QRectF>>& boxes, const PreflightProfile::SafeZone& zone,
                const QString& subject, bool timed)
{
    // The subject also steers the grammar: exactly "logo" takes the singular, any other subject
    // the plural.
    const bool logo = subject == u"logo"_s;
    QList<JudgedFrame> judgedFrames;
    Level worst = Level::ok;
    qsizetype withBoxes = 0;
    for (const QList<QRectF>& frameBoxes : boxes) {
        judgedFrames.append(judged(frameBoxes, zone));
        worst = std::max(worst, judgedFrames.last().level);
        // Counts the frames that hold at least one box, so the "on all" sentence leaves out frames
        // where nothing was found.
        withBoxes += frameBoxes.isEmpty() ? 0 : 1;
    }
    Verdict result;
    result.level = worst;
    if (!frames.isEmpty())
        result.worstFrame = worst == Level::ok ? fullestIndex(judgedFrames) : worstIndex(judgedFrames);
    const QString verb = logo ? u"the logo enters"_s : subject + u" enter"_s;
    if (worst != Level::ok) {
        if (timed) {
            result.value = timedSentence(judgedFrames, frames, verb);
        } else {
            // Without times there are no runs to split by, so the edges merge into one phrase.
            QList<Edge> all;
            for (const JudgedFrame& frame : judgedFrames)
                for (Edge edge : frame.edges)
                    if (!all.contains(edge))
                        all.append(edge);
            result.value = verb + u' ' + edgePhrase(all);
        }
    } else if (withBoxes > 0) {
        result.value = timed ? subject + u" inside the zone on all "_s + countPhrase(withBoxes, u"frame"_s)
                + (logo ? u" where it appears"_s : u" where they appear"_s)
                             : subject + u" inside the zone"_s;
    } else {
        result.value = timed ? u"no "_s + subject + u" found on "_s + countPhrase(frames.size(), u"frame"_s)
                             : u"no "_s + subject + u" found"_s;
    }
    return result;
}

} // namespace

QList<std::pair<double, double>> badRuns(const QList<double>& times, const QList<bool>& flags)
{
    QList<std::pair<double, double>> runs;
    const qsizetype count = std::min(times.size(), flags.size());
    bool inRun = false;
    // Times 0, 1, 2, 3 with only 1 and 2 flagged give the single run (1, 2). A lone flagged frame
    // gives a run whose two ends are equal.
    for (qsizetype index = 0; index < count; ++index) {
        if (!flags[index]) {
            inRun = false;
            continue;
        }
        if (inRun)
            runs.last().second = times[index];
        else
            runs.append({times[index], times[index]});
        inRun = true;
    }
    return runs;
}

Verdict titlesVerdict(const QList<Frame>& frames, const PreflightProfile::SafeZone& zone, const QString& subject,
                      bool timed)
{
    QList<QList<QRectF>> boxes;
    for (const Frame& frame : frames)
        boxes.append(frame.titles);
    return verdict(frames, boxes, zone, subject, timed);
}

Verdict logoVerdict(const QList<Frame>& frames, const PreflightProfile::SafeZone& zone, const QString& subject,
                    bool timed)
{
    QList<QList<QRectF>> boxes;
    // A frame without a logo still adds an empty list, which keeps the lists in step with the
    // frames.
    for (const Frame& frame : frames)
        boxes.append(frame.logo ? QList<QRectF>{*frame.logo} : QList<QRectF>{});
    return verdict(frames, boxes, zone, subject, timed);
}

} // namespace tarnwick::SafeZoneCheck
