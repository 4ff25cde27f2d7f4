#pragma once

#include "search/query/VisualQuery.h"

#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>

namespace tarnwick {

class AppState;
class IndexFigures;
class MenuModel;
class ToolTab;
class VisualSearchState;

// What a result of the visual search does besides showing itself: a
// double-click opens it (a video in the moment player at the matched
// moment, a picture revealed in a pane), its context menu plays, reveals,
// quick-looks or searches for similar colours or similar files.
//
// Contract:
// - `open` of a video opens the moment player at the match's time (the
//   start without one) and leaves the view open; of a picture it reveals.
// - `revealInPane` first dismisses the view, then the current tab (the
//   tool's source tab while that is open, else the active pane's active
//   tab, as the index commands take it) navigates to the file's folder,
//   adding to its history, and selects the file once listed. A file that
//   is gone is still asked for; the tab deals with it.
// - The menu, in this order without separators: "Play" (a video without a
//   time) or "Play from m:ss" (a video with one), "Reveal in Pane", "Quick
//   Look", "Find Similar Colours", and "Find Similar" last while the
//   image-text model is ready.
// - `findSimilarColours` searches the names of the first two swatches
//   joined by a space; a result without swatches changes nothing.
// - `state` belongs to the view these actions serve and goes with it: an
//   entry of a menu still open after that does nothing but play or
//   quick-look.
// Main thread.
class ResultActions {
public:
    ResultActions(AppState& app, ToolTab* tool, VisualSearchState& state, IndexFigures& figures,
                  std::function<void()> dismiss);

    void open(const VisualQuery::Match& match);
    void revealInPane(const QUrl& file);
    void findSimilarColours(const VisualQuery::Match& match);
    void fillMenu(MenuModel& menu, const VisualQuery::Match& match);

    // The words Find Similar Colours searches; empty without swatches.
    static QString similarColoursQuery(const VisualAsset& asset);

private:
    AppState& app_;
    QPointer<ToolTab> tool_;
    VisualSearchState& state_;
    IndexFigures& figures_;
    std::function<void()> dismiss_;
};

} // namespace tarnwick
