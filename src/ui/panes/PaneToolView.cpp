#include "ui/panes/PaneToolView.h"

#include "ui/journal/JournalView.h"

namespace tarnwick {

PaneToolView::PaneToolView(AppState& app, PaneModel& pane, PaneSide side, std::function<void()> close,
                           QWidget* parent)
    : QWidget(parent), app_(app), pane_(pane), side_(side), close_(std::move(close))
{
    hide();
}

void PaneToolView::setTool(const std::optional<PaneTool>& tool)
{
    if (tool == tool_)
        return;
    tool_ = tool;
    // The old view may be the one asking to close, inside its own button's
    // handler: it goes once that has returned.
    if (journal_) {
        journal_->hide();
        journal_->deleteLater();
        journal_ = nullptr;
    }
    if (tool && std::holds_alternative<PaneTool::Journal>(tool->value)) {
        journal_ = new JournalView(app_, pane_, close_, this);
        journal_->setGeometry(rect());
        journal_->show();
    }
    setVisible(tool.has_value());
}

void PaneToolView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (journal_)
        journal_->setGeometry(rect());
}

} // namespace tarnwick
