/*
 * Tests the card that names the active brand guide: its colour tile and strip, the name, the
 * summary line and the menu button. showHeader saves a guide, builds a state that loads it and
 * puts a header over that state into the window; later changes go through the state and the header
 * must follow. Colours are checked in a grabbed picture of the widget, the texts and positions
 * through its accessors. The widths are chosen so that names and summaries are cut or wrapped.
 */
#include "ui/brand/BrandGuideHeader.h"

#include "core/theme/ThemeRoles.h"
#include "ui/brand/BrandFixture.h"
#include "ui/brand/BrandGuardianTexts.h"
#include "ui/brand/BrandGuideSwatch.h"
#include "ui/kit/PillSwitch.h"
#include "ui/kit/ThemeText.h"
#include "ui/menus/ThemedMenuButton.h"
#include "ui/preflight/PreflightCard.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// More colours than either the tile or the strip shows, and all different, so a band in the wrong
// place or one too many is noticed.
const QStringList kSeven{u"#D0021B"_s, u"#00A0E0"_s, u"#FFD100"_s, u"#2E8B57"_s,
                         u"#6A0DAD"_s, u"#FF7F00"_s, u"#101010"_s};

BrandGuide::Color colour(const QString& hex)
{
    BrandGuide::Color made;
    made.hex = hex;
    made.name = u"C "_s + hex;
    return made;
}

// Whether two colours are the same to within what antialiased edges and
// rounding leave.
bool near(QColor shown, QColor expected)
{
    // Compared channel by channel, with alpha left out. Against 208, 2, 27 a pixel of 206, 4, 27
    // is near, while 205, 2, 27 is not.
    return std::abs(shown.red() - expected.red()) <= 2 && std::abs(shown.green() - expected.green()) <= 2
           && std::abs(shown.blue() - expected.blue()) <= 2;
}

// The header over the state of a real store, shown in the window.
class BrandGuideHeaderTest : public test::BrandFixture {
protected:
    BrandGuideHeader& showHeader(const BrandGuide& guide, int width = 640)
    {
        // Saved before the state is built, because the state takes its guide from the store when
        // it is made.
        store().save(guide);
        brand = makeState();
        header = new BrandGuideHeader(*brand);
        window.layout()->addWidget(header);
        // Keeps the header at its own height; otherwise the layout could stretch it down the
        // window and the strip with it.
        window.layout()->setAlignment(header, Qt::AlignTop);
        showWindow(width, 200);
        return *header;
    }

    std::unique_ptr<BrandGuardianState> brand;
    // Belongs to the window once the layout has taken it in.
    BrandGuideHeader* header = nullptr;
};

TEST_F(BrandGuideHeaderTest, SevenColoursShowThreeInTheTileAndFiveInTheStrip)
{
    BrandGuide guide(u"ACME"_s, u"Acme"_s);
    for (const QString& hex : kSeven)
        guide.colors.append(colour(hex));
    BrandGuideHeader& shown = showHeader(guide);
    ASSERT_EQ(shown.swatch().stripes().size(), 3);
    ASSERT_EQ(shown.strip().size(), 5);
    EXPECT_EQ(shown.swatch().side(), 36);
    EXPECT_EQ(shown.stripRect().height(), BrandGuideHeader::kStripHeight);
    // The strip ends exactly at the lower edge of the card. This is the floating-point rectangle,
    // whose bottom is its top plus its height, so there is no 1 to take off.
    EXPECT_EQ(shown.stripRect().bottom(), shown.height());

    const QImage picture = shown.grab().toImage();
    // Each band at its middle, in its colour, and nothing of the sixth.
    const QRectF strip = shown.stripRect();
    for (int band = 0; band < 5; ++band) {
        // Half a band is added to reach the middle, away from the blended edges. A strip 640 wide
        // has bands of 128, with middles at 64, 192, 320, 448 and 576 from its left.
        const QPoint middle(int(strip.x() + (band + 0.5) * strip.width() / 5), int(strip.center().y()));
        EXPECT_TRUE(near(picture.pixelColor(middle), QColor(kSeven[band]))) << band;
    }
    // The tile's stripes, left to right.
    const QRect tile = shown.swatch().geometry();
    for (int stripe = 0; stripe < 3; ++stripe) {
        // The same for the tile: at 36 wide its three stripes have their middles 6, 18 and 30 from
        // the left.
        const QPoint middle(tile.x() + int((stripe + 0.5) * tile.width() / 3), tile.center().y());
        EXPECT_TRUE(near(picture.pixelColor(middle), QColor(kSeven[stripe]))) << stripe;
    }
    EXPECT_EQ(shown.name().text(), u"Acme"_s);
    // The summary counts all the colours of the guide, not the five that fit in the strip.
    EXPECT_EQ(shown.summary().text(), u"7 colours"_s);
}

