#pragma once

#include "checks/preflight/PreflightFileCheck.h"
#include "checks/specs/SpecCheckRun.h"
#include "ui/deck/DeckHead.h"
#include "ui/preflight/PreflightReportExport.h"

#include <QCoro/QCoroTask>

#include <QPointer>
#include <QWidget>

#include <array>
#include <memory>

class QAction;
class QScrollArea;
class QVBoxLayout;

namespace tarnwick {

class AppState;
class DeckMainButton;
class PillSwitch;
class PreflightProfileCard;
class PreflightReportButton;
class PreflightResultArea;
class PreflightSheetState;
class PreflightSummaryCard;
class SheetButton;
class SpecSheetPanel;
class ToolDeckScaffold;
class ToolTab;
class ToolTabJob;

// The preflight tool over one PreflightSheetState: in a tool tab (the tab
// header with the state word, the page tracking its width, the footer
// over its bottom) or as the window's sheet (760 wide on the base colour,
// a 620-high scrolling column padded 20, the footer below it).
//
// Content: the mode switch ("Files", "Folder vs spec sheet"), then in files
// mode the summary card, the profile card, the file rows (a list of two or
// more that picks the shown file, a lone file's row, or none) and the
// result area; in the folder-against-sheet mode the spec sheet panel
// (SpecSheetPanel), whose sheet chooser is the files chooser and whose
// folder chooser the application's prompter. Footer: the Report menu (Copy Report, Save Report…; only
// with results), Stop while busy, Close in the sheet only, and Check
// ("Check again" once there are results), each a QAction of the sheet.
//
// Contract:
// - The first showing prepares the state (the tool's files, the active
//   tab's folder). In a tool tab the tab is busy while the state is, and
//   the tab's stop stops it; the view never closes itself.
// - The mode switch and its actions stand still while busy; Check is
//   possible while not busy and the state can run.
// - Copy puts the report text (PreflightSheetTexts::reportText) on the
//   clipboard. Save asks for a file (the suggested name, the first
//   source's folder), writes the text as it is then off the window, tells
//   a failed write in a notice naming the file and the reason, and lists
//   the active pane's tab again either way.
// - The profiles folder button writes the missing built-ins off the
//   window; when the folder cannot be made the sheet stays and says why
//   under the profile card; when only a file cannot be written a notice
//   names it. Then the sheet is dismissed and the active pane's tab shows
//   the folder.
// Main thread; the state of the application outlives it.
class PreflightSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSheetWidth = 760;
    static constexpr int kScrollHeight = 620;

    // `steps` read the files, `specSteps` those of the spec check (a test
    // wraps them).
    PreflightSheet(AppState& app, ToolTab* tool,
                   PreflightFileCheck::Steps steps = PreflightFileCheck::Steps::real(),
                   SpecCheck::Steps specSteps = SpecCheck::Steps::real(), QWidget* parent = nullptr);
    ~PreflightSheet() override;

    // The tool tab header's state word and its colour.
    static DeckHead headOf(const PreflightSheetState& state);

    PreflightSheetState& state() const { return *state_; }
    bool inTab() const { return tool_ != nullptr; }
    // The tab's page; none as a sheet.
    ToolDeckScaffold* scaffold() const { return scaffold_; }
    // The sheet's scrolling column; none in a tab.
    QScrollArea* scrollArea() const { return scroll_; }
    PillSwitch& modeSwitch() const { return *modeSwitch_; }
    QWidget& filesContent() const { return *files_; }
    PreflightSummaryCard& summaryCard() const { return *summary_; }
    PreflightProfileCard& profileCard() const { return *profile_; }
    QWidget& fileList() const { return *fileList_; }
    PreflightResultArea& resultArea() const { return *results_; }
    SpecSheetPanel& specPanel() const { return *specPanel_; }
    QAction& checkAction() const { return *checkAction_; }
    QAction& stopAction() const { return *stopAction_; }
    QAction& closeAction() const { return *closeAction_; }
    QAction& modeAction(int mode) const { return *modeActions_.at(mode); }
    DeckMainButton& checkButton() const { return *checkButton_; }
    SheetButton& stopButton() const { return *stopButton_; }
    // None in a tool tab.
    SheetButton* closeButton() const { return closeButton_; }
    PreflightReportButton& reportButton() const { return *reportButton_; }

    // What Save asks with (the real panel unless a test says).
    void setSavePanel(PreflightReportExport::SaveAsk ask) { savePanel_ = std::move(ask); }
    QString reportText() const;
    void copyReport() const;
    QCoro::Task<> saveReport();
    QCoro::Task<> openProfilesFolder();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* buildContent();
    QWidget* buildFooter();
    void makeActions();
    void rebuildFileList();
    void follow();
    void followHead();
    void relayout();

    AppState& app_;
    QPointer<ToolTab> tool_;
    std::unique_ptr<PreflightSheetState> state_;
    ToolTabJob* tabJob_;
    ToolDeckScaffold* scaffold_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QVBoxLayout* contentColumn_ = nullptr;
    QVBoxLayout* filesColumn_ = nullptr;
    PillSwitch* modeSwitch_ = nullptr;
    QWidget* files_ = nullptr;
    PreflightSummaryCard* summary_ = nullptr;
    PreflightProfileCard* profile_ = nullptr;
    QWidget* fileList_ = nullptr;
    PreflightResultArea* results_ = nullptr;
    SpecSheetPanel* specPanel_ = nullptr;
    QAction* checkAction_ = nullptr;
    QAction* stopAction_ = nullptr;
    QAction* closeAction_ = nullptr;
    std::array<QAction*, 2> modeActions_{};
    DeckMainButton* checkButton_ = nullptr;
    SheetButton* stopButton_ = nullptr;
    SheetButton* closeButton_ = nullptr;
    PreflightReportButton* reportButton_ = nullptr;
    PreflightReportExport::SaveAsk savePanel_;
};

} // namespace tarnwick
