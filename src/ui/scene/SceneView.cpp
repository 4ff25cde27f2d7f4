/*
 * Draws a scene's meshes with OpenGL and turns pointer, wheel, pinch and key input into changes of
 * the view. Wheel, pinch, drag and double-click all end in setCamera, which stores the camera and
 * asks for a repaint; the canvas holds no copy of that state but reads scene, camera, background
 * and wireframe flag from its owner while painting. setScene rebuilds the picking data and the
 * bounding sphere and marks the canvas's buffers stale, and the next paintGL uploads them.
 */
#include "ui/scene/SceneView.h"

#include "ui/kit/Motion.h"
#include "ui/kit/SharedOpenGL.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>
#include <QPainter>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QOpenGLBuffer>
#include <QOpenGLShaderProgram>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <cmath>

namespace tarnwick {
namespace {

constexpr int kFlightMilliseconds = 350;
// SceneKit-like light intensities out of 1000: the preview's ambient light
// and the light at the camera.
constexpr float kAmbient = 0.35f;
// With the ambient 0.35 this passes 1, and the shader caps the sum: a surface has its full colour
// once facing reaches 0.65 / 0.75, about 0.87, which is within some 30 degrees of the eye.
constexpr float kHeadlight = 0.75f;
// Degrees of turn per point of drag.
constexpr float kOrbitDegrees = 0.5f;

// Positions and normals are handed on in view space, where the eye is the origin, so the fragment
// shader needs no camera position. The attribute and uniform names are repeated as strings in
// initializeGL and paintGL and must change together.
const char* const kVertexShader = R"(
attribute vec3 position;
attribute vec3 normal;
uniform mat4 toClip;
uniform mat4 toView;
uniform mat3 normalToView;
varying vec3 viewNormal;
varying vec3 viewPosition;
void main() {
    vec4 seen = toView * vec4(position, 1.0);
    viewPosition = seen.xyz;
    viewNormal = normalToView * normal;
    gl_Position = toClip * vec4(position, 1.0);
}
)";

// The abs lights both sides of a triangle alike, so neither winding nor a flipped normal turns a
// surface dark. Normals are normalized again because interpolation between vertices shortens them.
// With lit at 0 the light is 1 and the plain colour comes out.
const char* const kFragmentShader = R"(
uniform vec4 colour;
uniform float ambient;
uniform float headlight;
uniform float lit;
varying vec3 viewNormal;
varying vec3 viewPosition;
void main() {
    vec3 towardsEye = normalize(-viewPosition);
    float facing = abs(dot(normalize(viewNormal), towardsEye));
    float light = mix(1.0, min(1.0, ambient + headlight * facing), lit);
    gl_FragColor = vec4(colour.rgb * light, colour.a);
}
)";

float toSRGB(float value)
{
    return value <= 0.0031308f ? value * 12.92f : 1.055f * std::pow(value, 1 / 2.4f) - 0.055f;
}

// The colour a surface is drawn in, as sRGB: the material's, else grey.
QColor surfaceColour(const SceneGeometry& geometry)
{
    if (!geometry.material)
        return QColor::fromRgbF(0.8f, 0.8f, 0.8f);
    const SceneColour& colour = geometry.material->diffuse;
    QVector4D rgba = colour.rgba;
    // Only red, green and blue are encoded; alpha is a share of coverage, not light, and stays
    // linear.
    if (colour.space == SceneColour::Space::linear)
        rgba = QVector4D(toSRGB(rgba.x()), toSRGB(rgba.y()), toSRGB(rgba.z()), rgba.w());
    const auto clamp = [](float value) { return std::clamp(value, 0.0f, 1.0f); };
    // The material's transparency works as a factor on opacity: alpha 0.8 with transparency 0.5 is
    // drawn at 0.4, and 1 leaves alpha as it is.
    return QColor::fromRgbF(clamp(rgba.x()), clamp(rgba.y()), clamp(rgba.z()),
                            clamp(rgba.w() * geometry.material->transparency));
}

