/*
 * Folds numbered image files of a listing into summary rows in two passes. The first groups the
 * files into runs by a text key; each run that is long and dense enough then fills `frames`,
 * `owner` and a summary. The second walks the listing again and uses `owner` to keep, replace or
 * drop each row, so the order of the listing survives although the runs sit in an unordered hash.
 */
#include "core/listing/CollapsedSequences.h"

#include "core/listing/ImageSequence.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace tarnwick {
namespace {

// Collapsed whatever the gaps from this many frames on.
constexpr qsizetype kAlwaysCollapsed = 50;
constexpr qsizetype kFewestFrames = 3;
// Below kAlwaysCollapsed, a run missing more than this many frames per
// member is a handful of unrelated pictures.
constexpr qint64 kSparseFactor = 10;

struct Member {
    qint64 number;
    qsizetype index; // into the listing
};

struct Run {
    QString folder;
    QString prefix;
    int padding;
    QString ext; // as the first file of the run writes it
    std::vector<Member> members;
};

QString folderOf(const QUrl& url)
{
    const QString path = localPath(url);
    const qsizetype slash = path.lastIndexOf(u'/');
    // A file directly in the root has its slash at 0, where cutting would leave an empty path.
    return slash <= 0 ? QStringLiteral("/") : path.first(slash);
}

FileItem summaryRow(const Run& run, const QList<FileItem>& items, const ImageSequence& sequence,
                    qint64 missing)
{
    // Starts as a copy of the lowest-numbered frame, so the URL and any field not set below are
    // that frame's. The members must already be sorted.
    FileItem row = items[run.members.front().index];
    row.name = sequence.displayName();
    if (missing > 0)
        row.name += QStringLiteral(" · ") + localized(QStringLiteral("%1 missing")).arg(missing);
    // Cleared first, because the copied frame is itself a member and would be counted twice.
    row.size = 0;
    for (const Member& member : run.members) {
        const FileItem& frame = items[member.index];
        row.size += frame.size;
        row.dateModified = std::max(row.dateModified, frame.dateModified);
    }
    row.kind = localized(QStringLiteral("Image Sequence"));
    row.sequence = SequenceSummary{qint64(run.members.size()), missing};
    return row;
}

} // namespace

const QSet<QString>& CollapsedSequences::sequenceExtensions()
{
    static const QSet<QString> extensions{
        QStringLiteral("exr"), QStringLiteral("sxr"), QStringLiteral("dpx"),
        QStringLiteral("cin"), QStringLiteral("png"), QStringLiteral("jpg"),
        QStringLiteral("jpeg"), QStringLiteral("tif"), QStringLiteral("tiff"),
        QStringLiteral("tga"), QStringLiteral("hdr"), QStringLiteral("bmp"),
    };
    return extensions;
}

CollapsedSequences::CollapsedSequences(const QList<FileItem>& items)
{
    QHash<QString, Run> runs;
    for (qsizetype index = 0; index < items.size(); ++index) {
        const FileItem& item = items[index];
        // Folders, links and the parent row never join a run and keep their own rows.
        if (item.isDirectory || item.isSymlink || item.isParentLink)
            continue;
        std::optional<ImageSequence::FrameName> name = ImageSequence::parseFrameName(item.name);
        if (!name)
            continue;
        const QString lowerExt = name->ext.toLower();
        if (!sequenceExtensions().contains(lowerExt))
            continue;
        const QString folder = folderOf(item.url);
        // Built before the prefix is moved into the run below. The extension enters in lower case,
        // so "EXR" and "exr" files share a run.
        const QString key = folder + u'|' + name->prefix + u'|' + QString::number(name->padding)
            + u'|' + lowerExt;
        auto run = runs.find(key);
        if (run == runs.end())
            run = runs.insert(key, Run{folder, std::move(name->prefix), name->padding,
                                       std::move(name->ext), {}});
        run->members.push_back({name->number, index});
    }

    QHash<QUrl, FileItem> summaries;
    for (Run& run : runs) {
        const auto count = qsizetype(run.members.size());
        if (count < kFewestFrames)
            continue;
        // Two members can have the same number when their extensions differ only in case. The
        // stable sort leaves these in listing order, so the one listed first can become the
        // summary's URL.
        std::stable_sort(run.members.begin(), run.members.end(),
                         [](const Member& a, const Member& b) { return a.number < b.number; });
        QList<qint64> numbers;
        numbers.reserve(count);
        for (const Member& member : run.members)
            numbers.append(member.number);
        const qint64 missing = ImageSequence::missingCount(numbers);
        // Five frames may miss up to 50: with 50 missing they are folded, with 51 they stay
        // separate. From 50 members on, gaps no longer matter.
        if (count < kAlwaysCollapsed && missing > kSparseFactor * count)
            continue;

        const ImageSequence sequence(fileURL(run.folder), run.prefix, run.padding,
                                     run.ext, numbers);
        const QUrl first = items[run.members.front().index].url;
        QList<QUrl> memberURLs;
        memberURLs.reserve(count);
        for (const Member& member : run.members) {
            memberURLs.append(items[member.index].url);
            // The first frame is entered as its own owner, which is how the second pass knows
            // where the summary belongs.
            owner.insert(items[member.index].url, first);
        }
        frames.insert(first, std::move(memberURLs));
        summaries.insert(first, summaryRow(run, items, sequence, missing));
    }

    if (summaries.isEmpty()) {
        rows = items;
        return;
    }
    rows.reserve(items.size());
    // A row without an owner stays, and one that owns itself gives way to its summary. The other
    // frames match neither branch and so disappear: a text file, three frames and a folder become
    // three rows.
    for (const FileItem& item : items) {
        const auto owned = owner.constFind(item.url);
        if (owned == owner.cend())
            rows.append(item);
        else if (*owned == item.url)
            rows.append(summaries.value(item.url));
    }
}

} // namespace tarnwick
