#pragma once

#include "search/visual/VisualDiffRuns.h"

#include <QWidget>

class QAction;
class QBoxLayout;

namespace tarnwick {

class DualVideoComparison;
class SheetButton;
class ThemeSlider;
class ThemeText;

// Two compared videos played together: the comparison's picture and time
// line (DualVideoComparison) following the state's mode, swipe, opacity
// and passages, the opacity slider between them in the overlay mode, and
// the control row: Previous frame, play or pause (Space), Next frame and
// "time / duration"; then "Second", −1 s, −1 f, the offset "+0.00 s", +1 f,
// +1 s and, while the offset is not 0, Reset. The row stands in one line
// when it fits, else the offset group wraps under the transport.
// The picture is clipped to the cards' rounded shape and outlined inside.
// On the picture: in the swipe mode a 2-point accent divider at the
// swipe, set by a press and a drag (x ÷ width clamped to 0…1); a double
// click toggles playback in every mode.
// Main thread; the state and the comparison outlive the view.
class VisualDiffVideoView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSliderWidth = 220;

    VisualDiffVideoView(VisualDiff::SheetState& state, DualVideoComparison& comparison, QWidget* parent = nullptr);

    ThemeSlider& opacitySlider() const { return *slider_; }
    QWidget& divider() const { return *divider_; }
    SheetButton& previousFrame() const { return *previous_; }
    SheetButton& playButton() const { return *play_; }
    SheetButton& nextFrame() const { return *next_; }
    ThemeText& timeText() const { return *time_; }
    ThemeText& offsetText() const { return *offset_; }
    SheetButton& resetButton() const { return *reset_; }
    // The offset buttons in order: −1 s, −1 f, +1 f, +1 s.
    QList<SheetButton*> offsetButtons() const { return steps_; }
    QAction& playAction() const { return *playAction_; }
    bool controlsInOneLine() const { return oneLine_; }

    // "+1.00 s", "-2.00 s": not translated.
    static QString offsetLabel(double offset);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void follow();
    void togglePlayback();
    void arrangeControls();

    VisualDiff::SheetState& state_;
    DualVideoComparison& comparison_;
    ThemeSlider* slider_;
    QWidget* divider_;
    QWidget* outline_ = nullptr;
    QWidget* transport_;
    QWidget* offsets_;
    QBoxLayout* controls_;
    SheetButton* previous_;
    SheetButton* play_;
    SheetButton* next_;
    ThemeText* time_;
    ThemeText* offset_;
    SheetButton* reset_;
    QList<SheetButton*> steps_;
    QList<QWidget*> offsetParts_;
    QAction* playAction_;
    bool oneLine_ = true;
};

} // namespace tarnwick
