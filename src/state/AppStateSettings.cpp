/*
 * Writes the window's settings, pane layouts and tabs to defaults_ and reads them back at start.
 * Values go out as words, numbers and paths; on the way back, unknown words fall to a default and
 * several numbers are held to a range, so old or edited settings still load. The key names are the
 * only link between the two halves and have to match. Restoring runs in order: plain settings, the
 * sidebar, each pane's view, then the tabs, whose step depends on the view modes already set.
 * Folders that could not be restored are gathered on the way and announced last.
 */
#include "state/AppState.h"

#include "cards/monitor/MonitorCard.h"
#include "cards/monitor/MonitorStripItem.h"
#include "core/files/FolderPaths.h"
#include "core/layout/HeaderElement.h"
#include "core/layout/HeaderFieldMode.h"
#include "core/layout/QuickButtons.h"
#include "core/layout/SidebarPin.h"
#include "core/layout/SidebarSection.h"
#include "core/layout/SystemPlace.h"
#include "core/panes/PaneModel.h"
#include "core/panes/PaneSnapshot.h"
#include "core/panes/ViewMode.h"
#include "platform/files/NativePath.h"
#include "state/SavedFolders.h"
#include "state/StoredWords.h"
#include "state/chrome/WindowBars.h"
#include "state/sharing/Sharing.h"
#include "state/sidebar/SidebarLayout.h"

#include <QDir>

#include <algorithm>

namespace tarnwick {

namespace {

// URLs are stored as local paths, which urlsOfPaths turns back into file URLs.
QVariantList pathList(const QList<QUrl>& urls)
{
    QVariantList paths;
    for (const QUrl& url : urls)
        paths.append(localPath(url));
    return paths;
}

QVariantList variantList(const QStringList& texts)
{
    return QVariantList(texts.cbegin(), texts.cend());
}

// Each pin is stored by its raw value under its own key, the form that SidebarPin::storedPins
// reads back.
QVariantMap pinMap(const QHash<QString, SidebarPin>& pins)
{
    QVariantMap map;
    for (auto entry = pins.cbegin(); entry != pins.cend(); ++entry)
        map.insert(entry.key(), entry.value().rawValue());
    return map;
}

// Each list of doubles becomes a list of variants, because the settings hold variants;
// numberListDictionary reverses this on restore.
QVariantMap splitMap(const QHash<QString, QList<double>>& splits)
{
    QVariantMap map;
    for (auto entry = splits.cbegin(); entry != splits.cend(); ++entry)
        map.insert(entry.key(), QVariantList(entry.value().cbegin(), entry.value().cend()));
    return map;
}

} // namespace

void AppState::save()
{
    // While settings are being restored nothing is written. Otherwise a save started by a setter
    // would replace stored values with ones not yet read.
    if (isRestoring_)
        return;
    Defaults& d = defaults_;
    // Keeps only the folder of each side's active tab; the full set of tabs goes into the
    // snapshots below.
    for (const PaneSide side : PaneSide::allCases)
        d.set(side.pathKey(), localPath(pane(side).activeTab()->url()));
    d.set(QStringLiteral("paneCount"), qint64(paneCount_));
    d.set(QStringLiteral("dualPaneBeforePreview"), paneCountBeforePreview_);
    for (const PaneSide side : {PaneSide::third, PaneSide::fourth, PaneSide::left, PaneSide::right})
        pane(side).snapshot().save(d, side);

    d.set(QStringLiteral("dualPane"), dualPane_);
    d.set(QStringLiteral("showHidden"), showHidden_);
    d.set(QStringLiteral("showPackageContents"), showPackageContents_);
    d.set(QStringLiteral("collapseSequences"), collapseSequences_);
    d.set(QStringLiteral("typingFilters"), typingFilters_);
    d.set(QStringLiteral("shareDestination"), sharing().shareDestination().rawValue());
    d.set(QStringLiteral("lidBlur"), lidBlur_);
    d.set(QStringLiteral("foldersFirst"), foldersFirst_);
    d.set(QStringLiteral("browseArchives"), browseArchives_);
    d.set(QStringLiteral("nameConflicts"), nameConflicts_.rawValue());
    d.set(QStringLiteral("showInfoPanel"), showInfoPanel_);
    d.set(QStringLiteral("showSidebar"), sidebar().showSidebar());
    d.set(QStringLiteral("appearanceMode"), appearanceMode_.rawValue());

    d.set(QStringLiteral("favorites"), pathList(sidebar().favorites()));
    QStringList order;
    for (const SidebarSection section : sidebar().sidebarOrder())
        order.append(section.rawValue());
    d.set(QStringLiteral("sidebarOrder"), variantList(order));
    d.set(QStringLiteral("headerHidden"), variantList(sortedWords(bars().headerHidden())));
    d.set(QStringLiteral("sidebarHidden"), variantList(sortedWords(sidebar().sidebarHidden())));
    d.set(QStringLiteral("sidebarCollapsed"), variantList(sortedWords(sidebar().sidebarCollapsed())));
    d.set(QStringLiteral("sidebarSub"), variantList(sortedWords(sidebar().sidebarSub())));
    d.set(QStringLiteral("sidebarPins"), pinMap(sidebar().sidebarPins()));
    d.set(QStringLiteral("paneSplits"), splitMap(paneSplits_));
    d.set(QStringLiteral("systemHidden"), variantList(sortedWords(sidebar().systemHidden())));
    d.set(QStringLiteral("launcherItems"), pathList(bars().launcherItems()));
    d.set(QStringLiteral("showLauncher"), bars().showLauncher());
    d.set(QStringLiteral("quickButtons"), variantList(bars().quickButtons()));
    d.set(QStringLiteral("headerFieldMode"), bars().headerFieldMode().rawValue());
    d.set(QStringLiteral("showSystemMonitor"), bars().showSystemMonitor());
    // This key is removed on every save and is not written here.
    d.remove(QStringLiteral("showAIUsage"));

    // The strip and the cards are stored by what is hidden, the reverse of the lists the bars
    // hold. restoreSettings turns them back through casesShown, so the two calls must stay a pair.
    d.set(QStringLiteral("monitorStripHidden"), variantList(hiddenWords(bars().monitorStripItems())));
    d.set(QStringLiteral("monitorCardsHidden"), variantList(hiddenWords(bars().monitorCards())));
    d.set(QStringLiteral("showFunctionBar"), bars().showFunctionBar());
    d.set(QStringLiteral("showPaneFilter"), bars().showPaneFilter());
    d.set(QStringLiteral("showCommandLine"), bars().showCommandLine());
    d.set(QStringLiteral("commandHistory"), variantList(bars().commandHistory()));
    d.set(QStringLiteral("commandPanelHeight"), bars().commandPanelHeight());
    d.set(QStringLiteral("rowShading"), rowShading_.rawValue());
    d.set(QStringLiteral("rowShadingStrength"), rowShadingStrength_);
    d.set(QStringLiteral("listFontSize"), listFontSize_);
    d.set(QStringLiteral("listRowSpacing"), listRowSpacing_);
    d.set(QStringLiteral("previewPaneWidth"), previewPaneWidth_);
    // The view of each pane is stored apart from its snapshot and is read back by restorePaneView.
    for (const PaneSide side : PaneSide::allCases)
        savePaneView(pane(side), side);
}

} // namespace tarnwick

