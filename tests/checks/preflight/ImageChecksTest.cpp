/*
 * Checks the findings about a still image: format, size, dimensions, print resolution, colour,
 * profile, depth, transparency and what the metadata gives away. Each test starts from the same
 * plain photo, sets the fields it is about and runs the image check alone with a JSON profile. One
 * helper returns the findings in order and another picks one by its code, so most tests compare a
 * single finding, often as a whole. The last test runs the complete engine to fix where the image
 * findings stand.
 */
#include "checks/preflight/ComplianceEngine.h"
#include "support/PreflightFindings.h"
#include "support/PreflightSets.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using Preflight::Item;
using Preflight::Measurements;
using Preflight::Section;
using Preflight::Status;

// A plain photo: an RGB JPEG without profile, alpha, orientation, camera or
// location.
Measurements photo(qint64 width, qint64 height, std::optional<double> dpi = std::nullopt)
{
    Measurements set(Preflight::Kind::image);
    set.file.name = u"photo.jpg"_s;
    set.file.ext = u"jpg"_s;
    set.file.container = u"JPEG"_s;
    set.file.sizeBytes = 4'000'000;
    Preflight::ImageInfo image;
    image.format = u"JPEG"_s;
    image.width = width;
    image.height = height;
    image.dpi = dpi;
    image.colourModel = u"RGB"_s;
    set.image = image;
    return set;
}

// The check takes the image itself and the lambda dereferences the optional, so the set must hold
// an image. Sets made by photo() do.
QList<Item> imageFindings(const Measurements& set, const QByteArray& profile)
{
    return test::groupFindings(set, profile, Section::image,
                               [&](ComplianceEngine& engine) { engine.checkImage(*engine.m.image); });
}

// A missing finding is reported by its code, and the caller then gets an empty Item. Its
// comparisons fail too, but nothing is read from an empty optional.
Item imageFinding(const Measurements& set, const QByteArray& profile, const QString& code)
{
    const std::optional<Item> found = test::onlyFinding(imageFindings(set, profile), &Item::code, code);
    EXPECT_TRUE(found) << code.toStdString();
    return found.value_or(Item{});
}

// Without rules nothing is judged, so each status is information and no expected text appears. The
// eight codes are the ones that a photo without orientation, camera or location gives, in their
// fixed order. IMAGE_PROFILE_MISSING is among them as the code of the profile line, even though no
// rule asks for a profile.
TEST(ImageChecksTest, APlainPhotoWithoutRulesIsReportedInOrderAsInformation)
{
    Measurements set = photo(4000, 3000);
    set.image->frames = 4;
    const QList<Item> items = imageFindings(set, R"({"id": "x"})");
    QStringList codes;
    for (const Item& item : items) {
        codes.append(item.code);
        EXPECT_EQ(item.status, Status::info) << item.code.toStdString();
        EXPECT_TRUE(item.expected.isEmpty()) << item.code.toStdString();
    }
    EXPECT_EQ(codes, (QStringList{u"IMAGE_FORMAT"_s, u"IMAGE_FILE_SIZE"_s, u"IMAGE_DIMENSIONS"_s,
                                  u"IMAGE_RESOLUTION"_s, u"IMAGE_COLOR_MODEL"_s, u"IMAGE_PROFILE_MISSING"_s,
                                  u"IMAGE_BIT_DEPTH"_s, u"IMAGE_ALPHA"_s}));
    EXPECT_EQ(items.at(0), (Item{Section::image, u"IMAGE_FORMAT"_s, u"Format"_s, u"JPEG"_s, Status::info, {}, {},
                                 u"4 frames"_s}));
    EXPECT_EQ(items.at(1).value, u"4 MB"_s);
    EXPECT_EQ(items.at(2).value, u"4000 \u00D7 3000 px"_s);
    // 4000 × 3000 is 12,000,000 pixels, hence 12.0 MP, and the sides reduce to 4:3.
    EXPECT_EQ(items.at(2).note, u"4:3 \u00B7 12.0 MP"_s);
    EXPECT_EQ(items.at(3).value, u"not set"_s);
    EXPECT_EQ(items.at(5).value, u"none"_s);
    EXPECT_EQ(items.at(6).value, u"8-bit per channel"_s);
    EXPECT_EQ(items.at(7).value, u"none"_s);

    // A single frame is the ordinary case and gets no note; only the four frames above were worth
    // one.
    set.image->frames = 1;
    EXPECT_TRUE(imageFinding(set, R"({"id": "x"})", u"IMAGE_FORMAT"_s).note.isEmpty());
    // A well-known size also gets its name between the ratio and the pixels: 3840 × 2160 is
    // 8,294,400 pixels, 8.3 MP.
    EXPECT_EQ(imageFinding(photo(3840, 2160), R"({"id": "x"})", u"IMAGE_DIMENSIONS"_s).note,
              u"16:9 \u00B7 UHD 4K \u00B7 8.3 MP"_s);
}