// Whether this display gives OpenGL contexts that widgets can draw with;
// asked once. The offscreen and minimal platforms may make a context (over
// an X display) yet cannot put an OpenGL widget into a window.
bool openGLAvailable()
{
    // The first call's answer holds for the whole process, so that call must come after the
    // application object exists.
    static const bool available = [] {
        const QString platform = QGuiApplication::platformName();
        if (platform == u"offscreen" || platform == u"minimal")
            return false;
        QOpenGLContext context;
        return context.create();
    }();
    return available;
}

} // namespace

// The drawing surface over the whole view; events go through it to the view.
class SceneView::Canvas : public QOpenGLWidget, protected QOpenGLFunctions {
public:
    explicit Canvas(SceneView& owner) : QOpenGLWidget(&owner), owner_(owner)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // Without focus of its own the canvas leaves the keys to the view's keyPressEvent.
        setFocusPolicy(Qt::NoFocus);
        // The format must be set before the widget gets its context; later changes would not reach
        // it.
        QSurfaceFormat format = QSurfaceFormat::defaultFormat();
        format.setSamples(4);
        format.setDepthBufferSize(24);
        setFormat(format);
    }

    ~Canvas() override
    {
        // GL objects can be freed only with their context current. As a child widget the canvas is
        // destroyed by the owner's QWidget base, after the owner's own members are gone, so
        // nothing here may read owner_.
        makeCurrent();
        releaseDrawn();
        program_.reset();
        doneCurrent();
    }

    // The scene changed: uploaded again at the next drawing.
    void invalidate()
    {
        // Only a flag is set, because outside the GL callbacks the context need not be current and
        // buffers could not be made.
        uploaded_ = false;
        update();
    }

protected:
    void initializeGL() override;
    void paintGL() override;

private:
    // One part, ready to draw. Both index buffers refer to the same vertices, so switching the
    // wireframe needs no new upload. The counts are of indices: a single triangle gives 3
    // triangleIndices and 6 edgeIndices.
    struct Drawn {
        std::shared_ptr<QOpenGLBuffer> vertices;
        std::shared_ptr<QOpenGLBuffer> triangles;
        std::shared_ptr<QOpenGLBuffer> edges;
        int triangleIndices = 0;
        int edgeIndices = 0;
        QMatrix4x4 world;
        QColor colour;
        bool lines = false;
    };

    void upload();
    void releaseDrawn();

    SceneView& owner_;
    bool uploaded_ = false;
    std::vector<Drawn> drawn_;
    std::unique_ptr<QOpenGLShaderProgram> program_;
};

SceneView::SceneView(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // The shared context before the first drawing surface, so the window's
    // OpenGL shares it with every page and view that comes later.
    if (openGLAvailable() && shareOpenGL())
        canvas_ = new Canvas(*this);
}

SceneView::~SceneView() = default;

void SceneView::redraw()
{
    if (canvas_)
        canvas_->update();
    else
        update();
}

void SceneView::paintEvent(QPaintEvent*)
{
    // With a canvas nothing is painted here, as paintGL clears to the same background.
    if (!canvas_)
        QPainter(this).fillRect(rect(), background_);
}

void SceneView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // No layout manages the canvas, so it gets its size here.
    if (canvas_)
        canvas_->setGeometry(rect());
}

void SceneView::setScene(std::shared_ptr<const SceneGraph> scene)
{
    // A flight left running would carry the camera on through the new scene. Stopping it midway
    // does not emit finished, so the camera stays where it had got to.
    if (flight_)
        flight_->stop();
    scene_ = std::move(scene);
    // picking_ is null exactly when scene_ is. Canvas::upload relies on this: it tests scene_ and
    // then reads picking_.
    picking_ = scene_ ? std::make_unique<ScenePicking>(*scene_) : nullptr;
    radius_ = 1;
    centre_ = {};
    if (scene_) {
        if (const std::optional<SceneBounds> bounds = sceneBounds(*scene_)) {
            // Half the box's diagonal, so the sphere holds every corner: a box from (0, 0, 0) to
            // (2, 4, 4) has diagonal 6, radius 3 and centre (1, 2, 2). The floor keeps the radius
            // above zero when the scene is a single point.
            radius_ = std::max(0.001f, (bounds->maximum - bounds->minimum).length() / 2);
            centre_ = (bounds->minimum + bounds->maximum) / 2;
        }
    }
    if (canvas_)
        canvas_->invalidate();
    else
        update();
}

