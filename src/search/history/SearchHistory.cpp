/*
 * Keeps a list of recent queries free of repeats and builds the chips from it. A query is
 * normalized before it is added or offered, and comparison ignores letter case, so the newest
 * spelling replaces an older one.
 */
#include "search/history/SearchHistory.h"

#include "platform/text/Localization.h"

#include <QSet>

#include <algorithm>

namespace tarnwick::SearchHistory {

QString normalized(const QString& query)
{
    return query.simplified();
}

QStringList adding(const QString& query, const QStringList& history, int limit)
{
    const QString entry = normalized(query);
    if (entry.isEmpty())
        return history;
    // Taking the old entry out first moves a repeated query to the front: "Cat" added to dog, cat
    // gives Cat, dog.
    QStringList result = removing(entry, history);
    result.prepend(entry);
    // A negative length would mean the whole rest of the list to mid().
    return result.mid(0, std::max(limit, 0));
}

QStringList removing(const QString& entry, const QStringList& history)
{
    QStringList result;
    for (const QString& each : history) {
        if (each.compare(entry, Qt::CaseInsensitive) != 0)
            result.append(each);
    }
    return result;
}

QStringList entries(const QString& stored)
{
    return stored.split(u'\n', Qt::SkipEmptyParts);
}

QList<Chip> chips(const QStringList& history, const QStringList& suggestions, int limit)
{
    QList<Chip> result;
    QSet<QString> seen;
    // History is offered first, so a suggestion equal to a recent search gives way to it.
    const auto offer = [&](const QString& text, bool isHistory) {
        const QString chip = normalized(text);
        if (chip.isEmpty() || seen.contains(chip.toLower()))
            return;
        seen.insert(chip.toLower());
        result.append({chip, isHistory});
    };
    for (const QString& entry : history)
        offer(entry, true);
    for (const QString& suggestion : suggestions) {
        if (result.size() >= limit)
            break;
        offer(suggestion.isEmpty() ? suggestion : localized(suggestion), false);
    }
    return result;
}

} // namespace tarnwick::SearchHistory
