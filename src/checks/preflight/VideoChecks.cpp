/*
 * Checks one video stream against the active profile and hands the results to add() as findings.
 * checkVideo builds a readable text for a property, compares the raw value with the matching
 * optional rule, and derives status, expectation and suggested fix from that. Without a rule a
 * property is mostly stated as info, so the same path serves plain reports and strict profiles. On
 * its way it calls checkNameSize with the display size and checkFrameRate with the whole stream,
 * so findings arrive in one fixed order. The methods read the shared profile and file data and
 * pass nothing else between them.
 */
#include "checks/preflight/ComplianceEngine.h"

#include "checks/preflight/PreflightLabels.h"
#include "checks/preflight/VideoFormatNames.h"
#include "media/info/MediaTimeTexts.h"
#include "platform/text/FixedDecimals.h"
#include "platform/text/Localization.h"

#include <QStringBuilder>
#include <QStringList>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace tarnwick {

using Preflight::Item;
using Preflight::Section;
using Preflight::Status;

namespace {

// Numbers are joined by hand (reals as printf writes them): printf through
// QString costs several times the work, and a check writes these for every
// file.
QString sizeText(qint64 width, qint64 height)
{
    // The % operator builds a lazy expression holding its parts; returning QString turns it into a
    // real string before the temporary numbers are gone. Storing such an expression in an auto
    // variable would not be equivalent.
    return QString::number(width) % u" \u00D7 "_s % QString::number(height);
}

QString fpsText(double rate)
{
    return MediaTimeTexts::frameRate(rate) % u" fps"_s;
}

// A limit in megabits per second that can be shown and compared; one that
// is not a finite number counts as no limit.
std::optional<double> finiteLimit(const std::optional<double>& limit)
{
    // Infinity would be shown as a limit, and NaN compares false with everything, so a NaN maximum
    // would come out as a pass. Dropping both leaves the bitrate without that limit.
    if (limit && std::isfinite(*limit))
        return limit;
    return std::nullopt;
}

} // namespace