// The steps of a flight come through here, so this must not stop one; zoom, drag and flyToPart
// stop it themselves before they move the camera.
void SceneView::setCamera(const SceneCamera& camera)
{
    camera_ = camera;
    redraw();
}

void SceneView::setBackground(QColor colour)
{
    background_ = colour;
    redraw();
}

void SceneView::setWireframe(bool on)
{
    wireframe_ = on;
    redraw();
}

std::optional<SceneCameraControl::Hit> SceneView::hitAt(QPointF at) const
{
    if (!picking_)
        return std::nullopt;
    return picking_->hit(SceneCameraControl::ray(camera_, at, QSizeF(size())));
}

void SceneView::zoom(double amount, QPointF at)
{
    // Returns before the flight is stopped, so an empty wheel event does not cut it short.
    if (amount == 0)
        return;
    if (flight_)
        flight_->stop();
    const std::optional<SceneCameraControl::Hit> hit = hitAt(at);
    setCamera(SceneCameraControl::zoomed(camera_, amount, hit ? hit->point : camera_.target));
}

bool SceneView::flyToPart(QPointF at)
{
    // A miss returns before the running flight is touched, which then goes on.
    const std::optional<SceneCameraControl::Hit> hit = hitAt(at);
    if (!hit)
        return false;
    const SceneCamera from = camera_;
    const SceneCamera to = SceneCameraControl::flownTo(camera_, *hit);
    if (flight_)
        flight_->stop();
    if (Motion::reduced()) {
        setCamera(to);
        return true;
    }
    auto* flight = new QVariantAnimation(this);
    flight->setDuration(kFlightMilliseconds);
    flight->setStartValue(0.0);
    flight->setEndValue(1.0);
    flight->setEasingCurve(QEasingCurve::InOutQuad);
    connect(flight, &QVariantAnimation::valueChanged, this, [this, from, to](const QVariant& value) {
        const float along = value.toFloat();
        // Starting from a copy of the end camera gives every field but position and target its
        // final value from the first step. The easing is already in the value: a quarter into the
        // time it is 0.125, so an eighth of the path is done.
        SceneCamera between = to;
        between.position = from.position + (to.position - from.position) * along;
        between.target = from.target + (to.target - from.target) * along;
        setCamera(between);
    });
    // The orbit's centre is the new target at once, like the end of the flight.
    connect(flight, &QVariantAnimation::finished, this, [this, to] { setCamera(to); });
    flight_ = flight;
    flight->start(QAbstractAnimation::DeleteWhenStopped);
    return true;
}

bool SceneView::isFlying() const
{
    // The animation deletes itself after it ends or is stopped, and the QPointer turns null with
    // it.
    return !flight_.isNull();
}

bool SceneView::event(QEvent* event)
{
    // Qt has no separate QWidget handler for native gestures, so the pinch is picked out here;
    // other gestures pass on.
    if (event->type() == QEvent::NativeGesture) {
        auto* gesture = static_cast<QNativeGestureEvent*>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            zoom(SceneCameraControl::pinchAmount(gesture->value()), gesture->position());
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

void SceneView::wheelEvent(QWheelEvent* event)
{
    zoom(SceneCameraControl::wheelAmount(event->angleDelta(), event->pixelDelta(), event->inverted()),
         event->position());
    // Accepted even when the amount was zero, so the wheel does not go on to a parent.
    event->accept();
}

void SceneView::mousePressEvent(QMouseEvent* event)
{
    dragFrom_ = event->position();
    QWidget::mousePressEvent(event);
}

void SceneView::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton) {
        // The step since the last event, not since the press, because it is added to a camera that
        // earlier steps have turned. 20 points to the right make 10 degrees.
        const QPointF moved = event->position() - dragFrom_;
        dragFrom_ = event->position();
        // Otherwise the flight's next step would overwrite the turn.
        if (flight_)
            flight_->stop();
        setCamera(SceneCameraControl::orbited(camera_, float(moved.x()) * kOrbitDegrees,
                                              float(moved.y()) * kOrbitDegrees));
    }
    QWidget::mouseMoveEvent(event);
}

