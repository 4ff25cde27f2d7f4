/*
 * Checks how a title's look is measured from a frame and then compared. The first tests follow a
 * title box, given in fractions of the frame, through the widened sample area and the small strip
 * to the measured plate and colour, using frames painted here. The later ones build looks from
 * plain numbers and check their hex text, the typical look of several, and the sentences that
 * describe a difference. Because typical supplies the references that differences works against,
 * its rule for even counts decides what gets reported.
 */
#include "checks/specs/TitleLook.h"

#include <QFont>
#include <QPainter>

#include <gtest/gtest.h>

#include <random>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
// The title line drawn on the test frames, in frame fractions.
const QRectF kTitle(0.25, 0.80, 0.5, 0.08);

// A frame whose lower part is `ground` (a flat band, or noise when none)
// with a white title line in kTitle.
QImage titledFrame(std::optional<QColor> ground)
{
    QImage frame(kWidth, kHeight, QImage::Format_RGB32);
    frame.fill(QColor(40, 90, 160));
    // The band must hold the title and its margin. For kTitle the sample area reaches 0.35 × 0.08
    // = 0.028 beyond the box, from 0.772 to 0.908 of the height, well below the band's start at
    // about 0.7. Were the band smaller, the blue above would mix into the sample and spoil the
    // flat ground.
    const QRect band(0, int(kHeight * 0.7), kWidth, int(kHeight * 0.3));
    if (ground) {
        // The temporary painter ends with this statement. That matters because an image can have
        // only one active painter, and another one begins on it below.
        QPainter(&frame).fillRect(band, *ground);
    } else {
        // A fixed seed repeats the same noise on every run, so the plate result cannot change from
        // one run to the next.
        std::mt19937 random(7);
        std::uniform_int_distribution<int> level(0, 255);
        for (int y = band.top(); y <= band.bottom(); ++y)
            for (int x = 0; x < kWidth; ++x)
                frame.setPixel(x, y, qRgb(level(random), level(random), level(random)));
    }
    QPainter painter(&frame);
    QFont font(u"DejaVu Sans"_s);
    // 720 × 0.08 × 0.8 gives 46 pixels, which leaves room in the box of about 58 pixels for the
    // letters' ascent and descent.
    font.setPixelSize(int(kHeight * kTitle.height() * 0.8));
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    const QRectF pixels(kTitle.x() * kWidth, kTitle.y() * kHeight, kTitle.width() * kWidth,
                        kTitle.height() * kHeight);
    painter.drawText(pixels, Qt::AlignCenter, u"The quick brown fox"_s);
    return frame;
}

TitleLook lookOf(double height, double centerY, bool plate = false, double r = 1, double g = 1, double b = 1)
{
    return {height, centerY, plate, r, g, b};
}

} // namespace

TEST(TitleLookTest, TheAreaIsTheBoxWidenedAndCutToTheFrame)
{
    // Margin 0.35 × 0.1: half of it at each side, all of it above and below.
    const std::optional<QRectF> top = TitleLook::sampleArea(QRectF(0.2, 0, 0.4, 0.1));
    ASSERT_TRUE(top);
    // The box touches the top edge, so the 0.035 above it is cut off and only the part below is
    // added: 0.1 + 0.035 = 0.135. The sides have room, which gives 0.4 + 2 × 0.0175 = 0.435.
    EXPECT_DOUBLE_EQ(top->x(), 0.2 - 0.0175);
    EXPECT_DOUBLE_EQ(top->y(), 0);
    EXPECT_DOUBLE_EQ(top->width(), 0.435);
    EXPECT_DOUBLE_EQ(top->height(), 0.135);

    // These boxes stay outside the frame even after widening: the second ends at -0.4, and 0.035
    // more does not reach 0. There is no area then, and measure returns no look either.
    EXPECT_FALSE(TitleLook::sampleArea(QRectF(1.2, 0.5, 0.1, 0.1)));
    EXPECT_FALSE(TitleLook::sampleArea(QRectF(0.2, -0.5, 0.4, 0.1)));
    EXPECT_FALSE(TitleLook::measure(titledFrame(Qt::black), QRectF(1.2, 0.5, 0.1, 0.1)));
}

