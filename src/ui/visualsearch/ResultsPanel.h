#pragma once

#include <QString>
#include <QWidget>

#include <optional>
#include <utility>

class QStackedLayout;

namespace tarnwick {

class IndexFigures;
class ResultGrid;
class ThemeText;
class VisualSearchState;

// The window form's results: on the pane colour in a rounded rectangle
// with a stroked edge, the line "Checking the closest matches pixel by
// pixel…" while a picture search verifies, over the result grid; without
// results the empty state: a small progress indicator alone while a search
// runs, else with files indexed the explanation of a words search that
// found nothing (or nothing), else the invitation to index a folder.
//
// Contract: it shows what the state and the figures hold and holds
// nothing itself; it follows the state's changes and the figures' count.
// Main thread.
class ResultsPanel : public QWidget {
    Q_OBJECT
public:
    using Explanation = std::pair<QString, QString>;

    ResultsPanel(VisualSearchState& state, IndexFigures& figures, ResultGrid* grid, QWidget* parent = nullptr);

    // Why the last words search found nothing: only with no results, no
    // search running, no picture, no Find Similar file, and the field's
    // words (trimmed) still those searched; none otherwise.
    static std::optional<Explanation> noResultsHint(const VisualSearchState& state);

    ResultGrid* grid() const { return grid_; }
    bool showsResults() const;
    QWidget& verificationLine() const { return *verification_; }
    QWidget& progress() const { return *progress_; }
    // The empty state's text; empty while it says nothing.
    ThemeText& emptyText() const { return *emptyText_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void render();

    VisualSearchState& state_;
    IndexFigures& figures_;
    ResultGrid* grid_;
    QStackedLayout* pages_;
    QWidget* results_;
    QWidget* empty_;
    QWidget* verification_;
    QWidget* progress_;
    ThemeText* emptyText_;
};

} // namespace tarnwick
