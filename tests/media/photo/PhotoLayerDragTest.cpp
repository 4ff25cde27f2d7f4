/*
 * Checks how a pointer drag, fed to PhotoLayerDrag as a press, moves and a release, changes the
 * selection or the layers held by a PhotoEditorController. With the rect, ellipse and lasso tools
 * the drag outlines a selection; the tests that set no tool move or resize layers instead. Every
 * step hands over the press point next to the current one, so results depend on the distance
 * between the two and not on the path taken. hitLayer and resized are also called directly,
 * without the editor. The undo test needs the running burst closed first, which a manual clock
 * makes possible without real waiting.
 */
#include "media/photo/PhotoLayerDrag.h"

#include "media/photo/PhotoEditorController.h"
#include "media/photo/PhotoLayers.h"

#include "support/EventLoop.h"
#include "support/ManualClock.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// Handles of 10 view points at a scale of 1.
constexpr double kRadius = 10;

// The box is spanned around its centre: {100, 100} with a size of {40, 40} covers 80 to 120 both
// ways. Rotation is in degrees.
PhotoLayer box(PhotoPoint center, PhotoSize size, double rotation = 0)
{
    PhotoLayer layer;
    // Selecting a layer goes by this id, so two boxes of the same place and size must still differ
    // in it.
    layer.id = QUuid::createUuid();
    layer.name = u"Box"_s;
    PhotoLayer::ShapeStyle style;
    style.fillHex = 0x336699;
    layer.kind = style;
    layer.center = center;
    layer.size = size;
    layer.rotation = rotation;
    return layer;
}

PhotoLayer words(PhotoPoint center, double fontSize)
{
    // The empty size is only a placeholder. It is replaced below by the measured size of the text,
    // since a text layer's box has to match its font.
    PhotoLayer layer = box(center, {});
    PhotoLayer::TextStyle style;
    style.text = u"Harbour"_s;
    style.font = u"DejaVu Sans"_s;
    style.size = fontSize;
    layer.kind = style;
    const QSizeF measured = PhotoRenderer::textSize(style);
    layer.size = {measured.width(), measured.height()};
    return layer;
}

// Takes the top left and the extent, not two corners: rect(10, 10, 50, 50) ends at (60, 60).
PhotoSelection rect(double x, double y, double w, double h)
{
    return {PhotoSelection::Rect{{x, y, w, h}}};
}

// The editor without a picture, over layers the test gives; a drag is
// a press at the start, moves through the points and a release.
class PhotoLayerDragTest : public ::testing::Test {
protected:
    void over(std::vector<PhotoLayer> given)
    {
        PhotoEdit edit;
        edit.layers = std::move(given);
        editor.setEdit(edit);
    }
    void drag(PhotoPoint start, const std::vector<PhotoPoint>& through, double radius = kRadius)
    {
        // The press is a step whose current point equals its start. With no further points the
        // whole drag is a click.
        drags.step(editor, start, start, radius);
        for (const PhotoPoint& point : through)
            drags.step(editor, start, point, radius);
        drags.end(editor);
    }
    const std::vector<PhotoLayer>& layers() const { return editor.edit().layers; }
    // Ends the running burst of changes, so the next change is a step of
    // its own.
    void closeBurst()
    {
        // The manual clock stands still unless advanced. Going past the settle time lets the burst
        // end, but the history may only notice once the event loop has run, hence the spinning.
        clock->advance(PhotoEditorController::kSettle * 2);
        ASSERT_TRUE(test::spinUntil([&] { return !editor.history().settling(); }));
    }

    // Must stay declared before the editor, which receives it in its initializer; members are
    // initialized in the order of their declaration.
    std::shared_ptr<test::ManualClock> clock = std::make_shared<test::ManualClock>();
    PhotoEditorController editor{QUrl(), {}, PhotoEditorController::standardRenderer(), clock};
    PhotoLayerDrag drags;
};

