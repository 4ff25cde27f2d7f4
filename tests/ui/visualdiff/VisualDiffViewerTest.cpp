/*
 * Checks what the image viewer paints and how it answers the mouse, mode by mode, by setting a
 * shared state and reading pixels back from the shown widget. No comparison is run: pictures, heat
 * and results are made by hand, so each expected colour and position can be worked out. The last
 * tests cover the panel that puts a result into words, including its verdict and the symbol beside
 * each line.
 */
#include "ui/visualdiff/VisualDiffViewer.h"

#include "core/theme/ControlInk.h"
#include "core/theme/ThemeRoles.h"
#include "ui/kit/ThemeSlider.h"
#include "ui/kit/ThemeText.h"
#include "ui/visualdiff/VisualDiffCards.h"
#include "ui/visualdiff/VisualDiffChangesPanel.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

using namespace Qt::StringLiterals;
using Mode = VisualDiffSheet::Mode;
using VisualDiff::ImageResult;

QImage filled(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// The first two numbers are the first picture's size and the next two the second's. The share is a
// fraction from 0 to 1, not a percentage.
ImageResult result(qint64 width, qint64 height, qint64 otherWidth, qint64 otherHeight, double share)
{
    ImageResult made;
    made.width = width;
    made.height = height;
    made.otherWidth = otherWidth;
    made.otherHeight = otherHeight;
    made.changedShare = share;
    return made;
}

class VisualDiffViewerTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The width leaves two halves of 300 with a gap of 6 between them, which the side by side
        // numbers rely on.
        viewer.resize(606, 300);
        viewer.show();
        QApplication::processEvents();
    }

    void show(Mode mode, std::optional<QImage> first, std::optional<QImage> second)
    {
        state.mode = mode;
        state.imageA = std::move(first);
        state.imageB = std::move(second);
        // Plain assignments to the state go unnoticed; this call is what makes the viewer take
        // them up.
        state.touch();
    }

    QColor shownAt(int x, int y) { return viewer.grab().toImage().pixelColor(x, y); }

    // Declared before the viewer, which is built on it, so the state is constructed first and
    // destroyed last.
    VisualDiff::SheetState state;
    VisualDiffViewer viewer{state};
};

TEST_F(VisualDiffViewerTest, BeforeResultsOnlyTheCardShows)
{
    for (const Mode mode : {Mode::sideBySide, Mode::swipe, Mode::overlay, Mode::heat}) {
        show(mode, std::nullopt, std::nullopt);
        EXPECT_TRUE(viewer.firstRect().isEmpty());
        EXPECT_TRUE(viewer.secondRect().isEmpty());
        if (mode != Mode::swipe) {  // the divider crosses the middle
            EXPECT_EQ(shownAt(303, 150), VisualDiffCards::fill(Theme::pane()));
        }
        EXPECT_EQ(shownAt(100, 150), VisualDiffCards::fill(Theme::pane()));
    }
}

TEST_F(VisualDiffViewerTest, SideBySideFitsEachPictureWholeInItsHalf)
{
    show(Mode::sideBySide, filled(400, 100, Qt::red), filled(100, 400, Qt::blue));
    EXPECT_EQ(viewer.firstRect(), QRectF(0, 112.5, 300, 75));
    EXPECT_EQ(viewer.secondRect(), QRectF(306 + 112.5, 0, 75, 300));
    EXPECT_EQ(shownAt(150, 150), QColor(Qt::red));
    EXPECT_EQ(shownAt(150, 100), VisualDiffCards::fill(Theme::pane()));
    EXPECT_EQ(shownAt(456, 150), QColor(Qt::blue));
}

