/*
 * Pairs the items of two inventories by a normalized path key and gives each pair, or each item
 * without a partner, a status. compare builds one key map per side, drops the ambiguous keys,
 * merges the rest into one sorted list and turns each key into a CompareEntry. Same-size files go
 * through ContentCheck, which starts from the dates and may then read the bytes; it carries the
 * progress and the cancelled state from pair to pair. CompareEntry::newerSide applies the same
 * date tolerance to a finished entry.
 */
#include "files/compare/FolderCompare.h"

#include "core/files/FolderPaths.h"
#include "files/compare/ContentsComparison.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/files/PathKey.h"
#include "platform/text/LocalizedStandardCompare.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <cstdlib>
#include <limits>

using namespace Qt::StringLiterals;

namespace tarnwick::FolderCompare {
namespace {

// The limit is exclusive: dates exactly 1.5 s apart no longer match. datesMatch and newerSide must
// share it, or a pair with matching dates could be given a newer side.
constexpr qint64 kDateTolerance = 1'500'000'000; // nanoseconds

// Two unknown dates match; a known date never matches an unknown one.
bool datesMatch(const std::optional<qint64>& a, const std::optional<qint64>& b)
{
    if (!a || !b)
        return a.has_value() == b.has_value();
    return std::llabs(*a - *b) < kDateTolerance;
}

// Builds the key under which both sides look a path up. An accented letter stored as a base letter
// plus a combining mark becomes the single composed character, and with foldCase "README" and
// "Readme" share one key. Keys serve only for matching; the spelling on disk is the map's value.
QString comparisonKey(const QString& path, bool foldCase)
{
    const QString composed = path.normalized(QString::NormalizationForm_C);
    return foldCase ? composed.toCaseFolded() : composed;
}

using KeyMap = QHash<QString, QString>; // comparison key → inventory path

// The first path (in plain text order, so the choice does not depend on
// hashing) keeps a key two paths share; the key becomes ambiguous.
KeyMap keyMap(const Inventory& inventory, bool foldCase, QSet<QString>& ambiguous)
{
    QStringList paths = inventory.keys();
    std::sort(paths.begin(), paths.end());
    KeyMap map;
    map.reserve(paths.size());
    for (const QString& path : paths) {
        const QString key = comparisonKey(path, foldCase);
        if (map.contains(key))
            ambiguous.insert(key);
        else
            map.insert(key, path);
    }
    return map;
}

// Tests the key and then each folder above it, so "a/b/c" is looked up as "a/b/c", "a/b" and "a".
// An ambiguous folder thereby excludes everything below it. The key is taken by value because the
// loop shortens it.
bool isAmbiguous(QString key, const QSet<QString>& ambiguous)
{
    if (ambiguous.isEmpty())
        return false;
    for (;;) {
        if (ambiguous.contains(key))
            return true;
        const qsizetype slash = key.lastIndexOf(u'/');
        if (slash < 0)
            return false;
        key.truncate(slash);
    }
}

// Where an item of one side lands on the other, when the other side spells
// a folder on its way otherwise (in the other Unicode form, as a Mac
// writes names, or in another case where case is folded): the longest such
// folder's spelling and the rest of the path.
std::optional<QString> otherSpelling(const QString& path, const KeyMap& other, bool foldCase)
{
    // Tries the folders above the item from the deepest up, never the item itself, so a name
    // directly below the root gives no result. With case folded, "Docs/new/a.txt" against a side
    // that holds only "docs" misses at "Docs/new", hits at "Docs" and gives "docs/new/a.txt".
    const QStringList components = path.split(u'/');
    for (qsizetype length = components.size() - 1; length >= 1; --length) {
        const QString prefix = components.first(length).join(u'/');
        const auto found = other.constFind(comparisonKey(prefix, foldCase));
        if (found == other.cend())
            continue;
        // The deepest matching folder decides; spelled alike, it leaves nothing to translate.
        if (*found == prefix)
            return std::nullopt;
        return *found + u'/' + components.sliced(length).join(u'/');
    }
    return std::nullopt;
}

QUrl itemURL(const QUrl& root, const QString& relative)
{
    return fileURL(withoutTrailingSlashes(localPath(root)) + u'/' + relative);
}

// Asks the file system again just before reading, as the item may have changed since the
// inventory. It also turns away packages, which the inventory records as files although they are
// folders on disk.
bool isRegularNow(const QUrl& url)
{
    const std::optional<EntryStatus> status = entryStatus(nativePath(url));
    return status && status->type == EntryStatus::Type::file;
}

// One instance serves a whole compare run: total is summed before the first pair is decided, done
// grows across pairs, and cancelled stays set once it is set.
struct ContentCheck {
    const CompareOptions& options;
    qint64 total = 0;
    qint64 done = 0;
    bool cancelled = false;

