/*
 * Keeps the sidebar's layout in observed fields and turns the user's changes into new values for
 * them. The plain setters pass field, value and signal to storeObserved, and apart from
 * setShowSidebar they leave saving to the caller. Commands built on them copy the current value,
 * change the copy, hand it to the setter and then let the application state save. The zone of a
 * section is never read from the pin map alone: zoneOf fills in the default for a section without
 * an entry, and pinned keeps such entries out.
 */
#include "state/sidebar/SidebarLayout.h"

#include "state/AppState.h"

#include "actions/shell/CommandSession.h"
#include "capture/recorder/ScreenRecorder.h"
#include "core/files/FileItem.h"
#include "core/jobs/OperationProgress.h"
#include "core/listing/ListingJob.h"
#include "core/panes/ObservedField.h"
#include "core/panes/PaneModel.h"
#include "core/panes/ViewMode.h"
#include "core/theme/Appearance.h"
#include "platform/text/Localization.h"
#include "remote/shelf/ShelfStore.h"
#include "remote/workcopies/WorkCopyStore.h"
#include "search/files/FileSearchRunner.h"
#include "state/SavedFolders.h"
#include "state/settings/SettingsWindow.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <chrono>
#include <utility>

#include "platform/files/NativePath.h"
#include "state/InsertingURLs.h"

#include <QDir>
#include <QStandardPaths>

namespace tarnwick {

namespace {

// Looks the section up by its stored name, since the map is keyed by that string, and falls back
// to the default zone of the same name.
SidebarPin zoneOf(const QHash<QString, SidebarPin>& pins, SidebarSection section)
{
    const QString word = section.rawValue();
    return pins.value(word, SidebarPin::defaultPin(word));
}

// The pins with the section in the zone: no entry for its default zone.
QHash<QString, SidebarPin> pinned(QHash<QString, SidebarPin> pins, SidebarSection section, SidebarPin zone)
{
    const QString word = section.rawValue();
    // Removing the entry rather than storing the default keeps the map to real deviations, so
    // pinning a section away and back leaves the map without an entry for it, equal to one where
    // it was never pinned.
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

SidebarLayout::SidebarLayout(AppState& state, QObject* parent) : QObject(parent), state_(state) {}

void SidebarLayout::setSidebarSection(SidebarSection section, bool onSubPage)
{
    // The change is made on a copy because the setter compares the new value with the field; a
    // field edited in place would already equal it and no signal would go out.
    QSet<SidebarSection> sub = sidebarSub_;
    if (onSubPage)
        sub.insert(section);
    else
        sub.remove(section);
    setSidebarSub(sub);
    // Saves even when the section was already on that page; only the signal depends on a real
    // change.
    state_.save();
}

void SidebarLayout::setSidebarPin(SidebarPin pin, SidebarSection section)
{
    setSidebarPins(pinned(sidebarPins_, section, pin));
    state_.save();
}

void SidebarLayout::toggleSidebarCollapsed(SidebarSection section)
{
    QSet<SidebarSection> collapsed = sidebarCollapsed_;
    // QSet::remove tells whether the section was in the set, so one call both tests and expands: a
    // collapsed section is taken out, any other falls through to the insert.
    if (!collapsed.remove(section))
        collapsed.insert(section);
    setSidebarCollapsed(collapsed);
    state_.save();
}

void SidebarLayout::moveSidebarSection(SidebarSection moved, SidebarSection before)
{
    // Both results are worked out from the old order and pins before anything is written, so the
    // comparison below sees the state as it was before the move.
    const QList<SidebarSection> order = SidebarSection::move(moved, before, sidebarOrder_);
    const SidebarPin zone = zoneOf(sidebarPins_, before);
    // The order alone does not decide: a section may keep its place in the list and still change
    // zone, and that must be stored too.
    if (order == sidebarOrder_ && zoneOf(sidebarPins_, moved) == zone)
        return;
    // The order is written, and its signal sent, before the pins. A slot on sidebarOrderChanged
    // therefore still reads the moved section's old zone.
    setSidebarOrder(order);
    setSidebarPins(pinned(sidebarPins_, moved, zone));
    state_.save();
}

void SidebarLayout::setShareSectionVisible(bool visible)
{
    // The set holds what is hidden, so showing the section means removing it.
    QSet<SidebarSection> hidden = sidebarHidden_;
    if (visible)
        hidden.remove(SidebarSection::share);
    else
        hidden.insert(SidebarSection::share);
    setSidebarHidden(hidden);
}

void SidebarLayout::insertFavorites(const QList<QUrl>& urls, qsizetype index)
{
    const QList<QUrl> favorites = insertingURLs(urls, favorites_, index);
    if (favorites == favorites_)
        return;
    setFavorites(favorites);
    state_.save();
}

QList<QUrl> SidebarLayout::defaultFavorites()
{
    return {standardFolder(QStandardPaths::DesktopLocation), standardFolder(QStandardPaths::DocumentsLocation),
            standardFolder(QStandardPaths::DownloadLocation), fileURL(QDir::homePath()),
            SystemPlace(SystemPlace::applications).url(), fileURL(QStringLiteral("/"))};
}

// No stored list and an empty stored list differ: the first gives the defaults, the second a
// sidebar whose favourites the user has emptied.
QList<QUrl> SidebarLayout::favoritesFromPaths(const std::optional<QStringList>& paths)
{
    if (!paths)
        return defaultFavorites();
    QList<QUrl> urls;
    for (const QString& path : *paths)
        urls.append(fileURL(path));
    return urls;
}

void SidebarLayout::setShowSidebar(bool show)
{
    // storeObserved answers whether the value changed, which keeps an equal write from saving.
    if (storeObserved(this, showSidebar_, show, &SidebarLayout::showSidebarChanged))
        state_.save();
}

void SidebarLayout::setSidebarWidth(double width)
{
    storeObserved(this, sidebarWidth_, width, &SidebarLayout::sidebarWidthChanged);
}

void SidebarLayout::setSidebarOrder(const QList<SidebarSection>& order)
{
    storeObserved(this, sidebarOrder_, order, &SidebarLayout::sidebarOrderChanged);
}

void SidebarLayout::setSidebarHidden(const QSet<SidebarSection>& hidden)
{
    storeObserved(this, sidebarHidden_, hidden, &SidebarLayout::sidebarHiddenChanged);
}

void SidebarLayout::setSidebarSub(const QSet<SidebarSection>& sub)
{
    storeObserved(this, sidebarSub_, sub, &SidebarLayout::sidebarSubChanged);
}

void SidebarLayout::setSidebarCollapsed(const QSet<SidebarSection>& collapsed)
{
    storeObserved(this, sidebarCollapsed_, collapsed, &SidebarLayout::sidebarCollapsedChanged);
}

void SidebarLayout::setSystemHidden(const QSet<SystemPlace>& hidden)
{
    storeObserved(this, systemHidden_, hidden, &SidebarLayout::systemHiddenChanged);
}

void SidebarLayout::setFavorites(const QList<QUrl>& value)
{
    storeObserved(this, favorites_, value, &SidebarLayout::favoritesChanged);
}

void SidebarLayout::setSidebarPins(const QHash<QString, SidebarPin>& value)
{
    storeObserved(this, sidebarPins_, value, &SidebarLayout::sidebarPinsChanged);
}

void SidebarLayout::removeFavorite(const QUrl& url)
{
    setFavorites(withoutPath(favorites_, url));
    state_.save();
}

} // namespace tarnwick
