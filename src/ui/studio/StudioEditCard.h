#pragma once

#include "capture/studio/TimeSpan.h"
#include "ui/deck/DeckCard.h"

#include <QList>

namespace tarnwick {

class DeckBadge;
class DeckSecondaryButton;
class FlowButtons;
class PlainTextButton;
class StudioEditRow;
class StudioModel;
class ThemeText;

// The studio's "Cuts and speed" card: marks a stretch at the playhead,
// cuts it out or plays it at another rate, speeds up the pauses of the
// speech, and lists every cut and speed change with a button that undoes
// it. Its badge compares the edited length with the recording's.
//
// Contract (main thread; the model outlives the card):
// - "Mark start" ("Move start here" once a start is marked) marks the
//   start at the playhead and drops the end; "Mark end", enabled only with
//   a start, marks the end; "Clear", shown only with a start, drops both.
// - Without a marked stretch (StudioModel::selection) the hint shows;
//   with one, "Marked a–b" over the buttons "Cut out" and the rates ×0.5
//   slower, ×1.5, ×2, ×4, ×8 faster and "Normal speed" (rate 1), each
//   handed to the model, which drops the marks. While only the start is
//   marked the stretch follows the playhead.
// - "Speed up pauses ×4" shows only while the recording has captions.
// - Below, the cuts then the speed changes, each list sorted by start for
//   the eye (the style keeps its own order); undoing a row removes every
//   equal span.
// - The card follows the model's marks, playhead, captions, project and
//   style.
class StudioEditCard : public DeckCard {
    Q_OBJECT
public:
    // The rates offered for a marked stretch, in their order; 1 is
    // "Normal speed".
    static constexpr double kRates[] = {0.5, 1.5, 2, 4, 8, 1};

    explicit StudioEditCard(StudioModel& model, QWidget* parent = nullptr);

    DeckBadge& badge() const { return *badge_; }
    DeckSecondaryButton& markStartButton() const { return *markStart_; }
    DeckSecondaryButton& markEndButton() const { return *markEnd_; }
    PlainTextButton& clearButton() const { return *clear_; }
    ThemeText& hint() const { return *hint_; }
    // The marked text and the buttons under it.
    QWidget& markedPart() const { return *marked_; }
    ThemeText& markedText() const { return *markedText_; }
    FlowButtons& actions() const { return *actions_; }
    DeckSecondaryButton& pausesButton() const { return *pauses_; }
    // The rows of the cuts, then of the speed changes, as shown.
    const QList<StudioEditRow*>& rows() const { return rows_; }

private:
    StudioEditCard(StudioModel& model, DeckBadge* badge, QWidget* parent);
    void followMarks();
    void followStyle();

    StudioModel& model_;
    DeckBadge* badge_;
    DeckSecondaryButton* markStart_;
    DeckSecondaryButton* markEnd_;
    PlainTextButton* clear_;
    ThemeText* hint_;
    QWidget* marked_;
    ThemeText* markedText_;
    FlowButtons* actions_;
    DeckSecondaryButton* pauses_;
    QWidget* list_;
    QList<StudioEditRow*> rows_;
    QList<TimeSpan> shownCuts_;
    QList<SpeedSpan> shownSpeeds_;
};

} // namespace tarnwick