// Below half the minimum fails, from half up to the minimum warns, and the minimum itself passes:
// with 300 dpi, 72 fails, 150 and 200 warn. The note is the printed size, pixels ÷ dpi × 25.4, so
// 3000 px at 72 dpi are 1058 mm. The real value is judged, not its text: 299.5 is shown as 300 dpi
// and still warns. Without a dpi tag the size at 72 dpi moves into the fix and the note stays
// empty.
TEST(ImageChecksTest, TheResolutionForPrintIsJudgedAgainstTheMinimumAndItsHalf)
{
    const QByteArray print = R"({"id": "x", "image": {"minDPI": 300}})";
    const struct {
        std::optional<double> dpi;
        Status status;
        QString value;
        QString fix;
        QString note;
    } table[] = {
        {72, Status::fail, u"72 dpi"_s, u"Too low for print \u2014 use a larger source or reduce the physical size"_s,
         u"1058 mm \u00D7 706 mm"_s},
        {200, Status::warn, u"200 dpi"_s,
         u"Below 300 dpi \u2014 acceptable for large formats viewed from a distance"_s, u"381 mm \u00D7 254 mm"_s},
        {150, Status::warn, u"150 dpi"_s,
         u"Below 300 dpi \u2014 acceptable for large formats viewed from a distance"_s, u"508 mm \u00D7 339 mm"_s},
        {300, Status::pass, u"300 dpi"_s, {}, u"254 mm \u00D7 169 mm"_s},
        {299.5, Status::warn, u"300 dpi"_s,
         u"Below 300 dpi \u2014 acceptable for large formats viewed from a distance"_s, u"254 mm \u00D7 170 mm"_s},
        {std::nullopt, Status::warn, u"not set"_s,
         u"Set the dpi tag \u2014 printers assume 72 dpi (1058 mm \u00D7 706 mm)"_s, {}},
    };
    for (const auto& row : table) {
        // The value is no unique label, as 300 and 299.5 both show "300 dpi"; the status in the
        // failed comparison tells those rows apart.
        SCOPED_TRACE(row.value.toStdString());
        const Item item = imageFinding(photo(3000, 2000, row.dpi), print, u"IMAGE_RESOLUTION"_s);
        EXPECT_EQ(item, (Item{Section::image, u"IMAGE_RESOLUTION"_s, u"Resolution"_s, row.value, row.status,
                              u"\u2265 300 dpi"_s, row.fix, row.note}));
    }
    // An image section without a minimum judges nothing, but the printed size is still worked out.
    const Item free = imageFinding(photo(3000, 2000, 72), R"({"id": "x", "image": {}})", u"IMAGE_RESOLUTION"_s);
    EXPECT_EQ(free.status, Status::info);
    EXPECT_EQ(free.note, u"1058 mm \u00D7 706 mm"_s);
    EXPECT_EQ(imageFinding(photo(3000, 2000, 72), R"({"id": "x", "image": {"minDPI": 299.9}})",
                           u"IMAGE_RESOLUTION"_s).expected,
              u"\u2265 299 dpi"_s)
        << "the minimum is cut to a whole number in its text";
}

