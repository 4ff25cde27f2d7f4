/*
 * Draws a menu button by hand and fills its menu with two actions supplied by the caller.
 * sizeHint() and paintEvent() do their sums with the same font, padding, gap and chevron size; a
 * change made in only one of them cuts the label or leaves a hole beside the chevron.
 */
#include "ui/preflight/PreflightReportButton.h"

#include "core/theme/ControlInk.h"
#include "core/theme/Theme.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/Typography.h"
#include "platform/text/Localization.h"
#include "ui/glyphs/SymbolCatalog.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

constexpr double kChevron = 8;
constexpr double kGap = 6;

QFont labelFont()
{
    return Typography::contentFont(12);
}

} // namespace

// The builder captures both functions by value, because the constructor's parameters are gone by
// the time the menu is built.
PreflightReportButton::PreflightReportButton(std::function<void()> copy, std::function<void()> save, QWidget* parent)
    : ThemedMenuButton([copy, save](MenuModel& menu) { buildMenu(menu, copy, save); }, parent)
{
    setText(localized(u"Report"_s));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] {
        // A theme can change the label's font as well as the colours. update() alone would repaint
        // at the old width, so the layout is first told to ask for the hint again.
        updateGeometry();
        update();
    });
}

void PreflightReportButton::buildMenu(MenuModel& menu, const std::function<void()>& copy,
                                      const std::function<void()>& save)
{
    menu.item(u"Copy Report"_s, true, copy);
    menu.item(u"Save Report…"_s, true, save);
}

QSize PreflightReportButton::sizeHint() const
{
    const QFontMetricsF metrics(labelFont());
    // Rounded up so that a fraction never cuts the text: an advance of 36.2 gives 28 + 36.2 + 6 +
    // 8 = 78.2, hence 79.
    return QSize(int(std::ceil(kPadding * 2 + metrics.horizontalAdvance(text()) + kGap + kChevron)), int(kHeight));
}

void PreflightReportButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(isEnabled() ? 1.0 : kDisabledOpacity);
    const double radius = Theme::radius(6);
    QPainterPath shape;
    // The pen is 1 wide and centred on the path, so half a point of inset keeps the whole outline
    // inside the widget.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    painter.fillPath(shape, Theme::resolved().glass ? Theme::glassCard().resolve() : Theme::elevated().resolve());
    painter.strokePath(shape, QPen(Theme::controlOutline().resolve(), 1));
    painter.setFont(labelFont());
    painter.setPen(Theme::text().resolve());
    painter.drawText(QRectF(kPadding, 0, width() - kPadding * 2 - kGap - kChevron, height()),
                     Qt::AlignLeft | Qt::AlignVCenter, text());
    SymbolCatalog::paint(painter,
                         QRectF(width() - kPadding - kChevron, (height() - kChevron) / 2, kChevron, kChevron),
                         u"chevron.down"_s, Theme::textDim().resolve());
}

} // namespace tarnwick
