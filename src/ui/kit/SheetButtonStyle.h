#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QSize>
#include <QString>

#include <optional>

class QPainter;

namespace tarnwick {

// The look of the buttons of sheets and settings, in three weights:
// `primary` (semibold label on the accent), `normal` (the raised surface
// with a 1-point stroke outline; on glass themes the glass card fill) and
// `danger` (the danger colour). The label is content font 12, 14 points of
// padding either side, 26 points high, on a rounded rectangle of the
// control radius (10 instrument, 4 teenage, 6 otherwise). The fill is drawn
// at 75% while pressed; a disabled button is drawn whole at 45%. Colours and
// fonts are read from the current theme each time they are asked for.
// Main thread.
class SheetButtonStyle {
public:
    enum class Weight { primary, normal, danger };

    static constexpr double kHeight = 26;
    static constexpr double kPadding = 14;
    static constexpr double kPressedFill = 0.75;
    static constexpr double kDisabledOpacity = 0.45;

    explicit SheetButtonStyle(Weight weight) : weight_(weight) {}

    Weight weight() const { return weight_; }
    QFont font() const;
    QColor foreground() const;
    QColor fill() const;
    // The outline of `normal`; none for the other weights.
    std::optional<QColor> border() const;
    static double radius();

    // The label's width plus the paddings, by 26.
    QSize sizeFor(const QString& label) const;

    // Draws the button into `rect`. A label wider than the room between the
    // paddings shrinks down to `leastScale` of its size, then is cut at its
    // end.
    void paint(QPainter& painter, const QRectF& rect, const QString& label, bool pressed, bool enabled,
               double leastScale = 1.0) const;

private:
    Weight weight_;
};

} // namespace tarnwick