// The bytes decide and not the text: 20,000,001 bytes fail although value and limit both read 20
// MB, and exactly 20,000,000 pass.
TEST(ImageChecksTest, TheFileSizeIsJudgedInMegabytesOfAMillionBytes)
{
    const QByteArray rules = R"({"id": "x", "image": {"maxSizeMB": 20}})";
    Measurements set = photo(100, 100);
    set.file.sizeBytes = 20'000'001;
    EXPECT_EQ(imageFinding(set, rules, u"IMAGE_FILE_SIZE"_s),
              (Item{Section::image, u"IMAGE_FILE_SIZE"_s, u"Size"_s, u"20 MB"_s, Status::fail, u"\u2264 20 MB"_s,
                    u"Re-save at lower quality or smaller size \u2014 platforms recompress or reject"_s, {}}));
    set.file.sizeBytes = 20'000'000;
    const Item within = imageFinding(set, rules, u"IMAGE_FILE_SIZE"_s);
    EXPECT_EQ(within.status, Status::pass);
    EXPECT_TRUE(within.fix.isEmpty());
    // The limit is cut to a whole number in its text, so 20.9 shows as 20. Only that text is
    // compared here.
    EXPECT_EQ(imageFinding(set, R"({"id": "x", "image": {"maxSizeMB": 20.9}})", u"IMAGE_FILE_SIZE"_s).expected,
              u"\u2264 20 MB"_s);
}

// The two rules behave differently when they are met. A minimum for the short side gives a pass
// and shows what was expected, while a maximum for the long side leaves the finding as information
// with no expected text until it is exceeded. Exactly 1080 px on the short side is enough.
TEST(ImageChecksTest, TheShortSideHasAMinimumAndTheLongSideAMaximum)
{
    const QByteArray shortRule = R"({"id": "x", "image": {"minShortSide": 1080}})";
    const Item passes = imageFinding(photo(1920, 1080), shortRule, u"IMAGE_DIMENSIONS"_s);
    EXPECT_EQ(passes.status, Status::pass);
    EXPECT_EQ(passes.expected, u"short side \u2265 1080 px"_s);
    const Item fails = imageFinding(photo(1920, 1079), shortRule, u"IMAGE_DIMENSIONS"_s);
    EXPECT_EQ(fails.status, Status::fail);
    EXPECT_EQ(fails.fix, u"Export at least 1080 px on the short side"_s);

    const QByteArray longRule = R"({"id": "x", "image": {"maxLongSide": 8192}})";
    const Item within = imageFinding(photo(4000, 3000), longRule, u"IMAGE_DIMENSIONS"_s);
    EXPECT_EQ(within.status, Status::info);
    EXPECT_TRUE(within.expected.isEmpty());
    const Item over = imageFinding(photo(9000, 6000), longRule, u"IMAGE_DIMENSIONS"_s);
    EXPECT_EQ(over.status, Status::fail);
    EXPECT_EQ(over.expected, u"long side \u2264 8192 px"_s);
    EXPECT_EQ(over.fix, u"Downscale \u2014 oversized images are recompressed badly"_s);

    // Both rules are broken here, with 1000 below 1080 and 9000 above 8192, but there is only one
    // expected text to show.
    const Item both = imageFinding(photo(9000, 1000), R"({"id": "x", "image": {"minShortSide": 1080, "maxLongSide": 8192}})",
                                   u"IMAGE_DIMENSIONS"_s);
    EXPECT_EQ(both.expected, u"long side \u2264 8192 px"_s) << "the long side has the last word";
    EXPECT_EQ(both.status, Status::fail);
}

