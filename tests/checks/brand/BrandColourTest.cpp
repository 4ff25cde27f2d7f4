/*
 * Checks how brand colours, names and logos are worked out, from colour text to Lab values and
 * distances, CMYK inks, comparison keys for names, and the lists and summary a guide derives from
 * its contents. The colour part is tested twice over: against fixed figures, and against LittleCMS
 * through LcmsLab, which holds a context and a transform for its lifetime. Most checks are tables
 * of input and expected result, with rows placed on both sides of a limit so that a shifted
 * threshold shows. The tests share no state, but within the guide tests the same object is
 * refilled between checks, so there the order of the statements matters.
 */
#include "checks/brand/BaseFamily.h"
#include "checks/brand/BrandGuide.h"
#include "GuideColours.h"

#include <gtest/gtest.h>

#include <lcms2.h>

#include <cmath>
#include <memory>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using test::colour;
using test::hexesOf;

// One row of the Lab table. The text is held as UTF-8 bytes because one row uses full-width
// digits, and a tolerance of 0 demands the exact figure.
struct LabCase {
    const char* hex;
    std::optional<BrandGuide::Lab> expected;  // none: the text has no Lab
    double tolerance;
};

TEST(BrandColourTest, LabOfAHexColour)
{
    // Blanks round the text, lower case and a missing # are accepted. The rejected rows keep the
    // parser strict: "#+FFFFF" and "# FFFFF" have the right length, yet a number parser that takes
    // a sign or skips blanks would read them, and full-width digits count as digits in Unicode but
    // not as hex.
    const LabCase cases[] = {
        {"#FFFFFF", BrandGuide::Lab{100, 0.005, -0.010}, 0.01},
        {"#000000", BrandGuide::Lab{0, 0, 0}, 0},
        {" ff0000 ", BrandGuide::Lab{53.23, 80.11, 67.22}, 0.01},
        {"\t#00ff00", BrandGuide::Lab{87.74, -86.18, 83.18}, 0.01},
        {"#FFF", std::nullopt, 0},
        {"#GG0000", std::nullopt, 0},
        {"##FF0000", std::nullopt, 0},
        {"#+FFFFF", std::nullopt, 0},
        {"# FFFFF", std::nullopt, 0},
        {"#FF00000", std::nullopt, 0},
        {"", std::nullopt, 0},
        {"#１２３４５６", std::nullopt, 0},
    };
    for (const LabCase& c : cases) {
        const std::optional<BrandGuide::Lab> lab = BrandGuide::lab(QString::fromUtf8(c.hex));
        // This has to stop the test on a mismatch: below, both optionals are dereferenced, and
        // after this line they are either both filled or both empty.
        ASSERT_EQ(lab.has_value(), c.expected.has_value()) << c.hex;
        if (!lab)
            continue;
        EXPECT_NEAR(lab->L, c.expected->L, c.tolerance) << c.hex;
        EXPECT_NEAR(lab->a, c.expected->a, c.tolerance) << c.hex;
        EXPECT_NEAR(lab->b, c.expected->b, c.tolerance) << c.hex;
    }
    EXPECT_EQ(BrandGuide::lab(u"#000000"_s), (BrandGuide::Lab{0, 0, 0})) << "black is exactly zero";
}

TEST(BrandColourTest, DeltaEIsTheUnweightedDistanceOfTwoLabValues)
{
    // The text overload returns an optional, and dereferencing it needs both texts to be readable
    // colours.
    EXPECT_NEAR(*BrandGuide::deltaE(u"#FF0000"_s, u"#FE0000"_s), 0.37, 0.005);
    // An empty optional never equals 0.0, so this proves both that there is a result and that it
    // is zero.
    EXPECT_EQ(BrandGuide::deltaE(u"#FF0000"_s, u"#FF0000"_s), 0.0);
    // One unreadable side is enough to give no distance, whichever side it is.
    EXPECT_FALSE(BrandGuide::deltaE(u"#FF0000"_s, u"red"_s));
    EXPECT_FALSE(BrandGuide::deltaE(u"#FFF"_s, u"#FF0000"_s));
}