TEST(TitleLookTest, TheStripIs32HighAndKeepsTheAreasProportionsWithin8To256)
{
    struct Case {
        QRectF area;
        QSize frame;
        int width;
    };
    // The width is 32 times the area's proportions in pixels, then limited. The first row would
    // give 32 × 1920 ÷ 21.6 ≈ 2844 and is held at 256; the second gives about 0.3 and is raised to
    // 8.
    const Case cases[] = {
        {QRectF(0, 0.9, 1, 0.02), QSize(1920, 1080), 256},   // wide and low
        {QRectF(0.5, 0, 0.005, 1), QSize(1920, 1080), 8},    // narrow and tall
        {QRectF(0, 0, 0.5, 0.1), QSize(1000, 1000), 160},
        {QRectF(0, 0, 0.5, 0.1), QSize(1080, 1920), 90},     // 0.5 × 32 × 1080 ÷ (0.1 × 1920)
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TitleLook::stripSize(c.area, c.frame), QSize(c.width, 32)) << c.area.width();
    }
}

TEST(TitleLookTest, WhiteTextOnAFlatBandStandsOnAPlateAndOverNoiseDoesNot)
{
    const std::optional<TitleLook> band = TitleLook::measure(titledFrame(Qt::black), kTitle);
    ASSERT_TRUE(band);
    EXPECT_TRUE(band->plate);
    // The strip is a third of the frame's scale: the letters' edges blend
    // into the band, so the text reads a light gray.
    EXPECT_GT(band->r, 0.8);
    // White blended into black stays a neutral gray, so the three channels must agree exactly,
    // whatever the blur.
    EXPECT_DOUBLE_EQ(band->g, band->r);
    EXPECT_DOUBLE_EQ(band->b, band->r);
    // Height and centre are taken from the box that was passed in, 0.08 and 0.84, not from the
    // larger sample area.
    EXPECT_DOUBLE_EQ(band->height, kTitle.height());
    EXPECT_DOUBLE_EQ(band->centerY, kTitle.center().y());

    const std::optional<TitleLook> busy = TitleLook::measure(titledFrame(std::nullopt), kTitle);
    ASSERT_TRUE(busy);
    EXPECT_FALSE(busy->plate);
}

TEST(TitleLookTest, AFlatAreaHasNoTitle)
{
    QImage flat(640, 360, QImage::Format_RGB32);
    flat.fill(QColor(120, 30, 200));
    EXPECT_FALSE(TitleLook::measure(flat, kTitle));
    // A default QImage is null and has no pixels. It gives no look, just as the flat frame does.
    EXPECT_FALSE(TitleLook::measure(QImage(), kTitle));
}

TEST(TitleLookTest, TheColourTextTruncatesToUpperCaseHex)
{
    // Each channel is multiplied by 255 and cut, not rounded: 0.999 gives 254.7 and so FE, 0.5
    // gives 127.5 and so 7F. 0.0431 gives 10.99 and so 0A, which also shows the padding to two
    // digits.
    EXPECT_EQ(lookOf(0.1, 0.5, false, 0.999, 1, 0).hex(), u"#FEFF00"_s);
    EXPECT_EQ(lookOf(0.1, 0.5, false, 0.5, 0.0431, 0.6667).hex(), u"#7F0AAA"_s);
}

