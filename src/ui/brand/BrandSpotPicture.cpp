/*
 * Places a caption, a page picture and its spot rows by hand, without a layout, and paints the
 * picture with its markers. Both arrangements start from pictureRect(): markers are fractions of
 * it, and leader lines run from those markers to the rows. Rows, numbers and caption are child
 * widgets moved by place() on a resize. The picture, lines and markers are drawn by draw() into a
 * cached image, which paintEvent() blits until the size, pixel ratio or line colour changes.
 */
#include "ui/brand/BrandSpotPicture.h"

#include "core/files/FolderPaths.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/Typography.h"
#include "platform/text/Localization.h"
#include "ui/brand/BrandSpotRow.h"
#include "ui/kit/ThemeText.h"

#include <QHash>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

constexpr double kListShare = 0.54;
constexpr double kPictureShare = 0.42;
constexpr double kPictureTop = 26;
constexpr double kLeastHeight = 420;
constexpr int kStackSpacing = 14;
constexpr int kNumberWidth = 14;
constexpr int kNumberSpacing = 10;

} // namespace

// An unreadable text falls back to black, and fromRgb() drops any alpha, so the result is opaque.
QColor swatchColor(const QString& hex)
{
    return QColor::fromRgb(BrandPreview::rgb(hex).value_or(qRgb(0, 0, 0)));
}

QPointF BrandSpotGeometry::marker(QPointF unit) const
{
    return {picture.x() + picture.width() * unit.x(), picture.y() + picture.height() * unit.y()};
}

// For an area of 1000 by 420, a picture of 800 by 600 and three rows of 64: the rows start at x
// 540 and y (420 - 192) / 2 = 114, and the scale is the lesser of 390 / 600 = 0.65 and 420 / 800 =
// 0.525, giving a picture of 420 by 315. A small picture is enlarged by the same rule. An empty
// one keeps scale 0, which avoids dividing by zero, and an area under 30 high is held at 0 too.
BrandSpotGeometry BrandSpotGeometry::sideBySide(QSizeF area, QSize picture, int spots, double rowHeight)
{
    BrandSpotGeometry geometry;
    geometry.rowHeight = rowHeight;
    geometry.listLeft = kListShare * area.width();
    geometry.listTop = (area.height() - spots * rowHeight) * 0.5;
    if (picture.width() > 0 && picture.height() > 0)
        geometry.scale = std::max(0.0, std::min((area.height() - 30) / picture.height(),
                                                kPictureShare * area.width() / picture.width()));
    geometry.picture = QRectF(0, kPictureTop, picture.width() * geometry.scale, picture.height() * geometry.scale);
    return geometry;
}

// Five rows of 64 need 360 and get the least height, 420; six need 384 + 40 = 424, which leaves 20
// points above and below the centred rows.
double BrandSpotGeometry::sideBySideHeight(int spots, double rowHeight)
{
    return std::max(kLeastHeight, spots * rowHeight + 40);
}

