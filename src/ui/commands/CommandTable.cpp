#include "ui/commands/CommandTable.h"

#include "core/fileops/FileOpsLinks.h"
#include "core/panes/MenuSymbol.h"
#include "core/panes/PaneModel.h"
#include "platform/desktop/FileManagerReveal.h"
#include "platform/sound/SystemBeep.h"
#include "platform/text/KeyHints.h"
#include "platform/text/Localization.h"
#include "state/AppState.h"

namespace tarnwick {
namespace {

using Command = CommandTable::Command;

QString title(Command command)
{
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
    }
    Q_UNREACHABLE();
}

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
    case Command::closeTab:
    case Command::openWith:
    case Command::revealInFileManager:
    case Command::undoRename:
    case Command::compressToZip:
    case Command::sendViaUschovna:
    case Command::extractAllIntoOneFolder:
    case Command::extractTo:
    case Command::openArchiveAsFolder:
    case Command::toggleHidden:
    case Command::shred: return std::nullopt;
    }
    Q_UNREACHABLE();
}

} // namespace

CommandTable::CommandTable(AppState& app, QObject* parent) : QObject(parent), app_(app)
{
    for (const Command command : allCommands) {
        auto* action = new QAction(title(command), this);
        if (const std::optional<Shortcut> shortcut = key(command))
            action->setShortcut(keySequence(*shortcut));
        connect(action, &QAction::triggered, this, [this, command] { run(command); });
        actions_[size_t(command)] = action;
    }
}

void CommandTable::run(Command command)
{
    // The active tab of the moment, never one kept from before.
    PaneModel& pane = app_.pane(app_.activeSide());
    TabModel& tab = *pane.activeTab();
    const QSet<QUrl> chosen = tab.selectedURLs();
    const QList<QUrl> selected(chosen.cbegin(), chosen.cend());
    switch (command) {
    case Command::quickLook: app_.quickLook(tab); return;
    case Command::editFile: app_.editSelection(); return;
    case Command::copyToOtherPane: app_.transferSelectionToOtherPane(false); return;
    case Command::moveToOtherPane: app_.transferSelectionToOtherPane(true); return;
    case Command::newFolder: app_.setSheet(SheetKind::newFolder); return;
    case Command::moveToTrash: app_.trashSelection(); return;
    case Command::newTab: app_.newTab(pane); return;
    case Command::closeTab:
        // A busy tool is asked first; a folder tab the pane may refuse.
        if (tab.toolTab())
            app_.requestCloseToolTab(&tab);
        else
            pane.closeTab(tab.id());
        return;
    case Command::lockTab:
        tab.setLock(tab.lock() == TabModel::Lock::locked ? TabModel::Lock::none : TabModel::Lock::locked);
        return;
    case Command::lockTabAllowingChanges:
        tab.setLock(tab.lock() == TabModel::Lock::lockedAllowingChanges ? TabModel::Lock::none
                                                                         : TabModel::Lock::lockedAllowingChanges);
        return;
    case Command::returnToLockedFolder: tab.returnToLockedFolder(); return;
    case Command::open: app_.openSelection(std::nullopt, true); return;
    case Command::openWith: app_.openWithChosenApplication(selected); return;
    case Command::openInNewTab: app_.openInNewTabs(selected); return;
    case Command::showInEnclosingFolder: app_.showInEnclosingFolder(tab, selected); return;
    case Command::revealInFileManager:
        if (selected.isEmpty())
            systemBeep();
        else
            FileManagerReveal::showItems(selected);
        return;
    case Command::openInTerminal: FileOps::openInTerminal(tab.url()); return;
    case Command::editComment: app_.setSheet(SheetKind::comment); return;
    case Command::rename: app_.beginRename(); return;
    case Command::undoRename: app_.undoLastRename(); return;
    case Command::duplicate: app_.duplicate(selected); return;
    case Command::compressToZip: app_.compressToZIP(); return;
    case Command::sendViaUschovna: app_.setSheet(SheetKind::reduvada); return;
    case Command::extractHere: app_.extractHere(); return;
    case Command::extractAllIntoOneFolder: app_.extractAllIntoOneFolder(); return;
    case Command::extractTo: app_.extractTo(); return;
    case Command::openArchiveAsFolder:
        if (const QList<QUrl> archives = app_.selectedArchives(); !archives.isEmpty())
            tab.navigate(archives.first(), true);
        return;
    case Command::toggleHidden: app_.toggleHidden(selected); return;
    case Command::deleteImmediately: app_.deleteSelectionImmediately(); return;
    case Command::shred: app_.shredSelection(); return;
    }
    Q_UNREACHABLE();
}

} // namespace tarnwick
