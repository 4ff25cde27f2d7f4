/*
 * Presses the controls of the camera card and compares the model's style, the count of restyles
 * and the look of the card. Each test gets its card from one helper, which loads a recording with
 * a camera and lays the card out, so that clicks land on real geometry. Changes flow from a
 * control into the style and back into the controls, which is why tests check both the stored
 * value and what is drawn or shown. Restyles are compared with a count taken just before the
 * press, because the fixture is shared with other cards.
 */
#include "ui/studio/StudioCameraCard.h"

#include "core/theme/ThemeRoles.h"
#include "ui/deck/DeckColors.h"
#include "ui/deck/DeckMenu.h"
#include "ui/deck/DeckSwitchRow.h"
#include "ui/kit/Mono.h"
#include "ui/kit/SignalColors.h"
#include "ui/menus/MenuModel.h"
#include "ui/studio/StudioCameraSpots.h"
#include "ui/studio/StudioCardFixture.h"
#include "ui/studio/StudioSlider.h"

#include <QTest>

// The studio's "Camera" card over a screen recording with its camera clip.
namespace tarnwick {
namespace {

using namespace Qt::StringLiterals;
using Shape = StudioStyle::CameraShape;

class StudioCameraCard : public test::StudioCardTest {
protected:
    using Card = ::tarnwick::StudioCameraCard;

    Card& shownCard()
    {
        // The camera in the loaded project is checked at once, since the tests would otherwise go
        // wrong later for a reason hard to see.
        StudioModel& studio = loaded(trackWith({5}, QStringList{u"mic"_s}), true);
        EXPECT_TRUE(studio.project()->camera);
        card = std::make_unique<Card>(studio);
        card->resize(760, card->sizeHint().height());
        card->show();
        // Places the children without waiting for the event loop. Cell sizes, positions and slider
        // widths read straight afterwards rely on it.
        card->layout()->activate();
        return *card;
    }