void SceneView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && flyToPart(event->position())) {
        event->accept();
        return;
    }
    // Qt's default handles this as another press, so it comes back through mousePressEvent and
    // sets dragFrom_.
    QWidget::mouseDoubleClickEvent(event);
}

void SceneView::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_W:
        setWireframe(!wireframe_);
        return;
    case Qt::Key_R:
        if (onReframe)
            onReframe();
        return;
    case Qt::Key_Space:
    case Qt::Key_Escape:
        if (onClose)
            onClose();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void SceneView::Canvas::initializeGL()
{
    initializeOpenGLFunctions();
    program_ = std::make_unique<QOpenGLShaderProgram>();
    program_->addShaderFromSourceCode(QOpenGLShader::Vertex, kVertexShader);
    program_->addShaderFromSourceCode(QOpenGLShader::Fragment, kFragmentShader);
    // Locations take effect at linking, so they are bound before it; paintGL uses the numbers 0
    // and 1.
    program_->bindAttributeLocation("position", 0);
    program_->bindAttributeLocation("normal", 1);
    // Without a program paintGL stops after clearing, and only the background shows.
    if (!program_->link())
        program_.reset();
    // Qt calls this again for a new context, which needs its buffers filled anew.
    uploaded_ = false;
}

// Needs the context current: the destructor sees to that, and upload runs inside paintGL.
void SceneView::Canvas::releaseDrawn()
{
    for (Drawn& drawn : drawn_) {
        for (const auto& buffer : {drawn.vertices, drawn.triangles, drawn.edges})
            if (buffer)
                buffer->destroy();
    }
    drawn_.clear();
}

void SceneView::Canvas::upload()
{
    releaseDrawn();
    uploaded_ = true;
    if (!owner_.scene_)
        return;
    // The parts come from the picking data, so what is drawn and what the pointer can hit share
    // geometry and placement.
    for (const ScenePicking::Part& part : owner_.picking_->parts()) {
        const SceneGeometry& geometry = *part.geometry;
        const qint64 vertices = geometry.vertexCount();
        // Normals count only when there is one for each position; otherwise every vertex gets (0,
        // 1, 0), which avoids reading past the end of a shorter list.
        const bool hasNormals = geometry.normals.size() == geometry.positions.size();
        std::vector<float> interleaved;
        // Six floats a vertex, position then normal; the offsets and stride in paintGL depend on
        // this layout.
        interleaved.reserve(std::size_t(vertices) * 6);
        for (qint64 index = 0; index < vertices; ++index) {
            for (int axis = 0; axis < 3; ++axis)
                interleaved.push_back(geometry.positions[std::size_t(index * 3 + axis)]);
            for (int axis = 0; axis < 3; ++axis)
                interleaved.push_back(hasNormals ? geometry.normals[std::size_t(index * 3 + axis)] : (axis == 1 ? 1.0f : 0.0f));
        }
        std::vector<std::uint32_t> triangles;
        triangles.reserve(geometry.indices.size());
        // One or two indices left over at the end are dropped, and so is a triangle that points
        // past the vertices, which would make the GPU read outside the buffer. With 4 vertices, 0
        // 1 2 2 3 9 keeps just 0 1 2.
        for (std::size_t index = 0; index + 2 < geometry.indices.size(); index += 3) {
            const std::uint32_t a = geometry.indices[index], b = geometry.indices[index + 1],
                                c = geometry.indices[index + 2];
            if (a < vertices && b < vertices && c < vertices)
                triangles.insert(triangles.end(), {a, b, c});
        }
        std::vector<std::uint32_t> edges;
        edges.reserve(triangles.size() * 2);
        // Each triangle gives three lines: 0 1 2 becomes 0 1, 1 2, 2 0. Built from the checked
        // triangles, the edges need no range test.
        for (std::size_t index = 0; index < triangles.size(); index += 3)
            edges.insert(edges.end(), {triangles[index], triangles[index + 1], triangles[index + 1],
                                       triangles[index + 2], triangles[index + 2], triangles[index]});
        Drawn drawn;
        const auto buffer = [](QOpenGLBuffer::Type type, const void* data, std::size_t bytes) {
            auto made = std::make_shared<QOpenGLBuffer>(type);
            made->create();
            made->bind();
            // allocate copies the bytes, so the local vectors may go afterwards.
            made->allocate(data, int(bytes));
            made->release();
            return made;
        };
        drawn.vertices = buffer(QOpenGLBuffer::VertexBuffer, interleaved.data(), interleaved.size() * sizeof(float));
        drawn.triangles =
            buffer(QOpenGLBuffer::IndexBuffer, triangles.data(), triangles.size() * sizeof(std::uint32_t));
        drawn.edges = buffer(QOpenGLBuffer::IndexBuffer, edges.data(), edges.size() * sizeof(std::uint32_t));
        drawn.triangleIndices = int(triangles.size());
        drawn.edgeIndices = int(edges.size());
        drawn.world = part.world;
        drawn.colour = surfaceColour(geometry);
        drawn.lines = geometry.material && geometry.material->wireframe;
        drawn_.push_back(std::move(drawn));
    }
}

