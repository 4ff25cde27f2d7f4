/*
 * Checks the search for a logo in a video frame, from preparing the logo to the place reported. A
 * logo is first prepared for one plane size, which gives it a series of widths with their
 * transforms and a set of colour samples. A frame is then reduced to a grey plane of that same
 * size and searched, with the frame itself passed along when colours are to count. Most cases draw
 * a synthetic logo at a known box, search for it and compare the reported rectangle with that box.
 * Cases that expect nothing often sit beside one that succeeds, so a refusal can be tied to the
 * input that changed.
 */
#include "checks/safezone/LogoMatch.h"

#include "support/MediaFixtures.h"
#include "support/TempFolder.h"

#include <QBuffer>
#include <QFont>
#include <QPainter>
#include <QLinearGradient>
#include <QPainterPath>
#include <QtConcurrent/QtConcurrentMap>

#include <gtest/gtest.h>

#include <cmath>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

// The colours of the logo's parts; a recoloured logo keeps each part's
// brightness (its outline) and changes its hue.
struct Palette {
    QColor ring;
    QColor bar;
    QColor text;
};
const Palette kBrand{QColor(220, 40, 40), QColor(30, 90, 220), QColor(250, 200, 40)};
// Grey planes see almost the same logo in both palettes. With the common weights 0.299, 0.587 and
// 0.114 the text is about 197 in the brand colours and 199 here, and the bar about 87 against 81.
// Changing these values can break the colour tests, which need this logo to correlate well and
// still fail on hue.
const Palette kRecoloured{QColor(20, 120, 40), QColor(150, 40, 110), QColor(120, 230, 250)};

// Its opaque part, inside the transparent picture of the logo.
const QRect kLogoBox(24, 16, 240, 120);