void ComplianceEngine::checkVideo(const Preflight::VideoInfo& video)
{
    const std::optional<PreflightProfile::VideoRules>& rules = profile.video;

    // Codec.
    QString codec = video.codec;
    if (video.profile)
        codec += u' ' % *video.profile;
    if (video.level)
        codec += u'@' % *video.level;
    if (!rules || !rules->codec) {
        add(finding(Section::video, u"VIDEO_CODEC"_s, u"Codec"_s, codec, Status::info));
    } else {
        // The rule is matched on the codec's identifier, not on the text built above, so profile
        // and level never influence the verdict. The order of the rule's list matters too, as its
        // first entry becomes the suggested target.
        const bool allowed = rules->codec->contains(video.codecID);
        add(finding(Section::video, u"VIDEO_CODEC"_s, u"Codec"_s, codec, allowed ? Status::pass : Status::fail,
                      Preflight::codecList(*rules->codec),
                      allowed ? QString() : u"Re-encode as "_s % Preflight::codecDisplayName(rules->codec->first())));
    }

    // Resolution.
    const qint64 width = video.displayWidth;
    const qint64 height = video.displayHeight;
    QString resolution = sizeText(width, height);
    // The stored size appears only where it differs from the display size. A 1440 × 1080 picture
    // shown at 1920 × 1080 reads "1920 × 1080 (stored 1440 × 1080, PAR 1.333)".
    if (video.storedWidth != width || video.storedHeight != height)
        resolution += u" (stored "_s % sizeText(video.storedWidth, video.storedHeight) %
                      u", PAR "_s % fixedDecimals(video.pixelAspect, 3) % u')';
    QString note = Preflight::aspectLabel(width, height);
    if (const std::optional<QString> sizeClass = Preflight::resolutionClass(width, height))
        note += u" \u00B7 "_s % *sizeClass;
    if (!rules) {
        add(finding(Section::video, u"VIDEO_RESOLUTION"_s, u"Resolution"_s, resolution, Status::info, {}, {}, note));
    } else {
        // Stays info when the profile has video rules but none of its size rules applies.
        Status status = Status::info;
        QString expected;
        QString fix;
        // An exact size takes precedence: with both width and height set, the minimum for the
        // short side is not looked at.
        if (rules->width && rules->height) {
            expected = sizeText(*rules->width, *rules->height);
            const bool exact = width == *rules->width && height == *rules->height;
            status = exact ? Status::pass : Status::fail;
            if (!exact)
                fix = u"Deliver "_s % expected % u" ("_s % Preflight::aspectLabel(*rules->width, *rules->height) %
                      u')';
        } else if (rules->minShortSide) {
            expected = u"short side \u2265 "_s % QString::number(*rules->minShortSide) % u" px"_s;
            // Taking the smaller side makes the rule independent of orientation: 1920 × 1080 and
            // 1080 × 1920 both count as 1080.
            const bool enough = std::min(width, height) >= *rules->minShortSide;
            status = enough ? Status::pass : Status::fail;
            if (!enough)
                fix = u"Export at least "_s % QString::number(*rules->minShortSide) % u" px on the short side"_s;
        }
        // Tested after either branch above, so it can turn a pass into a fail and replace the fix.
        // A frame within the limit leaves the status as it was.
        if (rules->maxLongSide && std::max(width, height) > *rules->maxLongSide) {
            status = Status::fail;
            fix = u"Downscale so the long side is \u2264 "_s % QString::number(*rules->maxLongSide) % u" px"_s;
        }
        add(finding(Section::video, u"VIDEO_RESOLUTION"_s, u"Resolution"_s, resolution, status, expected, fix, note));
    }

    // Runs with or without rules, because a wrong size in the file's name is a mistake under any
    // profile.
    checkNameSize(width, height, Section::video);

    // Aspect ratio.
    if (rules && rules->aspect) {
        const QString aspect = Preflight::aspectLabel(width, height);
        // This compares texts, so a rule's entries have to be spelled the way aspectLabel writes
        // them.
        const bool allowed = rules->aspect->contains(aspect);
        add(finding(Section::video, u"VIDEO_ASPECT"_s, u"Aspect ratio"_s, aspect, allowed ? Status::pass : Status::fail,
                      QStringList(*rules->aspect).join(u" / "_s),
                      allowed ? QString() : u"Reframe or crop to "_s % rules->aspect->first()));
    }

    // Pixel aspect.
    const bool square = std::abs(video.pixelAspect - 1) <= 0.001;
    // The tolerance absorbs rounding in the ratio: 1.0005 still counts as square, 1.067 does not.
    const bool squareRequired = rules && rules->squarePixels == true;
    // Square pixels that no rule asks for give no finding at all. Other shapes are reported as
    // info unless the profile requires square ones.
    if (squareRequired || !square) {
        const QString value = square ? u"1:1 (square)"_s : fixedDecimals(video.pixelAspect, 3) % u" (anamorphic)"_s;
        if (!squareRequired)
            add(finding(Section::video, u"VIDEO_PIXEL_ASPECT"_s, u"Pixel aspect"_s, value, Status::info));
        else
            add(finding(Section::video, u"VIDEO_PIXEL_ASPECT"_s, u"Pixel aspect"_s, value, square ? Status::pass : Status::fail,
                          u"1:1"_s, square ? QString() : u"Export with square pixels at the display size"_s));
    }

    // Rotation tag.
    if (video.rotation != 0) {
        // A profile that forbids rotation fails the file; otherwise a report merely states the tag
        // and a real check warns about it.
        const Status status = rules && rules->rotationAllowed == false ? Status::fail
                              : profile.isReport()                     ? Status::info
                                                                       : Status::warn;
        add(finding(Section::video, u"VIDEO_ROTATION_TAG"_s, u"Rotation"_s,
                      QString::number(video.rotation) % u"\u00B0 via metadata tag"_s, status,
                      {}, u"Bake the rotation into the pixels \u2014 many players ignore the tag"_s));
    }

    checkFrameRate(video);

    // Scan.
    QString scan = video.interlaced ? u"interlaced"_s : u"progressive"_s;
    // Field order has no meaning for progressive pictures, so it is shown for interlaced ones
    // alone.
    if (video.interlaced && video.fieldOrder)
        scan += u' ' % *video.fieldOrder;
    if (!rules || !rules->scan) {
        add(finding(Section::video, u"VIDEO_SCAN"_s, u"Scan"_s, scan, Status::info));
    } else {
        // Any other rule text is treated as a demand for progressive.
        const bool interlacedWanted = *rules->scan == "interlaced"_L1;
        // The fix doubles as the verdict: if it is still empty at the end, the scan passes. Every
        // mismatch found below therefore has to set a text.
        QString fix;
        // The scan type is settled first; the field order is compared only between interlaced
        // pictures, and only when both rule and file state one. A TFF rule with a BFF file asks
        // for "TFF field order", while an unknown order passes.
        if (interlacedWanted != video.interlaced)
            fix = interlacedWanted ? u"Export interlaced "_s % rules->fieldOrder.value_or(u"TFF"_s)
                                   : u"Deinterlace (or export progressive from the timeline)"_s;
        else if (video.interlaced && rules->fieldOrder && video.fieldOrder && *rules->fieldOrder != *video.fieldOrder)
            fix = u"Export with "_s % *rules->fieldOrder % u" field order"_s;
        add(finding(Section::video, u"VIDEO_SCAN"_s, u"Scan"_s, scan, fix.isEmpty() ? Status::pass : Status::fail, *rules->scan,
                      fix));
    }

    // Bit depth.
    const QString depth = QString::number(video.bitDepth) % u"-bit"_s;
    if (!rules || !rules->bitDepth) {
        add(finding(Section::video, u"VIDEO_BIT_DEPTH"_s, u"Bit depth"_s, depth, Status::info));
    } else {
        // The list is an exact set, not a minimum: a 10-bit file fails a rule that lists 8 alone.
        const bool allowed = rules->bitDepth->contains(video.bitDepth);
        add(finding(Section::video, u"VIDEO_BIT_DEPTH"_s, u"Bit depth"_s, depth, allowed ? Status::pass : Status::fail,
                      Preflight::bitDepthList(*rules->bitDepth),
                      allowed ? QString()
                              : u"Export "_s % QString::number(rules->bitDepth->first()) % u"-bit"_s));
    }

    // Chroma.
    const std::optional<QList<QString>> chromaRule = rules ? rules->chroma : std::nullopt;
    if (video.chroma) {
        if (!chromaRule) {
            add(finding(Section::video, u"VIDEO_CHROMA"_s, u"Chroma"_s, *video.chroma, Status::info));
        } else {
            const bool allowed = chromaRule->contains(*video.chroma);
            add(finding(Section::video, u"VIDEO_CHROMA"_s, u"Chroma"_s, *video.chroma, allowed ? Status::pass : Status::fail,
                          QStringList(*chromaRule).join(u" / "_s),
                          allowed ? QString() : u"Export "_s % chromaRule->first()));
        }
    } else if (chromaRule) {
        // A rule that cannot be tested because the file gives no chroma yields a warning, neither
        // pass nor fail. With no rule either, nothing is reported.
        add(finding(Section::video, u"VIDEO_CHROMA"_s, u"Chroma"_s, u"unknown"_s, Status::warn,
                      QStringList(*chromaRule).join(u" / "_s)));
    }

    // Bitrate.
    if (video.bitrate > 0) {
        // Converts bits per second to the unit of the limits, so 12,000,000 becomes 12. The limits
        // are compared with this value, not with the rounded text.
        const double megabits = video.bitrate / 1'000'000;
        QString value = fixedDecimals(megabits, 1) % u" Mbit/s"_s;
        if (video.bitrateMode)
            value += u' ' % *video.bitrateMode;
        Status status = Status::info;
        QString expected;
        QString fix;
        if (rules) {
            // A usable maximum decides between pass and fail; without one the status stays info
            // here.
            if (const std::optional<double> most = finiteLimit(rules->maxBitrateMbps)) {
                expected = u"\u2264 "_s % fixedDecimals(*most, 0) % u" Mbit/s"_s;
                status = megabits > *most ? Status::fail : Status::pass;
                if (status == Status::fail)
                    fix = u"Lower the bitrate"_s;
            }
            // The minimum comes second and overwrites the maximum's result. With limits of 8 and
            // 50, a file at 5 first passes with "≤ 50" and then becomes a warning with "≥ 8". A
            // minimum that is met changes nothing.
            const std::optional<double> least = finiteLimit(rules->minBitrateMbps);
            if (least && megabits < *least) {
                expected = u"\u2265 "_s % fixedDecimals(*least, 0) % u" Mbit/s"_s;
                fix = u"Raise the bitrate \u2014 quality will suffer"_s;
                status = Status::warn;
            }
        }
        add(finding(Section::video, u"VIDEO_BITRATE"_s, u"Bitrate"_s, value, status, expected, fix));
    }

    // Keyframes.
    if (video.keyframeInterval) {
        // Keyframe spacing has no rule and is purely informative. The maximum is added only where
        // it differs from the usual interval.
        QString value = u"every "_s % countPhrase(*video.keyframeInterval, u"frame"_s);
        if (video.maxKeyframeInterval && *video.maxKeyframeInterval != *video.keyframeInterval)
            value += u" (max "_s % QString::number(*video.maxKeyframeInterval) % u')';
        // Three states: an unset value adds no text, since "no B-frames" would claim more than is
        // known.
        if (video.hasBFrames)
            value += *video.hasBFrames ? u" \u00B7 B-frames"_s : u" \u00B7 no B-frames"_s;
        add(finding(Section::video, u"VIDEO_GOP"_s, u"Keyframes"_s, value, Status::info));
    }
}

