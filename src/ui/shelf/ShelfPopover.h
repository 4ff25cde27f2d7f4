#pragma once

#include "core/files/FileItem.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <optional>

class QAbstractButton;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;

namespace tarnwick {

class AppState;
class NoteEditor;
class ShelfItemDetail;
class ShelfItemRow;
class ThemeText;

// What a pocket's popover holds: the pocket's items as rows with a quick
// note and the pocket's actions below them, or the page of one item.
//
// Contract:
// - Made anew at each opening: the list page, an empty draft, no status.
// - The header reads "Pocket n" and "empty" or the count and the total
//   size. The rows follow the store at once, newest first, in a list that
//   scrolls past kListHeight.
// - A row's click shows that item's page; its back action, or the item
//   leaving the pocket, brings the list back.
// - Save Note (enabled while the draft holds more than white space) writes
//   the note off the main thread: "Note saved" and an empty draft, or
//   "Could not save the note" with the draft kept.
// - Paste, Copy, Unload All and the trash act through the store and the
//   application state; Copy, Unload All and the trash are off for an empty
//   pocket. Unload All reports "Copied to" and the tab's title, or how many
//   could not be copied; without a plain folder it only beeps.
// Main thread.
class ShelfPopover : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 340;
    static constexpr int kListHeight = 230;
    static constexpr int kDraftHeight = 54;

    ShelfPopover(AppState& app, int pocket, QWidget* parent = nullptr);

    int pocket() const { return pocket_; }
    const std::optional<FileItem>& openItem() const { return openItem_; }
    // The item page while one shows.
    ShelfItemDetail* detail() const { return detail_; }
    QList<ShelfItemRow*> rows() const;
    const QString& status() const { return status_; }

    const ThemeText& titleLine() const { return *title_; }
    const ThemeText& countLine() const { return *count_; }
    const ThemeText& hintLine() const { return *hint_; }
    const ThemeText& statusLine() const { return *statusLine_; }
    QScrollArea& list() const { return *list_; }
    NoteEditor& draftEditor() const { return *draft_; }
    QAbstractButton& saveNoteButton() const { return *saveNote_; }
    QAbstractButton& pasteButton() const { return *paste_; }
    QAbstractButton& copyButton() const { return *copy_; }
    QAbstractButton& unloadButton() const { return *unload_; }
    QAbstractButton& emptyButton() const { return *empty_; }

    void open(const FileItem& item);
    void saveNote();
    void paste();
    void copy();
    void unloadAll();
    void emptyPocket();

Q_SIGNALS:
    // A note save or an unload answered.
    void actionAnswered();

private:
    static QCoro::Task<> savingNote(QPointer<ShelfPopover> popover, QString text);
    static QCoro::Task<> unloading(QPointer<ShelfPopover> popover);
    void follow();
    void choosePage();
    void setStatus(const QString& status);

    AppState& app_;
    int pocket_;
    std::optional<FileItem> openItem_;
    QString status_;
    QStackedLayout* pages_;
    QWidget* listPage_;
    ShelfItemDetail* detail_ = nullptr;
    ThemeText* title_;
    ThemeText* count_;
    ThemeText* hint_;
    QScrollArea* list_;
    QWidget* rowsBox_;
    QVBoxLayout* rowsColumn_;
    NoteEditor* draft_;
    QAbstractButton* saveNote_;
    QAbstractButton* paste_;
    QAbstractButton* copy_;
    QAbstractButton* unload_;
    QAbstractButton* empty_;
    ThemeText* statusLine_;
};

} // namespace tarnwick