// A PNG with alpha: a ring, a bar and a word on a transparent ground, with
// transparent margins around them, read back from its file bytes.
QImage logo(const Palette& palette = kBrand)
{
    QImage image(288, 152, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        // The painter has its own block so that it has finished with the picture before the
        // picture is encoded below.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // The box's corners are held by two opaque squares, so the opaque
        // box is exactly kLogoBox.
        painter.fillRect(QRect(kLogoBox.topLeft(), QSize(12, 12)), palette.bar);
        // QRect's bottomRight is the last pixel inside the box, here (263, 135), so stepping back
        // 11 and not 12 makes the square cover 252 to 263 and 124 to 135 and end exactly at the
        // box's corner.
        painter.fillRect(QRect(kLogoBox.bottomRight() - QPoint(11, 11), QSize(12, 12)), palette.bar);
        painter.setPen(QPen(palette.ring, 14));
        painter.drawEllipse(QRectF(44, 30, 92, 92));
        painter.fillRect(QRectF(150, 36, 18, 90), palette.bar);
        QFont font;
        font.setPixelSize(46);
        font.setBold(true);
        QPainterPath word;
        word.addText(176, 100, font, u"AB"_s);
        painter.fillPath(word, palette.text);
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QImage::fromData(png, "PNG");
}

// The same logo on an opaque dark plate filling its box.
QImage platedLogo()
{
    QImage image = logo();
    QImage plated(image.size(), QImage::Format_ARGB32);
    plated.fill(Qt::transparent);
    QPainter painter(&plated);
    // Only the box is filled and the margins stay transparent, so this picture has the same opaque
    // box as the bare logo and can be pasted with the same source rectangle.
    painter.fillRect(kLogoBox, QColor(20, 30, 60));
    painter.drawImage(0, 0, image);
    return plated;
}

QImage frameOf(int width, int height, QColor ground)
{
    QImage frame(width, height, QImage::Format_RGB32);
    frame.fill(ground);
    return frame;
}

// Draws the logo so its opaque box covers `box` (frame pixels).
void paste(QImage& frame, const QImage& image, const QRectF& box)
{
    QPainter painter(&frame);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The source is the box alone, without the transparent margins, so `box` is directly the
    // rectangle a search should report. This holds only for pictures laid out like logo(), as
    // platedLogo() is.
    painter.drawImage(box, image, QRectF(kLogoBox));
}

// The frame box of a logo whose template is the k-th width on a plane of
// planeWidth × planeHeight, at plane pixel (x, y), in a frame of
// frameWidth × frameHeight.
QRectF boxAtScale(int k, int x, int y, int planeWidth, int planeHeight, QSize frame, double aspect = 2)
{
    // The sizes are rounded in plane pixels, as the prepared widths are expected to be. For k = 6
    // on a 512 × 288 plane the factor is about 0.1184, which gives 61 × 30; in a 960 × 540 frame
    // each plane pixel is 1.875 frame pixels, so the box is 114.375 × 56.25. Without the rounding
    // the pasted logo would lie between two template sizes.
    const double factor = 0.06 * std::pow(1.12, k);
    const double w = std::round(factor * planeWidth), h = std::round(factor * planeWidth / aspect);
    const double sx = double(frame.width()) / planeWidth, sy = double(frame.height()) / planeHeight;
    return {x * sx, y * sy, w * sx, h * sy};
}

// The longer side becomes 512: a 960 × 540 frame gives 512 × 288 and a 1080 × 1920 one gives 288 ×
// 512. The result is dereferenced directly, so the frame must be one that yields a plane.
TemplateMatch::Plane planeOf(const QImage& frame)
{
    return *TemplateMatch::grayPlane(frame, 512, 0, 0, true);
}

// Within one plane pixel on every side.
void expectAt(const TemplateMatch::Peak& peak, const QRectF& box, QSize frame, const TemplateMatch::Plane& plane)
{
    // A peak's rectangle is in fractions of the frame, so the pasted box is brought to the same
    // units before comparing.
    const QRectF expected(box.x() / frame.width(), box.y() / frame.height(), box.width() / frame.width(),
                          box.height() / frame.height());
    // Multiplying by the plane's side turns the difference of fractions into plane pixels. In a
    // 960 wide frame the allowed 1.0 is 1.875 frame pixels. All four edges are checked, so a wrong
    // width fails as well as a wrong place.
    EXPECT_LE(std::abs(peak.rect.left() - expected.left()) * plane.width, 1.0) << peak.rect.x();
    EXPECT_LE(std::abs(peak.rect.right() - expected.right()) * plane.width, 1.0) << peak.rect.right();
    EXPECT_LE(std::abs(peak.rect.top() - expected.top()) * plane.height, 1.0) << peak.rect.y();
    EXPECT_LE(std::abs(peak.rect.bottom() - expected.bottom()) * plane.height, 1.0) << peak.rect.bottom();
}

QImage testsrcFrame(const test::TempFolder& temp, QSize size)
{
    const QString path = temp / u"testsrc.png"_s;
    // An EXPECT, because the fatal ASSERT macros can't be used in a function that returns a value.
    // If the picture isn't made, the test is marked failed but runs on with whatever image could
    // be read.
    EXPECT_TRUE(test::makeWithFfmpeg(path, {u"-f"_s, u"lavfi"_s, u"-i"_s,
                                            u"testsrc=size=%1x%2:rate=1"_s.arg(size.width()).arg(size.height()),
                                            u"-frames:v"_s, u"1"_s}));
    return QImage(path).convertToFormat(QImage::Format_RGB32);
}

} // namespace

