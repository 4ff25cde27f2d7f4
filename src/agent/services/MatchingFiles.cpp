/*
 * Narrows a list of files to those a match describes. Both entry points wrap their files as
 * candidates, and evaluated() runs the filters one after another, each on what the last one left:
 * names, kinds, size, emptiness, dates and tags, then the slow content filters. matchingFilesIn
 * also merges the folder's listing with what the plan removes and creates, and hands back the
 * statuses it read. Candidates carry their listing status and cached answers from filter to
 * filter, so later filters need not ask again.
 */
#include "agent/services/MatchingFiles.h"

#include "agent/services/AgentFolderItems.h"
#include "agent/services/ColourWords.h"
#include "agent/services/DescriptionNames.h"
#include "agent/services/FileColours.h"
#include "core/fileops/FileCopier.h"
#include "core/files/FileItem.h"
#include "core/files/FileKind.h"
#include "core/files/FinderTags.h"
#include "platform/files/FileResources.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/files/PathSet.h"
#include "media/documents/DocumentIndex.h"
#include "platform/text/Localization.h"
#include "remote/cloud/CloudPlaceholders.h"
#include "search/visual/VisualAnalysis.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTimeZone>
#include <QtConcurrent/QtConcurrentMap>

#include <fnmatch.h>

#include <algorithm>
#include <functional>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

// A file under evaluation, with what the filters ask of it more than once
// worked out the first time: the simulated state's folder test costs a few
// system calls. An item the listing read brings its own status: the disk is
// not asked again what the listing just told.
struct Candidate {
    QUrl url;
    QString name;
    std::optional<EntryStatus> listed;
    // Empty until known. The const isFolder() writes it, so two threads must not ask the same
    // candidate at the same time.
    mutable std::optional<bool> folder;
    // The native path, as the listing read the item or else made from the
    // URL when first asked.
    mutable QByteArray path;

    // In the body, this->listed is needed: the bare name means the parameter, which has already
    // been moved from.
    Candidate(QUrl url, QString name, std::optional<EntryStatus> listed = std::nullopt, QByteArray path = {})
        : url(std::move(url)), name(std::move(name)), listed(std::move(listed)), path(std::move(path))
    {
        // Listed items exist; only a link needs its target read to tell.
        if (this->listed && this->listed->type != EntryStatus::Type::link)
            folder = this->listed->isFolder();
    }

    bool isFolder(const Simulation& simulation) const
    {
        if (!folder)
            folder = simulation.isFolder(url);
        return *folder;
    }

    // A listed status counts as proof of existence, so items the plan has removed must be taken
    // out before candidates are made from a listing.
    bool exists(const Simulation& simulation) const { return listed || simulation.exists(url); }

    // Filled on first use without a lock, like the folder answer, so one candidate belongs to one
    // thread at a time.
    const QByteArray& nativePath() const
    {
        if (path.isEmpty())
            path = tarnwick::nativePath(url);
        return path;
    }

    // What the copy engine counts for the item (FileCopier::itemSize).
    qint64 size() const
    {
        // A listed folder's own size says nothing of its contents, so folders, like items without
        // a status, are measured by the copier.
        if (listed && !listed->isFolder())
            return listed->size;
        return FileCopier::itemSize(url);
    }
};

// The folder test of every candidate not yet told, on the pool's threads
// for a long list (as a listing reads its items): each test is a few system
// calls, and a match over a deep listing may ask it of twenty thousand files.
void workOutFolders(QList<Candidate>& files, const Simulation& simulation)
{
    // Counts just the open answers: a long list whose listing already told nearly all of them
    // stays on this thread.
    const qsizetype untold = std::count_if(files.cbegin(), files.cend(),
                                           [](const Candidate& file) { return !file.folder; });
    if (untold < FileItem::kParallelListing) {
        for (const Candidate& file : files)
            file.isFolder(simulation);
        return;
    }
    // Each candidate is visited by one thread, which makes writing its cache sound, and the call
    // returns after the last one. The simulation is shared by those threads, so its folder test
    // must stand being called in parallel.
    QtConcurrent::blockingMap(files, [&](const Candidate& file) { file.isFolder(simulation); });
}

// The first two lists run in step: extensionOf[i] is the lower-cased extension of extensions[i].
// Append to both or to neither.
struct Patterns {
    QStringList extensions;  // the patterns "*.ext" whole, with their ext
    QStringList extensionOf;
    QStringList others;
};

