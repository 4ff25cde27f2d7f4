#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QString>

#include <functional>
#include <optional>

class QPainter;
class QVariantAnimation;

namespace tarnwick {

// A three-state switch drawn in code: a capsule track with a round knob,
// left when off, right when on, left with a green rim when only part of
// something is on. It shows the level its owner gives and runs the owner's
// action on a click; it never changes its level itself.
//
// Contract (points, S the size):
// - The drawing is 1.75 S × S; the knob is S − 4 across, 2 in from the
//   track's edges. With `label` the state word ("Partly enabled",
//   "Enabled", "Disabled"; content font 13 medium, theme tracking, green
//   when partly or wholly on, dim when off) stands 8 to its left, and the
//   whole row is the click target.
// - The colours by level and appearance are `lookFor`'s; partial draws
//   exactly as off but for a 1.5-point green rim.
// - A click runs `action` and nothing else. A new level slides the knob
//   and blends every colour over 0.28 s, or lands at once when the desktop
//   asks for less motion; a level equal to the one shown changes nothing.
// - Tooltip: `help` when given, else "Enabled — click to deactivate" when
//   on and "Disabled — click to activate" otherwise, localized;
//   accessible name "Enabled" when on, else "Disabled".
// Main thread.
class ActivationSwitch : public QAbstractButton {
    Q_OBJECT
public:
    enum class Level { off, partial, on };

    // What the drawing paints, before any animation.
    struct Look {
        double knobAt = 0;  // 0 left, 1 right
        QColor trackFill;
        QColor innerShadow;
        QColor rim;
        double rimWidth = 1;
        QColor knobFill;
        QColor knobRim;
        QColor knobShadow;
    };

    static constexpr double kSpacing = 8;
    static constexpr int kAnimationMilliseconds = 280;

    // sRGB 0.36, 0.84, 0.50.
    static QColor activeGreen();
    static Look lookFor(Level level, bool dark);
    static Look blended(const Look& from, const Look& to, double amount);
    // Draws the track and knob of `look` into `track` (1.75 S × S), for
    // views that draw switches themselves (a list's rows).
    static void paintSwitch(QPainter& painter, const QRectF& track, const Look& look);

    ActivationSwitch(Level level, bool label, double size, std::optional<QString> help, std::function<void()> action,
                     QWidget* parent = nullptr);

    Level level() const { return level_; }
    void setLevel(Level level);
    bool showsLabel() const { return label_; }
    double switchSize() const { return size_; }
    void setHelp(std::optional<QString> help);
    // The localized state word; shown only with `label`.
    QString stateWord() const;
    QColor stateWordInk() const;
    QFont stateWordFont() const;
    // The track in the widget's coordinates, and the look drawn now.
    QRectF trackRect() const;
    Look shownLook() const;
    bool isAnimating() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void describe();
    double wordWidth() const;

    Level level_;
    bool label_;
    double size_;
    std::optional<QString> help_;
    std::function<void()> action_;
    // The look the animation starts from; the amount runs 0 to 1.
    std::optional<Look> from_;
    QVariantAnimation* motion_;
};

} // namespace tarnwick
