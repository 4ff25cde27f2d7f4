#pragma once

#include "core/files/FileItem.h"
#include "core/files/FileItemSort.h"
#include "core/listing/DisplayRows.h"
#include "core/listing/MediaFilter.h"
#include "core/listing/SortedItems.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QUrl>

#include <optional>

namespace tarnwick {

// The rows a file list shows for a listing: sorted, grouped folders first,
// without hidden files, with frame sequences collapsed, narrowed by the
// media filter and the filter text, headed by the parent-folder row. A tab
// keeps the sorted items between builds, so a change of any filter only
// runs the cheap second half. Pure; any thread.
struct DisplayList {
    struct Options {
        QList<SortDescriptor> sortOrder{SortDescriptor{}};
        bool foldersFirst = true;
        bool showHidden = false;
        bool collapseSequences = false; // runs of numbered frames become one row
        MediaFilter mediaFilter = MediaFilter::none;
        QString filter{};               // type-to-filter text, as typed
        std::optional<QUrl> parentLink{}; // where the parent-folder row leads; none: no such row

        bool operator==(const Options&) const = default;
    };

    DisplayRows rows;
    QHash<QUrl, QList<QUrl>> sequenceFrames; // collapsed row → its frames
    QHash<QUrl, QUrl> frameOwner;            // frame → its collapsed row

    // The rows for items already in the order of `sortedItems`.
    DisplayList(const SortedItems& sortedItems, const Options& options);

    // The items in the sort order, equal ones keeping their listing order;
    // with `foldersFirst`, then grouped stably: folders, packages, the rest.
    static SortedItems sorted(const QList<FileItem>& items,
                              const QList<SortDescriptor>& sortOrder, bool foldersFirst);

    // What of `selected` these rows still show: the selected rows, and the
    // selected frames of collapsed rows.
    QSet<QUrl> shownOf(const QSet<QUrl>& selected) const;

    // Whether the media filter lets the item through; plain folders always pass.
    static bool passes(MediaFilter filter, const FileItem& item);

    // The synthesized ".." row that leads to `parent`.
    static FileItem parentRow(const QUrl& parent);
};

} // namespace tarnwick