TEST(TitleLookTest, TheTypicalLookIsTheUpperMedianOfEachFieldAndTheMajorityPlate)
{
    EXPECT_FALSE(TitleLook::typical({}));
    // Each field is sorted on its own and the third of four is taken: the heights 0.04, 0.05,
    // 0.06, 0.10 give 0.06. The result need not equal any of the inputs. Two plates of four are no
    // majority, so a tie counts as no plate; three of five below are one.
    const std::optional<TitleLook> four = TitleLook::typical({lookOf(0.10, 0.9, true, 0.2, 0.1, 0.7),
                                                              lookOf(0.04, 0.7, true, 0.4, 0.3, 0.5),
                                                              lookOf(0.06, 0.8, false, 0.1, 0.9, 0.6),
                                                              lookOf(0.05, 0.6, false, 0.3, 0.5, 0.8)});
    ASSERT_TRUE(four);
    EXPECT_EQ(*four, lookOf(0.06, 0.8, false, 0.3, 0.5, 0.7));

    const std::optional<TitleLook> five = TitleLook::typical({lookOf(0.1, 0.5, true), lookOf(0.1, 0.5, false),
                                                              lookOf(0.1, 0.5, true), lookOf(0.1, 0.5, false),
                                                              lookOf(0.1, 0.5, true)});
    ASSERT_TRUE(five);
    EXPECT_TRUE(five->plate);
}

TEST(TitleLookTest, DifferencesWordSizePositionPlateAndColour)
{
    const TitleLook reference = lookOf(0.05, 0.80);
    struct Case {
        TitleLook look;
        std::optional<TitleLook> sizeReference;
        QStringList sentences;
    };
    // Small deviations stay silent: 10% in height, 4% of the frame in position and 0.12 in all
    // three colour channels. The sentences come in a fixed order of size, position, plate and
    // colour. Without a size reference the first two are dropped however far the look is off,
    // while plate and colour still use the other reference.
    const Case cases[] = {
        {lookOf(0.0625, 0.80), reference, {u"titles are 25% larger than in the other EN 1080×1920 files"_s}},
        {lookOf(0.055, 0.80), reference, {}},
        {lookOf(0.04, 0.80), reference, {u"titles are 20% smaller than in the other EN 1080×1920 files"_s}},
        {lookOf(0.05, 0.74), reference,
         {u"titles sit 6% of the frame higher than in the other EN 1080×1920 files"_s}},
        {lookOf(0.05, 0.87), reference,
         {u"titles sit 7% of the frame lower than in the other EN 1080×1920 files"_s}},
        {lookOf(0.05, 0.84), reference, {}},
        {lookOf(0.05, 0.84, false, 1, 1, 0), reference,
         {u"title colour #FFFF00 differs from #FFFFFF in the other EN files"_s}},
        {lookOf(0.05, 0.84, false, 0.88, 0.88, 0.88), reference, {}},
        {lookOf(0.2, 0.2), std::nullopt, {}},
        {lookOf(0.2, 0.2, true, 1, 1, 0), std::nullopt,
         {u"titles have a background plate, the other EN files don't"_s,
          u"title colour #FFFF00 differs from #FFFFFF in the other EN files"_s}},
        {lookOf(0.0625, 0.7, true), reference,
         {u"titles are 25% larger than in the other EN 1080×1920 files"_s,
          u"titles sit 10% of the frame higher than in the other EN 1080×1920 files"_s,
          u"titles have a background plate, the other EN files don't"_s}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TitleLook::differences(c.look, c.sizeReference, reference, u"EN"_s, u"1080×1920"_s),
                  c.sentences)
            << c.look.height << " " << c.look.centerY;
    }
    // The plate sentence works in both directions, and the bare look is the one described here.
    EXPECT_EQ(TitleLook::differences(lookOf(0.05, 0.8), std::nullopt, lookOf(0.05, 0.8, true), u"EN"_s, u"x"_s),
              QStringList{u"titles have no background plate, the other EN files do"_s});
    // A reference without height is taken as one a millionth high.
    EXPECT_EQ(TitleLook::differences(lookOf(0.05, 0.8), lookOf(0, 0.8), reference, u"EN"_s, u"x"_s),
              QStringList{u"titles are 4999900% larger than in the other EN x files"_s});
}
