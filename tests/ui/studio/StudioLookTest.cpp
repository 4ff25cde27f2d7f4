/*
 * Works the controls of the studio's sections with mouse events and menu actions and checks both
 * directions: what a control writes into the model's style, and what badge, switches and sliders
 * show of it. Each test loads a model first, because a section is built on it, and then has
 * shown() put the section into a card. A section must follow the model at once: the badge is read
 * straight after toggleZoom(). Comparing restyles() before and after an action catches a control
 * that writes twice, or one that writes when it should not.
 */
#include "ui/studio/StudioCursorSection.h"
#include "ui/studio/StudioFrameSection.h"
#include "ui/studio/StudioZoomSection.h"

#include "ui/deck/DeckBadge.h"
#include "ui/deck/DeckCard.h"
#include "ui/deck/DeckMenu.h"
#include "ui/deck/DeckSwitchRow.h"
#include "ui/kit/ThemeText.h"
#include "ui/menus/MenuModel.h"
#include "ui/studio/StudioCardFixture.h"
#include "ui/studio/StudioSheetTexts.h"
#include "ui/studio/StudioRowLabel.h"
#include "ui/studio/StudioSlider.h"

#include <QTest>
#include <QVBoxLayout>

#include <cmath>

// The "Frame", "Zoom" and "Cursor" cards of the studio over a recording.
namespace tarnwick {
namespace {

using namespace Qt::StringLiterals;
using Aspect = StudioStyle::Aspect;
using Phase = StudioModel::Phase;

class StudioLook : public test::StudioCardTest {
protected:
    // The section in its card, shown at the sheet's content width.
    template <typename Section>
    Section& shown(Section* section, QWidget* accessory = nullptr)
    {
        // A second call replaces the card, so a section returned earlier must not be used after
        // it.
        card = std::make_unique<DeckCard>(u"Look"_s, accessory, section);
        card->resize(760, card->sizeHint().height());
        card->show();
        // Lays the card out now. Otherwise the sliders could still have their old widths when
        // pressAt() works out where to click.
        card->layout()->activate();
        return *section;
    }
    StudioZoomSection& zoomSection(StudioModel& studio)
    {
        auto* section = new StudioZoomSection(studio);
        return shown(section, &section->badge());
    }
    static void pressAt(ThemeSlider& slider, double fraction)
    {
        // The slider's travel begins 8 pixels in. With a usable width of 400, a fraction of 0.5 is
        // pressed at x = 208. The position is cut to a whole pixel, so a value between the ends is
        // compared with a tolerance, while 0 and 1 can be compared exactly.
        const int x = int(8 + fraction * slider.usableWidth());
        QTest::mouseClick(&slider, Qt::LeftButton, {}, QPoint(x, slider.height() / 2));
    }
    // Chooses without opening the menu: the entries are built afresh and the first one with this
    // title is run. action() only fetches the function; the second pair of parentheses calls it. A
    // title that is not there fails the test.
    static void choose(DeckMenu& menu, const QString& title)
    {
        MenuModel entries;
        menu.build(entries);
        for (const auto& entry : entries.entries())
            if (entry->title == title) {
                entry->action()();
                return;
            }
        ADD_FAILURE() << "no entry " << title.toStdString();
    }

