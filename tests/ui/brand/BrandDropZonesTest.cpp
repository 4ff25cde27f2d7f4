/*
 * Sends hand-built drag events to a plain widget and checks three results: the zone kept in the
 * state, what the overlay shows, and the files passed to a callback. Enter, move, leave and drop
 * take effect while the event is being sent, so state and overlay can be read straight after. The
 * callback runs later from the event loop, so a test has to spin before it reads what was handed
 * on. Static zone, geometry and wording rules are tested without a widget, and the last test goes
 * through the real sheet.
 */
#include "ui/brand/BrandDropZones.h"

#include "ui/brand/BrandDropZonesOverlay.h"
#include "ui/brand/BrandFixture.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDropEvent>
#include <QMimeData>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

using namespace Qt::StringLiterals;
using test::runEventLoop;
using test::spinUntil;

// A drop target of 600 points' height over a state whose guide has
// something to check against; what it hands on is kept.
class BrandDropZonesTest : public test::BrandFixture {
protected:
    // The saved guide comes before the state, and the target has its size before the zones are
    // built on it. A hidden widget gets its resize event only when it is shown, so a later
    // resize() alone would not announce the height.
    void SetUp() override
    {
        BrandFixture::SetUp();
        savedGuide();
        state = makeState();
        target.resize(800, 600);
        // The button reader is a lambda over a member, so a test can let go of the button in the
        // middle of a drag just by assigning to it.
        zones = new BrandDropZones(
            target, *state,
            [this](BrandDropZone zone, const QList<QUrl>& files) { performed.append({zone, files}); },
            [this] { return buttons; });
    }

    void TearDown() override
    {
        // The zones were built on references to the target and the state. Both are members that
        // live until after TearDown(), so deleting the zones here lets them go first.
        delete zones;
        BrandFixture::TearDown();
    }

    QMimeData* carrying(const QList<QUrl>& urls)
    {
        // A drag event only points at its mime data and does not own it. Keeping the data in held
        // until the test ends means no event or late callback is left with a dangling pointer.
        auto* data = new QMimeData;
        data->setUrls(urls);
        held.emplace_back(data);
        return data;
    }

    // Whether the target took the drag.
    bool enter(double y, const QList<QUrl>& urls)
    {
        // The position is cut to whole points here, so 239.9 would arrive as 239. Use zoneRule()
        // directly to test fractions.
        QDragEnterEvent event(QPoint(100, int(y)), Qt::CopyAction | Qt::MoveAction, carrying(urls), Qt::LeftButton,
                              Qt::NoModifier);
        // sendEvent() returns after delivery, so the answer can be read off the event itself.
        QApplication::sendEvent(&target, &event);
        return event.isAccepted();
    }
    void move(double y, const QList<QUrl>& urls)
    {
        QDragMoveEvent event(QPoint(100, int(y)), Qt::CopyAction, carrying(urls), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&target, &event);
    }
    void leave()
    {
        QDragLeaveEvent event;
        QApplication::sendEvent(&target, &event);
    }
    bool drop(double y, const QList<QUrl>& urls)
    {
        // True means only that the drop was taken. The files reach performed later, once the event
        // loop runs.
        QDropEvent event(QPointF(100, y), Qt::CopyAction, carrying(urls), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&target, &event);
        return event.isAccepted();
    }

    std::unique_ptr<BrandGuardianState> state;
    QWidget target;
    BrandDropZones* zones = nullptr;
    // Starts as held down, as in a drag begun in this program. It is separate from the button each
    // event carries.
    Qt::MouseButtons buttons = Qt::LeftButton;
    // One entry per callback, so the size also tells whether a drop was handed on twice.
    QList<std::pair<BrandDropZone, QList<QUrl>>> performed;
    std::vector<std::unique_ptr<QMimeData>> held;
};

