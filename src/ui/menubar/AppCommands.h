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
class ToolsMenu;

// The window's menu bar: File (ending in Quit), Edit (ending in
// Settings…), View, Tags, Pockets and Go, made of the command table's
// actions, Tools (ToolsMenu, which keeps its own items) and Help (Check for
// Updates…, About), as Linux programs place them; their titles and enabled
// states follow the state's menu selection and the state itself.
//
// Contract:
// - Each menu selection the state publishes (and each change of the last
//   rename) sets the lock items' titles ("Unlock Tab", "Unlock Tab (Folder
//   Changes Allowed)") and enables: Close Tab on a tab that can close,
//   Return to Locked Folder with a locked home, Show in Enclosing Folder in
//   a virtual listing with a selection, Undo Rename with a rename to undo,
//   the archive items by how many archives are selected, Send via Úschovna…
//   with items outside an archive, and only while their sheet's view is
//   built (ToolViews::available), as Edit Comment…, Custom Fields…,
//   Advanced Selection…, New Note… and Connect to Server… too. A disabled
//   item's key does nothing. The actions are the table's; nothing is
//   rebuilt.
// - Dual Pane is disabled while the left or the right pane shows the
//   preview; Stronger while the shading is none or its strength is 1.0 or
//   more, Subtler while it is none or 0.1 or less. Themes… is enabled
//   while the themes sheet's view is built. Check for Updates… and
//   Meetings Button stay disabled until their windows and services exist.
// - Undo Last Command is enabled while the last command's undo file
//   exists, asked on the disk pool at each menu selection and whenever the
//   Edit menu opens; the answer arrives from the event loop.
// - The Pockets menu lists the pockets shown (ShelfStore::visiblePockets),
//   following the setting: the items of the others are hidden and their
//   keys do nothing.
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
    QMenu& editMenu() const { return *edit_; }
    QMenu& viewMenu() const { return *view_; }
    QMenu& tagsMenu() const { return *tags_; }
    QMenu& pocketsMenu() const { return *pockets_; }
    QMenu& goMenu() const { return *go_; }
    QMenu& toolsMenu() const { return *tools_; }
    QMenu& helpMenu() const { return *help_; }
    ToolsMenu& toolsItems() const { return *toolsItems_; }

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

    // Sets titles and enables from the state now (Undo Last Command's a
    // little later).
    void refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildFileMenu();
    void buildEditMenu();
    void buildViewMenu();
    void buildTagsMenu();
    void buildPocketsMenu();
    void buildGoMenu();
    void buildHelpMenu();
    // Asks whether the undo file exists and enables Undo Last Command by
    // the answer.
    void askForUndoFile();

    AppState& app_;
    CommandTable& commands_;
    QPointer<QWidget> window_;
    QMenu* file_;
    QMenu* edit_;
    QMenu* view_;
    QMenu* tags_;
    QMenu* pockets_;
    QMenu* go_;
    QMenu* tools_;
    QMenu* help_;
    ToolsMenu* toolsItems_;
};

} // namespace tarnwick
