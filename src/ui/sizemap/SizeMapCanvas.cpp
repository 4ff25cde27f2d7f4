#include "ui/sizemap/SizeMapCanvas.h"

#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/Typography.h"
#include "platform/text/Localization.h"
#include "ui/sizemap/SizeMapModel.h"
#include "ui/sizemap/SizeTilePainter.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace tarnwick {

SizeMapCanvas::SizeMapCanvas(SizeMapModel& model, bool inTab, NodeAction click, NodeAction doubleClick,
                             QWidget* parent)
    : QWidget(parent), model_(model), inTab_(inTab), click_(std::move(click)), doubleClick_(std::move(doubleClick))
{
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumSize(40, 40);
    for (const auto changed : {&SizeMapModel::revisionChanged, &SizeMapModel::zoomURLChanged,
                               &SizeMapModel::scanningChanged})
        connect(&model_, changed, this, [this] { update(); });
    // A mark that moves repaints the tiles it left and the tiles it reaches.
    for (const auto changed : {&SizeMapModel::hoveredChanged, &SizeMapModel::selectedChanged})
        connect(&model_, changed, this, [this] {
            const QRegion before = markedArea_;
            markedArea_ = area(markedTiles(model_.tiles(width(), height())));
            update(before.united(markedArea_));
        });
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] {
        ++themeGeneration_;
        update();
    });
}

QString SizeMapCanvas::emptyText() const
{
    if (!model_.tiles(width(), height()).isEmpty())
        return {};
    return localized(model_.scanning() ? QStringLiteral("Scanning…") : QStringLiteral("Nothing to show here"));
}

void SizeMapCanvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QList<SizeTile> tiles = model_.tiles(width(), height());
    if (tiles.isEmpty()) {
        painter.setFont(inTab_ ? Typography::contentFont(13, QFont::Medium) : Typography::font(13));
        painter.setPen(Theme::textDim().resolve());
        painter.drawText(rect(), Qt::AlignCenter, emptyText());
        return;
    }
    const std::shared_ptr<SizeNode> shown = model_.currentNode();
    const double ratio = devicePixelRatioF();
    const QString key = QStringLiteral("%1|%2|%3x%4@%5|%6")
                            .arg(model_.revision())
                            .arg(model_.zoomURL().toString())
                            .arg(width())
                            .arg(height())
                            .arg(ratio)
                            .arg(themeGeneration_);
    if (key != layerKey_ || layer_.isNull()) {
        // The image's memory is kept for the next size: a window being
        // resized paints a new size at every step, and fresh memory of
        // that size costs more than drawing into it.
        const QSize pixels = (QSizeF(size()) * ratio).toSize();
        layer_ = QImage();
        if (layerMemory_.width() < pixels.width() || layerMemory_.height() < pixels.height()
            || qint64(layerMemory_.width()) * layerMemory_.height() > 2 * qint64(pixels.width()) * pixels.height())
            layerMemory_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        layer_ = QImage(layerMemory_.bits(), pixels.width(), pixels.height(), layerMemory_.bytesPerLine(),
                        QImage::Format_ARGB32_Premultiplied);
        layer_.setDevicePixelRatio(ratio);
        layer_.fill(Qt::transparent);
        QPainter layer(&layer_);
        SizeTilePainter::paintTiles(layer, tiles, std::nullopt, std::nullopt, shown);
        layerKey_ = key;
    }
    painter.drawImage(QPointF(0, 0), layer_);

    const QList<SizeTile> marked = markedTiles(tiles);
    markedArea_ = area(marked);
    if (!marked.isEmpty())
        SizeTilePainter::paintTiles(painter, marked, model_.hovered(), model_.selected(), shown);
}

QList<SizeTile> SizeMapCanvas::markedTiles(const QList<SizeTile>& tiles) const
{
    // The marked tiles, and the tiles later in the list that lie on them,
    // so inner tiles stay on top of their folder's.
    const std::optional<QString>& hovered = model_.hovered();
    const std::optional<QUrl>& selected = model_.selected();
    QList<SizeTile> marked;
    QList<QRectF> under;
    for (const SizeTile& tile : tiles) {
        const bool marks = (hovered && *hovered == tile.id) || SizeTilePainter::isSelected(tile, selected);
        // Read through a const view: a non-const walk of the empty list
        // would allocate it for every tile.
        if (marks || std::ranges::any_of(std::as_const(under), [&](const QRectF& rect) { return rect.contains(tile.rect); }))
            marked.append(tile);
        if (marks)
            under.append(tile.rect);
    }
    return marked;
}

QRegion SizeMapCanvas::area(const QList<SizeTile>& tiles)
{
    // A pixel more all round: the shapes snap to the nearest pixel.
    QRegion covered;
    for (const SizeTile& tile : tiles)
        covered += tile.rect.toAlignedRect().adjusted(-1, -1, 1, 1);
    return covered;
}

void SizeMapCanvas::mouseMoveEvent(QMouseEvent* event)
{
    const std::optional<SizeTile> tile = model_.tile(event->position(), width(), height());
    model_.setHovered(tile ? std::optional(tile->id) : std::nullopt);
    QWidget::mouseMoveEvent(event);
}

void SizeMapCanvas::leaveEvent(QEvent* event)
{
    model_.setHovered(std::nullopt);
    QWidget::leaveEvent(event);
}

void SizeMapCanvas::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const std::optional<SizeTile> tile = model_.tile(event->position(), width(), height());
    if (!tile || !tile->node)
        return;
    lastClicked_ = tile->node;
    click_(tile->node);
}

void SizeMapCanvas::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Not passed on: QWidget would make it a second press, and a folder
    // clicked once would zoom twice.
    if (event->button() == Qt::LeftButton && lastClicked_)
        doubleClick_(lastClicked_);
}

} // namespace tarnwick
