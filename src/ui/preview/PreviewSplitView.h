#pragma once

#include "core/panes/PaneSide.h"

#include <QPointer>
#include <QWidget>

#include <optional>

namespace tarnwick {

class AppState;
class FileTableView;
class PreviewDivider;
class PreviewPanel;
class TabModel;

// A pane in the preview mode: the tab's file table on the left, a 1-point
// rule that can be dragged, and the preview panel on the right, as wide as
// the width rule makes of the state's previewPaneWidth.
//
// Contract:
// - Width rule (panelWidth): wider than 500 points, the panel is at least
//   220 wide and leaves the table and rule at least 280; at 500 or less it
//   is half the split (at least 1), whatever is stored.
// - A drag stores the start width less the travel (left widens), held by
//   the rule, whenever that differs from what is stored; the layout
//   follows the stored width. The settings are saved once, when the drag
//   ends; nothing is saved while it moves.
// - The panel's close cross switches the pane to the list mode
//   (AppState::setViewMode, which saves).
// Main thread.
class PreviewSplitView : public QWidget {
    Q_OBJECT
public:
    static constexpr double kNarrow = 500;
    static constexpr double kLeastPanel = 220;
    static constexpr double kLeastList = 280;

    PreviewSplitView(AppState& app, PaneSide side, QWidget* parent = nullptr);

    static double panelWidth(double total, double stored);

    // Shows the tab (none: nothing) with row icons `iconSize` points wide.
    void setTab(TabModel* tab, double iconSize);

    FileTableView& table() const { return *table_; }
    PreviewPanel& panel() const { return *panel_; }
    PreviewDivider& divider() const { return *divider_; }
    const std::optional<double>& dragStartWidth() const { return dragStartWidth_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void relayout();
    void dragChanged(double travel);
    void dragEnded();

    AppState& app_;
    const PaneSide side_;
    std::optional<double> dragStartWidth_;
    FileTableView* table_;
    PreviewDivider* divider_;
    PreviewPanel* panel_;
};

} // namespace tarnwick
