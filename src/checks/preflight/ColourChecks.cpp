/*
 * Checks the colour tags of a picture against the video rules of a preflight profile and adds a
 * finding for each aspect. Primaries, transfer and matrix are normalised once at the start; the
 * later steps compare those names with the profile's lists and with one another, and also look at
 * picture size and bit depth. No step returns early, so a file can be reported for a wrong tag, a
 * missing one and a contradiction at the same time.
 */
#include "checks/preflight/ComplianceEngine.h"

#include "checks/preflight/ColourTagNames.h"

#include <QStringBuilder>
#include <QStringList>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarnwick {

using Preflight::Item;
using Preflight::Section;
using Preflight::Status;
using Preflight::colourTagName;

namespace {

// Without a rule the result is an empty text, so the finding shows no expectation.
QString displayList(const std::optional<QList<QString>>& names)
{
    QStringList shown;
    for (const QString& name : names.value_or(QList<QString>{}))
        shown.append(colourTagName(name));
    return shown.join(u" / "_s);
}

} // namespace

void ComplianceEngine::checkColour(const Preflight::VideoInfo& video)
{
    const Preflight::ColourInfo& colour = video.colour;
    const std::optional<PreflightProfile::VideoRules>& rules = profile.video;
    // An absent rule and a rule set to false both count as not required.
    const bool tagsRequired = rules && rules->requireColorTags == true;
    const std::optional<QString> primaries = Preflight::normalisedPrimaries(colour.primaries);
    const std::optional<QString> transfer = Preflight::normalisedTransfer(colour.transfer);
    const std::optional<QString> matrix = Preflight::normalisedMatrix(colour.matrix);

    // Primaries.
    {
        const std::optional<QList<QString>> allowed = rules ? rules->primaries : std::nullopt;
        Status status = Status::info;
        QString fix;
        if (allowed) {
            // Missing primaries are a warning at least once the profile lists some, because they
            // can't be compared with the list.
            if (!primaries) {
                status = tagsRequired ? Status::fail : Status::warn;
            } else if (allowed->contains(*primaries)) {
                status = Status::pass;
            } else {
                status = Status::fail;
                // The fix recommends the first entry, so the order of the profile's list matters.
                fix = u"Convert colour to "_s % colourTagName(allowed->first());
            }
        }
        add(finding(Section::colour, u"COLOR_PRIMARIES"_s, u"Primaries"_s, colourTagName(primaries), status, displayList(allowed),
                       fix));
    }

    // Transfer.
    {
        const std::optional<QList<QString>> allowed = rules ? rules->transfer : std::nullopt;
        // Unlike the primaries, a missing transfer stays information here even under a rule; the
        // finding on missing tags below takes it up.
        const Status status = !allowed || !transfer    ? Status::info
                              : allowed->contains(*transfer) ? Status::pass
                                                             : Status::fail;
        add(finding(Section::colour, u"COLOR_TRANSFER"_s, u"Transfer"_s, colourTagName(transfer), status, displayList(allowed)));
    }

    // No rule is consulted for the matrix; it counts in the missing tags and the contradictions
    // below.
    add(finding(Section::colour, u"COLOR_MATRIX"_s, u"Matrix"_s, colourTagName(matrix), Status::info));

    // Missing tags.
    QStringList missing;
    if (!primaries)
        missing.append(u"primaries"_s);
    if (!transfer)
        missing.append(u"transfer"_s);
    if (!matrix)
        missing.append(u"matrix"_s);
    if (!missing.isEmpty()) {
        // The requirement is tested first and so prevails even in a report profile. Otherwise a
        // report gives information and other profiles a warning.
        const Status status = tagsRequired ? Status::fail : profile.isReport() ? Status::info : Status::warn;
        add(finding(Section::colour, u"MISSING_COLOR_TAGS"_s, u"Colour tags"_s, u"missing "_s % missing.join(u", "_s), status, {},
                       u"Tag the export as BT.709 (SDR HD) \u2014 untagged files are guessed differently by every "
                       u"player"_s));
    }

    // Tags that contradict each other.
    QStringList conflicts;
    // The longer side decides, so an upright 1080×1920 picture counts as HD, while 720×576 may
    // carry BT.601. An empty optional equals none of these names, so a missing tag doesn't produce
    // a contradiction between tags.
    if (matrix == u"bt601"_s && std::max(video.displayWidth, video.displayHeight) >= 1280)
        conflicts.append(u"BT.601 matrix on HD/UHD picture"_s);
    if (primaries == u"bt709"_s && (transfer == u"pq"_s || transfer == u"hlg"_s))
        conflicts.append(u"HDR transfer with BT.709 primaries"_s);
    // The tests are independent and may add up: BT.709 primaries with PQ and a BT.2020 matrix
    // collect this note and the one before, joined into one finding.
    if (primaries == u"bt709"_s && matrix == u"bt2020"_s)
        conflicts.append(u"BT.2020 matrix with BT.709 primaries"_s);
    if (primaries == u"bt2020"_s && matrix == u"bt601"_s)
        conflicts.append(u"BT.601 matrix with BT.2020 primaries"_s);
    // Nine bits still count as too few; ten pass.
    if (colour.isHDR && video.bitDepth <= 9)
        conflicts.append(u"HDR transfer in 8-bit"_s);
    if (!conflicts.isEmpty())
        add(finding(Section::colour, u"COLOR_METADATA_CONFLICT"_s, u"Colour tags"_s, conflicts.join(u"; "_s),
                       profile.isReport() ? Status::info : Status::warn, {},
                       u"Re-export with a consistent colour setup (BT.709/BT.709/BT.709 for SDR, BT.2020/PQ/BT.2020 "
                       u"for HDR10)"_s));

    // Range.
    {
        const QString value = !colour.fullRange ? u"untagged (assumed limited)"_s
                              : *colour.fullRange ? u"full"_s
                                                  : u"limited (video)"_s;
        // An untagged range is judged as limited although the value shown says it is assumed: it
        // passes a "limited" rule and fails a "full" one. On a failure the code depends on what
        // the rule asked for, not on the tag.
        const QString range = colour.fullRange == true ? u"full"_s : u"limited"_s;
        if (!rules || !rules->colorRange)
            add(finding(Section::colour, u"COLOR_RANGE"_s, u"Range"_s, value, Status::info));
        else if (*rules->colorRange == range)
            add(finding(Section::colour, u"COLOR_RANGE"_s, u"Range"_s, value, Status::pass, *rules->colorRange));
        else
            add(finding(Section::colour, *rules->colorRange == "limited"_L1 ? u"FULL_RANGE_IN_BROADCAST_MASTER"_s
                                                                : u"LIMITED_RANGE_UNEXPECTED"_s,
                           u"Range"_s, value, Status::fail, *rules->colorRange,
                           u"Export "_s % *rules->colorRange % u"-range video"_s));
    }

    // Dynamic range.
    {
        QString value = u"SDR"_s;
        if (colour.isHDR) {
            value = u"HDR"_s;
            // The light levels are shown as a pair; a file with one of them shows neither.
            if (colour.maxCLL && colour.maxFALL)
                value += u" \u00B7 MaxCLL "_s % QString::number(*colour.maxCLL) % u" \u00B7 MaxFALL "_s %
                         QString::number(*colour.maxFALL);
            value += colour.hasMasteringDisplay ? u" \u00B7 mastering display tagged"_s
                                                : u" \u00B7 no mastering display metadata"_s;
        }
        const std::optional<bool> hdr = rules ? rules->hdr : std::nullopt;
        const QString expected = !hdr ? QString() : *hdr ? u"HDR"_s : u"SDR"_s;
        QString code = u"COLOR_HDR"_s;
        Status status = Status::info;
        QString fix;
        // False without a rule, so a profile silent on dynamic range gets no failure here.
        const bool mismatch = hdr && *hdr != colour.isHDR;
        if (hdr)
            status = mismatch ? Status::fail : Status::pass;
        if (mismatch)
            fix = *hdr ? u"Deliver an HDR grade"_s
                       : u"Deliver an SDR version \u2014 HDR looks washed out on SDR pipelines"_s;
        // Replaces the status set above: an HDR file under an HDR rule passes first, then drops to
        // a warning if MaxCLL or the mastering display is missing. A mismatch is excluded so that
        // its failure and fix are not overwritten by this milder finding.
        if (colour.isHDR && (!colour.hasMasteringDisplay || !colour.maxCLL) && !profile.isReport() && !mismatch) {
            code = u"HDR_METADATA_MISSING"_s;
            status = Status::warn;
            fix = u"Add mastering display and content light level metadata"_s;
        }
        add(finding(Section::colour, code, u"Dynamic range"_s, value, status, expected, fix));
    }
}

} // namespace tarnwick
