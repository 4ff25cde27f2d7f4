/*
 * Collects the video files of a folder and pairs them with the rows of a sheet. match first gives
 * rows the files whose folded names are equal, then weighs each file left over against the rows
 * left without one. The closest row becomes the file's near miss, and the file may become the
 * row's. The order of the files matters throughout, as the first one wins wherever several
 * compete.
 */
#include "checks/specs/RowMatching.h"

#include "checks/preflight/PreflightKind.h"
#include "checks/specs/FoldedForm.h"
#include "core/files/FolderPaths.h"
#include "platform/files/FileResources.h"
#include "platform/files/FolderWalk.h"
#include "platform/files/HiddenNames.h"
#include "platform/files/NativePath.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <vector>

namespace tarnwick::SpecCheck {

QList<QUrl> candidates(const QUrl& folder, bool recursive)
{
    struct Found {
        QString path;
        QUrl url;
    };
    std::vector<Found> found;
    HiddenNames hidden;
    QByteArray shown;  // the folder whose entries are being visited
    walkFolders(nativePath(standardizedFileURL(folder)), [&](const WalkEntry& entry) {
        const qsizetype slash = entry.path().lastIndexOf('/');
        // The minimum of 1 keeps the root: "/clip.mov" has its slash at 0 and gives "/", while
        // "/a/clip.mov" gives "/a".
        shown = entry.path().left(std::max<qsizetype>(slash, 1));
        if (hidden.isHidden(shown, entry.name()))
            return TreeStep::skipFolder;
        // Packages are folders on disk but are not entered, even in a recursive walk.
        if (entry.isFolder())
            return recursive && !isPackageName(pathText(entry.name())) ? TreeStep::goOn : TreeStep::skipFolder;
        if (!entry.isRegularFile())
            return TreeStep::goOn;
        const QUrl url = fileURL(entry.path());
        if (Preflight::kind(url) == Preflight::Kind::video)
            found.push_back({pathText(entry.path()), url});
        return TreeStep::goOn;
    });
    // Sorting makes the result independent of the order of the walk, which match relies on to
    // choose the same file each time.
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.path < b.path; });
    QList<QUrl> urls;
    urls.reserve(qsizetype(found.size()));
    for (Found& file : found)
        urls.append(std::move(file.url));
    return urls;
}

Matching match(const QList<SpecSheet::Row>& rows, const QList<QUrl>& files)
{
    QHash<QString, qsizetype> byStem;
    byStem.reserve(files.size());
    for (qsizetype index = 0; index < files.size(); ++index) {
        QString stem = SpecSheet::foldedForm(nameWithoutExtension(files.at(index)));
        // Of "Spot.mov" and "spot.mp4" only the first is kept under the stem. The other is never
        // taken and ends among the extras.
        if (!byStem.contains(stem))
            byStem.insert(std::move(stem), index);
    }

    Matching matching;
    matching.rows.reserve(rows.size());
    std::vector<bool> taken(size_t(files.size()), false);
    QList<qsizetype> missing;
    for (const SpecSheet::Row& row : rows) {
        RowResult result{row, std::nullopt, std::nullopt, std::nullopt};
        // The file is not used up: two rows with the same folded name both receive it.
        if (const auto file = byStem.constFind(SpecSheet::foldedForm(row.name)); file != byStem.cend()) {
            result.file = files.at(*file);
            taken[size_t(*file)] = true;
        } else {
            // The size before the append below is the index this row is about to get.
            missing.append(matching.rows.size());
        }
        matching.rows.append(std::move(result));
    }

    // Vendor names are cut and folded just as file names are, so tokenKind can find them by exact
    // look-up.
    QSet<QString> vendors;
    for (const SpecSheet::Row& row : rows)
        for (const QString& vendor : row.vendors)
            for (const QString& token : tokens(vendor))
                vendors.insert(token);

    // Each missing row's name is cut once for all the files it is weighed
    // against.
    std::vector<ComparedName> missingNames;
    for (qsizetype index = 0; index < files.size(); ++index) {
        if (taken[size_t(index)])
            continue;
        // Filled at the first file left over, so a full match costs nothing. The list runs
        // parallel to missing, and one index serves both.
        if (missingNames.empty())
            for (const qsizetype row : missing)
                missingNames.emplace_back(matching.rows.at(row).row.name);
        const ComparedName name(nameWithoutExtension(files.at(index)));
        qsizetype best = -1;
        QList<Difference> bestDifferences;
        for (qsizetype candidate = 0; candidate < missing.size(); ++candidate) {
            std::optional<QList<Difference>> found = differences(name, missingNames[size_t(candidate)]);
            // The strict comparison leaves a tie with the earlier row. An empty list of
            // differences is the closest result possible.
            if (found && (best < 0 || found->size() < bestDifferences.size())) {
                best = candidate;
                bestDifferences = std::move(*found);
            }
        }
        Extra extra{files.at(index), std::nullopt};
        if (best >= 0) {
            extra.nearMiss = nearMissOf(missingNames[size_t(best)], bestDifferences, vendors);
            RowResult& row = matching.rows[missing.at(best)];
            // A row keeps the first file that came near it, though later files may still name the
            // same row in their own near miss.
            if (!row.nearMiss)
                row.nearMiss = RowResult::FileNearMiss{files.at(index), *extra.nearMiss};
        }
        matching.extras.append(std::move(extra));
    }
    return matching;
}

} // namespace tarnwick::SpecCheck