// Sharma, Wu and Dalal's CIEDE2000 test pairs: the two Lab values, the
// table's ΔE2000 and the CIE 1976 distance of the two.
struct SharmaPair {
    double L1, a1, b1, L2, a2, b2, deltaE2000, euclidean;
};

TEST(BrandColourTest, OverSharmasPairsDeltaEIsTheEuclideanDistanceNeverTheWeightedOne)
{
    // The last column is the plain root of the summed squares. In the first row L is equal, a
    // differs by 2.6772 and b by 2.9734, so 7.1674 + 8.8411 = 16.0085, whose root is 4.0011; the
    // weighted formula gives 2.0425 for the same pair.
    const SharmaPair pairs[] = {
        {50.0000, 2.6772, -79.7751, 50.0000, 0.0000, -82.7485, 2.0425, 4.0011},
        {50.0000, 3.1571, -77.2803, 50.0000, 0.0000, -82.7485, 2.8615, 6.3142},
        {50.0000, 2.8361, -74.0200, 50.0000, 0.0000, -82.7485, 3.4412, 9.1777},
        {50.0000, -1.3802, -84.2814, 50.0000, 0.0000, -82.7485, 1.0000, 2.0627},
        {50.0000, -1.1848, -84.8006, 50.0000, 0.0000, -82.7485, 1.0000, 2.3696},
        {50.0000, -0.9009, -85.5211, 50.0000, 0.0000, -82.7485, 1.0000, 2.9153},
        {50.0000, 0.0000, 0.0000, 50.0000, -1.0000, 2.0000, 2.3669, 2.2361},
        {50.0000, -1.0000, 2.0000, 50.0000, 0.0000, 0.0000, 2.3669, 2.2361},
        {50.0000, 2.4900, -0.0010, 50.0000, -2.4900, 0.0009, 7.1792, 4.9800},
        {50.0000, 2.4900, -0.0010, 50.0000, -2.4900, 0.0010, 7.1792, 4.9800},
        {50.0000, 2.4900, -0.0010, 50.0000, -2.4900, 0.0011, 7.2195, 4.9800},
        {50.0000, 2.4900, -0.0010, 50.0000, -2.4900, 0.0012, 7.2195, 4.9800},
        {50.0000, -0.0010, 2.4900, 50.0000, 0.0009, -2.4900, 4.8045, 4.9800},
        {50.0000, -0.0010, 2.4900, 50.0000, 0.0010, -2.4900, 4.8045, 4.9800},
        {50.0000, -0.0010, 2.4900, 50.0000, 0.0011, -2.4900, 4.7461, 4.9800},
        {50.0000, 2.5000, 0.0000, 50.0000, 0.0000, -2.5000, 4.3065, 3.5355},
        {50.0000, 2.5000, 0.0000, 73.0000, 25.0000, -18.0000, 27.1492, 36.8680},
        {50.0000, 2.5000, 0.0000, 61.0000, -5.0000, 29.0000, 22.8977, 31.9100},
        {50.0000, 2.5000, 0.0000, 56.0000, -27.0000, -3.0000, 31.9030, 30.2531},
        {50.0000, 2.5000, 0.0000, 58.0000, 24.0000, 15.0000, 19.4535, 27.4089},
        {50.0000, 2.5000, 0.0000, 50.0000, 3.1736, 0.5854, 1.0000, 0.8924},
        {50.0000, 2.5000, 0.0000, 50.0000, 3.2972, 0.0000, 1.0000, 0.7972},
        {50.0000, 2.5000, 0.0000, 50.0000, 1.8634, 0.5757, 1.0000, 0.8583},
        {50.0000, 2.5000, 0.0000, 50.0000, 3.2592, 0.3350, 1.0000, 0.8298},
        {60.2574, -34.0099, 36.2677, 60.4626, -34.1751, 39.4387, 1.2644, 3.1819},
        {63.0109, -31.0961, -5.8663, 62.8187, -29.7946, -4.0864, 1.2630, 2.2133},
        {61.2901, 3.7196, -5.3901, 61.4292, 2.2480, -4.9620, 1.8731, 1.5389},
        {35.0831, -44.1164, 3.7933, 35.0232, -40.0716, 1.5901, 1.8645, 4.6063},
        {22.7233, 20.0904, -46.6940, 23.0331, 14.9730, -42.5619, 2.0373, 6.5847},
        {36.4612, 47.8580, 18.3852, 36.2715, 50.5065, 21.2231, 1.4146, 3.8864},
        {90.8027, -2.0831, 1.4410, 91.1528, -1.6435, 0.0447, 1.4441, 1.5051},
        {90.9257, -0.5406, -0.9208, 88.6381, -0.8985, -0.7239, 1.5381, 2.3238},
        {6.7747, -0.2908, -2.4247, 5.8714, -0.0985, -2.2286, 0.6377, 0.9441},
        {2.0776, 0.0795, -1.1350, 0.9033, -0.0636, -0.5514, 0.9082, 1.3191},
    };
    for (const SharmaPair& pair : pairs) {
        const double distance = BrandGuide::deltaE({pair.L1, pair.a1, pair.b1}, {pair.L2, pair.a2, pair.b2});
        // The table is rounded to four decimals, which alone can put it 0.00005 off; the tolerance
        // lies just above that.
        EXPECT_NEAR(distance, pair.euclidean, 0.00006) << pair.L1 << " " << pair.a1 << " " << pair.b1;
        // The two columns come closest in the row starting 90.8027, where 1.5051 and 1.4441 are
        // 0.0610 apart. A limit of 0.05 therefore still tells the formulas apart in every row, and
        // a new row with a smaller gap would fail here.
        EXPECT_GT(std::abs(distance - pair.deltaE2000), 0.05) << pair.L1 << " " << pair.a1 << " " << pair.b1;
    }
}