// Plain extension patterns are set apart because they can be weighed against the requested kinds.
// "*.PSD" goes to extensions with "psd" beside it; "*.tar.gz", "shot_*" and "report" go to others.
Patterns splitNames(const QStringList& names)
{
    Patterns patterns;
    for (const QString& name : names) {
        // Taken before the prefix is checked, which is harmless: for a name shorter than two
        // characters mid() gives an empty view.
        const QStringView rest = QStringView(name).mid(2);
        if (name.startsWith(u"*.") && !rest.contains(u'*') && !rest.contains(u'?') && !rest.contains(u'.')) {
            patterns.extensions.append(name);
            patterns.extensionOf.append(rest.toString().toLower());
        } else {
            patterns.others.append(name);
        }
    }
    return patterns;
}

// False for an empty list, so callers for whom "no patterns" means "no restriction" must test for
// that first.
bool anyMatches(const QStringList& patterns, const QString& name)
{
    return std::any_of(patterns.begin(), patterns.end(),
                       [&](const QString& pattern) { return nameMatches(pattern, name); });
}

bool satisfies(FileKind fileKind, Kind kind) { return kind.matches(fileKind); }

FileKind kindOfExtension(const QString& name) { return FileKind::fromExtension(pathExtension(name).toLower()); }

// A package document is a folder on disk but gets the kind of its extension, as a single file
// would.
FileKind fileKindOf(const Candidate& candidate, bool folder)
{
    if (folder && !isPackageDocument(candidate.url))
        return FileKind::folder;
    return kindOfExtension(candidate.name);
}

// Lets name patterns and kinds work together. Say pictures are wanted with "*.png" and "*.pdf",
// where png counts as a picture and pdf does not: "a.png" passes by its own kind's pattern,
// "a.jpg" fails it, and "b.pdf" passes through offKind.
bool keptByKinds(const Candidate& candidate, const QList<Kind>& kinds, const Patterns& patterns,
                 const QStringList& offKind, const Simulation& simulation)
{
    const QString& name = candidate.name;
    const bool folder = candidate.isFolder(simulation);
    // Patterns outside the requested kinds widen the answer, but for files alone: a folder named
    // "old.pdf" does not get in this way.
    if (!folder && anyMatches(offKind, name))
        return true;
    const FileKind fileKind = fileKindOf(candidate, folder);
    // The first requested kind the file satisfies decides, and later ones are not tried. Patterns
    // restrict just the kind they belong to: with pictures and videos wanted and "*.png" the one
    // pattern, videos of any extension stay.
    for (const Kind kind : kinds) {
        if (!satisfies(fileKind, kind))
            continue;
        QStringList own;
        for (qsizetype index = 0; index < patterns.extensions.size(); ++index)
            if (satisfies(FileKind::fromExtension(patterns.extensionOf[index]), kind))
                own.append(patterns.extensions[index]);
        return own.isEmpty() || anyMatches(own, name);
    }
    return false;
}

std::optional<FileResources::Values> diskValues(const QUrl& url)
{
    return FileResources().read(itemPath(url));
}

// None when the values can't be read; both date filters then drop the file.
std::optional<QDateTime> modificationDate(const QUrl& url)
{
    const std::optional<FileResources::Values> values = diskValues(url);
    if (!values)
        return std::nullopt;
    return values->contentModificationDate;
}

// The order of the survivors is unchanged, which the promise to answer in the candidates' order
// rests on.
void keepIf(QList<Candidate>& files, const std::function<bool(const Candidate&)>& keep)
{
    files.removeIf([&](const Candidate& candidate) { return !keep(candidate); });
}

QList<QUrl> urlsOf(const QList<Candidate>& candidates)
{
    QList<QUrl> files;
    files.reserve(candidates.size());
    for (const Candidate& candidate : candidates)
        files.append(candidate.url);
    return files;
}

void report(const ContentServices& content, const QString& line)
{
    if (content.progress)
        content.progress(line);
}