TEST_F(BrandGuideHeaderTest, AGuideWithoutColoursHasAFaintTileAndNoStrip)
{
    BrandGuide guide(u"ACME"_s, u"Acme"_s);
    guide.legalText = {test::kLegal};
    BrandGuideHeader& shown = showHeader(guide);
    EXPECT_TRUE(shown.swatch().stripes().isEmpty());
    EXPECT_TRUE(shown.strip().isEmpty());
    EXPECT_TRUE(shown.stripRect().isNull());
    // Kept for the end of the test, where the height may grow by the strip and by nothing else.
    const int plain = shown.sizeHint().height();

    const QImage picture = shown.grab().toImage();
    const QRect tile = shown.swatch().geometry();
    // The faint fill over the card, not a colour of its own.
    QColor faint = PreflightCard::fill();
    const QColor ink = BrandGuideSwatch::faintFill();
    // Works out by hand what painting a translucent ink over the card gives, channel by channel. A
    // card value of 200 under an ink of 0 with alpha 0.1 becomes 200 - 20 = 180.
    const auto mix = [&](int card, int over) { return int(std::lround(card + (over - card) * ink.alphaF())); };
    faint = QColor(mix(faint.red(), ink.red()), mix(faint.green(), ink.green()), mix(faint.blue(), ink.blue()));
    EXPECT_TRUE(near(picture.pixelColor(tile.center()), faint));
    // The bottom rows are the card's, with no band.
    EXPECT_TRUE(near(picture.pixelColor(shown.width() / 2, shown.height() - 2), PreflightCard::fill()));

    // Colours added give the strip its room under the row.
    BrandGuide coloured = brand->guide();
    coloured.colors = {colour(u"#D0021B"_s)};
    // Set on the state without saving, so the header has to follow the guide being edited and not
    // the stored one.
    brand->setGuide(coloured);
    EXPECT_EQ(shown.sizeHint().height(), plain + int(BrandGuideHeader::kStripHeight));
    EXPECT_EQ(shown.swatch().stripes().size(), 1);
}

TEST_F(BrandGuideHeaderTest, TheSummarySaysWhatTheGuideHolds)
{
    BrandGuide guide(u"ACME"_s, u"Acme"_s);
    // Works on a copy, so each expectation starts again from the empty guide.
    const auto with = [&guide](auto change) {
        BrandGuide changed = guide;
        change(changed);
        return BrandGuardianTexts::guideSummary(changed);
    };
    // An empty guide gets an invitation in place of an empty line.
    EXPECT_EQ(with([](BrandGuide&) {}), u"Add colours, fonts and logos — or import a brandbook"_s);
    EXPECT_EQ(with([](BrandGuide& g) { g.logoFiles = {u"logo.svg"_s}; }), u"logo"_s);
    // The parts keep a fixed order whatever order the guide was filled in, one colour is in the
    // singular, and two logo files still read as one "logo".
    EXPECT_EQ(with([](BrandGuide& g) {
                  g.colors = {colour(u"#D0021B"_s)};
                  g.legalText = {test::kLegal};
                  g.logoFiles = {u"logo.svg"_s, u"logo 2.svg"_s};
              }),
              u"1 colour · legal text · logo"_s);
    EXPECT_EQ(with([](BrandGuide& g) {
                  g.colors = {colour(u"#D0021B"_s), colour(u"#00A0E0"_s)};
                  g.fonts = {u"Inter"_s};
              }),
              u"2 colours · 1 typeface"_s);
    EXPECT_EQ(with([](BrandGuide& g) { g.fonts = {u"Inter"_s, u"Lora"_s, u"Mono"_s}; }), u"3 typefaces"_s);

    // The same guide is now shown in a real header, to tie the text function to the line on the
    // card.
    guide.colors = {colour(u"#D0021B"_s)};
    guide.legalText = {test::kLegal};
    guide.logoFiles = {u"logo.svg"_s};
    BrandGuideHeader& shown = showHeader(guide);
    EXPECT_EQ(shown.label().text(), u"Active brand guide"_s);
    EXPECT_EQ(shown.summary().text(), u"1 colour · legal text · logo"_s);
}

