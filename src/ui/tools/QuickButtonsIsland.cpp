/*
 * Shows the user's chosen tool buttons as one toolbar cluster and carries out their clicks. The
 * static functions work out from the application state whether an item is running, active or ready
 * and what a click does, so the bar, its tool tips and the folded menu share the same answers.
 * Signals from the bars, the selection, the recorder, the panes and the tabs lead to
 * scheduleRender(), which gathers them into one render(); that throws the old cluster away and
 * builds a new one.
 */
#include "ui/tools/QuickButtonsIsland.h"

#include "capture/recorder/ScreenRecorder.h"
#include "core/files/ResolvedPath.h"
#include "core/layout/QuickButtons.h"
#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "state/AppState.h"
#include "state/chrome/WindowBars.h"
#include "state/selection/SelectionCommands.h"
#include "state/tools/ToolTabs.h"
#include "ui/chrome/ToolbarCluster.h"
#include "ui/chrome/ToolbarIconButton.h"
#include "ui/chrome/ToolbarIconMenu.h"
#include "ui/kit/ColorSteps.h"
#include "ui/kit/Motion.h"
#include "ui/menus/ContextClickCatcher.h"
#include "ui/menus/MenuModel.h"
#include "ui/settings/SettingsFrame.h"
#include "ui/tools/ToolLauncher.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QSet>
#include <QTimer>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

const QStringList& recordingKeys()
{
    static const QStringList keys{u"recordRegion"_s, u"recordFullScreen"_s, u"recordWindow"_s};
    return keys;
}

// perform() goes to an open tab of these kinds whatever its sources are, where other kinds must
// match in origin and sources.
bool isSingleInstance(ToolTab::Kind kind)
{
    return kind == ToolTab::Kind::downloadVideo || kind == ToolTab::Kind::callNotes
           || kind == ToolTab::Kind::connectServer || kind == ToolTab::Kind::allTools;
}

std::optional<ToolTab::Kind> kindOf(const AllTools::Item& item) { return ToolTab::Kind::fromRawValue(item.key); }

TabModel& activeTab(const AppState& app) { return *app.pane(app.activeSide()).activeTab(); }

// The tool tab the active tab hosts, when it hosts one.
ToolTab* activeTool(const AppState& app) { return activeTab(app).toolTab().get(); }

bool activeTabHosts(ToolTab::Kind kind, const AppState& app)
{
    const ToolTab* tool = activeTool(app);
    return tool && tool->kind() == kind;
}

// As sets of standardized paths, two source lists compare equal whatever their order or repeats.
QSet<QString> standardized(const QList<QUrl>& urls)
{
    QSet<QString> paths;
    for (const QUrl& url : urls)
        paths.insert(standardizedPath(url));
    return paths;
}

// The 1 × 18 line between two buttons, in the stroke colour.
class QuickDivider : public QWidget {
public:
    explicit QuickDivider(double opacity) : opacity_(opacity)
    {
        setFixedSize(1, 18);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), withOpacity(Theme::stroke().resolve(), opacity_));
    }

private:
    double opacity_;
};

} // namespace

QuickButtonsIsland::QuickButtonsIsland(AppState& app, QWidget* parent) : QWidget(parent), app_(app)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    for (const auto changed :
         {&WindowBars::quickButtonsChanged, &WindowBars::showFontManagerChanged, &WindowBars::headerHiddenChanged})
        connect(&app_.bars(), changed, this, &QuickButtonsIsland::scheduleRender);
    connect(&app_.selection(), &SelectionCommands::menuSelectionChanged, this, &QuickButtonsIsland::scheduleRender);
    for (const auto changed : {&AppState::activeSideChanged, &AppState::paneCountChanged, &AppState::dualPaneChanged})
        connect(&app_, changed, this, &QuickButtonsIsland::scheduleRender);
    connect(&app_.recorder(), &ScreenRecorder::phaseChanged, this, &QuickButtonsIsland::scheduleRender);
    connect(&app_.recorder(), &ScreenRecorder::startInFlightChanged, this, &QuickButtonsIsland::scheduleRender);
    connect(&app_.recorder(), &ScreenRecorder::finishingChanged, this, &QuickButtonsIsland::scheduleRender);
    for (const PaneSide side : PaneSide::allCases) {
        PaneModel& pane = app_.pane(side);
        for (const auto changed : {&PaneModel::tabsChanged, &PaneModel::activeIndexChanged, &PaneModel::toolChanged})
            connect(&pane, changed, this, [this] {
                watchTabs();
                scheduleRender();
            });
    }
    watchTabs();
    render();
}

