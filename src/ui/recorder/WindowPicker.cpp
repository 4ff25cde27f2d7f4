/*
 * Runs one picking at a time, from gathering the windows to handing over the result. `begin` fills
 * the candidates and creates the overlays, which report pointer moves to `updateHover` and clicks
 * or Escape to `finish`. A non-empty `windows_` is what marks picking as running, so `finish`
 * empties it before it calls the completion.
 */
#include "ui/recorder/WindowPicker.h"

#include "platform/desktop/WindowList.h"
#include "platform/desktop/X11Display.h"
#include "platform/text/Localization.h"
#include "ui/recorder/WindowPickerView.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

#include <unistd.h>

namespace tarnwick {

WindowPicker& WindowPicker::shared()
{
    static WindowPicker picker;
    return picker;
}

std::optional<WindowPicker::Candidate> WindowPicker::candidate(const WindowListEntry& entry, std::uint32_t ownPid)
{
    if (!entry.ordinary)
        return std::nullopt;
    // A window that states no process id passes this test, as one without a stated opacity passes
    // the next.
    if (entry.pid && *entry.pid == ownPid)
        return std::nullopt;
    if (entry.alpha && *entry.alpha <= 0.05)
        return std::nullopt;
    if (entry.id == 0)
        return std::nullopt;
    if (entry.frame.width() < 60 || entry.frame.height() < 40)
        return std::nullopt;
    const QString& owner = entry.className;
    const QString& name = entry.name;
    // A class "Editor" with the name "notes.txt" gives "Editor — notes.txt"; a name that is empty
    // or also "Editor" gives just "Editor".
    QString title = name.isEmpty() || name == owner ? owner : owner + QStringLiteral(" — ") + name;
    if (title.isEmpty())
        title = localized(QStringLiteral("Window"));
    return Candidate{entry.id, entry.frame, title};
}

std::vector<WindowPicker::Candidate> WindowPicker::gatherCandidates()
{
    // Qt returns null here when the application does not run on X11, and the list then stays
    // empty.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return {};
    const auto ownPid = std::uint32_t(::getpid());
    std::vector<Candidate> candidates;
    for (const WindowListEntry& entry : WindowList::frontFirst(x11->connection(), X11Display::defaultScreen()))
        if (std::optional<Candidate> one = candidate(entry, ownPid))
            candidates.push_back(std::move(*one));
    return candidates;
}

void WindowPicker::begin(Completion completion)
{
    if (!windows_.empty())
        return;
    completion_ = std::move(completion);
    candidates_ = gatherCandidates();
    hovered_.reset();
    for (QScreen* screen : QGuiApplication::screens())
        windows_.emplace_back(new WindowPickerView(*this, *screen));
    for (const QPointer<WindowPickerView>& view : windows_)
        view->present(false);
    // Shown a second time, after the others, so that the overlay with the keyboard is activated
    // last.
    if (!windows_.empty())
        windows_.front()->present(true);
    // Hovers at once, without waiting for the first mouse move.
    updateHover(QCursor::pos());
}

void WindowPicker::updateHover(const QPoint& point)
{
    const Candidate* found = nullptr;
    // The list is front-most first, so the first frame that holds the point belongs to the window
    // on top there.
    for (const Candidate& one : candidates_)
        if (one.frame.contains(point)) {
            found = &one;
            break;
        }
    // Nothing to redraw when the same id is hovered as before, or when none was and none is.
    if (found ? hovered_ && hovered_->id == found->id : !hovered_)
        return;
    hovered_ = found ? std::optional<Candidate>(*found) : std::nullopt;
    for (const QPointer<WindowPickerView>& view : windows_)
        if (view)
            view->update();
}

void WindowPicker::finish(bool pick)
{
    if (windows_.empty())
        return;
    // The event that ends picking is still being handled by one of them:
    // they go once it returns.
    for (const QPointer<WindowPickerView>& view : windows_)
        if (view) {
            view->hide();
            view->deleteLater();
        }
    windows_.clear();
    // Copied before `hovered_` is cleared below.
    const std::optional<Picked> result = pick ? hovered_ : std::nullopt;
    hovered_.reset();
    // The member is emptied before the call, so the completion may start a new picking whose own
    // completion is not overwritten afterwards.
    const Completion completion = std::exchange(completion_, nullptr);
    if (completion)
        completion(result);
}

} // namespace tarnwick
