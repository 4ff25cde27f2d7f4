#pragma once

#include <QWidget>

namespace tarnwick {

class DeckFooter;
class DeckMainButton;
class DeckRunFooter;
class DeckSecondaryButton;
class ThemeText;
class ToolProgressBar;
class UpscaleSheetState;
class UpscaleStatusLine;

// The upscale page's footer: the main button ("Upscale 3 images 4×", with
// the arrow) that starts the run, and before it, while the job runs, Stop
// with the run's bar (at most 220 wide, in the signal orange) over
// "Upscaling <file>…"; otherwise Close (once a run left results) or Cancel,
// which dismiss the tool, beside the status line of the last run or
// "Original stays untouched", which go under the button (8 apart) where
// the footer is too narrow for both side by side (16 apart).
//
// Contract: the main button is enabled only while no run goes on, there are
// pictures, the mode's network is installed, the destination has no
// problem and no picture is too large at the factor. Stop raises the job's
// flag and changes nothing else. Main thread.
class UpscaleDeckFooter : public QWidget {
    Q_OBJECT
public:
    static constexpr double kDismissGap = 16;
    static constexpr double kDismissSpacing = 8;

    explicit UpscaleDeckFooter(UpscaleSheetState& sheet, QWidget* parent = nullptr);

    // The main button's rule above.
    static bool canRun(const UpscaleSheetState& sheet);

    void follow();
    void progressed();

    DeckFooter& footer() const;
    DeckMainButton& mainButton() const { return *main_; }
    DeckSecondaryButton& stopButton() const { return *stop_; }
    DeckSecondaryButton& dismissButton() const { return *dismiss_; }
    ToolProgressBar& bar() const { return *bar_; }
    ThemeText& current() const { return *current_; }
    ThemeText& hint() const { return *hint_; }
    UpscaleStatusLine& status() const { return *status_; }

private:
    void dismiss();

    UpscaleSheetState& sheet_;
    DeckMainButton* main_;
    DeckSecondaryButton* stop_;
    DeckSecondaryButton* dismiss_;
    ToolProgressBar* bar_;
    ThemeText* current_;
    ThemeText* hint_;
    UpscaleStatusLine* status_;
    DeckRunFooter* run_;
};

} // namespace tarnwick
