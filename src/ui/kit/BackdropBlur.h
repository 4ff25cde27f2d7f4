#pragma once

#include <QImage>
#include <QWidget>

#include <optional>

namespace tarnwick {

// The edge a fade starts from, in the reading direction: leading is the
// left in a left-to-right layout.
enum class HorizontalEdge { leading, trailing };

// A glass surface's picture of what lies behind it: whatever the window
// draws beneath the widget (its ancestors' own painting and the siblings
// stacked under it, never the widget itself nor anything above it) is
// rendered into an image, blurred by a Gaussian of standard deviation
// `radius` points (the one separable blur of the views; a wide one works on
// a picture up to four times smaller, scaled back up), colour-saturated
// by `saturation` (1 leaves the colours) and, with a fade, made fully
// visible at that edge and linearly clear at the other.
//
// Contract:
// - The edges of the picture are normalised: what lies beyond the widget
//   does not darken or thin its borders.
// - The picture is captured and filtered again, on a later turn of the
//   event loop, only when the geometry changes, `backdropChanged` says the
//   content beneath changed, it is shown again, or `update` brings a new
//   radius or saturation; a new fade only remakes the mask. Values differ
//   when they are not equal (a NaN always differs).
// - It takes no clicks and no focus: they reach what lies beneath.
// Main thread.
class BackdropBlur : public QWidget {
    Q_OBJECT
public:
    BackdropBlur(double radius, double saturation, QWidget* parent = nullptr);

    using QWidget::update;
    // Stores radius, fade and saturation in this order; each that differs
    // asks for its own work (a new filter pass, a new mask).
    void update(double radius, std::optional<HorizontalEdge> fade, double saturation);

    // Something beneath the widget was drawn anew.
    void backdropChanged();

    // The picture as it is drawn now: filtered and masked.
    const QImage& picture() const { return picture_; }
    // How often the backdrop was captured and filtered, and how often the
    // fade mask was made or taken off; for tests and diagnostics.
    int filterRuns() const { return filterRuns_; }
    int maskRuns() const { return maskRuns_; }

    // Captures and filters now, whatever is pending.
    void refilter();

protected:
    // While off (subclasses drawing something else), nothing is captured.
    void setCapturing(bool capturing);
    // Draws the picture over the whole widget.
    void paintPicture(QPainter& painter) const;

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void scheduleFilter();
    void scheduleMask();
    void applyMask();
    // What lies beneath, drawn at `scale` pixels per point.
    QImage capture(double scale) const;
    QImage masked(const QImage& filtered) const;

    double radius_;
    double saturation_ = 1.4;
    std::optional<HorizontalEdge> fade_;
    bool capturing_ = true;
    bool filterPending_ = false;
    bool maskPending_ = false;
    QImage filtered_;
    QImage picture_;
    int filterRuns_ = 0;
    int maskRuns_ = 0;
};

} // namespace tarnwick
