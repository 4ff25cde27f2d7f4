/*
 * Tests the timeline of a sheet that cuts a video into shots: the grid of tiles, the strip, the
 * sensitivity slider and the footer's line about saving. Each test opens a sheet on a video made
 * of coloured scenes, waits until the shots are found, then acts on the widgets or the model and
 * compares the two. Where a test must look at a save in progress, it swaps in an engine that
 * pauses at chosen progress values. Test and engine then take turns through a semaphore and an
 * atomic flag.
 */
#include "ui/split/ShotTimeline.h"

#include "core/theme/Appearance.h"
#include "core/theme/ControlInk.h"
#include "ui/deck/DeckBadge.h"
#include "ui/deck/DeckCard.h"
#include "ui/deck/DeckMainButton.h"
#include "ui/deck/DeckSecondaryButton.h"
#include "ui/deck/ToolDeckScaffold.h"
#include "ui/kit/PillSwitch.h"
#include "ui/kit/ThemeSlider.h"
#include "ui/kit/ThemeText.h"
#include "ui/menus/MenuModel.h"
#include "ui/menus/ThemedMenu.h"
#include "ui/split/ShotStrip.h"
#include "ui/split/ShotTiles.h"
#include "ui/split/SplitFixture.h"
#include "ui/split/SplitFooter.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using Phase = SplitVideoModel::Phase;

// One colour per scene, and one shot is expected for each. mid(0, 3) takes red, green and blue, so
// the second tile is the green one.
const QStringList kSeven{u"red"_s, u"green"_s, u"blue"_s, u"yellow"_s, u"white"_s, u"purple"_s, u"orange"_s};

class ShotTimelineTest : public test::SplitSheetTest {
protected:
    // The checks are EXPECT, not ASSERT, because ASSERT returns without a value and cannot stand
    // in a function that returns one. A failure here therefore does not stop the calling test.
    SplitVideoSheet& readyOn(const QStringList& colours, SplitVideoModel::Engines engines = SplitVideoModel::Engines::standard())
    {
        SplitVideoSheet& shown = openTab({scenes(u"Holiday.mp4"_s, colours)}, std::move(engines));
        EXPECT_TRUE(settled());
        EXPECT_EQ(shown.model().phase(), Phase::ready);
        settle();
        return shown;
    }

    ShotTiles& tiles() const { return sheet->timeline().tiles(); }

    void clickTile(int position)
    {
        QTest::mouseClick(tiles().viewport(), Qt::LeftButton, {}, tiles().tileRect(position).center());
    }

    // The titles and enabling of the menu of the shot at `position`.
    QList<std::pair<QString, bool>> menuOf(int position) const
    {
        QList<std::pair<QString, bool>> rows;
        const std::shared_ptr<MenuModel> menu = tiles().menuFor(sheet->model().shots()[position].id);
        for (const auto& entry : menu->entries())
            rows.append({entry->kind() == MenuEntry::Kind::separator ? u"-"_s : entry->title, entry->isEnabled});
        return rows;
    }

    void choose(int position, const QString& title)
    {
        // The local pointer keeps the menu alive while an action runs, even if that action changes
        // the shots. A title that is absent or disabled does nothing, so callers have to check the
        // outcome.
        const std::shared_ptr<MenuModel> menu = tiles().menuFor(sheet->model().shots()[position].id);
        for (const auto& entry : menu->entries())
            if (entry->title == title && entry->isEnabled)
                entry->action()();
    }

    // A save held at each of `values` until `next` is raised, then stopped.
    SplitVideoModel::Engines heldSave(QList<double> values)
    {
        // The replacement runs off the test's thread and writes no file. For each value it reports
        // progress, releases the semaphore to say so, and sleeps in 5 ms steps until the flag is
        // raised or the save is cancelled. After the last value it waits for the cancel alone and
        // ends by throwing, so it cannot finish as a success. It uses the fixture through this, so
        // a test must stop the save before it ends.
        SplitVideoModel::Engines engines = SplitVideoModel::Engines::standard();
        engines.save = [this, values](const QUrl&, const QList<ShotDetect::Shot>&, bool, const QUrl&, const QString&,
                                      const std::function<void(double)>& progress,
                                      const std::function<bool()>& cancelled) -> ShotDetect::ShotFiles {
            for (const double value : values) {
                progress(value);
                held.release();
                // exchange() clears the flag as it reads it, so one raise lets the save go on by
                // one value.
                while (!next.exchange(false) && !cancelled())
                    QThread::msleep(5);
            }
            while (!cancelled())
                QThread::msleep(5);
            throw ShotDetect::ShotError::cancelled();
        };
        return engines;
    }

