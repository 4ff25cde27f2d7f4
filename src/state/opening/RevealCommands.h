#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

namespace tarnwick {

class AppState;
class PaneModel;
class TabModel;

// Showing items in their real folder: the enclosing folder of a tab's
// items, and files that came from outside a pane.
//
// The application state owns one for its whole life and hands it out as
// revealing(). Main thread.
class RevealCommands : public QObject {
    Q_OBJECT
public:
    explicit RevealCommands(AppState& state, QObject* parent = nullptr);

    // Showing items in their real folder.
    //
    // Show in Enclosing Folder: the tab (found by identity in any of the four
    // panes, shown or not) becomes its pane's shown tab, goes to the folder
    // of the first URL in its display order (Opening::enclosingFolderSelection)
    // with history, loses its filter and selects the URLs of that folder once
    // listed. The active side stays. Tab in no pane, or no URLs: a beep.
    void showInEnclosingFolder(TabModel& tab, const QList<QUrl>& urls);
    // Shows files that came from outside a pane in its active tab: of the
    // file URLs that exist, in order, a lone folder is entered; otherwise the
    // first one's folder is shown, unfiltered, with those of them that lie in
    // it selected. False, with a beep, when none exists.
    bool reveal(const QList<QUrl>& urls, PaneModel& pane);

private:
    AppState& state_;

};

} // namespace tarnwick
