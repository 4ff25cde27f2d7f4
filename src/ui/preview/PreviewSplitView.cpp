/*
 * Lays out the file table, the preview panel and the draggable rule between them by hand, without
 * a Qt layout. A drag does not move the widgets directly: it writes a width to the app state,
 * whose change signal runs relayout(). Resizing the split runs the same relayout().
 */
#include "ui/preview/PreviewSplitView.h"

#include "core/panes/TabModel.h"
#include "state/AppState.h"
#include "ui/fileviews/FileTableView.h"
#include "ui/preview/PreviewDivider.h"
#include "ui/preview/PreviewPanel.h"

#include <cmath>

namespace tarnwick {

PreviewSplitView::PreviewSplitView(AppState& app, PaneSide side, QWidget* parent)
    : QWidget(parent), app_(app), side_(side), table_(new FileTableView(app, side, FileTableKind::files, this)),
      divider_(new PreviewDivider([this](double travel) { dragChanged(travel); }, [this] { dragEnded(); }, this)),
      panel_(new PreviewPanel(app_, [this] { app_.setViewMode(ViewMode::list, app_.pane(side_), side_); }, this))
{
    connect(&app, &AppState::previewPaneWidthChanged, this, [this] { relayout(); });
}

double PreviewSplitView::panelWidth(double total, double stored)
{
    // The bounds cannot cross, since 220 + 280 equals kNarrow. At a total of 800, a stored 600
    // becomes 520 and a stored 100 becomes 220; at a total of 400 the result is 200.
    if (total > kNarrow)
        return std::min(std::max(stored, kLeastPanel), total - kLeastList);
    return std::max(total * 0.5, 1.0);
}

void PreviewSplitView::setTab(TabModel* tab, double iconSize)
{
    table_->setTab(tab, iconSize);
    panel_->setTab(tab);
}

void PreviewSplitView::relayout()
{
    const double total = width();
    const int panel = int(std::round(panelWidth(total, app_.previewPaneWidth())));
    // One point is left for the rule. At width 800 with a 300 panel the table gets 499 and the
    // divider starts at 496, so the rule in its middle falls on 499.
    const int list = std::max(0, width() - panel - 1);
    table_->setGeometry(0, 0, list, height());
    panel_->setGeometry(width() - panel, 0, panel, height());
    const int grab = PreviewDivider::kGrabWidth;
    divider_->setGeometry(list - grab / 2, 0, grab, height());
    // The grab area overlaps the table and the panel, so it must lie on top to receive the pointer
    // there.
    divider_->raise();
}

void PreviewSplitView::dragChanged(double travel)
{
    // Travel counts from the press, so it is taken from the width at the start; using the current
    // width would add up earlier moves again.
    if (!dragStartWidth_)
        dragStartWidth_ = app_.previewPaneWidth();
    app_.setPreviewPaneWidth(panelWidth(width(), *dragStartWidth_ - travel));
}

void PreviewSplitView::dragEnded()
{
    dragStartWidth_.reset();
    app_.save();
}

void PreviewSplitView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

} // namespace tarnwick
