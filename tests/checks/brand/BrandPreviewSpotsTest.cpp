/*
 * Checks how the colours of a document are judged against a brand guide and where their markers
 * land on the page picture. The first tests feed made-up document colours straight to spots() with
 * no page, so matching, merging, ranking and the limit are seen alone. The next ones cover the
 * texts of a spot, the parsing, snapping and managed conversion of colours, and the choice of a
 * marker point in a drawn raster. The last ones run analyze() on real files, where the colours
 * read, the judging and the markers come together. Marker points are fractions of the page,
 * measured from its top left.
 */
#include "checks/brand/BrandPreview.h"
#include "ColourPdfs.h"
#include "GuideColours.h"
#include "support/MarkedBooks.h"
#include "platform/colour/ManagedColour.h"
#include "platform/files/NativePath.h"
#include "search/visual/LayoutReaders.h"
#include "support/TempFolder.h"

#include <QFile>
#include <QPainter>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using BrandPreview::Spot;
using test::colour;
using test::painted;

// A hex whose ΔE from `from` lies within [least, most], found by walking
// the colours around it.
QString hexAtDistance(const QString& from, double least, double most)
{
    // `from` has to be a readable hex, since both this result and the distance below are used
    // without a test.
    const QRgb base = *BrandPreview::rgb(from);
    for (int step = 0; step <= 60; ++step) {
        // Red takes only the two values -step and +step while blue runs over everything between,
        // and green stays fixed. At step 3 that is red ±3 with seven blues each, 14 colours. The
        // max() keeps the increment above 0 at step 0, where the loop would otherwise never end.
        for (int red = -step; red <= step; red += std::max(1, 2 * step)) {
            for (int blue = -step; blue <= step; ++blue) {
                const int r = qRed(base) + red, g = qGreen(base), b = qBlue(base) + blue;
                if (r < 0 || r > 255 || b < 0 || b > 255)
                    continue;
                // Upper case is what spots report, so the result can be compared with a spot's hex
                // as it is.
                const QString hex = QColor(r, g, b).name(QColor::HexRgb).toUpper();
                const double distance = *BrandGuide::deltaE(from, hex);
                if (distance >= least && distance <= most)
                    return hex;
            }
        }
    }
    // An empty string means that no colour on the walk fell into the band.
    return {};
}

QStringList hexesOf(const QList<Spot>& spots)
{
    QStringList hexes;
    for (const Spot& spot : spots)
        hexes.append(spot.hex);
    return hexes;
}

// No page to place markers on: the judging alone.
const BrandPreview::MarkerPage kNoPage;

class BrandPreviewSpotsTest : public testing::Test {
protected:
    // Tests fill `guide` before calling this. The guide starts without colours in each test,
    // because gtest builds a new fixture for every one.
    QList<Spot> judged(const DocumentColor& colour, int limit = 6)
    {
        return BrandPreview::spots(colour, guide, limit, kNoPage);
    }

    BrandGuide guide{u"G"_s, u"Acme"_s};
};

TEST_F(BrandPreviewSpotsTest, AnRgbColourMatchesWithinTwiceTheToleranceInLab)
{
    guide.colors = {colour(u"#3366CC"_s, u"Ocean"_s, u"primary"_s)};
    // Twice the tolerance is ΔE 12 here. The two bands lie close on either side of it, so a small
    // shift of the limit fails one half of the test. They have some width because whole RGB steps
    // do not hit an exact distance.
    const QString inside = hexAtDistance(u"#3366CC"_s, 11.8, 11.95);
    const QString outside = hexAtDistance(u"#3366CC"_s, 12.05, 12.2);
    ASSERT_FALSE(inside.isEmpty());
    ASSERT_FALSE(outside.isEmpty());

    const QList<Spot> near = judged(painted({}, {{inside, 1}}));
    ASSERT_EQ(near.size(), 1);
    EXPECT_EQ(near[0].match, guide.colors[0]);
    EXPECT_FALSE(near[0].nearest);
    EXPECT_NEAR(near[0].deltaE, *BrandGuide::deltaE(inside, u"#3366CC"_s), 1e-9);
    EXPECT_FALSE(near[0].neutral);
    EXPECT_EQ(near[0].source, std::nullopt);

    // Beyond the limit the guide colour moves from `match` to `nearest`, and deltaE is still the
    // distance to it.
    const QList<Spot> far = judged(painted({}, {{outside, 1}}));
    ASSERT_EQ(far.size(), 1);
    EXPECT_FALSE(far[0].match);
    EXPECT_EQ(far[0].nearest, guide.colors[0]) << "the nearest colour however far";
    EXPECT_NEAR(far[0].deltaE, *BrandGuide::deltaE(outside, u"#3366CC"_s), 1e-9);
    EXPECT_FALSE(far[0].isOnBrand());
    EXPECT_EQ(far[0].rank(), 7);
}

