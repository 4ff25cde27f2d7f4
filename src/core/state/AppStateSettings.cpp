/*
 * Writes the application state to the settings store, one key per setting. The helpers turn URL
 * lists, string lists and hashes into QVariant lists and maps; enumerated values go in as raw
 * values. save reads the members and the panes and changes neither, so it can be repeated at any
 * time after restoring.
 */
#include "core/state/AppState.h"

#include "core/panes/PaneSnapshot.h"
#include "core/state/StoredWords.h"
#include "platform/files/NativePath.h"

namespace tarnwick {

namespace {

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

// QHash iterates in no fixed order, but QVariantMap sorts by key, so equal pins give an equal map.
QVariantMap pinMap(const QHash<QString, SidebarPin>& pins)
{
    QVariantMap map;
    for (auto entry = pins.cbegin(); entry != pins.cend(); ++entry)
        map.insert(entry.key(), entry.value().rawValue());
    return map;
}

// Each value becomes a nested list: splits of 0.3 and 0.7 under one key are stored as a list of
// two doubles.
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
    // While the state is being created its members may still hold their defaults, and saving then
    // would overwrite the stored settings with them.
    if (isRestoring_)
        return;
    Defaults& d = defaults_;
    // Dereferences the active tab, so each pane must have one whenever this runs.
    for (const PaneSide side : PaneSide::allCases)
        d.set(side.pathKey(), localPath(pane(side).activeTab()->url()));
    d.set(QStringLiteral("paneCount"), qint64(paneCount_));
    // The member is a flag despite its name; the key says what it holds.
    d.set(QStringLiteral("dualPaneBeforePreview"), paneCountBeforePreview_);
    for (const PaneSide side : {PaneSide::third, PaneSide::fourth, PaneSide::left, PaneSide::right})
        pane(side).snapshot().save(d, side);

    d.set(QStringLiteral("dualPane"), dualPane_);
    d.set(QStringLiteral("showHidden"), showHidden_);
    d.set(QStringLiteral("showPackageContents"), showPackageContents_);
    d.set(QStringLiteral("collapseSequences"), collapseSequences_);
    d.set(QStringLiteral("typingFilters"), typingFilters_);
    d.set(QStringLiteral("shareDestination"), shareDestination_.rawValue());
    d.set(QStringLiteral("lidBlur"), lidBlur_);
    d.set(QStringLiteral("foldersFirst"), foldersFirst_);
    d.set(QStringLiteral("browseArchives"), browseArchives_);
    d.set(QStringLiteral("nameConflicts"), nameConflicts_.rawValue());
    d.set(QStringLiteral("showInfoPanel"), showInfoPanel_);
    d.set(QStringLiteral("showSidebar"), showSidebar_);
    // AppearanceMode::load reads this same key as text, so key and raw values must stay in step
    // with it.
    d.set(QStringLiteral("appearanceMode"), appearanceMode_.rawValue());

    d.set(QStringLiteral("favorites"), pathList(favorites_));
    QStringList order;
    // The sequence itself is the setting here, so it is stored as it stands. The sets below have
    // no order of their own and pass through sortedWords.
    for (const SidebarSection section : sidebarOrder_)
        order.append(section.rawValue());
    d.set(QStringLiteral("sidebarOrder"), variantList(order));
    d.set(QStringLiteral("headerHidden"), variantList(sortedWords(headerHidden_)));
    d.set(QStringLiteral("sidebarHidden"), variantList(sortedWords(sidebarHidden_)));
    d.set(QStringLiteral("sidebarCollapsed"), variantList(sortedWords(sidebarCollapsed_)));
    d.set(QStringLiteral("sidebarSub"), variantList(sortedWords(sidebarSub_)));
    d.set(QStringLiteral("sidebarPins"), pinMap(sidebarPins_));
    d.set(QStringLiteral("paneSplits"), splitMap(paneSplits_));
    d.set(QStringLiteral("systemHidden"), variantList(sortedWords(systemHidden_)));
    d.set(QStringLiteral("launcherItems"), pathList(launcherItems_));
    d.set(QStringLiteral("showLauncher"), showLauncher_);
    d.set(QStringLiteral("quickButtons"), variantList(quickButtons_));
    d.set(QStringLiteral("headerFieldMode"), headerFieldMode_.rawValue());
    d.set(QStringLiteral("showSystemMonitor"), showSystemMonitor_);
    // Deletes the key on each save, so a store that still holds it loses it.
    d.remove(QStringLiteral("showAIUsage"));

    d.set(QStringLiteral("monitorStripHidden"), variantList(hiddenWords(monitorStripItems_)));
    d.set(QStringLiteral("monitorCardsHidden"), variantList(hiddenWords(monitorCards_)));
    d.set(QStringLiteral("showFunctionBar"), showFunctionBar_);
    d.set(QStringLiteral("showPaneFilter"), showPaneFilter_);
    d.set(QStringLiteral("showCommandLine"), showCommandLine_);
    d.set(QStringLiteral("commandHistory"), variantList(commandHistory_));
    d.set(QStringLiteral("commandPanelHeight"), commandPanelHeight_);
    d.set(QStringLiteral("rowShading"), rowShading_.rawValue());
    d.set(QStringLiteral("rowShadingStrength"), rowShadingStrength_);
    d.set(QStringLiteral("listFontSize"), listFontSize_);
    d.set(QStringLiteral("listRowSpacing"), listRowSpacing_);
    d.set(QStringLiteral("previewPaneWidth"), previewPaneWidth_);
    // View mode and icon sizes belong to the panes, not to this object, hence one call per side.
    for (const PaneSide side : PaneSide::allCases)
        savePaneView(pane(side), side);
}

} // namespace tarnwick
