/*
 * Holds the state of one photo being edited and keeps its rendered pictures in step with it.
 * load() reads the file on the work pool and stores the picture with a smaller source for
 * previews; setEdit() takes in each new edit and updates history, unsaved state and preview.
 * Renders go through two lanes, one for the preview and one for the picture before the edit, each
 * running one render at a time. The coroutines hold the controller by QPointer and check it after
 * each wait, since it may be gone by then.
 */
#include "media/photo/PhotoEditorController.h"

#include "core/files/FolderPaths.h"
#include "core/panes/ObservedField.h"
#include "media/images/ImageConvert.h"
#include "media/photo/PhotoPixels.h"
#include "media/photo/PhotoRenderer.h"
#include "platform/text/Localization.h"
#include "platform/threads/OnWorkPool.h"
#include "platform/time/Clock.h"

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// Whether two edits differ in their marks alone, which the preview leaves
// out.
bool sameBesideMarks(const PhotoEdit& a, const PhotoEdit& b)
{
    PhotoEdit unmarked = a;
    // With the marks made equal, the comparison covers the remaining fields, including one added
    // to PhotoEdit later.
    unmarked.annotations = b.annotations;
    return unmarked == b;
}

// The picture and its preview source.
struct Opened {
    QImage source;
    QImage preview;
    double scale = 1;
};

Opened open(const QUrl& url)
{
    Opened opened;
    opened.source = ImageConvert::loadImage(url).image;
    auto [small, scale] = PhotoRenderer::downscaled(opened.source, PhotoRenderer::kPreviewSide);
    opened.scale = scale;
    // A scaled picture comes back as float light; the renders read bytes,
    // and 32-bit words the fastest.
    opened.preview = scale < 1 ? PhotoPixels::fromLinear(small, false)
                                     .convertToFormat(opened.source.hasAlphaChannel() ? QImage::Format_ARGB32
                                                                                       : QImage::Format_RGB32)
                               : std::move(small);
    return opened;
}

} // namespace

PhotoEditorController::Renderer PhotoEditorController::standardRenderer()
{
    return [](const PhotoEdit& edit, const QImage& source, const PhotoAssets& assets, double scale) {
        return PhotoRenderer::previewAtScale(edit, source, assets, scale);
    };
}

PhotoEditorController::PhotoEditorController(QUrl url, Host host, Renderer render, std::shared_ptr<Clock> clock,
                                             QObject* parent)
    : QObject(parent), url_(std::move(url)), host_(std::move(host)), render_(std::move(render)),
      clock_(clock ? std::move(clock) : Clock::system())
{
}

PhotoEditorController::~PhotoEditorController() = default;

QString PhotoEditorController::fileName() const
{
    return displayName(url_);
}

QString PhotoEditorController::failureTitle()
{
    return localized(u"Cannot open the image"_s);
}

void PhotoEditorController::load()
{
    // The new number makes any load still running stale. The returned task is dropped on purpose:
    // a QCoro coroutine starts at once and runs on without it.
    loading(this, url_, ++loadRound_);
}

QCoro::Task<> PhotoEditorController::loading(QPointer<PhotoEditorController> editor, QUrl url, quint64 round)
{
    const QUrl file = url;
    // The reference stays valid because `file` lives in the coroutine's frame, which waits at the
    // co_await for the result.
    auto reading = [&file]() -> std::optional<Opened> {
        try {
            return open(file);
        } catch (const std::exception&) {
            // Unreadable, missing or not a picture: the empty state says so.
            return std::nullopt;
        }
    };
    QCoro::Task<std::optional<Opened>> task = onWorkPool(std::move(reading));
    std::optional<Opened> opened = co_await task;
    // A later load (after a save over the file) supersedes this one.
    if (!editor || editor->loadRound_ != round)
        co_return;
    // A failed load sets the flag alone; pictures from an earlier load stay in place.
    if (!opened) {
        storeObserved(editor.data(), editor->failed_, true, &PhotoEditorController::failedChanged);
        co_return;
    }
    storeObserved(editor.data(), editor->failed_, false, &PhotoEditorController::failedChanged);
    // Picture, preview source and scale belong together, so all three are set before the signal
    // lets anyone read them. render() comes last because its order copies the source and the
    // scale.
    editor->source_ = std::move(opened->source);
    editor->previewSource_ = std::move(opened->preview);
    editor->previewScale_ = opened->scale;
    Q_EMIT editor->sourceChanged();
    editor->render();
}

void PhotoEditorController::setEdit(PhotoEdit edit)
{
    if (edit == edit_)
        return;
    // Must be read before the edit is replaced, as dirtyMayHaveChanged() compares it with the
    // state afterwards.
    const bool wasDirty = dirty();
    PhotoEdit old = std::exchange(edit_, std::move(edit));
    Q_EMIT editChanged();
    if (!sameBesideMarks(old, edit_))
        render();
    if (history_.changed(old)) {
        // One timer at a time, its end moved on by each change.
        settleEnd_ = clock_->now() + kSettle;
        if (!settleRunning_) {
            settleRunning_ = true;
            settling(this, clock_.get());
        }
    }
    Q_EMIT historyChanged();
    dirtyMayHaveChanged(wasDirty);
}

