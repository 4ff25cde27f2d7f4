#pragma once

#include "core/files/FileItem.h"
#include "core/journal/OperationJournal.h"
#include "platform/time/Clock.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <array>
#include <memory>
#include <optional>

namespace tarnwick {

class Defaults;

// The shelf's three pockets, where the user parks files, pasted pictures and
// notes: the folders slot-1, slot-2 and slot-3 of the shelf folder, so what
// is parked stays between launches and opens in a pane like any folder.
// Pockets are addressed 0, 1 and 2 (shown as 1 to 3); another index is a
// programming error. Every change acts on the disk at once and ends with a
// reload; a failure to copy, move, write or list skips that item without a
// message, and the reload shows what really is on disk. Main thread only.
class ShelfStore : public QObject {
    Q_OBJECT

public:
    static constexpr int pocketCount = 3;
    // Files up to this size with a text extension get a preview line.
    static constexpr qint64 snippetSizeLimit = 1'999'999;
    static constexpr qsizetype snippetLength = 80;
    // The lower-case extensions of files that count as notes, compared
    // exactly with a file item's `ext`; the empty one is a file without any.
    static const QSet<QString>& noteTextExtensions();
    // A note: no folder, at most snippetSizeLimit bytes, a note extension.
    // The snippets, the item pages and the copy of a pocket's text follow it.
    static bool isNote(const FileItem& item);
    // The setting of how many pockets the user shows, and its default.
    static constexpr const char* kVisiblePocketsKey = "visiblePockets";
    static constexpr int kVisiblePocketsDefault = 3;
    // The pockets shown: the stored count (a missing one is the default)
    // within 1 and pocketCount.
    static int visiblePockets(const Defaults& settings);

    // The shelf is `root`, else "Shelf" in the application-data folder; the
    // pocket folders are made there (an existing one or a failure is left
    // as it is) and listed. Unloads are recorded in `journal`; the names of
    // pasted pictures and untitled notes are stamped with `clock`'s date.
    explicit ShelfStore(const std::optional<QUrl>& root = std::nullopt,
                        OperationJournal& journal = OperationJournal::shared(),
                        std::shared_ptr<Clock> clock = Clock::system(), QObject* parent = nullptr);

    // Each pocket's items but hidden ones, newest modification first.
    const std::array<QList<FileItem>, pocketCount>& slots() const { return slots_; }
    // The preview line of each small text file in any pocket, by its URL.
    const QHash<QUrl, QString>& snippets() const { return snippets_; }
    const QUrl& root() const { return root_; }
    // The clock that stamps pasted pictures and untitled notes.
    const Clock& clock() const { return *clock_; }
    // The folder of a pocket: root + "slot-" + its number.
    QUrl pocketFolder(int pocket) const;

    // Lists the pocket folders anew; a folder that cannot be listed is an
    // empty pocket. A pocket whose list changed is told on its own.
    void reload();
    // Copies the items at `urls` into the pocket (they stay where they are),
    // each under its name or the copy rule's free one; the number copied.
    int add(const QList<QUrl>& urls, int pocket);
    // The copying of add into the pocket folder `folder`, without the
    // reload: blocking, for a worker thread. The number copied.
    static int copyItems(const QList<QUrl>& urls, const QUrl& folder);
    // Puts the clipboard's files, else its picture (as "Image " + stamp +
    // ".png"), else its text as a note into the pocket; what happened, in a
    // short sentence for the caller to show.
    QString paste(int pocket);
    // Writes `text` as a note into the pocket (Clipboard::makeNote) on the
    // work pool, then lists the pockets again when a note was written; blank
    // text writes nothing. Why the note could not be written ("Read-only
    // file system"), else none. The store outlives the write.
    QCoro::Task<std::optional<QString>> saveNote(QString text, int pocket);
    // Copies or moves `items`, or all the pocket's items when none are
    // given, into `destination` under their names or the copy rule's free
    // ones; what went is recorded as one copy or move entry, added to the
    // journal from the event loop right after. Nothing is recorded when
    // nothing went. The number of items that did not go.
    int unload(int pocket, const QUrl& destination, bool move,
               const std::optional<QList<FileItem>>& items = std::nullopt);
    // The two halves of unload, for a caller that copies off the main
    // thread: what went where and how many did not (blocking, any thread),
    // then the record and the reload (main thread).
    struct Unloaded {
        QList<JournalEntry::Item> moved;
        int skipped = 0;
    };
    static Unloaded transferItems(const QList<FileItem>& items, const QUrl& destination, bool move);
    void recordUnload(const Unloaded& unloaded, bool move);
    // Moves every item of the pocket to the Trash, unrecorded.
    void empty(int pocket);
    // Deletes one item at once, not into the Trash.
    void remove(const QUrl& item);
    // The deletion of remove without the reload: blocking, for a worker
    // thread. Whether the item went.
    static bool deleteItem(const QUrl& item);
    // The sum of the pocket's items' sizes as listed now.
    qint64 totalSize(int pocket) const;

Q_SIGNALS:
    void slotsChanged(int pocket);
    void snippetsChanged();

private:
    // Copies one item into `folder` under a free name; whether it was made.
    static std::optional<QUrl> copyInto(const QUrl& item, const QUrl& folder);

    std::array<QList<FileItem>, pocketCount> slots_;
    QHash<QUrl, QString> snippets_;
    QUrl root_;
    OperationJournal& journal_;
    std::shared_ptr<Clock> clock_;
};

} // namespace tarnwick