// LittleCMS's sRGB profile to absolute XYZ (no adaptation to the D50 of its
// connection space, so the white stays D65), then its own Lab of the D65
// white: the conversion the brand colours define, computed independently.
class LcmsLab {
public:
    // The adaptation state must be set before the transform is created, as LittleCMS reads it at
    // that moment; setting it later would leave the white adapted. It is set on a context of this
    // object's own, so other users of the library keep their default.
    LcmsLab() : context_(cmsCreateContext(nullptr, nullptr))
    {
        cmsSetAdaptationStateTHR(context_, 0);
        const cmsHPROFILE srgb = cmsCreate_sRGBProfileTHR(context_);
        const cmsHPROFILE xyz = cmsCreateXYZProfileTHR(context_);
        transform_ = cmsCreateTransformTHR(context_, srgb, TYPE_RGB_8, xyz, TYPE_XYZ_DBL, INTENT_ABSOLUTE_COLORIMETRIC,
                                           cmsFLAGS_NOCACHE | cmsFLAGS_NOOPTIMIZE);
        // A finished transform no longer needs its profiles, so they are closed here and only the
        // transform and the context are kept.
        cmsCloseProfile(srgb);
        cmsCloseProfile(xyz);
        // With Y at 1 the chromaticity gives X = 0.3127 / 0.3290 = 0.9505 and Z = 0.3583 / 0.3290
        // = 1.0891, on the same scale as the XYZ values the transform writes.
        const cmsCIExyY d65{0.3127, 0.3290, 1.0};
        cmsxyY2XYZ(&white_, &d65);
    }
    ~LcmsLab()
    {
        // The transform lives in the context, so it has to go first.
        cmsDeleteTransform(transform_);
        cmsDeleteContext(context_);
    }

