/*
 * Checks how a page picture, its numbered or led markers and its rows of colours are worked out,
 * placed and painted. The colour parser and the geometry are tested first as plain calculations
 * with exact numbers. The widget tests then expect the same numbers from a laid out picture: rows,
 * marker centres and leader lines have to agree with the geometry. Last come the painted pixels
 * and the wording, weight and ink of single rows. The spots are made by two helpers, with or
 * without a guide colour, and a spot without a point is a valid case throughout.
 */
#include "core/theme/ThemeFixture.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "ui/brand/BrandSpotPicture.h"
#include "ui/brand/BrandSpotRow.h"
#include "ui/kit/ThemeText.h"

#include <QFontDatabase>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using BrandPreview::Spot;

BrandGuide::Color guideColour(const QString& hex, const QString& name, std::optional<QString> role)
{
    BrandGuide::Color colour;
    colour.hex = hex;
    colour.name = name;
    colour.role = std::move(role);
    return colour;
}

// The spot and its guide colour share one hex, so the difference is 0. Leaving out `point` gives a
// colour that is known but has no place on the page.
Spot matched(const QString& hex, const QString& name, std::optional<QString> role, std::optional<QPointF> point = {})
{
    Spot spot;
    spot.hex = hex;
    spot.match = guideColour(hex, name, std::move(role));
    spot.deltaE = 0;
    spot.point = point;
    return spot;
}

// Has no guide colour, neither matched nor nearest. `neutral` then decides whether the row
// approves the colour or reports it.
Spot unmatched(const QString& hex, bool neutral, std::optional<QPointF> point = {})
{
    Spot spot;
    spot.hex = hex;
    spot.neutral = neutral;
    spot.point = point;
    return spot;
}

TEST(BrandSwatchColourTest, AHexTextIsOneNumberAndAnythingUnreadableIsBlack)
{
    // The text is read as one hexadecimal number after its # signs are dropped, and the low 24
    // bits are the colour. So FF123456 loses its first pair, and FFF is 0x000FFF, which is 0, 15,
    // 255 and not the white of the short web notation.
    const struct {
        QString text;
        QColor colour;
    } table[] = {
        {u"#1A2B3C"_s, QColor(26, 43, 60)}, {u"1a2b3c"_s, QColor(26, 43, 60)},  {u"#12#34#56"_s, QColor(0x12, 0x34, 0x56)},
        {u"ZZZ"_s, QColor(0, 0, 0)},        {u""_s, QColor(0, 0, 0)},           {u"FF123456"_s, QColor(0x12, 0x34, 0x56)},
        {u"FFF"_s, QColor(0, 15, 255)},
    };
    for (const auto& row : table) {
        EXPECT_EQ(swatchColor(row.text), row.colour) << row.text.toStdString();
        // The colour is opaque even for eight digits: the leading pair is not taken as alpha.
        EXPECT_EQ(swatchColor(row.text).alpha(), 255);
    }
}

