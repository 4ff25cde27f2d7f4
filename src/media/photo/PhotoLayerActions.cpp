/*
 * Builds new layers and edits the ones the editor holds. The builders (`textLayer`, `shapeLayer`,
 * `imageLayer`) return a plain value; `addLayer` puts it into the edit and selects it by its id.
 * Writes go through `change`, which copies the edit, alters the copy and hands it back whole.
 * Functions that take an index check it first, and the two style functions also check which kind
 * the layer holds. Dropped pictures are decoded on the work pool and become layers once the
 * coroutine resumes.
 */
#include "media/photo/PhotoLayerActions.h"

#include "media/images/ImageConvert.h"
#include "media/photo/PhotoEditorController.h"
#include "media/photo/PhotoLayers.h"
#include "media/photo/PhotoText.h"
#include "platform/text/Localization.h"
#include "platform/threads/OnWorkPool.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace tarnwick::PhotoLayerActions {
namespace {

constexpr std::uint32_t kShapeFill = 0xF0912C;
constexpr qsizetype kNameLength = 24;

// Gives each layer a fresh id, because selection and drags find layers by id and not by position.
// Fields not set here keep the defaults of `PhotoLayer`.
PhotoLayer placed(QString name, PhotoLayer::Kind kind, PhotoPoint center, PhotoSize size)
{
    PhotoLayer layer;
    layer.id = QUuid::createUuid();
    layer.name = std::move(name);
    layer.kind = std::move(kind);
    layer.center = center;
    layer.size = size;
    return layer;
}

PhotoPoint middle(QSize canvas)
{
    return {canvas.width() / 2.0, canvas.height() / 2.0};
}

// `apply` works on a copy, so the editor sees the result in a single `setEdit`. Don't keep
// references into `editor.edit()` across this call, as the edit is replaced.
void change(PhotoEditorController& editor, const std::function<void(PhotoEdit&)>& apply)
{
    PhotoEdit edit = editor.edit();
    apply(edit);
    editor.setEdit(std::move(edit));
}

bool holds(const PhotoEditorController& editor, std::size_t index)
{
    return index < editor.edit().layers.size();
}

} // namespace

PhotoLayer textLayer(QSize canvas)
{
    PhotoLayer::TextStyle style;
    style.text = localized(u"Text"_s);
    style.font = u"Helvetica Neue"_s;
    // A canvas 1000 high gives 80; one 200 high gives 16, raised to 24, as does a height of 0.
    style.size = std::round(std::max(24.0, canvas.height() * 0.08));
    style.colorHex = 0xFFFFFF;
    style.bold = true;
    // Measured after the style is complete, since font, size, weight and text all go into the
    // result.
    const QSizeF measured = PhotoRenderer::textSize(style);
    return placed(localized(u"Text"_s), style, middle(canvas), {measured.width(), measured.height()});
}

PhotoLayer shapeLayer(QSize canvas, bool ellipse)
{
    PhotoLayer::ShapeStyle style;
    style.ellipse = ellipse;
    style.fillHex = kShapeFill;
    style.strokeWidth = 8;
    // A 1920 × 1080 canvas gives a side of 378.
    const double side = std::min(canvas.width(), canvas.height()) * 0.35;
    return placed(localized(ellipse ? u"Ellipse"_s : u"Rectangle"_s), style, middle(canvas), {side, side});
}

PhotoLayer imageLayer(const QString& name, const QUuid& asset, QSize bitmap, QSize canvas, PhotoPoint center)
{
    // The tighter side decides: a 3000 × 1200 bitmap on a 1000 × 800 canvas gives 600 / 3000 = 0.2
    // and 480 / 1200 = 0.4, so the layer is 600 × 240. The 1.0 stops small bitmaps from growing,
    // and max(1, …) keeps an empty bitmap from dividing by zero.
    const double fit = std::min({1.0, canvas.width() * 0.6 / std::max(1, bitmap.width()),
                                 canvas.height() * 0.6 / std::max(1, bitmap.height())});
    return placed(name, PhotoLayer::Image{asset}, center, {bitmap.width() * fit, bitmap.height() * fit});
}

void addLayer(PhotoEditorController& editor, PhotoLayer layer)
{
    // Read before the layer is moved into the edit; the selection is set after the write, when the
    // id can be found there.
    const QUuid id = layer.id;
    change(editor, [&](PhotoEdit& edit) { edit.layers.push_back(std::move(layer)); });
    editor.setSelectedLayer(id);
    editor.setLayerTool(PhotoLayerTool::move);
}

void addTextLayer(PhotoEditorController& editor)
{
    addLayer(editor, textLayer(editor.outputSize()));
}

void addShapeLayer(PhotoEditorController& editor, bool ellipse)
{
    addLayer(editor, shapeLayer(editor.outputSize(), ellipse));
}

std::optional<QImage> readPicture(const QUrl& url)
{
    try {
        QImage picture = ImageConvert::loadImage(url, kLongestPictureSide).image;
        if (picture.isNull())
            return std::nullopt;
        return picture;
    } catch (const std::exception&) {
        // Not a picture, unreadable or gone: the drop skips it.
        return std::nullopt;
    }
}