// The boundary itself belongs to the layouts: 40 % of 600 is 240, so 239.9 is guide and 240 is
// layouts. Height 0 needs its own rule, as the boundary would then be 0 and a pointer at 500 would
// count as layouts.
TEST(BrandDropZoneRuleTest, TheLayoutsZoneStartsAtFortyPercentOfAMeasuredHeight)
{
    const struct {
        double y, height;
        bool canCheck;
        BrandDropZone zone;
    } table[] = {
        {0, 0, true, BrandDropZone::guide},  // not measured yet
        {500, 0, true, BrandDropZone::guide},
        {239.9, 600, true, BrandDropZone::guide},
        {240, 600, true, BrandDropZone::layouts},  // exactly 40 %
        {599, 600, true, BrandDropZone::layouts},
        {599, 600, false, BrandDropZone::guide},  // nothing to check against
        {0, 600, false, BrandDropZone::guide},
    };
    for (const auto& row : table)
        EXPECT_EQ(BrandDropZones::zoneRule(row.y, row.height, row.canCheck), row.zone)
            << row.y << " of " << row.height << (row.canCheck ? "" : " without anything to check");
}

TEST(BrandDropZonesOverlayTest, TheGuideCardTakesFortyPercentOfTheColumnOrAllOfIt)
{
    // A margin of 6 on each side leaves 788 by 600, and the guide takes 40 % of that 600, which is
    // 240. The layouts card starts at 6 + 240 + 8 = 254, the 8 being the gap, and gets the
    // remaining 352, ending at 606. Without anything to check, the guide card takes all 600 and
    // the other is empty.
    const QSizeF size(800, 612);
    EXPECT_EQ(BrandDropZonesOverlay::cardRect(BrandDropZone::guide, size, true), QRectF(6, 6, 788, 240));
    EXPECT_EQ(BrandDropZonesOverlay::cardRect(BrandDropZone::layouts, size, true), QRectF(6, 254, 788, 352));
    EXPECT_EQ(BrandDropZonesOverlay::cardRect(BrandDropZone::guide, size, false), QRectF(6, 6, 788, 600));
    EXPECT_TRUE(BrandDropZonesOverlay::cardRect(BrandDropZone::layouts, size, false).isEmpty());
}

TEST(BrandDropZonesOverlayTest, TitlesSayWhatEachZoneTakes)
{
    // The last argument says whether a guide is being read. It changes the guide's title only; the
    // layouts title goes on naming the guide to check against.
    EXPECT_EQ(BrandDropZonesOverlay::title(BrandDropZone::guide, u"Acme"_s, false), u"Brand guide"_s);
    EXPECT_EQ(BrandDropZonesOverlay::title(BrandDropZone::guide, u"Acme"_s, true), u"Still reading the guide…"_s);
    EXPECT_EQ(BrandDropZonesOverlay::title(BrandDropZone::layouts, u"Acme"_s, true), u"Check against Acme"_s);
    EXPECT_EQ(BrandDropZonesOverlay::subtitle(BrandDropZone::guide, true),
              u"Drop the brandbook PDF — or its parts, or logos"_s);
    EXPECT_EQ(BrandDropZonesOverlay::subtitle(BrandDropZone::guide, false),
              u"Drop the brandbook PDF — one file or several parts, logos too"_s);
    EXPECT_EQ(BrandDropZonesOverlay::subtitle(BrandDropZone::layouts, true), u"Drop layouts — PDF, images, video"_s);
}

