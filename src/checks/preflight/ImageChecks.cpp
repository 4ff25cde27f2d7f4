/*
 * Checks a still image against the image rules of the profile, one property after another: format,
 * file size, dimensions, name, print resolution, colour, ICC profile, bit depth, transparency,
 * orientation, camera and location. The steps are independent of each other and each adds its own
 * finding, so one failure does not hide the next. A property without a rule is mostly reported as
 * info. Orientation, camera and location are left out when the image has nothing to report there.
 */
#include "checks/preflight/ComplianceEngine.h"

#include "checks/preflight/PreflightLabels.h"
#include "checks/preflight/PreflightNumbers.h"
#include "core/files/FileFormatting.h"
#include "platform/text/FixedDecimals.h"

#include <QStringBuilder>
#include <QStringList>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace tarnwick {

using Preflight::Section;
using Preflight::Status;

namespace {

// A rule's real number cut to a whole number for its expected text; one
// that has no whole number (not finite, past 64 bits) is written rounded.
QString wholeText(double value)
{
    // The fallback keeps an extreme limit readable in the expected text instead of dropping it;
    // the checks themselves compare the real number, not this text.
    const std::optional<qint64> whole = Preflight::wholeNumber(value);
    return whole ? QString::number(*whole) : fixedDecimals(value, 0);
}

QString printedSize(const Preflight::ImageInfo& image, double dpi)
{
    // Pixels divided by dots per inch give inches, which are then written in millimetres: 720
    // pixels at 72 dpi are 10 inches, or 254 mm. The dpi must therefore be above zero, which both
    // callers ensure.
    return Preflight::millimetres(image.width, dpi) % u" \u00D7 "_s % Preflight::millimetres(image.height, dpi);
}

} // namespace

