/*
 * Links a view's running jobs to the tool tab around it, which it looks up in the view's
 * environment. Showing the view installs the stop hook; setBusy() passes on changes and may end by
 * closing the tab.
 */
#include "ui/tools/ToolTabJob.h"

#include "core/panes/ToolTab.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/ViewEnvironment.h"
#include "ui/tools/ToolContextKey.h"

#include <QEvent>
#include <QWidget>

namespace tarnwick {

ToolTabJob::ToolTabJob(QWidget& view, bool busy, std::function<bool()> closeWhenDone, std::function<void()> onStop)
    : QObject(&view), view_(view), busy_(busy), closeWhenDone_(std::move(closeWhenDone)), onStop_(std::move(onStop))
{
    view.installEventFilter(this);
}

bool ToolTabJob::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &view_ && event->type() == QEvent::Show) {
        if (ToolTab* tool = ViewEnvironment::value<ToolContextKey>(view_))
            tool->setOnStop(onStop_);
    }
    return QObject::eventFilter(watched, event);
}

void ToolTabJob::setBusy(bool busy)
{
    if (busy == busy_)
        return;
    const bool ended = busy_ && !busy;
    // Stored before the tab is looked up, so busy() stays right without one.
    busy_ = busy;
    ToolTab* tool = ViewEnvironment::value<ToolContextKey>(view_);
    if (!tool)
        return;
    // The tab must stop being busy before the dismiss action runs.
    tool->setBusy(busy);
    if (ended && closeWhenDone_ && closeWhenDone_())
        ViewEnvironment::value<SheetDismissKey>(view_)();
}

} // namespace tarnwick