void QuickButtonsIsland::setFolded(bool folded)
{
    if (folded == folded_)
        return;
    folded_ = folded;
    render();
}

// Kept in a static so that item() can return pointers into it that stay valid.
const AllTools::Group& QuickButtonsIsland::moreGroup()
{
    static const AllTools::Group group{
        u"More"_s,
        u"ellipsis.circle"_s,
        {
            {u"allTools"_s, u"All Tools"_s, u"square.grid.2x2"_s, u"Every tool, grouped."_s, Shortcut::allTools,
             std::nullopt, u"Select files first"_s, AllTools::Action::allTools, std::nullopt},
            {u"connectServer"_s, u"Connect to Server"_s, u"server.rack"_s, localized(u"Connect to server."_s),
             Shortcut::connectToServer, std::nullopt, u"Select files first"_s, AllTools::Action::sheet,
             SheetKind::connectServer},
            {u"ask"_s, u"Ask the Assistant"_s, u"sparkles"_s, u"A command in plain words."_s, Shortcut::ask,
             std::nullopt, u"Select files first"_s, AllTools::Action::ask, std::nullopt},
        },
    };
    return group;
}

// Looks in the tool catalogue first and in moreGroup() second; a key found in neither gives
// nullptr, which makes items() leave it out.
const AllTools::Item* QuickButtonsIsland::item(const QString& key)
{
    if (const AllTools::Item* entry = AllTools::item(key))
        return entry;
    const auto found = std::ranges::find_if(moreGroup().items, [&key](const AllTools::Item& entry) {
        return entry.key == key;
    });
    return found == moreGroup().items.end() ? nullptr : &*found;
}

QList<AllTools::Item> QuickButtonsIsland::items(const AppState& app)
{
    QList<AllTools::Item> shown;
    for (const QString& key : app.bars().quickButtons()) {
        if (const AllTools::Item* entry = item(key))
            shown.append(*entry);
    }
    return shown;
}

// A recorder that cannot start counts as recording. Only the first recording key in the user's
// order becomes the stop button: with recordWindow before recordRegion, recordWindow is running
// and recordRegion is not. Without a recording key among the quick buttons, no item is running.
bool QuickButtonsIsland::isRunning(const AllTools::Item& item, const AppState& app)
{
    if (app.recorder().canStart())
        return false;
    const auto first = std::ranges::find_if(app.bars().quickButtons(), [](const QString& key) {
        return recordingKeys().contains(key);
    });
    return first != app.bars().quickButtons().end() && *first == item.key;
}

bool QuickButtonsIsland::isActive(const AllTools::Item& item, const AppState& app)
{
    if (isRunning(item, app))
        return true;
    if (item.key == u"fontManager")
        return app.bars().showFontManager();
    if (item.key == u"journal") {
        const QList<PaneSide> sides = app.visibleSides();
        return std::ranges::any_of(sides, [&app](PaneSide side) { return app.pane(side).tool() == PaneTool::journal(); });
    }
    const std::optional<ToolTab::Kind> kind = kindOf(item);
    if (!kind)
        return false;
    // A tool kind is active while a visible pane holds a tab of that kind that is busy; an open
    // but idle tab does not light the button.
    for (const PaneSide side : app.visibleSides()) {
        for (const TabModel* tab : app.pane(side).tabs()) {
            const ToolTab* tool = tab->toolTab().get();
            if (tool && tool->kind() == *kind && tool->busy())
                return true;
        }
    }
    return false;
}

