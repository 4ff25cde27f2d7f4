#pragma once

#include "media/photo/Annotation.h"
#include "media/photo/PhotoAssets.h"
#include "media/photo/PhotoEdit.h"
#include "media/photo/PhotoEditorChoices.h"
#include "media/photo/PhotoHistory.h"
#include "media/photo/PhotoSelection.h"
#include "media/photo/SubjectMasker.h"

#include <QCoro/QCoroTask>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace tarnwick {

class Clock;
class TabModel;

// The photo editor without its widgets: one picture opened upright, its
// 2000-pixel preview source, the edit every control writes, the preview
// and histogram rendered after every change, the before picture, undo and
// redo by bursts, the unsaved (dirty) state and saving over the picture or
// beside it. The views read it and write `edit` and the other choices.
//
// Contract:
// - `load` decodes the file on the work pool; then `source`, the preview
//   source (the source scaled with Lanczos so its longer side is at most
//   2000 px, the source itself when it is no larger) and `previewScale`
//   are set and a preview renders; or `failed` is set, for good.
// - Every change of `edit` other than of its marks alone, and every change
//   of `panel`, renders a preview from the preview source at previewScale,
//   without the marks (drawn live over it), and on the crop panel without
//   the crop, the background's changes and the layers. Renders run on the
//   work pool, at most one at a time with one more waiting: a request while
//   one runs replaces the waiting one. Each request takes the next
//   `renderGen`; a result is shown (preview and histogram set) only when
//   no newer request was made, so a stale preview never shows. Writing
//   `edit` never waits for a render. A render that fails (throws) shows
//   no picture and the next change renders again.
// - With `before` on, each accepted preview is followed by a before
//   picture: the geometry and (outside the crop panel) the crop of the
//   edit alone. Before pictures run the same way with their own numbers, so
//   an outdated one is never shown either.
// - Every change of `edit` feeds PhotoHistory (bursts closed by a 0.5 s
//   settle timer on `clock`); undo and redo go through it.
// - `dirty` is the edit differing from the saved one; every change of it
//   goes to the host's busy flag (a tool tab's; none as a sheet).
// - `save` encodes the edit at full size on the work pool and writes it
//   with PhotoFileWriting, then selects the written file in the host's
//   tab once listed and reloads every listing. Over the picture: the edit
//   and saved edit go back to the default, the history empties and the
//   new file is loaded; beside it: the saved edit becomes the one written.
//   A failure says "Could not save: " and why in `status`, nothing else
//   changing.
// Main thread. Each field tells its change with its own signal, only on a
// real change (a new picture always counts as one). The object may go
// while work runs: the work then drops its result.
class PhotoEditorController : public QObject {
    Q_OBJECT
public:
    // The preview of an edit from the scaled source at a scale, 8-bit RGBA
    // in sRGB; none when it cannot be made. Any thread.
    using Renderer = std::function<std::optional<QImage>(const PhotoEdit&, const QImage& source,
                                                         const PhotoAssets&, double scale)>;
    // PhotoRenderer::previewAtScale.
    static Renderer standardRenderer();

    // What the editor asks of the place that shows it.
    struct Host {
        std::function<void(bool)> setBusy;    // the tool tab's busy flag; none as a sheet
        std::function<TabModel*()> revealTab;  // where a written file is selected
        std::function<void()> refreshAll;      // reloads every listing
    };

    // The settle timer's wait, one burst's longest gap.
    static constexpr std::chrono::milliseconds kSettle{500};

    explicit PhotoEditorController(QUrl url, Host host = {}, Renderer render = standardRenderer(),
                                   std::shared_ptr<Clock> clock = nullptr, QObject* parent = nullptr);
    ~PhotoEditorController() override;

    const QUrl& url() const { return url_; }
    // The file's name as shown under "Cannot open the image".
    QString fileName() const;
    // "Cannot open the image".
    static QString failureTitle();

    void load();
    bool failed() const { return failed_; }
    const QImage& source() const { return source_; }
    const QImage& previewSource() const { return previewSource_; }
    double previewScale() const { return previewScale_; }

    const PhotoEdit& edit() const { return edit_; }
    void setEdit(PhotoEdit edit);
    PhotoAssets& assets() const { return *assets_; }
    // The same assets for work that may outlive the editor.
    std::shared_ptr<const PhotoAssets> sharedAssets() const { return assets_; }
    // What tells the subject from the background; one that finds none
    // unless another is set.
    const std::shared_ptr<const SubjectMasker>& subjectMasker() const { return masker_; }
    void setSubjectMasker(std::shared_ptr<const SubjectMasker> masker) { masker_ = std::move(masker); }

    // The last accepted preview (null when its render gave none) and its
    // 256 luminance bins (empty then).
    const QImage& preview() const { return preview_; }
    const std::vector<double>& histogram() const { return histogram_; }
    const QImage& beforeImage() const { return beforeImage_; }
    quint64 renderGen() const { return previews_.generation; }

    bool before() const { return before_; }
    void setBefore(bool before);
    PhotoPanel panel() const { return panel_; }
    void setPanel(PhotoPanel panel);
    PhotoAspect aspect() const { return aspect_; }
    void setAspect(PhotoAspect aspect);

