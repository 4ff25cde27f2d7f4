#pragma once

#include "core/files/FileItem.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <optional>
#include <sys/stat.h>

class QAbstractButton;
class QStackedLayout;

namespace tarnwick {

class AppState;
class NoteEditor;
class QuickLookPreview;
class ThemeText;

// The page of one pocket item inside the pocket's popover: a small note is
// edited in place, anything else previewed; either can be copied or moved
// into the current folder or removed from the pocket.
//
// Contract:
// - The file is read off the main thread when the page is made; until then
//   neither editor nor preview shows. It is a note when ShelfStore::isNote
//   holds for the item and it is a regular file that reads whole within
//   the note limit with no NUL byte among its first 4096 bytes (a binary
//   without extension must not be rewritten as text); the text is UTF-8,
//   else Latin-1. A note that cannot be read opens empty. Anything else is
//   previewed (QuickLookPreview).
// - The load never counts as an edit; Save (Ctrl+S) is enabled only while
//   the editor holds unsaved edits. Saving writes UTF-8 atomically off the
//   main thread, then reloads the shelf ("Saved"; "Could not save" keeps
//   the edits). A file that changed on disk since it was read is not
//   replaced: the status asks to save again, and only that second save
//   replaces it.
// - Back (Escape) saves unsaved edits first, then tells `back`; it stays
//   when the save was held back for a file changed on disk.
// - Copy Here and Take Out go to the active tab's plain folder
//   (PocketCommands::unloadPocket; without one it beeps and nothing goes). Copy
//   Here shows "Copied to" and the tab's title, or "Could not copy" and the
//   name; Take Out tells `back`, or says it could not move. The trash
//   deletes the pocket's copy (not into the Trash) and tells `back`.
// Main thread.
class ShelfItemDetail : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBoxHeight = 250;
    static constexpr qint64 kBinaryProbe = 4096;

    enum class Kind { note, preview };

    ShelfItemDetail(AppState& app, FileItem item, int pocket, QWidget* parent = nullptr);

    const FileItem& item() const { return item_; }
    // None until the file was read.
    std::optional<Kind> kind() const { return kind_; }
    bool isDirty() const { return dirty_; }
    const QString& status() const { return status_; }

    NoteEditor& editor() const { return *editor_; }
    QuickLookPreview* preview() const { return preview_; }
    const ThemeText& nameLine() const { return *name_; }
    const ThemeText& infoLine() const { return *info_; }
    const ThemeText& statusLine() const { return *statusLine_; }
    QAbstractButton& backButton() const { return *back_; }
    QAbstractButton& saveButton() const { return *save_; }
    QAbstractButton& copyAllButton() const { return *copyAll_; }
    QAbstractButton& copyHereButton() const { return *copyHere_; }
    QAbstractButton& takeOutButton() const { return *takeOut_; }
    QAbstractButton& trashButton() const { return *trash_; }

    // The size and the date under the name: "—" for an unknown date.
    static QString infoText(const FileItem& item);

    void goBack();
    void save();
    void copyAll();
    void copyHere();
    void takeOut();
    void removeFromPocket();

    // A file's state on disk when it was read, to see whether it changed.
    struct Stamp {
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        struct timespec modified {};
        bool operator==(const Stamp& other) const;
    };

Q_SIGNALS:
    void back();
    // The read applied its kind and text.
    void loaded();
    // A save or a held-back save answered.
    void saveAnswered();
    // A copy, move or removal answered.
    void actionAnswered();

private:
    enum class Saved { written, failed, changedOnDisk };
    static QCoro::Task<> loading(QPointer<ShelfItemDetail> page, QByteArray path, bool note);
    static QCoro::Task<> saving(QPointer<ShelfItemDetail> page, bool thenBack);
    static QCoro::Task<> unloading(QPointer<ShelfItemDetail> page, bool move);
    static QCoro::Task<> removing(QPointer<ShelfItemDetail> page);
    void setStatus(const QString& status);
    void setDirty(bool dirty);

    AppState& app_;
    FileItem item_;
    int pocket_;
    std::optional<Kind> kind_;
    bool dirty_ = false;
    bool saving_ = false;
    bool replaceChanged_ = false;
    std::optional<Stamp> stamp_;
    QString status_;

    QAbstractButton* back_;
    ThemeText* name_;
    ThemeText* info_;
    QStackedLayout* boxes_;
    NoteEditor* editor_;
    QuickLookPreview* preview_ = nullptr;
    QWidget* noteActions_;
    QWidget* previewActions_;
    QAbstractButton* copyAll_;
    QAbstractButton* save_;
    QAbstractButton* copyHere_;
    QAbstractButton* takeOut_;
    QAbstractButton* trash_;
    ThemeText* statusLine_;
};

} // namespace tarnwick
