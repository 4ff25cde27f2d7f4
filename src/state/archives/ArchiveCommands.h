#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <optional>
#include <utility>

namespace tarnwick {

class AppState;
struct DropKeys;

// The archive commands on the active pane's active tab, and the adds to and
// removals from ZIP archives that drops and moves need.
//
// The application state owns one for its whole life and hands it out as
// archives(). Main thread.
class ArchiveCommands : public QObject {
    Q_OBJECT
public:
    explicit ArchiveCommands(AppState& state, QObject* parent = nullptr);

    // Archive commands, on the active pane's active tab. Each answers the
    // task that carries out its work: callers may leave it to run by itself
    // or await its end. A command with nothing to work on sounds the beep.
    //
    // The selected items whose names the archive engines read (a known
    // extension or a compound tar suffix), in list order.
    QList<QUrl> selectedArchives() const;
    // Packs the selection into a new ZIP archive in the shown folder (beep
    // outside a plain local folder; nothing with nothing selected).
    QCoro::Task<> compressToZIP();
    // Packs `urls` into a ZIP archive in `folder`; the tab active now selects
    // the archive when it still shows that folder. Every tab is refreshed.
    QCoro::Task<> zip(QList<QUrl> urls, QUrl folder);
    // Each archive into a new folder beside it named after it (a compressed
    // single file into its own folder); one archive's folder is selected.
    QCoro::Task<> extractHere();
    // Each archive straight into its own folder; what is in the way stays
    // and the new item takes a free name.
    QCoro::Task<> extractIntoThisFolder();
    // Asks for a folder, then each archive into a new folder inside it.
    QCoro::Task<> extractTo();
    // All archives (parts of one set) into one new folder beside the first,
    // after a warning about missing parts; a single archive as extractHere.
    QCoro::Task<> extractAllIntoOneFolder();
    // An archive and the folder it is extracted into.
    using ExtractionPair = std::pair<QUrl, QUrl>;
    // Extracts the pairs one after another under the progress, by each
    // archive's engine or dropping `stripComponents` levels; every failure is
    // one line of the alert; items that took a free name are told in the
    // "Kept both" notice. Then the active tab selects `reveal` where it shows
    // its folder, else goes to it; without one every tab is refreshed.
    QCoro::Task<> runExtraction(QList<ExtractionPair> pairs, std::optional<QUrl> reveal, int stripComponents,
                                bool byEngine);

    // Dropped files into the folder `path` of the ZIP archive: asks before
    // members of the same names are replaced, adds them with zip and, when
    // moving, trashes the dropped local files (`requested`, as dropped) and
    // takes dropped entries of other archives out of them, both only for
    // what the archive's listing holds afterwards, every file and folder
    // below (an entry checked against its own archive's listing); what zip
    // took but the archive does not hold stays and is named in a failed
    // notice. A file whose name an earlier one took stays where it is and is
    // told in a failed notice. An archive that cannot be listed, and one
    // that zip failed on, is left as it is, with a notice.
    QCoro::Task<> addToArchive(QList<QUrl> files, QUrl archive, QString path, bool move, QList<QUrl> requested);

    // Takes the entries among `urls` out of their ZIP archives
    // (ArchiveBrowser::removalPlan), one archive after another off the main
    // thread. An archive whose removal fails keeps all its entries and is
    // told in a notice "Couldn’t remove from <name>" for 6 seconds; the
    // others are still handled. Listings are not refreshed here.
    QCoro::Task<> removeFromArchives(QList<QUrl> urls);

    // Dropped URLs into the folder `path` (leading and trailing "/" allowed)
    // of `archive`: only a ZIP archive by its extension, in any case, takes
    // them, another kind is told in a notice. The archive itself and its own
    // entries are passed over, and when nothing is left it beeps. A folder
    // holding the archive is refused silently, as a folder dropped into
    // itself is. Copy or move as archiveDropMoves says; entries of other
    // archives are extracted first, then addToArchive goes on. True when the
    // add was started.
    bool dropIntoArchive(const QList<QUrl>& urls, const QUrl& archive, const QString& path, const DropKeys& keys);

private:
    static QCoro::Task<> extractionRun(QPointer<AppState> state, QList<ExtractionPair> pairs,
                                       std::optional<QUrl> reveal, int stripComponents, bool byEngine);
    static QCoro::Task<> extractToRun(QPointer<AppState> state, QList<QUrl> archives, QUrl startFolder);
    static QCoro::Task<> extractAllRun(QPointer<AppState> state, QList<QUrl> archives);
    static QCoro::Task<> zipRun(QPointer<AppState> state, QList<QUrl> urls, QUrl folder);
    static QCoro::Task<> addToArchiveRun(QPointer<AppState> state, QList<QUrl> files, QUrl archive, QString path,
                                         bool move, QList<QUrl> requested);

    AppState& state_;

};

} // namespace tarnwick
