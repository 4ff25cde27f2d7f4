#pragma once

#include "ui/deck/DeckCard.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QUrl>

#include <functional>

namespace tarnwick {

class DeckBadge;
class DeckMenu;
class DeckProgressCard;
class DeckSecondaryButton;
class DeckSwitchRow;
class StudioCaptionRow;
class StudioModel;
class StudioSlider;
class ThemeText;

// The studio's "Subtitles" card: turns the recording's speech into caption
// lines, lets the user read and correct each, jump to it, cut its part out
// or put it back, sets whether, where and how large the captions are
// burnt into the video, and saves them as an SRT file.
//
// Contract (main thread; the model outlives the card):
// - The badge counts the lines ("1 line", "12 lines"); none without.
// - While a transcription runs: a progress card "<engine> is listening…
//   N%" (N the fraction × 100 cut to a whole number) with a note saying
//   where the sound is heard. Otherwise, without lines: what the card does,
//   "Make subtitles" (disabled, with "This video has no sound.", without a
//   project or an audio track).
// - The model's transcription error shows under that, in any state.
// - With lines (also while a new transcription runs): the switch "Show
//   subtitles in the video"; while it is on, "Place" (Bottom, Top) and
//   "Text size" (0.6…1.8); the lines; "Save .srt" and its note. A saved
//   file is handed to `onSRT`; a failed save shows as the error.
// - `remote` says, when asked, whether the speech engine in effect sends
//   the sound away (OpenAI) or hears it on this computer (PocketSphinx);
//   it is asked when the card is made and when a transcription starts.
// - Rows are made anew only when the number of lines changes; an edit of
//   a line's text keeps its field.
class StudioCaptionsCard : public DeckCard {
    Q_OBJECT
public:
    using Remote = std::function<QCoro::Task<bool>()>;

    StudioCaptionsCard(StudioModel& model, std::function<void(const QUrl&)> onSRT, Remote remote,
                       QWidget* parent = nullptr);

    // "<engine> is listening… 99%": the percentage cut to a whole number.
    static QString listening(bool remote, double fraction);

    DeckBadge& badge() const { return *badge_; }
    DeckProgressCard& progress() const { return *progress_; }
    ThemeText& intro() const { return *intro_; }
    DeckSecondaryButton& makeButton() const { return *make_; }
    ThemeText& noSound() const { return *noSound_; }
    QWidget& errorLine() const { return *errorLine_; }
    ThemeText& errorText() const { return *error_; }
    // The switch, place, size, lines and save row shown with lines.
    QWidget& linesPart() const { return *linesPart_; }
    DeckSwitchRow& showSwitch() const { return *show_; }
    QWidget& placeRow() const { return *placeRow_; }
    DeckMenu& placeMenu() const { return *place_; }
    StudioSlider& sizeSlider() const { return *size_; }
    const QList<StudioCaptionRow*>& rows() const { return rows_; }
    DeckSecondaryButton& saveButton() const { return *save_; }
    // Whether the engine last heard of sends the sound away.
    bool remote() const { return remote_; }

private:
    StudioCaptionsCard(StudioModel& model, std::function<void(const QUrl&)> onSRT, Remote remote, DeckBadge* badge,
                       QWidget* parent);
    void follow();
    void followRows();
    void askRemote();
    void saveSRT();

    StudioModel& model_;
    std::function<void(const QUrl&)> onSRT_;
    Remote askRemote_;
    bool remote_ = false;
    DeckBadge* badge_;
    DeckProgressCard* progress_;
    QWidget* introPart_;
    ThemeText* intro_;
    DeckSecondaryButton* make_;
    ThemeText* noSound_;
    QWidget* errorLine_;
    ThemeText* error_;
    QWidget* linesPart_;
    DeckSwitchRow* show_;
    QWidget* placeRow_;
    DeckMenu* place_;
    StudioSlider* size_;
    QWidget* list_;
    QList<StudioCaptionRow*> rows_;
    DeckSecondaryButton* save_;
};

} // namespace tarnwick