BrandSpotPicture::BrandSpotPicture(const QUrl& file, QImage picture, QList<BrandPreview::Spot> spots, Layout layout,
                                   QWidget* parent)
    : QWidget(parent), picture_(std::move(picture)), spots_(std::move(spots)), layout_(layout)
{
    caption_ = new ThemeText({.size = 12,
                              .tracking = true,
                              .ink = [] { return Theme::textDim().resolve(); },
                              .elide = Qt::ElideMiddle},
                             displayName(file), this);
    for (qsizetype index = 0; index < spots_.size(); ++index) {
        rows_.append(new BrandSpotRow(spots_[index], this));
        if (layout_ == Layout::stacked) {
            auto* number = new ThemeText({.size = 11, .tracking = true, .ink = [] { return Theme::textDim().resolve(); }},
                                         localizedNumbers(u"%lld"_s, {index + 1}), this);
            number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            numbers_.append(number);
        }
    }
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // A layout gives no spare height to this widget: its height follows from its width through
    // heightForWidth().
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// The scale fits both the width and the height limit: 800 by 1200 in a width of 600 takes the
// lesser of 0.75 and 0.3 and becomes 240 by 360. Without a picture the rectangle is empty but
// keeps its top, so its bottom still tells place() and heightForWidth() where the rows begin.
QRectF BrandSpotPicture::stackedPicture(double width) const
{
    const double top = caption_->sizeHint().height() + kStackSpacing;
    if (picture_.isNull() || width <= 0)
        return QRectF(0, top, 0, 0);
    const double scale = std::min(width / picture_.width(), kStackedMostHeight / picture_.height());
    return QRectF(0, top, picture_.width() * scale, picture_.height() * scale);
}

QRectF BrandSpotPicture::pictureRect() const
{
    if (layout_ == Layout::stacked)
        return stackedPicture(width());
    return BrandSpotGeometry::sideBySide(size(), picture_.size(), int(spots_.size()), kRowHeight).picture;
}

// The list runs parallel to spots_: a spot without a point leaves an empty entry, so that an index
// still names the same spot and row.
QList<std::optional<QPointF>> BrandSpotPicture::markerCentres() const
{
    const QRectF area = pictureRect();
    QList<std::optional<QPointF>> centres;
    for (const BrandPreview::Spot& spot : spots_) {
        if (spot.point)
            centres.append(QPointF(area.x() + area.width() * spot.point->x(), area.y() + area.height() * spot.point->y()));
        else
            centres.append(std::nullopt);
    }
    return centres;
}

// Spots without a point are left out, so a line's place in this list is not its row's index;
// lineEnd() gets the spot's own index.
QList<std::pair<QPointF, QPointF>> BrandSpotPicture::leaderLines() const
{
    QList<std::pair<QPointF, QPointF>> lines;
    if (layout_ != Layout::sideBySide)
        return lines;
    const BrandSpotGeometry geometry =
        BrandSpotGeometry::sideBySide(size(), picture_.size(), int(spots_.size()), kRowHeight);
    const QList<std::optional<QPointF>> centres = markerCentres();
    for (int index = 0; index < centres.size(); ++index) {
        if (centres[index])
            lines.append({*centres[index], geometry.lineEnd(index)});
    }
    return lines;
}

int BrandSpotPicture::heightForWidth(int width) const
{
    if (layout_ == Layout::sideBySide)
        return int(std::ceil(BrandSpotGeometry::sideBySideHeight(int(spots_.size()), kRowHeight)));
    // This sum has to match the steps in place(), spacing and least row height included, or the
    // last rows would be cut off or leave a gap.
    double height = stackedPicture(width).bottom();
    for (const BrandSpotRow* row : rows_)
        height += kStackSpacing + std::max(row->sizeHint().height(), int(BrandSpotRow::kSwatchSide));
    return int(std::ceil(height));
}

QSize BrandSpotPicture::sizeHint() const
{
    return {600, heightForWidth(600)};
}

QSize BrandSpotPicture::minimumSizeHint() const
{
    return {240, heightForWidth(240)};
}

void BrandSpotPicture::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

void BrandSpotPicture::place()
{
    caption_->setGeometry(0, 0, width(), caption_->sizeHint().height());
    if (layout_ == Layout::sideBySide) {
        const BrandSpotGeometry geometry =
            BrandSpotGeometry::sideBySide(size(), picture_.size(), int(spots_.size()), kRowHeight);
        for (int index = 0; index < rows_.size(); ++index)
            rows_[index]->setGeometry(int(std::round(geometry.listLeft)), int(std::round(geometry.rowTop(index))),
                                      int(width() - geometry.listLeft), rows_[index]->sizeHint().height());
        // Returning here also keeps the loop below from indexing numbers_, which stays empty in
        // this arrangement.
        return;
    }
    double top = stackedPicture(width()).bottom();
    for (int index = 0; index < rows_.size(); ++index) {
        const int height = std::max(rows_[index]->sizeHint().height(), int(BrandSpotRow::kSwatchSide));
        top += kStackSpacing;
        numbers_[index]->setGeometry(0, int(top), kNumberWidth, int(BrandSpotRow::kSwatchSide));
        rows_[index]->setGeometry(kNumberWidth + kNumberSpacing, int(top), width() - kNumberWidth - kNumberSpacing,
                                  height);
        top += height;
    }
}

QRect BrandSpotPicture::drawnPixels(qreal pixelRatio) const
{
    QRectF covered = pictureRect();
    // A ring's rim reaches a point and a half past the marker's side.
    const double reach = kMarkerSide / 2 + 2;
    for (const std::optional<QPointF>& centre : markerCentres()) {
        if (centre)
            covered |= QRectF(*centre - QPointF(reach, reach), QSizeF(2 * reach, 2 * reach));
    }
    // The widening holds half the 1 point pen and its soft edge, and gives a level line some
    // height.
    for (const auto& [from, to] : leaderLines())
        covered |= QRectF(from, to).normalized().adjusted(-1, -1, 1, 1);
    const QRectF pixels(covered.topLeft() * pixelRatio, covered.size() * pixelRatio);
    // A QRect built from two points includes its last pixel, hence the - 1: a right edge at 20.4
    // rounds up to 21, and the last pixel is 20.
    const QRect whole(QPoint(int(std::floor(pixels.left())), int(std::floor(pixels.top()))),
                      QPoint(int(std::ceil(pixels.right())) - 1, int(std::ceil(pixels.bottom())) - 1));
    return whole & QRect(QPoint(0, 0), (QSizeF(size()) * pixelRatio).toSize());
}

void BrandSpotPicture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const Made wanted{size(), devicePixelRatioF(), Theme::textDim().resolve().rgba()};
    // A default Made has an invalid size and ratio 0, so the first paint draws. The picture, spots
    // and arrangement are set in the constructor and are not in the key; if one became changeable,
    // it would have to reset made_ or join the key, or the old drawing would stay.
    if (!(made_ == wanted)) {
        drawnAt_ = drawnPixels(wanted.pixelRatio);
        drawn_ = QImage(drawnAt_.size(), QImage::Format_ARGB32_Premultiplied);
        drawn_.setDevicePixelRatio(wanted.pixelRatio);
        drawn_.fill(Qt::transparent);
        // Nothing to cover gives an empty rectangle and so a null image, which a painter cannot
        // draw on.
        if (!drawn_.isNull()) {
            QPainter drawing(&drawn_);
            // A shift by whole pixels: the drawing is the one made in place.
            drawing.translate(-QPointF(drawnAt_.topLeft()) / wanted.pixelRatio);
            draw(drawing, wanted.pixelRatio);
        }
        made_ = wanted;
    }
    if (!drawn_.isNull())
        painter.drawImage(QPointF(drawnAt_.topLeft()) / wanted.pixelRatio, drawn_);
}