// The checks go from the exceptions to the general rule. A running recording stays ready so that
// it can be stopped, and the kind of tool in the active tab is ready whatever is selected; only
// then do the selection and the item's own condition count.
bool QuickButtonsIsland::isReady(const AllTools::Item& item, const AppState& app)
{
    if (isRunning(item, app))
        return true;
    if (const std::optional<ToolTab::Kind> kind = kindOf(item); kind && activeTabHosts(*kind, app))
        return true;
    if (item.key == u"compareFiles" || item.key == u"visualDiff")
        return app.selection().menuSelection().comparable;
    if (!item.ready)
        return true;
    const ToolTab* tool = activeTool(app);
    return app.toolTabs().isToolReady(item, tool ? tool->sources() : app.selection().menuSelection().urls);
}

// Lowers the words after the first unless they are all capitals: "Connect to Server" becomes
// "Connect to server", and a word such as "PDF" stays as it is.
QString QuickButtonsIsland::sentenceCase(const QString& title)
{
    QStringList words = title.split(u' ');
    for (qsizetype index = 1; index < words.size(); ++index) {
        if (words[index] != words[index].toUpper())
            words[index] = words[index].toLower();
    }
    return words.join(u' ');
}

QString QuickButtonsIsland::helpText(const AllTools::Item& item, const AppState& app)
{
    if (isRunning(item, app))
        return localized(u"Stop recording (%1)"_s).arg(keyHint(Shortcut::stopRecording));
    const QString title = sentenceCase(localized(item.id));
    if (isReady(item, app))
        return item.keys ? title + u" ("_s + item.keysText() + u')' : title;
    QString hint = localized(item.hint);
    // Indexing an empty string is not allowed, hence the check; the first letter is lowered
    // because the hint follows the title in one line.
    if (!hint.isEmpty())
        hint[0] = hint[0].toLower();
    return title + u" — "_s + hint;
}

// Works out the sources that perform() compares with those of the open tool tabs. An active tool
// tab passes on its own sources; otherwise the selection of the active tab is narrowed to what the
// kind can use.
QList<QUrl> QuickButtonsIsland::sources(ToolTab::Kind kind, const AppState& app)
{
    if (const ToolTab* tool = activeTool(app))
        return tool->sources();
    const TabModel& tab = activeTab(app);
    const QList<FileItem> selected = tab.selectedItems();
    switch (kind) {
    case ToolTab::Kind::editImage: {
        const auto picture = std::ranges::find_if(selected, &FileItem::isImage);
        return picture == selected.end() ? QList<QUrl>{} : QList<QUrl>{picture->url};
    }
    case ToolTab::Kind::duplicates:
    case ToolTab::Kind::sizeMap: {
        QList<QUrl> folders;
        for (const FileItem& item : selected) {
            if (item.isDirectory && !item.isParentLink)
                folders.append(item.url);
        }
        // A size map covers a single folder, so two selected folders fall back to the tab's own
        // folder, while the duplicates tool takes both.
        if (kind == ToolTab::Kind::sizeMap)
            return folders.size() == 1 ? folders : QList<QUrl>{tab.url()};
        return folders.isEmpty() ? QList<QUrl>{tab.url()} : folders;
    }
    case ToolTab::Kind::compareFiles:
    case ToolTab::Kind::visualDiff:
        if (const std::optional<std::pair<QUrl, QUrl>> pair = app.selection().filesToCompare())
            return {pair->first, pair->second};
        break;
    default: break;
    }
    return tab.selectedURLs().values();
}