    // Converts one pixel. The levels must lie in 0 to 255, since the casts to eight bits would
    // wrap anything else round without notice.
    BrandGuide::Lab operator()(int red, int green, int blue) const
    {
        const cmsUInt8Number rgb[3] = {cmsUInt8Number(red), cmsUInt8Number(green), cmsUInt8Number(blue)};
        cmsCIEXYZ xyz;
        cmsDoTransform(transform_, rgb, &xyz, 1);
        cmsCIELab lab;
        // The white is passed explicitly because LittleCMS falls back to D50 when given none,
        // which would shift the a and b of even a pure white.
        cmsXYZ2Lab(&white_, &lab, &xyz);
        return {lab.L, lab.a, lab.b};
    }

private:
    cmsContext context_;
    cmsHTRANSFORM transform_;
    cmsCIEXYZ white_;
};

TEST(BrandColourTest, LabAgreesWithLittleCmsOverA17StepGrid)
{
    const LcmsLab reference;
    double worst = 0;
    for (int r = 0; r < 17; ++r) {
        for (int g = 0; g < 17; ++g) {
            for (int b = 0; b < 17; ++b) {
                // Spreads 17 steps over the byte range, both ends included: step 1 gives 15.94 and
                // so 16, step 8 gives 127.5 and so 128, step 16 gives 255. The same levels go into
                // the hex text and into the reference, so rounding cannot set the two apart.
                const auto level = [](int step) { return int(std::lround(step * 255.0 / 16.0)); };
                const QString hex = QString::asprintf("#%02X%02X%02X", level(r), level(g), level(b));
                const std::optional<BrandGuide::Lab> ours = BrandGuide::lab(hex);
                // Stops the test before an empty result would be dereferenced; the comparison
                // below lets the loop go on, so that one run shows each colour that is off.
                ASSERT_TRUE(ours) << hex.toStdString();
                const BrandGuide::Lab theirs = reference(level(r), level(g), level(b));
                // The largest difference of a single component, not a colour distance, is held
                // against the limit.
                const double apart = std::max({std::abs(ours->L - theirs.L), std::abs(ours->a - theirs.a),
                                               std::abs(ours->b - theirs.b)});
                worst = std::max(worst, apart);
                EXPECT_LT(apart, 0.05) << hex.toStdString() << " lcms " << theirs.L << " " << theirs.a << " "
                                      << theirs.b << " ours " << ours->L << " " << ours->a << " " << ours->b;
            }
        }
    }
    // Keeps the largest difference with the test result, so a slow drift towards 0.05 can be seen
    // while the test still passes.
    RecordProperty("worst", std::to_string(worst));
}

