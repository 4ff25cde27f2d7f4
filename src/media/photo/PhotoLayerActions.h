#pragma once

#include "media/photo/PhotoGeometry.h"
#include "media/photo/PhotoLayer.h"

#include <QCoro/QCoroTask>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <cstddef>
#include <functional>
#include <optional>

namespace tarnwick {
class PhotoEditorController;
}

// What the Layers panel does to the editor's layers: new picture, text and
// shape layers with their defaults, copying, reordering, deleting and
// clearing them, and the inspector's changes of one layer. Canvas sizes are
// the editor's output size (canvas pixels; (0, 0) before a picture).
//
// Contract:
// - Each operation writes the edit once or several times in one main-thread
//   turn, so it is one undo step.
// - Operations on a layer take the index the control was built with; an
//   index outside the layers, or a layer of another kind than the change
//   is for, changes nothing.
// - Adding a layer appends it (topmost), selects it and makes the move
//   tool the layer tool; duplicating selects the copy and keeps the tool.
// - Picture bitmaps stay in the editor's assets for its life: undo may
//   bring back a layer that names them.
// Main thread, except `readPicture`.
namespace tarnwick::PhotoLayerActions {

// A further picture of one drop, and a copy, lie this far right and down.
inline constexpr double kStep = 24;
// A picture layer's bitmap is read at most this long a side.
inline constexpr int kLongestPictureSide = 6000;

// "Text" in "Helvetica Neue" bold white, its size the larger of 24 and 8 %
// of the canvas height (rounded), its box the text's measured size, at the
// canvas centre.
PhotoLayer textLayer(QSize canvas);
// "Rectangle" or "Ellipse" filled orange without outline (width 8 kept),
// a square of 35 % of the canvas's shorter side at its centre.
PhotoLayer shapeLayer(QSize canvas, bool ellipse);
// A picture layer of `name` over the stored bitmap: its size fitted into
// 60 % of the canvas, never enlarged, centred at `center`.
PhotoLayer imageLayer(const QString& name, const QUuid& asset, QSize bitmap, QSize canvas, PhotoPoint center);

void addLayer(PhotoEditorController& editor, PhotoLayer layer);
void addTextLayer(PhotoEditorController& editor);
void addShapeLayer(PhotoEditorController& editor, bool ellipse);

// The picture of a file, upright and at most kLongestPictureSide a side;
// none when it is no readable picture (a pipe or device is never read).
// Any thread.
std::optional<QImage> readPicture(const QUrl& url);

// Reads the files on the work pool, then adds one picture layer per
// readable picture, the n-th file (n from 0, a skipped one counting) at
// `at` + (24 n, 24 n), the last one added selected. Unreadable files are
// skipped without a word. Nothing is added when the editor went meanwhile.
QCoro::Task<> addImageLayers(QPointer<PhotoEditorController> editor, QList<QUrl> urls, PhotoPoint at);

// Swaps the layer with its neighbour `by` (+1 forward, towards the top);
// beyond either end nothing. The selection stays.
void moveLayer(PhotoEditorController& editor, std::size_t index, int by);
// A copy named "… copy" with a new id, 24 right and down, just above the
// layer, sharing its bitmaps and mask; the copy is selected.
void duplicateLayer(PhotoEditorController& editor, std::size_t index);
// Removes the layer and selects none; its bitmaps stay in the assets.
void deleteLayer(PhotoEditorController& editor, std::size_t index);
// No layers, the background shown and unmasked, then no layer selected.
void clearLayers(PhotoEditorController& editor);
// Opacity 1, blend Normal and no rotation, one write each; place, size,
// kind and mask stay.
void resetLayerLook(PhotoEditorController& editor, std::size_t index);

// The text layer's style changed by `change` (read from the edit, not a
// copy); then its box becomes the new style's measured size about the
// same centre and, unless the text is empty, its name the first 24
// user-perceived characters of the text.
void applyTextStyle(PhotoEditorController& editor, std::size_t index,
                    const std::function<void(PhotoLayer::TextStyle&)>& change);
// The shape layer's style changed by `change`; size and name stay.
void applyShapeStyle(PhotoEditorController& editor, std::size_t index,
                     const std::function<void(PhotoLayer::ShapeStyle&)>& change);
// No mask on the layer; the mask's bitmap stays in the assets.
void removeMask(PhotoEditorController& editor, std::size_t index);
// One field of the layer, written as one change when the index holds.
void changeLayer(PhotoEditorController& editor, std::size_t index, const std::function<void(PhotoLayer&)>& change);

} // namespace tarnwick::PhotoLayerActions
