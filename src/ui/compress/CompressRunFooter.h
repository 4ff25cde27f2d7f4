#pragma once

#include <QWidget>

namespace tarnwick {

class CompressProgressBar;
class CompressResultsSummary;
class CompressSheetModel;
class DeckFooter;
class DeckMainButton;
class DeckRunFooter;
class DeckSecondaryButton;
class ThemeText;

// The compress deck's footer: the main button ("Reduce 3 images", enabled
// when a run can start) that runs the sheet, and before it, while the job
// runs, Stop with the bar of the whole run and the job's status line;
// otherwise Close (once a copy was made) or Cancel, which dismiss the tool,
// with the results of the last run or the hint on the originals.
// Main thread.
class CompressRunFooter : public QWidget {
    Q_OBJECT
public:
    explicit CompressRunFooter(CompressSheetModel& sheet, QWidget* parent = nullptr);

    void follow();
    void followProgress();

    DeckFooter& footer() const;
    DeckMainButton& mainButton() const { return *main_; }
    DeckSecondaryButton& stopButton() const { return *stop_; }
    DeckSecondaryButton& dismissButton() const { return *dismiss_; }
    CompressProgressBar& progress() const { return *progress_; }
    ThemeText& status() const { return *status_; }
    ThemeText& hint() const { return *hint_; }
    CompressResultsSummary& results() const { return *results_; }

private:
    void dismiss();

    CompressSheetModel& sheet_;
    DeckMainButton* main_;
    DeckSecondaryButton* stop_;
    DeckSecondaryButton* dismiss_;
    CompressProgressBar* progress_;
    ThemeText* status_;
    ThemeText* hint_;
    CompressResultsSummary* results_;
    DeckRunFooter* run_;
};

} // namespace tarnwick
