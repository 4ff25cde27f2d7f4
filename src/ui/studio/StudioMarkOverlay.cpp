/*
 * Draws the selected mark's outline and handles over the preview and turns mouse drags into new
 * mark coordinates. Painting and hit testing share videoFrames(), which fits the canvas into the
 * widget, and place(), which maps picture units to overlay points, so a press is tested against
 * the geometry that is drawn. A press stores a snapshot in press_, each move derives drag_ from
 * that snapshot, and the release clears this state before the model gets the result. The camera is
 * built on demand and kept until the project or its zoom settings change.
 */
#include "ui/studio/StudioMarkOverlay.h"

#include "capture/studio/StudioCanvas.h"
#include "capture/studio/StudioModel.h"
#include "capture/studio/StudioScene.h"
#include "ui/kit/SignalColors.h"

#include <QEvent>
#include <QLineF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace tarnwick {

namespace {

using Kind = StudioMark::Kind;

constexpr double kLine = 2;
constexpr double kLineOpacity = 0.9;
// A drag starts once the pointer has moved this far.
constexpr double kDragStart = 1;
// The box takes presses but must not hide the picture under it.
constexpr double kInvisibleFill = 0.001;

QPen dashed(const QColor& ink)
{
    // Flat caps keep each dash at its set length; round or square ones would lengthen it by half
    // the pen's width at both ends and eat into the gaps.
    QPen pen(ink, kLine, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
    // Qt's dashes are in units of the pen's width: 5 points on, 4 off.
    pen.setDashPattern({5 / kLine, 4 / kLine});
    pen.setMiterLimit(10);
    return pen;
}

bool sameSettings(const StudioCamera::Settings& a, const StudioCamera::Settings& b)
{
    // NaN never equals itself, so two NaN depths are matched by hand; otherwise camera() would
    // rebuild the camera on every call.
    const bool sameDepth = a.zoomDepth == b.zoomDepth || (std::isnan(a.zoomDepth) && std::isnan(b.zoomDepth));
    return a.autoZoom == b.autoZoom && a.skippedZooms == b.skippedZooms && sameDepth;
}

} // namespace

StudioMarkOverlay::StudioMarkOverlay(StudioModel& model, QWidget* parent) : QWidget(parent), model_(model)
{
    // The camera is dropped here because camera() compares zoom settings only: a new project with
    // equal settings would keep the old project's track.
    connect(&model, &StudioModel::projectChanged, this, [this] {
        camera_.reset();
        update();
    });
    for (auto changed : {&StudioModel::styleChanged, &StudioModel::selectedAnnotationChanged, &StudioModel::timeChanged})
        connect(&model, changed, this, qOverload<>(&QWidget::update));
    if (parent) {
        parent->installEventFilter(this);
        setGeometry(parent->rect());
    }
}

bool StudioMarkOverlay::eventFilter(QObject* watched, QEvent* event)
{
    // A widget is not told of its parent's resizes, hence the filter; the event itself goes on to
    // the parent.
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

const StudioCamera* StudioMarkOverlay::camera() const
{
    const std::optional<StudioRender::Project>& project = model_.project();
    if (!project)
        return nullptr;
    const StudioCamera::Settings settings = StudioRender::zoomSettings(model_.style());
    // The pointer handed out refers to camera_ itself, so it must not be kept past a change of
    // project or settings.
    if (!camera_ || !sameSettings(settings, cameraSettings_)) {
        camera_.emplace(project->track, settings, project->source.duration);
        cameraSettings_ = settings;
    }
    return &*camera_;
}

std::optional<StudioMarkOverlay::Frames> StudioMarkOverlay::videoFrames(QSizeF size) const
{
    const std::optional<StudioRender::Project>& project = model_.project();
    // Written as a negated comparison so that NaN is refused along with zero and negative sizes.
    if (!project || !(size.width() > 0) || !(size.height() > 0))
        return std::nullopt;
    const StudioStyle& style = model_.style();
    const QSize canvas = StudioRender::canvasSize(style, project->source.size);
    // The canvas's rectangle is already top-left based, as the overlay is.
    const QRect video = StudioRender::videoFrame(style, project->source.size, canvas);
    // The smaller ratio makes the whole canvas fit: 1920 × 1080 in an overlay of 960 × 600 gives
    // min(0.5, 0.56) = 0.5 and an offset of (0, 30).
    const double scale = std::min(size.width() / canvas.width(), size.height() / canvas.height());
    const QPointF offset((size.width() - canvas.width() * scale) * 0.5, (size.height() - canvas.height() * scale) * 0.5);
    Frames frames;
    frames.video = QRectF(offset.x() + video.x() * scale, offset.y() + video.y() * scale, video.width() * scale,
                          video.height() * scale);
    // camera() returns null only without a project, which was ruled out above.
    frames.view = camera()->view(model_.time());
    return frames;
}

QPointF StudioMarkOverlay::place(const Frames& frames, double x, double y)
{
    // With a view from x 0.25 of width 0.5 and a video from 100 of width 800, x = 0.5 lands at
    // 0.25 / 0.5 * 800 + 100 = 500. Points outside the view land outside the video's rectangle.
    const QRectF& a = frames.video;
    const QRectF& b = frames.view;
    return {(x - b.x()) / b.width() * a.width() + a.x(), (y - b.y()) / b.height() * a.height() + a.y()};
}

QRectF StudioMarkOverlay::box(QPointF first, QPointF second)
{
    // The points may come in either order. A side that is too short grows right or down from the
    // smaller coordinate: (50, 20) and (47, 60) give x 47, y 20, width 8, height 40.
    return {std::min(first.x(), second.x()), std::min(first.y(), second.y()),
            std::max(std::abs(second.x() - first.x()), kLeastBox), std::max(std::abs(second.y() - first.y()), kLeastBox)};
}

std::optional<StudioMark> StudioMarkOverlay::selectedMark() const
{
    const std::optional<QUuid>& id = model_.selectedAnnotation();
    if (!id)
        return std::nullopt;
    const QList<StudioMark>& marks = model_.style().annotations;
    const auto found = std::ranges::find(marks, *id, &StudioMark::id);
    if (found == marks.end())
        return std::nullopt;
    return *found;
}

std::optional<StudioMark> StudioMarkOverlay::shownMark() const
{
    const std::optional<StudioMark> selected = selectedMark();
    if (!selected || !videoFrames(size()))
        return std::nullopt;
    return drag_ ? drag_ : selected;
}

void StudioMarkOverlay::paintEvent(QPaintEvent*)
{
    const std::optional<StudioMark> mark = shownMark();
    if (!mark)
        return;
    // shownMark() has already required frames for this size, so the optional holds a value.
    const Frames frames = *videoFrames(size());
    const QPointF first = place(frames, mark->x, mark->y);
    const QPointF second = place(frames, mark->x2, mark->y2);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor orange = signalOrange();
    if (mark->kind == Kind::arrow) {
        QColor line = orange;
        line.setAlphaF(float(kLineOpacity));
        painter.setPen(dashed(line));
        painter.drawLine(first, second);
    } else {
        const QRectF outline = box(first, second);
        QColor clear = Qt::white;
        clear.setAlphaF(float(kInvisibleFill));
        painter.fillRect(outline, clear);
        painter.setPen(dashed(orange));
        painter.setBrush(Qt::NoBrush);
        // Stroked inside its edge.
        painter.drawRect(outline.adjusted(kLine / 2, kLine / 2, -kLine / 2, -kLine / 2));
    }
    // The second handle is painted last and so lies on top, matching the order in which
    // mousePressEvent() tests them.
    for (const QPointF& centre : {first, second}) {
        painter.setPen(QPen(orange, kLine));
        painter.setBrush(Qt::white);
        const double half = kHandle / 2;
        // Half the pen's width is taken off each side, so a path 12 wide with a pen of 2 measures
        // 14 outside.
        painter.drawEllipse(QRectF(centre.x() - half, centre.y() - half, kHandle, kHandle)
                                .adjusted(kLine / 2, kLine / 2, -kLine / 2, -kLine / 2));
    }
}

void StudioMarkOverlay::mousePressEvent(QMouseEvent* event)
{
    const std::optional<StudioMark> mark = selectedMark();
    const std::optional<Frames> frames = videoFrames(size());
    // A further press during a drag must not replace the snapshot the drag is measured from.
    // Ignored presses pass on to the parent widget.
    if (event->button() != Qt::LeftButton || !mark || !frames || drag_) {
        event->ignore();
        return;
    }
    const QPointF at = event->position();
    const QPointF first = place(*frames, mark->x, mark->y);
    const QPointF second = place(*frames, mark->x2, mark->y2);
    std::optional<Grip> grip;
    // The topmost part is tested first. With handles 20 points apart, a press midway is 10 from
    // both and catches the second.
    if (QLineF(at, second).length() <= kHandleReach)
        grip = Grip::second;
    else if (QLineF(at, first).length() <= kHandleReach)
        grip = Grip::first;
    else if (mark->kind != Kind::arrow && box(first, second).contains(at))
        grip = Grip::box;
    if (!grip) {
        event->ignore();
        return;
    }
    press_ = Press{*grip, at, *frames, *mark};
    event->accept();
}

void StudioMarkOverlay::mouseMoveEvent(QMouseEvent* event)
{
    if (!press_) {
        event->ignore();
        return;
    }
    const QPointF moved = event->position() - press_->at;
    // The threshold applies only until the drag begins; afterwards the mark can be brought back to
    // its exact starting place.
    if (!drag_ && QLineF(QPointF(), moved).length() < kDragStart)
        return;
    if (!origin_)
        origin_ = press_->mark;
    const Frames& frames = press_->frames;
    // Overlay points become picture units, the reverse of place(): 80 points on a video 800 wide
    // showing a view of width 0.5 are 0.05. The movement is counted from the press, so rounding
    // does not add up over many events.
    const double dx = moved.x() / frames.video.width() * frames.view.width();
    const double dy = moved.y() / frames.video.height() * frames.view.height();
    StudioMark shifted = *origin_;
    // The box grip passes both tests and moves both points, which keeps the mark's size; a handle
    // moves its own point only.
    if (press_->grip != Grip::second) {
        shifted.x += dx;
        shifted.y += dy;
    }
    if (press_->grip != Grip::first) {
        shifted.x2 += dx;
        shifted.y2 += dy;
    }
    drag_ = shifted;
    update();
}

void StudioMarkOverlay::mouseReleaseEvent(QMouseEvent* event)
{
    if (!press_) {
        event->ignore();
        return;
    }
    // The result is copied out before the state is cleared, so code run by updateAnnotation()
    // already finds no drag in progress.
    const std::optional<StudioMark> moved = drag_;
    press_.reset();
    drag_.reset();
    origin_.reset();
    if (moved)
        model_.updateAnnotation(*moved);
    update();
}

} // namespace tarnwick
