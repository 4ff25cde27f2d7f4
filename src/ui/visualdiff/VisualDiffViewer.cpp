/*
 * Paints two pictures, or the second with a heat picture, as the sheet state's mode asks, and
 * turns presses and drags into a swipe share. The rectangles are worked out from the state and the
 * widget's size when asked for, so only the drawn pixmaps are kept. paintEvent() asks hidden()
 * what opaque pictures will cover, lays the card in the rest and then draws the pictures. hidden()
 * and the drawing must therefore agree for each mode, or a part of the widget is left unpainted.
 */
#include "ui/visualdiff/VisualDiffViewer.h"

#include "core/theme/ThemeNotifier.h"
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
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] {
        // card() compares only sizes, so a change of theme has to empty the pixmap to have it
        // drawn again.
        card_ = {};
        update();
    });
    follow();
}

QRectF VisualDiffViewer::fitted(const QSizeF& picture, const QRectF& cell)
{
    // An empty picture has no aspect ratio to keep. Otherwise small pictures grow as well as large
    // ones shrink: 200 × 100 in a 100 × 100 cell becomes 100 × 50 with its top at 25.
    if (picture.isEmpty() || cell.isEmpty())
        return {};
    const QSizeF size = picture.scaled(cell.size(), Qt::KeepAspectRatio);
    return QRectF(cell.center() - QPointF(size.width() / 2, size.height() / 2), size);
}

QRectF VisualDiffViewer::cell(int index) const
{
    if (state_.mode != Mode::sideBySide)
        return rect();
    // A width of 406 gives two cells of 200, the second starting at 206. Below 6 the half is
    // negative, and fitted() turns such a cell into an empty rectangle.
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

const QPixmap& VisualDiffViewer::card()
{
    // Drawn once per size and theme: an antialiased rounded fill and
    // outline cost more than the pictures themselves.
    const QSize size = (QSizeF(this->size()) * devicePixelRatioF()).toSize();
    // Sizes are compared in device pixels, so a move to a screen with another scale also redraws
    // the card: 300 × 200 at scale 2 needs 600 × 400.
    if (card_.size() != size) {
        card_ = QPixmap(size);
        // The ratio is set before the painter opens, so the card can be drawn in the widget's own
        // coordinates. The transparent fill is needed because a new pixmap's content is undefined.
        card_.setDevicePixelRatio(devicePixelRatioF());
        card_.fill(Qt::transparent);
        QPainter painter(&card_);
        VisualDiffCards::paint(painter, rect(), Theme::pane(), true);
    }
    return card_;
}

void VisualDiffViewer::paintCard(QPainter& painter, const QRegion& shown)
{
    // The rounded corners come from the drawn card; the straight rest is
    // an opaque fill with the outline's one-pixel lines on it, much cheaper
    // to lay down than blending the whole card.
    const QPixmap& shape = card();
    const double ratio = shape.devicePixelRatio();
    // Rounding up and adding 1 keeps the whole curve inside the corner square: a radius of 9.5
    // gives 11.
    const int corner = int(std::ceil(VisualDiffCards::radius())) + 1;
    const QRegion corners = QRegion(0, 0, corner, corner) + QRegion(width() - corner, 0, corner, corner)
                            + QRegion(0, height() - corner, corner, corner)
                            + QRegion(width() - corner, height() - corner, corner, corner);
    // The source rectangle is in the pixmap's device pixels, the target in the widget's: at scale
    // 2 a part 11 wide is read from 22 pixels.
    for (const QRect& part : shown & corners)
        painter.drawPixmap(QRectF(part), shape,
                           QRectF(part.x() * ratio, part.y() * ratio, part.width() * ratio, part.height() * ratio));
    const QRegion straight = shown - corners;
    const QColor fill = VisualDiffCards::fill(Theme::pane()), outline = VisualDiffCards::outline();
    const QRegion edges = QRegion(0, 0, width(), 1) + QRegion(0, height() - 1, width(), 1) + QRegion(0, 0, 1, height())
                          + QRegion(width() - 1, 0, 1, height());
    for (const QRect& part : straight)
        painter.fillRect(part, fill);
    // The edge lines go over the fill, so this loop must follow the one above; the corners already
    // carry their outline from the pixmap.
    for (const QRect& part : straight & edges)
        painter.fillRect(part, outline);
}

const QPixmap& VisualDiffViewer::scaled(Scaled& cache, const QImage& image, const QRectF& target)
{
    const QSize size = (target.size() * devicePixelRatioF()).toSize();
    // The cache key of a QImage changes with its content, so a replaced or edited picture is
    // noticed here and no one has to clear the cache.
    if (cache.key != image.cacheKey() || cache.size != size) {
        cache = {image.cacheKey(), size,
                 QPixmap::fromImage(image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation))};
        cache.pixmap.setDevicePixelRatio(devicePixelRatioF());
    }
    return cache.pixmap;
}