namespace {

// The side-by-side layout's marker, a white ring on a soft dark rim that
// keeps it seen on white, drawn once for each pixel ratio: stroking the
// twelve ellipses of six markers cost a first paint more than scaling
// the page picture. The ring is centred on the image's middle, a pixel
// corner.
const QImage& ringMarker(qreal pixelRatio)
{
    // The returned reference points into the hash, and a later insert may move its values, so a
    // caller must be done with it before asking for another ratio.
    static QHash<qreal, QImage> made;
    const auto found = made.constFind(pixelRatio);
    if (found != made.constEnd())
        return *found;
    // Twice a whole number keeps the side even, which puts the middle on a pixel corner: at ratio
    // 1.25, 11 * 1.25 = 13.75 rounds up to 14 and the side is 28.
    const int side = 2 * int(std::ceil((BrandSpotPicture::kMarkerSide / 2 + 2) * pixelRatio));
    QImage ring(side, side, QImage::Format_ARGB32_Premultiplied);
    ring.setDevicePixelRatio(pixelRatio);
    ring.fill(Qt::transparent);
    QPainter painter(&ring);
    painter.setRenderHint(QPainter::Antialiasing);
    const double middle = side / 2.0 / pixelRatio;
    const double half = BrandSpotPicture::kMarkerSide / 2;
    // The radius is 9 - 1 = 8, so the white pen of 2 covers 7 to 9 and the dark pen of 3, drawn
    // first, shows from 6.5 to 9.5 on either side of it.
    const QRectF circle = QRectF(middle - half, middle - half, 2 * half, 2 * half).adjusted(1, 1, -1, -1);
    painter.setPen(QPen(QColor(0, 0, 0, 89), 3));
    painter.drawEllipse(circle);
    painter.setPen(QPen(Qt::white, 2));
    painter.drawEllipse(circle);
    painter.end();
    return *made.insert(pixelRatio, ring);
}

} // namespace

void BrandSpotPicture::draw(QPainter& painter, qreal pixelRatio) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF area = pictureRect();
    if (!picture_.isNull())
        painter.drawImage(area, picture_);
    const QList<std::optional<QPointF>> centres = markerCentres();
    const QRectF marker(-kMarkerSide / 2, -kMarkerSide / 2, kMarkerSide, kMarkerSide);
    if (layout_ == Layout::sideBySide) {
        QColor line = Theme::textDim().resolve();
        line.setAlphaF(line.alphaF() * 0.8f);
        painter.setPen(QPen(line, 1));
        for (const auto& [from, to] : leaderLines())
            painter.drawLine(from, to);
        const QImage& ring = ringMarker(pixelRatio);
        // On whole device pixels (the layer lies on them too), so the ring
        // is copied, not resampled: at most half a pixel from its centre.
        for (const std::optional<QPointF>& centre : centres) {
            if (!centre)
                continue;
            // Worked in device pixels, the unit of the ring's width: at ratio 1.5 the ring is 34
            // wide, so a centre at x 100.3 gives 150.45 - 17 = 133.45, drawn at pixel 133. The
            // division turns it back into points for the painter.
            const QPointF corner = *centre * pixelRatio - QPointF(ring.width(), ring.height()) / 2;
            painter.drawImage(QPointF(std::round(corner.x()), std::round(corner.y())) / pixelRatio, ring);
        }
        return;
    }
    painter.setFont(Typography::contentFont(10, QFont::Bold));
    // Numbers come from the spot's index, so skipped spots leave gaps: if the second of three has
    // no point, the markers read 1 and 3, as their rows do.
    for (int index = 0; index < centres.size(); ++index) {
        if (!centres[index])
            continue;
        const QRectF circle = marker.translated(*centres[index]);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 140));
        painter.drawEllipse(circle);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Qt::white, 1.5));
        // Inset by half the pen, so the outline's outer edge meets the filled disc's. The number
        // below is drawn with the same white pen.
        painter.drawEllipse(circle.adjusted(0.75, 0.75, -0.75, -0.75));
        painter.drawText(circle, Qt::AlignCenter, localizedNumbers(u"%lld"_s, {index + 1}));
    }
}

} // namespace tarnwick
