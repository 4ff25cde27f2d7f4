#pragma once

#include "ui/callnotes/CallNotesPage.h"

#include <QWidget>

#include <memory>

class QAbstractButton;

namespace tarnwick {

class AppState;
class CallNotesFooter;
class CallNotesLanguageRow;
class CallNotesRecordCard;
class CallNotesResults;
class DeckCardBackground;
class DeckProgressCard;
class DeckSourceCard;
class PillSwitch;
class ThemeText;
class ToolDeckScaffold;
class ToolTab;
class ToolTabJob;

// The Call Notes tool: records a call (the microphone, the call audio or
// both) or takes an audio or video file from the sources, and shows the
// notes the job takes of it, as a 720 × 680 sheet or filling a tool tab.
//
// Contract:
// - Rows, top to bottom, each only while it applies: the mode switch
//   ("This file" / "Record a call", when a file was picked and no
//   recording exists, disabled while busy and gone while only the recorder
//   works); the file's card or the "Record" card; the recorded file; the
//   problem line; the language row; the progress card while the job works;
//   the failure line; the notes and the transcript row; the privacy line.
// - The head reads SAVING, RECORDING, LISTENING, READING, NOTES READY or
//   FAILED; the footer is CallNotesFooter's.
// - In a tool tab the tab is busy while the page is, and the tab's stop
//   ends the job and discards a recording under way. Closing the sheet
//   does the same (the page goes with it).
// Main thread; the state outlives the view.
class CallNotesSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 720;
    static constexpr int kHeight = 680;

    CallNotesSheet(AppState& app, ToolTab* tool, CallNotesPage::Services services = CallNotesPage::Services::standard(),
                   QWidget* parent = nullptr);
    ~CallNotesSheet() override;

    CallNotesPage& page() const { return *page_; }
    ToolDeckScaffold& scaffold() const { return *scaffold_; }
    PillSwitch& modeSwitch() const { return *modeSwitch_; }
    DeckSourceCard* sourceCard() const { return sourceCard_; }
    CallNotesRecordCard& recordCard() const { return *recordCard_; }
    DeckCardBackground& recordedRow() const { return *recordedRow_; }
    ThemeText& recordedName() const { return *recordedName_; }
    ThemeText& recordedNote() const { return *recordedNote_; }
    QWidget& problemLine() const { return *problemLine_; }
    ThemeText& problemText() const { return *problemText_; }
    CallNotesLanguageRow& languageRow() const { return *languageRow_; }
    DeckProgressCard& progressCard() const { return *progress_; }
    QWidget& failureLine() const { return *failureLine_; }
    ThemeText& failureText() const { return *failureText_; }
    CallNotesResults& results() const { return *results_; }
    ThemeText& privacyText() const { return *privacyText_; }
    CallNotesFooter& footer() const { return *footer_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CallNotesPage::Host host(AppState& app);
    TabModel* resultTab() const;
    void build();
    void follow();
    void followSource();
    void followRecorded();

    AppState& app_;
    ToolTab* tool_;
    CallNotesPage* page_;
    ToolTabJob* tabJob_;
    ToolDeckScaffold* scaffold_ = nullptr;
    PillSwitch* modeSwitch_ = nullptr;
    QWidget* sourceHolder_ = nullptr;
    DeckSourceCard* sourceCard_ = nullptr;
    std::optional<QUrl> shownSource_;
    CallNotesRecordCard* recordCard_ = nullptr;
    DeckCardBackground* recordedRow_ = nullptr;
    QWidget* recordedTileHolder_ = nullptr;
    std::optional<QUrl> shownRecording_;
    ThemeText* recordedName_ = nullptr;
    ThemeText* recordedNote_ = nullptr;
    QWidget* problemLine_ = nullptr;
    ThemeText* problemText_ = nullptr;
    CallNotesLanguageRow* languageRow_ = nullptr;
    DeckProgressCard* progress_ = nullptr;
    QWidget* failureLine_ = nullptr;
    ThemeText* failureText_ = nullptr;
    CallNotesResults* results_ = nullptr;
    ThemeText* privacyText_ = nullptr;
    std::unique_ptr<CallNotesFooter> footer_;
};

} // namespace tarnwick