namespace tarnwick {

namespace {

// Marks that the tasks section has been given its place once; restoreSidebar sets it and never
// clears it.
const QString kTasksPlaced = QStringLiteral("sidebarTasksPlaced");

// A missing list gives an empty result, the same as a stored empty one.
QList<QUrl> urlsOfPaths(const std::optional<QStringList>& paths)
{
    QList<QUrl> urls;
    for (const QString& path : paths.value_or(QStringList()))
        urls.append(fileURL(path));
    return urls;
}

} // namespace

// `silent` pairs a folder's path with the folder shown in its place. It may arrive with entries
// from the caller, restoreTabs adds its own, and each one gets a notice at the end.
void AppState::restoreSettings(SavedFolders& saved, QList<std::pair<QString, QUrl>> silent)
{
    const Defaults& d = defaults_;
    const auto key = [](const char* name) { return QString::fromLatin1(name); };
    // A stored number is forced into the range, and a missing one leaves the current value as it
    // is. For commandPanelHeight with 90 to 600, a stored 900 becomes 600 and a stored 50 becomes
    // 90.
    const auto number = [&](const char* name, double low, double high, double current) {
        const std::optional<double> stored = d.storedNumber(key(name));
        return stored ? std::clamp(*stored, low, high) : current;
    };

    // Only 2, 3 or 4 panes can result: a stored 1 gives 2, 3 stays 3, and 7 gives 4. Without a
    // stored count the current one is kept.
    if (const std::optional<qint64> count = d.storedInteger(key("paneCount")))
        setPaneCount(*count < 3 ? 2 : *count > 4 ? 4 : int(*count));
    setDualPane(d.boolean(key("dualPane")).value_or(true));
    setShowHidden(d.flag(key("showHidden")));
    setShowPackageContents(d.flag(key("showPackageContents")));
    setCollapseSequences(d.flag(key("collapseSequences")));
    setTypingFilters(d.flag(key("typingFilters")));

    // A missing word and an unknown one are treated alike, both ending at googleDrive.
    const std::optional<QString> destination = d.text(key("shareDestination"));
    sharing().setShareDestination(
        (destination ? ShareDestination::fromRawValue(*destination) : std::nullopt).value_or(ShareDestination::googleDrive));
    sharing().setShareShown(ShareDestination::shownList(textList(d.list(key("shareShown")))));
    // The destination has to be one of those shown, so this check must follow setShareShown.
    // Taking first() requires the shown list to have at least one entry.
    if (!sharing().shareShown().contains(sharing().shareDestination()))
        sharing().setShareDestination(sharing().shareShown().first());
    sharing().setShareRemotes(stringDictionary(d.dictionary(key("shareRemotes"))).value_or(QHash<QString, QString>()));
    sharing().setShareFolders(stringDictionary(d.dictionary(key("shareFolders"))).value_or(QHash<QString, QString>()));
    sharing().setShareHistory(SharedItem::loadHistory(d));
    sharing().setShareHistoryLimit(SharedItem::historyLimit(d));

    setLidBlur(d.boolean(key("lidBlur")).value_or(true));
    setFoldersFirst(d.boolean(key("foldersFirst")).value_or(true));
    setBrowseArchives(d.boolean(key("browseArchives")).value_or(true));
    // Only the exact word "ask" turns asking on. A missing or different word means keepBoth.
    setNameConflicts(d.text(key("nameConflicts")) == u"ask" ? NameConflicts::ask : NameConflicts::keepBoth);
    setShowInfoPanel(d.boolean(key("showInfoPanel")).value_or(true));
    sidebar().setShowSidebar(d.boolean(key("showSidebar")).value_or(true));
    setAppearanceMode(AppearanceMode::load(d));

    restoreSidebar();

    sidebar().setSidebarPins(SidebarPin::storedPins(d.dictionary(key("sidebarPins"))));
    setPaneSplits(numberListDictionary(d.dictionary(key("paneSplits"))).value_or(QHash<QString, QList<double>>()));
    sidebar().setSystemHidden(casesNamed<SystemPlace>(textList(d.list(key("systemHidden")))));
    bars().setLauncherItems(urlsOfPaths(textList(d.list(key("launcherItems")))));
    bars().setShowLauncher(d.boolean(key("showLauncher")).value_or(true));
    // Without a stored list, the buttons the bars already have are kept; a stored one is
    // normalized before use.
    if (const std::optional<QStringList> buttons = textList(d.list(key("quickButtons"))))
        bars().setQuickButtons(normalizedQuickButtons(*buttons));
    const std::optional<QString> fieldMode = d.text(key("headerFieldMode"));
    bars().setHeaderFieldMode(
        (fieldMode ? HeaderFieldMode::fromRawValue(*fieldMode) : std::nullopt).value_or(HeaderFieldMode::assistant));
    bars().setShowSystemMonitor(d.boolean(key("showSystemMonitor")).value_or(false));
    bars().setMonitorStripItems(casesShown<MonitorStripItem>(textList(d.list(key("monitorStripHidden")))));
    bars().setMonitorCards(casesShown<MonitorCard>(textList(d.list(key("monitorCardsHidden")))));
    bars().setShowFunctionBar(d.boolean(key("showFunctionBar")).value_or(true));
    bars().setShowPaneFilter(d.boolean(key("showPaneFilter")).value_or(true));
    bars().setShowCommandLine(d.flag(key("showCommandLine")));
    bars().setCommandHistory(textList(d.list(key("commandHistory"))).value_or(QStringList()));
    bars().setCommandPanelHeight(number("commandPanelHeight", 90, 600, bars().commandPanelHeight()));
    setRowShading(RowShading::fromSetting(d.text(key("rowShading"))));
    setListFontSize(number("listFontSize", 10, 18, listFontSize_));
    setListRowSpacing(number("listRowSpacing", -8, 16, listRowSpacing_));
    // The result lies between 0.1 and 1: a stored 0.03 or -2 both become 0.1, and 1.7 becomes 1.
    // Without a stored number the current strength is kept.
    if (const std::optional<double> strength = d.storedNumber(key("rowShadingStrength")))
        setRowShadingStrength(std::clamp(std::max(*strength, 0.0), 0.1, 1.0));
    // A width of zero or less is ignored and the current width stays.
    if (const double width = d.number(key("previewPaneWidth")); width > 0)
        setPreviewPaneWidth(width);

    // The view modes have to be in place before restoreTabs, which looks for panes left in preview
    // mode.
    for (const PaneSide side : PaneSide::allCases)
        restorePaneView(pane(side), side);
    restoreTabs(saved, silent);
    // Runs after the tabs are restored, so that folders found missing there are included.
    for (const auto& [path, shown] : std::as_const(silent))
        showFolderGoneNotice(lastPathComponent(fileURL(path)), shown);
}

// Besides reading the sidebar's lists, this carries older settings over to the present sections.
// It therefore writes to the defaults as well, unlike restoreSettings, which holds them as const.
void AppState::restoreSidebar()
{
    Defaults& d = defaults_;
    sidebar().setFavorites(sidebar().favoritesFromPaths(textList(d.list(QStringLiteral("favorites")))));
    sidebar().setSidebarOrder(SidebarSection::order(textList(d.list(QStringLiteral("sidebarOrder")))));
    // The raw words are kept beside the converted elements, because the weather check below looks
    // for a word rather than a header element.
    const std::optional<QStringList> headerWords = textList(d.list(QStringLiteral("headerHidden")));
    bars().setHeaderHidden(casesNamed<HeaderElement>(headerWords));

    // The hidden set is completed from the older settings before it is handed over, so the sidebar
    // receives it in one step.
    QSet<SidebarSection> hidden = casesNamed<SidebarSection>(textList(d.list(QStringLiteral("sidebarHidden"))));
    // Weather once sat in the header and was hidden there.
    if (headerWords && headerWords->contains(QStringLiteral("weather")))
        hidden.insert(SidebarSection::weather);
    // The share shelf had a switch of its own before it became a section.
    if (d.boolean(QStringLiteral("showShareShelf")) == false)
        hidden.insert(SidebarSection::share);
    // The old switch is dropped once it has been read. If it stayed, a stored false would hide the
    // share section again at every start, even after it had been shown. A switch that was never
    // stored hides nothing.
    d.remove(QStringLiteral("showShareShelf"));
    sidebar().setSidebarHidden(hidden);

    // The presence of the key is tested, not its content. A list saved empty means that nothing is
    // collapsed, while a missing key brings the default set.
    sidebar().setSidebarCollapsed(d.contains(QStringLiteral("sidebarCollapsed"))
                            ? casesNamed<SidebarSection>(textList(d.list(QStringLiteral("sidebarCollapsed"))))
                            : SidebarSection::defaultCollapsed());
    // Starts from the sidebar's present set, which stands when nothing was stored.
    QSet<SidebarSection> sub = sidebar().sidebarSub();
    if (d.contains(QStringLiteral("sidebarSub")))
        sub = casesNamed<SidebarSection>(textList(d.list(QStringLiteral("sidebarSub"))));
    // Tasks came later and joins the calendar's page, once.
    if (!d.contains(kTasksPlaced)) {
        // Tasks joins only if the calendar is in this set. The mark is written either way, so
        // tasks taken out later is not put back at the next start.
        if (sub.contains(SidebarSection::calendar))
            sub.insert(SidebarSection::tasks);
        d.set(kTasksPlaced, true);
    }
    sidebar().setSidebarSub(sub);
}

// Whatever is missing or unusable leaves the pane as it is: an unknown view word keeps its mode,
// and an icon size of zero or less keeps its size.
void AppState::restorePaneView(PaneModel& pane, PaneSide side)
{
    if (const std::optional<QString> word = defaults_.text(side.viewModeKey()))
        if (const std::optional<ViewMode> mode = ViewMode::fromRawValue(*word))
            pane.setViewMode(*mode);
    if (const double size = defaults_.number(side.gridIconSizeKey()); size > 0)
        pane.setGridIconSize(size);
    if (const double size = defaults_.number(side.rowIconSizeKey()); size > 0)
        pane.setRowIconSize(size);
}

// Refills each pane's tabs from its snapshot, then takes the panes out of preview mode. `silent`
// is passed by reference, because the caller announces what is added here.
void AppState::restoreTabs(SavedFolders& saved, QList<std::pair<QString, QUrl>>& silent)
{
    // The home folder is the one named beside each path that restore hands back, for the notice
    // shown later.
    const QUrl home = fileURL(QDir::homePath());
    // A side without a snapshot is skipped and keeps the tabs it has.
    for (const PaneSide side : {PaneSide::third, PaneSide::fourth, PaneSide::left, PaneSide::right})
        if (const std::optional<PaneSnapshot> snapshot = PaneSnapshot::load(defaults_, side))
            for (const QString& path : pane(side).restore(snapshot->tabs, snapshot->activeIndex, saved.looker()))
                silent.append({path, home});

    // A pane is not left in the preview mode across a start: the preview
    // showed what was selected then.
    if (!isPreviewing())
        return;
    // Only the left and right panes are looked at, and only one in preview mode is changed; the
    // other keeps its restored view.
    for (const PaneSide side : {PaneSide::left, PaneSide::right})
        if (pane(side).viewMode() == ViewMode::preview)
            pane(side).setViewMode(ViewMode::list);
    setDualPane(defaults_.boolean(QStringLiteral("dualPaneBeforePreview")).value_or(true));
}

} // namespace tarnwick