TEST_F(BrandPreviewSpotsTest, ACmykColourMatchesByItsInksFirstThenWithinTwoAndAHalfTimesTheTolerance)
{
    // Without CMYK in the guide, its naive hex is compared up to ΔE 15.
    guide.colors = {colour(BrandGuide::hex({100, 50, 0, 0}), u"Sky"_s, u"secondary"_s)};
    std::optional<QList<qint64>> within, beyond;
    // Black is raised until the distance falls into each band, and the first hit of each is kept.
    // `within` starts above 12.5, past the RGB limit of 12, so its match can only come from the
    // wider CMYK limit of 15.
    for (qint64 black = 0; black <= 60; ++black) {
        const QList<qint64> inks{100, 50, 0, black};
        const double distance = *BrandGuide::deltaE(BrandGuide::hex(inks), guide.colors[0].hex);
        if (!within && distance > 12.5 && distance <= 15)
            within = inks;
        if (!beyond && distance > 15)
            beyond = inks;
    }
    ASSERT_TRUE(within && beyond);
    // Document colours name a CMYK colour by its inks in percent joined with slashes, for example
    // "100/50/0/20".
    const auto key = [](const QList<qint64>& inks) {
        return u"%1/%2/%3/%4"_s.arg(inks[0]).arg(inks[1]).arg(inks[2]).arg(inks[3]);
    };
    const QList<Spot> matched = judged(painted({{key(*within), 1}}));
    ASSERT_EQ(matched.size(), 1);
    EXPECT_EQ(matched[0].match, guide.colors[0]);
    EXPECT_EQ(matched[0].hex, BrandGuide::hex(*within));
    EXPECT_EQ(matched[0].source, u"C100 M50 Y0 K%1"_s.arg((*within)[3]));
    EXPECT_GT(matched[0].deltaE, 12);
    EXPECT_FALSE(judged(painted({{key(*beyond), 1}}))[0].match);

    // Inks within the CMYK tolerance match with ΔE 0, however far the hexes.
    BrandGuide::Color red = colour(u"#00FF00"_s, u"Signal"_s, u"primary"_s);
    red.cmyk = QList<qint64>{0, 100, 80, 0};
    guide.colors = {red};
    const QList<Spot> byInks = judged(painted({{u"0/95/80/0"_s, 1}}));
    ASSERT_EQ(byInks.size(), 1);
    EXPECT_EQ(byInks[0].match, red);
    EXPECT_EQ(byInks[0].deltaE, 0);
    EXPECT_FALSE(judged(painted({{u"0/93/80/0"_s, 1}}))[0].match) << "7 points on magenta";
    // A key of three inks or one without numbers is dropped entirely, instead of giving an
    // unmatched spot.
    EXPECT_TRUE(judged(painted({{u"0/93/80"_s, 1}, {u"a/b/c/d"_s, 1}})).isEmpty()) << "keys of fewer than four inks";
}

TEST_F(BrandPreviewSpotsTest, NearDuplicatesAndSecondShadesOfOneGuideColourGiveOneSpot)
{
    guide.colors = {colour(u"#3366CC"_s, u"Ocean"_s, u"primary"_s)};
    // The less used colour is listed first, so keeping `close` shows that use decides and not the
    // order of the list.
    const QString close = hexAtDistance(u"#E06010"_s, 2.4, 2.6);
    const QList<Spot> duplicates = judged(painted({}, {{u"#E06010"_s, 2}, {close, 5}}));
    EXPECT_EQ(hexesOf(duplicates), QStringList{close}) << "the more used of two colours 2.5 apart";

    // The two shades lie about 4 apart, too far to be merged as duplicates, yet both match Ocean.
    // Only the more used one stays for that guide colour, and the unmatched orange is kept beside
    // it.
    const QString shade = hexAtDistance(u"#3366CC"_s, 5, 6);
    const QString other = hexAtDistance(shade, 3.9, 4.1);
    // Without this the second shade might be unmatched, and its absence below would prove nothing.
    ASSERT_TRUE(BrandGuide::deltaE(other, u"#3366CC"_s) <= 12);
    const QList<Spot> oneColour = judged(painted({}, {{shade, 4}, {other, 3}, {u"#E06010"_s, 1}}));
    EXPECT_EQ(hexesOf(oneColour), (QStringList{shade, u"#E06010"_s})) << "the guide colour is marked once";
}

