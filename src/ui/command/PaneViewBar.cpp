/*
 * Lines up a pane's view-mode buttons and its assistant field, and keeps the field on the pane's
 * active tab. The buttons are given the pane's side once, while the field is handed a new tab each
 * time the pane reports a change.
 */
#include "ui/command/PaneViewBar.h"

#include "core/panes/PaneModel.h"
#include "state/AppState.h"
#include "ui/command/FilterRow.h"
#include "ui/command/ViewModeCluster.h"

#include <QHBoxLayout>

namespace tarnwick {

PaneViewBar::PaneViewBar(AppState& app, PaneSide side, VoiceCommandCenter& centre, std::shared_ptr<Clock> clock,
                         QWidget* parent)
    : QWidget(parent)
    , app_(app)
    , side_(side)
    , cluster_(new ViewModeCluster(app, side, {.showsBackground = true, .island = false, .expandsOnHover = false},
                                   std::move(clock), this))
    , field_(new FilterRow(app, centre, {.showsBackground = true, .focusOnAppear = false, .island = false,
                                         .reportsFrame = true, .compact = false},
                           this))
{
    setFixedHeight(kHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(cluster_, 0, Qt::AlignVCenter);
    field_->setFixedWidth(kFieldWidth);
    row->addWidget(field_, 0, Qt::AlignVCenter);
    // Takes up the spare width, so the buttons and the field stay together at the left.
    row->addStretch(1);
    PaneModel& pane = app_.pane(side_);
    connect(&pane, &PaneModel::activeIndexChanged, this, &PaneViewBar::followTab);
    // A change to the list can put another tab at the same index, so the index signal alone isn't
    // enough.
    connect(&pane, &PaneModel::tabsChanged, this, &PaneViewBar::followTab);
    // The signals only tell of later changes; this call sets the first tab.
    followTab();
}

void PaneViewBar::followTab() { field_->setTab(app_.pane(side_).activeTab()); }

} // namespace tarnwick