QCoro::Task<> PhotoEditorController::settling(QPointer<PhotoEditorController> editor, Clock* clock)
{
    // A change made during the sleep moves settleEnd_ on, so the loop finds time left and sleeps
    // again for the rest. The editor is tested before the clock because `clock` is a bare pointer
    // that does not keep the clock alive.
    while (editor && clock->now() < editor->settleEnd_) {
        QCoro::Task<> sleep = clock->sleep(editor->settleEnd_ - clock->now());
        co_await sleep;
    }
    if (!editor)
        co_return;
    // Cleared before the signal below, so that an edit made by one of its handlers can start a new
    // timer.
    editor->settleRunning_ = false;
    const bool was = editor->history_.settling();
    editor->history_.settle();
    if (was != editor->history_.settling())
        Q_EMIT editor->historyChanged();
}

void PhotoEditorController::undo()
{
    // Going through setEdit() renders the preview and updates the unsaved state as for any other
    // edit. The signal is repeated here because setEdit() returns early when the edit taken equals
    // the current one.
    if (std::optional<PhotoEdit> taken = history_.undo(edit_)) {
        setEdit(std::move(*taken));
        Q_EMIT historyChanged();
    }
}

void PhotoEditorController::redo()
{
    if (std::optional<PhotoEdit> taken = history_.redo(edit_)) {
        setEdit(std::move(*taken));
        Q_EMIT historyChanged();
    }
}

void PhotoEditorController::dirtyMayHaveChanged(bool wasDirty)
{
    // The host hears of a switch between saved and unsaved, not of each edit.
    if (wasDirty == dirty())
        return;
    Q_EMIT dirtyChanged();
    if (host_.setBusy)
        host_.setBusy(dirty());
}

void PhotoEditorController::render()
{
    // Nothing is loaded yet; loading() calls render() itself once the picture is there.
    if (previewSource_.isNull())
        return;
    PhotoEdit drawn = edit_;
    // The marks are drawn live over the preview; on the crop panel the
    // frame is chosen on the whole picture, bare.
    drawn.annotations.clear();
    if (panel_ == PhotoPanel::crop) {
        drawn.crop.reset();
        drawn.layers.clear();
        drawn.backgroundVisible = true;
        drawn.backgroundMaskID.reset();
    }
    ask(previews_, std::move(drawn));
    // Tells that a render was asked for; its picture arrives later, with previewChanged.
    Q_EMIT renderGenChanged();
}

void PhotoEditorController::renderBefore()
{
    if (previewSource_.isNull())
        return;
    // A default edit that takes over the geometry alone, so the result lines up with the preview.
    // The crop is left out on the crop panel just as render() leaves it out.
    PhotoEdit frame;
    frame.quarterTurns = edit_.quarterTurns;
    frame.flipH = edit_.flipH;
    frame.flipV = edit_.flipV;
    frame.straighten = edit_.straighten;
    if (panel_ != PhotoPanel::crop)
        frame.crop = edit_.crop;
    ask(befores_, std::move(frame));
}

void PhotoEditorController::ask(Lane& lane, PhotoEdit edit)
{
    // Overwrites an order that has not started, so only the newest waits. If 5 is running when 6
    // and 7 arrive, 6 is never rendered, the result of 5 is dropped as outdated, and 7 runs next.
    // The order holds its own shared copy of the source, so a load in the meantime does not
    // disturb it.
    lane.waiting = RenderOrder{++lane.generation, std::move(edit), previewSource_, previewScale_};
    if (!lane.running) {
        // Set before the call, because draining() runs at once up to its first wait.
        lane.running = true;
        draining(this, &lane == &previews_);
    }
}

QCoro::Task<> PhotoEditorController::draining(QPointer<PhotoEditorController> editor, bool isPreview)
{
    // The renderer and the assets are held by the coroutine itself, since the work may outlast the
    // editor.
    const Renderer render = editor->render_;
    const std::shared_ptr<const PhotoAssets> assets = editor->assets_;
    // Points into the editor, so after a wait it may be used only once the editor has been
    // checked.
    Lane* lane = isPreview ? &editor->previews_ : &editor->befores_;
    while (lane->waiting) {
        const RenderOrder order = std::move(*lane->waiting);
        // Emptied before the render starts, so that an order found here afterwards is a newer one.
        lane->waiting.reset();
        auto work = [&order, &render, &assets, isPreview] {
            Rendered rendered;
            try {
                rendered.image = render(order.edit, order.source, *assets, order.scale);
            } catch (const std::exception&) {
                // Out of memory in the middle of a render: this picture is
                // none, and the lane stays open for the next change.
            }
            // Counted on the pool together with the render, and for the preview alone.
            if (isPreview && rendered.image)
                rendered.histogram = PhotoRenderer::histogram(*rendered.image);
            return rendered;
        };
        QCoro::Task<Rendered> task = onWorkPool(std::move(work));
        Rendered rendered = co_await task;
        if (!editor)
            co_return;
        // A newer order has raised the lane's generation, which makes this result outdated.
        if (order.generation == lane->generation)
            editor->accept(isPreview, std::move(rendered));
    }
    // An order given by a signal handler inside accept() needs no new coroutine: `running` is
    // still true then, and the loop finds the order waiting.
    lane->running = false;
}

