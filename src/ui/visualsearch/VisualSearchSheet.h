#pragma once

#include "ui/visualsearch/IndexCommands.h"
#include "ui/visualsearch/IndexFigures.h"
#include "ui/visualsearch/PictureSearch.h"
#include "ui/visualsearch/ResultThumb.h"
#include "ui/visualsearch/VisualSearchState.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QAbstractButton;
class QScrollArea;
class QVBoxLayout;

namespace tarnwick {

class AppState;
class DeckCard;
class HistoryChips;
class IndexBar;
class IndexScopeLine;
class MediaRow;
class OutOfIndexNotice;
class PasteMonitor;
class QuerySummary;
class ResultActions;
class ResultGrid;
class ResultsPanel;
class SemanticInstaller;
class SemanticStatusLine;
class TabResultsArea;
class TabResultsFooter;
class TabQueryCard;
class ThemeText;
class ToolTab;
class ToolTabHeader;
class WindowActionBar;
class WindowQueryRow;
class WordsField;

// The visual search: find the indexed pictures and videos by a phrase or a
// sample picture. One view in two forms over one VisualSearchState.
//
// Window form (no tool): a column 860 × 640 whatever the window, padded
// 12, spacing 12, on the base colour: the header (the title "Visual
// Search" and the IndexBar in a row, or when that row does not fit the
// bar alone with its count over its controls; "Index in Background"
// closes the sheet),
// the query row (WindowQueryRow), the note in the warning colour while
// there is one, the media row, the outOfIndexNotice slot, the "Looking
// for" line while the query says something, the ResultsPanel around the
// result grid (which takes the rest of the height), the SemanticStatusLine (told whether a picture
// is searched by) and the action bar (WindowActionBar: the job, Close with
// Escape, Search).
//
// Tab form (a tool): a scrolled column of the tool tab's header (the
// result count, 0 included; "SEARCHING", or "CHECKING" while a picture
// search checks its candidates, in the signal orange) over the body
// (spacing 18, 14 compact; padded 24 at the sides, 12 compact, and 24
// below): "Describe a scene. Or start with a screenshot.", the query card
// (TabQueryCard), the media row, the outOfIndexNotice slot, then the
// recent-search chips while the view is idle or else the "Looking for"
// line while the query says something, the note with its warning symbol,
// the SemanticStatusLine only while a picture is set, the index card (a
// DeckCard of the IndexScopeLine, its tile 30 compact, else 36) and the
// TabResultsArea (told of the results, the search, the check and the
// compact layout, the explanation of a words search that found nothing,
// and holding the result grid); the TabResultsFooter stays below the scrolled column,
// its Close closing the tab.
//
// Slots are empty layout positions (slot()) where the views of the
// out-of-index notice and the window form's results are placed; the
// results slot holds the ResultsPanel with the stretch, so the rows above
// keep their heights. The cells' actions (ResultActions) dismiss the view
// as its Close does.
//
// The index: one IndexFigures (the only holder of the indexed folders,
// their file count and the model's figures) and one IndexCommands per
// sheet. The figures are read again each time the view shows, when the
// indexing job stops running and when the model's installer finds it
// installed or gone; the commands read the roots again after their own
// changes.
//
// Lifecycle: the window form takes the state's pending seed of the visual
// search (a seed of another tool stays) and searches its text, and the
// words field takes the focus; the tab form searches its tool's seedQuery
// when it shows and whenever the seed revision changes, clearing it.
// Main thread; the state outlives the view.
class VisualSearchSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 860;
    static constexpr int kHeight = 640;

    enum class Slot { outOfIndexNotice, results };

    // What the sheet works with; the defaults are the program's own. The
    // figures and the commands read the state's index and job unless given
    // their own; settings not given are the application state's.
    struct Services {
        VisualSearchState::Services state;
        IndexFigures::Services figures;
        IndexCommands::Services commands;
        // None: the installer of the model chosen in the settings.
        SemanticInstaller* installer = nullptr;
        PictureSearch::Services picture;
        // What the result thumbnails read with.
        ResultThumb::Services thumbs;
    };

    // `tool` is the hosting tool tab; none for the sheet over the window.
    VisualSearchSheet(AppState& app, ToolTab* tool, QWidget* parent = nullptr);
    VisualSearchSheet(AppState& app, ToolTab* tool, Services services, QWidget* parent = nullptr);
    ~VisualSearchSheet() override;

    bool inTab() const { return !tool_.isNull(); }
    VisualSearchState& state() const { return *state_; }

