#pragma once

#include "media/scene/SceneFrame.h"
#include "media/scene/SceneGraph.h"
#include "ui/scene/SceneSummaryCard.h"

#include <QColor>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class QProgressBar;
class QPushButton;

namespace tarnwick {

class CancelFlag;
class SceneView;
class SceneCaption;

namespace SceneConverter {
struct Outcome;
}

// One 3-D or scene file shown in a scene view, as a summary card or with a
// caption of what is shown or what went wrong, on its plate in the bottom
// left corner (SceneCaption).
//
// Contract:
// - load dispatches by the lower-cased extension: "ma" and "mb" to the
//   Maya reading (a drawable Maya ASCII scene is shown, else its card),
//   Houdini scenes to their card, Blender and Cinema 4D scenes to their
//   application (the picture saved in the file first, for Blender a frame
//   from the file's own camera with "Rotate in 3D", then the converted
//   model), EPS files to their saved preview and a Ghostscript rendering,
//   every other model file to the scene loader. It starts in the loading
//   state: caption "Loading…", the spinner turning, no scene, picture or
//   card.
// - The reading runs on worker threads; every step that touches the view
//   first checks its load id, which load and reset replace, so a stale
//   load changes nothing; they also stop the replaced load's outside
//   program. reset empties the view and keeps the caption.
// - A shown scene gets the background, a fresh camera framing its bounds
//   (a scene without geometry keeps the camera where it was), wireframe
//   off, and the caption: name, vertex and triangle counts when there are
//   triangles, locators, cameras, extra parts, and how to move around.
//   R reframes; Space and Escape call onClose.
// - Every failure ends in the caption and stops the spinner.
// Main thread.
class ScenePreviewView : public QWidget {
    Q_OBJECT
public:
    explicit ScenePreviewView(QWidget* parent = nullptr);
    ~ScenePreviewView() override;

    // Whether the file opens here: model files (isModelFile), "mb",
    // Houdini scenes, Blender and Cinema 4D scenes (SceneConverter::tool)
    // and EPS files, by the extension in any case. Any thread.
    static bool canPreview(const QUrl& url);

    void load(const QUrl& url);
    void reset();
    // Converts the shown Blender or Cinema 4D file into a model and shows
    // it; nothing for other files.
    void rotateIn3D();

    // Where Blender, Cinema 4D and Ghostscript are looked for.
    void setToolFolders(const QStringList& folders) { toolFolders_ = folders; }

    std::function<void()> onClose;

    // The theme's base until a colour is set; the theme's follows a new
    // appearance.
    void setBackground(QColor colour);
    QColor background() const { return background_; }

    const QUrl& url() const { return url_; }
    QString caption() const;
    SceneCaption& captionPlate() const { return *caption_; }
    bool isSpinning() const;
    SceneView& sceneView() const { return *view_; }
    // The summary card shown; none otherwise.
    SceneSummaryCard* card() const { return card_; }
    // The picture shown instead of a scene; none otherwise.
    const std::optional<QImage>& still() const { return still_; }
    QPushButton& rotateButton() const { return *rotateButton_; }
    // The file's own camera of the Blender frame shown for this file.
    const std::optional<SceneConverter::FrameInfo>& fileCamera() const { return fileCamera_; }

    // Places the camera so the whole scene is in view; nothing without a
    // scene or without geometry.
    void frameScene();

    // The caption of a shown scene.
    static QString sceneCaption(const QString& name, const SceneCounts& counts, const QStringList& extraParts);

Q_SIGNALS:
    // A load ended: a scene, a card or a failure is shown.
    void settled();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Load {
        QPointer<ScenePreviewView> view;
        quint64 id = 0;
        QUrl url;
        std::shared_ptr<CancelFlag> cancel;
        QStringList toolFolders;

        // The view, while this load is still the one it shows.
        ScenePreviewView* current() const;
    };

    void startLoad(const QUrl& url, quint64 id);
    void startScene(const QUrl& model, quint64 id, const QString& name, const std::optional<QString>& failure);
    static QCoro::Task<> convertScene(Load load);
    static QCoro::Task<> convertOnDemand(Load load);
    static QCoro::Task<> showEPS(Load load);
    // Shows what a conversion gave, its caption after the file's name and
    // `message`.
    void showOutcome(const Load& load, const SceneConverter::Outcome& outcome, const QString& message);
    void showStill(const QImage& picture);
    void clearShown();
    // Places the camera where the file's own camera stood; false when the
    // scene has no node of its name or the camera has no field of view.
    bool applyFileCamera(const SceneBounds& bounds);
    Load currentLoad() const;
    void showScene(std::shared_ptr<const SceneGraph> scene, const QString& name, const QStringList& extraParts);
    void showCard(SceneSummaryCard* card);
    void fail(const QString& message);
    void setCaption(const QString& text);
    void setSpinning(bool on);
    void layoutChildren();

    SceneView* view_;
    SceneCaption* caption_;
    QProgressBar* spinner_;
    QPointer<SceneSummaryCard> card_;
    QWidget* stillView_;
    QPushButton* rotateButton_;
    std::optional<QImage> still_;
    std::optional<SceneConverter::FrameInfo> fileCamera_;
    std::shared_ptr<CancelFlag> cancel_;
    QStringList toolFolders_;
    QColor background_;
    bool themedBackground_ = true;
    QUrl url_;
    quint64 loadID_ = 0;
};

} // namespace tarnwick
