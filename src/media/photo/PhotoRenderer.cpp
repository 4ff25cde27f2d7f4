#include "media/photo/PhotoRenderer.h"

#include "media/photo/AnnotationRenderer.h"
#include "media/photo/PhotoLayers.h"
#include "media/photo/PhotoPixels.h"

#include <QPainter>
#include <QTransform>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <future>
#include <numbers>
#include <system_error>
#include <vector>

namespace tarnwick::PhotoRenderer {
namespace {

// The size after flips, turns and straightening, before the crop.
QSize geometrySize(const PhotoEdit& edit, QSize size)
{
    if (edit.clockwiseQuarterTurns() % 2 == 1)
        size.transpose();
    if (edit.straighten != 0) {
        const QSizeF straight = straightenedSize(size.width(), size.height(),
                                                 std::abs(edit.straighten) * std::numbers::pi / 180);
        size = QSize(int(straight.width()), int(straight.height()));
    }
    return size;
}

// Whether the working pictures of a source of `size` fit `budget`: the
// source at 16 bits and its turned copy, then the canvas four times in
// float: the picture, an adjustment's second picture (a blur's reduced
// copies take half a canvas more at most), and, drawn beside them, a placed
// layer with its 16-bit drawing on its way. Asked before the first is made.
bool withinBudget(const PhotoEdit& edit, QSize size, qint64 budget)
{
    const QSize canvas = outputSize(edit, size.width(), size.height());
    const double bytes =
        double(size.width()) * size.height() * 8 * 2 + double(canvas.width()) * canvas.height() * 16 * 4;
    return bytes <= double(budget) && !canvas.isEmpty();
}

// Geometry, crop, adjustments, layers and annotations on a 16-bit source
// at `scale` rendered pixels a canvas pixel.
std::optional<QImage> edited(const PhotoEdit& edit, const QImage& wide, const PhotoAssets& assets, double scale,
                             bool sixteenBit)
{
    const QImage turned = applyGeometry(edit, wide);
    const QRect crop = cropRect(edit, turned.size());
    // The layers need nothing of the photo's pixels: they are drawn (their
    // text shaped and filled by one thread) while the pixels are adjusted.
    std::future<std::vector<PlacedLayer>> layers;
    if (!edit.layers.empty()) {
        try {
            layers = std::async(std::launch::async, [&] { return placedLayers(edit, crop.size(), assets, scale); });
        } catch (const std::system_error&) {
            // Out of threads: they are drawn afterwards.
        }
    }
    QImage work = adjustedLight(crop == turned.rect() ? turned : turned.copy(crop), edit, scale);
    if (work.isNull())
        return std::nullopt;
    const std::vector<PlacedLayer> placed = layers.valid() ? layers.get() : placedLayers(edit, crop.size(), assets, scale);
    QImage bitmap = PhotoPixels::fromLinear(composite(edit, std::move(work), placed, assets), sixteenBit);
    if (bitmap.isNull())
        return std::nullopt;
    if (!edit.annotations.empty()) {
        QPainter painter(&bitmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(scale, scale);
        AnnotationRenderer::draw(edit.annotations, painter);
    }
    return bitmap;
}

} // namespace

std::pair<QImage, double> downscaled(const QImage& image, int maxSide)
{
    const double s = double(maxSide) / std::max(image.width(), image.height());
    if (!(s < 1))
        return {image, 1};
    const QImage source = image.format() == QImage::Format_RGBA32FPx4 ? image : PhotoPixels::toLinear(image);
    const QSize size(std::max(1, int(std::lround(source.width() * s))), std::max(1, int(std::lround(source.height() * s))));
    QImage scaled(size, QImage::Format_RGBA32FPx4);
    const cv::Mat from = PhotoPixels::mat(source);
    cv::Mat to = PhotoPixels::mat(scaled);
    cv::resize(from, to, to.size(), 0, 0, cv::INTER_LANCZOS4);
    return {scaled, s};
}

QSizeF straightenedSize(double width, double height, double angle)
{
    if (!(angle > 0) || !(width > 0) || !(height > 0))
        return {width, height};
    const double s = std::sin(angle);
    const double c = std::cos(angle);
    const double k = std::min(width / (width * c + height * s), height / (width * s + height * c));
    return {std::floor(width * k), std::floor(height * k)};
}

QImage applyGeometry(const PhotoEdit& edit, const QImage& image)
{
    QImage turned = image;
    if (edit.flipH || edit.flipV)
        turned = turned.mirrored(edit.flipH, edit.flipV);
    if (const int quarters = edit.clockwiseQuarterTurns(); quarters != 0)
        turned = turned.transformed(QTransform().rotate(90.0 * quarters));
    if (edit.straighten == 0)
        return turned;
    const QSize size = geometrySize(edit, image.size());
    QImage straight(size, turned.format());
    straight.fill(Qt::transparent);
    QPainter painter(&straight);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // Turned about the picture's centre, clockwise for a positive angle,
    // and cut to the largest upright rectangle inside.
    painter.translate(size.width() / 2.0, size.height() / 2.0);
    painter.rotate(edit.straighten);
    painter.translate(-turned.width() / 2.0, -turned.height() / 2.0);
    painter.drawImage(0, 0, turned);
    painter.end();
    return straight;
}

QRect cropRect(const PhotoEdit& edit, QSize size)
{
    const QRect whole(QPoint(0, 0), size);
    if (!edit.crop)
        return whole;
    const PhotoRect& crop = *edit.crop;
    const int left = int(std::floor(crop.x * size.width()));
    const int top = int(std::floor(crop.y * size.height()));
    const int right = int(std::ceil((crop.x + crop.width) * size.width()));
    const int bottom = int(std::ceil((crop.y + crop.height) * size.height()));
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)).intersected(whole);
}