// A list of colour models is looked at first, and sRGBOnly counts only without one: RGB with a
// Display P3 profile passes the list ["RGB"] though sRGBOnly is set. Under sRGBOnly alone, CMYK
// fails, an RGB image with a profile other than sRGB warns, and RGB with no profile passes. The
// list appears in the expected text as it is written, unlike the containers of a file, which are
// put in capitals.
TEST(ImageChecksTest, TheColourModelAndProfileAreJudgedByTheListOrBySrgbAlone)
{
    const struct {
        // Names the row in a failure's trace, since the rules and values alone repeat between
        // rows.
        const char* what;
        QString model;
        std::optional<QString> profile;
        QByteArray rules;
        Status status;
        QString value;
        QString expected;
        QString fix;
    } table[] = {
        {"RGB where CMYK is asked", u"RGB"_s, std::nullopt, R"({"id": "x", "image": {"colorModel": ["CMYK"]}})",
         Status::fail, u"RGB"_s, u"CMYK"_s, u"Convert CMYK yourself \u2014 the printer's automatic conversion is unpredictable"_s},
        {"CMYK in the list", u"CMYK"_s, u"ISO Coated v2"_s, R"({"id": "x", "image": {"colorModel": ["CMYK", "Gray"]}})",
         Status::pass, u"CMYK \u00B7 ISO Coated v2"_s, u"CMYK / Gray"_s, {}},
        {"Display P3 under sRGB only", u"RGB"_s, u"Display P3"_s, R"({"id": "x", "image": {"sRGBOnly": true}})",
         Status::warn, u"RGB \u00B7 Display P3"_s, u"sRGB"_s,
         u"Convert to sRGB \u2014 Display P3 shifts where profiles are ignored"_s},
        {"sRGB profile under sRGB only", u"RGB"_s, u"sRGB IEC61966-2.1"_s, R"({"id": "x", "image": {"sRGBOnly": true}})",
         Status::pass, u"RGB \u00B7 sRGB IEC61966-2.1"_s, u"sRGB"_s, {}},
        {"no profile under sRGB only", u"RGB"_s, std::nullopt, R"({"id": "x", "image": {"sRGBOnly": true}})",
         Status::pass, u"RGB"_s, u"sRGB"_s, {}},
        {"CMYK under sRGB only", u"CMYK"_s, std::nullopt, R"({"id": "x", "image": {"sRGBOnly": true}})",
         Status::fail, u"CMYK"_s, u"sRGB"_s, u"Browsers and phones mangle CMYK \u2014 convert to sRGB"_s},
        {"the list before sRGB only", u"RGB"_s, u"Display P3"_s,
         R"({"id": "x", "image": {"colorModel": ["RGB"], "sRGBOnly": true}})", Status::pass, u"RGB \u00B7 Display P3"_s,
         u"RGB"_s, {}},
        {"image rules without either", u"Gray"_s, std::nullopt, R"({"id": "x", "image": {"sRGBOnly": false}})",
         Status::info, u"Gray"_s, {}, {}},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.what);
        Measurements set = photo(100, 100);
        set.image->colourModel = row.model;
        set.image->profileName = row.profile;
        EXPECT_EQ(imageFinding(set, row.rules, u"IMAGE_COLOR_MODEL"_s),
                  (Item{Section::image, u"IMAGE_COLOR_MODEL"_s, u"Colour"_s, row.value, row.status, row.expected,
                        row.fix, {}}));
    }
}

