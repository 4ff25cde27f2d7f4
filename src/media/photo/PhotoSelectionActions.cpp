/*
 * Carries out the selection's actions on an editor. Masks and cut-outs go into the editor's assets
 * first; then the edit is copied, changed and set back whole, or the selection is pointed at the
 * new id. The slow actions are coroutines: they take copies of the edit and source, work on the
 * pool, and look at the editor again after the wait, because it may be gone by then. The pure
 * functions in between touch no editor, which lets the pool run them.
 */
#include "media/photo/PhotoSelectionActions.h"

#include "media/photo/PhotoEditorController.h"
#include "media/photo/PhotoLayerActions.h"
#include "media/photo/PhotoLayers.h"
#include "media/photo/PhotoPixels.h"
#include "media/photo/PhotoRenderer.h"
#include "platform/text/Localization.h"
#include "platform/threads/OnWorkPool.h"

#include <memory>
#include <utility>

using namespace Qt::StringLiterals;

namespace tarnwick::PhotoSelectionActions {
namespace {

// Grey comes first, so callers can read one byte a pixel whatever format the mask had; proportions
// give way to the wanted size.
QImage stretched(const QImage& mask, QSize size)
{
    const QImage grey = mask.convertToFormat(QImage::Format_Grayscale8);
    return grey.size() == size ? grey : grey.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

std::optional<QImage> canvasMask(const PhotoEditorController& editor, const PhotoSelection& selection, bool invert)
{
    const QSize canvas = editor.outputSize();
    return selection.maskImage(editor.assets(), invert, canvas.width(), canvas.height());
}

// The picture goes in before its id is handed out, so whatever names the id can find it.
QUuid stored(PhotoEditorController& editor, const QImage& image)
{
    const QUuid id = QUuid::createUuid();
    editor.assets().insert(id, image);
    return id;
}

QCoro::Task<> finding(QPointer<PhotoEditorController> editor, bool cutBackground)
{
    // A QPointer turns null when its object is destroyed, which is what makes the second test
    // after the wait meaningful.
    const QPointer<PhotoEditorController> self = editor;
    const bool cut = cutBackground;
    if (!self)
        co_return;
    const quint64 work = self->beginThinking(localized(u"Finding the subject…"_s));
    const PhotoEdit edit = self->edit();
    const QImage source = self->source();
    const std::shared_ptr<const PhotoAssets> assets = self->sharedAssets();
    const std::shared_ptr<const SubjectMasker> masker = self->subjectMasker();
    // The captured references point at locals of this coroutine's frame, which stay in place while
    // it is suspended. The task therefore has to be awaited here, while they still exist.
    auto search = [&edit, &source, &assets, &masker]() -> std::optional<QImage> {
        try {
            const std::optional<QImage> flat = flattenedImage(edit, source, *assets);
            if (!flat)
                return std::nullopt;
            return PhotoRenderer::subjectMask(*flat, *masker);
        } catch (const std::exception&) {
            // Out of memory for a huge picture, or a masker that gave up:
            // no subject, said as such.
            return std::nullopt;
        }
    };
    QCoro::Task<std::optional<QImage>> task = onWorkPool(std::move(search));
    const std::optional<QImage> mask = co_await task;
    if (!self)
        co_return;
    // Ends the busy state before the result is looked at, so a search without a subject ends it
    // too.
    self->endThinking(work);
    if (!mask) {
        self->setStatus(localized(u"No subject found"_s));
        co_return;
    }
    const QUuid id = stored(*self, *mask);
    // When cutting, this selection is short-lived: applyBackgroundCutout drops it again straight
    // away.
    self->setSelection(PhotoSelection{PhotoSelection::Mask{id}});
    if (cut)
        applyBackgroundCutout(*self, id);
}

} // namespace

std::optional<QImage> flattenedImage(const PhotoEdit& edit, const QImage& source, const PhotoAssets& assets)
{
    // The background is made visible and its mask removed so that parts hidden by an earlier
    // cut-out can be found again. Clearing the long side keeps the full size.
    PhotoEdit bare = edit;
    bare.annotations.clear();
    bare.layers.clear();
    bare.backgroundVisible = true;
    bare.backgroundMaskID.reset();
    bare.longSide.reset();
    return PhotoRenderer::render(bare, source, assets, std::nullopt, false);
}

std::optional<QImage> combineMasks(const QImage& old, const QImage& fresh)
{
    if (old.isNull() || fresh.isNull())
        return std::nullopt;
    // The first scanLine call detaches this picture from any other holder, so the old mask stays
    // as it was.
    QImage result = old.convertToFormat(QImage::Format_Grayscale8);
    const QImage factor = stretched(fresh, result.size());
    for (int y = 0; y < result.height(); ++y) {
        uchar* pixel = result.scanLine(y);
        const uchar* by = factor.constScanLine(y);
        // Adding 127 rounds to the nearest value: 200 × 150 is 30000, which gives 118 where plain
        // division would give 117. White leaves the other value unchanged and black always gives
        // black.
        for (int x = 0; x < result.width(); ++x)
            pixel[x] = uchar((pixel[x] * by[x] + 127) / 255);
    }
    return result;
}

std::optional<Cut> cutOut(const PhotoEdit& edit, const QImage& source, const PhotoAssets& assets,
                          const PhotoSelection& selection, const QImage& mask)
{
    // Unlike flattenedImage, this keeps the layers and the background's mask, so the cut shows
    // what the canvas shows.
    PhotoEdit unmarked = edit;
    unmarked.annotations.clear();
    unmarked.longSide.reset();
    const std::optional<QImage> composed = PhotoRenderer::render(unmarked, source, assets, std::nullopt, true);
    if (!composed)
        return std::nullopt;
    const QSize size = composed->size();
    // Aligning rounds outwards, so partly covered edge pixels are kept: a left edge of 10.3 and a
    // right edge of 20.6 become 10 and 21, 11 pixels wide. The intersection then keeps the copy
    // within the picture.
    const QRect rect = selection.bounds(size.width(), size.height()).toQRectF().toAlignedRect().intersected(
        QRect(QPoint(0, 0), size));
    if (rect.width() <= 1 || rect.height() <= 1)
        return std::nullopt;
    // The mask is stretched to the whole picture before the same rectangle is copied from both,
    // which keeps them aligned. Cropping before the conversion to linear light spares that work
    // for pixels outside the cut.
    const QImage kept = PhotoRenderer::masked(PhotoPixels::toLinear(composed->copy(rect)),
                                              stretched(mask, size).copy(rect));
    QImage bitmap = PhotoPixels::fromLinear(kept, false);
    if (bitmap.isNull())
        return std::nullopt;
    return Cut{std::move(bitmap), rect};
}

QCoro::Task<> findSubject(QPointer<PhotoEditorController> editor)
{
    return finding(std::move(editor), false);
}

QCoro::Task<> removeBackground(QPointer<PhotoEditorController> editor)
{
    const QPointer<PhotoEditorController> self = editor;
    if (!self)
        co_return;
    // Any mask selection counts as the subject here, wherever it came from. Its stored id is used
    // again, and it replaces the background's present mask instead of being multiplied into it.
    if (self->selection())
        if (const auto* subject = std::get_if<PhotoSelection::Mask>(&self->selection()->area)) {
            PhotoEdit edit = self->edit();
            edit.backgroundMaskID = subject->asset;
            self->setEdit(std::move(edit));
            co_return;
        }
    QCoro::Task<> search = finding(self, true);
    co_await std::move(search);
}

// The mask must already be in the assets, since only its id is written to the edit. An earlier
// background mask is replaced, not combined.
void applyBackgroundCutout(PhotoEditorController& editor, const QUuid& mask)
{
    PhotoEdit edit = editor.edit();
    edit.backgroundMaskID = mask;
    editor.setEdit(std::move(edit));
    editor.setSelection(std::nullopt);
    editor.setStatus(localized(u"Background removed — saves as PNG"_s));
}

void maskSelection(PhotoEditorController& editor, bool invert)
{
    if (!editor.selection())
        return;
    const std::optional<QImage> fresh = canvasMask(editor, *editor.selection(), invert);
    if (!fresh)
        return;
    const std::optional<std::size_t> layer = editor.selectedIndex();
    const std::optional<QUuid>& existing =
        layer ? editor.edit().layers[*layer].maskID : editor.edit().backgroundMaskID;
    // Multiplying can only hide more: where the old mask is black the result stays black, and
    // white under a fresh 128 becomes 128. If the old picture cannot be had, the fresh mask stands
    // alone.
    QImage result = *fresh;
    if (existing)
        if (const std::optional<QImage> old = editor.assets().image(*existing))
            result = combineMasks(*old, *fresh).value_or(*fresh);
    const QUuid id = stored(editor, result);
    PhotoEdit edit = editor.edit();
    if (layer)
        edit.layers[*layer].maskID = id;
    else
        edit.backgroundMaskID = id;
    editor.setEdit(std::move(edit));
    editor.setSelection(std::nullopt);
}

QCoro::Task<> layerViaCopy(QPointer<PhotoEditorController> editor)
{
    const QPointer<PhotoEditorController> self = editor;
    if (!self || !self->selection() || self->source().isNull())
        co_return;
    // Selection and mask are taken before the wait, so a selection changed meanwhile does not
    // alter the cut.
    const PhotoSelection selection = *self->selection();
    const std::optional<QImage> mask = canvasMask(*self, selection, false);
    if (!mask)
        co_return;
    // Begun only after the early returns, so none of them leaves the busy state standing.
    const quint64 work = self->beginThinking(localized(u"Copying…"_s));
    const PhotoEdit edit = self->edit();
    const QImage source = self->source();
    const std::shared_ptr<const PhotoAssets> assets = self->sharedAssets();
    auto cutting = [&edit, &source, &assets, &selection, &mask]() -> std::optional<Cut> {
        try {
            return cutOut(edit, source, *assets, selection, *mask);
        } catch (const std::exception&) {
            // Out of memory for a huge picture: no copy, the selection kept.
            return std::nullopt;
        }
    };
    QCoro::Task<std::optional<Cut>> task = onWorkPool(std::move(cutting));
    const std::optional<Cut> cut = co_await task;
    if (!self)
        co_return;
    self->endThinking(work);
    // Leaving here keeps the selection, so the user can adjust it and try again.
    if (!cut)
        co_return;
    PhotoLayer layer;
    layer.id = QUuid::createUuid();
    layer.name = localized(u"Copy"_s);
    layer.kind = PhotoLayer::Image{stored(*self, cut->bitmap)};
    // QRectF keeps half pixels in the centre: left 10 and width 11 give 15.5, where QRect's
    // whole-number centre would be 15 and shift the layer by half a pixel.
    const QRectF placed(cut->rect);
    layer.center = {placed.center().x(), placed.center().y()};
    layer.size = {placed.width(), placed.height()};
    PhotoLayerActions::addLayer(*self, std::move(layer));
    self->setSelection(std::nullopt);
}

void deselect(PhotoEditorController& editor)
{
    editor.setSelection(std::nullopt);
}

} // namespace tarnwick::PhotoSelectionActions