TEST(LogoMatchTest, ALogoWithoutOpaquePixelsCannotBePrepared)
{
    QImage clear(64, 64, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    EXPECT_FALSE(LogoMatch::prepare(clear, 512, 288));
    // Drawn at alpha 24 it is still not there; at 25 it is.
    QImage faint(64, 64, QImage::Format_ARGB32);
    faint.fill(Qt::transparent);
    {
        QPainter painter(&faint);
        painter.fillRect(QRect(8, 8, 48, 24), QColor(255, 255, 255, 24));
    }
    EXPECT_FALSE(LogoMatch::prepare(faint, 512, 288));
    EXPECT_FALSE(LogoMatch::prepare(QImage(), 512, 288));
    // The counterpart of the refusals above: with the same plane size a visible logo is accepted,
    // so it was the pictures that were refused.
    EXPECT_TRUE(LogoMatch::prepare(logo(), 512, 288));
}

TEST(LogoMatchTest, PlanesOverFiveHundredTwelveOnASideCannotBePreparedFor)
{
    EXPECT_FALSE(LogoMatch::prepare(logo(), 513, 288));
    EXPECT_FALSE(LogoMatch::prepare(logo(), 288, 513));
    // The limit itself is allowed, on both sides at once.
    EXPECT_TRUE(LogoMatch::prepare(logo(), 512, 512));
}

TEST(LogoMatchTest, TheWidthsRunFromSixToFiftyEightPercentOfThePlane)
{
    const std::optional<LogoMatch::Prepared> wide = LogoMatch::prepare(logo(), 512, 288);
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->w, 512);
    EXPECT_EQ(wide->h, 288);
    ASSERT_EQ(wide->scales.size(), 21u);
    // The first width is 0.06 × 512 = 30.72, rounded to 31, and its height 30.72 / 2 = 15.36,
    // rounded to 15. The ratio of 2 is that of the opaque box, 240 × 120; the whole picture, 288 ×
    // 152, would give a height of 16. Twenty steps of 1.12 later the width is 296.3 and the height
    // 148.2.
    EXPECT_EQ(wide->scales.front().w, 31);
    EXPECT_EQ(wide->scales.front().h, 15);
    EXPECT_EQ(wide->scales.back().w, 296);
    EXPECT_EQ(wide->scales.back().h, 148);
    for (std::size_t k = 1; k < wide->scales.size(); ++k)
        EXPECT_GT(wide->scales[k].w, wide->scales[k - 1].w);

    // On a plane 200 wide the first two widths (12 and 13) are too narrow.
    const std::optional<LogoMatch::Prepared> narrow = LogoMatch::prepare(logo(), 200, 200);
    // The widths on this plane begin 12, 13.44 and 15.05. With the first two dropped, 19 of the 21
    // remain and the series starts at 15 × 8, the height being 7.53 before rounding.
    ASSERT_TRUE(narrow);
    EXPECT_EQ(narrow->scales.size(), 19u);
    EXPECT_EQ(narrow->scales.front().w, 15);
    EXPECT_EQ(narrow->scales.front().h, 8);

    // A logo four times as wide as high: 30 × 7 is dropped, 33 × 8 is first.
    QImage long_(400, 100, QImage::Format_ARGB32);
    long_.fill(Qt::transparent);
    {
        QPainter painter(&long_);
        painter.fillRect(QRect(0, 0, 400, 100), QColor(20, 20, 20));
        painter.fillRect(QRect(20, 20, 120, 60), Qt::white);
        painter.fillRect(QRect(200, 10, 60, 80), QColor(200, 30, 30));
    }
    const std::optional<LogoMatch::Prepared> four = LogoMatch::prepare(long_, 200, 200);
    ASSERT_TRUE(four);
    EXPECT_EQ(four->scales.front().w, 33);
    EXPECT_EQ(four->scales.front().h, 8);
    // No width at which the logo would be taller than the plane.
    const std::optional<LogoMatch::Prepared> low = LogoMatch::prepare(logo(), 512, 40);
    ASSERT_TRUE(low);
    // With a ratio of 2, the height rounds to 38 at the ninth width and to 43 at the tenth, so the
    // series has to stop early on a plane 40 high.
    EXPECT_LE(low->scales.back().h, 40);
}

TEST(LogoMatchTest, ALogoWithoutAnOutlineOverBlackHasNoUsableWidth)
{
    // Opaque black: over black it leaves nothing to correlate at any width.
    QImage flat(120, 60, QImage::Format_ARGB32);
    flat.fill(Qt::black);
    // The picture is fully opaque, so it isn't refused for being invisible. When no width is
    // usable the result is empty, not a prepared logo with an empty list of widths.
    EXPECT_FALSE(LogoMatch::prepare(flat, 512, 288));
}

