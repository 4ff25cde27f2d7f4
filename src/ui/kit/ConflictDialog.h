#pragma once

#include "core/fileops/ConflictQuestion.h"
#include "ui/kit/ConflictComparison.h"
#include "ui/kit/SheetButtonStyle.h"

#include <QCoro/QCoroTask>
#include <QDialog>
#include <QHash>
#include <QPointer>

class QCheckBox;
class QLabel;

namespace tarnwick {

class SheetButton;

// The question a copy or move asks when it meets a name that exists: a
// title naming the item there and the folder it is in, for files a box
// comparing both sides, a grid of answers and a hint line that describes
// the answer under the pointer (else what Return does).
//
// Folders answer "Add Missing Files" (merge, on Return), "Update with
// Newer", "Replace Whole Folder", "Ask for Each File", "Keep Both", "Skip",
// each with the "Same for all folders" box as its flag, or "Stop". Files
// answer "Replace", "Replace All", "Skip", "Replace if Newer", "All if
// Newer", "Skip All", "Keep Both" (on Return) or "Stop"; a resumable file
// has "Resume" (on Return) and "Resume All" first. Escape is "Stop", which
// always answers with the flag off, and so does closing the dialog without
// a button. Main thread.
class ConflictDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 560;

    // Asks `question` window-modal over `window` (none: over the whole
    // program) and answers once the dialog has finished, without a nested
    // event loop. Sizes and dates the question leaves unset are read from
    // disk first.
    static QCoro::Task<ConflictAnswer> ask(ConflictQuestion question, QWidget* window);

    ConflictDialog(ConflictQuestion question, ConflictComparison comparison, QWidget* parent);

    // What was answered; stop with the flag off until a button is pressed.
    ConflictAnswer answer() const { return answer_; }
    // The text the hint line shows.
    QString hint() const;
    // The title cut in the middle over at most two lines of `width`.
    static QString twoLineTitle(const QString& title, const QFont& font, int width);
    // Where the item of that name is: its folder, or a saved server's name
    // and the folder there.
    QString folderText() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Choice {
        const char* title;
        ConflictChoice choice;
        // Folder answers take the box's state; file answers their own.
        std::optional<bool> all;
        SheetButtonStyle::Weight weight;
        Qt::Key key;  // Qt::Key_unknown for none
        QString description;
    };

    QWidget* header();
    QWidget* comparisonBox();
    QWidget* choiceGrid();
    SheetButton* choiceButton(const Choice& choice);
    QString defaultHint() const;
    void showHint(const QString& text);

    ConflictQuestion question_;
    ConflictComparison comparison_;
    ConflictAnswer answer_;
    QCheckBox* allFolders_ = nullptr;
    QLabel* hintLine_ = nullptr;
    QString hint_;
    QHash<QObject*, QString> descriptions_;
    QPointer<SheetButton> returnButton_;
    QPointer<SheetButton> stopButton_;
};

} // namespace tarnwick
