/*
 * Draws colour counts as overlapping bar charts in a fixed-size box. setHistogram() stores the
 * lists and asks for a repaint; paintEvent() has paths() build the shapes anew and fills them in
 * turn. paths() is static and works from the origin, so the painter is moved to the inset area
 * first.
 */
#include "ui/player/HistogramPanel.h"

#include "ui/player/PlayerHud.h"

#include <QPainter>

#include <algorithm>

namespace tarnwick {

HistogramPanel::HistogramPanel(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(kWidth, kHeight);
}

void HistogramPanel::setHistogram(std::vector<std::vector<int>> histogram)
{
    histogram_ = std::move(histogram);
    update();
}

std::vector<QPainterPath> HistogramPanel::paths(const std::vector<std::vector<int>>& histogram, QSizeF size)
{
    // The cap also keeps paintEvent() within its three inks; a fourth list gets no path.
    const std::size_t channels = std::min<std::size_t>(histogram.size(), 3);
    const std::size_t bins = histogram.empty() ? 64 : histogram.front().size();
    // Starting at 1 avoids dividing by zero when all counts are 0. The peak is shared by all
    // lists, so the channels' heights stay comparable.
    int peak = 1;
    for (const std::vector<int>& counts : histogram)
        for (int count : counts)
            peak = std::max(peak, count);
    std::vector<QPainterPath> paths;
    // An empty first list leaves no bar width to compute, so each channel gets an empty path.
    if (bins == 0)
        return std::vector<QPainterPath>(channels);
    const double barWidth = size.width() / double(bins);
    for (std::size_t c = 0; c < channels; ++c) {
        QPainterPath& path = paths.emplace_back();
        const std::vector<int>& counts = histogram[c];
        for (std::size_t i = 0; i < counts.size(); ++i) {
            // With a peak of 200 and a height of 78, a count of 50 stands 19.5 high, its top at y
            // = 58.5.
            const double height = double(counts[i]) * size.height() / double(peak);
            path.addRect(QRectF(double(i) * barWidth, size.height() - height, barWidth, height));
        }
    }
    return paths;
}

void HistogramPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PlayerHud::paintBox(painter, rect());
    // Leaves 208 × 78 for the bars, so 64 bins would be 3.25 points wide each.
    const QRectF area = QRectF(rect()).adjusted(kInset, kInset, -kInset, -kInset);
    const QColor* inks[] = {&PlayerHud::red(), &PlayerHud::green(), &PlayerHud::blue()};
    const std::vector<QPainterPath> drawn = paths(histogram_, area.size());
    painter.translate(area.topLeft());
    painter.setPen(Qt::NoPen);
    painter.setOpacity(kOpacity);
    for (std::size_t c = 0; c < drawn.size(); ++c)
        painter.fillPath(drawn[c], *inks[c]);
}

} // namespace tarnwick
