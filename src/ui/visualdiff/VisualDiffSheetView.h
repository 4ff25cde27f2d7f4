#pragma once

#include "search/visual/VisualDiffRuns.h"

#include <QCoro/QCoroTask>

#include <QPointer>
#include <QWidget>

#include <memory>

class QAction;
class QGridLayout;
class QStackedWidget;
class QVBoxLayout;

namespace tarnwick {

class AdaptiveChoice;
class AppState;
class DualVideoComparison;
class SheetButton;
class SheetEmptyState;
class ThemeText;
class ToolProgressBar;
class ToolTab;
class VisualDiffChangesPanel;
class VisualDiffPageList;
class VisualDiffSplit;
class VisualDiffVideoPanel;
class VisualDiffVideoView;
class VisualDiffViewer;

// The Visual Diff tool: two pictures, PDFs or videos compared, as a sheet
// over the window (no tool) or in a tool tab. One view over one
// VisualDiff::SheetState, which its runs fill.
//
// Contract:
// - On first appearance it takes its pair: the tab's own
//   (ToolTabContent::comparePair), else the state's comparePair. Without
//   one the error "Select two files (or one in each pane)" stands and
//   nothing runs. With one it is working at once; the first file decides
//   the kind (VisualDiff::kindOf, read beside the main thread) and the run:
//   PDFs, videos (a DualVideoComparison of the pair is made, mode swipe) or
//   pictures.
// - A column, spacing 10: the header (the title "Visual Diff" in a sheet
//   only, the two file names "a  ↔  b" dim and cut in the middle, and the
//   mode picker while VisualDiff::SheetState::showsModes) in a row when it
//   fits the width, else the picker under the names; the main area (the
//   progress bar and "Comparing…" while working, else the error's empty
//   state "Nothing to compare", else the kind's view); the footer (Copy
//   Summary, enabled while there are summary lines, and Close).
// - As a sheet: 980 × 700, padded 12 (8 on top while the modes show), on
//   the base colour; Escape is a shortcut of the Close action. In a tab:
//   no padding, no fixed size, nothing painted; the tab is busy exactly
//   while working (its page closes it on Escape).
// - Closing or deleting the view mid-run is safe: the run holds the state
//   and drops its results when the view is gone. A sheet stops its players
//   when hidden; a tab keeps them.
// Main thread; the application state outlives the view.
class VisualDiffSheetView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 980;
    static constexpr int kHeight = 700;

    // What the main area shows.
    enum class Area { progress, error, image, pdf, video, noVideo };

    VisualDiffSheetView(AppState& app, ToolTab* tool, QWidget* parent = nullptr);
    ~VisualDiffSheetView() override;

    bool inTab() const { return !tool_.isNull(); }
    VisualDiff::SheetState& state() const { return *state_; }
    Area area() const;
    // Whether the header stands in two lines.
    bool headerStacked() const { return stacked_; }

    ThemeText& title() const { return *title_; }
    ThemeText& names() const { return *names_; }
    AdaptiveChoice& modes() const { return *modes_; }
    ToolProgressBar& progressBar() const { return *progress_; }
    SheetEmptyState* emptyState() const { return empty_; }
    DualVideoComparison* video() const { return video_; }
    // The videos' controls and panel; none but for videos.
    VisualDiffVideoView* videoView() const { return videoView_; }
    VisualDiffVideoPanel* videoPanel() const { return videoPanel_; }
    SheetButton& copyButton() const { return *copy_; }
    SheetButton& closeButton() const { return *close_; }
    QAction& closeAction() const { return *closeAction_; }

    // The pictures' viewer and panel, in a row in a sheet or a wide tab,
    // else in a column.
    VisualDiffViewer& viewer() const { return *viewer_; }
    VisualDiffChangesPanel& changes() const { return *changes_; }
    VisualDiffSplit& pictures() const { return *pictures_; }
    VisualDiffPageList& pageList() const { return *pageList_; }

    // Copy Summary: the summary lines on the clipboard.
    void copySummary();
    // Compare page: page `page` of both PDFs as pictures, in the swipe
    // mode; nothing without a pair.
    void comparePage(qint64 page);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void load();
    QCoro::Task<> start(VisualDiff::FilePair pair);
    void follow();
    void arrangeHeader();
    void arrangeForms();

    AppState& app_;
    QPointer<ToolTab> tool_;
    std::shared_ptr<VisualDiff::SheetState> state_;
    QVBoxLayout* column_ = nullptr;
    QWidget* header_ = nullptr;
    QGridLayout* headerGrid_ = nullptr;
    QWidget* titleGroup_ = nullptr;
    ThemeText* title_ = nullptr;
    ThemeText* names_ = nullptr;
    AdaptiveChoice* modes_ = nullptr;
    bool stacked_ = false;
    QStackedWidget* main_ = nullptr;
    ToolProgressBar* progress_ = nullptr;
    QWidget* errorPage_ = nullptr;
    SheetEmptyState* empty_ = nullptr;
    VisualDiffViewer* viewer_ = nullptr;
    VisualDiffChangesPanel* changes_ = nullptr;
    VisualDiffSplit* pictures_ = nullptr;
    VisualDiffPageList* pageList_ = nullptr;
    QWidget* videoPage_ = nullptr;
    DualVideoComparison* video_ = nullptr;
    VisualDiffVideoView* videoView_ = nullptr;
    VisualDiffVideoPanel* videoPanel_ = nullptr;
    VisualDiffSplit* videos_ = nullptr;
    QWidget* noVideoPage_ = nullptr;
    SheetButton* copy_ = nullptr;
    SheetButton* close_ = nullptr;
    QAction* closeAction_ = nullptr;
};

} // namespace tarnwick
