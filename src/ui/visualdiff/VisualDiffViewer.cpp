#include "ui/visualdiff/VisualDiffViewer.h"

#include "core/theme/ThemeRoles.h"
#include "ui/kit/ThemeSlider.h"
#include "ui/visualdiff/VisualDiffCards.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tarnwick {

using Mode = VisualDiffSheet::Mode;

VisualDiffViewer::VisualDiffViewer(VisualDiff::SheetState& state, QWidget* parent)
    : QWidget(parent)
    , state_(state)
    , slider_(new ThemeSlider({[this] { return state_.opacity; },
                               [this](double value) {
                                   state_.opacity = value;
                                   state_.touch();
                               }},
                              0, 1, std::nullopt, ThemeSlider::Marks::none(), [](bool) {}, std::nullopt, this))
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    connect(&state_, &VisualDiff::SheetState::changed, this, &VisualDiffViewer::follow);
    follow();
}

QRectF VisualDiffViewer::fitted(const QSizeF& picture, const QRectF& cell)
{
    if (picture.isEmpty() || cell.isEmpty())
        return {};
    const QSizeF size = picture.scaled(cell.size(), Qt::KeepAspectRatio);
    return QRectF(cell.center() - QPointF(size.width() / 2, size.height() / 2), size);
}

QRectF VisualDiffViewer::cell(int index) const
{
    if (state_.mode != Mode::sideBySide)
        return rect();
    const double half = (width() - kGap) / 2.0;
    return QRectF(index == 0 ? 0 : half + kGap, 0, half, height());
}

QRectF VisualDiffViewer::firstRect() const
{
    if (!state_.imageA || state_.mode == Mode::heat)
        return {};
    return fitted(state_.imageA->size(), cell(0));
}

QRectF VisualDiffViewer::secondRect() const
{
    if (!state_.imageB)
        return {};
    return fitted(state_.imageB->size(), cell(1));
}

double VisualDiffViewer::dividerX() const
{
    return width() * state_.swipe;
}

const QPixmap& VisualDiffViewer::scaled(Scaled& cache, const QImage& image, const QRectF& target)
{
    const QSize size = (target.size() * devicePixelRatioF()).toSize();
    if (cache.key != image.cacheKey() || cache.size != size) {
        cache = {image.cacheKey(), size,
                 QPixmap::fromImage(image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation))};
        cache.pixmap.setDevicePixelRatio(devicePixelRatioF());
    }
    return cache.pixmap;
}

void VisualDiffViewer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    VisualDiffCards::paint(painter, rect(), Theme::pane(), true);
    const QRectF first = firstRect(), second = secondRect();
    const auto draw = [&](Scaled& cache, const std::optional<QImage>& image, const QRectF& target) {
        if (image && !target.isEmpty())
            painter.drawPixmap(target.topLeft(), scaled(cache, *image, target));
    };
    switch (state_.mode) {
    case Mode::sideBySide:
        draw(first_, state_.imageA, first);
        draw(second_, state_.imageB, second);
        break;
    case Mode::swipe: {
        draw(first_, state_.imageA, first);
        painter.save();
        painter.setClipRect(QRectF(0, 0, dividerX(), height()));
        draw(second_, state_.imageB, second);
        painter.restore();
        painter.fillRect(QRectF(dividerX(), 0, kDivider, height()), Theme::accent());
        break;
    }
    case Mode::overlay:
        draw(first_, state_.imageA, first);
        painter.setOpacity(std::clamp(state_.opacity, 0.0, 1.0));
        draw(second_, state_.imageB, second);
        break;
    case Mode::heat:
        painter.setOpacity(kHeatUnder);
        draw(second_, state_.imageB, second);
        painter.setOpacity(1);
        if (state_.heat)
            draw(heat_, state_.heat, fitted(state_.heat->size(), rect()));
        break;
    }
}

void VisualDiffViewer::swipeTo(double x)
{
    if (state_.mode != Mode::swipe)
        return;
    const double share = x / width();
    state_.swipe = std::isnan(share) ? 0 : std::clamp(share, 0.0, 1.0);
    state_.touch();
}

void VisualDiffViewer::mousePressEvent(QMouseEvent* event)
{
    if (state_.mode != Mode::swipe) {
        QWidget::mousePressEvent(event);
        return;
    }
    swipeTo(event->position().x());
}

void VisualDiffViewer::mouseMoveEvent(QMouseEvent* event)
{
    if (state_.mode != Mode::swipe || !(event->buttons() & Qt::LeftButton)) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    swipeTo(event->position().x());
}

void VisualDiffViewer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int sliderWidth = std::max(0, std::min(kSliderWidth, width() - 2 * kSliderPadding));
    const int sliderHeight = slider_->sizeHint().height();
    slider_->setGeometry((width() - sliderWidth) / 2, height() - kSliderPadding - sliderHeight, sliderWidth,
                         sliderHeight);
}

void VisualDiffViewer::follow()
{
    slider_->setVisible(state_.mode == Mode::overlay);
    slider_->update();
    update();
}

} // namespace tarnwick
