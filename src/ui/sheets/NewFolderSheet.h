#pragma once

#include <QWidget>

class QAbstractButton;
class QLineEdit;

namespace tarnwick {

class AppState;
class StripText;

// Asks for the name of a new folder and makes it in the folder the active
// pane's active tab shows: on disk (journaled, then selected) for a plain
// folder, on the server for a folder behind a saved server, nothing
// anywhere else.
//
// Contract:
// - The name starts as "untitled folder"; once shown, the field takes the
//   focus with its whole text selected, so typing replaces it.
// - Return in the field and "Create" run `create`; "Cancel" and
//   Ctrl+Escape close the sheet. Plain Escape is the overlay's.
// - `create` runs at most once per sheet: a second Return, or Return and
//   Create together, make no second folder. Every run ends by closing the
//   sheet (SheetDismissKey). A folder that cannot be made (a name the
//   engine refuses: empty, ".", "..", holding "/"; no permission) beeps and
//   leaves a failed "New Folder" notice with the engine's sentence.
// - The title and the folder line are drawn in the theme's text and dim
//   text colours of the moment, so they read on the card in either
//   appearance; the buttons are sheet buttons (Cancel normal, Create
//   primary).
// - The tab is looked up at each use, never kept. Main thread.
class NewFolderSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 420;
    static constexpr double kFailureSeconds = 6;

    explicit NewFolderSheet(AppState& app, QWidget* parent = nullptr);

    void create();

    QLineEdit& nameField() const { return *name_; }
    QAbstractButton& createButton() const { return *create_; }
    QAbstractButton& cancelButton() const { return *cancel_; }
    const StripText& titleLine() const { return *title_; }
    const StripText& folderLine() const { return *folder_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void dismiss();
    void refreshFolderLine();

    AppState& app_;
    StripText* title_;
    StripText* folder_;
    QLineEdit* name_;
    QAbstractButton* cancel_;
    QAbstractButton* create_;
    bool created_ = false;
    bool focusStarted_ = false;
};

} // namespace tarnwick
