#pragma once

#include "media/compress/CompressSheetModel.h"
#include "ui/compress/CompressDestinationCard.h"

#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

namespace tarnwick {

class AppState;
class CompressFileCard;
class CompressOptionsSection;
class CompressRunFooter;
class CompressTargetCard;
class DeckCard;
class DeckExpandRow;
class DeckHeader;
class DeckProblems;
class DeckProblemsSlot;
class PillSwitch;
class ThemeText;
class ToolDeckScaffold;
class ToolTab;

// The "Reduce File Size" tool in a tool tab: its deck page over the sheet's
// state. The head shows REDUCING (in the signal orange) while the job runs,
// then "1 FAILED" or DONE; under it the group switch (two groups or more),
// the file card, the problems of the last run (8 rows at most, hidden while
// running), the target card, the group's options, "Save destination", "How
// the target works", and the footer.
//
// Contract: the sources are sorted when the page is first shown; the page
// redraws what the sheet and its job say whenever they change; when it
// goes, no estimate lands any more and the preview keeps no pictures, but
// a run goes on. Main thread.
class CompressDeck : public QWidget {
    Q_OBJECT
public:
    static constexpr double kSpacing = 22;
    static constexpr double kCompactSpacing = 16;
    static constexpr int kProblemRows = 8;

    CompressDeck(CompressSheet::Host host, CompressSheet::Services services, DeckHeader* header,
                 CompressDestinationCard::ChooseFolder choose = {}, QWidget* parent = nullptr);
    ~CompressDeck() override;

    // The page of a compress tool tab of `app`, with the tab's header, the
    // application's settings and journal.
    static CompressDeck* forTool(AppState& app, ToolTab& tool);

    // "REDUCING", "%lld FAILED" or "DONE", localised; none before a run.
    static std::optional<QString> deckState(const CompressionJob& job);
    // The sentence of "How the target works" for the group and settings.
    static QString methodExplanation(CompressSheet::Group group, bool lockResolution,
                                     Compressor::ImageMethod method);
    // "Images · 12".
    static QString groupSwitchTitle(CompressSheet::Group group, qsizetype count);

    CompressSheetModel& sheet() const { return *sheet_; }
    ToolDeckScaffold& deck() const { return *deck_; }
    PillSwitch& groupSwitch() const { return *groups_; }
    CompressFileCard& fileCard() const { return *fileCard_; }
    DeckProblems* problems() const;
    CompressTargetCard& targetCard() const { return *target_; }
    CompressOptionsSection& options() const { return *options_; }
    CompressDestinationCard& destination() const { return *destination_; }
    DeckCard& destinationCard() const { return *destinationCard_; }
    DeckExpandRow& howRow() const { return *how_; }
    ThemeText& howText() const { return *howText_; }
    CompressRunFooter& footer() const { return *footer_; }
    bool showFiles() const { return showFiles_; }
    bool showHow() const { return showHow_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void follow();
    void followProgress();

    // The open states of the file list and of the explanation, first: the
    // cards read them as they are made.
    bool showFiles_ = false;
    bool showHow_ = false;
    std::unique_ptr<CompressSheetModel> sheet_;
    ToolDeckScaffold* deck_;
    PillSwitch* groups_;
    QList<CompressSheet::Group> shownGroups_;
    CompressFileCard* fileCard_;
    DeckProblemsSlot* problems_;
    CompressTargetCard* target_;
    CompressOptionsSection* options_;
    CompressDestinationCard* destination_;
    DeckCard* destinationCard_;
    ThemeText* howText_;
    DeckExpandRow* how_;
    CompressRunFooter* footer_;
};

} // namespace tarnwick
