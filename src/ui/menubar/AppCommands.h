#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QMenu;
class QMenuBar;
class QWidget;

namespace tarnwick {

class AppState;
class CommandTable;

// The window's menu bar, so far its File menu: the command table's actions
// in the File menu's two groups (tabs, locks and the new folder; opening to
// shredding), their titles and enabled states following the state's menu
// selection.
//
// Contract:
// - Each menu selection the state publishes (and each change of the last
//   rename) sets the lock items' titles ("Unlock Tab", "Unlock Tab (Folder
//   Changes Allowed)") and enables: Close Tab on a tab that can close,
//   Return to Locked Folder with a locked home, Show in Enclosing Folder in
//   a virtual listing with a selection, Undo Rename with a rename to undo,
//   the archive items by how many archives are selected, Send via Úschovna…
//   with items outside an archive, and only while their sheet's view is
//   built (ToolViews::available), as Edit Comment… too. A disabled item's
//   key does nothing. The actions are the table's; nothing is rebuilt.
// - The standard editing commands go to the focused text control when
//   textControlTakes says so (through the control's own slot), else to the
//   fallback on the files (sendOrPerform).
// - While an editable text control in the window has the focus, the
//   combinations it edits with (Ctrl+Backspace deleting a word among them)
//   are its own: no menu key takes them.
// - Main thread; the state and the table outlive it.
class AppCommands : public QObject {
    Q_OBJECT
public:
    AppCommands(AppState& app, CommandTable& commands, QMenuBar& bar, QWidget& window);
    ~AppCommands() override;

    QMenu& fileMenu() const { return *file_; }

    // The standard editing commands a text control may take.
    enum class EditSelector { cut, copy, paste, selectAll };
    // Whether the focused widget of the active window takes the command: a
    // copy or select-all goes to a line edit (read-only too) or to a text
    // view whose text can be selected; a cut or paste to a text control that
    // is editable. No active window, no focus or any other widget: no.
    static bool textControlTakes(EditSelector selector);
    // Sends the command to the focused text control when it takes it, else
    // runs the fallback.
    static void sendOrPerform(EditSelector selector, const std::function<void()>& fallback);

    // Sets titles and enables from the state now.
    void refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    AppState& app_;
    CommandTable& commands_;
    QPointer<QWidget> window_;
    QMenu* file_;
};

} // namespace tarnwick
