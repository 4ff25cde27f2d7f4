#pragma once

#include "core/panes/PaneSide.h"
#include "core/panes/ViewMode.h"
#include "platform/time/Clock.h"

#include <QList>
#include <QVariantAnimation>
#include <QWidget>

#include <memory>

namespace tarnwick {

class AppState;
class PaneModel;
class ToolbarCluster;
class ToolbarIconButton;

// One toolbar icon button per view mode in a cluster: all six side by side
// (the pane bar), or an island that shows only the current mode and opens
// to all six while the pointer rests on it.
//
// Contract:
// - Choosing a button calls AppState::setViewMode for this pane and side,
//   also for the current mode. The current mode's button is on while all
//   show; a collapsed island shows the current icon without the highlight.
// - On an island, while all show, a 1 × 18 divider stands between
//   neighbours, hidden beside the highlighted button.
// - With `expandsOnHover`, every change of hovering cancels the waiting one
//   and waits 0.09 s (entering) or 0.45 s (leaving) on the clock before it
//   opens or closes the island; only the last change takes effect. The
//   width eases with a spring, at once under reduced motion.
// - Main thread.
class ViewModeCluster : public QWidget {
    Q_OBJECT
public:
    struct Options {
        bool showsBackground = true;
        bool island = false;
        bool expandsOnHover = false;
    };
    static constexpr auto kExpandDelay = std::chrono::milliseconds(90);
    static constexpr auto kCollapseDelay = std::chrono::milliseconds(450);

    ViewModeCluster(AppState& app, PaneSide side, Options options,
                    std::shared_ptr<Clock> clock = Clock::system(), QWidget* parent = nullptr);

    bool isExpanded() const { return expanded_; }
    bool showsAll() const { return !options_.expandsOnHover || expanded_; }
    // The buttons in mode order; a collapsed island hides all but one.
    const QList<ToolbarIconButton*>& buttons() const { return buttons_; }
    // The dividers before the buttons 1 to 5.
    const QList<QWidget*>& dividers() const { return dividers_; }
    // The pointer's hovering state as the cluster tracks it.
    void hover(bool hovering);

protected:
    bool event(QEvent* event) override;

private:
    QCoro::Task<> waitAndExpand(bool hovering, int generation);
    void refresh();

    AppState& app_;
    PaneSide side_;
    Options options_;
    std::shared_ptr<Clock> clock_;
    ToolbarCluster* cluster_;
    QList<ToolbarIconButton*> buttons_;
    QList<QWidget*> dividers_;
    bool expanded_ = false;
    int generation_ = 0;
    QVariantAnimation widthMotion_;
};

} // namespace tarnwick
