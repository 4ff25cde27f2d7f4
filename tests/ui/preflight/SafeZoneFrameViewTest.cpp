/*
 * Renders the safe zone card into an image and checks its pixels, layout and texts. A test builds
 * a snapshot, puts it on screen through Shown, and compares sampled pixels with colours that
 * over() works out, using distance() so that JPEG loss and smoothing do not matter. Positions are
 * given as fractions of the picture and turned into card pixels by Shown::at(), so the samples
 * follow the layout. The theme is global state: the fixture sets it before each test, and a test
 * that needs another one sets it before it renders.
 */
#include "ui/preflight/SafeZoneFrameView.h"

#include "core/theme/Appearance.h"
#include "core/theme/ColorMath.h"
#include "core/theme/ControlInk.h"
#include "core/theme/ThemeFixture.h"
#include "core/theme/ThemeRoles.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/Mono.h"
#include "ui/kit/SignalColors.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/ViewEnvironment.h"
#include "ui/preflight/SafeZoneFramePicture.h"

#include "support/MediaFixtures.h"

#include <QImage>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// Grey has equal channels, so red minus blue is 0 on bare ground; the dash test relies on that to
// find orange ink.
const QColor kGround(128, 128, 128);

// A flat grey frame of the size, judged against a safe zone inset by 10 %
// and an action zone by 5 %.
SafeZoneSnapshot snapshot(int width = 1920, int height = 1080, QList<SafeZoneSnapshot::Box> boxes = {})
{
    // The zones are fractions of the frame: starting at 0.1 with a size of 0.8, the safe zone ends
    // at 0.9. The time of 12 seconds is what a header shows as 00:12.
    SafeZoneSnapshot shot;
    shot.jpeg = test::solidPicture(width, height, kGround, "jpeg");
    shot.width = width;
    shot.height = height;
    shot.time = 12;
    shot.safe = QRectF(0.1, 0.1, 0.8, 0.8);
    shot.action = QRectF(0.05, 0.05, 0.9, 0.9);
    shot.boxes = std::move(boxes);
    shot.caption = u"Frame at 00:12 · inside title safe 90% (action safe 95%)"_s;
    return shot;
}

