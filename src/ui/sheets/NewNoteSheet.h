#pragma once

#include <QCoro/QCoroTask>

#include <QPointer>
#include <QWidget>

class QAbstractButton;

namespace tarnwick {

class AdaptiveChoice;
class AppState;
class NoteEditor;
class ThemeText;

// Takes a short plain-text note and saves it as a text file into one of the
// share shelf's pockets (ShelfStore::saveNote), named by its first line.
//
// Contract:
// - The pocket choice offers "Pocket 1" … "Pocket n", n the visible
//   pockets (ShelfStore::visiblePockets); the first is chosen. Nothing
//   takes the focus by itself.
// - Return in the editor adds a line; Ctrl+Return and "Save" save, which
//   is possible while the text holds more than white space and no save is
//   under way. A saved note closes the sheet (SheetDismissKey); a failed
//   write keeps the sheet open with the text and says "Couldn't save the
//   note: " and why.
// - "Cancel" and Ctrl+Escape close the sheet; plain Escape is the host's.
// Main thread; the state outlives the sheet.
class NewNoteSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 520;
    static constexpr int kEditorHeight = 220;

    explicit NewNoteSheet(AppState& app, QWidget* parent = nullptr);

    int pocket() const { return pocket_; }
    void setPocket(int pocket);
    int pocketCount() const { return pocketCount_; }
    bool canSave() const;
    void save();

    AdaptiveChoice& pocketChoice() const { return *pockets_; }
    NoteEditor& editor() const { return *editor_; }
    ThemeText& failure() const { return *failure_; }
    QAbstractButton& saveButton() const { return *save_; }
    QAbstractButton& cancelButton() const { return *cancel_; }

private:
    static QCoro::Task<> saving(QPointer<NewNoteSheet> self, AppState* app, QString text, int pocket);
    void follow();
    void dismiss();

    AppState& app_;
    int pocket_ = 0;
    int pocketCount_;
    bool saving_ = false;
    AdaptiveChoice* pockets_;
    NoteEditor* editor_;
    ThemeText* failure_;
    QAbstractButton* cancel_;
    QAbstractButton* save_;
};

} // namespace tarnwick