TEST_F(BrandGuideHeaderTest, WhileAGuideIsReadTheThirdLineShowsTheReadingLine)
{
    BrandGuide guide(u"ACME"_s, u"Acme"_s);
    guide.logoFiles = {u"logo.svg"_s};
    BrandGuideHeader& shown = showHeader(guide);
    EXPECT_EQ(shown.summary().text(), u"logo"_s);
    brand->setAnalyzing(u"Qwen reads the colour pages…"_s);
    EXPECT_EQ(shown.summary().text(), u"Qwen reads the colour pages…"_s);
    // The summary was only covered by the reading line and must come back unchanged from the
    // guide.
    brand->setAnalyzing(std::nullopt);
    EXPECT_EQ(shown.summary().text(), u"logo"_s);
}

TEST_F(BrandGuideHeaderTest, ALongNameIsCutSoTheMenuButtonStaysOnTheCard)
{
    BrandGuide guide(u"ACME"_s, u"<b>Acme</b> Worldwide Holdings International Brand Identity Guidelines 2027"_s);
    BrandGuideHeader& shown = showHeader(guide, 360);
    const QRect button = shown.menuButton().geometry();
    EXPECT_EQ(button.size(), QSize(BrandGuideHeader::kMenuSide, BrandGuideHeader::kMenuSide));
    // QRect::right() is the last column inside, one less than left plus width, hence the 1. On a
    // card 360 wide the button's right is 339, and 360 - 339 - 1 = 20.
    EXPECT_EQ(shown.width() - button.right() - 1, 20) << "padded 20 from the card's edge";
    EXPECT_LT(shown.name().geometry().right(), button.left());
    // shownText() is what is drawn after cutting, so the ellipsis is looked for there.
    EXPECT_TRUE(shown.name().shownText().endsWith(u"…"_s));
    EXPECT_TRUE(shown.name().shownText().startsWith(u"<b>Acme"_s)) << "a name is no markup";

    shown.setCompact(true);
    // Lets the layout settle after the switch to compact before positions are read.
    QCoreApplication::processEvents();
    EXPECT_EQ(shown.swatch().side(), 30);
    EXPECT_EQ(shown.width() - shown.menuButton().geometry().right() - 1, 14);
}

TEST_F(BrandGuideHeaderTest, ASummaryTooLongForANarrowCardWrapsOntoASecondLineAndNoFurther)
{
    const QString summary = u"Add colours, fonts and logos — or import a brandbook"_s;
    // A guide without content has the long invitation as its summary, which does not fit on one
    // line at this width.
    BrandGuideHeader& shown = showHeader(BrandGuide(u"ACME"_s, u"Acme"_s), 380);
    ThemeText& line = shown.summary();
    ASSERT_EQ(line.text(), summary);
    const double oneLine = QFontMetricsF(line.font()).lineSpacing();
    // The wrapped text has a line break where it was split. With that turned back into a space it
    // must equal the full summary, so no word is lost.
    EXPECT_EQ(QString(line.shownText()).replace(u'\n', u' '), summary) << "the whole summary on two lines, not cut";
    // The height has to lie between two and three lines: less would clip the second line, more
    // would make room for a third.
    EXPECT_GE(line.height(), int(2 * oneLine)) << "room for its second line";
    EXPECT_LT(line.height(), 3 * oneLine);
    EXPECT_LT(line.geometry().right(), shown.menuButton().geometry().left());
    EXPECT_LE(line.geometry().bottom(), shown.height());

    // Wide, one line; narrower than two lines hold, the second is cut.
    window.resize(900, 200);
    settle();
    // The line gives the second row's space back when the card grows, so the height follows the
    // width both ways.
    EXPECT_LT(line.height(), 2 * oneLine);
    window.resize(200, 200);
    settle();
    // Too narrow for the text even on two lines, so the limit has to hold and the end of the
    // second line is cut.
    EXPECT_LT(line.height(), 3 * oneLine);
    EXPECT_TRUE(line.shownText().endsWith(u"…"_s)) << "the whole summary on two lines, not cut";
}

TEST_F(BrandGuideHeaderTest, TheSheetShowsTheHeaderAboveTheNoticeAndThePages)
{
    savedGuide();
    BrandGuardianSheet& shown = openSheet({});
    // The header is the first item of the sheet's column, above whatever else the column holds.
    EXPECT_EQ(shown.column().itemAt(0)->widget(), &shown.guideHeader());
    EXPECT_TRUE(shown.guideHeader().isVisible());
    EXPECT_EQ(shown.guideHeader().name().text(), u"Acme"_s);
    // The fixture's guide has only a legal line, so the summary has this single part.
    EXPECT_EQ(shown.guideHeader().summary().text(), u"legal text"_s);
    EXPECT_LT(shown.guideHeader().geometry().bottom(), shown.pageSwitch().geometry().top());
}

} // namespace
} // namespace tarnwick
