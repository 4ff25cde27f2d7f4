/*
 * Turns measured numbers into the short texts of a report. The timecode functions form a chain: a
 * list of runs asks for the timecode of each start and end it shows, that step turns seconds into
 * a frame number, and the last one splits the number into fields. The frame number comes from the
 * exact rate, while the fields count in whole frames per second, and drop-frame numbering bridges
 * the two. Sizes are matched against constant tables, by tolerance for ratios and exactly for
 * pixel sizes.
 */
#include "checks/preflight/PreflightLabels.h"

#include "checks/preflight/PreflightNumbers.h"
#include "platform/text/FixedDecimals.h"

#include <QStringBuilder>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

using namespace Qt::StringLiterals;

namespace tarnwick::Preflight {

namespace {

const QString kNoTimecode = u"--:--:--:--"_s;

double rateOrDefault(double fps)
{
    // NaN fails the first comparison and infinity the second test, so both give 25, as do 0 and
    // negative rates.
    return fps > 0 && std::isfinite(fps) ? fps : 25.0;
}

// The frame a time falls in, or the frame boundary it lies within 0.01 of.
std::optional<qint64> frameAt(double seconds, double rate)
{
    // At 25 fps, 1.9998 s gives 49.995 and counts as frame 50, while 1.99 s gives 49.75 and falls
    // in frame 49.
    const double frames = seconds * rate;
    const double nearest = std::round(frames);
    return wholeNumber(std::abs(frames - nearest) < 0.01 ? nearest : std::floor(frames));
}

} // namespace

QString aspectLabel(qint64 width, qint64 height)
{
    if (width <= 0 || height <= 0)
        return u"\u2014"_s;
    const double ratio = double(width) / double(height);
    // The closest two entries, 3:4 and 4:5, are 0.05 apart, so a ratio matches one entry at most
    // and the order is free. An entry within 0.02 of another would make the order matter.
    static const std::array<std::pair<const char*, double>, 12> kLabels{{
        {"16:9", 16.0 / 9.0},
        {"9:16", 0.5625},
        {"4:3", 4.0 / 3.0},
        {"3:4", 0.75},
        {"1:1", 1.0},
        {"4:5", 0.8},
        {"5:4", 1.25},
        {"21:9", 21.0 / 9.0},
        {"2.39:1", 2.39},
        {"3:2", 1.5},
        {"2:3", 2.0 / 3.0},
        {"1.85:1", 1.85},
    }};
    for (const auto& [label, value] : kLabels) {
        if (std::abs(ratio - value) < 0.01)
            return QString::fromLatin1(label);
    }
    // 2560 by 1080 is 2.370, too far from both 21:9 (2.333) and 2.39, so it becomes "2.37:1".
    return fixedDecimals(ratio, 2) + u":1"_s;
}

std::optional<QString> resolutionClass(qint64 width, qint64 height)
{
    // Sorting the sides lets one row serve both orientations, so rows must name the longer side
    // first.
    const qint64 longSide = std::max(width, height);
    const qint64 shortSide = std::min(width, height);
    static const std::array<std::tuple<qint64, qint64, const char*>, 8> kClasses{{
        {720, 576, "SD PAL"},
        {720, 480, "SD NTSC"},
        {1280, 720, "HD 720"},
        {1920, 1080, "Full HD 1080"},
        {1080, 1080, "Square 1080"},
        {3840, 2160, "UHD 4K"},
        {4096, 2160, "DCI 4K"},
        {7680, 4320, "8K"},
    }};
    for (const auto& [classLong, classShort, name] : kClasses) {
        if (longSide == classLong && shortSide == classShort)
            return QString::fromLatin1(name);
    }
    return std::nullopt;
}

QString timecodeOfFrame(qint64 frame, bool dropFrame, double fps)
{
    qint64 nominal = 25;
    if (fps > 0 && std::isfinite(fps)) {
        const std::optional<qint64> rounded = wholeNumber(std::round(fps));
        if (!rounded)
            return kNoTimecode;
        // 29.97 becomes 30; a rate such as 0.4 rounds to 0 and is raised to 1, since the count is
        // divided by this below.
        nominal = std::max<qint64>(*rounded, 1);
    }
    if (dropFrame && (nominal == 30 || nominal == 60)) {
        const qint64 drop = nominal / 15;
        // At 30 this is 17982 frames in ten minutes and 1798 in a minute that skips two numbers;
        // at 60 it is 35964 and 3596.
        const qint64 perTenMinutes = nominal * 600 - 9 * drop;
        const qint64 perMinute = nominal * 60 - drop;
        const qint64 tens = frame / perTenMinutes;
        const qint64 rest = frame % perTenMinutes;
        // The first minute of each ten skips nothing and is `drop` frames longer, hence the
        // subtraction. Frame 1800 at 30 gives 1798 / 1798 = 1, so 2 numbers are skipped and 1802
        // is written as 00:01:00;02.
        const qint64 skipped = drop * (9 * tens + std::max<qint64>(rest - drop, 0) / perMinute);
        if (__builtin_add_overflow(frame, skipped, &frame))
            return kNoTimecode;
    }
    const qint64 seconds = frame / nominal;
    // Written by hand as "%02lld:%02lld:%02lld%c%02lld" would write it: a
    // report writes thousands of these, and printf through QString costs
    // several times the work.
    std::array<char, 4 * 21 + 4> buffer;
    // A 64-bit number takes at most 20 characters with its sign, so four fields and three
    // separators fit and to_chars has room.
    char* out = buffer.data();
    const auto put = [&](qint64 value, char after) {
        if (value >= 0 && value < 10)
            *out++ = '0';
        out = std::to_chars(out, buffer.data() + buffer.size(), value).ptr;
        if (after)
            *out++ = after;
    };
    put(seconds / 3600, ':');
    put(seconds / 60 % 60, ':');
    put(seconds % 60, dropFrame ? ';' : ':');
    put(frame % nominal, 0);
    return QString::fromLatin1(buffer.data(), out - buffer.data());
}

QString timecodeOfSeconds(double seconds, bool dropFrame, double fps)
{
    // Settled before the multiplication, as the fallback in timecodeOfFrame would come too late
    // for the frame number. One minute at 29.97 is frame 1798, written 00:00:59;28 under
    // drop-frame.
    const double rate = rateOrDefault(fps);
    const std::optional<qint64> frame = frameAt(seconds, rate);
    return frame ? timecodeOfFrame(*frame, dropFrame, rate) : kNoTimecode;
}

QString runList(const QList<Run>& runs, bool dropFrame, qsizetype limit, double fps)
{
    const double rate = rateOrDefault(fps);
    const qsizetype shown = std::clamp<qsizetype>(limit, 0, runs.size());
    // Put together in one text: a report writes many of these.
    QString text;
    // Two timecodes of 11 characters, the dash and the separator make 25; the 16 are for the
    // closing count. Longer hours just make the text grow.
    text.reserve(shown * 26 + 16);
    for (qsizetype index = 0; index < shown; ++index) {
        const Run& run = runs.at(index);
        if (index > 0)
            text += u", "_s;
        text += timecodeOfSeconds(run.start, dropFrame, rate) % u'\u2013' % timecodeOfSeconds(run.end, dropFrame, rate);
    }
    if (runs.size() > shown)
        text += u" +"_s % QString::number(runs.size() - shown) % u" more"_s;
    return text;
}

QString levelText(double level, const QString& unit)
{
    if (!std::isfinite(level))
        return u"\u2212\u221E"_s;
    return fixedDecimals(level, 1) + u' ' + unit;
}

QString millimetres(qint64 pixels, double dpi)
{
    const double length = double(pixels) / dpi * 25.4;
    if (!std::isfinite(length))
        return u"\u2014"_s;
    // The unrounded length decides the decimals, so 99.96 is written as "100.0 mm".
    return fixedDecimals(length, length >= 100 ? 0 : 1) + u" mm"_s;
}

} // namespace tarnwick::Preflight
