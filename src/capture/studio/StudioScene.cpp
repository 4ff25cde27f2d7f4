/*
 * Works out a scene's fixed geometry and pictures once, in the constructor. The canvas size gives
 * the video frame, and these two give the background, shadow, corner patches and camera bubble.
 * Order matters while building: the shadow is painted into the backdrop before the corner patches
 * are cut from it. Afterwards the const methods place points and marks through the frame and a
 * zoom view, and fetch texts and pictures from caches that share one mutex.
 */
#include "capture/studio/StudioScene.h"

#include "capture/studio/StudioBackdrop.h"
#include "capture/studio/StudioBlur.h"
#include "capture/studio/StudioCanvas.h"
#include "capture/studio/StudioTextBox.h"

#include <QMutexLocker>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace tarnwick::StudioRender {

using namespace Qt::StringLiterals;

namespace {

constexpr int kRingSide = 192;
constexpr qsizetype kMostTexts = 200;

// A smoothing of 0.5 gives a lag of 0.5 × 0.23 + 0.02 = 0.135 s; values above 1 count as 1.
std::optional<CursorTrack> cursorPathOf(const std::optional<CursorTrack>& track, double smoothing)
{
    if (!track)
        return std::nullopt;
    // Written as a negated comparison so that NaN also keeps the track as it is.
    if (!(smoothing > 0.001))
        return track;
    return track->smoothed(std::min(smoothing, 1.0) * 0.23 + 0.02, 1.0 / 60);
}

QPainterPath roundedPath(const QRectF& rect, double radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, std::max(radius, 0.0), std::max(radius, 0.0));
    return path;
}

QImage transparentImage(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so it is cleared before anything is blended onto
    // it. The image is null when the size is empty or memory runs out, and callers get it back
    // that way.
    if (!image.isNull())
        image.fill(Qt::transparent);
    return image;
}

// A blurred black rounded rectangle of `alpha`, on a picture reaching
// three sigmas past it; where that picture starts goes to `at`.
QImage softShadow(const QRectF& rect, double radius, double alpha, double sigma, QPointF& at)
{
    // A sigma of 10 reaches 31 pixels beyond each side, which leaves the blur room to fade out
    // before the picture ends.
    const double reach = std::ceil(3 * sigma) + 1;
    const QRect box = rect.adjusted(-reach, -reach, reach, reach).toAlignedRect();
    QImage sharp = transparentImage(box.size());
    if (sharp.isNull())
        return {};
    {
        QPainter painter(&sharp);
        painter.setRenderHint(QPainter::Antialiasing);
        // Shifts canvas coordinates so that the box's corner lands on pixel (0, 0). The painter's
        // scope then closes before the blur reads the image.
        painter.translate(-box.topLeft());
        painter.fillPath(roundedPath(rect, radius), QColor::fromRgbF(0, 0, 0, float(alpha)));
    }
    at = box.topLeft();
    return blurred(sharp, sharp.rect(), sigma, BlurEdge::clear);
}

} // namespace

// The values are matched by position, so their order must follow the fields of
// StudioCamera::Settings.
StudioCamera::Settings zoomSettings(const StudioStyle& style)
{
    return {style.autoZoom, style.skippedZooms, style.zoomDepth};
}

