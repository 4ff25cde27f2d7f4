#pragma once

#include "media/photo/PhotoAssets.h"
#include "media/photo/PhotoEdit.h"
#include "media/photo/PhotoSelection.h"

#include <QCoro/QCoroTask>
#include <QImage>
#include <QPointer>
#include <QRect>
#include <QUuid>

#include <optional>

namespace tarnwick {
class PhotoEditorController;
}

// What the Select group does with the editor's selection: finding the
// subject, cutting the background out, masking the selected layer or the
// background, and lifting the selected part into a new layer. Masks are
// grey pictures of the canvas size (white shown) in the editor's assets;
// every new mask or picture is stored under a new id and none is ever
// replaced, so undo goes back to an older mask by its id.
//
// Contract:
// - `findSubject` shows "Finding the subject…" while the picture is
//   flattened and searched on the work pool; a found mask becomes the
//   selection, else the status says "No subject found" and the selection
//   stays.
// - `removeBackground` with a subject selected masks the background with
//   it at once, the selection kept; otherwise it looks for the subject and,
//   found, masks the background with it, drops the selection and says
//   "Background removed — saves as PNG".
// - `maskSelection` multiplies the selection (inverted: its complement)
//   into the mask of the selected layer, else of the background, in one
//   write of the edit, and drops the selection; an unusable selection (a
//   lasso of fewer than three points, a lost mask) changes nothing.
// - `layerViaCopy` shows "Copying…" while the composed picture with its
//   visible layers is cut out on the work pool, transparent outside the
//   selection and cropped to the selection's bounds; a cut wider and
//   higher than 1 pixel becomes the selected picture layer "Copy" at the
//   same place, with the move tool, and the selection is dropped.
// - Work on the pool reads a snapshot: later edits are not in its result,
//   and nothing happens when the editor went meanwhile.
// Main thread, except the pure functions.
namespace tarnwick::PhotoSelectionActions {

// The picture the subject is looked for in: the edit's geometry, crop and
// adjustments on the full-size source, without layers, marks or the
// background's mask; 8-bit RGBA in sRGB, none without a source or past the
// renderer's budget. Any thread.
std::optional<QImage> flattenedImage(const PhotoEdit& edit, const QImage& source, const PhotoAssets& assets);

// Every pixel old × new, the new mask stretched over the old one; grey of
// the old mask's size, none when either has no pixels. Any thread.
std::optional<QImage> combineMasks(const QImage& old, const QImage& fresh);

// A cut-out: straight 8-bit RGBA and where it lies on the canvas.
struct Cut {
    QImage bitmap;
    QRect rect;
};

// The composed picture (everything but the marks, at full size) kept
// where `mask` is white, cropped to the selection's bounds in whole pixels
// within the canvas; none when that is 1 pixel or less either way, or the
// picture cannot be made. Any thread.
std::optional<Cut> cutOut(const PhotoEdit& edit, const QImage& source, const PhotoAssets& assets,
                          const PhotoSelection& selection, const QImage& mask);

QCoro::Task<> findSubject(QPointer<PhotoEditorController> editor);
QCoro::Task<> removeBackground(QPointer<PhotoEditorController> editor);
// The background masked by the stored mask, the selection dropped, and
// the message.
void applyBackgroundCutout(PhotoEditorController& editor, const QUuid& mask);
void maskSelection(PhotoEditorController& editor, bool invert);
QCoro::Task<> layerViaCopy(QPointer<PhotoEditorController> editor);
void deselect(PhotoEditorController& editor);

} // namespace tarnwick::PhotoSelectionActions
