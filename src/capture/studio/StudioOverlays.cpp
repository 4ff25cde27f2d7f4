// The pictures a scene lays over its frames: marks, their motion and the
// camera bubble.
#include "capture/studio/StudioArrow.h"
#include "capture/studio/StudioBackdrop.h"
#include "capture/studio/StudioCanvas.h"
#include "capture/studio/StudioEase.h"
#include "capture/studio/StudioScene.h"
#include "capture/studio/StudioTextBox.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace tarnwick::StudioRender {

using namespace Qt::StringLiterals;

namespace {

// Keeps the centre of `rect` and takes only the new size, so scaled or fitted pictures grow and
// shrink about their middle.
QRectF centredOn(const QRectF& rect, QSizeF size)
{
    QRectF placed(QPointF(0, 0), size);
    placed.moveCenter(rect.center());
    return placed;
}

} // namespace

std::optional<QImage> Scene::textMarkPicture(const StudioMark& mark, double fontSize, const QRectF& rect) const
{
    // The width handed on never drops below four font sizes: at size 20 a rect 50 wide still gives
    // 80.
    return textBox(mark.text, {font_, fontSize, 0.5 * fontSize, std::max(rect.width(), 4 * fontSize),
                               studioColor(mark.color), Qt::white});
}

std::optional<StudioPicture> Scene::markPicture(const StudioMark& mark, const QRectF& rect, double zoomFactor,
                                                const QRectF& zoom) const
{
    // Marks grow with the zoom only up to double size, so a zoom of 3 draws them as a zoom of 2
    // does.
    const double growth = std::min(zoomFactor, 2.0);
    switch (mark.kind) {
    case StudioMark::Kind::text: {
        const double f = unit_ * 34 * mark.scale * growth;
        // Must come before the key, since casting an infinite or NaN width to qint64 is undefined.
        if (!std::isfinite(rect.width()))
            return std::nullopt;
        // Seventeen digits tell any two font sizes apart, while widths count in whole units, so
        // 200.2 and 200.9 share one picture. The free text stands last, where a '|' inside it
        // cannot be taken for a separator.
        const QString key = u"txt|"_s + QString::number(f, 'g', 17) + u'|' + QString::number(mark.color) + u'|' +
                            QString::number(qint64(rect.width())) + u'|' + mark.text;
        const std::optional<QImage> box = cachedText(key, [&] { return textMarkPicture(mark, f, rect); });
        if (!box)
            return std::nullopt;
        return StudioPicture{*box, centredOn(rect, box->size()), 1};
    }
    // Arrows ignore `rect`: both ends are mapped through the zoom on their own.
    case StudioMark::Kind::arrow:
        return arrowPicture(studioColor(mark.color), mapPoint({mark.x, mark.y}, zoom),
                            mapPoint({mark.x2, mark.y2}, zoom), unit_ * 9 * mark.scale * growth);
    case StudioMark::Kind::image: {
        // Written as a negation so that a NaN side is refused too.
        if (!mark.imagePath || !(rect.width() > 1 && rect.height() > 1))
            return std::nullopt;
        const std::optional<QImage> image = picture(*mark.imagePath);
        if (!image)
            return std::nullopt;
        // The smaller ratio fits the whole image: 800×400 in a 400×100 rect gives min(0.25, 0.5),
        // so it is drawn at 200×100.
        const double s = std::min(rect.height() / image->height(), rect.width() / image->width());
        return StudioPicture{*image, centredOn(rect, QSizeF(image->width() * s, image->height() * s)), 1};
    }
    case StudioMark::Kind::blur:
        break;
    }
    return std::nullopt;
}

StudioPicture Scene::applyMotion(StudioPicture picture, StudioMark::Motion motion, double progress) const
{
    const double e = smootherstep(progress);
    switch (motion) {
    // Returns before the fade below, so a mark without motion keeps its opacity whatever the
    // progress.
    case StudioMark::Motion::none:
        return picture;
    case StudioMark::Motion::fade:
        break;
    case StudioMark::Motion::pop: {
        // Runs from 0.6 to full size: at e = 0.5 the factor is 0.8, and a 200×100 picture is drawn
        // at 160×80.
        const double factor = 0.6 + 0.4 * e;
        picture.rect = centredOn(picture.rect, picture.rect.size() * factor);
        break;
    }
    case StudioMark::Motion::slide:
        // Rising into place: below is further down on the canvas.
        picture.rect.translate(0, 30 * unit_ * (1 - e));
        break;
    }
    return withOpacity(std::move(picture), e);
}

std::optional<StudioPicture> Scene::cameraBubble(const QImage& frame) const
{
    const int s = std::min(frame.width(), frame.height());
    if (s < 1 || bubble_.rect.width() >= kLargestCanvasSide)
        return std::nullopt;
    // The centred square of a mirrored frame is the mirrored centred
    // square, so the cut comes first and only the square is turned.
    const QImage upright = frame.format() == QImage::Format_ARGB32_Premultiplied || frame.format() == QImage::Format_RGB32
                               ? frame
                               : frame.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // A view of the square inside the frame's own pixels, not a copy.
    const QImage square(upright.constBits() + qsizetype((upright.height() - s) / 2) * upright.bytesPerLine() +
                            qsizetype((upright.width() - s) / 2) * 4,
                        s, s, upright.bytesPerLine(), upright.format());
    // At least one pixel, because scaling to a zero side would give a null face.
    const int side = std::max(1, int(std::lround(bubble_.rect.width())));
    // `upright` lives until the function returns, so the pixels `square` points into stay valid
    // while they are used.
    QImage face = square.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (style_.cameraMirror)
        face = face.mirrored(true, false);
    // The union of the bubble, rounded outward, and its shadow, so neither is clipped at the
    // image's edge.
    const QRect box = bubble_.rect.toAlignedRect().united(QRect(bubble_.shadowAt.toPoint(), bubble_.shadow.size()));
    QImage image(box.size(), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return std::nullopt;
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // From here on drawing uses canvas coordinates, with the box's corner landing on the image's
    // origin.
    painter.translate(-box.topLeft());
    painter.drawImage(bubble_.shadowAt, bubble_.shadow);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    QBrush brush(face);
    // A texture brush tiles from the origin, so the face is moved to the bubble and stretched over
    // what rounding took: a width of 100.4 has side 100 and scale 1.004.
    brush.setTransform(QTransform::fromTranslate(bubble_.rect.x(), bubble_.rect.y())
                           .scale(bubble_.rect.width() / side, bubble_.rect.height() / side));
    painter.setPen(Qt::NoPen);
    painter.setBrush(brush);
    painter.drawRoundedRect(bubble_.rect, bubble_.radius, bubble_.radius);
    // The painter has to let go of the image before it is moved out.
    painter.end();
    return StudioPicture{std::move(image), QRectF(box), 1};
}

} // namespace tarnwick::StudioRender