// The first case that fits ends the call: stop a recording, explain why the tool is not ready,
// toggle the font manager, go to a visible journal, or go to an open tool tab. What is left is
// handed to ToolLauncher.
void QuickButtonsIsland::perform(const AllTools::Item& item, AppState& app, QWidget* over)
{
    if (isRunning(item, app)) {
        app.recorder().stop();
        return;
    }
    if (!isReady(item, app)) {
        app.showNotice({.title = localized(item.id), .text = localized(item.hint), .action = std::nullopt, .failed = true},
                       kNoticeSeconds);
        return;
    }
    if (item.key == u"fontManager") {
        app.bars().setShowFontManager(!app.bars().showFontManager());
        return;
    }
    if (item.key == u"journal") {
        for (const PaneSide side : app.visibleSides()) {
            if (app.pane(side).tool() == PaneTool::journal()) {
                app.setActiveSide(side);
                return;
            }
        }
    }
    const std::optional<ToolTab::Kind> kind = kindOf(item);
    if (!kind) {
        ToolLauncher::run(item, app, over);
        return;
    }
    if (activeTabHosts(*kind, app))
        return;
    const ToolTab* active = activeTool(app);
    // When the click comes while a tool tab is active, the origin is the tab that tool came from,
    // so another tool opened earlier from that same tab is still recognised. Without a source tab
    // the active tab itself counts.
    const TabModel* origin = active && active->sourceTab() ? active->sourceTab() : &activeTab(app);
    const QSet<QString> wanted = standardized(sources(*kind, app));
    for (const PaneSide side : app.visibleSides()) {
        PaneModel& pane = app.pane(side);
        for (qsizetype index = 0; index < pane.tabs().size(); ++index) {
            const ToolTab* tool = pane.tabs()[index]->toolTab().get();
            if (!tool || tool->kind() != *kind)
                continue;
            // The origin is compared as well as the sources: the same files opened from another
            // tab do not count as a match, and the search goes on.
            if (isSingleInstance(*kind) || (tool->sourceTab() == origin && standardized(tool->sources()) == wanted)) {
                if (pane.activeIndex() != index)
                    pane.setActiveIndex(int(index));
                app.setActiveSide(side);
                return;
            }
        }
    }
    ToolLauncher::run(item, app, over);
}

void QuickButtonsIsland::remove(const QString& key, AppState& app)
{
    app.bars().setQuickButtons(removingQuickButton(key, app.bars().quickButtons()));
    app.save();
}

void QuickButtonsIsland::contextMenu(MenuModel& menu, const QString& key, AppState& app)
{
    // The action runs some time after the menu is built, so it holds a weak pointer and does
    // nothing once the state is gone.
    const QPointer<AppState> state(&app);
    menu.item(localized(u"Remove from Top Bar"_s), true, [state, key] {
        if (state)
            remove(key, *state);
    });
    menu.separator();
    customizeItem(menu, app);
}

void QuickButtonsIsland::foldedMenu(MenuModel& menu, AppState& app, QWidget* over)
{
    const QPointer<AppState> state(&app);
    const QPointer<QWidget> window(over);
    for (const AllTools::Item& entry : items(app)) {
        // render() places the running recording beside the star as a stop button, so the menu
        // leaves it out.
        if (isRunning(entry, app))
            continue;
        const bool ready = isReady(entry, app);
        // A row that is not ready is disabled and shows the hint as its tool tip, while the button
        // on the bar is only dimmed and answers a click with the notice.
        MenuEntry& row = menu.item(localized(entry.id), ready && ToolLauncher::built(entry, app), [state, window, entry] {
            if (state)
                perform(entry, *state, window);
        });
        row.symbol = entry.symbol;
        if (!ready)
            row.toolTip = localized(entry.hint);
        if (isActive(entry, app))
            row.state = Qt::Checked;
    }
    menu.separator();
    customizeItem(menu, app);
}

void QuickButtonsIsland::customizeItem(MenuModel& menu, AppState& app)
{
    menu.item(localized(u"Customize Quick Buttons…"_s), true, [state = QPointer<AppState>(&app)] {
        if (state)
            SettingsFrame::shared().show(*state, u"topBar"_s);
    });
}