TEST(BrandColourTest, CmykValuesToHexDistanceAndNeutrality)
{
    // Each channel is 255 × (1 − ink) × (1 − K). For 10/20/30/40 that is 137.7, 122.4 and 107.1,
    // rounded to 138, 122 and 107, or #8A7A6B. Fewer than four values give black, even though
    // 0/100/100 with no K would be a red.
    const struct {
        QList<qint64> cmyk;
        const char* hex;
    } hexes[] = {
        {{0, 50, 0, 0}, "#FF80FF"},      // 127.5 rounds up
        {{10, 20, 30, 40}, "#8A7A6B"},
        {{0, 0, 0, 100}, "#000000"},
        {{0, 100, 100}, "#000000"},
        {{0, 0, 0, 0}, "#FFFFFF"},
        {{0, 0, 0, 0, 100}, "#FFFFFF"},  // the fifth is ignored
        {{-20, 0, 250, 0}, "#FFFF00"},   // outside 0-100: clamped
    };
    for (const auto& c : hexes)
        EXPECT_EQ(BrandGuide::hex(c.cmyk), QLatin1StringView(c.hex)) << c.hex;

    // The distance is the largest difference of one ink, not the sum: 5, 10, 0 and 0 give 10, not
    // 15. Fewer than four values on either side give 999, beyond the 100 that two inks within
    // range can differ by, and a fifth value is ignored.
    EXPECT_EQ(BrandGuide::cmykDistance({0, 100, 100, 0}, {5, 90, 100, 0}), 10);
    EXPECT_EQ(BrandGuide::cmykDistance({0, 100, 100}, {5, 90, 100, 0}), 999);
    EXPECT_EQ(BrandGuide::cmykDistance({5, 90, 100, 0}, {0, 100, 100}), 999);
    EXPECT_EQ(BrandGuide::cmykDistance({0, 0, 0, 0, 50}, {0, 0, 0, 2, 0}), 2);
    // The difference of these extremes does not fit into qint64. A subtraction that wrapped round
    // would come out as 1 and make the two look nearly equal.
    EXPECT_GT(BrandGuide::cmykDistance({std::numeric_limits<qint64>::min(), 0, 0, 0},
                                       {std::numeric_limits<qint64>::max(), 0, 0, 0}),
              999);

    // A colour is neutral when C, M and Y are all below 9, or when they lie within 8 of one
    // another under a K of at least 50. The rows pair each side of a limit: 8 against 9 for a
    // faint ink, 30/22/30 against 30/21/30 for the spread.
    const struct {
        QList<qint64> cmyk;
        bool neutral;
    } neutrals[] = {
        {{0, 0, 0, 60}, true},
        {{20, 15, 14, 60}, true},   // spread 6, K 60
        {{20, 15, 14, 40}, false},
        {{5, 8, 0, 0}, true},       // all below 9
        {{9, 0, 0, 0}, false},
        {{30, 22, 30, 50}, true},   // spread 8, K 50
        {{30, 21, 30, 50}, false},
        {{0, 0, 0}, true},          // incomplete
        {{}, true},
    };
    // value(0) gives 0 for the empty list, where at(0) would be out of range.
    for (const auto& c : neutrals)
        EXPECT_EQ(BrandGuide::isNeutral(c.cmyk), c.neutral) << c.cmyk.size() << " values from " << c.cmyk.value(0);
}

TEST(BrandColourTest, NameKeys)
{
    // The key drops the brand word, the sign and the blanks. #20 and %20 must be decoded to blanks
    // before that, or their digits would run into the number and give 20185 instead of 185.
    EXPECT_EQ(BrandGuide::pantoneKey(u"PANTONE® 185 C"_s), u"185c"_s);
    EXPECT_EQ(BrandGuide::pantoneKey(u"PANTONE#20185#20C"_s), u"185c"_s);
    EXPECT_EQ(BrandGuide::pantoneKey(u"PANTONE%20185%20C"_s), u"185c"_s) << "as a guide's mark entries write spaces";
    EXPECT_EQ(BrandGuide::pantoneKey(u"Pantone Warm Red U"_s), u"warmredu"_s);
    EXPECT_EQ(BrandGuide::pantoneKey(u"Pantone"_s), QString());

    // A family key loses the six-letter subset tag, the MT and the style, so that cuts of one
    // family meet. A font key loses the tag but keeps the style, so Arial Bold and Arial stay
    // different.
    EXPECT_EQ(BrandGuide::familyKey(u"ABCDEF+ArialMT-Bold"_s), BrandGuide::familyKey(u"Arial"_s));
    EXPECT_EQ(BrandGuide::familyKey(u"Arial"_s), u"arial"_s);
    EXPECT_EQ(BrandGuide::familyKey(u"Helvetica,Bold"_s), u"helvetica"_s);
    EXPECT_EQ(BrandGuide::familyKey(u"Format"_s), u"format"_s) << "a lower-case mt stays";
    EXPECT_NE(BrandGuide::fontKey(u"ABCDEF+Arial-Bold"_s), BrandGuide::fontKey(u"Arial"_s));
    EXPECT_EQ(BrandGuide::fontKey(u"ABCDEF+Helvetica-Bold"_s), u"helveticabold"_s);
    // Two letters before a plus are no subset tag and so belong to the name; the key merely drops
    // the plus itself.
    EXPECT_EQ(BrandGuide::fontKey(u"AB+Font"_s), u"abfont"_s);
    EXPECT_EQ(BrandGuide::fontKey(u"Źródło Sans 2"_s), u"źródłosans2"_s);
    EXPECT_EQ(BrandGuide::fontKey(u"Noto 𝐀 Math"_s), u"noto𝐀math"_s) << "a letter beyond the BMP is kept whole";

    // Unlike the keys, this result keeps capitals, blanks and the plus, so it can be shown as a
    // name.
    EXPECT_EQ(BrandImport::baseFamily(u"ABCDEF+Montserrat-SemiBold"_s), u"Montserrat"_s);
    EXPECT_EQ(BrandImport::baseFamily(u"Open Sans"_s), u"Open Sans"_s);
    EXPECT_EQ(BrandImport::baseFamily(u"AB+Font-Bold"_s), u"AB+Font"_s);
}

