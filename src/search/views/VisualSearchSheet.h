#pragma once

#include "search/views/VisualSearchState.h"

#include <QPointer>
#include <QWidget>

class QScrollArea;
class QVBoxLayout;

namespace tarnwick {

class AppState;
class HistoryChips;
class MediaRow;
class QuerySummary;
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
// Search" and the indexBar slot), the query row (WindowQueryRow), the
// note in the warning colour while there is one, the media row, the
// outOfIndexNotice slot, the "Looking for" line while the query says
// something, the results slot (which takes the rest of the height), the
// semanticStatus slot and the action bar (WindowActionBar: the job, Close
// with Escape, Search).
//
// Tab form (a tool): a scrolled column of the tool tab's header (the
// result count, 0 included; "SEARCHING", or "CHECKING" while a picture
// search checks its candidates, in the signal orange) over the body
// (spacing 18, 14 compact; padded 24 at the sides, 12 compact, and 24
// below): "Describe a scene. Or start with a screenshot.", the query card
// (TabQueryCard), the media row, the outOfIndexNotice slot, then the
// recent-search chips while the view is idle or else the "Looking for"
// line while the query says something, the note with its warning symbol,
// the semanticStatus slot, the scopeCard slot and the results slot; the
// footer slot stays below the scrolled column.
//
// Slots are empty layout positions (slot()) where the views of the index
// bar, the out-of-index notice, the results grid, the semantic status, the
// scope card and the tab footer are placed by their owners; the results
// slot holds a stretch (its view takes that place) so the rows above keep
// their heights.
//
// Lifecycle: each time the view shows, the roots and count are read again;
// the window form takes the state's pending seed of the visual search (a
// seed of another tool stays) and searches its text, and the words field
// takes the focus; the tab form searches its tool's seedQuery when it
// shows and whenever the seed revision changes, clearing it.
// Main thread; the state outlives the view.
class VisualSearchSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 860;
    static constexpr int kHeight = 640;

    enum class Slot { indexBar, outOfIndexNotice, results, semanticStatus, scopeCard, footer };

    // `tool` is the hosting tool tab; none for the sheet over the window.
    // Settings not given are the state's own.
    VisualSearchSheet(AppState& app, ToolTab* tool, VisualSearchState::Services services = {},
                      QWidget* parent = nullptr);
    ~VisualSearchSheet() override;

    bool inTab() const { return !tool_.isNull(); }
    VisualSearchState& state() const { return *state_; }

    // The layout position a later section fills; none for a slot the form
    // has not (the index bar and the results are the window form's and the
    // tab's own differ; the scope card and the footer are the tab's).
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

    AppState& app_;
    QPointer<ToolTab> tool_;
    VisualSearchState* state_;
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
    QPointer<QObject> focusTask_;
};

} // namespace tarnwick