// Sum of the channel differences, from 0 for equal colours to 765 for black against white. Alpha
// is left out. (128, 128, 128) against (130, 127, 128) gives 3.
int distance(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// The colour that `top` leaves on an opaque ground when painted at `opacity`, multiplied by its
// own alpha. White at 0.45 over black gives 255 × 0.45 = 114.75, so 115 in each channel. The
// ground's alpha is ignored.
QColor over(const QColor& top, double opacity, const QColor& ground)
{
    const double alpha = top.alphaF() * opacity;
    const auto mix = [&](double t, double g) { return int(std::lround(255 * (t * alpha + g * (1 - alpha)))); };
    return QColor(mix(top.redF(), ground.redF()), mix(top.greenF(), ground.greenF()),
                  mix(top.blueF(), ground.blueF()));
}

// The card in a host of `width` that may set the compact flag, laid out.
struct Shown {
    explicit Shown(const SafeZoneSnapshot& shot, int width = 900, bool compact = false)
    {
        // Set on the host before the card exists, so the card finds the flag in its surroundings
        // from the start.
        ViewEnvironment::set<FormCompactKey>(host, compact);
        auto* column = new QVBoxLayout(&host);
        // Without margins the card is as wide as the host, which the width sums in the tests count
        // on.
        column->setContentsMargins(0, 0, 0, 0);
        view = new SafeZoneFrameView(shot);
        // The layout makes the host the card's parent, so the card is deleted with it and `view`
        // is valid as long as this object.
        column->addWidget(view);
        // Takes up the rest of the 1000 pixels; without it the card would be stretched to the
        // host's height.
        column->addStretch();
        host.resize(width, 1000);
        host.show();
        // Lays out at once, so that geometry can be read without running the event loop.
        column->activate();
    }
    // The card drawn over black.
    QImage drawn() const
    {
        QImage image(view->size(), QImage::Format_ARGB32);
        image.fill(Qt::black);
        // DrawChildren alone leaves out the window background, so whatever the card does not cover
        // stays black. The corner checks depend on that.
        view->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    }
    // Where the picture lies in the card.
    QRectF picture() const
    {
        // Moves the rectangle from the picture widget's coordinates to the card's. It needs a
        // picture, so neither this nor at() may be used when the JPEG did not decode.
        return view->picture()->pictureRect().translated(view->picture()->geometry().topLeft());
    }
    // For a picture starting at x = 22 and 746.7 wide, a fraction of 0.07 gives 22 + 52.3, cut to
    // pixel 74.
    QPoint at(double x, double y) const
    {
        const QRectF r = picture();
        return QPoint(int(r.x() + x * r.width()), int(r.y() + y * r.height()));
    }

    QWidget host;
    SafeZoneFrameView* view = nullptr;
};

class SafeZoneFrameViewTest : public test::CurrentThemeTest {
protected:
    // Theme and dark mode outlive a test, so each one starts from the plain light theme whatever
    // the one before it has set.
    void SetUp() override
    {
        use(plainTheme());
        Theme::setDark(false);
    }
};

TEST_F(SafeZoneFrameViewTest, TheHeaderNamesTheFrameByItsTime)
{
    struct Case {
        std::optional<double> time;
        QString header;
    };
    // Seconds are cut, not rounded: 75.9 is 1 minute and 15 seconds. 3725 is 3600 + 2 × 60 + 5,
    // and the hour goes without a leading zero. With no time the snapshot counts as a still
    // picture.
    const QList<Case> cases{
        {std::nullopt, u"SAFE ZONE / PICTURE"_s},
        {75.9, u"SAFE ZONE / FRAME 01:15"_s},
        {3725, u"SAFE ZONE / FRAME 1:02:05"_s},
    };
    for (const Case& c : cases) {
        SafeZoneSnapshot shot = snapshot(64, 36);
        shot.time = c.time;
        Shown shown(shot);
        const QList<Mono*> monos = shown.view->findChildren<Mono*>();
        // One Mono in the card: the header is the only text of that type, so it can be found
        // without a name.
        ASSERT_EQ(monos.size(), 1);
        EXPECT_EQ(monos[0]->text(), c.header);
        // shownText() is what fits on screen; it differs from text() when the header had to be
        // shortened.
        EXPECT_EQ(monos[0]->shownText(), c.header) << "cut";
    }
}

TEST_F(SafeZoneFrameViewTest, ThePictureKeepsItsShapeUnderItsCap)
{
    struct Case {
        int width;
        int height;
        int card;
        bool compact;
        double shownHeight;
    };
    // The height is capped at 420, or 300 when compact. At 420 a 16:9 picture is 746.7 wide and
    // fits into 900 − 44. A card of 400 leaves 356, so the height falls to 200.25; compact it
    // leaves 368 and 207.
    const QList<Case> cases{
        {1920, 1080, 900, false, 420},
        {1920, 1080, 900, true, 300},
        // Too narrow for the cap: the width decides.
        {1920, 1080, 400, false, (400 - 44) * 9.0 / 16},
        {1920, 1080, 400, true, (400 - 32) * 9.0 / 16},
        // A height under 1 counts as 1.
        {400, 0, 900, false, (900 - 44) / 400.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " in " << c.card << " compact " << c.compact);
        // The JPEG needs at least one row of pixels, so it is made with a height of 1, and the
        // snapshot is then told the height under test, 0 in the last case.
        SafeZoneSnapshot shot = snapshot(c.width, std::max(c.height, 1));
        shot.height = c.height;
        Shown sized(shot, c.card, c.compact);
        ASSERT_TRUE(sized.view->picture());
        const QRectF picture = sized.picture();
        EXPECT_NEAR(picture.height(), c.shownHeight, 1);
        EXPECT_NEAR(picture.width() / picture.height(), double(c.width) / std::max(c.height, 1), 0.01);
        EXPECT_LE(picture.right(), sized.view->width() - SafeZoneFrameView::padding(c.compact) + 0.5);
        // The picture starts at the padding even when the cap makes it narrower than the card: it
        // is aligned left, not centred.
        EXPECT_NEAR(picture.left(), SafeZoneFrameView::padding(c.compact), 0.5);
    }
}

TEST_F(SafeZoneFrameViewTest, OutsideTheSafeZoneIsTintedAndTheZonesAreDashed)
{
    Shown shown(snapshot());
    const QImage image = shown.drawn();
    const QColor tinted = over(Theme::danger(), 0.22, kGround);
    // 0.07 lies between the action edge at 0.05 and the safe edge at 0.1, so this shows that the
    // tint starts at the safe zone. The next point, at 0.02, is outside both zones and has the
    // same tint.
    EXPECT_LT(distance(image.pixelColor(shown.at(0.07, 0.5)), tinted), 12);
    EXPECT_LT(distance(image.pixelColor(shown.at(0.5, 0.02)), tinted), 12);
    EXPECT_LT(distance(image.pixelColor(shown.at(0.5, 0.5)), kGround), 12);
    EXPECT_LT(distance(image.pixelColor(shown.at(0.2, 0.8)), kGround), 12);

    // Along each zone's top edge: orange where a dash is, the ground in its
    // gaps, the safe zone's dashes longer than its gaps, the action zone's
    // as long as its gaps.
    const auto dashShare = [&](const QRectF& zone, int& strongest, int& longest) {
        const QRectF picture = shown.picture();
        const double y = picture.y() + zone.y() * picture.height();
        // Leaves out a tenth of the picture at either end, so that the zone's corners and upright
        // edges do not count as dashes.
        const int from = int(picture.x() + (zone.x() + 0.1) * picture.width());
        const int to = int(picture.x() + (zone.right() - 0.1) * picture.width());
        int on = 0;
        int run = 0;
        strongest = 0;
        longest = 0;
        for (int x = from; x < to; ++x) {
            int orange = 0;
            // The line may fall between two pixel rows, so the strongest of three is taken.
            for (int row = int(y) - 1; row <= int(y) + 1; ++row) {
                const QColor pixel = image.pixelColor(x, row);
                // Orange has far more red than blue. The limit of 40 below has to stay above what
                // the tint alone gives, or the gaps would count as dashes.
                orange = std::max(orange, pixel.red() - pixel.blue());
            }
            strongest = std::max(strongest, orange);
            on += orange > 40 ? 1 : 0;
            // A gap sets the run back to 0, so `longest` ends up as the length of the longest
            // dash.
            run = orange > 40 ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        return double(on) / (to - from);
    };
    int strongestSafe = 0;
    int strongestAction = 0;
    int safeDash = 0;
    int actionDash = 0;
    // A share of 0.6 with dashes of 6 means gaps of 4, as 6 / (6 + 4) = 0.6. The action zone's 0.5
    // with dashes of 3 means gaps of 3.
    EXPECT_NEAR(dashShare(QRectF(0.1, 0.1, 0.8, 0.8), strongestSafe, safeDash), 0.6, 0.12);
    EXPECT_NEAR(dashShare(QRectF(0.05, 0.05, 0.9, 0.9), strongestAction, actionDash), 0.5, 0.12);
    // Dashes of 6 and 3 points, give or take a pixel of smoothing.
    EXPECT_NEAR(safeDash, 6, 1);
    EXPECT_NEAR(actionDash, 3, 1);
    // The action edge is the fainter one.
    EXPECT_GT(strongestSafe, strongestAction + 20);
}

TEST_F(SafeZoneFrameViewTest, BoxesAreFramedInTheirVerdictsColourAndOnlyTheLogoIsNamed)
{
    const QList<SafeZoneSnapshot::Box> boxes{
        {QRectF(0.3, 0.3, 0.1, 0.1), true, true},     // a logo entering the zone
        {QRectF(0.55, 0.5, 0.2, 0.05), false, false},  // a title inside it
        {QRectF(0.3, 0.7, 0.2, 0.05), true, false},    // a title entering it
    };
    Shown shown(snapshot(1920, 1080, boxes));
    const QImage image = shown.drawn();
    const QRectF picture = shown.picture();
    // The frame is drawn 2 pixels outside the box on every side, hence 2 off the origin and 4 on
    // the size.
    const auto grown = [&](const QRectF& r) {
        return QRectF(picture.x() + r.x() * picture.width() - 2, picture.y() + r.y() * picture.height() - 2,
                      r.width() * picture.width() + 4, r.height() * picture.height() + 4);
    };
    // Counts the pixels close to a colour. QRect's bottom() and right() are the last row and
    // column inside it, so the loops include them.
    const auto near = [&](const QRect& area, const QColor& colour) {
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                count += distance(image.pixelColor(x, y), colour) < 60 ? 1 : 0;
        return count;
    };
    const QColor danger = Theme::danger();
    const QColor green = matchGreen();
    for (const SafeZoneSnapshot::Box& box : boxes) {
        const QRectF frame = grown(box.rect);
        // The left edge, halfway down.
        const QRect edge(int(frame.left()) - 1, int(frame.center().y()) - 1, 3, 3);
        EXPECT_GT(near(edge, box.bad ? danger : green), 0) << box.rect.x() << "," << box.rect.y();
        // The other verdict's colour must be absent, so a frame drawn in both colours would fail.
        EXPECT_EQ(near(edge, box.bad ? green : danger), 0);
        // The strip above the frame, where the logo's word stands.
        const QRect above(int(frame.left()) + 2, int(frame.top()) - 13, 30, 10);
        // The strip covers the rows from 13 to 4 above the frame, clear of its line. The third box
        // is bad but no logo, which shows that the word depends on the logo flag and not on the
        // verdict.
        if (box.logo)
            EXPECT_GT(near(above, danger), 8);
        else
            EXPECT_EQ(near(above, danger) + near(above, green), 0);
    }
}

TEST_F(SafeZoneFrameViewTest, TheRoundedEdgeClipsWhatReachesPastIt)
{
    // A logo box in the top-left corner: its frame would cross the corner,
    // its word stand above the picture.
    Shown shown(snapshot(1920, 1080, {{QRectF(0, 0, 0.1, 0.1), true, true}}));
    const QImage image = shown.drawn();
    const QRectF picture = shown.picture();
    // The elevated colour may be translucent, so it is laid over the black that drawn() starts
    // from.
    const QColor card = over(Theme::elevated().resolve(), 1, Qt::black);
    const QPoint corner(int(picture.left()) + 1, int(picture.top()) + 1);
    EXPECT_LT(distance(image.pixelColor(corner), card), 12);
    // These rows are the gap between the picture and what stands above it, where a word that is
    // not clipped would land.
    for (int y = int(picture.top()) - SafeZoneFrameView::kSpacing; y < int(picture.top()); ++y)
        for (int x = int(picture.left()); x < int(picture.left()) + 40; ++x)
            ASSERT_GT(distance(image.pixelColor(x, y), Theme::danger()), 60) << x << "," << y;
    // Further in, the frame is drawn.
    const QPoint inside(int(picture.left() + 0.1 * picture.width()) + 2, int(picture.top() + 0.05 * picture.height()));
    // Samples the right side of the box's frame, 2 pixels past the box and halfway down it, to
    // prove that clipping did not remove the frame altogether.
    EXPECT_LT(distance(image.pixelColor(inside), Theme::danger()), 60);
}

TEST_F(SafeZoneFrameViewTest, TheLegendShowsItsThreeKeysInOrder)
{
    SafeZoneSnapshot shot = snapshot(64, 36);
    // With neither an action zone nor boxes there is nothing for two of the keys to point at, yet
    // the legend has to stay the same.
    shot.action.reset();
    shot.boxes.clear();
    Shown shown(shot);
    QWidget* legend = shown.view->findChild<QWidget*>(u"legend"_s);
    ASSERT_TRUE(legend);
    QList<ThemeText*> labels = legend->findChildren<ThemeText*>();
    ASSERT_EQ(labels.size(), 3);
    // findChildren() gives the order of the object tree, not of the screen, so the labels are
    // sorted by where they stand.
    std::ranges::sort(labels, {}, [&](ThemeText* label) { return label->mapTo(legend, QPoint()).x(); });
    EXPECT_EQ(labels[0]->text(), u"inside the zone"_s);
    EXPECT_EQ(labels[1]->text(), u"enters the zone"_s);
    EXPECT_EQ(labels[2]->text(), u"zone edge"_s);
    // Each on one line, whole, on the same row, its swatch before it.
    const QImage image = shown.drawn();
    const QList<QColor> inks{Theme::outlineInk(matchGreen()), Theme::outlineInk(Theme::danger()),
                             Theme::outlineInk(signalOrange())};
    for (int index = 0; index < 3; ++index) {
        EXPECT_EQ(labels[index]->shownText(), labels[index]->text());
        EXPECT_EQ(labels[index]->mapTo(legend, QPoint()).y(), labels[0]->mapTo(legend, QPoint()).y());
        const QPoint label = labels[index]->mapTo(shown.view, QPoint(0, labels[index]->height() / 2));
        // The swatch's left edge: 6 apart and 14 wide before the label.
        const QColor edge = image.pixelColor(label.x() - 6 - 14 + 1, label.y());
        EXPECT_LT(distance(edge, inks[index]), 30) << index;
    }
    // Outlines that stand apart from the card by 3:1.
    const QColor card = Theme::elevated().resolve();
    // The mask drops the alpha byte of rgb(), leaving the plain 24-bit colour. The 0.01 allows for
    // rounding to whole channel values.
    for (const QColor& ink : inks)
        EXPECT_GE(Theme::contrastRatio(ThemeColor(ink.rgb() & 0xFFFFFF), ThemeColor(card.rgb() & 0xFFFFFF)), 3.0 - 0.01);
}

TEST_F(SafeZoneFrameViewTest, ACardOnGlassIsTheGlassCardElseTheRaisedColour)
{
    struct Case {
        bool glass;
        bool dark;
    };
    for (const Case c : {Case{false, false}, Case{false, true}, Case{true, false}, Case{true, true}}) {
        SCOPED_TRACE(testing::Message() << "glass " << c.glass << " dark " << c.dark);
        ThemeSpec theme = plainTheme();
        theme.glass = c.glass;
        use(theme);
        Theme::setDark(c.dark);
        Shown shown(snapshot(64, 36));
        const QImage image = shown.drawn();
        // Over black, glass gives a grey of 115 in light mode (0.45 × 255) and 15 in dark mode
        // (0.06 × 255).
        const QColor expected = c.glass ? over(Qt::white, c.dark ? 0.06 : 0.45, Qt::black)
                                        : over(Theme::elevated().resolve(), 1, Qt::black);
        // x = 8 lies within the card's padding, and half the height is away from the rounded
        // corners, so nothing but the card's own fill is there.
        EXPECT_LT(distance(image.pixelColor(8, image.height() / 2), expected), 6);
        // The corner stays outside the rounded card.
        EXPECT_LT(distance(image.pixelColor(1, 1), Qt::black), 6);
    }
}

TEST_F(SafeZoneFrameViewTest, AJpegThatDoesNotDecodeLeavesThePictureOut)
{
    SafeZoneSnapshot shot = snapshot(64, 36);
    // Starts with the two bytes that open a JPEG, so the data looks like one until it is decoded.
    shot.jpeg = "\xff\xd8 not really a picture";
    Shown shown(shot);
    EXPECT_FALSE(shown.view->picture());
    const QList<Mono*> monos = shown.view->findChildren<Mono*>();
    ASSERT_EQ(monos.size(), 1);
    EXPECT_EQ(monos[0]->text(), u"SAFE ZONE / FRAME 00:12"_s);
    const ThemeText* caption = shown.view->findChild<ThemeText*>(u"caption"_s);
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->text(), shot.caption);
    EXPECT_TRUE(caption->isVisible());
    ASSERT_TRUE(shown.view->findChild<QWidget*>(u"legend"_s));
    EXPECT_EQ(shown.view->findChild<QWidget*>(u"legend"_s)->findChildren<ThemeText*>().size(), 3);
    // Nothing tinted anywhere.
    const QImage image = shown.drawn();
    // The colour a tint would have if it were laid straight on the card with no picture under it.
    const QColor tint = over(Theme::danger(), 0.22, Theme::elevated().resolve());
    // Every second row and column is enough, since a tinted area would be far larger than one
    // pixel.
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            ASSERT_GT(distance(image.pixelColor(x, y), tint), 20) << x << "," << y;
}

TEST_F(SafeZoneFrameViewTest, TheCaptionWrapsWhole)
{
    SafeZoneSnapshot shot = snapshot(64, 36);
    // About 300 characters, too many for one line in a card 360 wide.
    shot.caption = QString(u"A long caption that the scan wrote about its frame "_s).repeated(6);
    Shown shown(shot, 360);
    const ThemeText* caption = shown.view->findChild<ThemeText*>(u"caption"_s);
    ASSERT_TRUE(caption);
    // heightForWidth() is the height the whole text needs at this width, so a smaller label would
    // cut lines off. The next check makes sure that it really wrapped, to more than three lines.
    EXPECT_GE(caption->height(), caption->heightForWidth(caption->width()));
    EXPECT_GT(caption->height(), 3 * caption->fontMetrics().height());
}

} // namespace
} // namespace tarnwick