TEST_F(BrandPreviewSpotsTest, ASpotColourCountsOnlyWhenTheGuideNamesItsPantone)
{
    // In PDF names #20 stands for a space, so the first name reads "PANTONE 286 C". Varnish is no
    // Pantone colour and gives no spot, although it is used three times as much.
    const DocumentColor spot = painted({}, {}, {{u"PANTONE#20286#20C"_s, 3}, {u"Varnish"_s, 9}});
    EXPECT_TRUE(judged(spot).isEmpty());
    BrandGuide::Color blue = colour(u"#0032A0"_s, u"Reflex"_s, u"text"_s);
    // The guide writes the name in another case and without the inner space, and it still matches.
    // The spot's source keeps the document's spelling, its label takes the guide's in upper case,
    // and its hex is the guide's.
    blue.pantone = u"Pantone 286C"_s;
    guide.colors = {blue};
    const QList<Spot> named = judged(spot);
    ASSERT_EQ(named.size(), 1);
    EXPECT_EQ(named[0].hex, u"#0032A0"_s);
    EXPECT_EQ(named[0].source, u"PANTONE 286 C"_s);
    EXPECT_EQ(named[0].match, blue);
    EXPECT_EQ(named[0].deltaE, 0);
    EXPECT_EQ(named[0].label(), u"PANTONE 286C"_s);
    EXPECT_EQ(named[0].roleLabel(), u"text colour"_s);
}

TEST_F(BrandPreviewSpotsTest, AnUnmatchedGreyIsNeutralAndAnUnmatchedOrangeIsOffWithoutANearestColour)
{
    // The guide has no colours here, so nothing can be nearest and deltaE stays at 99. The grey
    // counts as on brand by being neutral, and its rank puts it ahead of the more used orange.
    const QList<Spot> alone = judged(painted({}, {{u"#FF8000"_s, 2}, {u"#808080"_s, 1}}));
    ASSERT_EQ(alone.size(), 2);
    EXPECT_EQ(alone[0].hex, u"#808080"_s) << "rank 6 before rank 7";
    EXPECT_TRUE(alone[0].neutral);
    EXPECT_TRUE(alone[0].isOnBrand());
    EXPECT_EQ(alone[0].rank(), 6);
    EXPECT_EQ(alone[1].hex, u"#FF8000"_s);
    EXPECT_FALSE(alone[1].neutral);
    EXPECT_FALSE(alone[1].nearest);
    EXPECT_EQ(alone[1].deltaE, 99);
    EXPECT_EQ(alone[1].rank(), 7);
    EXPECT_EQ(alone[1].label(), u"#FF8000"_s);
}