TEST(LogoMatchTest, ColourSamplesAreTakenWhereTheLogoIsOpaque)
{
    const std::optional<LogoMatch::Prepared> prepared = LogoMatch::prepare(logo(), 512, 288);
    ASSERT_TRUE(prepared);
    ASSERT_FALSE(prepared->samples.empty());
    // The grid has 24 × 12 = 288 points, and a point where the logo isn't opaque gives no sample,
    // so this is an upper bound.
    EXPECT_LE(prepared->samples.size(), 288u);
    // The first sample is the square in the box's top-left corner (the
    // grid's first point lands at 5 × 5 of its 12 × 12).
    const LogoMatch::Sample& first = prepared->samples.front();
    EXPECT_FLOAT_EQ(first.u, 0.5f / 24);
    EXPECT_FLOAT_EQ(first.v, 0.5f / 12);
    EXPECT_NEAR(first.r, 30 / 255.0, 0.01);
    EXPECT_NEAR(first.g, 90 / 255.0, 0.01);
    EXPECT_NEAR(first.b, 220 / 255.0, 0.01);
    for (std::size_t index = 1; index < prepared->samples.size(); ++index) {
        const LogoMatch::Sample& before = prepared->samples[index - 1];
        const LogoMatch::Sample& sample = prepared->samples[index];
        // Samples run row by row, from left to right within a row, and no point occurs twice. The
        // exact comparison of v relies on every sample of a row carrying the identical value.
        EXPECT_TRUE(sample.v > before.v || (sample.v == before.v && sample.u > before.u));
    }

    // An opaque picture is sampled everywhere.
    const std::optional<LogoMatch::Prepared> opaque = LogoMatch::prepare(platedLogo().copy(kLogoBox), 512, 288);
    ASSERT_TRUE(opaque);
    // Cut to its box, the plated logo has no transparent pixel left, so each of the 288 grid
    // points gives a sample.
    EXPECT_EQ(opaque->samples.size(), 288u);
}

TEST(LogoMatchTest, TheLogoIsFoundWhereItWasPastedOverUniformGrounds)
{
    const QSize size(960, 540);
    const std::optional<LogoMatch::Prepared> prepared = LogoMatch::prepare(logo(), 512, 288);
    ASSERT_TRUE(prepared);
    struct Case {
        const char* what;
        QColor ground;
        int k;
        int x;
        int y;
    };
    const Case cases[] = {
        {"black, small", Qt::black, 6, 40, 30},
        {"white, middle", Qt::white, 10, 300, 200},
        {"0.5 grey, large", QColor(128, 128, 128), 16, 100, 90},
        {"0.5 grey, in the corner", QColor(128, 128, 128), 8, 436, 250},
    };
    for (const Case& c : cases) {
        QImage frame = frameOf(size.width(), size.height(), c.ground);
        // The corner case ends exactly at the plane's last column and row: at k = 8 the template
        // is 76 × 38, and 436 + 76 = 512 while 250 + 38 = 288. A search that left out the last
        // possible position would miss it.
        const QRectF box = boxAtScale(c.k, c.x, c.y, 512, 288, size);
        paste(frame, logo(), box);
        const TemplateMatch::Plane plane = planeOf(frame);
        // The logo was prepared for 512 × 288 before the frame existed. Checking the plane's size
        // first keeps a mismatch of sizes from looking like a logo that wasn't found.
        ASSERT_EQ(plane.width, 512);
        ASSERT_EQ(plane.height, 288);
        const std::optional<TemplateMatch::Peak> peak = LogoMatch::find(*prepared, plane, frame);
        ASSERT_TRUE(peak) << c.what;
        EXPECT_GT(peak->score, 0.9f) << c.what;
        // A perfect match scores 1; the small excess leaves room for rounding in floating point.
        EXPECT_LE(peak->score, 1.0001f) << c.what;
        expectAt(*peak, box, size, plane);
    }
}

