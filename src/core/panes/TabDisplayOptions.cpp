/*
 * Stores the options that shape a tab's rows. Each setter hands its field, the new value and the
 * matching signal to storeObserved and passes the answer on, so the caller learns whether the rows
 * need rebuilding; nothing is rebuilt here.
 */
#include "core/panes/TabDisplayOptions.h"

#include "core/panes/ObservedField.h"

namespace tarnwick {

bool TabDisplayOptions::setShowParentLink(bool show)
{
    return storeObserved(this, showParentLink_, show, &TabDisplayOptions::showParentLinkChanged);
}

bool TabDisplayOptions::setSortOrder(QList<SortDescriptor> order)
{
    return storeObserved(this, sortOrder_, std::move(order), &TabDisplayOptions::sortOrderChanged);
}

bool TabDisplayOptions::setShowHidden(bool show)
{
    return storeObserved(this, showHidden_, show, &TabDisplayOptions::showHiddenChanged);
}

bool TabDisplayOptions::setCollapseSequences(bool collapse)
{
    return storeObserved(this, collapseSequences_, collapse,
                         &TabDisplayOptions::collapseSequencesChanged);
}

bool TabDisplayOptions::setFoldersFirst(bool first)
{
    return storeObserved(this, foldersFirst_, first, &TabDisplayOptions::foldersFirstChanged);
}

bool TabDisplayOptions::setMediaFilter(MediaFilter filter)
{
    return storeObserved(this, mediaFilter_, filter, &TabDisplayOptions::mediaFilterChanged);
}

// The text is kept as typed: "a " after "a" is a different value, even though the filter ignores
// outer spaces when it matches names.
bool TabDisplayOptions::setFilter(const QString& text)
{
    return storeObserved(this, filter_, text, &TabDisplayOptions::filterChanged);
}

} // namespace tarnwick