TEST_F(BrandPreviewSpotsTest, TheMostUsedColoursUpToTheLimitComeInRankOrder)
{
    guide.colors = {colour(u"#0A3D62"_s, u"Navy"_s, u"primary"_s), colour(u"#F6B93B"_s, u"Sun"_s, u"secondary"_s),
                    colour(u"#222222"_s, u"Ink"_s, u"text"_s), colour(u"#B8E994"_s, u"Mint"_s, u"tint"_s),
                    colour(u"#E55039"_s, u"Coral"_s, u"other"_s), colour(u"#6A89CC"_s, u"Haze"_s, u"accent"_s)};
    // By use: mint 8, an off violet 7, haze 6, grey 5, coral 4, sun 3, navy 2, ink 1.
    const DocumentColor eight = painted({}, {{u"#B8E994"_s, 8}, {u"#8E24AA"_s, 7}, {u"#6A89CC"_s, 6},
                                             {u"#9A9A9A"_s, 5}, {u"#E55039"_s, 4}, {u"#F6B93B"_s, 3},
                                             {u"#0A3D62"_s, 2}, {u"#222222"_s, 1}});
    // The limit is applied by use before the sorting by rank. Navy and ink would rank 0 and 2 but
    // are the two least used of eight, so they are gone before ranks are compared. Among the six
    // left, sun comes first with rank 1 although it is used least.
    const QList<Spot> six = judged(eight);
    EXPECT_EQ(hexesOf(six), (QStringList{u"#F6B93B"_s, u"#B8E994"_s, u"#E55039"_s, u"#6A89CC"_s, u"#9A9A9A"_s,
                                         u"#8E24AA"_s}));
    QList<int> ranks;
    for (const Spot& spot : six)
        ranks.append(spot.rank());
    EXPECT_EQ(ranks, (QList<int>{1, 3, 4, 5, 6, 7}));
    EXPECT_EQ(judged(eight, 2).size(), 2);
}

TEST_F(BrandPreviewSpotsTest, ALogoColourMatchesOnBrandWithRankFiveAndNoRoleWord)
{
    guide.colors = {colour(u"#0000FF"_s, u"Blue"_s, u"primary"_s)};
    // Logo colours carry their kind as a prefix, inks or hex, and have no name or role of their
    // own. A match with one gets the role "logo".
    guide.markColors = {u"cmyk:0/100/80/0"_s, u"rgb:#2E7D32"_s};
    const QString green = hexAtDistance(u"#2E7D32"_s, 1, 2);
    const QList<Spot> logo = judged(painted({{u"0/98/80/0"_s, 2}}, {{green, 1}}));
    ASSERT_EQ(logo.size(), 2);
    for (const Spot& spot : logo) {
        SCOPED_TRACE(spot.hex.toStdString());
        ASSERT_TRUE(spot.match);
        EXPECT_EQ(spot.match->role, u"logo"_s);
        // The distance is reported as 0 even for the green, which was picked 1 to 2 away from the
        // logo's.
        EXPECT_EQ(spot.deltaE, 0);
        EXPECT_EQ(spot.rank(), 5);
        EXPECT_EQ(spot.roleLabel(), std::nullopt);
        EXPECT_TRUE(spot.isOnBrand());
    }
    EXPECT_EQ(logo[0].label(), u"C0 M98 Y80 K0"_s) << "a CMYK colour by its inks";
    EXPECT_EQ(logo[1].label(), green) << "an RGB colour by its hex";
}

TEST(BrandPreviewSpotTextsTest, LabelsRoleWordsAndRanks)
{
    // Builds a spot that matches a guide colour with the given role and Pantone name. The spot's
    // hex is in lower case, so a label that falls back to it shows the change to upper case.
    const auto matched = [](std::optional<QString> role, std::optional<QString> pantone = std::nullopt) {
        Spot spot{.hex = u"#0032a0"_s};
        BrandGuide::Color match = colour(u"#0032A0"_s, u"Reflex"_s, std::move(role));
        match.pantone = std::move(pantone);
        spot.match = match;
        return spot;
    };
    // The label is the match's Pantone name if it has one, else the spot's source, else its hex.
    // "PANTONE" is put in front only where it is missing. Roles are compared by exact case, so
    // "Primary" ranks 5 like no role at all. Unmatched colours rank 6 when neutral and 7
    // otherwise.
    const struct {
        Spot spot;
        QString label;
        std::optional<QString> role;
        int rank;
    } table[] = {
        {matched(u"primary"_s, u"286 C"_s), u"PANTONE 286 C"_s, u"primary"_s, 0},
        {matched(u"secondary"_s, u"pantone 286 c"_s), u"PANTONE 286 C"_s, u"secondary"_s, 1},
        {matched(u"text"_s), u"#0032A0"_s, u"text colour"_s, 2},
        {matched(u"tint"_s), u"#0032A0"_s, u"tint"_s, 3},
        {matched(u"other"_s), u"#0032A0"_s, u"special"_s, 4},
        {matched(u"Primary"_s), u"#0032A0"_s, std::nullopt, 5},
        {matched(std::nullopt), u"#0032A0"_s, std::nullopt, 5},
        {Spot{.hex = u"#FF8000"_s, .source = u"C0 M50 Y100 K0"_s}, u"C0 M50 Y100 K0"_s, std::nullopt, 7},
        {Spot{.hex = u"#7f7f7f"_s, .neutral = true}, u"#7F7F7F"_s, std::nullopt, 6},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.label.toStdString());
        EXPECT_EQ(row.spot.label(), row.label);
        EXPECT_EQ(row.spot.roleLabel(), row.role);
        EXPECT_EQ(row.spot.rank(), row.rank);
    }
}