TEST(LogoMatchTest, TheLogoIsFoundOnABusyFrameAndInAPortraitOne)
{
    test::TempFolder temp;
    {
        const QSize size(960, 540);
        QImage frame = testsrcFrame(temp, size);
        // Stops here if the test picture couldn't be made, since the helper only records that
        // failure and may return a null image.
        ASSERT_EQ(frame.size(), size);
        const QRectF box = boxAtScale(12, 250, 120, 512, 288, size);
        {
            // Through its transparent parts the busy ground shows, which no
            // uniform background explains: found in its place, scored lower.
            QImage bare = frame.copy();
            paste(bare, logo(), box);
            const std::optional<LogoMatch::Prepared> prepared = LogoMatch::prepare(logo(), 512, 288);
            ASSERT_TRUE(prepared);
            const TemplateMatch::Plane plane = planeOf(bare);
            const std::optional<TemplateMatch::Peak> peak = LogoMatch::find(*prepared, plane, bare);
            ASSERT_TRUE(peak);
            // Only the place is checked. The score depends on how the pattern shows through the
            // gaps of the logo, so no bound is set on it.
            expectAt(*peak, box, size, plane);
        }
        // On its own plate it scores as on a uniform ground.
        paste(frame, platedLogo(), box);
        // Prepared anew from the plated picture, because the plate now belongs to the logo and
        // hides the ground across the whole box.
        const std::optional<LogoMatch::Prepared> prepared = LogoMatch::prepare(platedLogo(), 512, 288);
        ASSERT_TRUE(prepared);
        const TemplateMatch::Plane plane = planeOf(frame);
        const std::optional<TemplateMatch::Peak> peak = LogoMatch::find(*prepared, plane, frame);
        ASSERT_TRUE(peak);
        EXPECT_GT(peak->score, 0.9f);
        expectAt(*peak, box, size, plane);
    }
    {
        const QSize size(1080, 1920);
        QImage frame = frameOf(size.width(), size.height(), Qt::black);
        // The widths are fractions of the plane's width, not of its longer side: here 0.2932 × 288
        // gives 84 × 42 plane pixels. One plane pixel is 3.75 frame pixels in both directions.
        const QRectF box = boxAtScale(14, 60, 420, 288, 512, size);
        paste(frame, logo(), box);
        const TemplateMatch::Plane plane = planeOf(frame);
        ASSERT_EQ(plane.width, 288);
        ASSERT_EQ(plane.height, 512);
        const std::optional<LogoMatch::Prepared> prepared = LogoMatch::prepare(logo(), 288, 512);
        ASSERT_TRUE(prepared);
        const std::optional<TemplateMatch::Peak> peak = LogoMatch::find(*prepared, plane, frame);
        ASSERT_TRUE(peak);
        EXPECT_GT(peak->score, 0.9f);
        expectAt(*peak, box, size, plane);
    }
}

TEST(LogoMatchTest, APlaneOfAnotherSizeThanPreparedFindsNothing)
{
    const std::optional<LogoMatch::Prepared> prepared = LogoMatch::prepare(logo(), 512, 288);
    ASSERT_TRUE(prepared);
    QImage frame = frameOf(512, 288, Qt::black);
    paste(frame, logo(), QRectF(100, 100, 120, 60));
    // Shows that the logo can be found in this frame, so the failures below come from the planes
    // alone.
    ASSERT_TRUE(LogoMatch::find(*prepared, planeOf(frame)));
    for (QSize size : {QSize(511, 288), QSize(512, 287), QSize(513, 288), QSize(512, 289)}) {
        // The same frame is reduced to sizes one pixel off in one direction at a time, so each of
        // the two sides has to be compared, for smaller and for larger values.
        const TemplateMatch::Plane plane = *TemplateMatch::grayPlane(frame, 0, size.width(), size.height(), false);
        EXPECT_FALSE(LogoMatch::find(*prepared, plane)) << size.width() << "×" << size.height();
    }
    TemplateMatch::Plane torn = planeOf(frame);
    // Width and height still match what was prepared, but one value is missing. The search must
    // compare the number of values too, or it would read past their end.
    torn.values.pop_back();
    EXPECT_FALSE(LogoMatch::find(*prepared, torn));
}

TEST(LogoMatchTest, AFrameWithoutTheLogoGivesNothing)
{
    test::TempFolder temp;
    const QImage frame = testsrcFrame(temp, QSize(960, 540));
    const std::optional<LogoMatch::Prepared> prepared = LogoMatch::prepare(logo(), 512, 288);
    ASSERT_TRUE(prepared);
    EXPECT_FALSE(LogoMatch::find(*prepared, planeOf(frame), frame));
    const QImage black = frameOf(960, 540, Qt::black);
    EXPECT_FALSE(LogoMatch::find(*prepared, planeOf(black), black));
}