TEST(BrandSpotGeometryTest, SideBySideRowsStartAtFiftyFourPercentCentredAndThePictureKeepsWithinItsShare)
{
    // Three rows of 64 in 1000 by 420. The list starts at 0.54 × 1000 = 540 and is centred at (420
    // − 192) / 2 = 114. The picture may be 420 − 30 = 390 high, so its scale is 390 / 1400, which
    // is below the width's limit of 420 / 1000.
    const BrandSpotGeometry geometry = BrandSpotGeometry::sideBySide(QSizeF(1000, 420), QSize(1000, 1400), 3, 64);
    EXPECT_DOUBLE_EQ(geometry.listLeft, 540);
    EXPECT_DOUBLE_EQ(geometry.listTop, 114);
    EXPECT_NEAR(geometry.scale, 0.2786, 5e-5) << "min(390 / 1400, 420 / 1000)";
    EXPECT_NEAR(geometry.picture.x(), 0, 1e-9);
    EXPECT_NEAR(geometry.picture.y(), 26, 1e-9);
    EXPECT_NEAR(geometry.picture.width(), 278.6, 0.05);
    EXPECT_NEAR(geometry.picture.height(), 390, 1e-9);
    // The first row starts 8 below the list's top, 114 + 8. Its line ends 6 left of the list and
    // 20 below the row's top, and two rows further down that is 142 + 128 = 270.
    EXPECT_DOUBLE_EQ(geometry.rowTop(0), 122);
    EXPECT_EQ(geometry.lineEnd(0), QPointF(534, 142));
    EXPECT_EQ(geometry.lineEnd(2), QPointF(534, 270));
    // A wide picture is held to 42 % of the width instead.
    EXPECT_DOUBLE_EQ(BrandSpotGeometry::sideBySide(QSizeF(1000, 420), QSize(2000, 500), 3, 64).scale, 0.21);

    // Up to five rows need at most 5 × 64 + 40 = 360, so the least height of 420 holds.
    for (int spots = 0; spots <= 5; ++spots)
        EXPECT_EQ(BrandSpotGeometry::sideBySideHeight(spots, 64), 420) << spots;
    // Six rows are the first to outgrow it: 384 + 40 = 424. Centring them then leaves (424 − 384)
    // / 2 = 20 above the list.
    EXPECT_EQ(BrandSpotGeometry::sideBySideHeight(6, 64), 424);
    EXPECT_DOUBLE_EQ(BrandSpotGeometry::sideBySide(QSizeF(1000, 424), QSize(100, 100), 6, 64).listTop, 20);
}

class BrandPreviewPictureTest : public test::CurrentThemeTest {
protected:
    void SetUp() override
    {
        use(plainTheme());
        Theme::setDark(false);
    }

    // Has the proportions used in the geometry test, so its numbers hold for the widget too. The
    // pixels are uninitialised, and a test that looks at painted pixels must fill the image first.
    QImage page{QSize(1000, 1400), QImage::Format_RGB32};
    const QUrl file = QUrl::fromLocalFile(u"/work/Spring Poster.pdf"_s);
};

TEST_F(BrandPreviewPictureTest, ASpotWithoutAPointHasARowButNoMarkerAndNoLeaderLine)
{
    // The spot without a point sits in the middle, so a marker or line that slipped to the wrong
    // row would show.
    BrandSpotPicture picture(file, page,
                             {matched(u"#0A3D62"_s, u"Navy"_s, u"primary"_s, QPointF(0.5, 0.25)),
                              unmatched(u"#FF8000"_s, false), unmatched(u"#808080"_s, true, QPointF(0.1, 1))},
                             BrandSpotPicture::Layout::sideBySide);
    EXPECT_EQ(picture.heightForWidth(1000), 420);
    picture.resize(1000, 420);
    picture.show();
    EXPECT_EQ(picture.rows().size(), 3);
    // One entry for each row, empty where the spot has no point, so the indexes match those of the
    // rows.
    const QList<std::optional<QPointF>> markers = picture.markerCentres();
    ASSERT_EQ(markers.size(), 3);
    // Half of the picture's width of 278.57 is 139.3. Downwards it is the picture's top at 26 plus
    // a quarter of 390.
    EXPECT_NEAR(markers[0]->x(), 139.3, 0.05);
    EXPECT_NEAR(markers[0]->y(), 26 + 97.5, 1e-9);
    EXPECT_FALSE(markers[1]);
    // Unlike the markers, the lines leave out rows without a point, so `lines[1]` belongs to the
    // third row.
    const QList<std::pair<QPointF, QPointF>> lines = picture.leaderLines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].second, QPointF(534, 142));
    EXPECT_EQ(lines[1].first, *markers[2]);
    EXPECT_EQ(lines[1].second, QPointF(534, 142 + 2 * 64)) << "the third row keeps its place";
    // The row without a marker still takes its place in the list, one row height below the first:
    // 122 + 64 = 186.
    EXPECT_EQ(picture.rows()[1]->geometry().topLeft(), QPoint(540, 186));
    EXPECT_EQ(picture.caption().text(), u"Spring Poster.pdf"_s);

    BrandSpotPicture stacked(file, page, {unmatched(u"#FF8000"_s, false), unmatched(u"#808080"_s, true, QPointF(0.5, 0.5))},
                             BrandSpotPicture::Layout::stacked);
    // The stacked height depends on the width, so it is asked for at the width the picture is
    // about to get.
    stacked.resize(600, stacked.heightForWidth(600));
    stacked.show();
    // Across the full 600 points this page would be 840 high, so the cap decides, and the width
    // follows from it as about 257.
    EXPECT_NEAR(stacked.pictureRect().height(), 360, 1e-9) << "at most 360 points high";
    EXPECT_NEAR(stacked.pictureRect().width(), 360 * 1000.0 / 1400, 1e-9);
    EXPECT_FALSE(stacked.markerCentres()[0]);
    EXPECT_TRUE(stacked.markerCentres()[1]);
    EXPECT_TRUE(stacked.leaderLines().isEmpty()) << "stacked markers are numbered, not led";
    EXPECT_GT(stacked.rows()[1]->geometry().top(), stacked.rows()[0]->geometry().bottom());
    EXPECT_GT(stacked.rows()[0]->geometry().top(), stacked.pictureRect().bottom());
}

