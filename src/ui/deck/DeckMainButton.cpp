/*
 * Draws a capsule button whose label is an optional symbol, the title and an optional arrow,
 * centred as one group. labelWidth() measures that group for both sizeHint() and paintEvent(), so
 * the two must keep the same order and gaps. `enabled_` holds the action's own state apart from
 * the widget's inherited one, and the colours read only `enabled_`. The compact flag reaches the
 * button through relayout(), which changes the size policy and leaves the drawing alone.
 */
#include "ui/deck/DeckMainButton.h"

#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/Typography.h"
#include "platform/text/Localization.h"
#include "ui/deck/ActiveToolDefaultAction.h"
#include "ui/deck/DeckFlags.h"
#include "ui/glyphs/SymbolCatalog.h"
#include "ui/kit/SignalColors.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace tarnwick {
namespace {

constexpr double kIconSize = 12;
constexpr double kArrowSize = 11;
constexpr double kGap = 8;

} // namespace

DeckMainButton::DeckMainButton(const QString& title, bool enabled, std::optional<QString> icon, bool arrow,
                               std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent), enabled_(enabled), icon_(std::move(icon)), arrow_(arrow)
{
    // Localised once, here; text() is the translated title from then on, and it is what gets
    // measured and drawn.
    setText(localized(title));
    setCursor(Qt::PointingHandCursor);
    QAbstractButton::setEnabled(enabled_);
    // An empty `action` is allowed: the click then does nothing more.
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
        if (action)
            action();
    });
    defaultAction_ = new ActiveToolDefaultAction(*this);
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] {
        updateGeometry();
        update();
    });
    DeckFlags::watch(*this, [this] { relayout(); });
    relayout();
}

// Sets both states together: `enabled_` for the colours, the inherited one to block clicks.
void DeckMainButton::setActionEnabled(bool enabled)
{
    enabled_ = enabled;
    QAbstractButton::setEnabled(enabled);
    update();
}

bool DeckMainButton::fullWidth() const { return DeckFlags::compact(*this); }

void DeckMainButton::relayout()
{
    setSizePolicy(fullWidth() ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
    updateGeometry();
}

QFont DeckMainButton::labelFont() const { return Typography::contentFont(14, QFont::DemiBold); }

QColor DeckMainButton::fill() const
{
    if (enabled_)
        return signalOrange();
    QColor faint = Theme::text().resolve();
    // Multiplying keeps a translucent text colour in proportion: an alpha of 0.8 becomes 0.072
    // here, and 0.4 in ink().
    faint.setAlphaF(float(faint.alphaF() * kFaintFill));
    return faint;
}

QColor DeckMainButton::ink() const
{
    if (enabled_)
        return signalInk();
    QColor half = Theme::text().resolve();
    half.setAlphaF(float(half.alphaF() * 0.5));
    return half;
}

// A title 80 wide with symbol and arrow gives 80 + 20 + 19 = 119, and sizeHint() adds 44 of
// padding to make 163.
double DeckMainButton::labelWidth() const
{
    double width = QFontMetricsF(labelFont()).horizontalAdvance(text());
    if (icon_)
        width += kIconSize + kGap;
    if (arrow_)
        width += kGap + kArrowSize;
    return width;
}

QSize DeckMainButton::sizeHint() const
{
    const QFontMetricsF metrics(labelFont());
    return QSize(int(std::ceil(labelWidth() + 2 * kSidePadding)),
                 int(std::ceil(std::max(metrics.height(), kIconSize) + 2 * kVerticalPadding)));
}

// Matches the painted capsule, so a press in the corners outside the rounded ends does not count
// as a click.
bool DeckMainButton::hitButton(const QPoint& position) const
{
    QPainterPath capsule;
    const double radius = height() / 2.0;
    capsule.addRoundedRect(QRectF(rect()), radius, radius);
    return capsule.contains(QPointF(position));
}

void DeckMainButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = height() / 2.0;
    QPainterPath capsule;
    capsule.addRoundedRect(QRectF(rect()), radius, radius);
    painter.fillPath(capsule, fill());

    const QColor label = ink();
    // In a button 300 wide, a label of 119 starts at 90.5. With a symbol the title then starts at
    // 110.5, and if it is 80 wide the arrow sits at 198.5 and ends at 209.5, leaving 90.5 again.
    double x = (width() - labelWidth()) / 2;
    const double middle = height() / 2.0;
    if (icon_) {
        SymbolCatalog::paint(painter, QRectF(x, middle - kIconSize / 2, kIconSize, kIconSize), *icon_, label);
        x += kIconSize + kGap;
    }
    painter.setFont(labelFont());
    painter.setPen(label);
    const double textWidth = QFontMetricsF(labelFont()).horizontalAdvance(text());
    // The spare point keeps rounding from clipping the last glyph; `x` still moves on by the
    // measured width alone.
    painter.drawText(QRectF(x, 0, textWidth + 1, height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     text());
    x += textWidth;
    if (arrow_)
        SymbolCatalog::paint(painter, QRectF(x + kGap, middle - kArrowSize / 2, kArrowSize, kArrowSize),
                             QStringLiteral("arrow.up.right"), label);
}

} // namespace tarnwick
