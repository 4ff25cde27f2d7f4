/*
 * Stores a tab's selection and pending selection and announces changes, while two plain counters
 * tell listeners and started work that something was written.
 */
#include "core/panes/TabSelection.h"

#include "core/listing/ListingJob.h"
#include "core/panes/ObservedField.h"

namespace tarnwick {

void TabSelection::setSelection(QSet<QUrl> selection)
{
    ++revision_;
    storeObserved(this, selection_, std::move(selection), &TabSelection::selectionChanged);
}

void TabSelection::forgetCachedRows() const
{
    // The items of a whole big folder selected take the main thread tens of
    // milliseconds to free.
    if (cachedSelectedItems)
        ListingJob::release(std::move(*cachedSelectedItems));
    // Moving out of an optional leaves it engaged, so without the reset an emptied list would pass
    // for the cached items.
    cachedSelectedItems.reset();
    cachedSelectedRows.reset();
}

void TabSelection::advanceEpoch()
{
    ++selectionEpoch_;
    Q_EMIT selectionEpochChanged();
}

void TabSelection::setPendingSelectionNames(std::optional<QSet<QString>> names)
{
    storeObserved(this, pendingSelectionNames_, std::move(names),
                  &TabSelection::pendingSelectionNamesChanged);
}

void TabSelection::setPendingTop(bool pendingTop)
{
    storeObserved(this, pendingTop_, pendingTop, &TabSelection::pendingTopChanged);
}

} // namespace tarnwick
