#pragma once

#include "platform/RawValues.h"

#include <QList>
#include <QSet>
#include <QString>

#include <array>
#include <optional>

// The background shading of a file list's rows and what its drawing needs:
// a shade per row for the size and date modes, and selected rows grouped
// into runs. The chosen mode is the setting "rowShading", its strength
// "rowShadingStrength"; the drawing belongs to the pane's views.
namespace tarnwick {

class RowShading : public RawValueMembers<RowShading> {
public:
    enum Value { none, zebra, gradient, size, date };

    static constexpr std::array<Value, 5> allCases{none, zebra, gradient, size, date};

    constexpr RowShading(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

    // The mode a stored setting names; size when it is missing or names none.
    static RowShading fromSetting(const std::optional<QString>& stored);

    // The localised, pseudo-marked title ("By Size").
    QString title() const;
    // Whether rows get shades of their own: zebra, size and date.
    bool isPerRow() const { return value_ == zebra || value_ == size || value_ == date; }

private:
    Value value_;
};

template <>
struct RawValueTable<RowShading> {
    static constexpr std::array<RawValue<RowShading>, 5> entries{{
        {RowShading::none, "none"},
        {RowShading::zebra, "zebra"},
        {RowShading::gradient, "gradient"},
        {RowShading::size, "size"},
        {RowShading::date, "date"},
    }};
};

// The shade of each row, 0 to 0.55: by the rank of its value among the
// distinct positive values, the smallest 0 and the largest min(strength, 1)
// × 0.55; values of 0 or less and strengths of 0 or less give 0.
QList<double> rankShades(const QList<qint64>& values, double strength);

// The shading strength that looks as strong after the appearance flips
// between light and dark: 1.1 − s (s taken at most 1) to two decimals, and 1
// for strengths of 0.1 or less. Not its own inverse at the ends: 0.08 gives
// 1, and 1 gives 0.1.
double mirroredShadingStrength(double strength);

// A half-open range of row indices.
struct RowRange {
    qint64 lower = 0;
    qint64 upper = 0;

    bool operator==(const RowRange&) const = default;
};

// The runs of consecutive rows of `rows` inside `range`, in ascending order.
QList<RowRange> rowRuns(const QSet<qint64>& rows, RowRange range);

} // namespace tarnwick
