#pragma once

#include "ui/upscale/UpscaleDestinationCard.h"

#include <QString>
#include <QWidget>

namespace tarnwick {

class DeckCard;
class DeckHeader;
class DeckProblems;
class DeckProblemsSlot;
class ThemeText;
class ToolDeckScaffold;
class UpscaleDeckFooter;
class UpscaleModeCard;
class UpscaleOutputCard;
class UpscaleSheetState;
class UpscaleSourceCard;

// The upscale tool in a tool tab: its deck page over the sheet's state. The
// head shows UPSCALING (in the signal orange) while the job runs, then
// "1 FAILED" or DONE; under it the source card, the problems of the last
// run (8 at most, hidden while running), the output card, the mode card,
// "Save destination", the privacy row "On this computer · No uploads", and
// the footer.
//
// Contract: redraws what the sheet and its job say at each follow(), the
// running picture's share at each progressed(); Tab and Shift+Tab go round
// the page's own controls and never leave it. Main thread; the sheet
// outlives it.
class UpscaleDeckPage : public QWidget {
    Q_OBJECT
public:
    static constexpr double kSpacing = 22;
    static constexpr double kCompactSpacing = 16;
    static constexpr int kProblemRows = 8;

    UpscaleDeckPage(UpscaleSheetState& sheet, DeckHeader* header, UpscaleDestinationCard::ChooseFolder choose = {},
                    QWidget* parent = nullptr);

    void follow();
    void progressed();

    ToolDeckScaffold& deck() const { return *deck_; }
    UpscaleSourceCard& sourceCard() const { return *source_; }
    DeckProblems* problems() const;
    UpscaleOutputCard& outputCard() const { return *output_; }
    UpscaleModeCard& modeCard() const { return *mode_; }
    UpscaleDestinationCard& destination() const { return *destination_; }
    DeckCard& destinationCard() const { return *destinationCard_; }
    ThemeText& privacy() const { return *privacy_; }
    UpscaleDeckFooter& footer() const { return *footer_; }
    bool fullName() const { return fullName_; }
    bool showFiles() const { return showFiles_; }

protected:
    bool focusNextPrevChild(bool next) override;

private:
    // The open states of the full name and of the file list, first: the
    // cards read them as they are made.
    bool fullName_ = false;
    bool showFiles_ = false;
    UpscaleSheetState& sheet_;
    ToolDeckScaffold* deck_;
    UpscaleSourceCard* source_;
    DeckProblemsSlot* problems_;
    UpscaleOutputCard* output_;
    UpscaleModeCard* mode_;
    UpscaleDestinationCard* destination_;
    DeckCard* destinationCard_;
    ThemeText* privacy_;
    UpscaleDeckFooter* footer_;
};

} // namespace tarnwick
