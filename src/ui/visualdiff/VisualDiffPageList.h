#pragma once

#include "search/visual/VisualDiffRuns.h"

#include <QAbstractListModel>
#include <QStyledItemDelegate>
#include <QWidget>

#include <functional>

class QListView;

namespace tarnwick {

class ThemeText;

// The pages that differ between two PDFs: the summary ("1 of 3 pages
// changed", or "All 5 pages identical" by the first document's count),
// the warning "Page count differs: 3 → 5" in the warning colour when the
// counts differ, and a list on a pane-coloured card with one row per page:
// "Page N" on the left, its items and the Compare page button on the
// right; the button hands the page to `comparePage`.
// Main thread; the state outlives the view.
class VisualDiffPageList : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 36;

    VisualDiffPageList(VisualDiff::SheetState& state, std::function<void(qint64)> comparePage,
                       QWidget* parent = nullptr);

    ThemeText& summary() const { return *summary_; }
    ThemeText& warning() const { return *warning_; }
    QListView& list() const { return *list_; }
    // Where row `row`'s Compare page button is drawn, in the list's
    // viewport.
    QRect buttonRect(int row) const;

    static QString summaryText(const QList<VisualDiff::PageDiff>& pages, std::pair<qint64, qint64> counts);
    // The dim items of a row, right to left of "Page N": "12.3% pixels"
    // (one decimal, not translated), then "· 2 text lines" when there are.
    static QStringList items(const VisualDiff::PageDiff& page);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    class Model;
    class Delegate;

    void follow();

    VisualDiff::SheetState& state_;
    ThemeText* summary_;
    ThemeText* warning_;
    QListView* list_;
    Model* model_;
    Delegate* delegate_;
};

} // namespace tarnwick