QCoro::Task<> addImageLayers(QPointer<PhotoEditorController> editor, QList<QUrl> urls, PhotoPoint at)
{
    // A local of the coroutine frame, so the reference held by `reading` outlives the suspension
    // as long as the frame does.
    const QList<QUrl> files = urls;
    const PhotoPoint origin = at;
    auto reading = [&files] {
        std::vector<std::optional<QImage>> pictures;
        pictures.reserve(std::size_t(files.size()));
        // Failed files still take a slot, so that `pictures[n]` belongs to `files[n]` in the loop
        // below.
        for (const QUrl& file : files)
            pictures.push_back(readPicture(file));
        return pictures;
    };
    QCoro::Task<std::vector<std::optional<QImage>>> task = onWorkPool(std::move(reading));
    const std::vector<std::optional<QImage>> pictures = co_await task;
    // The editor may have been destroyed during the wait, which turns the QPointer null; test it
    // before the first use after `co_await`.
    if (!editor)
        co_return;
    const QSize canvas = editor->outputSize();
    for (qsizetype n = 0; n < files.size(); ++n) {
        const std::optional<QImage>& picture = pictures[std::size_t(n)];
        if (!picture)
            continue;
        const QUuid asset = QUuid::createUuid();
        // The bitmap is stored before the layer naming it enters the edit, so a lookup by that id
        // finds it.
        editor->assets().insert(asset, *picture);
        // The step counts files, not added layers: with the second of three unreadable, the others
        // land at +0 and +48.
        const PhotoPoint center{origin.x + kStep * double(n), origin.y + kStep * double(n)};
        const QString name = QFileInfo(files[n].fileName()).completeBaseName();
        addLayer(*editor, imageLayer(name, asset, picture->size(), canvas, center));
    }
}

void moveLayer(PhotoEditorController& editor, std::size_t index, int by)
{
    const std::size_t count = editor.edit().layers.size();
    // Signed, so that index 0 with `by` -1 gives -1 and is refused instead of wrapping to a huge
    // index. A `by` beyond ±1 would exchange two distant layers without shifting those between.
    const auto target = std::ptrdiff_t(index) + by;
    if (index >= count || target < 0 || target >= std::ptrdiff_t(count))
        return;
    change(editor, [&](PhotoEdit& edit) { std::swap(edit.layers[index], edit.layers[std::size_t(target)]); });
}

void duplicateLayer(PhotoEditorController& editor, std::size_t index)
{
    if (!holds(editor, index))
        return;
    // Taken by value before the write. The ids of bitmap and mask are copied unchanged; the
    // layer's own id must be new, or lookups by id would meet two layers.
    PhotoLayer copy = editor.edit().layers[index];
    copy.id = QUuid::createUuid();
    copy.name = localized(u"%1 copy"_s).arg(copy.name);
    copy.center = {copy.center.x + kStep, copy.center.y + kStep};
    const QUuid id = copy.id;
    change(editor, [&](PhotoEdit& edit) {
        edit.layers.insert(edit.layers.begin() + std::ptrdiff_t(index) + 1, std::move(copy));
    });
    editor.setSelectedLayer(id);
}

void deleteLayer(PhotoEditorController& editor, std::size_t index)
{
    if (!holds(editor, index))
        return;
    change(editor, [&](PhotoEdit& edit) { edit.layers.erase(edit.layers.begin() + std::ptrdiff_t(index)); });
    editor.setSelectedLayer(std::nullopt);
}

void clearLayers(PhotoEditorController& editor)
{
    // Layers and background are reset in the same write, so no state between them reaches the
    // editor.
    change(editor, [](PhotoEdit& edit) {
        edit.layers.clear();
        edit.backgroundVisible = true;
        edit.backgroundMaskID.reset();
    });
    editor.setSelectedLayer(std::nullopt);
}

// The shared route for changes to one layer: `apply` gets the layer inside the copied edit and
// isn't called for an index out of range.
void changeLayer(PhotoEditorController& editor, std::size_t index, const std::function<void(PhotoLayer&)>& apply)
{
    if (!holds(editor, index))
        return;
    change(editor, [&](PhotoEdit& edit) { apply(edit.layers[index]); });
}

void resetLayerLook(PhotoEditorController& editor, std::size_t index)
{
    changeLayer(editor, index, [](PhotoLayer& layer) { layer.opacity = 1; });
    changeLayer(editor, index, [](PhotoLayer& layer) { layer.blend = PhotoLayer::Blend::normal; });
    changeLayer(editor, index, [](PhotoLayer& layer) { layer.rotation = 0; });
}

void applyTextStyle(PhotoEditorController& editor, std::size_t index,
                    const std::function<void(PhotoLayer::TextStyle&)>& apply)
{
    if (!holds(editor, index))
        return;
    const auto* current = std::get_if<PhotoLayer::TextStyle>(&editor.edit().layers[index].kind);
    if (!current)
        return;
    // Copied out because `current` points into the edit that the writes below replace. The later
    // writes use this copy as well, so kind, size and name come from the same style.
    PhotoLayer::TextStyle style = *current;
    apply(style);
    const QSizeF measured = PhotoRenderer::textSize(style);
    changeLayer(editor, index, [&](PhotoLayer& layer) { layer.kind = style; });
    changeLayer(editor, index, [&](PhotoLayer& layer) { layer.size = {measured.width(), measured.height()}; });
    // With empty text the layer keeps the name it had.
    if (!style.text.isEmpty())
        changeLayer(editor, index, [&](PhotoLayer& layer) { layer.name = PhotoText::leading(style.text, kNameLength); });
}

void applyShapeStyle(PhotoEditorController& editor, std::size_t index,
                     const std::function<void(PhotoLayer::ShapeStyle&)>& apply)
{
    if (!holds(editor, index))
        return;
    const auto* current = std::get_if<PhotoLayer::ShapeStyle>(&editor.edit().layers[index].kind);
    if (!current)
        return;
    // A copy again, as `current` points into the edit about to be replaced.
    PhotoLayer::ShapeStyle style = *current;
    apply(style);
    changeLayer(editor, index, [&](PhotoLayer& layer) { layer.kind = style; });
}

void removeMask(PhotoEditorController& editor, std::size_t index)
{
    changeLayer(editor, index, [](PhotoLayer& layer) { layer.maskID.reset(); });
}

} // namespace tarnwick::PhotoLayerActions
