#include "core/panes/TabSelection.h"

#include "core/panes/ObservedField.h"

namespace tarnwick {

void TabSelection::setSelection(QSet<QUrl> selection)
{
    ++revision_;
    storeObserved(this, selection_, std::move(selection), &TabSelection::selectionChanged);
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
