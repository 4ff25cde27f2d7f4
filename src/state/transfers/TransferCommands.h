#pragma once

#include "core/fileops/FileOpsCopyMove.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>

namespace tarnwick {

class AppState;
struct DropKeys;

// Transfers into folders. Each runs on the main thread, shows its work
// in the shared progress, asks through the state's prompter and records
// through the shared journal; the steps that take long run off it.
//
// The application state owns one for its whole life and hands it out as
// transfers(). Main thread.
class TransferCommands : public QObject {
    Q_OBJECT
public:
    explicit TransferCommands(AppState& state, QObject* parent = nullptr);

    // What every drop target calls with the dropped URLs (in drag order),
    // the folder under the pointer and the drop's keys (DropKeys::current at
    // the drop); true when some work was started. Only file URLs count:
    // none beeps. Into a folder inside an archive it goes to
    // dropIntoArchive, except that anything behind a saved server is refused
    // with a failed notice. A folder dropped into itself or one of its
    // subfolders is refused silently. With a saved server on either side it
    // moves only on that same server and without Ctrl; else dropMoves
    // decides. The work goes through transfer.
    bool dropFiles(const QList<QUrl>& urls, const QUrl& folder, const DropKeys& keys);
    // Copies or moves `sources` into the folder `destination`, returning at
    // once. An empty list and a destination inside an archive do nothing.
    // Into a local folder: any source behind a saved server hands all of
    // them to transferFromServers; else archive entries are extracted first
    // and transferLocally goes on. Into a folder behind a saved server:
    // a move whose sources all lie behind that server moves them there,
    // anything else is uploaded from local copies and left where it was.
    void transfer(const QList<QUrl>& sources, const QUrl& destination, bool move);
    // The local transfer of `sources` (local files, archive entries already
    // replaced by extracted copies) into `destination`; `requested` are the
    // URLs as the caller gave them and `fromArchive` whether one of them was
    // an archive entry. Sources on a cloud disk first wait for their
    // placeholders, unless they only move within that disk; cancelling the
    // wait ends the run with nothing done. A move moves the plain files and
    // copies the extracted entries, then takes out of their archives only
    // the entries whose copies arrived unchanged. Then the arrived items
    // are selected, everything is refreshed and items kept under a new
    // name are told in a "Kept both" notice.
    QCoro::Task<> transferLocally(QList<QUrl> sources, QUrl destination, bool move, bool fromArchive,
                                  QList<QUrl> requested);
    // Selects the items `names` arrived as (their new names after
    // `renames`) in every tab showing `destination` that is not a virtual
    // listing; a tab still loading, or whose rows lack some of the names,
    // selects them when its next listing comes.
    void selectArrived(const QStringList& names, const QUrl& destination, const FileOps::Renames& renames);

private:
    AppState& state_;

};

} // namespace tarnwick
