/*
 * Draws one line of text runs at the largest size that fits. Value and unit are turned into runs,
 * and measuring and painting work from the runs alone. sizeFor() picks the size for a width;
 * heightForWidth() and paintEvent() both go through it, so the height asked for matches what is
 * drawn. Each setter therefore asks for a new layout as well as a repaint.
 */
#include "ui/deck/DeckHeroNumber.h"

#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/ThemeStore.h"
#include "core/theme/Typography.h"
#include "ui/deck/DeckFlags.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tarnwick {

// `color` must hold a callable: color() and paintEvent() call it without a test.
DeckHeroNumber::DeckHeroNumber(QString value, std::optional<QString> unit, std::function<QColor()> color,
                               QWidget* parent)
    : QWidget(parent), value_(std::move(value)), unit_(std::move(unit)), color_(std::move(color))
{
    fromValue();
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] {
        updateGeometry();
        update();
    });
    DeckFlags::watch(*this, [this] {
        updateGeometry();
        update();
    });
}

// Rebuilds the runs from value and unit, dropping any given through setRuns(). The gap is stored
// as a share of the size: gap(1.0) is 0.1, which becomes 6 points at size 60.
void DeckHeroNumber::fromValue()
{
    runs_ = {{value_}};
    if (unit_)
        runs_.append({*unit_, true, gap(1.0)});
}

void DeckHeroNumber::setValue(const QString& value)
{
    value_ = value;
    fromValue();
    updateGeometry();
    update();
}

void DeckHeroNumber::setUnit(const std::optional<QString>& unit)
{
    unit_ = unit;
    fromValue();
    updateGeometry();
    update();
}

// Leaves `value_` and `unit_` as they were, so value() and unit() do not describe these runs, and
// the next setValue() or setUnit() replaces them.
void DeckHeroNumber::setRuns(const QList<Run>& runs)
{
    if (runs == runs_)
        return;
    runs_ = runs;
    updateGeometry();
    update();
}

void DeckHeroNumber::setLeastScale(double scale)
{
    // The floor keeps the font size above zero: 0.1 of the last step, 36, is still 3.6.
    leastScale_ = std::clamp(scale, 0.1, 1.0);
    updateGeometry();
    update();
}

QList<double> DeckHeroNumber::ladder() const
{
    return DeckFlags::narrow(*this) ? QList<double>{46, 36} : QList<double>{60, 46, 36};
}

QFont DeckHeroNumber::valueFont(double size) const
{
    QFont font = Typography::contentFont(size, QFont::Medium);
    // The theme's tracking comes first and the figure's own tightening
    // after it, which takes its place.
    font.setLetterSpacing(QFont::AbsoluteSpacing, -0.06 * size);
    return font;
}

QFont DeckHeroNumber::unitFont(double size) const
{
    QFont font = Typography::contentFont(0.3 * size, QFont::Light);
    font.setLetterSpacing(QFont::AbsoluteSpacing, ThemeStore::shared().current().tracking);
    return font;
}

double DeckHeroNumber::rowWidth(double size) const
{
    const QFontMetricsF figure(valueFont(size));
    const QFontMetricsF unit(unitFont(size));
    double width = 0;
    // paintEvent() advances by the same gaps and widths; a change to one must be made in the
    // other, or the fit is judged on a row that is not the one drawn.
    for (const Run& run : runs_)
        width += run.gap * size + (run.unit ? unit : figure).horizontalAdvance(run.text);
    return width;
}

double DeckHeroNumber::rowHeight(double size) const
{
    // Both texts sit on the figure's baseline; the figure's descent is the
    // deeper one.
    return QFontMetricsF(valueFont(size)).height();
}

double DeckHeroNumber::sizeFor(double width) const
{
    const QList<double> sizes = ladder();
    for (const double size : sizes)
        if (rowWidth(size) <= width)
            return size;
    const double last = sizes.back();
    if (leastScale_ >= 1.0)
        return last;
    // The row's width grows with its size nearly in proportion.
    const double full = rowWidth(last);
    // Say the row is 120 wide at 36 and the least scale is 0.5. A width of 90 gives 36 × 0.75 =
    // 27; a width of 40 would give a third, is held at 0.5 and gives 18, which may still run over.
    return full > 0 ? last * std::clamp(width / full, leastScale_, 1.0) : last;
}

QSize DeckHeroNumber::sizeHint() const
{
    const double size = ladder().front();
    return QSize(int(std::ceil(rowWidth(size))), int(std::ceil(rowHeight(size))));
}

QSize DeckHeroNumber::minimumSizeHint() const
{
    // A zero width lets a layout narrow the view so that the ladder can step down; the height is
    // that of the smallest size it can reach.
    return QSize(0, int(std::ceil(rowHeight(ladder().back() * leastScale_))));
}

int DeckHeroNumber::heightForWidth(int width) const { return int(std::ceil(rowHeight(sizeFor(width)))); }

// The width decides the size and so the height, which the parent layout has to ask for again.
void DeckHeroNumber::resizeEvent(QResizeEvent*) { updateGeometry(); }

void DeckHeroNumber::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const double size = shownSize();
    const QFont figure = valueFont(size);
    // Units are drawn at the figure's ascent too, which puts both fonts on one baseline.
    const double baseline = QFontMetricsF(figure).ascent();
    const QFont unit = unitFont(size);
    const QColor figureInk = color_();
    const QColor unitInk = Theme::textDim().resolve();
    double x = 0;
    for (const Run& run : runs_) {
        x += run.gap * size;
        painter.setFont(run.unit ? unit : figure);
        painter.setPen(run.unit ? unitInk : figureInk);
        painter.drawText(QPointF(x, baseline), run.text);
        x += QFontMetricsF(run.unit ? unit : figure).horizontalAdvance(run.text);
    }
}

} // namespace tarnwick