    DrawTool drawTool() const { return drawTool_; }
    void setDrawTool(DrawTool tool);
    std::uint32_t colorHex() const { return colorHex_; }
    void setColorHex(std::uint32_t color);
    double strokeWidth() const { return strokeWidth_; }
    void setStrokeWidth(double width);
    const std::optional<QUuid>& selectedLayer() const { return selectedLayer_; }
    void setSelectedLayer(const std::optional<QUuid>& layer);
    // The index in the edit's layers of the first layer with the selected
    // id; none without a selection or when no layer has that id.
    std::optional<std::size_t> selectedIndex() const;
    const std::optional<PhotoSelection>& selection() const { return selection_; }
    void setSelection(const std::optional<PhotoSelection>& selection);
    PhotoLayerTool layerTool() const { return layerTool_; }
    void setLayerTool(PhotoLayerTool tool);
    // The canvas's busy badge; empty hides it.
    const QString& thinking() const { return thinking_; }
    void setThinking(const QString& text);
    // Work that shows the busy badge while it runs: begun with its text,
    // ended with the number begin gave. Two may overlap (a copy during a
    // subject search); the badge shows the newest one still running, so
    // the first to end never hides the other's.
    quint64 beginThinking(const QString& text);
    void endThinking(quint64 work);

    const PhotoHistory& history() const { return history_; }
    void undo();
    void redo();

    // The size a save would have: (0, 0) before the picture is loaded.
    QSize outputSize() const;
    // The crop frame's ratio for the chosen aspect (PhotoEditorChoices).
    std::optional<double> cropRatio(double width, double height) const;

    const PhotoEdit& savedEdit() const { return savedEdit_; }
    bool dirty() const { return !(edit_ == savedEdit_); }
    bool saving() const { return saving_; }
    const QString& status() const { return status_; }
    // The one-line message under the top bar's title.
    void setStatus(const QString& text);
    // Nothing before the picture is loaded or while a save runs.
    void save(bool asCopy);

Q_SIGNALS:
    void failedChanged();
    void sourceChanged();
    void editChanged();
    void previewChanged();
    void histogramChanged();
    void beforeImageChanged();
    void renderGenChanged();
    void beforeChanged();
    void panelChanged();
    void aspectChanged();
    void drawToolChanged();
    void colorHexChanged();
    void strokeWidthChanged();
    void selectedLayerChanged();
    void selectionChanged();
    void layerToolChanged();
    void thinkingChanged();
    void historyChanged();
    void savedEditChanged();
    void dirtyChanged();
    void savingChanged();
    void statusChanged();

private:
    // A render asked for: its number, the edit as drawn, the source, the scale.
    struct RenderOrder {
        quint64 generation = 0;
        PhotoEdit edit;
        QImage source;
        double scale = 1;
    };
    // One road of renders: the newest number asked for, whether one runs,
    // and the one waiting.
    struct Lane {
        quint64 generation = 0;
        bool running = false;
        std::optional<RenderOrder> waiting;
    };
    struct Rendered {
        std::optional<QImage> image;
        std::vector<double> histogram;
    };

    void render();
    void renderBefore();
    void ask(Lane& lane, PhotoEdit edit);
    void accept(bool isPreview, Rendered result);
    void dirtyMayHaveChanged(bool wasDirty);
    static QCoro::Task<> loading(QPointer<PhotoEditorController> editor, QUrl url, quint64 round);
    static QCoro::Task<> draining(QPointer<PhotoEditorController> editor, bool isPreview);
    // Closes the burst once the clock reaches settleEnd_.
    static QCoro::Task<> settling(QPointer<PhotoEditorController> editor, Clock* clock);
    static QCoro::Task<> saving(QPointer<PhotoEditorController> editor, PhotoEdit edit, QImage source, QUrl url,
                                bool asCopy);

    const QUrl url_;
    const Host host_;
    const Renderer render_;
    const std::shared_ptr<Clock> clock_;
    const std::shared_ptr<PhotoAssets> assets_ = std::make_shared<PhotoAssets>();

    quint64 loadRound_ = 0;
    bool failed_ = false;
    QImage source_;
    QImage previewSource_;
    double previewScale_ = 1;

    PhotoEdit edit_;
    Lane previews_;
    Lane befores_;
    QImage preview_;
    std::vector<double> histogram_;
    QImage beforeImage_;

    bool before_ = false;
    PhotoPanel panel_ = PhotoPanel::markup;
    PhotoAspect aspect_ = PhotoAspect::free;
    DrawTool drawTool_ = DrawTool::arrow;
    std::uint32_t colorHex_ = 0xDE4A37;
    double strokeWidth_ = 6;
    std::optional<QUuid> selectedLayer_;
    std::optional<PhotoSelection> selection_;
    PhotoLayerTool layerTool_ = PhotoLayerTool::move;
    QString thinking_;
    std::vector<std::pair<quint64, QString>> thinkers_;
    quint64 lastThinker_ = 0;
    std::shared_ptr<const SubjectMasker> masker_ = std::make_shared<SubjectMasker>();

    PhotoHistory history_;
    std::chrono::steady_clock::duration settleEnd_{};
    bool settleRunning_ = false;
    PhotoEdit savedEdit_;
    bool saving_ = false;
    QString status_;
};

} // namespace tarnwick