    // The layout position a later section fills; none for a slot the form
    // has not (the results slot is the window form's).
    QVBoxLayout* slot(Slot which) const;

    void takePendingSeed();
    void seedFromTool();
    void close();

    WordsField& words() const;
    // The form's pieces; none in the other form.
    WindowQueryRow* queryRow() const { return queryRow_; }
    WindowActionBar* actionBar() const { return actionBar_; }
    TabQueryCard* queryCard() const { return queryCard_; }
    ToolTabHeader* header() const { return header_; }
    HistoryChips* historyChips() const { return history_; }
    MediaRow& mediaRow() const { return *media_; }
    QuerySummary& summary() const { return *summary_; }
    ThemeText& note() const { return *note_; }
    QWidget& noteRow() const { return *noteRow_; }
    double paneWidth() const { return paneWidth_; }
    IndexFigures& figures() const { return *figures_; }
    IndexCommands& commands() const { return *commands_; }
    SemanticInstaller& installer() const { return *installer_; }
    SemanticStatusLine& statusLine() const { return *status_; }
    // The window form's; none in the tab form. The title shows only while
    // it fits in one row with the bar; else the bar stacks its count over
    // its controls.
    IndexBar* indexBar() const { return indexBar_; }
    ThemeText* title() const { return title_; }
    // The tab form's; none in the window form. The status line sits in the
    // holder the tab form shows only while a picture is set.
    QWidget* statusHolder() const { return statusHolder_; }
    DeckCard* scopeCard() const { return scopeCard_; }
    IndexScopeLine* scopeLine() const { return scopeLine_; }
    TabResultsArea* resultsArea() const { return resultsArea_; }
    TabResultsFooter* footer() const { return footer_; }
    // The search by picture: its runs, Ctrl+V in the words, the choose
    // button in the query row or card, and the out-of-index notice in its
    // slot.
    PictureSearch& pictureSearch() const { return *pictureSearch_; }
    OutOfIndexNotice& outOfIndexNotice() const { return *outOfIndex_; }
    QAbstractButton& pictureButton() const { return *pictureButton_; }
    // The result grid of either form, and what its cells do; the window
    // form's results panel around the grid (none in the tab form).
    ResultGrid& resultGrid() const { return *grid_; }
    ResultActions& resultActions() const { return *actions_; }
    ResultsPanel* resultsPanel() const { return resultsPanel_; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildWindow();
    void buildTab();
    QVBoxLayout* newSlot(Slot which, QVBoxLayout& into, int stretch = 0);
    void refresh();
    void applyCompact();
    void refreshFigures();
    void arrangeHeader();
    void buildPictureSearch(PictureSearch::Services services);

    AppState& app_;
    QPointer<ToolTab> tool_;
    VisualSearchState* state_ = nullptr;
    double paneWidth_ = 800;
    std::map<Slot, QVBoxLayout*> slots_;
    WindowQueryRow* queryRow_ = nullptr;
    WindowActionBar* actionBar_ = nullptr;
    TabQueryCard* queryCard_ = nullptr;
    ToolTabHeader* header_ = nullptr;
    HistoryChips* history_ = nullptr;
    MediaRow* media_ = nullptr;
    QuerySummary* summary_ = nullptr;
    QWidget* noteRow_ = nullptr;
    ThemeText* note_ = nullptr;
    QWidget* body_ = nullptr;
    SemanticInstaller* installer_ = nullptr;
    IndexFigures* figures_ = nullptr;
    IndexCommands* commands_ = nullptr;
    SemanticStatusLine* status_ = nullptr;
    IndexBar* indexBar_ = nullptr;
    ThemeText* title_ = nullptr;
    QWidget* statusHolder_ = nullptr;
    DeckCard* scopeCard_ = nullptr;
    IndexScopeLine* scopeLine_ = nullptr;
    TabResultsArea* resultsArea_ = nullptr;
    TabResultsFooter* footer_ = nullptr;
    PictureSearch* pictureSearch_ = nullptr;
    PasteMonitor* paste_ = nullptr;
    OutOfIndexNotice* outOfIndex_ = nullptr;
    QAbstractButton* pictureButton_ = nullptr;
    std::unique_ptr<ResultActions> actions_;
    ResultGrid* grid_ = nullptr;
    ResultsPanel* resultsPanel_ = nullptr;
    bool jobRunning_ = false;
    bool installed_ = false;
    QPointer<QObject> focusTask_;
};

} // namespace tarnwick
