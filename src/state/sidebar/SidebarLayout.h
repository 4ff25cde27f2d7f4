#pragma once

#include "core/layout/SidebarPin.h"
#include "core/layout/SidebarSection.h"
#include "core/layout/SystemPlace.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace tarnwick {

class AppState;

// The sidebar's layout as the settings window, the sidebar and the menu
// change it: whether it shows and how wide, its sections' order, pages,
// pins and collapsed headers, the system places it leaves out and the
// favourite folders.
//
// The application state owns one for its whole life, restores it with the
// other settings and hands it out as sidebar(). Main thread; every observed
// field has its own change signal, emitted only when a write changes it.
class SidebarLayout : public QObject {
    Q_OBJECT
public:
    explicit SidebarLayout(AppState& state, QObject* parent = nullptr);

    // A change saves the settings; an equal write does not.
    bool showSidebar() const { return showSidebar_; }
    void setShowSidebar(bool show);
    double sidebarWidth() const { return sidebarWidth_; }
    void setSidebarWidth(double width);
    // The sidebar's sections from top to bottom, those on neither page, those
    // on the sub page and those showing only their header; sidebarPins holds
    // the zones of the sections kept elsewhere than their default zone.
    const QList<SidebarSection>& sidebarOrder() const { return sidebarOrder_; }
    void setSidebarOrder(const QList<SidebarSection>& order);
    const QSet<SidebarSection>& sidebarHidden() const { return sidebarHidden_; }
    void setSidebarHidden(const QSet<SidebarSection>& hidden);
    const QSet<SidebarSection>& sidebarSub() const { return sidebarSub_; }
    void setSidebarSub(const QSet<SidebarSection>& sub);
    const QSet<SidebarSection>& sidebarCollapsed() const { return sidebarCollapsed_; }
    void setSidebarCollapsed(const QSet<SidebarSection>& collapsed);
    // The system places the sidebar's system section leaves out.
    const QSet<SystemPlace>& systemHidden() const { return systemHidden_; }
    void setSystemHidden(const QSet<SystemPlace>& hidden);

    // The favourite folders of the sidebar, in the user's order, and the
    // sections pinned elsewhere than their default (by stored section name).
    const QList<QUrl>& favorites() const { return favorites_; }
    void setFavorites(const QList<QUrl>& value);
    const QHash<QString, SidebarPin>& sidebarPins() const { return sidebarPins_; }
    void setSidebarPins(const QHash<QString, SidebarPin>& value);

    // The sidebar's layout, as the settings window, the sidebar and the menu
    // change it; each saves, a move only when something changed. A section
    // moved before another takes that section's zone with it.
    void setSidebarSection(SidebarSection section, bool onSubPage);
    void setSidebarPin(SidebarPin pin, SidebarSection section);
    void toggleSidebarCollapsed(SidebarSection section);
    void moveSidebarSection(SidebarSection moved, SidebarSection before);
    // Does not save: the menu command that calls it does.
    void setShareSectionVisible(bool visible);
    // Drops the URLs into the favourites at the index (insertingURLs); saves
    // unless the list stayed as it was.
    void insertFavorites(const QList<QUrl>& urls, qsizetype index);
    // The desktop, documents and download folders, home, the desktop's
    // applications folder and "/", whether they exist or not.
    static QList<QUrl> defaultFavorites();
    // The stored favourites: the defaults when none are stored, else one
    // URL per path in stored order (an empty list stays empty).
    static QList<QUrl> favoritesFromPaths(const std::optional<QStringList>& paths);
    // Takes every entry of the URL's path out of the favourites and saves,
    // even when nothing was there.
    void removeFavorite(const QUrl& url);

Q_SIGNALS:
    void showSidebarChanged();
    void sidebarWidthChanged();
    void sidebarOrderChanged();
    void sidebarHiddenChanged();
    void sidebarSubChanged();
    void sidebarCollapsedChanged();
    void systemHiddenChanged();
    void favoritesChanged();
    void sidebarPinsChanged();

private:
    AppState& state_;
    bool showSidebar_ = true;
    double sidebarWidth_ = 300;
    QList<SidebarSection> sidebarOrder_ = SidebarSection::defaultOrder();
    QSet<SidebarSection> sidebarHidden_;
    QSet<SidebarSection> sidebarSub_ = SidebarSection::defaultSub();
    QSet<SidebarSection> sidebarCollapsed_;
    QSet<SystemPlace> systemHidden_;
    QList<QUrl> favorites_;
    QHash<QString, SidebarPin> sidebarPins_;
};

} // namespace tarnwick
