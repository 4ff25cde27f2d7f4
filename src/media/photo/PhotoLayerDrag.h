#pragma once

#include "media/photo/PhotoGeometry.h"
#include "media/photo/PhotoLayer.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace tarnwick {

class PhotoEditorController;

// One drag on the picture of the Layers panel, in canvas pixels, doing
// what the editor's layer tool says: the rectangle and ellipse tools span
// a selection from the drag's start to the pointer, the lasso collects a
// closed outline, and the move tool picks the layer under the start and
// moves it, or resizes the selected layer from a corner handle.
//
// Contract:
// - `step` is called at the press (current = start) and at every move,
//   always with the drag's own start; `end` at the release.
// - Rectangle and ellipse: each step replaces whatever was selected by
//   the box spanned; at the end a box narrower or lower than 3 pixels is
//   dropped, so a click clears the selection.
// - Lasso: the first step starts the outline at the start and clears the
//   selection; a point further than 2 canvas pixels from the last one is
//   added; from three points on the outline is the selection. The end
//   forgets the points; the selection stays.
// - Move: while nothing is grabbed, a start within 1.5 handle radii of a
//   corner of the selected layer (hidden or not) grabs it for resizing;
//   else the topmost visible layer under the start (its box turned back
//   about its centre, edges inside) is selected and grabbed for moving;
//   else no layer is selected. A grabbed layer is recomputed from the
//   layer as grabbed and the drag's start, so the result depends on the
//   pointer alone: a move shifts its centre by the pointer's way; a resize
//   scales its box by the ratio of the pointer's distance from the centre
//   to the start's (the start's at least 1 pixel), never below 5 %, and a
//   text layer's font by the same ratio, never below 4, its box then the
//   text's measured size. Each changing step writes the edit once; once
//   the grabbed layer is gone from the edit, steps change nothing.
// A plain value of the main thread; switching tools leaves it as it is.
class PhotoLayerDrag {
public:
    static constexpr double kLassoStep = 2;
    static constexpr double kSmallestBox = 3;
    static constexpr double kHandleReach = 1.5;
    static constexpr double kLeastScale = 0.05;
    static constexpr double kLeastFont = 4;

    void step(PhotoEditorController& editor, PhotoPoint start, PhotoPoint current, double handleRadius);
    void end(PhotoEditorController& editor);

    // The layer as it was grabbed; none between drags and while a drag
    // grabbed nothing.
    const std::optional<PhotoLayer>& grabbed() const { return dragStart_; }
    bool resizing() const { return dragResize_; }
    const std::vector<PhotoPoint>& lassoPoints() const { return lassoPoints_; }

    // The index of the topmost visible layer whose turned box holds the
    // point; none when no layer does.
    static std::optional<std::size_t> hitLayer(const std::vector<PhotoLayer>& layers, PhotoPoint at);
    // The grabbed layer resized for a corner dragged from `start` to
    // `current`.
    static PhotoLayer resized(const PhotoLayer& grabbed, PhotoPoint start, PhotoPoint current);

private:
    void moveStep(PhotoEditorController& editor, PhotoPoint start, PhotoPoint current, double handleRadius);
    void lassoStep(PhotoEditorController& editor, PhotoPoint start, PhotoPoint current);

    std::optional<PhotoLayer> dragStart_;
    bool dragResize_ = false;
    std::vector<PhotoPoint> lassoPoints_;
};

} // namespace tarnwick