// Members are initialised in the order the class declares them: canvas_ has to stay declared
// before frame_, background_ and unit_, which are computed from it.
Scene::Scene(const StudioStyle& style, const std::optional<CursorTrack>& track, const QList<CaptionLine>& captions,
             QSizeF source, double duration, const QFont& font)
    : style_(style),
      camera_(track, zoomSettings(style), duration),
      track_(track),
      cursorPath_(cursorPathOf(track, style.cursorSmoothing)),
      source_(source),
      canvas_(canvasSize(style, source)),
      frame_(videoFrame(style, source, canvas_)),
      background_(backgroundPicture(style, canvas_)),
      captions_(captions),
      unit_(std::min(canvas_.width(), canvas_.height()) / 1080.0),
      font_(font)
{
    const double m = std::min(canvas_.width(), canvas_.height());
    radius_ = std::min(0.5 * std::min(frame_.width(), frame_.height()), std::max(style.corner, 0.0) * m);
    if (std::isnan(radius_))
        radius_ = 0;
    // The copy shares its pixels until it is painted on, so drawing the shadow into backdrop_
    // leaves background_ unchanged.
    backdrop_ = background_;
    // On a 1080-pixel shorter side the shadow sits about 13 pixels below the frame with a sigma of
    // 37.8. A style shadow of 1 gives an opacity of 0.55, and the cap at 1 holds for larger
    // values.
    if (style.shadow > 0.01 && style.padding > 0.005) {
        QPointF at;
        const QImage soft = softShadow(QRectF(frame_).translated(0, 0.012 * m), radius_,
                                       std::min(0.55 * style.shadow, 1.0), 0.035 * m, at);
        QImage onCanvas = transparentImage(canvas_);
        QPainter painter(&onCanvas);
        painter.drawImage(at, soft);
        // Ends painting before the image is shared with shadow_ and drawn over the backdrop.
        painter.end();
        shadow_ = onCanvas;
        QPainter over(&backdrop_);
        over.drawImage(0, 0, onCanvas);
    }
    // Each corner of the frame outside the rounded rectangle shows the
    // backdrop; drawn over a frame, these patches round its corners, the
    // rim blended by the shape's coverage.
    const int side = int(std::ceil(radius_)) + 1;
    // A radius of 21.6 gives patches of 23 pixels a side, the extra pixel leaving room for the
    // antialiased rim.
    const QPainterPath rounded = roundedPath(frame_, radius_);
    // QRect's right() and bottom() name the last pixel inside, hence the + 1: with a frame from 0
    // to 99 and a side of 23, the right patches start at 77 and end at 99.
    const std::array<QPoint, 4> origins{frame_.topLeft(), QPoint(frame_.right() + 1 - side, frame_.top()),
                                        QPoint(frame_.left(), frame_.bottom() + 1 - side),
                                        QPoint(frame_.right() + 1 - side, frame_.bottom() + 1 - side)};
    if (radius_ > 0)
        for (size_t at = 0; at < origins.size(); ++at) {
            QImage patch = backdrop_.copy(QRect(origins[at], QSize(side, side)));
            QPainter painter(&patch);
            painter.setRenderHint(QPainter::Antialiasing);
            // Erases the patch by the shape's coverage: a rim pixel covered 30 % keeps 70 % of the
            // backdrop, and pixels inside the shape become transparent.
            painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
            painter.translate(-origins[at]);
            painter.fillPath(rounded, Qt::black);
            painter.end();
            corners_[at] = {std::move(patch), origins[at]};
        }
    ring_ = ringPicture(kRingSide);
    if (track)
        for (const CursorTrack::Shape& shape : track->cursors) {
            // A shape that does not decode still adds an empty entry, so indices here stay equal
            // to those in the track's cursor list.
            QImage image = QImage::fromData(shape.png, "PNG");
            cursors_.append(image.isNull() ? std::nullopt
                                           : std::optional(image.convertToFormat(QImage::Format_ARGB32_Premultiplied)));
        }
    // The camera bubble's place and shadow follow from the style alone.
    const double w = canvas_.width();
    const double h = canvas_.height();
    // On a 1920 × 1080 canvas a camera size of 0.2 gives d = 216 and a margin k = 37.8, so the
    // bottom-right spot starts at (1666.2, 826.2).
    const double d = std::max(style.cameraSize * m, 24.0);
    const double k = 0.035 * m;
    const double left = k;
    const double centre = (w - d) / 2;
    const double right = w - d - k;
    const double top = k;
    const double middle = (h - d) / 2;
    const double bottom = h - d - k;
    QPointF corner;
    switch (CameraSpot::Value(style.cameraSpot)) {
    case CameraSpot::topLeft: corner = {left, top}; break;
    case CameraSpot::top: corner = {centre, top}; break;
    case CameraSpot::topRight: corner = {right, top}; break;
    case CameraSpot::left: corner = {left, middle}; break;
    case CameraSpot::right: corner = {right, middle}; break;
    case CameraSpot::bottomLeft: corner = {left, bottom}; break;
    case CameraSpot::bottom: corner = {centre, bottom}; break;
    case CameraSpot::bottomRight: corner = {right, bottom}; break;
    }
    // The corner radius as a share of the side: at 0.5 the rounded square becomes a full circle,
    // for example a radius of 108 on a side of 216.
    const double share = style.cameraShape == StudioStyle::CameraShape::circle    ? 0.5
                         : style.cameraShape == StudioStyle::CameraShape::rounded ? 0.2
                                                                                  : 0.04;
    bubble_.rect = QRectF(corner, QSizeF(d, d));
    bubble_.radius = d * share;
    // A bubble at or above the largest canvas side goes without a shadow, which bounds the size of
    // the picture softShadow allocates.
    if (d < kLargestCanvasSide)
        bubble_.shadow =
            softShadow(bubble_.rect.translated(0, 0.008 * m), bubble_.radius, 0.4, 0.015 * m, bubble_.shadowAt);
}