void PhotoEditorController::accept(bool isPreview, Rendered result)
{
    if (!isPreview) {
        beforeImage_ = result.image.value_or(QImage());
        Q_EMIT beforeImageChanged();
        return;
    }
    // A failed render yields a null image, which replaces the picture shown so far.
    preview_ = result.image.value_or(QImage());
    Q_EMIT previewChanged();
    storeObserved(this, histogram_, std::move(result.histogram), &PhotoEditorController::histogramChanged);
    // The geometry may have changed with the edit, so the picture before it is rendered anew while
    // it is shown.
    if (before_)
        renderBefore();
}

void PhotoEditorController::setBefore(bool before)
{
    // Switching it off renders nothing and leaves the last picture in beforeImage_.
    if (storeObserved(this, before_, before, &PhotoEditorController::beforeChanged) && before_)
        renderBefore();
}

void PhotoEditorController::setPanel(PhotoPanel panel)
{
    // The crop panel shows the picture uncropped and without layers, so the preview depends on the
    // panel as well as on the edit.
    if (storeObserved(this, panel_, panel, &PhotoEditorController::panelChanged))
        render();
}

void PhotoEditorController::setAspect(PhotoAspect aspect)
{
    storeObserved(this, aspect_, aspect, &PhotoEditorController::aspectChanged);
}

void PhotoEditorController::setDrawTool(DrawTool tool)
{
    storeObserved(this, drawTool_, tool, &PhotoEditorController::drawToolChanged);
}

void PhotoEditorController::setColorHex(std::uint32_t color)
{
    storeObserved(this, colorHex_, color, &PhotoEditorController::colorHexChanged);
}

void PhotoEditorController::setStrokeWidth(double width)
{
    storeObserved(this, strokeWidth_, width, &PhotoEditorController::strokeWidthChanged);
}

void PhotoEditorController::setSelectedLayer(const std::optional<QUuid>& layer)
{
    storeObserved(this, selectedLayer_, layer, &PhotoEditorController::selectedLayerChanged);
}

std::optional<std::size_t> PhotoEditorController::selectedIndex() const
{
    if (!selectedLayer_)
        return std::nullopt;
    // Looked up by id on each call, so the answer stays right when layers are reordered; an id no
    // longer among them gives none.
    for (std::size_t index = 0; index < edit_.layers.size(); ++index) {
        if (edit_.layers[index].id == *selectedLayer_)
            return index;
    }
    return std::nullopt;
}

void PhotoEditorController::setSelection(const std::optional<PhotoSelection>& selection)
{
    storeObserved(this, selection_, selection, &PhotoEditorController::selectionChanged);
}

void PhotoEditorController::setLayerTool(PhotoLayerTool tool)
{
    storeObserved(this, layerTool_, tool, &PhotoEditorController::layerToolChanged);
}

void PhotoEditorController::setThinking(const QString& text)
{
    storeObserved(this, thinking_, text, &PhotoEditorController::thinkingChanged);
}

quint64 PhotoEditorController::beginThinking(const QString& text)
{
    // Pieces of work may overlap, and the latest one still running sets the text. If A begins,
    // then B, B's text shows; when A ends it stays, and when B ends first A's text returns.
    thinkers_.emplace_back(++lastThinker_, text);
    setThinking(text);
    return lastThinker_;
}

void PhotoEditorController::endThinking(quint64 work)
{
    std::erase_if(thinkers_, [work](const auto& thinker) { return thinker.first == work; });
    setThinking(thinkers_.empty() ? QString() : thinkers_.back().second);
}

void PhotoEditorController::setStatus(const QString& text)
{
    storeObserved(this, status_, text, &PhotoEditorController::statusChanged);
}

QSize PhotoEditorController::outputSize() const
{
    if (source_.isNull())
        return {0, 0};
    // Measured on the full picture, not on the preview source, which may be smaller.
    return PhotoRenderer::outputSize(edit_, source_.width(), source_.height());
}

std::optional<double> PhotoEditorController::cropRatio(double width, double height) const
{
    // The qualifier is needed: inside the class the plain name finds this member, which hides the
    // free function.
    return tarnwick::cropRatio(aspect_, width, height);
}

} // namespace tarnwick