    // Decides a same-size pair of files present on both sides.
    void decide(CompareEntry& entry, const QString& rightPath)
    {
        // The verdict by dates is stored first, so that each early return below leaves a valid
        // status.
        const bool sameDates = datesMatch(entry.leftDate, entry.rightDate);
        entry.status = sameDates ? CompareEntry::Status::identical : CompareEntry::Status::differs;
        if (!options.checkContents)
            return;
        if (!cancelled && options.isCancelled && options.isCancelled())
            cancelled = true;
        if (cancelled)
            return;
        const QUrl left = itemURL(options.leftRoot, entry.relPath);
        const QUrl right = itemURL(options.rightRoot, rightPath);
        if (!isRegularNow(left) || !isRegularNow(right))
            return;
        if (options.isDataless && (options.isDataless(left) || options.isDataless(right))) {
            entry.notCompared = CompareEntry::CloudOnly{};
            return;
        }
        const qint64 before = done;
        const ContentsComparison result =
            compareContents(left, right, options.isCancelled, done, options.progress, total, entry.relPath);
        // compareContents counts only blocks found equal, so a pair that stops early is counted
        // here as if read in full. For two 10 MiB files that differ in the second block, done has
        // risen by 4 MiB and is now set to 10 MiB past before.
        done = before + entry.leftSize;
        if (options.progress)
            options.progress(done, total, entry.relPath);
        // A Cancelled outcome matches no branch, so the verdict by dates stands.
        if (std::holds_alternative<ContentsComparison::Same>(result.outcome)) {
            entry.status = CompareEntry::Status::identical;
        } else if (std::holds_alternative<ContentsComparison::Different>(result.outcome)) {
            entry.status = CompareEntry::Status::differs;
            // Set only when the dates matched, which marks a difference that the dates alone would
            // have missed.
            entry.contentDiffers = sameDates;
        } else if (const auto* failed = std::get_if<ContentsComparison::Failed>(&result.outcome)) {
            entry.notCompared = CompareEntry::Unreadable{failed->message};
        }
    }
};

} // namespace

bool ignoresCase(const QUrl& url)
{
    // An empty result means the path could not be resolved; the unresolved URL is then asked about
    // instead.
    const QByteArray resolved = canonicalPath(nativePath(standardizedFileURL(url)));
    return volumeFoldsCase(resolved.isEmpty() ? standardizedFileURL(url) : fileURL(resolved));
}

QList<CompareEntry> compare(const Inventory& left, const Inventory& right, const CompareOptions& options)
{
    // Both maps add to this one set, so a clash on either side removes the key from both. Both
    // must be built before isAmbiguous is first asked.
    QSet<QString> ambiguous;
    const KeyMap leftKeys = keyMap(left, options.ignoresCase, ambiguous);
    const KeyMap rightKeys = keyMap(right, options.ignoresCase, ambiguous);

    QStringList keys;
    keys.reserve(leftKeys.size() + rightKeys.size());
    for (auto key = leftKeys.cbegin(); key != leftKeys.cend(); ++key) {
        if (!isAmbiguous(key.key(), ambiguous))
            keys.append(key.key());
    }
    for (auto key = rightKeys.cbegin(); key != rightKeys.cend(); ++key) {
        // Keys the left side also has were handled by the loop above; skipping them keeps each key
        // in the list once.
        if (!leftKeys.contains(key.key()) && !isAmbiguous(key.key(), ambiguous))
            keys.append(key.key());
    }

    // In text order, so that names the collation holds equal keep one order.
    std::sort(keys.begin(), keys.end());

    ContentCheck check{options};
    // Summed before any file is read, so that progress reports the same total from the first block
    // on. The condition is the one that sends a pair to decide below.
    if (options.checkContents) {
        for (const QString& key : std::as_const(keys)) {
            const auto l = leftKeys.constFind(key);
            const auto r = rightKeys.constFind(key);
            if (l == leftKeys.cend() || r == rightKeys.cend())
                continue;
            const InventoryItem& a = left[*l];
            const InventoryItem& b = right[*r];
            if (!a.isDirectory && !b.isDirectory && a.size == b.size)
                check.total += a.size;
        }
    }

    QList<CompareEntry> entries;
    for (const QString& key : std::as_const(keys)) {
        const auto l = leftKeys.constFind(key);
        const auto r = rightKeys.constFind(key);
        CompareEntry entry;
        // Each key comes from at least one of the maps, so when one lookup fails the other
        // iterator can be dereferenced.
        if (r == rightKeys.cend()) {
            const InventoryItem& item = left[*l];
            entry.relPath = *l;
            entry.status = CompareEntry::Status::onlyLeft;
            entry.isDirectory = item.isDirectory;
            entry.leftSize = item.size;
            entry.leftDate = item.modified;
            entry.rightRelPath = otherSpelling(*l, rightKeys, options.ignoresCase);
        } else if (l == leftKeys.cend()) {
            const InventoryItem& item = right[*r];
            entry.relPath = *r;
            entry.status = CompareEntry::Status::onlyRight;
            entry.isDirectory = item.isDirectory;
            entry.rightSize = item.size;
            entry.rightDate = item.modified;
            entry.leftRelPath = otherSpelling(*r, leftKeys, options.ignoresCase);
        } else {
            const InventoryItem& a = left[*l];
            const InventoryItem& b = right[*r];
            entry.relPath = *l;
            // Set only when the right side spells the path differently; relPath holds the left
            // spelling.
            if (*r != *l)
                entry.rightRelPath = *r;
            entry.isDirectory = a.isDirectory;
            entry.rightIsDirectory = b.isDirectory;
            entry.leftSize = a.size;
            entry.rightSize = b.size;
            entry.leftDate = a.modified;
            entry.rightDate = b.modified;
            // Sizes count only between files; two folders are identical whatever their recorded
            // sizes.
            if (a.isDirectory != b.isDirectory || (!a.isDirectory && a.size != b.size))
                entry.status = CompareEntry::Status::differs;
            else if (a.isDirectory)
                entry.status = CompareEntry::Status::identical;
            else
                check.decide(entry, *r);
            // An entry with a notCompared reason stays even when its dates match, so an unread
            // file is not silently passed off as identical.
            if (entry.status == CompareEntry::Status::identical && !entry.notCompared && !options.includeIdentical)
                continue;
        }
        entries.append(std::move(entry));
    }
    std::stable_sort(entries.begin(), entries.end(), [](const CompareEntry& a, const CompareEntry& b) {
        return localizedStandardCompare(a.relPath, b.relPath) < 0;
    });
    return entries;
}

} // namespace tarnwick::FolderCompare

namespace tarnwick {

// Gives -1 when the left side is newer, 1 when the right is, and 0 when the dates are too close or
// the status is not differs. A left date 2 s after the right one exceeds the 1.5 s tolerance and
// gives -1.
int CompareEntry::newerSide() const
{
    if (status != Status::differs)
        return 0;
    // The distant past lies before every date a file can have.
    constexpr qint64 distantPast = std::numeric_limits<qint64>::min() / 2;
    // Half the minimum leaves room for the subtraction, which the full minimum would overflow. A
    // known date beats a missing one, and two missing dates cancel out to 0.
    const qint64 leftLater = leftDate.value_or(distantPast) - rightDate.value_or(distantPast);
    if (leftLater >= FolderCompare::kDateTolerance)
        return -1;
    return leftLater <= -FolderCompare::kDateTolerance ? 1 : 0;
}

} // namespace tarnwick