void SceneView::Canvas::paintGL()
{
    const QColor background = owner_.background_;
    glClearColor(background.redF(), background.greenF(), background.blueF(), 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!program_ || !owner_.scene_)
        return;
    // Here the context is current, as buffer creation needs.
    if (!uploaded_)
        upload();
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    // Colours are not premultiplied by alpha, hence source alpha and its complement.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    program_->bind();
    const SceneCamera& camera = owner_.camera_;
    const QMatrix4x4 view = camera.view();
    const float aspect = height() > 0 ? float(width()) / float(height()) : 1;
    // The reach around the target that still holds the scene's sphere, wherever the target has
    // moved: with radius 3 and a target 4 from the centre it is 7.
    const QMatrix4x4 projection = camera.projection(aspect, owner_.radius_ + (camera.target - owner_.centre_).length());
    program_->setUniformValue("ambient", kAmbient);
    program_->setUniformValue("headlight", kHeadlight);
    for (const Drawn& drawn : drawn_) {
        const QMatrix4x4 toView = view * drawn.world;
        program_->setUniformValue("toClip", projection * toView);
        program_->setUniformValue("toView", toView);
        // The inverse transpose keeps normals perpendicular to their surface under uneven scaling.
        program_->setUniformValue("normalToView", toView.normalMatrix());
        drawn.vertices->bind();
        program_->enableAttributeArray(0);
        program_->enableAttributeArray(1);
        // An attribute takes the vertex buffer bound at this moment, so the bind above must come
        // first. A stride is 24 bytes, with the normal 12 bytes in.
        program_->setAttributeBuffer(0, GL_FLOAT, 0, 3, 6 * sizeof(float));
        program_->setAttributeBuffer(1, GL_FLOAT, 3 * sizeof(float), 3, 6 * sizeof(float));
        const bool asLines = owner_.wireframe_ || drawn.lines;
        const QColor colour = drawn.colour;
        program_->setUniformValue("colour", QVector4D(colour.redF(), colour.greenF(), colour.blueF(), colour.alphaF()));
        program_->setUniformValue("lit", asLines ? 0.0f : 1.0f);
        QOpenGLBuffer& indices = asLines ? *drawn.edges : *drawn.triangles;
        indices.bind();
        // With an index buffer bound, the null pointer means offset 0 in that buffer.
        glDrawElements(asLines ? GL_LINES : GL_TRIANGLES, asLines ? drawn.edgeIndices : drawn.triangleIndices,
                       GL_UNSIGNED_INT, nullptr);
        indices.release();
        drawn.vertices->release();
    }
    program_->release();
}

} // namespace tarnwick