bool Scene::drawsCursor() const { return track_ && track_->cursorSeparate && !track_->cursors.isEmpty(); }

// The zoom view must have a width and height other than 0. With a view from 0.25 to 0.75, the unit
// value 0.5 lands in the middle of the frame; points outside the view are not clamped and land
// outside the frame.
QPointF Scene::mapPoint(QPointF unit, const QRectF& zoom) const
{
    return {frame_.x() + frame_.width() * (unit.x() - zoom.x()) / zoom.width(),
            frame_.y() + frame_.height() * (unit.y() - zoom.y()) / zoom.height()};
}

QRectF Scene::markRect(const StudioMark& mark, const QRectF& zoom) const
{
    // A mark's second point may lie left of or above its first; normalising keeps width and height
    // from being negative.
    return QRectF(mapPoint({mark.x, mark.y}, zoom), mapPoint({mark.x2, mark.y2}, zoom)).normalized();
}

std::optional<QImage> Scene::cachedText(const QString& key,
                                        const std::function<std::optional<QImage>()>& make) const
{
    // The lock is not recursive and stays held while `make` runs, so `make` must not call
    // cachedText, picture or textCacheCount.
    const QMutexLocker locked(&lock_);
    if (const auto found = textCache_.constFind(key); found != textCache_.cend())
        return *found;
    std::optional<QImage> made = make();
    // A failure is not stored, so the next request for the same key tries again.
    if (!made)
        return std::nullopt;
    // Checked before inserting, so the cache can hold 201 entries and the next new text empties
    // it. Images handed out earlier stay valid, since each QImage holds its own reference to the
    // pixels.
    if (textCache_.size() > kMostTexts)
        textCache_.clear();
    textCache_.insert(key, *made);
    return made;
}

qsizetype Scene::textCacheCount() const
{
    const QMutexLocker locked(&lock_);
    return textCache_.size();
}

std::optional<QImage> Scene::picture(const QString& path) const
{
    const QMutexLocker locked(&lock_);
    return pictureCache_.picture(path);
}

std::optional<QImage> Scene::captionPicture(const QString& text) const
{
    const double f = unit_ * 40 * style_.captionScale;
    // The key holds only what can differ within one scene. Seventeen digits tell any two font
    // sizes apart, and the text comes last, so a bar inside it cannot be confused with a
    // separator.
    return cachedText(u"cap|"_s + QString::number(f, 'g', 17) + u'|' + text, [&] {
        return textBox(text, {font_, f, 0.55 * f, 0.8 * canvas_.width(), QColor::fromRgbF(0, 0, 0, 0.62f),
                              Qt::white});
    });
}

} // namespace tarnwick::StudioRender