// The same strict rules run twice, first on the plain photo, where only the missing profile fails,
// and then on one with a profile, 16 bits and alpha, where the results are reversed. The codes do
// not change with the result: a profile that is there still reports under IMAGE_PROFILE_MISSING,
// now as a pass with its name.
TEST(ImageChecksTest, ProfileDepthAndAlphaRules)
{
    Measurements set = photo(100, 100);
    const QByteArray strict = R"({"id": "x", "image": {"requireProfile": true, "maxBitDepth": 8, "alphaAllowed": false}})";
    EXPECT_EQ(imageFinding(set, strict, u"IMAGE_PROFILE_MISSING"_s),
              (Item{Section::image, u"IMAGE_PROFILE_MISSING"_s, u"ICC profile"_s, u"none"_s, Status::fail, {},
                    u"Embed the profile \u2014 the press cannot know your intended colours"_s, {}}));
    // The photo leaves the depth at its default of 8, which meets a maximum of 8, so the limit is
    // inclusive.
    EXPECT_EQ(imageFinding(set, strict, u"IMAGE_BIT_DEPTH"_s).status, Status::pass);
    EXPECT_EQ(imageFinding(set, strict, u"IMAGE_BIT_DEPTH"_s).expected, u"\u2264 8-bit"_s);
    EXPECT_EQ(imageFinding(set, strict, u"IMAGE_ALPHA"_s).status, Status::pass);

    set.image->profileName = u"Adobe RGB (1998)"_s;
    set.image->depth = 16;
    set.image->hasAlpha = true;
    const Item profile = imageFinding(set, strict, u"IMAGE_PROFILE_MISSING"_s);
    EXPECT_EQ(profile.status, Status::pass);
    EXPECT_EQ(profile.value, u"Adobe RGB (1998)"_s);
    // Too much depth is only a warning without any severity map, while the missing profile and the
    // forbidden alpha channel are failures.
    EXPECT_EQ(imageFinding(set, strict, u"IMAGE_BIT_DEPTH"_s),
              (Item{Section::image, u"IMAGE_BIT_DEPTH"_s, u"Bit depth"_s, u"16-bit per channel"_s, Status::warn,
                    u"\u2264 8-bit"_s, u"Export 8-bit yourself; web pipelines drop depth badly"_s, {}}));
    // The advice is a fixed text. It says 8-bit even under a limit of 10.
    EXPECT_EQ(imageFinding(set, R"({"id": "x", "image": {"maxBitDepth": 10}})", u"IMAGE_BIT_DEPTH"_s).fix,
              u"Export 8-bit yourself; web pipelines drop depth badly"_s);
    EXPECT_EQ(imageFinding(set, strict, u"IMAGE_ALPHA"_s),
              (Item{Section::image, u"IMAGE_ALPHA"_s, u"Transparency"_s, u"alpha channel"_s, Status::fail, {},
                    u"Flatten onto the background colour"_s, {}}));
    // Allowing alpha is not a rule that can be met, so the finding stays information; only
    // forbidding it leads to a pass or a failure.
    EXPECT_EQ(imageFinding(set, R"({"id": "x", "image": {"alphaAllowed": true}})", u"IMAGE_ALPHA"_s).status,
              Status::info);
}