TEST(LogoMatchTest, APlaceOfTheWrongColoursIsPassedOverForTheNext)
{
    const QSize size(960, 540);
    const std::optional<LogoMatch::Prepared> prepared = LogoMatch::prepare(logo(), 512, 288);
    ASSERT_TRUE(prepared);
    QImage frame = frameOf(size.width(), size.height(), Qt::black);
    // The recoloured logo lies on black and scores best; the brand's own
    // lies on a grey ramp, which its transparent parts
    // show, and scores lower.
    const QRectF recoloured = boxAtScale(11, 40, 40, 512, 288, size);
    // The two boxes lie apart on the plane, the recoloured one at 40 to 147 across and this one at
    // 300 to 385, so each forms a peak of its own.
    const QRectF original = boxAtScale(9, 300, 170, 512, 288, size);
    {
        QPainter painter(&frame);
        QLinearGradient ramp(original.topLeft(), original.topRight());
        ramp.setColorAt(0, QColor(96, 96, 96));
        ramp.setColorAt(1, QColor(160, 160, 160));
        // The ramp reaches 20 pixels beyond the box, where the gradient keeps its end colours. The
        // surroundings of the logo therefore continue the ramp and don't add a hard edge right at
        // its border.
        painter.fillRect(original.adjusted(-20, -20, 20, 20), ramp);
    }
    paste(frame, logo(kRecoloured), recoloured);
    paste(frame, logo(), original);
    const TemplateMatch::Plane plane = planeOf(frame);

    // Without the frame there are no colours to compare, so the best correlation wins, although
    // its hues are wrong.
    const std::optional<TemplateMatch::Peak> unchecked = LogoMatch::find(*prepared, plane);
    ASSERT_TRUE(unchecked);
    expectAt(*unchecked, recoloured, size, plane);
    const std::optional<TemplateMatch::Peak> checked = LogoMatch::find(*prepared, plane, frame);
    ASSERT_TRUE(checked);
    // The lower score proves that the search went on to a weaker place after refusing the best
    // one, and did not simply give up.
    EXPECT_LT(checked->score, unchecked->score);
    expectAt(*checked, original, size, plane);

    // With only the recoloured logo on the frame nothing passes.
    QImage alone = frameOf(size.width(), size.height(), Qt::black);
    paste(alone, logo(kRecoloured), recoloured);
    // The grey plane alone still gives a match, so the refusal on the next line is due to the
    // colours.
    EXPECT_TRUE(LogoMatch::find(*prepared, planeOf(alone)));
    EXPECT_FALSE(LogoMatch::find(*prepared, planeOf(alone), alone));
}

TEST(LogoMatchTest, AThinLogoWithoutSamplesIsFoundWithoutAColourCheck)
{
    // Strokes at alpha 150: part of the logo, never opaque enough to sample.
    QImage thin(240, 120, QImage::Format_ARGB32);
    thin.fill(Qt::transparent);
    {
        QPainter painter(&thin);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(255, 255, 255, 150), 6));
        painter.drawEllipse(QRectF(10, 10, 100, 100));
        painter.drawLine(QPointF(130, 10), QPointF(230, 110));
        painter.drawLine(QPointF(130, 110), QPointF(230, 10));
    }
    const std::optional<LogoMatch::Prepared> prepared = LogoMatch::prepare(thin, 512, 288);
    ASSERT_TRUE(prepared);
    // An empty list of samples is a valid result of preparing. The search below gets the frame as
    // well, and having nothing to compare must not count as a failed colour check.
    EXPECT_TRUE(prepared->samples.empty());
    QImage frame = frameOf(960, 540, QColor(200, 40, 160));
    {
        QPainter painter(&frame);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Drawn at its own size, 240 × 120, so one picture pixel is one frame pixel and the ring's
        // edge is expected at 300 + 7 and 150 + 7.
        painter.drawImage(QRectF(300, 150, 240, 120), thin);
    }
    const std::optional<TemplateMatch::Peak> peak = LogoMatch::find(*prepared, planeOf(frame), frame);
    ASSERT_TRUE(peak);
    EXPECT_GT(peak->score, 0.8f);
    // The ring's stroke begins 7 pixels into the picture.
    EXPECT_NEAR(peak->rect.x(), 307 / 960.0, 1 / 512.0);
    EXPECT_NEAR(peak->rect.y(), 157 / 540.0, 1 / 288.0);
}

