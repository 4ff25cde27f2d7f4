// One studio frame drawn from a scene: the layers bottom to top.
#include "capture/studio/StudioBlur.h"
#include "capture/studio/StudioEase.h"
#include "capture/studio/StudioScene.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tarnwick::StudioRender {

namespace {

constexpr double kRingLife = 0.55;

// The zoom level a view shows: its side's inverse, never below 1.
double level(const QRectF& zoom) { return std::max(1 / zoom.width(), 1.0); }

} // namespace

QImage Scene::render(const QImage& screen, const QImage* cameraFrame, double time) const
{
    const bool opaque = !screen.isNull() && !screen.hasAlphaChannel();
    QImage out = opaque ? QImage(canvas_, QImage::Format_ARGB32_Premultiplied) : backdrop_;
    if (out.isNull())
        return out;
    if (opaque)
        copyAroundFrame(out);
    const QRectF zoom = camera_.view(time);
    const double zoomLevel = level(zoom);
    {
        QPainter painter(&out);
        painter.setRenderHints(QPainter::SmoothPixmapTransform | QPainter::Antialiasing);
        painter.setClipRect(frame_);
        if (screen.isNull() || screen.width() < 1 || screen.height() < 1) {
            painter.fillRect(frame_, Qt::black);
        } else {
            const double w = screen.width();
            const double h = screen.height();
            const QRectF crop(zoom.x() * w, zoom.y() * h, zoom.width() * w, zoom.height() * h);
            painter.drawImage(QRectF(frame_), screen, crop);
        }
        drawBlurMarks(out, painter, time, zoom, zoomLevel);
        drawRings(painter, time, zoom, zoomLevel);
        drawMarks(painter, time, zoom, zoomLevel);
        drawCursor(painter, time, zoom, zoomLevel);
        painter.setClipping(false);
        for (const Corner& corner : corners_)
            if (!corner.patch.isNull())
                painter.drawImage(corner.at, corner.patch);
        if (cameraFrame && style_.cameraVisible)
            if (const std::optional<StudioPicture> bubble = cameraBubble(*cameraFrame))
                bubble->draw(painter);
        if (style_.captions)
            drawCaption(painter, time);
    }
    return out;
}

void Scene::copyAroundFrame(QImage& out) const
{
    // An opaque screen frame covers the whole video rectangle: only the
    // backdrop around it is worth copying.
    const int stride = int(out.bytesPerLine());
    const uchar* from = backdrop_.constBits();
    uchar* to = out.bits();
    const size_t rowBytes = size_t(stride);
    const int top = std::clamp(frame_.top(), 0, canvas_.height());
    const int bottom = std::clamp(frame_.bottom() + 1, top, canvas_.height());
    std::memcpy(to, from, rowBytes * size_t(top));
    std::memcpy(to + rowBytes * size_t(bottom), from + rowBytes * size_t(bottom),
                rowBytes * size_t(canvas_.height() - bottom));
    const size_t left = size_t(std::clamp(frame_.left(), 0, canvas_.width())) * 4;
    const size_t rightStart = size_t(std::clamp(frame_.right() + 1, 0, canvas_.width())) * 4;
    for (int y = top; y < bottom; ++y) {
        const size_t row = rowBytes * size_t(y);
        std::memcpy(to + row, from + row, left);
        std::memcpy(to + row + rightStart, from + row + rightStart, size_t(canvas_.width()) * 4 - rightStart);
    }
}

void Scene::drawBlurMarks(QImage& out, QPainter& painter, double time, const QRectF& zoom, double level) const
{
    for (const StudioMark& mark : style_.annotations) {
        if (mark.kind != StudioMark::Kind::blur)
            continue;
        const double presence = mark.presence(time);
        if (!(presence > 0))
            continue;
        const QRectF region = markRect(mark, zoom) & QRectF(frame_);
        if (!(region.width() > 2 && region.height() > 2))
            continue;
        const double sigma = (mark.scale * 18 + 12) * unit_ * std::min(level, 2.0);
        // The blur reads three sigmas around the region, within the video,
        // whose edges repeat outwards.
        const double reach = std::ceil(3 * std::max(sigma, 0.0));
        const QRect around = region.adjusted(-reach, -reach, reach, reach).toAlignedRect() & frame_;
        const QImage soft = blurred(std::as_const(out), around, sigma, BlurEdge::repeat);
        if (soft.isNull())
            continue;
        painter.save();
        painter.setClipRect(region);
        painter.setOpacity(std::min(presence, 1.0));
        painter.drawImage(around.topLeft(), soft);
        painter.restore();
    }
}

void Scene::drawRings(QPainter& painter, double time, const QRectF& zoom, double level) const
{
    if (!style_.clickRings || !track_)
        return;
    for (const CursorTrack::Point& click : track_->clicks) {
        if (!(click.t <= time && time < click.t + kRingLife))
            continue;
        const double u = std::clamp((time - click.t) / kRingLife, 0.0, 1.0);
        const double radius = std::min(level, 2.0) * unit_ * (10 + 30 * smootherstep(u));
        const QPointF centre = mapPoint({click.x, click.y}, zoom);
        painter.setOpacity((1 - u) * 0.85);
        painter.drawImage(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), ring_);
    }
    painter.setOpacity(1);
}

void Scene::drawMarks(QPainter& painter, double time, const QRectF& zoom, double level) const
{
    for (const StudioMark& mark : style_.annotations) {
        if (mark.kind == StudioMark::Kind::blur)
            continue;
        const double presence = mark.presence(time);
        if (!(presence > 0))
            continue;
        if (const std::optional<StudioPicture> picture = markPicture(mark, markRect(mark, zoom), level, zoom))
            applyMotion(*picture, mark.motion, presence).draw(painter);
    }
}

void Scene::drawCursor(QPainter& painter, double time, const QRectF& zoom, double level) const
{
    if (!drawsCursor() || !cursorPath_)
        return;
    const std::optional<QPointF> at = cursorPath_->position(time);
    if (!at)
        return;
    qsizetype index = cursorPath_->shapeIndex(time);
    if (index < 0 || index >= track_->cursors.size())
        index = 0;
    if (index >= cursors_.size() || !cursors_[index])
        return;
    const QImage& picture = *cursors_[index];
    const CursorTrack::Shape& shape = track_->cursors[index];
    const double width = frame_.width() * shape.width / std::max(track_->areaWidth, 1.0) * level * style_.cursorScale;
    const double height = width * shape.height / std::max(shape.width, 1.0);
    if (!(width > 0 && height > 0))
        return;
    const QPointF tip = mapPoint(*at, zoom);
    painter.drawImage(QRectF(tip.x() - width * shape.hotX, tip.y() - height * shape.hotY, width, height), picture);
}

void Scene::drawCaption(QPainter& painter, double time) const
{
    const auto line = std::ranges::find_if(captions_, [&](const CaptionLine& each) {
        return each.start <= time && time < each.end;
    });
    if (line == captions_.end())
        return;
    const std::optional<QImage> box = captionPicture(line->text);
    if (!box)
        return;
    const double x = (canvas_.width() - box->width()) / 2.0;
    const double y = style_.captionPlace == StudioStyle::CaptionPlace::top
                         ? canvas_.height() * 0.06
                         : canvas_.height() * 0.94 - box->height();
    painter.drawImage(QPointF(x, y), *box);
}

} // namespace tarnwick::StudioRender
