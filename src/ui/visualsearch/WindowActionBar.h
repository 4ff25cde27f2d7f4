#pragma once

#include <QWidget>

class QAbstractButton;

namespace tarnwick {

class ProgressTrack;
class ThemeText;
class VisualSearchState;

// The window form's bottom row: while the shared indexing job runs, its
// progress (160 wide), "Indexing NAME…" and "Stop"; after it, its summary;
// then "Close" and "Search", enabled while the state can search —
// also while a search runs, so pressing it again starts a newer one.
// Main thread.
class WindowActionBar : public QWidget {
    Q_OBJECT
public:
    WindowActionBar(VisualSearchState& state, std::function<void()> close, QWidget* parent = nullptr);

    ProgressTrack& progress() const { return *progress_; }
    ThemeText& jobText() const { return *jobText_; }
    QAbstractButton& stopButton() const { return *stop_; }
    QAbstractButton& closeButton() const { return *close_; }
    QAbstractButton& searchButton() const { return *search_; }

private:
    void refresh();

    VisualSearchState& state_;
    ProgressTrack* progress_;
    ThemeText* jobText_;
    QAbstractButton* stop_;
    QAbstractButton* close_;
    QAbstractButton* search_;
};

} // namespace tarnwick