// Drops what can't be indexed, brings the index up to date for the rest, then keeps the files
// whose text has the words. Indexing has to come before the query, or files not yet read would be
// missed.
QList<Candidate> byDocumentText(QList<Candidate> files, const QString& text, const DocumentIndex& documents,
                                const Simulation& simulation, const ContentServices& content)
{
    keepIf(files, [&](const Candidate& file) {
        return DocumentIndex::canIndex(file.url) && !file.isFolder(simulation);
    });
    // Text of blanks alone passes the caller's emptiness test but yields no words, and then
    // nothing matches rather than everything.
    const QStringList words = text.split(QRegularExpression(u"\\s+"_s), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return {};
    const QList<QUrl> readable = urlsOf(files);
    documents.index(readable, [&](const QString& line) { report(content, line); });
    // One pass over the candidates: asking search() for them in order and
    // then keeping them would test each twice.
    const PathSet kept = documents.matchingPaths(words);
    // The query was given the words and not the candidates, so its paths are cut down to this list
    // here, compared as native paths.
    keepIf(files, [&](const Candidate& file) { return kept.contains(file.nativePath()); });
    return files;
}

QList<Candidate> byColours(QList<Candidate> files, const QStringList& colours, const Simulation& simulation,
                           const ContentServices& content)
{
    keepIf(files, [&](const Candidate& file) {
        return !file.isFolder(simulation) && VisualAnalysis::isSupported(file.url);
    });
    // The caller's colour function takes precedence; measuring the file is the fallback.
    const auto swatchesOf = [&](const QUrl& file) {
        if (content.colors)
            return content.colors(file);
        return fileSwatches(file, *CloudSync::CloudPlaceholders::system());
    };
    QList<Candidate> kept;
    for (qsizetype index = 0; index < files.size(); ++index) {
        // Every twentieth file: a line per picture would flood the preview.
        if (index % 20 == 0)
            report(content, localized(u"Looking at colours: %1 of %2"_s).arg(index + 1).arg(files.size()));
        const std::optional<QList<VisualAsset::Swatch>> swatches = swatchesOf(files[index].url);
        // A picture without an answer is dropped, and the others must contain all the colours
        // asked for, not just one.
        if (swatches && std::all_of(colours.cbegin(), colours.cend(), [&](const QString& colour) {
                return swatchesContain(colour, *swatches);
            }))
            kept.append(files[index]);
    }
    return kept;
}

// The answer of the names or of the picture search, as candidates.
QList<Candidate> byPictureContent(const QList<Candidate>& files, const QString& description,
                                  std::optional<QString>& warning, const ContentServices& content)
{
    const QList<QUrl> urls = urlsOf(files);
    // File names are tried first. When they give an answer, the picture search is not needed, nor
    // is its absence worded.
    std::optional<QList<QUrl>> found = filesNamed(description, urls);
    if (!found) {
        QList<QUrl> pictures;
        for (const QUrl& url : urls) {
            if (VisualAnalysis::isSupported(url))
                pictures.append(url);
        }
        // Checked before the empty picture list, so the missing model is reported even when there
        // was no picture to search.
        if (!content.pictureSearch) {
            warning = localized(u"Searching by what pictures show needs the SigLIP 2 model — "
                                "Settings ▸ Tools ▸ Semantic search."_s);
            return {};
        }
        if (pictures.isEmpty())
            return {};
        found = content.pictureSearch(pictures, description);
    }
    // The search answers in its own order; each file keeps what it brought.
    QHash<QUrl, qsizetype> positions;
    // Maps each URL back to its candidate, so the listing status survives the reordering and can
    // still reach matchingFilesIn's caller.
    for (qsizetype index = 0; index < files.size(); ++index)
        positions.insert(files[index].url, index);
    QList<Candidate> kept;
    for (const QUrl& url : *found) {
        const auto position = positions.constFind(url);
        // A URL the answer holds but the candidates don't is still kept, as a fresh candidate
        // without a status.
        kept.append(position == positions.cend() ? Candidate(url, itemName(url)) : files[*position]);
    }
    return kept;
}

// The slow filters, on what the cheap ones left; each runs only when the
// match asks it, and an unanswerable one ends the evaluation with nothing.
QList<Candidate> contentFilters(QList<Candidate> files, const Match& match, const Simulation& simulation,
                                std::optional<QString>& warning, const ContentServices& content)
{
    // Returning here on a missing index also skips the colour and picture filters, so a later one
    // can't overwrite the warning.
    if (!match.text.isEmpty()) {
        if (!content.documents) {
            warning = localized(u"Searching inside documents isn't available here."_s);
            return {};
        }
        files = byDocumentText(std::move(files), match.text, *content.documents, simulation, content);
    }
    if (!match.colors.isEmpty())
        files = byColours(std::move(files), match.colors, simulation, content);
    if (!match.description.isEmpty())
        files = byPictureContent(files, match.description, warning, content);
    return files;
}


} // namespace

