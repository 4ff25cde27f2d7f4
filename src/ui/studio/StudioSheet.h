#pragma once

#include "capture/studio/StudioModel.h"
#include "ui/studio/StudioSheetTexts.h"

#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <map>
#include <memory>

namespace tarnwick {

class AppState;
class ColorChooser;
class DeckCard;
class DeckSourceCard;
class StudioMarkOverlay;
class StudioPlayerView;
class StudioBackgroundSection;
class StudioExportCard;
class StudioExportFooter;
class StudioSheetState;
class StudioTimeline;
class ThemeText;
class ToolDeckScaffold;
class ToolTab;
class ToolTabJob;

// The recording studio's page, as the window's sheet (820 × 760, on the
// theme's base) or filling a tool tab: the source card, the failure line
// while the model has failed, then the cards of a loaded project by their
// show rules, else the hint to select a recording when none is open.
//
// Contract (main thread; the state outlives the view):
// - The first time it is shown it opens the last video among the tool's
//   files (toolSources); a further showing opens nothing, a sheet made
//   anew opens again. Every hiding pauses the preview.
// - The head follows the model's phase; in a tool tab the tab is busy
//   while an export runs and its stop raises the model's cancel flag.
// - The model's notices reach the application's notice strip.
// - The footer's export button exports in the format the shared setting
//   holds at that moment; Stop and the tab's stop raise the model's flag;
//   Close dismisses the sheet (or the tab's tool).
// - The background's and the marks' colour wells ask `colours` (the
//   desktop's colour dialog when none is given); the marks card's picture
//   is asked of the state (chooseMarkPicture).
// - The mark overlay lies over the preview's picture.
// - `reveal` lists a written file's folder in the tab the tool came from
//   (the active pane's tab when that one is gone, or for the sheet) with
//   the file selected; in a tool tab that tab's side becomes the active
//   side.
class StudioSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 820;
    static constexpr int kHeight = 760;
    static constexpr int kPreviewMostHeight = 460;
    static constexpr double kBarHeight = 30;

    StudioSheet(AppState& app, ToolTab* tool, QWidget* parent = nullptr,
                std::shared_ptr<ColorChooser> colours = nullptr);
    ~StudioSheet() override;

    StudioSheetState& state() const { return *state_; }
    StudioModel& model() const;
    ToolDeckScaffold& scaffold() const { return *scaffold_; }
    DeckSourceCard& sourceCard() const { return *source_; }
    QWidget& failureLine() const { return *failureRow_; }
    ThemeText& failureText() const { return *failure_; }
    ThemeText& emptyHint() const { return *empty_; }
    // The card shown for `card`; none while it is hidden or not made.
    QWidget* card(StudioSheetTexts::Card card) const;
    StudioPlayerView& playerView() const { return *player_; }
    StudioMarkOverlay& markOverlay() const { return *markOverlay_; }
    QWidget& previewFrame() const { return *previewFrame_; }
    StudioTimeline& timeline() const { return *timeline_; }
    ThemeText& previewHint() const { return *hint_; }
    StudioBackgroundSection& backgroundSection() const { return *background_; }
    StudioExportCard& exportCard() const { return *export_; }
    StudioExportFooter& footer() const { return *footer_; }

    void reveal(const QUrl& file);
    void pausePreview();
    void stopWork();
    // Exports in the format the setting holds now; returns at once.
    void startExport();

protected:
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void build(std::shared_ptr<ColorChooser> colours);
    QWidget* makePreviewCard();
    void follow();
    void followSource();
    void showNotice(const QString& sentence);

    AppState& app_;
    QPointer<ToolTab> tool_;
    StudioSheetState* state_;
    ToolTabJob* tabJob_;
    ToolDeckScaffold* scaffold_ = nullptr;
    QWidget* sourceHolder_ = nullptr;
    DeckSourceCard* source_ = nullptr;
    std::optional<QUrl> shownSource_;
    QWidget* failureRow_ = nullptr;
    ThemeText* failure_ = nullptr;
    ThemeText* empty_ = nullptr;
    std::map<StudioSheetTexts::Card, QWidget*> cards_;
    StudioPlayerView* player_ = nullptr;
    StudioMarkOverlay* markOverlay_ = nullptr;
    QWidget* previewFrame_ = nullptr;
    StudioTimeline* timeline_ = nullptr;
    ThemeText* hint_ = nullptr;
    StudioBackgroundSection* background_ = nullptr;
    StudioExportCard* export_ = nullptr;
    StudioExportFooter* footer_ = nullptr;
};

} // namespace tarnwick
