#pragma once

#include <QObject>

namespace tarnwick {

class AppState;
class PaneModel;

// The clipboard commands on the active pane's active tab.
//
// The application state owns one for its whole life and hands it out as
// clipboard(). Main thread.
class ClipboardCommands : public QObject {
    Q_OBJECT
public:
    explicit ClipboardCommands(AppState& state, QObject* parent = nullptr);

    // Clipboard commands, on the active pane's active tab.
    //
    // Copy: the hovered pocket (copyPocket), else the selection through
    // copyToPasteboard.
    void copySelection();
    // Cut: the selection onto the clipboard, marked as cut unless an item
    // lies inside an archive or behind a saved server (then it is a Copy).
    // Nothing selected: a beep.
    void cutSelection();
    // Paste (move off) and Move Items Here (move on): into the hovered
    // pocket; else to a pasted location; else the clipboard's files through
    // transfer (a cut moves them, unless all already lie in the folder:
    // then a beep and the mark stays), else its picture as "Image <stamp>.png"
    // or its text as a note, made under a free name and selected. No folder
    // to paste into, or nothing that makes a file: a beep.
    void paste(bool move);
    // Goes to the place the clipboard's copied paths name, with history, and
    // selects the named items once listed; false when they name none.
    bool pasteLocation();
    // Puts the pocket's items on the clipboard as files, with the text of
    // its small text files (under 2,000,000 bytes, UTF-8 else Latin-1)
    // joined by an empty line. An empty pocket beeps; an index outside the
    // pockets does nothing.
    void copyPocket(int pocket);
    // New Tab of the pane, with the clipboard's change count and pasted
    // location (PaneModel::newTab).
    void newTab(PaneModel& pane);

private:
    AppState& state_;

};

} // namespace tarnwick
