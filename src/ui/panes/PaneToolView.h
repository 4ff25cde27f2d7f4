#pragma once

#include "core/panes/PaneSide.h"
#include "core/panes/PaneTool.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace tarnwick {

class AppState;
class JournalView;
class PaneModel;
class SizeMapView;

// The tool a pane shows in place of its list (PaneModel::tool): the
// operation journal, with its search, expansion and hover afresh each time
// a tool is set, or the size map of the tool's folder, which reports to the
// tool's source side when that is another pane (none when opened on this
// one). Its tool views close through `close`, which the pane view gives
// (the pane's tool set to none). Main thread.
class PaneToolView : public QWidget {
    Q_OBJECT
public:
    PaneToolView(AppState& app, PaneModel& pane, PaneSide side, std::function<void()> close,
                 QWidget* parent = nullptr);

    // Shows the tool's view, made anew for every tool set; none empties it.
    void setTool(const std::optional<PaneTool>& tool);

    JournalView* journal() const;
    SizeMapView* sizeMap() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    AppState& app_;
    PaneModel& pane_;
    PaneSide side_;
    std::function<void()> close_;
    std::optional<PaneTool> tool_;
    QWidget* view_ = nullptr;
};

} // namespace tarnwick
