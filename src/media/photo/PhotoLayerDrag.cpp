/*
 * Turns the steps of one drag into a selection or a changed layer. `step` asks for the editor's
 * tool each time and either spans a box or passes on to `lassoStep` or `moveStep`. `moveStep`
 * keeps a copy of the layer it grabs and works out later steps from that copy, so rounding and
 * lower limits don't pile up. `end` must close each drag: it drops the copy, without which the
 * next drag would go on with the old layer.
 */
#include "media/photo/PhotoLayerDrag.h"

#include "media/photo/PhotoEditorController.h"
#include "media/photo/PhotoLayerActions.h"
#include "media/photo/PhotoLayers.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tarnwick {
namespace {

double distance(PhotoPoint a, PhotoPoint b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Works for drags in any direction: from (50, 40) to (20, 60) gives x 20, y 40, width 30, height
// 20.
PhotoRect spanned(PhotoPoint start, PhotoPoint current)
{
    return {std::min(start.x, current.x), std::min(start.y, current.y), std::abs(current.x - start.x),
            std::abs(current.y - start.y)};
}

} // namespace

std::optional<std::size_t> PhotoLayerDrag::hitLayer(const std::vector<PhotoLayer>& layers, PhotoPoint at)
{
    // Counts down from the end, where the topmost layer is. The test comes before the decrement,
    // so the unsigned index doesn't wrap and an empty list ends at once.
    for (std::size_t index = layers.size(); index-- > 0;) {
        const PhotoLayer& layer = layers[index];
        if (!layer.visible)
            continue;
        // Turns the point back into the layer's own axes, where the box is upright. With rotation
        // 90, a 100 × 20 box and a point 40 below the centre, lx is 40 and ly 0, which is a hit.
        const double angle = -layer.rotation * std::numbers::pi / 180;
        const double dx = at.x - layer.center.x;
        const double dy = at.y - layer.center.y;
        const double lx = std::cos(angle) * dx - std::sin(angle) * dy;
        const double ly = std::sin(angle) * dx + std::cos(angle) * dy;
        if (std::abs(lx) <= layer.size.width / 2 && std::abs(ly) <= layer.size.height / 2)
            return index;
    }
    return std::nullopt;
}

PhotoLayer PhotoLayerDrag::resized(const PhotoLayer& grabbed, PhotoPoint start, PhotoPoint current)
{
    // The lower limit of 1 avoids dividing by zero when the drag starts on the centre. A start 50
    // away and a pointer 75 away give k = 1.5.
    const double from = std::max(distance(start, grabbed.center), 1.0);
    const double k = std::max(distance(current, grabbed.center) / from, kLeastScale);
    PhotoLayer layer = grabbed;
    // Text is measured again at the new font size instead of having its box scaled, so box and
    // letters stay matched. A font of 40 at k = 0.05 would be 2 and is held at 4.
    if (const auto* text = std::get_if<PhotoLayer::TextStyle>(&grabbed.kind)) {
        PhotoLayer::TextStyle style = *text;
        style.size = std::max(style.size * k, kLeastFont);
        const QSizeF measured = PhotoRenderer::textSize(style);
        layer.kind = style;
        layer.size = {measured.width(), measured.height()};
    } else {
        layer.size = {grabbed.size.width * k, grabbed.size.height * k};
    }
    return layer;
}

void PhotoLayerDrag::step(PhotoEditorController& editor, PhotoPoint start, PhotoPoint current, double handleRadius)
{
    switch (editor.layerTool()) {
    case PhotoLayerTool::rect:
        editor.setSelection(PhotoSelection{PhotoSelection::Rect{spanned(start, current)}});
        return;
    case PhotoLayerTool::ellipse:
        editor.setSelection(PhotoSelection{PhotoSelection::Ellipse{spanned(start, current)}});
        return;
    case PhotoLayerTool::lasso:
        lassoStep(editor, start, current);
        return;
    case PhotoLayerTool::move:
        moveStep(editor, start, current, handleRadius);
        return;
    }
}

void PhotoLayerDrag::lassoStep(PhotoEditorController& editor, PhotoPoint start, PhotoPoint current)
{
    // An empty list marks the first step of an outline.
    if (lassoPoints_.empty()) {
        lassoPoints_.push_back(start);
        editor.setSelection(std::nullopt);
    }
    if (distance(lassoPoints_.back(), current) > kLassoStep)
        lassoPoints_.push_back(current);
    // Fewer than three points enclose no area, so until then the selection stays cleared.
    if (lassoPoints_.size() >= 3)
        editor.setSelection(PhotoSelection{PhotoSelection::Lasso{lassoPoints_}});
}

void PhotoLayerDrag::moveStep(PhotoEditorController& editor, PhotoPoint start, PhotoPoint current,
                              double handleRadius)
{
    const std::vector<PhotoLayer>& layers = editor.edit().layers;
    // Once something is grabbed, later steps skip this choice. Corners are tested before the hit
    // test, so a handle of the selected layer wins even where another layer lies on top.
    if (!dragStart_) {
        const std::optional<std::size_t> selected = editor.selectedIndex();
        const auto nearStart = [&](PhotoPoint corner) {
            return distance(corner, start) <= kHandleReach * handleRadius;
        };
        if (selected && std::ranges::any_of(layers[*selected].corners(), nearStart)) {
            dragStart_ = layers[*selected];
            dragResize_ = true;
        } else if (const std::optional<std::size_t> hit = hitLayer(layers, start)) {
            editor.setSelectedLayer(layers[*hit].id);
            dragStart_ = layers[*hit];
            dragResize_ = false;
        } else {
            editor.setSelectedLayer(std::nullopt);
            return;
        }
    }
    // Looked up by id at each step, because the layer's index may have changed since the grab.
    const auto found = std::ranges::find(layers, dragStart_->id, &PhotoLayer::id);
    if (found == layers.end())
        return;
    const auto index = std::size_t(found - layers.begin());
    const PhotoLayer grabbed = *dragStart_;
    if (dragResize_) {
        const PhotoLayer now = resized(grabbed, start, current);
        // A resize writes the whole layer from the grabbed copy, while a move below writes the
        // centre alone and leaves the other fields at their current values.
        PhotoLayerActions::changeLayer(editor, index, [&now](PhotoLayer& layer) { layer = now; });
    } else {
        const PhotoPoint center{grabbed.center.x + current.x - start.x, grabbed.center.y + current.y - start.y};
        PhotoLayerActions::changeLayer(editor, index, [center](PhotoLayer& layer) { layer.center = center; });
    }
}

void PhotoLayerDrag::end(PhotoEditorController& editor)
{
    dragStart_.reset();
    dragResize_ = false;
    if (editor.layerTool() == PhotoLayerTool::lasso)
        lassoPoints_.clear();
    const std::optional<PhotoSelection>& selection = editor.selection();
    if (!selection)
        return;
    // Stays empty for a lasso, which is therefore kept whatever its extent.
    std::optional<PhotoRect> box;
    if (const auto* rect = std::get_if<PhotoSelection::Rect>(&selection->area))
        box = rect->rect;
    else if (const auto* ellipse = std::get_if<PhotoSelection::Ellipse>(&selection->area))
        box = ellipse->rect;
    // A side of exactly 3 is kept.
    if (box && (box->width < kSmallestBox || box->height < kSmallestBox))
        editor.setSelection(std::nullopt);
}

} // namespace tarnwick