    std::unique_ptr<DeckCard> card;
};

TEST_F(StudioLook, AVideoFromElsewhereHasNoClicksToFollow)
{
    StudioModel& studio = loaded(std::nullopt);
    // Makes sure the style asks for zooms, so the depth slider below can only be hidden for want
    // of clicks.
    ASSERT_TRUE(studio.style().autoZoom);
    StudioZoomSection& zoom = zoomSection(studio);
    EXPECT_EQ(zoom.badge().text(), u"no clicks recorded"_s);
    EXPECT_FALSE(zoom.zoomSwitch().isEnabled());
    EXPECT_FALSE(zoom.ringsSwitch().isEnabled());
    ASSERT_NE(zoom.zoomSwitch().note(), nullptr);
    EXPECT_EQ(zoom.zoomSwitch().note()->text(),
              u"This video was not recorded in Tarnwick, so there are no clicks to follow."_s);
    EXPECT_FALSE(zoom.depth().isVisible()) << "hidden even with zooms on";

    // A disabled switch keeps what the style holds.
    const int restyled = int(restyles());
    QTest::mouseClick(&zoom.zoomSwitch().toggle(), Qt::LeftButton);
    EXPECT_TRUE(studio.style().autoZoom);
    EXPECT_EQ(restyles(), restyled);
}

TEST_F(StudioLook, TheBadgeCountsTheZoomsThatPlay)
{
    StudioModel& studio = loaded(trackWith({5, 25, 45}, QStringList{u"mic"_s}));
    // Clicks at 5, 25 and 45 lie too far apart to share a zoom, so each has its own.
    ASSERT_EQ(studio.allZooms().size(), 3);
    StudioZoomSection& zoom = zoomSection(studio);
    EXPECT_EQ(zoom.badge().text(), u"3 zooms"_s);
    EXPECT_TRUE(zoom.zoomSwitch().isEnabled());
    EXPECT_EQ(zoom.zoomSwitch().note()->text(),
              u"Starts just before a click and follows the pointer; clicks close together share one zoom."_s);
    EXPECT_TRUE(zoom.depth().isVisible());

    studio.toggleZoom(studio.allZooms().at(1));
    EXPECT_EQ(zoom.badge().text(), u"2 zooms"_s);
    studio.toggleZoom(studio.allZooms().at(0));
    EXPECT_EQ(zoom.badge().text(), u"1 zoom"_s);

    // Switching off leaves the two skips in the style, so switching on again gives 3 - 2 = 1 zoom
    // and not 3.
    QTest::mouseClick(&zoom.zoomSwitch().toggle(), Qt::LeftButton);
    EXPECT_FALSE(studio.style().autoZoom);
    EXPECT_EQ(zoom.badge().text(), u"0 zooms"_s);
    EXPECT_FALSE(zoom.depth().isVisible());
    QTest::mouseClick(&zoom.zoomSwitch().toggle(), Qt::LeftButton);
    EXPECT_TRUE(zoom.depth().isVisible());
    EXPECT_EQ(zoom.badge().text(), u"1 zoom"_s) << "the skipped zooms stay skipped";
}

TEST_F(StudioLook, ASkippedZoomIsMatchedByItsStartToATenth)
{
    StudioModel& studio = loaded(trackWith({5}, QStringList{u"mic"_s}));
    // The start is rounded to a tenth and then compared, which is not the same as being near:
    // 12.35 lies as far from 12.3 as from 12.4 but counts as 12.4 only, and 12.349 counts as 12.3.
    // `playing` is 0 where the skip applies.
    const struct {
        double start;
        double skipped;
        qsizetype playing;
    } cases[] = {
        {12.349, 12.3, 0},
        {12.35, 12.4, 0},
        {12.35, 12.3, 1},
        {12.349, 12.4, 1},
    };
    for (const auto& each : cases) {
        // Puts one zoom with an exact start in place of those found from the track.
        studio.setAllZooms({{each.start, each.start + 2}});
        StudioStyle style = studio.style();
        style.skippedZooms = {each.skipped};
        studio.setStyle(style);
        EXPECT_EQ(studio.activeZoomCount(), each.playing) << each.start << " against " << each.skipped;
    }
}

TEST_F(StudioLook, TheFrameSlidersStopAtTheirEnds)
{
    StudioModel& studio = loaded(std::nullopt);
    StudioFrameSection& frame = shown(new StudioFrameSection(studio));
    const struct {
        StudioSlider* row;
        double StudioStyle::*field;
        double top;
    } cases[] = {
        {&frame.padding(), &StudioStyle::padding, 0.25},
        {&frame.corners(), &StudioStyle::corner, 0.08},
        {&frame.shadow(), &StudioStyle::shadow, 1},
    };
    for (const auto& each : cases) {
        ThemeSlider& slider = each.row->slider();
        // The drag ends 200 pixels beyond the slider, so the value has to stop at the top of its
        // range and not run on with the pointer.
        QTest::mousePress(&slider, Qt::LeftButton, {}, QPoint(slider.width() / 2, slider.height() / 2));
        QTest::mouseMove(&slider, QPoint(slider.width() + 200, slider.height() / 2));
        QTest::mouseRelease(&slider, Qt::LeftButton, {}, QPoint(slider.width() + 200, slider.height() / 2));
        EXPECT_DOUBLE_EQ(studio.style().*each.field, each.top) << each.row->title().text().toStdString();
        pressAt(slider, 0);
        EXPECT_DOUBLE_EQ(studio.style().*each.field, 0);
        EXPECT_EQ(slider.controlHeight(), 20) << "no marks";
    }
}

TEST_F(StudioLook, TheProportionMenuStoresItsCase)
{
    StudioModel& studio = loaded(std::nullopt);
    StudioFrameSection& frame = shown(new StudioFrameSection(studio));
    MenuModel entries;
    frame.proportion().build(entries);
    QStringList titles;
    for (const auto& entry : entries.entries())
        titles.append(entry->title);
    EXPECT_EQ(titles, (QStringList{u"As recorded"_s, u"16:9"_s, u"9:16"_s, u"1:1"_s, u"4:5"_s}));
    EXPECT_EQ(frame.proportion().currentTitle(), u"As recorded"_s);

    // "As recorded" comes last because the style starts with it; only after another choice does
    // storing it change something.
    const struct {
        QString title;
        Aspect stored;
    } cases[] = {{u"4:5"_s, Aspect::portrait}, {u"16:9"_s, Aspect::wide}, {u"As recorded"_s, Aspect::source}};
    for (const auto& each : cases) {
        choose(frame.proportion(), each.title);
        EXPECT_EQ(studio.style().aspect, each.stored) << each.title.toStdString();
        EXPECT_EQ(frame.proportion().currentTitle(), each.title);
    }
}

TEST_F(StudioLook, EveryControlRestylesOnceAndBringsAFinishedExportBack)
{
    StudioModel& studio = loaded(trackWith({5, 25}, QStringList{u"mic"_s}));
    auto* frame = new StudioFrameSection(studio);
    auto* zoom = new StudioZoomSection(studio);
    auto* cursor = new StudioCursorSection(studio);
    auto* column = new QWidget;
    auto* stack = new QVBoxLayout(column);
    // The list's type is spelled out because the three pointers have different types and none
    // could be deduced from them.
    for (QWidget* section : std::initializer_list<QWidget*>{frame, zoom, cursor})
        stack->addWidget(section);
    shown(column);

    const struct {
        const char* what;
        std::function<void()> act;
        std::function<bool(const StudioStyle&)> stored;
    } cases[] = {
        {"proportion", [&] { choose(frame->proportion(), u"1:1"_s); },
         [](const StudioStyle& style) { return style.aspect == Aspect::square; }},
        {"shadow", [&] { pressAt(frame->shadow().slider(), 0.5); },
         [](const StudioStyle& style) { return std::abs(style.shadow - 0.5) < 0.01; }},
        {"depth", [&] { pressAt(zoom->depth().slider(), 1); },
         [](const StudioStyle& style) { return style.zoomDepth == 3; }},
        {"rings", [&] { QTest::mouseClick(&zoom->ringsSwitch().toggle(), Qt::LeftButton); },
         [](const StudioStyle& style) { return !style.clickRings; }},
        {"cursor size", [&] { pressAt(cursor->size().slider(), 1); },
         [](const StudioStyle& style) { return style.cursorScale == 3; }},
        {"smoothing", [&] { pressAt(cursor->smoothing().slider(), 0); },
         [](const StudioStyle& style) { return style.cursorSmoothing == 0; }},
    };
    for (const auto& each : cases) {
        // Set anew for each control, as the control before has already turned done into ready. The
        // count is taken after it, so that only the control's own write is measured.
        studio.setPhase(Phase::done(QUrl::fromLocalFile(u"/videos/Screen Recording Studio.mp4"_s)));
        const qsizetype before = restyles();
        each.act();
        EXPECT_TRUE(each.stored(studio.style())) << each.what;
        // A click is a press and a release, and the two together may write only once.
        EXPECT_EQ(restyles(), before + 1) << each.what;
        EXPECT_EQ(studio.phase(), Phase::ready()) << each.what << ": the footer offers the export again";
    }
}

TEST_F(StudioLook, TheCursorSlidersSpanTheirRanges)
{
    StudioModel& studio = loaded(std::nullopt);
    StudioCursorSection& cursor = shown(new StudioCursorSection(studio));
    EXPECT_EQ(cursor.size().title().text(), u"Size"_s);
    EXPECT_EQ(cursor.size().slider().lower(), 1);
    EXPECT_EQ(cursor.size().slider().upper(), 3);
    // The starting size is a quarter of the way along, (1.5 - 1) / (3 - 1), so the slider has to
    // show the style's value and not simply one of its ends.
    EXPECT_EQ(cursor.size().slider().value(), 1.5);
    EXPECT_EQ(cursor.smoothing().title().text(), u"Smoothing"_s);
    EXPECT_EQ(cursor.smoothing().slider().upper(), 1);
    EXPECT_EQ(cursor.smoothing().slider().value(), 0.5);
}

} // namespace
} // namespace tarnwick
