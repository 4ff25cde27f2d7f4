/*
 * Turns a page into a drop target by filtering its drag events before the page handles them.
 * Entering and moving drags are judged by their URLs alone and reported through the callback, and
 * a leave or a drop ends that report. Only the drop reaches the tool, whose answer decides whether
 * it is accepted.
 */
#include "ui/tools/ToolDrop.h"

#include "core/panes/ToolTab.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

#include <algorithm>

namespace tarnwick {
namespace {

bool carriesFiles(const QMimeData* data)
{
    if (!data || !data->hasUrls())
        return false;
    const QList<QUrl> urls = data->urls();
    return std::any_of(urls.cbegin(), urls.cend(), [](const QUrl& url) { return url.isLocalFile(); });
}

} // namespace

ToolDrop* ToolDrop::install(QWidget& page, ToolTab& tool, std::function<void(bool)> targeted)
{
    if (!tool.kind().acceptsDrops())
        return nullptr;
    return new ToolDrop(page, tool, std::move(targeted));
}

// Parented to the page, so Qt deletes the filter together with it.
ToolDrop::ToolDrop(QWidget& page, ToolTab& tool, std::function<void(bool)> targeted)
    : QObject(&page), tool_(&tool), report_(std::move(targeted))
{
    page.setAcceptDrops(true);
    page.installEventFilter(this);
}

void ToolDrop::setTargeted(bool targeted)
{
    // Drag moves keep arriving while the pointer hovers, so the callback runs only on a change.
    if (targeted == targeted_)
        return;
    targeted_ = targeted;
    if (report_)
        report_(targeted);
}

bool ToolDrop::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (!carriesFiles(drag->mimeData())) {
            drag->ignore();
            return true;
        }
        drag->acceptProposedAction();
        setTargeted(true);
        return true;
    }
    case QEvent::DragLeave:
        setTargeted(false);
        return true;
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        setTargeted(false);
        // The guarded pointer reads null once the tool is gone, and the drop is then ignored.
        const bool taken = tool_ && carriesFiles(drop->mimeData()) && tool_->addSources(drop->mimeData()->urls());
        if (taken)
            drop->acceptProposedAction();
        else
            drop->ignore();
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}

} // namespace tarnwick