TEST_F(BrandDropZonesTest, TheZoneFollowsThePointerAndTheOverlayShowsExactlyWhileItIsSet)
{
    const QList<QUrl> files{pdf(u"a.pdf"_s)};
    // The target is not shown in this test, so isVisible() would be false throughout.
    // isVisibleTo() asks whether the overlay would be seen if the target were.
    EXPECT_FALSE(zones->overlay().isVisibleTo(&target));
    ASSERT_TRUE(enter(100, files));
    EXPECT_EQ(state->dropZone(), BrandDropZone::guide);
    EXPECT_TRUE(zones->overlay().isVisibleTo(&target));
    EXPECT_EQ(zones->overlay().geometry(), target.rect());
    EXPECT_EQ(zones->overlay().zone(), BrandDropZone::guide);
    EXPECT_TRUE(zones->overlay().testAttribute(Qt::WA_TransparentForMouseEvents)) << "the drag reaches the sheet";

    // 400 lies past the boundary at 240, so the same drag changes zone without a new enter.
    move(400, files);
    EXPECT_EQ(state->dropZone(), BrandDropZone::layouts);
    EXPECT_EQ(zones->overlay().zone(), BrandDropZone::layouts);
    EXPECT_TRUE(zones->overlay().canCheck());
    leave();
    EXPECT_EQ(state->dropZone(), std::nullopt);
    EXPECT_FALSE(zones->overlay().isVisibleTo(&target));
    EXPECT_FALSE(zones->guarding());
    EXPECT_TRUE(performed.isEmpty());
}

TEST_F(BrandDropZonesTest, WebLinksAloneAreRefusedAndShowNothing)
{
    EXPECT_FALSE(enter(100, {QUrl(u"https://example.com/brand.pdf"_s)}));
    EXPECT_EQ(state->dropZone(), std::nullopt);
    EXPECT_FALSE(drop(100, {QUrl(u"https://example.com/brand.pdf"_s)}));
    // Hand-over happens after the drop, so an empty list right away would prove nothing. The wait
    // gives a wrong callback time to arrive.
    runEventLoop(std::chrono::milliseconds(20));
    EXPECT_TRUE(performed.isEmpty());
}

TEST_F(BrandDropZonesTest, ADropHandsOnItsLocalFilesOnceInOrderAfterTheDropIsOver)
{
    // The web link sits between two local files, and b comes before a, so both a missing filter
    // and an unwanted sort would show.
    const QList<QUrl> carried{pdf(u"b.pdf"_s), QUrl(u"https://example.com/x.pdf"_s), pdf(u"a.pdf"_s)};
    ASSERT_TRUE(enter(500, carried));
    ASSERT_TRUE(drop(500, carried));
    EXPECT_EQ(state->dropZone(), std::nullopt) << "the overlay goes at once";
    EXPECT_TRUE(performed.isEmpty()) << "not inside the drop";
    ASSERT_TRUE(spinUntil([this] { return !performed.isEmpty(); }));
    // The first callback has arrived; the extra 20 ms would let a second one for the same drop
    // show up in the count.
    runEventLoop(std::chrono::milliseconds(20));
    ASSERT_EQ(performed.size(), 1);
    EXPECT_EQ(performed[0].first, BrandDropZone::layouts);
    EXPECT_EQ(performed[0].second, (QList<QUrl>{carried[0], carried[2]}));
}

TEST_F(BrandDropZonesTest, WithNothingToCheckAgainstEveryDropGoesToTheGuide)
{
    // Replaces the guide from SetUp() with one that holds nothing to check. At 590 of 600 the
    // pointer would otherwise be in the layouts zone.
    state->setGuide(BrandGuide(u"E"_s, u"Empty"_s));
    ASSERT_TRUE(enter(590, {pdf(u"a.pdf"_s)}));
    EXPECT_EQ(state->dropZone(), BrandDropZone::guide);
    EXPECT_FALSE(zones->overlay().canCheck());
    ASSERT_TRUE(drop(590, {pdf(u"a.pdf"_s)}));
    ASSERT_TRUE(spinUntil([this] { return !performed.isEmpty(); }));
    EXPECT_EQ(performed[0].first, BrandDropZone::guide);
}

TEST_F(BrandDropZonesTest, WhileAGuideIsReadTheGuideCardSaysSoAndTheDropIsStillHandedOn)
{
    // Setting this text is what makes reading() true; the title below is built from the live zone,
    // name and reading flag.
    state->setAnalyzing(u"Reading brand.pdf…"_s);
    ASSERT_TRUE(enter(100, {pdf(u"a.pdf"_s)}));
    EXPECT_EQ(BrandDropZonesOverlay::title(zones->overlay().zone(), state->guide().name, state->reading()),
              u"Still reading the guide…"_s);
    ASSERT_TRUE(drop(100, {pdf(u"a.pdf"_s)}));
    ASSERT_TRUE(spinUntil([this] { return !performed.isEmpty(); }));
    EXPECT_EQ(performed[0].first, BrandDropZone::guide);
}

