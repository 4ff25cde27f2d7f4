/*
 * Turns the picture measurements of a video into report items, with the limits taken from the
 * profile. A picture that was not analysed gives one item and ends the check. Where a limit is a
 * number, no limit gives an info item, a value up to and including the limit passes, and a larger
 * one fails. Black at the two edges is judged by blackRunItem() and then taken out of the inside
 * check, so an edge run is not judged again as black inside.
 */
#include "checks/preflight/ComplianceEngine.h"

#include "platform/text/FixedDecimals.h"
#include "platform/text/Localization.h"

#include <QStringBuilder>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarnwick {

using Preflight::Item;
using Preflight::Run;
using Preflight::Section;
using Preflight::Status;

namespace {

double length(const Run& run)
{
    return run.end - run.start;
}

// An empty list gives 0, which passes a limit of 0 or more, so callers need no separate case for
// "nothing found".
double longest(const QList<Run>& runs)
{
    double most = 0;
    for (const Run& run : runs)
        most = std::max(most, length(run));
    return most;
}

// A limit in seconds or percent with one decimal, as "%.1f" writes it.
QString limitText(const QString& before, double value, const QString& after)
{
    return before % fixedDecimals(value, 1) % after;
}

} // namespace

// Judges the black at one edge of the file. A run from 0 to 0.5 s against a limit of 0.4 s fails
// with the advice to trim to 0.4 s; a limit of 0 is worded as "none" and has its own advice, since
// no black at all is allowed then.
Item ComplianceEngine::blackRunItem(const QString& code, const QString& name, const std::optional<Run>& run,
                                    const std::optional<double>& max) const
{
    const QString value = run ? runText(*run) : u"none"_s;
    if (!max)
        return finding(Section::picture, code, name, value, Status::info);
    const QString expected = *max == 0 ? u"none"_s : limitText(u"\u2264 "_s, *max, u" s"_s);
    // A missing run counts as 0 s long, so it passes even a limit of 0.
    if (*max >= (run ? length(*run) : 0))
        return finding(Section::picture, code, name, value, Status::pass, expected);
    return finding(Section::picture, code, name, value, Status::fail, expected,
                       *max == 0 ? u"First/last frame must be content \u2014 trim the black"_s
                                 : limitText(u"Trim black to \u2264 "_s, *max, u" s"_s));
}

