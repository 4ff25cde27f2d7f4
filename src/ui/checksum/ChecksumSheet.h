#pragma once

#include <QWidget>

#include <memory>

class QAbstractButton;
class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace tarnwick {

class AppState;
class ChecksumSheetModel;
class SheetTextField;
class StripText;
class ThemedPicker;
class ToolTab;
class ToolTabJob;

// The checksum sheet's small dialog: the file count and the algorithm
// picker, one line per file (digest, error, progress or "…"), the
// "Verify" field with its verdict, and Copy All, Save, Stop and Close.
//
// Contract:
// - Hashing starts when the view is first shown (ChecksumSheetModel::open);
//   the picker is disabled while a job runs, and a new choice hashes every
//   file again.
// - The list is 22·n + 16 points tall, at most 260, and scrolls beyond.
// - A digest reads in the text colour while nothing is pasted, in the
//   accent with a check mark when it equals the pasted digest, dim
//   otherwise; its copy button puts the digest alone on the clipboard.
// - Close (and closing the sheet any other way) stops the job; Stop shows
//   only while a job runs. In a tool tab the job drives the tab's busy
//   flag and stop action.
// Main thread.
class ChecksumSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 720;
    static constexpr int kRowHeight = 22;
    static constexpr int kListPadding = 16;
    static constexpr int kListCap = 260;

    // `tool` is the hosting tool tab; none for the sheet over the window.
    ChecksumSheet(AppState& app, ToolTab* tool, QWidget* parent = nullptr);
    ~ChecksumSheet() override;

    ChecksumSheetModel& model() const { return *model_; }
    static int listHeight(int files);

    ThemedPicker& picker() const { return *picker_; }
    const QLabel& weakNote() const { return *weak_; }
    const QScrollArea& list() const { return *list_; }
    SheetTextField& verifyField() const { return *verify_; }
    const QLabel& verdict() const { return *verdict_; }
    QAbstractButton& copyAllButton() const { return *copyAll_; }
    QAbstractButton& saveButton() const { return *save_; }
    QAbstractButton& stopButton() const { return *stop_; }
    QAbstractButton& closeButton() const { return *close_; }
    // The line of the file at `index`: its digest, error, progress or "…".
    QWidget* row(int index) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    class Row;

    void follow();
    void close();

    std::unique_ptr<ChecksumSheetModel> model_;
    ToolTabJob* job_;
    StripText* title_;
    StripText* count_;
    ThemedPicker* picker_;
    QLabel* weak_;
    QScrollArea* list_;
    QVBoxLayout* rows_;
    QList<Row*> rowWidgets_;
    SheetTextField* verify_;
    QLabel* verdict_;
    QAbstractButton* copyAll_;
    QAbstractButton* save_;
    QAbstractButton* stop_;
    QAbstractButton* close_;
};

} // namespace tarnwick
