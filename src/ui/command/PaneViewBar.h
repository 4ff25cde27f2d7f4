#pragma once

#include "core/panes/PaneSide.h"
#include "platform/time/Clock.h"

#include <QWidget>

#include <memory>

namespace tarnwick {

class AppState;
class FilterRow;
class ViewModeCluster;
class VoiceCommandCenter;

// A pane's own bar, 36 points high: its six view-mode buttons, then the
// assistant field (240 points) on the pane's active tab, which reports its
// frame to the centre while shown. Main thread.
class PaneViewBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 36;
    static constexpr int kFieldWidth = 240;

    PaneViewBar(AppState& app, PaneSide side, VoiceCommandCenter& centre,
                std::shared_ptr<Clock> clock = Clock::system(), QWidget* parent = nullptr);

    PaneSide side() const { return side_; }
    ViewModeCluster& cluster() const { return *cluster_; }
    FilterRow& field() const { return *field_; }

private:
    void followTab();

    AppState& app_;
    PaneSide side_;
    ViewModeCluster* cluster_;
    FilterRow* field_;
};

} // namespace tarnwick
