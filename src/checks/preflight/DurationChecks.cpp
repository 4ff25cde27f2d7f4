/*
 * Judges the length of a file and yields exactly one finding for it. A single item is filled in
 * step by step: first the length as shown, then the comparison with the standard lengths in whole
 * frames, then the shortest and longest limits in seconds. A later step that fails overwrites the
 * code, expected text and fix of an earlier one, so the order of the steps decides which problem
 * is reported.
 */
#include "checks/preflight/ComplianceEngine.h"

#include "checks/preflight/PreflightLabels.h"
#include "checks/preflight/PreflightNumbers.h"
#include "media/info/MediaTimeTexts.h"
#include "platform/text/FixedDecimals.h"
#include "platform/text/Localization.h"

#include <QStringBuilder>
#include <QStringList>

#include <cmath>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace tarnwick {

using Preflight::Item;
using Preflight::Section;
using Preflight::Status;

namespace {

// Seconds at a rate as whole frames, halves away from zero; none for a
// count no whole number holds.
std::optional<qint64> framesOf(double seconds, double rate)
{
    // At 25 fps, 10.02 s is 250.5 frames and becomes 251.
    return Preflight::wholeNumber(std::round(seconds * rate));
}

QString secondsLimit(double seconds)
{
    return fixedDecimals(seconds, 1) % u" s"_s;
}

} // namespace

void ComplianceEngine::checkDuration()
{
    const double duration = m.file.duration;
    const double rate = timecodeFrameRate();
    const bool drop = dropFrame();
    // The frame count of the picture analysis is preferred; otherwise the count is derived from
    // the duration, with 0 when that gives no whole number.
    const qint64 frames = m.video && m.video->picture.analysed ? m.video->picture.frames
                                                                : framesOf(duration, rate).value_or(0);

    Item item{Section::duration, u"DURATION"_s, u"Duration"_s, {}, Status::info, {}, {}, {}};
    if (m.video) {
        item.value = Preflight::timecodeOfFrame(frames, drop, rate);
        item.note = fixedDecimals(duration, 3) % u" s \u00B7 "_s % QString::number(frames) % u" frames at "_s %
                    MediaTimeTexts::frameRate(rate) % u" fps"_s;
    } else {
        item.value = fixedDecimals(duration, 2) % u" s"_s;
    }
    const std::optional<PreflightProfile::DurationRules>& rules = profile.duration;
    if (!rules) {
        add(std::move(item));
        return;
    }

    if (rules->allowedSeconds) {
        // The standard length nearest in frames; the first listed on a tie.
        std::optional<std::pair<double, qint64>> nearest;
        for (const double length : *rules->allowedSeconds) {
            const std::optional<qint64> lengthFrames = framesOf(length, rate);
            // The strict comparison keeps the earlier entry on a tie, and a length without a whole
            // frame count is passed over.
            if (lengthFrames && (!nearest || std::abs(*lengthFrames - frames) < std::abs(nearest->second - frames)))
                nearest = std::pair(length, *lengthFrames);
        }
        if (nearest) {
            const auto [length, lengthFrames] = *nearest;
            // The rate formatter also serves here to write the standard length in seconds.
            item.expected = Preflight::timecodeOfFrame(lengthFrames, drop, rate) % u" ("_s %
                            MediaTimeTexts::frameRate(length) % u" s)"_s;
            // Positive means too long. With 15 s and 30 s allowed at 25 fps, 760 frames are
            // nearest to 750, so the difference is 10 and the fix asks to trim 10 frames.
            const qint64 difference = frames - lengthFrames;
            if (std::abs(difference) <= rules->toleranceFrames.value_or(0)) {
                item.status = Status::pass;
            } else {
                item.code = u"DURATION_NOT_STANDARD"_s;
                item.status = Status::fail;
                item.fix = difference < 0 ? u"Extend by "_s + countPhrase(-difference, u"frame"_s)
                                          : u"Trim "_s + countPhrase(difference, u"frame"_s);
            }
        }
    }
    // The margin of 0.02 s is half a frame at 25 fps, so rounding in the duration does not fail a
    // clip: with a limit of 30 s, 30.01 passes and 30.05 fails.
    if (rules->max && duration > *rules->max + 0.02) {
        item.code = u"DURATION_TOO_LONG"_s;
        item.status = Status::fail;
        item.expected = u"\u2264 "_s + secondsLimit(*rules->max);
        item.fix = u"Cut down to "_s + secondsLimit(*rules->max);
    }
    if (rules->min && duration < *rules->min - 0.02) {
        item.code = u"DURATION_TOO_SHORT"_s;
        item.status = Status::fail;
        item.expected = u"\u2265 "_s + secondsLimit(*rules->min);
        item.fix = u"The platform rejects clips shorter than "_s + secondsLimit(*rules->min);
    } else if (item.status == Status::info && (rules->min || rules->max)) {
        // Reached with the status still info, that is, when no standard length was judged and
        // neither limit was broken; an earlier pass or fail keeps its own expected text.
        QStringList limits;
        if (rules->min)
            limits.append(u"\u2265 "_s + secondsLimit(*rules->min));
        if (rules->max)
            limits.append(u"\u2264 "_s + secondsLimit(*rules->max));
        item.expected = limits.join(u", "_s);
        item.status = Status::pass;
    }
    add(std::move(item));
}

} // namespace tarnwick