// Queues one render for a later turn of the event loop. A change that sets off several signals
// costs one rebuild, and the cluster is not replaced in the middle of the click that caused the
// change.
void QuickButtonsIsland::scheduleRender()
{
    if (renderQueued_)
        return;
    renderQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before render(), so a change signalled during the rebuild queues another.
        renderQueued_ = false;
        render();
    });
}

// Drops the old connections, then listens to each current tab and to the tool it hosts. Without
// the first step a tab that stays would be connected once more on every pane change.
void QuickButtonsIsland::watchTabs()
{
    for (const QMetaObject::Connection& connection : std::as_const(tabWatch_))
        disconnect(connection);
    tabWatch_.clear();
    for (TabModel* tab : app_.allTabs()) {
        tabWatch_.append(connect(tab, &TabModel::toolTabChanged, this, &QuickButtonsIsland::scheduleRender));
        if (const std::shared_ptr<ToolTab>& tool = tab->toolTab())
            tabWatch_.append(connect(tool.get(), &ToolTab::busyChanged, this, &QuickButtonsIsland::scheduleRender));
    }
}

void QuickButtonsIsland::render()
{
    if (cluster_) {
        // The old cluster may still be handling an event, so it is hidden at once and deleted
        // later from the event loop.
        cluster_->hide();
        cluster_->deleteLater();
        cluster_ = nullptr;
    }
    star_ = nullptr;
    buttons_.clear();
    dividers_.clear();
    const QList<AllTools::Item> shown = items(app_);
    setVisible(!shown.isEmpty());
    if (shown.isEmpty())
        return;
    cluster_ = new ToolbarCluster(true, true, true, this);
    layout()->addWidget(cluster_);
    const auto button = [this](const AllTools::Item& entry) {
        const bool running = isRunning(entry, app_);
        auto* control = new ToolbarIconButton(running ? u"stop.circle.fill"_s : entry.symbol, helpText(entry, app_),
                                              [this, entry] { perform(entry, app_, window()); });
        control->setStateMotion(Motion::reduced() ? std::nullopt
                                                  : std::optional<std::chrono::milliseconds>(std::chrono::milliseconds(200)));
        control->setOn(isActive(entry, app_));
        control->setDimmed(!isReady(entry, app_));
        // A running recording stays enabled so that the stop click gets through. A built tool that
        // is not ready stays enabled too and is only dimmed, which lets perform() show its hint.
        control->setEnabled(running || ToolLauncher::built(entry, app_));
        const QString key = entry.key;
        themedContextMenu(*control, [this, key](MenuModel& menu) { contextMenu(menu, key, app_); });
        buttons_.append(control);
        return control;
    };
    if (folded_ && shown.size() >= 2) {
        const auto running = std::ranges::find_if(shown, [this](const AllTools::Item& entry) {
            return isRunning(entry, app_);
        });
        if (running != shown.end())
            cluster_->addControl(button(*running));
        star_ = new ToolbarIconMenu(u"star"_s, localized(u"Quick buttons"_s),
                                    [this](MenuModel& menu) { foldedMenu(menu, app_, window()); });
        cluster_->addControl(star_);
    } else {
        for (qsizetype index = 0; index < shown.size(); ++index) {
            if (index > 0) {
                // A divider beside an active button gets opacity 0 but keeps its place, so the
                // buttons do not shift. With only the middle of three buttons active both dividers
                // vanish; with none active both are drawn at 0.8.
                const bool lit = isActive(shown[index], app_) || isActive(shown[index - 1], app_);
                dividers_.append(lit ? 0 : 0.8);
                cluster_->addControl(new QuickDivider(dividers_.last()));
            }
            cluster_->addControl(button(shown[index]));
        }
    }
    cluster_->show();
    adjustSize();
}

} // namespace tarnwick