// Emits exactly one frame rate finding, whose code, status and fix are refined step by step: first
// the list of allowed rates, then the demand for a constant rate. The later step can replace the
// earlier one's code and fix, so their order decides which problem the user reads.
void ComplianceEngine::checkFrameRate(const Preflight::VideoInfo& video)
{
    const Preflight::PictureInfo& picture = video.picture;
    // The measured rate wins over the declared one; a measurement of 0 or less means there is
    // none. All later comparisons use this value.
    const double rate = picture.fpsMeasured > 0 ? picture.fpsMeasured : video.fpsNominal;
    QString value = fpsText(rate);
    if (picture.analysed)
        value += picture.constantFrameRate ? u" CFR"_s : u" VFR"_s;
    // The gap is wide enough to ignore 29.97 declared as 30 (0.03 apart), but shows 25 declared as
    // 30.
    if (picture.fpsMeasured > 0 && std::abs(picture.fpsMeasured - video.fpsNominal) > 0.05)
        value += u" (declared "_s % MediaTimeTexts::frameRate(video.fpsNominal) % u')';
    const QString note =
        picture.analysed ? countPhrase(picture.frames, u"frame"_s) : u"declared by the container"_s;
    // Variability is claimed only after the frames were analysed; an unanalysed file is handled as
    // not variable.
    const bool variable = picture.analysed && !picture.constantFrameRate;

    QString code = u"VIDEO_FRAME_RATE"_s;
    Status status = Status::info;
    QString expected;
    QString fix;
    const std::optional<PreflightProfile::FrameRateRules> rules =
        profile.video ? profile.video->fps : std::nullopt;
    if (rules && rules->allowed) {
        QStringList labels;
        for (const double allowed : *rules->allowed)
            labels.append(MediaTimeTexts::frameRate(allowed));
        expected = labels.join(u" / "_s) % u" fps"_s;
        // Narrower than the gap between neighbouring standard rates: 29.97 matches 30000/1001 but
        // not 30, and 23.976 does not match 24.
        const bool matches =
            std::ranges::any_of(*rules->allowed, [rate](double allowed) { return std::abs(rate - allowed) < 0.02; });
        status = matches ? Status::pass : Status::fail;
        if (!matches) {
            code = u"FRAME_RATE_NOT_ALLOWED"_s;
            fix = u"Convert to "_s % fpsText(rules->allowed->first());
        }
    }
    if (rules && rules->constant == true) {
        expected = expected.isEmpty() ? u"constant frame rate"_s : expected % u", constant"_s;
        if (variable) {
            code = u"VARIABLE_FRAME_RATE"_s;
            status = Status::fail;
            // The target is the first allowed rate, or else the nearest whole number, so a
            // variable 29.97 is sent to 30.
            fix = u"Re-encode to a constant "_s %
                  fpsText(rules->allowed ? rules->allowed->first() : std::round(rate));
        } else if (status == Status::info) {
            // Only an undecided status is raised to pass, so a rate already rejected by the list
            // stays failed.
            status = Status::pass;
        }
    } else if (variable && !profile.isReport() && status != Status::fail) {
        // With no demand for a constant rate, variability is a warning. It may replace a pass, but
        // never a fail, and it is left out of reports.
        code = u"VARIABLE_FRAME_RATE"_s;
        status = Status::warn;
        fix = u"Re-encode to a constant frame rate"_s;
    }
    add(finding(Section::video, code, u"Frame rate"_s, value, status, expected, fix, note));
}