    // Held by the fixture so that the reference returned by shownCard() stays valid through the
    // test.
    std::unique_ptr<Card> card;
};

TEST_F(StudioCameraCard, TheSelectedSpotIsOrangeAndAPressMovesItWithOneRestyle)
{
    Card& shown = shownCard();
    EXPECT_EQ(shown.caption()->text(), u"CAMERA"_s);
    StudioCameraSpots& grid = shown.position();
    ASSERT_EQ(grid.cells().size(), 8);
    // The press below must go to another spot than the one selected, so the test stops if a new
    // style starts elsewhere.
    ASSERT_EQ(model->style().cameraSpot, CameraSpot::bottomRight);
    const QColor faint = DeckColors::at(Theme::text().resolve(), 0.10);
    for (CameraSpotCell* cell : grid.cells()) {
        // One cell has the signal colour and the other seven the text colour at a tenth, so a
        // second selected cell would fail here.
        const bool selected = cell->spot() == CameraSpot::bottomRight;
        EXPECT_EQ(cell->plate(), selected ? signalOrange() : faint) << cell->accessibleName().toStdString();
        EXPECT_EQ(cell->size(), QSize(26, 18));
    }

    const qsizetype before = restyles();
    QTest::mouseClick(grid.cell(CameraSpot::topLeft), Qt::LeftButton);
    EXPECT_EQ(model->style().cameraSpot, CameraSpot::topLeft);
    EXPECT_EQ(restyles(), before + 1);
    EXPECT_EQ(grid.cell(CameraSpot::topLeft)->plate(), signalOrange());
    EXPECT_EQ(grid.cell(CameraSpot::bottomRight)->plate(), faint);

    QTest::mouseClick(grid.cell(CameraSpot::topLeft), Qt::LeftButton);
    // Pressing the selected cell leaves the spot as it is but is still a write, so it adds a
    // second restyle.
    EXPECT_EQ(restyles(), before + 2) << "the selected cell restyles too";
}

TEST_F(StudioCameraCard, TheCellsLieAroundAnEmptyCentreThatDoesNothing)
{
    Card& shown = shownCard();
    StudioCameraSpots& grid = shown.position();
    const QStringList names{u"topLeft"_s, u"top"_s,        u"topRight"_s, u"left"_s,
                            u"right"_s,   u"bottomLeft"_s, u"bottom"_s,   u"bottomRight"_s};
    QStringList found;
    for (CameraSpotCell* cell : grid.cells())
        found.append(cell->accessibleName());
    EXPECT_EQ(found, names);
    // Three rows of three, 4 apart, the centre between left and right.
    const QRect left = grid.cell(CameraSpot::left)->geometry();
    const QRect right = grid.cell(CameraSpot::right)->geometry();
    // QRect::right() is the last pixel inside, so a gap of 4 means adding 5: a left cell on x 0 to
    // 25 leaves 26 to 29 free and the centre starts at 30.
    EXPECT_EQ(grid.centre(), QRect(left.right() + 5, left.top(), 26, 18));
    EXPECT_EQ(right.left(), grid.centre().right() + 5);
    EXPECT_EQ(grid.cell(CameraSpot::top)->geometry().bottom() + 5, grid.centre().top());

    const StudioStyle before = model->style();
    const qsizetype restyled = restyles();
    // The click is sent to the grid itself, as no cell covers the centre. Style and restyle count
    // both have to stay the same.
    QTest::mouseClick(&grid, Qt::LeftButton, {}, grid.centre().center());
    EXPECT_EQ(model->style(), before);
    EXPECT_EQ(restyles(), restyled);
}

TEST_F(StudioCameraCard, SwitchingTheCameraOffHidesTheRestAndKeepsTheirValues)
{
    Card& shown = shownCard();
    EXPECT_TRUE(shown.details().isVisible());
    EXPECT_EQ(shown.showSwitch().title().text(), u"Show the camera"_s);
    ThemeSlider& slider = shown.size().slider();
    // The last pixel of the slider stands for its far end, 0.45. Both this value and the mirror
    // are changed from their defaults, so a reset while hidden would be noticed.
    QTest::mouseClick(&slider, Qt::LeftButton, {}, QPoint(slider.width() - 1, slider.height() / 2));
    EXPECT_DOUBLE_EQ(model->style().cameraSize, 0.45);
    QTest::mouseClick(&shown.mirrorSwitch().toggle(), Qt::LeftButton);
    EXPECT_FALSE(model->style().cameraMirror);

    // Off and on again: the details are hidden and shown with the switch, while the fields behind
    // them are left untouched.
    QTest::mouseClick(&shown.showSwitch().toggle(), Qt::LeftButton);
    EXPECT_FALSE(model->style().cameraVisible);
    EXPECT_FALSE(shown.details().isVisible());
    QTest::mouseClick(&shown.showSwitch().toggle(), Qt::LeftButton);
    EXPECT_TRUE(shown.details().isVisible());
    EXPECT_DOUBLE_EQ(model->style().cameraSize, 0.45);
    EXPECT_FALSE(model->style().cameraMirror);
    EXPECT_EQ(shown.size().slider().lower(), 0.12);
    EXPECT_EQ(shown.size().slider().controlHeight(), 20) << "no marks";
}

TEST_F(StudioCameraCard, TheShapeMenuOffersCircleRoundedSquare)
{
    Card& shown = shownCard();
    MenuModel entries;
    // Fills a menu model directly, so the entries can be read and run without opening a popup.
    shown.shape().build(entries);
    QStringList titles;
    for (const auto& entry : entries.entries())
        titles.append(entry->title);
    EXPECT_EQ(titles, (QStringList{u"Circle"_s, u"Rounded"_s, u"Square"_s}));
    EXPECT_EQ(shown.shape().currentTitle(), u"Circle"_s);
    const qsizetype before = restyles();
    // The first call fetches the entry's action and the second runs it. Entry 1 is "Rounded", as
    // the titles above show.
    entries.entries().at(1)->action()();
    EXPECT_EQ(model->style().cameraShape, Shape::rounded);
    EXPECT_EQ(shown.shape().currentTitle(), u"Rounded"_s);
    EXPECT_EQ(restyles(), before + 1);
    // The shape stands at the right end of the row, the grid at the left.
    EXPECT_EQ(shown.shape().mapTo(&shown.details(), QPoint(shown.shape().width(), 0)).x(), shown.details().width());
    // Positions are mapped into the details widget, because geometry() would be relative to
    // whatever parent lies between.
    EXPECT_EQ(shown.position().mapTo(&shown.details(), QPoint(0, 0)).x(), 0);
}

} // namespace
} // namespace tarnwick
