/*
 * Paints small pictures with known shares of colour and checks what the share measurement and its
 * preflight items say about them. Expectations come straight from the arithmetic: flatPicture
 * turns each share into a pixel count, guideOf wraps the colours that set the limits, and
 * colorShares or colorShareChecks must give those shares back. The raw numbers are tested through
 * colorShares; statuses and wording go through colorShareChecks, with itemsOf picking one code out
 * of the list. The tests share only constants, so they can run in any order.
 */
#include "checks/brand/ColourShares.h"

#include "GuideColours.h"
#include "support/TempFolder.h"

#include <QPainter>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::BrandCheck {
namespace {

using Preflight::Status;

// 24,000 pixels make 1% equal 240 pixels, and even the smallest share painted here, 0.004, comes
// to 96 whole pixels. With another size, shares that sit exactly on a limit could shift by a
// rounded pixel.
constexpr int kWidth = 240;
constexpr int kHeight = 100;
constexpr int kPixels = kWidth * kHeight;

// A 240 × 100 picture (its census is the picture itself) painted in
// reading order: each colour takes its share of the pixels, then the rest
// is `ground`.
QImage flatPicture(const QList<std::pair<QString, double>>& shares, const QString& ground = u"#FFFFFF"_s)
{
    QImage picture(kWidth, kHeight, QImage::Format_RGB32);
    picture.fill(QColor(ground));
    // Runs on across the colours, so each one starts where the last ended and none paints over
    // another. The shares must add up to no more than 1, or the index would run past the last row.
    int next = 0;
    for (const auto& [hex, share] : shares) {
        // Rounded, not truncated: a product such as 0.28 × 24,000 may land just below 6,720 in
        // floating point, and a cut would lose a pixel.
        const int count = int(std::lround(share * kPixels));
        const QRgb colour = QColor(hex).rgb();
        for (int index = next; index < next + count; ++index)
            picture.setPixel(index % kWidth, index / kWidth, colour);
        next += count;
    }
    return picture;
}

// A guide colour with share limits.
BrandGuide::Color colour(const QString& name, const QString& hex, std::optional<QString> role = std::nullopt,
                         std::optional<double> minShare = std::nullopt, std::optional<double> maxShare = std::nullopt)
{
    // The name comes first here but the hex comes first in test::colour, and both are strings, so
    // the compiler would not notice a swap.
    BrandGuide::Color color = test::colour(hex, name, role);
    color.minShare = minShare;
    color.maxShare = maxShare;
    return color;
}

BrandGuide guideOf(const QList<BrandGuide::Color>& colours)
{
    BrandGuide guide(u"ID"_s, u"Acme"_s);
    guide.colors = colours;
    return guide;
}

// Keeps the order of the items. A test uses it when other items, such as the share of the primary,
// may stand in the same list.
QList<Preflight::Item> itemsOf(const QList<Preflight::Item>& items, const QString& code)
{
    QList<Preflight::Item> found;
    for (const Preflight::Item& item : items) {
        if (item.code == code)
            found.append(item);
    }
    return found;
}

const QString kRed = u"#D0021B"_s;
const QString kBlue = u"#0050A0"_s;
// Belongs to none of the guides here, so it always plays the colour off the palette.
const QString kGreen = u"#00FF00"_s;

TEST(ColourSharesTest, NothingIsMeasuredWithoutAPrimaryOrAShareRule)
{
    // Red has a role but not the primary one, Blue has none, and neither has a limit: each of the
    // conditions for measuring is absent.
    const BrandGuide guide = guideOf({colour(u"Red"_s, kRed, u"secondary"_s), colour(u"Blue"_s, kBlue)});
    // Even a picture entirely off the palette says nothing then.
    EXPECT_TRUE(colorShareChecks(flatPicture({{kGreen, 1.0}}), guide).isEmpty());
}

TEST(ColourSharesTest, SharesAreJudgedAgainstTheirLimits)
{
    struct Case {
        std::optional<double> minShare;
        std::optional<double> maxShare;
        double painted;
        Status status;
        QString value;
        QString expected;
        QString fix;
    };
    // The slack is a tenth of the limit itself, not ten points: 0.3 × 0.9 = 0.27. On the upper
    // side 0.21 passes a maximum of 0.2, while 0.22, a full tenth above, already fails. The last
    // case has both limits, and its expected text names both although only the minimum is broken.
    const QList<Case> cases{
        // A tenth below the minimum still passes; 0.28 is not below 0.27.
        {0.3, {}, 0.28, Status::pass, u"Red 28%"_s, u"at least 30%"_s, {}},
        {0.3, {}, 0.26, Status::fail, u"Red covers 26%"_s, u"at least 30%"_s, u"Give Red more of the layout"_s},
        {{}, 0.2, 0.21, Status::pass, u"Red 21%"_s, u"at most 20%"_s, {}},
        {{}, 0.2, 0.22, Status::fail, u"Red covers 22%"_s, u"at most 20%"_s, u"Reduce Red"_s},
        {{}, 0.2, 0.004, Status::pass, u"Red <1%"_s, u"at most 20%"_s, {}},
        {0.1, 0.5, 0.0, Status::fail, u"Red covers 0%"_s, u"at least 10%, at most 50%"_s,
         u"Give Red more of the layout"_s},
    };
    for (const Case& test : cases) {
        const BrandGuide guide = guideOf({colour(u"Red"_s, kRed, u"primary"_s, test.minShare, test.maxShare)});
        const QList<Preflight::Item> items = colorShareChecks(flatPicture({{kRed, test.painted}}), guide);
        // Stops the test before first() is called on an empty list. Exactly one item also shows
        // that the white ground, up to the whole picture, brings no off-palette or balance
        // warning.
        ASSERT_EQ(items.size(), 1) << test.painted;
        const Preflight::Item& item = items.first();
        EXPECT_EQ(item.section, Preflight::Section::brand);
        EXPECT_EQ(item.code, u"BRAND_COLOUR_SHARE"_s);
        EXPECT_EQ(item.name, u"Colour share"_s);
        EXPECT_EQ(item.status, test.status) << test.painted;
        EXPECT_EQ(item.value, test.value);
        EXPECT_EQ(item.expected, test.expected);
        EXPECT_EQ(item.fix, test.fix);
    }
}

TEST(ColourSharesTest, PercentTexts)
{
    // Any share above zero but under 0.01 reads "<1%", so 0.0099 is not rounded up to 1%, and 0%
    // is kept for a colour that is truly absent.
    const QList<std::pair<double, QString>> cases{
        {0, u"0%"_s}, {0.004, u"<1%"_s}, {0.0099, u"<1%"_s}, {0.01, u"1%"_s}, {0.26, u"26%"_s}, {1, u"100%"_s},
    };
    for (const auto& [share, text] : cases)
        EXPECT_EQ(sharePercent(share), text) << share;
}

TEST(ColourSharesTest, OffPaletteWarnsOnlyAboveFivePercent)
{
    const BrandGuide guide = guideOf({colour(u"Red"_s, kRed, u"primary"_s)});
    // 0.05 is 1,200 of 24,000 pixels, exactly 5%, which must stay silent: the limit itself is
    // still allowed.
    EXPECT_TRUE(itemsOf(colorShareChecks(flatPicture({{kRed, 0.3}, {kGreen, 0.05}}), guide),
                        u"BRAND_OFF_PALETTE"_s)
                    .isEmpty());

    // Green and orange off the palette, a grey that is neither brand nor
    // off-palette; each named by its 64-level bucket.
    const QList<Preflight::Item> warned = itemsOf(
        colorShareChecks(flatPicture({{kRed, 0.3}, {kGreen, 0.06}, {u"#FF8800"_s, 0.02}, {u"#777777"_s, 0.2}}),
                         guide),
        u"BRAND_OFF_PALETTE"_s);
    // 6% green and 2% orange make the 8%. The 20% of grey would lift it to 28% if it counted. The
    // buckets round each channel down to a multiple of 4, so FF becomes FC while 88 stays.
    ASSERT_EQ(warned.size(), 1);
    EXPECT_EQ(warned.first().status, Status::warn);
    EXPECT_EQ(warned.first().value, u"8% of the layout: #00FC00 6%, #FC8800 2%"_s);
    EXPECT_EQ(warned.first().note,
              u"Photos and illustrations count here too — flat colours in PDFs are checked by their CMYK above"_s);
}

TEST(ColourSharesTest, AtMostThreeOffPaletteColoursLargestFirst)
{
    const BrandGuide guide = guideOf({colour(u"Red"_s, kRed, u"primary"_s)});
    const ColorShares measured = colorShares(
        flatPicture({{u"#FF8800"_s, 0.02}, {kGreen, 0.1}, {u"#8800FF"_s, 0.04}, {u"#00FFFF"_s, 0.03}}), guide);
    // All four colours count in the total, 0.02 + 0.1 + 0.04 + 0.03, although the list below names
    // only three. Orange, the smallest, is the one left out, even though it was painted first.
    EXPECT_DOUBLE_EQ(measured.offPaletteShare, 0.19);
    ASSERT_EQ(measured.offPalette.size(), 3);
    EXPECT_EQ(measured.offPalette[0].first, u"#00FC00"_s);
    EXPECT_EQ(measured.offPalette[1].first, u"#8800FC"_s);
    EXPECT_EQ(measured.offPalette[2].first, u"#00FCFC"_s);
    EXPECT_DOUBLE_EQ(measured.offPalette[2].second, 0.03);
}

TEST(ColourSharesTest, SecondaryColoursLeadingWarn)
{
    // The near-black primary is grey to the balance: it covers most of the
    // picture, yet the red primary's 20% is what leads.
    const QList<BrandGuide::Color> colours{colour(u"Ink"_s, u"#1A1A1A"_s, u"primary"_s),
                                           colour(u"Red"_s, kRed, u"primary"_s),
                                           colour(u"Blue"_s, kBlue, u"secondary"_s)};
    // Were Ink counted, the primaries would hold 65% against 30% of blue and nothing would be
    // said. Without it they hold 20%, and the warning is due.
    const QImage picture = flatPicture({{u"#1A1A1A"_s, 0.45}, {kBlue, 0.3}, {kRed, 0.2}});
    const QList<Preflight::Item> items = itemsOf(colorShareChecks(picture, guideOf(colours)), u"BRAND_PALETTE_BALANCE"_s);
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items.first().status, Status::warn);
    EXPECT_EQ(items.first().value, u"secondary colours 30% vs primary 20%"_s);
    EXPECT_EQ(items.first().expected, u"primary colours lead"_s);