TEST_F(PhotoLayerDragTest, RectangleAndEllipseSpanTheDragAndAClickClearsTheSelection)
{
    for (const PhotoLayerTool tool : {PhotoLayerTool::rect, PhotoLayerTool::ellipse}) {
        editor.setLayerTool(tool);
        // A selection of another kind is put there first, so the check below also shows that a
        // drag replaces what was selected.
        editor.setSelection(PhotoSelection{PhotoSelection::Lasso{{{1, 1}, {9, 1}, {5, 9}}}});
        // Up and to the left: the box is still spanned from its top left.
        drag({120, 90}, {{100, 80}, {40, 30}});
        const PhotoRect spanned{40, 30, 80, 60};
        const PhotoSelection expected = tool == PhotoLayerTool::rect
                                            ? PhotoSelection{PhotoSelection::Rect{spanned}}
                                            : PhotoSelection{PhotoSelection::Ellipse{spanned}};
        EXPECT_EQ(editor.selection(), expected);

        drag({50, 50}, {});
        EXPECT_FALSE(editor.selection().has_value()) << "a click clears";
        // The click has just cleared everything, so a selection is needed again for the narrow
        // drag to remove.
        editor.setSelection(rect(0, 0, 10, 10));
        // 40 pixels high but only 2.9 wide: one side under 3 is enough to drop the selection.
        drag({50, 50}, {{52.9, 90}});
        EXPECT_FALSE(editor.selection().has_value()) << "narrower than 3 pixels";
        drag({50, 50}, {{53, 53}});
        EXPECT_EQ(editor.selection().has_value(), true) << "3 pixels stay";
    }
}

TEST_F(PhotoLayerDragTest, ALassoCollectsPointsFurtherThanTwoPixelsApart)
{
    editor.setLayerTool(PhotoLayerTool::lasso);
    drags.step(editor, {10, 10}, {10, 10}, kRadius);
    drags.step(editor, {10, 10}, {12, 10}, kRadius);    // 2 away: not added
    drags.step(editor, {10, 10}, {11.2, 11.2}, kRadius);  // still within 2 of the start
    EXPECT_EQ(drags.lassoPoints(), (std::vector<PhotoPoint>{{10, 10}}));
    // 20 from the only point so far, so it becomes the second one. An outline needs three before
    // it selects anything.
    drags.step(editor, {10, 10}, {30, 10}, kRadius);
    EXPECT_FALSE(editor.selection().has_value()) << "two points select nothing";
    drags.step(editor, {10, 10}, {31, 11}, kRadius);  // within 2 of the last point
    drags.step(editor, {10, 10}, {30, 30}, kRadius);
    const std::vector<PhotoPoint> outline{{10, 10}, {30, 10}, {30, 30}};
    EXPECT_EQ(editor.selection(), (PhotoSelection{PhotoSelection::Lasso{outline}}));
    // The release empties the collected points but leaves the selection they made.
    drags.end(editor);
    EXPECT_TRUE(drags.lassoPoints().empty());
    EXPECT_EQ(editor.selection(), (PhotoSelection{PhotoSelection::Lasso{outline}})) << "the outline stays";
}

TEST_F(PhotoLayerDragTest, AShortLassoLeavesNoSelectionEvenWhereThereWasOne)
{
    editor.setLayerTool(PhotoLayerTool::lasso);
    editor.setSelection(rect(0, 0, 50, 50));
    // Only two points are collected, too few for an outline, and the earlier rectangle is not
    // brought back.
    drag({10, 10}, {{20, 10}});
    EXPECT_FALSE(editor.selection().has_value());
}

TEST_F(PhotoLayerDragTest, AMoveFromOutsideEveryLayerDeselectsAndChangesNothingElse)
{
    over({box({100, 100}, {40, 40})});
    editor.setSelectedLayer(layers()[0].id);
    editor.setSelection(rect(0, 0, 20, 20));
    const PhotoEdit before = editor.edit();
    // The press at (300, 300) misses the box, and that settles the drag: passing over the layer at
    // (100, 100) later does not grab it.
    drag({300, 300}, {{100, 100}, {120, 130}});
    EXPECT_FALSE(editor.selectedLayer().has_value());
    EXPECT_EQ(editor.edit(), before);
    EXPECT_EQ(editor.selection(), rect(0, 0, 20, 20));
}

TEST_F(PhotoLayerDragTest, AMoveFollowsThePointerFromTheGrabAlone)
{
    over({box({100, 100}, {40, 40})});
    drags.step(editor, {110, 95}, {110, 95}, kRadius);
    EXPECT_EQ(editor.selectedLayer(), layers()[0].id);
    EXPECT_FALSE(drags.resizing());
    // A detour that must leave no trace. The last point is (20, 20) from the press, so the centre
    // ends at (120, 120) whatever came between.
    drags.step(editor, {110, 95}, {200, 10}, kRadius);
    drags.step(editor, {110, 95}, {130, 115}, kRadius);
    EXPECT_EQ(layers()[0].center, (PhotoPoint{120, 120}));
    EXPECT_EQ(layers()[0].size, (PhotoSize{40, 40}));
    drags.end(editor);
    EXPECT_FALSE(drags.grabbed().has_value());
}