QSize outputSize(const PhotoEdit& edit, int sourceWidth, int sourceHeight)
{
    return cropRect(edit, geometrySize(edit, QSize(sourceWidth, sourceHeight))).size();
}

std::vector<double> histogram(const QImage& bitmap)
{
    if (bitmap.isNull())
        return {};
    const int w = std::min(bitmap.width(), 256);
    const int h = std::max(1, (w * bitmap.height()) / std::max(bitmap.width(), 1));
    QImage small(w, h, QImage::Format_RGBA8888_Premultiplied);
    if (small.isNull())
        return {};
    small.fill(Qt::transparent);
    QPainter painter(&small);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(0, 0, w, h), bitmap);
    painter.end();
    std::vector<double> bins(256, 0);
    for (int y = 0; y < h; ++y) {
        const uchar* row = small.constScanLine(y);
        for (int x = 0; x < w; ++x) {
            const uchar* pixel = row + 4 * x;
            const double luma = 0.0722 * pixel[2] + (0.7152 * pixel[1] + 0.2126 * pixel[0]);
            bins[std::min(size_t(luma), size_t(255))] += 1;
        }
    }
    const double most = std::max(1.0, *std::max_element(bins.begin(), bins.end()));
    for (double& bin : bins)
        bin /= most;
    return bins;
}

std::optional<QImage> render(const PhotoEdit& edit, const QImage& source, const PhotoAssets& assets,
                             const std::optional<QColorSpace>& colorSpace, bool sixteenBit, qint64 budget)
{
    if (source.isNull() || !withinBudget(edit, source.size(), budget))
        return std::nullopt;
    std::optional<QImage> bitmap = edited(edit, PhotoPixels::wide(source), assets, 1, sixteenBit);
    if (!bitmap)
        return std::nullopt;
    if (edit.longSide && *edit.longSide >= 1 && *edit.longSide < std::max(bitmap->width(), bitmap->height())) {
        const QImage small =
            PhotoPixels::fromLinear(downscaled(PhotoPixels::toLinear(*bitmap), int(*edit.longSide)).first, sixteenBit);
        if (!small.isNull())
            bitmap = small;
    }
    if (colorSpace && colorSpace->isValid() && *colorSpace != QColorSpace(QColorSpace::SRgb))
        bitmap->convertToColorSpace(*colorSpace);
    return bitmap;
}

std::optional<QImage> preview(const PhotoEdit& edit, const QImage& source, const PhotoAssets& assets, int maxSide,
                              qint64 budget)
{
    if (source.isNull())
        return std::nullopt;
    const double scale = std::min(1.0, double(maxSide) / std::max(source.width(), source.height()));
    if (scale >= 1)
        return withinBudget(edit, source.size(), budget) ? edited(edit, PhotoPixels::wide(source), assets, 1, false)
                                                         : std::nullopt;
    const QSize size(std::max(1, int(std::lround(source.width() * scale))),
                     std::max(1, int(std::lround(source.height() * scale))));
    if (!withinBudget(edit, size, budget))
        return std::nullopt;
    // Scaled before anything else, in the source's own values and format
    // by Qt's smooth scaling: the full picture is never widened or held in
    // float.
    return previewAtScale(edit, source.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), assets, scale,
                          budget);
}

std::optional<QImage> previewAtScale(const PhotoEdit& edit, const QImage& small, const PhotoAssets& assets,
                                     double scale, qint64 budget)
{
    if (small.isNull() || !withinBudget(edit, small.size(), budget))
        return std::nullopt;
    // Without a turn or a flip the small picture goes into light as it is,
    // with no widened copy on the way.
    const bool upright =
        !edit.flipH && !edit.flipV && edit.clockwiseQuarterTurns() == 0 && edit.straighten == 0;
    return edited(edit, upright ? small : PhotoPixels::wide(small), assets, scale, false);
}

ImageFormat saveFormat(const QUrl& url)
{
    const std::optional<ImageFormat> format = ImageFormat::fromURL(url);
    if (format == ImageFormat::jpeg || format == ImageFormat::png || format == ImageFormat::tiff)
        return *format;
    const QString ext = url.fileName().section(u'.', -1).toLower();
    return ext == u"heic" || ext == u"heif" ? ImageFormat::jpeg : ImageFormat::png;
}

bool hasTransparency(const PhotoEdit& edit)
{
    return !edit.backgroundVisible || edit.backgroundMaskID.has_value();
}

} // namespace tarnwick::PhotoRenderer