    QSemaphore held;
    std::atomic<bool> next{false};
};

TEST_F(ShotTimelineTest, TilesAreNumberedAndSizedByTheWidth)
{
    struct Case {
        double width;
        bool narrow;
        int columns;
    };
    // The numbers fit least widths of 150 and 118 with 12 points between tiles: two wide tiles
    // need 2 × 150 + 12 = 312, so 311 gives one column, and two narrow ones need 2 × 118 + 12 =
    // 248. At 149 one column remains though it is below the least width, which is why the second
    // check asks for just 1 there.
    for (const Case c : {Case{600, false, 3}, Case{600, true, 4}, Case{149, false, 1}, Case{312, false, 2},
                         Case{311, false, 1}, Case{248, true, 2}}) {
        EXPECT_EQ(ShotTiles::columns(c.width, c.narrow), c.columns) << c.width << " " << c.narrow;
        EXPECT_GE(ShotTiles::tileWidth(c.width, c.narrow), c.columns > 1 ? ShotTiles::leastWidth(c.narrow) : 1);
    }
    EXPECT_EQ(ShotTiles::numberText(0), "01");
    EXPECT_EQ(ShotTiles::numberText(6), "07");
    EXPECT_EQ(ShotTiles::numberText(119), "120");
    EXPECT_EQ(ShotTiles::toolTip({75.5, 80.25}), "1:15.50–1:20.25");

    SplitVideoSheet& shown = readyOn(kSeven);
    ASSERT_EQ(shown.model().shots().size(), 7);
    EXPECT_EQ(tiles().model()->rowCount(), 7);
    EXPECT_GE(tiles().currentTileWidth(), 150);
    // Every row shows: nothing scrolls inside the grid.
    const int columns = ShotTiles::columns(tiles().viewport()->width(), false);
    EXPECT_GE(tiles().height(), tiles().tileRect(6).bottom());
    // QRect's bottom() is the last row inside the tile, one less than the true edge, so the extra
    // 1 comes off to leave the bare gap. The tile at position columns is the first of the second
    // row.
    EXPECT_EQ(tiles().tileRect(columns).top() - tiles().tileRect(0).bottom() - 1, int(ShotTiles::kRowGap));
    const QModelIndex last = tiles().model()->index(6, 0);
    EXPECT_EQ(last.data(Qt::ToolTipRole).toString(),
              ShotTiles::toolTip(shown.model().shots()[6].shot));

    ViewEnvironment::set<FormNarrowKey>(*sheet, true);
    settle();
    EXPECT_GE(tiles().currentTileWidth(), 118);
    EXPECT_LT(tiles().currentTileWidth(), ShotTiles::tileWidth(tiles().viewport()->width(), false));
}

TEST_F(ShotTimelineTest, AClickLeavesAShotOutOnlyWhenReadyOrDone)
{
    SplitVideoSheet& shown = readyOn(kSeven.mid(0, 3), heldSave({0.5}));
    SplitVideoModel& model = shown.model();
    const QList<SplitVideoModel::ShotEntry> shots = model.shots();
    ASSERT_EQ(shots.size(), 3);
    clickTile(1);
    EXPECT_TRUE(model.leftOut().contains(shots[1].id));
    EXPECT_EQ(shown.badge().text(), "2 of 3");
    // The gap after a tile is still that tile's.
    const QRect second = tiles().tileRect(1);
    QTest::mouseClick(tiles().viewport(), Qt::LeftButton, {}, QPoint(second.right() + 6, second.center().y()));
    EXPECT_FALSE(model.leftOut().contains(shots[1].id));
    clickTile(2);
    EXPECT_EQ(shown.footer().line()->text(), "1 left out");
    clickTile(0);
    EXPECT_EQ(shown.footer().line()->text(), "2 left out");
    // Takes shot 0 back in, so the click during the save would be seen if it had any effect.
    clickTile(0);

    model.split();
    // The semaphore shows that the save has reached its pause; until stop() below it cannot move
    // on.
    ASSERT_TRUE(test::spinUntil([&] { return held.available() > 0; }));
    settle();
    EXPECT_FALSE(shown.timeline().slider().isEnabled());
    clickTile(0);
    EXPECT_FALSE(model.leftOut().contains(shots[0].id));
    // While saving nothing in the menu can be chosen.
    EXPECT_EQ(menuOf(1), (QList<std::pair<QString, bool>>{{"Merge with previous shot", false},
                                                           {"Leave this shot out", false}}));
    model.stop();
    ASSERT_TRUE(test::spinUntil([&] { return model.phase() == Phase::ready; }));
    settle();
    EXPECT_TRUE(shown.timeline().slider().isEnabled());
    EXPECT_EQ(model.shots(), shots);
}

