/*
 * Gives every command one QAction with its title, shortcut, icon and check, and carries the
 * command out when the action is triggered. The constructor builds the actions from the lookup
 * functions and connects them to `run`, which finds the active pane, tab and selection and passes
 * the work to the part of the app state that owns it. Checks flow the other way: change signals of
 * the state call `showToggles`, which reads `isOn` for each command. Several functions compare
 * commands by their order in the enum, so the groups there must stay together and in sequence.
 */
#include "ui/commands/CommandTable.h"

#include "core/fileops/FileOpsLinks.h"
#include "core/files/FinderTags.h"
#include "core/layout/SidebarSection.h"
#include "core/panes/MenuSymbol.h"
#include "core/panes/PaneModel.h"
#include "core/panes/RowShading.h"
#include "core/panes/ViewMode.h"
#include "platform/desktop/FileManagerReveal.h"
#include "platform/files/NativePath.h"
#include "platform/sound/SystemBeep.h"
#include "platform/text/KeyHints.h"
#include "platform/text/Localization.h"
#include "state/AppState.h"
#include "state/QuitCoordinator.h"
#include "state/archives/ArchiveCommands.h"
#include "state/chrome/WindowBars.h"
#include "state/clipboard/ClipboardCommands.h"
#include "state/command/VoiceCommandCenter.h"
#include "state/files/FileCommands.h"
#include "state/opening/OpeningCommands.h"
#include "state/opening/RevealCommands.h"
#include "state/panes/PaneCommands.h"
#include "state/rename/RenameCommands.h"
#include "state/selection/SelectionCommands.h"
#include "state/sharing/Sharing.h"
#include "state/shelf/PocketCommands.h"
#include "state/sidebar/SidebarLayout.h"
#include "state/tags/TagCommands.h"
#include "state/tools/ToolTabs.h"
#include "ui/about/AboutWindow.h"
#include "ui/commands/TagSwatch.h"
#include "ui/menubar/AppCommands.h"
#include "ui/settings/SettingsFrame.h"

#include <QDir>
#include <QScopeGuard>

#include <algorithm>

