/*
 * Fills a window's menu bar with the command table's actions and keeps their titles, enabled
 * states and visibility in step with the app. The constructor builds the menus once and connects
 * the sources of change; these lead to refresh, which works out the states anew from the current
 * app state and so may run at any time. The undo item is the exception: its answer comes later,
 * from a disk question. Beside this, static helpers and an application-wide event filter leave
 * editing commands and keys to the text control that has the focus.
 */
#include "state/selection/SelectionCommands.h"
#include "ui/menubar/AppCommands.h"
#include "ui/menubar/ToolsMenu.h"

#include "agent/run/AgentUndo.h"
#include "core/panes/MenuSelection.h"
#include "core/panes/PaneModel.h"
#include "core/panes/RowShading.h"
#include "core/panes/TabModel.h"
#include "platform/files/DiskQuestions.h"
#include "platform/files/FileSystem.h"
#include "platform/text/Localization.h"
#include "remote/shelf/ShelfStore.h"
#include "state/AppState.h"
#include "ui/commands/CommandTable.h"
#include "ui/kit/TextControls.h"
#include "ui/sheets/SheetRouter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

#include <initializer_list>

namespace tarnwick {
namespace {

using Command = CommandTable::Command;

// The slot of a text control that does the command.
const char* slot(AppCommands::EditSelector selector)
{
    // These names are looked up at run time by invokeMethod in sendOrPerform, so they must be
    // spelled exactly as the controls' slots. A new EditSelector needs a case here, or the
    // unreachable end is run.
    switch (selector) {
    case AppCommands::EditSelector::cut: return "cut";
    case AppCommands::EditSelector::copy: return "copy";
    case AppCommands::EditSelector::paste: return "paste";
    case AppCommands::EditSelector::selectAll: return "selectAll";
    }
    Q_UNREACHABLE();
}

// The keys a text control edits with, which no menu key may take from it.
bool isEditingKey(const QKeyEvent& key)
{
    for (const QKeySequence::StandardKey standard :
         {QKeySequence::DeleteStartOfWord, QKeySequence::DeleteEndOfWord, QKeySequence::DeleteEndOfLine,
          QKeySequence::DeleteCompleteLine, QKeySequence::Backspace, QKeySequence::Delete,
          QKeySequence::SelectPreviousWord, QKeySequence::SelectNextWord, QKeySequence::MoveToPreviousWord,
          QKeySequence::MoveToNextWord}) {
        if (key.matches(standard))
            return true;
    }
    // Ctrl+Backspace with Shift too: a word back, whatever the key map says.
    return key.key() == Qt::Key_Backspace || key.key() == Qt::Key_Delete;
}

// The command's action in the menu, or a separator for none.
void addAll(QMenu& menu, CommandTable& commands, std::initializer_list<std::optional<Command>> items)
{
    for (const std::optional<Command>& item : items) {
        // A menu does not own an action added this way, and enabling, hiding or renaming the
        // action shows wherever it is placed.
        if (item)
            menu.addAction(&commands.action(*item));
        else
            menu.addSeparator();
    }
}

// Lets the item lists below read like the menus; it turns into an empty optional in them.
constexpr std::nullopt_t separator = std::nullopt;

} // namespace

// Members are set up in the order the header declares them, so that order, not this list, decides
// how the menus stand in the bar. tools_ must be declared before toolsItems_, whose ToolsMenu
// fills that menu by itself; hence there is no build call for it below. The bar is the parent and
// deletes this object with itself.
AppCommands::AppCommands(AppState& app, CommandTable& commands, QMenuBar& bar, QWidget& window)
    : QObject(&bar)
    , app_(app)
    , commands_(commands)
    , window_(&window)
    , file_(bar.addMenu(localized(QStringLiteral("File"))))
    , edit_(bar.addMenu(localized(QStringLiteral("Edit"))))
    , view_(bar.addMenu(localized(QStringLiteral("View"))))
    , tags_(bar.addMenu(localized(QStringLiteral("Tags"))))
    , pockets_(bar.addMenu(localized(QStringLiteral("Pockets"))))
    , go_(bar.addMenu(localized(QStringLiteral("Go"))))
    , tools_(bar.addMenu(localized(QStringLiteral("Tools"))))
    , help_(bar.addMenu(localized(QStringLiteral("Help"))))
    , toolsItems_(new ToolsMenu(app, *tools_, window))
{
    buildFileMenu();
    buildEditMenu();
    buildViewMenu();
    buildTagsMenu();
    buildPocketsMenu();
    buildGoMenu();
    buildHelpMenu();

    connect(&app_.selection(), &SelectionCommands::menuSelectionChanged, this, &AppCommands::refresh);
    connect(&app_, &AppState::lastRenameChanged, this, &AppCommands::refresh);
    connect(&app_, &AppState::rowShadingChanged, this, &AppCommands::refresh);
    connect(&app_, &AppState::rowShadingStrengthChanged, this, &AppCommands::refresh);
    // A pane can enter or leave the preview without a new selection, and Dual Pane must follow.
    for (const PaneSide side : {PaneSide::left, PaneSide::right})
        connect(&app_.pane(side), &PaneModel::viewModeChanged, this, &AppCommands::refresh);
    // The signal names the setting that changed; answering to the others would cost needless
    // refreshes, each with a disk question.
    connect(&app_.d(), &Defaults::changed, this, [this](const QString& key) {
        if (key == QLatin1String(ShelfStore::kVisiblePocketsKey))
            refresh();
    });
    // What the selection snapshot does not hold (a virtual listing, the
    // undo file) is read when a menu opens.
    for (QMenu* menu : {file_, edit_})
        connect(menu, &QMenu::aboutToShow, this, &AppCommands::refresh);
    // Started after the connections are made, so that a selection published from here on reaches
    // refresh.
    app_.selection().startMenuWatching();
    // On the application and not on the window: the key event goes to the focused widget itself,
    // and a filter on the window would not see it there.
    qApp->installEventFilter(this);
    // Until the disk has said that there is something to undo.
    commands_.action(Command::undoLastCommand).setEnabled(false);
    refresh();
}

AppCommands::~AppCommands() { qApp->removeEventFilter(this); }

void AppCommands::buildHelpMenu()
{
    addAll(*help_, commands_, {Command::checkForUpdates, separator, Command::about});
}

void AppCommands::buildFileMenu()
{
    // In place of the standard new-item group, then after it.
    addAll(*file_, commands_,
           {Command::newTab, Command::closeTab, separator, Command::lockTab, Command::lockTabAllowingChanges,
            Command::returnToLockedFolder, separator, Command::newFolder, separator, Command::open,
            Command::quickLook, Command::openWith, Command::openInNewTab, Command::showInEnclosingFolder,
            Command::revealInFileManager, Command::openInTerminal, separator, Command::editFile,
            Command::copyToOtherPane, Command::moveToOtherPane, separator, Command::editComment, Command::rename,
            Command::undoRename, Command::duplicate, Command::compressToZip, Command::sendViaUschovna,
            Command::extractHere, Command::extractAllIntoOneFolder, Command::extractTo,
            Command::openArchiveAsFolder, Command::toggleHidden, separator, Command::moveToTrash,
            Command::deleteImmediately, Command::shred, separator, Command::quit});
}

void AppCommands::buildEditMenu()
{
    addAll(*edit_, commands_,
           {Command::undoLastCommand, separator, Command::cut, Command::copy, Command::paste,
            Command::moveItemsHere, Command::copyPath, Command::shareCopyLink, separator, Command::selectAll, Command::invertSelection,
            Command::customFields, Command::filterFolder, Command::advancedSelection, separator, Command::settings});
}

void AppCommands::buildViewMenu()
{
    addAll(*view_, commands_,
           {Command::dualPane, Command::sidebar, Command::inspector, Command::themes, Command::fontManager});
    // The submenu is added between two addAll calls because a menu keeps the order of adding: Row
    // Shading lands after Font Manager and before Function Key Bar.
    QMenu* shading = view_->addMenu(localized(QStringLiteral("Row Shading")));
    addAll(*shading, commands_,
           {Command::shadingNone, Command::shadingZebra, Command::shadingGradient, Command::shadingBySize,
            Command::shadingByDate, separator, Command::strongerShading, Command::subtlerShading});
    addAll(*view_, commands_,
           {Command::functionKeyBar, Command::commandLine, Command::shortcutBar, Command::systemMonitor,
            Command::shareShelf, Command::meetingsButton, separator, Command::showHiddenFiles,
            Command::showPackageContents, Command::foldersFirst, separator, Command::viewList, Command::viewIcons,
            Command::viewImages, Command::viewVideo, Command::viewPreviewPane, Command::viewSlides,
            Command::largerPreviews, Command::smallerPreviews, separator, Command::calculateFolderSizes,
            Command::refresh});
}

void AppCommands::buildTagsMenu()
{
    addAll(*tags_, commands_,
           {Command::tagRed, Command::tagBlue, Command::tagOrange, Command::tagGray, separator, Command::clearTags,
            separator, Command::browseRed, Command::browseBlue, Command::browseOrange, Command::browseGray});
}

void AppCommands::buildPocketsMenu()
{
    addAll(*pockets_, commands_,
           {Command::putInPocket1, Command::putInPocket2, Command::putInPocket3, separator, Command::unloadPocket1,
            Command::unloadPocket2, Command::unloadPocket3, separator, Command::newNote});
}

void AppCommands::buildGoMenu()
{
    addAll(*go_, commands_,
           {Command::back, Command::forward, Command::enclosingFolder, separator, Command::home,
            Command::computerRoot, Command::goToFolder, Command::connectToServer, separator,
            Command::matchOtherPane, Command::swapPanes, Command::nextPane});
    QMenu* panes = go_->addMenu(localized(QStringLiteral("Panes")));
    addAll(*panes, commands_, {Command::twoPanes, Command::threePanes, Command::fourPanes});
    addAll(*go_, commands_, {Command::nextTab, Command::previousTab});
}

void AppCommands::refresh()
{
    const MenuSelection& selection = app_.selection().menuSelection();
    const auto set = [this](Command command, bool enabled) { commands_.action(command).setEnabled(enabled); };
    // Each lock item offers to undo its own kind of lock alone. On a tab with
    // lockedAllowingChanges this one still reads Lock Tab, and the next reads Unlock Tab (Folder
    // Changes Allowed).
    commands_.action(Command::lockTab)
        .setText(localized(selection.tabLock == TabModel::Lock::locked ? QStringLiteral("Unlock Tab")
                                                                        : QStringLiteral("Lock Tab")));
    commands_.action(Command::lockTabAllowingChanges)
        .setText(localized(selection.tabLock == TabModel::Lock::lockedAllowingChanges
                               ? QStringLiteral("Unlock Tab (Folder Changes Allowed)")
                               : QStringLiteral("Lock Tab, Allow Folder Changes")));
    set(Command::closeTab, selection.tabCanClose);
    set(Command::returnToLockedFolder, selection.tabHasLockedHome);
    // There may be no active tab, so the pointer is tested first; the item is then disabled.
    const TabModel* tab = app_.pane(app_.activeSide()).activeTab();
    set(Command::showInEnclosingFolder, tab && tab->virtualTitle() && tab->hasSelectedURLs());
    set(Command::undoRename, !app_.lastRename().isEmpty());
    set(Command::editComment, ToolViews::available(SheetKind::comment));
    set(Command::sendViaUschovna,
        ToolViews::available(SheetKind::reduvada) && !selection.urls.isEmpty() && !selection.insideArchive);
    set(Command::extractHere, !selection.archives.isEmpty());
    set(Command::extractAllIntoOneFolder, selection.archives.size() >= 2);
    set(Command::extractTo, !selection.archives.isEmpty());
    set(Command::openArchiveAsFolder, !selection.archives.isEmpty());

    for (const Command command : {Command::checkForUpdates, Command::meetingsButton})
        set(command, false);
    set(Command::themes, ToolViews::available(SheetKind::themes));
    set(Command::customFields, ToolViews::available(SheetKind::fields));
    set(Command::advancedSelection, ToolViews::available(SheetKind::advancedSelect));
    set(Command::newNote, ToolViews::available(SheetKind::note));
    set(Command::connectToServer, ToolViews::available(SheetKind::connectServer));
    set(Command::dualPane, !app_.isPreviewing());
    // Both items need some shading. At strength 1.0 Subtler alone is left, at 0.1 Stronger alone,
    // at 0.5 both; with shading none neither is, whatever the strength.
    const bool shaded = app_.rowShading() != RowShading::none;
    set(Command::strongerShading, shaded && app_.rowShadingStrength() < 1.0);
    set(Command::subtlerShading, shaded && app_.rowShadingStrength() > 0.1);

    const int shown = ShelfStore::visiblePockets(app_.d());
    // Goes through the whole command table, so a command that pocketOf knows follows the setting
    // without being named here. With shown at 2, pocket values 0 and 1 pass, and 2 is hidden and
    // disabled.
    for (const Command command : CommandTable::allCommands) {
        if (const std::optional<int> pocket = CommandTable::pocketOf(command)) {
            commands_.action(command).setVisible(*pocket < shown);
            set(command, *pocket < shown);
        }
    }
    askForUndoFile();
}

// The answer comes after refresh has returned; until then the item keeps its former state. Asked
// again at each refresh and not remembered, since the file can come and go without the selection
// changing. A URL missing from the answers counts as no file.
void AppCommands::askForUndoFile()
{
    const QUrl file = AgentUndo::fileURL();
    DiskQuestions::ask<QUrl, bool>(
        {file}, [](const QUrl& url) { return entryExists(url); }, this,
        [this, file](const QHash<QUrl, bool>& answers, bool) {
            commands_.action(Command::undoLastCommand).setEnabled(answers.value(file, false));
        });
}

// Cut and paste change the text, so they need an editable control; copying and selecting also suit
// one that is read-only. With another program in front there is no active window, and the answer
// is no before the focus is looked at.
bool AppCommands::textControlTakes(EditSelector selector)
{
    if (!QApplication::activeWindow())
        return false;
    const QWidget* focus = QApplication::focusWidget();
    if (selector == EditSelector::copy || selector == EditSelector::selectAll)
        return isSelectableText(focus);
    return isEditableText(focus);
}

void AppCommands::sendOrPerform(EditSelector selector, const std::function<void()>& fallback)
{
    // The slot is called on the focus widget by name, so line edits and text views need no common
    // base class here.
    if (textControlTakes(selector))
        QMetaObject::invokeMethod(QApplication::focusWidget(), slot(selector));
    else
        fallback();
}

bool AppCommands::eventFilter(QObject* watched, QEvent* event)
{
    // The editing keys of a focused text field are its own, not the menu's
    // (Ctrl+Backspace deletes a word there and never trashes a file).
    if (event->type() == QEvent::ShortcutOverride && window_) {
        // Qt sends ShortcutOverride to the focused widget before it tries the shortcuts; accepting
        // it turns the key into an ordinary key press for that widget. With the focus in a file
        // list, or in another window of the program, Ctrl+Backspace is not accepted here. window_
        // is a guarded pointer and is null once the window is gone.
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget == QApplication::focusWidget() && widget->window() == window_
            && isEditableText(widget) && isEditingKey(*static_cast<QKeyEvent*>(event)))
            event->accept();
    }
    // Accepting is all that is done above; the event is not swallowed, so the widget still gets
    // it.
    return QObject::eventFilter(watched, event);
}

} // namespace tarnwick