TEST_F(ShotTimelineTest, TheMenuMergesAndRestoresCuts)
{
    SplitVideoSheet& shown = readyOn(kSeven.mid(0, 4));
    SplitVideoModel& model = shown.model();
    const QList<SplitVideoModel::ShotEntry> shots = model.shots();
    ASSERT_EQ(shots.size(), 4);
    EXPECT_EQ(menuOf(0), (QList<std::pair<QString, bool>>{{"Merge with previous shot", false},
                                                           {"Leave this shot out", true}}));
    choose(3, u"Leave this shot out"_s);
    EXPECT_EQ(menuOf(3), (QList<std::pair<QString, bool>>{{"Merge with previous shot", true},
                                                           {"Include this shot", true}}));
    // Shot 2 joins shot 1, so the left-out last shot moves from position 3 to 2. Its id stays the
    // same, which is why it is still left out after the cuts are restored.
    choose(2, u"Merge with previous shot"_s);
    ASSERT_EQ(model.shots().size(), 3);
    EXPECT_EQ(tiles().model()->rowCount(), 3);
    EXPECT_EQ(menuOf(0), (QList<std::pair<QString, bool>>{{"Merge with previous shot", false},
                                                           {"Leave this shot out", true},
                                                           {"-", false},
                                                           {"Restore all cuts", true}}));
    choose(0, u"Restore all cuts"_s);
    EXPECT_EQ(model.shots(), shots);
    EXPECT_TRUE(model.leftOut().contains(shots[3].id));
    EXPECT_EQ(menuOf(0).size(), 2);

    // A right-click on a tile opens the menu.
    QContextMenuEvent press(QContextMenuEvent::Mouse, tiles().tileRect(1).center(),
                            tiles().viewport()->mapToGlobal(tiles().tileRect(1).center()));
    QCoreApplication::sendEvent(tiles().viewport(), &press);
    EXPECT_TRUE(ThemedMenu::shared().isOpen());
    ThemedMenu::shared().dismiss();
}

TEST_F(ShotTimelineTest, ALeftOutTileIsFaintAndDashedAndKeptOnesAreOutlinedOnlyWhenLight)
{
    SplitVideoSheet& shown = readyOn(kSeven.mid(0, 3));
    SplitVideoModel& model = shown.model();
    // Without its picture a tile would not show the scene's colour, and the samples below would
    // say nothing.
    ASSERT_TRUE(test::spinUntil([&] { return model.pictures().size() == 3; }));
    settle();
    const QRect tile = tiles().tileRect(1);
    // The picture is 16:9, so a tile 160 wide has one 90 high and this row lies 45 below its top.
    // Sampling there stays clear of the corners and of whatever is below the picture.
    const int middle = tile.top() + int(tiles().currentTileWidth() * 9 / 16 / 2);
    const auto shot = [&] { return tiles().viewport()->grab().toImage(); };
    // Away from the rounded corners: the left edge and a run of the top.
    const auto edge = [&](const QImage& image) { return image.pixelColor(tile.left(), middle); };
    const auto centre = [&](const QImage& image) { return image.pixelColor(tile.center().x(), middle); };

    Theme::setDark(false);
    QImage light = shot();
    const QColor green = centre(light);
    EXPECT_GT(green.green(), 100);
    EXPECT_NE(edge(light), green);  // outlined
    Theme::setDark(true);
    QImage dark = shot();
    EXPECT_EQ(edge(dark), centre(dark));  // no outline when dark
    Theme::setDark(false);

    model.setLeftOut(model.shots()[1].id, true);
    settle();
    const QImage out = shot();
    const QColor faint = centre(out);
    // At 40 % the light ground shows through the green.
    EXPECT_GT(faint.red(), green.red() + 60);
    EXPECT_GT(faint.blue(), green.blue() + 60);
    QSet<QRgb> topRun;
    for (int x = tile.left() + 16; x < tile.left() + 40; ++x)
        topRun.insert(out.pixel(x, tile.top()));
    EXPECT_GE(topRun.size(), 2);  // dashes and gaps
    // The dashes are drawn in the controls' outline ink at full strength,
    // not faded with the picture, so they stand out from the card.
    EXPECT_TRUE(topRun.contains(Theme::controlOutline().resolve().rgb()));
    Theme::setDark(false);
}