namespace tarnwick {
namespace {

using Command = CommandTable::Command;

// The colour tag of a tag or browse command.
std::optional<FinderTag> tagOf(Command command)
{
    // The tag and the browse command of a colour give the same tag. Callers tell the two apart by
    // comparing with `tagGray`, so the tag commands must come up to it in the enum and the browse
    // commands after it.
    switch (command) {
    case Command::tagRed:
    case Command::browseRed: return FinderTag::red;
    case Command::tagBlue:
    case Command::browseBlue: return FinderTag::blue;
    case Command::tagOrange:
    case Command::browseOrange: return FinderTag::orange;
    case Command::tagGray:
    case Command::browseGray: return FinderTag::gray;
    default: return std::nullopt;
    }
}

// The link between a shading command and its value. `title`, `isOn` and `run` ask here before
// their own switches, which is why the five shading commands have no cases there; a new shading
// needs a line here only, besides its enum entry.
std::optional<RowShading> shadingOf(Command command)
{
    switch (command) {
    case Command::shadingNone: return RowShading::none;
    case Command::shadingZebra: return RowShading::zebra;
    case Command::shadingGradient: return RowShading::gradient;
    case Command::shadingBySize: return RowShading::size;
    case Command::shadingByDate: return RowShading::date;
    default: return std::nullopt;
    }
}

// Used by `run` to treat the view commands as one group. An empty result means that the command is
// not about the view mode, and `run` goes on to its next lookup.
std::optional<ViewMode> viewModeOf(Command command)
{
    switch (command) {
    case Command::viewList: return ViewMode::list;
    case Command::viewIcons: return ViewMode::icons;
    case Command::viewImages: return ViewMode::images;
    case Command::viewVideo: return ViewMode::video;
    case Command::viewPreviewPane: return ViewMode::preview;
    case Command::viewSlides: return ViewMode::slides;
    default: return std::nullopt;
    }
}

// Titles that follow from a value (tags, shadings, pockets) are made first; the switch spells out
// the rest. The constructor asks for the title of each command, so one without a title is met as
// soon as the table is built.
QString title(Command command)
{
    if (const std::optional<FinderTag> tag = tagOf(command)) {
        // The English name is the tag; only the tag items translate it.
        const QString name = tag->rawValue();
        // Browse titles put the untranslated name into a translated sentence, while a tag item's
        // whole title is the translated name.
        return command <= Command::tagGray ? localized(name) : localized(QStringLiteral("Browse “%1”…")).arg(name);
    }
    if (const std::optional<RowShading> shading = shadingOf(command))
        return shading->title();
    // The pocket index counts from 0 and the title from 1: `putInPocket3` has index 2 and reads
    // "Put in Pocket 3". The comparison that picks the wording needs the unload commands to come
    // after the put commands in the enum.
    if (const std::optional<int> pocket = CommandTable::pocketOf(command))
        return localizedNumbers(command <= Command::putInPocket3 ? QStringLiteral("Put in Pocket %lld")
                                                                 : QStringLiteral("Unload Pocket %lld Here"),
                                {*pocket + 1});
    switch (command) {
    case Command::quickLook: return localized(QStringLiteral("Quick Look"));
    case Command::editFile: return localized(QStringLiteral("Edit File"));
    case Command::copyToOtherPane: return localized(QStringLiteral("Copy to Other Pane"));
    case Command::moveToOtherPane: return localized(QStringLiteral("Move to Other Pane"));
    case Command::newFolder: return localized(QStringLiteral("New Folder…"));
    case Command::moveToTrash: return localized(QStringLiteral("Move to Trash"));
    case Command::newTab: return localized(QStringLiteral("New Tab"));
    case Command::closeTab: return localized(QStringLiteral("Close Tab"));
    case Command::lockTab: return localized(QStringLiteral("Lock Tab"));
    case Command::lockTabAllowingChanges: return localized(QStringLiteral("Lock Tab, Allow Folder Changes"));
    case Command::returnToLockedFolder: return localized(QStringLiteral("Return to Locked Folder"));
    case Command::open: return localized(QStringLiteral("Open"));
    case Command::openWith: return localized(QStringLiteral("Open With…"));
    case Command::openInNewTab: return localized(QStringLiteral("Open in New Tab"));
    case Command::showInEnclosingFolder: return localized(QStringLiteral("Show in Enclosing Folder"));
    // The wording is a constant declared outside this table; it is turned into a QString first and
    // then looked up for translation like the others.
    case Command::revealInFileManager: return localized(QString::fromLatin1(kRevealInFileManagerTitle));
    case Command::openInTerminal: return localized(QStringLiteral("Open in Terminal"));
    case Command::editComment: return localized(QStringLiteral("Edit Comment…"));
    case Command::rename: return localized(QStringLiteral("Rename"));
    case Command::undoRename: return localized(QStringLiteral("Undo Rename"));
    case Command::duplicate: return localized(QStringLiteral("Duplicate"));
    case Command::compressToZip: return localized(QStringLiteral("Compress to ZIP"));
    case Command::sendViaUschovna: return localized(QStringLiteral("Send via Úschovna…"));
    case Command::extractHere: return localized(QStringLiteral("Extract Here"));
    case Command::extractAllIntoOneFolder: return localized(QStringLiteral("Extract All into One Folder"));
    case Command::extractTo: return localized(QStringLiteral("Extract To…"));
    case Command::openArchiveAsFolder: return localized(QStringLiteral("Open Archive as Folder"));
    case Command::toggleHidden: return localized(QStringLiteral("Toggle Hidden Flag"));
    case Command::deleteImmediately: return localized(QStringLiteral("Delete Immediately"));
    case Command::shred: return localized(QStringLiteral("Shred…"));
    case Command::about: return localized(QStringLiteral("About Tarnwick"));
    case Command::settings: return localized(QStringLiteral("Settings…"));
    case Command::checkForUpdates: return localized(QStringLiteral("Check for Updates…"));
    case Command::quit: return localized(QStringLiteral("Quit Tarnwick"));
    case Command::undoLastCommand: return localized(QStringLiteral("Undo Last Command"));
    case Command::cut: return localized(QStringLiteral("Cut"));
    case Command::copy: return localized(QStringLiteral("Copy"));
    case Command::paste: return localized(QStringLiteral("Paste"));
    case Command::moveItemsHere: return localized(QStringLiteral("Move Items Here"));
    case Command::copyPath: return localized(QStringLiteral("Copy Path"));
    case Command::shareCopyLink: return localized(QStringLiteral("Share — Copy Link"));
    case Command::selectAll: return localized(QStringLiteral("Select All"));
    case Command::invertSelection: return localized(QStringLiteral("Invert Selection"));
    case Command::customFields: return localized(QStringLiteral("Custom Fields…"));
    case Command::filterFolder: return localized(QStringLiteral("Filter This Folder"));
    case Command::advancedSelection: return localized(QStringLiteral("Advanced Selection…"));
    case Command::clearTags: return localized(QStringLiteral("Clear Tags"));
    case Command::newNote: return localized(QStringLiteral("New Note…"));
    case Command::back: return localized(QStringLiteral("Back"));
    case Command::forward: return localized(QStringLiteral("Forward"));
    case Command::enclosingFolder: return localized(QStringLiteral("Enclosing Folder"));
    case Command::home: return localized(QStringLiteral("Home"));
    case Command::computerRoot: return localized(QStringLiteral("Computer Root"));
    case Command::goToFolder: return localized(QStringLiteral("Go to Folder…"));
    case Command::connectToServer: return localized(QStringLiteral("Connect to Server…"));
    case Command::matchOtherPane: return localized(QStringLiteral("Match Other Pane"));
    case Command::swapPanes: return localized(QStringLiteral("Swap Panes"));
    case Command::nextPane: return localized(QStringLiteral("Next Pane"));
    // The number is passed separately, so the three pane commands share one text to translate.
    case Command::twoPanes: return localizedNumbers(QStringLiteral("%lld Panes"), {2});
    case Command::threePanes: return localizedNumbers(QStringLiteral("%lld Panes"), {3});
    case Command::fourPanes: return localizedNumbers(QStringLiteral("%lld Panes"), {4});
    case Command::nextTab: return localized(QStringLiteral("Next Tab"));
    case Command::previousTab: return localized(QStringLiteral("Previous Tab"));
    case Command::dualPane: return localized(QStringLiteral("Dual Pane"));
    case Command::sidebar: return localized(QStringLiteral("Sidebar"));
    case Command::inspector: return localized(QStringLiteral("Inspector"));
    case Command::themes: return localized(QStringLiteral("Themes…"));
    case Command::fontManager: return localized(QStringLiteral("Font Manager"));
    case Command::strongerShading: return localized(QStringLiteral("Stronger"));
    case Command::subtlerShading: return localized(QStringLiteral("Subtler"));
    case Command::functionKeyBar: return localized(QStringLiteral("Function Key Bar"));
    case Command::commandLine: return localized(QStringLiteral("Command Line"));
    case Command::shortcutBar: return localized(QStringLiteral("Shortcut Bar"));
    case Command::systemMonitor: return localized(QStringLiteral("System Monitor"));
    case Command::shareShelf: return localized(QStringLiteral("Share Shelf"));
    case Command::meetingsButton: return localized(QStringLiteral("Meetings Button"));
    case Command::showHiddenFiles: return localized(QStringLiteral("Show Hidden Files"));
    case Command::showPackageContents: return localized(QStringLiteral("Show Package Contents"));
    case Command::foldersFirst: return localized(QStringLiteral("Folders First"));
    // The view titles are written out here and do not come from the view mode, so a new view
    // command needs a case here as well as one in `viewModeOf`.
    case Command::viewList: return localized(QStringLiteral("View: Detailed List"));
    case Command::viewIcons: return localized(QStringLiteral("View: Preview Tiles"));
    case Command::viewImages: return localized(QStringLiteral("View: Images"));
    case Command::viewVideo: return localized(QStringLiteral("View: Video"));
    case Command::viewPreviewPane: return localized(QStringLiteral("View: Preview Pane"));
    case Command::viewSlides: return localized(QStringLiteral("View: Slides & PDF"));
    case Command::largerPreviews: return localized(QStringLiteral("Larger Previews"));
    case Command::smallerPreviews: return localized(QStringLiteral("Smaller Previews"));
    case Command::calculateFolderSizes: return localized(QStringLiteral("Calculate Folder Sizes"));
    case Command::refresh: return localized(QStringLiteral("Refresh"));
    // Because of the default case a compiler does not report a command left out of this switch.
    // Such a command would reach this line, which is undefined behaviour, so each new command
    // needs a title above.
    default: Q_UNREACHABLE();
    }
}

// The shortcut of a command, or nothing for one that is reached without keys, such as `openWith`
// or `undoRename`. The key sequences themselves belong to the Shortcut; this function only pairs
// the two enums.
std::optional<Shortcut> key(Command command)
{
    switch (command) {
    case Command::quickLook: return Shortcut::quickLook;
    case Command::editFile: return Shortcut::editFile;
    case Command::copyToOtherPane: return Shortcut::copyToOtherPane;
    case Command::moveToOtherPane: return Shortcut::moveToOtherPane;
    case Command::newFolder: return Shortcut::newFolder;
    case Command::moveToTrash: return Shortcut::moveToTrash;
    case Command::newTab: return Shortcut::newTab;
    case Command::closeTab: return Shortcut::closeTab;
    case Command::lockTab: return Shortcut::lockTab;
    case Command::lockTabAllowingChanges: return Shortcut::lockTabAllowingChanges;
    case Command::returnToLockedFolder: return Shortcut::returnToLockedFolder;
    case Command::open: return Shortcut::open;
    case Command::openInNewTab: return Shortcut::openInNewTab;
    case Command::showInEnclosingFolder: return Shortcut::showInEnclosingFolder;
    case Command::openInTerminal: return Shortcut::openInTerminal;
    case Command::editComment: return Shortcut::editComment;
    case Command::rename: return Shortcut::rename;
    case Command::duplicate: return Shortcut::duplicate;
    case Command::extractHere: return Shortcut::extractHere;
    case Command::deleteImmediately: return Shortcut::deleteImmediately;
    case Command::settings: return Shortcut::settings;
    case Command::quit: return Shortcut::quit;
    case Command::cut: return Shortcut::cut;
    case Command::copy: return Shortcut::copy;
    case Command::paste: return Shortcut::paste;
    case Command::moveItemsHere: return Shortcut::moveItemsHere;
    case Command::copyPath: return Shortcut::copyPath;
    case Command::shareCopyLink: return Shortcut::shareCopyLink;
    case Command::selectAll: return Shortcut::selectAll;
    case Command::invertSelection: return Shortcut::invertSelection;
    case Command::filterFolder: return Shortcut::filterFolder;
    case Command::advancedSelection: return Shortcut::advancedSelection;
    case Command::tagRed: return Shortcut::tagRed;
    case Command::tagBlue: return Shortcut::tagBlue;
    case Command::tagOrange: return Shortcut::tagOrange;
    case Command::tagGray: return Shortcut::tagGray;
    case Command::clearTags: return Shortcut::clearTags;
    case Command::putInPocket1: return Shortcut::putInPocket1;
    case Command::putInPocket2: return Shortcut::putInPocket2;
    case Command::putInPocket3: return Shortcut::putInPocket3;
    case Command::unloadPocket1: return Shortcut::unloadPocket1;
    case Command::unloadPocket2: return Shortcut::unloadPocket2;
    case Command::unloadPocket3: return Shortcut::unloadPocket3;
    case Command::back: return Shortcut::back;
    case Command::forward: return Shortcut::forward;
    case Command::enclosingFolder: return Shortcut::enclosingFolder;
    case Command::home: return Shortcut::home;
    case Command::connectToServer: return Shortcut::connectToServer;
    case Command::nextPane: return Shortcut::nextPane;
    case Command::nextTab: return Shortcut::nextTab;
    case Command::previousTab: return Shortcut::previousTab;
    case Command::dualPane: return Shortcut::dualPane;
    // The shortcut's name differs from the command's here and at `showHiddenFiles` below, so the
    // pairs cannot be derived from the names.
    case Command::sidebar: return Shortcut::toggleSidebar;
    case Command::inspector: return Shortcut::inspector;
    case Command::themes: return Shortcut::themes;
    case Command::fontManager: return Shortcut::fontManager;
    case Command::strongerShading: return Shortcut::strongerShading;
    case Command::subtlerShading: return Shortcut::subtlerShading;
    case Command::commandLine: return Shortcut::commandLine;
    case Command::shortcutBar: return Shortcut::shortcutBar;
    case Command::systemMonitor: return Shortcut::systemMonitor;
    case Command::showHiddenFiles: return Shortcut::showHidden;
    case Command::viewList: return Shortcut::viewList;
    case Command::viewIcons: return Shortcut::viewIcons;
    case Command::viewImages: return Shortcut::viewImages;
    case Command::viewVideo: return Shortcut::viewVideo;
    case Command::viewSlides: return Shortcut::viewSlides;
    case Command::largerPreviews: return Shortcut::largerPreviews;
    case Command::smallerPreviews: return Shortcut::smallerPreviews;
    case Command::calculateFolderSizes: return Shortcut::calculateFolderSizes;
    case Command::refresh: return Shortcut::refresh;
    // Unlike in `title`, ending up here is normal: the constructor then sets no shortcut on the
    // action.
    default: return std::nullopt;
    }
}

// Shows the first `count` panes (2 to 4) side by side and saves.
void showPanes(AppState& app, int count)
{
    // Whatever the caller passes ends between 2 and 4: 1 becomes 2 and 5 becomes 4. The count is
    // set before the panes are switched on, and the single save at the end covers both changes.
    // This always turns the panes on, while the `dualPane` command flips them.
    app.setPaneCount(std::clamp(count, 2, 4));
    app.setDualPane(true);
    app.save();
}

} // namespace

// Builds the actions first, then sets their checks, then listens for changes. The actions are
// children of the table and are deleted with it, and the connections use the table as their
// receiver, so they end with it too.
CommandTable::CommandTable(AppState& app, QuitCoordinator& quit, QObject* parent)
    : QObject(parent), app_(app), quit_(quit)
{
    // Each action is stored at the index given by its command's enum value, and `showToggles`
    // finds it the same way. Every command that `showToggles` may touch must therefore be in
    // `allCommands`, or its slot is never filled here.
    for (const Command command : allCommands) {
        // "&" marks a mnemonic in an action's text; a title's own is doubled.
        auto* action = new QAction(title(command).replace(u'&', QStringLiteral("&&")), this);
        // One Shortcut may stand for several key sequences, so the whole list is set and each of
        // them triggers the action.
        if (const std::optional<Shortcut> shortcut = key(command))
            action->setShortcuts(keySequences(*shortcut));
        // `tagOf` also answers for the browse commands; the second test keeps the swatch to the
        // tag items.
        if (const std::optional<FinderTag> tag = tagOf(command); tag && command <= Command::tagGray)
            action->setIcon(tagSwatch(*tag));
        // Settled before `showToggles` runs below, since a check only shows on a checkable action.
        action->setCheckable(isToggle(command));
        // Connected to `triggered`, not `toggled`: `setChecked` emits only the latter, so when
        // `showToggles` corrects a check it does not run the command. The command is captured by
        // value because the loop variable is gone when the user chooses the action.
        connect(action, &QAction::triggered, this, [this, command] { run(command); });
        actions_[size_t(command)] = action;
    }
    // Sets the starting checks; the signals connected below report only later changes.
    showToggles();
    // The signals are grouped by the class that sends them, since a list like this needs pointers
    // of one type. Each signal refreshes all checks, not just its own, which also suits
    // `rowShadingChanged`: moving from zebra to gradient changes two of them.
    for (const auto changed :
         {&AppState::dualPaneChanged, &AppState::showInfoPanelChanged, &AppState::rowShadingChanged,
          &AppState::showHiddenChanged, &AppState::showPackageContentsChanged, &AppState::foldersFirstChanged})
        connect(&app_, changed, this, &CommandTable::showToggles);
    // The first signal stands behind the `sidebar` check, the second behind `shareShelf`, whose
    // state is read from the set of hidden sections.
    for (const auto changed : {&SidebarLayout::showSidebarChanged, &SidebarLayout::sidebarHiddenChanged})
        connect(&app_.sidebar(), changed, this, &CommandTable::showToggles);
    // A new bar with a check needs its signal in this list, or its check would go stale when the
    // bar is switched from somewhere else.
    for (const auto changed :
         {&WindowBars::showFontManagerChanged, &WindowBars::showFunctionBarChanged, &WindowBars::showCommandLineChanged,
          &WindowBars::showLauncherChanged, &WindowBars::showSystemMonitorChanged})
        connect(&app_.bars(), changed, this, &CommandTable::showToggles);
}

// Takes the commands from `dualPane` to `foldersFirst` as one block of the enum and leaves out the
// three in it that act without an on or off state. A command added inside the block becomes
// checkable by its position alone, so it needs either an answer in `isOn` or an exception here.
bool CommandTable::isToggle(Command command)
{
    return (command >= Command::dualPane && command <= Command::foldersFirst && command != Command::themes
            && command != Command::strongerShading && command != Command::subtlerShading);
}

// The state behind a command's check, read from the app each time and not kept here. An empty
// result means that the command has no such state, which differs from false, a check that is off.
std::optional<bool> CommandTable::isOn(Command command) const
{
    // At most one shading command is on at a time: with zebra in force `shadingZebra` gives true
    // and the other four give false.
    if (const std::optional<RowShading> shading = shadingOf(command))
        return app_.rowShading() == *shading;
    switch (command) {
    case Command::dualPane: return app_.dualPane();
    case Command::sidebar: return app_.sidebar().showSidebar();
    case Command::inspector: return app_.showInfoPanel();
    case Command::fontManager: return app_.bars().showFontManager();
    case Command::functionKeyBar: return app_.bars().showFunctionBar();
    case Command::commandLine: return app_.bars().showCommandLine();
    case Command::shortcutBar: return app_.bars().showLauncher();
    case Command::systemMonitor: return app_.bars().showSystemMonitor();
    // The sidebar keeps the sections that are hidden, so the shelf counts as shown when its
    // section is missing from them.
    case Command::shareShelf: return !app_.sidebar().sidebarHidden().contains(SidebarSection::share);
    // The meeting centre comes with its subsystem; until then no button.
    case Command::meetingsButton: return false;
    case Command::showHiddenFiles: return app_.showHidden();
    case Command::showPackageContents: return app_.showPackageContents();
    case Command::foldersFirst: return app_.foldersFirst();
    default: return std::nullopt;
    }
}

// Turns the commands of both pocket groups into an index from 0 by their distance from the first
// of the group: `putInPocket1` gives 0 and `unloadPocket2` gives 1. This holds only while the
// three commands of each group follow one another in the enum. The index alone does not say which
// group it came from; callers compare the command for that.
std::optional<int> CommandTable::pocketOf(Command command)
{
    if (command >= Command::putInPocket1 && command <= Command::putInPocket3)
        return int(command) - int(Command::putInPocket1);
    if (command >= Command::unloadPocket1 && command <= Command::unloadPocket3)
        return int(command) - int(Command::unloadPocket1);
    return std::nullopt;
}

// Brings the checks in line with the state. It can be called at any time and as often as needed,
// since setting a check to the value it has does nothing and setting another does not trigger the
// command.
void CommandTable::showToggles()
{
    for (const Command command : allCommands) {
        // Tests whether there is an answer, not whether it is true: a toggle that is off passes
        // with false and is unchecked.
        if (const std::optional<bool> on = isOn(command))
            actions_[size_t(command)]->setChecked(*on);
    }
}

// Carries out one command on the active pane. Pane, tab and selection are gathered first, then the
// grouped commands (tags, shadings, view modes, pockets) are handled through their lookups, and
// the switch takes the rest. Each branch returns once its command is done.
void CommandTable::run(Command command)
{
    // The active tab of the moment, never one kept from before.
    PaneModel& pane = app_.pane(app_.activeSide());
    // The pane must have an active tab even for commands that do not use one, such as `quit`,
    // because the pointer is dereferenced before the command is looked at.
    TabModel& tab = *pane.activeTab();
    // The selection in display order (Copy Path lists the paths so), then
    // what the list does not show.
    QSet<QUrl> chosen = tab.selectedURLs();
    // With A, B and C selected and the list showing B before A but not C, the loop takes B and A
    // and leaves C in the set for the append below.
    QList<QUrl> selected;
    for (const FileItem& item : tab.selectedItems()) {
        // `remove` tells whether the URL was still in the set and takes it out in the same step,
        // so no item is added twice.
        if (chosen.remove(item.url))
            selected.append(item.url);
    }
    // These come in the set's own order, which is unspecified.
    selected.append(QList<QUrl>(chosen.cbegin(), chosen.cend()));
    // A toggle's check is the state's, also when choosing it changed nothing.
    const auto showToggle = qScopeGuard([this, command] {
        // Qt has already flipped a checkable action's check when `triggered` arrives. A command
        // that leaves the state as it was raises no change signal, so the check would stay wrong;
        // the guard runs on every return below and sets it from the state.
        if (isToggle(command))
            showToggles();
    });
    if (const std::optional<FinderTag> tag = tagOf(command)) {
        // Both branches pass the untranslated name, so the tag does not depend on the language of
        // the title.
        if (command <= Command::tagGray)
            app_.tags().toggleTag(tag->rawValue());
        else
            app_.tags().showTag(tag->rawValue());
        return;
    }
    if (const std::optional<RowShading> shading = shadingOf(command)) {
        // Choosing the shading already in force neither sets nor saves anything; the guard above
        // restores its check.
        if (app_.rowShading() != *shading) {
            app_.setRowShading(*shading);
            app_.save();
        }
        return;
    }
    if (const std::optional<ViewMode> mode = viewModeOf(command)) {
        // Called for the mode already shown too, as the view mode buttons and menu do.
        app_.setViewMode(*mode, pane, app_.activeSide());
        return;
    }
    if (const std::optional<int> pocket = pocketOf(command)) {
        // `pocketOf` gives the same index for both groups, so the enum order decides: from
        // `unloadPocket1` on it is unloading. Putting needs a selection and beeps without one,
        // while unloading does not look at the selection.
        if (command >= Command::unloadPocket1)
            app_.pockets().unloadPocket(*pocket, false);
        else if (selected.isEmpty())
            systemBeep();
        else
            app_.opening().putInPocket(selected, *pocket);
        return;
    }
    // From here each command stands alone. Those that need more input only ask for a sheet with
    // `setSheet` and do nothing further here.
    switch (command) {
    case Command::quickLook: app_.selection().quickLook(tab); return;
    case Command::editFile: app_.files().editSelection(); return;
    // The flag tells the two transfers apart: false copies and true moves.
    case Command::copyToOtherPane: app_.opening().transferSelectionToOtherPane(false); return;
    case Command::moveToOtherPane: app_.opening().transferSelectionToOtherPane(true); return;
    case Command::newFolder: app_.setSheet(SheetKind::newFolder); return;
    case Command::moveToTrash: app_.files().trashSelection(); return;
    case Command::newTab: app_.clipboard().newTab(pane); return;
    case Command::closeTab:
        // A busy tool is asked first; a folder tab the pane may refuse.
        if (tab.toolTab())
            app_.toolTabs().requestCloseToolTab(&tab);
        else
            pane.closeTab(tab.id());
        return;
    case Command::lockTab:
        // Choosing the lock in force removes it, and choosing the other kind replaces it without
        // unlocking in between: a tab that is `lockedAllowingChanges` becomes `locked` here, and
        // the next case does the reverse.
        tab.setLock(tab.lock() == TabModel::Lock::locked ? TabModel::Lock::none : TabModel::Lock::locked);
        return;
    case Command::lockTabAllowingChanges:
        tab.setLock(tab.lock() == TabModel::Lock::lockedAllowingChanges ? TabModel::Lock::none
                                                                         : TabModel::Lock::lockedAllowingChanges);
        return;
    case Command::returnToLockedFolder: tab.returnToLockedFolder(); return;
    case Command::open: app_.opening().openSelection(std::nullopt, true); return;
    // Commands that are handed `selected` work on the list gathered above; those called without
    // it, such as `editSelection`, are left to find the selection themselves.
    case Command::openWith: app_.opening().openWithChosenApplication(selected); return;
    case Command::openInNewTab: app_.opening().openInNewTabs(selected); return;
    case Command::showInEnclosingFolder: app_.revealing().showInEnclosingFolder(tab, selected); return;
    case Command::revealInFileManager:
        // With nothing selected there is no item to show, so a beep answers and the file manager
        // is not called.
        if (selected.isEmpty())
            systemBeep();
        else
            FileManagerReveal::showItems(selected);
        return;
    // Takes the tab's own location, so the selection plays no part.
    case Command::openInTerminal: FileOps::openInTerminal(tab.url()); return;
    case Command::editComment: app_.setSheet(SheetKind::comment); return;
    case Command::rename: app_.renaming().beginRename(); return;
    case Command::undoRename: app_.renaming().undoLastRename(); return;
    case Command::duplicate: app_.files().duplicate(selected); return;
    case Command::compressToZip: app_.archives().compressToZIP(); return;
    // The sheet kind has a different name from the command; the two belong together.
    case Command::sendViaUschovna: app_.setSheet(SheetKind::reduvada); return;
    case Command::extractHere: app_.archives().extractHere(); return;
    case Command::extractAllIntoOneFolder: app_.archives().extractAllIntoOneFolder(); return;
    case Command::extractTo: app_.archives().extractTo(); return;
    case Command::openArchiveAsFolder:
        // Only the first archive is opened, since one tab can show one folder; without a selected
        // archive the command does nothing.
        if (const QList<QUrl> archives = app_.archives().selectedArchives(); !archives.isEmpty())
            tab.navigate(archives.first(), true);
        return;
    case Command::toggleHidden: app_.files().toggleHidden(selected); return;
    case Command::deleteImmediately: app_.files().deleteSelectionImmediately(); return;
    case Command::shred: app_.files().shredSelection(); return;

    case Command::about: AboutWindow::show(); return;
    // Only asks the coordinator to quit; it is the one command that uses `quit_`.
    case Command::quit: quit_.requestQuit(); return;
    case Command::themes: app_.setSheet(SheetKind::themes); return;
    case Command::settings: SettingsFrame::shared().show(app_); return;
    // The update check and the meeting centre come with their subsystems;
    // the menu bar keeps these disabled until then.
    case Command::checkForUpdates:
    case Command::meetingsButton: return;
    case Command::undoLastCommand: VoiceCommandCenter::shared().undoLastCommand(app_); return;

    case Command::cut:
        // The file action is passed along as a callback and not run here; `sendOrPerform` receives
        // it together with the matching edit selector. Copy, paste and select all work the same
        // way.
        AppCommands::sendOrPerform(AppCommands::EditSelector::cut, [this] { app_.clipboard().cutSelection(); });
        return;
    case Command::copy:
        AppCommands::sendOrPerform(AppCommands::EditSelector::copy, [this] { app_.clipboard().copySelection(); });
        return;
    case Command::paste:
        AppCommands::sendOrPerform(AppCommands::EditSelector::paste, [this] { app_.clipboard().paste(false); });
        return;
    // The same call as in `paste` with the flag turned on, made directly and not through
    // `sendOrPerform`.
    case Command::moveItemsHere: app_.clipboard().paste(true); return;
    case Command::copyPath: FileOps::copyPaths(selected); return;
    case Command::shareCopyLink: app_.sharing().shareSelection(selected, std::nullopt); return;
    case Command::selectAll:
        AppCommands::sendOrPerform(AppCommands::EditSelector::selectAll, [this] { app_.selection().selectAll(); });
        return;
    case Command::invertSelection: app_.selection().invertSelection(); return;
    case Command::customFields: app_.setSheet(SheetKind::fields); return;
    // The request is a counter, not a flag: raising it, say from 4 to 5, makes each request a new
    // value, so asking twice in a row is still seen as a change.
    case Command::filterFolder: app_.bars().setSearchFocusRequest(app_.bars().searchFocusRequest() + 1); return;
    case Command::advancedSelection: app_.setSheet(SheetKind::advancedSelect); return;

    case Command::clearTags: app_.tags().clearTags(); return;
    case Command::newNote: app_.setSheet(SheetKind::note); return;

    case Command::back: tab.goBack(); return;
    case Command::forward: tab.goForward(); return;
    case Command::enclosingFolder: tab.goUp(); return;
    // Home and root go through the same `navigate` call as opening an archive and act on the
    // active tab, so no new tab is made.
    case Command::home: tab.navigate(fileURL(QDir::homePath()), true); return;
    case Command::computerRoot: tab.navigate(fileURL(QStringLiteral("/")), true); return;
    case Command::goToFolder: app_.paneCommands().goToFolder(); return;
    case Command::connectToServer: app_.setSheet(SheetKind::connectServer); return;
    case Command::matchOtherPane: app_.paneCommands().matchOtherPane(); return;
    case Command::swapPanes: app_.paneCommands().swapPanes(); return;
    // `pane` and `tab` still refer to the side that was active before this call, so nothing that
    // needs the new side may follow here.
    case Command::nextPane: app_.setActiveSide(app_.otherSide()); return;
    case Command::twoPanes: showPanes(app_, 2); return;
    case Command::threePanes: showPanes(app_, 3); return;
    case Command::fourPanes: showPanes(app_, 4); return;
    // The step is 1 forward and -1 back; both act on the active pane's tabs only.
    case Command::nextTab: pane.cycleTab(1); return;
    case Command::previousTab: pane.cycleTab(-1); return;

    // The toggles flip the state itself and do not read the action's check, which Qt has flipped
    // already. The guard then brings the check in line.
    case Command::dualPane: app_.setDualPane(!app_.dualPane()); return;
    case Command::sidebar: app_.sidebar().setShowSidebar(!app_.sidebar().showSidebar()); return;
    case Command::inspector: app_.setShowInfoPanel(!app_.showInfoPanel()); return;
    case Command::fontManager: app_.bars().setShowFontManager(!app_.bars().showFontManager()); return;
    case Command::strongerShading:
        // One step up, held between 0 and 1: 0.5 becomes 0.6 and 0.95 stops at 1.
        app_.setRowShadingStrength(std::min(1.0, std::max(0.0, app_.rowShadingStrength() + 0.1)));
        app_.save();
        return;
    case Command::subtlerShading:
        // One step down with a floor of 0.1: 0.5 becomes 0.4, and 0.15 would give 0.05 but stops
        // at 0.1. Repeating the command therefore never brings the strength to zero; `shadingNone`
        // is the command for no shading.
        app_.setRowShadingStrength(std::max(0.1, std::min(1.0, std::max(0.0, app_.rowShadingStrength() - 0.1))));
        app_.save();
        return;
    case Command::functionKeyBar:
        // From here on the view toggles save after the change, so that the new value is what gets
        // stored.
        app_.bars().setShowFunctionBar(!app_.bars().showFunctionBar());
        app_.save();
        return;
    case Command::commandLine:
        app_.bars().setShowCommandLine(!app_.bars().showCommandLine());
        app_.save();
        return;
    case Command::shortcutBar:
        app_.bars().setShowLauncher(!app_.bars().showLauncher());
        app_.save();
        return;
    case Command::systemMonitor:
        app_.bars().setShowSystemMonitor(!app_.bars().showSystemMonitor());
        app_.save();
        return;
    case Command::shareShelf:
        // `isOn` always has an answer for this command, so it can be dereferenced. Its opposite is
        // the visibility wanted: a shelf that is shown gives false here.
        app_.sidebar().setShareSectionVisible(!*isOn(Command::shareShelf));
        app_.save();
        return;
    case Command::showHiddenFiles:
        app_.setShowHidden(!app_.showHidden());
        // Has to follow the setter, so that the tabs are given the new value and not the old one;
        // `foldersFirst` below keeps the same order.
        app_.applyViewOptionsToTabs();
        app_.save();
        return;
    case Command::showPackageContents:
        app_.setShowPackageContents(!app_.showPackageContents());
        app_.save();
        return;
    case Command::foldersFirst:
        app_.setFoldersFirst(!app_.foldersFirst());
        app_.applyViewOptionsToTabs();
        app_.save();
        return;
    case Command::largerPreviews:
        // Both preview commands pass the same step with opposite signs, and only to the active
        // pane.
        pane.zoom(16);
        app_.save();
        return;
    case Command::smallerPreviews:
        pane.zoom(-16);
        app_.save();
        return;
    case Command::calculateFolderSizes: app_.selection().calculateFolderSizes(); return;
    // Goes to the app as a whole and not to the active tab, unlike the navigation commands above.
    case Command::refresh: app_.refreshAll(); return;
    // Tag, shading, view mode and pocket commands have returned before the switch. Any other
    // command needs a case above; one left out builds and shows its action normally, and this
    // line, undefined behaviour, is reached only when somebody chooses it.
    default: Q_UNREACHABLE();
    }
}

} // namespace tarnwick