TEST(LogoMatchTest, AmongEqualScoresTheEarlierWidthIsTriedFirst)
{
    // Two widths of one template (the wider padded with zero columns) over
    // a plane that is zero around the pattern score every place alike.
    const int W = 64, H = 48, w = 16, h = 10;
    // Whole numbers whose lower half negates the upper: every sum is exact
    // and the pattern's is 0.
    std::vector<float> pattern(std::size_t(w) * h);
    for (int y = 0; y < h / 2; ++y)
        for (int x = 0; x < w; ++x) {
            const float value = float((x * 7 + y * 13 + x * y) % 5) - 2.0f;
            pattern[std::size_t(y) * w + x] = value;
            // Each value is negated five rows down and mirrored across. At x = 0, y = 0 the value
            // is 0 - 2 = -2, so row 5, column 15 gets 2.
            pattern[std::size_t(y + h / 2) * w + std::size_t(w - 1 - x)] = -value;
        }
    auto scaleOf = [&](int width) {
        // The pattern goes into the first channel, the real part, and the imaginary part stays 0.
        // The rest of the square grid is zero padding, so a template of width 18 has the same
        // transform and energy as one of 16; only its stated width differs.
        cv::Mat grid(LogoMatch::kGridSide, LogoMatch::kGridSide, CV_32FC2, cv::Scalar(0, 0));
        float energy = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                grid.at<cv::Vec2f>(y, x)[0] = pattern[std::size_t(y) * w + x];
                energy += pattern[std::size_t(y) * w + x] * pattern[std::size_t(y) * w + x];
            }
        LogoMatch::Scale scale{width, h, energy, 0, 0, {}};
        cv::dft(grid, scale.spectrum);
        // Spectra are held transposed in a prepared logo, so a scale built by hand has to follow
        // that layout. The grid is square, which lets the matrix be transposed onto itself.
        cv::transpose(scale.spectrum, scale.spectrum);
        return scale;
    };
    TemplateMatch::Plane plane{W, H, std::vector<float>(std::size_t(W) * H, 0)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            plane.values[std::size_t(y + 20) * W + std::size_t(x + 30)] = pattern[std::size_t(y) * w + x];

    LogoMatch::Prepared prepared{W, H, {scaleOf(w), scaleOf(w + 2)}, {}};
    std::optional<TemplateMatch::Peak> peak = LogoMatch::find(prepared, plane);
    ASSERT_TRUE(peak);
    EXPECT_NEAR(peak->score, 1.0f, 1e-4);
    EXPECT_EQ(peak->rect, QRectF(30.0 / W, 20.0 / H, double(w) / W, double(h) / H));

    // With the order reversed the wider template comes first and has to win the tie. This shows
    // that position in the list decides, not the smaller width.
    std::swap(prepared.scales[0], prepared.scales[1]);
    peak = LogoMatch::find(prepared, plane);
    ASSERT_TRUE(peak);
    EXPECT_EQ(peak->rect, QRectF(30.0 / W, 20.0 / H, double(w + 2) / W, double(h) / H));
}

TEST(LogoMatchTest, FrameTasksShareOnePreparedLogo)
{
    const std::optional<LogoMatch::Prepared> prepared = LogoMatch::prepare(logo(), 512, 288);
    ASSERT_TRUE(prepared);
    // A copy holds the same transforms, not copies of them.
    const LogoMatch::Prepared copy = *prepared;
    ASSERT_EQ(copy.scales.size(), prepared->scales.size());
    for (std::size_t k = 0; k < copy.scales.size(); ++k)
        EXPECT_EQ(copy.scales[k].spectrum.data, prepared->scales[k].spectrum.data);

    QList<QImage> frames;
    for (int index = 0; index < 8; ++index) {
        QImage frame = frameOf(960, 540, QColor(index * 30, index * 30, index * 30));
        // Place, width and ground all change with the index, so a result mixed up between two
        // tasks would differ from the one found alone.
        paste(frame, logo(), boxAtScale(4 + index, 20 + 40 * index, 10 + 20 * index, 512, 288, QSize(960, 540)));
        frames.append(frame);
    }
    auto search = [&](const QImage& frame) { return LogoMatch::find(*prepared, planeOf(frame), frame); };
    QList<std::optional<TemplateMatch::Peak>> alone;
    for (const QImage& frame : frames)
        alone.append(search(frame));
    // The results come back in the order of the frames, so they can be compared one by one with
    // those of the sequential run.
    const QList<std::optional<TemplateMatch::Peak>> together =
        QtConcurrent::blockingMapped<QList<std::optional<TemplateMatch::Peak>>>(frames, search);
    EXPECT_EQ(together, alone);
    // Two lists of empty results would be equal as well, so each frame must also have given a
    // match.
    for (const std::optional<TemplateMatch::Peak>& peak : alone)
        EXPECT_TRUE(peak);
}
