/*
 * Paints a checkable button whose fill is mixed from two eased amounts, selection and hover, each
 * running between 0 and 1. Selection changes through setSelected, which flips the checked state at
 * once and starts the easing; every change of an amount requests a repaint, and paintEvent reads
 * the values of that moment. Font and ink follow the checked state directly, so they switch at
 * once while the fill glides.
 */
#include "ui/kit/FormatTile.h"

#include "core/theme/Theme.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/Typography.h"
#include "ui/kit/EasedValue.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace tarnwick {
namespace {

constexpr std::chrono::milliseconds kEase{120};
constexpr double kInset = 6;

// Multiplies the colour's own alpha instead of replacing it: a colour already at 0.5 comes out at
// 0.46 for an opacity of 0.92.
QColor withAlpha(QColor colour, double opacity)
{
    colour.setAlphaF(float(colour.alphaF() * opacity));
    return colour;
}

// Mixes each channel linearly, alpha included: 0 gives `from`, 1 gives `to`, and alphas of 0.8 and
// 0.92 meet at 0.86 halfway.
QColor blend(const QColor& from, const QColor& to, double amount)
{
    const auto mixed = [amount](float a, float b) { return a + (b - a) * float(amount); };
    return QColor::fromRgbF(mixed(from.redF(), to.redF()), mixed(from.greenF(), to.greenF()),
                            mixed(from.blueF(), to.blueF()), mixed(from.alphaF(), to.alphaF()));
}

} // namespace

FormatTile::FormatTile(const QString& title, bool selected, std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent), action_(std::move(action)), selectedAmount_(new EasedValue(selected ? 1 : 0, this)),
      hoverAmount_(new EasedValue(0, this))
{
    setText(title);
    setCheckable(true);
    setChecked(selected);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (action_)
            action_();
    });
    for (EasedValue* amount : {selectedAmount_, hoverAmount_})
        connect(amount, &EasedValue::changed, this, qOverload<>(&QWidget::update));
    // The title font takes its letter spacing from the theme, so a new theme can change the width
    // hint as well as the colours.
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] {
        updateGeometry();
        update();
    });
}

void FormatTile::setSelected(bool selected)
{
    if (selected == isChecked())
        return;
    setChecked(selected);
    selectedAmount_->moveTo(selected ? 1 : 0, kEase, EasedValue::easeInOut(), isVisible());
    // The checked state changes the title's weight and with it the width sizeHint reports.
    updateGeometry();
    update();
}

// Hover only moves the resting colour, from 0.8 to full opacity (0.9 halfway), so it drops out
// once `selected` reaches 1.
QColor FormatTile::fillFor(double selected, double hover) const
{
    const QColor chosen = withAlpha(Theme::text().resolve(), 0.92);
    // On glass the tile stays the same white under the pointer.
    const QColor resting = Theme::resolved().glass
                               ? Theme::glassFill().resolve()
                               : withAlpha(Theme::elevated().resolve(), 0.8 + 0.2 * hover);
    return blend(resting, chosen, selected);
}

QColor FormatTile::fill() const { return fillFor(selectedAmount_->value(), hoverAmount_->value()); }

QColor FormatTile::targetFill() const { return fillFor(isChecked() ? 1 : 0, hovered_ ? 1 : 0); }

QColor FormatTile::ink() const { return isChecked() ? Theme::pane().resolve() : Theme::text().resolve(); }

QFont FormatTile::titleFont() const
{
    QFont font = Typography::contentFont(kTitleSize, isChecked() ? QFont::Medium : QFont::Normal);
    font.setLetterSpacing(QFont::AbsoluteSpacing, Theme::resolved().tracking);
    return font;
}

QSize FormatTile::sizeHint() const
{
    // Rounded up, as a width cut to whole points could make paintEvent shrink a title that should
    // fit.
    const double width = QFontMetricsF(titleFont()).horizontalAdvance(text()) + 2 * kInset;
    return {int(std::ceil(width)), int(kMinimumHeight)};
}

// Leaves the title out, so a layout may squeeze the tile below its text width; paintEvent then
// shrinks and cuts the title.
QSize FormatTile::minimumSizeHint() const { return {int(2 * kInset), int(kMinimumHeight)}; }

void FormatTile::enterEvent(QEnterEvent* event)
{
    hovered_ = true;
    hoverAmount_->moveTo(1, kEase, EasedValue::easeInOut(), true);
    QAbstractButton::enterEvent(event);
}

void FormatTile::leaveEvent(QEvent* event)
{
    hovered_ = false;
    hoverAmount_->moveTo(0, kEase, EasedValue::easeInOut(), true);
    QAbstractButton::leaveEvent(event);
}

void FormatTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = Theme::radius(11);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), radius, radius);
    painter.fillPath(shape, fill());

    const QRectF room = QRectF(rect()).adjusted(kInset, 0, -kInset, 0);
    QFont font = titleFont();
    const double natural = QFontMetricsF(font).horizontalAdvance(text());
    // A title 100 wide in a room of 80 is scaled by 0.8; one 200 wide would need 0.4, stops at
    // kLeastScale, and is cut by the elision below, which measures the scaled font.
    if (natural > room.width() && natural > 0)
        font.setPointSizeF(font.pointSizeF() * std::max(kLeastScale, room.width() / natural));
    painter.setFont(font);
    painter.setPen(ink());
    const QString shown = QFontMetricsF(font).elidedText(text(), Qt::ElideRight, room.width());
    painter.drawText(room, Qt::AlignCenter, shown);
}

} // namespace tarnwick
