#pragma once

#include "search/history/SearchHistory.h"

#include <QList>
#include <QStringList>
#include <QWidget>

namespace tarnwick {

class MenuModel;
class SearchChip;
class VisualSearchState;

// The recent searches under the tab form's query card: one chip per
// SearchHistory chip of the stored history and the examples, wrapping
// (FlowLayout, spacing 10). Clicking a chip puts its text in the words and
// runs it; a right-click opens a themed menu of "Remove from History" (a
// history chip only) and "Clear Search History" (while the history the
// row was built from is not empty). The row is rebuilt whenever the
// stored history changes. Main thread.
class HistoryChips : public QWidget {
    Q_OBJECT
public:
    explicit HistoryChips(VisualSearchState& state, QWidget* parent = nullptr);

    // Fills a chip's menu from the history the row was built from.
    static void fillMenu(MenuModel& menu, VisualSearchState& state, const SearchHistory::Chip& chip,
                         const QStringList& history);

    const QList<SearchHistory::Chip>& chips() const { return chips_; }
    QList<SearchChip*> buttons() const;

private:
    void rebuild();

    VisualSearchState& state_;
    QStringList history_;
    QList<SearchHistory::Chip> chips_;
};

} // namespace tarnwick
