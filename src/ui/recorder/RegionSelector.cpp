/*
 * Runs one region selection at a time: begin() puts an overlay on each screen, and finish() takes
 * them down and hands over the result. The list of overlays doubles as the running flag.
 */
#include "ui/recorder/RegionSelector.h"

#include "ui/recorder/RegionSelectorView.h"

#include <QGuiApplication>
#include <QScreen>

namespace tarnwick {

RegionSelector& RegionSelector::shared()
{
    static RegionSelector selector;
    return selector;
}

void RegionSelector::begin(Completion completion)
{
    if (!windows_.empty())
        return;
    completion_ = std::move(completion);
    for (QScreen* screen : QGuiApplication::screens())
        windows_.emplace_back(new RegionSelectorView(*this, *screen));
    for (const QPointer<RegionSelectorView>& view : windows_)
        view->present(false);
    QGuiApplication::setOverrideCursor(Qt::CrossCursor);
    // The first overlay is presented again, last, so that the others do not take the keyboard from
    // it.
    if (!windows_.empty())
        windows_.front()->present(true);
}

void RegionSelector::finish(const std::optional<QRectF>& region)
{
    if (windows_.empty())
        return;
    // Undoes the one push in begin(); the check above keeps a second finish() from popping someone
    // else's cursor.
    QGuiApplication::restoreOverrideCursor();
    // The event that ends the selection is still being handled by one of
    // them: they go once it returns.
    for (const QPointer<RegionSelectorView>& view : windows_)
        if (view) {
            view->hide();
            view->deleteLater();
        }
    windows_.clear();
    // Both fields are emptied before the call, so a completion that calls begin() starts clean and
    // its new completion is not overwritten.
    const Completion completion = std::exchange(completion_, nullptr);
    if (completion)
        completion(region);
}

} // namespace tarnwick
