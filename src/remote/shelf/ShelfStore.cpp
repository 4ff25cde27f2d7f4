/*
 * Keeps a fixed number of pockets, each a folder on disk, and mirrors their contents in slots_ and
 * the first lines of their notes in snippets_. The disk leads: an operation changes files first
 * and then calls reload, which lists the folders again and signals only what differs. copyItems,
 * transferItems and deleteItem do the file work without refreshing that mirror, so whoever calls
 * them directly has to follow with reload, or with recordUnload after a transfer, which also
 * writes the journal entry.
 */
#include "remote/shelf/ShelfStore.h"

#include "core/fileops/FileCopier.h"
#include "core/fileops/FileOpsTrash.h"
#include "core/files/FreeNames.h"
#include "core/files/ResolvedPath.h"
#include "files/clipboard/ClipboardReaders.h"
#include "files/clipboard/NoteFiles.h"
#include "platform/Error.h"
#include "platform/files/DirectoryContents.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/store/AppFolders.h"
#include "platform/store/Defaults.h"
#include "platform/text/Localization.h"
#include "platform/threads/OnWorkPool.h"
#include "remote/shelf/TextSnippet.h"

#include <QMetaObject>

#include <algorithm>

namespace tarnwick {
namespace {

QUrl defaultRoot()
{
    return fileURL(AppFolders::applicationData() + QStringLiteral("/Shelf"));
}

QUrl inFolder(const QUrl& folder, const QString& name)
{
    return fileURL(standardizedPath(folder) + u'/' + name);
}

} // namespace

ShelfStore::ShelfStore(const std::optional<QUrl>& root, OperationJournal& journal, std::shared_ptr<Clock> clock,
                       QObject* parent)
    : QObject(parent)
    , root_(root.value_or(defaultRoot()))
    , journal_(journal)
    , clock_(std::move(clock))
{
    // A pocket folder that cannot be made lists as an empty pocket.
    for (int pocket = 0; pocket < pocketCount; ++pocket)
        makeFolders(nativePath(pocketFolder(pocket)));
    reload();
}

const QSet<QString>& ShelfStore::noteTextExtensions()
{
    static const QSet<QString> extensions = {
        QStringLiteral("txt"),  QStringLiteral("md"),   QStringLiteral("markdown"), QStringLiteral("rtf"),
        QStringLiteral("log"),  QStringLiteral("json"), QStringLiteral("xml"),      QStringLiteral("yml"),
        QStringLiteral("yaml"), QStringLiteral("csv"),  QStringLiteral("swift"),    QStringLiteral("py"),
        QStringLiteral("js"),   QStringLiteral("ts"),   QStringLiteral("sh"),       QStringLiteral("conf"),
        QStringLiteral("ini"),  QStringLiteral("html"), QStringLiteral("css"),      QString(),
    };
    return extensions;
}

bool ShelfStore::isNote(const FileItem& item)
{
    // The size limit keeps reload from opening large files just to show a first line.
    return !item.isDirectory && item.size <= snippetSizeLimit && noteTextExtensions().contains(item.ext);
}

QUrl ShelfStore::pocketFolder(int pocket) const
{
    Q_ASSERT(pocket >= 0 && pocket < pocketCount);
    // Pockets count from 0 in code but from 1 on disk: pocket 0 is the folder "slot-1".
    return inFolder(root_, QStringLiteral("slot-") + QString::number(pocket + 1));
}

// Rebuilds the lists from disk and compares them with the stored ones, so calling it when nothing
// has changed emits no signal.
void ShelfStore::reload()
{
    QHash<QUrl, QString> snippets;
    for (int pocket = 0; pocket < pocketCount; ++pocket) {
        const QString folder = standardizedPath(pocketFolder(pocket));
        const DirectoryNames names = directoryNames(folder);
        QList<FileItem> items;
        // A folder that cannot be listed leaves items empty, so the pocket shows as empty rather
        // than keeping its old contents.
        if (names.error == 0)
            for (FileItem& item : FileItem::itemsIn(folder, names))
                if (!item.isHidden)
                    items.append(std::move(item));
        // Newest first; the stable sort leaves files with the same date in listing order, so equal
        // dates do not reshuffle them between reloads.
        std::stable_sort(items.begin(), items.end(),
                         [](const FileItem& a, const FileItem& b) { return a.dateModified > b.dateModified; });
        for (const FileItem& item : std::as_const(items))
            if (isNote(item))
                if (std::optional<QString> line = TextSnippet::firstTextLine(item.url, snippetLength))
                    snippets.insert(item.url, *line);
        // The new list is stored before the signal, so a receiver reads the current pocket.
        // snippets_ is replaced only after the loop; a directly connected receiver still finds the
        // old first lines here.
        if (slots_[pocket] != items) {
            slots_[pocket] = std::move(items);
            Q_EMIT slotsChanged(pocket);
        }
    }
    if (snippets_ != snippets) {
        snippets_ = std::move(snippets);
        Q_EMIT snippetsChanged();
    }
}

// Answers the URL of the copy, or none when the item is not a local file or copying fails, so one
// bad item does not stop the others in copyItems.
std::optional<QUrl> ShelfStore::copyInto(const QUrl& item, const QUrl& folder)
{
    // A web link among copied URLs is no file to copy.
    if (!item.isLocalFile())
        return std::nullopt;
    try {
        const QUrl destination = FileOps::duplicateURL(inFolder(folder, standardizedPath(item).section(u'/', -1)));
        FileCopier::copy(item, destination, true, {}, {});
        return destination;
    } catch (const Error&) {
        return std::nullopt;
    }
}

int ShelfStore::visiblePockets(const Defaults& settings)
{
    const qint64 stored =
        settings.storedInteger(QString::fromLatin1(kVisiblePocketsKey)).value_or(kVisiblePocketsDefault);
    // Clamped before narrowing to int, so a stored value beyond the range of int still ends at
    // pocketCount.
    return int(std::clamp(stored, qint64(1), qint64(pocketCount)));
}

// Counts only the copies that succeeded, and reloads even when there were none.
int ShelfStore::add(const QList<QUrl>& urls, int pocket)
{
    const int copied = copyItems(urls, pocketFolder(pocket));
    reload();
    return copied;
}

int ShelfStore::copyItems(const QList<QUrl>& urls, const QUrl& folder)
{
    int copied = 0;
    for (const QUrl& url : urls)
        if (copyInto(url, folder))
            ++copied;
    return copied;
}

// Tries files, then an image, then text, and the first kind found decides. When there are URLs but
// none can be copied, the message reports 0 files and the image and text are not tried.
QString ShelfStore::paste(int pocket)
{
    const QUrl folder = pocketFolder(pocket);
    if (const QList<QUrl> urls = Clipboard::pasteboardFileURLs(); !urls.isEmpty()) {
        const int copied = add(urls, pocket);
        return localizedNumbers(QStringLiteral("Added %lld file(s)"), {copied});
    }
    if (const std::optional<QByteArray> png = Clipboard::pasteboardImagePNG()) {
        const QUrl wanted =
            inFolder(folder, QStringLiteral("Image ") + Clipboard::pasteTimestamp(clock_->date()) + QStringLiteral(".png"));
        const std::optional<QUrl> written = Clipboard::writeNewFile(wanted, *png);
        reload();
        return written ? localized(QStringLiteral("Image saved"))
                       : localized(QStringLiteral("The image couldn’t be saved in the pocket."));
    }
    if (const std::optional<QString> text = Clipboard::pasteboardString()) {
        const std::optional<QUrl> written = Clipboard::writeNote(*text, folder, clock_->date());
        reload();
        return written ? localized(QStringLiteral("Text saved"))
                       : localized(QStringLiteral("The text couldn’t be saved in the pocket."));
    }
    return localized(QStringLiteral("Clipboard is empty"));
}

// Answers none on success and the error message on failure. The folder and the time are settled
// before the work moves to the pool.
QCoro::Task<std::optional<QString>> ShelfStore::saveNote(QString text, int pocket)
{
    // The pool job receives only pointers to values in this coroutine's frame. They stay valid
    // because the coroutine is suspended at co_await, with its frame alive, until the job is done.
    const QString* note = &text;
    const QUrl folder = pocketFolder(pocket);
    const QUrl* into = &folder;
    const QDateTime moment = clock_->date();
    const QDateTime* at = &moment;
    QCoro::Task<std::optional<QString>> writing = onWorkPool([note, into, at]() -> std::optional<QString> {
        try {
            Clipboard::makeNote(*note, *into, *at);
            return std::nullopt;
        } catch (const Error& failure) {
            return failure.message();
        }
    });
    const std::optional<QString> failure = co_await writing;
    if (!failure)
        reload();
    co_return failure;
}

// Without items the whole pocket as last listed is transferred. Answers how many items failed:
// with five items and one failure, four are journaled and the result is 1.
int ShelfStore::unload(int pocket, const QUrl& destination, bool move, const std::optional<QList<FileItem>>& items)
{
    const Unloaded unloaded = transferItems(items.value_or(slots_[pocket]), destination, move);
    recordUnload(unloaded, move);
    return unloaded.skipped;
}

// Works from its arguments alone and touches neither slots_ nor the journal. The moved list holds
// the copied pairs as well; the move flag tells recordUnload which kind they were.
ShelfStore::Unloaded ShelfStore::transferItems(const QList<FileItem>& items, const QUrl& destination, bool move)
{
    Unloaded unloaded;
    for (const FileItem& item : items) {
        try {
            // The target is chosen item by item, just before its transfer, so the choice can take
            // account of files that earlier items put there.
            const QUrl target = FileOps::duplicateURL(inFolder(destination, item.name));
            if (move)
                FileCopier::move(item.url, target, {}, {});
            else
                FileCopier::copy(item.url, target, true, {}, {});
            unloaded.moved.append({.from = standardizedPath(item.url), .to = standardizedPath(target)});
        } catch (const Error&) {
            // Counted; the reload and the destination show what went.
            ++unloaded.skipped;
        }
    }
    return unloaded;
}

void ShelfStore::recordUnload(const Unloaded& unloaded, bool move)
{
    if (!unloaded.moved.isEmpty()) {
        const JournalEntry entry{.kind = move ? JournalEntry::Kind::move : JournalEntry::Kind::copy,
                                 .items = unloaded.moved};
        // The entry is captured by value and queued to the journal's own thread, so it is added
        // when that thread's event loop runs, not before this function returns. Qt drops the call
        // if the journal is destroyed first.
        OperationJournal* journal = &journal_;
        QMetaObject::invokeMethod(journal, [journal, entry] { journal->add(entry); }, Qt::QueuedConnection);
    }
    reload();
}

void ShelfStore::empty(int pocket)
{
    // The list comes from the last reload, so a file that reached the folder since then is not
    // trashed, though the reload below will show it.
    QList<QUrl> urls;
    for (const FileItem& item : std::as_const(slots_[pocket]))
        urls.append(item.url);
    FileOps::moveToTrash(urls, false, trashItemReturningURL, journal_);
    reload();
}

// Deletes the item outright, unlike empty, which goes through the trash and passes the journal
// along.
void ShelfStore::remove(const QUrl& item)
{
    // A failure leaves the item as it is; the reload still lists it.
    deleteItem(item);
    reload();
}

bool ShelfStore::deleteItem(const QUrl& item)
{
    try {
        FileCopier::removeItem(item);
        return true;
    } catch (const Error&) {
        return false;
    }
}

// Adds up the sizes recorded at the last reload and does not read the disk.
qint64 ShelfStore::totalSize(int pocket) const
{
    qint64 total = 0;
    for (const FileItem& item : slots_[pocket])
        total += item.size;
    return total;
}

} // namespace tarnwick