    // The same blue as an accent is no secondary colour.
    const QList<BrandGuide::Color> accent{colours[0], colours[1], colour(u"Blue"_s, kBlue, u"accent"_s)};
    EXPECT_TRUE(itemsOf(colorShareChecks(picture, guideOf(accent)), u"BRAND_PALETTE_BALANCE"_s).isEmpty());
}

TEST(ColourSharesTest, APrintColourCountsForItsScreenColour)
{
    // The guide's hex is the screen's cyan, far from what cyan ink prints
    // as; the printed cyan on the picture still counts for it.
    BrandGuide::Color cyan = colour(u"Cyan"_s, u"#00FFFF"_s, u"primary"_s, 0.3);
    cyan.cmyk = QList<qint64>{100, 0, 0, 0};
    // Asked for at run time, not written as a constant, so the test follows whatever colour the
    // conversion gives for pure cyan ink.
    const std::optional<QString> printed = managedHex(*cyan.cmyk);
    ASSERT_TRUE(printed);
    // Makes sure the two hexes really lie far apart. If they were close, the printed pixels could
    // match the screen hex by themselves and the test would prove nothing about the CMYK.
    ASSERT_GT(*BrandGuide::deltaE(*printed, cyan.hex), 9);

    const BrandGuide guide = guideOf({cyan});
    const ColorShares measured = colorShares(flatPicture({{*printed, 0.2}, {cyan.hex, 0.15}}), guide);
    // Both ways of showing the colour add up under the guide's hex: 0.2 printed and 0.15 on
    // screen. The single entry checked next shows that the printed hex gets no share of its own.
    EXPECT_DOUBLE_EQ(measured.shares.value(u"#00FFFF"_s), 0.35);
    EXPECT_EQ(measured.shares.size(), 1);
    EXPECT_DOUBLE_EQ(measured.offPaletteShare, 0);
}

