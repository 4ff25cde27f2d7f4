#pragma once

#include "media/convert/ConversionJob.h"
#include "ui/media/convert/ConvertColumnParts.h"
#include "ui/media/convert/ConvertSourceHeader.h"

#include <QPointer>
#include <QWidget>

#include <optional>
#include <utility>

class QVBoxLayout;

namespace tarnwick {

class ConvertConversionCard;
class ConvertFileFacts;
class ConvertSheetModel;
class DeckProblems;
class Disclosure;
class PillSwitch;
class SwitchRow;
class ToolHero;

// The view's own state that outlives a redraw but not the view.
struct ConvertViewState {
    bool showFiles = false;
    bool afterOpen = false;
};

// The convert view's areas, top to bottom: the hero ("CONVERSION / 007",
// the state word, "Change the format."), the group switch (two groups or
// more), the conversion card, the source header, the problems of a
// finished run, a divider, the output block, the destination card, the
// "Combine into one PDF" switch (pictures only) and "More options" with
// "Move originals to Trash".
//
// Contract:
// - Follows the model and its job: the state word counts up during a run;
//   the group switch and the three switches are locked while it runs; the
//   problems card shows after a run with failures and goes once the next
//   one starts.
// - 13 points between areas when compact, else 18 (flags through the view
//   environment); the parts are made again when the flags change.
// Main thread.
class ConvertContentColumn : public QWidget {
    Q_OBJECT
public:
    ConvertContentColumn(ConvertSheetModel& model, const ConvertFileFacts& facts, ConvertViewState& state,
                         ConvertColumnParts parts, ConvertSourceHeader::Offer offer,
                         ConvertSourceHeader::Take take, QWidget* parent = nullptr);

    void refresh();

    ToolHero& hero() const { return *hero_; }
    PillSwitch& groupSwitch() const { return *groupSwitch_; }
    ConvertConversionCard& card() const { return *card_; }
    ConvertSourceHeader& sourceHeader() const { return *header_; }
    DeckProblems* problems() const;
    QWidget* outputControls() const { return outputControls_; }
    QWidget* destinationCard() const { return destination_; }
    SwitchRow& combineSwitch() const { return *combine_; }
    Disclosure& moreOptions() const { return *more_; }
    // The trash switch; none while "More options" is closed.
    SwitchRow* trashSwitch() const;

private:
    void makeParts();
    void followFlags();

    ConvertSheetModel& model_;
    const ConvertFileFacts& facts_;
    ConvertViewState& state_;
    ConvertColumnParts parts_;
    QVBoxLayout* column_;
    ToolHero* hero_;
    PillSwitch* groupSwitch_;
    ConvertConversionCard* card_;
    ConvertSourceHeader* header_;
    QVBoxLayout* problemsPlace_;
    QPointer<DeckProblems> problems_;
    QList<ConversionJob::Failure> shownFailures_;
    QVBoxLayout* outputPlace_;
    QPointer<QWidget> outputControls_;
    QVBoxLayout* destinationPlace_;
    QPointer<QWidget> destination_;
    SwitchRow* combine_;
    Disclosure* more_;
    std::optional<std::pair<bool, bool>> madeWithFlags_;
};

} // namespace tarnwick