// The orientation tag has three outcomes: a warning when no rule mentions it, a failure when the
// profile forbids it, and plain information under the profile with the id "report". Camera and
// location are information by default, and only the location has a rule here that can make it
// fail.
TEST(ImageChecksTest, OrientationCameraAndLocationAppearOnlyWhenTheFileHasThem)
{
    Measurements set = photo(100, 100);
    set.image->orientation = 6;
    set.image->camera = u"Canon EOS R5"_s;
    set.image->dateTaken = u"2024:05:01 10:20:30"_s;
    set.image->hasGPS = true;
    const QString turnFix = u"Bake the rotation into the pixels \u2014 some tools ignore the tag"_s;
    EXPECT_EQ(imageFinding(set, R"({"id": "x"})", u"IMAGE_ORIENTATION_TAG"_s),
              (Item{Section::image, u"IMAGE_ORIENTATION_TAG"_s, u"Orientation"_s, u"EXIF 6"_s, Status::warn, {},
                    turnFix, {}}));
    EXPECT_EQ(imageFinding(set, R"({"id": "report"})", u"IMAGE_ORIENTATION_TAG"_s).status, Status::info);
    EXPECT_EQ(imageFinding(set, R"({"id": "report", "severity": {"IMAGE_ORIENTATION_TAG": "error"}})",
                           u"IMAGE_ORIENTATION_TAG"_s).status,
              Status::info)
        << "the report-only profile leaves the severity map out";
    EXPECT_EQ(imageFinding(set, R"({"id": "x", "image": {"orientationTagAllowed": false}})",
                           u"IMAGE_ORIENTATION_TAG"_s).status,
              Status::fail);
    // The date the picture was taken has no finding of its own here; it is the note of the camera.
    EXPECT_EQ(imageFinding(set, R"({"id": "x"})", u"IMAGE_CAMERA"_s),
              (Item{Section::image, u"IMAGE_CAMERA"_s, u"Camera"_s, u"Canon EOS R5"_s, Status::info, {}, {},
                    u"2024:05:01 10:20:30"_s}));
    EXPECT_EQ(imageFinding(set, R"({"id": "x"})", u"IMAGE_GPS"_s),
              (Item{Section::image, u"IMAGE_GPS"_s, u"Location"_s, u"GPS coordinates embedded"_s, Status::info, {},
                    {}, {}}));
    EXPECT_EQ(imageFinding(set, R"({"id": "x", "image": {"gpsAllowed": false}})", u"IMAGE_GPS"_s),
              (Item{Section::image, u"IMAGE_GPS"_s, u"Location"_s, u"GPS coordinates embedded"_s, Status::fail, {},
                    u"Strip metadata before publishing \u2014 reveals where it was shot"_s, {}}));
    EXPECT_EQ(imageFinding(set, R"({"id": "x", "severity": {"IMAGE_GPS": "warning"}, "image": {"gpsAllowed": false}})",
                           u"IMAGE_GPS"_s).status,
              Status::warn)
        << "a failure passes through the severity map";

    // A photo without these fields gives no such findings at all, rather than ones that say "none"
    // as the profile and alpha do.
    const QList<Item> plain = imageFindings(photo(100, 100), R"({"id": "x"})");
    for (const QString& code : {u"IMAGE_ORIENTATION_TAG"_s, u"IMAGE_CAMERA"_s, u"IMAGE_GPS"_s})
        EXPECT_FALSE(test::onlyFinding(plain, &Item::code, code)) << code.toStdString();
}

// The name promises 1080 × 1920 and the picture is 1920 × 1080, so the sides match only when
// exchanged. The finding must be filed under the image section, because the helper asks for that
// group. Only the start of the advice is fixed, which leaves the rest of its wording free.
TEST(ImageChecksTest, ASizeInTheNameIsCheckedInTheImageSection)
{
    Measurements set = photo(1920, 1080);
    set.file.name = u"banner_1080x1920.jpg"_s;
    const Item named = imageFinding(set, R"({"id": "x"})", u"NAME_SIZE"_s);
    EXPECT_EQ(named.section, Section::image);
    EXPECT_EQ(named.status, Status::fail);
    EXPECT_TRUE(named.fix.startsWith(u"Width and height are swapped"_s)) << named.fix.toStdString();
}

// The alpha finding comes last only because this photo has no orientation, camera or location, and
// no size in its name. Adding one of them to photo() could change the last code.
TEST(ImageChecksTest, TheEngineJudgesAStillImageLast)
{
    ComplianceEngine engine{photo(1000, 800), PreflightProfile::fromJson(R"({"id": "x"})"), {}};
    engine.run();
    // The list has to hold something before last() is called on it, so an empty result ends the
    // test here.
    ASSERT_FALSE(engine.items.isEmpty());
    EXPECT_EQ(engine.items.last().section, Section::image);
    EXPECT_EQ(engine.items.last().code, u"IMAGE_ALPHA"_s);
}

} // namespace
} // namespace tarnwick