TEST(ColourSharesTest, ManagedHexTakesExactlyFourInks)
{
    // Too few or too many inks give no colour at all; they are neither padded nor cut to four.
    // Four zeros are valid and mean bare white paper.
    EXPECT_EQ(managedHex({0, 0, 0}), std::nullopt);
    EXPECT_EQ(managedHex({0, 0, 0, 0, 0}), std::nullopt);
    EXPECT_EQ(managedHex({0, 0, 0, 0}), u"#FFFFFF"_s);
}

TEST(ColourSharesTest, ATransparentLayoutIsMeasuredOnWhite)
{
    // A PNG whose background is fully see-through: its stored bytes are
    // black, which would read as the guide's ink.
    QImage picture(480, 200, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    // 80 of the 200 rows are red, which gives the share of 0.4 expected below; the other 60% stays
    // transparent.
    painter.fillRect(0, 0, 480, 80, QColor(kRed));
    // Painting has to end before the picture is saved, as the painter holds the image until then.
    painter.end();
    test::TempFolder folder;
    const QString path = folder / u"layout.png"_s;
    ASSERT_TRUE(picture.save(path));
    const QImage read(path);
    // If the PNG had lost its alpha channel on the way through the file, the measurement would
    // never meet transparency and the checks below would be void.
    ASSERT_TRUE(read.hasAlphaChannel());

    const BrandGuide guide = guideOf({colour(u"Red"_s, kRed, u"primary"_s, 0.3),
                                      colour(u"Ink"_s, u"#000000"_s, u"text"_s, {}, 0.1)});
    const ColorShares measured = colorShares(read, guide);
    EXPECT_NEAR(measured.shares.value(kRed), 0.4, 1e-9);
    EXPECT_FALSE(measured.shares.contains(u"#000000"_s));
    // Read as black, the transparent 60% would break Ink's maximum of 10%. Measured on white, Ink
    // has 0%, which passes since it has no minimum.
    const QList<Preflight::Item> items = colorShareChecks(read, guide);
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].status, Status::pass);
    EXPECT_EQ(items[1].value, u"Ink 0%"_s);
    EXPECT_EQ(items[1].status, Status::pass);
}

TEST(ColourSharesTest, APictureThatCannotBeDrawnMeasuresEmpty)
{
    const BrandGuide guide = guideOf({colour(u"Red"_s, kRed, u"primary"_s, 0.3, 0.6)});
    // A null image has no pixels to divide by, yet the item must still appear: the primary is
    // reported at 0% and fails its minimum instead of the check falling silent.
    const QList<Preflight::Item> items = colorShareChecks(QImage(), guide);
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items.first().value, u"Red covers 0%"_s);
    EXPECT_EQ(items.first().status, Status::fail);
}

} // namespace
} // namespace tarnwick::BrandCheck
