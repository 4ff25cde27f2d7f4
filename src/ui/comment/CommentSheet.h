#pragma once

#include <QCoro/QCoroTask>
#include <QWidget>

class QAbstractButton;

namespace tarnwick {

class AppState;
class NoteEditor;
class StripText;

// Edits the comment of the files selected in the active pane's active tab:
// one file or many at once.
//
// Contract:
// - When first shown, the editor takes the selected files' comment if they
//   all share one (an empty one too), else stays empty; a later showing
//   keeps what was typed.
// - The title reads "Comment" for one file, with its name below; otherwise
//   "Comment for N items". Clear and Save are enabled only while the tab
//   has a selected file.
// - Save and Clear act on the files selected at the moment of the click.
//   Save stores the text trimmed (nothing left: the comments are removed);
//   Clear removes the comments whatever the editor holds. Each file is
//   written only while it is still the item that was listed (same kind and
//   modification date); the writes run off the main thread. Files that could
//   not be written, for whatever reason, are named in a failed notice; the
//   others are written. Then every tab reloads and the sheet closes.
// - Cancel and Ctrl+Escape close without writing. Return outside the editor
//   saves (the default action).
// - Each action runs once per sheet. Main thread.
class CommentSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 480;
    static constexpr double kFailureSeconds = 6;

    explicit CommentSheet(AppState& app, QWidget* parent = nullptr);

    void save();
    void clear();

    NoteEditor& editor() const { return *editor_; }
    const StripText& titleLine() const { return *title_; }
    const StripText& nameLine() const { return *name_; }
    QAbstractButton& clearButton() const { return *clear_; }
    QAbstractButton& cancelButton() const { return *cancel_; }
    QAbstractButton& saveButton() const { return *save_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    static QCoro::Task<> writing(QPointer<CommentSheet> sheet, AppState& app, QList<class FileItem> items,
                                 std::optional<QString> comment);
    void dismiss();
    void follow();
    void run(std::optional<QString> comment);

    AppState& app_;
    StripText* title_;
    StripText* name_;
    NoteEditor* editor_;
    StripText* help_;
    QAbstractButton* clear_;
    QAbstractButton* cancel_;
    QAbstractButton* save_;
    bool loaded_ = false;
    bool acted_ = false;
};

} // namespace tarnwick
