#include "ui/menubar/AppCommands.h"

#include "core/panes/MenuSelection.h"
#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "platform/text/Localization.h"
#include "state/AppState.h"
#include "ui/commands/CommandTable.h"
#include "ui/kit/TextControls.h"
#include "ui/sheets/SheetRouter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

namespace tarnwick {
namespace {

using Command = CommandTable::Command;

// The slot of a text control that does the command.
const char* slot(AppCommands::EditSelector selector)
{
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
          QKeySequence::DeleteCompleteLine, QKeySequence::Backspace, QKeySequence::Delete}) {
        if (key.matches(standard))
            return true;
    }
    // Ctrl+Backspace with Shift too: a word back, whatever the key map says.
    return key.key() == Qt::Key_Backspace || key.key() == Qt::Key_Delete;
}

} // namespace

AppCommands::AppCommands(AppState& app, CommandTable& commands, QMenuBar& bar, QWidget& window)
    : QObject(&bar), app_(app), commands_(commands), window_(&window), file_(bar.addMenu(localized(QStringLiteral("File"))))
{
    const auto add = [this](Command command) { file_->addAction(&commands_.action(command)); };
    // In place of the standard new-item group.
    for (const Command command : {Command::newTab, Command::closeTab})
        add(command);
    file_->addSeparator();
    for (const Command command : {Command::lockTab, Command::lockTabAllowingChanges, Command::returnToLockedFolder})
        add(command);
    file_->addSeparator();
    add(Command::newFolder);
    // After it.
    file_->addSeparator();
    for (const Command command : {Command::open, Command::quickLook, Command::openWith, Command::openInNewTab,
                                  Command::showInEnclosingFolder, Command::revealInFileManager,
                                  Command::openInTerminal})
        add(command);
    file_->addSeparator();
    for (const Command command : {Command::editFile, Command::copyToOtherPane, Command::moveToOtherPane})
        add(command);
    file_->addSeparator();
    for (const Command command :
         {Command::editComment, Command::rename, Command::undoRename, Command::duplicate, Command::compressToZip,
          Command::sendViaUschovna, Command::extractHere, Command::extractAllIntoOneFolder, Command::extractTo,
          Command::openArchiveAsFolder, Command::toggleHidden})
        add(command);
    file_->addSeparator();
    for (const Command command : {Command::moveToTrash, Command::deleteImmediately, Command::shred})
        add(command);

    connect(&app_, &AppState::menuSelectionChanged, this, &AppCommands::refresh);
    connect(&app_, &AppState::lastRenameChanged, this, &AppCommands::refresh);
    // What the selection snapshot does not hold (a virtual listing) is read
    // when the menu opens.
    connect(file_, &QMenu::aboutToShow, this, &AppCommands::refresh);
    app_.startMenuWatching();
    qApp->installEventFilter(this);
    refresh();
}

AppCommands::~AppCommands() { qApp->removeEventFilter(this); }

void AppCommands::refresh()
{
    const MenuSelection& selection = app_.menuSelection();
    const auto set = [this](Command command, bool enabled) { commands_.action(command).setEnabled(enabled); };
    commands_.action(Command::lockTab)
        .setText(localized(selection.tabLock == TabModel::Lock::locked ? QStringLiteral("Unlock Tab")
                                                                        : QStringLiteral("Lock Tab")));
    commands_.action(Command::lockTabAllowingChanges)
        .setText(localized(selection.tabLock == TabModel::Lock::lockedAllowingChanges
                               ? QStringLiteral("Unlock Tab (Folder Changes Allowed)")
                               : QStringLiteral("Lock Tab, Allow Folder Changes")));
    set(Command::closeTab, selection.tabCanClose);
    set(Command::returnToLockedFolder, selection.tabHasLockedHome);
    const TabModel* tab = app_.pane(app_.activeSide()).activeTab();
    set(Command::showInEnclosingFolder, tab && tab->virtualTitle() && !tab->selectedURLs().isEmpty());
    set(Command::undoRename, !app_.lastRename().isEmpty());
    set(Command::editComment, ToolViews::available(SheetKind::comment));
    set(Command::sendViaUschovna,
        ToolViews::available(SheetKind::reduvada) && !selection.urls.isEmpty() && !selection.insideArchive);
    set(Command::extractHere, !selection.archives.isEmpty());
    set(Command::extractAllIntoOneFolder, selection.archives.size() >= 2);
    set(Command::extractTo, !selection.archives.isEmpty());
    set(Command::openArchiveAsFolder, !selection.archives.isEmpty());
}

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
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget == QApplication::focusWidget() && widget->window() == window_
            && isEditableText(widget) && isEditingKey(*static_cast<QKeyEvent*>(event)))
            event->accept();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tarnwick
