#pragma once

#include "media/split/SplitVideoModel.h"
#include "ui/clips/ClipsDeck.h"
#include "ui/deck/DeckHead.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>


namespace tarnwick {

class AppState;
class ClipFinderJob;
class ClipSaveJob;
class CutCard;
class DeckBadge;
class DeckCard;
class DeckProgressCard;
class DeckSourceCard;
class PillSwitch;
class ShotTimeline;
class SplitFooter;
class TabModel;
class ThemeText;
class ToolDeckScaffold;
class ToolTab;
class ToolTabJob;

// The split-video tool, as the window's sheet (760 × 640 on the base
// colour) or filling a tool tab, over one SplitVideoModel.
//
// Page, top to bottom: the source card (the video's name or "No video",
// its facts line), the page switch "By shots" / "By meaning", then by
// phase the progress card while analysing, the failure in the danger
// colour (wrapping), the "Shots" and "Cut" cards while an analysis is
// there, or the prompt to select a video when there is none; then the
// privacy line; the footer (SplitFooter) below. "By meaning" shows the
// best-clips page (ClipsDeck) in its place, with the page switch under its
// source card; it is made anew each time that page is shown, over the
// sheet's clip finder and clip save jobs, which outlive it.
//
// Contract:
// - The first time it is shown it takes the tool's sources (toolSources)
//   and the model starts on the last video among them; in a tool tab the
//   tab's stop runs the model's stop and the tab is busy while the model
//   is.
// - The head (the tab header's state, colour and count) follows the
//   model's phase; the page switch is disabled while the model locks it or
//   a clip job runs (a search or a save), and writes the stored page
//   choice. The tab is busy while the model or a clip job is, and its stop
//   stops all three.
// - The shots' pictures are fetched while the "Shots" card shows.
// - Once the shots are saved, the tab the tool came from is listed again
//   (the active tab of the active pane when that tab is gone, or for the
//   sheet); "Show files" opens the new folder in that tab, in a tool tab
//   makes the tool's side the active one, and closes the tool. "Change…"
//   asks the state's prompter for the folder to save into (the program's
//   is window-modal), starting where the shots would go, "Save Here".
// Main thread; the state outlives the view.
class SplitVideoSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 760;
    static constexpr int kHeight = 640;

    SplitVideoSheet(AppState& app, ToolTab* tool, QWidget* parent = nullptr);
    SplitVideoSheet(AppState& app, ToolTab* tool, SplitVideoModel::Engines engines,
                    ClipsDeck::Services clips = ClipsDeck::Services::standard(), QWidget* parent = nullptr);
    ~SplitVideoSheet() override;

    // The header's state, colour and count for the model as it stands.
    static DeckHead headOf(const SplitVideoModel& model);
    static QColor stateColour(SplitVideoModel::StateColour colour);

    SplitVideoModel& model() const { return *model_; }
    bool inTab() const { return tool_ != nullptr; }
    ToolDeckScaffold& scaffold() const { return *scaffold_; }
    DeckSourceCard& sourceCard() const { return *source_; }
    PillSwitch& modeSwitch() const { return *switch_; }
    DeckProgressCard& progressCard() const { return *progress_; }
    QWidget& failureRow() const { return *failureRow_; }
    ThemeText& failure() const { return *failure_; }
    ThemeText& prompt() const { return *prompt_; }
    DeckCard& shotsCard() const { return *shotsCard_; }
    DeckBadge& badge() const { return *badge_; }
    ShotTimeline& timeline() const { return *timeline_; }
    DeckCard& cutCard() const { return *cutCard_; }
    CutCard& saveSection() const { return *save_; }
    QWidget& privacyLine() const { return *privacy_; }
    // The best-clips page while it shows; none otherwise.
    ClipsDeck* clipsDeck() const { return deck_; }
    ClipFinderJob& clipFinder() const { return *finder_; }
    ClipSaveJob& clipSaver() const { return *saver_; }
    bool busy() const;
    bool switchLocked() const;
    void stop();
    SplitFooter& footer() const { return *footer_; }

    // The tab a save lists again and "Show files" opens the folder in.
    TabModel* resultTab() const;
    void showFiles();
    QCoro::Task<> chooseFolder();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void build();
    void follow();
    void followSource();
    void followPage();
    PillSwitch* makeSwitch();

    AppState& app_;
    QPointer<ToolTab> tool_;
    SplitVideoModel* model_;
    ToolTabJob* tabJob_;
    bool started_ = false;
    std::optional<QUrl> shownSource_;
    ToolDeckScaffold* scaffold_ = nullptr;
    QWidget* sourceHolder_ = nullptr;
    DeckSourceCard* source_ = nullptr;
    PillSwitch* switch_ = nullptr;
    DeckProgressCard* progress_ = nullptr;
    QWidget* failureRow_ = nullptr;
    ThemeText* failure_ = nullptr;
    ThemeText* prompt_ = nullptr;
    DeckCard* shotsCard_ = nullptr;
    DeckBadge* badge_ = nullptr;
    ShotTimeline* timeline_ = nullptr;
    DeckCard* cutCard_ = nullptr;
    CutCard* save_ = nullptr;
    QWidget* privacy_ = nullptr;
    ClipFinderJob* finder_;
    ClipSaveJob* saver_;
    ClipsDeck::Services clipServices_;
    QPointer<ClipsDeck> deck_;
    QPointer<PillSwitch> deckSwitch_;
    std::unique_ptr<SplitFooter> footer_;
    std::optional<SplitVideoModel::Phase> footerPhase_;
    bool footerShots_ = true;
};

} // namespace tarnwick