void ComplianceEngine::checkImage(const Preflight::ImageInfo& image)
{
    // Both levels are optional: the profile may have no image rules at all, and each rule inside
    // them may be unset. That is why the steps below test `rules` before they look at a field.
    const std::optional<PreflightProfile::ImageRules>& rules = profile.image;

    // The frame count is noted from two frames on, so an ordinary still carries no note.
    add(finding(Section::image, u"IMAGE_FORMAT"_s, u"Format"_s, image.format, Status::info, {}, {},
                image.frames >= 2 ? QString::number(image.frames) % u" frames"_s : QString()));

    // Size.
    const QString size = formatBytes(m.file.sizeBytes);
    if (!rules || !rules->maxSizeMB) {
        add(finding(Section::image, u"IMAGE_FILE_SIZE"_s, u"Size"_s, size, Status::info));
    } else {
        const double limit = *rules->maxSizeMB;
        // Decimal megabytes, with the limit itself allowed: 5,000,000 bytes against a limit of 5
        // is not over.
        const bool over = double(m.file.sizeBytes) / 1'000'000 > limit;
        add(finding(Section::image, u"IMAGE_FILE_SIZE"_s, u"Size"_s, size, over ? Status::fail : Status::pass,
                    u"\u2264 "_s % wholeText(limit) % u" MB"_s,
                    over ? u"Re-save at lower quality or smaller size \u2014 platforms recompress or reject"_s
                         : QString()));
    }

    // Dimensions.
    {
        // The note gathers the aspect, the size class when there is one, and the megapixels. Both
        // sides are turned into doubles before they are multiplied, so the product cannot overflow
        // an integer; 6000 × 4000 gives 24.0 MP.
        QString note = Preflight::aspectLabel(image.width, image.height);
        if (const std::optional<QString> sizeClass = Preflight::resolutionClass(image.width, image.height))
            note += u" \u00B7 "_s % *sizeClass;
        note += u" \u00B7 "_s % fixedDecimals(double(image.width) * double(image.height) / 1'000'000, 1) % u" MP"_s;
        const QString value = QString::number(image.width) % u" \u00D7 "_s % QString::number(image.height) % u" px"_s;
        Status status = Status::info;
        QString expected;
        QString fix;
        if (rules && rules->minShortSide) {
            const qint64 minimum = *rules->minShortSide;
            expected = u"short side \u2265 "_s % QString::number(minimum) % u" px"_s;
            // Taking the smaller side makes the rule independent of portrait or landscape: with a
            // minimum of 1080, both 1920 × 1080 and 1080 × 1920 pass.
            const bool tooShort = std::min(image.width, image.height) < minimum;
            status = tooShort ? Status::fail : Status::pass;
            if (tooShort)
                fix = u"Export at least "_s % QString::number(minimum) % u" px on the short side"_s;
        }
        if (rules && rules->maxLongSide && std::max(image.width, image.height) > *rules->maxLongSide) {
            // A broken long side replaces the short side's verdict, expected text and fix, because
            // the finding has room for one of each. With a minimum of 1080 and a maximum of 4096,
            // an image of 5000 × 1000 breaks both rules and is reported for its long side. An
            // image within the maximum leaves the values above as they are.
            expected = u"long side \u2264 "_s % QString::number(*rules->maxLongSide) % u" px"_s;
            status = Status::fail;
            fix = u"Downscale \u2014 oversized images are recompressed badly"_s;
        }
        add(finding(Section::image, u"IMAGE_DIMENSIONS"_s, u"Dimensions"_s, value, status, expected, fix, note));
    }

    checkNameSize(image.width, image.height, Section::image);

    // Resolution.
    {
        // Copied out of the rules so that the branches below need to test one optional, whether
        // the profile has no image rules or just no minimum.
        const std::optional<double> minimum = rules ? rules->minDPI : std::nullopt;
        const QString expected = minimum ? u"\u2265 "_s % wholeText(*minimum) % u" dpi"_s : QString();
        // A stored dpi of zero or less is treated like a missing one; it would also make the
        // printed size meaningless.
        if (image.dpi && *image.dpi > 0) {
            const double dpi = *image.dpi;
            // Rounding is for display; the comparisons below use the dpi as measured.
            const QString value = wholeText(std::round(dpi)) % u" dpi"_s;
            const QString note = printedSize(image, dpi);
            if (!minimum) {
                add(finding(Section::image, u"IMAGE_RESOLUTION"_s, u"Resolution"_s, value, Status::info, {}, {},
                            note));
            } else if (dpi >= *minimum) {
                // The three bands are the minimum and above, half the minimum up to it, and below
                // half. With a minimum of 300, 300 passes, 150 warns and 149 fails.
                add(finding(Section::image, u"IMAGE_RESOLUTION"_s, u"Resolution"_s, value, Status::pass, expected,
                            {}, note));
            } else if (dpi >= *minimum / 2) {
                add(finding(Section::image, u"IMAGE_RESOLUTION"_s, u"Resolution"_s, value, Status::warn, expected,
                            u"Below "_s % fixedDecimals(*minimum, 0) %
                                u" dpi \u2014 acceptable for large formats viewed from a distance"_s,
                            note));
            } else {
                add(finding(Section::image, u"IMAGE_RESOLUTION"_s, u"Resolution"_s, value, Status::fail, expected,
                            u"Too low for print \u2014 use a larger source or reduce the physical size"_s, note));
            }
        } else if (!minimum) {
            add(finding(Section::image, u"IMAGE_RESOLUTION"_s, u"Resolution"_s, u"not set"_s, Status::info));
        } else {
            // A missing tag warns rather than fails, since the pixels may still be sufficient. The
            // text shows what size the image would print at if 72 dpi were assumed.
            add(finding(Section::image, u"IMAGE_RESOLUTION"_s, u"Resolution"_s, u"not set"_s, Status::warn, expected,
                        u"Set the dpi tag \u2014 printers assume 72 dpi ("_s % printedSize(image, 72) % u")"_s));
        }
    }

    // Colour model and profile.
    {
        // The value joins the colour model with the profile name, but the checks below look at the
        // two separately.
        QString value = image.colourModel;
        if (image.profileName)
            value += u" \u00B7 "_s % *image.profileName;
        // An empty list of models names none to convert to: it counts as
        // no such rule.
        const bool modelRule = rules && rules->colorModel && !rules->colorModel->isEmpty();
        // A list of models takes precedence: when it names at least one, the sRGB rule is not
        // looked at.
        if (modelRule) {
            const QList<QString>& models = *rules->colorModel;
            // The comparison is exact, including case, so the profile must spell the models the
            // way the measurements do. The first model listed is the one the fix tells the user to
            // convert to, so the order of the list matters.
            const bool allowed = models.contains(image.colourModel);
            add(finding(Section::image, u"IMAGE_COLOR_MODEL"_s, u"Colour"_s, value,
                        allowed ? Status::pass : Status::fail, QStringList(models).join(u" / "_s),
                        allowed ? QString()
                                : u"Convert "_s % models.first() %
                                      u" yourself \u2014 the printer's automatic conversion is unpredictable"_s));
        } else if (rules && rules->sRGBOnly == true) {
            // CMYK is tested before the profile name, so it fails whatever profile is embedded.
            if (image.colourModel == u"CMYK"_s) {
                add(finding(Section::image, u"IMAGE_COLOR_MODEL"_s, u"Colour"_s, value, Status::fail, u"sRGB"_s,
                            u"Browsers and phones mangle CMYK \u2014 convert to sRGB"_s));
            } else if (image.profileName && !image.profileName->toLower().contains(u"srgb"_s)) {
                // Any profile whose name lacks "srgb", in whatever case, gets a warning: "Display
                // P3" warns while "sRGB IEC61966-2.1" passes. An image without a profile does not
                // come here and passes below.
                add(finding(Section::image, u"IMAGE_COLOR_MODEL"_s, u"Colour"_s, value, Status::warn, u"sRGB"_s,
                            u"Convert to sRGB \u2014 "_s % *image.profileName % u" shifts where profiles are ignored"_s));
            } else {
                add(finding(Section::image, u"IMAGE_COLOR_MODEL"_s, u"Colour"_s, value, Status::pass, u"sRGB"_s));
            }
        } else {
            add(finding(Section::image, u"IMAGE_COLOR_MODEL"_s, u"Colour"_s, value, Status::info));
        }
    }

    // ICC profile.
    {
        // The code stays the same for a pass, a failure and plain information, so the severity map
        // has a single key for this property.
        const QString value = image.profileName.value_or(u"none"_s);
        if (rules && rules->requireProfile == true)
            add(finding(Section::image, u"IMAGE_PROFILE_MISSING"_s, u"ICC profile"_s, value,
                        image.profileName ? Status::pass : Status::fail, {},
                        image.profileName ? QString()
                                          : u"Embed the profile \u2014 the press cannot know your intended colours"_s));
        else
            add(finding(Section::image, u"IMAGE_PROFILE_MISSING"_s, u"ICC profile"_s, value, Status::info));
    }

    // Bit depth.
    {
        // The depth is counted per channel, not per pixel.
        const QString value = QString::number(image.depth) % u"-bit per channel"_s;
        if (!rules || !rules->maxBitDepth) {
            add(finding(Section::image, u"IMAGE_BIT_DEPTH"_s, u"Bit depth"_s, value, Status::info));
        } else {
            // Too much depth is a warning, not a failure. With a maximum of 8, a 16-bit image
            // warns and an 8-bit one passes.
            const bool deeper = image.depth > *rules->maxBitDepth;
            add(finding(Section::image, u"IMAGE_BIT_DEPTH"_s, u"Bit depth"_s, value,
                        deeper ? Status::warn : Status::pass,
                        u"\u2264 "_s % QString::number(*rules->maxBitDepth) % u"-bit"_s,
                        deeper ? u"Export 8-bit yourself; web pipelines drop depth badly"_s : QString()));
        }
    }

    // Transparency.
    {
        // An explicit false is needed to forbid transparency; an unset rule leaves the finding as
        // info.
        const QString value = image.hasAlpha ? u"alpha channel"_s : u"none"_s;
        if (rules && rules->alphaAllowed == false)
            add(finding(Section::image, u"IMAGE_ALPHA"_s, u"Transparency"_s, value,
                        image.hasAlpha ? Status::fail : Status::pass, {},
                        image.hasAlpha ? u"Flatten onto the background colour"_s : QString()));
        else
            add(finding(Section::image, u"IMAGE_ALPHA"_s, u"Transparency"_s, value, Status::info));
    }

    // Orientation 1 is the EXIF value for an image stored upright, so it needs no finding.
    if (image.orientation != 1) {
        // An explicit ban is tested first and so fails even under a report profile; without one, a
        // report informs and other profiles warn.
        const Status status = rules && rules->orientationTagAllowed == false ? Status::fail
                              : profile.isReport()                          ? Status::info
                                                                            : Status::warn;
        add(finding(Section::image, u"IMAGE_ORIENTATION_TAG"_s, u"Orientation"_s,
                    u"EXIF "_s % QString::number(image.orientation), status, {},
                    u"Bake the rotation into the pixels \u2014 some tools ignore the tag"_s));
    }

    // The date taken travels as the note of the camera finding and has no finding of its own.
    if (image.camera)
        add(finding(Section::image, u"IMAGE_CAMERA"_s, u"Camera"_s, *image.camera, Status::info, {}, {},
                    image.dateTaken.value_or(QString())));

    if (image.hasGPS) {
        // Embedded coordinates are mentioned even when no rule forbids them; an explicit false
        // turns the mention into a failure.
        const bool forbidden = rules && rules->gpsAllowed == false;
        add(finding(Section::image, u"IMAGE_GPS"_s, u"Location"_s, u"GPS coordinates embedded"_s,
                    forbidden ? Status::fail : Status::info, {},
                    forbidden ? u"Strip metadata before publishing \u2014 reveals where it was shot"_s : QString()));
    }
}

} // namespace tarnwick
