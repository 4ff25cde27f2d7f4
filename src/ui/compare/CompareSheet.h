#pragma once

#include <QWidget>

#include <memory>

class QAbstractButton;
class QPlainTextEdit;
class QProgressBar;
class QTableView;

namespace tarnwick {

class AppState;
class CompareFolderModel;
class CompareResultsModel;
class SheetButton;
class SmallCheck;
class ThemeText;
class ThemedPicker;

// The compare-folders sheet, 900 × 600: the title and the two folders, the
// options bar with its summary, the table of every compared entry, the log
// when there is one, and the footer with the direction, the mirror box and
// Close, Undo Sync and Synchronize.
//
// Contract:
// - The first show compares (CompareFolderModel::show); the sheet going
//   away abandons a running comparison (hide), a sync or an undo goes on.
// - Compare, Undo Sync and Synchronize are disabled while anything runs;
//   Synchronize also without entries and while the result belongs to other
//   folders than those shown. Stop shows only while a sync runs.
// - The mirror box is disabled both ways and keeps its tick.
// - Ctrl+Esc closes; Return is Synchronize while it is enabled.
// - The options and the footer stand in one row while they fit 900
//   points, else wrap: the options in a flow with the summary under them,
//   the footer as direction, mirror and a right-aligned row of buttons.
// Main thread; the state outlives it.
class CompareSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 900;
    static constexpr int kHeight = 600;
    static constexpr int kLogHeight = 70;

    explicit CompareSheet(AppState& app, QWidget* parent = nullptr);
    ~CompareSheet() override;

    CompareFolderModel& model() const { return *model_; }
    ThemeText& leftPath() const { return *leftPath_; }
    ThemeText& rightPath() const { return *rightPath_; }
    SmallCheck& showIdenticalBox() const { return *showIdentical_; }
    SmallCheck& includeHiddenBox() const { return *includeHidden_; }
    SmallCheck& checkContentsBox() const { return *checkContents_; }
    SheetButton& compareButton() const { return *compare_; }
    QProgressBar& busyIndicator() const { return *busy_; }
    SheetButton& stopButton() const { return *stop_; }
    ThemeText& summary() const { return *summary_; }
    QTableView& table() const { return *table_; }
    CompareResultsModel& results() const { return *results_; }
    QWidget& logPanel() const { return *logPanel_; }
    QPlainTextEdit& logText() const { return *log_; }
    ThemedPicker& directionPicker() const { return *direction_; }
    SmallCheck& mirrorBox() const { return *mirror_; }
    SheetButton& closeButton() const { return *close_; }
    SheetButton& undoButton() const { return *undo_; }
    SheetButton& syncButton() const { return *sync_; }
    // Whether the options, and the footer, are wrapped for want of width.
    bool optionsWrapped() const { return optionsWrapped_; }
    bool footerWrapped() const { return footerWrapped_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* header();
    QWidget* optionsBar();
    QWidget* footer();
    void follow();
    void fit();
    void close();

    std::unique_ptr<CompareFolderModel> model_;
    CompareResultsModel* results_ = nullptr;
    ThemeText* leftPath_ = nullptr;
    ThemeText* rightPath_ = nullptr;
    QWidget* options_ = nullptr;
    QWidget* optionControls_ = nullptr;
    SmallCheck* showIdentical_ = nullptr;
    SmallCheck* includeHidden_ = nullptr;
    SmallCheck* checkContents_ = nullptr;
    SheetButton* compare_ = nullptr;
    QProgressBar* busy_ = nullptr;
    SheetButton* stop_ = nullptr;
    ThemeText* summary_ = nullptr;
    QTableView* table_ = nullptr;
    QWidget* logPanel_ = nullptr;
    QPlainTextEdit* log_ = nullptr;
    QWidget* footer_ = nullptr;
    QWidget* footerLeading_ = nullptr;
    QWidget* buttons_ = nullptr;
    ThemedPicker* direction_ = nullptr;
    SmallCheck* mirror_ = nullptr;
    SheetButton* close_ = nullptr;
    SheetButton* undo_ = nullptr;
    SheetButton* sync_ = nullptr;
    bool optionsWrapped_ = false;
    bool footerWrapped_ = false;
};

} // namespace tarnwick