TEST(BrandPreviewColourTextsTest, HexTextsReadAsOneNumberAndSnapToVisibleColours)
{
    // Every "#" is removed, the rest is read as one base 16 number, and its low 24 bits are the
    // colour. So "FFF" is 0x000FFF, or 0, 15, 255, and not the white of CSS shorthand, and
    // "FF123456" loses its top byte. "1FFFFFFFF" does not fit into 32 bits and gives nothing. A
    // plus sign is accepted, while a leading space or "0x" is not.
    const struct {
        QString text;
        std::optional<QRgb> colour;
    } table[] = {
        {u"#1A2B3C"_s, qRgb(26, 43, 60)},  {u"1a2b3c"_s, qRgb(26, 43, 60)},  {u"#12#34#56"_s, qRgb(0x12, 0x34, 0x56)},
        {u"FFF"_s, qRgb(0, 15, 255)},      {u"FF123456"_s, qRgb(0x12, 0x34, 0x56)},
        {u"+FF"_s, qRgb(0, 0, 255)},       {u"ZZZ"_s, std::nullopt},         {u""_s, std::nullopt},
        {u"#"_s, std::nullopt},            {u"1FFFFFFFF"_s, std::nullopt},    {u" FF"_s, std::nullopt},
        {u"0x12"_s, std::nullopt},
    };
    for (const auto& row : table)
        EXPECT_EQ(BrandPreview::rgb(row.text), row.colour) << row.text.toStdString();

    // The unreadable entry is passed over and does not stop the search. A colour with no visible
    // one near enough comes back as it was given.
    const QStringList visible{u"not a colour"_s, u"#F01020"_s, u"#0000FF"_s};
    EXPECT_EQ(BrandPreview::snap(u"#E30613"_s, visible), u"#F01020"_s);
    EXPECT_EQ(BrandPreview::snap(u"#00FF00"_s, visible), u"#00FF00"_s) << "nothing within 35";
    EXPECT_EQ(BrandPreview::snap(u"FFF"_s, visible), u"FFF"_s) << "no Lab, no snapping";
    EXPECT_EQ(BrandPreview::snap(u"#E30613"_s, {}), u"#E30613"_s);
}

TEST(BrandPreviewColourTextsTest, ACmykSourceIsShownThroughTheProfile)
{
    // The expected values come from the profile, so its absence is reported here as a missing
    // install and not as a wrong colour.
    ASSERT_TRUE(ManagedColour::cmykProfilePath()) << "default_cmyk.icc (libgs-common) is not installed";
    EXPECT_EQ(BrandPreview::managedHex(u"C0 M100 Y80 K0"_s), ManagedColour::hex({0, 100, 80, 0}));
    // The profile's red differs from the naive conversion, so the check above cannot pass by the
    // naive route.
    EXPECT_NE(BrandPreview::managedHex(u"C0 M100 Y80 K0"_s), BrandGuide::hex({0, 100, 80, 0}));
    // Inks are taken in the order they stand, whatever their letter, and a part without a number
    // is skipped. Here "Mx" drops out, Y20 moves up to second place and M5 comes last, giving 10,
    // 20, 0, 5.
    EXPECT_EQ(BrandPreview::managedHex(u"  C10  Mx Y20 K0 M5"_s), ManagedColour::hex({10, 20, 0, 5}));
    EXPECT_FALSE(BrandPreview::managedHex(u"C0 M100 Y80"_s));
    EXPECT_FALSE(BrandPreview::managedHex(u"PANTONE 286 C"_s));
}

// A raster of the picture at its own size.
BrandCheck::Raster rasterOf(const QImage& picture)
{
    // The longer side is the size bound, so the raster keeps one pixel per picture pixel: 120 for
    // a picture of 120 by 80.
    return BrandCheck::rgbaPixels(picture, std::max(picture.width(), picture.height()));
}

