/*
 * Checks a video's timecode against the profile's timecode rules and hands the outcome to add() as
 * one item. Without rules the item starts as information, with them as a pass. The start,
 * drop-frame and rate tests then run in that order on the same item, so a later finding replaces
 * the code and fix of an earlier one.
 */
#include "checks/preflight/ComplianceEngine.h"

#include "media/info/MediaTimeTexts.h"

#include <QStringBuilder>

#include <cmath>

using namespace Qt::StringLiterals;

namespace tarnwick {

using Preflight::Item;
using Preflight::Section;
using Preflight::Status;

void ComplianceEngine::checkTimecode()
{
    if (m.kind != Preflight::Kind::video)
        return;
    const std::optional<PreflightProfile::TimecodeRules>& rules = profile.timecode;
    Item item{Section::timecode, u"TIMECODE"_s, u"Timecode"_s, {}, rules ? Status::pass : Status::info, {}, {}, {}};

    if (!m.timecode) {
        // A missing track fails only where the rules require one; otherwise the item keeps its
        // starting status.
        if (rules && rules->required == true) {
            item.code = u"TIMECODE_MISSING"_s;
            item.value = u"no timecode track"_s;
            item.status = Status::fail;
            item.fix = u"Export with a timecode track (start "_s % rules->start.value_or(u"10:00:00:00"_s) % u')';
        } else {
            item.value = u"none"_s;
        }
        add(std::move(item));
        return;
    }

    const Preflight::TimecodeInfo& timecode = *m.timecode;
    item.value = u"start "_s % timecode.start % (timecode.dropFrame ? u" \u00B7 drop-frame"_s : u" \u00B7 non-drop"_s) %
                 u" \u00B7 "_s % MediaTimeTexts::frameRate(timecode.fps) % u" fps"_s;
    if (rules && rules->start) {
        // Set even when the start matches. A start of "01:00:00;00" is compared as "01:00:00:00".
        item.expected = *rules->start;
        // A drop-frame start is written with ";" before its frames.
        if (QString(timecode.start).replace(u';', u':') != *rules->start) {
            item.code = u"TIMECODE_START"_s;
            item.status = Status::fail;
            item.fix = u"Set the start timecode to "_s + *rules->start;
        }
    }
    if (rules && rules->dropFrame && *rules->dropFrame != timecode.dropFrame) {
        item.code = u"TIMECODE_DROP_FRAME"_s;
        item.status = Status::fail;
        item.fix = *rules->dropFrame ? u"Use drop-frame timecode"_s : u"Use non-drop-frame timecode"_s;
    }
    const double rate = timecodeFrameRate();
    // The tolerance lets 29.97 against 30 pass, a gap of 0.03, while 24 against 25 is reported.
    // Without a video stream there is no picture rate to compare.
    if (m.video && std::abs(timecode.fps - rate) > 0.05) {
        item.code = u"TIMECODE_RATE_MISMATCH"_s;
        item.fix = u"Timecode rate "_s % MediaTimeTexts::frameRate(timecode.fps) % u" \u2260 picture "_s %
                   MediaTimeTexts::frameRate(rate) % u" fps"_s;
        // A failure from the tests above keeps its status, though the code and fix now tell of the
        // rate.
        if (item.status != Status::fail)
            item.status = profile.isReport() ? Status::info : Status::warn;
    }
    add(std::move(item));
}

} // namespace tarnwick
