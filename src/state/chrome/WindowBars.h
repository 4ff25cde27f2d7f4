#pragma once

#include "cards/monitor/MonitorCard.h"
#include "cards/monitor/MonitorStripItem.h"
#include "core/layout/HeaderElement.h"
#include "core/layout/HeaderFieldMode.h"
#include "core/panes/ToolTab.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace tarnwick {

class AppState;


// The window's header, bars and launcher and the command-line panel: what
// shows, in which order, and what the header's field holds.
//
// The application state owns one for its whole life, restores it with the
// other settings and hands it out as bars(). Main thread; every observed
// field has its own change signal, emitted only when a write changes it.
class WindowBars : public QObject {
    Q_OBJECT
public:
    explicit WindowBars(AppState& state, QObject* parent = nullptr);

    // Header, bars and launcher. The quick buttons and launcher items are in
    // the user's order; searchFocusRequest counts requests to focus the
    // header's field, so every request is a change.
    const QSet<HeaderElement>& headerHidden() const { return headerHidden_; }
    void setHeaderHidden(const QSet<HeaderElement>& value);
    HeaderFieldMode headerFieldMode() const { return headerFieldMode_; }
    void setHeaderFieldMode(HeaderFieldMode value);
    const QString& headerQuery() const { return headerQuery_; }
    void setHeaderQuery(const QString& value);
    bool headerFitsControls() const { return headerFitsControls_; }
    void setHeaderFitsControls(bool value);
    bool showFunctionBar() const { return showFunctionBar_; }
    void setShowFunctionBar(bool value);
    bool showPaneFilter() const { return showPaneFilter_; }
    void setShowPaneFilter(bool value);
    bool showLauncher() const { return showLauncher_; }
    void setShowLauncher(bool value);
    const QList<QUrl>& launcherItems() const { return launcherItems_; }
    void setLauncherItems(const QList<QUrl>& value);
    const QStringList& quickButtons() const { return quickButtons_; }
    void setQuickButtons(const QStringList& value);
    bool showSystemMonitor() const { return showSystemMonitor_; }
    void setShowSystemMonitor(bool value);
    const QSet<MonitorStripItem>& monitorStripItems() const { return monitorStripItems_; }
    void setMonitorStripItems(const QSet<MonitorStripItem>& value);
    const QSet<MonitorCard>& monitorCards() const { return monitorCards_; }
    void setMonitorCards(const QSet<MonitorCard>& value);
    bool showFontManager() const { return showFontManager_; }
    void setShowFontManager(bool value);
    int searchFocusRequest() const { return searchFocusRequest_; }
    void setSearchFocusRequest(int value);
    const std::optional<ToolTab::Seed>& pendingToolSeed() const { return pendingToolSeed_; }
    void setPendingToolSeed(const std::optional<ToolTab::Seed>& value);

    // The command-line panel. Its history is the panel's own; the panel caps it.
    bool showCommandLine() const { return showCommandLine_; }
    void setShowCommandLine(bool value);
    double commandPanelHeight() const { return commandPanelHeight_; }
    void setCommandPanelHeight(double value);
    const QStringList& commandHistory() const { return commandHistory_; }
    void setCommandHistory(const QStringList& value);

    // The launcher and the favourites. Adding drops the URLs at the index by
    // insertingURLs; adding to the launcher shows it. Each saves, unless the
    // list stayed as it was; a removal (every entry of the URL's path)
    // saves even when nothing was there.
    void addLauncherItems(const QList<QUrl>& urls, qsizetype index);
    void removeLauncherItem(const QUrl& url);

Q_SIGNALS:
    void headerHiddenChanged();
    void headerFieldModeChanged();
    void headerQueryChanged();
    void headerFitsControlsChanged();
    void showFunctionBarChanged();
    void showPaneFilterChanged();
    void showLauncherChanged();
    void launcherItemsChanged();
    void quickButtonsChanged();
    void showSystemMonitorChanged();
    void monitorStripItemsChanged();
    void monitorCardsChanged();
    void showFontManagerChanged();
    void searchFocusRequestChanged();
    void pendingToolSeedChanged();
    void showCommandLineChanged();
    void commandPanelHeightChanged();
    void commandHistoryChanged();

private:
    AppState& state_;
    QSet<HeaderElement> headerHidden_;
    HeaderFieldMode headerFieldMode_ = HeaderFieldMode::assistant;
    QString headerQuery_;
    bool headerFitsControls_ = true;
    bool showFunctionBar_ = true;
    bool showPaneFilter_ = true;
    bool showLauncher_ = true;
    QList<QUrl> launcherItems_;
    QStringList quickButtons_ = {QStringLiteral("recordRegion")};
    bool showSystemMonitor_ = false;
    QSet<MonitorStripItem> monitorStripItems_ = {MonitorStripItem::allCases.begin(), MonitorStripItem::allCases.end()};
    QSet<MonitorCard> monitorCards_ = {MonitorCard::allCases.begin(), MonitorCard::allCases.end()};
    bool showFontManager_ = false;
    int searchFocusRequest_ = 0;
    std::optional<ToolTab::Seed> pendingToolSeed_;
    bool showCommandLine_ = false;
    double commandPanelHeight_ = 160;
    QStringList commandHistory_;
};

} // namespace tarnwick
