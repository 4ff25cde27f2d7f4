#pragma once

#include "search/visual/VisualDiffRuns.h"

#include <QWidget>

class QAbstractButton;
class QVBoxLayout;

namespace tarnwick {

class DualVideo;
class ThemeText;

// The "WHAT CHANGED" card beside two compared videos: the count of changed
// passages, or "No visual differences (1 frame per second compared)";
// "Duration differs: 01:00 → 01:02" in the warning colour when the lengths
// differ by more than half a second; and a scrolled list of the passages
// ("01:05–01:07" with the film symbol), each moving both videos to its
// start when clicked. Main thread; the state and the players outlive it.
class VisualDiffVideoPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPadding = 10;

    VisualDiffVideoPanel(VisualDiff::SheetState& state, DualVideo& video, QWidget* parent = nullptr);

    ThemeText& summary() const { return *summary_; }
    ThemeText& durationLine() const { return *duration_; }
    QList<QAbstractButton*> passages() const { return passages_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();

    VisualDiff::SheetState& state_;
    DualVideo& video_;
    ThemeText* summary_;
    ThemeText* duration_;
    QVBoxLayout* list_;
    QList<VisualDiff::TimeRange> shown_;
    QList<QAbstractButton*> passages_;
};

} // namespace tarnwick