TEST(BrandPreviewMarkerTest, TheMarkerSitsInTheBodyOfTheColourNotOnItsThinParts)
{
    QImage picture(120, 80, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.fillRect(QRect(80, 40, 30, 30), QColor(230, 20, 30));  // the body
    painter.fillRect(QRect(0, 5, 120, 2), QColor(230, 20, 30));    // a rule, more pixels than the body's middle
    painter.fillRect(QRect(5, 10, 3, 60), QColor(228, 24, 30));
    painter.end();
    const BrandCheck::Raster raster = rasterOf(picture);
    // The bound of 40 is the sum of the channel differences. The narrow strip differs by 2 + 4 + 0
    // = 6 and so counts as the same colour. The body covers 80 to 110 across and 40 to 70 down,
    // which puts its middle at 95, 55.
    const std::optional<QPointF> point = BrandPreview::markerPoint(qRgb(230, 20, 30), raster, 40, {});
    ASSERT_TRUE(point);
    EXPECT_NEAR(point->x() * 120, 95, 1.5);
    EXPECT_NEAR(point->y() * 80, 55, 1.5);

    EXPECT_FALSE(BrandPreview::markerPoint(qRgb(0, 0, 255), raster, 40, {}));
    // The excluded area is given in fractions of the page: 0.6 and 0.4 are 72 across and 32 down,
    // so it covers the whole body but not the strip or most of the rule.
    const std::optional<QPointF> besideArea =
        BrandPreview::markerPoint(qRgb(230, 20, 30), raster, 40, {QRectF(0.6, 0.4, 0.4, 0.6)});
    ASSERT_TRUE(besideArea) << "the thin parts are what is left";
    EXPECT_LT(besideArea->y(), 0.9);
    EXPECT_FALSE(BrandPreview::markerPoint(qRgb(230, 20, 30), raster, 40, {QRectF(0, 0, 1, 1)}));
    // Within 5 summed over the channels only the rule is the colour: it
    // erodes to nothing, so it stays whole, and of the four pixels nearest
    // its middle the first in row order wins.
    EXPECT_EQ(BrandPreview::markerPoint(qRgb(230, 20, 30), raster, 5, {QRectF(0.6, 0.4, 0.4, 0.6)}),
              QPointF(59.5 / 120, 5.5 / 80));

    // The bound of 400 is far wider than any difference in colour here, so it is the alpha of 200
    // that rules the pixels out.
    QImage clear(40, 40, QImage::Format_ARGB32);
    clear.fill(QColor(230, 20, 30, 200));
    EXPECT_FALSE(BrandPreview::markerPoint(qRgb(230, 20, 30), rasterOf(clear), 400, {})) << "only opaque pixels";
}

TEST(BrandPreviewMarkerTest, ALoneLineKeepsItsLastPixelsAndTiesGoToTheFirstInRowOrder)
{
    QImage picture(40, 40, QImage::Format_RGB32);
    picture.fill(Qt::white);
    // The painter is a temporary that ends with the statement, so the picture is free to be read
    // on the next line.
    QPainter(&picture).fillRect(QRect(10, 20, 11, 1), Qt::red);
    const std::optional<QPointF> point = BrandPreview::markerPoint(qRgb(255, 0, 0), rasterOf(picture), 40, {});
    ASSERT_TRUE(point) << "a line erodes to nothing, so it stays as it was";
    // The line covers pixels 10 to 20, so its middle is the centre of pixel 15, at 15.5.
    EXPECT_EQ(*point, QPointF(15.5 / 40, 20.5 / 40));

    picture.fill(Qt::white);
    // Two pixels have their middle at 11, equally far from the centres 10.5 and 11.5, and the left
    // one wins.
    QPainter(&picture).fillRect(QRect(10, 20, 2, 1), Qt::red);
    EXPECT_EQ(BrandPreview::markerPoint(qRgb(255, 0, 0), rasterOf(picture), 40, {}), QPointF(10.5 / 40, 20.5 / 40));
}

class BrandPreviewTest : public test::TempFolderTest {
protected:
    QUrl file(const QString& name, const QByteArray& bytes) { return fileURL(temp.file(name, bytes)); }

    std::optional<BrandPreview::Result> analyze(const QUrl& url, const CancelFlag& stop)
    {
        return BrandPreview::analyze(url, guide, BrandPreview::kPreviewSpots, VisualAnalysis::layoutReaders().swatches,
                                     stop);
    }
    std::optional<BrandPreview::Result> analyze(const QUrl& url) { return analyze(url, going); }

    // Points are fractions of the page, and these pages are 200 points square, so multiplying by
    // 200 gives points from the top left. PDF counts upwards from the bottom: a square drawn at y
    // 120 with height 60 starts at 200 - 120 - 60 = 20 here.
    static bool inSquare(const std::optional<QPointF>& point, QRectF square)
    {
        return point && square.contains(*point * 200);
    }

    BrandGuide guide{u"G"_s, u"Acme"_s};
    // A flag that no test cancels, for the analyses that are meant to finish.
    CancelFlag going;
};

// A 200-point page painting an RGB green at the top left, a CMYK red at
// the top right and the spot colour PANTONE 286 C at the bottom left.
QByteArray threeInks()
{
    // The spot colour is a Separation whose tint function gives CMYK inks, so the page can be
    // drawn while the colour keeps its own name.
    return test::colourPdf(
        {"0 0.6 0.3 rg 20 120 60 60 re f 0 1 0.8 0 k 120 120 60 60 re f /S0 cs 1 scn 20 20 60 60 re f"},
        "<< /ColorSpace << /S0 [/Separation /PANTONE#20286#20C /DeviceCMYK << /FunctionType 2 /Domain [0 1] "
        "/C0 [0 0 0 0] /C1 [1 0.7 0 0.1] /N 1 >>] >> >>");
}

TEST_F(BrandPreviewTest, EachColourIsJudgedAndPinnedWhereItIsPainted)
{
    BrandGuide::Color signal = colour(u"#E30613"_s, u"Signal"_s, u"secondary"_s);
    signal.cmyk = QList<qint64>{0, 100, 80, 0};
    BrandGuide::Color reflex = colour(u"#0032A0"_s, u"Reflex"_s, u"text"_s);
    reflex.pantone = u"PANTONE 286 C"_s;
    // The roles give ranks 0, 1 and 2, which fixes the order of the spots checked below. The green
    // 0 0.6 0.3 becomes 0, 153, 77, or #00994D, exactly the guide's Leaf.
    guide.colors = {colour(u"#00994D"_s, u"Leaf"_s, u"primary"_s), signal, reflex};
    const std::optional<BrandPreview::Result> result = analyze(file(u"layout.pdf"_s, threeInks()));
    ASSERT_TRUE(result);
    // 200 points are 200 / 72 inches, which at 100 dpi makes 277.8 pixels, rounded to 278.
    EXPECT_EQ(result->image.size(), QSize(278, 278)) << "200 points at 100 dpi";
    ASSERT_EQ(result->spots.size(), 3);
    const Spot &green = result->spots[0], &process = result->spots[1], &spot = result->spots[2];
    EXPECT_EQ(green.hex, u"#00994D"_s);
    EXPECT_EQ(green.match, guide.colors[0]);
    EXPECT_TRUE(inSquare(green.point, QRectF(20, 20, 60, 60)));
    EXPECT_EQ(process.match, signal);
    EXPECT_EQ(process.source, u"C0 M100 Y80 K0"_s);
    EXPECT_TRUE(inSquare(process.point, QRectF(120, 20, 60, 60)));
    EXPECT_EQ(spot.match, reflex);
    EXPECT_EQ(spot.source, u"PANTONE 286 C"_s);
    EXPECT_TRUE(inSquare(spot.point, QRectF(20, 120, 60, 60)));
}

TEST_F(BrandPreviewTest, AColourPaintedOnlyUnderAPlacedImageHasNoMarker)
{
    const QString path = temp / u"placed.pdf"_s;
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QSizeF(200, 200), QPageSize::Point));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    // At 72 dpi one painter unit is one point, and with no margins the origin is the corner of the
    // page, so the squares can be compared with inSquare().
    writer.setResolution(72);
    QPainter painter(&writer);
    // The order of painting matters: the photo is drawn second and covers the green square
    // completely, reaching 10 points beyond it on each side.
    painter.fillRect(QRectF(120, 120, 60, 60), QColor(0, 160, 0));
    painter.drawImage(QRectF(110, 110, 80, 80), test::colourfulPhoto(QSize(80, 80)));
    painter.fillRect(QRectF(20, 20, 60, 60), QColor(230, 20, 30));
    painter.end();
    const std::optional<BrandPreview::Result> result = analyze(fileURL(path));
    ASSERT_TRUE(result);
    QStringList hexes;
    for (const Spot& spot : result->spots) {
        hexes.append(spot.hex);
        if (spot.hex == u"#00A000"_s) {
            EXPECT_FALSE(spot.point) << "its pixels lie inside the placed image";
        }
        if (spot.hex == u"#E6141E"_s) {
            EXPECT_TRUE(inSquare(spot.point, QRectF(20, 20, 60, 60)));
        }
    }
    // The checks in the loop run only for colours that were found, so this makes sure that both of
    // them were.
    EXPECT_TRUE(hexes.contains(u"#00A000"_s) && hexes.contains(u"#E6141E"_s)) << hexes.join(u' ').toStdString();
}