TEST_F(PhotoLayerDragTest, ACornerWithinFifteenViewPointsBeatsAHigherLayersBody)
{
    // The selected layer's bottom-right corner (120, 120) lies under the
    // higher layer; a start 14 points from it resizes the lower one.
    over({box({100, 100}, {40, 40}), box({140, 140}, {60, 60})});
    const QUuid lower = layers()[0].id;
    editor.setSelectedLayer(lower);
    // Sizes scale with the distance from the layer's centre. From (100, 100) the press is (30, 25)
    // away and the end (50, 35), a factor of about 1.56, which takes the width from 40 to about
    // 62.5.
    drag({130, 125}, {{150, 135}});
    EXPECT_EQ(editor.selectedLayer(), lower);
    EXPECT_EQ(layers()[1].center, (PhotoPoint{140, 140})) << "the higher layer stays";
    EXPECT_EQ(layers()[0].center, (PhotoPoint{100, 100}));
    EXPECT_NEAR(layers()[0].size.width, 40 * std::hypot(50, 35) / std::hypot(30, 25), 1e-9);

    // At a scale of 2 the reach is 7.5 canvas pixels: 14 away is a body.
    over({box({100, 100}, {40, 40}), box({140, 140}, {60, 60})});
    editor.setSelectedLayer(layers()[0].id);
    // Halving the radius halves the reach of the corners, so the same press now falls through to
    // the topmost body, which moves by (20, 10).
    drag({130, 125}, {{150, 135}}, kRadius / 2);
    EXPECT_EQ(editor.selectedLayer(), layers()[1].id);
    EXPECT_EQ(layers()[1].center, (PhotoPoint{160, 150}));
}

TEST_F(PhotoLayerDragTest, AHiddenSelectedLayerCanBeResizedByItsCorner)
{
    PhotoLayer hidden = box({100, 100}, {40, 40});
    hidden.visible = false;
    over({hidden});
    editor.setSelectedLayer(hidden.id);
    // The body of a hidden layer cannot be hit, so only the corner makes this grab possible. The
    // distance from the centre doubles, and so do both sides.
    drag({120, 120}, {{140, 140}});
    EXPECT_EQ(layers()[0].size, (PhotoSize{80, 80}));
}

TEST_F(PhotoLayerDragTest, AResizeNeverShrinksBelowFivePercentNorAFontBelowFour)
{
    over({box({100, 100}, {40, 20}), words({300, 300}, 40)});
    editor.setSelectedLayer(layers()[0].id);
    // Ending on the centre gives a factor of 0, which is held at 0.05, so the box keeps a size of
    // 2 × 1.
    drag({120, 110}, {{100, 100}});
    EXPECT_EQ(layers()[0].size, (PhotoSize{40 * 0.05, 20 * 0.05}));

    // A copy, taken before the drag, because the centre is compared with the changed layer
    // afterwards.
    const PhotoLayer text = layers()[1];
    editor.setSelectedLayer(text.id);
    const PhotoPoint corner = text.corners()[2];
    drag(corner, {{300.5, 300}});
    const auto& style = std::get<PhotoLayer::TextStyle>(layers()[1].kind);
    // Five percent of 40 would be 2, so here the font's own lower limit decides.
    EXPECT_EQ(style.size, 4);
    const QSizeF measured = PhotoRenderer::textSize(style);
    EXPECT_EQ(layers()[1].size, (PhotoSize{measured.width(), measured.height()})) << "the box follows the text";
    EXPECT_EQ(layers()[1].center, text.center);

    // Doubling the distance doubles the font.
    over({words({300, 300}, 40)});
    editor.setSelectedLayer(layers()[0].id);
    const PhotoPoint far = layers()[0].corners()[1];
    drag(far, {{300 + 2 * (far.x - 300), 300 + 2 * (far.y - 300)}});
    EXPECT_NEAR(std::get<PhotoLayer::TextStyle>(layers()[0].kind).size, 80, 1e-9);
}