TEST(BrandColourTest, KeyColoursAndTheSummary)
{
    BrandGuide guide(u"G"_s, u"Acme"_s);
    // An accent is not a key colour, even when it stands before the primary one.
    guide.colors = {colour(u"#000001"_s, u"#000001"_s, u"accent"_s), colour(u"#000002"_s, u"#000002"_s, u"primary"_s)};
    EXPECT_EQ(hexesOf(guide.keyColors()), QStringList{u"#000002"_s});

    guide.colors = {colour(u"#000001"_s, u"#000001"_s, u"accent"_s)};
    // As soon as a colour has a role the guide is judged by roles, so a lone accent gives no key
    // colour and not one swatch.
    EXPECT_TRUE(guide.keyColors().isEmpty());
    EXPECT_EQ(guide.summary(), u"0 colours"_s);

    // Without roles all colours count. Equal values differing in case are one colour, and the
    // first spelling is the one kept.
    guide.colors = {colour(u"#ff0000"_s, u"#ff0000"_s), colour(u"#FF0000"_s, u"#FF0000"_s), colour(u"#00FF00"_s, u"#00FF00"_s), colour(u"#0000FF"_s, u"#0000FF"_s)};
    EXPECT_EQ(hexesOf(guide.keyColors()), (QStringList{u"#ff0000"_s, u"#00FF00"_s, u"#0000FF"_s}));
    guide.colors.removeAt(1);
    EXPECT_EQ(guide.summary(), u"3 swatches"_s);
    // One of either is said in the singular.
    guide.colors = {colour(u"#00FF00"_s, u"#00FF00"_s)};
    EXPECT_EQ(guide.summary(), u"1 swatch"_s);
    guide.colors = {colour(u"#000001"_s, u"#000001"_s, u"primary"_s), colour(u"#000002"_s, u"#000002"_s, u"accent"_s)};
    EXPECT_EQ(guide.summary(), u"1 colour"_s);

    // Ranked by role, one role's colours in guide order; a colour without
    // a role among roles is left out.
    guide.colors = {colour(u"#000005"_s, u"#000005"_s, u"text"_s), colour(u"#000004"_s, u"#000004"_s, u"secondary"_s),
                    colour(u"#000001"_s, u"#000001"_s, u"primary"_s), colour(u"#000006"_s, u"#000006"_s),
                    colour(u"#000002"_s, u"#000002"_s, u"primary"_s), colour(u"#000001"_s, u"#000001"_s, u"secondary"_s),
                    colour(u"#000003"_s, u"#000003"_s, u"Primary"_s)};
    // 000001 is listed once, under primary, though it comes again as secondary. "Primary" with a
    // capital is not taken for the role, so 000003 drops out along with the colour that has none.
    EXPECT_EQ(hexesOf(guide.keyColors()), (QStringList{u"#000001"_s, u"#000002"_s, u"#000004"_s, u"#000005"_s}));

    guide.colors = {colour(u"#000001"_s, u"#000001"_s, u"primary"_s), colour(u"#000002"_s, u"#000002"_s, u"primary"_s),
                    colour(u"#000003"_s, u"#000003"_s, u"primary"_s), colour(u"#000004"_s, u"#000004"_s, u"primary"_s)};
    // Inter Bold and Inter are one family, so three entries count as two typefaces.
    guide.typography = QList<BrandGuide::Typeface>{{u"Inter Bold"_s, u"headline"_s, 1, std::nullopt},
                                                    {u"Inter"_s, u"body"_s, 1, std::nullopt},
                                                    {u"Source Serif Pro"_s, u"body"_s, 2, std::nullopt}};
    EXPECT_EQ(guide.summary(), u"4 colours · 2 typefaces"_s);
    guide.logoFiles = {u"logo.svg"_s};
    EXPECT_EQ(guide.summary(), u"4 colours · 2 typefaces · 1 logo"_s);
}