TEST_F(BrandPreviewTest, OnlyPdfAndIllustratorFilesArePreviewedAndAPageWithoutColoursHasNoSpots)
{
    // An Illustrator file that opens as PDF; the spot colour has no colour
    // in a guide that does not name it.
    EXPECT_EQ(analyze(file(u"Layout.AI"_s, threeInks()))->spots.size(), 2);
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString png = temp / u"layout.png"_s;
    ASSERT_TRUE(picture.save(png));
    EXPECT_FALSE(analyze(fileURL(png)));
    EXPECT_FALSE(analyze(file(u"brief.docx"_s, "PK\x03\x04 not much of a document")));

    // A page painted only in grey still gives its picture, with an empty list of spots, which is
    // different from no result.
    const std::optional<BrandPreview::Result> grey = analyze(file(u"grey.pdf"_s, test::colourPdf({"0.5 g 20 20 60 60 re f"})));
    ASSERT_TRUE(grey);
    EXPECT_EQ(grey->image.size(), QSize(278, 278));
    EXPECT_TRUE(grey->spots.isEmpty());

    // A picture saved as ".ai" that no PDF reader opens is shown as itself.
    const QString drawn = temp / u"drawn.ai"_s;
    // The same bytes were refused as ".png" above, so the suffix alone admits them here. The
    // picture keeps its own 40 by 30 pixels instead of being drawn at 100 dpi. A broken ".pdf"
    // gives no result.
    ASSERT_TRUE(QFile::copy(png, drawn));
    const std::optional<BrandPreview::Result> asPicture = analyze(fileURL(drawn));
    ASSERT_TRUE(asPicture);
    EXPECT_EQ(asPicture->image.size(), QSize(40, 30));
    EXPECT_TRUE(asPicture->spots.isEmpty());
    EXPECT_FALSE(analyze(file(u"broken.pdf"_s, "%PDF-1.4 nothing more")));
}

