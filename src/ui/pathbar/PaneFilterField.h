#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QLineEdit;

namespace tarnwick {

class AppState;
class TabModel;

// The plain filter field of a tab: a rounded field that filters the tab's
// listing at every keystroke, with a magnifier, or a clear button while a
// filter is typed, at its trailing end.
//
// Contract:
// - The text is the tab's filter: typing sets it, a change of the tab's
//   filter (or another tab) shows it.
// - Escape empties the filter, gives up the focus and then calls `onExit`,
//   also with an empty filter. The clear button empties the filter and
//   leaves the focus where it is.
// - Coming on screen with `focusOnAppear` it takes the focus (the delayed
//   focus's schedule of tries). A search-focus request of the application
//   state focuses a shown field whose tab is the active tab of the active
//   side's pane, unless the font manager is shown, and selects its text.
// - A click anywhere in the rounded field focuses it; the ring shows only
//   while it has the focus. Main thread.
class PaneFilterField : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 26;

    explicit PaneFilterField(AppState& app, QWidget* parent = nullptr);

    void setTab(TabModel* tab);
    TabModel* tab() const;
    void setFocusOnAppear(bool focus) { focusOnAppear_ = focus; }
    bool focusOnAppear() const { return focusOnAppear_; }
    void setOnExit(std::function<void()> onExit) { onExit_ = std::move(onExit); }

    // Escape's work.
    void exit();

    bool isFocused() const;
    QLineEdit& editor() const { return *editor_; }
    QAbstractButton& clearButton() const { return *clear_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void showFilter();
    void searchFocusRequested();
    void restyle();
    void place();

    AppState& app_;
    QPointer<TabModel> tab_;
    QMetaObject::Connection tabWatch_;
    QLineEdit* editor_;
    QAbstractButton* clear_;
    bool focusOnAppear_ = false;
    std::function<void()> onExit_;
};

} // namespace tarnwick
