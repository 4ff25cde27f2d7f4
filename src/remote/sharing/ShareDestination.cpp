#include "remote/sharing/ShareDestination.h"

#include <QSet>

namespace tarnwick {

namespace {

QList<ShareDestination> inDeclarationOrder(const QSet<ShareDestination>& destinations)
{
    QList<ShareDestination> ordered;
    for (const ShareDestination destination : ShareDestination::allCases)
        if (destinations.contains(destination))
            ordered.append(destination);
    return ordered;
}

} // namespace

QList<ShareDestination> ShareDestination::shownList(const std::optional<QStringList>& stored)
{
    QSet<ShareDestination> named;
    for (const QString& word : stored.value_or(QStringList()))
        if (const std::optional<ShareDestination> destination = fromRawValue(word))
            named.insert(*destination);
    if (named.isEmpty())
        return {googleDrive, reduvada};
    return inDeclarationOrder(named);
}

QList<ShareDestination> ShareDestination::switched(const QList<ShareDestination>& shown,
                                                   ShareDestination destination, bool on)
{
    QSet<ShareDestination> set(shown.cbegin(), shown.cend());
    if (on)
        set.insert(destination);
    else
        set.remove(destination);
    if (set.isEmpty())
        return shown;
    return inDeclarationOrder(set);
}

} // namespace tarnwick