TEST_F(BrandDropZonesTest, TheTargetsHeightIsTheStatesMeasuredHeight)
{
    // Shown first, so that the resize is delivered at once. The new boundary is 120, and 130 would
    // still be guide under the old height's 240.
    target.show();
    target.resize(800, 300);
    EXPECT_EQ(state->tabHeight(), 300);
    ASSERT_TRUE(enter(130, {pdf(u"a.pdf"_s)}));
    EXPECT_EQ(state->dropZone(), BrandDropZone::layouts) << "130 is below 40 % of 300";
    EXPECT_EQ(zones->overlay().size(), QSize(800, 300));
}

TEST_F(BrandDropZonesTest, AnOverlayLeftByADragReleasedOutsideGoesOnceTheButtonIsUp)
{
    ASSERT_TRUE(enter(100, {pdf(u"a.pdf"_s)}));
    EXPECT_TRUE(zones->guarding());
    // No leave or drop is sent, as when the release happens elsewhere. While the button reads as
    // down, the wait alone must not clear the zone.
    runEventLoop(std::chrono::milliseconds(400));
    EXPECT_EQ(state->dropZone(), BrandDropZone::guide) << "the button is still down";

    // No event follows this change, so the zones have to notice it by themselves.
    buttons = Qt::NoButton;
    ASSERT_TRUE(spinUntil([this] { return !state->dropZone(); }));
    EXPECT_FALSE(zones->overlay().isVisibleTo(&target));
    EXPECT_FALSE(zones->guarding());
}

TEST_F(BrandDropZonesTest, ADragThatKeepsMovingIsNoStuckOneWhateverTheButtonsRead)
{
    // A drag from another program: the buttons read up all along.
    buttons = Qt::NoButton;
    ASSERT_TRUE(enter(100, {pdf(u"a.pdf"_s)}));
    // Eight pauses of 40 ms make 320 ms in all, yet each move puts the clearing off again. The
    // pointer stays between 100 and 107, well inside the guide zone, so a lost zone can only mean
    // that the guard cleared it.
    for (int step = 0; step < 8; ++step) {
        runEventLoop(std::chrono::milliseconds(40));
        move(100 + step, {pdf(u"a.pdf"_s)});
        EXPECT_EQ(state->dropZone(), BrandDropZone::guide) << step;
    }
    ASSERT_TRUE(spinUntil([this] { return !state->dropZone(); })) << "once it stops moving";
}

TEST_F(BrandDropZonesTest, TheSheetTakesDropsOverItsWholeContent)
{
    BrandGuardianSheet& shown = openSheet({});
    EXPECT_TRUE(shown.acceptDrops());
    QMimeData data;
    QImage logo(20, 20, QImage::Format_RGB32);
    logo.fill(Qt::red);
    // Written to disk because the drop carries a path, and the guide is expected to list the logo
    // afterwards by file name alone.
    logo.save(temp / u"l/mark.png"_s);
    data.setUrls({url(u"l/mark.png"_s)});
    QDragEnterEvent entering(QPoint(50, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&shown, &entering);
    EXPECT_EQ(shown.state().dropZone(), BrandDropZone::guide);
    // The sheet is on screen here, so plain isVisible() is enough.
    EXPECT_TRUE(shown.dropZones().overlay().isVisible());
    QDropEvent dropping(QPointF(50, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&shown, &dropping);
    ASSERT_TRUE(spinUntil([&shown] { return shown.state().page() == 1; })) << "the guide page shows what it took";
    EXPECT_EQ(shown.state().guide().logoFiles, QList<QString>{u"mark.png"_s});
}

} // namespace
} // namespace tarnwick