// Paints onto a transparent image and without the window background, so pixels the picture did not
// draw keep an alpha of 0. The edge checks below rely on that. The image has one pixel per point.
QImage rendered(BrandSpotPicture& picture)
{
    QImage image(picture.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    picture.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// The largest of the pixel's three colours and how far its colour is from
// `colour`.
int brightest(QRgb pixel) { return std::max({qRed(pixel), qGreen(pixel), qBlue(pixel)}); }
// Takes the largest difference in a single channel. Alpha is not compared, so transparency needs
// its own check.
int distance(QRgb pixel, QColor colour)
{
    return std::max({std::abs(qRed(pixel) - colour.red()), std::abs(qGreen(pixel) - colour.green()),
                     std::abs(qBlue(pixel) - colour.blue())});
}

// The picture keeps its drawing between paints: each ring must sit on its
// marker, and a picture resized or shown in the other appearance must draw
// what a picture made that way draws.
TEST_F(BrandPreviewPictureTest, TheDrawingShowsEachRingOnItsMarkerAndFollowsSizeAndAppearance)
{
    // The strongest channel is 160, so a value above 235 has to come from something painted over
    // the page.
    const QColor blue(20, 60, 160);
    page.fill(blue);
    const QList<Spot> spots{matched(u"#0A3D62"_s, u"Navy"_s, u"primary"_s, QPointF(0.5, 0.25)),
                            unmatched(u"#FF8000"_s, false, QPointF(0.2, 0.6)),
                            unmatched(u"#808080"_s, true, QPointF(0.8, 0.9))};
    BrandSpotPicture picture(file, page, spots, BrandSpotPicture::Layout::sideBySide);
    picture.resize(1000, 420);
    const QImage drawn = rendered(picture);
    // Each spot above has a point, so the centres can be dereferenced.
    for (const std::optional<QPointF>& centre : picture.markerCentres()) {
        const QPoint middle = centre->toPoint();
        SCOPED_TRACE(testing::Message() << "the marker at " << middle.x() << ", " << middle.y());
        // The white ring, 2 points wide, 8 from the centre; the picture
        // inside it, left of the leader line going right.
        int ring = 0;
        // The centre was rounded to a whole pixel, so the ring may lie slightly off 8; the
        // brightest of three pixels finds it.
        for (int reach = 7; reach <= 9; ++reach)
            ring = std::max(ring, brightest(drawn.pixel(middle - QPoint(reach, 0))));
        EXPECT_GT(ring, 235);
        // Sampled left and up, away from the leader line, which runs to the right.
        EXPECT_LE(distance(drawn.pixel(middle - QPoint(3, 0)), blue), 2);
        EXPECT_LE(distance(drawn.pixel(middle - QPoint(0, 3)), blue), 2);
    }
    EXPECT_EQ(distance(drawn.pixel(QPoint(100, 300)), blue), 0) << "the page picture itself";
    // The picture where its rectangle says, 0, 26, 278.6 × 390, to the pixel.
    EXPECT_EQ(qAlpha(drawn.pixel(100, 25)), 0);
    EXPECT_EQ(drawn.pixel(100, 26), blue.rgb());
    EXPECT_EQ(drawn.pixel(0, 300), blue.rgb());
    // The right edge falls inside column 278, which is only partly covered, so the columns on
    // either side of it are checked instead.
    EXPECT_EQ(drawn.pixel(277, 300), blue.rgb());
    EXPECT_EQ(qAlpha(drawn.pixel(279, 300)), 0);
    // The last full row is 26 + 390 − 1 = 415.
    EXPECT_EQ(drawn.pixel(100, 415), blue.rgb());
    EXPECT_EQ(qAlpha(drawn.pixel(100, 416)), 0);

    // The steps are applied in turn to one picture. The last keeps the size of the one before, so
    // only the change of appearance can make it draw anew.
    const struct {
        const char* name;
        QSize size;
        bool dark;
    } changes[] = {{"narrower", QSize(800, 420), false},
                   {"wider and taller", QSize(1200, 500), false},
                   {"dark", QSize(1200, 500), true}};
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        Theme::setDark(change.dark);
        // Tells the existing picture that the theme has changed; `fresh` is made afterwards and
        // has no earlier drawing to keep.
        Q_EMIT ThemeNotifier::shared().didChange();
        picture.resize(change.size);
        BrandSpotPicture fresh(file, page, spots, BrandSpotPicture::Layout::sideBySide);
        fresh.resize(change.size);
        EXPECT_EQ(rendered(picture), rendered(fresh));
    }
}

TEST_F(BrandPreviewPictureTest, EachRowSaysWhatTheGuideCallsItsColour)
{
    const QColor text = Theme::text().resolve(), dim = Theme::textDim().resolve();
    // A neutral colour gets the tick and the accent ink although no guide colour matched it.
    const BrandSpotRow neutral(unmatched(u"#808080"_s, true));
    ASSERT_TRUE(neutral.detail());
    EXPECT_EQ(neutral.detail()->text(), u"neutral"_s);
    EXPECT_EQ(neutral.detail()->ink(), dim);
    EXPECT_EQ(neutral.verdictSymbol(), u"checkmark.circle.fill"_s);
    EXPECT_EQ(neutral.verdictInk(), Theme::accent());

    // An off-palette row shows its hex in upper case, whatever case came in.
    const BrandSpotRow off(unmatched(u"#ff8000"_s, false));
    EXPECT_EQ(off.label().text(), u"#FF8000"_s);
    ASSERT_TRUE(off.detail());
    EXPECT_EQ(off.detail()->text(), u"not in the brand book"_s);
    EXPECT_EQ(off.detail()->styledFont().weight(), QFont::Medium);
    EXPECT_EQ(off.verdictSymbol(), u"xmark.circle.fill"_s);
    EXPECT_EQ(off.verdictInk(), Theme::danger());

    // The primary role stands out through a heavier weight and the full text ink; the secondary
    // one below is normal and dim.
    const BrandSpotRow primary(matched(u"#0A3D62"_s, u"Navy"_s, u"primary"_s));
    ASSERT_TRUE(primary.detail());
    EXPECT_EQ(primary.detail()->text(), u"Navy · primary"_s);
    EXPECT_EQ(primary.detail()->styledFont().weight(), QFont::DemiBold);
    EXPECT_EQ(primary.detail()->ink(), text);
    EXPECT_EQ(primary.label().styledFont().family(), QFontDatabase::systemFont(QFontDatabase::FixedFont).family());

    const BrandSpotRow secondary(matched(u"#F6B93B"_s, u"Sun"_s, u"secondary"_s));
    EXPECT_EQ(secondary.detail()->text(), u"Sun · secondary"_s);
    EXPECT_EQ(secondary.detail()->styledFont().weight(), QFont::Normal);
    EXPECT_EQ(secondary.detail()->ink(), dim);

    // The role "accent" has no word of its own, so with an empty name nothing is left and the
    // detail label is missing, not blank. Another role such as "tint" is shown as it is, without a
    // separator.
    EXPECT_FALSE(BrandSpotRow(matched(u"#123456"_s, u""_s, u"accent"_s)).detail()) << "no name, no role word";
    EXPECT_EQ(BrandSpotRow(matched(u"#123456"_s, u""_s, u"tint"_s)).detail()->text(), u"tint"_s);
}

} // namespace
} // namespace tarnwick
