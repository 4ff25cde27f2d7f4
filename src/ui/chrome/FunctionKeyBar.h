#pragma once

#include "ui/commands/CommandTable.h"

#include <QAbstractButton>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

namespace tarnwick {

class AppState;
class TabModel;

// The strip of six key caps along the bottom of the main window, one per
// function key: F3 View, F4 Edit, F5 Copy, F6 Move, F7 New Folder, F8 Delete.
// A click on a cap runs the key's command (the command table's action) on
// the active pane's selection.
//
// Contract:
// - A cap is dimmed and takes no clicks while its command has nothing to act
//   on in the active pane's active tab: F3 wants selected rows, F4 a selected
//   file or package, F5, F6 and F8 selected URLs; F7 always works. The caps
//   follow the active side, the active tab and its selection and rows at
//   once, and the theme.
// - The caps share the width equally and never take the keyboard focus, so
//   a click leaves it on the list.
// - Main thread only; the state and the table outlive the bar.
class FunctionKeyBar : public QWidget {
    Q_OBJECT
public:
    // One cap: the key's name (also its identity), the command's short
    // title (a localisation key), the command it runs and when it can run.
    struct Key {
        QString id;
        QString title;
        CommandTable::Command command;
        std::function<bool(const AppState&)> enabled;
    };
    // The six keys, in their order on the bar.
    static const QList<Key>& keys();

    FunctionKeyBar(AppState& app, CommandTable& commands, QWidget* parent = nullptr);
    ~FunctionKeyBar() override;

    // The caps, in the order of keys().
    const QList<QAbstractButton*>& caps() const { return caps_; }

    // The active pane's list in `window` (none: the application's active
    // window) gets the keyboard focus. True when it has it now, also when it
    // had it already. A pane that shows no table list (the icon grid, a
    // page, a tool) is asked through AppNotifier::fileGridViewFocusRequest
    // to take the focus itself, and the answer is false. A pane is found by
    // its PaneMarker; a window without one for the active side takes the
    // list at the active side's place among the visible sides, counting
    // lists from the left. Lists and markers that are hidden, or slid off
    // the window's left edge (their right edge 5000 points left of it), do
    // not count.
    static bool focusActivePane(AppState& app, QWidget* window);
    // Whether the widget or one inside it is a pane marker or a table with a
    // header that is shown and not slid off the window: the window that
    // holds the panes has one.
    static bool hasVisiblePane(const QWidget& view);
    // Whether the widget's right edge lies 5000 points or more left of its
    // window's left edge.
    static bool isOffScreen(const QWidget& view);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void watchActiveTab();
    void refresh();

    AppState& app_;
    CommandTable& commands_;
    QList<QAbstractButton*> caps_;
    QPointer<TabModel> watchedTab_;
    QList<QMetaObject::Connection> tabWatch_;
};

} // namespace tarnwick
