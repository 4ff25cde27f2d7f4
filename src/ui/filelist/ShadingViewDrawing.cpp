// The half of ShadingView that paints: background, bands, hover, selection
// blocks and the drop outline, in the viewport's coordinates.

#include "ui/filelist/ShadingView.h"

#include "core/theme/AdaptiveColor.h"
#include "core/theme/Appearance.h"
#include "core/theme/ThemeRoles.h"

#include <QHeaderView>
#include <QLinearGradient>

#include <algorithm>
#include <cmath>

namespace tarnwick {
namespace {

// Bands stop this far short of either side of the list.
constexpr double kBandOpacity = 0.16;
constexpr double kShadeOpacity = 0.55;

QColor withOpacity(QColor color, double opacity)
{
    color.setAlphaF(float(std::clamp(opacity, 0.0, 1.0)));
    return color;
}

double clampedStrength(double strength)
{
    return std::clamp(strength, 0.0, 1.0);
}

// The share of the inactive selection's contrast the strongest band may take.
constexpr double kSelectionShare = 0.5;

// Brightness as the eye weighs the channels, 0 to 1.
double luma(const QColor& color)
{
    return 0.2126 * color.redF() + 0.7152 * color.greenF() + 0.0722 * color.blueF();
}

// `color` laid over `ground`, as a translucent fill paints.
QColor over(const QColor& color, const QColor& ground)
{
    const double alpha = color.alphaF();
    const auto channel = [&](double top, double bottom) { return top * alpha + bottom * (1 - alpha); };
    return QColor::fromRgbF(float(channel(color.redF(), ground.redF())),
                            float(channel(color.greenF(), ground.greenF())),
                            float(channel(color.blueF(), ground.blueF())));
}

// The bands' opacities scaled together so that one of `top` (the mode's
// strongest, at strength 1) stays under the ceiling.
// The factor that keeps shades up to `top` from outshining the selection.
double capScale(double top, const QColor& ink) { return std::min(1.0, ShadingView::bandCeiling(ink) / top); }

} // namespace

QList<double> ShadingView::sizeShades(const QList<qint64>& values, double strength)
{
    QList<double> shades(values.size(), 0.0);
    const qint64 largest = values.isEmpty() ? 0 : *std::ranges::max_element(values);
    if (largest <= 0 || strength <= 0)
        return shades;
    const double scale = std::log(double(largest) + 1);
    for (qsizetype row = 0; row < values.size(); ++row) {
        if (values[row] <= 0)
            continue;
        const double share = std::clamp(std::log(double(values[row]) + 1) / scale, 0.0, 1.0);
        shades[row] = clampedStrength(strength) * kShadeOpacity * share * share;
    }
    return shades;
}

double ShadingView::bandCeiling(const QColor& ink)
{
    const QColor pane = Theme::pane().resolve();
    const double selection = std::abs(luma(over(Theme::inactiveSelection().resolve(), pane)) - luma(pane));
    const double band = std::abs(luma(ink) - luma(pane));
    return band <= 0 ? 0 : std::min(1.0, kSelectionShare * selection / band);
}

double ShadingView::hairlineInset()
{
    if (Theme::isInstrument())
        return 24;
    return Theme::isTeenage() ? 18 : 20;
}

qint64 ShadingView::rowCount() const
{
    return table_ && table_->model() ? table_->model()->rowCount() : 0;
}

double ShadingView::viewWidth() const
{
    return table_ ? table_->viewport()->width() : 0;
}

RowRange ShadingView::visibleRows() const
{
    if (!table_ || rowCount() == 0)
        return {};
    const int first = table_->rowAt(0);
    if (first < 0)
        return {};
    const int last = table_->rowAt(table_->viewport()->height() - 1);
    return {first, last < 0 ? rowCount() : qint64(last) + 1};
}

QRectF ShadingView::rowRect(qint64 row) const
{
    return QRectF(0, table_->rowViewportPosition(int(row)), viewWidth(), table_->rowHeight(int(row)));
}

QPainterPath ShadingView::rowPath(const QRectF& rect, double inset) const
{
    QPainterPath path;
    const double radius = Theme::cornerRadius();
    path.addRoundedRect(QRectF(kSideInset, rect.top() + inset, viewWidth() - 2 * kSideInset, rect.height() - 2 * inset),
                        radius, radius);
    return path;
}

const QList<double>& ShadingView::valueShades() const
{
    // Shades need every row's value (the largest size, the ranks of the
    // dates, which need a sort): made once per mode, values and strength,
    // not at every paint of a big folder.
    if (!shadeCache_ || shadeCache_->mode != mode_ || shadeCache_->values != sizes_
        || shadeCache_->strength != strength_) {
        shadeCache_ = ShadeCache{mode_, sizes_, strength_,
                                 mode_ == RowShading::date ? rankShades(sizes_, strength_)
                                                           : sizeShades(sizes_, strength_)};
    }
    return shadeCache_->shades;
}

void ShadingView::paint(QPainter& painter) const
{
    const QRectF bounds = table_->viewport()->rect();
    if (!Theme::resolved().glass)
        painter.fillRect(bounds, Theme::pane().resolve());
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink = Theme::isDark() ? Qt::white : Qt::black;
    if (strength_ > 0) {
        switch (mode_) {
        case RowShading::none: break;
        case RowShading::zebra: {
            const RowRange rows = visibleRows();
            QList<double> shades(rows.upper, 0.0);
            for (qint64 row = rows.lower | 1; row < rows.upper; row += 2)
                shades[row] = clampedStrength(strength_) * kBandOpacity;
            drawBands(painter, shades, ink, 0, kBandOpacity);
            break;
        }
        case RowShading::gradient: {
            QLinearGradient gradient(bounds.topLeft(), bounds.bottomLeft());
            gradient.setColorAt(0, withOpacity(ink, 0));
            const double bottom = clampedStrength(strength_) * kBandOpacity * capScale(kBandOpacity, ink);
            gradient.setColorAt(1, withOpacity(ink, bottom));
            painter.fillRect(bounds, gradient);
            break;
        }
        // By size and by date stay black in either appearance.
        case RowShading::size:
        case RowShading::date: drawBands(painter, valueShades(), Qt::black, 1, kShadeOpacity); break;
        }
    }
    drawHover(painter);
    drawSelection(painter);
    drawDropRow(painter);
}

void ShadingView::drawBands(QPainter& painter, const QList<double>& shades, const QColor& ink, double inset,
                            double top) const
{
    const double scale = capScale(top, ink);
    const RowRange rows = visibleRows();
    const qint64 end = std::min({rows.upper, qint64(shades.size()), rowCount()});
    for (qint64 row = rows.lower; row < end; ++row) {
        if (shades[row] > 0)
            painter.fillPath(rowPath(rowRect(row), inset), withOpacity(ink, shades[row] * scale));
    }
}

void ShadingView::drawHover(QPainter& painter) const
{
    if (!hoverRow_ || *hoverRow_ < 0 || *hoverRow_ >= rowCount() || selectedRows_.contains(*hoverRow_)
        || hoverRow_ == dropRow_)
        return;
    painter.fillPath(rowPath(rowRect(*hoverRow_), 0), Theme::nsHover().resolve());
}

void ShadingView::drawSelection(QPainter& painter) const
{
    if (selectedRows_.isEmpty() || rowCount() == 0)
        return;
    const RowRange visible = visibleRows();
    if (visible.upper <= visible.lower)
        return;
    // One row past the visible ones on each side, so a run that goes on out
    // of sight shows no corner at the edge.
    const RowRange range{std::max<qint64>(0, visible.lower - 1), std::min(rowCount(), visible.upper + 1)};
    const QColor fill = focused_ ? Theme::accent() : Theme::inactiveSelection().resolve();
    const QColor hairline = focused_ ? rgbColor(Theme::onAccentRGB(), kBandOpacity)
                                     : withOpacity(Theme::pane().resolve(), 0.6);
    const double inset = hairlineInset();
    const double radius = Theme::cornerRadius();
    for (const RowRange& run : rowRuns(selectedRows_, range)) {
        const QRectF first = rowRect(run.lower);
        const QRectF last = rowRect(run.upper - 1);
        QPainterPath block;
        block.addRoundedRect(QRectF(kSideInset, first.top(), viewWidth() - 2 * kSideInset, last.bottom() - first.top()),
                             radius, radius);
        painter.fillPath(block, fill);
        for (qint64 row = run.lower; row < run.upper - 1; ++row) {
            const QRectF rect = rowRect(row);
            painter.fillRect(QRectF(inset, rect.bottom() - 0.5, viewWidth() - 2 * inset, 1), hairline);
        }
    }
}

void ShadingView::drawDropRow(QPainter& painter) const
{
    if (!dropRow_ || *dropRow_ < 0 || *dropRow_ >= rowCount())
        return;
    painter.save();
    painter.setClipRect(table_->viewport()->rect());
    QPen pen(Theme::accent(), 1.5);
    // Qt counts dashes in pen widths: 5 on and 3 off in pixels.
    pen.setDashPattern({5 / 1.5, 3 / 1.5});
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(rowPath(rowRect(*dropRow_), 1));
    painter.restore();
}

} // namespace tarnwick
