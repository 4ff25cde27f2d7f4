/*
 * Supplies the row shading mode's setting and title, and the arithmetic behind the drawing. The
 * functions after the class keep no state and depend only on their arguments. Shades follow rank
 * and not magnitude, so one huge file doesn't flatten the differences between the others.
 */
#include "core/panes/RowShading.h"

#include "platform/text/Localization.h"

#include <algorithm>
#include <cmath>

namespace tarnwick {

RowShading RowShading::fromSetting(const std::optional<QString>& stored)
{
    return (stored ? fromRawValue(*stored) : std::nullopt).value_or(size);
}

QString RowShading::title() const
{
    // Indexed by the enum's value, so the order must match the cases of Value.
    static constexpr std::array<const char*, 5> titles{"None", "Zebra", "Gradient", "By Size",
                                                       "By Date"};
    return pseudoMarked(localized(QLatin1StringView(titles[value_])));
}

QList<double> rankShades(const QList<qint64>& values, double strength)
{
    const double factor = strength <= 0 ? 0 : std::min(strength, 1.0) * 0.55;
    QList<qint64> distinct;
    for (qint64 value : values) {
        if (value > 0)
            distinct.append(value);
    }
    std::ranges::sort(distinct);
    // unique removes only adjacent duplicates, so the sort has to come first.
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());

    QList<double> shades;
    shades.reserve(values.size());
    for (qint64 value : values) {
        if (value <= 0 || distinct.isEmpty()) {
            shades.append(0);
        } else if (distinct.size() == 1) {
            // A single distinct value gets the full shade; the formula below would divide by zero.
            shades.append(factor);
        } else {
            // With strength 1, the values 10, 0, 30, 20 have ranks 0 to 2 among 10, 20, 30 and
            // give 0, 0, 0.55, 0.275.
            const auto rank = std::ranges::lower_bound(distinct, value) - distinct.begin();
            shades.append(double(rank) * factor / double(distinct.size() - 1));
        }
    }
    return shades;
}

QList<RowRange> rowRuns(const QSet<qint64>& rows, RowRange range)
{
    QList<RowRange> runs;
    std::optional<qint64> start;
    // Walks the range and not the set, whose order is unspecified. Rows 1, 2, 4 in the range 0 to
    // 5 give {1, 3} and {4, 5}; the second is closed after the loop because no unselected row
    // follows it.
    for (qint64 row = range.lower; row < range.upper; ++row) {
        if (rows.contains(row)) {
            if (!start)
                start = row;
        } else if (start) {
            runs.append({*start, row});
            start.reset();
        }
    }
    if (start)
        runs.append({*start, range.upper});
    return runs;
}

double mirroredShadingStrength(double strength)
{
    if (strength <= 0.1)
        return 1.0;
    // Rounding to hundredths lets 0.3 and 0.8 map to each other.
    return std::round((1.1 - std::min(strength, 1.0)) * 100) / 100;
}

} // namespace tarnwick
