#pragma once

#include "media/scene/SceneCamera.h"
#include "media/scene/SceneGraph.h"
#include "media/scene/ScenePicking.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QVariantAnimation;

namespace tarnwick {

// The 3-D viewport of the scene preview: draws a scene's meshes lit by an
// ambient light and a light at the camera, orbits around its target on a
// drag, and zooms and flies where the pointer is.
//
// Contract:
// - The wheel zooms at the pointer by SceneCameraControl::wheelAmount, a
//   pinch by pinchAmount; the anchor is the nearest triangle under the
//   pointer, over the background the camera's target. A zero amount does
//   nothing; wheel and pinch never reach the base class.
// - A double-click on a part flies the camera to it (flownTo, over
//   0.35 s unless motion is reduced); on the background, and every single
//   click, the event goes to the base class.
// - W toggles the wireframe; R calls onReframe, Space and Escape onClose;
//   without the callback those keys do nothing and are not passed on.
//   Every other key goes to the base class.
// - Drawing happens where OpenGL is (Mesa's software renderer where there
//   is no GPU); without it only the background shows, and the camera, the
//   zoom and picking still work.
// Main thread.
class SceneView : public QWidget {
    Q_OBJECT
public:
    explicit SceneView(QWidget* parent = nullptr);
    ~SceneView() override;

    std::function<void()> onClose;
    std::function<void()> onReframe;

    // The scene shown; none shows the background alone. The camera is left
    // where it is: the host frames.
    void setScene(std::shared_ptr<const SceneGraph> scene);
    const std::shared_ptr<const SceneGraph>& scene() const { return scene_; }

    const SceneCamera& camera() const { return camera_; }
    void setCamera(const SceneCamera& camera);

    void setBackground(QColor colour);
    QColor background() const { return background_; }

    bool wireframe() const { return wireframe_; }
    void setWireframe(bool on);

    void zoom(double amount, QPointF at);
    // Whether a part lay under the point and the flight began.
    bool flyToPart(QPointF at);
    // Whether a flight is under way.
    bool isFlying() const;
    // Whether the scene is drawn (OpenGL could be had).
    bool draws() const { return canvas_ != nullptr; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    class Canvas;

    std::optional<SceneCameraControl::Hit> hitAt(QPointF at) const;
    void redraw();

    std::shared_ptr<const SceneGraph> scene_;
    std::unique_ptr<ScenePicking> picking_;
    // The scene's sphere, which the depth range keeps in.
    float radius_ = 1;
    QVector3D centre_;
    SceneCamera camera_;
    QColor background_ = Qt::black;
    bool wireframe_ = false;
    Canvas* canvas_ = nullptr;
    QPointF dragFrom_;
    QPointer<QVariantAnimation> flight_;
};

} // namespace tarnwick
