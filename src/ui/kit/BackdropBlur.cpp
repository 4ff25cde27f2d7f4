#include "ui/kit/BackdropBlur.h"

#include "ui/kit/SeparableBlur.h"

#include <QLinearGradient>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace tarnwick {
namespace {

// Luminance weights of the saturation matrix.
constexpr double kRed = 0.2126;
constexpr double kGreen = 0.7152;
constexpr double kBlue = 0.0722;

// The blur works on a picture one step smaller for every kPixelsPerStep
// pixels of its standard deviation, at most kLargestStep times.
constexpr double kPixelsPerStep = 4;
constexpr double kLargestStep = 4;

int channel(double value) { return std::clamp(int(std::lround(value)), 0, 255); }

// The blurred capture with its edges normalised and its colours saturated,
// opaque. The capture was opaque, so a pixel's alpha after the blur is the
// share of its kernel that fell inside the picture: dividing by it gives
// the mean over the inside alone, as if the picture went on beyond its
// edges with what is nearest.
QImage normalised(const QImage& blurred, double saturation)
{
    QImage result(blurred.size(), QImage::Format_ARGB32_Premultiplied);
    const bool saturates = saturation != 1.0;
    for (int y = 0; y < blurred.height(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(blurred.constScanLine(y));
        auto* to = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < blurred.width(); ++x) {
            const QRgb pixel = from[x];
            const int alpha = qAlpha(pixel);
            if (alpha == 0) {
                to[x] = qRgba(0, 0, 0, 255);
                continue;
            }
            double red = qRed(pixel) * 255.0 / alpha;
            double green = qGreen(pixel) * 255.0 / alpha;
            double blue = qBlue(pixel) * 255.0 / alpha;
            if (saturates) {
                const double luma = kRed * red + kGreen * green + kBlue * blue;
                red = luma + saturation * (red - luma);
                green = luma + saturation * (green - luma);
                blue = luma + saturation * (blue - luma);
            }
            to[x] = qRgba(channel(red), channel(green), channel(blue), 255);
        }
    }
    return result;
}

} // namespace

BackdropBlur::BackdropBlur(double radius, double saturation, QWidget* parent)
    : QWidget(parent), radius_(radius), saturation_(saturation)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    scheduleFilter();
}

void BackdropBlur::update(double radius, std::optional<HorizontalEdge> fade, double saturation)
{
    bool refilters = false;
    if (!(radius == radius_)) {
        radius_ = radius;
        refilters = true;
    }
    if (fade != fade_) {
        fade_ = fade;
        scheduleMask();
    }
    if (!(saturation == saturation_)) {
        saturation_ = saturation;
        refilters = true;
    }
    if (refilters)
        scheduleFilter();
}

void BackdropBlur::backdropChanged() { scheduleFilter(); }

void BackdropBlur::setCapturing(bool capturing)
{
    if (capturing == capturing_)
        return;
    capturing_ = capturing;
    if (capturing_) {
        scheduleFilter();
    } else {
        filtered_ = {};
        picture_ = {};
    }
}

void BackdropBlur::scheduleFilter()
{
    if (filterPending_)
        return;
    filterPending_ = true;
    QTimer::singleShot(0, this, [this] {
        if (filterPending_)
            refilter();
    });
}

void BackdropBlur::scheduleMask()
{
    if (maskPending_)
        return;
    maskPending_ = true;
    QTimer::singleShot(0, this, [this] {
        if (maskPending_)
            applyMask();
    });
}

QImage BackdropBlur::capture(double scale) const
{
    QImage image(QSize(int(std::ceil(width() * scale)), int(std::ceil(height() * scale))),
                 QImage::Format_ARGB32_Premultiplied);
    const QWidget* top = window();
    image.fill(top->palette().color(top->backgroundRole()));

    // The ancestors from the window down, each drawn without its children
    // and then with those of its children stacked beneath the next one.
    QList<QWidget*> chain;
    for (QWidget* ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        chain.prepend(ancestor);
        if (ancestor->isWindow())
            break;
    }
    QPainter painter(&image);
    painter.scale(scale, scale);
    const QPoint origin = mapToGlobal(QPoint(0, 0));
    const auto draw = [&](QWidget& widget, QWidget::RenderFlags flags) {
        const QRect area = QRect(widget.mapFromGlobal(origin), size()) & widget.rect();
        if (area.isEmpty())
            return;
        widget.render(&painter, mapFromGlobal(widget.mapToGlobal(area.topLeft())), QRegion(area), flags);
    };
    for (qsizetype level = 0; level < chain.size(); ++level) {
        QWidget& ancestor = *chain[level];
        const QObject* above = level + 1 < chain.size() ? chain[level + 1] : static_cast<const QObject*>(this);
        draw(ancestor, ancestor.isWindow() ? QWidget::DrawWindowBackground : QWidget::RenderFlags());
        for (QObject* object : ancestor.children()) {
            if (object == above)
                break;
            auto* child = qobject_cast<QWidget*>(object);
            if (child && !child->isWindow() && child->isVisible())
                draw(*child, QWidget::DrawChildren);
        }
    }
    return image;
}

void BackdropBlur::refilter()
{
    filterPending_ = false;
    if (!capturing_ || !isVisible() || width() <= 0 || height() <= 0)
        return;
    const double ratio = devicePixelRatioF();
    const double sigma = std::isfinite(radius_) ? std::max(0.0, radius_ * ratio) : 0;
    // A wide blur keeps no detail a few of its own pixels across, so it
    // works on a picture up to four times smaller and is scaled back up.
    const double step = std::clamp(std::floor(sigma / kPixelsPerStep), 1.0, kLargestStep);
    const QImage soft = normalised(SeparableBlur::blurred(capture(ratio / step), sigma / step),
                                   std::isfinite(saturation_) ? saturation_ : 1);
    const QSize pixels(int(std::ceil(width() * ratio)), int(std::ceil(height() * ratio)));
    filtered_ = soft.size() == pixels ? soft : soft.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    filtered_.setDevicePixelRatio(ratio);
    ++filterRuns_;
    picture_ = masked(filtered_);
    QWidget::update();
}

void BackdropBlur::applyMask()
{
    maskPending_ = false;
    ++maskRuns_;
    picture_ = masked(filtered_);
    QWidget::update();
}

QImage BackdropBlur::masked(const QImage& filtered) const
{
    if (!fade_ || filtered.isNull())
        return filtered;
    // Always made from the filtered picture, so an edge swapped or taken
    // off leaves nothing of the one before.
    QImage picture = filtered;
    picture.setDevicePixelRatio(1);
    const QRectF area(0, 0, picture.width(), picture.height());
    const bool fromLeft = (*fade_ == HorizontalEdge::leading) != isRightToLeft();
    QLinearGradient mask(fromLeft ? area.left() : area.right(), 0, fromLeft ? area.right() : area.left(), 0);
    mask.setColorAt(0, Qt::black);
    mask.setColorAt(1, Qt::transparent);
    {
        QPainter painter(&picture);
        painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        painter.fillRect(area, mask);
    }
    picture.setDevicePixelRatio(filtered.devicePixelRatio());
    return picture;
}

void BackdropBlur::paintPicture(QPainter& painter) const
{
    if (!picture_.isNull())
        painter.drawImage(QRectF(rect()), picture_);
}

void BackdropBlur::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintPicture(painter);
}

void BackdropBlur::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    scheduleFilter();
}

void BackdropBlur::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    scheduleFilter();
}

void BackdropBlur::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    scheduleFilter();
}

} // namespace tarnwick
