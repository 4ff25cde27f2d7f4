/*
 * Draws a row of segments and turns a mouse release on one into a new choice. segment() works out
 * the geometry from the labels, symbols and font, and painting, size hint and hit test all rely on
 * it, so the three agree. The choice is read from the binding when painting and on a release; code
 * that changes it elsewhere has to call update().
 */
#include "ui/theme/SegmentedChoice.h"

#include "core/theme/ControlInk.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/Typography.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/kit/SheetButtonStyle.h"
#include "ui/strips/StripText.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace tarnwick {
namespace {

constexpr double kHeight = 22;
constexpr double kPadding = 10;
constexpr double kSymbolSize = 14;

QFont segmentFont() { return StripText::tracked(Typography::contentFont(11)); }

} // namespace

SegmentedChoice::SegmentedChoice(QStringList labels, Binding chosen, QWidget* parent)
    : QWidget(parent)
    , labels_(std::move(labels))
    , chosen_(std::move(chosen))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] {
        // segmentFont() is built anew on each call, so a new theme can change the text widths and
        // with them the size hint, not just the colours.
        updateGeometry();
        update();
    });
}

void SegmentedChoice::setLabels(const QStringList& labels)
{
    if (labels == labels_)
        return;
    labels_ = labels;
    updateGeometry();
    update();
}

void SegmentedChoice::setSymbols(const QStringList& symbols)
{
    symbols_ = symbols;
    updateGeometry();
    update();
}

// The symbol list may be shorter than the labels: a segment past its end gets an empty string and
// shows its label. The index must not be negative.
QString SegmentedChoice::symbolAt(int index) const { return index < symbols_.size() ? symbols_[index] : QString(); }

// Walks from the left, adding up widths. A label 30.2 wide gives 31 + 20 = 51, and a symbol
// segment after it spans 51 to 85, as 14 + 20 = 34. An index outside the labels gives an empty
// rectangle.
QRectF SegmentedChoice::segment(int index) const
{
    const QFontMetricsF metrics(segmentFont());
    double x = 0;
    for (int i = 0; i < labels_.size(); ++i) {
        const double content =
            symbolAt(i).isEmpty() ? std::ceil(metrics.horizontalAdvance(labels_[i])) : kSymbolSize;
        const double width = content + 2 * kPadding;
        if (i == index)
            return {x, 0, width, kHeight};
        x += width;
    }
    return {};
}

QSize SegmentedChoice::sizeHint() const
{
    // The right edge of the last segment is the total width. Without labels the index is -1 and
    // the width 0.
    const QRectF last = segment(int(labels_.size()) - 1);
    return {int(std::ceil(last.right())), int(kHeight)};
}

void SegmentedChoice::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        painter.setOpacity(0.4);
    const double radius = SheetButtonStyle::radius();
    const QRectF whole = QRectF(0, 0, sizeHint().width(), kHeight).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(Theme::controlOutline().resolve(), 1));
    painter.setBrush(Theme::elevated().resolve());
    painter.drawRoundedRect(whole, radius, radius);
    painter.setFont(segmentFont());
    const int chosen = chosen_.get();
    for (int i = 0; i < labels_.size(); ++i) {
        const QRectF box = segment(i);
        QColor ink = Theme::text().resolve();
        if (i == chosen) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(Theme::accent());
            // The fill sits 2 inside its segment, so its radius shrinks by 2 to follow the outer
            // corner; a theme radius below 2 gives square corners, not a negative radius.
            painter.drawRoundedRect(box.adjusted(2, 2, -2, -2), std::max(0.0, radius - 2), std::max(0.0, radius - 2));
            ink = QColor::fromRgb(Theme::onAccentRGB());
        }
        if (const QString symbol = symbolAt(i); !symbol.isEmpty()) {
            const QRectF square(box.center() - QPointF(kSymbolSize / 2, kSymbolSize / 2), QSizeF(kSymbolSize, kSymbolSize));
            GlyphImage::paint(painter, square, symbol, ink, i == chosen);
            continue;
        }
        painter.setPen(ink);
        painter.drawText(box, Qt::AlignCenter, labels_[i]);
    }
}

void SegmentedChoice::mouseReleaseEvent(QMouseEvent* event)
{
    for (int i = 0; i < labels_.size(); ++i) {
        if (segment(i).contains(event->position()) && i != chosen_.get()) {
            // The loop ends right after the setter, which may itself have changed the labels being
            // walked. Releasing on the segment already chosen never gets here.
            chosen_.set(i);
            update();
            return;
        }
    }
}

} // namespace tarnwick
