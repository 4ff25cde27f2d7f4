#pragma once

#include "core/files/FileItem.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>
#include <optional>

namespace tarnwick {

class AppState;

// Opening what the user chose: entering folders, opening files with their
// applications, archive entries as extracted copies, the clipboard and the
// pockets fed from a selection, and the selection sent to new tabs, the
// other pane or a chosen application.
//
// The application state owns one for its whole life and hands it out as
// opening(). Main thread.
class OpeningCommands : public QObject {
    Q_OBJECT
public:
    explicit OpeningCommands(AppState& state, QObject* parent = nullptr);

    // Open, Return and a double-click: the chosen URLs (none: the active
    // tab's selection) that are rows of the active tab, in display order.
    // The first folder is entered in the active tab (from a command, the
    // parent row goes up and an entered folder gets its first row selected
    // once listed), the others open in new tabs of the active pane; the
    // files are opened, through the server actions in a tab behind a saved
    // server and as extracted copies in a tab inside an archive. Nothing
    // chosen: nothing happens, nothing is saved.
    void openSelection(const std::optional<QList<QUrl>>& urls, bool fromCommand);
    // Files that need no entering: one EXR, SXR, DPX or CIN to the sequence
    // player, one picture flagged `singleImage` to its default application (else the quick look), any
    // other list to the desktop's applications, after which the settings
    // are saved (also for an empty list). The image editor opens only from its own command.
    void openFiles(const QList<QUrl>& urls, bool singleImage);
    // The continuation of the commands that hand URLs outside the list:
    // entries of browsed archives are replaced by their extracted copies
    // first. A list with no entry goes on at once, unchanged. Otherwise
    // the progress runs, titled "Extracting <name>" for one URL and
    // "Extracting <n> items" for more, while the entries are extracted off
    // the main thread; then every failed entry is one line of one alert,
    // and the continuation gets what worked, in order, unless nothing did.
    void extractingEntries(const QList<QUrl>& urls, std::function<void(const QList<QUrl>&)> then);
    // openFiles over extracted copies; the picture flag is taken from the
    // rows now: exactly one row, a picture.
    void openExtracted(const QList<QUrl>& urls, const QList<FileItem>& items);

    // Copy: the clipboard gets the files, archive entries as their extracted
    // copies; a Cut mark is forgotten. An empty list leaves the clipboard
    // empty.
    void copyToPasteboard(const QList<QUrl>& urls);
    // Cut: the same, and with `markCut` the cut mark records what was
    // written with the clipboard's change count right after the write (so
    // extracted copies of archive entries are only ever copied).
    void copyToPasteboard(const QList<QUrl>& urls, bool markCut);
    // Copies the files into the shelf's pocket (from 0) on a pool thread,
    // archive entries extracted first, then reloads the shelf; files that
    // could not be copied are counted in a failed notice.
    void putInPocket(const QList<QUrl>& urls, int pocket);

    // Sending the selection elsewhere.
    //
    // Opens a new tab of the active pane on every URL that can be entered
    // (Opening::canEnter), in order; the rest is skipped without a sign, and
    // the pane refuses tabs past its limit.
    void openInNewTabs(const QList<QUrl>& urls);
    // Folders handed to the program from outside (at its start, or by a
    // later start): each that can be entered opens in a new tab of the
    // active pane, in the order given, and the settings are saved. Whether
    // it can be entered is asked on the disk pool (DiskQuestions), so a
    // folder on a mount that does not answer holds nothing and opens once
    // it answers. Returns at once.
    void openHandedFolders(const QList<QUrl>& urls);
    // The first URL that can be entered goes to the other side's active tab
    // (with history), turning dual-pane mode on first; the active side stays.
    // None: nothing happens.
    void openInOtherPane(const QList<QUrl>& urls);
    // Asks for a desktop application (starting in /usr/share/applications,
    // "Open") and opens all the files with it in one launch, archive entries
    // as their extracted copies. An empty list or a cancelled chooser opens
    // nothing.
    QCoro::Task<> openWithChosenApplication(QList<QUrl> urls);
    // F5 (copy) and F6 (move): the active tab's selection into the other
    // tab's plain folder, else its folder behind a saved server, through
    // transfer. No selection, a single pane shown, or no such folder (a
    // virtual listing, a place inside an archive): a beep and nothing else.
    void transferSelectionToOtherPane(bool move);
    // The active tab's selection, or none while that tab browses an archive:
    // what trash and shred act on.
    QList<QUrl> selectionOutsideArchive() const;

private:
    static QCoro::Task<> extractThenContinue(QPointer<AppState> state, QList<QUrl> urls,
                                             std::function<void(const QList<QUrl>&)> then);
    static QCoro::Task<> copyIntoPocket(QPointer<AppState> state, QList<QUrl> urls, int pocket);

    AppState& state_;

};

} // namespace tarnwick