TEST(BrandColourTest, FontFamiliesComeFromTheTypographyElseTheFonts)
{
    BrandGuide guide(u"G"_s, u"Acme"_s);
    // The first three spellings share a key and give one family, written as the first one was once
    // its style is cut off. "Bold" stays because cutting the style would leave no name, and the
    // blank entry vanishes.
    guide.fonts = {u"HelveticaNeueBold"_s, u"Helvetica Neue"_s, u"helveticaneue"_s, u"Bold"_s, u" "_s, u"Inter"_s};
    EXPECT_EQ(guide.fontFamilies(), (QStringList{u"HelveticaNeue"_s, u"Bold"_s, u"Inter"_s}));
    guide.typography.emplace();
    EXPECT_EQ(guide.fontFamilies().size(), 3) << "an empty typography leaves the fonts";
    // A filled typography replaces the fonts altogether: none of the three families above comes
    // back, and both entries here come down to Source Sans.
    guide.typography = QList<BrandGuide::Typeface>{{u"Source Sans Pro Bold"_s, u"headline"_s, 1, std::nullopt},
                                                    {u"Source Sans"_s, u"body"_s, 1, std::nullopt}};
    EXPECT_EQ(guide.fontFamilies(), QStringList{u"Source Sans"_s});
}

TEST(BrandColourTest, ThePrimaryLogo)
{
    const auto urls = [](std::initializer_list<const char*> names) {
        QList<QUrl> list;
        for (const char* name : names)
            list.append(QUrl::fromLocalFile(u"/brands/G/"_s + QLatin1StringView(name)));
        return list;
    };
    // Turns no choice into the word "none", so that each check compares plain names. The order of
    // the names matters, as it settles a tie.
    const auto chosen = [&](std::initializer_list<const char*> names) {
        const std::optional<QUrl> logo = BrandGuide::primaryLogo(urls(names));
        return logo ? logo->fileName() : u"none"_s;
    };
    EXPECT_EQ(chosen({"logo-white.png", "logo.png", "logo-main.svg"}), u"logo-main.svg"_s);
    // The scores expected here fit a sum: 2 for main or primary in the name, 1 for svg and −3 for
    // white or black. So primary-white.png comes to −1 and LOGO-BLACK.TIFF to −3.
    EXPECT_EQ(BrandGuide::logoScore(urls({"logo-main.svg"}).front()), 3);
    // At equal scores the first in the list wins.
    EXPECT_EQ(chosen({"a.png", "b.png"}), u"a.png"_s);
    EXPECT_EQ(chosen({"logo.eps", "logo.ai"}), u"none"_s);
    EXPECT_EQ(chosen({}), u"none"_s);
    // Endings are compared without regard to case; AI files are no candidates, while a PDF is.
    EXPECT_EQ(chosen({"logo.AI", "Mark.PDF"}), u"Mark.PDF"_s);
    EXPECT_EQ(BrandGuide::logoScore(urls({"primary-white.png"}).front()), -1);
    EXPECT_EQ(BrandGuide::logoScore(urls({"mainline.jpg"}).front()), 2);
    EXPECT_EQ(BrandGuide::logoScore(urls({"LOGO-BLACK.TIFF"}).front()), -3);
    // The mono version loses to a plain GIF although it is an SVG, so the file format cannot make
    // up for a one-colour logo.
    EXPECT_EQ(chosen({"logo-mono.svg", "logo.gif"}), u"logo.gif"_s);
}

} // namespace
} // namespace tarnwick