// The first branch is for wildcards, the rest for plain names.
bool nameMatches(const QString& pattern, const QString& name)
{
    const QString lowerPattern = pattern.toLower();
    const QString lowerName = name.toLower();
    // Brackets are special to fnmatch but do not lead here by themselves: "shot[1]" is compared
    // literally, while "shot[1]*" treats them as a character set. Without flags, "*" also matches
    // a leading dot, so hidden names are included.
    if (lowerPattern.contains(u'*') || lowerPattern.contains(u'?'))
        return ::fnmatch(nativePath(lowerPattern).constData(), nativePath(lowerName).constData(), 0) == 0;
    if (lowerName == lowerPattern)
        return true;
    // One more than the extension is cut to take the dot too. "report" matches "Report.pdf";
    // "archive.tar" matches "archive.tar.gz", but "archive" does not, as a single extension is
    // removed.
    const QString extension = pathExtension(lowerName);
    return !extension.isEmpty() && lowerName.chopped(extension.size() + 1) == lowerPattern;
}

namespace {

// Runs the filters in a fixed order, with name tests first because they need no disk access and
// shorten the list for the rest.
QList<Candidate> evaluated(QList<Candidate> files, const Match& match, const Simulation& simulation,
                           const QDateTime& now, std::optional<QString>& warning, const ContentServices& content)
{
    const Patterns patterns = splitNames(match.names);

    // Patterns of this group are alternatives among themselves but are combined with the
    // extensions by "and". With "report*" and "*.pdf" and no kinds, "report-1.pdf" stays, while
    // "report-1.docx" and "notes.pdf" go.
    if (!patterns.others.isEmpty())
        keepIf(files, [&](const Candidate& file) { return anyMatches(patterns.others, file.name); });

    // Done after the name filter and just for the filters that ask about folders, so no tests are
    // spent on files already dropped or never asked about.
    if (!match.kinds.isEmpty() || match.sizeMin || match.sizeMax || match.emptyOnly)
        workOutFolders(files, simulation);

    if (!match.kinds.isEmpty()) {
        // Collects the extension patterns that fit none of the requested kinds. It is the same for
        // all files, so it is built once here and not in keptByKinds.
        QStringList offKind;
        for (qsizetype index = 0; index < patterns.extensions.size(); ++index) {
            const FileKind kind = FileKind::fromExtension(patterns.extensionOf[index]);
            if (std::none_of(match.kinds.begin(), match.kinds.end(),
                             [&](Kind requested) { return satisfies(kind, requested); }))
                offKind.append(patterns.extensions[index]);
        }
        keepIf(files, [&](const Candidate& file) {
            return keptByKinds(file, match.kinds, patterns, offKind, simulation);
        });
    } else if (!patterns.extensions.isEmpty()) {
        keepIf(files, [&](const Candidate& file) { return anyMatches(patterns.extensions, file.name); });
    }

    if (match.sizeMin || match.sizeMax) {
        keepIf(files, [&](const Candidate& file) {
            // Ordinary folders have no size to compare and are dropped; package documents are
            // measured like files.
            if ((file.isFolder(simulation) && !isPackageDocument(file.url)) || !file.exists(simulation))
                return false;
            const qint64 size = file.size();
            // A missing bound is replaced by the size itself, which makes its comparison true.
            // Both bounds are inclusive: with a minimum of 1000 and no maximum, 1000 stays and 999
            // goes.
            return size >= match.sizeMin.value_or(size) && size <= match.sizeMax.value_or(size);
        });
    }

    if (match.emptyOnly) {
        keepIf(files, [&](const Candidate& file) {
            // A folder is empty when its own listing is, without looking deeper. Package documents
            // take this branch too, being folders.
            if (file.isFolder(simulation))
                return folderItems(file.url, false).isEmpty();
            const std::optional<FileResources::Values> values = diskValues(file.url);
            return values && values->fileSize == 0;
        });
    }

    if (match.modified != Age::any) {
        // "Today" is a calendar day from local midnight, while the others are spans back from now:
        // 7, 31 and 366 days in seconds. On a Wednesday at 10:00, a week reaches back to the
        // previous Wednesday at 10:00.
        const QDateTime cutOff = [&] {
            switch (match.modified) {
            case Age::today: return now.toLocalTime().date().startOfDay();
            case Age::week: return now.addSecs(-604'800);
            case Age::month: return now.addSecs(-2'678'400);
            case Age::year: return now.addSecs(-31'622'400);
            case Age::any: break;
            }
            // Reached for Age::any, which the condition above already excludes; it gives the
            // lambda a value on all paths.
            return now;
        }();
        keepIf(files, [&](const Candidate& file) {
            const std::optional<QDateTime> date = modificationDate(file.url);
            return date && *date >= cutOff;
        });
    }

    if (!match.tags.isEmpty()) {
        keepIf(files, [&](const Candidate& file) {
            const QStringList tags = finderTags(localPath(file.url));
            // One shared tag is enough. Letter case is ignored, but the whole tag must match, not
            // a part of it.
            return std::any_of(match.tags.begin(), match.tags.end(), [&](const QString& tag) {
                return tags.contains(tag, Qt::CaseInsensitive);
            });
        });
    }

    if (match.olderThanDays) {
        // Widened before the multiplication: in 32 bits the product would overflow from 24,856
        // days on.
        const QDateTime cutOff = now.addSecs(-qint64(*match.olderThanDays) * 86'400);
        keepIf(files, [&](const Candidate& file) {
            const std::optional<QDateTime> date = modificationDate(file.url);
            // Strictly before the cut-off, whereas the filter on recent files includes it. A file
            // exactly seven days old therefore counts as within the week and not as older than
            // seven days.
            return date && *date < cutOff;
        });
    }

    return contentFilters(std::move(files), match, simulation, warning, content);
}

} // namespace

// These candidates come without a status, so existence and folder tests go to the simulation and
// sizes to the copier.
QList<QUrl> matchingFiles(const QList<QUrl>& candidates, const Match& match,
                          const Simulation& simulation, const QDateTime& now,
                          std::optional<QString>& warning, const ContentServices& content)
{
    QList<Candidate> files;
    files.reserve(candidates.size());
    for (const QUrl& url : candidates)
        files.append(Candidate(url, itemName(url)));
    return urlsOf(evaluated(std::move(files), match, simulation, now, warning, content));
}

QList<QUrl> matchingFilesIn(const QUrl& folder, const Match& match,
                            const Simulation& simulation, const QDateTime& now,
                            std::optional<QString>& warning, ListedStatuses* statuses,
                            const ContentServices& content)
{
    QList<ListedItem> listed = listedItems(folder, match.subfolders);
    // Before any step has changed something, what was just listed exists.
    if (!simulation.gone.isEmpty())
        listed.removeIf([&](const ListedItem& item) { return !simulation.exists(item.url); });
    QList<Candidate> candidates;
    candidates.reserve(listed.size());
    // URL, name and path are moved out of the listing, which must not be read after this loop.
    for (ListedItem& item : listed)
        candidates.append(Candidate(std::move(item.url), std::move(item.name), item.status, std::move(item.path)));
    const QList<QUrl> planned = simulation.createdItems(folder, match.subfolders);
    // A planned item may already be on disk, for instance when a step writes over it. The keys
    // keep it from appearing twice, and the listed candidate stays because it has a status.
    if (!planned.isEmpty()) {
        QSet<QString> keys;
        for (const Candidate& candidate : candidates)
            keys.insert(Simulation::key(candidate.url));
        for (const QUrl& item : planned)
            if (!keys.contains(Simulation::key(item)))
                candidates.append(Candidate(item, itemName(item)));
    }
    const QList<Candidate> kept = evaluated(std::move(candidates), match, simulation, now, warning, content);
    // Adds to what the caller's container already holds. Planned items have no status and are
    // skipped, so a returned file may have no entry.
    if (statuses) {
        statuses->reserve(statuses->size() + kept.size());
        for (const Candidate& file : kept) {
            if (file.listed)
                statuses->insert(file.url, *file.listed);
        }
    }
    return urlsOf(kept);
}

} // namespace tarnwick::Agent
