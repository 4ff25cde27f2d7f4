/*
 * Converts between stored pane fractions and widths on screen. Saved fractions are checked and
 * scaled first, then multiplied by the total width and evened out against a minimum; a divider
 * drag goes to widths and back to fractions. The functions keep no state and return new lists.
 */
#include "core/layout/PaneSplits.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace tarnwick {

QList<double> paneFractions(const std::optional<QList<double>>& saved, int count)
{
    if (count <= 0)
        return {};
    // One bad entry or a wrong length rejects the whole list, which also keeps the sum below from
    // being zero.
    const bool usable = saved && saved->size() == count
        && std::all_of(saved->cbegin(), saved->cend(), [](double entry) { return std::isfinite(entry) && entry > 0; });
    if (!usable)
        return QList<double>(count, 1.0 / count);
    const double sum = std::accumulate(saved->cbegin(), saved->cend(), 0.0);
    QList<double> fractions;
    for (const double entry : *saved)
        fractions.append(entry / sum);
    if (count == 2) {
        // Saved {9, 1} scales to 0.9 and 0.1, then becomes 0.75 and 0.25; taking the second from
        // the first keeps the sum at 1.
        fractions[0] = std::clamp(fractions[0], 0.25, 0.75);
        fractions[1] = 1 - fractions[0];
    }
    return fractions;
}

QList<double> paneWidths(const QList<double>& fractions, double total, double minWidth)
{
    QList<double> widths;
    for (const double fraction : fractions) {
        const double width = fraction * total;
        widths.append(width >= 0 ? width : 0);  // NaN fails the test too
    }
    if (total < widths.size() * minWidth)
        return widths;
    // Widths 100, 300, 600 with a minimum of 200 have a deficit of 100 and a spare of 100 + 400 =
    // 500, so they become 200, 280, 520. The round limit guarantees an end.
    for (qsizetype round = 0; round < widths.size(); ++round) {
        double deficit = 0;
        for (double& width : widths) {
            // The small tolerance keeps rounding errors from counting as a new deficit.
            if (width < minWidth - 0.001) {
                deficit += minWidth - width;
                width = minWidth;
            }
        }
        if (deficit == 0)
            break;
        // Panes raised this round sit at the minimum and give nothing.
        double spare = 0;
        for (const double width : widths) {
            if (width > minWidth)
                spare += width - minWidth;
        }
        if (!(spare > 0))
            break;
        for (double& width : widths) {
            if (width > minWidth)
                width -= (width - minWidth) * deficit / spare;
        }
    }
    return widths;
}

QList<double> draggedFractions(const QList<double>& fractions, int divider, double delta, double total,
                               double minWidth)
{
    if (!(total > 0) || divider < 0 || divider + 1 >= fractions.size())
        return fractions;
    QList<double> widths;
    for (const double fraction : fractions)
        widths.append(fraction * total);
    const double pair = widths[divider] + widths[divider + 1];
    // Capping at half the pair keeps the lower bound from passing the upper bound, pair - least.
    double least = std::min(minWidth, pair / 2);
    if (widths.size() == 2)
        least = std::max(least, total * 0.25);
    // Two panes of 500 with a minimum of 200 and a delta of 400: least is 250, so left stops at
    // 750 and right gets 250.
    const double left = std::min(std::max(widths[divider] + delta, least), pair - least);
    widths[divider] = left;
    widths[divider + 1] = pair - left;
    QList<double> result;
    for (const double width : widths)
        result.append(width / total);
    return result;
}

} // namespace tarnwick
