/*
 * Carries out steps of a running plan on the active tab of one side. Each operation looks up the
 * tab anew through a weak pointer to the state, so a tab switched or a state destroyed between two
 * steps is noticed. A null answer means the state is gone; a non-null one does not say that
 * anything changed. Whether files belong to the shown folder is decided on cleaned paths, and
 * selecting in place then goes by file name alone.
 */
#include "state/command/PaneCommandTarget.h"

#include "core/panes/PaneModel.h"
#include "core/panes/PaneTool.h"
#include "core/panes/TabModel.h"
#include "platform/text/Localization.h"
#include "state/AppState.h"
#include "state/chrome/WindowBars.h"
#include "state/opening/ViewHandlers.h"
#include "state/panes/PaneCommands.h"
#include "state/recording/RecordingSequence.h"
#include "state/tools/ToolTabs.h"

#include <QDir>

namespace tarnwick {
namespace {

// Cleaning drops a trailing slash, so "/a/b/" and "/a/b" compare equal. It works on the text only
// and does not resolve symbolic links.
QString standardPath(const QUrl& url) { return QDir::cleanPath(url.path()); }

// Goes up by text: "/a/b.txt" becomes "/a/b.txt/..", which cleans to "/a".
QString parentPath(const QUrl& url) { return QDir::cleanPath(standardPath(url) + QStringLiteral("/..")); }

QSet<QString> lastComponents(const QList<QUrl>& urls)
{
    QSet<QString> names;
    // Without stripping the slash, a folder such as "/a/docs/" would give an empty file name
    // instead of "docs".
    for (const QUrl& url : urls)
        names.insert(url.adjusted(QUrl::StripTrailingSlash).fileName());
    return names;
}

// The names must be stored before applyPendingSelection(), which takes no argument and works from
// what the tab holds.
void selectInPlace(TabModel& tab, const QSet<QString>& names)
{
    tab.setPendingTop(false);
    tab.setPendingSelectionNames(names);
    tab.applyPendingSelection();
}

} // namespace

PaneCommandTarget::PaneCommandTarget(AppState& app, PaneSide side) : app_(&app), side_(side) {}

AppState* PaneCommandTarget::showFiles(const QList<QUrl>& urls) const
{
    if (!app_)
        return nullptr;
    TabModel* tab = app_->pane(side_).activeTab();
    if (!tab)
        return app_;
    const QString folder = standardPath(tab->url());
    // An empty list needs its own test because all_of is true for it. One file from elsewhere is
    // enough to fail: with "/a" shown, "/a/x" and "/b/y" both go to the separate listing.
    const bool inFolder = !tab->virtualTitle() && !urls.isEmpty()
        && std::all_of(urls.begin(), urls.end(), [&](const QUrl& url) { return parentPath(url) == folder; });
    if (inFolder) {
        if (!tab->filter().isEmpty())
            tab->setFilter(QString());
        selectInPlace(*tab, lastComponents(urls));
        return app_;
    }
    tab->showList(localized(QStringLiteral("Selected by command")), urls);
    // Built from the items the tab lists now, not from urls, so the selection holds just what is
    // listed.
    QSet<QUrl> all;
    for (const FileItem& item : tab->fileItems())
        all.insert(item.url);
    tab->setSelection(all);
    return app_;
}

AppState* PaneCommandTarget::selectFiles(const QList<QUrl>& urls) const
{
    if (!app_)
        return nullptr;
    TabModel* tab = app_->pane(side_).activeTab();
    if (!tab || tab->virtualTitle())
        return app_;
    const QString folder = standardPath(tab->url());
    QList<QUrl> here;
    for (const QUrl& url : urls)
        if (parentPath(url) == folder)
            here.append(url);
    // Leaving here keeps the active side as it was when no file lies in the shown folder.
    if (here.isEmpty())
        return app_;
    selectInPlace(*tab, lastComponents(here));
    app_->setActiveSide(side_);
    return app_;
}

AppState* PaneCommandTarget::openFolder(const QUrl& folder) const
{
    if (!app_)
        return nullptr;
    TabModel* tab = app_->pane(side_).activeTab();
    if (!tab)
        return app_;
    // A virtual listing is given up before navigating, so its title does not stay over the folder
    // opened next.
    if (tab->virtualTitle()) {
        tab->setVirtualTitle(std::nullopt);
        tab->reload();
    }
    tab->navigate(folder, true);
    return app_;
}

AppState* PaneCommandTarget::openTool(Agent::OpenTarget target, const QList<QUrl>& files,
                                      const std::optional<QUrl>& folder) const
{
    if (!app_)
        return nullptr;
    AppState& app = *app_;
    // Happens before the files are checked, so the side becomes active even when the tool then
    // does not open.
    app.setActiveSide(side_);
    using T = Agent::OpenTarget;
    switch (target) {
    case T::sizeMap:
        app.paneCommands().showSizeMap(folder ? std::optional<QList<QUrl>>(QList<QUrl>{*folder}) : std::nullopt);
        break;
    case T::visualDiff:
    case T::compareFiles:
        // With one file or three, nothing opens and no notice is shown.
        if (files.size() != 2)
            break;
        // The pair is stored before the sheet is set, so a sheet that reads it on opening finds
        // these two files.
        app.setComparePair(std::pair(files[0], files[1]));
        app.setSheet(target == T::visualDiff ? SheetKind::visualDiff : SheetKind::compareFiles);
        break;
    case T::editImage:
        if (files.isEmpty())
            break;
        app.setEditorTarget(files.first());
        app.setSheet(SheetKind::imageEditor);
        break;
    case T::hex:
        // Takes at most the first file; with none, mid() gives an empty list and the tab is still
        // asked for.
        app.toolTabs().openToolTab(ToolTab::Kind::hexViewer, files.mid(0, 1), std::nullopt);
        break;
    case T::playSequence:
        if (!files.isEmpty() && app.handlers().sequencePlayerHandler())
            app.handlers().sequencePlayerHandler()(files.first(), app);
        break;
    // The active side is side_ here, because it was set before the switch.
    case T::journal: app.pane(app.activeSide()).setTool(PaneTool::journal()); break;
    case T::fontManager: app.bars().setShowFontManager(true); break;
    case T::callNotes: app.setSheet(SheetKind::callNotes); break;
    case T::recordScreen: app.recording().recordScreen(RecordMode::region); break;
    case T::syncFolder:
        if (app.handlers().syncFolderHandler()) {
            app.handlers().syncFolderHandler()(app);
            break;
        }
        // With no handler registered, this tool gets the same failed notice as the two below.
        [[fallthrough]];
    case T::slideshow:
    case T::screenshot: {
        AppNotice notice;
        notice.title = target.title();
        notice.text = localized(QStringLiteral("%1 isn't available in this version yet.")).arg(target.title());
        notice.failed = true;
        app.showNotice(notice, AppState::kProblemSeconds);
        break;
    }
    }
    return &app;
}

} // namespace tarnwick