namespace tarnwick {
namespace {

TEST_F(SafeZoneFrameViewTest, TheDrawingFollowsTheThemeAndTheWidth)
{
    // The same card is kept through both changes, so it has to redraw by itself; a new one would
    // pick up the theme when built.
    Shown shown(snapshot());
    const QImage before = shown.drawn();
    EXPECT_LT(distance(before.pixelColor(shown.at(0.07, 0.5)), over(Theme::danger(), 0.22, kGround)), 12);

    ThemeSpec theme = plainTheme();
    theme.danger = 0x2060FF;
    use(theme);
    const QImage recoloured = shown.drawn();
    // Compared with the literal colour, not Theme::danger(), so the check does not lean on the
    // theme lookup. Blue at 0.22 over the grey gives about (107, 121, 156).
    EXPECT_LT(distance(recoloured.pixelColor(shown.at(0.07, 0.5)), over(QColor(0x20, 0x60, 0xFF), 0.22, kGround)),
              12);

    // Narrower: the picture shrinks with the card and is drawn at its new
    // size, its safe zone still clear and its outside tinted.
    shown.host.resize(500, 1000);
    // Runs the new layout now; otherwise picture() would still give the old rectangle.
    shown.host.layout()->activate();
    // At 500 the card leaves 456 for the picture, so the width decides and no longer the height
    // cap.
    ASSERT_LT(shown.picture().width(), 500);
    const QImage narrower = shown.drawn();
    EXPECT_LT(distance(narrower.pixelColor(shown.at(0.5, 0.5)), kGround), 12);
    EXPECT_LT(distance(narrower.pixelColor(shown.at(0.07, 0.5)), over(QColor(0x20, 0x60, 0xFF), 0.22, kGround)),
              12);
    // The right side too: 0.93 lies past the safe zone's end at 0.9, so a drawing kept from the
    // old width would show there.
    EXPECT_LT(distance(narrower.pixelColor(shown.at(0.93, 0.5)), over(QColor(0x20, 0x60, 0xFF), 0.22, kGround)),
              12);
}

} // namespace
} // namespace tarnwick
