#pragma once

#include "media/scene/SceneGraph.h"
#include "ui/scene/SceneSummaryCard.h"

#include <QColor>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>

class QProgressBar;

namespace tarnwick {

class SceneView;
class ThemeText;

// One 3-D or scene file shown in a scene view, as a summary card or with a
// one-line caption of what is shown or what went wrong.
//
// Contract:
// - load dispatches by the lower-cased extension: "ma" and "mb" to the
//   Maya reading (a drawable Maya ASCII scene is shown, else its card),
//   Houdini scenes to their card, every other model file to the scene
//   loader. It starts in the loading state: caption "Loading…", the
//   spinner turning, no scene, picture or card.
// - The reading runs on worker threads; every step that touches the view
//   first checks its load id, which load and reset replace, so a stale
//   load changes nothing. reset empties the view and keeps the caption.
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

    // Whether the file opens here: model files (isModelFile), "mb", and
    // Houdini scenes, by the extension in any case. Any thread.
    static bool canPreview(const QUrl& url);

    void load(const QUrl& url);
    void reset();

    std::function<void()> onClose;

    void setBackground(QColor colour);
    QColor background() const { return background_; }

    const QUrl& url() const { return url_; }
    QString caption() const;
    bool isSpinning() const;
    SceneView& sceneView() const { return *view_; }
    // The summary card shown; none otherwise.
    SceneSummaryCard* card() const { return card_; }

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

private:
    void startLoad(const QUrl& url, quint64 id);
    void showScene(std::shared_ptr<const SceneGraph> scene, const QString& name, const QStringList& extraParts);
    void showCard(SceneSummaryCard* card);
    void fail(const QString& message);
    void setCaption(const QString& text);
    void setSpinning(bool on);
    void layoutChildren();

    SceneView* view_;
    ThemeText* caption_;
    QProgressBar* spinner_;
    QPointer<SceneSummaryCard> card_;
    QColor background_;
    QUrl url_;
    quint64 loadID_ = 0;
};

} // namespace tarnwick