namespace {

bool opaque(const std::optional<QImage>& image)
{
    // This looks at the format, not the pixels: a picture with an alpha channel counts as
    // see-through even if it is fully opaque, which costs only some extra card painting.
    return image && !image->hasAlphaChannel();
}

// The whole pixels inside `area`.
QRect inner(const QRectF& area)
{
    if (area.isEmpty())
        return {};
    // Pixels covered in part blend with the card, so they are left out. From 10.4 to 20.6 the
    // whole pixels are 11 to 19; the -1 is there because the second QPoint is itself inside a
    // QRect.
    const int left = int(std::ceil(area.left())), top = int(std::ceil(area.top()));
    return QRect(QPoint(left, top), QPoint(int(std::floor(area.right())) - 1, int(std::floor(area.bottom())) - 1));
}

} // namespace

QRegion VisualDiffViewer::hidden() const
{
    const QRectF first = firstRect(), second = secondRect();
    const bool firstOpaque = opaque(state_.imageA), secondOpaque = opaque(state_.imageB);
    switch (state_.mode) {
    case Mode::sideBySide:
        return QRegion(firstOpaque ? inner(first) : QRect()) + QRegion(secondOpaque ? inner(second) : QRect());
    case Mode::swipe:
        // The shared area is covered wherever the divider stands, so the region does not depend on
        // the swipe.
        return firstOpaque && secondOpaque ? QRegion(inner(first & second)) : QRegion();
    case Mode::overlay:
        // Only the first picture counts, since the second is drawn at the state's opacity and may
        // let the card through.
        return firstOpaque ? QRegion(inner(first)) : QRegion();
    case Mode::heat:
        // The second picture is drawn at 45 % here, so the card under it has to be painted in
        // full.
        break;
    }
    return {};
}

void VisualDiffViewer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The card is filled only where no opaque picture will cover it: the
    // fill of the whole card was most of a frame's work.
    paintCard(painter, QRegion(rect()) - hidden());
    const QRectF first = firstRect(), second = secondRect();
    const auto draw = [&](Scaled& cache, const std::optional<QImage>& image, const QRectF& target) {
        // The pixmap already has the target's size, so it is placed by its corner and not
        // stretched again.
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
        // The clip ends exactly where the divider starts, so it must be lifted first or the
        // divider would be cut away.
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
        // The opacity would otherwise carry over and fade the heat picture too.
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
    // The NaN test stands before clamp, which would return NaN unchanged; a positive x over a
    // width of 0 is infinite and becomes 1.
    state_.swipe = std::isnan(share) ? 0 : std::clamp(share, 0.0, 1.0);
    state_.touch();
}

void VisualDiffViewer::mousePressEvent(QMouseEvent* event)
{
    if (state_.mode != Mode::swipe) {
        // The base class ignores the press, which lets it travel on to the parent widget.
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
    // A viewer 300 wide gets the full 220, starting at 40; one 200 wide gets 184, starting at 8;
    // under 16 the width stops at 0.
    const int sliderWidth = std::max(0, std::min(kSliderWidth, width() - 2 * kSliderPadding));
    const int sliderHeight = slider_->sizeHint().height();
    slider_->setGeometry((width() - sliderWidth) / 2, height() - kSliderPadding - sliderHeight, sliderWidth,
                         sliderHeight);
}

// No cached picture is dropped here, because scaled() compares key and size at the next paint.
void VisualDiffViewer::follow()
{
    slider_->setVisible(state_.mode == Mode::overlay);
    slider_->update();
    update();
}

} // namespace tarnwick