TEST_F(ShotTimelineTest, TheStripDrawsKeptShotsLeftOutOnesClearAndEveryCut)
{
    SplitVideoSheet& shown = readyOn(kSeven.mid(0, 3));
    SplitVideoModel& model = shown.model();
    ASSERT_EQ(model.shots().size(), 3);
    model.setLeftOut(model.shots()[1].id, true);
    const double length = model.analysis()->duration;
    const QList<ShotStrip::Segment> wide = ShotStrip::segments(model, 360);
    ASSERT_EQ(wide.size(), 3);
    EXPECT_FALSE(wide[0].clear);
    EXPECT_TRUE(wide[1].clear);
    EXPECT_FALSE(wide[0].marker);
    ASSERT_TRUE(wide[1].marker);
    // The mark is 2 points wide with its middle on the cut: a cut at a third of the length gives
    // 360 / 3 − 1 = 119. A fill is its share of the width less 1 point, so a third gives 119 there
    // too.
    EXPECT_NEAR(wide[1].marker->left(), 360 * model.shots()[1].shot.start / length - 1, 1e-9);
    EXPECT_DOUBLE_EQ(wide[1].marker->width(), 2);
    EXPECT_NEAR(wide[2].fill.width(), (model.shots()[2].shot.end - model.shots()[2].shot.start) * 360 / length - 1,
                1e-9);
    // Under a point a share has no fill, but its cut still shows.
    const QList<ShotStrip::Segment> narrow = ShotStrip::segments(model, 2);
    EXPECT_DOUBLE_EQ(narrow[1].fill.width(), 0);
    ASSERT_TRUE(narrow[1].marker);
    EXPECT_DOUBLE_EQ(narrow[1].marker->width(), 2);
    EXPECT_EQ(shown.timeline().strip().accessibleName(), "3 shots on the timeline");
    EXPECT_EQ(shown.timeline().strip().height(), ShotStrip::kHeight);

    // The slider cuts again at once and is stored.
    shown.timeline().slider().setFocus();
    const double before = model.sensitivity();
    QTest::mouseClick(&shown.timeline().slider(), Qt::LeftButton, {},
                      QPoint(8, shown.timeline().slider().height() / 2));
    EXPECT_EQ(model.sensitivity(), 0);
    EXPECT_NE(before, 0);
    EXPECT_EQ(state().d().number(u"splitSensitivity"_s), 0);
}

TEST_F(ShotTimelineTest, TheSaveLineCountsTheShotBeingWritten)
{
    // The shot number is the whole part of progress × 7, plus 1. 2 / 7 gives 3, a hair under 3 / 7
    // still gives 3, and 3 / 7 gives 4. At 1 the sum would be 8, so the line has to stop at 7.
    const QList<double> values{2.0 / 7, 3.0 / 7 - 1e-9, 3.0 / 7, 1};
    SplitVideoSheet& shown = readyOn(kSeven, heldSave(values));
    ASSERT_EQ(shown.model().kept().size(), 7);
    EXPECT_EQ(shown.footer().mainButton()->text(), "Split into 7 shots");
    QTest::mouseClick(shown.footer().mainButton(), Qt::LeftButton);
    const QStringList lines{"Saving shot 3 of 7…", "Saving shot 3 of 7…", "Saving shot 4 of 7…", "Saving shot 7 of 7…"};
    for (qsizetype k = 0; k < values.size(); ++k) {
        ASSERT_TRUE(test::spinUntil([&] { return shown.model().progress() == values[k]; })) << k;
        settle();
        EXPECT_EQ(shown.footer().line()->text(), lines[k]) << k;
        EXPECT_EQ(shown.scaffold().head().state, "SPLITTING");
        EXPECT_FALSE(shown.modeSwitch().isEnabled());
        EXPECT_FALSE(shown.footer().mainButton()->actionEnabled());
        // Raised only after the checks, so the progress cannot change while they read it.
        next = true;
    }
    QTest::mouseClick(shown.footer().secondary(), Qt::LeftButton);  // Stop
    ASSERT_TRUE(test::spinUntil([&] { return shown.model().phase() == Phase::ready; }));
}

} // namespace
} // namespace tarnwick
