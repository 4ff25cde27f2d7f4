/*
 * Supplies the texts of the sidebar sections, their default layout, and the list operations that
 * turn stored settings into what a page shows. Stored words pass through order, which yields a
 * list holding every section; move rearranges such a list, and visible filters it for one of two
 * pages. The list functions keep no state: they take their lists by reference to const and return
 * new ones.
 */
#include "core/layout/SidebarSection.h"

#include "platform/text/Localization.h"

namespace tarnwick {

QString SidebarSection::title() const
{
    switch (value_) {
    case pockets: return localized(QStringLiteral("Pockets"));
    case brand: return localized(QStringLiteral("Brand"));
    case favorites: return localized(QStringLiteral("Favorites"));
    case volumes: return localized(QStringLiteral("Volumes"));
    case system: return localized(QStringLiteral("System"));
    case share: return localized(QStringLiteral("Share"));
    case weather: return localized(QStringLiteral("Weather"));
    case clocks: return localized(QStringLiteral("World Clock"));
    case calendar: return localized(QStringLiteral("Calendar"));
    case tasks: return localized(QStringLiteral("Tasks"));
    }
    // The switch has no default, so a new enumerator needs its own case here and in help; reaching
    // this line is undefined behaviour. It also needs an entry in allCases and in the raw value
    // table.
    Q_UNREACHABLE();
}

QString SidebarSection::help() const
{
    switch (value_) {
    case pockets: return localized(QStringLiteral("Files parked for later — drag them in and out"));
    case brand: return localized(QStringLiteral("The current brand guide; drop a brandbook PDF on it"));
    case favorites: return localized(QStringLiteral("Your folders and files"));
    case volumes: return localized(QStringLiteral("Disks, network shares and cloud drives"));
    case system:
        return localized(
            QStringLiteral("Applications, Library, tmp and Trash — each can be turned off below"));
    case share:
        return localized(QStringLiteral("Drop files to get a link — Google Drive, Úschovna or another "
                                        "storage (Settings › Share Shelf)"));
    case weather:
        return localized(
            QStringLiteral("Degrees and sky now — MET Norway forecast for this computer’s location or a city"));
    case clocks:
        return localized(
            QStringLiteral("Time in other cities — orange where it’s day, black where it’s night"));
    case calendar:
        return localized(QStringLiteral("Today by the hour — Google or an iCalendar (.ics) calendar "
                                        "(Settings ▸ Meetings); click an event for details"));
    case tasks:
        return localized(QStringLiteral("Your Google Tasks to-do list — tick a task, add new ones "
                                        "(sign in with Google in Settings ▸ Meetings)"));
    }
    Q_UNREACHABLE();
}

QList<SidebarSection> SidebarSection::defaultOrder()
{
    // The order comes from the allCases array, so rearranging that array changes the default
    // layout.
    return {allCases.cbegin(), allCases.cend()};
}

QSet<SidebarSection> SidebarSection::defaultSub()
{
    // These start on the sub page; visible shows the others on the main one.
    return {brand, weather, clocks, calendar, tasks};
}

QSet<SidebarSection> SidebarSection::defaultCollapsed()
{
    return {clocks};
}

namespace {

// Puts `added` right after the first `after`, when there is one.
bool insertAfter(QList<SidebarSection>& order, SidebarSection added, SidebarSection after)
{
    // The index is -1 when `after` is absent; the order is then left untouched and the caller
    // learns it from the result.
    const qsizetype at = order.indexOf(after);
    if (at < 0)
        return false;
    order.insert(at + 1, added);
    return true;
}

} // namespace

QList<SidebarSection> SidebarSection::order(const std::optional<QStringList>& stored)
{
    if (!stored)
        return defaultOrder();
    QList<SidebarSection> order;
    for (const QString& word : *stored) {
        if (const std::optional<SidebarSection> section = fromRawValue(word))
            order.append(*section);
    }
    // A stored list made up only of unknown words counts as nothing stored.
    if (order.isEmpty())
        return defaultOrder();
    // Sections of later versions join their neighbours rather than the end.
    if (!order.contains(clocks))
        insertAfter(order, clocks, weather);
    // The steps run clocks, calendar, tasks because each looks for the one placed before it. A
    // stored "weather", "pockets" becomes weather, clocks, calendar, tasks, pockets, and the loop
    // below then appends brand, favorites, volumes, system and share.
    if (!order.contains(calendar) && !insertAfter(order, calendar, clocks))
        insertAfter(order, calendar, weather);
    if (!order.contains(tasks))
        insertAfter(order, tasks, calendar);
    // Catches whatever found no neighbour, in declaration order. With only "share" stored, weather
    // is missing while the insertions run, so clocks, calendar and tasks are appended here after
    // it.
    for (const Value section : allCases) {
        if (!order.contains(section))
            order.append(section);
    }
    return order;
}

QList<SidebarSection> SidebarSection::move(SidebarSection moved, SidebarSection target,
                                           const QList<SidebarSection>& order)
{
    // Both lookups below rely on this check: a missing section would give index -1, and a section
    // moved onto itself would be gone once removed.
    if (moved == target || !order.contains(moved) || !order.contains(target))
        return order;
    QList<SidebarSection> result = order;
    result.removeAt(result.indexOf(moved));
    // The target is looked up after the removal, since its index drops by one when `moved` stood
    // before it. Moving pockets before system in pockets, brand, favorites, volumes, system finds
    // system at 3 and gives brand, favorites, volumes, pockets, system. Nothing can be moved to
    // the very end this way.
    result.insert(result.indexOf(target), moved);
    return result;
}

QList<SidebarSection> SidebarSection::visible(const QList<SidebarSection>& order,
                                              const QSet<SidebarSection>& hidden,
                                              const QSet<SidebarSection>& sub, bool subPage)
{
    QList<SidebarSection> shown;
    for (const SidebarSection section : order) {
        // Comparing the membership with `subPage` gives each section that is not hidden to exactly
        // one of the two pages. Hiding wins over `sub`.
        if (!hidden.contains(section) && sub.contains(section) == subPage)
            shown.append(section);
    }
    return shown;
}

} // namespace tarnwick
