/*
 * Keeps a tab's back and forward stacks and its crumb trail. The stacks are replaced whole through
 * their private setters, so each change is announced by its own signal; going to the target is
 * left to the caller.
 */
#include "core/panes/TabHistory.h"

#include "core/panes/CrumbTrail.h"
#include "core/panes/ObservedField.h"

namespace tarnwick {

void TabHistory::recordDeparture(const QUrl& left)
{
    setBackStack(backStack_ + QList<QUrl>{left});
    setForwardStack({});
}

std::optional<QUrl> TabHistory::step(bool back, const QUrl& current)
{
    QList<QUrl> from = back ? backStack_ : forwardStack_;
    if (from.isEmpty())
        return std::nullopt;
    const QUrl target = from.takeLast();
    // With back [A, B] and current C, a step back returns B and leaves back as [A], with C added
    // at the end of forward.
    QList<QUrl> to = (back ? forwardStack_ : backStack_) + QList<QUrl>{current};
    if (back) {
        setBackStack(std::move(from));
        setForwardStack(std::move(to));
    } else {
        setForwardStack(std::move(from));
        setBackStack(std::move(to));
    }
    return target;
}

void TabHistory::followMove(const QUrl& previous, const QUrl& url)
{
    // Before the first move there is no trail, so it starts from the folder being left.
    storeObserved(this, crumbTrail_, extendedCrumbTrail(crumbTrail_.value_or(previous), url),
                  &TabHistory::crumbTrailChanged);
}

void TabHistory::setBackStack(QList<QUrl> stack)
{
    storeObserved(this, backStack_, std::move(stack), &TabHistory::backStackChanged);
}

void TabHistory::setForwardStack(QList<QUrl> stack)
{
    storeObserved(this, forwardStack_, std::move(stack), &TabHistory::forwardStackChanged);
}

} // namespace tarnwick