// Compares the frame's display size with the one claimed by the file name. A name without a
// plausible size gives no finding, not a pass.
void ComplianceEngine::checkNameSize(qint64 width, qint64 height, Preflight::Section section)
{
    const std::optional<QSize> named = Preflight::sizeInName(m.file.name);
    if (!named)
        return;
    // Written with a plain x, unlike sizeText, because this text is meant to be typed into a file
    // name.
    const QString measured = QString::number(width) % u'x' % QString::number(height);
    QString fix;
    Status status = Status::pass;
    if (named->width() != width || named->height() != height) {
        status = Status::fail;
        // Swapped sides get their own advice: a name with 1080x1920 on a 1920 × 1080 frame
        // suggests "1920x1080" for the name, or an export in 1080 × 1920.
        if (named->width() == height && named->height() == width)
            fix = u"Width and height are swapped: rename to \u2026"_s % measured % u" or re-export in "_s %
                  sizeText(height, width);
        else
            fix = u"Rename the file to \u2026"_s % measured % u", or re-export it in "_s %
                  sizeText(named->width(), named->height()) % u" if the name is right"_s;
    }
    // The name's claim is the value under test here, and the real frame stands as the expectation.
    add(Item{section, u"NAME_SIZE"_s, u"Size in name"_s, sizeText(named->width(), named->height()), status,
             sizeText(width, height) % u" (the real frame)"_s, fix, {}});
}

} // namespace tarnwick
