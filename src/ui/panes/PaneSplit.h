#pragma once

#include "core/panes/PaneMount.h"
#include "core/panes/PaneSide.h"

#include <QHash>
#include <QList>
#include <QWidget>

#include <optional>

namespace tarnwick {

class AppState;
class PaneView;
class ResizeGrip;

// The visible panes side by side across the width it is given, with a
// draggable divider between each neighbouring pair.
//
// Contract:
// - Mounts a pane view for each slot of PaneMount: the visible ones laid
//   out by the stored fractions of their count (AppState::paneSplits,
//   keyed by the count's decimal text), each at least the minimum width
//   while the split is wide enough; the others hidden, keeping their state
//   (a hidden widget also gives up the keyboard focus). A side no longer
//   mounted loses its view.
// - Dragging a divider moves only the two panes beside it, stores the new
//   fractions at once and saves the settings when the drag ends; a double
//   click removes the stored fractions of this count (equal widths again)
//   and saves.
// - The minimum pane width is 260 below three panes, else 220; the split
//   asks for that much per visible pane.
// - Main thread only.
class PaneSplit : public QWidget {
    Q_OBJECT
public:
    explicit PaneSplit(AppState& app, QWidget* parent = nullptr);

    static constexpr int kGripWidth = 20;
    // How far a divider's grip reaches back over the pane on its left.
    static constexpr int kGripOverlap = 4;

    double minPaneWidth() const;
    // The mounted pane view of a side; none when the side is not mounted.
    PaneView* paneView(PaneSide side) const { return views_.value(side); }
    const QList<PaneMount::Slot>& slots() const { return slots_; }
    // The divider between visible pane k and k + 1.
    ResizeGrip* grip(int divider) const { return divider < grips_.size() ? grips_[divider] : nullptr; }

    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Reads the mounted slots anew and lays everything out.
    void remount();
    void watchTools();
    void layoutPanes();
    QList<PaneSide> visibleSides() const;
    QString splitKey() const;
    QList<double> fractions() const;

    AppState& app_;
    QList<PaneMount::Slot> slots_;
    QHash<PaneSide, PaneView*> views_;
    QList<ResizeGrip*> grips_;
    // The fractions when the divider drag under way began.
    std::optional<QList<double>> dragStart_;
    QList<QMetaObject::Connection> toolWatch_;
};

} // namespace tarnwick