TEST_F(PhotoLayerDragTest, AGrabAtTheCentreUsesOnePixelAsTheStartDistance)
{
    const PhotoLayer grabbed = box({100, 100}, {4, 4});
    // The start distance of 0 is replaced by 1 to avoid dividing by zero. The end is 5 away (3
    // across, 4 down), so 4 grows to 20.
    EXPECT_EQ(PhotoLayerDrag::resized(grabbed, {100, 100}, {103, 104}).size, (PhotoSize{20, 20}));
}

TEST_F(PhotoLayerDragTest, TheTopmostVisibleLayerUnderTheStartIsPicked)
{
    PhotoLayer hiddenTop = box({100, 100}, {80, 80});
    hiddenTop.visible = false;
    // The last layer is the topmost. The hidden one covers (100, 100) too, but is passed over for
    // index 1, which spans 70 to 150.
    const std::vector<PhotoLayer> stack{box({100, 100}, {80, 80}), box({110, 110}, {80, 80}), hiddenTop};
    EXPECT_EQ(PhotoLayerDrag::hitLayer(stack, {100, 100}), 1u);
    EXPECT_EQ(PhotoLayerDrag::hitLayer(stack, {65, 65}), 0u) << "only the lowest reaches there";
    EXPECT_EQ(PhotoLayerDrag::hitLayer(stack, {150, 150}), 1u) << "edges count as inside";
    EXPECT_EQ(PhotoLayerDrag::hitLayer(stack, {150.5, 150}), std::nullopt);
}

TEST_F(PhotoLayerDragTest, ATurnedLayerIsHitInsideItsTurnedBox)
{
    // 100 × 10 turned a quarter: it stands upright.
    const std::vector<PhotoLayer> turned{box({100, 100}, {100, 10}, 90)};
    EXPECT_EQ(PhotoLayerDrag::hitLayer(turned, {100, 145}), 0u);
    EXPECT_EQ(PhotoLayerDrag::hitLayer(turned, {145, 100}), std::nullopt);
    // With y pointing down, a turn of 45 degrees lays the long side along (1, 1). Both points are
    // about 42 from the centre, but (30, -30) lies across the box, which is only 5 deep on that
    // side. This pins the direction of the turn.
    const std::vector<PhotoLayer> diagonal{box({0, 0}, {100, 10}, 45)};
    EXPECT_EQ(PhotoLayerDrag::hitLayer(diagonal, {30, 30}), 0u);
    EXPECT_EQ(PhotoLayerDrag::hitLayer(diagonal, {30, -30}), std::nullopt);
}

TEST_F(PhotoLayerDragTest, ALayerGoneMidDragIsLeftAlone)
{
    over({box({100, 100}, {40, 40}), box({300, 300}, {40, 40})});
    drags.step(editor, {100, 100}, {100, 100}, kRadius);
    PhotoEdit without = editor.edit();
    // The second layer slides into the place of the grabbed one. A drag that remembered an index
    // instead of the layer would now move it.
    without.layers.erase(without.layers.begin());
    editor.setEdit(without);
    drags.step(editor, {100, 100}, {300, 300}, kRadius);
    drags.step(editor, {100, 100}, {150, 150}, kRadius);
    EXPECT_EQ(editor.edit(), without);
    drags.end(editor);
}

TEST_F(PhotoLayerDragTest, ADragIsOneUndoStep)
{
    over({box({100, 100}, {40, 40})});
    // Without this the drag would join the burst begun by setting the layers, and undo would take
    // both back at once.
    closeBurst();
    drag({100, 100}, {{110, 100}, {120, 100}, {130, 100}});
    ASSERT_EQ(editor.history().steps().size(), 2u) << "the layers given, then the drag";
    editor.undo();
    EXPECT_EQ(layers()[0].center, (PhotoPoint{100, 100}));
}

TEST_F(PhotoLayerDragTest, SwitchingToolsKeepsTheSelection)
{
    editor.setLayerTool(PhotoLayerTool::rect);
    drag({10, 10}, {{60, 60}});
    // The drag from (10, 10) to (60, 60) left a 50 × 50 rectangle, which has to survive every
    // tool, also those that select nothing themselves.
    for (const PhotoLayerTool tool : kPhotoLayerTools) {
        editor.setLayerTool(tool);
        EXPECT_EQ(editor.selection(), rect(10, 10, 50, 50));
    }
}

} // namespace
} // namespace tarnwick
