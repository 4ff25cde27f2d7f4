/*
 * Edits the layout of the sidebar and its favorites. An edit builds the new set, map or list
 * beside the current one and hands it to the member's setter. Edits that can turn out to change
 * nothing compare first and return early. A section's zone is read through zoneOf and changed
 * through pinned, which agree that a missing entry stands for the default zone.
 */
#include "state/AppState.h"

#include "platform/files/NativePath.h"
#include "state/InsertingURLs.h"

#include <QDir>
#include <QStandardPaths>

namespace tarnwick {

namespace {

SidebarPin zoneOf(const QHash<QString, SidebarPin>& pins, SidebarSection section)
{
    const QString word = section.rawValue();
    return pins.value(word, SidebarPin::defaultPin(word));
}

// The pins with the section in the zone: no entry for its default zone.
QHash<QString, SidebarPin> pinned(QHash<QString, SidebarPin> pins, SidebarSection section, SidebarPin zone)
{
    // Because a default zone is never stored, each zone has a single representation in the hash.
    // The hash is taken by value, so the caller's own stays unchanged.
    const QString word = section.rawValue();
    if (zone == SidebarPin::defaultPin(word))
        pins.remove(word);
    else
        pins.insert(word, zone);
    return pins;
}

QUrl standardFolder(QStandardPaths::StandardLocation location)
{
    return fileURL(QStandardPaths::writableLocation(location));
}

} // namespace

void AppState::setSidebarSection(SidebarSection section, bool onSubPage)
{
    QSet<SidebarSection> sub = sidebarSub_;
    if (onSubPage)
        sub.insert(section);
    else
        sub.remove(section);
    setSidebarSub(sub);
    save();
}

void AppState::setSidebarPin(SidebarPin pin, SidebarSection section)
{
    setSidebarPins(pinned(sidebarPins_, section, pin));
    save();
}

void AppState::toggleSidebarCollapsed(SidebarSection section)
{
    // remove() returns false when the section was not in the set, so one call both tests and
    // expands; only a section that was not collapsed is inserted.
    QSet<SidebarSection> collapsed = sidebarCollapsed_;
    if (!collapsed.remove(section))
        collapsed.insert(section);
    setSidebarCollapsed(collapsed);
    save();
}

void AppState::moveSidebarSection(SidebarSection moved, SidebarSection before)
{
    const QList<SidebarSection> order = SidebarSection::move(moved, before, sidebarOrder_);
    // The moved section also takes the zone of the one it is dropped before.
    const SidebarPin zone = zoneOf(sidebarPins_, before);
    // The order alone does not decide: a section may keep its place in the list and still change
    // its zone.
    if (order == sidebarOrder_ && zoneOf(sidebarPins_, moved) == zone)
        return;
    setSidebarOrder(order);
    setSidebarPins(pinned(sidebarPins_, moved, zone));
    save();
}

void AppState::setShareSectionVisible(bool visible)
{
    QSet<SidebarSection> hidden = sidebarHidden_;
    if (visible)
        hidden.remove(SidebarSection::share);
    else
        hidden.insert(SidebarSection::share);
    setSidebarHidden(hidden);
}

void AppState::insertFavorites(const QList<QUrl>& urls, qsizetype index)
{
    const QList<QUrl> favorites = insertingURLs(urls, favorites_, index);
    if (favorites == favorites_)
        return;
    setFavorites(favorites);
    save();
}

QList<QUrl> AppState::defaultFavorites()
{
    return {standardFolder(QStandardPaths::DesktopLocation), standardFolder(QStandardPaths::DocumentsLocation),
            standardFolder(QStandardPaths::DownloadLocation), fileURL(QDir::homePath()),
            SystemPlace(SystemPlace::applications).url(), fileURL(QStringLiteral("/"))};
}

QList<QUrl> AppState::favoritesFromPaths(const std::optional<QStringList>& paths)
{
    // Only a missing list gives the defaults. An empty one stays empty, so favorites that were all
    // removed do not come back.
    if (!paths)
        return defaultFavorites();
    QList<QUrl> urls;
    for (const QString& path : *paths)
        urls.append(fileURL(path));
    return urls;
}

} // namespace tarnwick