TEST_F(VisualDiffViewerTest, TheSwipeFollowsThePointerFromTheLeftEdgeAndStopsAtTheEnds)
{
    // Narrow pictures: the divider still stands under the pointer.
    show(Mode::swipe, filled(100, 400, Qt::red), filled(100, 400, Qt::blue));
    // The position counts over the viewer's full width, 303 / 606 = 0.5, not over the picture. The
    // fitted picture covers only about 265 to 340, so the colours are sampled at 290 and 310.
    QTest::mousePress(&viewer, Qt::LeftButton, {}, QPoint(303, 150));
    EXPECT_DOUBLE_EQ(state.swipe, 0.5);
    EXPECT_DOUBLE_EQ(viewer.dividerX(), 303);
    EXPECT_EQ(shownAt(290, 150), QColor(Qt::blue));  // the second, left of the divider
    EXPECT_EQ(shownAt(310, 150), QColor(Qt::red));
    EXPECT_EQ(shownAt(303, 150), Theme::accent());
    // While the button is held, moves outside the viewer still count and are limited to its ends:
    // −40 gives 0 and 900 gives 1.
    QMouseEvent left(QEvent::MouseMove, QPointF(-40, 150), viewer.mapToGlobal(QPointF(-40, 150)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&viewer, &left);
    EXPECT_EQ(state.swipe, 0);
    QMouseEvent right(QEvent::MouseMove, QPointF(900, 150), viewer.mapToGlobal(QPointF(900, 150)), Qt::NoButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&viewer, &right);
    EXPECT_EQ(state.swipe, 1);
    QTest::mouseRelease(&viewer, Qt::LeftButton, {}, QPoint(600, 150));

    for (const Mode mode : {Mode::sideBySide, Mode::overlay, Mode::heat}) {
        state.mode = mode;
        // A press at 60 would set about 0.1 in swipe mode, so an unchanged 0.5 shows that these
        // modes leave the swipe alone.
        state.swipe = 0.5;
        QTest::mousePress(&viewer, Qt::LeftButton, {}, QPoint(60, 150));
        QTest::mouseRelease(&viewer, Qt::LeftButton, {}, QPoint(60, 150));
        EXPECT_EQ(state.swipe, 0.5);
    }
}

TEST_F(VisualDiffViewerTest, TheOverlayShowsTheSecondAtItsOpacityWithTheSliderOnlyThere)
{
    show(Mode::overlay, filled(606, 300, Qt::red), filled(606, 300, Qt::blue));
    EXPECT_TRUE(viewer.opacitySlider().isVisible());
    EXPECT_LE(viewer.opacitySlider().width(), VisualDiffViewer::kSliderWidth);
    // QRect::bottom() is the last row inside the rectangle, hence the extra 1.
    EXPECT_EQ(viewer.opacitySlider().geometry().bottom(), 300 - 1 - VisualDiffViewer::kSliderPadding);
    state.opacity = 0;
    state.touch();
    EXPECT_EQ(shownAt(100, 100), QColor(Qt::red));
    state.opacity = 1;
    state.touch();
    EXPECT_EQ(shownAt(100, 100), QColor(Qt::blue));
    for (const Mode mode : {Mode::sideBySide, Mode::swipe, Mode::heat}) {
        state.mode = mode;
        state.touch();
        EXPECT_FALSE(viewer.opacitySlider().isVisible());
    }
}

TEST_F(VisualDiffViewerTest, TheChangesModeLaysTheHeatOverTheFadedSecond)
{
    QImage heat(606, 300, QImage::Format_ARGB32);
    heat.fill(Qt::transparent);
    heat.setPixelColor(100, 100, QColor(255, 45, 45, 255));
    // Set before show(), whose touch() then brings the heat and both pictures to the viewer
    // together.
    state.heat = heat;
    show(Mode::heat, filled(606, 300, Qt::red), filled(606, 300, Qt::white));
    EXPECT_EQ(shownAt(100, 100), QColor(255, 45, 45));
    const QColor faded = shownAt(200, 200), card = VisualDiffCards::fill(Theme::pane());
    // The second picture is drawn at 45% over the card, so white ends up 45% of the way from the
    // card's colour to 255. The tolerance of 2 allows for rounding.
    EXPECT_NEAR(faded.red(), card.red() + (255 - card.red()) * 0.45, 2);
}

// Equal pixels are not enough for "Identical": another width or height gives "0.0% of pixels
// differ", in the ordinary text colour instead of the accent.
TEST(VisualDiffChangesPanelTest, TheVerdictSaysIdenticalOnlyWhenNothingDiffers)
{
    const struct {
        ImageResult result;
        QString text;
        bool accent;
    } table[] = {
        {result(10, 10, 10, 10, 0), u"Identical"_s, true},
        {result(10, 10, 20, 10, 0), u"0.0% of pixels differ"_s, false},
        {result(10, 10, 10, 12, 0), u"0.0% of pixels differ"_s, false},
        {result(10, 10, 10, 10, 0.1234), u"12.3% of pixels differ"_s, false},
    };
    for (const auto& row : table) {
        VisualDiff::SheetState state;
        VisualDiffChangesPanel panel(state);
        // With no result yet there is no verdict, rather than an early "Identical".
        EXPECT_FALSE(panel.verdict().isVisibleTo(&panel));
        state.result = row.result;
        state.touch();
        EXPECT_TRUE(panel.verdict().isVisibleTo(&panel));
        EXPECT_EQ(panel.verdict().text(), row.text);
        EXPECT_EQ(panel.verdict().ink(), row.accent ? Theme::accentText() : Theme::text().resolve()) << row.text.toStdString();
        EXPECT_EQ(panel.shownLines().size(), VisualDiff::describe(row.result).size());
    }
    // Same size and no changed pixels, but a moved text still counts as a difference.
    ImageResult moved = result(10, 10, 10, 10, 0);
    moved.textChanges = {VisualDiff::TextChange::moved(u"Logo"_s, 0.1, 0)};
    EXPECT_TRUE(VisualDiffChangesPanel::differs(moved));
}

// The order of the rules decides when several would fit: a changed text that contains "moved" gets
// the arrows, not the pencil. Matching respects case, and a line that fits no rule, such as "text
// added" in lower case, falls back to the dashed square.
TEST(VisualDiffChangesPanelTest, EachLineTakesTheSymbolOfItsFirstMatchingRule)
{
    const struct {
        const char* line;
        const char* symbol;
    } table[] = {
        {"Text added: “Sale”", "plus.circle"},
        {"Text removed: “removed items”", "minus.circle"},
        {"“Logo” moved right", "arrow.left.and.right"},
        {"Text changed: “Spring” → “moved”", "arrow.left.and.right"},
        {"Text changed: “Spring” → “Summer”", "pencil"},
        {"Background changed from white to blue", "paintbrush"},
        {"Size changed: 10 × 10 → 20 × 10", "aspectratio"},
        {"Change near the top-left (12% of the area)", "square.dashed"},
        {"Identical", "square.dashed"},
        {"text added: lower case", "square.dashed"},
    };
    for (const auto& row : table)
        EXPECT_EQ(VisualDiffChangesPanel::symbol(QString::fromUtf8(row.line)), QString::fromUtf8(row.symbol)) << row.line;
}

} // namespace
} // namespace tarnwick
