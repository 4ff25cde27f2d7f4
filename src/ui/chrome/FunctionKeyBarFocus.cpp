// The half of FunctionKeyBar that hands the keyboard to the active pane.

#include "ui/chrome/FunctionKeyBar.h"

#include "state/AppState.h"
#include "ui/chrome/PaneMarker.h"
#include "ui/filelist/FileListController.h"
#include "ui/filelist/FileListTableView.h"
#include "ui/notifications/AppNotifier.h"

#include <QApplication>
#include <QHeaderView>
#include <QTableView>

#include <algorithm>

namespace tarnwick {
namespace {

// A window's widgets, each before the widgets inside it, in child order; the
// window itself first.
void collect(QWidget& widget, QList<QWidget*>& into)
{
    into.append(&widget);
    for (QObject* child : widget.children()) {
        if (child->isWidgetType() && !static_cast<QWidget*>(child)->isWindow())
            collect(*static_cast<QWidget*>(child), into);
    }
}

// A list: a table that shows its column header.
bool isList(const QWidget& widget)
{
    const auto* table = qobject_cast<const QTableView*>(&widget);
    return table && table->horizontalHeader() && !table->horizontalHeader()->isHidden();
}

// Shown in its window: neither it nor any widget above it is hidden.
bool shownIn(const QWidget& widget, const QWidget& window)
{
    return !widget.isHidden() && (&widget == &window || widget.isVisibleTo(&window));
}

QRectF frameIn(const QWidget& widget, const QWidget& window)
{
    return {widget.mapTo(&window, QPointF(0, 0)), QSizeF(widget.size())};
}

bool takeFocus(QWidget& list, QWidget& window)
{
    list.setFocus(Qt::OtherFocusReason);
    return window.focusWidget() == &list;
}

} // namespace

bool FunctionKeyBar::isOffScreen(const QWidget& view)
{
    const QWidget* window = view.window();
    return view.mapTo(window, QPointF(view.width(), 0)).x() < -5000;
}

bool FunctionKeyBar::hasVisiblePane(const QWidget& view)
{
    if (view.isHidden())
        return false;
    if (qobject_cast<const PaneMarker*>(&view) || isList(view))
        return !isOffScreen(view);
    for (const QObject* child : view.children()) {
        const auto* widget = qobject_cast<const QWidget*>(child);
        if (widget && !widget->isWindow() && hasVisiblePane(*widget))
            return true;
    }
    return false;
}

bool FunctionKeyBar::focusActivePane(AppState& app, QWidget* given)
{
    QWidget* window = given ? given->window() : QApplication::activeWindow();
    if (!window)
        return false;
    const PaneSide active = app.activeSide();

    if (auto* focused = qobject_cast<FileListTableView*>(window->focusWidget());
        focused && focused->controller().side() == active && shownIn(*focused, *window) && !isOffScreen(*focused))
        return true;

    QList<QWidget*> widgets;
    collect(*window, widgets);

    QList<QTableView*> lists;
    QList<PaneMarker*> markers;
    for (QWidget* widget : std::as_const(widgets)) {
        if (isList(*widget) && shownIn(*widget, *window) && !isOffScreen(*widget))
            lists.append(static_cast<QTableView*>(widget));
        else if (auto* marker = qobject_cast<PaneMarker*>(widget); marker && marker->side() == active)
            markers.append(marker);
    }
    std::ranges::stable_sort(lists, {}, [window](const QTableView* list) { return frameIn(*list, *window).left(); });

    if (!markers.isEmpty()) {
        const auto marker = std::ranges::find_if(markers, [window](const PaneMarker* each) {
            return shownIn(*each, *window) && !isOffScreen(*each);
        });
        if (marker == markers.end())
            return false;
        const QRectF area = frameIn(**marker, *window);
        for (QTableView* list : std::as_const(lists)) {
            if (area.contains(frameIn(*list, *window).center()))
                return takeFocus(*list, *window);
        }
        // The pane shows something else than a list (the icon grid, a page,
        // a tool): the grid takes the focus itself.
        Q_EMIT AppNotifier::shared().fileGridViewFocusRequest(active);
        return false;
    }

    const qsizetype position = app.visibleSides().indexOf(active);
    if (position < 0 || position >= lists.size())
        return false;
    return takeFocus(*lists[position], *window);
}

} // namespace tarnwick
