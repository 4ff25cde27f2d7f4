#include "ui/panes/PaneToolView.h"

#include "ui/journal/JournalView.h"
#include "ui/sizemap/SizeMapView.h"

namespace tarnwick {

PaneToolView::PaneToolView(AppState& app, PaneModel& pane, PaneSide side, std::function<void()> close,
                           QWidget* parent)
    : QWidget(parent), app_(app), pane_(pane), side_(side), close_(std::move(close))
{
    hide();
}

JournalView* PaneToolView::journal() const
{
    return qobject_cast<JournalView*>(view_);
}

SizeMapView* PaneToolView::sizeMap() const
{
    return qobject_cast<SizeMapView*>(view_);
}

void PaneToolView::setTool(const std::optional<PaneTool>& tool)
{
    if (tool == tool_)
        return;
    tool_ = tool;
    // The old view may be the one asking to close, inside its own button's
    // handler: it goes once that has returned.
    if (view_) {
        view_->hide();
        view_->deleteLater();
        view_ = nullptr;
    }
    if (tool) {
        if (std::holds_alternative<PaneTool::Journal>(tool->value)) {
            view_ = new JournalView(app_, pane_, close_, this);
        } else {
            const auto& map = std::get<PaneTool::SizeMap>(tool->value);
            const std::optional<PaneSide> source =
                map.source && *map.source != side_ ? map.source : std::nullopt;
            view_ = new SizeMapView(app_, map.url, pane_, source, false, close_, {}, this);
        }
        view_->setGeometry(rect());
        view_->show();
    }
    setVisible(tool.has_value());
}

void PaneToolView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (view_)
        view_->setGeometry(rect());
}

} // namespace tarnwick
