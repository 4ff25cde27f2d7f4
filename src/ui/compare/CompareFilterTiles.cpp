/*
 * Lays out and paints a grid of tiles, each a count over a label, and reports which one is
 * pressed. setTiles stores the tiles, the selection and the shape, and painting, hit testing and
 * the preferred height are all worked out from that state. Two eased values hold the highlight's
 * column and row, and each change of theirs repaints the widget. A press changes nothing here: it
 * goes to the callback, and the highlight moves when setTiles is next called with the new
 * selection.
 */
#include "ui/compare/CompareFilterTiles.h"

#include "core/theme/Appearance.h"
#include "core/theme/Theme.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/Typography.h"
#include "ui/deck/DeckColors.h"
#include "ui/kit/EasedValue.h"
#include "ui/strips/StripText.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace tarnwick {

CompareFilterTiles::CompareFilterTiles(std::function<void(CompareEntry::Filter)> choose, QWidget* parent)
    : QWidget(parent), choose_(std::move(choose)), column_(new EasedValue(0, this)), row_(new EasedValue(0, this))
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setCursor(Qt::PointingHandCursor);
    connect(column_, &EasedValue::changed, this, qOverload<>(&QWidget::update));
    connect(row_, &EasedValue::changed, this, qOverload<>(&QWidget::update));
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, qOverload<>(&QWidget::update));
}

void CompareFilterTiles::setTiles(const QList<CompareSheetText::Tile>& tiles, CompareEntry::Filter selected,
                                  bool narrow, bool compact)
{
    // Must be worked out before the members are overwritten; it decides both whether the highlight
    // may slide and whether the layout has to ask for the height again.
    const bool reshaped = tiles.size() != tiles_.size() || narrow != narrow_ || compact != compact_;
    tiles_ = tiles;
    narrow_ = narrow;
    compact_ = compact;
    const int before = selected_;
    // Stays -1 when no tile has the filter, which leaves the highlight undrawn. Should two tiles
    // share a filter, the last one wins.
    selected_ = -1;
    for (int i = 0; i < tiles_.size(); ++i)
        if (tiles_[i].filter == selected)
            selected_ = i;
    if (selected_ >= 0) {
        // A new arrangement puts the highlight in place; a new choice moves it.
        const bool animated = before >= 0 && !reshaped && before != selected_;
        // The index becomes a grid position: with two columns, index 3 is column 1, row 1.
        const int columns = this->columns();
        column_->moveTo(selected_ % columns, std::chrono::milliseconds(kMoveMilliseconds), EasedValue::easeInOut(),
                        animated);
        row_->moveTo(selected_ / columns, std::chrono::milliseconds(kMoveMilliseconds), EasedValue::easeInOut(),
                     animated);
    }
    if (reshaped)
        updateGeometry();
    // Needed even when the highlight stays put, since counts and labels may have changed without
    // either eased value moving.
    update();
}

// At least 1, so the divisions by columns() hold with no tiles.
int CompareFilterTiles::columns() const { return narrow_ ? 2 : std::max<int>(1, int(tiles_.size())); }

// Rounds up, so a last row that is partly filled counts: 5 tiles in two columns give (5 + 1) / 2 =
// 3 rows.
int CompareFilterTiles::rows() const { return int((tiles_.size() + columns() - 1) / columns()); }

double CompareFilterTiles::tileHeight() const
{
    const double vertical = compact_ ? 10 : 14;
    return 2 * vertical + QFontMetricsF(Typography::contentFont(22, QFont::Medium)).height() + 6
           + QFontMetricsF(Typography::contentFont(12)).height();
}

int CompareFilterTiles::heightForWidth(int) const
{
    // The width is ignored because narrow_, not the width, decides the number of columns. An empty
    // grid still takes the height of one row.
    const int count = std::max(1, rows());
    return int(std::ceil(2 * kPadding + count * tileHeight() + (count - 1) * kSpacing));
}

QSize CompareFilterTiles::sizeHint() const { return {400, heightForWidth(400)}; }

QRectF CompareFilterTiles::cellRect(double column, double row, double width) const
{
    const int columns = this->columns();
    // What padding and gaps leave is shared equally: at width 400 with two columns, (400 - 10 - 4)
    // / 2 = 193, so column 1 starts at 5 + 197 = 202 and ends at 395. Column and row may be
    // fractions while the highlight slides.
    const double cell = (width - 2 * kPadding - (columns - 1) * kSpacing) / columns;
    return {kPadding + column * (cell + kSpacing), kPadding + row * (tileHeight() + kSpacing), cell, tileHeight()};
}

QRectF CompareFilterTiles::tileRect(int index) const
{
    return cellRect(index % columns(), index / columns(), width());
}

void CompareFilterTiles::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = Theme::radius(16);
    QPainterPath card;
    // The half-pixel inset keeps the one-pixel outline inside the widget.
    card.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    painter.fillPath(card, Theme::resolved().glass ? Theme::glassCard().resolve() : Theme::elevated().resolve());
    if (!Theme::isDark()) {
        painter.setPen(QPen(Theme::stroke().resolve(), 1));
        painter.drawPath(card);
    }
    const QColor text = Theme::text().resolve();
    const QColor pane = Theme::pane().resolve();
    // Painted before the texts so that they stay on top of it.
    if (selected_ >= 0) {
        QPainterPath highlight;
        const double tileRadius = Theme::radius(12);
        highlight.addRoundedRect(cellRect(column_->value(), row_->value(), width()), tileRadius, tileRadius);
        painter.fillPath(highlight, DeckColors::at(text, 0.92));
    }
    const QFont countFont = Typography::contentFont(22, QFont::Medium);
    const QFont labelFont = StripText::tracked(Typography::contentFont(12));
    // This padding and the 6 between count and label repeat the values in tileHeight(); change
    // them together or the texts no longer fit the tile.
    const double vertical = compact_ ? 10 : 14;
    for (int i = 0; i < tiles_.size(); ++i) {
        const QRectF tile = tileRect(i).adjusted(6, vertical, -6, -vertical);
        const bool selected = i == selected_;
        const double countHeight = QFontMetricsF(countFont).height();
        painter.setFont(countFont);
        painter.setPen(selected ? pane : DeckColors::at(text, 0.85));
        painter.drawText(QRectF(tile.left(), tile.top(), tile.width(), countHeight), Qt::AlignCenter,
                         QString::number(tiles_[i].count));
        painter.setFont(labelFont);
        painter.setPen(selected ? pane : Theme::textDim().resolve());
        const QRectF label(tile.left(), tile.top() + countHeight + 6, tile.width(), QFontMetricsF(labelFont).height());
        painter.drawText(label, Qt::AlignCenter,
                         QFontMetricsF(labelFont).elidedText(tiles_[i].label, Qt::ElideRight, label.width()));
    }
}

void CompareFilterTiles::mousePressEvent(QMouseEvent* event)
{
    // Gaps and padding belong to no tile, so a press there goes on to the base class.
    for (int i = 0; i < tiles_.size(); ++i) {
        if (tileRect(i).contains(event->position())) {
            choose_(tiles_[i].filter);
            return;
        }
    }
    QWidget::mousePressEvent(event);
}

} // namespace tarnwick