// Black, freeze, flashing and level items are added even when nothing was found. White frames and
// hard cuts appear only when there are some, and dropped frames also get a pass item when the
// profile has a rule for them.
void ComplianceEngine::checkPicture(const Preflight::VideoInfo& video)
{
    const Preflight::PictureInfo& picture = video.picture;
    if (!picture.analysed) {
        // A cancelled analysis is only info, while a picture that could not be decoded is a
        // warning. Returning here matters: the checks below would take empty lists of runs for a
        // picture without findings.
        add(picture.cancelled ? finding(Section::picture, u"PICTURE_NOT_ANALYSED"_s, u"Picture"_s, u"analysis cancelled"_s,
                                            Status::info)
                              : finding(Section::picture, u"PICTURE_NOT_ANALYSED"_s, u"Picture"_s, u"could not decode"_s,
                                            Status::warn));
        return;
    }
    // When the profile has no video part, or that part has no picture rules, default-constructed
    // rules stand in, so the code below can read its limits without further tests.
    const PreflightProfile::PictureRules rules =
        profile.video ? profile.video->picture.value_or(PreflightProfile::PictureRules{})
                      : PreflightProfile::PictureRules{};
    // The explicit QString matters: % yields a lazy string-builder expression, which the lambda
    // would otherwise return in place of the text, after its temporary operands are gone.
    const auto listed = [this](const QList<Run>& runs, const QString& noun) {
        return QString(countPhrase(runs.size(), noun) % u": "_s % runList(runs, 4));
    };

    // Black at the head and the tail; a run over the whole file is both.
    const QList<Run>& black = picture.blackRuns;
    // The slack of 0.05 s lets a run that starts at 0.03 s still count as the leader.
    const auto leader = std::ranges::find_if(black, [](const Run& run) { return run.start < 0.05; });
    const double tailFrom = m.file.duration - 0.05;
    // Searched from the back, so the last matching run in the list is taken. In a file of 60 s it
    // has to end after 59.95 s.
    const auto tail = std::ranges::find_if(black.crbegin(), black.crend(),
                                           [tailFrom](const Run& run) { return run.end > tailFrom; });
    std::optional<Run> head;
    if (leader != black.cend())
        head = *leader;
    std::optional<Run> end;
    if (tail != black.crend())
        end = *tail;
    add(blackRunItem(u"BLACK_LEADER"_s, u"Black leader"_s, head, rules.blackLeaderMaxSeconds));
    add(blackRunItem(u"BLACK_TAIL"_s, u"Black tail"_s, end, rules.blackTailMaxSeconds));

    // Black inside.
    {
        QList<Run> inside;
        // The edges are copies of list entries, so comparing start and end exactly is enough to
        // find them again.
        const auto same = [](const std::optional<Run>& edge, const Run& run) {
            return edge && edge->start == run.start && edge->end == run.end;
        };
        for (const Run& run : black) {
            if (!same(head, run) && !same(end, run))
                inside.append(run);
        }
        const QString value = inside.isEmpty() ? u"none"_s : listed(inside, u"run"_s);
        // The limit holds for each run, not for their sum: three runs of 1 s pass a limit of 1.5
        // s.
        const std::optional<double> max = rules.blackInsideMaxSeconds;
        if (!max)
            add(finding(Section::picture, u"BLACK_FRAMES"_s, u"Black inside"_s, value, Status::info));
        else if (*max >= longest(inside))
            add(finding(Section::picture, u"BLACK_FRAMES"_s, u"Black inside"_s, value, Status::pass,
                            limitText(u"\u2264 "_s, *max, u" s each"_s)));
        else
            add(finding(Section::picture, u"BLACK_FRAMES"_s, u"Black inside"_s, value, Status::fail,
                            limitText(u"\u2264 "_s, *max, u" s each"_s), u"Check the timeline for gaps at these timecodes"_s));
    }

    // White frames.
    if (!picture.whiteRuns.isEmpty())
        add(finding(Section::picture, u"WHITE_FRAMES"_s, u"White frames"_s, listed(picture.whiteRuns, u"run"_s),
                        profile.isReport() ? Status::info : Status::warn, {},
                        u"Fully white frames usually mean a missing clip or a flash effect at full level"_s));

    // Freeze.
    {
        const QString value = picture.freezeRuns.isEmpty() ? u"none"_s : listed(picture.freezeRuns, u"run"_s);
        // Single duplicate frames are only mentioned in the note; the status depends on the
        // longest freeze run alone.
        const QString note = picture.duplicateFrames > 0
                                 ? countPhrase(picture.duplicateFrames, u"single duplicate frame"_s)
                                 : QString();
        const std::optional<double> max = rules.freezeMaxSeconds;
        if (!max)
            add(finding(Section::picture, u"FREEZE_FRAMES"_s, u"Freeze frames"_s, value, Status::info, {}, {}, note));
        else if (*max >= longest(picture.freezeRuns))
            add(finding(Section::picture, u"FREEZE_FRAMES"_s, u"Freeze frames"_s, value, Status::pass, limitText(u"\u2264 "_s, *max, u" s"_s),
                            {}, note));
        else
            add(finding(Section::picture, u"FREEZE_FRAMES"_s, u"Freeze frames"_s, value, Status::fail, limitText(u"\u2264 "_s, *max, u" s"_s),
                            u"Frozen picture \u2014 a still or a render error?"_s, note));
    }

    // Flashing.
    if (!picture.flashRuns.isEmpty())
        add(finding(Section::picture, u"FLASHING"_s, u"Flashing"_s, listed(picture.flashRuns, u"passage"_s),
                        profile.pictureFindingStatus(rules.flashes, u"FLASHING"_s), {},
                        u"More than 3 flashes per second \u2014 soften the transitions (Ofcom/Harding PSE)"_s));
    else
        add(finding(Section::picture, u"FLASHING"_s, u"Flashing"_s, u"none detected"_s, rules.flashes ? Status::pass : Status::info,
                        {}, {}, u"screening only, not a Harding certificate"_s));

    // Dropped frames.
    if (!picture.droppedFrameGaps.isEmpty())
        add(finding(Section::picture, u"DROPPED_FRAMES"_s, u"Dropped frames"_s, listed(picture.droppedFrameGaps, u"gap"_s),
                        profile.pictureFindingStatus(rules.droppedFrames, u"DROPPED_FRAMES"_s), {},
                        u"Timestamps skip \u2014 re-export; the source recording dropped frames"_s));
    else if (rules.droppedFrames)
        add(finding(Section::picture, u"DROPPED_FRAMES"_s, u"Dropped frames"_s, u"none"_s, Status::pass));

    // Video levels.
    {
        // Both ends count together: 0.3% crushed and 0.4% clipped make 0.7%, which fails a limit
        // of 0.5% although each share alone would pass.
        const double outside = picture.crushedBlacksPercent + picture.clippedWhitesPercent;
        const QString value = fixedDecimals(outside, 1) % u"% outside 16\u2013235 (blacks "_s %
                              fixedDecimals(picture.crushedBlacksPercent, 1) % u"%, whites "_s %
                              fixedDecimals(picture.clippedWhitesPercent, 1) % u"%)"_s;
        // The limit is compared with the unrounded sum, while the text shows one decimal: 1.04
        // against a limit of 1 reads as 1.0% and still fails.
        const std::optional<double> max = rules.illegalLevelsMaxPercent;
        if (!max)
            add(finding(Section::picture, u"ILLEGAL_LEVELS"_s, u"Video levels"_s, value, Status::info));
        else if (*max >= outside)
            add(finding(Section::picture, u"ILLEGAL_LEVELS"_s, u"Video levels"_s, value, Status::pass, limitText(u"\u2264 "_s, *max, u"%"_s)));
        else
            add(finding(Section::picture, u"ILLEGAL_LEVELS"_s, u"Video levels"_s, value, Status::fail, limitText(u"\u2264 "_s, *max, u"%"_s),
                            u"Apply a broadcast-safe limiter (16\u2013235) before export"_s));
    }

    // The number of cuts is never judged, only reported.
    if (picture.cuts > 0)
        add(finding(Section::picture, u"PICTURE_CUTS"_s, u"Hard cuts"_s, QString::number(picture.cuts), Status::info));
}

} // namespace tarnwick
