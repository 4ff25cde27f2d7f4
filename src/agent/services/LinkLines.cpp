/*
 * Chooses for each file the best text to copy, a link where there is one and the path otherwise.
 * linkLines first fills what LucidLink and Drive can answer, then looks in the share history for
 * the files still open, together before singly. Time, history and lookups come in through
 * LinkServices, whose functions must all be set because they are called without a check.
 */
#include "agent/services/LinkLines.h"

#include "platform/files/NativePath.h"
#include "platform/files/PathKey.h"

#include <QSet>

namespace tarnwick::Agent {
namespace {

constexpr qint64 kReuseSeconds = 7 * 24 * 60 * 60;

// A set, so the order of the files and repeated files make no difference when two groups are
// compared.
QSet<QString> keysOf(const QList<QUrl>& files)
{
    QSet<QString> keys;
    for (const QUrl& file : files)
        keys.insert(pathKey(file));
    return keys;
}

LinkLine earlierLine(const QList<QUrl>& files, const SharedItem& item, const QDateTime& now)
{
    return {files, item.link, LinkSource::earlier, item.place, SharedItem::ageText(item.date, now)};
}

LinkLine pathLine(const QUrl& file)
{
    return {{file}, localPath(file), LinkSource::path, {}, {}};
}

} // namespace

std::optional<SharedItem> earlierShare(const QList<QUrl>& files, const QList<SharedItem>& history,
                                       const QDateTime& now,
                                       const std::function<std::optional<QDateTime>(const QUrl&)>& modified)
{
    const QSet<QString> keys = keysOf(files);
    // Without this, an empty request could only be compared with entries that are skipped below
    // anyway; it ends the search at once.
    if (keys.isEmpty())
        return std::nullopt;
    for (const SharedItem& item : history) {
        if (!item.paths || item.paths->isEmpty())
            continue;
        QList<QUrl> shared;
        for (const QString& path : *item.paths)
            shared.append(fileURL(path));
        if (keysOf(shared) != keys)
            continue;
        // An age of exactly seven days is already too old. The test is on elapsed time, not
        // calendar days.
        if (double(item.date.msecsTo(now)) / 1000.0 >= double(kReuseSeconds))
            continue;
        // Dates are asked for last, only for an entry whose files and age already fit. A change at
        // the very moment of sharing still counts as unchanged.
        const bool unchanged = std::all_of(files.begin(), files.end(), [&](const QUrl& file) {
            const std::optional<QDateTime> date = modified(file);
            return date && *date <= item.date;
        });
        if (unchanged)
            return item;
    }
    return std::nullopt;
}

LinkLines linkLines(const QList<QUrl>& files, const LinkServices& services)
{
    // Keyed again by path key, so that a link is found even if its URL is written differently from
    // the file's.
    QHash<QString, QString> lucidLinks;
    for (auto link = services.lucidLinks.begin(); link != services.lucidLinks.end(); ++link)
        lucidLinks.insert(pathKey(link.key()), link.value());

    LinkLines result;
    // Runs parallel to the files; an empty slot marks a file that still needs the history.
    QList<std::optional<LinkLine>> slots;
    for (const QUrl& file : files) {
        const QString lucid = lucidLinks.value(pathKey(file));
        if (!lucid.isEmpty()) {
            slots.append(LinkLine{{file}, lucid, LinkSource::lucid, {}, {}});
        } else if (services.lucidMountPoint(file)) {
            // The path fills the slot, which keeps this file out of the Drive and history lookups.
            slots.append(pathLine(file));
            result.lucidMisses.append(file);
        } else if (const QString id = services.driveID(file); !id.isEmpty()) {
            slots.append(LinkLine{{file}, driveWebLink(id), LinkSource::drive, {}, {}});
        } else {
            slots.append(std::nullopt);
        }
    }

    QList<qsizetype> empty;
    QList<QUrl> unlinked;
    for (qsizetype index = 0; index < slots.size(); ++index) {
        if (!slots[index]) {
            empty.append(index);
            unlinked.append(files[index]);
        }
    }
    // The earlier upload must cover exactly all the open files; if it covers only some, each is
    // looked up alone.
    const std::optional<SharedItem> group =
        empty.size() >= 2 ? earlierShare(unlinked, services.history, services.now, services.modified)
                          : std::nullopt;
    for (qsizetype index = 0; index < slots.size(); ++index) {
        if (slots[index]) {
            result.lines.append(*slots[index]);
        } else if (group) {
            // The shared line appears once, at the first open slot, and the others add nothing.
            // With A and C shared together and B on Drive, the lines are A with C, then B.
            if (index == empty.first())
                result.lines.append(earlierLine(unlinked, *group, services.now));
        } else if (const auto single = earlierShare({files[index]}, services.history, services.now,
                                                    services.modified)) {
            result.lines.append(earlierLine({files[index]}, *single, services.now));
        } else {
            result.lines.append(pathLine(files[index]));
        }
    }
    return result;
}

} // namespace tarnwick::Agent
