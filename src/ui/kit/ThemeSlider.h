#pragma once

#include "ui/kit/EasedValue.h"

#include <QColor>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <optional>

namespace tarnwick {

// A horizontal slider drawn in the theme's colours: a 4-point track with
// its filled part, a 16-point round thumb and, when asked, five ticks with
// labels under the track. It edits a number in a closed range through a
// binding and keeps no copy of it.
//
// Contract (points, in the control's coordinates):
// - 36 tall with marks (taller when needed to hold the labels whole), 20
//   without; as wide as laid out. The usable width U is max(1, width −
//   16); the thumb's centre is at 8 + f × U, f the value's fraction of the
//   range (0 for an empty or inverted range).
// - A press, a drag and a release: the press says true to
//   `onEditingChanged`, the release false; every position (the press's
//   included) commits L + p × (H − L), p the pointer's fraction of U
//   clamped to 0…1.
// - Committing clamps to the range, snaps to the step (halves away from
//   zero) from L, and writes min(H, result) only when it differs from the
//   value (a NaN value always differs).
// - Accessibility: a slider whose value text is "N percent"; increasing
//   and decreasing commit a step, or a twentieth of the range without one,
//   and do not call `onEditingChanged`.
// - Disabled, it is drawn at 40 % opacity (and, being disabled, takes no
//   pointer). While dragging, the thumb glows in its fill colour unless
//   the theme is flat; the jump at a press and the glow ease over 0.12 s
//   unless the desktop asks for less motion.
// Main thread.
class ThemeSlider : public QWidget {
    Q_OBJECT
public:
    struct Binding {
        std::function<double()> get;
        std::function<void(double)> set;
    };
    struct Marks {
        enum class Kind { value, percent, none };
        Kind kind = Kind::none;
        std::function<QString(double)> format;

        static Marks value(std::function<QString(double)> format) { return {Kind::value, std::move(format)}; }
        static Marks percent() { return {Kind::percent, {}}; }
        static Marks none() { return {}; }
    };

    ThemeSlider(Binding value, double lower, double upper, std::optional<double> step = std::nullopt,
                Marks marks = Marks::none(), std::function<void(bool)> onEditingChanged = {},
                std::optional<QColor> tint = std::nullopt, QWidget* parent = nullptr);

    double value() const { return value_.get(); }
    double lower() const { return lower_; }
    double upper() const { return upper_; }
    // A range that follows its owner's mode; the value is left as it is.
    void setRange(double lower, double upper);
    std::optional<double> step() const { return step_; }
    bool isDragging() const { return dragging_; }

    double usableWidth() const;
    double fraction() const;
    double thumbCenter() const;
    int controlHeight() const;
    // Mark i's text and the 60-point box it sits in (i = 0…4).
    QString markLabel(int index) const;
    QRectF labelBox(int index) const;
    // "N percent", N the fraction in whole percent.
    QString accessibleValue() const;

    void commit(double candidate);
    // One accessibility step up or down.
    void adjust(bool increase);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void pointerAt(double x);
    void setDragging(bool dragging);
    QColor fill() const;

    Binding value_;
    double lower_;
    double upper_;
    std::optional<double> step_;
    Marks marks_;
    std::function<void(bool)> onEditingChanged_;
    std::optional<QColor> tint_;
    bool dragging_ = false;
    // The thumb as drawn while it eases to the pointer, and the glow.
    EasedValue shownCenter_;
    EasedValue glow_;
};

} // namespace tarnwick