TEST_F(BrandPreviewTest, APageOf200InchesIsDrawnWithinTheCapAndAStopGivesNothing)
{
    const QString huge = temp / u"huge.pdf"_s;
    test::writeMarkedBook(huge, {{u"Poster"_s, {{QRectF(1000, 1000, 3000, 2000), QColor(230, 20, 30)}}}},
                          QSizeF(14400, 14400));
    const std::optional<QImage> picture = BrandPreview::pageImage(fileURL(huge));
    ASSERT_TRUE(picture);
    // 20,000 pixels a side at 100 dpi, 400 megapixels: drawn with about 40,
    // each side rounded.
    EXPECT_LE(double(picture->width()) * picture->height(),
              BrandCheck::kMostPagePixels + picture->width() + picture->height());
    EXPECT_GT(double(picture->width()) * picture->height(), 0.99 * BrandCheck::kMostPagePixels);
    EXPECT_EQ(picture->width(), picture->height());

    // The flag is cancelled before the analysis starts. The same page gives a result with a flag
    // that is not cancelled, so only the stop can empty this one.
    CancelFlag stopped;
    stopped.cancel();
    EXPECT_FALSE(analyze(file(u"layout.pdf"_s, threeInks()), stopped));
}

} // namespace
} // namespace tarnwick
